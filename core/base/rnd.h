// Random numbers.
//
// Random(n) is the general generator every rule draws from: uniform 0..n-1.
// It is a Mersenne Twister (MT19937) left in its seed-0 state; the game never
// seeds it, so every run starts from the same state. Random(n) with n <= 0
// gives 0 and draws nothing. C++ leaves the order of operand evaluation
// open, so write each draw in its own statement, in the order the rule
// gives.
//
// RndX is the small repeatable generator of the shops: its sequence depends
// only on the seed last given to Set_RndX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// ---------------------------------------------------------------------------
// The general generator.

int32_t Random(int32_t n);
int64_t DrawBelow(int64_t n);  // the shared draw of Random and RandomWide (rnd.cpp)

// The same for a bound that does not fit 32 bits signed (up to 2^32): one
// draw of the generator, uniform 0..n-1; 0 for n <= 0. Under a
// ScriptedRandom it takes the next queued draw like Random, its range
// recorded as the largest 32-bit value when it does not fit.
int64_t RandomWide(int64_t n);

// Puts the general generator back into its start-of-run state. For tests;
// the game itself never calls it.
void ResetRandomGenerator();

// Puts the general generator into the state of another seed, so that a
// tool or test can look at a run other than the game's own. The game
// itself never calls it.
void SeedRandomGenerator(uint32_t Seed);

// Test seam: while a ScriptedRandom is alive, Random(n) returns its queued
// draws in order instead of drawing from the generator (a queued value
// outside 0..n-1 is clamped into it). Once the queue is empty, draws come
// from the generator again. Every range asked for while it is alive is
// recorded, so a test can check which dice were thrown. Calls with n <= 0
// take no draw and are not recorded. Objects nest; the innermost one
// serves.
//
//   ScriptedRandom script({5, 0, 3});   // Random(6) -> 5, then 0, then 3
//   ... run the rule ...
//   EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{6, 6, 8}));
//   EXPECT_EQ(script.Left(), 0u);
class ScriptedRandom {
public:
  explicit ScriptedRandom(std::initializer_list<int32_t> draws = {});
  explicit ScriptedRandom(const std::vector<int32_t>& draws);
  ~ScriptedRandom();
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  // Appends further draws to the queue.
  void Push(std::initializer_list<int32_t> draws);
  // Draws still queued.
  std::size_t Left() const { return draws_.size() - next_; }
  // The ranges n of every Random(n) taken while this object served.
  const std::vector<int32_t>& Ranges() const { return ranges_; }

private:
  friend int64_t DrawBelow(int64_t n);
  std::vector<int32_t> draws_;
  std::size_t next_ = 0;
  std::vector<int32_t> ranges_;
  ScriptedRandom* outer_;
};

// ---------------------------------------------------------------------------
// The repeatable generator.

// Its 32-bit state. Changes only through Set_RndX and RndX.
extern uint32_t RndWork;

void Set_RndX(uint32_t Seed);
void Init_RndX();  // Set_RndX(8049)

// Uniform 0..Range-1, by rejection so every result is equally likely.
// Range is a 16-bit count: values above 65535 count as 65535; a range of
// 0 or less gives 0 without advancing the state.
uint16_t RndX(int32_t Range);

// Start-up of the unit: seeds RndX with 8049.
void InitRnd();
void DoneRnd();
