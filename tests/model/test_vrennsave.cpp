/*
 * Checks the text form of vrenn trees in both directions. Trees built in memory are written and
 * compared line by line or read back, while hand-made texts are read to see what is skipped and
 * what is refused. The writer leaves out defaults and frees removed attributes as it goes, and the
 * reader reverses the order of numeric attributes, so a text settles only after two passes. A
 * failed read gives nil, a false ok and one error line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrennutil.h"
#include "core/model/vrenns.h"
#include "tests/model/modeltest.h"
#include "tests/support/testsupport.h"

using modeltest::AddInv;
using modeltest::AddSub;
using modeltest::Forest;
using modeltest::VrennTest;
using modeltest::Write;
using testsupport::FixturePath;
using testsupport::ReadFile;

namespace {

// The caller owns the tree that comes back. Nil may also mean an empty list, so ok is needed to
// tell that from a failure.
VrennPtr Read(const std::string& text, bool* ok = nullptr) {
  StringTextIn in(text);
  return ReadCVrenns(in, ok);
}

// Reads and writes again; the tree is freed.
std::string RoundTrip(const std::string& text) {
  VrennPtr v = Read(text);
  std::string out = Write(v);
  DisposeVrenn(v);
  return out;
}

// A tree read back has other addresses, so trees are compared by their description.
std::string Describe(VrennPtr list) { return modeltest::DescribeTree(list, true); }

// Ends each line with a newline, the last one too, as the writer does.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\n";
  return out;
}

}  // namespace

TEST_F(VrennTest, ADefaultVrennIsWrittenInTheMinimalForm) {
  Forest f;
  f.Add(VG_SWAG);
  // The 0 opens a record and is followed by G, S, V and Scale, here 12 for VG_SWAG. Then come the
  // stats, the -1 that ends the numeric attributes, the Z that ends the string attributes, a -1
  // each for the empty InvCom and SubCom, and the -1 that closes the list.
  EXPECT_EQ(Write(f.head), Lines({"0 12 0 0 0", "Stats ", "-1", "Z", "-1", "-1", "-1"}));
  EXPECT_EQ(Write(nullptr), "-1\n");
}

TEST_F(VrennTest, AKindsOwnDefaultsAreLeftOut) {
  Forest f;
  VrennPtr mek = f.Add(VG_MECHA, 0, 5);
  InitVrenn(mek);
  std::string text = Write(f.head);
  // Scale is taken from the vrenn, so the test does not depend on what InitVrenn chooses for it.
  std::string record = "0 0 0 5 " + std::to_string(mek->Scale);
  // The inner find gives the end of the first line and the outer one the end of the second, so
  // just the record line and the stats line are compared.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1), record + "\nStats \n");
}

TEST_F(VrennTest, TheWriterPurgesRemovedEntriesAndWritesMarkedVrenns) {
  Forest f;
  VrennPtr v = f.Add(VG_SENSOR, 1, 2);
  SetSAtt(v->SA, "NAME <Eye>");
  SetSAtt(v->SA, "GONE <x>");
  SetSAtt(v->SA, "GONE <>");
  StoreSAtt(v->SA, "a plain line");
  SetNAtt(v->NA, 1, 1, 3);
  SetNAtt(v->NA, 1, 2, 4);
  SetNAtt(v->NA, 1, 2, 0);
  VrennPtr m = f.Add(VG_SWAG);
  // Marking changes G, which is why the second record shows -32767. The vrenn is still in the list
  // and is written like the others.
  Mark_VG_DisposeVrenn(m);
  EXPECT_EQ(Write(f.head), Lines({"0 8 1 2 0", "Stats ", "0 1 1 3", "-1", "NAME <Eye>", "Z", "-1", "-1",  //
                                  "0 -32767 0 0 0", "Stats ", "-1", "Z", "-1", "-1", "-1"}));
  // Has to come after Write, because it is the writing that freed the entry: saving changes the
  // tree it is given.
  EXPECT_EQ(NumSAtts(v->SA), 2);  // the removed entry was freed, the plain line stays
}

TEST_F(VrennTest, ATreeWrittenAndReadBackIsTheSameTree) {
  Forest f;
  VrennPtr prop = f.Add(VG_PROP, 2, 4);
  prop->Scale = 1;
  prop->Stat[1] = 3;
  prop->Stat[4] = -2;
  // The largest 16-bit value. With V_MIN, V_MAX and the -32768 below, the limits of the fields go
  // through the text as well.
  prop->Stat[8] = 32767;
  SetSAtt(prop->SA, "NAME <Cargo Walker>");
  SetSAtt(prop->SA, "DESC <dull & heavy>");
  SetNAtt(prop->NA, NAG_LOCATION, 1, 12);
  SetNAtt(prop->NA, NAG_LOCATION, 2, V_MIN);
  SetNAtt(prop->NA, NAG_SCRIPTVAR, -32768, V_MAX);
  VrennPtr arm = AddSub(prop, VG_HOLDER, 0, 1);
  AddInv(arm, VG_SWAG, 3, 5)->Stat[8] = 250;
  AddSub(prop, VG_SENSOR, 1, 2);
  AddInv(prop, VG_EXARMOR, 1, 3);
  f.Add(VG_TEAM, 1);

  std::string text = Write(f.head);
  bool ok = false;
  VrennPtr back = Read(text, &ok);
  EXPECT_TRUE(ok);
  // This holds although the numeric attributes come back reversed, so the description does not
  // show their order and it is checked separately below.
  EXPECT_EQ(Describe(back), Describe(f.head));
  // Numeric attributes come back in reverse order of the file.
  ASSERT_NE(back, nullptr);
  // Folds G and S into one number for each node, enough to tell these three attributes apart: an S
  // of -32768 contributes -68.
  auto order = [](NAttPtr n) {
    std::vector<int> out;
    for (; n; n = n->Next) out.push_back(n->G * 100 + n->S % 100);
    return out;
  };
  std::vector<int> written = order(f.head->NA);
  std::reverse(written.begin(), written.end());
  EXPECT_EQ(order(back->NA), written);
  // Parents are set all the way down.
  EXPECT_EQ(back->SubCom->Parent, back);
  EXPECT_EQ(back->SubCom->InvCom->Parent, back->SubCom);
  EXPECT_EQ(back->Next->Parent, nullptr);
  DisposeVrenn(back);
}

TEST_F(VrennTest, AFileReadAndWrittenTwiceComesBackToTheSameBytes) {
  std::string file = ReadFile(FixturePath("savetext/town.txt"));
  ASSERT_FALSE(file.empty());
  // One pass reverses the numeric attributes and the second turns them back, so only an even
  // number of passes can give the same bytes.
  EXPECT_EQ(RoundTrip(RoundTrip(file)), file);
  std::string once = RoundTrip(file);
  // The text after one pass, with its attributes reversed, must be just as stable over two passes
  // as the file itself.
  EXPECT_EQ(RoundTrip(RoundTrip(once)), once);
  // CRLF files read the same.
  std::string crlf;
  for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(RoundTrip(RoundTrip(crlf)), file);
}

TEST_F(VrennTest, AMagazineKeepsItsRoundsAgainstTheWeaponsDefault) {
  Forest f;
  VrennPtr gun = f.Add(VG_WEAPON, 2, 9);
  InitVrenn(gun);
  gun->Stat[8] = 10;
  VrennPtr clip = NewVrenn(gun);
  // Kind, S and V are set and the clip is linked under the gun before InitVrenn runs; the single
  // round is stored afterwards, so that the defaults do not overwrite it.
  clip->G = VG_AMMO;
  clip->S = 2;
  clip->V = 9;
  InsertSubCom(gun, clip);
  InitVrenn(clip);
  clip->Stat[7] = 1;
  std::string text = Write(f.head);
  // The newlines on both sides make this match a whole line: VG_AMMO is 5, followed by S 2, V 9
  // and Scale 0.
  std::size_t rec = text.find("\n0 5 2 9 0\n");
  ASSERT_NE(rec, std::string::npos) << text;
  std::size_t stats = rec + std::string("\n0 5 2 9 0\n").size();
  std::string stats_line = text.substr(stats, text.find('\n', stats) - stats);
  // Stats are written as pairs of index and value, so this is stat 7 with the value 1. The spaces
  // keep it from matching part of a longer number.
  EXPECT_NE(stats_line.find(" 7 1 "), std::string::npos) << stats_line;
  VrennPtr back = Read(text);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->SubCom, nullptr);
  EXPECT_EQ(back->SubCom->Stat[7], 1);
  EXPECT_EQ(back->Stat[8], 10);
  DisposeVrenn(back);
}

TEST_F(VrennTest, ReaderSkipsForeignLinesAndKeepsTheLastDuplicate) {
  // A line that begins with a number other than 0 or -1 is stepped over, both between records and
  // among the numeric attributes.
  std::string text = Lines({"7 junk the reader steps over", "0 12 0 0 0", "Stats 2 5", "5 skipped", "0 1 1 3",
                            "0 1 1 4", "-1", "NAME <a>", "name <b>", "Z", "-1", "-1", "-1"});
  bool ok = false;
  VrennPtr v = Read(text, &ok);
  EXPECT_TRUE(ok);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Stat[2], 5);
  // The later of the two (1, 1) lines wins, and so does the later name, as NAME and name are the
  // same key.
  EXPECT_EQ(NAttValue(v->NA, 1, 1), 4);
  EXPECT_EQ(SAttValue(v->SA, "NAME"), "b");
  EXPECT_EQ(NumSAtts(v->SA), 1);
  DisposeVrenn(v);
  // A lone -1 is a valid empty list: the result is nil, but ok is true.
  EXPECT_EQ(Read("-1\n", &ok), nullptr);
  EXPECT_TRUE(ok);
}

// Pairs for stats a record does not have are stepped over with their
// values; the pairs around them still count, and writing back drops them.
TEST_F(VrennTest, StatsPairsOutsideTheRecordAreSkipped) {
  // The pairs 9 5, 0 4 and -3 70000 name stats that do not exist. Their values need not fit in 16
  // bits, but they must be read to keep the pairs behind them in step, or 8 1 would be misread.
  const std::string text = Lines({"0 12 0 0 0", "Stats 1 7 3 -2 9 5 0 4 -3 70000 8 1 ", "0 1 1 3", "-1", "NAME <a>",
                                  "Z", "-1", "-1", "-1"});
  bool ok = false;
  VrennPtr v = Read(text, &ok);
  EXPECT_TRUE(ok);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(v->Stat[1], 7);
  EXPECT_EQ(v->Stat[3], -2);
  EXPECT_EQ(v->Stat[8], 1);
  EXPECT_EQ(NAttValue(v->NA, 1, 1), 3);
  EXPECT_EQ(SAttValue(v->SA, "NAME"), "a");
  EXPECT_EQ(Write(v), Lines({"0 12 0 0 0", "Stats 1 7 3 -2 8 1 ", "0 1 1 3", "-1", "NAME <a>", "Z", "-1", "-1", "-1"}));
  DisposeVrenn(v);
}

// A damaged save gives an error line and nil, with nothing left allocated
// (the fixture checks the counts).
TEST_F(VrennTest, DamagedSaveTextGivesAnErrorAndNil) {
  const std::string good = Lines({"0 12 0 0 0", "Stats 1 2 ", "0 1 1 3", "-1", "NAME <a>", "Z", "-1", "-1", "-1"});
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // the start of the error line
  } cases[] = {
      {"empty file", "", "ERROR: ReadCVrenns(): the text ends before the list is closed (after line 0)."},
      {"ends after the record line", Lines({"0 12 0 0 0"}), "ERROR: ReadCVrenns(): the text ends inside a record"},
      {"ends in the numeric attributes", Lines({"0 12 0 0 0", "Stats ", "0 1 1 3"}),
       "ERROR: ReadCVrenns(): the text ends inside a record"},
      {"ends in the string attributes", Lines({"0 12 0 0 0", "Stats ", "-1", "NAME <a>"}),
       "ERROR: ReadCVrenns(): the text ends inside a record"},
      {"ends before the children", Lines({"0 12 0 0 0", "Stats ", "-1", "Z"}),
       "ERROR: ReadCVrenns(): the text ends before the list is closed"},
      {"ends before the forest's -1", good.substr(0, good.size() - 3),
       "ERROR: ReadCVrenns(): the text ends before the list is closed (after line 8)."},
      {"kind out of range", Lines({"0 40000 0 0 0"}), "ERROR: ReadCVrenns(): a record line needs G, S, V and Scale"},
      {"record line too short", Lines({"0 12 0"}), "ERROR: ReadCVrenns(): a record line needs"},
      {"record line with letters", Lines({"0 12 x 0 0"}), "ERROR: ReadCVrenns(): a record line needs"},
      {"not a number", Lines({"Stats"}), "ERROR: ReadCVrenns(): a record line does not begin with a number (line 1)."},
      {"skipped stat pair without value", Lines({"0 12 0 0 0", "Stats 9 "}),
       "ERROR: ReadCVrenns(): a stat index has no value (line 2)."},
      {"skipped stat pair of letters", Lines({"0 12 0 0 0", "Stats 0 x "}),
       "ERROR: ReadCVrenns(): a stat value is not a number (line 2)."},
      {"stat without value", Lines({"0 12 0 0 0", "Stats 3 "}), "ERROR: ReadCVrenns(): a stat index has no value"},
      {"stat value too big", Lines({"0 12 0 0 0", "Stats 3 32768 "}), "ERROR: ReadCVrenns(): a stat value is not"},
      {"value beyond 32 bits", Lines({"0 12 0 0 0", "Stats ", "0 1 1 2147483648"}),
       "ERROR: ReadCVrenns(): a numeric attribute needs"},
      {"group beyond 16 bits", Lines({"0 12 0 0 0", "Stats ", "0 -32769 1 1"}),
       "ERROR: ReadCVrenns(): a numeric attribute needs"},
      {"numeric attribute line of letters", Lines({"0 12 0 0 0", "Stats ", "Z"}),
       "ERROR: ReadCVrenns(): a numeric attribute line does not begin with a number (line 3)."},
      {"damage inside a child", Lines({"0 12 0 0 0", "Stats ", "-1", "Z", "0 5 0 0 0", "Stats 7 x"}),
       "ERROR: ReadCVrenns(): a stat value is not a 16-bit number (line 6)."},
  };
  for (const Case& c : cases) {
    lines_.clear();
    // Starts as true, so that the false checked below must have been set by the reader.
    bool ok = true;
    EXPECT_EQ(Read(c.text, &ok), nullptr) << c.what;
    EXPECT_FALSE(ok) << c.what;
    // Damage gives a single line however deep it lies; the levels above a broken child add none of
    // their own.
    ASSERT_EQ(lines_.size(), 1u) << c.what;
    // Compares the beginning only, so a case may leave out the end of the message.
    EXPECT_EQ(lines_[0].rfind(c.error, 0), 0u) << c.what << ": " << lines_[0];
  }
}

TEST_F(VrennTest, TreesDeeperThanAnyRealOneAreRefused) {
  // Each record leaves its InvCom empty and holds the next one in its SubCom, so the records nest
  // as deep as the count asked for.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += Lines({"0 12 0 0 0", "Stats ", "-1", "Z", "-1"});  // empty InvCom
    for (int i = 0; i < depth; ++i) text += "-1\n-1\n";  // SubCom and the forest that held it
    return text;
  };
  bool ok = false;
  // The limit itself is still accepted; one level more is refused.
  VrennPtr v = Read(nested(SAVE_TEXT_MAX_DEPTH), &ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(v, nullptr);
  DisposeVrenn(v);
  lines_.clear();
  EXPECT_EQ(Read(nested(SAVE_TEXT_MAX_DEPTH + 1), &ok), nullptr);
  EXPECT_FALSE(ok);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("deeper than any real one"), std::string::npos);
  // Far deeper texts fail just as quietly, without running out of stack.
  lines_.clear();
  EXPECT_EQ(Read(nested(20000), &ok), nullptr);
  EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(VrennTest, FileFormsReadAndWriteTheSameText) {
  testsupport::TempDir tmp;
  // Makes the temporary directory the current one, so that out.txt is created there.
  tmp.ChangeInto();
  std::string file = ReadFile(FixturePath("savetext/town.txt"));
  // Both files are opened in binary mode, so that no platform translates the line ends and the
  // bytes can be compared.
  std::FILE* in = std::fopen(FixturePath("savetext/town.txt").c_str(), "rb");
  ASSERT_NE(in, nullptr);
  bool ok = false;
  VrennPtr v = ReadCVrenns(in, &ok);
  std::fclose(in);
  EXPECT_TRUE(ok);
  std::FILE* out = std::fopen("out.txt", "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(WriteCVrenns(out, v));
  std::fclose(out);
  DisposeVrenn(v);
  // One read and one write were done here, so the file must match a single pass, not the fixture
  // itself.
  EXPECT_EQ(ReadFile("out.txt"), RoundTrip(file));
}
