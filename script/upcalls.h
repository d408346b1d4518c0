// What the script engine asks of the game above it. Empty for now; the
// script commands that open a shop, a school or the express delivery of
// game/services will call them through entries here. Entries are filled in
// game/upwiring.cpp; unset they log one line the first time and give 0,
// nil or nothing.
#pragma once

#include "core/base/upcall.h"

struct ScriptUpcalls {};

// The one table of the script engine (constant-initialised).
inline ScriptUpcalls& ScriptUp() {
  static ScriptUpcalls table;
  return table;
}
