// The inventory screen's item operations as the player meets them:
// equipping (asking for the slot), unequipping, dropping one item, a whole
// list or everything equipped. The tree changes that the computer players
// share are in rules/items.h.
#pragma once

#include "core/model/vrenns.h"
#include "rules/locale.h"

void UnequipFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Item);
// Asks for one of PC's slots that may hold Item, then equips it there.
void EquipItemFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Item);

// Item leaves its parent's inventory for PC's square, in the list of PC's
// root right behind the root (on the board when the root stands there);
// when the root is off the map the item is the player's. No time passes.
void DropFrontend(VrennPtr PC, VrennPtr Item);
// Drops every live vrenn of the list from First whose tree allows it.
void DropAllFrontend(GameBoardPtr GB, VrennPtr LList, VrennPtr PC, VrennPtr First);
// Drops everything equipped in Master's tree (what lies in an inventory
// other than Master's own backpack), and the things inside those one by one.
void DropEqpAllFrontend(GameBoardPtr GB, VrennPtr LList, VrennPtr PC, VrennPtr Master);

// TruePC tries to take the part Item out of PC (a mecha that is not
// running) and reports how it went.
void ExtractFrontend(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr PC, VrennPtr Item);
// Asks where in PC the inventory item Item goes, then TruePC tries to
// install it there and reports how it went.
void InstallFrontend(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr PC, VrennPtr Item);
// Asks which of PC's weapons takes the magazine, then loads it; the old
// magazine goes to PC's inventory.
void InstallAmmoFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Ammo);

// The member of the list (a master of PC's side other than PC) who is to
// receive something, or nil. Outside a safe area nobody is asked unless
// CHEAT_TRADE_NOTSAFEAREA is on (and then it costs PC a reaction time).
VrennPtr TradeFrontend_GetDest(GameBoardPtr GB, VrennPtr PC, VrennPtr LList);
// Hands Item over to a member chosen from the list.
void TradeFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Item, VrennPtr LList);
// Hands every vrenn of the list from First (whose tree allows it) to one
// member chosen once.
void TradeAllFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr First, VrennPtr LList);
// Hands everything equipped in Master's tree to one member chosen once.
void TradeEqpAllFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Master, VrennPtr LList);
