// The save text must never change under a player's feet: a campaign saved
// by one build loads in the next and saves again to the same bytes. These
// trees are generated from fixed seeds in every shape the game makes (deep,
// wide, one long sub-component list, one long inventory, odd strings,
// stats at their defaults and off them, removed entries) and their text is
// pinned by its length and a 64-bit FNV-1a digest, together with what the
// reader builds from it and what it writes back. Damaged texts are pinned
// too: every truncation of a small save gives the same answer and the same
// message. A change to the writer or the reader that alters one byte of
// any of this fails here.
//
// Set ZORVA_GOLDEN_PRINT=1 to print the table from the code under test,
// ZORVA_GOLDEN_DUMP=<directory> to see the texts of the trees.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/textlines.h"
#include "core/model/qmprop.h"
#include "core/model/vrennsave.h"
#include "core/model/vrennutil.h"
#include "core/model/vrenns.h"
#include "tests/model/modeltest.h"
#include "tests/support/testsupport.h"

using modeltest::VrennTest;
using modeltest::Write;

namespace {

uint64_t Fnv(std::string_view s) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A small generator of its own, so that nothing else that draws numbers
// can move these trees.
struct Gen {
  uint64_t s;
  explicit Gen(uint64_t seed) : s(seed * 2654435761u + 1) {}
  uint32_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s >> 33);
  }
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  bool Chance(int pct) { return Range(1, 100) <= pct; }
  template <class T, std::size_t N>
  const T& Pick(const T (&a)[N]) {
    return a[Next() % N];
  }
};

int16_t Num16(Gen& g) {
  static const int16_t kOdd[] = {0, 1, -1, 2, 5, 10, 32767, -32768, -32767, 100, 255};
  if (g.Chance(70)) return static_cast<int16_t>(g.Range(-3, 12));
  return g.Pick(kOdd);
}

int32_t Num32(Gen& g) {
  static const int32_t kOdd[] = {1, -1, V_MAX, V_MIN, 65536, -70000, 1000000};
  if (g.Chance(80)) return g.Range(-50, 500);
  return g.Pick(kOdd);
}

const char* const kValues[] = {
    "Bench Walker", "x", "Dull & heavy", "with > inside", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", "tab\there",
    "trailing  ", "a<b", "  leading", "-17", "100", "Scene 4 of 9", "walker.png", "%%% odd %%%"};
const char* const kKeys[] = {"NAME", "DESC", "SDL_SPRITE", "TYPE", "ROGUECHAR", "JOB", "CONTEXT", "name", "Type",
                             "MSG1", "MSG2", "MSG10", "PLOT_1", "X"};

void AddStrings(Gen& g, VrennPtr v) {
  const int n = g.Range(0, 5);
  for (int i = 0; i < n; ++i) {
    const int form = g.Range(1, 100);
    std::string key = g.Pick(kKeys);
    std::string value = g.Pick(kValues);
    if (form <= 70) {
      SetSAtt(v->SA, key + " <" + value + ">");
    } else if (form <= 74) {
      SetSAtt(v->SA, key + "<" + value + ">");  // no blank before "<"
    } else if (form <= 77) {
      SetSAtt(v->SA, key + " <>");  // removes the entry (the writer purges it)
    } else if (form <= 80) {
      StoreSAtt(v->SA, "a plain line without a value");  // never written
    } else if (form <= 83) {
      StoreSAtt(v->SA, key + " <" + value + ">");  // duplicates are kept as they are
    } else if (form <= 86) {
      SetSAtt(v->SA, key + " <" + std::string(300, 'w') + ">");  // cut to the longest text
    } else if (form <= 88) {
      SetSAtt(v->SA, key + " <no closing bracket");
    } else if (form <= 90) {
      SetSAtt(v->SA, "N A M E <" + value + ">");
    } else if (form <= 92) {
      SetSAtt(v->SA, key + " extra words <" + value + ">");
    } else if (form <= 94) {
      StoreSAtt(v->SA, "A>B <c>");
    } else if (form <= 96) {
      SetSAtt(v->SA, "\xe6\x97\xa5\xe6\x9c\xac <" + value + ">");
    } else {
      SetSAtt(v->SA, "\t" + key + "  <" + value + ">");
    }
  }
}

void AddNumbers(Gen& g, VrennPtr v) {
  const int n = g.Range(0, 6);
  for (int i = 0; i < n; ++i) {
    static const int16_t kOddGroups[] = {-32768, 32767, 400};
    const int16_t grp = g.Chance(90) ? static_cast<int16_t>(g.Range(-6, 17)) : g.Pick(kOddGroups);
    const int16_t slot = g.Chance(85) ? static_cast<int16_t>(g.Range(0, 12)) : Num16(g);
    const int form = g.Range(1, 100);
    if (form <= 80) {
      SetNAtt(v->NA, grp, slot, Num32(g));
    } else if (form <= 86) {
      NAttPtr d = CreateNAtt(v->NA);  // a duplicate or a zero, as a careless caller leaves them
      d->G = grp;
      d->S = slot;
      d->V = g.Chance(50) ? 0 : Num32(g);
    } else if (form <= 93) {
      AddNAtt(v->NA, grp, slot, Num32(g));
    } else {
      SetNAtt(v->NA, grp, slot, 5);
      SetNAtt(v->NA, grp, slot, 0);  // removed; the writer purges it
    }
  }
}

int16_t AnyKind(Gen& g) {
  if (g.Chance(3)) return VG_DISPOSEVRENN;
  return static_cast<int16_t>(g.Range(-10, 20));
}

// A new vrenn of the kind under parent, initialised for its kind (most of
// the time, as the game makes them) and then changed in some stats.
VrennPtr Make(Gen& g, VrennPtr parent, bool sub, int16_t kind) {
  VrennPtr v = NewVrenn(nullptr);
  v->G = kind;
  v->S = g.Chance(80) ? static_cast<int16_t>(g.Range(0, 14)) : Num16(g);
  v->V = g.Chance(80) ? static_cast<int16_t>(g.Range(0, 12)) : Num16(g);
  if (parent == nullptr)
    ;
  else if (sub)
    InsertSubCom(parent, v);
  else
    InsertInvCom(parent, v);
  if (g.Chance(75)) InitVrenn(v);
  if (g.Chance(40)) v->Scale = static_cast<int16_t>(g.Range(0, 3));
  if (g.Chance(50)) {
    for (int i = 1; i <= NumVrennStats; ++i)
      if (g.Chance(30)) v->Stat[i] = Num16(g);
  }
  AddNumbers(g, v);
  AddStrings(g, v);
  return v;
}

void Append(VrennPtr& head, VrennPtr& tail, VrennPtr v) {
  if (tail)
    tail->Next = v;
  else
    head = v;
  tail = v;
}

void Grow(Gen& g, VrennPtr parent, int depth) {
  if (depth <= 0) return;
  const int subs = g.Chance(30) ? 0 : g.Range(1, 4);
  for (int i = 0; i < subs; ++i) {
    int16_t kind = AnyKind(g);
    if (parent->G == VG_WEAPON && g.Chance(50)) kind = VG_AMMO;
    Grow(g, Make(g, parent, true, kind), depth - 1 - (g.Chance(50) ? 1 : 0));
  }
  const int invs = g.Chance(50) ? 0 : g.Range(1, 3);
  for (int i = 0; i < invs; ++i) Grow(g, Make(g, parent, false, AnyKind(g)), depth - 2);
  // A weapon whose magazine changed after its clips were made: their
  // rounds no longer match the default the writer works out.
  if (parent->G == VG_WEAPON && g.Chance(50)) parent->Stat[8] = static_cast<int16_t>(g.Range(0, 30));
}

VrennPtr Mixed(uint64_t seed, int roots) {
  Gen g(seed);
  VrennPtr head = nullptr, tail = nullptr;
  for (int i = 0; i < roots; ++i) {
    static const int16_t kRoots[] = {VG_MECHA, VG_CHARACTER, VG_PROP, VG_SCENE, VG_TEAM, VG_WEAPON, VG_METATERRAIN};
    VrennPtr v = Make(g, nullptr, false, g.Chance(70) ? g.Pick(kRoots) : AnyKind(g));
    Append(head, tail, v);
    Grow(g, v, g.Range(1, 6));
  }
  return head;
}

// A chain as deep as the reader takes, sub-component and inventory links
// taking turns.
VrennPtr Deep() {
  Gen g(7);
  VrennPtr top = Make(g, nullptr, false, VG_MECHA);
  VrennPtr at = top;
  for (int d = 2; d <= SAVE_TEXT_MAX_DEPTH; ++d) at = Make(g, at, d % 2 == 0, AnyKind(g));
  return top;
}

VrennPtr Wide(int n) {
  Gen g(11);
  VrennPtr head = nullptr, tail = nullptr;
  for (int i = 0; i < n; ++i) Append(head, tail, Make(g, nullptr, false, AnyKind(g)));
  return head;
}

// One parent with a long list: many kinds and sizes, so that the defaults
// the writer leaves out differ along it.
VrennPtr LongList(int16_t kind, bool sub, int n, uint64_t seed) {
  Gen g(seed);
  VrennPtr top = Make(g, nullptr, false, kind);
  for (int i = 0; i < n; ++i) Make(g, top, sub, AnyKind(g));
  return top;
}

// Texts a writer never makes but a reader meets: foreign lines, stat pairs
// outside the record, duplicate and zero numeric attributes, string lines
// in every odd form, CRLF ends.
std::string OddText(uint64_t seed) {
  Gen g(seed);
  std::string t;
  auto line = [&](const std::string& s) { t += s + (g.Chance(10) ? "\r\n" : "\n"); };
  auto forest = [&](auto&& self, int depth) -> void {
    const int n = depth > 4 ? 0 : g.Range(depth == 1 ? 2 : 0, 4);
    for (int i = 0; i < n; ++i) {
      if (g.Chance(10)) line(std::to_string(g.Range(1, 9)) + " a line the reader steps over");
      line("0 " + std::to_string(AnyKind(g)) + (g.Chance(10) ? "\t" : " ") + std::to_string(Num16(g)) + " " +
           std::to_string(Num16(g)) + " " + (g.Chance(5) ? "+" : "") + std::to_string(g.Range(0, 3)));
      std::string stats = "Stats";
      for (int k = g.Range(0, 6); k > 0; --k)
        stats += " " + std::to_string(g.Chance(85) ? g.Range(1, 8) : g.Range(-2, 12)) + " " + std::to_string(Num16(g));
      line(g.Chance(80) ? stats + " " : stats);
      for (int k = g.Range(0, 7); k > 0; --k) {
        if (g.Chance(8)) {
          line(std::to_string(g.Range(1, 5)) + " skipped");
          continue;
        }
        const int grp = g.Range(-2, 3), slot = g.Range(0, 3);
        line("0 " + std::to_string(grp) + " " + std::to_string(slot) + " " +
             std::to_string(g.Chance(20) ? 0 : Num32(g)));
      }
      line("-1");
      for (int k = g.Range(0, 6); k > 0; --k) {
        const std::string key = g.Pick(kKeys);
        const std::string value = g.Chance(15) ? "" : g.Pick(kValues);
        static const char* const kForms[] = {"% <%>", "%<%>", "% <%", "N A M E <%>", "% more <%>", "  % <%>",
                                             "%% <%>", "% <%>", "% <%>"};
        std::string form = g.Pick(kForms), out;
        bool first = true;
        for (char c : form) {
          if (c == '%') {
            out += first ? key : value;
            first = false;
          } else {
            out += c;
          }
        }
        if (g.Chance(3)) out = key + " <" + std::string(400, 'q') + ">";
        line(out);
      }
      line(g.Chance(90) ? "Z" : "end of strings");
      self(self, depth + 1);
      self(self, depth + 1);
    }
    line("-1");
  };
  forest(forest, 1);
  return t;
}

// Everything a tree holds, in memory order, with a check of every Parent
// link.
void Dump(VrennPtr list, VrennPtr parent, std::string& out) {
  for (VrennPtr v = list; v; v = v->Next) {
    out += std::to_string(v->G) + " " + std::to_string(v->S) + " " + std::to_string(v->V) + " " +
           std::to_string(v->Scale) + " |";
    for (int i = 1; i <= NumVrennStats; ++i) out += " " + std::to_string(v->Stat[i]);
    out += " |";
    for (NAttPtr n = v->NA; n; n = n->Next)
      out += " " + std::to_string(n->G) + "," + std::to_string(n->S) + "," + std::to_string(n->V);
    out += " |";
    for (SAttPtr a = v->SA; a; a = a->Next) out += " [" + a->Info + "]";
    if (v->Parent != parent) out += " WRONG PARENT";
    out += "\n{inv\n";
    Dump(v->InvCom, v, out);
    out += "}{sub\n";
    Dump(v->SubCom, v, out);
    out += "}\n";
  }
}

std::string RoundTrip(const std::string& text) {
  StringTextIn in(text);
  VrennPtr v = ReadCVrenns(in);
  std::string out = Write(v);
  DisposeVrenn(v);
  return out;
}

struct Pinned {
  std::size_t size;
  uint64_t text;   // the text itself
  uint64_t read;   // the dump of what the reader builds from it
  uint64_t again;  // the text of that tree written again
};

// The text and what becomes of it; the tree is freed.
Pinned Pin(const std::string& text, std::string* again_text = nullptr) {
  StringTextIn in(text);
  bool ok = false;
  VrennPtr back = ReadCVrenns(in, &ok);
  EXPECT_TRUE(ok) << (modeltest::g_lines && !modeltest::g_lines->empty() ? modeltest::g_lines->back() : "");
  std::string dump;
  Dump(back, nullptr, dump);
  EXPECT_EQ(dump.find("WRONG PARENT"), std::string::npos);
  std::string again = Write(back);
  DisposeVrenn(back);
  if (again_text) *again_text = again;
  return {text.size(), Fnv(text), Fnv(dump), Fnv(again)};
}

// Meta-terrain of our own, so that the names its kind gives a new vrenn
// come from here and not from the shipped data.
struct OwnMetaScripts {
  testsupport::TempDir dir;
  OwnMetaScripts() {
    dir.ChangeInto();
    std::filesystem::create_directory("GameData");
    for (int n = 1; n <= NUMBASICMETATERRAIN; ++n) {
      std::FILE* f = std::fopen(("GameData/meta" + std::to_string(n) + ".txt").c_str(), "wb");
      std::string text = "%% header %%\nroguechar <" + std::string(1, static_cast<char>('a' + n)) + ">\nNAME <Thing " +
                         std::to_string(n) + ">\n" + (n % 3 == 0 ? "NAME_ORG <Orig " + std::to_string(n) + ">\n" : "") +
                         (n % 2 == 0 ? "SDL_SPRITE <meta_" + std::to_string(n) + ".png>\n" : "");
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    LoadMetaScripts();
  }
  ~OwnMetaScripts() { ClearMetaScripts(); }
};

bool Printing() { return std::getenv("ZORVA_GOLDEN_PRINT") != nullptr; }

void Check(const char* name, const Pinned& got, const Pinned& want) {
  if (Printing()) {
    std::printf("      {%zuu, 0x%016llxull, 0x%016llxull, 0x%016llxull},  // %s\n", got.size,
                static_cast<unsigned long long>(got.text), static_cast<unsigned long long>(got.read),
                static_cast<unsigned long long>(got.again), name);
    return;
  }
  EXPECT_EQ(got.size, want.size) << name;
  EXPECT_EQ(got.text, want.text) << name << ": the text differs";
  EXPECT_EQ(got.read, want.read) << name << ": the reader builds another tree";
  EXPECT_EQ(got.again, want.again) << name << ": the tree read back writes other bytes";
}

// The tree written, pinned, and read back to the very tree that was written
// (after the writer's purge) when its text is one the writer could make
// again byte for byte.
void CheckTree(const char* name, VrennPtr tree, const Pinned& want) {
  const std::string text = Write(tree);
  if (const char* dir = std::getenv("ZORVA_GOLDEN_DUMP")) {
    if (std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".txt").c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  std::string again;
  Check(name, Pin(text, &again), want);
  // Written a second time (nothing left to purge) it is the same.
  EXPECT_EQ(Write(tree), text) << name;
  // The reader gives numeric attributes in reverse order, so two rounds of
  // reading and writing come back to what was read.
  EXPECT_EQ(RoundTrip(RoundTrip(again)), again) << name;
  DisposeVrenn(tree);
}

}  // namespace

TEST_F(VrennTest, SaveTextOfGeneratedTreesStaysByteForByte) {
  OwnMetaScripts meta;
  const Pinned want[] = {
      {253245u, 0x61bbca2ef67971c7ull, 0x943a5fdc6495bff9ull, 0xb9dd1a500c4654a2ull},  // mixed 1
      {308892u, 0x29e365060e7d4882ull, 0x7fb0cdcae2b0418aull, 0xa0b92c2c3e2ad547ull},  // mixed 2
      {169163u, 0xc54a73ec23ead484ull, 0x0326fc08a9dc9442ull, 0x756dd78bdbf8751dull},  // mixed 3
      {13494u, 0x1f838603a8f54a95ull, 0x5d3b1e65dc02f405ull, 0x08c86f4c71089362ull},  // deep
      {369759u, 0x64080ec9aaa63ac4ull, 0x2321fc6efef5038bull, 0x7c881f377d1037b8ull},  // wide
      {482190u, 0xe3e5321abe7fe907ull, 0x0400616c9d8e0a12ull, 0x2bc0938683336ecdull},  // long sub-component list
      {483278u, 0x9fe3986423b83642ull, 0x7aa919b1755f6fc8ull, 0xa5ba8752321510a5ull},  // long inventory
      {242672u, 0x86223236fadb72bbull, 0xba056d06fe38126eull, 0x715c64f44f7cf8a2ull},  // long weapon list
  };
  CheckTree("mixed 1", Mixed(1, 60), want[0]);
  CheckTree("mixed 2", Mixed(2, 80), want[1]);
  CheckTree("mixed 3", Mixed(3, 30), want[2]);
  CheckTree("deep", Deep(), want[3]);
  CheckTree("wide", Wide(3000), want[4]);
  CheckTree("long sub-component list", LongList(VG_MECHA, true, 4000, 21), want[5]);
  CheckTree("long inventory", LongList(VG_CHARACTER, false, 4000, 22), want[6]);
  CheckTree("long weapon list", LongList(VG_WEAPON, true, 2000, 23), want[7]);
}

TEST_F(VrennTest, SaveTextReaderBuildsTheSameTreesFromOddTexts) {
  OwnMetaScripts meta;
  const Pinned want[] = {
      {46854u, 0xf14bbcb7c01ec737ull, 0xebce87257131a68cull, 0xfb5c8925361dc324ull},  // odd 1
      {38596u, 0x50fb8e0ee8e527c3ull, 0x29b55ed192b31272ull, 0x1871f00ae079d3cfull},  // odd 2
      {27192u, 0x0e6284fbf29cfd05ull, 0x674042783bc7aec1ull, 0xc8bc3d593ba1ed53ull},  // odd 3
      {34391u, 0x7ac62b5fce8ca772ull, 0x4c31e22efb82d684ull, 0x08f4222d15ff5d23ull},  // odd 4
  };
  const uint64_t seeds[] = {100, 101, 106, 103};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "odd " + std::to_string(i + 1);
    Check(name.c_str(), Pin(OddText(seeds[i])), want[i]);
  }
}

// Cut after every line (and inside some lines), a save is refused with the
// same message naming the same line, and nothing is left allocated.
TEST_F(VrennTest, SaveTextReaderRefusesEveryTruncationTheSameWay) {
  OwnMetaScripts meta;
  VrennPtr tree = Mixed(5, 6);
  const std::string text = Write(tree);
  DisposeVrenn(tree);
  std::string answers;
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    if (text[cut] != '\n' && cut % 41 != 0) continue;
    lines_.clear();
    StringTextIn in(std::string_view(text).substr(0, cut));
    bool ok = true;
    VrennPtr v = ReadCVrenns(in, &ok);
    answers += std::to_string(cut) + (ok ? " ok " : " refused ") + (v ? "tree" : "nil");
    for (const std::string& l : lines_) answers += " | " + l;
    answers += "\n";
    if (ok) DisposeVrenn(v);
    EXPECT_TRUE(ok || v == nullptr);
  }
  const Pinned got{text.size(), Fnv(text), Fnv(answers), 0};
  Check("truncations", got, {10422u, 0x4efddfcac7982c32ull, 0xecb9a0f379a455baull, 0x0000000000000000ull});
}

// Numbers are whole words of digits after an optional "+" and then an
// optional "-", with any number of leading zeros; anything else in a
// number's place makes the text damaged.
TEST_F(VrennTest, SaveTextNumbersReadAsTheyAlwaysWere) {
  struct Case {
    const char* word;
    bool good;
    int32_t value;
  } cases[] = {
      {"5", true, 5},         {"+5", true, 5},     {"-5", true, -5},   {"+-5", true, -5},
      {"-0", true, 0},        {"007", true, 7},    {"0000000000000000000000042", true, 42},
      {"2147483647", true, V_MAX},                 {"-2147483648", true, V_MIN},
      {"2147483648", false, 0},                    {"99999999999999999999999", false, 0},
      {"-", false, 0},        {"+", false, 0},     {"-+5", false, 0},  {"++5", false, 0},
      {"1x", false, 0},       {"x1", false, 0},    {"5-", false, 0},   {"1.5", false, 0},
  };
  for (const Case& c : cases) {
    lines_.clear();
    const std::string text = "0 12 0 0 0\nStats 2 7\t\n0 1 1 " + std::string(c.word) + "\n-1\nZ\n-1\n-1\n-1\n";
    StringTextIn in(text);
    bool ok = false;
    VrennPtr v = ReadCVrenns(in, &ok);
    EXPECT_EQ(ok, c.good) << c.word;
    if (v != nullptr) {
      EXPECT_EQ(NAttValue(v->NA, 1, 1), c.value) << c.word;
      EXPECT_EQ(v->Stat[2], 7);
    }
    if (!c.good) {
      EXPECT_EQ(lines_.size(), 1u) << c.word;
    }
    DisposeVrenn(v);
  }
}
