// The limits of the record fields and the arithmetic that stops at them.
//
// The records store 16-bit fields (kinds, stats, positions) and 32-bit
// attributes, while the rules multiply and add them freely (prices,
// capacities at high scale, ranges doubled per scale step). Every such
// figure is formed in a wider type and brought back here: a value that does
// not fit stops at the nearest end of the range instead of wrapping, so no
// number read from a file can turn into its opposite.
//
// Every layer uses this one set; a unit that needs a limit or a clamp for a
// record field takes it from here rather than writing its own.
#pragma once

#include <cstdint>
#include <limits>

namespace sat {

using i64 = std::int64_t;
using i128 = __int128;

// The ends of the field widths, as wide numbers for comparisons.
inline constexpr i64 kI16Max = std::numeric_limits<std::int16_t>::max();
inline constexpr i64 kI16Min = std::numeric_limits<std::int16_t>::min();
inline constexpr i64 kI32Max = std::numeric_limits<std::int32_t>::max();
inline constexpr i64 kI32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr i64 kI64Max = std::numeric_limits<std::int64_t>::max();
inline constexpr i64 kI64Min = std::numeric_limits<std::int64_t>::min();

constexpr i64 Clamp(i64 v, i64 lo, i64 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A wide figure stored in a 16-bit field or a 32-bit attribute.
constexpr std::int16_t Sat16(i64 v) { return static_cast<std::int16_t>(Clamp(v, kI16Min, kI16Max)); }
constexpr std::int32_t Sat32(i64 v) { return static_cast<std::int32_t>(Clamp(v, kI32Min, kI32Max)); }

// The same from 128 bits, for products of two 64-bit figures.
constexpr std::int16_t Sat16W(i128 v) {
  return static_cast<std::int16_t>(v < kI16Min ? kI16Min : (v > kI16Max ? kI16Max : static_cast<i64>(v)));
}
constexpr std::int32_t Sat32W(i128 v) {
  return static_cast<std::int32_t>(v < kI32Min ? kI32Min : (v > kI32Max ? kI32Max : static_cast<i64>(v)));
}
constexpr i64 Sat64W(i128 v) {
  return v < static_cast<i128>(kI64Min) ? kI64Min
                                         : (v > static_cast<i128>(kI64Max) ? kI64Max : static_cast<i64>(v));
}

// 64-bit sums and products that stop at the ends of the range.
constexpr i64 SatAdd(i64 a, i64 b) { return Sat64W(static_cast<i128>(a) + b); }
constexpr i64 SatMul(i64 a, i64 b) { return Sat64W(static_cast<i128>(a) * b); }

// Multiplies v by base (at least 2) once per step, for lo <= 0 <= hi. A step that would take
// the figure past hi (or below lo) gives that end instead, and no further
// steps are made, so a scale of 32767 costs a few steps, not 32767. With no
// steps v comes back as it is.
// Defined here so that a constant base (5 for scale, 2 for ranges) turns the
// two bound divisions into multiplications: the damage capacity of every
// part goes through it.
constexpr i64 TimesPow(i64 v, i64 base, i64 steps, i64 lo, i64 hi) {
  if (base < 2) return v;
  for (i64 i = 0; i < steps; ++i) {
    // Division truncates toward zero, so v * base stays within lo..hi
    // exactly when v stays within lo / base .. hi / base.
    if (v > hi / base) return hi;
    if (v < lo / base) return lo;
    v *= base;
  }
  return v;
}

// Multiplies by 5 once per step, stopping at +-cap: the scale factor of
// masses, prices and damage.
inline i64 TimesFivePow(i64 v, i64 steps, i64 cap) {
  if (cap < 0) cap = -cap;
  return TimesPow(v, 5, steps, -cap, cap);
}

// Integer division that treats a divisor of 0 as 1: the few divisors a
// file can drive to 0 are guarded here rather than trapping.
constexpr i64 SafeDiv(i64 a, i64 b) { return b == 0 ? a : a / b; }

}  // namespace sat
