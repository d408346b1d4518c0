/*
 * Turns text bytes into UTF-16 units for drawing and supplies overridable lookups for messages and
 * settings.
 */
#include "frontend/sdl/sdlpending.h"

#include "core/base/i18nmsg.h"

namespace sdlpending {

bool Terminal_BidiRTL = false;

std::u16string Conv_ToUni16(const std::string& s) {
  std::u16string out;
  if (SEnc != UTF8) {
    for (char ch : s) {
      unsigned char c = static_cast<unsigned char>(ch);
      out.push_back(SEnc == SINGLEBYTE || c < 0x80 ? char16_t(c) : u'?');
    }
    return out;
  }
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    int n = LengthMBChar(c, UTF8);
    if (n >= 2 && i + static_cast<std::size_t>(n) <= s.size()) {
      // The mask strips the length bits from the lead byte: for E2 82 AC, n is 3, E2 gives 2, and
      // two six-bit shifts build 0x20AC.
      cp = c & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += static_cast<std::size_t>(n);
    } else {
      if (n) cp = '?';
      ++i;
    }
    // Each code point gives one unit, with no surrogate pairs, so a value above 0xFFFF becomes a
    // question mark.
    if (cp > 0xFFFF) cp = '?';
    out.push_back(static_cast<char16_t>(cp));
  }
  return out;
}
std::string Conv_BidiRTL(const std::string& s) { return s; }

}  // namespace sdlpending

// Replaceable stand-ins: weak, so the foundation's own definitions win as
// soon as they are linked.
#define ZORVA_STANDIN __attribute__((weak))

ZORVA_STANDIN std::string I18N_MsgString(const std::string&, const std::string& key) { return key; }
ZORVA_STANDIN std::string I18N_Settings(const std::string&, const std::string& def) { return def; }
