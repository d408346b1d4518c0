// The save-text reader's short ways against the plain reading they stand
// for: lines in the writer's form are read without the general word reader,
// and a magazine inside a weapon is named after the weapon only when its
// file gives it no name. Each case reads a text both ways and compares the
// whole trees, attribute lists in their order.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrennutil.h"
#include "core/model/vrenns.h"
#include "tests/model/modeltest.h"
#include "tests/support/testsupport.h"

using modeltest::VrennTest;

namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Everything a tree holds, lists in their order.
std::string Describe(VrennPtr list) { return modeltest::DescribeTree(list, false); }

// The plain reading of a text in the writer's form: every vrenn made and
// initialised in its list as in play, then each numeric attribute set with
// SetNAtt and each string attribute with SetSAtt, line by line.
class PlainReader {
public:
  explicit PlainReader(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line);
  }

  VrennPtr Read() {
    VrennPtr head = nullptr;
    Forest(nullptr, head);
    return head;
  }

private:
  const std::string& Next() { return lines_.at(at_++); }

  void Forest(VrennPtr parent, VrennPtr& head) {
    VrennPtr tail = LastVrenn(head);
    for (;;) {
      std::istringstream rec(Next());
      int zero = -1, g = 0, s = 0, v = 0, scale = 0;
      rec >> zero;
      if (zero == -1) return;
      rec >> g >> s >> v >> scale;
      VrennPtr nv = NewVrenn(parent);
      nv->G = static_cast<int16_t>(g);
      nv->S = static_cast<int16_t>(s);
      nv->V = static_cast<int16_t>(v);
      nv->Next = head;
      head = nv;
      InitVrenn(nv);
      head = nv->Next;
      nv->Next = nullptr;
      if (tail)
        tail->Next = nv;
      else
        head = nv;
      tail = nv;
      DisposeNAtt(nv->NA);
      nv->Scale = static_cast<int16_t>(scale);
      std::istringstream stats(Next());
      std::string word;
      stats >> word;
      int index = 0, value = 0;
      while (stats >> index >> value) nv->Stat[index] = static_cast<int16_t>(value);
      for (;;) {
        std::istringstream na(Next());
        int first = 0, ng = 0, ns = 0, nval = 0;
        na >> first;
        if (first == -1) break;
        na >> ng >> ns >> nval;
        SetNAtt(nv->NA, static_cast<int16_t>(ng), static_cast<int16_t>(ns), nval);
      }
      for (;;) {
        const std::string& sa = Next();
        if (sa.find('<') == std::string::npos) break;
        SetSAtt(nv->SA, sa);
      }
      Forest(nv, nv->InvCom);
      Forest(nv, nv->SubCom);
    }
  }

  std::vector<std::string> lines_;
  std::size_t at_ = 0;
};

VrennPtr Read(const std::string& text, bool* ok = nullptr) {
  StringTextIn in(text);
  return ReadCVrenns(in, ok);
}

// Reads the text with the reader and plainly; both trees described.
void ExpectSameAsPlain(const std::string& text) {
  bool ok = false;
  VrennPtr quick = Read(text, &ok);
  EXPECT_TRUE(ok) << text;
  VrennPtr plain = PlainReader(text).Read();
  EXPECT_EQ(Describe(quick), Describe(plain)) << text;
  DisposeVrenn(quick);
  DisposeVrenn(plain);
}

// A weapon (G 4, gun S 2, V 9) holding a magazine (G 5) that carries the
// given string attribute lines; the weapon's own name line first.
std::string GunWithClip(const std::string& gun_name_line, std::initializer_list<std::string> clip_lines,
                        bool clip_in_inventory = false) {
  std::string clip = Lines({"0 5 2 9 0", "Stats 1 4 ", "0 1 2 3", "-1"});
  for (const std::string& l : clip_lines) clip += l + "\n";
  clip += Lines({"Z", "-1", "-1"});
  std::string gun = Lines({"0 4 2 9 0", "Stats 8 12 ", "-1"});
  if (!gun_name_line.empty()) gun += gun_name_line + "\n";
  gun += "Z\n";
  if (clip_in_inventory) return gun + clip + "-1\n" + "-1\n" + "-1\n";
  return gun + "-1\n" + clip + "-1\n" + "-1\n";
}

}  // namespace

TEST_F(VrennTest, AMagazineInAWeaponReadsAsThePlainReadingHasIt) {
  const std::string kGun = "NAME <Long Tom>";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"its name first, as the writer puts it", GunWithClip(kGun, {"NAME <Long Tom Clip>", "CALIBER <9mm>"})},
      {"a name of its own", GunWithClip(kGun, {"NAME <Spare Drum>"})},
      {"its name after another line", GunWithClip(kGun, {"CALIBER <9mm>", "NAME <Drum>", "DESC <x>"})},
      {"its name in small letters", GunWithClip(kGun, {"name <Drum>"})},
      {"no name: the weapon's", GunWithClip(kGun, {"CALIBER <9mm>"})},
      {"no lines at all", GunWithClip(kGun, {})},
      {"a weapon without a name", GunWithClip("", {"CALIBER <9mm>"})},
      {"a weapon with a name and its original", GunWithClip("NAME_ORG <Old Tom>", {})},
      {"in the weapon's inventory", GunWithClip(kGun, {"CALIBER <9mm>"}, true)},
      {"an empty name removes it", GunWithClip(kGun, {"NAME <>", "CALIBER <9mm>"})},
      {"a line the short way does not take, before the name",
       GunWithClip(kGun, {"  CALIBER <9mm>", "NAME <Drum>"})},
      {"a line the short way does not take, and no name", GunWithClip(kGun, {"CALIBER<9mm>", "DESC <x>"})},
      {"a name line that the short way does not take", GunWithClip(kGun, {"NA ME <Drum>"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameAsPlain(c.text);
  }
  // Many lines: the table goes over to its map.
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) many.push_back("K" + std::to_string(i) + " <" + std::to_string(i) + ">");
  std::string with_name = GunWithClip(kGun, {});
  std::string without_name = with_name;
  std::string block, block_named;
  for (int i = 0; i < 40; ++i) {
    block += many[static_cast<std::size_t>(i)] + "\n";
    block_named += many[static_cast<std::size_t>(i)] + "\n";
    if (i == 30) block_named += "NAME <Late Name>\n";
  }
  const std::string clip_head = Lines({"0 5 2 9 0", "Stats 1 4 ", "0 1 2 3", "-1"});
  const std::size_t at = with_name.find(clip_head) + clip_head.size();
  with_name.insert(at, block_named);
  without_name.insert(at, block);
  ExpectSameAsPlain(with_name);
  ExpectSameAsPlain(without_name);
}

TEST_F(VrennTest, AMagazineOutsideAWeaponReadsAsThePlainReadingHasIt) {
  // At the top, and inside a module.
  ExpectSameAsPlain(Lines({"0 5 2 9 0", "Stats ", "-1", "CALIBER <9mm>", "Z", "-1", "-1", "-1"}));
  ExpectSameAsPlain(Lines({"0 1 1 5 0", "Stats ", "-1", "NAME <Arm>", "Z", "-1", "0 5 2 9 0", "Stats 1 3 ", "-1",
                           "Z", "-1", "-1", "-1", "-1"}));
}

// Each line in a form the writer does not make reads as the writer's form
// of it does.
TEST_F(VrennTest, LinesInOtherFormsReadAsTheWritersForm) {
  const std::vector<std::string> canon = {"0 4 2 9 0", "Stats 1 3 8 -12 ", "0 1 2 -2147483648", "0 7 -1 40", "-1",
                                          "NAME <Gun>", "Z", "-1", "-1", "-1"};
  struct Case {
    std::size_t line;
    const char* form;
  } cases[] = {
      {0, "0  4 2 9 0"},          {0, "0\t4 2 9 0"},        {0, "+0 4 2 9 0"},         {0, "0 04 2 9 0"},
      {0, "0 4 2 9 0 "},          {0, " 0 4 2 9 0"},        {0, "0 4 2 9 -0"},         {0, "0 4 2 000009 0"},
      {1, "Stats 1 3 8 -12"},     {1, "Stats  1 3 8 -12 "}, {1, "Stats 1 +3 8 -12 "},  {1, "Stats 01 3 8 -12 "},
      {1, "stats 1 3 8 -12 "},    {1, "Stats 0 5 1 3 8 -12"}, {1, "Stats 1 3 9 70000 8 -12 "},
      {1, "Stats\t1 3 8 -12 "},   {2, "0 1 2 -02147483648"}, {2, "0 1 2  -2147483648"}, {3, "0 7 -1 40 "},
      {3, "0 7 -1 +40"},          {3, "0 7 -001 40"},
  };
  std::string canon_text;
  for (const std::string& l : canon) canon_text += l + "\n";
  ExpectSameAsPlain(canon_text);
  VrennPtr canon_tree = Read(canon_text);
  const std::string want = Describe(canon_tree);
  DisposeVrenn(canon_tree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::string text;
    for (std::size_t i = 0; i < canon.size(); ++i) text += (i == c.line ? std::string(c.form) : canon[i]) + "\n";
    bool ok = false;
    VrennPtr v = Read(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Describe(v), want);
    DisposeVrenn(v);
  }
}

// Numbers at the edges of their fields, and just past them: the short way
// takes the first and leaves the second to the general reader, which
// refuses it with its own message.
TEST_F(VrennTest, NumbersAtTheEdgesOfTheirFields) {
  ExpectSameAsPlain(Lines({"0 32767 -32768 32767 -32768", "Stats 1 32767 2 -32768 ", "0 -32768 32767 2147483647",
                           "0 1 1 -2147483648", "-1", "Z", "-1", "-1", "-1"}));
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {Lines({"0 32768 0 0 0", "Stats ", "-1", "Z", "-1", "-1", "-1"}), "a record line needs G, S, V and Scale"},
      {Lines({"0 1 0 0 0", "Stats 1 32768 ", "-1", "Z", "-1", "-1", "-1"}), "a stat value is not a 16-bit number"},
      {Lines({"0 1 0 0 0", "Stats ", "0 1 1 2147483648", "-1", "Z", "-1", "-1", "-1"}),
       "a numeric attribute needs a 16-bit group and slot and a 32-bit value"},
      {Lines({"0 1 0 0 0 5", "Stats ", "-1", "Z", "-1", "-1", "-1"}), "unexpected text after the record line"},
      {Lines({"0 1 0 0 0", "Stats 1", "-1", "Z", "-1", "-1", "-1"}), "a stat index has no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    lines_.clear();
    bool ok = true;
    EXPECT_EQ(Read(c.text, &ok), nullptr);
    EXPECT_FALSE(ok);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find(c.error), std::string::npos) << lines_[0];
  }
}

// The fixture of a real save, read both ways.
TEST_F(VrennTest, ARealSaveReadsAsThePlainReadingHasIt) {
  const std::string file = testsupport::ReadFile(testsupport::FixturePath("savetext/town.txt"));
  ASSERT_FALSE(file.empty());
  ExpectSameAsPlain(file);
}

// Every kind, at the top and under every kind of parent (in the parent's
// sub-components and in its inventory), read both ways: what the reader
// keeps of the kinds' initialisers is what InitVrenn gives.
TEST_F(VrennTest, EveryKindUnderEveryParentReadsAsThePlainReadingHasIt) {
  std::vector<int> kinds = {VG_STORY, VG_PLOT, VG_SCENE, VG_UNIT, VG_ABSOLUTELYNOTHING};
  for (int g = VG_MECHA; g <= VG_WEAPONADDON + 2; ++g) kinds.push_back(g);
  // A record of the kind with a few stats, a numeric and a string
  // attribute.
  auto record = [](int g, int s, int v) {
    return Lines({"0 " + std::to_string(g) + " " + std::to_string(s) + " " + std::to_string(v) + " 1",
                  "Stats 2 3 5 -1 ", "0 7 1 4", "-1", "DESC <thing " + std::to_string(g) + ">", "Z"});
  };
  for (int g : kinds) {
    for (int s : {0, 1, 2, 3}) {
      SCOPED_TRACE("kind " + std::to_string(g) + " subtype " + std::to_string(s));
      const std::string child = record(g, s, 4) + "-1\n-1\n";
      ExpectSameAsPlain(child + "-1\n");
      for (int pg : kinds) {
        const std::string parent = record(pg, 2, 6);
        ExpectSameAsPlain(parent + child + "-1\n" + "-1\n" + "-1\n");  // in the inventory
        ExpectSameAsPlain(parent + "-1\n" + child + "-1\n" + "-1\n");  // a sub-component
      }
    }
  }
}

// Numeric attribute lines as the writer makes them, with values of 0 and
// with a group and slot twice, few and many: read in the reader's order
// and in file order, against SetNAtt line by line (whose list, turned
// round, is the file order).
TEST_F(VrennTest, NumericAttributesReadAsSetNAttHasThem) {
  auto text = [](const std::vector<std::string>& na) {
    std::string t = Lines({"0 1 2 3 0", "Stats "});
    for (const std::string& l : na) t += l + "\n";
    return t + Lines({"-1", "Z", "-1", "-1", "-1"});
  };
  std::vector<std::string> many, many_twice;
  for (int i = 1; i <= 30; ++i) many.push_back("0 3 " + std::to_string(i) + " " + std::to_string(i * 7));
  many_twice = many;
  many_twice.push_back("0 3 12 99");
  many_twice.push_back("0 3 5 0");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"0 1 1 5"},
      {"0 1 1 5", "0 1 2 6"},
      {"0 1 1 5", "0 1 1 6"},
      {"0 1 1 5", "0 1 1 0"},
      {"0 1 1 0"},
      {"0 1 1 5", "0 2 1 0", "0 1 2 7"},
      many,
      many_twice,
  };
  for (const auto& na : cases) {
    const std::string t = text(na);
    SCOPED_TRACE(t);
    ExpectSameAsPlain(t);
    StringTextIn in(t);
    bool ok = false;
    VrennPtr in_file_order = ReadCVrennsInFileOrder(in, &ok);
    EXPECT_TRUE(ok);
    VrennPtr plain = PlainReader(t).Read();
    RestoreNAttFileOrder(plain);
    EXPECT_EQ(Describe(in_file_order), Describe(plain));
    DisposeVrenn(in_file_order);
    DisposeVrenn(plain);
  }
}
