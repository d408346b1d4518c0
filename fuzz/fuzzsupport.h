// Pieces the fuzz targets share: bytes spelled as words of a table, and the
// check that a run freed every vrenn and attribute it made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"

namespace fuzzsupport {

// Each byte picks a word of the table; the words are joined by spaces and
// the text kept near the length of a short string.
template <size_t N>
std::string SpellWords(const char* const (&words)[N], const uint8_t* data, size_t size) {
  std::string s;
  for (size_t i = 0; i < size && s.size() < 250; ++i) {
    if (!s.empty()) s += ' ';
    s += words[data[i] % N];
  }
  return s;
}

// The fresh directory a target works in, removed with all it holds when
// the run ends.
inline std::string& ScratchDir() {
  static std::string dir;
  return dir;
}
inline void RemoveScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir(), ec);
}
// Makes the directory under /tmp and changes into it. Readers that look in
// the working directory find their files there; corpus paths given on the
// command line must therefore be absolute.
inline void EnterScratchDir(const std::string& tag) {
  std::string dir = "/tmp/zorva-fuzz-" + tag + "-XXXXXX";
  if (!::mkdtemp(dir.data()) || ::chdir(dir.c_str()) != 0) std::abort();
  ScratchDir() = dir;
  std::atexit(RemoveScratchDir);
}

// How many vrenns and string and number attributes are alive.
struct LiveCounts {
  int64_t vrenns = NumLiveVrennAllocations();
  int64_t satts = NumLiveSAttAllocations();
  int64_t natts = NumLiveNAttAllocations();
};

// Stops the run, naming what was left, when more or fewer are alive than
// at the start.
inline void AbortOnLeak(const LiveCounts& start) {
  const LiveCounts now;
  if (now.vrenns == start.vrenns && now.satts == start.satts && now.natts == start.natts) return;
  std::fprintf(stderr, "leak: vrenns %lld, SAtts %lld, NAtts %lld\n",
               static_cast<long long>(now.vrenns - start.vrenns),
               static_cast<long long>(now.satts - start.satts),
               static_cast<long long>(now.natts - start.natts));
  std::abort();
}

}  // namespace fuzzsupport
