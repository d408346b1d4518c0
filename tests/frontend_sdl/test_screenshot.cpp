// A menu over the message console, saved with the screenshot key. Run with
// ZORVA_SCREENSHOT_DIR set (and a real display, e.g. under xvfb-run with
// SDL_VIDEODRIVER=x11) to keep the picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/frontend_sdl/sdlsupport.h"

namespace {

using sdltest::PushKey;

using ScreenshotTest = sdltest::SdlTest;

void Backdrop() {
  SetupHQDisplay();
  CMessage("Quellmark Zorva", Zone_Info, InfoHiLight);
}

TEST_F(ScreenshotTest, MenuOverConsole) {
  Backdrop();
  DialogMsg("The convoy reached the ridge at dawn. Two scouts report movement in the valley below.");
  DialogMsg("Pilot Aren Voss signs the roster.");
  DialogMsg("Hangar doors open.");
  RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AttachMenuDesc(m, Zone_Menu1);
  AddRPGMenuItem(m, "Inspect the hangar", 1, "Rows of mecha stand in their cradles.");
  AddRPGMenuItem(m, "Read the briefing", 2, "A convoy needs an escort across the valley.");
  AddRPGMenuItem(m, "Check the weather", 3, "Clear skies over the ridge.");
  AddRPGMenuItem(m, "Leave", -1);
  PushKey(SDLK_DOWN);
  PushKey(SDLK_F1);
  PushKey(SDLK_ESCAPE, 27);
  EXPECT_EQ(SelectMenu(m, Backdrop), -1);
  DisposeRPGMenu(m);
  ASSERT_TRUE(std::filesystem::exists("Demo.bmp"));
  // The menu's selected line is drawn in the selection colour.
  SDL_Surface* shot = SDL_LoadBMP("Demo.bmp");
  ASSERT_NE(shot, nullptr);
  bool selected = false;
  const int skip = LineSkip(Game_Font);
  for (int y = Zone_Menu2.y + skip; y < Zone_Menu2.y + 2 * skip && !selected; ++y)
    for (int x = Zone_Menu2.x; x < Zone_Menu2.x + 150 && !selected; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(sdltest::PixelAt(shot, x, y), shot->format, &r, &g, &b);
      selected = r == MenuSelect.R && g == MenuSelect.G && b == MenuSelect.B;
    }
  EXPECT_TRUE(selected);
  SDL_FreeSurface(shot);
  if (const char* out = std::getenv("ZORVA_SCREENSHOT_DIR"))
    std::filesystem::copy_file("Demo.bmp", std::string(out) + "/menu_over_console.bmp",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
