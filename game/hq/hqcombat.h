// Team mode's battle: piloted mecha of the unit against computer-bought
// forces on a random map, played by the real-time loop until one side has
// nobody active left. The enemy's budget follows the difficulty and what
// the mecha sent are worth; afterwards the pilots gain experience, what is
// left of the unit's hardware (and, after a win, the enemy's wrecks) comes
// back, and the unit is paid, saved and repaired.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Difficulty levels of the menu.
inline constexpr int SKIRMISH_EASY = 1;
inline constexpr int SKIRMISH_REGULAR = 3;
inline constexpr int SKIRMISH_HARD = 6;
inline constexpr int SKIRMISH_SUICIDAL = 10;

// D x V div 2, wide and clamped to the 32-bit range.
std::int32_t SkirmishBudget(int D, std::int64_t V);
// The experience of the outcome R (1 won, -1 lost, 0 draw): 5 D + 20,
// 3 D + 7, 0.
std::int32_t SkirmishExperience(int R, int D);
// B div 50 after a win, B div 150 after a loss, nothing for a draw.
std::int32_t SkirmishPay(int R, std::int32_t B);

// The board's list after the battle taken back into the unit: pilots with
// their experience X, the hardware that is fit to come back, the salvage
// of a win; everything else freed. The board's list is empty afterwards.
void ReturnFromSkirmish(VrennPtr Unit, GameBoardPtr GB, int R, std::int32_t X);

// "Enter Combat": the campaign's Source is the unit; its board is made for
// the battle and freed afterwards.
void EnterCombat(CampaignPtr Camp);
