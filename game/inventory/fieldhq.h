// The field-HQ menu of one mecha or loose item of the player's side: its
// inventory screen, its pilot, its name, repairs, its parts and colours,
// and handing a loose item to someone. The pilot and mecha pickers and the
// renaming serve the lancemate menu, conversations and the looker too.
#pragma once

#include <string>

#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// The menu for M (a mecha or a loose item of the player's side), PC acting.
void FHQ_ThisWarVrennWasSelected(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M);
// That menu as it is offered now (the caller disposes it).
RPGMenu* BuildFHQMenu(GameBoardPtr GB, VrennPtr PC, VrennPtr M);
// Moves the loose Item from the list into a chosen member's inventory.
void FHQ_Transfer(VrennPtr& LList, VrennPtr PC, VrennPtr Item);
// Records PC as M's pilot (no other mecha of the list keeps that pilot).
void FHQ_AssociatePilotMek(VrennPtr PC, VrennPtr M, VrennPtr LList);
// Picks a pilot for Mek among the board's characters of the player's side
// (lancemates only when they are people, not pets or robots).
void FHQ_SelectPilotForMecha(GameBoardPtr GB, VrennPtr Mek);
// Picks a mecha of the player's team for NPC; pets and robots are refused.
void FHQ_SelectMechaForPilot(GameBoardPtr GB, VrennPtr NPC);
// Asks for a new name and stores it. With CHEAT_RENAMEBACKUP the name
// before the first renaming is kept in "NameDef" and the answer "."
// brings it back.
void Rename_Mecha(GameBoardPtr GB, VrennPtr V);
// Why a typed name cannot be a vrenn's name; empty when it can.
std::string RenameFault(const std::string& Name);

// Start-up: fills the command-table and headquarters entries of these.
void InitFieldHQMenu();
void DoneFieldHQMenu();
