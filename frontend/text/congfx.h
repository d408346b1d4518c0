// Screen zones of the text screen: the 31 rectangles the game addresses by
// number, fitted once at start-up to the configured screen size; zone
// clearing, clipping and box borders; the palette numbers of the game's
// colours.
#pragma once

#include <cstdint>

#include "frontend/frontend.h"

constexpr int NUMZONES = 31;

struct ZoneRect {
  std::int16_t x1, y1, x2, y2;  // 1-based screen cells, inclusive
};

// The fitted table. ZoneOf gives the zone of an id, or the whole screen for
// an id the text screen has no zone for.
extern ZoneRect ScreenZone[NUMZONES + 1];
ZoneRect ZoneOf(int z);

// Screen size handed to the window (text programs only).
extern std::int16_t MSWinGUI_Width, MSWinGUI_Height;

// Fits a zone table and screen size. The screen is never taken below the
// smallest layout (80 x 24), where every zone still lies on the screen.
struct ZoneLayout {
  ZoneRect zone[NUMZONES + 1];
  int columns, rows;
};
ZoneLayout FitZones(int screen_columns, int screen_rows, int size_width, int size_height);
// Fits the table to the configuration (ScreenColumns, ScreenRows,
// ScreenSize_Width/Height) and sets them and MSWinGUI_Width/Height.
void CheckDimensions();

// Palette numbers of the colours (0..15).
constexpr std::uint8_t PAL_StdBlack = 0, PAL_StdWhite = 15, PAL_MenuItem = 3, PAL_MenuSelect = 11,
                       PAL_TerrainGreen = 2, PAL_PlayerBlue = 9, PAL_BorderBlue = 1,
                       PAL_AllyPurple = 13, PAL_EnemyRed = 4, PAL_NeutralGrey = 7,
                       PAL_InfoGreen = 2, PAL_InfoHiLight = 10, PAL_NeutralBrown = 14;
// The default RGB of a palette entry, and the entry of an RGB (exact, else
// the nearest).
FrontColor PaletteColor(int index);
std::uint8_t PaletteIndex(const FrontColor& c);
// Gives the shared named colours their palette's RGB (text programs).
void SetTextColors();

void ClipZone(int z);
void MaxClipZone();
void DrawZoneBorder(int x1, int y1, int x2, int y2, std::uint8_t color);
void DrawZoneBorder(int z, std::uint8_t color);
void DrawExtBorder(int z, std::uint8_t color);
void DrawMapBorder(bool n, bool e, bool s, bool w);

// Start-up of the text screen: fit the zones, open the presenter's screen,
// clear it. Done: reset and close.
void InitCongfx();
void DoneCongfx();
