/*
 * Runs scripts held as plain text: InvokeEvent cuts a word off the front and tries it as a macro,
 * a grab word and a registered command, until the text is empty. Macros and jumps work by
 * rewriting the remaining text, so the string itself is the program counter. One budget, opened by
 * the outermost run or value evaluation and shared by those nested in it, stops scripts that would
 * not end. InitZorvaScript must run first to load the macros and fill the command table; globals
 * such as Grabbed_Vrenn carry state between words and nested runs.
 */
#include "script/engine/zorvascript.h"

#include <string_view>
#include <unordered_map>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/kindmath.h"
#include "rules/qmparser.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "platform/files.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zscommands.h"
#include "script/engine/zshooks.h"
#include "script/engine/zsvalue.h"

int16_t NestLevel_Of_InvokeEvent = 0;
// Texts quoted in error lines: the script as started, then the one last jumped to, then the last
// macro expansion. The last two are emptied when a run starts, and the error lines choose their
// wording by which are filled.
std::string Debug_Cmd_Org;
std::string Debug_Cmd_Org2;
std::string Debug_Cmd_Org3;

SmartPointer<Vrenn> Grabbed_Vrenn;
SmartPointer<Vrenn> Current_PlotMaster;
SmartPointer<Vrenn> Current_StoryMaster;
SmartPointer<Vrenn> SCRIPT_DynamicEncounter;
SmartPointer<Vrenn> Lancemate_Tactics_Persona;
bool Require_GFCombatDisplay = true;

SmartPointer<SAtt> SCRIPT_Macros;
SmartPointer<SAtt> Value_Macros;

SmartPointer<Vrenn> Old_Grabbed_Vrenn[OLD_GRABBED_VRENN_TOP + 1];
int16_t Old_Grabbed_Vrenn_StackLevel = 0;

SmartPointer<RPGMenu> IntMenu;
SmartPointer<Vrenn> I_PC;
SmartPointer<Vrenn> I_NPC;
SmartPointer<Vrenn> I_NPC_Org;
SmartPointer<SAtt> I_Rumors;
int16_t I_Endurance = 0;

// ---------------------------------------------------------------------------
// Hooks.

namespace {
ScriptHooks g_hooks;
}  // namespace

// Copies only the hooks that are set, so several callers can each supply their part. An empty
// field does not remove a hook; that takes ClearScriptHooks.
void SetScriptHooks(const ScriptHooks& Hooks) {
  if (Hooks.ForceInteract) g_hooks.ForceInteract = Hooks.ForceInteract;
  if (Hooks.ReactionScore) g_hooks.ReactionScore = Hooks.ReactionScore;
  if (Hooks.SelectMechaForPC) g_hooks.SelectMechaForPC = Hooks.SelectMechaForPC;
  if (Hooks.FormatChatStringByGender) g_hooks.FormatChatStringByGender = Hooks.FormatChatStringByGender;
  if (Hooks.IsSexy) g_hooks.IsSexy = Hooks.IsSexy;
  if (Hooks.ChooseTeam) g_hooks.ChooseTeam = Hooks.ChooseTeam;
  if (Hooks.TeamDescription) g_hooks.TeamDescription = Hooks.TeamDescription;
  if (Hooks.InsertNPCIntoDynamicScene) g_hooks.InsertNPCIntoDynamicScene = Hooks.InsertNPCIntoDynamicScene;
  if (Hooks.RemoveLancemate) g_hooks.RemoveLancemate = Hooks.RemoveLancemate;
}
std::string ZS_ChatFormat(const std::string& Msg, VrennPtr NPC) {
  return g_hooks.FormatChatStringByGender ? g_hooks.FormatChatStringByGender(Msg, NPC) : Msg;
}
const ScriptHooks& GetScriptHooks() { return g_hooks; }
void ClearScriptHooks() { g_hooks = ScriptHooks{}; }

// ---------------------------------------------------------------------------
// The console.

namespace {
ZSSayListener g_say_listener = nullptr;
}  // namespace

void ZS_Say(const std::string& Msg) {
  DialogMsg(Msg);
  if (g_say_listener != nullptr) g_say_listener(Msg);
}

ZSSayListener SetZSSayListener(ZSSayListener Listener) {
  ZSSayListener old = g_say_listener;
  g_say_listener = Listener;
  return old;
}

// ---------------------------------------------------------------------------
// The command table.

namespace {
// The map has no fixed order, so the vector keeps the words as they were registered, for
// ScriptCommandWords. The two must be filled and cleared together.
struct CommandTable {
  std::unordered_map<std::string, ScriptCommandProc> procs;
  std::vector<std::string> order;
};
CommandTable& Commands() {
  static CommandTable table;  // built on first use, never destroyed early
  return table;
}
}  // namespace

// The first handler of a word stays: a second registration is logged and refused. Words are stored
// in upper case, and FindScriptCommand expects them so.
bool RegisterScriptCommand(const std::string& Word, ScriptCommandProc Proc) {
  std::string w = UpCase(Word);
  if (w.empty() || Proc == nullptr) {
    ErrorMessage_Fork("ERROR: RegisterScriptCommand(): empty word or handler.");
    return false;
  }
  CommandTable& t = Commands();
  if (t.procs.count(w) != 0) {
    ErrorMessage_Fork("ERROR: RegisterScriptCommand(): \"" + w + "\" is registered twice.");
    return false;
  }
  t.procs.emplace(w, Proc);
  t.order.push_back(w);
  return true;
}

ScriptCommandProc FindScriptCommand(const std::string& Word) {
  const CommandTable& t = Commands();
  auto it = t.procs.find(Word);
  return it == t.procs.end() ? nullptr : it->second;
}

std::vector<std::string> ScriptCommandWords() { return Commands().order; }

void ClearScriptCommands() {
  Commands().procs.clear();
  Commands().order.clear();
}

// ---------------------------------------------------------------------------
// The budget. It opens when the first run or value evaluation starts while
// nothing else of the interpreter is active, and every nested run and value
// spends from it.

namespace {
struct Budget {
  int32_t depth = 0;  // open runs and values
  int32_t words = 0;
  int32_t jumps = 0;
  int32_t macros = 0;
  int32_t reports = 0;
  bool stopped = false;
  ZSLimit last = ZSLimit::None;
};
Budget g_budget;
int64_t g_total_words = 0;

// The counters reset only on the way in from depth 0, so a script that starts another one gains no
// fresh allowance by nesting.
void BudgetEnter() {
  if (g_budget.depth == 0) {
    g_budget.words = 0;
    g_budget.jumps = 0;
    g_budget.macros = 0;
    g_budget.reports = 0;
    g_budget.stopped = false;
    g_budget.last = ZSLimit::None;
  }
  ++g_budget.depth;
}
void BudgetLeave() {
  if (g_budget.depth > 0) --g_budget.depth;
}

int32_t LimitOf(ZSLimit What) {
  switch (What) {
    case ZSLimit::Words: return ZS_MAX_WORDS;
    case ZSLimit::Jumps: return ZS_MAX_JUMPS;
    case ZSLimit::Macros: return ZS_MAX_MACROS;
    case ZSLimit::Nesting: return ZS_MAX_NESTING;
    case ZSLimit::ValueDepth: return ZS_MAX_VALUE_DEPTH;
    case ZSLimit::Reports: return ZS_MAX_REPORTS;
    case ZSLimit::None: break;
  }
  return 0;
}
}  // namespace

ZSBudgetScope::ZSBudgetScope() { BudgetEnter(); }
ZSBudgetScope::~ZSBudgetScope() { BudgetLeave(); }

std::string ZS_LimitName(ZSLimit What) {
  switch (What) {
    case ZSLimit::Words: return "words";
    case ZSLimit::Jumps: return "jumps";
    case ZSLimit::Macros: return "macro expansions";
    case ZSLimit::Nesting: return "nested scripts";
    case ZSLimit::ValueDepth: return "nested values";
    case ZSLimit::Reports: return "error reports";
    case ZSLimit::None: break;
  }
  return "nothing";
}

// Outside an open run a leftover stop does not count, though ZS_LastStop still names its cause.
bool ZS_RunStopped() { return g_budget.stopped && g_budget.depth > 0; }
ZSLimit ZS_LastStop() { return g_budget.last; }
int64_t ZS_TotalWords() { return g_total_words; }

// Charges one unit and tells whether the run may go on. The unit that reaches the limit still
// passes and the next one fails: with a limit of 3, the fourth charge returns false and stops the
// run.
bool ZS_Spend(ZSLimit What, VrennPtr Source, const std::string& Cmd) {
  if (g_budget.stopped) return false;
  bool over = false;
  switch (What) {
    case ZSLimit::Words:
      ++g_total_words;
      over = ++g_budget.words > ZS_MAX_WORDS;
      break;
    case ZSLimit::Jumps: over = ++g_budget.jumps > ZS_MAX_JUMPS; break;
    case ZSLimit::Macros: over = ++g_budget.macros > ZS_MAX_MACROS; break;
    // Nesting and value depth are levels, not totals: their counters are kept elsewhere and only
    // compared here, so coming back out frees the room again.
    case ZSLimit::Nesting: over = NestLevel_Of_InvokeEvent > ZS_MAX_NESTING; break;
    case ZSLimit::ValueDepth: over = Old_Grabbed_Vrenn_StackLevel > ZS_MAX_VALUE_DEPTH; break;
    case ZSLimit::Reports: over = ++g_budget.reports > ZS_MAX_REPORTS; break;
    case ZSLimit::None: break;
  }
  if (!over) return true;
  // Set before the message goes out, so further charges are refused silently and the stop is
  // reported once.
  g_budget.stopped = true;
  g_budget.last = What;
  // One report for the whole run: what ran out, where, and in which script.
  std::string msg = "ERROR: ZSL run stopped: more than " + BStr(LimitOf(What)) + " " +
                    ZS_LimitName(What) + ". " + Make_ErrorMessage_ZSL(Source, Cmd) +
                    Make_ErrorMessage_ZSL_Context2("");
  ErrorMessage_Fork(msg);
  ZS_Say(msg);
  return false;
}

// ---------------------------------------------------------------------------
// Lookups and error lines.

std::string ZS_GetString(VrennPtr Source, const std::string& Key) {
  if (!VrennIsLive(Source)) return "";
  std::string it = SAttValue(Source->SA, Key);
  // A metaterrain vrenn without its own text falls back on the shared one of its kind; the range
  // test keeps S within the basic kinds.
  if (it.empty() && Source->G == VG_METATERRAIN && Source->S >= 1 && Source->S <= NUMBASICMETATERRAIN) {
    it = SAttValue(META_TERRAIN_SCRIPTS(Source->S), Key);
  }
  return it;
}

std::string Make_ErrorMessage_ZSL(VrennPtr Source, const std::string& Cmd) {
  std::string msg = "In \"" + VrennName(Source) + "\", ";
  if (!Cmd.empty()) msg += "ZSL:\"" + Cmd + "\", ";
  return msg;
}

std::string Make_ErrorMessage_ZSL_Context1(const std::string& Event) {
  std::string msg = Debug_Cmd_Org2.empty() ? "CONTEXT: " : "SUB-CONTEXT: ";
  if (!Event.empty()) msg += "\"" + Event + "\" ";
  return msg;
}

std::string Make_ErrorMessage_ZSL_Context2(const std::string& /*Event*/) {
  return "in <" + (Debug_Cmd_Org2.empty() ? Debug_Cmd_Org : Debug_Cmd_Org2) + ">";
}

std::string Make_ErrorMessage_ZSL_Context3(const std::string& /*Event*/) {
  return Debug_Cmd_Org3.empty() ? std::string(".") : " as <" + Debug_Cmd_Org3 + ">.";
}

void ZS_ReportContext(const std::string& Event) {
  const std::string lines[3] = {Make_ErrorMessage_ZSL_Context1(Event), Make_ErrorMessage_ZSL_Context2(Event),
                                Make_ErrorMessage_ZSL_Context3(Event)};
  for (const std::string& l : lines) {
    ZS_Say(l);
    if (Build_Debug) ErrorMessage_Fork(l);
  }
}

namespace {
void ReportUnknownWord(VrennPtr Source, const std::string& Cmd, const std::string& Event) {
  if (!ZS_Spend(ZSLimit::Reports, Source, Cmd)) return;
  std::string first = "ERROR: Unknown ZSL command. " + Make_ErrorMessage_ZSL(Source, Cmd);
  ZS_Say(first);
  if (Build_Debug) ErrorMessage_Fork(first);
  ZS_ReportContext(Event);
}

// The debug configuration's traces of the grabbed vrenn and the dynamic
// encounter at the start and end of a run; they change nothing.
void TraceState(const char* where) {
  if (!Build_Debug) return;
  if (Debug_Grabbed_Vrenn) {
    ErrorMessage_Fork(std::string("DEBUG_GRABBED_VRENN: InvokeEvent() ") + where + ": " +
                      (Grabbed_Vrenn ? "\"" + VrennName(Grabbed_Vrenn, true) + "\"" : std::string("nil")));
  }
  if (Debug_Script_DynamicEncounter) {
    ErrorMessage_Fork(std::string("DEBUG_SCRIPT_DYNAMICENCOUNTER: InvokeEvent() ") + where + ": " +
                      (SCRIPT_DynamicEncounter ? "V=" + BStr(SCRIPT_DynamicEncounter->V) : std::string("nil")));
  }
}

void TraceWord(VrennPtr Source, const std::string& Cmd, const std::string& Event) {
  ErrorMessage_Fork("TRACE: " + Make_ErrorMessage_ZSL(Source, Cmd));
  ErrorMessage_Fork(Make_ErrorMessage_ZSL_Context1(Event));
  ErrorMessage_Fork(Make_ErrorMessage_ZSL_Context2(Event));
  ErrorMessage_Fork(Make_ErrorMessage_ZSL_Context3(Event));
}
}  // namespace

// ---------------------------------------------------------------------------
// Exits, macros and conditions.

void ZS_SetExit(GameBoardPtr GB, int32_t RC) {
  // The first exit wins: once QuitTheGame is set, later codes are ignored.
  if (GB == nullptr || GB->QuitTheGame) return;
  GB->QuitTheGame = true;
  // Scene numbers are 16-bit; a code beyond them is held at the end of the
  // range (and said so in the log) rather than wrapped to another scene.
  if (RC != kinds::Sat16(RC)) ErrorMessage_Fork("WARNING: ZS_SetExit(): return code " + BStr(RC) + " held to 16 bits.");
  GB->ReturnCode = kinds::Sat16(RC);
  if (GB->Scene != nullptr) Script_Gate_To_Seek = GB->Scene->S;
}

namespace {
// The standard value words that take arguments, with their counts.
struct StdFun {
  const char* name;
  int params;
};
constexpr StdFun kStdFun[] = {
    {"-", 1},       {"GNATT", 2},  {"GSTAT", 1},  {"FACMEM", 1},   {"FACSCENE", 1},
    {"SKROLL", 1},  {"THREAT", 2}, {"REWARD", 2}, {"ESCENE", 1},   {"RANGE", 2},
    {"FXPNEEDED", 1}, {"WMTHREAT", 1}, {"*", 2},  {"MAPTILE", 2},  {"PCSKILLVAL", 1},
};

// One argument of a macro call: the next word and, for a value word that
// takes arguments, those arguments as well. Each call either consumes a
// word or finds the script empty, so the recursion ends with the script.
std::string GetSwapText(std::string& Event) {
  std::string w = ExtractWord(Event);
  if (w.empty()) return w;
  // A leading minus is looked past to find the word's parameter count, but a lone "-" stays
  // itself, since the table lists it with one argument.
  std::string key = w.size() > 1 && w[0] == '-' ? w.substr(1) : w;
  int n = NeededParameters(key);
  // For example, "GNATT 3 7 SAY" yields "GNATT 3 7" and leaves "SAY"; an argument that is itself a
  // value word pulls in its own by recursion.
  for (int i = 0; i < n; ++i) w += " " + GetSwapText(Event);
  return w;
}
}  // namespace

int NeededParameters(const std::string& Word) {
  std::string w = UpCase(Word);
  for (const StdFun& f : kStdFun)
    if (w == f.name) return f.params;
  if (w.empty()) return 0;
  // Standard words win over value macros. A macro takes as many arguments as it has question
  // marks, so "GNATT ? ?" needs 2.
  std::string mac = SAttValue(Value_Macros, w);
  int n = 0;
  for (char c : mac)
    if (c == '?') ++n;
  return n;
}

// Expands a macro into the front of the script. A "?" takes the next argument out of Event and a
// "!" repeats the last one taken: "A ? B !" before "5 C" becomes "A 5 B 5 C". A "!" ahead of the
// first "?" adds no word.
void InitiateMacro(std::string& Event, const std::string& ProtoMacro) {
  std::string rest = ProtoMacro;
  std::string last;
  std::string result;
  while (true) {
    DeleteWhiteSpace(rest);
    if (rest.empty()) break;
    std::string before = rest;
    std::string w = ExtractWord(rest);
    if (w.empty() && rest == before) break;  // nothing consumed: stop rather than spin
    if (w == "?") {
      w = GetSwapText(Event);
      last = w;
    } else if (w == "!") {
      w = last;
    }
    result += " " + w;
    if (result.size() > 2 * SHORT_STRING_MAX) break;  // the cut below keeps 255 anyway
  }
  Event = CutShortString(result + " " + Event);
}

// For a condition that held: an ELSE and its label are dropped, and any other word goes back in
// front, so "ELSE L1 X" leaves "X" while "X Y" stays "X Y".
void IfSuccess(std::string& Event) {
  std::string w = ExtractWord(Event);
  if (UpCase(w) == "ELSE") {
    ExtractWord(Event);
  } else if (!w.empty()) {
    Event = CutShortString(w + " " + Event);
  }
}

// For a condition that failed: without an ELSE the script ends here; with one, the remaining text
// is replaced by the script stored under the label in Source. The jump is charged, so two labels
// that jump to each other end at the jump limit.
void IfFailure(std::string& Event, VrennPtr Source) {
  std::string w = ExtractWord(Event);
  if (UpCase(w) != "ELSE") {
    Event.clear();
    return;
  }
  std::string label = ExtractWord(Event);
  if (!ZS_Spend(ZSLimit::Jumps, Source, "ELSE " + label)) {
    Event.clear();
    return;
  }
  Event = ZS_GetString(Source, label);
  Debug_Cmd_Org2 = Event;
}

// ---------------------------------------------------------------------------
// The interpreter.

void InvokeEvent(std::string Event, GameBoardPtr GB, VrennPtr Source, std::string& Trigger) {
  // Opened before the first charge, because entering at depth 0 clears a stop left by an earlier
  // run; otherwise that stop would refuse this run too.
  ZSBudgetScope scope;
  ++NestLevel_Of_InvokeEvent;
  Event = CutShortString(Event);
  Debug_Cmd_Org = Event;
  Debug_Cmd_Org2.clear();
  Debug_Cmd_Org3.clear();
  ScriptRun run{Event, GB, Source, Trigger, ""};
  // Too deep a nesting empties the script rather than returning, so the closing steps below still
  // run and lower the level again.
  if (!ZS_Spend(ZSLimit::Nesting, Source, "")) Event.clear();
  TraceState("start");

  while (!Event.empty()) {
    if (ZS_RunStopped()) {
      Event.clear();
      break;
    }
    // Kept to tell an empty word that consumed something, which is skipped below, from one that
    // consumed nothing, which would loop without end.
    std::string before_len_guard = Event;
    std::string cmd = UpCase(ExtractWord(Event));
    if (cmd.empty() && Event == before_len_guard) {
      Event.clear();  // a word that cannot be cut: nothing more can run
      break;
    }
    if (!ZS_Spend(ZSLimit::Words, run.Source, cmd)) break;
    if (Build_Debug && Debug_TraceMacro && !cmd.empty()) TraceWord(run.Source, cmd, Event);

    // Macros come first, so a macro hides a grab word or command of the same name.
    std::string mac = cmd.empty() ? std::string() : SAttValue(SCRIPT_Macros, cmd);
    if (!mac.empty()) {
      if (!ZS_Spend(ZSLimit::Macros, run.Source, cmd)) break;
      // The expansion goes back into Event and is read again from its start, so macros may use
      // macros; one that names itself ends at the macro limit.
      InitiateMacro(Event, mac);
      Debug_Cmd_Org3 = Event;
      continue;
    }
    if (cmd.empty()) continue;
    if (Attempt_Vrenn_Grab(cmd, Event, GB, run.Source)) continue;
    if (ScriptCommandProc proc = FindScriptCommand(cmd)) {
      run.Cmd = cmd;
      proc(run);
      continue;
    }
    // Only the word itself is dropped; its arguments, if it had any, are read next as words of
    // their own.
    ReportUnknownWord(run.Source, cmd, Event);
  }

  if (SCRIPT_DynamicEncounter != nullptr && SCRIPT_DynamicEncounter->V > 0) CheckMechaEquipped(GB);
  TraceState("end");
  // Breaks out of the loop arrive here too, so the level is lowered after a stopped run as well.
  --NestLevel_Of_InvokeEvent;
  // A nested run must leave these two alone, as the outer run still resolves the plot or story of
  // a disposed part through them.
  if (NestLevel_Of_InvokeEvent <= 0) {
    NestLevel_Of_InvokeEvent = 0;
    Current_PlotMaster = nullptr;
    Current_StoryMaster = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Control-flow commands.

namespace {
void ProcessExit(ScriptRun& R) {
  int32_t rc = ScriptValue(R.Event, R.GB, R.Source);
  ZS_SetExit(R.GB, rc);
}

void ProcessReturn(ScriptRun& R) {
  if (R.GB == nullptr) return;
  VrennPtr scene = R.GB->Scene;
  if (!VrennIsLive(scene) || !IsInvCom(scene)) return;
  // A code in S is used once and then zeroed. The exit goes first because ZS_SetExit also copies
  // the scene's S into Script_Gate_To_Seek.
  if (scene->S != 0) {
    ZS_SetExit(R.GB, scene->S);
    scene->S = 0;
  } else if (!R.GB->QuitTheGame) {
    ZS_SetExit(R.GB, 0);
  }
}

// Replaces the rest of the script by the text stored under the label; nothing returns to the words
// after it. A dead source, a missing label or one without text ends the run.
void ProcessGoto(ScriptRun& R) {
  std::string label = ExtractWord(R.Event);
  if (!VrennIsLive(R.Source) || label.empty()) {
    R.Event.clear();
    return;
  }
  if (!ZS_Spend(ZSLimit::Jumps, R.Source, "GOTO " + label)) {
    R.Event.clear();
    return;
  }
  R.Event = ZS_GetString(R.Source, label);
  Debug_Cmd_Org2 = R.Event;
}

// BLOCK and ACCEPT change the trigger and leave the script text alone, so the words after them
// still run.
void ProcessBlock(ScriptRun& R) { R.Trigger.clear(); }
void ProcessAccept(ScriptRun& R) { R.Trigger = "ACCEPT"; }
}  // namespace

void RegisterControlCommands() {
  RegisterScriptCommand("EXIT", &ProcessExit);
  RegisterScriptCommand("RETURN", &ProcessReturn);
  RegisterScriptCommand("BLOCK", &ProcessBlock);
  RegisterScriptCommand("ACCEPT", &ProcessAccept);
  RegisterScriptCommand("GOTO", &ProcessGoto);
}

// ---------------------------------------------------------------------------
// File names from scripts.

// A script names files inside the directory it gives, as the player's file
// names are kept: one plain component.
bool ZS_IsPlainFileName(const std::string& Name) { return plat::IsPlainFileName(Name); }

// ---------------------------------------------------------------------------
// Dynamic encounters.

void Dispose_Script_DynamicEncounter() {
  // The global is cleared before the disposal, so it does not point to a vrenn being freed.
  VrennPtr it = SCRIPT_DynamicEncounter;
  SCRIPT_DynamicEncounter = nullptr;
  DisposeVrenn(it);
}

void CheckMechaEquipped(GameBoardPtr GB) {
  if (GB == nullptr) return;
  VrennPtr pc = VG_LocatePC(GB);
  if (pc == nullptr || pc->G == VG_MECHA) return;
  // The prompt appears only for a PC who is not a mecha, has none found on the board, and when
  // there are PC mecha to choose from.
  if (FindPilotsMecha(GB->Meks, pc) != nullptr || NumPCMeks(GB) == 0) return;
  GameMsg(MsgString("ZORVASCRIPT_CheckMechaEquipped"), ZONE_USAGEPROMPT, InfoGreen);
  if (g_hooks.SelectMechaForPC) g_hooks.SelectMechaForPC(GB, pc);
}

// ---------------------------------------------------------------------------
// Start-up.

void InitZorvaScript() {
  UnitStartLine("zorvascript.pp");
  Debug_Cmd_Org.clear();
  Debug_Cmd_Org2.clear();
  Debug_Cmd_Org3.clear();
  for (int i = 0; i <= OLD_GRABBED_VRENN_TOP; ++i) {
    Old_Grabbed_Vrenn[i] = nullptr;
    Attach_SmartPointer("Old_Grabbed_Vrenn[" + std::to_string(i) + "]: VrennPtr", &Old_Grabbed_Vrenn[i]);
  }
  Old_Grabbed_Vrenn_StackLevel = 0;
  // The two arrays are matched by position, so a new entry must go to the same place in both.
  SmartPointer<Vrenn>* vrenns[] = {&SCRIPT_DynamicEncounter, &I_PC, &I_NPC, &I_NPC_Org, &Grabbed_Vrenn,
                                   &Current_PlotMaster, &Current_StoryMaster, &Lancemate_Tactics_Persona};
  const char* names[] = {"SCRIPT_DynamicEncounter: VrennPtr", "I_PC: VrennPtr", "I_NPC: VrennPtr",
                         "I_NPC_Org: VrennPtr", "Grabbed_Vrenn: VrennPtr", "Current_PlotMaster: VrennPtr",
                         "Current_StoryMaster: VrennPtr", "Lancemate_Tactics_Persona: VrennPtr"};
  for (std::size_t i = 0; i < std::size(vrenns); ++i) {
    *vrenns[i] = nullptr;
    Attach_SmartPointer(names[i], vrenns[i]);
  }
  IntMenu = nullptr;
  Attach_SmartPointer("IntMenu: RPGMenuPtr", &IntMenu);
  I_Rumors = nullptr;
  Attach_SmartPointer("I_Rumors: SAttPtr", &I_Rumors);
  NestLevel_Of_InvokeEvent = 0;
  Require_GFCombatDisplay = true;
  SCRIPT_Macros = LoadStringList(SCRIPT_MACRO_FILE);
  Value_Macros = LoadStringList(VALUE_MACRO_FILE);
  Attach_SmartPointer("SCRIPT_Macros: SAttPtr", &SCRIPT_Macros);
  Attach_SmartPointer("Value_Macros: SAttPtr", &Value_Macros);
  // Must come after the loop above, which sets this pointer to nil.
  Lancemate_Tactics_Persona = LoadFile(LANCEMATE_TACTICS_FILE, DATA_DIRECTORY);
  // Emptied first so that starting a second time does not meet its own words as duplicates.
  ClearScriptCommands();
  for (const ScriptCommandFamily& f : ScriptCommandFamilies()) f.Register();
}

void DoneZorvaScript() {
  UnitDoneLine("zorvascript.pp");
  Dispose_Script_DynamicEncounter();
  DisposeSAtt(SCRIPT_Macros.Var());
  DisposeSAtt(Value_Macros.Var());
  {
    VrennPtr p = Lancemate_Tactics_Persona;
    Lancemate_Tactics_Persona = nullptr;
    DisposeVrenn(p);
  }
  ClearScriptCommands();
  ClearScriptHooks();
}
