// The random draws of the generator's rules, with scripted draws: which
// dice are thrown, in which order, and what each result does.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/rnd.h"
#include "tests/world/mapgen/mapgen_support.h"

using namespace mapgen_test;

namespace {

using Ranges = std::vector<int32_t>;

class DrawsTest : public LeakFree {
protected:
  void SetUp() override {
    LeakFree::SetUp();
    GB = NewMap();
    GB->Scene = NewScene(0);
  }
  void TearDown() override {
    DisposeMap(GB);
    LeakFree::TearDown();
  }
  GameBoardPtr GB = nullptr;
};

TEST_F(DrawsTest, DrawTerrainSpecklesOneTimeInThree) {
  struct Case {
    int draw, t1, t2, expect;
  };
  const Case cases[] = {{1, 20, 25, 25}, {0, 20, 25, 20}, {2, 20, 25, 20}, {1, 20, 0, 20}};
  for (const Case& c : cases) {
    ScriptedRandom script({c.draw});
    DrawTerrain(GB, 5, 5, c.t1, c.t2);
    EXPECT_EQ(GB->Map(5, 5).Terr, c.expect);
    EXPECT_EQ(script.Ranges(), Ranges{3});
  }
  // Off the board nothing is drawn at all.
  ScriptedRandom script;
  DrawTerrain(GB, 0, 5, 20, 25);
  DrawTerrain(GB, 51, 5, 20, 25);
  EXPECT_TRUE(script.Ranges().empty());
}

TEST_F(DrawsTest, WallDoorPosition) {
  ScriptedRandom script({3});
  DrawWall(GB, 10, 10, 6, DW_VERTICAL, 23, nullptr);
  // Position 3 + 2 = 5 along the wall is the doorway.
  for (int t = 1; t <= 6; ++t) EXPECT_EQ(GB->Map(10, 9 + t).Terr, t == 5 ? 19 : 23);
  EXPECT_EQ(script.Ranges(), Ranges{4});
  const auto doors = DoorsOf(GB->Scene);
  ASSERT_EQ(doors.size(), 1u);
  EXPECT_EQ(DoorY(doors[0]), 14);
}

TEST_F(DrawsTest, DoorLockAndSecretRolls) {
  struct Case {
    int lock_chance, secret_chance;
    std::vector<int32_t> rolls;
    int lock, hide;
  };
  const Case cases[] = {
      {40, 0, {20}, 10, 0},      // 20 < 40: locked at 20 div 4 + 5
      {40, 0, {40}, 0, 0},       // not below the chance
      {100, 100, {99, 0}, 29, 5},
      {0, 30, {29}, 0, 12},      // no lock roll without a chance
  };
  for (const Case& c : cases) {
    GameBoardPtr B = NewMap();
    B->Scene = NewScene(0);
    VrennPtr f = AddFeature(nullptr, 0, 1, 1, 10, 10);
    SetNAtt(f->NA, NAG_NARRATIVE, NAS_LOCKEDDOORCHANCE, c.lock_chance);
    SetNAtt(f->NA, NAG_NARRATIVE, NAS_SECRETDOORCHANCE, c.secret_chance);
    ScriptedRandom script(c.rolls);
    script.Push({0});  // the disguise's speckle draw, when there is one
    AddDoor(B, f, nullptr, 5, 5);
    const auto doors = DoorsOf(B->Scene);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0]->Stat[6], c.lock);
    EXPECT_EQ(doors[0]->Stat[5], c.hide);
    EXPECT_EQ(script.Ranges()[0], 100);
    DisposeVrenn(f);
    DisposeMap(B);
  }
}

TEST_F(DrawsTest, MitoseOnSevenBySevenSplitsTopAndBottom) {
  // The interior 5 x 5 is filled first (one speckle draw a tile). Rules 1
  // and 2 need a side above 6, rule 3 a wider area, so rule 4 splits it at
  // offset 1 + 1 = 2, with its doorway at 0 + 2; the draws after that come
  // from the generator.
  std::vector<int32_t> draws(25, 0);
  draws.push_back(1);
  draws.push_back(0);
  ScriptedRandom script(draws);
  std::string cs = "20 23";
  SAttPtr cells = ProcessMitose(GB, nullptr, cs, 1, 1, 7, 7);
  ASSERT_GE(script.Ranges().size(), 27u);
  EXPECT_EQ(Ranges(script.Ranges().begin() + 25, script.Ranges().begin() + 27), (Ranges{3, 3}));
  for (int x = 2; x <= 6; ++x) EXPECT_EQ(GB->Map(x, 4).Terr, x == 3 ? 19 : 23);
  EXPECT_EQ(GB->Map(1, 4).Terr, 1);  // the outer ring is left as it was
  DisposeSAtt(cells);
}

TEST_F(DrawsTest, PlacementPointsInsideTheirContainer) {
  {
    ScriptedRandom script({0, 45});
    const Point p = RandomPointWithinBounds(nullptr, 1, 5);
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, 3 + 41);  // 45 clamped into Random(42)
    EXPECT_EQ(script.Ranges(), (Ranges{46, 42}));
  }
  VrennPtr box = AddFeature(nullptr, 0, 10, 20, 20, 8);
  {
    ScriptedRandom script({7, 0});
    const Point p = RandomPointWithinBounds(box, 5, 5);
    EXPECT_EQ(p.X, 18);
    EXPECT_EQ(p.Y, 21);
    // 5 < 20 - 3: Random(20 - 5 - 4); 5 is not below 8 - 3: no draw.
    EXPECT_EQ(script.Ranges(), Ranges{11});
  }
  DisposeVrenn(box);
}

TEST_F(DrawsTest, SpotInFeatureKeepsClearOfTheEdge) {
  VrennPtr f = AddFeature(nullptr, 0, 10, 10, 9, 7);
  ScriptedRandom script({4, 0});
  const Point p = SelectSpotInFeature(GB, f);
  EXPECT_EQ(p.X, 16);
  EXPECT_EQ(p.Y, 12);
  EXPECT_EQ(script.Ranges(), (Ranges{5, 3}));
  DisposeVrenn(f);
}

}  // namespace
