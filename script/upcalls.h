// What the script engine asks of the game above it: the shop, the school
// and the express delivery that conversation commands open (game/services),
// and the player's editing keys of the conversation menu.
// Entries are filled in game/upwiring.cpp; unset they log one line the
// first time and give 0, nil or nothing.
#pragma once

#include <string>

#include "core/base/upcall.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

struct ScriptUpcalls {
  // SHOP: the shop of the conversation's NPC, with the wares text found
  // under the command's label (empty when the label is empty).
  Upcall<void(GameBoardPtr, VrennPtr, VrennPtr, const std::string&)> OpenShop{"OpenShop"};
  // SCHOOL: the NPC teaches the skills named in the text.
  Upcall<void(GameBoardPtr, VrennPtr, VrennPtr, const std::string&)> OpenSchool{"OpenSchool"};
  // EXPRESSDELIVERY: the NPC fetches the player's parked mecha.
  Upcall<void(GameBoardPtr, VrennPtr, VrennPtr)> ExpressDelivery{"ExpressDelivery"};
  // The conversation menu's editing keys (CHEAT_NPC_EDIT): the NPC's
  // portrait and name.
  Upcall<void(VrennPtr)> SelectPortrait{"SelectPortrait"};
  Upcall<void(GameBoardPtr, VrennPtr)> RenameMecha{"Rename_Mecha"};
};

// The one table of the script engine (constant-initialised).
inline ScriptUpcalls& ScriptUp() {
  static ScriptUpcalls table;
  return table;
}
