// What a player does with an item beyond moving it: putting it into
// continuous use, running its own script, applying a clue skill to it,
// eating it, repairing something in the field with a repair skill and its
// fuel, and choosing parts from the backpack to build a robot from.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// The steps in which a long meal's time is put on the clock.
inline constexpr int64_t EAT_TIME_STEP = 32767;

// TruePC takes up Item for continuous use (the smart-action loop carries
// it out) and the screen closes; an item it does not carry is refused.
void StartContinuousUseItem(GameBoardPtr GB, VrennPtr TruePC, VrennPtr Item);
// Runs Item's script stored under the label T (and closes the screen);
// reports that it cannot be used that way when it has none.
void UseScriptItem(GameBoardPtr GB, VrennPtr TruePC, VrennPtr Item, const std::string& T);
// A menu of the clue skills the side has; the chosen one runs Item's
// script "CLUE<skill>".
void UseSkillOnItem(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr Item);
// PC's pilot eats one portion of Item (refused when not hungry enough).
void EatItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Item);
// The repair lines (values 101..106) for the skills PC's pilot has and
// Item's tree needs.
void AddRepairOptions(RPGMenu* Menu, VrennPtr PC, VrennPtr Item);
// One field repair of Item by PC with Skill, paid from the fuel for it.
void DoFieldRepair(GameBoardPtr GB, VrennPtr PC, VrennPtr Item, int Skill);
// Lets the player pick up to ten parts from PC's inventory for a robot;
// they leave PC and come back as one list the caller owns (nil for none).
VrennPtr SelectRobotParts(GameBoardPtr GB, VrennPtr PC);
