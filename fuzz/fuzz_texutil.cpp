// links: zorva_base
// Any bytes, in any encoding, through every text walker: none may hang,
// read outside its string or lose or invent bytes while cutting words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/iconv.h"
#include "core/base/texutil.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte modulo 9 selects the encoding, so 10 gives value 1; the remaining bytes are the
  // text.
  SEnc = static_cast<ENC_TYPE>(data[0] % 9);
  const std::string s(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string t = s;
  while (!t.empty()) {
    DeleteWhiteSpace(t);
    // Text that was only blanks ends here, before the check below could reject an empty word.
    if (t.empty()) break;
    const std::string before = t;
    const std::string w = ExtractWord(t);
    // Word and remainder must rebuild the text exactly; the non-empty word also makes each pass
    // shorten it, so the loop ends.
    Check(!w.empty() && w + t == before);
  }
  t = s;
  bool space = false, i18n = false;
  while (!t.empty()) {
    const std::size_t before = t.size();
    const std::string w = ExtractWord(t, space, i18n);
    // Leading blanks are not stripped beforehand here, so only progress is demanded, not an exact
    // rebuild.
    Check(t.size() < before || (w.empty() && t.empty()));
  }
  t = s;
  while (!t.empty()) {
    const std::size_t before = t.size();
    DeleteFirstChar(t);
    Check(t.size() < before);
  }
  t = s;
  ExtractValue(t);
  t = s;
  ExtractTF(t);
  Check(CutShortString(s).size() <= 255);
  Check(CutAttributeLine(s).size() <= 255);
  Check(HeadMBChar(s).size() <= s.size());
  Check(TailMBChar(s).size() <= s.size());
  WidthMBCharStr(s);
  RetrieveAPreamble(s);
  AStringHasBStringNum(s, "A");
  PartMatchesCriteria(s, s);
  Check(ReplaceHash(s, "one", "two", "three", "four").size() <= 255);
  Check(ReplaceHash(s, "x").size() <= s.size() + 1 || s.size() > 255);
  const std::string enc = TextEncode(s);
  Check(enc.size() <= 255);
  // 85 times 3 is 255, so even three output bytes per input byte fit the limit and the round trip
  // must be exact.
  if (s.size() <= 85) Check(TextDecode(enc) == s);
  Check(TextDecode(s).size() <= 255);
  Check(TextEncode_(s).size() <= 255);
  // SEnc is global and would otherwise keep this input's encoding after the return.
  SEnc = SINGLEBYTE;
  return 0;
}
