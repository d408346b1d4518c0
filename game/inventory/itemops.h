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
