// The display name and the scene of a plot's element.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// "***VG_DisposeVrenn***" for a nil or marked plot, "***NOT DEFINED***" for
// an element without description, "***ERROR***" when it cannot be found.
std::string ElementName(VrennPtr Adventure, VrennPtr Plot, int32_t N, GameBoardPtr GB);
// The scene number where element N is (0 when nowhere).
int16_t ElementLocation(VrennPtr Adventure, VrennPtr Plot, int32_t N, GameBoardPtr GB);
