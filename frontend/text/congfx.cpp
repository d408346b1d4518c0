/*
 * Lays out the text screen as numbered zones and draws their frames, colours and cleared areas
 * through crt. FitZones turns the stored coordinates into real ones for a given screen size, and
 * CheckDimensions publishes the result in ScreenZone and the shared screen sizes, which ZoneOf and
 * the drawing routines then read. Coordinates are 1-based and inclusive. InitCongfx has to run
 * before any drawing, as it sets the colours and the layout and opens the screen; DoneCongfx
 * clears and closes it again.
 */
#include "frontend/text/congfx.h"

#include <algorithm>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "frontend/text/screen.h"

ZoneRect ScreenZone[NUMZONES + 1];
std::int16_t MSWinGUI_Width = 80, MSWinGUI_Height = 25;

namespace {

// Stored values: 0 or less counts back from the right or bottom edge.
const ZoneRect kStored[NUMZONES + 1] = {
    {0, 0, 0, 0},
    {2, 2, -32, -6},      {-30, -5, -1, -5},    {-30, 1, -1, 10},     {-30, 11, -1, -6},
    {-30, 11, -1, 14},    {-30, 15, -1, -6},    {1, -4, -1, 0},       {3, 3, -62, -6},
    {-60, 3, -32, -6},    {-29, 4, -2, 0},      {2, -4, -32, 0},      {2, 2, 46, 5},
    {2, 13, 46, 19},      {2, 6, 46, 12},       {1, 1, 47, 20},       {-71, -15, -40, -12},
    {4, 3, 44, 7},        {4, 9, 44, 18},       {-28, 2, -3, 2},      {4, -10, -34, -6},
    {-29, -21, -2, -10},  {-28, -7, -3, -2},    {-29, 2, -2, 9},      {2, 2, -32, -20},
    {2, -18, -32, -6},    {-69, -21, -37, -9},  {-68, -20, -38, -13}, {-68, -11, -38, -10},
    {-68, -20, -38, -17}, {-68, -15, -38, -10}, {1, 1, -1, -1},
};

constexpr int kMinColumns = 80, kMinRows = 24;

// With a limit of 80, -32 becomes 48 and 0 becomes 80; positive values stay as they are.
int Anchor(int v, int limit) { return v <= 0 ? limit + v : v; }

// These six have positive coordinates throughout, so they keep their size and are moved as a
// block.
bool Shifted(int z) { return z == 12 || z == 13 || z == 14 || z == 15 || z == 17 || z == 18; }

const FrontColor kPalette[16] = {
    {0, 0, 0, 0},     {0, 0, 192, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {192, 0, 0, 0},   {128, 0, 128, 0}, {128, 96, 0, 0},  {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0}, {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},   {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

}  // namespace

ZoneLayout FitZones(int cols, int rows, int size_w, int size_h) {
  // A screen below the smallest layout would give zones at or before the
  // screen's first cell; it is taken as the smallest layout instead.
  cols = std::clamp(cols, kMinColumns, 255);
  // The ceiling of 255 lets CheckDimensions store the results in one byte each without wrapping.
  rows = std::clamp(rows, kMinRows, 255);
  // Zero or less means no size was asked for, so it must not be clamped up to the minimum.
  if (size_w > 0) size_w = std::clamp(size_w, kMinColumns, 255);
  if (size_h > 0) size_h = std::clamp(size_h, kMinRows, 255);
  if (size_w > 0 && size_w < cols) cols = size_w;
  if (size_h > 0 && size_h < rows) rows = size_h;
  // The layout is spread over at most 83 by 57 cells. The block shift dx is 1 at 80 columns and 2
  // from 82; dy runs from 0 at 24 rows to 16 at 57.
  const int aw = std::min(cols, 83), ah = std::min(rows, 57);
  const int dx = (aw - 78) / 2, dy = (ah - 25) / 2;
  ZoneLayout L{};
  for (int z = 1; z <= NUMZONES; ++z) {
    ZoneRect s = kStored[z];
    int x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
    if (z == ZONE_DIALOG) {
      x1 = Anchor(x1, aw), y1 = Anchor(y1, ah), x2 = Anchor(x2, aw);
      y2 = rows;
    } else if (Shifted(z)) {
      x1 += dx, x2 += dx, y1 += dy, y2 += dy;
    } else {
      x1 = Anchor(x1, aw), y1 = Anchor(y1, ah), x2 = Anchor(x2, aw), y2 = Anchor(y2, ah);
    }
    if (size_w > 0 || size_h > 0) {
      // When the asked size exceeds the screen, edges are scaled up: 80 real columns and 160 asked
      // turn a right edge of 48 into 48 * 160 / 80 = 96. Left edges of 1 or 2 stay put, and so
      // does the map's left edge whatever its value.
      if (cols < size_w) {
        x2 = x2 * size_w / aw;
        if (x1 > 2 && z != ZONE_MAP) x1 = x1 * size_w / aw;
      }
      if (rows < size_h) {
        y2 = y2 * size_h / ah;
        if (y1 > 2 && z != ZONE_MAP) y1 = y1 * size_h / ah;
      }
    }
    L.zone[z] = {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                 static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)};
  }
  if (size_w > 0 || size_h > 0) {
    ZoneRect& m = L.zone[ZONE_MAP];
    // Both edges are inclusive, so a difference of 49 caps the map at 50 cells each way.
    if (m.x2 - m.x1 > 49) m.x2 = static_cast<std::int16_t>(m.x1 + 49);
    if (m.y2 - m.y1 > 49) m.y2 = static_cast<std::int16_t>(m.y1 + 49);
    if (size_w > 0) cols = size_w;
    if (size_h > 0) rows = size_h;
  }
  L.columns = cols;
  L.rows = rows;
  return L;
}

void CheckDimensions() {
  // ScreenColumns and ScreenRows are both input and output here: they are read as the screen's
  // size and then overwritten with the fitted one.
  ZoneLayout L = FitZones(ScreenColumns, ScreenRows, ScreenSize_Width, ScreenSize_Height);
  std::copy(std::begin(L.zone), std::end(L.zone), std::begin(ScreenZone));
  ScreenColumns = static_cast<std::uint8_t>(L.columns);
  ScreenRows = static_cast<std::uint8_t>(L.rows);
  MSWinGUI_Width = static_cast<std::int16_t>(L.columns);
  MSWinGUI_Height = static_cast<std::int16_t>(L.rows);
}

// A number outside 1 to NUMZONES stands for the whole screen.
ZoneRect ZoneOf(int z) {
  if (z >= 1 && z <= NUMZONES) return ScreenZone[z];
  return {1, 1, static_cast<std::int16_t>(ScreenColumns), static_cast<std::int16_t>(ScreenRows)};
}

FrontColor PaletteColor(int index) { return kPalette[index & 15]; }

// Picks the nearest palette entry by squared distance; the strict comparison gives ties to the
// lower index. For 200, 0, 0, entry 4 is 64 away and entry 12 is 3025 away, so 4 wins.
std::uint8_t PaletteIndex(const FrontColor& c) {
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = c.R - kPalette[i].R, dg = c.G - kPalette[i].G, db = c.B - kPalette[i].B;
    long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) best = i, best_d = d;
  }
  return static_cast<std::uint8_t>(best);
}

// The shared colours take exact palette values, so PaletteIndex maps them back at distance 0.
void SetTextColors() {
  StdBlack = PaletteColor(PAL_StdBlack);
  StdWhite = PaletteColor(PAL_StdWhite);
  MenuItem = PaletteColor(PAL_MenuItem);
  MenuSelect = PaletteColor(PAL_MenuSelect);
  TerrainGreen = PaletteColor(PAL_TerrainGreen);
  PlayerBlue = PaletteColor(PAL_PlayerBlue);
  BorderBlue = PaletteColor(PAL_BorderBlue);
  AllyPurple = PaletteColor(PAL_AllyPurple);
  EnemyRed = PaletteColor(PAL_EnemyRed);
  NeutralGrey = PaletteColor(PAL_NeutralGrey);
  InfoGreen = PaletteColor(PAL_InfoGreen);
  InfoHiLight = PaletteColor(PAL_InfoHiLight);
  NeutralBrown = PaletteColor(PAL_NeutralBrown);
}

void ClipZone(int z) {
  ZoneRect r = ZoneOf(z);
  crt::Window(r.x1, r.y1, r.x2, r.y2);
}

void MaxClipZone() { crt::Window(1, 1, ScreenColumns, ScreenRows); }

void ClrZone(ZoneId zone) {
  ClipZone(zone);
  crt::TextBackground(0);
  crt::ClrScr();
  // The cursor is read while the zone's window is still set and put back, one higher on each axis,
  // once the window is the full screen again, so the caller goes on with whole-screen coordinates.
  int x = crt::CursorX(), y = crt::CursorY();
  MaxClipZone();
  crt::GotoXY(x + 1, y + 1);
}

void ClrScreen() {
  crt::TextBackground(0);
  MaxClipZone();
  crt::ClrScr();
}

void DrawZoneBorder(int x1, int y1, int x2, int y2, std::uint8_t color) {
  crt::TextColor(color);
  crt::TextBackground(0);
  auto put = [](int x, int y, const char* s) {
    crt::GotoXY(x, y);
    crt::W32Write(s);
  };
  // A border inside the clip window is put straight into its cells, a row
  // or a column at a time, the same cells the marks one by one write; its
  // last mark is written again the usual way, which leaves the cursor
  // where the marks leave it. Any other is drawn mark by mark.
  const bool plain = crt::ByteClass('+') < 2 && crt::ByteClass('-') < 2 && crt::ByteClass('|') < 2;
  if (plain && x1 + 1 < x2 && y1 + 1 < y2) {
    const int w = x2 - x1 + 1, h = y2 - y1 - 1;
    // The marks are made in room kept for them: every panel and every
    // whole map draws a border.
    thread_local std::vector<unsigned char> row, side;
    thread_local std::vector<std::uint8_t> colours;
    row.assign(static_cast<std::size_t>(w), '-');
    row.front() = row.back() = '+';
    side.assign(static_cast<std::size_t>(h), '|');
    colours.assign(static_cast<std::size_t>(h), color);
    // If one of these puts refuses, the marks already placed do not matter: the code below draws
    // the whole border over them.
    if (crt::PutRow(x1, y1, row.data(), w, color, 0) && crt::PutRow(x1, y2, row.data(), w, color, 0) &&
        crt::PutColumn(x1, y1 + 1, side.data(), colours.data(), h, 0) &&
        crt::PutColumn(x2, y1 + 1, side.data(), colours.data(), h, 0)) {
      put(x2, y2 - 1, "|");
      return;
    }
  }
  put(x1, y1, "+");
  put(x2, y1, "+");
  put(x1, y2, "+");
  put(x2, y2, "+");
  for (int x = x1 + 1; x < x2; ++x) {
    put(x, y1, "-");
    put(x, y2, "-");
  }
  for (int y = y1 + 1; y < y2; ++y) {
    put(x1, y, "|");
    put(x2, y, "|");
  }
}

void DrawZoneBorder(int z, std::uint8_t color) {
  ZoneRect r = ZoneOf(z);
  DrawZoneBorder(r.x1, r.y1, r.x2, r.y2, color);
}

void DrawExtBorder(int z, std::uint8_t color) {
  ZoneRect r = ZoneOf(z);
  // A zone at 2, 2, 46, 5 gets its frame at 1, 1, 47, 6, which leaves the zone's own cells
  // untouched.
  DrawZoneBorder(r.x1 - 1, r.y1 - 1, r.x2 + 1, r.y2 + 1, color);
}

void DrawMapBorder(bool n, bool e, bool s, bool w) {
  DrawExtBorder(ZONE_MAP, 3);
  ZoneRect m = ZoneOf(ZONE_MAP);
  // The marks go over the finished frame, so that is drawn first. For a map from 2, 2 to 48, 18
  // the middle is 25, 10: the top and bottom marks cover columns 23 to 27, the side marks rows 9
  // to 12.
  int mx = (m.x1 + m.x2) / 2, my = (m.y1 + m.y2) / 2;
  crt::TextColor(3);
  if (n) {
    crt::GotoXY(mx - 2, m.y1 - 1);
    crt::W32Write("+++++");
  }
  if (s) {
    crt::GotoXY(mx - 2, m.y2 + 1);
    crt::W32Write("+++++");
  }
  for (int y = my - 1; y <= my + 2; ++y) {
    if (w) {
      crt::GotoXY(m.x1 - 1, y);
      crt::W32Write("+");
    }
    if (e) {
      crt::GotoXY(m.x2 + 1, y);
      crt::W32Write("+");
    }
  }
}

void DrawBPBorder() {
  DrawExtBorder(ZONE_EQPMENU, 15);
  DrawExtBorder(ZONE_INVMENU, 15);
}

void DrawCharGenBorder() {
  DrawExtBorder(ZONE_MAP, PAL_PlayerBlue);
  DrawExtBorder(ZONE_CHARGENPROMPT, 1);
}

static void SetupBox(std::uint8_t color) {
  ClrZone(ZONE_YESNOTOTAL);
  DrawZoneBorder(ZONE_YESNOTOTAL, color);
  ZoneRect m = ZoneOf(ZONE_YESNOMENU);
  crt::TextColor(color);
  crt::GotoXY(m.x1, m.y1 - 1);
  // A negative width cast to size_t would ask for an enormous string, so it is held at 0.
  crt::W32Write(std::string(static_cast<std::size_t>(std::max(0, m.x2 - m.x1 + 1)), '~'));
}

void SetupYesNoDisplay() { SetupBox(9); }
void SetupMemoDisplay() { SetupBox(13); }

void SetupInteractDisplay(FrontColor team_color) {
  ClrZone(ZONE_INTERACTTOTAL);
  DrawZoneBorder(ZONE_INTERACTTOTAL, PaletteIndex(team_color));
}

void InitCongfx() {
  UnitStartLine("congfx.pp");
  SetTextColors();
  // Must come before OpenScreen, which takes the sizes set here.
  CheckDimensions();
  crt::Presenter* p = crt::GetPresenter();
  if (!crt::ScreenOpen()) crt::OpenScreen(MSWinGUI_Width, MSWinGUI_Height);
  if (p && !p->Open(crt::MaxCol(), crt::MaxRow())) {
    crt::CloseScreen();
    HaltProgram(2);
  }
  crt::NormVideo();
  crt::CursorOff();
  crt::ClrScr();
}

void DoneCongfx() {
  UnitDoneLine("congfx.pp");
  if (!crt::ScreenOpen()) return;
  crt::NormVideo();
  crt::ClrScr();
  crt::CursorOn();
  // Flushed before the presenter closes, so the cleared screen can still reach it.
  crt::Flush();
  if (crt::Presenter* p = crt::GetPresenter()) p->Close();
  crt::CloseScreen();
}
