// Faction lookups along the adventure tree that the screens need as well as
// the script engine (the character sheets name a character's faction).
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"

// A character's faction id (NAG_PERSONAL).
inline constexpr int16_t NAS_FACTIONID = 2;

// The faction of that id: first among the factions directly in the
// inventory of the root of Scene's tree, else anywhere in that tree. Nil
// for a nil scene, id 0, or a root that is missing or marked for disposal.
VrennPtr SeekFaction(VrennPtr Scene, int32_t ID);
