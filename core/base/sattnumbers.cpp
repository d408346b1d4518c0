#include "core/base/sattnumbers.h"

#include "core/base/texutil.h"

namespace {

enum class Shape { Skipped, Numbered, Odd };

// An entry AddSAtt and FindSAtt read the simple way: "WORD <..." with a
// plain ASCII word ending in one to nine digits. Its label part (upper-cased)
// and number come back. Removed and empty entries carry no label; anything
// else is odd, and the list is then left to AddSAtt.
Shape ReadEntry(const std::string& info, std::string& stem, int64_t& number) {
  if (info.empty() || info[0] == '@') return Shape::Skipped;
  const std::size_t blank = info.find(' ');
  if (blank == 0 || blank == std::string::npos || blank + 1 >= info.size() || info[blank + 1] != '<') return Shape::Odd;
  for (std::size_t i = 0; i < blank; ++i) {
    const unsigned char c = static_cast<unsigned char>(info[i]);
    if (c >= 0x80 || c == '\t' || c == '<' || c == '>') return Shape::Odd;
  }
  std::size_t digits = 0;
  while (digits < blank && info[blank - 1 - digits] >= '0' && info[blank - 1 - digits] <= '9') ++digits;
  if (digits == 0 || digits > 9 || digits == blank) return Shape::Odd;
  stem = UpCase(info.substr(0, blank - digits));
  number = 0;
  for (std::size_t i = blank - digits; i < blank; ++i) number = number * 10 + (info[i] - '0');
  return Shape::Numbered;
}

// Reads the whole list into the numbering; false when an entry is odd.
bool ReadList(SAttPtr list, SAttNumbering& numbering) {
  ForgetSAttNumbering(numbering);
  std::string stem;
  int64_t number = 0;
  SAttPtr last = nullptr;
  for (SAttPtr n = list; n != nullptr; n = n->Next) {
    last = n;
    switch (ReadEntry(n->Info, stem, number)) {
      case Shape::Skipped:
        continue;
      case Shape::Odd:
        ForgetSAttNumbering(numbering);
        return false;
      case Shape::Numbered: {
        int64_t& top = numbering.largest[stem];
        if (number > top) top = number;
        break;
      }
    }
  }
  numbering.head = list;
  numbering.tail = last;
  numbering.freed = NumFreedSAtts();
  return true;
}

bool Describes(const SAttNumbering& numbering, SAttPtr list) {
  if (numbering.freed != NumFreedSAtts() || numbering.head != list) return false;
  if (list == nullptr) return numbering.tail == nullptr;
  return numbering.tail != nullptr && numbering.tail->Next == nullptr;
}

// A label whose new key is the label and the number: ASCII, no blank or
// bracket, not ending in a digit (the number would run on from it), not
// starting with the removed mark.
bool PlainLabel(const std::string& up) {
  if (up.empty() || up[0] == '@') return false;
  const unsigned char end = static_cast<unsigned char>(up.back());
  if (end >= '0' && end <= '9') return false;
  for (unsigned char c : up)
    if (c >= 0x80 || c == ' ' || c == '\t' || c == '<' || c == '>') return false;
  return true;
}

}  // namespace

void ForgetSAttNumbering(SAttNumbering& numbering) {
  numbering.head = nullptr;
  numbering.tail = nullptr;
  numbering.freed = -1;
  numbering.largest.clear();
}

SAttPtr AddNumberedSAtt(SAttPtr& list, SAttNumbering& numbering, std::string_view label, std::string_view value) {
  const std::string up = UpCase(std::string(label));
  // An empty value (or one that starts with the closing bracket) adds
  // nothing, and AddSAtt says what happens then.
  const bool plain = PlainLabel(up) && !value.empty() && value[0] != '>';
  if (!plain || (!Describes(numbering, list) && !ReadList(list, numbering))) {
    ForgetSAttNumbering(numbering);
    return AddSAtt(list, label, value);
  }
  // A longer label that starts with this one is read by AddSAtt in its own
  // way; leave those to it.
  auto at = numbering.largest.lower_bound(up);
  if (at != numbering.largest.end() && at->first == up) ++at;
  if (at != numbering.largest.end() && at->first.compare(0, up.size(), up) == 0) {
    ForgetSAttNumbering(numbering);
    return AddSAtt(list, label, value);
  }
  int64_t& top = numbering.largest[up];
  const int64_t n = top + 1;
  std::string line = up + BStr(static_cast<int32_t>(n)) + " <";
  line.append(value);
  line += ">";
  SAttPtr node = AppendSAttAfter(list, numbering.tail);
  node->Info = CutAttributeLine(line);
  top = n;
  numbering.head = list;
  numbering.tail = node;
  return node;
}
