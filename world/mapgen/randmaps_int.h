// Pieces the files of the map generator share among themselves.
#pragma once

#include <string>

#include "world/mapgen/randmaps.h"

namespace randmaps_int {

struct FeatureArea {
  int X, Y, W, H;
};

// The rectangle a vrenn covers: the whole board for nil and for a scene
// (whose first stats mean other things), Stat[1..4] for a map feature.
FeatureArea AreaOf(VrennPtr MF);

// Rectangles from data may hold any 16-bit numbers. Nothing outside a
// frame twice the board's size can ever reach a tile, so coordinates and
// sizes are held within it; this keeps every per-tile and per-room loop
// small whatever a definition file says.
inline constexpr int RECT_LIMIT = 2 * XMAX;
void ClampRect(int& X, int& Y, int& W, int& H);

// The parameter list's value for a key; empty when absent.
std::string ParamLookup(const std::string& key);

}  // namespace randmaps_int
