// The hot-map cache and its fields: which slot a request gets, when a slot
// is reused or replaced, what each kind of goal seeds, the cold map, the
// cost rows of models, and requests that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/rnd.h"
#include "tests/rules/boardkit.h"
#include "tests/world/ai/hotmap_support.h"

using namespace hotmap_test;
using boardkit::Board;
using boardkit::Character;
using boardkit::OnBoard;
using boardkit::Place;
using boardkit::SetTeam;

namespace {

class HotMaps : public HotMapTest {};

// Writes a mark into a slot's field, so a test can see whether the slot was
// computed again.
void Mark(int slot) { AIHotMaps.Slots[slot - 1].Hot[0][0] = 4321; }
bool Marked(int slot) { return HotMap(slot, 1, 1) == 4321; }

bool AllNoPath(int slot) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (HotMap(slot, x, y) != HOTMAP_NOPATH) return false;
  return true;
}

VrennPtr Model(GameBoardPtr GB, int x, int y, int team) {
  VrennPtr c = OnBoard(GB, Character());
  Place(c, x, y);
  SetTeam(c, team);
  return c;
}

TEST_F(HotMaps, NoEnemyInSightLeavesEveryTileWithoutPath) {
  Board b;
  VrennPtr enemy = Model(b, 30, 30, 2);
  Model(b, 10, 10, 1);
  int n = GetHotMap(b, 1, MM_WALK, ORD_SEEKENEMY);
  ASSERT_NE(n, 0);
  EXPECT_TRUE(AllNoPath(n));

  // Once team 1 has spotted it, its tile is the goal.
  SetNAtt(enemy->NA, NAG_VISIBILITY, 1, NAV_SPOTTED);
  b->ComTime = 11;  // the first field has run out
  n = GetHotMap(b, 1, MM_WALK, ORD_SEEKENEMY);
  EXPECT_EQ(HotMap(n, 30, 30), 0);
  EXPECT_EQ(HotMap(n, 31, 30), 2);
  EXPECT_EQ(HotMap(n, 31, 31), 3);
  EXPECT_EQ(FirstDifference(n, ReferenceField(b, MM_WALK, {{30, 30}})), "");

  // Friends, wrecks and things off the map are never goals.
  Model(b, 20, 20, 2);  // not seen
  VrennPtr wreck = Model(b, 40, 40, 2);
  boardkit::Destroy(wreck);
  SetNAtt(wreck->NA, NAG_VISIBILITY, 1, NAV_SPOTTED);
  VrennPtr away = Model(b, 0, 0, 2);
  SetNAtt(away->NA, NAG_VISIBILITY, 1, NAV_SPOTTED);
  ClearHotMaps();
  n = GetHotMap(b, 1, MM_WALK, ORD_SEEKENEMY);
  EXPECT_EQ(FirstDifference(n, ReferenceField(b, MM_WALK, {{30, 30}})), "");
}

TEST_F(HotMaps, OffMapSpotIsFilledAndKeptAHundredSeconds) {
  Board b;
  b->ComTime = 500;
  int n = GetHotMap(b, 0, MM_WALK, ORD_SEEKSPOT);  // X 0, Y 0
  ASSERT_NE(n, 0);
  EXPECT_TRUE(AllNoPath(n));
  EXPECT_EQ(HotMapSlotOf(n)->Update, 600);
  Mark(n);
  b->ComTime = 600;
  EXPECT_EQ(GetHotMap(b, 0, MM_WALK, ORD_SEEKSPOT), n);
  EXPECT_TRUE(Marked(n));
  b->ComTime = 601;
  int m = GetHotMap(b, 0, MM_WALK, ORD_SEEKSPOT);
  EXPECT_FALSE(Marked(m));
  EXPECT_EQ(HotMapSlotOf(m)->Update, 701);
}

TEST_F(HotMaps, SpotKeyHoldsXAndYAndEdgesLastAsLong) {
  Board b;
  int n = GetHotMap(b, 7 + 51 * 9, 0, ORD_SEEKSPOT);
  EXPECT_EQ(HotMap(n, 7, 9), 0);
  EXPECT_EQ(HotMap(n, 8, 9), 2);

  n = GetHotMap(b, 6, MM_FLY, ORD_SEEKEDGE);  // north
  EXPECT_EQ(HotMapSlotOf(n)->Update, HOT_MAP_FIXED_VALIDITY);
  for (int x = 1; x <= XMAX; ++x) EXPECT_EQ(HotMap(n, x, 1), 0);
  EXPECT_EQ(HotMap(n, 25, 2), 2);
  EXPECT_EQ(HotMap(n, 25, 10), 18);

  n = GetHotMap(b, 3, MM_FLY, ORD_SEEKEDGE);  // south-west: bottom row and left column
  EXPECT_EQ(HotMap(n, 1, 10), 0);
  EXPECT_EQ(HotMap(n, 10, 50), 0);
  EXPECT_EQ(HotMap(n, 50, 10), HOTMAP_NOPATH);  // the ring is never relaxed
  EXPECT_EQ(HotMap(n, 2, 10), 2);
}

TEST_F(HotMaps, GoalOnTheOuterRowLeadsInwardsOnly) {
  Board b;
  int n = GetHotMap(b, 1 + 51 * 25, MM_WALK, ORD_SEEKSPOT);
  EXPECT_EQ(HotMap(n, 1, 25), 0);
  EXPECT_EQ(HotMap(n, 2, 25), 2);
  EXPECT_EQ(HotMap(n, 2, 26), 3);
  // A model standing on the ring away from the goal has no path.
  EXPECT_EQ(HotMap(n, 1, 26), HOTMAP_NOPATH);
  EXPECT_EQ(HotMap(n, 50, 25), HOTMAP_NOPATH);
}

TEST_F(HotMaps, FollowFieldSeeksTheModelWithThatId) {
  Board b;
  VrennPtr a = Model(b, 12, 12, 3);
  SetNAtt(a->NA, NAG_EPISODEDATA, NAS_UID, 77);
  VrennPtr off = Model(b, 0, 0, 3);
  SetNAtt(off->NA, NAG_EPISODEDATA, NAS_UID, 78);
  boardkit::Destroy(a);  // its state does not matter
  int n = GetHotMap(b, 77, MM_WALK, ORD_SEEKSINGLEMODEL);
  EXPECT_EQ(FirstDifference(n, ReferenceField(b, MM_WALK, {{12, 12}})), "");
  EXPECT_EQ(HotMapSlotOf(n)->Update, HOT_MAP_VALIDITY);
  n = GetHotMap(b, 78, MM_WALK, ORD_SEEKSINGLEMODEL);
  EXPECT_TRUE(AllNoPath(n));
}

TEST_F(HotMaps, TeamFieldSeeksStandingMastersOfTheTeam) {
  Board b;
  Model(b, 5, 5, 4);
  Model(b, 45, 45, 4);
  Model(b, 25, 25, 5);
  int n = GetHotMap(b, 4, MM_WALK, ORD_SEEKTEAM);
  EXPECT_EQ(FirstDifference(n, ReferenceField(b, MM_WALK, {{5, 5}, {45, 45}})), "");
  n = GetHotMap(b, 6, MM_WALK, ORD_SEEKTEAM);
  EXPECT_TRUE(AllNoPath(n));
}

TEST_F(HotMaps, ColdMapCountsWorkingMastersAndImpassableMetaTerrain) {
  Board b;
  Model(b, 10, 10, 1);
  Model(b, 10, 10, 2);
  boardkit::Destroy(Model(b, 11, 10, 2));
  auto meta = [&](int x, int y, int pass) {
    VrennPtr m = OnBoard(b, vrennkit::Part(nullptr, VG_METATERRAIN, 0, 5, 0));
    m->Stat[STAT_PASS] = static_cast<int16_t>(pass);
    m->Stat[STAT_ALTITUDE] = 5;  // full height
    Place(m, x, y);
    return m;
  };
  meta(20, 20, -100);
  meta(21, 20, -99);
  boardkit::Destroy(meta(22, 20, -100));
  VrennPtr gone = Model(b, 30, 30, 1);
  gone->G = VG_DISPOSEVRENN;
  InvalidateShadowMap();
  int n = GetHotMap(b, 25 + 51 * 25, MM_WALK, ORD_SEEKSPOT);
  EXPECT_EQ(ColdMap(n, 10, 10), 2);
  EXPECT_EQ(ColdMap(n, 11, 10), 0);
  EXPECT_EQ(ColdMap(n, 20, 20), 1);
  EXPECT_EQ(ColdMap(n, 21, 20), 0);
  EXPECT_EQ(ColdMap(n, 22, 20), 0);
  EXPECT_EQ(ColdMap(n, 30, 30), 0);
  // The wall meta-terrain blocks the field as well.
  EXPECT_EQ(HotMap(n, 20, 20), HOTMAP_NOPATH);
  EXPECT_EQ(FirstDifference(n, ReferenceField(b, MM_WALK, {{25, 25}})), "");
  // Every other kind of goal counts the same obstacles.
  for (int order : {ORD_SEEKENEMY, ORD_SEEKSINGLEMODEL, ORD_SEEKEDGE, ORD_SEEKTEAM}) {
    int m = GetHotMap(b, 1, MM_WALK, order);
    EXPECT_EQ(ColdMap(m, 10, 10), 2) << order;
    EXPECT_EQ(ColdMap(m, 20, 20), 1) << order;
  }
}

TEST_F(HotMaps, CostRowsAreSeparateSlots) {
  Board b;
  b.Fill(2, 2, 49, 49, 4);  // water: walkers wade, skimmers glide, foot cannot
  int walk = GetHotMap(b, 25 + 51 * 25, MM_WALK, ORD_SEEKSPOT);
  int skim = GetHotMap(b, 25 + 51 * 25, MM_SKIM, ORD_SEEKSPOT);
  int foot = GetHotMap(b, 25 + 51 * 25, HOTROW_FOOT, ORD_SEEKSPOT);
  EXPECT_NE(walk, skim);
  EXPECT_NE(walk, foot);
  EXPECT_NE(skim, foot);
  EXPECT_EQ(HotMap(walk, 26, 25), 5);
  EXPECT_EQ(HotMap(skim, 26, 25), 2);
  EXPECT_EQ(HotMap(foot, 26, 25), HOTMAP_NOPATH);
  // Asked again, each row gets its own slot back.
  EXPECT_EQ(GetHotMap(b, 25 + 51 * 25, MM_WALK, ORD_SEEKSPOT), walk);
  EXPECT_EQ(GetHotMap(b, 25 + 51 * 25, MM_SKIM, ORD_SEEKSPOT), skim);
}

TEST_F(HotMaps, ReuseUntilTheValidityEndsThenRecompute) {
  Board b;
  Model(b, 5, 5, 4);
  b->ComTime = 100;
  int n = GetHotMap(b, 4, MM_WALK, ORD_SEEKTEAM);
  EXPECT_EQ(HotMapSlotOf(n)->Update, 110);
  Mark(n);
  b->ComTime = 110;
  EXPECT_EQ(GetHotMap(b, 4, MM_WALK, ORD_SEEKTEAM), n);
  EXPECT_TRUE(Marked(n));
  // The same key under another order is another request.
  EXPECT_NE(GetHotMap(b, 4, MM_WALK, ORD_SEEKENEMY), n);
  b->ComTime = 111;
  int m = GetHotMap(b, 4, MM_WALK, ORD_SEEKTEAM);
  EXPECT_FALSE(Marked(m));
  // Cleared, nothing is reused.
  Mark(m);
  ClearHotMaps();
  EXPECT_FALSE(Marked(GetHotMap(b, 4, MM_WALK, ORD_SEEKTEAM)));
}

TEST_F(HotMaps, EleventhRequestReplacesTheSlotThatRunsOutFirst) {
  Board b;
  // Slots 1..10 in order; slot 1 is a spot field good for 100 seconds, the
  // others team fields good for 10; slots 6..10 made five seconds later.
  EXPECT_EQ(GetHotMap(b, 30 + 51 * 30, MM_WALK, ORD_SEEKSPOT), 1);
  for (int t = 2; t <= 5; ++t) EXPECT_EQ(GetHotMap(b, t, MM_WALK, ORD_SEEKTEAM), t);
  b->ComTime = 5;
  for (int t = 6; t <= 10; ++t) EXPECT_EQ(GetHotMap(b, t, MM_WALK, ORD_SEEKTEAM), t);
  // Slots 2..5 end at 10, the lowest of them goes first.
  EXPECT_EQ(GetHotMap(b, 11, MM_WALK, ORD_SEEKTEAM), 2);
  EXPECT_EQ(GetHotMap(b, 12, MM_WALK, ORD_SEEKTEAM), 3);
  // The replaced requests are gone; the kept ones still answer.
  EXPECT_EQ(GetHotMap(b, 4, MM_WALK, ORD_SEEKTEAM), 4);
  EXPECT_EQ(GetHotMap(b, 30 + 51 * 30, MM_WALK, ORD_SEEKSPOT), 1);
  EXPECT_EQ(GetHotMap(b, 2, MM_WALK, ORD_SEEKTEAM), 4);  // 4 and 5 end at 10 now
  // An emptied cache fills from slot 1 again.
  ClearHotMaps();
  EXPECT_EQ(GetHotMap(b, 2, MM_WALK, ORD_SEEKTEAM), 1);
  EXPECT_EQ(GetHotMap(b, 3, MM_WALK, ORD_SEEKTEAM), 2);
}

TEST_F(HotMaps, RefusedRequestsComputeNothing) {
  Board b;
  Model(b, 5, 5, 4);
  GetHotMap(b, 4, MM_WALK, ORD_SEEKTEAM);
  auto before = std::make_unique<HotMapState>(AIHotMaps);
  EXPECT_EQ(GetHotMap(b, 4, -1, ORD_SEEKTEAM), 0);
  EXPECT_EQ(GetHotMap(b, 4, -30000, ORD_SEEKSPOT), 0);
  EXPECT_EQ(TakeLogLines("ERROR:"), 0);
  EXPECT_EQ(GetHotMap(b, 4, NUMHOTROWS, ORD_SEEKTEAM), 0);
  EXPECT_EQ(TakeLogLines("ERROR: GetHotMap"), 1);
  EXPECT_EQ(GetHotMap(nullptr, 4, MM_WALK, ORD_SEEKTEAM), 0);
  EXPECT_EQ(std::memcmp(before.get(), &AIHotMaps, sizeof(HotMapState)), 0);
  // Slot 0 and other slots that do not exist read as "no field".
  for (int slot : {0, -1, NumFFMap + 1}) {
    EXPECT_EQ(HotMap(slot, 5, 5), HOTMAP_NOPATH);
    EXPECT_EQ(ColdMap(slot, 5, 5), 0);
    EXPECT_EQ(HotMapSlotOf(slot), nullptr);
  }
  EXPECT_EQ(HotMap(1, 0, 5), HOTMAP_NOPATH);
  EXPECT_EQ(HotMap(1, 5, 51), HOTMAP_NOPATH);
  EXPECT_EQ(ColdMap(1, 51, 5), 0);
}

TEST_F(HotMaps, CostTableIsReadSafely) {
  for (int row = 0; row < NUMHOTROWS; ++row)
    for (int t = 1; t <= NUMTERR; ++t) EXPECT_EQ(HotTerrCost(row, t), RefCost(row, t)) << row << " " << t;
  // Codes outside the terrain table read as Open Ground; rows outside the
  // table are impassable.
  EXPECT_EQ(HotTerrCost(MM_WALK, 0), 2);
  EXPECT_EQ(HotTerrCost(MM_WALK, NUMTERR + 1), 2);
  EXPECT_EQ(HotTerrCost(MM_WALK, -32768), 2);
  EXPECT_EQ(HotTerrCost(-1, 1), -1);
  EXPECT_EQ(HotTerrCost(NUMHOTROWS, 1), -1);
  // A stray terrain code on the board is filled as Open Ground, not read
  // past the table.
  Board b;
  b->Map(20, 20).Terr = 999;
  b->Map(21, 20).Terr = -4;
  int n = GetHotMap(b, 19 + 51 * 20, MM_ROLL, ORD_SEEKSPOT);
  EXPECT_EQ(HotMap(n, 20, 20), 2);
  EXPECT_EQ(HotMap(n, 21, 20), 4);
}

TEST_F(HotMaps, ModelsCostRows) {
  Board b;
  VrennPtr pc = OnBoard(b, Character());
  boardkit::SetMode(pc, MM_WALK);
  EXPECT_EQ(HotMoveMode(pc), HOTROW_FOOT);
  boardkit::SetMode(pc, MM_SKIM);
  EXPECT_EQ(HotMoveMode(pc), MM_SKIM);
  VrennPtr mek = OnBoard(b, boardkit::Walker(40));
  EXPECT_EQ(HotMoveMode(mek), MM_WALK);
  boardkit::SetMode(mek, MM_FLY);
  EXPECT_EQ(HotMoveMode(mek), MM_FLY);
  boardkit::SetMode(mek, 0);
  EXPECT_EQ(HotMoveMode(mek), 0);
  boardkit::SetMode(mek, 5);
  EXPECT_EQ(HotMoveMode(mek), -1);
  boardkit::SetMode(mek, -2);
  EXPECT_EQ(HotMoveMode(mek), -1);
  EXPECT_EQ(HotMoveMode(nullptr), -1);
  mek->G = VG_DISPOSEVRENN;
  EXPECT_EQ(HotMoveMode(mek), -1);
  mek->G = VG_MECHA;
  // A disposed model's row is refused by GetHotMap as well.
  EXPECT_EQ(GetHotMap(b, 1, HotMoveMode(nullptr), ORD_SEEKENEMY), 0);
}

TEST_F(HotMaps, WallsAndDeepWaterByRow) {
  Board b;
  // A wall across the board with one gap of low wall, water below it.
  for (int x = 1; x <= XMAX; ++x) b->Map(x, 20).Terr = 23;
  b->Map(25, 20).Terr = 12;
  int spot = 25 + 51 * 10;
  for (int row = 0; row < NUMHOTROWS; ++row) {
    int n = GetHotMap(b, spot, row, ORD_SEEKSPOT);
    EXPECT_EQ(FirstDifference(n, ReferenceField(b, row, {{25, 10}})), "") << row;
    // Only fliers cross the low wall.
    EXPECT_EQ(HotMap(n, 25, 30) == HOTMAP_NOPATH, row != MM_FLY) << row;
    EXPECT_EQ(HotTileBlocksLOS(b, 25, 20, row), row != MM_FLY) << row;
    EXPECT_TRUE(HotTileBlocksLOS(b, 24, 20, row));
  }
}

TEST_F(HotMaps, LongWindingCorridorSettles) {
  Board b;
  // Heavy forest corridors joined at alternate ends: the fill has to turn
  // back at every bend.
  b.Fill(1, 1, 50, 50, 23);
  for (int y = 2; y <= 48; y += 2) {
    b.Fill(2, y, 49, y, 3);
    b->Map((y / 2) % 2 == 1 ? 49 : 2, y + 1).Terr = 3;
  }
  int n = GetHotMap(b, 2 + 51 * 2, MM_WALK, ORD_SEEKSPOT);
  EXPECT_EQ(FirstDifference(n, ReferenceField(b, MM_WALK, {{2, 2}})), "");
  EXPECT_GT(HotMap(n, 49, 48), 4000);
  EXPECT_LT(HotMap(n, 49, 48), HOTMAP_NOPATH);
  EXPECT_EQ(TakeLogLines("ERROR:"), 0);
}

}  // namespace
