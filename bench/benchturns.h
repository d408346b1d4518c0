// Two cases of a benchmark timed in turns, round after round, inside one
// benchmark, so that a slow spell of this shared machine falls on both
// alike: the medians of both and their ratio are printed as counters.
// Header only.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace benchturns {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Counters `first` and `second` (the medians of the two cases' figures)
// and `ratio`, the second's over the first's.
inline void ReportPair(benchmark::State& state, const std::string& first, const std::vector<double>& a,
                       const std::string& second, const std::vector<double>& b, const std::string& ratio) {
  const double ma = Median(a), mb = Median(b);
  state.counters[first] = ma;
  state.counters[second] = mb;
  state.counters[ratio] = ma > 0 ? mb / ma : 0;
}

}  // namespace benchturns
