// Boards, campaigns, frozen maps, scene lookups and map records.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "boardkit.h"

using namespace boardkit;

namespace {

// The null check is an ASSERT because the lines after it read through the pointer. The tile checks
// are ASSERTs too, so a wrong default stops the test at the first bad square instead of reporting
// up to 2500 of them.
TEST(Board, NewBoardIsOpenGroundUnseen) {
  Board b;
  ASSERT_NE(b.gb, nullptr);
  EXPECT_EQ(b->Scale, 2);
  EXPECT_EQ(b->ComTime, 0);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) {
      ASSERT_EQ(b->Map(x, y).Terr, 1);
      ASSERT_FALSE(b->Map(x, y).Visible);
    }
  // An index off the map reads a neutral tile and writes nowhere.
  b->Map(0, 51).Terr = 23;
  EXPECT_EQ(b->Map(0, 51).Terr, 1);
  EXPECT_STREQ(TerrMan(1).Name, "Open Ground");
  EXPECT_STREQ(TerrMan(999).Name, "Open Ground");
  // 42 is the highest terrain code a map record may hold; MalformedRecordsAreRefused turns away
  // 43.
  EXPECT_STREQ(TerrMan(42).Name, "Organic Wall");
}

TEST(Board, DisposeMapFreesMeksSceneAndTriggers) {
  // Counted before NewMap, so the board itself is part of the balance. The scene, the character
  // and the trigger are reached only through gb, and a piece that DisposeMap left behind would
  // make the later count higher.
  int64_t before = NumLiveVrennAllocations();
  GameBoardPtr gb = NewMap();
  gb->Scene = Part(nullptr, VG_SCENE, 1, 0, 2);
  OnBoard(gb, Character());
  SetTrigger(gb, "START");
  DisposeMap(gb);
  EXPECT_EQ(gb, nullptr);
  EXPECT_EQ(NumLiveVrennAllocations(), before);
  DisposeMap(gb);  // nil is fine
}

TEST(Frozen, FreezeTwiceKeepsOneNodeWithTheSecondMap) {
  FrozenLocationPtr list = nullptr;
  Board a, b;
  a->Map(3, 3).Terr = 2;
  b->Map(3, 3).Terr = 4;
  FreezeLocation("Town", a, list);
  // Another name goes in between so that the second "Town" cannot succeed merely by overwriting
  // the newest node.
  FreezeLocation("Other", a, list);
  FreezeLocation("Town", b, list);
  ASSERT_NE(list, nullptr);
  // The refrozen "Town" stands at the head although "Other" was frozen after the first one, and it
  // carries terrain 4 from b, not 2 from a.
  EXPECT_EQ(list->Name, "Town");
  EXPECT_EQ(list->Map(3, 3).Terr, 4);
  int towns = 0;
  // The comparison adds 1 for a match and 0 otherwise; a stale first copy further down the list
  // would make the total 2.
  for (FrozenLocationPtr f = list; f; f = f->Next) towns += f->Name == "Town";
  EXPECT_EQ(towns, 1);
  DisposeFrozenLocation(list);
  EXPECT_EQ(list, nullptr);
}

TEST(Frozen, FindIgnoresCaseAndThawRemoves) {
  FrozenLocationPtr list = nullptr;
  Board a;
  a->Map(50, 50).Terr = 13;
  a->Map(50, 50).Visible = true;
  FreezeLocation("OLD MILL", a, list);
  EXPECT_EQ(FindFrozenLocation("old mill", list), list);
  // One letter short must not match: the whole name is compared, not a prefix.
  EXPECT_EQ(FindFrozenLocation("old mil", list), nullptr);

  // A failed thaw returns null and must leave the list as it was, or the thaw below would find
  // nothing.
  EXPECT_EQ(UnfreezeLocation("nowhere", list), nullptr);
  ASSERT_NE(list, nullptr);

  GameBoardPtr thawed = UnfreezeLocation("Old Mill", list);
  ASSERT_NE(thawed, nullptr);
  EXPECT_EQ(thawed->Map(50, 50).Terr, 13);
  EXPECT_TRUE(thawed->Map(50, 50).Visible);
  // Freezing keeps terrain and visibility only, so the thawed board starts with no scene and its
  // clock at 0.
  EXPECT_EQ(thawed->Scene, nullptr);
  EXPECT_EQ(thawed->ComTime, 0);
  // "OLD MILL" was the only node, so thawing it empties the list and no list is left to dispose.
  // The thawed board now belongs to the caller, who frees it.
  EXPECT_EQ(list, nullptr);
  DisposeMap(thawed);
}

TEST(Frozen, RemovingANodeNotInTheListChangesNothing) {
  FrozenLocationPtr list = nullptr;
  FrozenLocationPtr other = nullptr;
  CreateFrozenLocation(list)->Name = "A";
  FrozenLocationPtr stray = CreateFrozenLocation(other);
  // stray is linked into other, not list. The removal must neither unlink the head "A" nor free
  // stray, because disposing other below frees it and would otherwise free it twice.
  RemoveFrozenLocation(list, stray);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name, "A");
  DisposeFrozenLocation(list);
  DisposeFrozenLocation(other);
}

TEST(Campaign, DisposeWithNoBoardOrMaps) {
  CampaignPtr c = NewCampaign();
  c->Source = Part(nullptr, VG_ADVENTURE, 0, 0, 0);
  DisposeCampaign(c);
  EXPECT_EQ(c, nullptr);
}

TEST(Scenes, FindVrennSceneAndFindActualScene) {
  Board b;
  VrennPtr adv = Part(nullptr, VG_ADVENTURE, 0, 0, 0);
  VrennPtr s1 = Part(adv, VG_SCENE, 7, 0, 2);
  // A second scene with the same number 7. The board is given this one, so FindActualScene must
  // return s1b and not the first match in the adventure, s1.
  VrennPtr s1b = Part(adv, VG_SCENE, 7, 0, 2);
  Part(adv, VG_SCENE, 8, 0, 2);
  VrennPtr inScene = Part(s1, VG_SWAG, 0, 0, 0);
  b->Scene = s1b;

  Mecha m = MakeMecha(GS_BATTROID);
  VrennPtr gun = Part(m.mek, VG_WEAPON, 2, 5, 2);
  OnBoard(b, m.mek);
  VrennPtr loose = Character();

  // The gun sits inside a mecha that is on the board, so it gets the number of the board's scene.
  // inScene gets 7 from its own parent s1 instead, and loose, which is in neither place, gets 0.
  EXPECT_EQ(FindVrennScene(gun, b), 7);
  EXPECT_EQ(FindVrennScene(inScene, b), 7);
  EXPECT_EQ(FindVrennScene(loose, b), 0);
  EXPECT_EQ(FindVrennScene(nullptr, b), 0);
  EXPECT_EQ(FindActualScene(b, 7), s1b);
  EXPECT_EQ(FindActualScene(b, 9), nullptr);
  EXPECT_EQ(FindActualScene(nullptr, 7), nullptr);

  // DisposeMap frees a board's Scene, while s1b is freed together with adv on the next line.
  // Unless it is detached first, disposing the board would free it a second time.
  b->Scene = nullptr;  // the adventure owns it here
  DisposeVrenn(adv);
  DisposeVrenn(loose);
}

// ---------------------------------------------------------------------------
// Map records.

struct TempFile {
  // A tmpfile is deleted by the system when it is closed, so the destructor's fclose is the whole
  // clean-up.
  std::FILE* f = std::tmpfile();
  ~TempFile() {
    if (f) std::fclose(f);
  }
  std::string Text() {
    // Besides going back to the start, this is the repositioning C requires between writing and
    // reading on the same stream.
    std::rewind(f);
    std::string s;
    // An int, not a char, so that EOF stays distinct from a byte of value 255.
    int c;
    while ((c = std::fgetc(f)) != EOF) s.push_back(static_cast<char>(c));
    return s;
  }
  void Put(const std::string& s) {
    std::fputs(s.c_str(), f);
    std::rewind(f);
  }
};

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // Keeps a last line that has no newline. Text that does end in one adds no empty entry, so
  // w.end() - 1 is the record's last number.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::vector<std::string> Written(const Location& map) {
  TempFile t;
  EXPECT_TRUE(WriteMap(map, t.f));
  return Lines(t.Text());
}

bool Read(const std::string& text, Location& map, std::string* err = nullptr) {
  TempFile t;
  t.Put(text);
  // t closes its file on return, by which time ReadMap has already filled map and err.
  return ReadMap(t.f, map, err);
}

TEST(MapRecord, NextPointRunsXFastest) {
  Point p{50, 1, 0};
  NextPoint(p);
  EXPECT_EQ(p.X, 1);
  EXPECT_EQ(p.Y, 2);
  p = Point{50, 50, 0};
  NextPoint(p);
  // After the last square Y becomes 51, one past YMAX, rather than wrapping to the top.
  EXPECT_EQ(p.Y, 51);
}

TEST(MapRecord, WorkedExamples) {
  Location plain;
  // The record is the header, the two sizes, pairs of run length and terrain code, the separator,
  // then visibility run lengths. A plain map is one run of 50 x 50 = 2500 squares of terrain 1,
  // and one unseen run of 2500.
  EXPECT_EQ(Written(plain), (std::vector<std::string>{"*** Quellmark Location Record ***", "50", "50", "2500",
                                                      "1", "***", "2500"}));
  Location seen;
  for (auto& col : seen.Cells)
    for (auto& t : col) t.Visible = true;
  std::vector<std::string> w = Written(seen);
  // Visibility runs alternate and start with unseen, so a fully seen map needs an empty run of 0
  // first.
  EXPECT_EQ(std::vector<std::string>(w.end() - 2, w.end()), (std::vector<std::string>{"0", "2500"}));

  Location corner;
  corner(1, 1).Visible = true;
  w = Written(corner);
  EXPECT_EQ(std::vector<std::string>(w.end() - 3, w.end()), (std::vector<std::string>{"0", "1", "2499"}));

  Location one;
  one(50, 1).Terr = 2;
  w = Written(one);
  // Skipping the header and the sizes leaves the pairs. (50, 1) is the 50th square in X-first
  // order: 49 squares of 1, one of 2, then 2500 - 50 = 2450 of 1.
  EXPECT_EQ(std::vector<std::string>(w.begin() + 3, w.begin() + 9),
            (std::vector<std::string>{"49", "1", "1", "2", "2450", "1"}));
}

TEST(MapRecord, FirstVisibilityRunZeroMarksCornerSeen) {
  Location m;
  ASSERT_TRUE(Read("*** Quellmark Location Record ***\n50\n50\n2500\n1\n***\n0\n1\n2499\n", m));
  EXPECT_TRUE(m(1, 1).Visible);
  EXPECT_FALSE(m(2, 1).Visible);
}

TEST(MapRecord, RoundTripsRandomMapsAndFollowsOtherText) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 20; ++round) {
    Location m;
    // X is the outer loop here, so m(x - 1, y) is already filled when a square copies its left
    // neighbour.
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) {
        // Runs of various lengths: mostly repeat the square before.
        m(x, y).Terr = static_cast<int16_t>(rng() % 4 == 0 ? 1 + rng() % NUMTERR : (x > 1 ? m(x - 1, y).Terr : 1));
        m(x, y).Visible = rng() % 3 == 0;
      }
    TempFile t;
    ASSERT_TRUE(WriteMap(m, t.f));
    // A second record and a line of text follow directly. ReadMap must stop right after the last
    // run of its record; one line too many would spoil the second read or the fgets at the end.
    ASSERT_TRUE(WriteMap(Location{}, t.f));
    std::fputs("after\n", t.f);
    std::rewind(t.f);
    Location back, second;
    ASSERT_TRUE(ReadMap(t.f, back));
    ASSERT_TRUE(ReadMap(t.f, second));
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) {
        ASSERT_EQ(back(x, y).Terr, m(x, y).Terr);
        ASSERT_EQ(back(x, y).Visible, m(x, y).Visible);
      }
    char rest[16] = {};
    ASSERT_NE(std::fgets(rest, sizeof rest, t.f), nullptr);
    EXPECT_STREQ(rest, "after\n");
  }
}

// Runs of no squares set nothing, whatever their count or code; in the
// visibility part they still switch between unseen and seen.
TEST(MapRecord, RunsOfZeroOrLessSetNothing) {
  Location m;
  std::string err;
  // Terrain: -5 of 99 and 0 of 7 are skipped without checking the code, then 1 of 3 and 2499 of 2
  // make 2500. Visibility: 0 unseen, -2 seen, 0 unseen, 1 seen, 2499 unseen, so only (1, 1) is
  // seen.
  ASSERT_TRUE(Read("*** Quellmark Location Record ***\n50\n50\n-5\n99\n0\n7\n1\n3\n2499\n2\n***\n"
                   "0\n-2\n0\n1\n2499\n",
                   m, &err))
      << err;
  EXPECT_EQ(m(1, 1).Terr, 3);
  EXPECT_EQ(m(2, 1).Terr, 2);
  EXPECT_EQ(m(50, 50).Terr, 2);
  EXPECT_TRUE(m(1, 1).Visible);
  EXPECT_FALSE(m(2, 1).Visible);
  EXPECT_FALSE(m(50, 50).Visible);
}

TEST(MapRecord, CarriageReturnsAreIgnored) {
  Location m;
  // The header and the separator carry the return as well, so it has to be dropped before they are
  // compared and before numbers are parsed, where trailing text counts as an error.
  EXPECT_TRUE(Read("*** Quellmark Location Record ***\r\n50\r\n50\r\n2500\r\n3\r\n***\r\n2500\r\n", m));
  EXPECT_EQ(m(50, 50).Terr, 3);
}

TEST(MapRecord, MalformedRecordsAreRefused) {
  const std::string head = "*** Quellmark Location Record ***\n50\n50\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"header only", "*** Quellmark Location Record ***\n"},
      {"no terrain", head},
      {"count without terrain", head + "2500\n"},
      {"runs stop early", head + "1000\n1\n"},
      {"no separator", head + "2500\n1\n"},
      {"no visibility", head + "2500\n1\n***\n"},
      {"visibility stops early", head + "2500\n1\n***\n100\n"},
      {"terrain run past the end", head + "2499\n1\n2\n3\n***\n2500\n"},
      {"huge terrain run", head + "999999999\n1\n***\n2500\n"},
      {"visibility run past the end", head + "2500\n1\n***\n2501\n"},
      {"non-numeric count", head + "lots\n1\n***\n2500\n"},
      {"non-numeric terrain", head + "2500\nwater\n***\n2500\n"},
      {"number with trailing text", head + "2500\n1x\n***\n2500\n"},
      {"terrain 0", head + "2500\n0\n***\n2500\n"},
      {"terrain 43", head + "2500\n43\n***\n2500\n"},
      {"negative terrain", head + "2500\n-1\n***\n2500\n"},
      {"overlong line", head + std::string(5000, '7') + "\n1\n***\n2500\n"},
      {"only empty runs", head + [] {
         // 5000 pairs that advance by no square: the reader must end in a refusal, not take the
         // many lines for a complete map.
         std::string s;
         for (int i = 0; i < 5000; ++i) s += "0\n1\n";
         return s;
       }()},
      {"empty visibility runs", head + "2500\n1\n***\n" + [] {
         std::string s;
         for (int i = 0; i < 5000; ++i) s += "0\n";
         return s;
       }()},
  };
  for (const Case& c : cases) {
    // A fresh map and message for each case, so that text left by one refusal cannot satisfy the
    // check on the next.
    Location m;
    std::string err;
    EXPECT_FALSE(Read(c.text, m, &err)) << c.what;
    EXPECT_NE(err.find("ReadMap"), std::string::npos) << c.what;
  }
}

TEST(MapRecord, NilFileIsAnError) {
  Location m;
  EXPECT_FALSE(ReadMap(nullptr, m));
  EXPECT_FALSE(WriteMap(m, nullptr));
}

}  // namespace

namespace {
// The initializer runs before main, which registers the environment ahead of the first test.
// GoogleTest takes ownership of it, so it must not be deleted here; the pointer exists only to
// hold the call.
[[maybe_unused]] ::testing::Environment* const kQuiet =
    ::testing::AddGlobalTestEnvironment(new boardkit::QuietAllocations);
}  // namespace
