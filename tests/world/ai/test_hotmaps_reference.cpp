// Fields against a plain shortest-path computation: on open ground, on a
// board of every terrain, on boards of every shipped map style and on
// seeded mazes, for every cost row and the goal kinds whose goals do not
// depend on sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/base/checkedindex.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "tests/rules/boardkit.h"
#include "tests/world/ai/hotmap_support.h"

using namespace hotmap_test;
using mapgen_test::NewScene;
using mapgen_test::ParamList;

namespace {

class ReferenceTest : public HotMapTest {};

constexpr int kFacing[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

std::vector<Goal> EdgeGoals(int facing) {
  std::vector<Goal> g;
  const int dx = kFacing[facing][0], dy = kFacing[facing][1];
  for (int i = 1; i <= 50; ++i) {
    if (dy == -1) g.push_back({i, 1});
    if (dy == 1) g.push_back({i, 50});
    if (dx == -1) g.push_back({1, i});
    if (dx == 1) g.push_back({50, i});
  }
  return g;
}

int SpotKey(const Goal& g) { return g.X + 51 * g.Y; }

// Checks the spot, edge and team fields of one board in every row. Team
// goals are three characters of team 7 put on open squares; they are taken
// off again afterwards.
void CheckBoard(GameBoardPtr GB, const std::string& what) {
  for (int row = 0; row < NUMHOTROWS; ++row) {
    SCOPED_TRACE(what + ", row " + std::to_string(row));
    std::vector<Goal> open = OpenSquares(GB, row);
    Goal spot = open.empty() ? Goal{25, 25} : open[Random(static_cast<int32_t>(open.size()))];
    ClearHotMaps();
    int n = GetHotMap(GB, SpotKey(spot), row, ORD_SEEKSPOT);
    ASSERT_NE(n, 0);
    EXPECT_EQ(FirstDifference(n, ReferenceField(GB, row, {spot})), "") << "spot field";

    int facing = Random(8);
    n = GetHotMap(GB, facing, row, ORD_SEEKEDGE);
    EXPECT_EQ(FirstDifference(n, ReferenceField(GB, row, EdgeGoals(facing))), "") << "edge field, facing " << facing;

    if (open.size() < 3) continue;
    std::vector<Goal> team;
    for (int i = 0; i < 3; ++i) {
      Goal g = open[Random(static_cast<int32_t>(open.size()))];
      VrennPtr c = boardkit::OnBoard(GB, boardkit::Character());
      boardkit::Place(c, g.X, g.Y);
      boardkit::SetTeam(c, 7);
      team.push_back(g);
    }
    n = GetHotMap(GB, 7, row, ORD_SEEKTEAM);
    EXPECT_EQ(FirstDifference(n, ReferenceField(GB, row, team)), "") << "team field";
    for (int i = 0; i < 3; ++i) {
      VrennPtr last = LastVrenn(GB->Meks);
      RemoveVrenn(GB->Meks, last);
    }
  }
}

TEST_F(ReferenceTest, OpenBoard) {
  SeedRandomGenerator(11);
  boardkit::Board b;
  CheckBoard(b, "open board");
  // Goals in the corners and on the outermost ring lead inwards.
  for (Goal g : {Goal{1, 1}, Goal{50, 50}, Goal{1, 25}, Goal{25, 50}, Goal{2, 2}}) {
    ClearHotMaps();
    int n = GetHotMap(b, SpotKey(g), MM_WALK, ORD_SEEKSPOT);
    EXPECT_EQ(FirstDifference(n, ReferenceField(b, MM_WALK, {g})), "") << g.X << "," << g.Y;
  }
}

TEST_F(ReferenceTest, BoardOfEveryTerrain) {
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    SeedRandomGenerator(seed);
    boardkit::Board b;
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) {
        int t = Random(NUMTERR);
        b->Map(x, y).Terr = static_cast<int16_t>(t + 1);
      }
    // Thin the walls so that most of the board is reachable.
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y)
        if (RefCost(4, b->Map(x, y).Terr) < 0 && Random(3) != 0) b->Map(x, y).Terr = 1;
    CheckBoard(b, "mixed terrain, seed " + std::to_string(seed));
  }
}

TEST_F(ReferenceTest, EveryShippedMapStyle) {
  ParamList params(ParamList::Shipped());
  ASSERT_NE(Standard_Param_List, nullptr) << "shipped randmaps.txt not found";
  std::set<int> styles;
  for (SAttPtr p = Standard_Param_List; p != nullptr; p = p->Next) {
    std::string key = UpCase(RetrieveAPreamble(p->Info));
    if (key.rfind("PARAM", 0) != 0 || key == "PARAMDEFAULT") continue;
    styles.insert(std::stoi(key.substr(5)));
  }
  ASSERT_GE(styles.size(), 9u);
  styles.insert(99);  // no line of its own: the default commands
  for (int style : styles) {
    for (uint32_t seed = 1; seed <= 2; ++seed) {
      SeedRandomGenerator(seed * 1000 + style);
      GameBoardPtr GB = RandomMap(NewScene(style));
      DoorsOntoBoard(GB);
      CheckBoard(GB, "style " + std::to_string(style) + ", seed " + std::to_string(seed));
      DisposeMap(GB);
      if (HasFailure()) return;
    }
  }
}

TEST_F(ReferenceTest, FiftySeededMazes) {
  ParamList params(ParamList::Shipped());
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    SeedRandomGenerator(seed);
    GameBoardPtr GB = RandomMap(NewScene(seed % 2 == 0 ? 4 : 6));
    DoorsOntoBoard(GB);
    CheckBoard(GB, "maze, seed " + std::to_string(seed));
    DisposeMap(GB);
    if (HasFailure()) return;
  }
}

// Two models wearing the id a follow field seeks: the field is filled once
// after each is seeded, so the second fill starts from a field that
// already holds distances; it must end as one fill from both goals.
TEST_F(ReferenceTest, FollowFieldOfTwoModelsWithOneId) {
  ParamList params(ParamList::Shipped());
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SeedRandomGenerator(seed + 500);
    GameBoardPtr GB = RandomMap(NewScene(seed % 2 == 0 ? 4 : 6));
    DoorsOntoBoard(GB);
    for (int row = 0; row < NUMHOTROWS; ++row) {
      SCOPED_TRACE("maze, seed " + std::to_string(seed) + ", row " + std::to_string(row));
      std::vector<Goal> open = OpenSquares(GB, row);
      if (open.size() < 2) continue;
      std::vector<Goal> goals;
      for (int i = 0; i < 2; ++i) {
        Goal g = open[Random(static_cast<int32_t>(open.size()))];
        VrennPtr c = boardkit::OnBoard(GB, boardkit::Character());
        boardkit::Place(c, g.X, g.Y);
        SetNAtt(c->NA, NAG_EPISODEDATA, NAS_UID, 55);
        goals.push_back(g);
      }
      ClearHotMaps();
      int n = GetHotMap(GB, 55, row, ORD_SEEKSINGLEMODEL);
      EXPECT_EQ(FirstDifference(n, ReferenceField(GB, row, goals)), "");
      for (int i = 0; i < 2; ++i) {
        VrennPtr last = LastVrenn(GB->Meks);
        RemoveVrenn(GB->Meks, last);
      }
    }
    DisposeMap(GB);
    if (HasFailure()) return;
  }
}

// The fill reads a terrain's cost and height once per terrain code and the
// shadow map square by square; both must still give what the sight test
// gives square by square. Meta-terrain of every height (walls block only
// when they reach the top of the shadow map), a destroyed wall, a tall
// screen that is no wall, every terrain code; then stray codes, which fill
// as Open Ground and are reported as the sight test reports them.
TEST_F(ReferenceTest, MetaTerrainOfEveryHeightAndStrayCodes) {
  boardkit::Board b;
  for (int z = LOWSHADOW - 1; z <= HISHADOW + 1; ++z) Meta(b, 10 + z, 10, -100, z);
  boardkit::Destroy(Meta(b, 20, 12, -100, HISHADOW));
  Meta(b, 21, 12, -50, HISHADOW);
  for (int t = 1; t <= NUMTERR; ++t) b->Map(5 + t, 30).Terr = static_cast<int16_t>(t);
  const int16_t stray[] = {0, 999, -4};
  InvalidateShadowMap();
  for (int row = 0; row < NUMHOTROWS; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    ClearHotMaps();
    int n = GetHotMap(b, 25 + 51 * 20, row, ORD_SEEKSPOT);
    EXPECT_EQ(FirstDifference(n, ReferenceField(b, row, {{25, 20}})), "");
    EXPECT_EQ(HotMap(n, 10 + HISHADOW, 10), HOTMAP_NOPATH);
    EXPECT_LT(HotMap(n, 10 + HISHADOW - 1, 10), HOTMAP_NOPATH);
    EXPECT_LT(HotMap(n, 20, 12), HOTMAP_NOPATH);
    EXPECT_LT(HotMap(n, 21, 12), HOTMAP_NOPATH);

    for (int i = 0; i < 3; ++i) b->Map(20 + i, 40).Terr = 1;
    ClearHotMaps();
    const Field open = Snapshot(GetHotMap(b, 25 + 51 * 20, row, ORD_SEEKSPOT));
    for (int i = 0; i < 3; ++i) b->Map(20 + i, 40).Terr = stray[i];
    ClearHotMaps();
    checked::ResetReports();
    n = GetHotMap(b, 25 + 51 * 20, row, ORD_SEEKSPOT);
    EXPECT_EQ(checked::OutOfRangeCount(), 3);
    EXPECT_EQ(FirstDifference(n, open), "");
    for (int i = 0; i < 3; ++i) b->Map(20 + i, 40).Terr = 1;
  }
  checked::ResetReports();
}

// A fill run on its own reads the shadow map as the sight test does: built
// again once the clock has moved on, kept within the second it describes.
TEST_F(ReferenceTest, FillOnItsOwnReadsTheShadowMapAsSightDoes) {
  boardkit::Board b;
  b->ComTime = 100;
  VrennPtr wall = Meta(b, 30, 30, -100, HISHADOW);
  auto fill = [&] {
    HotMapSlot& s = AIHotMaps.Slots[0];
    for (auto& col : s.Hot) std::fill(std::begin(col), std::end(col), HOTMAP_NOPATH);
    s.Hot[24][24] = 0;
    HotMapFloodFill(b, 1, MM_WALK);
    return FirstDifference(1, ReferenceField(b, MM_WALK, {{25, 25}}));
  };
  InvalidateShadowMap();
  EXPECT_EQ(fill(), "");
  EXPECT_EQ(HotMap(1, 30, 30), HOTMAP_NOPATH);
  // Gone within the same second: the map of that second still holds it.
  boardkit::Destroy(wall);
  EXPECT_EQ(fill(), "");
  EXPECT_EQ(HotMap(1, 30, 30), HOTMAP_NOPATH);
  // A second later the map is made again, without it.
  b->ComTime = 101;
  EXPECT_EQ(fill(), "");
  EXPECT_LT(HotMap(1, 30, 30), HOTMAP_NOPATH);
}

// A field is made from the shadow map as it is made for the request; once
// the last meta-terrain has left the board the map holds no wall, even
// within the second a wall was still read in.
TEST_F(ReferenceTest, WallTakenOffTheBoardWithinTheSecond) {
  boardkit::Board b;
  b->ComTime = 100;
  VrennPtr wall = Meta(b, 30, 30, -100, HISHADOW);
  InvalidateShadowMap();
  int n = GetHotMap(b, 25 + 51 * 25, MM_WALK, ORD_SEEKSPOT);
  EXPECT_EQ(HotMap(n, 30, 30), HOTMAP_NOPATH);
  EXPECT_TRUE(TileBlocksLOS(b, 30, 30, HISHADOW));
  RemoveVrenn(b->Meks, wall);
  n = GetHotMap(b, 26 + 51 * 25, MM_WALK, ORD_SEEKSPOT);
  EXPECT_LT(HotMap(n, 30, 30), HOTMAP_NOPATH);
  EXPECT_EQ(FirstDifference(n, ReferenceField(b, MM_WALK, {{26, 25}})), "");
}

}  // namespace
