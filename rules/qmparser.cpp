// The definition-file reader: lines to vrenns, then the checks every forest
// read gets (range repair of each part, mecha completed or dropped).
#include "rules/qmparser.h"

#include <algorithm>
#include <unordered_map>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsupport.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"

SAttPtr Parser_Macros = nullptr;

// ---------------------------------------------------------------------------
// Problems.

namespace {
ParserProblemLog* g_problem_log = nullptr;
}  // namespace

ParserProblemLog::ParserProblemLog() : outer_(g_problem_log) { g_problem_log = this; }
ParserProblemLog::~ParserProblemLog() { g_problem_log = outer_; }

bool ParserProblemLog::Repaired(const Vrenn* top) const {
  for (const ParserProblem& p : problems_)
    if (p.repair && p.top == top) return true;
  return false;
}

void ReportParserProblem(const std::string& file, int64_t line, const std::string& text, bool repair,
                         const Vrenn* top) {
  std::string msg = std::string(repair ? "WARNING: " : "ERROR: ") + file + ":" + std::to_string(line) + ": " + text;
  FileProblemMessage(file, msg);
  if (g_problem_log) g_problem_log->problems_.push_back(ParserProblem{file, line, msg, repair, top});
}

// ---------------------------------------------------------------------------
// Files being read, so that a list asking for its own entries while it is
// read stops instead of reading itself again without end.

namespace parser_detail {
std::vector<std::string> g_reading;

std::string FileKey(const std::string& fname) { return UpCase(plat::NativePath(fname)); }

bool IsBeingRead(const std::string& fname) {
  std::string key = FileKey(fname);
  return std::find(g_reading.begin(), g_reading.end(), key) != g_reading.end();
}
std::size_t ReadDepth() { return g_reading.size(); }
}  // namespace parser_detail

using parser_detail::g_reading;

// ---------------------------------------------------------------------------
// The reader.

namespace {

using sat::kI16Max;
using sat::kI16Min;
using sat::kI32Max;
using sat::kI32Min;

enum class Num { Ok, NotNumber, OutOfRange };

// The next word of the line as a number. A word that is a decimal number
// too large for 32 bits is told apart from one that is no number at all,
// so the message can say which.
Num TakeNumber(std::string& rest, int64_t& out) {
  std::string w = ExtractWord(rest);
  out = 0;
  if (w.empty()) return Num::NotNumber;
  std::string copy = w;
  int32_t v = ExtractValue(copy);
  if (v != 0) {
    out = v;
    return Num::Ok;
  }
  std::size_t i = (w[0] == '+' || w[0] == '-') ? 1 : 0;
  std::string digits = w.substr(i);
  if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X' || digits[0] == '%' ||
                          digits[0] == '&'))
    digits = digits.substr(1);
  else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits = digits.substr(2);
  if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; }))
    return Num::Ok;
  if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Num::OutOfRange;
  return Num::NotNumber;
}

bool LineIsEmpty(const std::string& rest) {
  for (unsigned char c : rest)
    if (c != ' ' && c != '\t') return false;
  return true;
}

struct Reader {
  std::string fname;
  VrennPtr forest = nullptr;
  VrennPtr forest_tail = nullptr;  // the last top-level vrenn, so appending needs no walk
  VrennPtr C = nullptr;
  int slot = SLOT_NEXT;
  int64_t line_no = 0;
  // The line each vrenn was made on, for the messages of the checks.
  std::unordered_map<const Vrenn*, int64_t> lines;
  // Parts nested too deep are built here, away from the forest, so that the
  // lines that belong to them still find them; each root remembers the
  // vrenn it should have gone into.
  VrennPtr discard = nullptr;
  std::unordered_map<const Vrenn*, VrennPtr> anchor;

  void Problem(const std::string& text) { ReportParserProblem(fname, line_no, text, false, nullptr); }

  // The next word as a number for a field of lo..hi. A word that is no
  // number (or no word at all) reads 0, as everywhere in these files, and
  // is reported so that the writer sees the slip; a number that does not
  // fit the field is reported and left out (false).
  bool Number(std::string& rest, const std::string& what, int64_t lo, int64_t hi, int64_t& out) {
    Num n = TakeNumber(rest, out);
    if (n == Num::NotNumber) {
      Problem(what + ": a number was expected; it reads 0");
      out = 0;
      return true;
    }
    if (n == Num::OutOfRange || out < lo || out > hi) {
      Problem(what + ": number out of range");
      return false;
    }
    return true;
  }

  bool InDiscard(const Vrenn* v) const { return v != nullptr && anchor.count(v) != 0; }

  void Link(VrennPtr it);
  VrennPtr Install(int16_t g, int16_t s, int16_t v);
  void Place(VrennPtr copy);
  void ReadLine(std::string line, bool too_long, bool long_line);
  void AttributeLine(const std::string& line);
  void CommandLine(std::string line);
  void Command(const std::string& word, std::string& rest);
  void Macro(const std::string& word, const std::string& body, std::string& rest);
  void CharDesc(std::string& rest);
  void Copy(const std::string& word, std::string& rest);
};

// Puts a new vrenn (not yet linked) where the pending slot and the current
// vrenn say; parts that would nest beyond the limit go to the discard list.
void Reader::Link(VrennPtr it) {
  VrennPtr parent = nullptr;
  bool sub = false, inv = false;
  if (slot == SLOT_SUB && C != nullptr) {
    parent = C;
    sub = true;
  } else if (slot == SLOT_INV && C != nullptr) {
    parent = C;
    inv = true;
  } else if (C != nullptr) {
    parent = C->Parent;
  }
  if (parent != nullptr || C != nullptr) slot = SLOT_NEXT;

  if (sub || inv) {
    if (VrennDepth(parent) + 1 > DEFINITION_MAX_DEPTH) {
      Problem("parts nested deeper than " + std::to_string(DEFINITION_MAX_DEPTH) + "; the part is left out");
      AppendVrenn(discard, it);
      anchor[it] = parent;
      return;
    }
    if (sub) InsertSubCom(parent, it);
    else InsertInvCom(parent, it);
    return;
  }
  if (C != nullptr && C->Next == nullptr && !InDiscard(C)) {
    // C is normally the last of its list, so the new vrenn follows it
    // without a walk along the list (long files stay linear).
    C->Next = it;
    it->Parent = parent;
    if (parent == nullptr) forest_tail = it;
    return;
  }
  if (C != nullptr && parent != nullptr) {
    // After the last sibling of C, in the same list.
    bool in_sub = false;
    for (VrennPtr p = parent->SubCom; p != nullptr && !in_sub; p = p->Next) in_sub = p == C;
    if (in_sub) InsertSubCom(parent, it);
    else InsertInvCom(parent, it);
    return;
  }
  if (C != nullptr && InDiscard(C)) {
    AppendVrenn(discard, it);
    anchor[it] = anchor[C];
    return;
  }
  if (forest_tail != nullptr && forest_tail->Next == nullptr) forest_tail->Next = it;
  else AppendVrenn(forest, it);
  forest_tail = it;
}

VrennPtr Reader::Install(int16_t g, int16_t s, int16_t v) {
  VrennPtr it = NewVrenn(nullptr);
  it->G = g;
  it->S = s;
  it->V = v;
  Link(it);
  InitVrenn(it);
  lines[it] = line_no;
  C = it;
  return it;
}

void Reader::Place(VrennPtr copy) {
  Link(copy);
  lines[copy] = line_no;
  C = copy;
}

void Reader::ReadLine(std::string line, bool too_long, bool long_line) {
  DeleteWhiteSpace(line);
  if (line.empty() || line[0] == '%') return;
  if (too_long) {
    // A cut line could end inside a value or a number; it is left out.
    Problem("Line is too long (" + std::to_string(MAXLINELENGTH) + " characters or more); it is left out");
    return;
  }
  if (long_line && Build_Debug && Program_Kind == ProgramKind::Graphical)
    FileProblemMessage(fname, "NOTICE: Line is too long in " + fname + ":" + std::to_string(line_no));
  if (line.find('<') != std::string::npos) AttributeLine(line);
  else CommandLine(line);
}

void Reader::AttributeLine(const std::string& line) {
  if (C == nullptr) return;
  static const struct {
    const char* head;
    const char* label;
    const char* org;
  } kKept[] = {{"NAME ", "NAME", "NAME_ORG"}, {"DESC ", "DESC", "DESC_ORG"}, {"CALIBER ", "CALIBER", "CALIBER_ORG"}};
  std::string up = UpCase(line.substr(0, 8));
  for (const auto& k : kKept) {
    if (up.rfind(k.head, 0) != 0) continue;
    std::string old = SAttValue(C->SA, k.label);
    if (SAttValue(C->SA, k.org).empty() && !old.empty())
      SetSAtt(C->SA, CutAttributeLine(std::string(k.org) + " <" + old + ">"));
  }
  SetSAtt(C->SA, line);
}

void Reader::CommandLine(std::string line) {
  std::string rest = UpCase(line);
  for (;;) {
    std::string word = ExtractWord(rest);
    if (word.empty()) break;
    Command(word, rest);
  }
}

// The rest of the line as a name: the words as written, blanks around them
// removed.
std::string TakeRest(std::string& rest) {
  std::string name = rest;
  rest.clear();
  DeleteWhiteSpace(name);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  return name;
}

void Reader::Command(const std::string& word, std::string& rest) {
  int64_t n = 0;
  if (word == "MOD") {
    std::string form = ExtractWord(rest);
    VrennPtr m = C;
    while (m != nullptr && !IsMasterVrenn(m)) m = m->Parent;
    // A master built in the discard list stands for itself; climbing ends
    // at its root.
    C = m;
    slot = m != nullptr ? SLOT_SUB : SLOT_NEXT;
    int16_t code = LookupModuleCode(form);
    if (code < 0) code = GS_STORAGE;
    Install(VG_MODULE, code, MasterSize(m));
  } else if (word == "SUB") {
    slot = SLOT_SUB;
  } else if (word == "INV") {
    slot = SLOT_INV;
  } else if (word == "END") {
    if (slot == SLOT_NEXT && C != nullptr) {
      if (C->Parent == nullptr && InDiscard(C)) C = anchor[C];
      else C = C->Parent;
    } else {
      slot = SLOT_NEXT;
    }
  } else if (word == "SIZE") {
    if (Number(rest, "SIZE", kI16Min, kI16Max, n) && C) C->V = static_cast<int16_t>(n);
  } else if (word == "SCALE") {
    if (Number(rest, "SCALE", kI16Min, kI16Max, n) && C) C->Scale = static_cast<int16_t>(n);
  } else if (word == "STATLINE") {
    for (int i = 1; i <= NumVrennStats && !LineIsEmpty(rest); ++i) {
      if (Number(rest, "STATLINE", kI16Min, kI16Max, n) && C) C->Stat[i] = static_cast<int16_t>(n);
    }
  } else if (word == "ARCH") {
    std::string name = TakeRest(rest);
    Install(VG_CHARACTER, 0, 0);
    SetSAtt(C->SA, CutAttributeLine("Name <" + name + ">"));
  } else if (word == "ROOM") {
    int64_t w = 0, h = 0;
    // A bad number still makes the room (at its smallest), so the lines
    // that follow find the vrenn they were written for.
    if (!Number(rest, "ROOM", kI32Min, kI32Max, w)) w = 0;
    if (!Number(rest, "ROOM", kI32Min, kI32Max, h)) h = 0;
    Install(VG_MAPFEATURE, -1, 0);
    int64_t a = Random(2);
    int64_t b = Random(2);
    C->Stat[3] = static_cast<int16_t>(std::clamp<int64_t>(w + a - b, 5, 25));
    a = Random(2);
    b = Random(2);
    C->Stat[4] = static_cast<int16_t>(std::clamp<int64_t>(h + a - b, 5, 15));
  } else if (word == "SETALLY" || word == "SETENEMY") {
    bool ally = word == "SETALLY";
    while (!LineIsEmpty(rest)) {
      if (!Number(rest, word, kI16Min, kI16Max, n) || C == nullptr) continue;
      int16_t slotno = static_cast<int16_t>(n);
      if (C->G == VG_FACTION) {
        if (ally) SetNAtt(C->NA, NAG_FACTIONSCORE, slotno, 10);
        else AddNAtt(C->NA, NAG_FACTIONSCORE, slotno, -10);
      } else {
        SetNAtt(C->NA, NAG_SIDEREACTION, slotno, ally ? 1 : -1);
      }
    }
  } else if (word == "NPC" || word == "MONSTER" || word == "STC") {
    Copy(word, rest);
  } else if (word == "CHARDESC") {
    CharDesc(rest);
  } else if (word == "EQUIPCHAR") {
    if (Number(rest, "EQUIPCHAR", kI32Min, kI32Max, n) && C != nullptr && C->G == VG_CHARACTER &&
        Standard_Equipment_List != nullptr)
      SelectCombatEquipment(C, Standard_Equipment_List, static_cast<int32_t>(n));
  } else {
    std::string body = SAttValue(Parser_Macros, word);
    if (body.empty()) Problem("Unknown command " + word);
    else Macro(word, body, rest);
  }
}

void Reader::Macro(const std::string& word, const std::string& body_in, std::string& rest) {
  std::string body = body_in;
  std::string kind = UpCase(ExtractWord(body));
  int64_t tok[3] = {0, 0, 0};
  bool ok[3] = {true, true, true};
  for (int t = 0; t < 3; ++t) {
    std::string tk = ExtractWord(body);
    if (tk.empty()) break;
    if (tk[0] == '?') {
      std::string def = tk.substr(1);
      if (def.empty()) def = ExtractWord(body);
      if (!LineIsEmpty(rest)) {
        Num r = TakeNumber(rest, tok[t]);
        if (r == Num::NotNumber) {
          // The word is taken all the same and reads 0.
          Problem(word + ": a number was expected; it reads 0");
          tok[t] = 0;
        } else if (r == Num::OutOfRange) {
          Problem(word + ": number out of range");
          ok[t] = false;
          std::string d = def;
          tok[t] = ExtractValue(d);
        }
        continue;
      }
      tk = def;
    }
    std::string d = tk;
    tok[t] = ExtractValue(d);
  }
  auto fits16 = [&](int t) {
    if (tok[t] < kI16Min || tok[t] > kI16Max) {
      Problem(word + ": number out of range");
      ok[t] = false;
      tok[t] = sat::Clamp(tok[t], kI16Min, kI16Max);
    }
    return ok[t];
  };
  char k = kind.empty() ? ' ' : kind[0];
  if (k == 'G') {
    // The vrenn is made even from a bad number, so the lines that follow
    // land on it and not on its neighbour; the range repair takes care of
    // the value.
    fits16(0);
    fits16(1);
    fits16(2);
    Install(static_cast<int16_t>(tok[0]), static_cast<int16_t>(tok[1]), static_cast<int16_t>(tok[2]));
  } else if (k == 'S') {
    bool good = ok[0] && ok[1];
    if (good && !VrennStats::InRange(static_cast<int>(std::clamp<int64_t>(tok[0], -1, 9)))) {
      Problem(word + ": stat " + std::to_string(tok[0]) + " is not one of 1..8");
      good = false;
    }
    if (good && fits16(1) && C != nullptr) C->Stat[static_cast<int>(tok[0])] = static_cast<int16_t>(tok[1]);
  } else if (k == 'N') {
    bool good = ok[0] && ok[1] && ok[2] && fits16(0) && fits16(1);
    if (good && C != nullptr)
      SetNAtt(C->NA, static_cast<int16_t>(tok[0]), static_cast<int16_t>(tok[1]), static_cast<int32_t>(tok[2]));
  } else {
    Problem("macro " + word + " of " + PARSER_MACRO_FILE + " has an unknown kind \"" + kind + "\"");
  }
}

void Reader::CharDesc(std::string& rest) {
  for (;;) {
    std::string w = ExtractWord(rest);
    if (w.empty()) break;
    if (C == nullptr || C->G != VG_CHARACTER) continue;
    if (w == UpCase(GenderName(NAV_MALE))) {
      SetNAtt(C->NA, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_MALE);
      continue;
    }
    if (w == UpCase(GenderName(NAV_FEMALE))) {
      SetNAtt(C->NA, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_FEMALE);
      continue;
    }
    bool done = false;
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS && !done; ++t) {
      int16_t slotno = static_cast<int16_t>(-t);
      int32_t cur = NAttValue(C->NA, NAG_CHARDESCRIPTION, slotno);
      if (w == UpCase(PTraitName(t, 1))) {
        if (cur < 25) SetNAtt(C->NA, NAG_CHARDESCRIPTION, slotno, 25);
        else AddNAtt(C->NA, NAG_CHARDESCRIPTION, slotno, 10);
        done = true;
      } else if (w == UpCase(PTraitName(t, 2))) {
        if (cur > -25) SetNAtt(C->NA, NAG_CHARDESCRIPTION, slotno, -25);
        else AddNAtt(C->NA, NAG_CHARDESCRIPTION, slotno, -10);
        done = true;
      }
    }
    if (done) continue;
    if (w == "YOUNG") {
      while (NAttValue(C->NA, NAG_CHARDESCRIPTION, NAS_DAGE) >= 0) {
        int32_t d = Random(6);
        AddNAtt(C->NA, NAG_CHARDESCRIPTION, NAS_DAGE, -(d + 1));
      }
    } else if (w == "OLD") {
      while (NAttValue(C->NA, NAG_CHARDESCRIPTION, NAS_DAGE) <= 20) {
        int32_t d = Random(20);
        AddNAtt(C->NA, NAG_CHARDESCRIPTION, NAS_DAGE, d + 1);
      }
    }
  }
}

void Reader::Copy(const std::string& word, std::string& rest) {
  if (forest == nullptr) return;  // nothing to place it by yet
  std::string name = rest;
  DeleteWhiteSpace(name);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  VrennPtr copy = nullptr;
  if (word == "NPC") {
    copy = LoadNewNPC(name);
    if (copy) SetSAtt(copy->SA, CutAttributeLine("JOB <" + name + ">"));
  } else if (word == "MONSTER") {
    copy = LoadNewMonster(name);
  } else {
    copy = LoadNewSTC(name);
  }
  if (copy == nullptr) return;  // the words are read as further commands
  rest.clear();
  Place(copy);
}

// ---------------------------------------------------------------------------
// Checks at the end of a file.

std::string PartLabel(const Vrenn* v) {
  std::string name = SAttValue(v->SA, "NAME");
  std::string kind = "kind " + std::to_string(v->G) + "/" + std::to_string(v->S);
  return name.empty() ? kind : "\"" + name + "\" (" + kind + ")";
}

struct Snapshot {
  int16_t G, S, V, Scale;
  int16_t stats[NumVrennStats];
};

Snapshot Take(const Vrenn* v) {
  Snapshot s{v->G, v->S, v->V, v->Scale, {}};
  for (int i = 1; i <= NumVrennStats; ++i) s.stats[i - 1] = v->Stat[i];
  return s;
}

std::string Changes(const Snapshot& a, const Vrenn* v) {
  std::string out;
  auto add = [&](const std::string& what, int x, int y) {
    if (x == y) return;
    if (!out.empty()) out += ", ";
    out += what + " " + std::to_string(x) + " -> " + std::to_string(y);
  };
  add("G", a.G, v->G);
  add("S", a.S, v->S);
  add("V", a.V, v->V);
  // Sensors and modifiers are always kept at scale 0, while a new part
  // takes the scale of what it is built into; that change is no fault of
  // the file.
  if (v->G != VG_SENSOR && v->G != VG_MODIFIER) add("Scale", a.Scale, v->Scale);
  for (int i = 1; i <= NumVrennStats; ++i) add("stat " + std::to_string(i), a.stats[i - 1], v->Stat[i]);
  return out;
}

struct Scan {
  const std::string* fname = nullptr;  // nil: no messages (a forest not read by the reader)
  const std::unordered_map<const Vrenn*, int64_t>* lines = nullptr;

  int64_t LineOf(const Vrenn* v) const {
    if (!lines) return 0;
    auto it = lines->find(v);
    if (it != lines->end()) return it->second;
    // A part copied in or added by a check: the line of its nearest maker.
    for (const Vrenn* p = v->Parent; p != nullptr; p = p->Parent) {
      it = lines->find(p);
      if (it != lines->end()) return it->second;
    }
    return 0;
  }
  void Repair(const Vrenn* v, const Vrenn* top, const std::string& text) const {
    if (fname) ReportParserProblem(*fname, LineOf(v), text, true, top);
  }

  void One(VrennPtr v, const Vrenn* top) const {
    struct Child {
      const Vrenn* p;
      std::string label;
      int64_t line;
    };
    std::vector<Child> before;
    Snapshot snap = Take(v);
    if (fname) {
      for (VrennPtr c = v->InvCom; c != nullptr; c = c->Next)
        if (VrennIsLive(c)) before.push_back({c, PartLabel(c), LineOf(c)});
      for (VrennPtr c = v->SubCom; c != nullptr; c = c->Next)
        if (VrennIsLive(c)) before.push_back({c, PartLabel(c), LineOf(c)});
    }
    CheckVrennRange(v);
    if (!fname) return;
    std::string changed = Changes(snap, v);
    if (!changed.empty()) Repair(v, top, PartLabel(v) + " out of range, repaired: " + changed);
    for (const Child& c : before) {
      bool still = false;
      for (VrennPtr x = v->InvCom; x != nullptr && !still; x = x->Next) still = x == c.p;
      for (VrennPtr x = v->SubCom; x != nullptr && !still; x = x->Next) still = x == c.p;
      if (!still && fname)
        ReportParserProblem(*fname, c.line, c.label + " may not be installed in " + PartLabel(v) + "; removed",
                            true, top);
    }
  }

  void List(VrennPtr list, const Vrenn* top) const {
    for (VrennPtr v = list; v != nullptr;) {
      VrennPtr next = v->Next;
      if (VrennIsLive(v)) {
        const Vrenn* t = top ? top : v;
        One(v, t);
        List(v->InvCom, t);
        List(v->SubCom, t);
      }
      v = next;
    }
  }
};

void CheckMechaMetricsIn(VrennPtr mek, const Scan* scan);

void MetricScanIn(VrennPtr& list, const Scan* scan) {
  for (VrennPtr v = list; v != nullptr;) {
    VrennPtr next = v->Next;
    if (v->G == VG_MECHA) CheckMechaMetricsIn(v, scan);
    if (v->G == VG_ABSOLUTELYNOTHING) {
      RemoveVrenn(list, v);
    } else {
      MetricScanIn(v->SubCom, scan);
      MetricScanIn(v->InvCom, scan);
    }
    v = next;
  }
}

int CountCockpits(const Vrenn* list) {
  int n = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    if (p->G == VG_COCKPIT) ++n;
    n += CountCockpits(p->SubCom);
  }
  return n;
}

bool HasSub(const Vrenn* list, int g, int s) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next)
    if (VrennIsLive(p) && p->G == g && p->S == s) return true;
  return false;
}

void AddSupport(VrennPtr body, int s, int v) {
  VrennPtr it = NewVrenn(nullptr);
  it->G = VG_SUPPORT;
  it->S = static_cast<int16_t>(s);
  it->V = static_cast<int16_t>(v);
  InsertSubCom(body, it);
  InitVrenn(it);
}

void CheckMechaMetricsIn(VrennPtr mek, const Scan* scan) {
  if (!VrennIsLive(mek)) return;
  int bodies = 0;
  for (VrennPtr p = mek->SubCom; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p) || p->G != VG_MODULE || p->S != GS_BODY) continue;
    ++bodies;
    if (bodies == 1 && !Cheat_MechaCustomize_FreeSupport) {
      if (SAttValue(mek->SA, SATT_CUSTOM_ENGINE).empty() && !HasSub(p->SubCom, VG_SUPPORT, GS_ENGINE))
        AddSupport(p, GS_ENGINE, p->V);
      if (!HasSub(p->SubCom, VG_SUPPORT, GS_GYRO)) AddSupport(p, GS_GYRO, 1);
    }
  }
  int cockpits = CountCockpits(mek->SubCom);
  std::string why;
  if (bodies != 1) why = "has " + std::to_string(bodies) + " body modules";
  else if (cockpits != 1) why = "has " + std::to_string(cockpits) + " cockpits";
  if (why.empty()) return;
  if (scan && scan->fname)
    ReportParserProblem(*scan->fname, scan->LineOf(mek), "mecha " + PartLabel(mek) + " " + why + "; it is left out",
                        false, nullptr);
  mek->G = VG_ABSOLUTELYNOTHING;
  CheckAndNil_Pointer("CheckMechaMetrics()", mek, false);
}

}  // namespace

void ComponentScan(VrennPtr forest) {
  Scan scan;
  scan.List(forest, nullptr);
}

void MetricScan(VrennPtr& forest) { MetricScanIn(forest, nullptr); }

void CheckMechaMetrics(VrennPtr mecha) { CheckMechaMetricsIn(mecha, nullptr); }

void CheckValidity(VrennPtr& forest) {
  ComponentScan(forest);
  MetricScan(forest);
}

VrennPtr ReadVrenn(TextIn& in, const std::string& fname) {
  // Ends after the scan below, whose repairs are problems of this file too.
  FileProblemCap cap(fname);
  Reader r;
  r.fname = fname;
  g_reading.push_back(parser_detail::FileKey(fname));
  std::string line;
  while (in.ReadLine(line)) {
    r.line_no = in.LineNumber();
    bool too_long = line.size() >= static_cast<std::size_t>(MAXLINELENGTH);
    bool long_line = !too_long && line.size() >= static_cast<std::size_t>(WARNINGLINELENGTH);
    r.ReadLine(std::move(line), too_long, long_line);
    line.clear();
  }
  g_reading.pop_back();
  DisposeVrenn(r.discard);
  if (in.Failed()) {
    ErrorMessage_Fork("ERROR: ReadVrenn(): can not read " + fname + " after line " + std::to_string(r.line_no) +
                      "; nothing of it is used.");
    DisposeVrenn(r.forest);
    return nullptr;
  }
  Scan scan;
  scan.fname = &r.fname;
  scan.lines = &r.lines;
  scan.List(r.forest, nullptr);
  MetricScanIn(r.forest, &scan);
  return r.forest;
}

VrennPtr ReadVrenn(std::FILE* f, const std::string& fname) {
  FileTextIn in(f);
  return ReadVrenn(in, fname);
}

VrennPtr ReadVrennFile(const std::string& fname) {
  plat::OpenError why = plat::OpenError::None;
  std::FILE* f = plat::OpenFile(fname, "rb", &why);
  if (f == nullptr) {
    if (why != plat::OpenError::Missing)
      ErrorMessage_Fork("ERROR: can not open " + fname + ": it " + plat::DescribeOpenError(why) + ".");
    return nullptr;
  }
  VrennPtr it = ReadVrenn(f, fname);
  std::fclose(f);
  return it;
}
