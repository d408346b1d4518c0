// Small helpers shared by the per-kind rule units: the live test, checked
// stat access, and wide arithmetic that saturates instead of wrapping.
//
// The records store 16-bit fields and 32-bit attributes, but the rules
// multiply them freely (prices, capacities at high scale). Every such
// product is formed here in a wider type and clamped to the width the rule
// returns, so no figure read from a design file can wrap or trap.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "core/model/vrenns.h"

namespace kinds {

using i64 = std::int64_t;
using i128 = __int128;

constexpr i64 kI16Max = std::numeric_limits<std::int16_t>::max();
constexpr i64 kI16Min = std::numeric_limits<std::int16_t>::min();
constexpr i64 kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr i64 kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr i64 kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr i64 kI64Min = std::numeric_limits<std::int64_t>::min();

// A vrenn that is present: not nil and not waiting to be purged.
inline bool Live(const Vrenn* v) { return VrennIsLive(v); }
// A live character record.
inline bool IsCharacter(const Vrenn* v) { return Live(v) && v->G == VG_CHARACTER; }

// Stat n (1..8) of a vrenn; any other n reads 0 and writes nowhere, so a
// stat number taken from data can never reach outside the record.
std::int16_t StatOf(const Vrenn* v, int n);
void SetStat(Vrenn* v, int n, i64 value);  // value clamped to 16 bits

constexpr i64 Clamp(i64 v, i64 lo, i64 hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr std::int16_t Sat16(i64 v) { return static_cast<std::int16_t>(Clamp(v, kI16Min, kI16Max)); }
constexpr std::int32_t Sat32(i64 v) { return static_cast<std::int32_t>(Clamp(v, kI32Min, kI32Max)); }
inline std::int16_t Sat16W(i128 v) {
  return static_cast<std::int16_t>(v < kI16Min ? kI16Min : (v > kI16Max ? kI16Max : static_cast<i64>(v)));
}
inline std::int32_t Sat32W(i128 v) {
  return static_cast<std::int32_t>(v < kI32Min ? kI32Min : (v > kI32Max ? kI32Max : static_cast<i64>(v)));
}
inline i64 Sat64W(i128 v) {
  return v < static_cast<i128>(kI64Min) ? kI64Min : (v > static_cast<i128>(kI64Max) ? kI64Max : static_cast<i64>(v));
}

// 64-bit sums and products that stop at the ends of the range.
inline i64 SatAdd(i64 a, i64 b) { return Sat64W(static_cast<i128>(a) + b); }
inline i64 SatMul(i64 a, i64 b) { return Sat64W(static_cast<i128>(a) * b); }

// Multiplies by 5 once per step, stopping early once the figure is already
// beyond cap (so a scale of 32767 costs a few steps, not 32767).
i64 TimesFivePow(i64 v, i64 steps, i64 cap);

// Integer division that treats a divisor of 0 as 1: the few divisors a
// design file can drive to 0 are guarded here rather than trapping.
constexpr i64 SafeDiv(i64 a, i64 b) { return b == 0 ? a : a / b; }

// Numeric value of a string attribute, read as the word parser reads
// numbers (a word that is not a number reads 0).
std::int32_t SAttNumber(const Vrenn* v, const std::string& label);
std::string SAttText(const Vrenn* v, const std::string& label);
std::int32_t NAttOf(const Vrenn* v, int g, int s);

// Material of a part: its (NAG_VRENNOPS, NAS_MATERIAL) attribute.
std::int32_t MaterialOf(const Vrenn* v);

// ASCII upper-casing and a case-insensitive substring test.
std::string Upper(const std::string& s);
bool ContainsNoCase(const std::string& hay, const std::string& needle);

}  // namespace kinds
