// What the world layer (map generation, clock, computer players) asks of
// the script engine and the game above it. Empty for now; the computer
// players that chat with the player's side will call the conversation
// rules of script/social from here. Entries are filled in
// game/upwiring.cpp; unset they log one line the first time and give 0,
// nil or nothing.
#pragma once

#include "core/base/upcall.h"

struct WorldUpcalls {};

// The one table of the world layer (constant-initialised).
inline WorldUpcalls& WorldUp() {
  static WorldUpcalls table;
  return table;
}
