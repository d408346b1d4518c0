/*
 * Stat writes and attribute reads for the per-kind rules, plus a case-blind search; a null vrenn
 * is caught before its fields are touched.
 */
#include "core/model/kindmath.h"

#include "core/base/texutil.h"

namespace kinds {

void SetStat(Vrenn* v, int n, i64 value) {
  if (v == nullptr) return;
  v->Stat[n] = Sat16(value);
}

std::string SAttText(const Vrenn* v, std::string_view label) {
  if (v == nullptr) return "";
  return SAttValue(v->SA, label);
}

bool SAttLineNumber(const SAtt* line, std::int32_t& number) {
  // Zeroed first so that the early return leaves 0 rather than the caller's old number.
  number = 0;
  std::string text = RetrieveAString(line->Info);
  if (text.empty()) return false;
  number = ExtractValue(text);
  return true;
}

std::string Upper(const std::string& s) { return UpCase(s); }

bool ContainsNoCase(const std::string& hay, const std::string& needle) {
  return Upper(hay).find(Upper(needle)) != std::string::npos;
}

}  // namespace kinds
