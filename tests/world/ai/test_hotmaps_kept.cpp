// Fields made from what earlier fills left behind (a row's costs kept while
// the terrain stays the same, a whole field kept for the same starts over
// the same costs) against the plain shortest-path computation, wherever a
// kept answer could go stale: terrain changed between two equal requests,
// walls coming and going, two boards of nearly the same terrain, more
// requests than are kept, starts that are not plain goals, and stray
// terrain codes, which every fill must still report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/checkedindex.h"
#include "tests/rules/boardkit.h"
#include "tests/world/ai/hotmap_support.h"

using namespace hotmap_test;

namespace {

class KeptFills : public HotMapTest {};

int SpotKey(const Goal& g) { return g.X + 51 * g.Y; }

// A new field for the spot, made now whatever the cache holds, against the
// reference on the board as it stands.
std::string FreshSpotField(GameBoardPtr GB, const Goal& spot, int row) {
  ClearHotMaps();
  const int n = GetHotMap(GB, SpotKey(spot), row, ORD_SEEKSPOT);
  if (n == 0) return "no field";
  return FirstDifference(n, ReferenceField(GB, row, {spot}));
}

TEST_F(KeptFills, TerrainChangedBetweenEqualRequests) {
  struct Change {
    int x, y;
    int16_t terr;
    const char* what;
  };
  // 23 blocks every row, 10 is dear for all but flyers, 12 only flyers
  // cross.
  const Change changes[] = {
      {26, 25, 23, "a wall beside the goal"},
      {26, 25, 1, "the wall gone again"},
      {2, 30, 10, "a dear square on the first inner column"},
      {49, 49, 12, "the last inner square"},
      {30, 2, 10, "a dear square on the first inner row"},
      {1, 30, 23, "a wall on the outermost ring"},
      {25, 25, 3, "the goal's own square"},
      {40, 10, 12, "a square far off"},
  };
  for (int row = 0; row < NUMHOTROWS; ++row) {
    boardkit::Board b;
    const Goal spot{25, 25};
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.what) + ", row " + std::to_string(row));
      EXPECT_EQ(FreshSpotField(b, spot, row), "") << "before";
      b->Map(c.x, c.y).Terr = c.terr;
      EXPECT_EQ(FreshSpotField(b, spot, row), "") << "after";
      EXPECT_EQ(FreshSpotField(b, spot, row), "") << "asked again";
    }
  }
}

// Walls are read from the shadow map, which follows the board's list from
// one second to the next.
TEST_F(KeptFills, WallsComingAndGoing) {
  for (int row = 0; row < NUMHOTROWS; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    boardkit::Board b;
    b->ComTime = 100;
    InvalidateShadowMap();
    const Goal spot{25, 25};
    EXPECT_EQ(FreshSpotField(b, spot, row), "") << "no meta-terrain";
    const Field open = Snapshot(GetHotMap(b, SpotKey(spot), row, ORD_SEEKSPOT));

    VrennPtr wall = Meta(b, 26, 25, -100, HISHADOW);
    b->ComTime = 101;
    EXPECT_EQ(FreshSpotField(b, spot, row), "") << "a wall";
    EXPECT_EQ(HotMap(GetHotMap(b, SpotKey(spot), row, ORD_SEEKSPOT), 26, 25), HOTMAP_NOPATH);

    // Still meta-terrain on the board, no longer a wall.
    wall->Stat[STAT_PASS] = -50;
    b->ComTime = 102;
    EXPECT_EQ(FreshSpotField(b, spot, row), "") << "a screen";
    EXPECT_EQ(FirstDifference(GetHotMap(b, SpotKey(spot), row, ORD_SEEKSPOT), open), "");

    wall->Stat[STAT_PASS] = -100;
    b->ComTime = 103;
    EXPECT_EQ(FreshSpotField(b, spot, row), "") << "the wall again";
    EXPECT_EQ(HotMap(GetHotMap(b, SpotKey(spot), row, ORD_SEEKSPOT), 26, 25), HOTMAP_NOPATH);

    RemoveVrenn(b->Meks, wall);
    b->ComTime = 104;
    EXPECT_EQ(FreshSpotField(b, spot, row), "") << "taken off";
    EXPECT_EQ(FirstDifference(GetHotMap(b, SpotKey(spot), row, ORD_SEEKSPOT), open), "");
  }
}

TEST_F(KeptFills, TwoBoardsOfNearlyTheSameTerrainInTurn) {
  boardkit::Board a;
  boardkit::Board c;
  c->Map(30, 30).Terr = 23;
  const Goal spot{25, 25};
  for (int round = 0; round < 3; ++round) {
    for (GameBoardPtr GB : {static_cast<GameBoardPtr>(a), static_cast<GameBoardPtr>(c)}) {
      SCOPED_TRACE("round " + std::to_string(round) + (GB == c ? ", walled board" : ", open board"));
      EXPECT_EQ(FreshSpotField(GB, spot, MM_WALK), "");
    }
  }
}

// More different requests than any memory of past fills would hold, over
// every row, and then all of them once more.
TEST_F(KeptFills, ManyRequestsInTurn) {
  boardkit::Board b;
  for (int x = 10; x <= 40; ++x) b->Map(x, 20).Terr = 23;
  for (int y = 5; y <= 45; ++y) b->Map(33, y).Terr = 10;
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 12; ++k) {
      const Goal spot{static_cast<int>(3 + 4 * k), static_cast<int>(48 - 3 * k)};
      for (int row = 0; row < NUMHOTROWS; ++row) {
        SCOPED_TRACE("spot " + std::to_string(k) + ", row " + std::to_string(row) + ", round " + std::to_string(round));
        EXPECT_EQ(FreshSpotField(b, spot, row), "");
      }
    }
  }
}

// A fill starts from whatever the field holds: values other than 0, and
// values above "no path" that a blocking square keeps.
TEST_F(KeptFills, StartsThatAreNotPlainGoals) {
  boardkit::Board b;
  b->Map(30, 30).Terr = 23;
  HotMapSlot& s = AIHotMaps.Slots[0];
  auto start = [&](int value) {
    for (auto& col : s.Hot) std::fill(std::begin(col), std::end(col), HOTMAP_NOPATH);
    s.Hot[24][24] = static_cast<int16_t>(value);
  };
  const Field ref = ReferenceField(b, MM_WALK, {{25, 25}});

  start(0);
  HotMapFloodFill(b, 1, MM_WALK);
  EXPECT_EQ(FirstDifference(1, ref), "");

  // The goal at 7: everything reached is 7 further.
  start(7);
  HotMapFloodFill(b, 1, MM_WALK);
  Field plus = ref;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (ref[x][y] < HOTMAP_NOPATH) plus[x][y] = ref[x][y] + 7;
  EXPECT_EQ(FirstDifference(1, plus), "");

  // The goal at 9900: what lies 99 or further from it stays "no path".
  start(9900);
  HotMapFloodFill(b, 1, MM_WALK);
  Field capped = ref;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (ref[x][y] < HOTMAP_NOPATH) capped[x][y] = std::min(ref[x][y] + 9900, static_cast<int>(HOTMAP_NOPATH));
  EXPECT_EQ(FirstDifference(1, capped), "");

  // A blocking square above "no path" keeps its value; an open one is
  // lowered to its distance.
  start(0);
  s.Hot[29][29] = 12000;
  s.Hot[9][9] = 12000;
  HotMapFloodFill(b, 1, MM_WALK);
  Field kept = ref;
  kept[30][30] = 12000;
  EXPECT_EQ(FirstDifference(1, kept), "");

  // A whole field as the starts: filling it again changes nothing.
  start(0);
  HotMapFloodFill(b, 1, MM_WALK);
  HotMapFloodFill(b, 1, MM_WALK);
  EXPECT_EQ(FirstDifference(1, ref), "");

  start(0);
  HotMapFloodFill(b, 1, MM_WALK);
  EXPECT_EQ(FirstDifference(1, ref), "") << "the plain goal again";
}

// Every square but the goal at the largest value a field holds: the
// interior still ends at its distances, and the outermost ring, which a
// step may lower from there but never to a distance of the interior, ends
// above all of them.
TEST_F(KeptFills, ValuesAtTheTopOfTheirRange) {
  boardkit::Board b;
  const Field ref = ReferenceField(b, MM_WALK, {{25, 25}});
  HotMapSlot& s = AIHotMaps.Slots[0];
  for (auto& col : s.Hot) std::fill(std::begin(col), std::end(col), INT16_MAX);
  s.Hot[24][24] = 0;
  HotMapFloodFill(b, 1, MM_WALK);
  int farthest = 0;
  for (int x = 2; x < XMAX; ++x) {
    for (int y = 2; y < YMAX; ++y) {
      ASSERT_EQ(HotMap(1, x, y), ref[x][y]) << x << "," << y;
      farthest = std::max(farthest, ref[x][y]);
    }
  }
  for (int i = 1; i <= XMAX; ++i) {
    for (const Goal g : {Goal{i, 1}, Goal{i, YMAX}, Goal{1, i}, Goal{XMAX, i}}) {
      EXPECT_GT(HotMap(1, g.X, g.Y), farthest) << g.X << "," << g.Y;
    }
  }
}

// A master's team is read afresh for every field: changed in place,
// marked removed, written again in a new node and purged.
TEST_F(KeptFills, TeamsAsTheListsHoldThemNow) {
  boardkit::Board b;
  VrennPtr m = boardkit::OnBoard(b, boardkit::Character());
  boardkit::Place(m, 10, 10);
  boardkit::SetTeam(m, 4);
  VrennPtr seeker = boardkit::OnBoard(b, boardkit::Character());
  boardkit::Place(seeker, 40, 40);
  boardkit::SetTeam(seeker, 1);
  SetNAtt(m->NA, NAG_VISIBILITY, 1, NAV_SPOTTED);
  const Field at_m = ReferenceField(b, MM_WALK, {{10, 10}});
  const Field none = ReferenceField(b, MM_WALK, {});
  auto field = [&](int32_t key, int order) {
    ClearHotMaps();
    return GetHotMap(b, key, MM_WALK, order);
  };
  EXPECT_EQ(FirstDifference(field(4, ORD_SEEKTEAM), at_m), "");
  EXPECT_EQ(FirstDifference(field(1, ORD_SEEKENEMY), at_m), "") << "team 4 is team 1's enemy";

  boardkit::SetTeam(m, 5);
  EXPECT_EQ(FirstDifference(field(4, ORD_SEEKTEAM), none), "");
  EXPECT_EQ(FirstDifference(field(5, ORD_SEEKTEAM), at_m), "");

  // On the seeker's own side: no goal of a seek-enemy field.
  boardkit::SetTeam(m, 1);
  EXPECT_EQ(FirstDifference(field(1, ORD_SEEKENEMY), none), "");

  for (NAtt* a = m->NA; a != nullptr; a = a->Next) {
    if (a->G == NAG_LOCATION && a->S == NAS_TEAM) RemoveNAtt(m->NA, a);
  }
  EXPECT_EQ(FirstDifference(field(1, ORD_SEEKTEAM), ReferenceField(b, MM_WALK, {{40, 40}})), "") << "marked removed";
  EXPECT_EQ(FirstDifference(field(0, ORD_SEEKTEAM), at_m), "") << "marked removed";

  boardkit::SetTeam(m, 6);
  EXPECT_EQ(FirstDifference(field(6, ORD_SEEKTEAM), at_m), "") << "written again";
  PurgeNAtt(m->NA);
  EXPECT_EQ(FirstDifference(field(6, ORD_SEEKTEAM), at_m), "") << "purged";
  EXPECT_EQ(FirstDifference(field(0, ORD_SEEKTEAM), none), "") << "purged";
}

// Each stray code is reported by the fill that reads it, once per fill,
// however alike the fills; it fills as Open Ground.
TEST_F(KeptFills, StrayTerrainCodesAreReportedByEveryFill) {
  boardkit::Board b;
  const Field open = ReferenceField(b, MM_WALK, {{25, 25}});
  b->Map(20, 40).Terr = 999;
  b->Map(21, 40).Terr = 0;
  const int key = SpotKey({25, 25});
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("fill " + std::to_string(k));
    ClearHotMaps();
    checked::ResetReports();
    const int n = GetHotMap(b, key, MM_WALK, ORD_SEEKSPOT);
    EXPECT_EQ(checked::OutOfRangeCount(), 2);
    EXPECT_EQ(FirstDifference(n, open), "");
  }
  checked::ResetReports();
}

}  // namespace
