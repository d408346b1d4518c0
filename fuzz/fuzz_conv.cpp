// links: zorva_base
// Conversions between encodings with arbitrary bytes and buffer sizes: no
// read past the source, no write past the destination, no hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/conv.h"
#include "core/base/errmsg.h"
#include "core/base/iconv.h"
#include "core/base/program.h"

namespace {

// Each row keeps an encoding's enum value and its charset name together, because the two are
// copied into separate globals and must agree.
struct Pair {
  ENC_TYPE system;
  const char* system_name;
  ENC_TYPE terminal;
  const char* terminal_name;
};

const Pair kPairs[] = {
    {UTF8, "UTF-8", SINGLEBYTE, "ISO8859-1"}, {SJIS, "SHIFT_JIS", EUCJP, "EUCJP"},
    {CP932, "CP932", EUCJP, "EUCJP"},         {EUCJP, "EUC-JP", UTF8, "UTF-8"},
    {EUCKR, "EUC-KR", UTF8, "UTF-8"},         {UTF8, "UTF-8", UTF8, "UTF-8"},
};

void Quiet(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  SetLogLineProc(&Quiet);
  Program_Kind = ProgramKind::Graphical;
  // The first byte wraps around the table of six: 8 % 6 = 2 picks CP932 with EUCJP.
  const Pair& p = kPairs[data[0] % (sizeof kPairs / sizeof kPairs[0])];
  SEnc = p.system;
  TEnc = p.terminal;
  System_Charset = p.system_name;
  Terminal_Charset = p.terminal_name;
  Terminal_BidiRTL_Punctuation = " .,";
  Terminal_BidiRTL_ConvPair1 = "< (";
  Terminal_BidiRTL_ConvPair2 = "> )";
  // Both initialisers run after the globals above are set for this input's pair.
  if (!Try_Init_TEnc() || !Try_Init_Unicode()) return 0;

  // The length is 0 to 79, so longer text must be cut: 200 % 80 leaves 40 bytes.
  const int16_t dst_len = static_cast<int16_t>(data[1] % 80);
  const int routine = data[2] % 4;
  std::vector<char> src(data + 3, data + size);  // exactly the source bytes
  // The cap keeps the length positive in 16 bits; 40000 would turn negative.
  const int16_t src_len = static_cast<int16_t>(src.size() > 4000 ? 4000 : src.size());
  // Sized to exactly dst_len, so that a memory checker can catch a write one byte past it.
  std::vector<char> dst(static_cast<std::size_t>(dst_len));
  switch (routine) {
    case 0: Conv_ToTEnc(src.data(), src_len, dst.data(), dst_len); break;
    case 1: Conv_FromTEnc(src.data(), src_len, dst.data(), dst_len); break;
    case 2: Conv_ToUni16(src.data(), src_len, dst.data(), dst_len); break;
    // The string overloads take the whole input, without the 4000 cap or dst_len.
    default: {
      const std::string text(src.begin(), src.end());
      Conv_BidiRTL(text);
      Conv_ToTEnc(text);
      Conv_FromTEnc(text);
      Conv_ToUni16(text);
    }
  }
  Done_Handles();
  return 0;
}
