// The units every program starts, in their documented order. Each program's
// own list (game/programs/zorva-*.cpp) names these lists and its front-end
// units in the order they start; all are finalised in reverse.
#pragma once

#include <span>

#include "core/base/startup.h"

// The foundation, the kind rules, the content lists and the attack effects:
// everything that comes before a front-end opens.
extern const std::span<const UnitEntry> kCoreUnits;
// The damage, movement, board and map-generator units, which come after the
// front-end's screen units.
extern const std::span<const UnitEntry> kRulesUnits;
