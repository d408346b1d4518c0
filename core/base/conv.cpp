#include "core/base/conv.h"

#include <cerrno>
#include <cstddef>
#include <vector>

#include "core/base/iconv.h"
#include "core/base/texutil.h"

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

struct ConvRule {
  std::size_t reserve;     // bytes kept for the terminator
  std::size_t stop_below;  // stop when less free space than this remains
  bool from_terminal;      // escapes take two bytes and go straight out
};

constexpr ConvRule kToOther{2, 16, false};
constexpr ConvRule kFromTerminal{1, 8, true};

char HexDigit(unsigned v) { return "0123456789ABCDEF"[v & 0x0F]; }

struct ConvResult {
  std::size_t written;  // bytes, terminator not counted
  bool complete;        // the whole source was converted
};

// The conversion loop shared by every routine. The destination must hold
// at least rule.reserve bytes; everything written, terminator included,
// stays inside dst_len.
ConvResult Convert(iconv_t h, const char* src, std::size_t src_len, char* dst,
                   std::size_t dst_len, const ConvRule& rule) {
  if (dst_len < rule.reserve) {
    for (std::size_t i = 0; i < dst_len; ++i) dst[i] = 0;
    return {0, src_len == 0};
  }
  char* in = const_cast<char*>(src);  // the converter only reads its input
  std::size_t in_left = src_len;
  char* out = dst;
  std::size_t out_left = dst_len - rule.reserve;

  if (h == kClosed) {
    // No converter open (the unit has not started, or this program has no
    // such handle): the text passes as it is, as far as it fits.
    const std::size_t n = in_left < out_left ? in_left : out_left;
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
    out += n;
    out_left -= n;
    in_left -= n;
  } else {
    while (in_left > 0) {
      const std::size_t r = iconv(h, &in, &in_left, &out, &out_left);
      const int err = errno;
      if (out_left < rule.stop_below) break;
      if (in_left == 0) break;
      if (r == static_cast<std::size_t>(-1) && err == E2BIG) break;
      // The byte at in does not convert (or starts a character cut off at
      // the end of the source).
      if (rule.from_terminal) {
        const std::size_t take = in_left >= 2 ? 2 : 1;
        *out++ = '#';
        *out++ = '$';
        for (std::size_t i = 0; i < take; ++i) {
          const unsigned b = static_cast<unsigned char>(in[i]);
          *out++ = HexDigit(b >> 4);
          *out++ = HexDigit(b);
        }
        out_left -= 2 + 2 * take;
        in += take;
        in_left -= take;
      } else {
        const unsigned b = static_cast<unsigned char>(*in);
        char esc[4] = {'#', '$', HexDigit(b >> 4), HexDigit(b)};
        ++in;
        --in_left;
        char* esc_in = esc;
        std::size_t esc_left = sizeof esc;
        iconv(h, &esc_in, &esc_left, &out, &out_left);
      }
    }
    iconv(h, nullptr, nullptr, &out, &out_left);  // end any shift state
  }
  for (std::size_t i = 0; i < rule.reserve; ++i) out[i] = 0;
  return {static_cast<std::size_t>(out - dst), in_left == 0};
}

std::size_t Clamp16(int16_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Whole strings: convert into a buffer that grows until nothing is cut.
std::string ConvertString(iconv_t h, const std::string& msg, const ConvRule& rule) {
  std::vector<char> buf(msg.size() * 4 + 64);
  for (;;) {
    ConvResult r = Convert(h, msg.data(), msg.size(), buf.data(), buf.size(), rule);
    if (r.complete) return std::string(buf.data(), r.written);
    buf.resize(buf.size() * 2);
  }
}

}  // namespace

int16_t Conv_ToUni16(const char* pSrc, int16_t SrcLen, char* pDst, int16_t DstLen) {
  ConvResult r = Convert(ICONV_Enc2UTF16, pSrc, Clamp16(SrcLen), pDst, Clamp16(DstLen), kToOther);
  return static_cast<int16_t>(r.written / 2);
}

int16_t Conv_ToTEnc(const char* pSrc, int16_t SrcLen, char* pDst, int16_t DstLen) {
  ConvResult r = Convert(ICONV_Enc2TEnc, pSrc, Clamp16(SrcLen), pDst, Clamp16(DstLen), kToOther);
  return static_cast<int16_t>(r.written);
}

int16_t Conv_FromTEnc(const char* pSrc, int16_t SrcLen, char* pDst, int16_t DstLen) {
  ConvResult r =
      Convert(ICONV_TEnc2Enc, pSrc, Clamp16(SrcLen), pDst, Clamp16(DstLen), kFromTerminal);
  return static_cast<int16_t>(r.written);
}

std::u16string Conv_ToUni16(const std::string& Msg) {
  const std::string bytes = ConvertString(ICONV_Enc2UTF16, Msg, kToOther);
  std::u16string units;
  if (ICONV_Enc2UTF16 == kClosed) {
    // Without a converter every byte stands for itself.
    for (unsigned char c : bytes) units.push_back(c);
    return units;
  }
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return units;
}

std::string Conv_ToTEnc(const std::string& Msg) { return ConvertString(ICONV_Enc2TEnc, Msg, kToOther); }

std::string Conv_FromTEnc(const std::string& Msg) {
  return ConvertString(ICONV_TEnc2Enc, Msg, kFromTerminal);
}

std::string Conv_BidiRTL(const std::string& Msg) {
  std::string result;
  std::size_t i = 0;
  std::size_t start = 0;  // start of the pending left-to-right run
  while (i < Msg.size()) {
    const int n = LengthMBChar_BidiRTL(static_cast<unsigned char>(Msg[i]), TEnc);
    std::string unit = Msg.substr(i, n > 1 ? static_cast<std::size_t>(n) : 1);
    bool separate = n > 0;
    if (!separate) {
      const char c = Msg[i];
      std::size_t k;
      if (Terminal_BidiRTL_Punctuation.find(c) != std::string::npos) {
        separate = true;
      } else if ((k = Terminal_BidiRTL_ConvPair1.find(c)) != std::string::npos) {
        separate = true;
        if (k < Terminal_BidiRTL_ConvPair2.size()) unit = Terminal_BidiRTL_ConvPair2.substr(k, 1);
      } else if ((k = Terminal_BidiRTL_ConvPair2.find(c)) != std::string::npos) {
        separate = true;
        if (k < Terminal_BidiRTL_ConvPair1.size()) unit = Terminal_BidiRTL_ConvPair1.substr(k, 1);
      }
    }
    const std::size_t step = n > 1 ? static_cast<std::size_t>(n) : 1;
    if (separate) {
      result = unit + Msg.substr(start, i - start) + result;
      i = i + step < Msg.size() ? i + step : Msg.size();
      start = i;
    } else {
      i += step;
    }
  }
  return Msg.substr(start) + result;
}
