#include "frontend/text/textenc.h"

#include "frontend/text/screen.h"

namespace textenc {

// The system and the terminal use one encoding here (UTF-8 or a single-byte
// one), so the terminal's byte classes serve for both and conversion keeps
// the bytes.
int SysByteClass(unsigned char b) { return crt::ByteClass(b); }

namespace {
std::size_t CharLen(const std::string& s, std::size_t i) {
  int k = SysByteClass(static_cast<unsigned char>(s[i]));
  std::size_t n = k >= 2 ? static_cast<std::size_t>(k) : 1;
  return i + n > s.size() ? s.size() - i : n;
}
}  // namespace

int Width(const std::string& s) {
  int w = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = CharLen(s, i);
    w += SysByteClass(static_cast<unsigned char>(s[i])) >= 2 ? 2 : 1;
    i += n;
  }
  return w;
}

void DeleteWhiteSpace(std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  s.erase(0, i);
}

std::string ExtractWord(std::string& s, bool* blank, bool* multibyte) {
  std::size_t before = s.size();
  DeleteWhiteSpace(s);
  if (blank) *blank = s.size() != before;
  std::size_t i = 0;
  bool mb = !s.empty() && SysByteClass(static_cast<unsigned char>(s[0])) >= 2;
  if (mb) {
    while (i < s.size() && SysByteClass(static_cast<unsigned char>(s[i])) >= 2) i += CharLen(s, i);
  } else {
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' &&
           SysByteClass(static_cast<unsigned char>(s[i])) < 2)
      ++i;
  }
  if (multibyte) *multibyte = mb;
  std::string w = s.substr(0, i);
  s.erase(0, i);
  return w;
}

std::size_t TailCharLen(const std::string& s) {
  std::size_t i = 0, last = 0;
  while (i < s.size()) {
    last = CharLen(s, i);
    i += last;
  }
  return last;
}

std::string ToTerminal(const std::string& s, std::size_t limit) {
  if (s.size() <= limit) return s;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t n = CharLen(s, i);
    if (i + n > limit) break;
    i += n;
  }
  return s.substr(0, i);
}

std::string FromTerminal(const std::string& s) { return s; }

}  // namespace textenc
