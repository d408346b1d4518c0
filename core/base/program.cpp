/*
 * Defines the process-wide program kind, Console until changed, and the debug flag, whose initial
 * value follows ZORVA_DEBUG.
 */
#include "core/base/program.h"

ProgramKind Program_Kind = ProgramKind::Console;

#ifdef ZORVA_DEBUG
bool Build_Debug = true;
#else
bool Build_Debug = false;
#endif
