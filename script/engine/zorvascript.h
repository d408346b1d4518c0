// The ZSL script interpreter: scripts are string attributes of vrenns,
// stored under an event label, and run word by word by InvokeEvent.
//
// A script is data that content writers and players write, so no script
// may stop the game. Every run of the interpreter spends from one budget
// (the outermost InvokeEvent opens it, nested runs share it): command
// words, jumps, macro expansions, nesting depth and value depth are all
// counted, and a run that overspends stops with one report naming what ran
// out. The rest of the game goes on.
//
// Nested runs do not save Grabbed_Vrenn: a command that runs another script
// (a condition, a conversation, a trigger) sees afterwards whatever the
// inner run grabbed. Only the value evaluator keeps grabs local, on its own
// stack (Old_Grabbed_Vrenn).
//
// Command words live in one table that each family of commands fills at
// start-up (script/engine/zscommands.h); the interpreter itself only knows
// the control-flow words.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "frontend/common/rpgmenu.h"
#include "rules/locale.h"

// ---------------------------------------------------------------------------
// Interpreter state.

extern int16_t NestLevel_Of_InvokeEvent;
extern std::string Debug_Cmd_Org;   // the script the outermost run started with
extern std::string Debug_Cmd_Org2;  // what the last jump continued with
extern std::string Debug_Cmd_Org3;  // the script after the last macro expansion

extern SmartPointer<Vrenn> Grabbed_Vrenn;
extern SmartPointer<Vrenn> Current_PlotMaster;
extern SmartPointer<Vrenn> Current_StoryMaster;
extern SmartPointer<Vrenn> SCRIPT_DynamicEncounter;
extern SmartPointer<Vrenn> Lancemate_Tactics_Persona;
extern bool Require_GFCombatDisplay;

extern SmartPointer<SAtt> SCRIPT_Macros;
extern SmartPointer<SAtt> Value_Macros;

inline constexpr int OLD_GRABBED_VRENN_TOP = 512;
extern SmartPointer<Vrenn> Old_Grabbed_Vrenn[OLD_GRABBED_VRENN_TOP + 1];
extern int16_t Old_Grabbed_Vrenn_StackLevel;

// The open conversation (nil IntMenu: none).
extern SmartPointer<RPGMenu> IntMenu;
extern SmartPointer<Vrenn> I_PC;
extern SmartPointer<Vrenn> I_NPC;
extern SmartPointer<Vrenn> I_NPC_Org;
extern SmartPointer<SAtt> I_Rumors;
extern int16_t I_Endurance;

inline constexpr const char* LANCEMATE_TACTICS_FILE = "lmtactics.txt";

// ---------------------------------------------------------------------------
// Running scripts.

// Runs Event (taken by value) with the board (may be nil), the vrenn that
// holds the script (may be nil) and the trigger that caused the run, which
// BLOCK, ACCEPT and others may change. Re-entrant.
void InvokeEvent(std::string Event, GameBoardPtr GB, VrennPtr Source, std::string& Trigger);

// The script or text stored under Key on Source (labels case-insensitive),
// with the standard scripts of meta-terrain 1..14 as fallback; empty for a
// nil or marked source.
std::string ZS_GetString(VrennPtr Source, const std::string& Key);

// Ends the scene with return code RC; the first exit of a scene wins.
void ZS_SetExit(GameBoardPtr GB, int32_t RC);

// Puts the expansion of ProtoMacro in front of Event: "?" takes the next
// argument from Event (a whole value expression), "!" repeats the last.
void InitiateMacro(std::string& Event, const std::string& ProtoMacro);

// The number of arguments a value word takes (the standard table, else the
// "?" count of a value macro of that name, else 0).
int NeededParameters(const std::string& Word);

// The two outcomes of a condition command.
void IfSuccess(std::string& Event);
void IfFailure(std::string& Event, VrennPtr Source);

// The lines of a script error report.
std::string Make_ErrorMessage_ZSL(VrennPtr Source, const std::string& Cmd);
std::string Make_ErrorMessage_ZSL_Context1(const std::string& Event);
std::string Make_ErrorMessage_ZSL_Context2(const std::string& Event);
std::string Make_ErrorMessage_ZSL_Context3(const std::string& Event);
// The three context lines to the message console (and the log in the
// debug configuration).
void ZS_ReportContext(const std::string& Event);

// A line for the message console (DialogMsg). Every console line of the
// script engine goes through here, so that a listener (the script tool,
// the tests) sees exactly what the player was shown.
void ZS_Say(const std::string& Msg);
using ZSSayListener = void (*)(const std::string& Msg);
// Sets the listener (nullptr: none); returns the one it replaces.
ZSSayListener SetZSSayListener(ZSSayListener Listener);

// A file name a script may give: one path component, not empty, with no
// "/", "\\", ":", no ".." and no control bytes. Every command that reads
// a file named by a script refuses any other name, so no script reaches
// outside the directory the command reads from.
bool ZS_IsPlainFileName(const std::string& Name);

void Dispose_Script_DynamicEncounter();
void CheckMechaEquipped(GameBoardPtr GB);

// ---------------------------------------------------------------------------
// The run budget.

enum class ZSLimit {
  None,
  Words,        // command and value words of one run
  Jumps,        // GOTO and ELSE jumps of one run
  Macros,       // macro expansions of one run
  Nesting,      // scripts running inside scripts
  ValueDepth,   // values nested inside values
  Reports,      // error reports of one run (unknown words, bad values)
};

inline constexpr int32_t ZS_MAX_WORDS = 20000;
inline constexpr int32_t ZS_MAX_JUMPS = 2000;
inline constexpr int32_t ZS_MAX_MACROS = 4000;
inline constexpr int16_t ZS_MAX_NESTING = 48;
inline constexpr int16_t ZS_MAX_VALUE_DEPTH = 400;
inline constexpr int32_t ZS_MAX_REPORTS = 24;

// Held by every run and every value evaluation; the outermost one opens a
// fresh budget.
struct ZSBudgetScope {
  ZSBudgetScope();
  ~ZSBudgetScope();
  ZSBudgetScope(const ZSBudgetScope&) = delete;
  ZSBudgetScope& operator=(const ZSBudgetScope&) = delete;
};

// Spends one unit of the kind; false (and the run stopped, with its one
// report) when the budget of that kind is used up.
bool ZS_Spend(ZSLimit What, VrennPtr Source, const std::string& Cmd);
// True once the current run has been stopped; every loop of the
// interpreter and the evaluator then unwinds.
bool ZS_RunStopped();
// What stopped the last run (None when it ran to its end).
ZSLimit ZS_LastStop();
std::string ZS_LimitName(ZSLimit What);
// Words spent by every run since start-up (for measuring the interpreter).
int64_t ZS_TotalWords();

void InitZorvaScript();
void DoneZorvaScript();
