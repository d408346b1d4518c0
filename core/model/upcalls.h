// What the vrenn model and the rules below the front-ends ask of the
// layers above them. The one need today: showing the player a message
// (a content file that failed to load, an ambiguous search in a tree) in
// the front-end's dialog, besides the log line the caller writes itself.
// The program's start-up list fills the table (game/upwiring.cpp); a test
// fills what it needs under an UpcallGuard. Unset, the log line alone is
// there (and one line saying the entry is not wired, the first time).
#pragma once

#include <string>

#include "core/base/upcall.h"

struct ModelUpcalls {
  // The front-end's DialogMsg.
  Upcall<void(const std::string& msg)> DialogMsg{"DialogMsg"};
};

// The one table of the model (constant-initialised, so no start-up order
// is involved).
inline ModelUpcalls& ModelUp() {
  static ModelUpcalls table;
  return table;
}
