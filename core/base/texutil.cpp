/*
 * Measures, cuts, splits and converts the byte strings of the game's texts, with the encoding in
 * SEnc deciding how bytes group into characters unless a caller names another. The walkers take
 * the length of a character from its first byte, so they start at the front of a string and step
 * forward. The word readers remove what they read from the caller's string, so repeated calls read
 * one field after another, and the number and flag readers are built on them. Several results are
 * held to SHORT_STRING_MAX bytes, and those cut through CutShortString end on a whole character.
 */
#include "core/base/texutil.h"

#include <cstring>

#include "core/base/startup.h"

namespace {

using uchar = unsigned char;

bool IsBlankOrTab(uchar c) { return c == ' ' || c == '\t'; }

// Where char is signed, bytes from 0x80 up would be negative and miss the ranges tested below.
uchar ByteAt(const std::string& s, std::size_t i) { return static_cast<uchar>(s[i]); }

// How far a walker moves over the character that starts with byte c: its
// length class, but at least one byte, so no walk can stand still.
std::size_t StepOf(uchar c, ENC_TYPE enc) {
  const int n = LengthMBChar(c, enc);
  return n > 0 ? static_cast<std::size_t>(n) : 1;
}

std::size_t StepOf(uchar c) { return StepOf(c, SEnc); }

bool IsEUC(ENC_TYPE e) { return e == EUCJP || e == EUCKR || e == EUCCN || e == EUCTW; }

int HexDigit(uchar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A whole word as a signed number in the notations the data files use.
// Returns false when the word is not a number or does not fit.
bool ConvertNumber(const std::string& w, int64_t lo, int64_t hi, int64_t& out) {
  // The sign comes first, then the mark of the base: "$", "x" or "0x" for 16, "%" for 2, "&" for
  // 8. So "-$1F" gives -31, while "010" has no mark and gives 10.
  std::size_t i = 0;
  bool neg = false;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) {
    neg = w[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < w.size()) {
    const char c = w[i];
    if (c == '$' || c == 'x' || c == 'X') {
      base = 16;
      ++i;
    } else if (c == '0' && i + 1 < w.size() && (w[i + 1] == 'x' || w[i + 1] == 'X')) {
      base = 16;
      i += 2;
    } else if (c == '%') {
      base = 2;
      ++i;
    } else if (c == '&') {
      base = 8;
      ++i;
    }
  }
  if (i >= w.size()) return false;  // no digits at all
  // The digits build up a magnitude, so the bound of a negative word is -lo: in the 32-bit range
  // "-2147483648" fits and "2147483648" does not. Testing after each digit also stops a long word
  // before v can overflow.
  const int64_t limit = neg ? -lo : hi;
  int64_t v = 0;
  for (; i < w.size(); ++i) {
    const int d = HexDigit(ByteAt(w, i));
    if (d < 0 || d >= base) return false;
    v = v * base + d;
    if (v > limit) return false;
  }
  out = neg ? -v : v;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Short strings and case

std::string CutShortString(const std::string& S, std::size_t limit) {
  if (S.size() <= limit) return S;
  std::size_t i = 0;
  while (i < S.size()) {
    const std::size_t step = StepOf(ByteAt(S, i));
    // A character that would cross the limit is left out whole: with a limit of 5, three two-byte
    // characters keep 4 bytes.
    if (i + step > limit) break;
    i += step;
  }
  return S.substr(0, i);
}

std::string CutAttributeLine(const std::string& S) {
  if (S.size() <= SHORT_STRING_MAX) return S;
  const std::size_t open = S.find('<');
  // The closed form is kept only when the '<' itself lies within the part that stays. The cut then
  // goes to one byte below the limit, which leaves room for the '>' put back.
  if (S.back() == '>' && open != std::string::npos && open + 1 < SHORT_STRING_MAX) {
    // Keep the key and '<', shorten the value, close it again.
    return CutShortString(S.substr(0, S.size() - 1), SHORT_STRING_MAX - 1) + ">";
  }
  return CutShortString(S);
}

unsigned char UpCase(unsigned char C) {
  // Bytes outside a to z come back unchanged, those from 0x80 up included, whatever the locale.
  // The length of a string therefore stays the same.
  return (C >= 'a' && C <= 'z') ? static_cast<unsigned char>(C - 'a' + 'A') : C;
}

std::string UpCase(const std::string& S) {
  std::string r = S;
  for (char& c : r) c = static_cast<char>(UpCase(static_cast<uchar>(c)));
  return r;
}

// ---------------------------------------------------------------------------
// Multibyte characters

bool IsMBCharLeadByte(unsigned char C, ENC_TYPE Enc) {
  // 0x8E and 0x8F are the single shifts of EUC, which open characters of the further code sets.
  if (IsEUC(Enc)) return (C >= 0xA1 && C <= 0xFE) || C == 0x8E || C == 0x8F;
  switch (Enc) {
    case UTF8: return C >= 0xC0 && C <= 0xF7;
    // Bytes 0xA1 to 0xDF are the single-byte half-width katakana and so lead nothing.
    case SJIS: return (C >= 0x81 && C <= 0x9F) || (C >= 0xE0 && C <= 0xEF);
    case CP932: return (C >= 0x81 && C <= 0x9F) || (C >= 0xE0 && C <= 0xFC);
    default: return false;
  }
}

bool IsMBCharLeadByte(unsigned char C) { return IsMBCharLeadByte(C, SEnc); }

namespace {
bool IsMBCharTrailByte(uchar c, ENC_TYPE enc) {
  if (IsEUC(enc)) return c >= 0xA1 && c <= 0xFE;
  switch (enc) {
    case UTF8: return c >= 0x80 && c <= 0xBF;
    case SJIS:
    case CP932: return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
    default: return false;
  }
}
}  // namespace

// The length comes from the first byte alone and the bytes after it are not looked at. In a string
// cut inside a character a step can therefore pass the end, and walkers must allow for an index
// beyond the size.
int LengthMBChar(unsigned char C, ENC_TYPE Enc) {
  if (IsMBCharLeadByte(C, Enc)) {
    switch (Enc) {
      case EUCJP: return C == 0x8F ? 3 : 2;
      case EUCKR:
      // The single shifts pass as lead bytes but have no length in these encodings. This 0 is one
      // reason why StepOf has a floor of 1.
      case EUCCN: return (C == 0x8E || C == 0x8F) ? 0 : 2;
      case EUCTW: return C == 0x8E ? 4 : (C == 0x8F ? 0 : 2);
      case UTF8: return C <= 0xDF ? 2 : (C <= 0xEF ? 3 : 4);
      case SJIS:
      case CP932: return 2;
      default: return 0;
    }
  }
  // A trail byte met on its own has length 1, other bytes 0. A caller that adds the result to an
  // index must handle the 0 itself or it will not move on.
  return IsMBCharTrailByte(C, Enc) ? 1 : 0;
}

int LengthMBChar(unsigned char C) { return LengthMBChar(C, SEnc); }

int LengthMBChar_BidiRTL(unsigned char C, ENC_TYPE Enc) {
  const int n = LengthMBChar(C, Enc);
  // High bytes for which LengthMBChar gives 0 count as one byte here; ASCII results are unchanged.
  return (n == 0 && C >= 0x80) ? 1 : n;
}

int16_t WidthMBCharStr(const std::string& Msg) {
  int32_t width = 0;
  std::size_t i = 0;
  while (i < Msg.size()) {
    const int n = LengthMBChar(ByteAt(Msg, i));
    // A multibyte character takes two columns however many bytes it has: in UTF8 an 'A' and a
    // three-byte character together give 3.
    if (n > 0) {
      i += static_cast<std::size_t>(n);
      width += 2;
    } else {
      i += 1;
      width += 1;
    }
    // Stops at the largest 16-bit value, so the cast at the end cannot wrap.
    if (width >= INT16_MAX) return INT16_MAX;
  }
  return static_cast<int16_t>(width);
}

std::string HeadMBChar(const std::string& Msg) {
  if (Msg.empty()) return std::string();
  return Msg.substr(0, StepOf(ByteAt(Msg, 0)));  // substr stops at the end
}

std::string TailMBChar(const std::string& Msg, ENC_TYPE Enc) {
  if (Msg.empty()) return std::string();
  // The walk starts at the front because a byte near the end does not show by itself whether it
  // begins a character. When the loop ends, last is the start of the final step.
  std::size_t i = 0;
  std::size_t last = 0;
  while (i < Msg.size()) {
    last = i;
    i += StepOf(ByteAt(Msg, i), Enc);
  }
  return Msg.substr(last);  // the last step, cut at the end of the string
}

std::string TailMBChar(const std::string& Msg) { return TailMBChar(Msg, SEnc); }

// ---------------------------------------------------------------------------
// Tokens

bool DeleteWhiteSpace(std::string& S) {
  std::size_t i = 0;
  while (i < S.size() && IsBlankOrTab(ByteAt(S, i))) ++i;
  // The result tells whether anything was removed, not whether text is left.
  if (i == 0) return false;
  S.erase(0, i);
  return true;
}

namespace {
// End of a single-byte word starting at 0: the first blank, tab or lead
// byte, or the end of S.
std::size_t PlainWordEnd(const std::string& S) {
  std::size_t i = 0;
  while (i < S.size()) {
    const uchar c = ByteAt(S, i);
    if (IsBlankOrTab(c) || IsMBCharLeadByte(c)) break;
    ++i;
  }
  return i;
}

std::string CutFront(std::string& S, std::size_t n) {
  // A count at or past the end hands over the whole string and leaves S empty, which covers a last
  // character whose bytes are cut short.
  if (n >= S.size()) {
    std::string w;
    w.swap(S);
    return w;
  }
  std::string w = S.substr(0, n);
  S.erase(0, n);
  return w;
}
}  // namespace

// Takes the next word off the front of S. The separator after it stays for the next call to
// remove: "AB 12" gives "AB" and leaves " 12". An empty result means that S held nothing but
// blanks and tabs.
std::string ExtractWord(std::string& S) {
  DeleteWhiteSpace(S);
  if (S.empty()) return std::string();
  if (IsMBCharLeadByte(ByteAt(S, 0))) {
    // A run of multibyte characters, stepped over whole.
    std::size_t i = 0;
    // The run ends at the first byte that is no lead byte, so multibyte and plain text are split
    // where they meet, even without a blank between them.
    do {
      i += StepOf(ByteAt(S, i));
    } while (i < S.size() && IsMBCharLeadByte(ByteAt(S, i)));
    return CutFront(S, i);
  }
  return CutFront(S, PlainWordEnd(S));
}

// Multibyte text comes back one character per call here, not as a run. SpaceDeleted is the only
// trace of the blanks in front of the word, since they are gone from S.
std::string ExtractWord(std::string& S, bool& SpaceDeleted, bool& WordIsI18N) {
  SpaceDeleted = DeleteWhiteSpace(S);
  WordIsI18N = false;
  if (S.empty()) return std::string();
  if (IsMBCharLeadByte(ByteAt(S, 0))) {
    WordIsI18N = true;
    return CutFront(S, StepOf(ByteAt(S, 0)));
  }
  return CutFront(S, PlainWordEnd(S));
}

int32_t ExtractValue(std::string& S) {
  const std::string w = ExtractWord(S);
  int64_t v = 0;
  // The word has already left S when it proves to be no number or too large, and the 0 returned
  // then looks the same as a written 0.
  if (!ConvertNumber(w, INT32_MIN, INT32_MAX, v)) return 0;
  return static_cast<int32_t>(v);
}

bool ExtractTF(std::string& S) {
  const std::string w = UpCase(ExtractWord(S));
  // Nothing left in S counts as true, whereas a word that none of the tests below knows, such as
  // "0" or "2", ends as false.
  if (w.empty()) return true;
  if (w == "TRUE") return true;
  if (w == "FALSE") return false;
  if (w[0] == 'T') return true;
  if (w[0] == 'F') return false;
  if (w == "YES") return true;
  if (w == "NO") return false;
  if (w[0] == 'Y') return true;
  if (w[0] == 'N') return false;
  if (w == "-1") return true;
  if (w == "1") return true;
  return false;
}

std::string RetrieveAPreamble(const std::string& S) {
  const std::size_t p = S.find('<');  // 0-based; the byte before it is dropped
  // In "KEY <5>" the bracket is at 4, so three bytes come back: "KEY". With the bracket at 0, p -
  // 1 would wrap round and return the whole string.
  if (p == std::string::npos || p < 2) return std::string();
  return S.substr(0, p - 1);
}

void DeleteFirstChar(std::string& S) {
  if (S.size() <= 1) {
    S.clear();
    return;
  }
  S.erase(0, StepOf(ByteAt(S, 0)));  // erase stops at the end
}

std::string BStr(int32_t N) { return std::to_string(N); }

std::string SgnStr(int32_t N) { return N >= 0 ? "+" + BStr(N) : BStr(N); }

std::string WideStr(int32_t N, int Width) {
  // Widened before the sign is turned, because the magnitude of INT32_MIN does not fit 32 bits.
  const int64_t mag = N < 0 ? -static_cast<int64_t>(N) : N;
  std::string digits = std::to_string(mag);
  if (Width > static_cast<int>(SHORT_STRING_MAX)) Width = static_cast<int>(SHORT_STRING_MAX);
  while (WidthMBCharStr(digits) < Width) digits.insert(0, "0");
  // The sign goes on after the padding and is not part of Width: -5 at width 3 gives "-005".
  if (N < 0) digits.insert(0, "-");
  return CutShortString(digits);
}

int16_t Sgn(int32_t N) { return N > 0 ? 1 : (N < 0 ? -1 : 0); }

bool AStringHasBString(const std::string& A, const std::string& B) {
  // find would report an empty string at position 0; here it counts as not found.
  if (B.empty()) return false;
  return UpCase(A).find(UpCase(B)) != std::string::npos;
}

// Compares without regard to ASCII case. An empty H matches any S, unlike an empty B in
// AStringHasBString.
bool HeadMatchesString(const std::string& H, const std::string& S) {
  if (S.size() < H.size()) return false;
  for (std::size_t i = 0; i < H.size(); ++i) {
    if (UpCase(ByteAt(H, i)) != UpCase(ByteAt(S, i))) return false;
  }
  return true;
}

bool EqualsNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i) {
    if (UpCase(static_cast<uchar>(A[i])) != UpCase(static_cast<uchar>(B[i]))) return false;
  }
  return true;
}

// The words of the description may occur in any order and inside longer words: "gun heavy" matches
// "Heavy Machinegun". An empty description matches any part.
bool PartMatchesCriteria(const std::string& Part_In, const std::string& Desc_In) {
  const std::string part = UpCase(Part_In);
  std::string desc = UpCase(Desc_In);
  DeleteWhiteSpace(desc);
  bool ok = true;
  while (!desc.empty()) {
    const std::string w = ExtractWord(desc);
    // An empty word (trailing white space) is never found.
    if (w.empty() || part.find(w) == std::string::npos) ok = false;
  }
  return ok;
}

int16_t AStringHasBStringNum(const std::string& A, const std::string& B) {
  if (B.empty()) return 0;
  const std::size_t p = UpCase(A).find(UpCase(B));
  if (p == std::string::npos) return 0;
  // For "SPEED 12" and the key "speed", p is 0 and sep is 5, so reading starts at 6 and gives 12.
  // The separator is skipped without a look at which byte it is.
  const std::size_t sep = p + B.size();  // the separator after the key
  if (sep + 1 >= A.size()) return 0;     // nothing after the separator
  std::string rest = A.substr(sep + 1);
  const std::string w = ExtractWord(rest);
  // Only a minus or a digit may open the word, so "+5" and "$1F", which ConvertNumber would take,
  // give 0 here, while "0x1F" still gives 31.
  if (w.empty() || std::strchr("-0123456789", w[0]) == nullptr) return 0;
  int64_t v = 0;
  if (!ConvertNumber(w, INT16_MIN, INT16_MAX, v)) return 0;
  return static_cast<int16_t>(v);
}

bool IsPunctuation(unsigned char C) {
  switch (C) {
    case '!': case '\'': case ',': case '.': case '/':
    case ':': case ';': case '?': case '@': return true;
    default: return false;
  }
}

bool TextISO646_AllowableCheck(unsigned char C) {
  return C >= 0x20 && C <= 0x7E && C != '%' && C != '<' && C != '>';
}

std::string ReplaceHash(const std::string& Msg, const std::string& S1, const std::string& S2,
                        const std::string& S3, const std::string& S4) {
  const std::string* texts[4] = {&S1, &S2, &S3, &S4};
  std::string r;
  std::size_t i = 0;
  // The text may grow past the limit before the loop stops. The cut at the end then brings it back
  // to a character boundary.
  while (i < Msg.size() && r.size() <= SHORT_STRING_MAX) {
    const uchar c = ByteAt(Msg, i);
    const int n = LengthMBChar(c);
    if (n > 0) {
      r.append(Msg, i, static_cast<std::size_t>(n));  // append stops at the end
      i += static_cast<std::size_t>(n);
      continue;
    }
    if (c == '#' && i + 1 < Msg.size()) {
      const uchar d = ByteAt(Msg, i + 1);
      // A mark whose text is empty stays in the message as written. The forms with fewer texts
      // rely on this: they pass empty strings for the marks they do not serve.
      if (d >= '1' && d <= '4' && !texts[d - '1']->empty()) {
        const std::string& t = *texts[d - '1'];
        // A text that begins with a null byte adds nothing but still uses up its mark, so a caller
        // can blank a mark out.
        if (t[0] != '\0') r += t;
        i += 2;
        continue;
      }
    }
    r += static_cast<char>(c);
    ++i;
  }
  return CutShortString(r);
}

std::string ReplaceHash(const std::string& Msg, const std::string& S1, const std::string& S2,
                        const std::string& S3) {
  return ReplaceHash(Msg, S1, S2, S3, std::string());
}

std::string ReplaceHash(const std::string& Msg, const std::string& S1, const std::string& S2) {
  return ReplaceHash(Msg, S1, S2, std::string(), std::string());
}

std::string ReplaceHash(const std::string& Msg, const std::string& S) {
  // Only the first '#' is replaced, whatever follows it, so "#1" with "X" gives "X1". A message
  // without one comes back uncut, even beyond the limit.
  const std::size_t p = Msg.find('#');
  if (p == std::string::npos) return Msg;
  return CutShortString(Msg.substr(0, p) + S + Msg.substr(p + 1));
}

namespace {
bool IsAllowable(uchar c) {
  // strchr also finds the null that closes the list, so a zero byte has to be ruled out first.
  return c != 0 && std::strchr(ALLOWABLECHARACTERS, static_cast<char>(c)) != nullptr;
}
}  // namespace

std::string TextEncode(const std::string& Src) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (std::size_t i = 0; i < Src.size(); ++i) {
    const uchar c = ByteAt(Src, i);
    if (IsAllowable(c)) {
      if (r.size() + 1 > SHORT_STRING_MAX) break;
      r += static_cast<char>(c);
    } else {
      // An escape that does not fit whole is left out, so the result
      // always decodes.
      if (r.size() + 3 > SHORT_STRING_MAX) break;
      r += '%';
      // The high half comes first, as TextDecode expects it: byte 0xE9 is written "%E9".
      r += kHex[c >> 4];
      r += kHex[c & 0x0F];
    }
  }
  return r;
}

std::string TextEncode_(const std::string& Src) {
  std::string r;
  for (std::size_t i = 0; i < Src.size() && r.size() < SHORT_STRING_MAX; ++i) {
    const uchar c = ByteAt(Src, i);
    // Each byte gives one byte, so a multibyte character can become several underscores. The
    // replaced bytes cannot be recovered from the result.
    r += IsAllowable(c) ? static_cast<char>(c) : '_';
  }
  return r;
}

std::string TextDecode(const std::string& Src) {
  std::string r;
  std::size_t i = 0;
  while (i < Src.size() && r.size() < SHORT_STRING_MAX) {
    const uchar c = ByteAt(Src, i);
    if (c == '%') {
      const std::size_t left = Src.size() - i - 1;
      if (left >= 2) {
        const int hi = HexDigit(ByteAt(Src, i + 1));
        const int lo = HexDigit(ByteAt(Src, i + 2));
        if (hi >= 0 && lo >= 0) {
          // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
          r += static_cast<char>(hi * 16 + lo);
          i += 3;
          continue;
        }
      } else if (left == 1) {
        // A single hex digit counts only at the very end of the text: a final "%7" becomes byte 7,
        // but "%7G" stays as written.
        const int d = HexDigit(ByteAt(Src, i + 1));
        if (d >= 0) {
          r += static_cast<char>(d);
          i += 2;
          continue;
        }
      }
      // Not an escape: the '%' stands for itself.
    }
    r += static_cast<char>(c);
    ++i;
  }
  return r;
}

std::unique_ptr<char[]> QuickPCopy(const std::string& Msg) {
  // The extra byte holds the closing null. The caller owns the copy, and a null inside Msg is
  // copied too, so a reader of C strings would stop there.
  std::unique_ptr<char[]> p(new char[Msg.size() + 1]);
  if (!Msg.empty()) std::memcpy(p.get(), Msg.data(), Msg.size());
  p[Msg.size()] = '\0';
  return p;
}

void InitTexutil() { UnitStartLine("textutil.pp"); }
void DoneTexutil() { UnitDoneLine("textutil.pp"); }
