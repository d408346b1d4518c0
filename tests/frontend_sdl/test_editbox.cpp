// The text-entry box reads its own keys until Enter or Escape.
#include <gtest/gtest.h>

#include "frontend/sdl/w32eb.h"
#include "tests/frontend_sdl/sdlsupport.h"

namespace {

using sdltest::PushChar;
using sdltest::PushKey;
using sdltest::PushText;
using sdltest::SdlTest;

using EditBoxTest = SdlTest;

TEST_F(EditBoxTest, RefusesPercentAndAngleBrackets) {
  // All keys are queued before the call, because the box blocks until it reads Enter or Escape.
  PushText("a%b<c>d");
  PushKey(SDLK_RETURN, 13);
  EXPECT_EQ(GetStringFromUser("Name?", nullptr), "abcd");
}

TEST_F(EditBoxTest, EscapeReturnsEmpty) {
  PushText("Kestrel");
  PushKey(SDLK_ESCAPE, 27);
  // The default "Old" must not come back: Escape discards it, while Enter would keep it.
  EXPECT_EQ(GetStringFromUser("Name?", nullptr, "Old"), "");
}

TEST_F(EditBoxTest, TypedZeroLeavesTheWallModeAlone) {
  // Starts from a known mode, since RPGKey would step it from 1 to 2 on the same '0' key.
  DrawWallMode = 1;
  PushChar('0');
  PushKey(SDLK_RETURN, 13);
  EXPECT_EQ(EditBox("Number?", ""), "0");
  EXPECT_EQ(DrawWallMode, 1);
}

TEST_F(EditBoxTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string initial;
    std::function<void()> keys;
    std::string want;
  } cases[] = {
      {"the default text is replaced by typing", "Old", [] { PushText("new"); }, "new"},
      {"Enter keeps the default text", "Old", [] {}, "Old"},
      {"cursor keys keep it and edit it", "Old",
       [] {
         PushKey(SDLK_END);
         PushChar('s');
       },
       "Olds"},
      {"backspace removes a whole character", "",
       [] {
         // Two of these make four bytes, C3 A9 C3 A9; one backspace must take off two, not one, to
         // leave a valid character.
         PushKey(SDLK_WORLD_73, 0xE9);  // é, two bytes
         PushKey(SDLK_WORLD_73, 0xE9);
         PushKey(SDLK_BACKSPACE, 8);
       },
       "\xC3\xA9"},
      {"Ctrl-U empties the field", "",
       [] {
         PushText("abc");
         PushKey(SDLK_u, 21);
       },
       ""},
      {"control characters are not typed", "", [] {
         PushKey(SDLK_TAB, 9);
         PushChar('x');
       },
       "x"},
      {"keypad Enter ends too", "", [] { PushChar('k'); }, "k"},
  };
  for (const Case& c : cases) {
    c.keys();
    // The ending key is chosen by the case's name, so renaming that case would make it test the
    // main Enter key instead.
    PushKey(std::string(c.name) == "keypad Enter ends too" ? SDLK_KP_ENTER : SDLK_RETURN, 13);
    EXPECT_EQ(EditBox("Prompt", c.initial), c.want) << c.name;
  }
}

// The field holds at most 255 bytes and never half a character.
TEST_F(EditBoxTest, ByteLimitKeepsCharactersWhole) {
  std::string start(254, 'x');
  // Moves the cursor first, since typing straight away would replace the 254 default bytes and the
  // limit would never be reached.
  PushKey(SDLK_END);
  PushKey(SDLK_WORLD_73, 0xE9);  // two bytes: would make 256
  PushChar('y');                 // one byte: makes 255
  PushChar('z');                 // no room
  PushKey(SDLK_RETURN, 13);
  EXPECT_EQ(EditBox("Prompt", start), start + "y");
}

TEST_F(EditBoxTest, FilterKeepsWholeCharactersOnly) {
  EXPECT_EQ(FilterEditText("a\tb%c<d>e"), "abcde");
  EXPECT_EQ(FilterEditText("\xE6\x97\xA5x"), "\xE6\x97\xA5x");
  EXPECT_EQ(FilterEditText("\xE6\x97x"), "x");  // a broken character is dropped
  // Plain text is cut at the same limit as typed text: 300 one-byte characters become 255.
  EXPECT_EQ(FilterEditText(std::string(300, 'a')).size(), 255u);
}

// The box is drawn over the screen and what was behind it comes back.
TEST_F(EditBoxTest, ScreenBehindIsRestored) {
  // One flat colour over the whole screen lets a single sampled pixel show whether the background
  // came back.
  SDL_FillRect(Game_Screen, nullptr, MapColor(Game_Screen, TerrainGreen));
  PushKey(SDLK_ESCAPE, 27);
  EditBox("Prompt", "");
  EXPECT_EQ(sdltest::PixelAt(Game_Screen, 100, 320), MapColor(Game_Screen, TerrainGreen));
}

}  // namespace
