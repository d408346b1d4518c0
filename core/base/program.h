// Which program and which configuration this process is. The core is
// compiled once for all three programs; the few places where they behave
// differently ask here.
#pragma once

enum class ProgramKind { Graphical, TextWindow, Console };

// Set by each program's main() before start-up; tests may set it too.
extern ProgramKind Program_Kind;

// True in the debug configuration (debug.log, unit lines, trace lines and
// the DEBUG_ options). Fixed by the build; tests may change it to check the
// other configurations' behaviour.
extern bool Build_Debug;

inline bool IsWindowedProgram() { return Program_Kind != ProgramKind::Console; }
