// Properties of the shipped map styles over seeds 1..200: the wall ring of
// closed styles, where doors stand and what they carry, rooms holding one
// feature each, and mazes that are one connected area with every node open.
#include <gtest/gtest.h>

#include <queue>
#include <set>
#include <string>
#include <utility>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "tests/world/mapgen/mapgen_support.h"

using namespace mapgen_test;

namespace {

constexpr int SEEDS = 200;

// The parameters are created after the base set-up and deleted before the base tear-down, so they
// live wholly inside the span LeakFree covers. When the ASSERT in SetUp fails, gtest skips the
// test body but still runs TearDown, so params_ is freed then too.
class StyleProperties : public LeakFree {
protected:
  void SetUp() override {
    LeakFree::SetUp();
    params_ = new ParamList(ParamList::Shipped());
    ASSERT_NE(Standard_Param_List, nullptr) << "shipped randmaps.txt not found";
  }
  void TearDown() override {
    delete params_;
    LeakFree::TearDown();
  }
  ParamList* params_ = nullptr;
};

// Threshold, or a wall that hides a secret door.
bool DoorTileOk(GameBoardPtr GB, VrennPtr d) {
  const int t = GB->Map(DoorX(d), DoorY(d)).Terr;
  if (d->Stat[5] > 0) return Impassable(t);
  return t == 19;
}

// A door stands in a wall: on one axis both neighbours are wall (or
// another doorway of the same wall).
bool DoorInWall(GameBoardPtr GB, VrennPtr d) {
  const int x = DoorX(d), y = DoorY(d);
  // Off the map counts as wall, so a door on the edge can pass with one real neighbour. The bounds
  // test comes first, so Map is asked just for squares on the board.
  auto walled = [&](int ax, int ay) {
    if (!OnTheMap(ax, ay)) return true;
    const int t = GB->Map(ax, ay).Terr;
    return Impassable(t) || t == 19;
  };
  return (walled(x - 1, y) && walled(x + 1, y)) || (walled(x, y - 1) && walled(x, y + 1));
}

TEST_F(StyleProperties, ClosedStylesHaveAWallRingOfTheirTerrain) {
  const std::pair<int, int> styles[] = {{2, 31}, {4, 15}, {5, 23}};
  for (auto [style, wall] : styles) {
    for (int seed = 1; seed <= SEEDS; ++seed) {
      SCOPED_TRACE("style " + std::to_string(style) + " seed " + std::to_string(seed));
      SeedRandomGenerator(seed);
      GameBoardPtr GB = RandomMap(NewScene(style));
      ASSERT_TRUE(AllLegal(GB));
      bool ring = true;
      // One pass of i covers all four sides, corners twice. Gathering the result in one flag gives
      // a single failure for a broken ring instead of one for each wrong square.
      for (int i = 1; i <= 50; ++i)
        ring = ring && GB->Map(i, 1).Terr == wall && GB->Map(i, 50).Terr == wall &&
               GB->Map(1, i).Terr == wall && GB->Map(50, i).Terr == wall;
      EXPECT_TRUE(ring);
      DisposeMap(GB);
    }
  }
}

TEST_F(StyleProperties, DoorsStandInWalls) {
  // City houses and offices (DWALL, MITOSE), interiors (MITOSE), manors
  // (entrances through the outer wall).
  for (int style : {1, 5, 6}) {
    int doors = 0;
    for (int seed = 1; seed <= SEEDS; ++seed) {
      SCOPED_TRACE("style " + std::to_string(style) + " seed " + std::to_string(seed));
      SeedRandomGenerator(seed);
      GameBoardPtr GB = RandomMap(NewScene(style));
      for (VrennPtr d : DoorsOf(GB->Scene)) {
        ++doors;
        ASSERT_TRUE(OnTheMap(DoorX(d), DoorY(d)));
        EXPECT_TRUE(DoorTileOk(GB, d));
        if (style != 6) {
          EXPECT_TRUE(DoorInWall(GB, d));
        }
      }
      DisposeMap(GB);
    }
    // Without a lower bound the loop above would also pass on maps with no doors at all. 200 seeds
    // must give more than 200 doors, so more than one a map on average.
    EXPECT_GT(doors, SEEDS) << "style " << style;
  }
}

TEST_F(StyleProperties, EveryStyleGivesLegalTerrainWithDoorsOnTheBoard) {
  for (int style = 0; style <= 8; ++style) {
    // The step of 7 takes seeds 1, 8, 15 and so on up to 197, which is 29 maps for each of the
    // nine styles.
    for (int seed = 1; seed <= SEEDS; seed += 7) {
      SCOPED_TRACE("style " + std::to_string(style) + " seed " + std::to_string(seed));
      SeedRandomGenerator(seed);
      GameBoardPtr GB = RandomMap(NewScene(style));
      EXPECT_TRUE(AllLegal(GB));
      for (VrennPtr d : DoorsOf(GB->Scene)) EXPECT_TRUE(DoorTileOk(GB, d));
      DisposeMap(GB);
    }
  }
}

TEST_F(StyleProperties, MazeFloorIsOneAreaWithEveryNodeOpen) {
  for (int style : {4, 6}) {
    for (int seed = 1; seed <= SEEDS; ++seed) {
      SCOPED_TRACE("style " + std::to_string(style) + " seed " + std::to_string(seed));
      SeedRandomGenerator(seed);
      GameBoardPtr GB = RandomMap(NewScene(style));
      // The nodes lie at 5 * n - 2, so at 3, 8, 13 and on to 48 along each axis. The flood below
      // starts at (3, 3), the node for nx = ny = 1, so this check also proves that its start is
      // passable.
      for (int nx = 1; nx <= 10; ++nx)
        for (int ny = 1; ny <= 10; ++ny) ASSERT_FALSE(Impassable(GB->Map(5 * nx - 2, 5 * ny - 2).Terr));
      // Flood the passable tiles from the first node.
      bool seen[51][51] = {};
      std::queue<std::pair<int, int>> q;
      q.push({3, 3});
      seen[3][3] = true;
      int reached = 0;
      while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        ++reached;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          const int ax = x + dx[k], ay = y + dy[k];
          // OnTheMap must come first, as it keeps ax and ay inside seen, whose 51 entries a side
          // let 1 to 50 index it directly. A square is marked when it is queued, not when it is
          // taken out, so reached counts it once.
          if (!OnTheMap(ax, ay) || seen[ax][ay] || Impassable(GB->Map(ax, ay).Terr)) continue;
          seen[ax][ay] = true;
          q.push({ax, ay});
        }
      }
      int passable = 0;
      for (int x = 1; x <= 50; ++x)
        for (int y = 1; y <= 50; ++y)
          if (!Impassable(GB->Map(x, y).Terr)) ++passable;
      EXPECT_EQ(reached, passable);
      DisposeMap(GB);
    }
  }
}

TEST_F(StyleProperties, EachRoomHoldsOneFeature) {
  for (int seed = 1; seed <= SEEDS; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SeedRandomGenerator(seed);
    VrennPtr scene = NewScene(0);
    // An office block of rooms with six rooms to fill.
    VrennPtr office = AddFeature(scene, 42, 5, 5, 30, 24);
    // The six go in with the corner 0, 0 and a size of 3 by 3. The loop below reads the corner and
    // size the generator gave each one from Stat[1] to Stat[4].
    for (int i = 0; i < 6; ++i) AddFeature(office, 40, 0, 0, 3, 3);
    GameBoardPtr GB = RandomMap(scene);
    std::set<std::pair<int, int>> corners;
    for (VrennPtr f = office->SubCom; f != nullptr; f = f->Next) {
      if (f->G != VG_MAPFEATURE) continue;
      const int x0 = f->Stat[1], y0 = f->Stat[2], w = f->Stat[3], h = f->Stat[4];
      EXPECT_TRUE(corners.insert({x0, y0}).second) << "two features in one room";
      // The feature filled its room, and the room is closed by wall or
      // doorways all round.
      for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) EXPECT_EQ(GB->Map(x, y).Terr, 25);
      // The ring runs one square outside the room: with x0 = 6 and w = 4 the room fills columns 6
      // to 9 and its walls are columns 5 and 10.
      for (int x = x0 - 1; x <= x0 + w; ++x)
        for (int y : {y0 - 1, y0 + h}) {
          const int t = GB->Map(x, y).Terr;
          EXPECT_TRUE(t == 23 || t == 19);
        }
      for (int y = y0 - 1; y <= y0 + h; ++y)
        for (int x : {x0 - 1, x0 + w}) {
          const int t = GB->Map(x, y).Terr;
          EXPECT_TRUE(t == 23 || t == 19);
        }
    }
    DisposeMap(GB);
  }
}

TEST_F(StyleProperties, DoorsCarrySignsAndLocksInRange) {
  // The expected signs go through the message lookup instead of being spelled out, so the test
  // holds whatever text the labels give.
  const std::string sign = ReplaceHash(I18N_MsgString("RANDMAPS_DoorSign"), "Arsenal");
  const std::string sign_org = ReplaceHash(I18N_MsgString("RANDMAPS_DoorSign_org"), "Arsenal");
  // Four doors on each of 200 maps make 800. The bounds at the end then ask for more than 240 and
  // fewer than 400 locked doors, and more than 160 and fewer than 320 secret ones.
  int locked = 0, secret = 0, total = 0;
  for (int seed = 1; seed <= SEEDS; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SeedRandomGenerator(seed);
    VrennPtr scene = NewScene(0);
    VrennPtr hall = AddFeature(scene, 41, 10, 10, 20, 15);
    SetSAtt(hall->SA, "NAME <Arsenal>");
    SetNAtt(hall->NA, NAG_NARRATIVE, NAS_LOCKEDDOORCHANCE, 40);
    SetNAtt(hall->NA, NAG_NARRATIVE, NAS_SECRETDOORCHANCE, 30);
    GameBoardPtr GB = RandomMap(scene);
    const auto doors = DoorsOf(scene);
    EXPECT_EQ(doors.size(), 4u);
    for (VrennPtr d : doors) {
      ++total;
      EXPECT_EQ(SAttValue(d->SA, "NAME"), sign);
      EXPECT_EQ(SAttValue(d->SA, "NAME_ORG"), sign_org);
      const int lock = d->Stat[6], hide = d->Stat[5];
      EXPECT_TRUE(lock == 0 || (lock >= 5 && lock <= 29)) << lock;
      EXPECT_TRUE(hide == 0 || (hide >= 5 && hide <= 29)) << hide;
      locked += lock > 0;
      secret += hide > 0;
      EXPECT_TRUE(DoorTileOk(GB, d));
    }
    DisposeMap(GB);
  }
  // 40 and 30 percent of the doors, roughly.
  EXPECT_GT(locked, total * 30 / 100);
  EXPECT_LT(locked, total * 50 / 100);
  EXPECT_GT(secret, total * 20 / 100);
  EXPECT_LT(secret, total * 40 / 100);
}

}  // namespace
