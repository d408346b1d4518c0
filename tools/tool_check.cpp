/*
 * Reads the content files, walks their scripts without running them and reports what cannot work:
 * unknown words, missing labels and files, bad element lines, scenes out of reach. CheckContent
 * drives it all. It loads each file with line markers added, turns every unmarked vrenn and every
 * standard script list into a Holder, and lets one Checker walk the scripts. The walk gathers
 * exits and criteria words as it goes, so the checks on scenes and criteria must come after it.
 * The vrenn lists belong to Content, and the holders merely point into them.
 */
#include "tools/tool_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmprop.h"
#include "core/model/vrenns.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"
#include "rules/qmparser.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscommands.h"

namespace toolcheck {
namespace {

// ---------------------------------------------------------------------------
// What each command word takes, so that a script can be walked without
// running it. The letters, in the order the command cuts them:
//   v a value             w a word             l a label holding a text
//   j a label to jump to  m a message number   p a prompt number
//   f a label holding a file pattern of Series  d the same of Design
//   t a label holding a file name of Series     k a key of messages.txt
//   o an order of TORD and its numbers          r a trigger word and a value
//   s a label holding a script                  c a label holding criteria
// A condition may be followed by ELSE and a label to jump to.
struct Signature {
  // Args is read letter by letter in Walk, and each letter cuts its operand off the script. A
  // wrong letter puts the walk out of step, so that operands after it are taken for commands.
  const char* Word;
  const char* Args;
  bool Condition;
};

// CheckWordTables compares this table with the interpreter's own words and reports a live word
// that has no row here. As an example of a row, "fv" for BATCHLOADPLOT means a label holding a
// Series file pattern, then a value.
constexpr Signature kSignatures[] = {
    {"EXIT", "v", false},          {"RETURN", "", false},        {"GOTO", "j", false},
    {"BLOCK", "", false},          {"ACCEPT", "", false},        {"GADDNATT", "vvv", false},
    {"GSETNATT", "vvv", false},    {"GADDSTAT", "vv", false},    {"GSETSTAT", "vv", false},
    {"GSETSATT", "wl", false},     {"COMPOSE", "rs", false},     {"DELETEVG", "", false},
    {"MOVEVG", "v", false},        {"DEPLOYVG", "v", false},     {"DEPLOYVGONMAP", "", false},
    {"DYNAVG", "v", false},        {"GIVEVG", "", false},        {"GNEWPART", "l", false},
    {"MECHAPRIZE", "d", false},    {"TRANSFORM", "v", false},    {"PRINT", "m", false},
    {"ALERT", "m", false},         {"MEMO", "m", false},         {"NEWS", "m", false},
    {"EMAIL", "m", false},         {"HISTORY", "m", false},      {"VMSG", "kv", false},
    {"VICTORY", "", false},        {"MORETEXT", "t", false},     {"MOREMEMO", "w", false},
    {"IFGINPLAY", "", true},       {"IFGOK", "", true},          {"IFGSEXY", "", true},
    {"IFGARCHENEMY", "", true},    {"IFGARCHALLY", "", true},    {"IFFACTION", "v", true},
    {"IFSCENE", "c", true},        {"IFKEYITEM", "v", true},     {"IF=", "vv", true},
    {"IF#", "vv", true},           {"IFG", "vv", true},          {"IFSTORYLESS", "", true},
    {"IFYESNO", "mmm", true},      {"IFNOOBJECTIONS", "r", true}, {"SETNPC", "v", false},
    {"SAY", "m", false},           {"SAYANYTHING", "", false},   {"NEWCHAT", "", false},
    {"ENDCHAT", "", false},        {"ADDCHAT", "p", false},      {"SHOP", "l", false},
    {"SCHOOL", "l", false},        {"EXPRESSDELIVERY", "", false}, {"ADVANCEPLOT", "v", false},
    {"ENDSTORY", "", false},       {"PURGESTORY", "", false},    {"STORYLINE", "f", true},
    {"BATCHLOADPLOT", "fv", false}, {"XRANPLOT", "f", true},     {"STARTSTORY", "f", true},
    {"GLOBALSTORYPATTERN", "cf", false}, {"SETSCENEFACTION", "vv", false}, {"DELETEFACTION", "v", false},
    {"NEWD", "v", false},          {"LOADD", "f", false},        {"TSTOCKD", "vv", false},
    {"WMECHA", "vv", false},       {"TMSTOCKD", "vvl", false},   {"ENCOUNTER", "vvl", false},
    {"TORD", "vo", false},         {"TREPUTATION", "vvv", false}, {"SEEKTERR", "v", false},
    {"SEEKGATE", "v", false},      {"ATTACK", "vv", false},      {"SALVAGE", "", false},
    {"RETREAT", "v", false},       {"GRUNAWAY", "", false},      {"AIRRAIDSIREN", "", false},
    {"FORCECHAT", "v", false},     {"TIME", "v", false},         {"TRIGGER", "r", false},
    {"UPDATEPROPS", "", false},    {"BOMB", "", false},          {"DRAWTERR", "vvv", false},
    {"MAGICMAP", "", false},       {"XPV", "v", false},          {"GSKILLXP", "vv", false},
    {"GABSOLUTELEVEL", "v", false}, {"GSKILLLEVEL", "v", false}, {"GMORALEDMG", "v", false},
    {"GMENTAL", "", false},        {"GQUITLANCE", "", false},
};

const Signature* FindSignature(const std::string& W) {
  for (const Signature& s : kSignatures)
    if (W == s.Word) return &s;
  return nullptr;
}

// The grab words; true for those that take a value.
const std::map<std::string, bool> kGrabWords = {
    {"GRABSOURCE", false}, {"GRABADVENTURE", false}, {"GRABDYNAMIC", false}, {"GRABCURRENTSCENE", false},
    {"GRABFACTION", true}, {"GRABSCENE", true},      {"GRABNPC", true},      {"GRABLOCAL", true},
    {"GRABTEAM", true},    {"GRABITEM", true},       {"GRABCHATNPC", false}, {"GRABPC", false},
    {"GRABPCPILOT", false}, {"GRABPLOT", false},     {"GRABSTORY", false},
};

// The value words and how many values follow them (ESCENE takes a plain
// number, counted here as one).
const std::map<std::string, int> kValueWords = {
    {"GNATT", 2},    {"GSTAT", 1},          {"FXPNEEDED", 1}, {"MAPTILE", 2}, {"COMTIME", 0},
    {"NEXTDAY", 0},  {"PCSKILLVAL", 1},     {"SCENEID", 0},   {"FACMEM", 1},  {"FACSCENE", 1},
    {"HOSTILEFACTIONS", 0}, {"REACT", 0},   {"SKROLL", 1},    {"PCMEKS", 0},  {"THREAT", 2},
    {"*", 2},        {"WMTHREAT", 1},       {"REWARD", 2},    {"RANGE", 2},   {"PCSCALE", 0},
    {"ESCENE", 1},
};

// The orders of TORD and how many numbers each takes.
const std::map<std::string, int> kOrders = {{"SD", 0}, {"GO", 2}, {"EDGE", 1}, {"PASS", 0}, {"RUN", 0}, {"FOL", 1}};

// The trigger labels the game raises itself; a vrenn's attribute under one
// of them is a script. The second list takes a number glued to the word.
const char* const kTriggerLabels[] = {"START", "RESTORE_START", "ENTERMAP_START", "INIT_START", "UPDATE", "END",
                                      "5MIN", "HALFHOUR", "HOUR", "QUARTER", "THIEF!", "FIRE!", "APPLAUSE",
                                      "PLAYERVILLAIN", "CLEANUP", "USE", "REVEAL", "GREETING"};
const char* const kNumberedTriggers[] = {"NU", "TD", "UTD", "TM", "GET", "CLUE", "RESULT"};

// Empty text is not a number, and neither is one with a sign. IsGameTrigger and CheckElements rely
// on this to turn away a bare word or a glued suffix that is not all digits.
bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Key must be in upper case already, as KeyOf gives it. A numbered trigger needs at least one
// digit and nothing but digits after its word: NU12 passes, while NU and NU12A do not.
bool IsGameTrigger(const std::string& Key) {
  for (const char* t : kTriggerLabels)
    if (Key == t) return true;
  for (const char* t : kNumberedTriggers) {
    std::string p(t);
    if (Key.size() > p.size() && Key.compare(0, p.size(), p) == 0 && IsDigits(Key.substr(p.size()))) return true;
  }
  return false;
}

// Keys with this prefix sit among the real attributes of a vrenn. They match no trigger label, so
// WalkHolders does not take them for scripts.
const char* const kLinePrefix = "CHECKLINE_";

// The file the pending words came from, for the line that asks to prune it.
std::string g_pending_file;

// The key is the part of an attribute line before its bracketed text, in upper case so that keys
// compare without regard to case.
std::string KeyOf(const std::string& Info) { return UpCase(RetrieveAPreamble(Info)); }

std::vector<std::string> Words(const std::string& Text) {
  std::vector<std::string> out;
  std::string rest = Text;
  while (true) {
    std::string before = rest;
    std::string w = ExtractWord(rest);
    // An empty word with the rest unchanged means ExtractWord can get no further, and without this
    // test the loop would not end. An empty word that did use up some text is skipped and the loop
    // goes on.
    if (w.empty() && rest == before) break;
    if (!w.empty()) out.push_back(UpCase(w));
    if (rest.empty()) break;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Reading the files with the line of every attribute kept.

void Mute(const std::string&) {}

// Reads a definition file as the game does, but with one attribute line
// added after each line of it, so that every vrenn knows where its
// attributes (CHECKLINE_K_ + key) and its command lines (CHECKLINE_C + line)
// came from. The reader's own problem lines are not shown: the file was read
// once already as it stands.
VrennPtr ReadWithLines(const std::string& Path, LogLineProc Restore) {
  std::FILE* in = plat::OpenFile(Path, "rb");
  if (in == nullptr) return nullptr;
  std::string text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
  std::fclose(in);
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return nullptr;
  int line = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline ends at the end of the text. pos then moves one past the size,
    // which ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    std::fputs(l.c_str(), out);
    std::fputc('\n', out);
    // The tests below work on a trimmed copy, because the line itself has already gone out with
    // its spacing kept. Blank lines and % lines get no marker but are still counted, so the
    // numbers stay those of the file.
    std::string t = l;
    DeleteWhiteSpace(t);
    if (t.empty() || t[0] == '%') continue;
    if (t.find('<') != std::string::npos) {
      std::string key = KeyOf(t);
      if (!key.empty()) std::fprintf(out, "%sK_%s <%d>\n", kLinePrefix, key.c_str(), line);
    } else {
      // The line number is part of the key as well as the value. Command lines have no key of
      // their own, and with one shared key their markers could not be told apart.
      std::fprintf(out, "%sC%d <%d>\n", kLinePrefix, line, line);
    }
  }
  // The stream was just written, so it must be rewound before it is read. The logger is muted for
  // this one read and put back straight after, so that later problem lines are shown again.
  std::rewind(out);
  SetLogLineProc(&Mute);
  VrennPtr list = ReadVrenn(out, Path);
  SetLogLineProc(Restore);
  std::fclose(out);
  return list;
}

// Key must be in upper case, since the markers were written that way. The result is 0 when there
// is no vrenn or no marker, and Problem leaves a line of 0 out of its text.
int LineOfKey(const Vrenn* v, const std::string& Key) {
  if (v == nullptr) return 0;
  std::string s = SAttValue(v->SA, std::string(kLinePrefix) + "K_" + Key);
  return s.empty() ? 0 : std::atoi(s.c_str());
}

// The first line that speaks of the vrenn.
int FirstLine(const Vrenn* v) {
  if (v == nullptr) return 0;
  // Takes the smallest number among both kinds of marker, since the order of the attribute list
  // need not be that of the file. 0 stands for nothing found yet and is also the result for a
  // vrenn without markers.
  int best = 0;
  const std::string prefix = kLinePrefix;
  for (SAttPtr a = v->SA; a != nullptr; a = a->Next) {
    if (a->Info.compare(0, prefix.size(), prefix) != 0) continue;
    int n = std::atoi(RetrieveAString(a->Info).c_str());
    if (n > 0 && (best == 0 || n < best)) best = n;
  }
  return best;
}

// ---------------------------------------------------------------------------
// The checker.

// One holder of scripts: a vrenn of a file, or the list of a meta-terrain
// type.
struct Holder {
  std::string File;
  // Null marks a holder made from a standard script list. LineOf then uses ListLines instead of
  // the markers, and Where names the standard scripts instead of a vrenn.
  const Vrenn* V = nullptr;
  SAttPtr SA = nullptr;
  SAttPtr Fallback = nullptr;    // the standard scripts of its meta-terrain type
  std::map<std::string, int> ListLines;  // for a list: key -> line
  int Scene = 0;                 // S of the scene it stands in; 0 when it belongs to none
  std::string Adventure;         // the adventure file it belongs to; empty for the whole content
};

struct ExitUse {
  // Made for an EXIT whose operand is a plain number; a computed target cannot be known without
  // running the script. CheckAdventure follows those of its own file, and CheckContent looks at
  // those whose Adventure is empty.
  std::string File;
  int Line;
  int Scene;         // the scene whose scripts asked for it; 0 anywhere
  int32_t Target;
  std::string Adventure;
};

struct Criteria {
  std::string File;
  int Line;
  char Kind;  // C, S or F
  std::string Word;
};

// The order of use matters. Front_Messages and holders_ must be filled before WalkHolders, and
// exits_, criteria_ and pending_used_ are complete for scripts only after it. CheckElements adds
// further criteria of its own.
class Checker {
 public:
  Checker(const std::set<std::string>& Pending, std::vector<std::string>& Problems, std::vector<std::string>& Notes)
      : pending_(Pending), problems_(Problems), notes_(Notes) {
    for (const std::string& w : ScriptCommandWords()) live_.insert(UpCase(w));
  }

  void Problem(const std::string& File, int Line, const std::string& What) {
    std::string where = File + (Line > 0 ? ":" + std::to_string(Line) : std::string());
    std::string l = "ERROR: " + where + ": " + What;
    if (std::find(problems_.begin(), problems_.end(), l) == problems_.end()) problems_.push_back(l);
  }

  void CheckWordTables() {
    for (const std::string& w : live_)
      if (FindSignature(w) == nullptr)
        Problem("the interpreter", 0, "the command word " + w + " is not in the checker's table of arguments");
    for (const std::string& w : pending_)
      if (live_.count(w))
        Problem(g_pending_file.empty() ? "the pending words" : g_pending_file, 0,
                w + " is in the interpreter now; take it off this list of pending words");
  }

  // An attribute that is empty on the vrenn counts as absent, so the standard script of its
  // meta-terrain type takes its place.
  std::string Lookup(const Holder& H, const std::string& Key) const {
    std::string s = SAttValue(H.SA, Key);
    if (s.empty() && H.Fallback != nullptr) s = SAttValue(H.Fallback, Key);
    return s;
  }
  // The underscore is part of the prefix, so for MSG3 the key MSG3_1 counts and MSG31 does not.
  // The fallback list is not searched here.
  bool HasVariants(const Holder& H, const std::string& Head) const {
    const std::string h = UpCase(Head) + "_";
    for (SAttPtr a = H.SA; a != nullptr; a = a->Next)
      if (KeyOf(a->Info).compare(0, h.size(), h) == 0) return true;
    return false;
  }
  int LineOf(const Holder& H, const std::string& Key) const {
    if (H.V != nullptr) {
      // A key that came from the fallback list has no marker on the vrenn. The report then points
      // at the first line that speaks of the vrenn, which is still a place the reader can find.
      int n = LineOfKey(H.V, UpCase(Key));
      return n > 0 ? n : FirstLine(H.V);
    }
    auto it = H.ListLines.find(UpCase(Key));
    return it == H.ListLines.end() ? 0 : it->second;
  }

  // Walks the script under Label of H, once per holder and label.
  void WalkLabel(const Holder& H, const std::string& Label) {
    std::string key = UpCase(Label);
    // The label is noted before its script is walked. This ends the recursion when scripts jump in
    // a circle, as when A goes to B and B back to A. The note holds the address of the holder, so
    // the same label is walked anew for another holder.
    if (!walked_.insert({&H, key}).second) return;
    std::string script = Lookup(H, key);
    if (script.empty()) return;
    Walk(H, script, LineOf(H, key));
  }

  // The roots of every holder, then the labels that TRIGGER and COMPOSE
  // name, until no new label turns up.
  void WalkHolders() {
    // Roots are taken from a holder's own attributes. The standard scripts need no root through
    // Fallback, because CheckContent adds each of those lists as a holder in its own right.
    for (const Holder& H : holders_) {
      for (SAttPtr a = H.SA; a != nullptr; a = a->Next) {
        std::string key = KeyOf(a->Info);
        if (IsGameTrigger(key)) WalkLabel(H, key);
      }
    }
    std::size_t known = 0;
    while (known != custom_.size()) {
      known = custom_.size();
      // The walks below add to custom_, so one round goes over a copy. A size that has not changed
      // after a round means no new label turned up. With TRIGGER, a word W and the number 3, the
      // label W3 is tried on every holder.
      std::set<std::string> labels = custom_;
      for (const Holder& H : holders_)
        for (const std::string& l : labels)
          if (!Lookup(H, l).empty()) WalkLabel(H, l);
    }
  }

  // walked_ stores addresses of these elements, so the vector must not grow once the first walk
  // has begun: a reallocation would leave the stored addresses pointing at nothing.
  std::vector<Holder> holders_;
  std::vector<ExitUse> exits_;
  std::vector<Criteria> criteria_;
  std::set<std::string> pending_used_;

 private:
  struct Value {
    // N means something just when Literal is set. Present turns false when the script ends where a
    // value was due, which lets Need report the gap once instead of every caller testing for it.
    bool Literal = false;
    int32_t N = 0;
    bool Present = true;
  };

  // Cuts one value off Event as ScriptValue would, reporting words that are
  // no value; a plain number comes back as a literal.
  Value CutValue(const Holder& H, std::string& Event, int Line, int Depth) {
    Value r;
    // A macro that leads back to itself would recurse without end. At this depth the value is
    // given up as present but not literal, which raises no problem. Need and CutValue both pass on
    // a greater depth when they call each other.
    if (Depth > 60) return r;
    std::string before = Event;
    std::string w = UpCase(ExtractWord(Event));
    if (w.empty()) {
      r.Present = false;
      return r;
    }
    // Whole-word macros are tried first, then value words and grab words, and only then the forms
    // told by their first letter. Changing that order would let a word such as DYNAVG-style names
    // starting with D be cut apart. The expansion's value is dropped, so a macro does not give a
    // literal.
    std::string mac = SAttValue(Value_Macros, w);
    if (!mac.empty()) {
      InitiateMacro(Event, mac);
      CutValue(H, Event, Line, Depth + 1);
      return r;
    }
    auto vw = kValueWords.find(w);
    if (vw != kValueWords.end()) {
      for (int i = 0; i < vw->second; ++i) Need(H, Event, Line, w, Depth);
      return r;
    }
    auto g = kGrabWords.find(w);
    if (g != kGrabWords.end()) {
      // As a value, a grab word takes its own operand, if it has one, and then the value to be
      // read from what it grabbed. GRABNPC therefore cuts two values and GRABSOURCE one.
      if (g->second) Need(H, Event, Line, w, Depth);
      Need(H, Event, Line, w, Depth);
      return r;
    }
    const char c = w[0];
    std::string rest = w.substr(1);
    // What follows the D is put back in front of the script and cut as a value of its own, so D6
    // is read as 6. A D standing alone takes the next word. The result is not a literal.
    if (c == 'D') {
      Event = rest + " " + Event;
      Need(H, Event, Line, w, Depth);
      return r;
    }
    std::string one(1, c);
    // A one-letter macro may have its operand glued on. If X is such a macro, X3 is split, 3 goes
    // back to the front of the script and the expansion of X is set before it.
    if (!SAttValue(Value_Macros, one).empty()) {
      Event = rest + " " + Event;
      InitiateMacro(Event, SAttValue(Value_Macros, one));
      CutValue(H, Event, Line, Depth + 1);
      return r;
    }
    if (c == '?' || c == '@') {
      std::string inner = c == '?' && rest.size() > 1 ? rest.substr(1) : rest;
      if (c == '?' && !rest.empty() && rest[0] != 'M') inner = rest.substr(1);
      // The operand must be glued to the word, so it is cut from inner and the script behind it
      // stays untouched: ?S12 checks 12, and @5 checks 5.
      Need(H, inner, Line, w, Depth);
      return r;
    }
    if (c == 'T' && rest.size() > 0 && IsDigits(rest)) return r;
    // The rest is cut as a value and negated, and it stays a literal if it was one: -5 comes back
    // as the literal -5. The size test leaves a lone minus sign to the number test below.
    if (c == '-' && w.size() > 1) {
      Event = rest + " " + Event;
      Value v = CutValue(H, Event, Line, Depth + 1);
      r.Literal = v.Literal;
      r.N = -v.N;
      return r;
    }
    std::string num = w;
    int32_t n = ExtractValue(num);
    // A result of 0 is accepted as a number just for the word 0. For other words it is taken to
    // mean that nothing could be read.
    if (n == 0 && w != "0") {
      Problem(H.File, Line, "\"" + w + "\" is not a value (" + Where(H) + ")");
      return r;
    }
    r.Literal = true;
    r.N = n;
    return r;
  }

  Value Need(const Holder& H, std::string& Event, int Line, const std::string& Cmd, int Depth) {
    Value v = CutValue(H, Event, Line, Depth + 1);
    if (!v.Present) Problem(H.File, Line, Cmd + " lacks a value at the end of the script (" + Where(H) + ")");
    return v;
  }

  std::string Where(const Holder& H) const {
    if (H.V == nullptr) return "the standard scripts";
    if (H.V->G == VG_PERSONA) return "the persona " + std::to_string(H.V->S);
    return "\"" + VrennName(H.V) + "\"";
  }

  // The word comes back with its case as written, and callers put it in upper case where they
  // compare it. An empty result has been reported here already, so callers just skip their own
  // check.
  std::string NeedWord(const Holder& H, std::string& Event, int Line, const std::string& Cmd) {
    std::string w = ExtractWord(Event);
    if (w.empty()) Problem(H.File, Line, Cmd + " lacks a word at the end of the script (" + Where(H) + ")");
    return w;
  }

  void Message(const Holder& H, const std::string& Head, const Value& v, int Line, const std::string& Cmd) {
    // A computed number cannot be tied to one message, so there is nothing to check. For the
    // literal 4 under MSG the text may be MSG4 itself or a variant such as MSG4_1.
    if (!v.Literal) return;
    std::string label = Head + std::to_string(v.N);
    if (Lookup(H, label).empty() && !HasVariants(H, label))
      Problem(H.File, Line, Cmd + " names the message " + label + ", which " + Where(H) + " does not hold");
    // The attribute named C plus the message label is walked as a script, here CMSG4 and, for a
    // variant, CMSG4_1. WalkLabel returns quietly when the holder has none, so such a script is
    // optional.
    WalkLabel(H, "C" + label);
    const std::string head = UpCase(label) + "_";
    for (SAttPtr a = H.SA; a != nullptr; a = a->Next) {
      std::string key = KeyOf(a->Info);
      if (key.compare(0, head.size(), head) == 0) WalkLabel(H, "C" + key);
    }
  }

  void Jump(const Holder& H, const std::string& Label, int Line, const std::string& Cmd) {
    if (Label.empty()) return;
    if (Lookup(H, Label).empty()) {
      Problem(H.File, Line, Cmd + " names the label " + Label + ", which " + Where(H) + " does not hold");
      return;
    }
    // The target is walked through WalkLabel, not Walk, so that a jump back to a label already
    // being walked stops there.
    WalkLabel(H, Label);
  }

  std::string Text(const Holder& H, const std::string& Label, int Line, const std::string& Cmd) {
    std::string t = Lookup(H, Label);
    if (t.empty())
      Problem(H.File, Line, Cmd + " names the label " + Label + ", which " + Where(H) + " does not hold");
    return t;
  }

  void Pattern(const Holder& H, const std::string& Label, const char* Dir, int Line, const std::string& Cmd) {
    std::string t = Text(H, Label, Line, Cmd);
    if (t.empty()) return;
    // The name test comes first and short-circuits, so text that is not a plain file name is
    // reported without any directory being listed. Dir must end in its backslash, as the two parts
    // are simply joined.
    if (!ZS_IsPlainFileName(t) || plat::ListFiles(std::string(Dir) + t).empty())
      Problem(H.File, Line, Cmd + " " + Label + ": no file of " + Dir + " matches \"" + t + "\"");
  }

  void Walk(const Holder& H, std::string Event, int Line) {
    // Counts the macros expanded during the whole of this walk. Event grows with each expansion,
    // so a macro that contains itself would keep the loop going; past 200 the walk stops without a
    // report.
    int macros = 0;
    while (!Event.empty()) {
      std::string before = Event;
      std::string cmd = UpCase(ExtractWord(Event));
      if (cmd.empty()) {
        if (Event == before) break;
        continue;
      }
      std::string mac = SAttValue(SCRIPT_Macros, cmd);
      if (!mac.empty()) {
        if (++macros > 200) break;
        InitiateMacro(Event, mac);
        continue;
      }
      auto g = kGrabWords.find(cmd);
      if (g != kGrabWords.end()) {
        // In the place of a command, a grab word takes just its own operand. The command that
        // follows it is read by the next turn of the loop.
        if (g->second) Need(H, Event, Line, cmd, 0);
        continue;
      }
      const Signature* sig = FindSignature(cmd);
      if (sig == nullptr || (!live_.count(cmd) && !pending_.count(cmd))) {
        Problem(H.File, Line, "unknown script word \"" + cmd + "\" (" + Where(H) + ")");
        // Without a signature the operands cannot be cut, so the walk goes on with the next word.
        // A word that has a signature but is neither live nor pending is reported too, yet its
        // operands are still cut to keep the walk in step.
        if (sig == nullptr) continue;
      }
      if (!live_.count(cmd) && pending_.count(cmd)) pending_used_.insert(cmd);
      for (const char* a = sig->Args; *a; ++a) {
        switch (*a) {
          case 'v': {
            Value v = Need(H, Event, Line, cmd, 0);
            if (cmd == "EXIT" && v.Literal) exits_.push_back({H.File, Line, H.Scene, v.N, H.Adventure});
            break;
          }
          case 'w': NeedWord(H, Event, Line, cmd); break;
          case 'm': Message(H, "MSG", Need(H, Event, Line, cmd, 0), Line, cmd); break;
          case 'p': {
            Value v = Need(H, Event, Line, cmd, 0);
            Message(H, "PROMPT", v, Line, cmd);
            // A prompt needs both its text and a script to answer it: ADDCHAT 2 asks for PROMPT2
            // and for RESULT2. The RESULT script itself is walked as a root, since RESULT is a
            // numbered trigger.
            if (v.Literal && Lookup(H, "RESULT" + std::to_string(v.N)).empty())
              Problem(H.File, Line, cmd + " offers the prompt " + std::to_string(v.N) + " but " + Where(H) +
                                        " holds no RESULT" + std::to_string(v.N));
            break;
          }
          case 'j': {
            Jump(H, UpCase(NeedWord(H, Event, Line, cmd)), Line, cmd);
            // Nothing after a jump is reached, so the rest of the script is dropped. The target
            // has been walked as a script of its own.
            Event.clear();
            break;
          }
          case 'l': {
            std::string l = NeedWord(H, Event, Line, cmd);
            if (!l.empty()) Text(H, l, Line, cmd);
            break;
          }
          case 's': {
            std::string l = NeedWord(H, Event, Line, cmd);
            // Unlike the text labels under l, this label holds commands, so it is walked as well
            // as looked up.
            if (!l.empty() && !Text(H, l, Line, cmd).empty()) WalkLabel(H, l);
            break;
          }
          case 'c': {
            std::string l = NeedWord(H, Event, Line, cmd);
            if (l.empty()) break;
            // Criteria given in scripts are filed under S, the scenes. They are kept until
            // CheckCriteria, as they can be judged only against the words of the whole content.
            for (const std::string& w : Words(Text(H, l, Line, cmd))) criteria_.push_back({H.File, Line, 'S', w});
            break;
          }
          case 'f': {
            std::string l = NeedWord(H, Event, Line, cmd);
            if (!l.empty()) Pattern(H, l, "Series\\", Line, cmd);
            break;
          }
          case 'd': {
            std::string l = NeedWord(H, Event, Line, cmd);
            if (!l.empty()) Pattern(H, l, "Design\\", Line, cmd);
            break;
          }
          case 't': {
            std::string l = NeedWord(H, Event, Line, cmd);
            if (l.empty()) break;
            std::string t = Text(H, l, Line, cmd);
            if (!t.empty() && (!ZS_IsPlainFileName(t) || !plat::FileExists("Series\\" + t)))
              Problem(H.File, Line, cmd + " " + l + ": there is no file Series\\" + t);
            break;
          }
          case 'k': {
            std::string k = NeedWord(H, Event, Line, cmd);
            if (!k.empty() && SAttValue(Front_Messages, k).empty())
              Problem(H.File, Line, cmd + " names the key " + k + ", which GameData\\messages.txt does not hold");
            break;
          }
          case 'o': {
            std::string o = UpCase(NeedWord(H, Event, Line, cmd));
            auto it = kOrders.find(o);
            if (it == kOrders.end()) {
              // An empty word was reported by NeedWord, so it is not reported a second time as a
              // bad order.
              if (!o.empty()) Problem(H.File, Line, cmd + ": \"" + o + "\" is no order");
              break;
            }
            for (int i = 0; i < it->second; ++i) Need(H, Event, Line, cmd, 0);
            break;
          }
          case 'r': {
            std::string w = UpCase(NeedWord(H, Event, Line, cmd));
            Value v = Need(H, Event, Line, cmd, 0);
            // The word and the number are joined into a label that any holder may answer, so
            // WalkHolders tries it on all of them. A computed number gives no label to try.
            if (!w.empty() && v.Literal) custom_.insert(w + std::to_string(v.N));
            break;
          }
          default: break;
        }
      }
      if (sig->Condition) {
        // The next word is looked at on a copy, and Event moves on only if it is ELSE. The label
        // is walked and the commands after it too, so both outcomes of the condition are checked.
        std::string peek = Event;
        if (UpCase(ExtractWord(peek)) == "ELSE") {
          Event = peek;
          Jump(H, UpCase(NeedWord(H, Event, Line, "ELSE")), Line, "ELSE");
        }
      }
    }
  }

 public:
  SAttPtr Front_Messages = nullptr;

 private:
  const std::set<std::string>& pending_;
  std::vector<std::string>& problems_;
  std::vector<std::string>& notes_;
  std::set<std::string> live_;
  std::set<std::pair<const Holder*, std::string>> walked_;
  std::set<std::string> custom_;
};

// ---------------------------------------------------------------------------
// Collecting the holders of the content.

struct Content {
  struct File {
    std::string Name;
    VrennPtr List = nullptr;
  };
  std::vector<File> Files;
  // This object owns the lists that the holders point into, so it must outlive the checks. Copying
  // it would dispose of the same lists twice.
  ~Content() {
    for (File& f : Files) DisposeVrenn(f.List);
  }
};

void AddHolders(Checker& C, const std::string& File, const Vrenn* list, int Scene, const std::string& Adv) {
  for (const Vrenn* v = list; v != nullptr; v = v->Next) {
    // Leaving a marked vrenn here leaves out everything under it as well. The same rule holds in
    // the other functions that go down the tree.
    if (VrennIsMarked(v)) continue;
    // A scene sets the number for itself and all below it until a nested scene sets its own.
    // Outside any scene the number handed in stays, which is 0 at the top of a file.
    int scene = v->G == VG_SCENE ? v->S : Scene;
    Holder h;
    h.File = File;
    h.V = v;
    h.SA = v->SA;
    if (v->G == VG_METATERRAIN) h.Fallback = META_TERRAIN_SCRIPTS(v->S);
    h.Scene = scene;
    h.Adventure = Adv;
    C.holders_.push_back(h);
    AddHolders(C, File, v->SubCom, scene, Adv);
    AddHolders(C, File, v->InvCom, scene, Adv);
  }
}

// The scenes each gate of a tree leads to.
void CollectGates(const Vrenn* list, std::vector<const Vrenn*>& Gates) {
  for (const Vrenn* v = list; v != nullptr; v = v->Next) {
    // The search does not go into a nested scene, so a gate is counted for the scene that directly
    // holds it.
    if (VrennIsMarked(v) || v->G == VG_SCENE) continue;
    if (v->G == VG_METATERRAIN && v->Stat[STAT_DESTINATION] != 0) Gates.push_back(v);
    CollectGates(v->SubCom, Gates);
    CollectGates(v->InvCom, Gates);
  }
}

void CheckAdventure(Checker& C, const std::string& File, const Vrenn* adv) {
  std::map<int, const Vrenn*> scenes;
  const Vrenn* start = nullptr;
  for (const Vrenn* s = adv->SubCom; s != nullptr; s = s->Next) {
    if (VrennIsMarked(s)) continue;
    if (s->G != VG_SCENE) continue;
    if (start == nullptr) start = s;
    if (scenes.count(s->S))
      C.Problem(File, FirstLine(s), "two scenes have the number " + std::to_string(s->S));
    scenes[s->S] = s;
  }
  if (adv->SubCom == nullptr || adv->SubCom->G != VG_SCENE) {
    C.Problem(File, FirstLine(adv), "the adventure's first component is not a scene: there is no start");
    return;
  }
  // Maps a scene number to the numbers it leads to, filled from gates and from EXIT commands.
  // Numbers that name no scene may get in; the search below passes over them.
  std::map<int, std::set<int>> edges;
  for (const auto& [n, s] : scenes) {
    std::vector<const Vrenn*> gates;
    CollectGates(s->SubCom, gates);
    CollectGates(s->InvCom, gates);
    for (const Vrenn* g : gates) {
      int d = g->Stat[STAT_DESTINATION];
      if (g->S == GS_METADOOR) {
        // The map generator keeps a door only as the pattern of its
        // feature's doors: it never stands on the map to be used.
        C.Problem(File, FirstLine(g), "the door \"" + VrennName(g) + "\" of scene " + std::to_string(n) +
                                          " has a Destination, but doors are patterns and never reach the map");
        continue;
      }
      if (d > 0 && !scenes.count(d))
        C.Problem(File, FirstLine(g), "the gate \"" + VrennName(g) + "\" of scene " + std::to_string(n) +
                                          " leads to scene " + std::to_string(d) + ", which does not exist");
      edges[n].insert(d);
    }
  }
  std::set<int> from_anywhere;
  for (const ExitUse& e : C.exits_) {
    if (e.Adventure != File || e.Target <= 0) continue;
    if (!scenes.count(e.Target)) {
      C.Problem(e.File, e.Line, "EXIT " + std::to_string(e.Target) + " leads to a scene that does not exist");
      continue;
    }
    // A script outside any scene could run wherever the player is. Its target has no one scene to
    // start from and becomes a further starting point of the search.
    if (e.Scene > 0) edges[e.Scene].insert(e.Target);
    else from_anywhere.insert(e.Target);
  }
  // Inserting into seen decides whether a scene is queued, so loops between scenes come to an end.
  // With gates 1 to 2 and 3 to 4 and the start at 1, seen ends as 1 and 2, and both 3 and 4 are
  // reported although 3 leads to 4.
  std::set<int> seen = {start->S};
  std::vector<int> todo = {start->S};
  for (int t : from_anywhere)
    if (seen.insert(t).second) todo.push_back(t);
  while (!todo.empty()) {
    int n = todo.back();
    todo.pop_back();
    for (int d : edges[n])
      if (scenes.count(d) && seen.insert(d).second) todo.push_back(d);
  }
  for (const auto& [n, s] : scenes)
    if (!seen.count(n))
      C.Problem(File, FirstLine(s), "scene " + std::to_string(n) + " \"" + VrennName(s) +
                                        "\" cannot be reached from the start");
}

// The words a descriptor text of each kind may hold, for the test that no
// criteria word is a part of another word.
struct Vocabulary {
  std::set<std::string> Scene, Faction, Character;
};

void CollectVocabulary(const Vrenn* list, Vocabulary& V) {
  for (const Vrenn* v = list; v != nullptr; v = v->Next) {
    if (VrennIsMarked(v)) continue;
    if (v->G == VG_SCENE) {
      for (const std::string& w : Words(SAttValue(v->SA, "TYPE"))) V.Scene.insert(w);
      // The scale is added as a word made from the scene's V, so a scene with V = 5 adds SCALE5
      // and criteria can clash with it like with a TYPE word.
      V.Scene.insert("SCALE" + std::to_string(v->V));
    } else if (v->G == VG_FACTION) {
      for (const std::string& w : Words(SAttValue(v->SA, "TYPE"))) V.Faction.insert(w);
    } else if (v->G == VG_CHARACTER) {
      for (const std::string& w : Words(NPCTraitDesc(v))) V.Character.insert(w);
    }
    CollectVocabulary(v->SubCom, V);
    CollectVocabulary(v->InvCom, V);
  }
}

// The element lines of plots and stories.
void CheckElements(Checker& C, const std::string& File, const Vrenn* list, std::set<int>& FactionIds) {
  for (const Vrenn* v = list; v != nullptr; v = v->Next) {
    if (VrennIsMarked(v)) continue;
    if (v->G == VG_PLOT || v->G == VG_STORY) {
      int prefabs_needed = 0;
      for (SAttPtr a = v->SA; a != nullptr; a = a->Next) {
        std::string key = KeyOf(a->Info);
        if (key.compare(0, 7, "ELEMENT") != 0) continue;
        std::string num = key.substr(7);
        int line = LineOfKey(v, key);
        if (!IsDigits(num) || std::atoi(num.c_str()) < 1 || std::atoi(num.c_str()) > 8) {
          C.Problem(File, line, "the element " + key + " has no number from 1 to 8");
          continue;
        }
        int n = std::atoi(num.c_str());
        std::string desc = UpCase(RetrieveAString(a->Info));
        DeleteWhiteSpace(desc);
        if (desc.empty()) continue;
        std::vector<std::string> words = Words(desc);
        char kind = words[0][0];
        // Counted here and compared after the loop with the inventory entries that carry no
        // ELEMENT attribute of their own. Too few are reported, while spare ones are let through.
        if (kind == 'P') ++prefabs_needed;
        if (kind == 'G') {
          if (v->G != VG_PLOT || words.size() < 2 || !IsDigits(words[1]) || std::atoi(words[1].c_str()) < 1 ||
              std::atoi(words[1].c_str()) > 8)
            C.Problem(File, line, key + ": G must name an element of the story from 1 to 8");
          continue;
        }
        if (kind != 'C' && kind != 'S' && kind != 'F' && kind != 'P' && kind != 'I') {
          C.Problem(File, line, key + ": \"" + words[0] + "\" is no element kind (C, S, F or P)");
          continue;
        }
        for (std::size_t i = 1; i < words.size(); ++i) {
          const std::string& w = words[i];
          if (w[0] != '!') {
            // Criteria of a prefab element are filed with those of characters. Words starting with
            // an exclamation mark are relative criteria and are checked on the spot instead.
            C.criteria_.push_back({File, line, kind == 'P' ? 'C' : kind, w});
            continue;
          }
          if (w == "!G" || w == "!LANCEMATE") continue;
          // A relative criterion is the mark and one letter. Any other length gives 0, which fails
          // the test below like an unknown letter.
          const char r = w.size() == 2 ? w[1] : 0;
          if (r != 'N' && r != 'F' && r != 'M' && r != 'C' && r != 'X' && r != 'E') {
            C.Problem(File, line, key + ": \"" + w + "\" is no relative criterion");
            continue;
          }
          if (i + 1 >= words.size() || !(IsDigits(words[i + 1]) || (words[i + 1][0] == '-' && IsDigits(words[i + 1].substr(1))))) {
            C.Problem(File, line, key + ": " + w + " needs a number after it");
            continue;
          }
          // Moving i on uses up the number, which would otherwise be taken for a criteria word on
          // the next turn.
          int arg = std::atoi(words[++i].c_str());
          if (r == 'M') {
            if (arg != 0 && !FactionIds.count(arg))
              C.Problem(File, line, key + ": !M " + std::to_string(arg) + " names no faction of the adventures");
            continue;
          }
          // Elements may look back but not at themselves or ahead: in ELEMENT3, !N 2 is accepted
          // and !N 3 is reported.
          if (arg < 1 || arg >= n)
            C.Problem(File, line, key + ": " + w + " " + std::to_string(arg) + " must name an earlier element");
        }
      }
      int prefabs = 0;
      for (const Vrenn* p = v->InvCom; p != nullptr; p = p->Next)
        if (!VrennIsMarked(p) && SAttValue(p->SA, "ELEMENT").empty()) ++prefabs;
      if (prefabs < prefabs_needed)
        C.Problem(File, FirstLine(v), "\"" + VrennName(v) + "\" has " + std::to_string(prefabs_needed) +
                                          " prefab elements but " + std::to_string(prefabs) + " prefabs in its inventory");
    }
    CheckElements(C, File, v->SubCom, FactionIds);
    CheckElements(C, File, v->InvCom, FactionIds);
  }
}

void CollectFactionIds(const Vrenn* list, std::set<int>& Ids) {
  for (const Vrenn* v = list; v != nullptr; v = v->Next) {
    if (VrennIsMarked(v)) continue;
    if (v->G == VG_FACTION) Ids.insert(v->S);
    CollectFactionIds(v->SubCom, Ids);
    CollectFactionIds(v->InvCom, Ids);
  }
}

void CheckCriteria(Checker& C, const Vocabulary& V) {
  for (const Criteria& c : C.criteria_) {
    const std::set<std::string>& words = c.Kind == 'S' ? V.Scene : c.Kind == 'F' ? V.Faction : V.Character;
    // Compares a word with the content's words of its kind and with the other criteria of that
    // kind. The criteria word TOWN is reported if TOWNHALL occurs among them, while an equal word
    // is passed over. The break keeps it to one report for each criteria entry.
    std::set<std::string> all = words;
    for (const Criteria& o : C.criteria_)
      if (o.Kind == c.Kind) all.insert(o.Word);
    for (const std::string& w : all) {
      if (w == c.Word || w.find(c.Word) == std::string::npos) continue;
      C.Problem(c.File, c.Line, "the criteria word " + c.Word + " is part of the word " + w +
                                    " as well, so it matches both");
      break;
    }
  }
}

}  // namespace

bool IsFixedMapFile(const std::string& Path) {
  std::FILE* f = plat::OpenFile(Path, "rb");
  if (!f) return false;
  char head[40] = {};
  std::size_t n = std::fread(head, 1, sizeof head - 1, f);
  std::fclose(f);
  // The prefix has 33 characters and up to 39 bytes are read, so it fits whole. A shorter file
  // cannot match, and one that cannot be opened counts as no map file.
  return std::string(head, n).rfind("*** Quellmark Location Record ***", 0) == 0;
}

bool ReadPendingWords(const std::string& Path, std::set<std::string>& Words) {
  // Kept for CheckWordTables, which names this file in its reports, so this call has to come
  // before CheckContent for the name to appear.
  g_pending_file = Path;
  std::FILE* f = std::fopen(Path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) {
    std::string l = buf;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    DeleteWhiteSpace(l);
    if (l.empty() || l[0] == '%') continue;
    // The first word of a line is the entry; the rest of the line is not looked at and can hold a
    // remark.
    std::string w = UpCase(ExtractWord(l));
    if (!w.empty()) Words.insert(w);
  }
  std::fclose(f);
  return true;
}

void CheckContent(const std::set<std::string>& Pending, std::vector<std::string>& Problems,
                  std::vector<std::string>& Notes, LogLineProc Restore) {
  Checker C(Pending, Problems, Notes);
  C.CheckWordTables();
  SAttPtr front = LoadStringList("GameData\\messages.txt");
  C.Front_Messages = front;

  Content content;
  for (const std::string& name : plat::ListFiles("Series\\*.txt")) {
    std::string path = "Series\\" + name;
    if (IsFixedMapFile(path) || UpCase(name) == "RCJOBS.TXT") continue;
    content.Files.push_back({path, ReadWithLines(path, Restore)});
  }
  {
    std::string path = std::string("GameData\\") + LANCEMATE_TACTICS_FILE;
    content.Files.push_back({path, ReadWithLines(path, Restore)});
  }

  // Both are filled over all files before any element or criteria is checked, because a plot in
  // one file may name a faction or a word that another file defines.
  std::set<int> faction_ids;
  Vocabulary vocab;
  for (const Content::File& f : content.Files) {
    std::string adv;
    // A file belongs to an adventure if the first vrenn of its list is one. The file name then
    // serves as the adventure's identity, which is what CheckAdventure compares the exits with.
    if (f.List != nullptr && f.List->G == VG_ADVENTURE) adv = f.Name;
    AddHolders(C, f.Name, f.List, 0, adv);
    CollectFactionIds(f.List, faction_ids);
    CollectVocabulary(f.List, vocab);
  }
  // The standard scripts of the meta-terrain types, with the line of each
  // key in its file (the first line of a list file is its header).
  std::vector<SAttPtr> metas;
  for (int type = 1; type <= NUMBASICMETATERRAIN; ++type) {
    Holder h;
    h.File = "GameData\\meta" + std::to_string(type) + ".txt";
    h.SA = META_TERRAIN_SCRIPTS(type);
    std::FILE* f = plat::OpenFile(h.File, "rb");
    if (f != nullptr) {
      char buf[1024];
      int line = 0;
      while (std::fgets(buf, sizeof buf, f)) {
        ++line;
        if (line == 1) continue;
        std::string key = KeyOf(buf);
        // The first line that holds a key is kept if the key occurs again.
        if (!key.empty() && !h.ListLines.count(key)) h.ListLines[key] = line;
      }
      std::fclose(f);
    }
    C.holders_.push_back(h);
  }

  // All holders are in place by now, which the walk needs both for its stored addresses and to try
  // each custom label everywhere.
  C.WalkHolders();
  for (const Content::File& f : content.Files) {
    for (const Vrenn* v = f.List; v != nullptr; v = v->Next)
      if (!VrennIsMarked(v) && v->G == VG_ADVENTURE) CheckAdventure(C, f.Name, v);
    CheckElements(C, f.Name, f.List, faction_ids);
  }
  // Exits of files that belong to no adventure must lead to a scene of one.
  std::set<int> all_scenes;
  // With no adventure loaded there are no scenes to compare with, and every exit to a numbered
  // scene would be reported, so the check is left out.
  bool any_adventure = false;
  for (const Content::File& f : content.Files)
    for (const Vrenn* v = f.List; v != nullptr; v = v->Next)
      if (!VrennIsMarked(v) && v->G == VG_ADVENTURE) {
        any_adventure = true;
        for (const Vrenn* s = v->SubCom; s != nullptr; s = s->Next)
          if (s->G == VG_SCENE) all_scenes.insert(s->S);
      }
  if (any_adventure)
    for (const ExitUse& e : C.exits_)
      if (e.Adventure.empty() && e.Target > 0 && !all_scenes.count(e.Target))
        C.Problem(e.File, e.Line, "EXIT " + std::to_string(e.Target) + " leads to a scene that no adventure has");
  // Comes after the walks and after CheckElements, as both add criteria and each word is compared
  // with all the others of its kind.
  CheckCriteria(C, vocab);
  for (const std::string& w : C.pending_used_)
    Notes.push_back("NOTE: the content uses " + w + ", which the interpreter does not know yet");
  // Disposed of last, since the walks look up message keys in it through Front_Messages.
  DisposeSAtt(front);
}

}  // namespace toolcheck
