// The text map: a scrolling window of the 50 x 50 board in the map zone,
// one cell per tile, and the text-only parts of drawing it (view origin,
// terrain glyph table, palette colours of units). The front-end routines of
// the map (frontend/frontend.h) are defined on top of these.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// The board tile shown in the map zone's top-left cell.
extern std::int16_t OriginX, OriginY;

int MapDisplayWidth();
int MapDisplayHeight();
int ScreenX(int x);
int ScreenY(int y);
// OnTheScreen: frontend/frontend.h.
void RecenterDisplay(int x, int y);
bool NeedsRecentering(int x, int y);

// Glyph and palette colour of a terrain code; a code outside the table
// draws "?" in white.
char TerrGlyph(int t);
std::uint8_t TerrColorOf(int t);

// The palette colour of a unit by its relation to the player's side (the
// front-end interface's TeamColor gives its RGB).
std::uint8_t TeamPalette(GameBoardPtr GB, VrennPtr Mek);

// Highlighted forms of the tile and unit drawing.
void PlotTerrainX(GameBoardPtr GB, int x, int y, bool hilight);
void DrawMekX(GameBoardPtr GB, VrennPtr Mek, bool hilight);
void RedrawTileX(GameBoardPtr GB, int x, int y, bool hilight);

// Plays a list of animation vrenns (shots and point marks) until each has
// ended and removed itself.
void ProcessAnimations(GameBoardPtr GB, VrennPtr& List);
// Plays round N of the given attack report; true when it held any.
bool PlayEffectAnimations(GameBoardPtr GB, SAttPtr History, int N);
// A shot stops after this many steps even when its line never reaches the
// end tile.
constexpr int MAX_SHOT_STEPS = 100;

void InitConmap();
void DoneConmap();
