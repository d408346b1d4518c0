// Small helpers shared by the per-kind rule units: the live test, checked
// stat access and attribute reads. The wide arithmetic that saturates
// instead of wrapping is core/base/saturate.h; every product the rules form
// goes through it, so no figure read from a design file can wrap or trap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/saturate.h"
#include "core/model/vrenns.h"

namespace kinds {

// The limits and the saturating arithmetic of core/base, named here as well
// so that the per-kind units reach them with one include.
using sat::i64;
using sat::i128;
using sat::kI16Max;
using sat::kI16Min;
using sat::kI32Max;
using sat::kI32Min;
using sat::kI64Max;
using sat::kI64Min;
using sat::Clamp;
using sat::Sat16;
using sat::Sat32;
using sat::Sat16W;
using sat::Sat32W;
using sat::Sat64W;
using sat::SatAdd;
using sat::SatMul;
using sat::TimesFivePow;
using sat::SafeDiv;

// A vrenn that is present: not nil and not waiting to be purged.
inline bool Live(const Vrenn* v) { return VrennIsLive(v); }
// A live character record.
inline bool IsCharacter(const Vrenn* v) { return Live(v) && v->G == VG_CHARACTER; }

// Stat n (1..8) of a vrenn; any other n reads 0 and writes nowhere (the
// rule of core/base/checkedindex.h), so a stat number taken from data can
// never reach outside the record.
// Asked of most parts on every mass and damage walk: defined here.
inline std::int16_t StatOf(const Vrenn* v, int n) {
  if (v == nullptr) return 0;
  const VrennStats& stats = v->Stat;
  return stats[n];
}
void SetStat(Vrenn* v, int n, i64 value);  // value clamped to 16 bits

// Numeric value of a string attribute, read as the word parser reads
// numbers (a word that is not a number reads 0).
std::string SAttText(const Vrenn* v, std::string_view label);
// The number of an attribute line found: false (number 0) when its value
// is empty.
bool SAttLineNumber(const SAtt* line, std::int32_t& number);
// Both at once: false (number 0) when the vrenn has no such attribute or
// its value is empty, else true and the number SAttNumber reads. One walk
// of the list, and nothing is copied when the attribute is missing: the
// usual case of the per-part rules that ask it of every part, so that
// case is written here, where the callers see it.
inline bool SAttNumberIfSet(const Vrenn* v, std::string_view label, std::int32_t& number) {
  number = 0;
  if (v == nullptr) return false;
  const SAtt* line = FindSAtt(v->SA, label);
  return line != nullptr && SAttLineNumber(line, number);
}
inline std::int32_t SAttNumber(const Vrenn* v, std::string_view label) {
  std::int32_t number = 0;
  SAttNumberIfSet(v, label, number);
  return number;
}
inline std::int32_t NAttOf(const Vrenn* v, int g, int s) {
  if (v == nullptr) return 0;
  return NAttValue(v->NA, static_cast<std::int16_t>(g), static_cast<std::int16_t>(s));
}

// Material of a part: its (NAG_VRENNOPS, NAS_MATERIAL) attribute.
inline std::int32_t MaterialOf(const Vrenn* v) { return NAttOf(v, NAG_VRENNOPS, NAS_MATERIAL); }

// ASCII upper-casing and a case-insensitive substring test.
std::string Upper(const std::string& s);
bool ContainsNoCase(const std::string& hay, const std::string& needle);

}  // namespace kinds
