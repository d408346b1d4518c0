#include "core/model/vrennsave.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/model/qmprop.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"

namespace {

// ---------------------------------------------------------------------------
// Writing.

// The stats a fresh vrenn of the same kind gets under the same parent: the
// writer leaves them out and the reader restores them. A kind's
// initialiser sets stats from the vrenn's own G, S and V and from the
// parent's kind and stats (a clip takes its weapon's magazine), so they are
// worked out once for each such combination and remembered for the rest
// of the save.
//
// They are asked for once for every vrenn of the save, so the answer has
// to come in a few instructions: the parent's part (its kind and stats) is
// turned into a small group number once for a list, and the vrenn's own
// G, S and V are then looked up with that number in a table of open
// addresses, which holds a few hundred entries even for a long campaign.
class DefaultStats {
public:
  // The group of one parent; the vrenns of a list normally share it.
  struct Group {
    const Vrenn* parent = nullptr;
    uint32_t id = 0;  // 0 for no parent
  };

  Group Of(const Vrenn* parent) {
    if (parent == nullptr) return {};
    ParentKey key{};
    key.k[0] = parent->G;
    key.k[1] = parent->S;
    key.k[2] = parent->V;
    for (int i = 1; i <= NumVrennStats; ++i) key.k[2 + i] = parent->Stat[i];
    auto it = groups_.try_emplace(key, static_cast<uint32_t>(groups_.size() + 1)).first;
    return {parent, it->second};
  }

  // The defaults of v, whose parent is in the group g when g is up to date;
  // g is brought up to date otherwise.
  VrennStats Of(Group& g, VrennPtr v) {
    if (v->Parent != g.parent) g = Of(v->Parent);
    const uint64_t own = static_cast<uint64_t>(static_cast<uint16_t>(v->G)) |
                         static_cast<uint64_t>(static_cast<uint16_t>(v->S)) << 16 |
                         static_cast<uint64_t>(static_cast<uint16_t>(v->V)) << 32;
    if (slots_.empty()) slots_.resize(kFirstSlots);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Spot(own, g.id) & mask;; at = (at + 1) & mask) {
      Slot& s = slots_[at];
      if (!s.used) break;
      if (s.own == own && s.group == g.id) return s.stats;
    }
    const VrennStats stats = Fresh(v);
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Put(Slot{own, g.id, true, stats});
    ++used_;
    return stats;
  }

private:
  static constexpr std::size_t kFirstSlots = 64;  // a power of two

  struct ParentKey {
    int16_t k[3 + NumVrennStats];
    bool operator==(const ParentKey& o) const { return std::memcmp(k, o.k, sizeof k) == 0; }
  };
  struct Hash {
    std::size_t operator()(const ParentKey& key) const {
      uint64_t h = 14695981039346656037ull;
      for (int16_t x : key.k) {
        h ^= static_cast<uint16_t>(x);
        h *= 1099511628211ull;
      }
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  struct Slot {
    uint64_t own;  // G, S and V
    uint32_t group;
    bool used;
    VrennStats stats;
  };

  // The high bits of a product mix every bit of the key.
  static std::size_t Spot(uint64_t own, uint32_t group) {
    const uint64_t h = (own ^ (static_cast<uint64_t>(group) * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull;
    return static_cast<std::size_t>(h >> 32);
  }
  void Put(const Slot& slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Spot(slot.own, slot.group) & mask;
    while (slots_[at].used) at = (at + 1) & mask;
    slots_[at] = slot;
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.used) Put(s);
  }

  // A throwaway vrenn initialised under the parent. It hangs under a copy
  // of the parent that has no lists: the initialiser asks whether the new
  // vrenn is one of the parent's sub-components, and for a vrenn in no list
  // the answer is no whatever it looks at, so it need not walk every
  // sibling to find that out.
  static VrennStats Fresh(VrennPtr v) {
    Vrenn stand_in{};
    VrennPtr parent = nullptr;
    if (v->Parent != nullptr) {
      stand_in = *v->Parent;
      stand_in.SubCom = nullptr;
      stand_in.InvCom = nullptr;
      parent = &stand_in;
    }
    VrennPtr fresh = NewVrenn(parent);
    fresh->G = v->G;
    fresh->S = v->S;
    fresh->V = v->V;
    InitVrenn(fresh);
    VrennStats stats = fresh->Stat;
    fresh->Parent = nullptr;  // it hangs in no list
    DisposeVrenn(fresh);
    return stats;
  }

  std::unordered_map<ParentKey, uint32_t, Hash> groups_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// Two decimal digits for each number below 100.
struct DigitPairs {
  char c[200];
  constexpr DigitPairs() : c() {
    for (int i = 0; i < 100; ++i) {
      c[2 * i] = static_cast<char>('0' + i / 10);
      c[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

// n in decimal, as std::to_chars writes it (at most 11 bytes). Nearly
// every number of a save is below 100, and those are written without a
// call.
[[gnu::always_inline]] inline char* Decimal(char* p, int32_t n) {
  uint32_t u = static_cast<uint32_t>(n);
  if (n < 0) {
    *p++ = '-';
    u = 0u - u;
  }
  if (u < 10) {
    *p = static_cast<char>('0' + u);
    return p + 1;
  }
  if (u < 100) {
    std::memcpy(p, kDigitPairs.c + 2 * u, 2);
    return p + 2;
  }
  return std::to_chars(p, p + 10, u).ptr;
}

// The save text is gathered in a buffer and handed to the output in large
// blocks of whole lines.
class Writer {
public:
  explicit Writer(TextOut& out) : out_(out), buf_(new char[kSize]) {}

  // Writes each vrenn without its removed attributes, and purges them
  // once it has seen some; false once a write failed.
  bool Forest(VrennPtr list) {
    DefaultStats::Group group;
    if (list != nullptr) group = defaults_.Of(list->Parent);
    for (VrennPtr v = list; v && !failed_; v = v->Next) {
      // The first line and the stats line together.
      char* p = Room(kHeadRoom);
      *p++ = '0';
      p = Num(p, v->G);
      p = Num(p, v->S);
      p = Num(p, v->V);
      p = Num(p, v->Scale);
      std::memcpy(p, "\nStats ", 7);
      p += 7;
      const VrennStats def = defaults_.Of(group, v);
      // Most stats are at their defaults: the ones that are not, found
      // four at a time.
      static_assert(sizeof(VrennStats::v) == 2 * sizeof(uint64_t));
      uint64_t own[2], dflt[2];
      std::memcpy(own, v->Stat.v, sizeof own);
      std::memcpy(dflt, def.v, sizeof dflt);
      for (int half = 0; half < 2; ++half) {
        if (own[half] == dflt[half]) continue;
        for (int i = 4 * half; i < 4 * half + 4; ++i) {
          if (v->Stat.v[i] == def.v[i]) continue;
          *p++ = static_cast<char>('1' + i);
          *p++ = ' ';
          p = Decimal(p, v->Stat.v[i]);
          *p++ = ' ';
        }
      }
      *p++ = '\n';
      used_ = static_cast<std::size_t>(p - buf_.get());

      bool removed = false;
      for (NAttPtr n = v->NA; n; n = n->Next) {
        if (n->G <= NAG_DISPOSENA) {
          removed = true;
          continue;
        }
        p = Room(48);
        *p++ = '0';
        p = Num(p, n->G);
        p = Num(p, n->S);
        p = Num(p, n->V);
        *p++ = '\n';
        used_ = static_cast<std::size_t>(p - buf_.get());
      }
      Text("-1\n");
      if (removed) PurgeNAtt(v->NA);

      // A removed entry ("@") has no "<" and is never written.
      removed = false;
      for (SAttPtr a = v->SA; a; a = a->Next) {
        const std::string& info = a->Info;
        if (std::memchr(info.data(), '<', info.size()) == nullptr) {
          if (info.size() == 1 && info[0] == '@') removed = true;
          continue;
        }
        Line(info);
      }
      if (removed) PurgeSAtt(v->SA);

      // Most vrenns hold nothing: their two empty lists are written here
      // rather than by two calls that find nothing.
      if (v->InvCom == nullptr && v->SubCom == nullptr) {
        Text("Z\n-1\n-1\n");
        continue;
      }
      Text("Z\n");
      if (!Forest(v->InvCom) || !Forest(v->SubCom)) return false;
    }
    Text("-1\n");
    return !failed_;
  }

  bool Finish() {
    Flush();
    return !failed_;
  }

private:
  static constexpr std::size_t kSize = 1 << 16;
  // A vrenn's first line and its stats line at their longest.
  static constexpr std::size_t kHeadRoom = 1 + 4 * 12 + 7 + NumVrennStats * 9 + 1;

  // At least n bytes free at the end of the buffer (n well below kSize).
  char* Room(std::size_t n) {
    if (used_ + n > kSize) Flush();
    return buf_.get() + used_;
  }
  // A blank and the number.
  static char* Num(char* p, int32_t n) {
    *p++ = ' ';
    return Decimal(p, n);
  }
  void Text(std::string_view s) {
    char* p = Room(s.size());
    std::memcpy(p, s.data(), s.size());
    used_ += s.size();
  }
  // A line of any length and its end.
  void Line(std::string_view s) {
    if (s.size() + 1 > kSize / 2) {
      Flush();
      if (!failed_ && !out_.WriteLine(s)) failed_ = true;
      return;
    }
    char* p = Room(s.size() + 1);
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\n';
    used_ += s.size() + 1;
  }
  void Flush() {
    if (used_ > 0 && !failed_ && !out_.Write(std::string_view(buf_.get(), used_))) failed_ = true;
    used_ = 0;
  }

  TextOut& out_;
  std::unique_ptr<char[]> buf_;
  std::size_t used_ = 0;
  bool failed_ = false;
  DefaultStats defaults_;
};

// ---------------------------------------------------------------------------
// Reading.

// The words of one line, taken one at a time, and read as numbers where
// they lie. A word is a run of bytes between blanks and tabs; a number is
// a whole word of decimal digits after an optional "+" and then an
// optional "-".
class Fields {
public:
  explicit Fields(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}

  bool Word(std::string_view& w) {
    Skip();
    if (p_ == end_) return false;
    const char* start = p_;
    while (p_ != end_ && !Blank(*p_)) ++p_;
    w = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return true;
  }

  // The next word as a number within lo..hi; false when there is no word
  // or it is not such a number (the word is used up either way).
  bool Int(int64_t lo, int64_t hi, int64_t& out) {
    Skip();
    if (p_ == end_) return false;
    if (*p_ == '+') ++p_;
    bool neg = false;
    if (p_ != end_ && *p_ == '-') {
      neg = true;
      ++p_;
    }
    const char* digits = p_;
    while (p_ != end_ && *p_ == '0') ++p_;
    const char* significant = p_;  // after the leading zeros
    // Past 18 digits the value wraps (unsigned), but such a word is refused.
    uint64_t v = 0;
    while (p_ != end_ && static_cast<unsigned char>(*p_ - '0') <= 9) {
      v = v * 10 + static_cast<uint64_t>(*p_ - '0');
      ++p_;
    }
    bool good = p_ != digits && p_ - significant < 18;  // more is beyond every field
    if (p_ != end_ && !Blank(*p_)) {
      good = false;
      while (p_ != end_ && !Blank(*p_)) ++p_;
    }
    if (!good) return false;
    const int64_t n = neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    if (n < lo || n > hi) return false;
    out = n;
    return true;
  }

  bool AtEnd() {
    Skip();
    return p_ == end_;
  }

private:
  static bool Blank(char c) { return c == ' ' || c == '\t'; }
  void Skip() {
    while (p_ != end_ && Blank(*p_)) ++p_;
  }
  const char* p_;
  const char* end_;
};

// The lines as the writer puts them: numbers of an optional "-" and
// digits, one blank between words. Nearly every line of a save has that
// form, and reading it takes a fraction of the general word reader's
// steps. A line in any other form (the general reader takes more: "+",
// tabs, runs of blanks, leading zeros beyond the field's width) is left to
// the general reader, which reads it from its start; a quick reading that
// succeeds gives what the general one would.
namespace quick {

// One number at p: an optional "-" and one to ten digits, then one blank
// (used up) or the end of the line. Where it ends; nil when the text at p
// is no such number.
inline const char* Num(const char* p, const char* end, int64_t& out) {
  if (p == end) return nullptr;
  bool neg = false;
  if (*p == '-') {
    neg = true;
    if (++p == end) return nullptr;
  }
  unsigned d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
  if (d > 9) return nullptr;
  const char* start = p++;
  uint64_t v = d;
  for (; p != end; ++p) {
    d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (d > 9) break;
    v = v * 10 + d;
  }
  if (p - start > 10) return nullptr;
  if (p != end) {
    if (*p != ' ') return nullptr;
    ++p;
  }
  out = neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return p;
}

inline bool Fits16(int64_t n) { return n >= sat::kI16Min && n <= sat::kI16Max; }
inline bool Fits32(int64_t n) { return n >= sat::kI32Min && n <= sat::kI32Max; }

// "0 " and then n numbers, the last ending the line.
inline bool Record(std::string_view line, int n, int64_t* out) {
  const char* p = line.data();
  const char* end = p + line.size();
  if (line.size() < 2 || p[0] != '0' || p[1] != ' ') return false;
  p += 2;
  for (int k = 0; k < n; ++k) {
    p = Num(p, end, out[k]);
    if (p == nullptr) return false;
  }
  return p == end;
}

}  // namespace quick

using sat::kI16Max;
using sat::kI16Min;
using sat::kI32Max;
using sat::kI32Min;

// No list of one vrenn is ever this long in a real save; a file that
// claims more is damaged.
constexpr int kMaxAttributes = sat::kI16Max;

// The string attributes of the vrenn being read, by label, so that each
// line is stored without a walk along the list. A line in the plain form
// "LABEL <value>" (a label of visible ASCII, blanks, then the value) replaces
// the entry that carries its label or goes at the end, just as SetSAtt
// does; a line in any other form, and every line after it in the same
// vrenn, goes through SetSAtt itself.
//
// A magazine inside a weapon is named after the weapon by its kind's
// initialiser, but the name its file gives replaces that one where it
// stands, and a magazine's file nearly always gives one: the weapon's
// display name (a search of the name list) is looked up only when the name
// is needed after all. Until then an entry of the label alone stands where
// the initialiser's would.
class StringTable {
public:
  // clip_of: the weapon whose magazine's name is still to be made; the
  // list is empty then, as the initialiser found it.
  void Start(SAttPtr& list, const Vrenn* clip_of = nullptr) {
    list_ = &list;
    tail_ = nullptr;
    pending_ = nullptr;
    weapon_ = clip_of;
    entries_.clear();
    // Clearing a map that once grew clears all its buckets: most vrenns
    // have a few entries, and a map only once in a while.
    if (!many_.empty()) many_.clear();
    plain_ = true;
    // Entries the kind's initialiser made.
    for (SAttPtr a = list; a; a = a->Next) {
      tail_ = a;
      uint64_t h = 0;
      if (KeyOfEntry(a->Info, h) && Find(h) == nullptr) Add(h, a);
    }
    if (clip_of != nullptr && list == nullptr) {
      pending_ = AppendSAttAfter(list, nullptr);
      pending_->Info = "NAME <";
      tail_ = pending_;
      Add(KeyOfLabel("NAME"), pending_);
    }
  }

  // After the vrenn's last line.
  void Finish() {
    if (pending_ != nullptr) MakeClipName();
  }

  void Set(std::string_view line) {
    std::size_t label_end = 0;
    if (plain_ && PlainForm(line, label_end)) {
      const std::string_view label = line.substr(0, label_end);
      const uint64_t h = KeyOfLabel(label);
      SAttPtr found = Find(h);
      if (found != nullptr && !LabelsMatch(found->Info, label)) {
        plain_ = false;  // two labels, one hash: let SetSAtt sort it out
      } else {
        if (found == nullptr) {
          found = AppendSAttAfter(*list_, tail_);
          tail_ = found;
          Add(h, found);
        } else if (found == pending_) {
          pending_ = nullptr;  // the file names it
        }
        found->Info.assign(line);
        return;
      }
    }
    plain_ = false;
    if (pending_ != nullptr) MakeClipName();
    SetSAtt(*list_, line);
  }

private:
  static constexpr std::size_t kFew = 24;

  static bool Blank(char c) { return c == ' ' || c == '\t'; }
  static char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
  static void Mix(uint64_t& h, char c) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }

  // "LABEL <value>" with a non-empty value, short enough to be kept whole:
  // SetSAtt's label is then LABEL, and an entry carries it exactly when the
  // blanks-free, upper-cased text before its first "<" is LABEL.
  static bool PlainForm(std::string_view line, std::size_t& label_end) {
    if (line.size() > SATT_MAX_LEN) return false;
    std::size_t i = 0;
    while (i < line.size() && line[i] > ' ' && line[i] < 127 && line[i] != '<' && line[i] != '>') ++i;
    if (i == 0) return false;
    std::size_t j = i;
    while (j < line.size() && Blank(line[j])) ++j;
    if (j == i || j >= line.size() || line[j] != '<') return false;
    // The value: up to the first ">" (none stands before the "<").
    if (j + 1 >= line.size() || line[j + 1] == '>') return false;
    label_end = i;
    return true;
  }
  static uint64_t KeyOfLabel(std::string_view label) {
    uint64_t h = 14695981039346656037ull;
    for (char c : label) Mix(h, Up(c));
    return h;
  }
  // The key of an entry already in the list: its text before the first
  // "<", without blanks, upper-cased; false when it has no "<" (no label
  // finds it).
  static bool KeyOfEntry(const std::string& info, uint64_t& h) {
    h = 14695981039346656037ull;
    for (char c : info) {
      if (c == '<') return true;
      if (!Blank(c)) Mix(h, Up(c));
    }
    return false;
  }

  SAttPtr Find(uint64_t h) const {
    if (!many_.empty()) {
      auto it = many_.find(h);
      return it == many_.end() ? nullptr : it->second;
    }
    for (const auto& e : entries_)
      if (e.first == h) return e.second;
    return nullptr;
  }
  void Add(uint64_t h, SAttPtr a) {
    if (many_.empty() && entries_.size() < kFew) {
      entries_.emplace_back(h, a);
      return;
    }
    if (many_.empty()) many_.insert(entries_.begin(), entries_.end());
    many_.emplace(h, a);
  }

  // The initialiser's name for the magazine, made as it makes it, takes
  // the place kept for it; when it makes none, the place is given up (it
  // is the first entry, and the table is not asked again: this happens at
  // the end or as the lines go over to SetSAtt).
  void MakeClipName() {
    SAttPtr made = nullptr;
    SetSAtt(made, AmmoClipNameLine(VrennName(weapon_)));
    if (made != nullptr) {
      pending_->Info = std::move(made->Info);
      DisposeSAtt(made);
    } else {
      *list_ = pending_->Next;
      if (tail_ == pending_) tail_ = nullptr;
      pending_->Next = nullptr;
      DisposeSAtt(pending_);
      plain_ = false;
    }
    pending_ = nullptr;
  }

  SAttPtr* list_ = nullptr;
  SAttPtr tail_ = nullptr;
  SAttPtr pending_ = nullptr;  // the place kept for the magazine's name
  const Vrenn* weapon_ = nullptr;
  std::vector<std::pair<uint64_t, SAttPtr>> entries_;
  std::unordered_map<uint64_t, SAttPtr> many_;
  bool plain_ = true;
};

class Reader {
public:
  Reader(TextIn& in, bool file_order) : in_(in), file_order_(file_order) {}

  // A vrenn's inventory or sub-components: nearly always none, a list
  // closed at once, which is read here without the call of a whole list.
  bool Children(VrennPtr parent, VrennPtr& head, int depth) {
    if (head == nullptr) {
      if (!Line()) return Fail("the text ends before the list is closed");
      if (line_.empty() || ClosingLine()) return true;
      return Forest(parent, head, depth, true);
    }
    return Forest(parent, head, depth);
  }

  // have_line: the list's first line is read already.
  bool Forest(VrennPtr parent, VrennPtr& head, int depth, bool have_line = false) {
    VrennPtr tail = head != nullptr ? LastVrenn(head) : nullptr;  // after anything the kind's initialiser made
    for (;; have_line = false) {
      if (!have_line) {
        if (!Line()) return Fail("the text ends before the list is closed");
        if (line_.empty() || ClosingLine()) return true;
      }
      int64_t rec[4];
      int64_t& g = rec[0];
      int64_t& s = rec[1];
      int64_t& v = rec[2];
      int64_t& scale = rec[3];
      if (!(quick::Record(line_, 4, rec) && quick::Fits16(g) && quick::Fits16(s) && quick::Fits16(v) &&
            quick::Fits16(scale))) {
        Fields words(line_);
        int64_t first = 0;
        if (!words.Int(kI32Min, kI32Max, first)) return Fail("a record line does not begin with a number");
        if (first == -1) return true;
        if (first != 0) continue;  // not a record line: skipped
        if (depth > SAVE_TEXT_MAX_DEPTH) return TooDeep();
        if (!words.Int(kI16Min, kI16Max, g) || !words.Int(kI16Min, kI16Max, s) || !words.Int(kI16Min, kI16Max, v) ||
            !words.Int(kI16Min, kI16Max, scale))
          return Fail("a record line needs G, S, V and Scale as 16-bit numbers");
        if (!words.AtEnd()) return Fail("unexpected text after the record line");
      }
      if (depth > SAVE_TEXT_MAX_DEPTH) return TooDeep();
      VrennPtr nv = NewVrenn(parent);
      nv->G = static_cast<int16_t>(g);
      nv->S = static_cast<int16_t>(s);
      nv->V = static_cast<int16_t>(v);
      const bool clip = Initialise(nv, parent);
      if (tail)
        tail->Next = nv;
      else
        head = nv;
      tail = nv;
      // What the initialiser put in the numeric attributes is not kept;
      // its nodes serve for the ones the file gives.
      Spare(nv->NA);
      nv->Scale = static_cast<int16_t>(scale);
      if (!Stats(nv) || !NumericAttributes(nv) || !StringAttributes(nv, clip ? parent : nullptr)) return false;
      if (!Children(nv, nv->InvCom, depth + 1)) return false;
      if (!Children(nv, nv->SubCom, depth + 1)) return false;
    }
  }

  bool ok() const { return ok_; }

private:
  bool Line() {
    if (in_.ReadLineView(line_)) return true;
    line_ = std::string_view();
    at_end_ = true;
    if (in_.Failed()) read_error_ = true;
    return false;
  }

  // "-1" as the writer puts it, which closes a list: three of every
  // record's lines. Any other form of the number is read as a number.
  bool ClosingLine() const { return line_.size() == 2 && line_[0] == '-' && line_[1] == '1'; }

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

  bool TooDeep() { return Fail("the tree is deeper than any real one"); }

  // What the kind's initialiser gives a vrenn that its record does not
  // replace: the stats it starts from (all 0, and then its kind's) and
  // its string attributes. The rest of what initialisers do, the scale
  // and numeric attributes (a part's material, a character's), the record
  // gives anew; so only the kinds whose initialisers set stats or string
  // attributes are initialised here, and none needs to stand in its list
  // for it. A magazine in a weapon gets its name, if the file gives none,
  // with its string attributes: true then. (The tests read every kind
  // under every kind of parent against InitVrenn.)
  static bool Initialise(VrennPtr nv, VrennPtr parent) {
    nv->Stat = VrennStats{};
    switch (nv->G) {
      case VG_WEAPON: InitWeapon(nv); return false;
      case VG_AMMO:
        InitAmmoStats(nv);
        return parent != nullptr && parent->G == VG_WEAPON;
      case VG_METATERRAIN: InitMetaTerrain(nv); return false;
      default: return false;
    }
  }

  bool Stats(VrennPtr v) {
    if (!Line()) return Fail("the text ends inside a record");
    if (QuickStats(v)) return true;
    Fields words(line_);
    std::string_view w;
    words.Word(w);  // "Stats"
    while (!words.AtEnd()) {
      int64_t index, value;
      if (!words.Int(kI32Min, kI32Max, index)) return Fail("a stat index is not a number");
      if (words.AtEnd()) return Fail("a stat index has no value");
      // A pair for a stat the record does not have (older writers left
      // index 0 and 9 in) is stepped over with its value; the rest of the
      // line still counts.
      if (index < 1 || index > NumVrennStats) {
        if (!words.Int(kI32Min, kI32Max, value)) return Fail("a stat value is not a number");
        continue;
      }
      if (!words.Int(kI16Min, kI16Max, value)) return Fail("a stat value is not a 16-bit number");
      v->Stat[static_cast<int>(index)] = static_cast<int16_t>(value);
    }
    return true;
  }

  // "Stats", then pairs of a stat's number and its value, each followed
  // by a blank: the writer's form. The stats read are set as the general
  // reader would set them, so it may read the line again after a part.
  bool QuickStats(VrennPtr v) {
    const char* p = line_.data();
    const char* end = p + line_.size();
    if (line_.size() < 6 || p[0] != 'S' || p[1] != 't' || p[2] != 'a' || p[3] != 't' || p[4] != 's' || p[5] != ' ')
      return false;
    p += 6;
    while (p != end) {
      // A stat's number is one digit, 1 to 8, and a blank.
      const unsigned index = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
      if (index < 1 || index > NumVrennStats || end - p < 3 || p[1] != ' ') return false;
      int64_t value = 0;
      p = quick::Num(p + 2, end, value);
      if (p == nullptr || !quick::Fits16(value)) return false;
      v->Stat[static_cast<int>(index)] = static_cast<int16_t>(value);
    }
    return true;
  }

  // Nodes to use again.
  void Spare(NAttPtr& list) {
    while (list != nullptr) {
      NAttPtr n = list;
      list = n->Next;
      n->Next = spare_;
      spare_ = n;
    }
  }
  // A node put in front of the list: a spare one, or a new one.
  NAttPtr Node(NAttPtr& list) {
    if (spare_ == nullptr) return CreateNAtt(list);
    NAttPtr n = spare_;
    spare_ = n->Next;
    n->Next = list;
    list = n;
    return n;
  }

  // When no value is 0 and no group and slot come twice (what the writer
  // makes), one SetNAtt after another would only ever put a new node in
  // front, so the nodes are made that way at once, as the lines come (or
  // in file order, when asked for); otherwise the lines are taken back
  // from the nodes and SetNAtt takes them one by one.
  bool NumericAttributes(VrennPtr v) {
    // Spare nodes come back and nodes go in behind the head below.
    NAttLayoutChanged();
    bool plain = true;
    int count = 0;
    NAttPtr* link = &v->NA;  // the list is empty here
    for (;;) {
      if (!Line()) return Fail("the text ends inside a record");
      if (ClosingLine()) break;
      int64_t na[3];
      int64_t& g = na[0];
      int64_t& s = na[1];
      int64_t& value = na[2];
      if (!(quick::Record(line_, 3, na) && quick::Fits16(g) && quick::Fits16(s) && quick::Fits32(value))) {
        Fields words(line_);
        int64_t first = 0;
        if (!words.Int(kI32Min, kI32Max, first)) return Fail("a numeric attribute line does not begin with a number");
        if (first == -1) break;
        if (first != 0) continue;
        if (!words.Int(kI16Min, kI16Max, g) || !words.Int(kI16Min, kI16Max, s) || !words.Int(kI32Min, kI32Max, value))
          return Fail("a numeric attribute needs a 16-bit group and slot and a 32-bit value");
        if (!words.AtEnd()) return Fail("unexpected text after a numeric attribute");
      }
      if (++count > kMaxAttributes) return Fail("a vrenn has too many numeric attributes");
      if (value == 0) plain = false;
      NAttPtr n = Node(file_order_ ? *link : v->NA);
      n->G = static_cast<int16_t>(g);
      n->S = static_cast<int16_t>(s);
      n->V = static_cast<int32_t>(value);
      if (file_order_) link = &n->Next;
    }
    if (plain && count > 1) plain = !HasDuplicateKey(v->NA, count);
    if (!plain) {
      // The lines in file order, and SetNAtt for each.
      nas_.clear();
      for (NAttPtr n = v->NA; n != nullptr; n = n->Next) nas_.push_back({n->G, n->S, n->V});
      if (!file_order_) std::reverse(nas_.begin(), nas_.end());
      Spare(v->NA);
      for (const NA& a : nas_) SetNAtt(v->NA, a.g, a.s, a.v);
      if (file_order_) ReverseNAtt(v->NA);
    }
    return true;
  }

  // Whether a group and slot come twice among the count nodes of list:
  // pair by pair for a few (a vrenn has two or three), by sorting for many.
  bool HasDuplicateKey(NAttPtr list, int count) {
    if (count <= 16) {
      for (NAttPtr a = list; a != nullptr; a = a->Next)
        for (NAttPtr b = a->Next; b != nullptr; b = b->Next)
          if (a->G == b->G && a->S == b->S) return true;
      return false;
    }
    keys_.clear();
    for (NAttPtr n = list; n != nullptr; n = n->Next)
      keys_.push_back((static_cast<uint32_t>(static_cast<uint16_t>(n->G)) << 16) | static_cast<uint16_t>(n->S));
    std::sort(keys_.begin(), keys_.end());
    return std::adjacent_find(keys_.begin(), keys_.end()) != keys_.end();
  }

  static void ReverseNAtt(NAttPtr& list) {
    NAttPtr in_order = nullptr;
    while (list != nullptr) {
      NAttPtr n = list;
      list = n->Next;
      n->Next = in_order;
      in_order = n;
    }
    list = in_order;
  }

  bool StringAttributes(VrennPtr v, const Vrenn* clip_of) {
    int count = 0;
    strings_.Start(v->SA, clip_of);
    for (;;) {
      if (!Line()) return Fail("the text ends inside a record");
      if ((line_.size() == 1 && line_[0] == 'Z')  // as the writer ends them
          || std::memchr(line_.data(), '<', line_.size()) == nullptr) {
        strings_.Finish();
        return true;
      }
      if (++count > kMaxAttributes) return Fail("a vrenn has too many string attributes");
      strings_.Set(line_);
    }
  }

  struct NA {
    int16_t g, s;
    int32_t v;
  };

public:
  ~Reader() { DisposeNAtt(spare_); }

private:
  TextIn& in_;
  const bool file_order_;
  NAttPtr spare_ = nullptr;
  std::string_view line_;
  std::vector<NA> nas_;
  std::vector<uint32_t> keys_;
  StringTable strings_;
  bool ok_ = true;
  bool read_error_ = false;
  bool at_end_ = false;
};

}  // namespace

bool WriteCVrenns(TextOut& out, VrennPtr forest) {
  Writer w(out);
  const bool ok = w.Forest(forest) && w.Finish();
  if (!ok || out.Failed()) {
    // The writer stops at the failure; what it did not reach is purged
    // all the same, as a save that went through would have left it.
    Purge_Att(forest);
    ErrorMessage_Fork("ERROR: WriteCVrenns(): the save text could not be written.");
    return false;
  }
  return true;
}

bool WriteCVrenns(std::FILE* f, VrennPtr forest) {
  FileTextOut out(f);
  return WriteCVrenns(out, forest);
}

namespace {
VrennPtr Read(TextIn& in, bool* ok, bool file_order) {
  Reader reader(in, file_order);
  VrennPtr head = nullptr;
  bool good = reader.Forest(nullptr, head, 1);
  if (!good) DisposeVrenn(head);
  if (ok) *ok = good;
  return head;
}
}  // namespace

VrennPtr ReadCVrenns(TextIn& in, bool* ok) { return Read(in, ok, false); }

VrennPtr ReadCVrennsInFileOrder(TextIn& in, bool* ok) { return Read(in, ok, true); }

VrennPtr ReadCVrenns(std::FILE* f, bool* ok) {
  FileTextIn in(f);
  return ReadCVrenns(in, ok);
}

void RestoreNAttFileOrder(VrennPtr forest) {
  NAttLayoutChanged();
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
