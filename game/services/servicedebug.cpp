// A testing aid behind the debug keys: the typed script line can open a
// shop without a conversation, so the shop, its wares and its services can
// be tried on any board before the adventure leads to a shopkeeper.
//
//   DEBUGSHOP <credits> <ware string>      e.g.  DEBUGSHOP 5000 4 5 MECHA
//
// The customer is the player's acting character (the pilot of the acting
// mecha) and gets the credits given; the shopkeeper is a stand-in made for
// the visit and freed after it. Without the debug keys the word does
// nothing, so no content can use it in play.
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "game/player/pcaction.h"
#include "game/services/services.h"
#include "rules/ability.h"
#include "rules/qmchars.h"
#include "script/engine/zscommands.h"
#include "script/engine/zsvalue.h"

namespace {

void ProcessDebugShop(ScriptRun& R) {
  const int32_t credits = ScriptValue(R.Event, R.GB, R.Source);
  const std::string stuff = R.Event;
  R.Event.clear();
  if (!Cheat_DebugKeys || R.GB == nullptr || !VrennIsLive(PCACTIONRD_PC)) return;
  VrennPtr pc = LocatePilot(PCACTIONRD_PC);
  if (pc == nullptr) pc = PCACTIONRD_PC;
  if (credits > 0) AddCredits(pc, credits);
  VrennPtr npc = RandomSoldier(80, 5);
  SetSAtt(npc->SA, "NAME <Quartermaster Ebb>");
  SetNAtt(npc->NA, NAG_SKILL, SKILL_SHOPPING, 8);
  SetNAtt(npc->NA, NAG_SKILL, SKILL_MECHAREPAIR, 5);
  SetNAtt(npc->NA, NAG_SKILL, SKILL_GENERALREPAIR, 5);
  SetNAtt(npc->NA, NAG_SKILL, SKILL_MEDICINE, 5);
  SetChatMessage("");
  SetChatReact(0);
  SetChatEndurance(100);
  SetupInteractDisplay(TeamColor(R.GB, npc));
  DisplayInteractStatus(R.GB, npc, 0, 100);
  OpenShop(R.GB, pc, npc, stuff);
  DisposeVrenn(npc);
  GFCombatDisplay(R.GB);
}

}  // namespace

void InitServiceDebug() { RegisterScriptCommand("DEBUGSHOP", &ProcessDebugShop); }
void DoneServiceDebug() {}
