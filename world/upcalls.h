// What the world layer (map generation, clock, computer players) asks of
// the script engine and the game above it: the conversation rules of
// script/social that the computer players' taunts and lancemates' chatter
// use. Entries are filled in game/upwiring.cpp; unset they log one line
// the first time and give 0, nil or nothing.
#pragma once

#include <string>

#include "core/base/upcall.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

struct WorldUpcalls {
  // A chat line with its pronoun words fitted to the speaker's gender.
  Upcall<std::string(const std::string&, VrennPtr)> FormatChatStringByGender{"FormatChatStringByGender"};
  // Whether the first character finds the second attractive.
  Upcall<bool(VrennPtr, VrennPtr)> IsSexy{"IsSexy"};
  // The rumours a character can pass on (a list the caller frees).
  Upcall<SAttPtr(GameBoardPtr, VrennPtr, VrennPtr)> CreateRumorList{"CreateRumorList"};
};

// The one table of the world layer (constant-initialised).
inline WorldUpcalls& WorldUp() {
  static WorldUpcalls table;
  return table;
}
