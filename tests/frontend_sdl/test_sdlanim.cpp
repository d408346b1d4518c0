// Combat animations on the map, the movement step's screen side and the
// title screen: frame choice and stepping of each animation, the reading of
// the attack report, the camera's closed path and the title mecha.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/rnd.h"
#include "core/model/vrenns.h"
#include "frontend/sdl/sdlmap_anim.h"
#include "frontend/upcalls.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/effects.h"
#include "rules/locale.h"
#include "tests/frontend_sdl/mapsupport.h"
#include "tests/rules/boardkit.h"
#include "tests/support/testsupport.h"

namespace {

// The allocation trace of the debug configuration would only bury the
// test output.
class Quiet : public ::testing::Test {
protected:
  // Build_Debug is a global shared with the rest of the test program, so its old value is kept
  // here and put back in TearDown.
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
  // The sheet facing is one more than the map facing, wrapped into 0 to 7. So 7 gives 8, which
  // wraps to 0, and -4 gives -3, which wraps to 5. -9 gives -8 and wraps to 0, so values below -8
  // must wrap as well.
  const Case cases[] = {{-4, 5}, {-3, 6}, {-2, 7}, {-1, 0}, {0, 1}, {1, 2},
                        {2, 3},  {3, 4},  {4, 5},  {7, 0},  {-9, 0}};
  for (const Case& c : cases) EXPECT_EQ(MapDirToScreenDir(c.d), c.screen) << c.d;
}

// Checks the rounding of a flight vector to an eighth of a turn, and the sheet frame that follows
// from it. The frame is (dir + 1) wrapped to 0 to 7, plus 1: east 0 gives 2, north-west -3 gives 6
// + 1 = 7, and north-east -1 gives 0 + 1 = 1.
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
    // Stat 1 and 2 hold the start tile, 4 and 5 the target. Starting from (20, 20) leaves room on
    // the board for the longest vector in the table, nine tiles north.
    Vrenn shot{};
    shot.S = GS_SHOT;
    shot.Stat[1] = 20;
    shot.Stat[2] = 20;
    shot.Stat[4] = static_cast<int16_t>(20 + c.dx);
    shot.Stat[5] = static_cast<int16_t>(20 + c.dy);
    ShotStep st = NextShotStep(shot, false);
    // A shot whose start is its target has no tile between the two to show a frame on, so for (0,
    // 0) only the direction is compared.
    if (c.dx != 0 || c.dy != 0) {
      EXPECT_EQ(st.Frame, c.frame) << c.dx << "," << c.dy;
    }
  }
}

// --- shots --------------------------------------------------------------------

TEST(SdlAnimShot, FliesTileByTileAndArrives) {
  // Stats 1 to 3 are the start with its altitude, 4 to 6 the target. From X 3 to X 10 is seven
  // tiles: steps 1 to 6 show X 4 to 9, and the seventh arrives without being drawn.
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
    // NextShotStep does not store the counter in the record, so the caller must write V back or
    // the shot would stay on its first tile. It is written before the arrival check, which is why
    // V ends at 7 and not at 6.
    shot.V = st.V;
    if (st.Arrived) break;
    EXPECT_EQ(st.Frame, 2);
    EXPECT_EQ(st.P.Y, 4);
    xs.push_back(st.P.X);
  }
  EXPECT_EQ(xs, (std::vector<int>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(shot.V, 7);
}

// With skipping on, a shot still shows one normal step, with a real frame, before it ends. The
// second call then reports the target itself, (30, 12), however many tiles lie between.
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

// Whatever the record holds, the playback loop must end and must not be handed a tile outside the
// board. A flight that leaves the board therefore counts as arrived, as do counters outside the
// path, within XMAX steps.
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
    // The limit of 200 keeps a shot that never arrives from hanging the test; the check on arrived
    // below then reports it.
    while (!arrived && steps < 200) {
      ShotStep st = NextShotStep(shot, false);
      shot.V = st.V;
      arrived = st.Arrived;
      if (!arrived) {
        // Points are checked only while the shot is in flight, because the final point may be a
        // target far off the board, such as X 32767.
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
  // Runs one point animation from counter 0 until it reports Finished and returns the frames it
  // showed. vs receives the counter that went into each step, not the one that came out, and sheet
  // is left at the sheet of the last step drawn. The guard of 50 bounds an animation that never
  // finishes.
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

// A parry advances its counter by 2 a step and shows half of it on the classic sheet, so counters
// 0, 2, 4, 6, 8 give frames 0 to 4.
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
  // On the point sheet each kind has its own block of ten frames, so the expected list is the
  // plain run of ten moved by the block's start: plus(20) is 20 to 29. Parry and dodge add the
  // undivided counter to their start, so they show just the even frames, 30, 32 and on to 38 for a
  // parry.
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
  // The kind and the sheet mode are printed on failure because the same kind appears twice in the
  // table with different frames.
  for (const Case& c : cases) {
    AnimSheet sheet = AnimSheet::None;
    EXPECT_EQ(Frames(c.kind, c.point_sheet, false, &sheet), c.frames) << c.kind << " " << c.point_sheet;
    EXPECT_EQ(sheet, c.sheet) << c.kind;
  }
}

TEST(SdlAnimPoint, SkippingShowsOneStep) {
  // The loop relies on the point animation kinds having consecutive values from GS_DAMAGINGHIT to
  // GS_AREAATTACK; a kind inserted between them would be tested here too.
  for (int16_t kind = GS_DAMAGINGHIT; kind <= GS_AREAATTACK; ++kind) {
    std::vector<int> f = Frames(kind, false, true);
    ASSERT_EQ(f.size(), 1u) << kind;
    // The single step shown is not the opening frame: it is frame 2, or 1 for parry and dodge,
    // whose classic frames are half the counter.
    EXPECT_EQ(f[0], (kind == GS_PARRY || kind == GS_DODGE) ? 1 : 2) << kind;
  }
}

// Kinds that are not point animations, GS_SHOT among them, must run out within ten steps and name
// no sheet, so that a bad record neither blocks the playback nor draws anything. A negative
// counter ends even a valid kind at once.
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
  // The first number is the kind and the next ones fill Stat from index 1, so 1 3 4 0 10 4 5 is a
  // shot from (3, 4, 0) to (10, 4, 5). Text after the numbers becomes the attributes of that one
  // animation.
  StoreSAtt(report, "ANIM_1_1 <1 3 4 0 10 4 5 SDL_POINTANIMATION plasma_bolt.png>");
  StoreSAtt(report, "ANIM_1_2 <4 10 4 5>");
  // Round 10 shares its first digit with round 1, so reading round 1 must match the number up to
  // its underscore and leave this line alone.
  StoreSAtt(report, "ANIM_10_1 <2 8 8 0>");
  VrennPtr list = nullptr;
  ASSERT_TRUE(ReadRoundAnimations(report, 1, list));
  ASSERT_EQ(NumSiblingVrenns(list), 2);
  EXPECT_EQ(list->S, GS_SHOT);
  // The six numbers of the line fill Stats 1 to 6. Stats 7 and 8 were not given and must read as
  // zero.
  const int want[] = {3, 4, 0, 10, 4, 5, 0, 0};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(list->Stat[i], want[i - 1]) << i;
  EXPECT_EQ(SAttValue(list->SA, "SDL_POINTANIMATION"), "plasma_bolt.png");
  EXPECT_EQ(list->Next->S, GS_PARRY);
  EXPECT_EQ(list->Next->Stat[1], 10);
  EXPECT_TRUE(SAttValue(list->Next->SA, "SDL_POINTANIMATION").empty());
  DisposeVrenn(list);
  // Played lines are marked; round 10 and the text stay.
  VrennPtr again = nullptr;
  // A second read of the same round finds nothing and leaves the caller's list nil, so there is
  // nothing to dispose.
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
  // Eight finished legs are wanted, two more than the path has, so that the wrap from leg 6 to leg
  // 1 is seen. The step limit ends the loop if the camera gets stuck.
  for (int step = 0; step < 100000 && legs.size() < 8; ++step) {
    // The phase is read before the call because AdvanceOpeningCamera moves it on in the same step
    // that reaches the end of a leg. That step must land exactly on the end point and reset Count,
    // or the next leg would start with a jump.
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
    // l % NUMLEG + 1 is the following leg, and for the last one it gives 1, so the loop back to
    // the start is checked as well.
    Point end = Leg_Points(l).B, next = Leg_Points(l % NUMLEG + 1).A;
    EXPECT_EQ(end.X, next.X);
    EXPECT_EQ(end.Y, next.Y);
  }
}

TEST_F(SdlAnimOpening, OddLegsAndBadStatesStillMoveOn) {
  OpeningCamera cam;
  cam.Phase = 9;   // out of range: back to the first leg
  cam.Count = -7;
  // The bad phase and the negative count are both put right within the call, which still moves:
  // p.X is 2, one step of two pixels from the start of leg 1.
  PixelPos p = AdvanceOpeningCamera(cam, 0, 0, 3, 1);
  EXPECT_EQ(cam.Phase, 1);
  EXPECT_EQ(p.X, 2);
  p = AdvanceOpeningCamera(cam, 0, 0, 3, 1);  // a step of 2 would pass 3
  EXPECT_EQ(p.X, 3);
  EXPECT_EQ(p.Y, 1);
  EXPECT_EQ(cam.Phase, 2);
  // On a leg whose ends coincide the camera must finish at once and not wait for a distance that
  // never grows. From the last leg that also wraps the phase to 1.
  cam.Phase = NUMLEG;
  AdvanceOpeningCamera(cam, 5, 5, 5, 5);  // a leg of no length
  EXPECT_EQ(cam.Phase, 1);
}

TEST_F(SdlAnimOpening, TablesAndFliers) {
  // Both tables count from 1, and an index outside them gives an empty string and not a
  // neighbouring entry.
  EXPECT_STREQ(FormPat(1), "btr_*");
  EXPECT_STREQ(FormPat(8), "hov_*");
  EXPECT_STREQ(FormPat(0), "");
  EXPECT_STREQ(FormPat(10), "");
  EXPECT_STREQ(ColorPat(2), "180 10 120  255 212 195 170 205 75");
  EXPECT_STREQ(ColorPat(9), "208 34 31 200 200 200 200 200 0");
  EXPECT_STREQ(ColorPat(-1), "");
  // Only the first three letters decide, in either case, as AER_x.png shows. A name shorter than
  // that, such as ge, does not fly.
  for (const char* f : {"ger_default.png", "AER_x.png", "orn_default.png", "hov_a.png", "hvf_default.png"})
    EXPECT_TRUE(OpeningFlies(f)) << f;
  for (const char* f : {"btr_default.png", "gca_default.png", "zoa_default.png", "ge", ""})
    EXPECT_FALSE(OpeningFlies(f)) << f;
}

TEST_F(SdlAnimOpening, ImageFilesIncludeTheHoverFighters) {
  testsupport::TempDir dir;
  // OpeningImageFiles looks in Image below the working directory, so the test moves into an empty
  // one and controls exactly what is found. big_terrain.png is there to be ignored, since it
  // matches none of the form patterns.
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
  // Only this tile is raised, so the altitude expected of the second mecha can come from nowhere
  // else.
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
  // The blocks left over each use two draws, file and colours, because a refused image ends the
  // block before a tile is chosen.
  for (int t = 4; t < NUMOPENINGMECHA; ++t) {
    draws.push_back(1);  // the missing file
    draws.push_back(0);
  }
  OpeningMecha out[NUMOPENINGMECHA];
  std::vector<std::string> asked;
  int n;
  {
    // The script replaces the random source only inside this block. Left() being 0 at its end
    // shows that the plan took exactly the scripted number of draws, no fewer.
    ScriptedRandom script(draws);
    // The callback stands for loading the image: it notes file and colours, then refuses
    // missing.png. Refused blocks leave no gap in out, so the aer of block 3 lands in out[2].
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
  // A walker stands at the altitude of its terrain, so Z and Ground agree on the hill. The aer
  // further down is a flier: it hangs at Z 5 while Ground stays 0, the level its shadow needs.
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
    // An empty script has no values to give; the empty Ranges() shows that none was asked for.
    ScriptedRandom script;
    EXPECT_EQ(PlanOpeningMecha(gb, nullptr, [](const std::string&, const std::string&) { return true; }, out), 0);
    EXPECT_TRUE(script.Ranges().empty());
  }
  DisposeSAtt(files);
  DisposeMap(gb);
}


// ---------------------------------------------------------------------------
// On the screen: the playback through the overlay layer, the movement step
// and the title screen, over the shipped images.

class AnimScreenTest : public sdltest::SdlMapTest {
protected:
  // The base class sets up first, then the three animation settings are saved, since they are
  // globals the tests change. FrameDelay 0 lets whole playbacks run without waiting between
  // frames.
  void SetUp() override {
    SdlMapTest::SetUp();
    saved_point_ = Enable_PointAnimation;
    saved_skip_ = SkipAnim;
    saved_delay_ = FrameDelay;
    FrameDelay = 0;
    SkipAnim = false;
  }
  void TearDown() override {
    Enable_PointAnimation = saved_point_;
    SkipAnim = saved_skip_;
    FrameDelay = saved_delay_;
    // The attack report is global too, so lines left by one test are dropped before the next can
    // play them.
    DisposeSAtt(ATTACK_History.Var());
    SdlMapTest::TearDown();
  }
  // The image entry of a tile, or nil.
  static Overlay_Description* Image(int x, int y, int z) { return OverlayAt(x, y, z, OVERLAY_IMAGE); }
  // Adds an animation to the list and fills its Stats from index 1, so {3, 4, 0} becomes tile and
  // altitude. On an empty list the new entry becomes the head, which matters because the image
  // named by an attack is read from the head.
  static VrennPtr Anim(VrennPtr& list, int16_t kind, std::initializer_list<int16_t> stats) {
    VrennPtr a = AddVrenn(list, nullptr);
    a->S = kind;
    int i = 1;
    for (int16_t s : stats) a->Stat[i++] = s;
    return a;
  }
  bool saved_point_ = false, saved_skip_ = false;
  int16_t saved_delay_ = 0;
};

TEST_F(AnimScreenTest, AShotToTheEastUsesItsFrame) {
  struct Case {
    bool point_sheet;
    const char* image;  // named by the attack; empty for none
    // A pointer to the sprite variable, not its value: the default sheet may still be nil when the
    // table is built and is loaded inside the loop.
    SensibleSpritePtr* sheet;
    int frame;
  };
  // An image name that is absent, missing on disk or not a picture ends at the default point sheet
  // with the eastward frame 2. With point sheets off, a shot is drawn from the strong hit sheet
  // with frame 1, whatever its direction.
  const Case cases[] = {
      {true, "", &Default_PointAnimation_Sprite, 2},
      {true, "no_such_bolt.png", &Default_PointAnimation_Sprite, 2},
      {true, "../GameData/messages.txt", &Default_PointAnimation_Sprite, 2},
      {false, "", &Strong_Hit_Sprite, 1},
  };
  for (const Case& c : cases) {
    Enable_PointAnimation = c.point_sheet;
    if (c.point_sheet && Default_PointAnimation_Sprite == nullptr)
      Default_PointAnimation_Sprite = ConfirmSprite("pointanimation.png", "", 64, 64);
    VrennPtr list = nullptr;
    VrennPtr shot = Anim(list, GS_SHOT, {3, 4, 0, 10, 4, 2});
    if (*c.image) SetSAtt(list->SA, std::string("SDL_POINTANIMATION <") + c.image + ">");
    // Without this the picture left by the previous case could satisfy the checks of the next one.
    ClearOverlayLayer(OVERLAY_IMAGE);
    RecenterDisplay(5, 4);
    EXPECT_TRUE(ProcessShotAnimation(nullptr, list, shot));
    // First step: one tile east of the start, a third of the way up.
    Point p = SolveLine(3, 4, 0, 10, 4, 2, 1);
    ASSERT_EQ(p.X, 4);
    Overlay_Description* e = Image(4, 4, p.Z);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Sprite, *c.sheet) << c.image;
    EXPECT_EQ(e->F, c.frame) << c.image;
    EXPECT_EQ(list->V, 1);
    DisposeVrenn(list);
  }
}

TEST_F(AnimScreenTest, ASheetWithoutTheFrameFallsBack) {
  // A named image of two frames: the shot's frame 2 is not on it.
  SDL_Surface* two = SDL_CreateRGBSurface(SDL_SWSURFACE, 128, 64, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(SDL_SaveBMP(two, "Image/two_frames.bmp"), 0);
  SDL_FreeSurface(two);
  Enable_PointAnimation = true;
  if (Default_PointAnimation_Sprite == nullptr)
    Default_PointAnimation_Sprite = ConfirmSprite("pointanimation.png", "", 64, 64);
  VrennPtr list = nullptr;
  VrennPtr shot = Anim(list, GS_SHOT, {3, 4, 0, 10, 4, 0});
  SetSAtt(list->SA, "SDL_POINTANIMATION <two_frames.bmp>");
  ProcessShotAnimation(nullptr, list, shot);
  EXPECT_EQ(Image(4, 4, 0)->Sprite, Default_PointAnimation_Sprite);
  // A point animation whose frames no point sheet has: the classic sheet.
  SensibleSpritePtr keep = Default_PointAnimation_Sprite;
  // With the default sheet gone and only two frames on the named one, frame 10 of the hit exists
  // nowhere, so the classic sheet must be used, counted from its own frame 0. The sprite is put
  // back below because it is shared with other tests.
  Default_PointAnimation_Sprite = nullptr;
  VrennPtr hit = Anim(list, GS_DAMAGINGHIT, {6, 6, 0});
  ProcessPointAnimation(nullptr, list, hit);
  EXPECT_EQ(Image(6, 6, 0)->Sprite, Strong_Hit_Sprite);
  EXPECT_EQ(Image(6, 6, 0)->F, 0);
  Default_PointAnimation_Sprite = keep;
  DisposeVrenn(list);
}

TEST_F(AnimScreenTest, ParryFramesInOrderOnTheMap) {
  Enable_PointAnimation = false;
  VrennPtr list = nullptr;
  VrennPtr parry = Anim(list, GS_PARRY, {7, 8, 9});  // altitude 9 is drawn at the top level
  std::vector<int> frames;
  // Five passes draw frames 0 to 4, and the sixth finds the parry finished, takes it off the list
  // and leaves the list nil. The check after the call must come before the overlay is read, as
  // that pass draws nothing.
  while (list != nullptr && frames.size() < 20) {
    ClearOverlayLayer(OVERLAY_IMAGE);
    ProcessPointAnimation(nullptr, list, parry);
    if (list == nullptr) break;
    Overlay_Description* e = Image(7, 8, HIALT);
    ASSERT_NE(e->Sprite, nullptr);
    EXPECT_EQ(e->Sprite, Parry_Sprite);
    EXPECT_EQ(e->Sprite->Name, "misc_parry.png");
    frames.push_back(e->F);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list, nullptr);
}

TEST_F(AnimScreenTest, PlaybackOfARoundEnds) {
  sdltest::FixtureBoard fb;
  StoreSAtt(ATTACK_History.Var(), "ANNOUNCE_0_1 <Vesk fires.>");
  // The records mix a normal shot and a parry with an unknown kind, a tile off the board and a
  // target far beyond it. The playback must get through all of them and return.
  StoreSAtt(ATTACK_History.Var(), "ANIM_0_1 <1 3 4 0 40 30 0>");
  StoreSAtt(ATTACK_History.Var(), "ANIM_0_2 <4 40 30 0 SDL_POINTANIMATION no_such.png>");
  StoreSAtt(ATTACK_History.Var(), "ANIM_0_3 <9 1 1 0>");          // unknown kind
  StoreSAtt(ATTACK_History.Var(), "ANIM_0_4 <2 -400 9000 77>");   // off the board
  StoreSAtt(ATTACK_History.Var(), "ANIM_0_5 <1 1 1 0 32767 32767 0>");
  Enable_PointAnimation = true;
  // The mouse leaves its own picture in the image layer at (5, 5), so the sweep below also proves
  // that the playback clears what was there before it.
  MouseAtTile(fb.gb, 5, 5);
  ASSERT_NE(Image(5, 5, 0)->Sprite, nullptr);
  // Set to false so that only a map drawn by the playback itself can turn it true.
  FrameDrawDone = false;
  EXPECT_TRUE(DisplayEffectAnimations(fb.gb, 0));
  EXPECT_TRUE(FrameDrawDone);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      for (int z = LOWALT; z <= HIALT; ++z) ASSERT_EQ(Image(x, y, z)->Sprite, nullptr);
  // Played once: the lines are marked and the text stays.
  EXPECT_FALSE(DisplayEffectAnimations(fb.gb, 0));
  EXPECT_EQ(NumHeadMatches("ANNOUNCE_0_", ATTACK_History), 1);
  // Played lines no longer begin with ANIM_0_, which is what stops them from being played again.
  EXPECT_EQ(NumHeadMatches("ANIM_0_", ATTACK_History), 0);
  // A round without animations: nothing found, the map still shown.
  FrameDrawDone = false;
  EXPECT_FALSE(DisplayEffectAnimations(fb.gb, 3));
  EXPECT_TRUE(FrameDrawDone);
}

TEST_F(AnimScreenTest, AnimationsMarkedForDisposalAreTakenOut) {
  VrennPtr list = nullptr;
  // The marked entry is the head, the awkward case: removing it changes the list variable itself.
  // The dodge behind it must still be stepped to its own end, leaving the list nil.
  Anim(list, GS_DAMAGINGHIT, {5, 5, 0})->G = VG_DISPOSEVRENN;
  Anim(list, GS_DODGE, {6, 6, 0});
  sdltest::FixtureBoard fb;
  ProcessAnimations(fb.gb, list);
  EXPECT_EQ(list, nullptr);
}

TEST_F(AnimScreenTest, ThePlaybackImageOutlivesTheFirstAnimation) {
  // The parry on the list's head ends after five frames; the backlash goes
  // on with the image the attack named.
  SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 448, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_EQ(SDL_SaveBMP(sheet, "Image/ion_fx.bmp"), 0);
  SDL_FreeSurface(sheet);
  Enable_PointAnimation = true;
  VrennPtr list = nullptr;
  VrennPtr parry = Anim(list, GS_PARRY, {5, 5, 0});
  VrennPtr back = Anim(list, GS_BACKLASH, {9, 9, 0});
  SetSAtt(list->SA, "SDL_POINTANIMATION <ion_fx.bmp>");
  for (int step = 0; step < 7; ++step) {
    ClearOverlayLayer(OVERLAY_IMAGE);
    // On the sixth pass the parry is removed and its pointer becomes nil, taking along the entry
    // that carried the image name. The backlash must keep using that image. Its counter runs from
    // 0 to 6 over the seven passes, so the last frame is 50 + 6 = 56.
    if (parry != nullptr) ProcessPointAnimation(nullptr, list, parry);
    ProcessPointAnimation(nullptr, list, back);
  }
  EXPECT_EQ(list, back);
  ASSERT_NE(Image(9, 9, 0)->Sprite, nullptr);
  EXPECT_EQ(Image(9, 9, 0)->Sprite->Name, "ion_fx.bmp");
  EXPECT_EQ(Image(9, 9, 0)->F, 56);
  DisposeVrenn(list);
}

TEST_F(AnimScreenTest, WalkingOffTheMapSaysLeftAndQueuesTheTrigger) {
  SetSAtt(I18N_Messages_SAtt, "ProcessMovement_Left <#1 has left the area.>");
  sdltest::FixtureBoard fb;
  VrennPtr w = boardkit::Walker(30);
  SetSAtt(w->SA, "NAME <Lancer>");
  fb.Put(w, 1, 10, 1, 4);  // on the west edge, facing west
  // PrepAction works out when the step falls due, counting from the current time. Setting the
  // clock to that MOVEETA makes ProcessMovement carry out the step in a single call.
  fb.gb->ComTime = 100;
  PrepAction(fb.gb, w, NAV_NORMSPEED);
  fb.gb->ComTime = NAttValue(w->NA, NAG_ACTION, NAS_MOVEETA);
  RecenterDisplay(1, 10);
  EXPECT_TRUE(ProcessMovement(fb.gb, w));
  EXPECT_FALSE(OnTheMap(w));
  std::vector<std::string> trig;
  for (SAttPtr t = fb.gb->Trig; t != nullptr; t = t->Next) trig.push_back(t->Info);
  EXPECT_NE(std::find(trig.begin(), trig.end(), "NU1"), trig.end());
  std::string last;
  // Console_History is a linked list with the newest line at its end, so walking it through leaves
  // the last message in last.
  for (SAttPtr s = Console_History; s != nullptr; s = s->Next) last = s->Info;
  EXPECT_EQ(last, "> " + PilotName(w) + " has left the area.");
  // Nothing for nobody.
  EXPECT_FALSE(ProcessMovement(fb.gb, nullptr));
  EXPECT_FALSE(ProcessMovement(nullptr, w));
  // The message was added only for this test; the table is emptied so that others do not see it.
  DisposeSAtt(I18N_Messages_SAtt);
}

TEST_F(AnimScreenTest, TheStepSaysWhetherTheScreenChanged) {
  // A unit moving where the player can see it, one moving unseen far
  // from the view, and one that cannot move at all.
  struct Case {
    bool seen;
    int x, y;
    bool moves;
    bool refresh;
  };
  const Case cases[] = {
      {true, 20, 20, true, true},
      {false, 45, 45, true, false},
      {true, 20, 20, false, false},
  };
  for (const Case& c : cases) {
    sdltest::FixtureBoard fb;
    VrennPtr w = boardkit::Walker(30);
    fb.Put(w, c.x, c.y, 2, 0);
    // Without its visibility entries the unit is unseen, and at (45, 45) it is also far from the
    // view at (20, 20), so the step happens without a redraw.
    if (!c.seen) StripNAtt(w, NAG_VISIBILITY);
    fb.gb->ComTime = 100;
    if (c.moves) {
      // Only a unit with a prepared action has an arrival time to reach. The third case skips this
      // and must neither move nor ask for a redraw.
      PrepAction(fb.gb, w, NAV_NORMSPEED);
      fb.gb->ComTime = NAttValue(w->NA, NAG_ACTION, NAS_MOVEETA);
    }
    RecenterDisplay(20, 20);
    EXPECT_EQ(ProcessMovement(fb.gb, w), c.refresh) << c.x << "," << c.y << " seen " << c.seen;
    // The units face east, so a step that took place shows up as a changed X. This keeps the
    // unseen case honest: no refresh, yet the unit did move.
    EXPECT_EQ(VrennCurrentLocation(w).X != c.x, c.moves) << c.x;
  }
}

// Ties the code that records an attack to the code that plays it. The round in each line comes
// from EFFECTS_Event_Order, so the shot belongs to round 0 and, after the increment, the parry and
// the backlash to round 1.
TEST_F(AnimScreenTest, TheReportsOwnRecordsPlayRoundByRound) {
  sdltest::FixtureBoard fb;
  ClearAttackHistory();
  RecordAnnouncement("Vesk fires.");
  Add_Shot_Precisely(fb.gb, 3, 4, 0, 10, 4, 5, "");
  ++EFFECTS_Event_Order;
  RecordAnnouncement("Oren parries.");
  Add_Point_Animation(10, 4, 5, GS_PARRY, "");
  Add_Point_Animation(3, 4, 0, GS_BACKLASH, "");
  VrennPtr list = nullptr;
  // Unlike ReadRoundAnimations, this read does not mark the lines, which is why round 0 can still
  // be displayed below.
  ASSERT_TRUE(ReadEffectAnimations(ATTACK_History, 0, list));
  EXPECT_EQ(list->S, GS_SHOT);
  EXPECT_EQ(list->Stat[4], 10);
  EXPECT_EQ(list->Stat[6], 5);
  DisposeVrenn(list);
  EXPECT_TRUE(DisplayEffectAnimations(fb.gb, 0));
  EXPECT_TRUE(DisplayEffectAnimations(fb.gb, 1));
  EXPECT_FALSE(DisplayEffectAnimations(fb.gb, 2));
  EXPECT_EQ(NumHeadMatches("ANIM_", ATTACK_History), 0);
  EXPECT_EQ(NumHeadMatches("ANNOUNCE_", ATTACK_History), 2);
  ClearAttackHistory();
}

// The title map of the city style, as the generator made it (one line per
// row of the board, two-digit terrain codes).
GameBoardPtr FixtureTitleMap(VrennPtr scene) {
  // The scene is handed to the board. A short file or row simply stops the filling, and the tiles
  // not reached keep what NewMap gave them.
  GameBoardPtr gb = NewMap();
  gb->Scene = scene;
  std::ifstream in(testsupport::FixturePath("sdl/title_map.txt"));
  std::string line;
  for (int y = 1; y <= YMAX && std::getline(in, line); ++y) {
    std::istringstream row(line);
    int t = 1;
    for (int x = 1; x <= XMAX && row >> t; ++x) gb->Map(x, y).Terr = static_cast<int16_t>(t);
  }
  return gb;
}

// The upcall is a plain function with no place for a result of its own, so it reports through this
// variable. -1 means that it was not called or that it got no scene.
int made_scene_stat = -1;
GameBoardPtr CheckedTitleMap(VrennPtr scene) {
  made_scene_stat = scene != nullptr && scene->G == VG_SCENE ? scene->Stat[STAT_MAPGENERATOR] : -1;
  return FixtureTitleMap(scene);
}

TEST_F(AnimScreenTest, TheOpeningMapHasItsMecha) {
  {
    // The guard puts the old upcalls back at the end of the block, so the generator set here does
    // not reach other tests.
    UpcallGuard<FrontendUpcalls> keep(FrontendUp());
    FrontendUp().OpeningMap = &CheckedTitleMap;
    // Any value other than the default, to show that PrepOpening resets the view and does not
    // merely find it right.
    OriginX = 7;
    PrepOpening();
  }
  EXPECT_EQ(made_scene_stat, 1);
  EXPECT_EQ(OriginX, DEFAULT_ORIGINX);
  EXPECT_EQ(OriginY, DEFAULT_ORIGINY);
  EXPECT_EQ(Opening_Phase, 1);
  EXPECT_EQ(Opening_Count, 0);
  int mecha = 0, fliers = 0;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      for (int z = LOWALT; z <= HIALT; ++z) {
        Overlay_Description* e = OverlayAt(x, y, z, OVERLAY_MASTER);
        // Tiles and levels without a mecha have a nil sprite in the master layer, so what remains
        // is the count of mecha placed. Level 5 is where fliers hang.
        if (e->Sprite == nullptr) continue;
        ++mecha;
        if (z == 5) ++fliers;
        EXPECT_FALSE(e->Sprite->Color.empty());
        EXPECT_GE(e->F, 0);
        EXPECT_LT(e->F, 5);
        // Its shadow lies on the ground of its tile.
        bool shadow = false;
        // The shadow may be on any level, since the ground under a mecha can be a hill, so the
        // whole column is searched.
        for (int g = LOWALT; g <= HIALT; ++g) shadow = shadow || OverlayAt(x, y, g, OVERLAY_SHADOW)->Sprite == Items_Sprite;
        EXPECT_TRUE(shadow);
      }
  EXPECT_EQ(mecha, NUMOPENINGMECHA);  // every shipped form has its image
  EXPECT_GT(fliers, 0);
  // The terrain stays although the board is gone.
  EXPECT_NE(OverlayAt(25, 25, 0, OVERLAY_TERRAIN)->Sprite, nullptr);
}

TEST_F(AnimScreenTest, NoMechaImagesGiveAnEmptyTitleMap) {
  namespace fs = std::filesystem;
  // The paths are collected first and removed afterwards, because deleting entries while a
  // directory_iterator runs leaves it unspecified what the iterator still reports.
  std::vector<fs::path> gone;
  for (const auto& e : fs::directory_iterator("Image")) {
    std::string n = e.path().filename().string();
    for (const char* p : {"btr_", "zoa_", "ghu_", "ara_", "aer_", "orn_", "ger_", "hov_", "hvf_", "gca_"})
      if (n.compare(0, 4, p) == 0) gone.push_back(e.path());
  }
  for (const fs::path& p : gone) fs::remove(p);
  // The log is emptied so that the message found below must come from this PrepOpening.
  sdltest::CapturedLog().clear();
  UpcallGuard<FrontendUpcalls> keep(FrontendUp());
  FrontendUp() = FrontendUpcalls{};  // no generator: open ground
  PrepOpening();
  bool said = false;
  for (const std::string& l : sdltest::CapturedLog()) said = said || l.find("No sprite data was found.") != std::string::npos;
  EXPECT_TRUE(said);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) ASSERT_EQ(OverlayAt(x, y, 0, OVERLAY_MASTER)->Sprite, nullptr);
  EXPECT_NE(OverlayAt(1, 1, 0, OVERLAY_TERRAIN)->Sprite, nullptr);
}

TEST_F(AnimScreenTest, TheTitleViewGlidesOnEachFrameStep) {
  {
    UpcallGuard<FrontendUpcalls> keep(FrontendUp());
    FrontendUp().OpeningMap = &FixtureTitleMap;
    PrepOpening();
  }
  Use_Alpha_Blending = true;
  // The view moves only when Animation_Phase has changed since the last redraw. Redrawing for
  // other reasons, such as a menu on top, therefore does not speed up the glide.
  RedrawOpening();  // the clock has not moved: the view stays
  EXPECT_EQ(OriginX, DEFAULT_ORIGINX);
  EXPECT_TRUE(Use_Alpha_Blending);
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < 3; ++i) {
    // The clock is moved by hand, one tick per redraw, and wraps at 6000 to stay within its range.
    Animation_Phase = static_cast<int16_t>((Animation_Phase + 1) % 6000);
    RedrawOpening();
    seen.emplace_back(OriginX, OriginY);
  }
  // Leg 1 runs from (15, 15) to (25, 15): two pixels a step along it.
  const int x0 = Zone_Map.w / 2 - RelativeX(15, 15), y0 = Zone_Map.h / 2 - RelativeY(15, 15);
  EXPECT_EQ(seen[0], std::make_pair(x0 - 2, y0 - 1));
  EXPECT_EQ(seen[2], std::make_pair(x0 - 6, y0 - 3));
  EXPECT_EQ(Opening_Count, 6);
  EXPECT_TRUE(Use_Alpha_Blending);
}

TEST_F(AnimScreenTest, OpeningScreenshot) {
  {
    UpcallGuard<FrontendUpcalls> keep(FrontendUp());
    FrontendUp().OpeningMap = &FixtureTitleMap;
    PrepOpening();
  }
  // 120 steps of two pixels move the view 240 along the first leg of 320, so the picture is taken
  // with the camera still on leg 1.
  for (int i = 0; i < 120; ++i) {
    Animation_Phase = static_cast<int16_t>((Animation_Phase + 1) % 6000);
    RedrawOpening();
  }
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AttachMenuDesc(menu, Zone_Menu1);
  AddRPGMenuItem(menu, "Start a new unit", 1, "Found a mercenary company and hire its first pilots.");
  AddRPGMenuItem(menu, "Start a campaign", 2, "One pilot, one city, a world of trouble.");
  AddRPGMenuItem(menu, "Quit", -1);
  DisplayMenu(menu, RedrawOpening);
  QMFlip();
  // The menu can go before the pixels are read, because what it drew stays on Game_Screen.
  DisposeRPGMenu(menu);
  // The map zone shows pictures, not the black of an empty zone.
  int lit = 0;
  // Every seventh pixel each way is enough: a zone of 550 by 470 gives 79 * 68 = 5372 samples, of
  // which more than 1000 must not be black.
  for (int y = Zone_Map.y; y < Zone_Map.y + Zone_Map.h; y += 7)
    for (int x = Zone_Map.x; x < Zone_Map.x + Zone_Map.w; x += 7) {
      sdltest::RGBA c = sdltest::ColourAt(Game_Screen, x, y);
      if (c.r + c.g + c.b > 0) ++lit;
    }
  EXPECT_GT(lit, 1000);
  if (const char* out = std::getenv("ZORVA_SCREENSHOT_DIR"))
    SDL_SaveBMP(Game_Screen, (std::string(out) + "/opening.bmp").c_str());
}

}  // namespace
