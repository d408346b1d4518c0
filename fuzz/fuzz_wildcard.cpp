// links: zorva_base
// Wildcard matching and the mapping of the game's file names: any pattern
// matches any name in bounded steps with the results of trying every split
// of its stars; names are mapped without a crash; a player file name built
// from any text stays one plain component in its directory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/vrenns_base.h"
#include "platform/files.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

unsigned char Up(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// Every split of every star, for short inputs only: the yardstick.
bool Slow(const std::string& p, std::size_t pi, std::size_t pend, const std::string& n, std::size_t ni) {
  if (pi == pend) return ni == n.size();
  if (p[pi] == '*') {
    for (std::size_t k = ni; k <= n.size(); ++k)
      if (Slow(p, pi + 1, pend, n, k)) return true;
    return false;
  }
  if (ni == n.size()) return false;
  if (p[pi] != '?' && Up(static_cast<unsigned char>(p[pi])) != Up(static_cast<unsigned char>(n[ni]))) return false;
  return Slow(p, pi + 1, pend, n, ni + 1);
}

bool SlowWildcard(const std::string& p, const std::string& n) {
  if (Slow(p, 0, p.size(), n, 0)) return true;
  return p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos &&
         Slow(p, 0, p.size() - 2, n, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is "pattern", a NUL byte, "name".
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\0');
  const std::string pattern = text.substr(0, cut);
  const std::string name = cut == std::string::npos ? std::string() : text.substr(cut + 1);

  unsigned long long steps = 0;
  const bool match = plat::WildcardMatchCounted(pattern, name, steps);
  Check(steps <= 2ull * (pattern.size() + 1) * (name.size() + 1));
  int stars = 0;
  for (char c : pattern) stars += c == '*';
  if (pattern.size() <= 12 && name.size() <= 16 && stars <= 5) Check(match == SlowWildcard(pattern, name));

  // The name mapping looks at the real directory; only relative names
  // below a directory that does not exist are tried, so nothing is found
  // or touched.
  const std::string mapped = plat::NativePath("zorva-fuzz-nowhere\\" + name);
  Check(mapped.find('\\') == std::string::npos);
  Check(plat::IsConfinedPath(name) == plat::IsConfinedPath("SaveGame\\" + name));

  const std::string file = PlayerFileName("SaveGame\\", name);
  if (!file.empty()) {
    Check(file == "SaveGame\\" + name);
    Check(plat::IsPlainFileName(name) && plat::IsConfinedPath(file));
    for (unsigned char c : name) Check(c >= 32 && c != 127 && c != '/' && c != '\\' && c != '<' && c != '>');
    Check(name.find("..") == std::string::npos);
  }
  return 0;
}
