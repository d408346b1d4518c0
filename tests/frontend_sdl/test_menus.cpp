// List menus: view movement, selection by keys, hot keys and mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/frontend_sdl/sdlsupport.h"

namespace {

using sdltest::MoveMouse;
using sdltest::PushButton;
using sdltest::PushButtonAt;
using sdltest::PushKey;
using sdltest::SdlTest;

class MenuTest : public SdlTest {
protected:
  // A menu of n items (values 101, 102, ...) whose zone shows `lines` lines.
  RPGMenu* Make(int n, int lines = 10) {
    TSDL_Rect z{570, 170, 220, static_cast<Uint16>(lines * LineSkip(Game_Font))};
    RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, z);
    for (int i = 1; i <= n; ++i) AddRPGMenuItem(m, "Item " + std::to_string(i), 100 + i);
    menus_.push_back(m);
    return m;
  }
  void TearDown() override {
    for (RPGMenu*& m : menus_) DisposeRPGMenu(m);
    SdlTest::TearDown();
  }
  std::vector<RPGMenu*> menus_;
};

void At(RPGMenu* m, int s, int t) {
  m->SelectItem = static_cast<int16_t>(s);
  m->TopItem = static_cast<int16_t>(t);
}

TEST_F(MenuTest, MovementAndPaging) {
  struct Case {
    const char* name;
    int n, s, t;
    void (*move)(RPGMenu*);
    int want_s, want_t;
  } cases[] = {
      {"up wraps to the last page", 20, 1, 1, [](RPGMenu* m) { RPMUpKey(m, true); }, 20, 11},
      {"down past the page", 20, 10, 1, [](RPGMenu* m) { RPMDownKey(m, true); }, 11, 11},
      {"down wraps to the top", 20, 20, 11, [](RPGMenu* m) { RPMDownKey(m, true); }, 1, 1},
      {"down inside the page", 20, 3, 1, [](RPGMenu* m) { RPMDownKey(m, true); }, 4, 1},
      {"down without full scroll", 20, 10, 1, [](RPGMenu* m) { RPMDownKey(m, false); }, 11, 2},
      {"page down near the end", 25, 20, 18, RPMPgDownKey, 25, 16},
      {"page down on a short list", 5, 2, 1, RPMPgDownKey, 5, 1},
      {"page up", 25, 15, 12, RPMPgUpKey, 5, 2},
      {"page up at the top", 25, 3, 1, RPMPgUpKey, 1, 1},
      {"scroll down", 25, 5, 1, RPMScrollDownKey, 6, 2},
      {"scroll down at the end", 25, 25, 16, RPMScrollDownKey, 25, 16},
      {"scroll up", 25, 5, 3, RPMScrollUpKey, 4, 2},
  };
  for (const Case& c : cases) {
    RPGMenu* m = Make(c.n);
    ASSERT_EQ(MenuHeight(m), 10);
    At(m, c.s, c.t);
    c.move(m);
    EXPECT_EQ(m->SelectItem, c.want_s) << c.name;
    EXPECT_EQ(m->TopItem, c.want_t) << c.name;
  }
}

TEST_F(MenuTest, HeightIsAtLeastOneLine) {
  TSDL_Rect z{570, 170, 220, 3};
  RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, z);
  menus_.push_back(m);
  EXPECT_EQ(MenuHeight(m), 1);
  Show_MenuPage = true;
  EXPECT_EQ(MenuHeight(Make(3, 10)), 9);
}

TEST_F(MenuTest, ChooseCancelAndHotKeys) {
  RPGMenu* m = Make(5);
  PushKey(SDLK_DOWN);
  PushKey(SDLK_DOWN);
  PushKey(SDLK_RETURN, 13);
  EXPECT_EQ(SelectMenu(m), 103);
  EXPECT_FALSE(IsMenuActive);
  EXPECT_FALSE(m->Active);

  PushKey(SDLK_ESCAPE, 27);
  EXPECT_EQ(SelectMenu(m), -1);
  PushKey(SDLK_BACKSPACE, 8);
  EXPECT_EQ(SelectMenu(m), -1);
  sdltest::PushButton(3);
  EXPECT_EQ(SelectMenu(m), -1);

  AddRPGMenuKey(m, 'x', 7);
  AddRPGMenuKey(m, 'x', 8);  // the earliest added wins
  PushKey(SDLK_x, 'x');
  EXPECT_EQ(SelectMenu(m), 7);

  // A blank chooses even when it is also a hot key.
  AddRPGMenuKey(m, ' ', 99);
  SetItemByPosition(m, 2);
  PushKey(SDLK_SPACE, ' ');
  EXPECT_EQ(SelectMenu(m), 102);

  PushKey(SDLK_KP_ENTER, 13);
  EXPECT_EQ(SelectMenu(m), 102);
}

TEST_F(MenuTest, NoCancelMenu) {
  RPGMenu* m = Make(4);
  m->Mode = RPMNOCANCEL;
  // Escape and backspace do nothing; Enter then chooses.
  PushKey(SDLK_ESCAPE, 27);
  PushKey(SDLK_BACKSPACE, 8);
  PushButton(3);
  PushKey(SDLK_DOWN);
  PushKey(SDLK_RETURN, 13);
  EXPECT_EQ(SelectMenu(m), 102);
  // With a hot key "Q", Escape answers with its value.
  AddRPGMenuKey(m, 'Q', 55);
  PushKey(SDLK_ESCAPE, 27);
  EXPECT_EQ(SelectMenu(m), 55);
}

TEST_F(MenuTest, ClickOutsideAndInside) {
  RPGMenu* m = Make(4);
  MoveMouse(5, 5);
  PushButton(1);
  EXPECT_EQ(SelectMenu(m), -1);

  m->Mode = RPMNOCANCEL;
  SetItemByPosition(m, 3);
  MoveMouse(5, 5);
  PushButton(1);
  EXPECT_EQ(SelectMenu(m), 103);
}

// The pointer rests on the first item, then jumps onto the third and clicks
// at once, before any frame has shown the hover there: the click chooses
// the item under it. A click below the last item chooses the selected one.
TEST_F(MenuTest, ClickChoosesTheItemUnderIt) {
  RPGMenu* m = Make(4);
  const TSDL_Rect z = MenuZone(m);
  const int skip = LineSkip(Game_Font);
  MoveMouse(z.x + 20, z.y + 2);
  sdltest::DrainEvents();
  SetItemByPosition(m, 1);
  MoveMouse(z.x + 20, z.y + 2 * skip + 2);
  PushButtonAt(1, z.x + 20, z.y + 2 * skip + 2);
  EXPECT_EQ(SelectMenu(m), 103);
  EXPECT_EQ(Mouse_Y, z.y + 2 * skip + 2);

  SetItemByPosition(m, 2);
  sdltest::DrainEvents();
  PushButtonAt(1, z.x + 20, z.y + 6 * skip + 2);
  EXPECT_EQ(SelectMenu(m), 102);
}

// The player's hand, moved while the menu waits: each sleep of the key
// reader runs the next scripted action.
std::vector<std::function<void()>> g_script;
uint32_t g_now = 50000;
uint32_t ScriptTicks() { return g_now; }
void ScriptDelay(uint32_t ms) {
  g_now += ms;
  if (!g_script.empty()) {
    auto action = g_script.front();
    g_script.erase(g_script.begin());
    action();
  }
}
const RPGKeyClock kScriptClock = {ScriptTicks, ScriptDelay};

TEST_F(MenuTest, HoverSelectsAndClickChooses) {
  RPGMenu* m = Make(4);
  const TSDL_Rect z = MenuZone(m);
  const int skip = LineSkip(Game_Font);
  SetRPGKeyClock(&kScriptClock);
  // The pointer moves over the third line and on a little (the menu reads
  // the position each frame), then the button is pressed.
  auto nothing = [] {};
  g_script = {[&] { MoveMouse(z.x + 20, z.y + 2 * skip + 2); },
              nothing, nothing, nothing, nothing,
              [&] { MoveMouse(z.x + 21, z.y + 2 * skip + 2); },
              nothing, nothing, nothing, nothing, nothing, nothing,
              [] { PushButton(1); }};
  EXPECT_EQ(SelectMenu(m), 103);
  g_script.clear();
}

// The wheel scrolls the list under the selection by default; the options
// can make it move the selection or page instead, reversed if asked.
TEST_F(MenuTest, WheelFollowsTheOptions) {
  RPGMenu* m = Make(30);
  PushButton(5);  // wheel down: scroll
  PushButton(5);
  PushKey(SDLK_RETURN, 13);
  EXPECT_EQ(SelectMenu(m), 103);
  EXPECT_EQ(m->TopItem, 3);

  SelectMenu_Scroll_By_MouseWheel_UD_Reverse = true;  // reversed: up scrolls down
  SetItemByPosition(m, 1);
  m->TopItem = 1;
  PushButton(4);
  PushKey(SDLK_RETURN, 13);
  EXPECT_EQ(SelectMenu(m), 102);

  SelectMenu_Scroll_By_MouseWheel_UD = false;
  SelectMenu_Scroll_By_MouseWheel_UD_Reverse = false;
  SelectMenu_ScrollPage_By_MouseWheel_UD = true;  // wheel down: a page
  SetItemByPosition(m, 1);
  m->TopItem = 1;
  PushButton(5);
  PushKey(SDLK_RETURN, 13);
  EXPECT_EQ(SelectMenu(m), 111);
}

// Each display option draws its own part of the menu, and all of them
// together still draw.
TEST_F(MenuTest, AllDisplayOptions) {
  RPGMenu* m = Make(40);
  SetItemByPosition(m, 20);
  m->Active = true;
  const TSDL_Rect z = MenuZone(m);
  auto shot = [&] {
    DisplayMenu(m);
    std::vector<Uint32> px;
    for (int y = z.y; y < z.y + z.h; ++y)
      for (int x = z.x; x < z.x + z.w; ++x) px.push_back(sdltest::PixelAt(Game_Screen, x, y));
    return px;
  };
  auto rgb = [](int x, int y) {
    sdltest::RGBA c = sdltest::ColourAt(Game_Screen, x, y);
    return std::vector<int>{c.r, c.g, c.b};
  };
  const std::vector<int> select{MenuSelect.R, MenuSelect.G, MenuSelect.B};

  const std::vector<Uint32> plain = shot();
  Show_MenuPage = true;
  EXPECT_EQ(MenuHeight(m), 9);  // the page line takes the last line
  EXPECT_NE(shot(), plain);
  Show_MenuPage = false;
  Show_MenuScrollBar = true;  // the marks in the text
  const std::vector<Uint32> marks = shot();
  EXPECT_NE(marks, plain);
  SDL_Show_MenuScrollBar = true;  // a drawn bar in place of the marks
  EXPECT_NE(shot(), marks);
  // The view is neither at the top nor at the bottom of the list, so both
  // arrow boxes at the right edge are lit.
  const int bar = std::max<int>(3, SDL_ScrollBar_Size);
  const int right = z.x + z.w;
  EXPECT_EQ(rgb(right - bar + 1, z.y), select);
  EXPECT_EQ(rgb(right - bar + 1, z.y + z.h - bar + 2), select);

  Show_MenuPage = true;
  m->Active = false;
  EXPECT_NE(shot(), plain);
}

TEST_F(MenuTest, EmptyMenuReturnsAtOnce) {
  RPGMenu* m = Make(0);
  EXPECT_EQ(SelectMenu(m), -1);
  DisplayMenu(m);  // draws nothing, fails nothing
}

TEST_F(MenuTest, SetItemByValue) {
  RPGMenu* m = Make(30);
  EXPECT_EQ(SetItemByValue(m, 999), nullptr);
  EXPECT_EQ(m->SelectItem, 1);
  RPGMenuItem* it = SetItemByValue(m, 125);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->Value, 125);
  EXPECT_EQ(m->SelectItem, 25);
  EXPECT_EQ(m->TopItem, 21);  // the item is shown on the last page
  EXPECT_EQ(SetItemByValue(nullptr, 1), nullptr);
}

// A zone lower than the scroll bar needs still draws and scrolls without
// dividing by zero.
TEST_F(MenuTest, ScrollBarInATinyZone) {
  SDL_Show_MenuScrollBar = true;
  TSDL_Rect z{570, 170, 220, 10};
  RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, z);
  menus_.push_back(m);
  for (int i = 1; i <= 3; ++i) AddRPGMenuItem(m, "Item", i);
  DisplayMenu(m);
  MoveMouse(z.x + z.w - 2, z.y + 5);
  PushButton(1);
  PushButton(1, false);
  PushKey(SDLK_ESCAPE, 27);
  EXPECT_EQ(SelectMenu(m), -1);
}

TEST_F(MenuTest, DescriptionIsShownInItsZone) {
  RPGMenu* m = Make(2);
  RPGMenuItem* it = m->FirstItem;
  it->Desc = "MMMMMMMM";
  AttachMenuDesc(m, Zone_Menu1);
  m->DTexColor = StdWhite;
  ClrScreen();
  DisplayMenu(m);
  bool white = false;
  for (int y = Zone_Menu1.y; y < Zone_Menu1.y + Zone_Menu1.h && !white; ++y)
    for (int x = Zone_Menu1.x; x < Zone_Menu1.x + Zone_Menu1.w && !white; ++x)
      white = sdltest::ColourAt(Game_Screen, x, y).r == 255;
  EXPECT_TRUE(white);
}

TEST_F(MenuTest, FileMenu) {
  std::filesystem::create_directory("SaveGame");
  testsupport::WriteFile("SaveGame/RPGbeta.txt", "x");
  testsupport::WriteFile("SaveGame/rpgalpha.txt", "x");
  testsupport::WriteFile("SaveGame/CHAother.txt", "x");
  RPGMenu* m = Make(0);
  EXPECT_EQ(BuildFileMenu(m, "SaveGame\\RPG*.txt", 5), 7);
  ASSERT_EQ(m->NumItem, 2);
  PushKey(SDLK_DOWN);
  PushKey(SDLK_RETURN, 13);
  std::string picked = SelectFile(m);
  EXPECT_TRUE(picked == "RPGbeta.txt" || picked == "rpgalpha.txt") << picked;
  PushKey(SDLK_ESCAPE, 27);
  EXPECT_EQ(SelectFile(m), "");
}

}  // namespace
