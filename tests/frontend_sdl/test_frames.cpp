// The frame's fills: the borders, the console redraw and the presenter
// write each pixel once, and paint what the plain way of drawing them (a
// fill of everything, then the zones cleared, the console's lines inserted
// one by one, black under the copy) paints, pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/frontend_sdl/sdlsupport.h"

namespace {

using FramesTest = sdltest::SdlTest;

// A screen that is not plain black: a coloured pattern of small blocks,
// so that a pixel left alone or moved shows.
void Pattern(SDL_Surface* s, int seed) {
  for (int y = 0; y < s->h; y += 7)
    for (int x = 0; x < s->w; x += 11) {
      SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), 11, 7};
      const int v = x * 31 + y * 17 + seed * 101;
      SDL_FillRect(s, &r, SDL_MapRGB(s->format, v & 255, (v >> 3) & 255, (v >> 5) & 255));
    }
}

SDL_Surface* Copy(SDL_Surface* s) { return SDL_ConvertSurface(s, s->format, SDL_SWSURFACE); }

// The first differing pixel, or "" when the surfaces are equal.
std::string Difference(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != b->format->BytesPerPixel) return "sizes differ";
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      if (sdltest::PixelAt(a, x, y) != sdltest::PixelAt(b, x, y))
        return "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
               std::to_string(sdltest::PixelAt(a, x, y)) + " against " + std::to_string(sdltest::PixelAt(b, x, y));
  return "";
}

// Draws `fast` and `plain` over the same patterned screen and compares.
void ExpectSamePicture(const std::function<void()>& fast, const std::function<void()>& plain, int seed = 1) {
  Pattern(Game_Screen, seed);
  fast();
  SDL_Surface* got = Copy(Game_Screen);
  Pattern(Game_Screen, seed);
  plain();
  EXPECT_EQ(Difference(got, Game_Screen), "");
  SDL_FreeSurface(got);
}

void FillAllThenClear(FrontColor c, std::initializer_list<const TSDL_Rect*> zones) {
  SDL_FillRect(Game_Screen, nullptr, MapColor(Game_Screen, c));
  for (const TSDL_Rect* z : zones) ClearExtendedBorder(*z);
}

void ExpectBordersAsPlain(bool zones_over_the_map) {
  SCOPED_TRACE("combat");
  ExpectSamePicture(SetupCombatDisplay, [] {
    FillAllThenClear(BorderBlue, {&Zone_Map, &Zone_Info, &Zone_Menu, &Zone_Dialog, &Zone_Clock});
  });
  SCOPED_TRACE("character generator");
  ExpectSamePicture(DrawCharGenBorder, [] {
    FillAllThenClear(BorderBlue,
                     {&Zone_Map, &Zone_CharGenMenu, &Zone_CharGenDesc, &Zone_CharGenPrompt, &Zone_CharGenCaption});
  });
  ASSERT_EQ(Console_History, nullptr);
  SCOPED_TRACE("HQ");
  ExpectSamePicture(SetupHQDisplay, [] { FillAllThenClear(BorderBlue, {&Zone_Info, &Zone_Dialog, &Zone_Clock}); });
  SCOPED_TRACE("combat around the map");
  // The map's inside is the map's to clear; once cleared, the picture is
  // the full borders'.
  ExpectSamePicture(
      [] {
        SetupCombatDisplayAroundMap();
        ClrZone(Zone_Map);
      },
      SetupCombatDisplay);
  // Where no other zone lies over it, the map's inside is left alone.
  if (zones_over_the_map) return;
  ExpectSamePicture(SetupCombatDisplayAroundMap, [] {
    SDL_Surface* before = Copy(Game_Screen);
    SetupCombatDisplay();
    SDL_Rect inside = Zone_Map;
    SDL_BlitSurface(before, &inside, Game_Screen, &inside);
    SDL_FreeSurface(before);
  });
}

TEST_F(FramesTest, BordersPaintWhatAWholeFillAndTheClearedZonesPaint) {
  {
    SCOPED_TRACE("default zones");
    ExpectBordersAsPlain(false);
  }
  // Zones that overlap, touch the screen's edges or one another, and one
  // of no size, as a configuration may place them.
  Zone_Clock = TSDL_Rect{0, 0, 120, 20};
  Zone_Info = TSDL_Rect{static_cast<Sint16>(Zone_Map.x + Zone_Map.w - 40), 30, 200, 200};
  Zone_Menu = TSDL_Rect{static_cast<Sint16>(Game_Screen->w - 150), 100, 150, static_cast<Uint16>(Game_Screen->h - 100)};
  Zone_Dialog = TSDL_Rect{static_cast<Sint16>(Zone_Map.x + 3), static_cast<Sint16>(Zone_Map.y + Zone_Map.h + 1), 0, 0};
  Zone_CharGenDesc = Zone_CharGenMenu;
  ExpectBordersAsPlain(true);
}

// The console's lines as RedrawConsole takes them from the history.
void InsertLineByLine() {
  const int visible = Zone_Dialog.h / LineSkip(Game_Font);
  int start = NumSAtts(Console_History) - visible;
  if (start < 1) start = 1;
  for (SAttPtr s = RetrieveSAtt(Console_History, start); s; s = s->Next)
    if (s->Info != "@") InsertDialogLine(s->Info);
}

TEST_F(FramesTest, ConsoleRedrawPaintsWhatInsertingEachLinePaints) {
  const int visible = Zone_Dialog.h / LineSkip(Game_Font);
  ASSERT_GT(visible, 2);
  struct Case {
    const char* what;
    int lines;
    bool markers;  // "@" entries between the lines
  };
  const Case cases[] = {
      {"one line: the rest of the zone moves up", 1, false},
      {"two lines short of a full zone", visible - 2, false},
      {"a full zone", visible, false},
      {"a longer history", visible + 7, false},
      {"with page markers", visible + 3, true},
  };
  for (int mode = 0; mode < 3; ++mode) {
    SDL_AAFont = mode == 1;
    SDL_AAFont_Shaded = mode == 2;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", font mode " + std::to_string(mode));
      DisposeSAtt(Console_History);
      for (int i = 0; i < c.lines; ++i) {
        StoreSAtt(Console_History, "> report " + std::to_string(i) + " from the ridge, gjpqy");
        if (c.markers && i % 3 == 0) StoreSAtt(Console_History, "@");
      }
      ExpectSamePicture(RedrawConsole, InsertLineByLine, c.lines);
    }
  }
  // Right to left, the lines stand at the zone's right edge.
  Terminal_BidiRTL = true;
  ExpectSamePicture(RedrawConsole, InsertLineByLine);
  Terminal_BidiRTL = false;
  // Nothing to show leaves the zone as it is.
  DisposeSAtt(Console_History);
  ExpectSamePicture(RedrawConsole, [] {});
}

TEST_F(FramesTest, PresentedFrameIsTheOffScreenFrameWhole) {
  Pattern(Actual_Screen, 5);
  Pattern(Game_Screen, 6);
  QMFlip();
  EXPECT_EQ(Difference(Actual_Screen, Game_Screen), "");
}

}  // namespace
