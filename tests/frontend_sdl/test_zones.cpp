// Screen layouts and the start-up checks of the window.
#include <gtest/gtest.h>

#include "frontend/sdl/sdlgfx_internal.h"
#include "platform/console.h"
#include "tests/frontend_sdl/sdlsupport.h"

namespace {

struct Z {
  int x, y, w, h;
};

::testing::AssertionResult Is(const TSDL_Rect& r, Z z) {
  if (r.x == z.x && r.y == z.y && r.w == z.w && r.h == z.h) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h
                                       << ")";
}

class ZoneTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetUI4QMDefaults();
    ResetZonesToDefault();
  }
  void TearDown() override {
    ResetUI4QMDefaults();
    ResetZonesToDefault();
  }
};

// Both layouts in full: the standard one the program starts with and the
// small one of SDL_MINI.
TEST_F(ZoneTest, StandardAndSmallLayouts) {
  const Z standard[NUM_ZONES] = {
      {10, 10, 550, 470},  {570, 460, 220, 20},  {570, 10, 220, 150},  {570, 170, 220, 280},
      {570, 170, 220, 130}, {570, 310, 220, 140}, {10, 490, 780, 100},  {20, 10, 200, 400},
      {240, 10, 200, 400}, {570, 190, 220, 370}, {570, 570, 220, 20},  {10, 490, 550, 100},
      {570, 10, 220, 170}, {35, 58, 395, 40},    {35, 148, 395, 110},  {435, 58, 100, 199},
      {35, 103, 395, 40},  {35, 263, 500, 120},  {30, 53, 510, 335},   {50, 50, 380, 100},
      {50, 160, 380, 245}, {40, 40, 400, 375},   {100, 115, 370, 280}, {110, 335, 350, 50},
      {500, 190, 130, 170}, {50, 155, 380, 245}, {10, 10, 780, 550},   {10, 560, 780, 30},
      {110, 125, 350, 200}, {110, 335, 350, 50}};
  const Z small[NUM_ZONES] = {
      {10, 10, 430, 370},  {450, 360, 180, 20},  {450, 10, 180, 150},  {450, 170, 180, 180},
      {450, 170, 180, 100}, {450, 280, 180, 70}, {10, 390, 620, 80},   {20, 10, 200, 400},
      {240, 10, 200, 400}, {450, 190, 180, 250}, {450, 450, 180, 20},  {10, 390, 430, 80},
      {450, 10, 180, 170}, {25, 48, 295, 30},    {25, 118, 295, 90},   {325, 48, 100, 160},
      {25, 83, 295, 30},   {25, 218, 400, 115},  {20, 43, 410, 295},   {50, 50, 280, 75},
      {50, 135, 280, 180}, {40, 40, 300, 285},   {100, 115, 250, 280}, {110, 335, 230, 50},
      {500, 190, 130, 170}, {50, 155, 380, 245}, {10, 10, 620, 430},   {10, 440, 620, 30},
      {110, 125, 230, 200}, {110, 335, 230, 50}};

  Preset_Size();
  EXPECT_EQ(ScreenWidth, 800);
  EXPECT_EQ(ScreenHeight, 600);
  for (int i = 0; i < NUM_ZONES; ++i) EXPECT_TRUE(Is(*Zone_Table[i].zone, standard[i])) << Zone_Table[i].name;

  SDL_Mini = true;
  Preset_Size();
  EXPECT_EQ(ScreenWidth, 640);
  EXPECT_EQ(ScreenHeight, 480);
  EXPECT_EQ(Right_Column_Width, 180);
  EXPECT_EQ(Dialog_Area_Height, 90);
  for (int i = 0; i < NUM_ZONES; ++i) EXPECT_TRUE(Is(*Zone_Table[i].zone, small[i])) << Zone_Table[i].name;
}

// A configured size scales every zone from the preset layout, rounding
// down; with SDL_MINI the base is 640 x 480.
TEST_F(ZoneTest, ConfiguredSizeScalesFromThePreset) {
  ScreenSize_Width = 1024;
  ScreenSize_Height = 768;
  Preset_Size();
  EXPECT_EQ(ScreenWidth, 1024);
  EXPECT_EQ(ScreenHeight, 768);
  EXPECT_TRUE(Is(Zone_Map, {12, 12, 704, 601}));
  EXPECT_TRUE(Is(Zone_Dialog, {12, 627, 998, 128}));
  EXPECT_TRUE(Is(Zone_Menu, {729, 217, 281, 358}));
  EXPECT_TRUE(Is(Zone_Clock, {729, 588, 281, 25}));
  EXPECT_TRUE(Is(Zone_MoreText, {12, 12, 998, 704}));

  ResetZonesToDefault();
  SDL_Mini = true;
  Preset_Size();
  EXPECT_EQ(ScreenWidth, 1024);
  EXPECT_TRUE(Is(Zone_Map, {16, 16, 688, 592}));
  EXPECT_TRUE(Is(Zone_Dialog, {16, 624, 992, 128}));
}

TEST_F(ZoneTest, ZoneIdsNameTheirRectangles) {
  EXPECT_TRUE(Is(ZoneRect(ZONE_MENU), {570, 170, 220, 280}));
  EXPECT_TRUE(Is(ZoneRect(ZONE_DIALOG), {10, 490, 780, 100}));
  EXPECT_TRUE(Is(ZoneRect(ZONE_MEMOTEXT), {110, 125, 350, 200}));
  EXPECT_TRUE(Is(ZoneRect(ZONE_MORETEXT), {10, 10, 780, 550}));
  EXPECT_TRUE(Is(ZoneRect(ZONE_INTERACTPHOTO), {435, 58, 100, 199}));
}

// Without a usable font the program stops with the message players see
// and exit code 1, before the message file is looked at.
TEST(SdlStartup, NoFontsStopsWithMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempDir dir;
  dir.ChangeInto();
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ResetUI4QMDefaults();
        Build_Debug = false;
        Program_Kind = ProgramKind::Graphical;
        for (int i = 1; i <= MAXFONTSEARCHNAMENUM; ++i) {
          FontSearchName_Big[i].FontFile = i == 3 ? "" : "NoSuchFont.ttf";
          FontSearchName_Small[i].FontFile = "NoSuchFont.ttf";
        }
        SetSystemFontDirs({});
        InitSdlgfx();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "No fonts were found\\.");
}

// With fonts but no message file: the other start-up message.
TEST(SdlStartup, MissingMessageFileStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testsupport::TempDir dir;
  dir.ChangeInto();
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ResetUI4QMDefaults();
        Build_Debug = false;
        Program_Kind = ProgramKind::Graphical;
        InitSdlgfx();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "Standard_Message_File was not found\\.");
}

// The headless driver offers 8 bits; the screen is made 32-bit so that
// recolouring and alpha work. Fonts come from the system's directories.
using WindowTest = sdltest::SdlTest;

TEST_F(WindowTest, WindowIsTrueColourAndHasFonts) {
  ASSERT_NE(Actual_Screen, nullptr);
  ASSERT_NE(Game_Screen, nullptr);
  EXPECT_GE(Game_Screen->format->BitsPerPixel, 16);
  EXPECT_EQ(Game_Screen->w, 800);
  EXPECT_EQ(Game_Screen->h, 600);
  EXPECT_NE(Game_Font, nullptr);
  EXPECT_NE(Info_Font, nullptr);
  EXPECT_NE(Cursor_Sprite, nullptr);  // cached even though "cursor.png" is missing
  EXPECT_EQ(Cursor_Sprite->Img, nullptr);
}

// Errors while the window is open go to the box; on the headless driver,
// where nobody could answer it, to standard error.
TEST_F(WindowTest, ErrorBoxOnTheHeadlessDriver) {
  ASSERT_EQ(plat::GetErrorBoxProc(), &SdlErrorBox);
  ::testing::internal::CaptureStderr();
  plat::ShowErrorBox("ERROR", "The reactor is offline.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "The reactor is offline.\n");
  DoneSdlgfx();
  EXPECT_EQ(plat::GetErrorBoxProc(), nullptr);
  InitSdlgfx();
}

// The search tries every candidate in every listed directory, in order,
// and never tries a candidate without a file name.
TEST_F(WindowTest, FontSearchOrder) {
  Build_Debug = true;  // the debug configuration logs every attempt
  FontSearchName_Big[1].FontFile = "";
  FontSearchName_Big[2].FontFile = "First.ttf";
  ::testing::internal::CaptureStdout();
  TTF_Font* f = SearchAndOpenFont(FontSearchName_Big, 12);
  std::string log = ::testing::internal::GetCapturedStdout();
  Build_Debug = false;
  ASSERT_NE(f, nullptr);
  TTF_CloseFont(f);
  EXPECT_EQ(log.find("[Name:0;"), std::string::npos);
  EXPECT_EQ(log.find("[Name:1;Dir:1]=First.ttf\n[Name:1;Dir:2]=Image\\First.ttf\n"), 0u) << log;
  EXPECT_NE(log.find("[Name:5;Dir:6]="), std::string::npos);
  EXPECT_NE(log.find("]=/"), std::string::npos);  // found in the system's directories
}

// Borders leave one-pixel frame lines between the cleared zones.
TEST_F(WindowTest, CombatBorderFramesTheZones) {
  SetupCombatDisplay();
  const Uint32 blue = MapColor(Game_Screen, BorderBlue);
  const Uint32 black = MapColor(Game_Screen, StdBlack);
  EXPECT_EQ(sdltest::PixelAt(Game_Screen, 0, 0), blue);
  EXPECT_EQ(sdltest::PixelAt(Game_Screen, Zone_Map.x, Zone_Map.y), black);
  EXPECT_EQ(sdltest::PixelAt(Game_Screen, Zone_Map.x - 1, Zone_Map.y - 1), black);
  EXPECT_EQ(sdltest::PixelAt(Game_Screen, Zone_Map.x - 2, Zone_Map.y - 2), blue);
  EXPECT_EQ(sdltest::PixelAt(Game_Screen, Zone_Map.x + Zone_Map.w + 3, Zone_Map.y + 5), blue);
}

}  // namespace
