#include "game/upwiring.h"

#include "core/model/upcalls.h"
#include "frontend/frontend.h"
#include "frontend/upcalls.h"
#include "rules/upcalls.h"
#include "game/inventory/appearance.h"
#include "game/inventory/fieldhq.h"
#include "game/services/services.h"
#include "script/social/chat.h"
#include "script/social/reaction.h"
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
  // The computer players' taunts and lancemates' chatter talk as the
  // conversations do.
  WorldUp().FormatChatStringByGender = &FormatChatStringByGender;
  WorldUp().IsSexy = &IsSexy;
  WorldUp().CreateRumorList = &CreateRumorList;
  // The conversation commands SHOP, SCHOOL and EXPRESSDELIVERY.
  ScriptUp().OpenShop = &OpenShop;
  ScriptUp().OpenSchool = &OpenSchool;
  ScriptUp().ExpressDelivery = &ExpressDelivery;
  // The conversation menu's editing keys (CHEAT_NPC_EDIT): the portrait
  // chooser and the renaming of the field HQ.
  ScriptUp().SelectPortrait = &SelectPortrait;
  ScriptUp().RenameMecha = &Rename_Mecha;
}

void DoneUpwiring() {
  ModelUp() = ModelUpcalls{};
  RulesUp() = RulesUpcalls{};
  FrontendUp() = FrontendUpcalls{};
  WorldUp() = WorldUpcalls{};
  ScriptUp() = ScriptUpcalls{};
}
