// The map editor: a terrain painter for one 50 x 50 map. The map is saved
// as a location record in "Series\", where a scene names it in its "MAP"
// attribute and the random-map builder reads it as it stands.
#pragma once

#include <string>

#include "rules/locale.h"

// The map files the editor lists for loading.
inline constexpr const char* MAPEDIT_FILE_PATTERN = "Series\\*MAP_*.txt";

// The editor loop, from the main menu: a fresh board of "Open Ground",
// everything visible, until 'Q'.
void EditMap();

// What the loop works on; EditMap makes one, the tests make their own.
struct MapEditor {
  GameBoardPtr GB = nullptr;
  int Pen = 1;      // the terrain painted, 1..NUMTERR
  int Palette = 1;  // shown in the panel; fixed
  int X = 1, Y = 1;
};

// Runs the loop on the editor's board until 'Q' (the board is kept).
void RunMapEditor(MapEditor& E);
// One key of the loop; false for the key that leaves. In the graphical
// program a click on the map moves the cursor to that square and paints it.
bool MapEditKey(MapEditor& E, unsigned char K);

// The file name for a name the player typed: blanks around it dropped,
// "MAP_" put in front and ".txt" at the end when missing (the loader lists
// "*MAP_*.txt"), cut to a short string on a character boundary. A name that
// could leave "Series\" or that the file menu could not show as it is
// (separators, "..", control bytes, "<", ">", "%") is refused: the result
// is empty and Why says why. An empty typed name gives an empty result and
// an empty Why.
std::string MapFileName(const std::string& Typed, std::string* Why = nullptr);

// Writes the map to the file (a name in the game's form) through a
// temporary file beside it, visibility cleared; the old file stays as it
// was unless the whole record was written. False with Why on failure.
bool WriteMapFile(const Location& Map, const std::string& Name, std::string* Why = nullptr);
// Reads a whole location record; Map changes only when it read cleanly.
bool ReadMapFile(const std::string& Name, Location& Map, std::string* Why = nullptr);

// The editor's commands. SaveMap asks for a name, and before replacing an
// existing file asks again; LoadMap offers the map files in a menu. Both
// report a failure in the dialog console and keep what was there; both end
// with everything visible and the map redrawn.
void SaveMap(GameBoardPtr GB);
void LoadMap(GameBoardPtr GB);
void ClearMap(GameBoardPtr GB, int Terrain);
