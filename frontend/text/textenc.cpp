#include "frontend/text/textenc.h"

#include "core/base/conv.h"
#include "core/base/iconv.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"

namespace textenc {

int SysByteClass(unsigned char b) { return LengthMBChar(b); }

int Width(const std::string& s) { return WidthMBCharStr(s); }

void DeleteWhiteSpace(std::string& s) { ::DeleteWhiteSpace(s); }

std::string ExtractWord(std::string& s, bool* blank, bool* multibyte) {
  bool b = false, m = false;
  std::string w = ::ExtractWord(s, b, m);
  if (blank) *blank = b;
  if (multibyte) *multibyte = m;
  return w;
}

std::size_t TailCharLen(const std::string& s) { return TailMBChar(s).size(); }

namespace {
// Cuts terminal-encoded text to at most `limit` bytes, whole characters only.
std::string CutTerminalText(const std::string& t, std::size_t limit) {
  std::size_t i = 0;
  while (i < t.size()) {
    int n = LengthMBChar(static_cast<unsigned char>(t[i]), TEnc);
    std::size_t step = n >= 2 ? static_cast<std::size_t>(n) : 1;
    if (i + step > limit) break;
    i += step;
  }
  return t.substr(0, i);
}
}  // namespace

// Everything shown goes out in the terminal's encoding, reordered for a
// right-to-left terminal in the console program; the window draws the cells
// itself and keeps the logical order.
std::string ToTerminal(const std::string& s, std::size_t limit) {
  std::string t = Conv_ToTEnc(s);
  if (Terminal_BidiRTL && Program_Kind == ProgramKind::Console) t = Conv_BidiRTL(t);
  if (t.size() <= limit) return t;
  return CutTerminalText(t, limit);
}

std::string FromTerminal(const std::string& s) { return Conv_FromTEnc(s); }

namespace {
int TermClass(unsigned char b) { return LengthMBChar(b, TEnc); }
bool TermTrail(unsigned char b) { return IsMBCharTrailByte(b, TEnc); }
}  // namespace

void UseTerminalEncoding() { crt::SetByteClass(TermClass, TermTrail); }

}  // namespace textenc
