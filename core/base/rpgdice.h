// The game's dice: an open-ended die and the step roll behind every skill
// test. Each has a form drawing from the general generator (Random) and one
// drawing from the repeatable shop generator (RndX).
#pragma once

#include <cstdint>

// Die sizes 1..5: d4, d6, d8, d10, d12.
inline constexpr int16_t DieSize[5] = {4, 6, 8, 10, 12};
// How many dice of each size (d4, d6, d8, d10, d12) steps 1..10 throw.
inline constexpr int16_t DieStep[10][5] = {
    {1, 0, 0, 0, 0},  // 1: d4
    {0, 1, 0, 0, 0},  // 2: d6
    {0, 0, 1, 0, 0},  // 3: d8
    {0, 0, 0, 1, 0},  // 4: d10
    {0, 0, 0, 0, 1},  // 5: d12
    {0, 1, 1, 0, 0},  // 6: d6 + d8
    {0, 1, 0, 1, 0},  // 7: d6 + d10
    {0, 0, 1, 1, 0},  // 8: d8 + d10
    {0, 0, 0, 2, 0},  // 9: 2d10
    {0, 0, 0, 1, 1},  // 10: d10 + d12
};

// Checked accessors, indexed from 1 like the tables above; an index out of
// range gives 0.
int16_t DieSizeOf(int t);             // t = 1..5
int16_t DieStepOf(int row, int t);    // row = 1..10, t = 1..5

// Open-ended die: a roll showing the die's maximum is rolled again and
// added, so a d6 never totals exactly 6 or 12. A size below 2 counts as 2.
// The total stops growing at 32767.
int16_t Dice(int32_t Die);
int16_t DiceRndX(int32_t Die);

// Step roll: every full block of ten steps throws d10 + d12, the remainder
// its own row of the table. A step of 0 or less gives 0 and draws nothing.
// The total stops growing at 32767.
int16_t RollStep(int32_t N);
int16_t RollStepRndX(int32_t N);

// Start-up of the unit (its debug lines only).
void InitRpgdice();
void DoneRpgdice();
