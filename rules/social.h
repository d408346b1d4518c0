// Social rules of characters: how well two personalities get on, and the
// character identities handed out within one adventure. They need nothing
// above the board, so the skill rules (a performer's audience, a robot
// that turns out to be a person) call them directly, and so will the
// conversation rules.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// How well the PC's personality suits the NPC's; 0 without both.
std::int16_t PersonalityCompatability(VrennPtr PC, VrennPtr NPC);

// The next character id of the adventure (its counter is rebuilt from the
// ids in use when it reads 0). GB may be nil; a nil adventure gives 0.
std::int32_t NewCID(GameBoardPtr GB, VrennPtr Adventure);
