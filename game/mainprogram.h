// The body shared by the three programs: start the units of the program's
// list, play, and finalise them in reverse.
#pragma once

#include <cstddef>

#include "core/base/program.h"
#include "core/base/startup.h"

// `play` runs between start-up and finalisation (nullptr: nothing).
int RunProgram(ProgramKind kind, const UnitEntry* units, std::size_t count,
               void (*play)() = nullptr);
