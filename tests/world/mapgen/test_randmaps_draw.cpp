// The drawing commands, the maze and the door and placement helpers, on
// small rectangles where the result can be checked tile by tile.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/i18nmsg.h"
#include "tests/world/mapgen/mapgen_support.h"

using namespace mapgen_test;

namespace {

// The far edges are left out: X0 = 5 with W = 30 reads columns 5 to 34. It takes the board as an
// argument because several tests draw on boards of their own instead of the fixture's.
int CountRect(GameBoardPtr B, int terr, int X0, int Y0, int W, int H) {
  int n = 0;
  for (int x = X0; x < X0 + W; ++x)
    for (int y = Y0; y < Y0 + H; ++y)
      if (B->Map(x, y).Terr == terr) ++n;
  return n;
}

class DrawTest : public LeakFree {
protected:
  void SetUp() override {
    LeakFree::SetUp();
    ResetRandomGenerator();
    GB = NewMap();
  }
  void TearDown() override {
    // The board was made after LeakFree::SetUp and goes before LeakFree::TearDown, so its whole
    // life lies between the two.
    DisposeMap(GB);
    LeakFree::TearDown();
  }
  // A scene on the board, so doors are kept.
  VrennPtr Scene() {
    // Made on the first call and returned again on later ones. The board holds it, so tests do not
    // dispose of it. Tests that never call this keep a board without a scene.
    if (GB->Scene == nullptr) GB->Scene = NewScene(0);
    return GB->Scene;
  }
  int CountIn(int terr, int X0, int Y0, int W, int H) { return CountRect(GB, terr, X0, Y0, W, H); }
  GameBoardPtr GB = nullptr;
};

TEST_F(DrawTest, FillAndMarble) {
  // The commands take their numbers out of this string as they read them, so it is a named
  // variable and is set anew before each call.
  std::string cs = "20 0";
  ProcessFill(GB, nullptr, cs, 3, 3, 5, 5);
  EXPECT_EQ(CountIn(20, 3, 3, 5, 5), 25);
  EXPECT_EQ(CountTerrain(GB, 20), 25);

  cs = "20 25";
  ProcessFill(GB, nullptr, cs, 1, 1, 50, 50);
  const int red = CountTerrain(GB, 25);
  // Each tile takes the second terrain one time in three, so about 833 of 2500 are expected. The
  // spread of such a count is about 24 tiles, which makes a margin of 150 more than six times
  // that.
  EXPECT_GT(red, 2500 / 3 - 150);
  EXPECT_LT(red, 2500 / 3 + 150);
  EXPECT_EQ(red + CountTerrain(GB, 20), 2500);
}

TEST_F(DrawTest, WallsOnTenByEight) {
  struct Case {
    const char* word;
    bool gaps, doors, with_feature;
    int walls, openings, thresholds;
  };
  // The border of a 10 by 8 rectangle has 2 * 10 + 2 * 8 - 4 = 32 tiles. One opening in each side
  // leaves 28 walls. With doors the four openings become thresholds of terrain 19, and without a
  // feature the walls stay whole even when gaps are asked for.
  const Case cases[] = {
      {"WALL", false, false, true, 32, 0, 0},
      {"OWALL", true, false, true, 28, 4, 0},
      {"DWALL", true, true, true, 28, 0, 4},
      {"OWALL no feature", true, false, false, 32, 0, 0},
      {"DWALL no feature", true, true, false, 32, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    GameBoardPtr B = NewMap();
    B->Scene = NewScene(0);
    // Fill first so that Open Ground means an opening.
    std::string fill = "16 0";
    ProcessFill(B, nullptr, fill, 5, 5, 10, 8);
    VrennPtr f = c.with_feature ? AddFeature(nullptr, 0, 5, 5, 10, 8) : nullptr;
    if (f != nullptr) SetSAtt(f->SA, "NAME <Depot>");
    std::string cs = "23";
    ProcessWall(B, f, cs, 5, 5, 10, 8, c.gaps, c.doors);
    int walls = 0, open = 0, thr = 0;
    for (int x = 5; x < 15; ++x)
      for (int y = 5; y < 13; ++y) {
        const bool ring = x == 5 || x == 14 || y == 5 || y == 12;
        const int t = B->Map(x, y).Terr;
        if (!ring) {
          EXPECT_EQ(t, 16);
          continue;
        }
        // A corner belongs to two sides, so an opening there would serve neither. It must stay
        // wall whatever position was drawn.
        const bool corner = (x == 5 || x == 14) && (y == 5 || y == 12);
        if (t == 23) ++walls;
        if (t == 1) ++open;
        if (t == 19) ++thr;
        if (corner) {
          EXPECT_EQ(t, 23);
        }
      }
    EXPECT_EQ(walls, c.walls);
    EXPECT_EQ(open, c.openings);
    EXPECT_EQ(thr, c.thresholds);
    const auto doors = DoorsOf(B->Scene);
    // Thresholds and doors must match in number, and the loop below checks that each door stands
    // on a threshold.
    EXPECT_EQ(static_cast<int>(doors.size()), c.thresholds);
    for (VrennPtr d : doors) {
      EXPECT_EQ(B->Map(DoorX(d), DoorY(d)).Terr, 19);
      // The sign is built from the feature's NAME, so "Depot" set above must appear in the message
      // in place of its hash. NAME_ORG gets the same treatment with its own message.
      EXPECT_EQ(SAttValue(d->SA, "NAME"), ReplaceHash(I18N_MsgString("RANDMAPS_DoorSign"), "Depot"));
      EXPECT_EQ(SAttValue(d->SA, "NAME_ORG"),
                ReplaceHash(I18N_MsgString("RANDMAPS_DoorSign_org"), "Depot"));
    }
    DisposeVrenn(f);
    DisposeMap(B);
  }
}

TEST_F(DrawTest, ThinWallsNeverLeaveADoorInTheWall) {
  // In a rectangle one tile wide the left and right walls are the same column, so a later wall can
  // run over the doorway of an earlier one. Sides this short may also have no room for a doorway.
  // Either way, a door that is kept must stand on 19.
  for (int w = 1; w <= 4; ++w)
    for (int h = 1; h <= 4; ++h) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
      GameBoardPtr B = NewMap();
      B->Scene = NewScene(0);
      VrennPtr f = AddFeature(nullptr, 0, 10, 10, w, h);
      std::string cs = "23";
      ProcessWall(B, f, cs, 10, 10, w, h, true, true);
      for (VrennPtr d : DoorsOf(B->Scene)) EXPECT_EQ(B->Map(DoorX(d), DoorY(d)).Terr, 19);
      DisposeVrenn(f);
      DisposeMap(B);
    }
}

TEST_F(DrawTest, CarveLeavesAtMostHalfWall) {
  for (int seed = 1; seed <= 20; ++seed) {
    // Fixed seeds give twenty different layouts and still let a failing one be repeated.
    SeedRandomGenerator(seed);
    GameBoardPtr B = NewMap();
    std::string cs = "17 0 31";
    ProcessCarve(B, nullptr, cs, 10, 10, 30, 25);
    EXPECT_LE(WallCoverage(B, 10, 10, 30, 25, 31), 50);
    DisposeMap(B);
  }
}

TEST_F(DrawTest, EllipseKeepsItsCorners) {
  std::string cs = "7 4 21";
  ProcessEllipse(GB, nullptr, cs, 10, 10, 12, 10);
  // The 12 by 10 rectangle ends at (21, 19). Both corners checked here lie outside the ellipse and
  // keep the ground of the new board.
  EXPECT_EQ(GB->Map(10, 10).Terr, 1);
  EXPECT_EQ(GB->Map(21, 19).Terr, 1);
  EXPECT_EQ(GB->Map(15, 14).Terr, 21);  // the centre
  EXPECT_GT(CountIn(4, 10, 10, 12, 10), 0);
  EXPECT_GT(CountIn(7, 10, 10, 12, 10), 0);
}

TEST_F(DrawTest, ScatterClimbsTheTerrains) {
  std::string cs = "1 2 3";
  ProcessScatter(GB, nullptr, cs, 1, 1, 50, 50);
  // Only the three terrains appear, and the centre, hit most, climbed.
  EXPECT_EQ(CountTerrain(GB, 1) + CountTerrain(GB, 2) + CountTerrain(GB, 3), 2500);
  // An untouched board is all 1 and would pass the sum above, so finding a 3 shows that scattering
  // really raised some tiles.
  EXPECT_GT(CountTerrain(GB, 3), 0);
}

TEST_F(DrawTest, LatticeBandsStayInside) {
  for (int seed = 1; seed <= 20; ++seed) {
    SeedRandomGenerator(seed);
    GameBoardPtr B = NewMap();
    std::string cs = "17 6";
    ProcessLattice(B, nullptr, cs, 5, 5, 30, 30);
    // 30 * 30 = 900, so these two terrains must fill the rectangle with no tile of a third. The
    // next check finds the other 1600 tiles still at 1, which shows that no band ran past the
    // edge.
    EXPECT_EQ(CountRect(B, 17, 5, 5, 30, 30) + CountRect(B, 6, 5, 5, 30, 30), 900);
    EXPECT_EQ(CountTerrain(B, 1), 2500 - 900);
    // The first column band starts at least 8 tiles in: no column before
    // it is road from top to bottom.
    for (int x = 5; x < 13; ++x) EXPECT_LT(CountRect(B, 6, x, 5, 1, 30), 30);
    DisposeMap(B);
  }
}

TEST_F(DrawTest, MitoseRoomsTileTheInterior) {
  for (int seed = 1; seed <= 30; ++seed) {
    SeedRandomGenerator(seed);
    GameBoardPtr B = NewMap();
    std::string wall = "23";
    // The division leaves the outer ring as it finds it, so the wall is drawn first to close the
    // rooms off.
    ProcessWall(B, nullptr, wall, 1, 1, 30, 20, false, false);
    std::string cs = "20 23";
    SAttPtr cells = ProcessMitose(B, nullptr, cs, 1, 1, 30, 20);
    int area = 0;
    for (const Rect& r : CellsOf(cells)) {
      area += r.W * r.H;
      // A room without width or height would add nothing to the area and slip through the sum
      // below, so it is caught here.
      EXPECT_GE(r.W, 1);
      EXPECT_GE(r.H, 1);
      for (int x = r.X; x < r.X + r.W; ++x)
        for (int y = r.Y; y < r.Y + r.H; ++y) EXPECT_EQ(B->Map(x, y).Terr, 20);
    }
    // Doorways between rooms carry 19 and belong to no room. The sums therefore agree only if each
    // floor tile lies in exactly one returned rectangle.
    EXPECT_EQ(area, CountTerrain(B, 20));
    DisposeSAtt(cells);
    DisposeMap(B);
  }
}

TEST_F(DrawTest, MazeGridSizes) {
  // Too small for a node: solid wall and no rooms.
  std::string cs = "14 15";
  // Nodes stand five tiles apart and a width of 4 has no room for even one. The area is filled
  // with wall, 4 * 9 = 36 tiles, and a null list comes back.
  SAttPtr cells = ProcessMonkeyMaze(GB, nullptr, cs, 5, 5, 4, 9, false);
  EXPECT_EQ(cells, nullptr);
  EXPECT_EQ(CountIn(15, 5, 5, 4, 9), 36);

  // A 25 x 25 block has 5 x 5 nodes at offsets 2, 7, ... 22, all open.
  cs = "14 15";
  // The block starts at 11, so the first node is at 11 + 2 = 13 and the last at 13 + 5 * 4 = 33.
  cells = ProcessMonkeyMaze(GB, nullptr, cs, 11, 11, 25, 25, false);
  for (int nx = 0; nx < 5; ++nx)
    for (int ny = 0; ny < 5; ++ny) EXPECT_NE(GB->Map(13 + 5 * nx, 13 + 5 * ny).Terr, 15);
  EXPECT_FALSE(CellsOf(cells).empty());
  DisposeSAtt(cells);

  // Bigger than the board: the node grid is held to ten by ten.
  for (int size : {60, 100, 32767}) {
    GameBoardPtr B = NewMap();
    cs = "14 15";
    // Left unbounded, a side of 60 would ask for 12 nodes and one of 32767 for more than 6500. Ten
    // nodes of five tiles already span the 50-tile board.
    cells = ProcessMonkeyMaze(B, nullptr, cs, 1, 1, size, size, true);
    EXPECT_TRUE(AllLegal(B));
    DisposeSAtt(cells);
    DisposeMap(B);
  }
}

TEST_F(DrawTest, SecretDoorTakesTheWallBesideIt) {
  VrennPtr scene = Scene();
  GB->Map(11, 10).Terr = 29;  // steel wall on its right
  GB->Map(10, 10).Terr = 19;
  VrennPtr f = AddFeature(nullptr, 0, 5, 5, 10, 10);
  // The roll runs from 0 to 99 and succeeds when it is below the chance, so 100 makes the door
  // secret and locked whatever is drawn.
  SetNAtt(f->NA, NAG_NARRATIVE, NAS_SECRETDOORCHANCE, 100);
  SetNAtt(f->NA, NAG_NARRATIVE, NAS_LOCKEDDOORCHANCE, 100);
  AddDoor(GB, f, nullptr, 10, 10);
  // The doorway must have lost its 19 and taken the steel wall beside it, so that it cannot be
  // told from the wall.
  EXPECT_EQ(GB->Map(10, 10).Terr, 29);
  const auto doors = DoorsOf(scene);
  ASSERT_EQ(doors.size(), 1u);
  // Each rating is the roll divided by 4, plus 5. A roll of 0 gives 5 and 99 gives 24 + 5 = 29.
  // Stat[5] holds the hiding and Stat[6] the lock.
  EXPECT_GE(doors[0]->Stat[5], 5);
  EXPECT_LE(doors[0]->Stat[5], 29);
  EXPECT_GE(doors[0]->Stat[6], 5);
  EXPECT_LE(doors[0]->Stat[6], 29);
  DisposeVrenn(f);
}

// Without a scene nothing keeps a door: it is freed at once, and a secret
// one leaves its doorway open rather than walling it up.
TEST_F(DrawTest, DoorWithoutASceneIsFreed) {
  GB->Map(11, 10).Terr = 29;
  GB->Map(10, 10).Terr = 19;
  VrennPtr f = AddFeature(nullptr, 0, 5, 5, 10, 10);
  SetNAtt(f->NA, NAG_NARRATIVE, NAS_SECRETDOORCHANCE, 100);
  // The counts are taken after the feature and its attributes exist, so any difference later can
  // come only from the two AddDoor calls.
  const int64_t vrenns = NumLiveVrennAllocations();
  const int64_t natts = NumLiveNAttAllocations();
  const int64_t satts = NumLiveSAttAllocations();
  AddDoor(GB, nullptr, nullptr, 10, 10);
  AddDoor(GB, f, nullptr, 10, 10);
  EXPECT_EQ(NumLiveVrennAllocations(), vrenns);
  EXPECT_EQ(NumLiveNAttAllocations(), natts);
  EXPECT_EQ(NumLiveSAttAllocations(), satts);
  EXPECT_EQ(GB->Scene, nullptr);
  // 29 here would mean that the secret door had disguised its doorway before being freed, leaving
  // a wall with no door to find.
  EXPECT_EQ(GB->Map(10, 10).Terr, 19);
  DisposeVrenn(f);
}

TEST_F(DrawTest, CellConvertsEveryDoorOnce) {
  VrennPtr scene = Scene();
  AddDoor(GB, nullptr, nullptr, 4, 4);    // on the grown border: converted
  AddDoor(GB, nullptr, nullptr, 7, 7);    // inside: converted
  AddDoor(GB, nullptr, nullptr, 3, 3);    // outside: kept
  AddDoor(GB, nullptr, nullptr, 7, 7);    // a second door on one tile: kept
  VrennPtr proto = NewVrenn(nullptr);
  proto->G = VG_METATERRAIN;
  proto->S = 1;
  // The doors above have no feature and so no lock, which makes 17 a mark that can have come only
  // from the prototype.
  proto->Stat[6] = 17;
  // The rectangle covers 5 to 10 both ways and grows by one tile to 4 to 11, so that doors in the
  // surrounding wall count. That takes in (4, 4) and leaves out (3, 3).
  ConvertDoors(GB, proto, 5, 5, 6, 6);
  int converted = 0;
  for (VrennPtr d : DoorsOf(scene)) converted += d->Stat[6] == 17;
  EXPECT_EQ(converted, 2);
  // Conversion changes doors in place: none may be lost or added. The prototype is not used up
  // either, so the test frees it.
  EXPECT_EQ(DoorsOf(scene).size(), 4u);
  DisposeVrenn(proto);
}

TEST_F(DrawTest, MetaTerrainLandsInsideSmallFeatures) {
  VrennPtr scene = Scene();
  scene->V = 1;
  // Features this small have no tile that keeps clear of the edge, so the choice of a spot must
  // fall back to one inside the feature.
  for (int size : {1, 2}) {
    SCOPED_TRACE(size);
    VrennPtr f = AddFeature(nullptr, 0, 20, 30, size, size);
    for (int i = 0; i < 3; ++i) {
      VrennPtr mt = NewVrenn(nullptr);
      mt->G = VG_METATERRAIN;
      mt->S = 13;
      InsertSubCom(f, mt);
    }
    VrennPtr proto = NewVrenn(nullptr);
    proto->G = VG_METATERRAIN;
    proto->S = 1;
    InsertSubCom(f, proto);
    // The three props move from the feature to the scene, where the loop below finds them. The
    // feature itself still belongs to the test.
    PlaceMetaTerrain(GB, f);
    EXPECT_EQ(f->SubCom, nullptr);  // the door prototype is gone too
    DisposeVrenn(f);
  }
  int n = 0;
  for (VrennPtr m = scene->InvCom; m != nullptr; m = m->Next, ++n) {
    const int x = DoorX(m), y = DoorY(m);
    // Both features start at (20, 30). The larger one reaches (21, 31), which bounds where any of
    // the props may stand.
    EXPECT_TRUE((x == 20 && y == 30) || (x >= 20 && x <= 21 && y >= 30 && y <= 31));
    EXPECT_EQ(m->Scale, 1);
  }
  // Three props from each of the two sizes make six, so none was dropped for want of room. The
  // prototypes are not among them.
  EXPECT_EQ(n, 6);
}

TEST_F(DrawTest, OverlapTestsAreInclusive) {
  // A start of 1 and a size of 5 cover tiles 1 to 5, so 5 is inside and 6 is not. The two
  // rectangles in the third check share just the tile (5, 5), and one of zero width overlaps
  // nothing.
  EXPECT_TRUE(RectPointOverlap(1, 1, 5, 5, 5, 5));
  EXPECT_FALSE(RectPointOverlap(1, 1, 5, 5, 6, 5));
  EXPECT_TRUE(RectRectOverlap(1, 1, 5, 5, 5, 5, 2, 2));
  EXPECT_FALSE(RectRectOverlap(1, 1, 5, 5, 6, 1, 2, 2));
  EXPECT_FALSE(RectRectOverlap(1, 1, 0, 5, 1, 1, 2, 2));
}

TEST_F(DrawTest, GapFillingSizesAndStyles) {
  ParamList params({"PARAM3 <FILL 2 0>", "PARAM5 <FILL 4 0>"});
  // Not bigger than 12 on both sides: nothing.
  VrennPtr small = AddFeature(nullptr, 0, 5, 5, 12, 20);
  // The height of 20 would do, but the width is not above 12, and one short side is enough to
  // refuse.
  DoGapFilling(GB, small, 5, 5, 12, 20, 0, 0, "3 5");
  EXPECT_EQ(small->SubCom, nullptr);
  DisposeVrenn(small);

  int threes = 0, fives = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    SeedRandomGenerator(seed);
    VrennPtr big = AddFeature(nullptr, 0, 1, 1, 50, 50);
    DoGapFilling(GB, big, 1, 1, 50, 50, 0, 0, "3 5");
    // Gap features hang on the container's SubCom list. The inner loop starts after g, so each
    // pair is tested once. It widens g by a tile on each side, moving the corner by -1 and the
    // size by +2.
    for (VrennPtr g = big->SubCom; g != nullptr; g = g->Next) {
      EXPECT_EQ(g->G, VG_MAPFEATURE);
      threes += g->S == 3;
      fives += g->S == 5;
      // Gap features keep a tile apart from each other.
      for (VrennPtr h = g->Next; h != nullptr; h = h->Next)
        EXPECT_FALSE(RectRectOverlap(g->Stat[1] - 1, g->Stat[2] - 1, g->Stat[3] + 2,
                                     g->Stat[4] + 2, h->Stat[1], h->Stat[2], h->Stat[3],
                                     h->Stat[4]));
    }
    DisposeVrenn(big);
  }
  EXPECT_GT(threes, 0);
  EXPECT_GT(fives, 0);
  // Both styles are listed once, so each should get about half. The counts are pooled over forty
  // seeds because one board holds too few features to judge by.
  const double share = static_cast<double>(threes) / (threes + fives);
  EXPECT_GT(share, 0.35);
  EXPECT_LT(share, 0.65);
}

TEST_F(DrawTest, IllegalCodesAreNeverWritten) {
  // 0 and 43 lie just outside the legal codes on either side, and -1 tries a negative one. Each
  // draw must leave its tile as it was.
  DrawTerrain(GB, 5, 5, 0, 0);
  DrawTerrain(GB, 6, 6, 43, 0);
  DrawTerrain(GB, 7, 7, -1, 0);
  RectFill(GB, 99, 0, 1, 1, 50, 50);
  // The wall's own terrain is 0 and is not written, but its doorway still is. That is why the last
  // check allows 19 beside the untouched 1.
  DrawWall(GB, 1, 1, 50, DW_HORIZONTAL, 0, nullptr);
  EXPECT_TRUE(AllLegal(GB));
  EXPECT_EQ(CountTerrain(GB, 1) + CountTerrain(GB, 19), 2500);
}

}  // namespace
