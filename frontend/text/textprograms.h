// The start-up units that choose where the text screen is shown, for the
// two text programs' start-up lists. Each installs its presenter; the zone
// unit (congfx) then opens the screen through it.
#pragma once

#include <span>

#include "core/base/startup.h"

// zorva-con: the terminal. Standard input and output must be a terminal,
// otherwise the program stops with code 2.
void InitConScreen();
void DoneConScreen();

// Both programs: the byte classes of the encoding their screen shows.
bool ScreenIsUtf8();

// The text screen's units shared by both programs (and the tests' headless
// screen), after the unit that installs the presenter: zones, menus,
// messages. Then, after the rule units, the map and information displays.
extern const std::span<const UnitEntry> kTextScreenUnits;
extern const std::span<const UnitEntry> kTextDisplayUnits;
