#include "core/model/kindmath.h"

#include "core/base/texutil.h"

namespace kinds {

std::int16_t StatOf(const Vrenn* v, int n) {
  if (v == nullptr) return 0;
  const VrennStats& stats = v->Stat;
  return stats[n];
}

void SetStat(Vrenn* v, int n, i64 value) {
  if (v == nullptr) return;
  v->Stat[n] = Sat16(value);
}

std::string SAttText(const Vrenn* v, const std::string& label) {
  if (v == nullptr) return "";
  return SAttValue(v->SA, label);
}

std::int32_t SAttNumber(const Vrenn* v, const std::string& label) {
  std::string text = SAttText(v, label);
  if (text.empty()) return 0;
  return ExtractValue(text);
}


std::string Upper(const std::string& s) { return UpCase(s); }

bool ContainsNoCase(const std::string& hay, const std::string& needle) {
  return Upper(hay).find(Upper(needle)) != std::string::npos;
}

}  // namespace kinds
