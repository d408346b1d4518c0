#include "frontend/text/textenc.h"

#include "core/base/conv.h"
#include "core/base/iconv.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"

namespace textenc {

int SysByteClass(unsigned char b) { return LengthMBChar(b); }

bool DecodeUtf8(const char* p, int len, unsigned int* cp) {
  auto b0 = static_cast<unsigned char>(p[0]);
  unsigned int v;
  if (len == 2 && b0 >= 0xC2 && b0 <= 0xDF) v = b0 & 0x1F;
  else if (len == 3 && b0 >= 0xE0 && b0 <= 0xEF) v = b0 & 0x0F;
  else if (len == 4 && b0 >= 0xF0 && b0 <= 0xF4) v = b0 & 0x07;
  else return false;
  for (int i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(p[i]);
    if ((b & 0xC0) != 0x80) return false;
    v = (v << 6) | (b & 0x3F);
  }
  static const unsigned int kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  *cp = v;
  return true;
}

namespace {
struct Range {
  unsigned int lo, hi;
};
// Wide: the East Asian wide and full-width blocks and the emoji planes.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};
// Zero width: combining marks, joiners and variation selectors.
constexpr Range kZero[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};
template <std::size_t N>
bool InRanges(const Range (&ranges)[N], unsigned int cp) {
  for (const Range& r : ranges)
    if (cp >= r.lo && cp <= r.hi) return true;
  return false;
}
bool BothUtf8() { return SEnc == UTF8 && TEnc == UTF8; }
}  // namespace

int CodePointColumns(unsigned int cp) {
  if (InRanges(kZero, cp)) return 0;
  if (InRanges(kWide, cp)) return 2;
  return 1;
}

int Utf8Cells(const char* p, int len) {
  unsigned int cp = 0;
  if (!DecodeUtf8(p, len, &cp) || cp < 0xA0) return 2;
  return CodePointColumns(cp) == 1 ? 1 : 2;
}

int SysCharCells(const std::string& s, std::size_t i, int k) {
  if (k < 2) return k == 1 ? 2 : 1;  // a stray trail byte counts as before
  if (!BothUtf8() || i + static_cast<std::size_t>(k) > s.size()) return 2;
  return Utf8Cells(s.data() + i, k);
}

int Width(const std::string& s) {
  if (!BothUtf8()) return WidthMBCharStr(s);
  return MeasureWidth(s).width;
}

TextWidth MeasureWidth(const std::string& s) {
  // The walk of the width, both ways (the other one as WidthMBCharStr
  // counts), noting where it stops.
  const bool utf8 = BothUtf8();
  int width = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    int n = LengthMBChar(static_cast<unsigned char>(s[i]));
    if (n > 0) {
      width += utf8 ? SysCharCells(s, i, n) : 2;
      i += static_cast<std::size_t>(n);
    } else {
      width += 1;
      i += 1;
    }
    if (width >= INT16_MAX) return {INT16_MAX, false};
  }
  return {width, i == s.size()};
}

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
namespace {

// Whether a text of plain ASCII bytes comes out of the converter as it
// went in: both sides are the same encoding, one whose plain bytes are
// ASCII. Most of what the screen shows is such a text, and the converter
// costs far more than the rest of a write.
bool PassesAsItIs(const std::string& s) {
  if (System_Charset != Terminal_Charset) return false;
  if (TEnc == SINGLEBYTE && Terminal_Charset != "ISO8859-1") return false;
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string ToTerminal(const std::string& s, std::size_t limit) {
  std::string t = PassesAsItIs(s) ? s : Conv_ToTEnc(s);
  if (Terminal_BidiRTL && Program_Kind == ProgramKind::Console) t = Conv_BidiRTL(t);
  if (t.size() <= limit) return t;
  return CutTerminalText(t, limit);
}

bool ShownAsItIs(const std::string& s, std::size_t limit) {
  return s.size() <= limit && !(Terminal_BidiRTL && Program_Kind == ProgramKind::Console) && PassesAsItIs(s);
}

std::string FromTerminal(const std::string& s) { return Conv_FromTEnc(s); }

namespace {
int TermClass(unsigned char b) { return LengthMBChar(b, TEnc); }
bool TermTrail(unsigned char b) { return IsMBCharTrailByte(b, TEnc); }
// The double-byte encodings keep two cells a character, as their
// terminals show them.
int TermSpan(const char* bytes, int k) { return TEnc == UTF8 ? Utf8Cells(bytes, k) : 2; }
}  // namespace

void UseTerminalEncoding() {
  crt::SetByteClass(TermClass, TermTrail);
  crt::SetCharSpan(TermSpan);
}

}  // namespace textenc
