// What the board and the rules ask of the layers above them (the
// front-ends, the world, the script engine, the game). Nothing yet: the
// social rules the skills use live in this layer (rules/social.h), and the
// dialog of a failed load goes through core/model/upcalls.h. A rule that
// must call upward gets an entry here, filled in game/upwiring.cpp; unset
// it logs one line the first time and gives 0, nil or nothing.
#pragma once

#include "core/base/upcall.h"

struct RulesUpcalls {};

// The one table of the rules (constant-initialised).
inline RulesUpcalls& RulesUp() {
  static RulesUpcalls table;
  return table;
}
