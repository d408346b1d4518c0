// The random map generator. Every board that is not thawed from a frozen
// map is made here: a scene and the map features below it describe
// rectangles, each rectangle is painted by the command string its style
// selects (from the feature or from "GameData\randmaps.txt"), sub-features
// are placed inside their container and drawn over it, and empty room in a
// big feature is filled with further random features. A scene may instead
// name a fixed map file in "Series\", which is read as it is.
//
// Every loop of the generator is bounded: placements, gap filling, cave
// carving and maze digging stop after a fixed number of tries, so a bad
// parameter line or a feature too big for its container gives an odd map,
// never a hang. Only legal terrain codes (1..NUMTERR) are ever written.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Names of the first styles.
inline constexpr int16_t MG_NORMAL = 0;
inline constexpr int16_t MG_CITY = 1;
inline constexpr int16_t MG_CAVE = 2;

inline constexpr int16_t DEFAULT_FLOOR_TYPE = 20;
inline constexpr int16_t DEFAULT_WALL_TYPE = 23;

inline constexpr const char* SPECIAL_STARTHERE = "STARTHERE";
inline constexpr const char* SPECIAL_SHOWALL = "SHOWALL";
inline constexpr const char* SPECIAL_CONVERTDOORS = "CELL";

inline constexpr int16_t DW_HORIZONTAL = 1;
inline constexpr int16_t DW_VERTICAL = 2;

// The last index of a gap-fill style list (eight styles, 0..7).
inline constexpr int MAXGFSTYLE = 7;

// The parameter list read from RANDMAPS_PARAM_FILE at start-up.
extern SAttPtr Standard_Param_List;

// ---------------------------------------------------------------------------
// The generator.

// A new board for the scene (nil, or a scene vrenn; a vrenn marked for
// disposal counts as nil). The board's Scene is the scene. With a "MAP"
// attribute the tiles come from "Series\" + that name; a name that is not a
// plain file name, a missing file or a bad record is reported and leaves
// the board all Open Ground. The caller owns the board (DisposeMap).
GameBoardPtr RandomMap(VrennPtr Scene);

// Renders MF (nil, the scene or a map feature) and, recursively, its
// sub-features and gap features.
void RenderFeature(GameBoardPtr GB, VrennPtr MF);

// Runs the command string of MF (or of Style) over the rectangle, applies
// MF's special words and places its meta-terrain. Returns the cell list
// (one "X Y W H" entry per room) of the last room-making command, nil when
// none made one; the caller frees it.
SAttPtr TheRenderer(GameBoardPtr GB, VrennPtr MF, int X, int Y, int W, int H, int Style);

// MF's "SPECIAL" attribute in upper case; empty for nil.
std::string GetSpecial(VrennPtr MF);

inline constexpr bool IsLegalTerrain(int T) { return T >= 1 && T <= NUMTERR; }

// Every on-board tile of the rectangle becomes visible.
void ShowArea(GameBoardPtr GB, int X0, int Y0, int W, int H);

// Cuts the next number off CS; when MF holds a legal terrain in the stat
// slot (1..8; any other slot has no override) that terrain wins.
int16_t DecideTerrainType(VrennPtr MF, std::string& CS, int Slot);

// ---------------------------------------------------------------------------
// Drawing primitives and commands. Each command cuts its own numbers off
// CS and paints the rectangle X0..X0+W-1 by Y0..Y0+H-1; tiles off the
// board are skipped.

// With T2 <> 0, one time in three the tile gets T2, otherwise T1. An
// illegal code is never written: the tile keeps what it had.
void DrawTerrain(GameBoardPtr GB, int X, int Y, int T1, int T2);
void RectFill(GameBoardPtr GB, int T1, int T2, int X0, int Y0, int W, int H);
// Percentage of the rectangle's on-board tiles that hold WallType; 0 when
// none of it lies on the board.
int WallCoverage(GameBoardPtr GB, int X0, int Y0, int W, int H, int WallType);
// A wall of L tiles rightwards (Style DW_HORIZONTAL) or downwards with one
// doorway in it.
void DrawWall(GameBoardPtr GB, int X, int Y, int L, int Style, int WallType,
              VrennPtr DoorPrototype);

void ProcessFill(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H);
void ProcessWall(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H,
                 bool AddGaps, bool AddDoors);
void ProcessCarve(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H);
void ProcessScatter(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H);
void ProcessEllipse(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H);
void ProcessLattice(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H);
SAttPtr ProcessMitose(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W,
                      int H);
// MONKEYMAZE (MakeExternalDoor false) and MONKEYHOUSE (true): a maze of
// corridors between nodes 5 tiles apart, with rooms over some nodes.
SAttPtr ProcessMonkeyMaze(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W,
                          int H, bool MakeExternalDoor);

// The largest node grid of a maze along either axis.
inline constexpr int MAZE_MAX_NODES = 10;

// ---------------------------------------------------------------------------
// Doors, placement and gap filling.

// A door (a copy of the prototype, or a default door) at (X, Y), with the
// sign, lock and secret chances of MF; appended to the board scene's
// inventory, or freed when the board has no scene.
void AddDoor(GameBoardPtr GB, VrennPtr MF, VrennPtr DoorPrototype, int X, int Y);
// Replaces every door of the scene's inventory standing in the rectangle
// grown by one tile by a copy of the prototype, each once.
void ConvertDoors(GameBoardPtr GB, VrennPtr DoorPrototype, int X0, int Y0, int W, int H);
// Gives sub-feature MF its place inside Container: a room of the cell list
// when one is left (the entry is used up), else its own on-board position,
// else a random point that fits.
void SelectPlacementPoint(GameBoardPtr GB, VrennPtr Container, VrennPtr MF, SAttPtr& Cells,
                          int SCheck, int STerr);
// Moves MF's meta-terrain sub-components onto free tiles of MF, into the
// scene's inventory; door prototypes among them are freed.
void PlaceMetaTerrain(GameBoardPtr GB, VrennPtr MF);
// Adds random features of the listed styles to empty parts of a container
// larger than 12 x 12.
void DoGapFilling(GameBoardPtr GB, VrennPtr Container, int CX, int CY, int CW, int CH, int SCheck,
                  int STerr, const std::string& GapFill_String);

bool RegionClear(GameBoardPtr GB, int SCheck, int STerr, int X0, int Y0, int W, int H);
Point RandomPointWithinBounds(VrennPtr Container, int W, int H);
bool PlacementPointIsGood(GameBoardPtr GB, VrennPtr Container, int SCheck, int STerr, int X0,
                          int Y0, int W, int H);
Point SelectSpotInFeature(GameBoardPtr GB, VrennPtr MF);
bool ThingInSpot(GameBoardPtr GB, int X, int Y);
// Inclusive tests on rectangles given by corner and size.
bool RectPointOverlap(int X1, int Y1, int X2, int Y2, int PX, int PY);
bool RectRectOverlap(int X1, int Y1, int W1, int H1, int X2, int Y2, int W2, int H2);

// ---------------------------------------------------------------------------
// Start-up: the parameter list is read once and freed at the end.

void InitRandMaps();
void DoneRandMaps();
