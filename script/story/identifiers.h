// Narrative ids of plot items, the lancemates present on the board, and a
// character picked by a keyword of its job or persona. (Character ids come
// from NewCID, rules/social.h.)
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// The next narrative id of the adventure; its counter (NAG_NARRATIVE,
// NAS_MAXNID) is rebuilt from the ids in use when it reads 0. 0 for a nil
// adventure. The counter stops at the top of its range rather than wrap.
int32_t NewNID(GameBoardPtr GB, VrennPtr Adventure);

// Lancemates of the board's list that are active: 2 for a mecha or a
// character with an id, 1 for a pet or robot without one.
int16_t LancematesPresent(GameBoardPtr GB);

// A random character of the board whose job or persona keywords hold KW;
// nil when none.
VrennPtr FindNPCByKeyword(GameBoardPtr GB, const std::string& KW);
