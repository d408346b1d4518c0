// Deployment spots.
#include <gtest/gtest.h>

#include <cstdlib>

#include "boardkit.h"
#include "core/base/rnd.h"

using namespace boardkit;

namespace {

// Every test starts with no anchor and no gate or terrain to seek, since FindDeploymentSpot reads
// these globals and writes some of them back. A PC_Team_X of 0 stands for "no anchor yet", which
// is why the tests below set it to 0 between deployments.
struct DeployBoard : ::testing::Test {
  Board b;
  void SetUp() override {
    InvalidateShadowMap();
    PC_Team_X = 0;
    PC_Team_Y = 0;
    Script_Gate_To_Seek = 0;
    Script_Terrain_To_Seek = 0;
    ResetRandomGenerator();
  }
  void TearDown() override { PC_Team_X = 0; }
  VrennPtr Walking(int32_t team) {
    VrennPtr c = OnBoard(b, Character());
    SetTeam(c, team);
    SetMode(c, MM_WALK);
    return c;
  }
  // A town: walls, doorways, water and forest scattered over the map, with
  // the middle left open.
  void Town() {
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) {
        // Keeps every square within 2 of the anchor at 25,25 free of walls, so the player's side
        // finds room there on each seed.
        if (x >= 20 && x <= 30 && y >= 20 && y <= 30) continue;
        // Scatters terrain in a fixed pattern: 1,2 gives 33 % 11 = 0 and becomes a wall, while 1,1
        // gives 20 % 11 = 9 and keeps its ground.
        int h = (x * 7 + y * 13) % 11;
        if (h == 0) b->Map(x, y).Terr = 15;
        else if (h == 3) b->Map(x, y).Terr = TERRAIN_THRESHOLD;
        else if (h == 5) b->Map(x, y).Terr = 4;
        else if (h == 7) b->Map(x, y).Terr = 2;
      }
  }
};

// Throws away n draws. Called straight after ResetRandomGenerator, it starts each seed at another
// point of the same sequence, so a failing seed can be repeated.
void Burn(int n) {
  for (int i = 0; i < n; ++i) Random(7);
}

TEST_F(DeployBoard, OverManySeedsAnchorsQuartersAndDoorways) {
  Town();
  for (int seed = 0; seed < 1000; ++seed) {
    ResetRandomGenerator();
    Burn(seed);
    // The player's side gathers around its anchor.
    PC_Team_X = 25;
    PC_Team_Y = 25;
    VrennPtr pc = Walking(1);
    Point p = FindDeploymentSpot(b, pc);
    ASSERT_LE(std::abs(p.X - 25), 2) << "seed " << seed;
    ASSERT_LE(std::abs(p.Y - 25), 2) << "seed " << seed;
    // Team 2 without a team record takes its own quarter.
    VrennPtr foe = Walking(2);
    Point q = FindDeploymentSpot(b, foe);
    ASSERT_TRUE(q.X >= 26 && q.X <= 50 && q.Y >= 1 && q.Y <= 25) << "seed " << seed;
    ASSERT_NE(b->Map(q.X, q.Y).Terr, TERRAIN_THRESHOLD);
    ASSERT_FALSE(IsBlocked(foe, b, q.X, q.Y));
    // Props stay off doorways and their four neighbours.
    VrennPtr prop = OnBoard(b, Part(nullptr, VG_PROP, 0, 1, 2));
    Point r = FindDeploymentSpot(b, prop);
    ASSERT_TRUE(OnTheMap(r.X, r.Y));
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      // A spot on the map's edge has neighbours outside it, such as X 0 beside X 1; those must not
      // be looked up.
      if (OnTheMap(r.X + dx, r.Y + dy)) {
        ASSERT_NE(b->Map(r.X + dx, r.Y + dy).Terr, TERRAIN_THRESHOLD) << "seed " << seed;
      }
    }
    // Empties the board of this pass's three arrivals, so that they don't pile up over the
    // thousand seeds.
    DisposeVrenn(b->Meks);
  }
}

TEST_F(DeployBoard, FirstPlayerVrennSetsTheAnchor) {
  VrennPtr a = Walking(1);
  Point p = FindDeploymentSpot(b, a);
  EXPECT_TRUE(p.X >= 1 && p.X <= 25 && p.Y >= 26 && p.Y <= 50);  // team 1's quarter
  EXPECT_EQ(PC_Team_X, p.X);
  EXPECT_EQ(PC_Team_Y, p.Y);
  // Team -3 gathers around the anchor as team 1 does, although its number differs.
  VrennPtr lancemate = Walking(-3);
  Point q = FindDeploymentSpot(b, lancemate);
  EXPECT_LE(std::abs(q.X - p.X), 2);
  EXPECT_LE(std::abs(q.Y - p.Y), 2);
}

TEST_F(DeployBoard, GateTerrainAndSceneEntryAreUsedOnce) {
  b->Scene = Part(nullptr, VG_SCENE, 3, 0, 2);
  VrennPtr gate = OnBoard(b, Part(nullptr, VG_METATERRAIN, GS_METADOOR, 0, 2));
  // The gate is matched by its destination: 9 here equals Script_Gate_To_Seek below, and the
  // newcomer gets the gate's own square.
  gate->Stat[STAT_DESTINATION] = 9;
  Place(gate, 40, 40);
  Script_Gate_To_Seek = 9;
  VrennPtr a = Walking(1);
  Point p = FindDeploymentSpot(b, a);
  EXPECT_EQ(p.X, 40);
  EXPECT_EQ(p.Y, 40);
  EXPECT_EQ(Script_Gate_To_Seek, 0);
  // No gate leads to 77, and an X of 0 reports that nothing was found.
  EXPECT_EQ(FindSpotNearGate(b, a, 77).X, 0);

  // An impassable gate puts the newcomer next to it.
  gate->Stat[STAT_PASS] = -100;
  Point n = FindSpotNearGate(b, a, 9);
  // The larger of the two distances being 1 means one of the eight squares around the gate,
  // diagonals included.
  EXPECT_EQ(std::max(std::abs(n.X - 40), std::abs(n.Y - 40)), 1);

  // Drops the anchor left by the earlier deployment, which could otherwise draw the next team 1
  // walker to it.
  PC_Team_X = 0;
  b.Fill(5, 44, 5, 44, 39);  // the last sand square in X-then-Y order
  // This square comes before 5,44 when X is scanned first, so a search that stopped at its first
  // match would answer 3.
  b.Fill(3, 47, 3, 47, 39);
  Script_Terrain_To_Seek = 39;
  EXPECT_EQ(FindThisTerrain(b, 39).X, 5);
  p = FindDeploymentSpot(b, Walking(1));
  EXPECT_EQ(p.X, 5);
  EXPECT_EQ(p.Y, 44);
  EXPECT_EQ(Script_Terrain_To_Seek, 0);
  EXPECT_EQ(FindThisTerrain(b, 41).X, 0);

  PC_Team_X = 0;
  SetNAtt(b->Scene->NA, NAG_PARALOCATION, 0, 12);
  SetNAtt(b->Scene->NA, NAG_PARALOCATION, 1, 13);
  p = FindDeploymentSpot(b, Walking(1));
  EXPECT_EQ(p.X, 12);
  EXPECT_EQ(p.Y, 13);
  // The entry point is cleared once used, so later arrivals are not sent to the same square.
  EXPECT_EQ(NAttValue(b->Scene->NA, NAG_PARALOCATION, 0), 0);
}

TEST_F(DeployBoard, HomeFeatureAndTeamEntryPoint) {
  b->Scene = Part(nullptr, VG_SCENE, 3, 0, 2);
  VrennPtr feature = Part(b->Scene, VG_MAPFEATURE, 0, 0, 2);
  SetSAtt(feature->SA, "NAME <Barracks>");
  feature->Stat[STAT_XPOS] = 30;
  feature->Stat[STAT_YPOS] = 35;
  feature->Stat[STAT_MFWIDTH] = 5;
  feature->Stat[STAT_MFHEIGHT] = 6;
  // The spot is drawn at random inside the feature, hence many tries: width 5 from X 30 ends at
  // 34, height 6 from Y 35 ends at 40.
  for (int i = 0; i < 50; ++i) {
    VrennPtr g = Walking(4);
    SetSAtt(g->SA, "HOME <Barracks>");
    Point p = FindDeploymentSpot(b, g);
    ASSERT_TRUE(p.X >= 30 && p.X <= 34 && p.Y >= 35 && p.Y <= 40) << p.X << "," << p.Y;
  }
  VrennPtr t6 = Part(b->Scene, VG_TEAM, 6, 0, 0);
  SetNAtt(t6->NA, NAG_PARALOCATION, 0, 2);
  SetNAtt(t6->NA, NAG_PARALOCATION, 1, 49);
  Point p = FindDeploymentSpot(b, Walking(6));
  // The accepted area is 4 squares each way around 2,49, cut off at the map's edge: X 1 to 6 and Y
  // 45 to 50.
  EXPECT_TRUE(p.X >= 1 && p.X <= 6 && p.Y >= 45 && p.Y <= 50) << p.X << "," << p.Y;
}

TEST_F(DeployBoard, ModeChangesToFitTheSquareAndDoorsStandOnDoorways) {
  b.Fill(1, 1, 50, 50, 2);  // forest everywhere: wheels cannot enter
  Mecha m = MakeMecha(GS_BATTROID);
  Part(m.mek, VG_MOVESYS, GS_WHEELS, 4, 2);
  SetMass(m.mek, 60);
  SetMode(m.mek, MM_ROLL);
  SetTeam(m.mek, 2);
  OnBoard(b, m.mek);
  Point p = FindDeploymentSpot(b, m.mek);
  EXPECT_TRUE(OnTheMap(p.X, p.Y));
  // No square takes a rolling mecha, so the search switched it to a mode that can enter forest.
  EXPECT_EQ(Act(m.mek, NAS_MOVEMODE), MM_WALK);

  b.Fill(1, 1, 50, 50, TERRAIN_THRESHOLD);
  VrennPtr door = OnBoard(b, Part(nullptr, VG_METATERRAIN, GS_METADOOR, 0, 2));
  Point d = FindDeploymentSpot(b, door);
  EXPECT_TRUE(OnTheMap(d.X, d.Y));
  EXPECT_EQ(FindDeploymentSpot(b, nullptr).X, -1);
}

TEST_F(DeployBoard, NoGoodSquareEndsAfterAThousandTries) {
  b.Fill(1, 1, 50, 50, 15);
  VrennPtr w = Walking(2);
  // With walls everywhere the search must still end. A caller therefore can't take the returned
  // square as free.
  Point p = FindDeploymentSpot(b, w);
  EXPECT_TRUE(p.X >= 26 && p.Y <= 25);  // the last candidate, not a good one
  EXPECT_TRUE(IsBlocked(w, b, p.X, p.Y));
}

}  // namespace
