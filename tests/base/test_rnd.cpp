/*
 * Checks two independent random generators and the exploding dice built on them. RndX steps a
 * 32-bit state kept in RndWork, while Random scales the outputs of a Mersenne Twister; both are
 * compared with references computed here. The state is global, so tests that expect exact values
 * seed or reset it first. ScriptedRandom queues results for Random and records the ranges asked
 * for, which lets the dice tests fix each throw and see which dice were rolled.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"

namespace {

// RndX writes a log line per draw in the debug configuration; the tests
// that draw a lot run with the standard configuration's behaviour.
struct QuietLog {
  // The member initializer runs before the constructor body, so it keeps the old value before the
  // switch is turned off.
  bool saved = Build_Debug;
  QuietLog() { Build_Debug = false; }
  ~QuietLog() { Build_Debug = saved; }
};

std::vector<uint16_t> DrawSequence(uint32_t seed) {
  Set_RndX(seed);
  std::vector<uint16_t> out;
  for (int32_t range : {1, 2, 3, 6, 7, 10, 100, 1000, 30000, 65535}) {
    for (int k = 0; k < 5; ++k) out.push_back(RndX(range));
  }
  return out;
}

// The generator's rule written out independently.
uint16_t ReferenceRndX(uint32_t& state, uint32_t range) {
  for (;;) {
    // 5ull makes this 64-bit arithmetic, so the product cannot wrap before the modulo. From 8049
    // the new state is 840028840, with halves 53928 and 12817, which XOR to 57529.
    state = static_cast<uint32_t>((5ull * state + 839988595ull) % 4294967296ull);
    const uint32_t r = (state % 65536u) ^ (state / 65536u);
    if (r < (65536u / range) * range) return static_cast<uint16_t>(r % range);
  }
}

std::vector<std::string> g_lines;
void Capture(const std::string& line) { g_lines.push_back(line); }

}  // namespace

TEST(RndX, RepeatsExactlyAfterTheSameSeed) {
  QuietLog quiet;
  const std::vector<uint16_t> a = DrawSequence(8049);
  const std::vector<uint16_t> b = DrawSequence(8049);
  EXPECT_EQ(a, b);
  EXPECT_NE(DrawSequence(8050), a);
}

TEST(RndX, FollowsItsRule) {
  QuietLog quiet;
  Init_RndX();
  EXPECT_EQ(RndWork, 8049u);
  uint32_t state = 8049;
  // 40000 rejects all raw values from 40000 up, so redraws are likely there. Comparing RndWork
  // after each call catches a wrong number of redraws even where the result happens to agree.
  for (uint32_t range : {1u, 3u, 6u, 10u, 257u, 40000u, 65535u, 2u, 2u, 9u}) {
    EXPECT_EQ(RndX(static_cast<int32_t>(range)), ReferenceRndX(state, range)) << range;
    EXPECT_EQ(RndWork, state);
  }
}

TEST(RndX, RangeOfOneIsZeroAndStillAdvances) {
  QuietLog quiet;
  Set_RndX(12345);
  for (int k = 0; k < 10; ++k) {
    const uint32_t before = RndWork;
    EXPECT_EQ(RndX(1), 0);
    // Range 1 accepts the first value. The added constant is odd, so 5 * state + constant can
    // never equal state modulo 2^32 and the step must show.
    EXPECT_NE(RndWork, before);
  }
}

TEST(RndX, NoRangeGivesZeroWithoutADraw) {
  QuietLog quiet;
  Set_RndX(777);
  EXPECT_EQ(RndX(0), 0);
  EXPECT_EQ(RndX(-4), 0);
  // Neither call may step the state, or the following comparison, which starts from 777, would
  // fail.
  EXPECT_EQ(RndWork, 777u);
  // Ranges past 16 bits count as the largest 16-bit range.
  const uint16_t big = RndX(1 << 20);
  uint32_t state = 777;
  EXPECT_EQ(big, ReferenceRndX(state, 65535));
}

TEST(RndX, DebugLinesNameTheSeedAndTheRawValue) {
  const bool saved = Build_Debug;
  // Checked before the hook and the switch are changed, so a failure here leaves nothing to
  // restore.
  ASSERT_FALSE(FP_Ready);
  SetLogLineProc(Capture);
  g_lines.clear();
  Build_Debug = true;
  Set_RndX(8049);
  RndX(65535);
  InitRnd();
  DoneRnd();
  InitRpgdice();
  DoneRpgdice();
  // Restored before the expectations, so that later tests log normally whatever the outcome.
  Build_Debug = saved;
  SetLogLineProc(nullptr);
  uint32_t state = 8049;
  // Unsigned wrap-around does the modulo 2^32 here. The raw value is 57529, below the limit for
  // range 65535, so a single draw and a single line are expected.
  state = 5u * state + 839988595u;
  const uint32_t raw = (state & 0xFFFFu) ^ (state >> 16);
  EXPECT_EQ(g_lines, (std::vector<std::string>{
                         "DEBUG: set_rndx:8049", "DEBUG: rndx:" + std::to_string(raw),
                         "DEBUG: rnd.pp", "DEBUG: set_rndx:8049", "DEBUG: rnd.pp(finalization)",
                         "DEBUG: rpgdice.pp", "DEBUG: rpgdice.pp(finalization)"}));
  EXPECT_EQ(RndWork, 8049u);  // start-up seeds it
}

TEST(Random, IsTheHighHalfOfSeedZeroMersenneTwisterTimesN) {
  ResetRandomGenerator();
  std::mt19937 ref(0u);
  {
    // A separate generator is used for this check, because drawing from ref would put it one step
    // ahead of Random.
    std::mt19937 probe(0u);
    ASSERT_EQ(probe(), 2357136044u);  // the known first output for seed 0
  }
  for (int32_t n : {1, 2, 6, 10, 100, 12345, 1000000, INT32_MAX, 3, 7}) {
    for (int k = 0; k < 20; ++k) {
      // The product of a 32-bit output and n fits in 64 bits, and its upper half lies in 0..n-1.
      // The first output, 2357136044, would give 5 for n = 10.
      const uint64_t expected = (static_cast<uint64_t>(ref()) * static_cast<uint64_t>(n)) >> 32;
      ASSERT_EQ(Random(n), static_cast<int32_t>(expected)) << n;
    }
  }
}

TEST(Random, NoRangeGivesZeroAndDrawsNothing) {
  ResetRandomGenerator();
  std::mt19937 ref(0u);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(Random(INT32_MIN), 0);
  // The three calls above must not consume an output, so this uses the first one: 2357136044 *
  // 1000 >> 32 is 548.
  const uint64_t expected = (static_cast<uint64_t>(ref()) * 1000u) >> 32;
  EXPECT_EQ(Random(1000), static_cast<int32_t>(expected));

  ScriptedRandom script({3});
  EXPECT_EQ(Random(0), 0);
  // An empty range neither takes the queued 3 nor is recorded.
  EXPECT_EQ(script.Left(), 1u);
  EXPECT_TRUE(script.Ranges().empty());
}

TEST(Random, StaysInRange) {
  for (int32_t n : {1, 2, 3, 6, 1000}) {
    for (int k = 0; k < 2000; ++k) {
      const int32_t r = Random(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
    }
  }
}

TEST(ScriptedRandom, QueuesClampsNestsAndFallsBack) {
  ResetRandomGenerator();
  std::mt19937 ref(0u);
  {
    ScriptedRandom outer({4, 9, -2});
    EXPECT_EQ(Random(6), 4);
    {
      // The newest script serves the draws while it lives. When it goes, outer continues with 9
      // and -2, and the 3 asked of inner is missing from outer's ranges.
      ScriptedRandom inner({1});
      EXPECT_EQ(Random(3), 1);
      EXPECT_EQ(inner.Ranges(), std::vector<int32_t>{3});
    }
    EXPECT_EQ(Random(6), 5);   // 9 clamped into 0..5
    EXPECT_EQ(Random(6), 0);   // -2 clamped
    outer.Push({2});
    EXPECT_EQ(Random(10), 2);
    EXPECT_EQ(outer.Left(), 0u);
    // Queue empty: the generator serves, from where it stood.
    const uint64_t expected = (static_cast<uint64_t>(ref()) * 50u) >> 32;
    // Scripted draws left the generator alone, so this is its first output after the reset: 27 for
    // range 50. The range is recorded although the queue was empty.
    EXPECT_EQ(Random(50), static_cast<int32_t>(expected));
    EXPECT_EQ(outer.Ranges(), (std::vector<int32_t>{6, 6, 6, 10, 50}));
  }
  // Gone: back to the generator.
  const uint64_t next = (static_cast<uint64_t>(ref()) * 50u) >> 32;
  EXPECT_EQ(Random(50), static_cast<int32_t>(next));
}

// Indexes start at 1: five die sizes, and steps 1 to 10 with a count for each size. Row 9 has two
// dice of size 4, the d10, and indexes outside the tables give 0.
TEST(Dice, TableAccessorsAreChecked) {
  EXPECT_EQ(DieSizeOf(1), 4);
  EXPECT_EQ(DieSizeOf(5), 12);
  EXPECT_EQ(DieSizeOf(0), 0);
  EXPECT_EQ(DieSizeOf(6), 0);
  EXPECT_EQ(DieStepOf(9, 4), 2);
  EXPECT_EQ(DieStepOf(10, 5), 1);
  EXPECT_EQ(DieStepOf(0, 1), 0);
  EXPECT_EQ(DieStepOf(11, 1), 0);
  EXPECT_EQ(DieStepOf(1, 6), 0);
}

// A draw of k shows k + 1, and a die showing its highest face is thrown again and added. A
// one-sided die would show its highest face forever, hence the minimum size of 2.
TEST(Dice, OpenEndedRolls) {
  struct Case {
    int32_t die;
    std::vector<int32_t> draws;
    int16_t total;
    std::vector<int32_t> ranges;
  };
  const std::vector<Case> cases = {
      {6, {2}, 3, {6}},
      {6, {5, 5, 2}, 15, {6, 6, 6}},  // 6 + 6 + 3
      {6, {5, 0}, 7, {6, 6}},
      {1, {0}, 1, {2}},               // sizes below 2 count as 2
      {0, {1, 0}, 3, {2, 2}},
      {-3, {1, 1, 0}, 5, {2, 2, 2}},
      {12, {11, 11, 11, 0}, 37, {12, 12, 12, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d" << c.die);
    ScriptedRandom script(c.draws);
    EXPECT_EQ(Dice(c.die), c.total);
    EXPECT_EQ(script.Ranges(), c.ranges);
    EXPECT_EQ(script.Left(), 0u);
  }
}

TEST(Dice, SixSidedNeverTotalsAMultipleOfSix) {
  QuietLog quiet;
  Set_RndX(8049);
  for (int k = 0; k < 20000; ++k) {
    const int16_t d = Dice(6);
    ASSERT_GE(d, 1);
    // A total is some number of sixes plus a last throw of 1 to 5, so its remainder by 6 is never
    // 0.
    ASSERT_NE(d % 6, 0) << d;
    const int16_t x = DiceRndX(6);
    ASSERT_GE(x, 1);
    ASSERT_NE(x % 6, 0) << x;
  }
}

TEST(Dice, TotalsStopAt32767) {
  {
    // 5461 sixes make 32766 and the next one passes the limit, well before the 7000 queued throws
    // run out.
    ScriptedRandom script(std::vector<int32_t>(7000, 5));  // 6 after 6 after 6 ...
    EXPECT_EQ(Dice(6), 32767);
    EXPECT_GT(script.Left(), 0u);  // stops rolling once the total is full
  }
  {
    ScriptedRandom script({32766, 32766});
    EXPECT_EQ(Dice(32767), 32767);
  }
  {
    // The first throw alone is 2147483647; adding the second in 32 bits would overflow.
    ScriptedRandom script({INT32_MAX - 1, 5});
    EXPECT_EQ(Dice(INT32_MAX), 32767);
  }
  {
    // Every die explodes a few times: far past the 16-bit range.
    std::vector<int32_t> draws;
    // 99 is clamped to the top face of whatever die is thrown, so each die explodes twice and then
    // shows 1.
    for (int k = 0; k < 40000; ++k) draws.push_back(k % 3 == 2 ? 0 : 99);
    ScriptedRandom script(draws);
    EXPECT_EQ(RollStep(32767), 32767);
  }
  EXPECT_EQ(RollStep(32767), 32767);  // the generator's own dice get there too
}

TEST(RollStep, ThrowsTheDiceOfItsRow) {
  struct Case {
    int32_t step;
    std::vector<int32_t> dice;
  };
  // Steps above 10 throw the row for 10 once per full ten and then the row of the remainder: 23 is
  // 10 + 10 + 3, which gives d10, d12, d10, d12, d8.
  const std::vector<Case> cases = {
      {0, {}},          {-3, {}},         {1, {4}},         {2, {6}},
      {3, {8}},         {4, {10}},        {5, {12}},        {6, {6, 8}},
      {7, {6, 10}},     {8, {8, 10}},     {9, {10, 10}},    {10, {10, 12}},
      {11, {10, 12, 4}}, {15, {10, 12, 12}}, {20, {10, 12, 10, 12}},
      {23, {10, 12, 10, 12, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step);
    ScriptedRandom script(std::vector<int32_t>(c.dice.size(), 0));  // every die shows 1
    // With no die exploding, the total equals the number of dice.
    EXPECT_EQ(RollStep(c.step), static_cast<int16_t>(c.dice.size()));
    EXPECT_EQ(script.Ranges(), c.dice);
  }
}

TEST(RollStep, AddsExplodingDice) {
  ScriptedRandom script({9, 3, 11, 11, 0});  // d10: 10 + 4, d12: 12 + 12 + 1
  EXPECT_EQ(RollStep(10), 39);
  EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{10, 10, 12, 12, 12}));
}

TEST(RollStep, RndXFormRepeatsAfterTheSameSeed) {
  QuietLog quiet;
  std::vector<int16_t> a, b;
  Set_RndX(8049);
  for (int step = -1; step <= 25; ++step) a.push_back(RollStepRndX(step));
  Set_RndX(8049);
  for (int step = -1; step <= 25; ++step) b.push_back(RollStepRndX(step));
  EXPECT_EQ(a, b);
  // The loop starts at step -1, so the first two entries are steps -1 and 0, which throw no dice.
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[1], 0);
  for (std::size_t i = 2; i < a.size(); ++i) EXPECT_GE(a[i], 1);
  // Neither form touches the other's generator.
  Set_RndX(99);
  {
    ScriptedRandom script({0, 0});
    RollStep(10);
    EXPECT_EQ(RndWork, 99u);
  }
  ScriptedRandom script;
  RollStepRndX(10);
  // The script records each range asked of Random, so an empty record shows that this form never
  // called it.
  EXPECT_TRUE(script.Ranges().empty());
}
