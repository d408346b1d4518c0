// Two cases of a benchmark timed in turns, round after round, inside one
// benchmark, so that a slow spell of this shared machine falls on both
// alike: the medians of both and their ratio are printed as counters.
// Header only.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace benchturns {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Counters `first` and `second` (the medians of the two cases' figures)
// and `ratio`, the second's over the first's: the median of the rounds'
// own ratios (a[i] and b[i] were timed side by side, so a round's ratio
// holds even when the machine's load moves between rounds).
inline void ReportPair(benchmark::State& state, const std::string& first, const std::vector<double>& a,
                       const std::string& second, const std::vector<double>& b, const std::string& ratio) {
  state.counters[first] = Median(a);
  state.counters[second] = Median(b);
  std::vector<double> rounds;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] > 0) rounds.push_back(b[i] / a[i]);
  state.counters[ratio] = Median(rounds);
}

}  // namespace benchturns
