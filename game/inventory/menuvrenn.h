// Menus built from vrenn trees. Every builder appends to a menu the caller
// made (and later selects and disposes) and never clears or selects it;
// the item values are tree numbers (core/model/treenumber.h), so what a
// player picks is resolved with LocateVrennByNumber on the same master.
// All of them walk with WalkVrennTree, so their numbers agree with the
// lookups exactly, whatever a builder leaves out of its list.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/treenumber.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

inline constexpr const char* INVSTR = "+";  // a vrenn in its parent's inventory
inline constexpr const char* SUBSTR = ">";  // a sub-component

// Every vrenn of kind G in the tree, the master included (value 0, its
// plain name), the others as "<number>:<name>". Nothing below a cockpit is
// listed, whatever the configuration says: a mecha's weapon menu never
// offers its pilot's own weapons.
void BuildVrennMenu(RPGMenu* menu, VrennPtr Master, int16_t G);
// The whole tree as an indented outline, master first. DebugMode lists
// marked vrenns too, continues along the master's later siblings, puts the
// live and the debug count in front and uses the debug number as value.
void BuildVrennMenu(RPGMenu* menu, VrennPtr Master, bool DebugMode);
void BuildVrennMenu(RPGMenu* menu, VrennPtr Master);

// The equipped items: whatever lies in the inventory of a vrenn of the tree
// other than the master (the master's backpack itself is left out).
void BuildEquipmentMenu(RPGMenu* menu, VrennPtr Master);

// The master's own inventory; with ShowSub the sub-trees of its items as
// NUL-led sub-item lines.
void BuildInventoryMenu(RPGMenu* menu, VrennPtr Master, bool ShowSub);
// The line an inventory menu shows for an item: its full name, what its
// kind adds ("(DC:5)", "[AC:3]", "(4/8a)", "(2)") and, when Suffixes, the
// marks that it cannot be sold, dropped or handed over.
std::string InventoryItemText(VrennPtr Item, bool Suffixes = true);

// The active parts below the master that may hold Item in their inventory.
void BuildSlotMenu(RPGMenu* menu, VrennPtr Master, VrennPtr Item);
// The parts (master included, value 0) that may take Item as a
// sub-component; DoMultiplicityCheck asks CanBeInstalled and shows the
// complexity used, else IsLegalSubCom.
void BuildSubMenu(RPGMenu* menu, VrennPtr Master, VrennPtr Item, bool DoMultiplicityCheck,
                  bool ShowSub);

// The weapon the looker's switch key moves to: the next one after Weapon in
// numbering order that is ready to fire (and reaches MinRange when that is
// above 0), wrapping to the first; with none usable, Weapon itself when
// CHEAT_FINDNEXTWEAPON is on, else nil.
VrennPtr FindNextWeapon(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int16_t MinRange);

// Every live vrenn of the sibling list from First, valued by its position
// among the live ones (1-based); the held one reads "< name".
void BuildSiblingMenu(RPGMenu* menu, VrennPtr First, VrennPtr Item);
// Exchanges the places of two members of one sibling list.
void SwapParts(VrennPtr& List, VrennPtr A, VrennPtr B);
// The sibling-order editor on a list: pick one, pick another and the two
// change places; picking the held one again lets it go. True when the
// order changed.
bool SwapMenu_NoParent(VrennPtr& List, ZoneId Zone, VrennPtr Part);
// The same on Part's own list (its parent's inventory or sub-components);
// false for a nil part or one without parent.
bool SwapMenu(ZoneId Zone, VrennPtr Part);
