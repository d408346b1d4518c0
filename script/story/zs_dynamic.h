// The encounter scenes that scripts build for the navigator to play next,
// and the faction commands that go with them.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Where a character displaced by a change of a scene's faction goes: a
// town of its own faction (the id follows), else a town of no faction.
inline constexpr const char* NEW_HOME_TYPE1 = "Town !M ";
inline constexpr const char* NEW_HOME_TYPE2 = "Town !M 0";
// The three pilots a faction posts to a scene it takes over.
inline constexpr const char* GARRISON_ARCHETYPE = "Mecha Pilot";
inline constexpr const char* GARRISON_TEAM_TYPE = "TEAMDATA <ally sd>";

// A fresh encounter scene of that scale in SCRIPT_DynamicEncounter (the old
// one freed): the player's team 1 against team 2. With a board, the
// current scene ends and the clock runs on for the journey.
void BuildGenericEncounter(GameBoardPtr GB, int32_t Scale);

// The monster points TMSTOCKD buys with: V (at least 5) squared over 250
// plus V over 5, worked out wide.
int32_t MonsterPoints(int32_t V);
