/*
 * Rolls open-ended dice and adds them up into step rolls. The die loop and the step loop are
 * templates, and the public functions hand them the generator to draw from, so the general and the
 * repeatable form follow the same rules and differ only in where their numbers come from. The step
 * loop finds its dice in the header's tables through the checked accessors.
 */
#include "core/base/rpgdice.h"

#include "core/base/rnd.h"
#include "core/base/startup.h"

namespace {

constexpr int32_t kTotalMax = INT16_MAX;

// One open-ended die; roll(d) gives 0..d-1.
template <typename Roll>
int16_t OpenDie(int32_t die, Roll roll) {
  // A die with one side would show its maximum on each roll and run on to the cap.
  if (die < 2) die = 2;
  int32_t total = 0;
  for (;;) {
    const int32_t r = roll(die) + 1;
    // Wide enough for any die: total < 32767 and r <= 2^31 - 1.
    const int64_t sum = static_cast<int64_t>(total) + r;
    if (sum >= kTotalMax) return kTotalMax;  // saturate, and stop rolling
    total = static_cast<int32_t>(sum);
    if (r != die) return static_cast<int16_t>(total);
  }
}

// Step 23 throws row 10 twice and then row 3: d10, d12, d10, d12, d8. Small dice come first within
// a row, which fixes the order of the draws.
template <typename DieProc>
int16_t Step(int32_t n, DieProc die) {
  int32_t total = 0;
  while (n > 0) {
    const int row = n < 10 ? n : 10;
    for (int t = 1; t <= 5; ++t) {
      for (int k = 0; k < DieStepOf(row, t); ++k) {
        total += die(DieSizeOf(t));
        if (total >= kTotalMax) return kTotalMax;
      }
    }
    n -= 10;
  }
  return static_cast<int16_t>(total);
}

}  // namespace

int16_t DieSizeOf(int t) { return (t >= 1 && t <= 5) ? DieSize[t - 1] : 0; }

int16_t DieStepOf(int row, int t) {
  if (row < 1 || row > 10 || t < 1 || t > 5) return 0;
  return DieStep[row - 1][t - 1];
}

int16_t Dice(int32_t Die) {
  return OpenDie(Die, [](int32_t d) { return Random(d); });
}

int16_t DiceRndX(int32_t Die) {
  // RndX counts in 16 bits; no die of the rules comes near that.
  if (Die > 65535) Die = 65535;
  return OpenDie(Die, [](int32_t d) { return static_cast<int32_t>(RndX(d)); });
}

int16_t RollStep(int32_t N) { return Step(N, [](int32_t d) { return Dice(d); }); }

int16_t RollStepRndX(int32_t N) { return Step(N, [](int32_t d) { return DiceRndX(d); }); }

void InitRpgdice() { UnitStartLine("rpgdice.pp"); }
void DoneRpgdice() { UnitDoneLine("rpgdice.pp"); }
