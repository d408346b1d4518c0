#include "core/base/saturate.h"

namespace sat {

i64 TimesPow(i64 v, i64 base, i64 steps, i64 lo, i64 hi) {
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

}  // namespace sat
