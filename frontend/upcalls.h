// What the front-ends ask of the layers above them (the map generator, the
// game). A front-end calls these entries, never the routines themselves;
// the program's start-up list fills them (game/upwiring.cpp), and a test
// fills the ones it needs under an UpcallGuard. An entry left unset logs
// one line the first time and gives nil or nothing.
#pragma once

#include "core/base/upcall.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

struct FrontendUpcalls {
  // The title screen's map, generated for a fresh scene of the city
  // style; nil leaves the title mecha on open ground.
  Upcall<GameBoardPtr(VrennPtr Scene)> OpeningMap{"OpeningMap"};
};

// The one table of the front-ends (constant-initialised, so no start-up
// order is involved).
inline FrontendUpcalls& FrontendUp() {
  static FrontendUpcalls table;
  return table;
}
