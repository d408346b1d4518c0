// Screen layouts and the start-up checks of the window.
#include <gtest/gtest.h>

#include <vector>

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

Z Of(const TSDL_Rect& r) { return Z{r.x, r.y, r.w, r.h}; }

::testing::AssertionResult Inside(const TSDL_Rect& inner, const TSDL_Rect& outer) {
  if (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
      inner.y + inner.h <= outer.y + outer.h)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << inner.x << ", " << inner.y << ", " << inner.w << ", " << inner.h
                                       << ") is not inside (" << outer.x << ", " << outer.y << ", " << outer.w
                                       << ", " << outer.h << ")";
}

// What every layout obeys, read from the screen size, the width of the right
// column and the height of the dialog area: the map fills the top left, the
// side zones stand in the right column, the dialog console runs along the
// bottom, and the boxes of the conversation, inventory and memo screens nest
// inside their frames.
void ExpectLayoutRules(const char* layout) {
  SCOPED_TRACE(layout);
  const int W = ScreenWidth, H = ScreenHeight, RC = Right_Column_Width, DA = Dialog_Area_Height;
  const int col = W - RC - 10;
  EXPECT_TRUE(Is(Zone_Map, {10, 10, W - RC - 30, H - DA - 20}));
  EXPECT_TRUE(Is(Zone_Dialog, {10, H - DA, W - 20, DA - 10}));
  EXPECT_TRUE(Is(Zone_CharGenDesc, {10, H - DA, Zone_Map.w, DA - 10}));
  EXPECT_TRUE(Is(Zone_Info, {col, 10, RC, 150}));
  EXPECT_TRUE(Is(Zone_CharGenPrompt, {col, 10, RC, 170}));
  EXPECT_TRUE(Is(Zone_Clock, {col, Zone_Map.y + Zone_Map.h - 20, RC, 20}));
  EXPECT_TRUE(Is(Zone_Menu, {col, 170, RC, Zone_Clock.y - 10 - 170}));
  // The side menu splits into two halves with a gap of 10 between them.
  EXPECT_TRUE(Is(Zone_Menu1, {col, Zone_Menu.y, RC, Zone_Menu1.h}));
  EXPECT_TRUE(Is(Zone_Menu2, {col, Zone_Menu1.y + Zone_Menu1.h + 10, RC, Zone_Menu.h - Zone_Menu1.h - 10}));
  EXPECT_GT(Zone_Menu1.h, 0);
  EXPECT_GT(Zone_Menu2.h, 0);
  EXPECT_TRUE(Is(Zone_CharGenMenu, {col, 190, RC, H - 230}));
  EXPECT_TRUE(Is(Zone_CharGenCaption, {col, H - 30, RC, 20}));
  EXPECT_TRUE(Is(Zone_MoreText, {10, 10, W - 20, H - 50}));
  EXPECT_TRUE(Is(Zone_MorePrompt, {10, H - 40, W - 20, 30}));

  // The conversation box: a header, an information line and the text, one
  // under the other with gaps of 5, the portrait beside them.
  const TSDL_Rect& total = Zone_InteractTotal;
  EXPECT_TRUE(Inside(total, Zone_Map));
  EXPECT_EQ(Zone_InteractStatus.x, total.x + 5);
  EXPECT_EQ(Zone_InteractStatus.y, total.y + 5);
  EXPECT_EQ(Zone_InteractInfo.y, Zone_InteractStatus.y + Zone_InteractStatus.h + 5);
  EXPECT_EQ(Zone_InteractMsg.y, Zone_InteractInfo.y + Zone_InteractInfo.h + 5);
  EXPECT_EQ(Zone_InteractPhoto.x, Zone_InteractStatus.x + Zone_InteractStatus.w + 5);
  EXPECT_EQ(Zone_InteractPhoto.y, Zone_InteractStatus.y);
  EXPECT_EQ(Zone_InteractStatus.w + Zone_InteractPhoto.w + 15, total.w);
  for (const TSDL_Rect* r : {&Zone_InteractStatus, &Zone_InteractInfo, &Zone_InteractMsg, &Zone_InteractPhoto,
                             &Zone_InteractMenu})
    EXPECT_TRUE(Inside(*r, total));
  EXPECT_TRUE(Inside(Zone_EqpMenu, Zone_SuperBP));
  EXPECT_TRUE(Inside(Zone_InvMenu, Zone_SuperBP));
  EXPECT_LE(Zone_EqpMenu.y + Zone_EqpMenu.h, Zone_InvMenu.y);
  EXPECT_TRUE(Inside(Zone_MemoText, Zone_YesNoTotal));
  EXPECT_TRUE(Inside(Zone_MemoMenu, Zone_YesNoTotal));
  EXPECT_TRUE(Is(Zone_YesNoMenu, Of(Zone_MemoMenu)));
  EXPECT_LE(Zone_MemoText.y + Zone_MemoText.h, Zone_MemoMenu.y);

  const TSDL_Rect screen{0, 0, static_cast<Uint16>(W), static_cast<Uint16>(H)};
  for (const ZoneEntry& e : Zone_Table) EXPECT_TRUE(Inside(*e.zone, screen)) << e.name;
}

// The standard layout the program starts with and the small one of
// SDL_MINI follow the same rules; the team HQ lists and the equipment check
// keep their places in both.
TEST_F(ZoneTest, StandardAndSmallLayouts) {
  Preset_Size();
  EXPECT_EQ(ScreenWidth, 800);
  EXPECT_EQ(ScreenHeight, 600);
  EXPECT_EQ(Right_Column_Width, 220);
  EXPECT_EQ(Dialog_Area_Height, 110);
  ExpectLayoutRules("standard");
  std::vector<Z> standard;
  for (const ZoneEntry& e : Zone_Table) standard.push_back(Of(*e.zone));

  SDL_Mini = true;
  Preset_Size();
  EXPECT_EQ(ScreenWidth, 640);
  EXPECT_EQ(ScreenHeight, 480);
  EXPECT_EQ(Right_Column_Width, 180);
  EXPECT_EQ(Dialog_Area_Height, 90);
  ExpectLayoutRules("small");
  // The worked figures of the small layout.
  EXPECT_EQ(Zone_Info.x, 450);
  EXPECT_EQ(Zone_Map.w, 430);
  EXPECT_EQ(Zone_Dialog.y, 390);
  for (const TSDL_Rect* r : {&Zone_HQPilots, &Zone_HQMecha, &Zone_UsagePrompt, &Zone_UsageMenu}) {
    for (int i = 0; i < NUM_ZONES; ++i) {
      if (Zone_Table[i].zone == r) {
        EXPECT_TRUE(Is(*r, standard[static_cast<std::size_t>(i)])) << Zone_Table[i].name;
      }
    }
  }
}

// A configured size scales every zone from the preset layout, rounding
// down; with SDL_MINI the base is 640 x 480.
TEST_F(ZoneTest, ConfiguredSizeScalesFromThePreset) {
  std::vector<Z> preset;
  for (const ZoneEntry& e : Zone_Table) preset.push_back(Of(*e.zone));
  ScreenSize_Width = 1024;
  ScreenSize_Height = 768;
  Preset_Size();
  EXPECT_EQ(ScreenWidth, 1024);
  EXPECT_EQ(ScreenHeight, 768);
  for (int i = 0; i < NUM_ZONES; ++i) {
    const Z& p = preset[static_cast<std::size_t>(i)];
    EXPECT_TRUE(Is(*Zone_Table[i].zone, {p.x * 1024 / 800, p.y * 768 / 600, p.w * 1024 / 800, p.h * 768 / 600}))
        << Zone_Table[i].name;
  }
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
  EXPECT_TRUE(Is(ZoneRect(ZONE_MENU), Of(Zone_Menu)));
  EXPECT_TRUE(Is(ZoneRect(ZONE_DIALOG), Of(Zone_Dialog)));
  EXPECT_TRUE(Is(ZoneRect(ZONE_MEMOTEXT), Of(Zone_MemoText)));
  EXPECT_TRUE(Is(ZoneRect(ZONE_MORETEXT), Of(Zone_MoreText)));
  EXPECT_TRUE(Is(ZoneRect(ZONE_INTERACTPHOTO), Of(Zone_InteractPhoto)));
  EXPECT_TRUE(Is(ZoneRect(ZONE_TEXTINPUT), Of(Zone_MorePrompt)));  // text entry uses the prompt's box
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
