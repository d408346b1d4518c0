// The yardsticks the save benchmarks measure against: copying the same
// bytes with `cat` and compressing them with `gzip -1`, each through the
// shell, timed in seconds. A command that fails ends the benchmark.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

namespace benchcopies {

inline double TimedShell(const std::string& cmd) {
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
inline double Cat(const std::string& from, const std::string& to) {
  return TimedShell("cat '" + from + "' > '" + to + "'");
}
inline double Gzip1(const std::string& from, const std::string& to) {
  return TimedShell("gzip -1 -c '" + from + "' > '" + to + "'");
}

}  // namespace benchcopies
