// links: zorva_frontend_text
// Any bytes from the terminal and any text written to the screen: the key
// decoder never invents or splits keys, the cell buffer never writes outside
// its clip window, nothing shown on the terminal is a control byte or a
// broken character, and typed text never passes a short string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/iconv.h"
#include "core/base/texutil.h"
#include "frontend/text/conkeys.h"
#include "frontend/text/conscreen.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"
#include "frontend/text/textenc.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (int j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool utf8 = data[0] & 1;
  SEnc = TEnc = utf8 ? UTF8 : static_cast<ENC_TYPE>(data[1] % 9);
  textenc::UseTerminalEncoding();
  std::string in(reinterpret_cast<const char*>(data + 2), size - 2);

  // Keys, fed in two pieces as they might arrive.
  std::vector<std::string> keys;
  std::size_t cut = in.size() / 2;
  std::size_t used = conkeys::Decode(in.substr(0, cut), true, utf8, &keys);
  Check(used <= cut);
  std::string rest = in.substr(used);
  Check(conkeys::Decode(rest, false, utf8, &keys) == rest.size());
  for (const std::string& k : keys) {
    Check(!k.empty());
    if (k[0] == '\0') Check(k.size() == 2);
    if (utf8) Check(k[0] == '\0' || ValidUtf8(k));
  }

  // The screen: writes stay in the clip window; glyphs are safe.
  crt::OpenScreen(9, 4);
  crt::Window(2, 2, 2 + data[0] % 7, 2 + data[1] % 3);
  crt::W32Write(in);
  crt::W32Writeln(in.substr(0, in.size() / 3));
  Check(crt::WhereX() >= 1 && crt::WhereY() >= 1);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      if (y == 0 || x == 0) Check(crt::CellAt(x, y).b[0] == 0);
      std::string g = conscreen::CellGlyph(crt::CellAt(x, y), utf8, utf8);
      for (char c : g) {
        auto b = static_cast<unsigned char>(c);
        Check(b >= 0x20 && b != 0x7F);
      }
      if (utf8) Check(ValidUtf8(g));
    }
  }
  crt::CloseScreen();

  // The console's line editor: never more than a short string.
  std::string text;
  std::int8_t state = 0;
  std::string work;
  for (unsigned char k : in) {
    EditMBCharStr(text, 300, 300, k, nullptr, state, work);
    Check(text.size() <= 255);
  }
  return 0;
}
