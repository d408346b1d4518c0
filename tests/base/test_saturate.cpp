/*
 * Checks the clamping arithmetic at the ends of the 16-, 32- and 64-bit ranges, where ordinary
 * integer operations would wrap or overflow. The power helpers are compared with a simple 128-bit
 * loop.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/base/saturate.h"

namespace {

using sat::i64;

TEST(Saturate, NarrowingStopsAtTheEndsOfTheField) {
  struct Case {
    i64 in;
    int16_t s16;
    int32_t s32;
  } cases[] = {
      {0, 0, 0},
      {32767, 32767, 32767},
      {32768, 32767, 32768},
      {-32768, -32768, -32768},
      {-32769, -32768, -32769},
      {2147483648LL, 32767, 2147483647},
      {-2147483649LL, -32768, -2147483647 - 1},
      {sat::kI64Max, 32767, 2147483647},
      {sat::kI64Min, -32768, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sat::Sat16(c.in), c.s16) << c.in;
    EXPECT_EQ(sat::Sat32(c.in), c.s32) << c.in;
    // The 128-bit product is exact, while SatMul may already have stopped at the 64-bit end; both
    // must narrow to the same value.
    EXPECT_EQ(sat::Sat16W(static_cast<sat::i128>(c.in) * 4), sat::Sat16(sat::SatMul(c.in, 4))) << c.in;
  }
  EXPECT_EQ(sat::SatAdd(sat::kI64Max, 1), sat::kI64Max);
  EXPECT_EQ(sat::SatMul(sat::kI64Min, 2), sat::kI64Min);
  // Division by zero returns the dividend unchanged.
  EXPECT_EQ(sat::SafeDiv(7, 0), 7);
  EXPECT_EQ(sat::SafeDiv(-7, 2), -3);  // truncates toward zero
}

// The power helpers give what a plain loop gives once clamped, without
// the loop's cost or its overflow.
TEST(Saturate, PowersMatchAPlainLoopClampedToTheRange) {
  auto plain = [](i64 v, i64 base, i64 steps, i64 lo, i64 hi) {
    sat::i128 x = v;
    // Leaving the loop at the first value out of range is enough, since further multiplying only
    // moves it away from zero.
    for (i64 i = 0; i < steps && x >= lo && x <= hi; ++i) x *= base;
    // Without steps the value comes back unclamped: 40000 stays 40000.
    if (steps <= 0) return v;
    return static_cast<i64>(x < lo ? lo : (x > hi ? hi : x));
  };
  for (i64 base : {2, 5})
    for (i64 v : {0, 1, 3, -3, 6553, 6554, -6554, 16383, 16384, -16384, -16385, 40000, -40000})
      for (i64 steps : {-1, 0, 1, 2, 3, 10}) {
        EXPECT_EQ(sat::TimesPow(v, base, steps, sat::kI16Min, sat::kI16Max),
                  plain(v, base, steps, sat::kI16Min, sat::kI16Max))
            << v << " * " << base << "^" << steps;
      }
  EXPECT_EQ(sat::TimesFivePow(2, 3, sat::kI16Max), 250);
  EXPECT_EQ(sat::TimesFivePow(7000, 1, sat::kI16Max), sat::kI16Max);
  // The lower bound is the negated limit, -32767, not the lowest 16-bit value.
  EXPECT_EQ(sat::TimesFivePow(-7000, 1, sat::kI16Max), -sat::kI16Max);
  // A scale far beyond any design stops after a few steps.
  EXPECT_EQ(sat::TimesFivePow(1, 32767, sat::kI64Max / 5), sat::kI64Max / 5);
}

}  // namespace
