// The body shared by the three programs: start the units of the program's
// list, play, and finalise them in reverse.
#pragma once

#include <initializer_list>
#include <span>

#include "core/base/program.h"
#include "core/base/startup.h"

// Starts the lists of units one after the other, each in its order, runs
// `play` (nullptr: nothing) and finalises every started unit in reverse.
int RunProgram(ProgramKind kind, std::initializer_list<std::span<const UnitEntry>> lists,
               void (*play)() = nullptr);
