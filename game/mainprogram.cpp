/*
 * Runs one program from start to finish: units start before play and stop after it, and the result
 * is 0 once play returns.
 */
#include "game/mainprogram.h"

#include "core/base/errmsg.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"

int RunProgram(ProgramKind kind, std::initializer_list<std::span<const UnitEntry>> lists,
               void (*play)()) {
  // Set before any unit starts, so start-up code already finds the right kind.
  Program_Kind = kind;
  ResetUI4QMDefaults();  // the key map's defaults depend on the program
  for (std::span<const UnitEntry> units : lists) StartUnits(units.data(), units.size());
  ErrorMessage_Fork("NOTICE: Quellmark Zorva " + Version_All);
  if (play) play();
  StopUnits();
  return 0;
}
