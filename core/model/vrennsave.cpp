#include "core/model/vrennsave.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "core/base/errmsg.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/model/vrennutil.h"

namespace {

// ---------------------------------------------------------------------------
// Writing.

void AppendNumber(std::string& s, int32_t n) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  s.append(buf, r.ptr);
}

// The stats a fresh vrenn of the same kind gets under the same parent: the
// writer leaves them out and the reader restores them.
VrennStats DefaultStats(VrennPtr v) {
  VrennPtr fresh = NewVrenn(v->Parent);
  fresh->G = v->G;
  fresh->S = v->S;
  fresh->V = v->V;
  InitVrenn(fresh);
  VrennStats stats = fresh->Stat;
  fresh->Parent = nullptr;  // it hangs in no list
  DisposeVrenn(fresh);
  return stats;
}

void WriteForest(TextOut& out, VrennPtr list) {
  std::string line;
  for (VrennPtr v = list; v && !out.Failed(); v = v->Next) {
    line = "0 ";
    AppendNumber(line, v->G);
    line += ' ';
    AppendNumber(line, v->S);
    line += ' ';
    AppendNumber(line, v->V);
    line += ' ';
    AppendNumber(line, v->Scale);
    out.WriteLine(line);

    VrennStats def = DefaultStats(v);
    line = "Stats ";
    for (int i = 1; i <= NumVrennStats; ++i) {
      if (v->Stat[i] == def[i]) continue;
      AppendNumber(line, i);
      line += ' ';
      AppendNumber(line, v->Stat[i]);
      line += ' ';
    }
    out.WriteLine(line);

    for (NAttPtr n = v->NA; n; n = n->Next) {
      line = "0 ";
      AppendNumber(line, n->G);
      line += ' ';
      AppendNumber(line, n->S);
      line += ' ';
      AppendNumber(line, n->V);
      out.WriteLine(line);
    }
    out.WriteLine("-1");

    for (SAttPtr a = v->SA; a; a = a->Next)
      if (a->Info.find('<') != std::string::npos) out.WriteLine(a->Info);
    out.WriteLine("Z");

    WriteForest(out, v->InvCom);
    WriteForest(out, v->SubCom);
  }
  out.WriteLine("-1");
}

// ---------------------------------------------------------------------------
// Reading.

// The words of one line, taken one at a time.
class Words {
public:
  explicit Words(std::string_view s) : s_(s) {}
  bool Next(std::string_view& w) {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    if (pos_ >= s_.size()) return false;
    std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != ' ' && s_[pos_] != '\t') ++pos_;
    w = s_.substr(start, pos_ - start);
    return true;
  }
  bool AtEnd() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    return pos_ >= s_.size();
  }

private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

// A whole word as a decimal integer within lo..hi.
bool ParseInt(std::string_view w, int64_t lo, int64_t hi, int64_t& out) {
  if (!w.empty() && w[0] == '+') w.remove_prefix(1);
  if (w.empty()) return false;
  int64_t v = 0;
  auto r = std::from_chars(w.data(), w.data() + w.size(), v);
  if (r.ec != std::errc() || r.ptr != w.data() + w.size()) return false;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

using sat::kI16Max;
using sat::kI16Min;
using sat::kI32Max;
using sat::kI32Min;

// No list of one vrenn is ever this long in a real save; a file that
// claims more is damaged.
constexpr int kMaxAttributes = sat::kI16Max;

class Reader {
public:
  explicit Reader(TextIn& in) : in_(in) {}

  bool Forest(VrennPtr parent, VrennPtr& head, int depth) {
    VrennPtr tail = LastVrenn(head);  // after anything the kind's initialiser made
    for (;;) {
      if (!Line()) return Fail("the text ends before the list is closed");
      if (line_.empty()) return true;
      Words words(line_);
      std::string_view w;
      words.Next(w);
      int64_t first = 0;
      if (!ParseInt(w, kI32Min, kI32Max, first)) return Fail("a record line does not begin with a number");
      if (first == -1) return true;
      if (first != 0) continue;  // not a record line: skipped
      if (depth > SAVE_TEXT_MAX_DEPTH) return Fail("the tree is deeper than any real one");
      int64_t g, s, v, scale;
      if (!Int(words, kI16Min, kI16Max, g) || !Int(words, kI16Min, kI16Max, s) || !Int(words, kI16Min, kI16Max, v) ||
          !Int(words, kI16Min, kI16Max, scale))
        return Fail("a record line needs G, S, V and Scale as 16-bit numbers");
      if (!words.AtEnd()) return Fail("unexpected text after the record line");
      VrennPtr nv = NewVrenn(parent);
      if (tail)
        tail->Next = nv;
      else
        head = nv;
      tail = nv;
      nv->G = static_cast<int16_t>(g);
      nv->S = static_cast<int16_t>(s);
      nv->V = static_cast<int16_t>(v);
      InitVrenn(nv);
      DisposeNAtt(nv->NA);
      nv->Scale = static_cast<int16_t>(scale);
      if (!Stats(nv) || !NumericAttributes(nv) || !StringAttributes(nv)) return false;
      if (!Forest(nv, nv->InvCom, depth + 1)) return false;
      if (!Forest(nv, nv->SubCom, depth + 1)) return false;
    }
  }

  bool ok() const { return ok_; }

private:
  bool Line() {
    if (in_.ReadLine(line_)) return true;
    at_end_ = true;
    if (in_.Failed()) read_error_ = true;
    return false;
  }

  // Logs the first fault and makes every caller give up. A fault at the
  // end of the text names the last line read; others the line itself.
  bool Fail(const std::string& what) {
    if (!ok_) return false;
    ok_ = false;
    std::string where = std::to_string(in_.LineNumber());
    std::string msg = "ERROR: ReadCVrenns(): ";
    if (read_error_)
      msg += "the file can not be read after line " + where + ".";
    else if (at_end_)
      msg += what + " (after line " + where + ").";
    else
      msg += what + " (line " + where + ").";
    ErrorMessage_Fork(msg);
    return false;
  }

  bool Int(Words& words, int64_t lo, int64_t hi, int64_t& out) {
    std::string_view w;
    return words.Next(w) && ParseInt(w, lo, hi, out);
  }

  bool Stats(VrennPtr v) {
    if (!Line()) return Fail("the text ends inside a record");
    Words words(line_);
    std::string_view w;
    words.Next(w);  // "Stats"
    while (words.Next(w)) {
      int64_t index, value;
      if (!ParseInt(w, kI32Min, kI32Max, index)) return Fail("a stat index is not a number");
      if (!words.Next(w)) return Fail("a stat index has no value");
      // A pair for a stat the record does not have (older writers left
      // index 0 and 9 in) is stepped over with its value; the rest of the
      // line still counts.
      if (index < 1 || index > NumVrennStats) {
        if (!ParseInt(w, kI32Min, kI32Max, value)) return Fail("a stat value is not a number");
        continue;
      }
      if (!ParseInt(w, kI16Min, kI16Max, value)) return Fail("a stat value is not a 16-bit number");
      v->Stat[static_cast<int>(index)] = static_cast<int16_t>(value);
    }
    return true;
  }

  bool NumericAttributes(VrennPtr v) {
    int count = 0;
    for (;;) {
      if (!Line()) return Fail("the text ends inside a record");
      Words words(line_);
      std::string_view w;
      int64_t first = 0;
      if (!words.Next(w) || !ParseInt(w, kI32Min, kI32Max, first))
        return Fail("a numeric attribute line does not begin with a number");
      if (first == -1) return true;
      if (first != 0) continue;
      int64_t g, s, value;
      if (!Int(words, kI16Min, kI16Max, g) || !Int(words, kI16Min, kI16Max, s) || !Int(words, kI32Min, kI32Max, value))
        return Fail("a numeric attribute needs a 16-bit group and slot and a 32-bit value");
      if (!words.AtEnd()) return Fail("unexpected text after a numeric attribute");
      if (++count > kMaxAttributes) return Fail("a vrenn has too many numeric attributes");
      SetNAtt(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s), static_cast<int32_t>(value));
    }
  }

  bool StringAttributes(VrennPtr v) {
    int count = 0;
    for (;;) {
      if (!Line()) return Fail("the text ends inside a record");
      if (line_.find('<') == std::string::npos) return true;  // normally "Z"
      if (++count > kMaxAttributes) return Fail("a vrenn has too many string attributes");
      SetSAtt(v->SA, line_);
    }
  }

  TextIn& in_;
  std::string line_;
  bool ok_ = true;
  bool read_error_ = false;
  bool at_end_ = false;
};

}  // namespace

bool WriteCVrenns(TextOut& out, VrennPtr forest) {
  Purge_Att(forest);
  WriteForest(out, forest);
  if (out.Failed()) {
    ErrorMessage_Fork("ERROR: WriteCVrenns(): the save text could not be written.");
    return false;
  }
  return true;
}

bool WriteCVrenns(std::FILE* f, VrennPtr forest) {
  FileTextOut out(f);
  return WriteCVrenns(out, forest);
}

VrennPtr ReadCVrenns(TextIn& in, bool* ok) {
  Reader reader(in);
  VrennPtr head = nullptr;
  bool good = reader.Forest(nullptr, head, 1);
  if (!good) DisposeVrenn(head);
  if (ok) *ok = good;
  return head;
}

VrennPtr ReadCVrenns(std::FILE* f, bool* ok) {
  FileTextIn in(f);
  return ReadCVrenns(in, ok);
}

void RestoreNAttFileOrder(VrennPtr forest) {
  std::vector<VrennPtr> todo;
  if (forest != nullptr) todo.push_back(forest);
  while (!todo.empty()) {
    VrennPtr v = todo.back();
    todo.pop_back();
    NAttPtr in_order = nullptr;
    while (v->NA != nullptr) {
      NAttPtr n = v->NA;
      v->NA = n->Next;
      n->Next = in_order;
      in_order = n;
    }
    v->NA = in_order;
    if (v->Next != nullptr) todo.push_back(v->Next);
    if (v->SubCom != nullptr) todo.push_back(v->SubCom);
    if (v->InvCom != nullptr) todo.push_back(v->InvCom);
  }
}
