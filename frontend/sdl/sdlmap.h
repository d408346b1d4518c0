// The isometric map of the graphical screen. The picture is kept as an
// overlay map: for every tile, every altitude level and every drawing layer
// one entry naming a sprite sheet and a frame. NFDisplayMap rebuilds the
// constant layers from the board; RenderMap paints the overlay map into the
// map zone back to front, with markers at the zone's edges for units out of
// sight and, when switched on, the mini map. Layer OVERLAY_IMAGE belongs to
// cursors and animations and survives rebuilds.
//
// The map routines of the front-end interface (frontend.h) are defined on
// top of this, in sdlmap_display.cpp; what a board shows (sight, deployment,
// movement steps, the clock text) is decided in rules/boardplay.h.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/sdl/sdlgfx.h"
#include "rules/locale.h"

// --- Geometry -----------------------------------------------------------------
constexpr int HALFTILEWIDTH = 32;
constexpr int HALFTILEHEIGHT = 16;
constexpr int LOWALT = -3;
constexpr int HIALT = 5;
constexpr int ALTITUDE_HEIGHT = 20;

// --- Layers -------------------------------------------------------------------
constexpr int NUMOVERLAYLAYERS = 7;   // layers 0..7
constexpr int NUMCONSTANTLAYERS = 6;  // layers rebuilt by NFDisplayMap
constexpr int OVERLAY_TERRAIN = 0;
constexpr int OVERLAY_THINWALL = 1;
constexpr int OVERLAY_SHADOW = 2;
constexpr int OVERLAY_ITEM = 3;
constexpr int OVERLAY_METATERRAIN = 4;
constexpr int OVERLAY_MASTER = 5;
constexpr int OVERLAY_TOUPEE = 6;
constexpr int OVERLAY_IMAGE = 7;

// Team marker of a master (the SubIcon of its entry).
constexpr int16_t SI_ENEMY = 1;
constexpr int16_t SI_NEUTRAL = 2;
constexpr int16_t SI_ALLY = 3;

// Frames of "default_items.png".
constexpr int16_t DEFAULT_WRECKAGE = 1;
constexpr int16_t DEFAULT_SHADOW = 3;
constexpr int16_t DEFAULT_UNKNOWN = 4;
constexpr int16_t DEFAULT_DEAD_THING = 5;

// Thin wall kinds (the sheets of Thin_Wall_Sprites).
constexpr int NUMTHINWALLS = 5;
constexpr int THINWALL_EARTH = 1;
constexpr int THINWALL_RUSTYSTEEL = 2;
constexpr int THINWALL_STONE = 3;
constexpr int THINWALL_INDUSTRIAL = 4;
constexpr int THINWALL_RESIDENTIAL = 5;

// Edge markers: slots 0..NUMOMM on each of the four edges.
constexpr int NUMOMM = 16;

// --- The overlay map -------------------------------------------------------------
struct Overlay_Description {
  SensibleSpritePtr Sprite = nullptr;  // owned by the sprite cache; nil = empty
  int16_t F = 0;                       // frame of the sheet
  int16_t SubIcon = 0;                 // SI_ marker (altitude 0 of OVERLAY_MASTER only)
  bool UseAlpha = false;               // translucent or hidden by the wall modes
  std::string Name;                    // label above the sprite; empty = none
};

// One entry of the overlay map; nil outside the board (1..50), the
// altitudes (LOWALT..HIALT) or the layers (0..NUMOVERLAYLAYERS).
Overlay_Description* OverlayAt(int X, int Y, int Z, int L);
// The mini map's frame of a tile: 0 unseen, terrain + 9 when seen, 1 enemy,
// 3 neutral, 5 ally; 0 off the board.
uint8_t MiniMapAt(int X, int Y);
// Team marker of an off-screen master on an edge (1 bottom, 2 right,
// 3 left, 4 top) and slot (0..NUMOMM); 0 = none or out of range.
int16_t OffMapModelAt(int Quad, int N);

void ClearOverlayLayer(int L);
void AddInstantOverlay(int X, int Y, int Z, int L, int F, SensibleSpritePtr SS);
void AddOverlayIfClear(int X, int Y, int Z, int L, int F, SensibleSpritePtr SS);
void AddOverlay(int X, int Y, int Z, int L, const std::string& Name, const std::string& Color,
                const std::string& GName, int W, int H, int F);

// --- Projection and scroll origin ---------------------------------------------------
// Pixel offset of tile (1,1) inside the map zone.
extern int32_t OriginX, OriginY;
constexpr int32_t DEFAULT_ORIGINX = 80;
constexpr int32_t DEFAULT_ORIGINY = -260;
// Centre and radius box of the translucency ellipse, set at start-up.
extern TSDL_Rect Map_Mid;

int32_t RelativeX(int X, int Y);
int32_t RelativeY(int X, int Y);
// Top-left corner of a tile's 64 x 64 frame on the screen.
int32_t ScreenX(int X, int Y);
int32_t ScreenY(int X, int Y);
// OnTheScreen: frontend/frontend.h.
// Puts the tile's top-left corner on the centre of the map zone.
void RecenterDisplay(int X, int Y);
// The tile under a screen pixel (Z = 0); pixels outside the map zone count
// as lying on its edge. Tiles off the board come back as they are.
Point ScreenToMap(int X, int Y);

// --- Per-terrain and per-form drawing data ---------------------------------------------
// Terrain_Image: the terrain's own code, or minus the thin wall kind.
// Terrain_Toupee: 0 none, else frame + 1 of "iso_64b.png".
// Terrain_IsNotWall: false for the terrains the wall modes treat as walls.
// A code outside 1..NUMTERR reads as Open Ground.
int16_t Terrain_Image(int T);
uint8_t Terrain_Toupee(int T);
bool Terrain_IsNotWall(int T);
// Default sprite of a mecha form (0..8); empty for any other form.
std::string Form_Default(int FormS);

// --- Sprites loaded at start-up ---------------------------------------------------------
extern SensibleSpritePtr Terrain_Sprite, Meta_Terrain_Sprite, Terrain_Toupee_Sprite,
    Targeting_Sprite, Items_Sprite, Default_PointAnimation_Sprite, Strong_Hit_Sprite,
    Weak_Hit_Sprite, Parry_Sprite, Miss_Sprite, Thin_Wall_Cap, Hill_1, Hill_2, Hill_3,
    Off_Map_Model_Sprite, Mini_Map_Sprite;
// The sheet of a thin wall kind (1..NUMTHINWALLS); nil for any other.
SensibleSpritePtr Thin_Wall_Sprite(int Kind);

// --- Colours and looks of vrenns ------------------------------------------------------
// TeamColor (the panel and label colour of a vrenn by its side):
// frontend/frontend.h.
// The sprite sheet of a vrenn, chosen once and stored as "SDL_SPRITE"
// (a person on a mecha-scale board is drawn as a pilot and stores nothing).
std::string VrennSpriteName(GameBoardPtr GB, VrennPtr M);
// The recolouring string of a vrenn: its own "SDL_COLORS", else its team's,
// else the configured default of its side, which is then stored on it.
std::string TeamColorString(GameBoardPtr GB, VrennPtr M);

// --- Drawing ---------------------------------------------------------------------------
// Frame helpers of a rebuild, each reading the given board.
bool EffectiveWall(GameBoardPtr GB, int X, int Y);
bool EffectiveFloor(GameBoardPtr GB, int X, int Y);
bool EffectiveHill(GameBoardPtr GB, int X, int Y, int MinZ);
int16_t HillFrame(GameBoardPtr GB, int X, int Y);
int16_t WallFrame(GameBoardPtr GB, int X, int Y);
int16_t WallCapFrame(GameBoardPtr GB, int X, int Y);
int16_t WallFloorFrame(GameBoardPtr GB, int X, int Y);

// Rebuilds layers 0..NUMCONSTANTLAYERS from the board and renders; the frame
// is not presented.
void NFDisplayMap(GameBoardPtr GB);
// Paints the overlay map, the edge markers and the mini map into the map zone
// of Game_Screen.
void RenderMap();
void DrawOffMap(int Quad, int N);

// --- The display routines of the graphical side ------------------------------------------
// The mouse queries and marker, IndicateTile (layer OVERLAY_IMAGE; the
// recentring shows the map), BasicCombatDisplay, QuickCombatDisplay and
// DirKey (keys, or a click next to the origin): frontend/frontend.h.
void CheckVisibleArea(GameBoardPtr GB, VrennPtr Mek);

// Unit start-up: the translucency box and the map sprites.
void InitSdlmap();
void DoneSdlmap();
