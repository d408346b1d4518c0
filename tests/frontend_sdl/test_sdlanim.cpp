// Combat animations on the map, the movement step's screen side and the
// title screen: frame choice and stepping of each animation, the reading of
// the attack report, the camera's closed path and the title mecha.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/program.h"
#include "core/base/rnd.h"
#include "core/model/vrenns.h"
#include "frontend/sdl/sdlmap_anim.h"
#include "rules/locale.h"
#include "tests/support/testsupport.h"

namespace {

// The allocation trace of the debug configuration would only bury the
// test output.
class Quiet : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Build_Debug;
    Build_Debug = false;
  }
  void TearDown() override { Build_Debug = saved_; }
  bool saved_ = false;
};
using SdlAnimReport = Quiet;
using SdlAnimOpening = Quiet;

// --- frames -----------------------------------------------------------------

TEST(SdlAnimFrames, MapFacingToSheetFacing) {
  struct Case {
    int d, screen;
  };
  const Case cases[] = {{-4, 5}, {-3, 6}, {-2, 7}, {-1, 0}, {0, 1}, {1, 2},
                        {2, 3},  {3, 4},  {4, 5},  {7, 0},  {-9, 0}};
  for (const Case& c : cases) EXPECT_EQ(MapDirToScreenDir(c.d), c.screen) << c.d;
}

TEST(SdlAnimFrames, ShotFrameByDirection) {
  struct Case {
    int dx, dy, dir, frame;
  };
  // Map Y grows to the south, so (0, 1) is a quarter turn clockwise.
  const Case cases[] = {
      {7, 0, 0, 2},    // east
      {5, 5, 1, 3},    // south-east
      {0, 3, 2, 4},    // south
      {-2, 2, 3, 5},   // south-west
      {-6, 0, 4, 6},   // west
      {-1, -1, -3, 7}, // north-west
      {0, -9, -2, 8},  // north
      {4, -4, -1, 1},  // north-east
      {3, 1, 0, 2},    // 18 degrees (0.41 of an eighth): still east
      {2, 1, 1, 3},    // 27 degrees (0.59 of an eighth): south-east
      {0, 0, 0, 2},    // no flight at all: east
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShotDirection(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
    Vrenn shot{};
    shot.S = GS_SHOT;
    shot.Stat[1] = 20;
    shot.Stat[2] = 20;
    shot.Stat[4] = static_cast<int16_t>(20 + c.dx);
    shot.Stat[5] = static_cast<int16_t>(20 + c.dy);
    ShotStep st = NextShotStep(shot, false);
    if (c.dx != 0 || c.dy != 0) {
      EXPECT_EQ(st.Frame, c.frame) << c.dx << "," << c.dy;
    }
  }
}

// --- shots --------------------------------------------------------------------

TEST(SdlAnimShot, FliesTileByTileAndArrives) {
  Vrenn shot{};
  shot.S = GS_SHOT;
  shot.Stat[1] = 3;
  shot.Stat[2] = 4;
  shot.Stat[3] = 0;
  shot.Stat[4] = 10;
  shot.Stat[5] = 4;
  shot.Stat[6] = 5;
  std::vector<int> xs;
  for (int guard = 0; guard < 100; ++guard) {
    ShotStep st = NextShotStep(shot, false);
    shot.V = st.V;
    if (st.Arrived) break;
    EXPECT_EQ(st.Frame, 2);
    EXPECT_EQ(st.P.Y, 4);
    xs.push_back(st.P.X);
  }
  EXPECT_EQ(xs, (std::vector<int>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(shot.V, 7);
}

TEST(SdlAnimShot, SkippingJumpsToTheEndOnTheSecondStep) {
  Vrenn shot{};
  shot.S = GS_SHOT;
  shot.Stat[1] = 1;
  shot.Stat[2] = 1;
  shot.Stat[4] = 30;
  shot.Stat[5] = 12;
  ShotStep first = NextShotStep(shot, true);
  EXPECT_FALSE(first.Arrived);
  EXPECT_EQ(first.V, 1);
  EXPECT_NE(first.Frame, 0);
  shot.V = first.V;
  ShotStep second = NextShotStep(shot, true);
  EXPECT_TRUE(second.Arrived);
  EXPECT_EQ(second.P.X, 30);
  EXPECT_EQ(second.P.Y, 12);
}

TEST(SdlAnimShot, DamagedRecordsStillArrive) {
  struct Case {
    int16_t x0, y0, x1, y1, v;
  };
  const Case cases[] = {
      {1, 1, 32767, 4, 0},           // far off the board
      {-32768, -32768, 32767, 32767, 0},
      {5, 5, 5, 5, 0},               // no flight
      {5, 5, 9, 5, 32000},           // counter already past the end
      {5, 5, 9, 5, -200},            // counter below its start
  };
  for (const Case& c : cases) {
    Vrenn shot{};
    shot.S = GS_SHOT;
    shot.Stat[1] = c.x0;
    shot.Stat[2] = c.y0;
    shot.Stat[4] = c.x1;
    shot.Stat[5] = c.y1;
    shot.V = c.v;
    int steps = 0;
    bool arrived = false;
    while (!arrived && steps < 200) {
      ShotStep st = NextShotStep(shot, false);
      shot.V = st.V;
      arrived = st.Arrived;
      if (!arrived) {
        EXPECT_TRUE(OnTheMap(st.P.X, st.P.Y));
      }
      ++steps;
    }
    EXPECT_TRUE(arrived) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_LE(steps, XMAX);
  }
}

// --- point animations -----------------------------------------------------------

std::vector<int> Frames(int16_t kind, bool point_sheet, bool skip, AnimSheet* sheet = nullptr,
                        std::vector<int>* vs = nullptr) {
  std::vector<int> frames;
  int16_t v = 0;
  for (int guard = 0; guard < 50; ++guard) {
    PointStep st = NextPointStep(kind, v, point_sheet, skip);
    if (st.Finished) break;
    if (sheet) *sheet = st.Sheet;
    if (vs) vs->push_back(v);
    frames.push_back(st.Frame);
    v = st.V;
  }
  return frames;
}

TEST(SdlAnimPoint, ParryFramesInOrder) {
  AnimSheet sheet = AnimSheet::None;
  std::vector<int> vs;
  EXPECT_EQ(Frames(GS_PARRY, false, false, &sheet, &vs), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(sheet, AnimSheet::Parry);
  EXPECT_EQ(vs, (std::vector<int>{0, 2, 4, 6, 8}));
  // The step at 10 removes it.
  EXPECT_TRUE(NextPointStep(GS_PARRY, 10, false, false).Finished);
}

TEST(SdlAnimPoint, FramesOfEveryKind) {
  struct Case {
    int16_t kind;
    bool point_sheet;
    AnimSheet sheet;
    std::vector<int> frames;
  };
  const std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  auto plus = [&](int k) {
    std::vector<int> f;
    for (int x : ten) f.push_back(x + k);
    return f;
  };
  const Case cases[] = {
      {GS_DAMAGINGHIT, false, AnimSheet::StrongHit, ten},
      {GS_ARMORDEFHIT, false, AnimSheet::WeakHit, ten},
      {GS_DODGE, false, AnimSheet::Miss, {0, 1, 2, 3, 4}},
      {GS_BACKLASH, false, AnimSheet::StrongHit, ten},
      {GS_AREAATTACK, false, AnimSheet::StrongHit, ten},
      {GS_DAMAGINGHIT, true, AnimSheet::PointAnimation, plus(10)},
      {GS_ARMORDEFHIT, true, AnimSheet::PointAnimation, plus(20)},
      {GS_PARRY, true, AnimSheet::PointAnimation, {30, 32, 34, 36, 38}},
      {GS_DODGE, true, AnimSheet::PointAnimation, {40, 42, 44, 46, 48}},
      {GS_BACKLASH, true, AnimSheet::PointAnimation, plus(50)},
      {GS_AREAATTACK, true, AnimSheet::PointAnimation, plus(60)},
  };
  for (const Case& c : cases) {
    AnimSheet sheet = AnimSheet::None;
    EXPECT_EQ(Frames(c.kind, c.point_sheet, false, &sheet), c.frames) << c.kind << " " << c.point_sheet;
    EXPECT_EQ(sheet, c.sheet) << c.kind;
  }
}

TEST(SdlAnimPoint, SkippingShowsOneStep) {
  for (int16_t kind = GS_DAMAGINGHIT; kind <= GS_AREAATTACK; ++kind) {
    std::vector<int> f = Frames(kind, false, true);
    ASSERT_EQ(f.size(), 1u) << kind;
    EXPECT_EQ(f[0], (kind == GS_PARRY || kind == GS_DODGE) ? 1 : 2) << kind;
  }
}

TEST(SdlAnimPoint, EveryKindEnds) {
  for (int16_t kind : {int16_t(-5), int16_t(0), GS_SHOT, int16_t(8), int16_t(300)}) {
    std::vector<int> f = Frames(kind, true, false);
    EXPECT_LE(f.size(), 10u);
    EXPECT_EQ(NextPointStep(kind, 0, true, false).Sheet, AnimSheet::None) << kind;
  }
  EXPECT_TRUE(NextPointStep(GS_DAMAGINGHIT, -3, false, false).Finished);
}

// --- the attack report -------------------------------------------------------

TEST_F(SdlAnimReport, ReadsARoundOnceWithItsImage) {
  SAttPtr report = nullptr;
  StoreSAtt(report, "ANNOUNCE_1_1 <Vesk fires.>");
  StoreSAtt(report, "ANIM_1_1 <1 3 4 0 10 4 5 SDL_POINTANIMATION plasma_bolt.png>");
  StoreSAtt(report, "ANIM_1_2 <4 10 4 5>");
  StoreSAtt(report, "ANIM_10_1 <2 8 8 0>");
  VrennPtr list = nullptr;
  ASSERT_TRUE(ReadRoundAnimations(report, 1, list));
  ASSERT_EQ(NumSiblingVrenns(list), 2);
  EXPECT_EQ(list->S, GS_SHOT);
  const int want[] = {3, 4, 0, 10, 4, 5, 0, 0};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(list->Stat[i], want[i - 1]) << i;
  EXPECT_EQ(SAttValue(list->SA, "SDL_POINTANIMATION"), "plasma_bolt.png");
  EXPECT_EQ(list->Next->S, GS_PARRY);
  EXPECT_EQ(list->Next->Stat[1], 10);
  EXPECT_TRUE(SAttValue(list->Next->SA, "SDL_POINTANIMATION").empty());
  DisposeVrenn(list);
  // Played lines are marked; round 10 and the text stay.
  VrennPtr again = nullptr;
  EXPECT_FALSE(ReadRoundAnimations(report, 1, again));
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(report->Info, "ANNOUNCE_1_1 <Vesk fires.>");
  ASSERT_TRUE(ReadRoundAnimations(report, 10, again));
  EXPECT_EQ(again->S, GS_DAMAGINGHIT);
  DisposeVrenn(again);
  DisposeSAtt(report);
}

// --- the title screen ------------------------------------------------------------

TEST_F(SdlAnimOpening, CameraPathIsClosed) {
  OpeningCamera cam;
  // Origins of the two ends of every leg, as a 550 x 470 map zone centres them.
  auto origin = [](Point p) {
    return PixelPos{275 - ((p.X - 1) * 32 - (p.Y - 1) * 32), 235 - ((p.X - 1) * 16 + (p.Y - 1) * 16)};
  };
  std::vector<int> legs;
  PixelPos last;
  for (int step = 0; step < 100000 && legs.size() < 8; ++step) {
    int phase = cam.Phase;
    LegEnds e = Leg_Points(phase);
    PixelPos a = origin(e.A), b = origin(e.B);
    last = AdvanceOpeningCamera(cam, a.X, a.Y, b.X, b.Y);
    if (cam.Phase != phase) {
      legs.push_back(phase);
      EXPECT_EQ(last.X, b.X);
      EXPECT_EQ(last.Y, b.Y);
      EXPECT_EQ(cam.Count, 0);
    }
  }
  EXPECT_EQ(legs, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2}));
  // Each leg ends where the next begins.
  for (int l = 1; l <= NUMLEG; ++l) {
    Point end = Leg_Points(l).B, next = Leg_Points(l % NUMLEG + 1).A;
    EXPECT_EQ(end.X, next.X);
    EXPECT_EQ(end.Y, next.Y);
  }
}

TEST_F(SdlAnimOpening, OddLegsAndBadStatesStillMoveOn) {
  OpeningCamera cam;
  cam.Phase = 9;   // out of range: back to the first leg
  cam.Count = -7;
  PixelPos p = AdvanceOpeningCamera(cam, 0, 0, 3, 1);
  EXPECT_EQ(cam.Phase, 1);
  EXPECT_EQ(p.X, 2);
  p = AdvanceOpeningCamera(cam, 0, 0, 3, 1);  // a step of 2 would pass 3
  EXPECT_EQ(p.X, 3);
  EXPECT_EQ(p.Y, 1);
  EXPECT_EQ(cam.Phase, 2);
  cam.Phase = NUMLEG;
  AdvanceOpeningCamera(cam, 5, 5, 5, 5);  // a leg of no length
  EXPECT_EQ(cam.Phase, 1);
}

TEST_F(SdlAnimOpening, TablesAndFliers) {
  EXPECT_STREQ(FormPat(1), "btr_*");
  EXPECT_STREQ(FormPat(8), "hov_*");
  EXPECT_STREQ(FormPat(0), "");
  EXPECT_STREQ(FormPat(10), "");
  EXPECT_STREQ(ColorPat(2), "180 10 120  255 212 195 170 205 75");
  EXPECT_STREQ(ColorPat(9), "208 34 31 200 200 200 200 200 0");
  EXPECT_STREQ(ColorPat(-1), "");
  for (const char* f : {"ger_default.png", "AER_x.png", "orn_default.png", "hov_a.png", "hvf_default.png"})
    EXPECT_TRUE(OpeningFlies(f)) << f;
  for (const char* f : {"btr_default.png", "gca_default.png", "zoa_default.png", "ge", ""})
    EXPECT_FALSE(OpeningFlies(f)) << f;
}

TEST_F(SdlAnimOpening, ImageFilesIncludeTheHoverFighters) {
  testsupport::TempDir dir;
  dir.ChangeInto();
  std::filesystem::create_directory("Image");
  for (const char* f : {"btr_default.png", "hvf_default.png", "gca_default.png", "big_terrain.png"})
    std::filesystem::copy_file(testsupport::DataPath(std::string("Image/") + f), std::string("Image/") + f);
  SAttPtr files = OpeningImageFiles();
  std::vector<std::string> names;
  for (SAttPtr s = files; s != nullptr; s = s->Next) names.push_back(s->Info);
  EXPECT_EQ(names, (std::vector<std::string>{"btr_default.png", "gca_default.png", "hvf_default.png"}));
  DisposeSAtt(files);
}

TEST_F(SdlAnimOpening, MechaStandOneInEachBlock) {
  GameBoardPtr gb = NewMap();
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Terr = 1;
  gb->Map(14, 3).Terr = 10;  // a hill under the second mecha
  SAttPtr files = nullptr;
  StoreSAtt(files, "btr_default.png");
  StoreSAtt(files, "missing.png");
  StoreSAtt(files, "aer_default.png");
  std::vector<int32_t> draws;
  // Block 0: btr, colours 1, tile (3, 7), frame 4. Block 1: btr, colours 9,
  // tile (14, 3), frame 0. Block 2: the missing file, nothing more drawn.
  // Block 3: aer, colours 5, tile (40, 10), frame 2.
  draws = {0, 0, 2, 6, 4, 0, 8, 3, 2, 0, 1, 2, 2, 4, 9, 9, 2};
  for (int t = 4; t < NUMOPENINGMECHA; ++t) {
    draws.push_back(1);  // the missing file
    draws.push_back(0);
  }
  OpeningMecha out[NUMOPENINGMECHA];
  std::vector<std::string> asked;
  int n;
  {
    ScriptedRandom script(draws);
    n = PlanOpeningMecha(gb, files, [&](const std::string& f, const std::string& c) {
      asked.push_back(f + "|" + c);
      return f != "missing.png";
    }, out);
    EXPECT_EQ(script.Left(), 0u);
  }
  ASSERT_EQ(n, 3);
  EXPECT_EQ(asked[0], "btr_default.png|66 121 179 255 212 195 205 25 0");
  EXPECT_EQ(asked[2], "missing.png|66 121 119 255 212 195 0 205 0");
  EXPECT_EQ(out[0].File, "btr_default.png");
  EXPECT_EQ(out[0].X, 3);
  EXPECT_EQ(out[0].Y, 7);
  EXPECT_EQ(out[0].Frame, 4);
  EXPECT_EQ(out[0].Z, 0);
  EXPECT_EQ(out[1].X, 14);
  EXPECT_EQ(out[1].Y, 3);
  EXPECT_EQ(out[1].Z, TerrMan(10).Altitude);
  EXPECT_EQ(out[1].Ground, TerrMan(10).Altitude);
  EXPECT_EQ(out[1].Colors, ColorPat(9));
  EXPECT_EQ(out[2].File, "aer_default.png");
  EXPECT_EQ(out[2].X, 40);
  EXPECT_EQ(out[2].Y, 10);
  EXPECT_EQ(out[2].Z, 5);
  EXPECT_EQ(out[2].Ground, 0);
  EXPECT_EQ(out[2].Frame, 2);
  // No images: nothing planned, nothing drawn.
  {
    ScriptedRandom script;
    EXPECT_EQ(PlanOpeningMecha(gb, nullptr, [](const std::string&, const std::string&) { return true; }, out), 0);
    EXPECT_TRUE(script.Ranges().empty());
  }
  DisposeSAtt(files);
  DisposeMap(gb);
}

}  // namespace
