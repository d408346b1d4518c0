// A plain skirmish: the player's lance against computer mecha of the same
// budget on a generated map, played through the scene player until one
// side has nobody active left. It is what team mode offers until the
// headquarters exist.
#pragma once

#include <cstdint>

// The budget of each side, from the cheapest shipped design: three of it.
int32_t SkirmishBudget();
// Plays one skirmish; 1 the player won, -1 the computer won, 0 a draw.
// The outcome stays on screen until a key.
int16_t PlainSkirmish();
