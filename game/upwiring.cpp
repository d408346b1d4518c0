#include "game/upwiring.h"

#include "core/model/upcalls.h"
#include "frontend/frontend.h"
#include "frontend/upcalls.h"
#include "rules/upcalls.h"
#include "script/upcalls.h"
#include "world/mapgen/randmaps.h"
#include "world/upcalls.h"

void InitUpwiring() {
  // Load errors of the content lists, and the reports of ambiguous part
  // searches, go to the dialog of the program's front-end as well as to
  // the log.
  ModelUp().DialogMsg = &DialogMsg;
  // The title screen stands on a generated city map.
  FrontendUp().OpeningMap = &RandomMap;
}

void DoneUpwiring() {
  ModelUp() = ModelUpcalls{};
  RulesUp() = RulesUpcalls{};
  FrontendUp() = FrontendUpcalls{};
  WorldUp() = WorldUpcalls{};
  ScriptUp() = ScriptUpcalls{};
}
