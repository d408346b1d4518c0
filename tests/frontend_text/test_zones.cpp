/*
 * Checks the layout that FitZones computes from a screen size and a configured size, then the
 * colour and key tables of the text programs. The layout tests compare the returned rectangles and
 * share no state. The colour and key tests change global tables, so each ends by calling
 * ResetUI4QMDefaults, which keeps its settings from reaching later tests.
 */
#include <gtest/gtest.h>

#include "core/base/program.h"
#include "core/base/ui4qm.h"
#include "frontend/text/congfx.h"

namespace {

// One expected zone: its index in the layout's zone array and its corners, counted from 1 and
// inclusive, so zone 7 ending at row 25 reaches the last of 25 rows.
struct Z {
  int z, x1, y1, x2, y2;
};

// Zones absent from the list are not checked, so a test can name just those it cares about.
void Expect(const ZoneLayout& L, const std::vector<Z>& want) {
  for (const Z& w : want) {
    const ZoneRect& r = L.zone[w.z];
    EXPECT_EQ(r.x1, w.x1) << "zone " << w.z;
    EXPECT_EQ(r.y1, w.y1) << "zone " << w.z;
    EXPECT_EQ(r.x2, w.x2) << "zone " << w.z;
    EXPECT_EQ(r.y2, w.y2) << "zone " << w.z;
  }
}

TEST(Zones, Default80x25) {
  ZoneLayout L = FitZones(80, 25, 0, 0);
  EXPECT_EQ(L.columns, 80);
  EXPECT_EQ(L.rows, 25);
  Expect(L, {{1, 2, 2, 48, 19},   {2, 50, 20, 79, 20},  {3, 50, 1, 79, 10},   {4, 50, 11, 79, 19},
             {5, 50, 11, 79, 14}, {6, 50, 15, 79, 19},  {7, 1, 21, 79, 25},   {8, 3, 3, 18, 19},
             {9, 20, 3, 48, 19},  {10, 51, 4, 78, 25},  {11, 2, 21, 48, 25},  {12, 3, 2, 47, 5},
             {13, 3, 13, 47, 19}, {14, 3, 6, 47, 12},   {15, 2, 1, 48, 20},   {16, 9, 10, 40, 13},
             {17, 5, 3, 45, 7},   {18, 5, 9, 45, 18},   {19, 52, 2, 77, 2},   {20, 4, 15, 46, 19},
             {21, 51, 4, 78, 15}, {22, 52, 18, 77, 23}, {23, 51, 2, 78, 9},   {24, 2, 2, 48, 5},
             {25, 2, 7, 48, 19},  {26, 11, 4, 43, 16},  {27, 12, 5, 42, 12},  {28, 12, 14, 42, 15},
             {29, 12, 5, 42, 8},  {30, 12, 10, 42, 15}, {31, 1, 1, 79, 24}});
}

TEST(Zones, WideScreenWithoutConfiguredSize) {
  // Laid out as for 83 columns; the conversation boxes move right by 2.
  ZoneLayout L = FitZones(100, 25, 0, 0);
  // The layout still reports the full 100 columns, although zone 7 ends at column 82.
  EXPECT_EQ(L.columns, 100);
  Expect(L, {{3, 53, 1, 82, 10}, {12, 4, 2, 48, 5}, {15, 3, 1, 49, 20}, {7, 1, 21, 82, 25}});
}

TEST(Zones, Configured120x40) {
  // A configured size outranks the screen's: 120 x 40 is used though the screen is 80 x 25.
  ZoneLayout L = FitZones(80, 25, 120, 40);
  EXPECT_EQ(L.columns, 120);
  EXPECT_EQ(L.rows, 40);
  Expect(L, {{1, 2, 2, 51, 30}, {3, 75, 1, 118, 16}, {7, 1, 33, 118, 40}, {31, 1, 1, 118, 38},
             {26, 16, 6, 64, 25}});
}

TEST(Zones, DialogFollowsFullHeight) {
  ZoneLayout L = FitZones(80, 70, 0, 0);
  EXPECT_EQ(L.zone[ZONE_DIALOG].y2, 70);
  EXPECT_EQ(L.zone[ZONE_MORETEXT].y2, 56);
}

TEST(Zones, TooSmallScreenTakesTheSmallestLayout) {
  // A configured size below what the zones need: no zone at or below 0.
  for (auto [w, h] : {std::pair{20, 10}, std::pair{3, 3}, std::pair{79, 23}}) {
    ZoneLayout L = FitZones(80, 25, w, h);
    // Even 79 x 23, one short each way, gives the minimum of 80 x 24, not the screen's own 25
    // rows.
    EXPECT_EQ(L.columns, 80) << w << "x" << h;
    EXPECT_EQ(L.rows, 24) << w << "x" << h;
    for (int z = 1; z <= NUMZONES; ++z) {
      const ZoneRect& r = L.zone[z];
      EXPECT_GE(r.x1, 1) << "zone " << z;
      EXPECT_GE(r.y1, 1) << "zone " << z;
      EXPECT_LE(r.x2, L.columns) << "zone " << z;
      EXPECT_LE(r.y2, L.rows) << "zone " << z;
      EXPECT_LE(r.x1, r.x2) << "zone " << z;
      EXPECT_LE(r.y1, r.y2) << "zone " << z;
    }
  }
}

TEST(Zones, PaletteMapping) {
  SetTextColors();
  EXPECT_EQ(PaletteIndex(MenuItem), 3);
  EXPECT_EQ(PaletteIndex(MenuSelect), 11);
  EXPECT_EQ(PaletteIndex(InfoHiLight), 10);
  EXPECT_EQ(PaletteIndex(PlayerBlue), 9);
  EXPECT_EQ(PaletteIndex(FrontColor{250, 10, 5, 0}), 12);  // nearest: light red
  ResetUI4QMDefaults();
}

}  // namespace

TEST(TextKeys, DigitsMoveInTheTextPrograms) {
  // The kind has to be set before the reset, since the default keys depend on it; the last two
  // lines go back in the same order.
  Program_Kind = ProgramKind::TextWindow;
  ResetUI4QMDefaults();
  const std::pair<int, unsigned char> cases[] = {
      {KMC_SOUTHWEST, '1'}, {KMC_SOUTH, '2'}, {KMC_SOUTHEAST, '3'}, {KMC_WEST, '4'},
      {KMC_EAST, '6'},      {KMC_NORTHWEST, '7'}, {KMC_NORTH, '8'}, {KMC_NORTHEAST, '9'},
      {KMC_MENUUP, '8'},    {KMC_MENUDOWN, '2'}, {KMC_PAGEUP, '9'}, {KMC_PAGEDOWN, '3'},
      {KMC_SCROLLUP, '7'},  {KMC_SCROLLDOWN, '1'}, {KMC_MENULEFT, RPK_LEFT}};
  for (const auto& [kmc, key] : cases) EXPECT_EQ(KeyMap[kmc].KCode, key) << KeyMap[kmc].CmdName;
  Program_Kind = ProgramKind::Console;
  ResetUI4QMDefaults();
}
