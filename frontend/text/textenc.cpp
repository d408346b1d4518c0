#include "frontend/text/textenc.h"

#include "core/base/iconv.h"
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

// The two encodings are the same until the conversion handles exist; the
// text is only cut to the buffer without splitting a character.
std::string ToTerminal(const std::string& s, std::size_t limit) {
  if (s.size() <= limit) return s;
  return CutShortString(s, limit);
}

std::string FromTerminal(const std::string& s) { return s; }

namespace {
int TermClass(unsigned char b) { return LengthMBChar(b, TEnc); }
bool TermTrail(unsigned char b) { return IsMBCharTrailByte(b, TEnc); }
}  // namespace

void UseTerminalEncoding() { crt::SetByteClass(TermClass, TermTrail); }

}  // namespace textenc
