// Moving items about: handing a part to someone (or dropping it beside
// them when they cannot carry it), loading magazines into guns and
// emptying a wreck or a container onto the map. The inventory screens and
// the computer players share these so both sides load and loot by the same
// rules.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Part goes into PC's inventory; on a board, when PC may not carry it, it
// is put down as a loose vrenn on PC's square instead, on PC's side (a
// lancemate's drop belongs to the player's team). Part must be linked
// nowhere. Nothing for a nil or disposed Part or PC.
void GivePartToPC(GameBoardPtr GB, VrennPtr Part, VrennPtr PC);

// Takes the part out of whichever list of its parent (sub-components or
// inventory) holds it; nothing when it hangs nowhere.
void UnlinkFromParent(VrennPtr Part);

// A live weapon of a kind that fires ammunition (ballistic or missile).
bool NeedAmmo(VrennPtr Weapon);

// Ammo becomes Gun's magazine: every live magazine already in the gun goes
// into PC's inventory first. With a board PC's own action clock advances by
// its reaction time. Nothing for nil or disposed arguments.
void InstallAmmo(GameBoardPtr GB, VrennPtr PC, VrennPtr Gun, VrennPtr Ammo);

// Makes sure Weapon has usable ammunition, loading a spare found in User
// when it has none; whether it has some afterwards. False unless User is
// live and the weapon takes ammunition. When a spare was loaded, Report (if
// given) receives the line to show the player; otherwise it is left alone.
bool ReloadAmmo(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon, std::string* Report = nullptr);

// Empties Part and its sub-components (a cockpit keeps its pilot's things)
// onto the square (X, Y): their money is taken and returned, each is marked
// ransacked, the intact inventory items go in front of the board's list at
// that square and the wrecked ones are freed. 0 for a nil or disposed Part.
// With no board there is nowhere to put things: only the money is taken
// and the inventories stay as they are.
int32_t Shakedown(GameBoardPtr GB, VrennPtr Part, int X, int Y);

// Item goes from its parent's inventory back to PC (into the backpack, or
// beside PC when too big); with a board PC's clock advances by its reaction
// time. Nothing for nil or disposed arguments or an Item that lies in no
// inventory.
void UnequipItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Item);

// Item moves from its parent's inventory into Slot's: a slot holds one
// item of each kind, so whatever of Item's kind is there goes back to PC
// first (each with its own time cost). With a board PC's clock advances by
// its reaction time. Nothing for nil or disposed arguments, an Item that
// lies in no inventory, or a Slot inside Item's own tree.
void EquipItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Slot, VrennPtr Item);

// Whether the part may be taken out of its mecha: the cockpit, the support
// systems, modifiers, body modules, masters, roots and parts of scale-0
// things stay unless their CHEAT_MECHACUSTOMIZE_ switch frees them (or
// CHEAT_MECHACUSTOMIZE_LIMITLESS frees everything). False for nil or marked.
bool CanBeExtracted(VrennPtr Item);

// The Mecha Engineering roll of whoever works on a mecha: the player's team
// when there is a board, else the best of the list when one is given, else
// the worker alone.
int16_t MechaEngineeringRoll(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC);

// What ExtractItem and InstallItem came to.
enum class PartWork { Refused, Failed, Wrecked, Done };

// TruePC tries to take the sub-component Item out of its parent and give it
// to PC. A roll above the target frees it, one above the base but not the
// target wrecks it (Item becomes nil), anything else leaves it. Every try
// costs the worker a mental point and, on a board, five reaction times.
PartWork ExtractItem(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr PC, VrennPtr& Item);

// TruePC tries to install the inventory item Item as a sub-component of
// Slot. Refused before any roll or time when Slot lies in Item's own tree,
// when the worker has no mental points left, or when Slot is of scale 0
// (unless CHEAT_MECHACUSTOMIZE_FREESCALE). A roll above the difficulty
// installs it, one below the wreck threshold wrecks it (Item becomes nil).
PartWork InstallItem(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr Slot, VrennPtr& Item);
