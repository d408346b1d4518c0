// The key reader: key table, mouse buttons, keys handled inside, and the
// frame clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/vrenns_base.h"
#include "platform/files.h"
#include "tests/frontend_sdl/sdlsupport.h"

namespace {

using sdltest::PushButton;
using sdltest::PushKey;
using sdltest::SdlTest;

// A clock that only moves when told to, or by the sleeps the reader asks for.
uint32_t g_now = 100000;
bool g_sleep_moves = true;
uint32_t FakeTicks() { return g_now; }
void FakeDelay(uint32_t ms) {
  if (g_sleep_moves) g_now += ms;
}
const RPGKeyClock kFakeClock = {FakeTicks, FakeDelay};

class KeyTest : public SdlTest {
protected:
  void SetUp() override {
    SdlTest::SetUp();
    g_now = 100000;
    g_sleep_moves = true;
    SetRPGKeyClock(&kFakeClock);
  }
};

TEST_F(KeyTest, KeyTable) {
  struct Case {
    SDLKey sym;
    Uint16 unicode;
    unsigned char want;
  } cases[] = {
      {SDLK_BACKSPACE, 8, 8},
      {SDLK_KP1, '1', RPK_DOWNLEFT},
      {SDLK_KP2, '2', RPK_DOWN},
      {SDLK_DOWN, 0, RPK_DOWN},
      {SDLK_KP3, '3', RPK_DOWNRIGHT},
      {SDLK_PAGEDOWN, 0, RPK_DOWNRIGHT},
      {SDLK_KP4, '4', RPK_LEFT},
      {SDLK_LEFT, 0, RPK_LEFT},
      {SDLK_KP5, '5', '5'},
      {SDLK_KP6, '6', RPK_RIGHT},
      {SDLK_RIGHT, 0, RPK_RIGHT},
      {SDLK_KP7, '7', RPK_UPLEFT},
      {SDLK_KP8, '8', RPK_UP},
      {SDLK_UP, 0, RPK_UP},
      {SDLK_KP9, '9', RPK_UPRIGHT},
      {SDLK_PAGEUP, 0, RPK_UPRIGHT},
      {SDLK_KP_ENTER, 13, 10},  // keypad Enter is a line feed
      {SDLK_RETURN, 13, 13},    // the main Enter key a carriage return
      {SDLK_ESCAPE, 27, 27},
      {SDLK_a, 'a', 'a'},
      {SDLK_KP0, '0', '0'},  // no entry of its own: its character
      {SDLK_HOME, 0, 0},     // nothing
  };
  for (const Case& c : cases) {
    PushKey(c.sym, c.unicode);
    PushKey(SDLK_z, 'z');  // a marker, so that "nothing" is seen as the marker
    unsigned char got = RPGKey();
    if (c.want == 0) {
      EXPECT_EQ(got, 'z') << "key " << c.sym;
    } else {
      EXPECT_EQ(got, c.want) << "key " << c.sym;
      EXPECT_EQ(RPGKey(), 'z');
    }
  }
}

TEST_F(KeyTest, RepeatedKeysAreEachReturned) {
  PushKey(SDLK_DOWN);
  PushKey(SDLK_DOWN);
  PushKey(SDLK_DOWN);
  EXPECT_EQ(RPGKey(), RPK_DOWN);
  EXPECT_EQ(RPGKey(), RPK_DOWN);
  EXPECT_EQ(RPGKey(), RPK_DOWN);
}

TEST_F(KeyTest, WideCharactersOnlyWhenAllowed) {
  PushKey(SDLK_WORLD_73, 0xE9);  // é
  PushKey(SDLK_x, 'x');
  EXPECT_EQ(RPGKey(), 'x');
  uint16_t wch = 0;
  PushKey(SDLK_WORLD_73, 0xE9);
  EXPECT_EQ(RPGKey(wch, true), 128);
  EXPECT_EQ(wch, 0xE9);
}

TEST_F(KeyTest, MouseButtons) {
  struct Case {
    Uint8 button;
    bool down;
    unsigned char want;
  } cases[] = {
      {1, true, RPK_MOUSEBUTTON},
      {1, false, RPK_MOUSEBUTTONRELEASE},
      {2, true, '5'},  // the wheel click's key
      {3, true, RPK_RIGHTBUTTON},
      {4, true, '['},  // wheel up
      {5, true, ']'},  // wheel down
  };
  for (const Case& c : cases) {
    PushButton(c.button, c.down);
    EXPECT_EQ(RPGKey(), c.want) << "button " << int(c.button);
  }
  PushButton(3, false);  // releases other than the left one give nothing
  PushKey(SDLK_z, 'z');
  EXPECT_EQ(RPGKey(), 'z');
}

// Keys handled inside the reader never reach the caller: F1 saves the
// screen, F9 switches animations, F12 the cheat display when allowed.
TEST_F(KeyTest, ScreenshotAndSwitchKeys) {
  SDL_FillRect(Game_Screen, nullptr, MapColor(Game_Screen, BorderBlue));
  PushKey(SDLK_F1);
  PushKey(SDLK_F9);
  PushKey(SDLK_F12);
  PushKey(SDLK_z, 'z');
  const bool skip = SkipAnim;
  EXPECT_EQ(RPGKey(), 'z');
  EXPECT_NE(SkipAnim, skip);
  EXPECT_FALSE(Cheat_Display_SW);  // cheat display not allowed
  SDL_Surface* shot = SDL_LoadBMP("Demo.bmp");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 800);
  EXPECT_EQ(shot->h, 600);
  Uint8 r, g, b;
  SDL_GetRGB(sdltest::PixelAt(shot, 5, 5), shot->format, &r, &g, &b);
  EXPECT_EQ(r, BorderBlue.R);
  EXPECT_EQ(g, BorderBlue.G);
  EXPECT_EQ(b, BorderBlue.B);
  SDL_FreeSurface(shot);

  Cheat_Display = true;
  PushKey(SDLK_F12);
  PushKey(SDLK_z, 'z');
  EXPECT_EQ(RPGKey(), 'z');
  EXPECT_TRUE(Cheat_Display_SW);
}

// A screenshot that cannot be written (a full disk) keeps the old picture
// whole, leaves no temporary file and says so in the console.
TEST_F(KeyTest, FailedScreenshotKeepsTheOldOneAndSaysSo) {
  I18N_Messages_SAtt = LoadStringList(testsupport::DataPath("GameData/I18N_messages.txt"));
  testsupport::WriteFile("Demo.bmp", "old");
  {
    testsupport::FullDisk full;
    PushKey(SDLK_F1);
    PushKey(SDLK_z, 'z');
    EXPECT_EQ(RPGKey(), 'z');
  }
  EXPECT_EQ(testsupport::ReadFile("Demo.bmp"), "old");
  EXPECT_EQ(plat::ListFiles("Demo.bmp.*"), std::vector<std::string>{});
  ASSERT_NE(LastSAtt(Console_History), nullptr);
  EXPECT_EQ(LastSAtt(Console_History)->Info, "> The screenshot could not be saved as Demo.bmp; the old one is as it was.");
  // With room again the picture replaces the old file.
  EXPECT_TRUE(SaveScreenshot());
  SDL_Surface* shot = SDL_LoadBMP("Demo.bmp");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 800);
  SDL_FreeSurface(shot);
  DisposeSAtt(I18N_Messages_SAtt);
}

// The wall key cycles the drawing mode 1, 2, 3, 4, 0, 1 and still reaches
// the caller.
TEST_F(KeyTest, WallKeyCyclesAndIsReturned) {
  DrawWallMode = 1;
  const int want[] = {2, 3, 4, 0, 1};
  for (int w : want) {
    PushKey(SDLK_0, '0');
    EXPECT_EQ(RPGKey(), '0');
    EXPECT_EQ(DrawWallMode, w);
  }
}

TEST_F(KeyTest, CloseRequestIsIgnored) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  PushKey(SDLK_z, 'z');
  EXPECT_EQ(RPGKey(), 'z');
}

// A caller that comes back after a long stall gets one timer code, and the
// animation phase has caught up with every missed interval.
TEST_F(KeyTest, LongStallGivesOneTimerCode) {
  Animation_Phase = 0;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);  // the first frame step comes at once
  EXPECT_EQ(Animation_Phase, 1);
  g_now += 1000;
  g_sleep_moves = false;  // nothing moves the clock from here on
  PushKey(SDLK_z, 'z');
  EXPECT_EQ(RPGKey(), 'z');  // a key first, then the timer
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  EXPECT_EQ(Animation_Phase, 1 + 30);  // 1000 ms of 33 ms frames
  // The clock has caught up: with nothing pending and the clock standing
  // still, the reader sleeps rather than handing out more codes.
  g_sleep_moves = true;
  const uint32_t before = g_now;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  EXPECT_GT(g_now, before);
  EXPECT_EQ(Animation_Phase, 32);
}

// Right after start-up the clock may not have run one interval yet.
TEST_F(KeyTest, EarlyFirstCallDoesNotWrapTheClock) {
  g_now = 5;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  EXPECT_LE(g_now, 40u);  // waited for the first interval, not for the clock to wrap
}

TEST_F(KeyTest, PhaseWrapsAt6000) {
  Animation_Phase = 5999;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  EXPECT_EQ(Animation_Phase, 0);
}

// A frame interval of 0 would make every pass a frame step with no time
// passing; the reader still returns.
TEST_F(KeyTest, ZeroFrameIntervalDoesNotHang) {
  FrameInterval = 0;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  KeySamplingInterval = 0;
  SleepGranularity = 0;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
}

// Without frame skipping the clock waits for the frame to be presented.
TEST_F(KeyTest, WithoutFrameSkipNoTimerUntilPresented) {
  FrameSkip = false;
  FrameDrawDone = true;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  EXPECT_FALSE(FrameDrawDone);
  g_now += 500;
  PushKey(SDLK_z, 'z');
  EXPECT_EQ(RPGKey(), 'z');  // keys still come
  QMFlip();
  EXPECT_TRUE(FrameDrawDone);
  const int phase = Animation_Phase;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  EXPECT_EQ(Animation_Phase, phase + 1);  // one step, the clock falls behind
}

// A second timer code in a row turns into a mouse-motion code when the
// mouse moved meanwhile (with SDL_NoTimeEvent it would otherwise be dropped).
TEST_F(KeyTest, RepeatedTimerAfterMotionIsMouseMotion) {
  SDL_NoTimeEvent = true;
  EXPECT_EQ(RPGKey(), RPK_TIMEEVENT);
  g_now += 100;
  sdltest::MoveMouse(300, 200);
  EXPECT_EQ(RPGKey(), RPK_MOUSEMOTION);
}

}  // namespace
