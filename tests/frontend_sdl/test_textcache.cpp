// The text cache: a line comes out as the renderer draws it, a change of
// text, colour or font setting is a new line, the cache stays within its
// bound and is emptied when the fonts close; message boxes drawn from it
// paint what the wrapped block did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend_sdl/sdlsupport.h"

namespace {

using TextCacheTest = sdltest::SdlTest;

// "" when both surfaces show the same colours at every pixel.
std::string Difference(SDL_Surface* a, SDL_Surface* b) {
  if (a == nullptr || b == nullptr) return a == b ? "" : "one is missing";
  if (a->w != b->w || a->h != b->h) return "sizes differ";
  if ((a->flags & SDL_SRCCOLORKEY) != (b->flags & SDL_SRCCOLORKEY)) return "colour keys differ";
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      if (!(sdltest::ColourAt(a, x, y) == sdltest::ColourAt(b, x, y)))
        return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

// The cached line against a fresh rendering of it.
void ExpectAsRendered(TTF_Font* font, const std::string& text, FrontColor c) {
  SDL_Surface* fresh = I18N_TTF_RenderText(font, text, c);
  EXPECT_EQ(Difference(CachedText(font, text, c), fresh), "") << text;
  SDL_FreeSurface(fresh);
}

void SetFontMode(int mode) {
  SDL_AAFont = mode == 1;
  SDL_AAFont_Shaded = mode == 2;
}

TEST_F(TextCacheTest, ALineIsKeptAndEveryChangeIsANewLine) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE("font mode " + std::to_string(mode));
    SetFontMode(mode);
    SDL_Surface* first = CachedText(Game_Font, "Reactor at full output", InfoGreen);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CachedText(Game_Font, "Reactor at full output", InfoGreen), first);  // kept
    ExpectAsRendered(Game_Font, "Reactor at full output", InfoGreen);
    ExpectAsRendered(Game_Font, "Reactor at half output", InfoGreen);
    ExpectAsRendered(Game_Font, "Reactor at full output", InfoHiLight);
    ExpectAsRendered(Info_Font, "Reactor at full output", InfoGreen);
  }
  // The font setting changed under a kept line: the line follows it.
  SetFontMode(0);
  ExpectAsRendered(Game_Font, "Sensor lock lost", StdWhite);
  SetFontMode(1);
  ExpectAsRendered(Game_Font, "Sensor lock lost", StdWhite);
  SetFontMode(0);
  Terminal_BidiRTL = true;
  ExpectAsRendered(Game_Font, "abc (def)", StdWhite);
  Terminal_BidiRTL = false;
  ExpectAsRendered(Game_Font, "abc (def)", StdWhite);
  EXPECT_EQ(CachedText(Game_Font, "", StdWhite), nullptr);
  EXPECT_EQ(CachedText(nullptr, "words", StdWhite), nullptr);
}

TEST_F(TextCacheTest, StaysWithinItsBoundAndEmptiesWhenTheFontsClose) {
  const std::size_t n = kTextCacheLines + 300;
  for (std::size_t i = 0; i < n; ++i) CachedText(Info_Font, "line " + std::to_string(i), StdWhite);
  EXPECT_EQ(CachedTextCount(), kTextCacheLines);
  // The most recent lines stay; the oldest went first.
  SDL_Surface* last = CachedText(Info_Font, "line " + std::to_string(n - 1), StdWhite);
  EXPECT_EQ(CachedText(Info_Font, "line " + std::to_string(n - 1), StdWhite), last);
  ExpectAsRendered(Info_Font, "line 0", StdWhite);
  // Without room, only the line just rendered is held.
  SetTextCacheSize(0);
  EXPECT_EQ(CachedTextCount(), 0u);
  ExpectAsRendered(Game_Font, "one", StdWhite);
  EXPECT_LE(CachedTextCount(), 1u);
  SetTextCacheSize(kTextCacheLines);
  CachedText(Game_Font, "two", StdWhite);
  DoneSdlgfx();
  EXPECT_EQ(CachedTextCount(), 0u);
  InitSdlgfx();  // for the fixture's own closing
}

// The box drawn the way it was before the cache: the wrapped block as a
// surface of its own, copied into the box.
void PlainBlock(const std::string& text, const TSDL_Rect& zone, FrontColor c, bool inner, bool center, bool vcenter) {
  ClrZone(zone);
  TSDL_Rect box = zone;
  if (inner) {
    box.x = static_cast<Sint16>(zone.x + Pad_Left);
    box.y = static_cast<Sint16>(zone.y + Pad_Top);
    box.w = static_cast<Uint16>(std::max(0, int{zone.w} - Pad_Left));
    box.h = static_cast<Uint16>(std::max(0, int{zone.h} - Pad_Top));
  }
  SDL_Surface* s = PrettyPrint(text, box.w, c, center);
  if (!s) return;
  SDL_Rect clip = box;
  SDL_SetClipRect(Game_Screen, &clip);
  int y = vcenter ? box.y + (int{box.h} - s->h) / 2 : box.y;
  SDL_Rect at{box.x, static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(s, nullptr, Game_Screen, &at);
  SDL_SetClipRect(Game_Screen, nullptr);
  SDL_FreeSurface(s);
}

void Pattern() {
  for (int y = 0; y < Game_Screen->h; y += 11)
    for (int x = 0; x < Game_Screen->w; x += 17) {
      SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), 17, 11};
      SDL_FillRect(Game_Screen, &r, SDL_MapRGB(Game_Screen->format, (x * 3) & 255, (y * 5) & 255, 90));
    }
}

TEST_F(TextCacheTest, MessageBoxesPaintWhatTheWrappedBlockPainted) {
  SDL_Surface* got = SDL_ConvertSurface(Game_Screen, Game_Screen->format, SDL_SWSURFACE);
  const TSDL_Rect zone = Zone_Info, small{100, 100, 60, 20};
  const std::string texts[] = {
      "Kestrel",
      "A convoy needs an escort across the valley before the storm closes the pass; the pay is fair.",
      "Unbreakablewordwiderthananybox and more",
      "Many lines of words that run on and on, far more than the small box can hold, so the block stands out "
      "of it above and below.",
  };
  for (int mode = 0; mode < 3; ++mode) {
    SetFontMode(mode);
    for (bool rtl : {false, true}) {
      Terminal_BidiRTL = rtl;
      for (const std::string& t : texts)
        for (const TSDL_Rect& z : {zone, small}) {
          SCOPED_TRACE("mode " + std::to_string(mode) + (rtl ? ", right to left: " : ": ") + t);
          struct Kind {
            void (*draw)(const std::string&, const TSDL_Rect&, FrontColor);
            bool inner, center, vcenter;
          };
          for (const Kind& k : {Kind{&NFCMessage, false, true, true}, Kind{&NFVCMessage, true, false, true},
                                Kind{&NFGameMsg, true, false, false}}) {
            Pattern();
            k.draw(t, z, InfoHiLight);
            SDL_BlitSurface(Game_Screen, nullptr, got, nullptr);
            Pattern();
            PlainBlock(t, z, InfoHiLight, k.inner, k.center, k.vcenter);
            EXPECT_EQ(Difference(got, Game_Screen), "");
          }
        }
    }
  }
  Terminal_BidiRTL = false;
  SDL_FreeSurface(got);
}

// A clock redrawn every frame shows the time of that frame.
TEST_F(TextCacheTest, ChangedTextIsDrawnAnew) {
  SDL_Surface* got = SDL_ConvertSurface(Game_Screen, Game_Screen->format, SDL_SWSURFACE);
  for (const char* t : {"0:00:01", "0:00:02", "0:00:01", "12:30:45"}) {
    NFCMessage(t, Zone_Clock, NeutralGrey);
    SDL_BlitSurface(Game_Screen, nullptr, got, nullptr);
    PlainBlock(t, Zone_Clock, NeutralGrey, false, true, true);
    EXPECT_EQ(Difference(got, Game_Screen), "") << t;
  }
  SDL_FreeSurface(got);
}

}  // namespace
