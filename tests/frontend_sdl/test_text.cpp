// Word wrap, message boxes, the dialog console and the paged viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/frontend_sdl/sdlsupport.h"

namespace {

using sdltest::PushKey;
using sdltest::SdlTest;

std::vector<std::string> Wrap(std::string text, int width) {
  std::vector<std::string> lines;
  std::string line = " ", next;
  int guard = 0;
  while (!line.empty() && ++guard < 100) {
    GetNextLine(line, text, next, width);
    if (!line.empty()) lines.push_back(line);
    line = next;
  }
  return lines;
}

using TextTest = SdlTest;

TEST_F(TextTest, WordWrapCases) {
  const int two = TextLength(Game_Font, "alpha beta");
  const int m = TextLength(Game_Font, "M");
  ProhibitationHead = "\xE3\x80\x81";  // the ideographic comma may not begin a line
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> want;
  } cases[] = {
      {"both fit", "alpha beta", two + 1, {"alpha beta"}},
      {"only the first fits", "alpha beta", two, {"alpha", "beta"}},
      {"blanks collapse", "alpha    beta", two + 1, {"alpha beta"}},
      {"carriage return breaks", "alpha\r beta", 1000, {"alpha ", "beta"}},
      {"carriage return inside a word", "alpha\rbeta", 1000, {"alpha ", "beta"}},
      {"a word wider than the line stands alone", "a extraordinarily b",
       TextLength(Game_Font, "a extra"), {"a", "extraordinarily", "b"}},
      // One multibyte character is one word; it is joined without a blank.
      {"multibyte words", "\xE6\x97\xA5\xE6\x9C\xAC", 1000, {"\xE6\x97\xA5\xE6\x9C\xAC"}},
      // The head-prohibited character stays on the line that is full.
      {"head prohibition", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x80\x81",
       TextLength(Game_Font, "\xE6\x97\xA5\xE6\x9C\xAC") + m + 1,
       {"\xE6\x97\xA5\xE6\x9C\xAC\xE3\x80\x81 "}},
      // An opening bracket at the end of a full line moves down with the
      // character after it.
      {"trail prohibition", "ab (\xE6\x97\xA5", TextLength(Game_Font, "ab (") + m / 2,
       {"ab ", "(\xE6\x97\xA5"}},
      // Single-byte words are never subject to the lists.
      {"single-byte brackets", "ab ( cd", TextLength(Game_Font, "ab ( cd"), {"ab (", "cd"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.want) << c.name;
}

TEST_F(TextTest, PrettyPrintSizesItsBlock) {
  EXPECT_EQ(PrettyPrint("   ", 100, StdWhite, false), nullptr);
  const int two = TextLength(Game_Font, "alpha beta");
  SDL_Surface* s = PrettyPrint("  alpha beta", two, StdWhite, true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, two);
  EXPECT_EQ(s->h, 2 * LineSkip(Game_Font));
  SDL_FreeSurface(s);
  EXPECT_EQ(PrettyPrint("alpha", 0, StdWhite, false), nullptr);  // no surface of width 0
}

// Where a message box puts its text: the bounding box of the lit pixels.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Box LitIn(const TSDL_Rect& z) {
  Box b;
  for (int y = z.y; y < z.y + z.h; ++y)
    for (int x = z.x; x < z.x + z.w; ++x) {
      sdltest::RGBA c = sdltest::ColourAt(Game_Screen, x, y);
      if (c.r || c.g || c.b) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
    }
  return b;
}

TEST_F(TextTest, MessageBoxesPlaceTheirText) {
  Pad_Left = 12;
  Pad_Top = 8;
  const TSDL_Rect z = Zone_Info;
  const int skip = LineSkip(Game_Font);
  SDL_FillRect(Game_Screen, nullptr, MapColor(Game_Screen, BorderBlue));

  GameMsg("Top left", z, StdWhite);  // at the top of the padded box
  Box b = LitIn(z);
  EXPECT_GE(b.x0, z.x + Pad_Left);
  EXPECT_LT(b.x0, z.x + Pad_Left + 5);
  EXPECT_GE(b.y0, z.y + Pad_Top);
  EXPECT_LT(b.y1, z.y + Pad_Top + skip);

  CMessage("Centred", z, StdWhite);  // centred both ways, no padding
  b = LitIn(z);
  const int mid_x = z.x + z.w / 2, mid_y = z.y + z.h / 2;
  EXPECT_NEAR((b.x0 + b.x1) / 2, mid_x, 4);
  EXPECT_NEAR((b.y0 + b.y1) / 2, mid_y, skip / 2 + 1);

  NFVCMessage("Left, middle", z, StdWhite);  // left in the padded box, centred down
  b = LitIn(z);
  EXPECT_LT(b.x0, z.x + Pad_Left + 5);
  EXPECT_GT(b.y0, z.y + Pad_Top + skip);
  // Every box clears its own zone and nothing outside it.
  EXPECT_EQ(sdltest::PixelAt(Game_Screen, z.x - 1, z.y - 1), MapColor(Game_Screen, BorderBlue));
}

TEST_F(TextTest, EmptyMessagesPresentNothing) {
  FrameDrawDone = false;
  DialogMsg("    ");
  EXPECT_EQ(Console_History, nullptr);
  CMessage("", Zone_Info, StdWhite);
  GameMsg("  ", Zone_Info, StdWhite);
  EXPECT_FALSE(FrameDrawDone);
  DialogMsg("hello");
  EXPECT_TRUE(FrameDrawDone);
}

TEST_F(TextTest, ConsoleKeepsTheLast240Lines) {
  DialogMsg("  first words");
  ASSERT_NE(Console_History, nullptr);
  EXPECT_EQ(Console_History->Info, "> first words");
  for (int i = 2; i <= 245; ++i) DialogMsg("line " + std::to_string(i));
  EXPECT_EQ(NumSAtts(Console_History), CONSOLE_HISTORY_LENGTH);
  EXPECT_EQ(RetrieveSAtt(Console_History, 1)->Info, "> line 6");
  EXPECT_EQ(RetrieveSAtt(Console_History, 240)->Info, "> line 245");
}

TEST_F(TextTest, LongMessageWrapsIntoSeveralConsoleLines) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "convoy ";
  DialogMsg(words);
  const int n = NumSAtts(Console_History);
  EXPECT_GE(n, 2);
  EXPECT_EQ(Console_History->Info.rfind("> convoy", 0), 0u);
  for (SAttPtr s = Console_History; s; s = s->Next)
    EXPECT_LT(TextLength(Game_Font, s->Info), Zone_Dialog.w);
}

// The console draws its newest line at the bottom of the dialog zone, in
// the console's green.
TEST_F(TextTest, ConsoleDrawsAtTheBottom) {
  ClrScreen();
  DialogMsg("MMMM");
  const int skip = LineSkip(Game_Font);
  bool green = false;
  for (int y = Zone_Dialog.y + Zone_Dialog.h - skip; y < Zone_Dialog.y + Zone_Dialog.h; ++y)
    for (int x = Zone_Dialog.x; x < Zone_Dialog.x + 80; ++x)
      if (sdltest::ColourAt(Game_Screen, x, y).g > 0) green = true;
  EXPECT_TRUE(green);
  EXPECT_EQ(sdltest::ColourAt(Game_Screen, Zone_Dialog.x + 5, Zone_Dialog.y + 2).g, 0);
}

TEST_F(TextTest, MoreHighFirstLine) {
  EXPECT_EQ(MoreHighFirstLine(nullptr), 0);
  SAttPtr list = nullptr;
  const int visible = Zone_MoreText.h / LineSkip(Game_Font);
  for (int i = 0; i < 5; ++i) StoreSAtt(list, "x");
  EXPECT_EQ(MoreHighFirstLine(list), 1);
  for (int i = 5; i < visible + 10; ++i) StoreSAtt(list, "x");
  EXPECT_EQ(MoreHighFirstLine(list), 11);
  DisposeSAtt(list);
}

TEST_F(TextTest, MoreTextLeavesOnEscapeQAndBackspace) {
  SAttPtr list = nullptr;
  for (int i = 0; i < 100; ++i) StoreSAtt(list, "line " + std::to_string(i));
  for (SDLKey k : {SDLK_ESCAPE, SDLK_q, SDLK_BACKSPACE}) {
    PushKey(SDLK_DOWN);
    PushKey(SDLK_PAGEDOWN);
    PushKey(k, k == SDLK_q ? 'Q' : (k == SDLK_ESCAPE ? 27 : 8));
    MoreText(list, 0);  // returns
  }
  // A first line beyond the end shows the last page.
  PushKey(SDLK_ESCAPE, 27);
  MoreText(list, 1000);
  DisposeSAtt(list);
}

TEST_F(TextTest, EndOfGameMoreKeyWaitsForItsKeys) {
  PushKey(SDLK_a, 'a');
  PushKey(SDLK_SPACE, ' ');
  EXPECT_EQ(EndOfGameMoreKey(), ' ');
  sdltest::PushButton(3);
  EXPECT_EQ(EndOfGameMoreKey(), 8);
  PushKey(SDLK_ESCAPE, 27);
  EXPECT_EQ(EndOfGameMoreKey(), 27);
  EXPECT_EQ(RetrieveSAtt(Console_History, 1)->Info, "> Hit space bar");
}

}  // namespace
