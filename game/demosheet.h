// A character to look at until characters are made and played: the full
// character sheet of a pilot, over the map area.
#pragma once

#include "core/model/vrenns.h"

// Builds the pilot (the caller disposes it with DisposeVrenn).
VrennPtr MakeDemoCharacter();
// Shows the sheet, waits for a key, then clears the screen.
void ShowDemoCharacterSheet();
