#include "game/mainprogram.h"

#include "core/base/errmsg.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"

int RunProgram(ProgramKind kind, const UnitEntry* units, std::size_t count, void (*play)()) {
  Program_Kind = kind;
  ResetUI4QMDefaults();  // the key map's defaults depend on the program
  StartUnits(units, count);
  ErrorMessage_Fork("NOTICE: Quellmark Zorva " + Version_All);
  if (play) play();
  StopUnits();
  return 0;
}
