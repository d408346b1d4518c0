// The table of command words. Each family of script commands lives in a
// file of its own and fills this table from its registration routine, which
// the family list (zsfamilies.cpp) calls at the interpreter's start-up; the
// interpreter looks every word up here after the macros and the grab words.
//
// A handler cuts its own arguments off the front of Run.Event (values with
// ScriptValue, words with ExtractWord, labels with ExtractWord and then
// ZS_GetString on Run.Source) and may replace or empty Run.Event (jumps,
// conditions: IfSuccess / IfFailure). A command that cannot do its work
// still consumes every argument it declares and takes its failure branch,
// so the rest of the script stays in step. Lines for the console go through
// ZS_Say; a file named by a script must pass ZS_IsPlainFileName. A handler
// that runs further scripts (InvokeEvent, ConditionAccepted, triggers)
// shares the run's budget and needs no limit of its own; a loop of its own
// that a script drives is bounded by the script's values, which are held to
// 32 bits, so it caps its count itself.
#pragma once

#include <string>
#include <vector>

#include "core/model/vrenns.h"
#include "rules/locale.h"

struct ScriptRun {
  std::string& Event;      // the rest of the script
  GameBoardPtr GB;         // may be nil
  VrennPtr Source;         // the run's own copy: nil once the source was disposed
  std::string& Trigger;    // the trigger of the run; BLOCK, ACCEPT change it
  std::string Cmd;         // the command word, upper-cased
};

using ScriptCommandProc = void (*)(ScriptRun& Run);

// Adds a word (compared upper-cased). False, with a log line, when the word
// is empty or already in the table: the first registration stands.
bool RegisterScriptCommand(const std::string& Word, ScriptCommandProc Proc);

// The handler of a word (upper-cased by the caller); nil when none.
ScriptCommandProc FindScriptCommand(const std::string& Word);

// The words in the order they were registered.
std::vector<std::string> ScriptCommandWords();

// Empties the table (start-up fills it again).
void ClearScriptCommands();

// One family of commands: its name and its registration routine.
struct ScriptCommandFamily {
  const char* Name;
  void (*Register)();
};

// The families the interpreter registers at start-up, in the order of the
// list in zsfamilies.cpp.
std::vector<ScriptCommandFamily> ScriptCommandFamilies();

// Registration routines of the families (one per file).
void RegisterControlCommands();    // zorvascript.cpp: EXIT RETURN BLOCK ACCEPT GOTO
void RegisterOutputCommands();     // zs_output.cpp
void RegisterConditionCommands();  // zs_conditions.cpp
void RegisterAttributeCommands();  // zs_attributes.cpp
void RegisterExperienceCommands(); // zs_experience.cpp
void RegisterBoardCommands();      // zs_board.cpp
void RegisterStoryCommands();      // script/story/zs_story.cpp
void RegisterDynamicCommands();    // script/story/zs_dynamic.cpp
void RegisterConversationCommands();  // script/social/conversation.cpp
