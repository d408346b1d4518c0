// Output commands: messages to the player.
#include "core/base/texutil.h"
#include "frontend/frontend.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscommands.h"
#include "script/engine/zshooks.h"
#include "script/engine/zsmenus.h"
#include "script/engine/zsmessage.h"
#include "script/engine/zsvalue.h"

namespace {

// Message n of the source, with the conversation NPC's phrases.
std::string ScriptText(ScriptRun& R, int32_t n) {
  return ZS_ChatFormat(GetTheMessage("msg", n, R.GB, R.Source), I_NPC);
}

void ProcessPrint(ScriptRun& R) {
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  std::string msg = ScriptText(R, n);
  if (!msg.empty()) ZS_Say(msg);
}

void SelectMechaForPC(GameBoardPtr GB, VrennPtr PC) {
  if (GB != nullptr) MechaSelectionMenu(GB, GB->Meks, PC, ZONE_USAGEMENU);
}

}  // namespace

void RegisterOutputCommands() {
  InitScriptMenus();
  ScriptHooks hooks;
  hooks.SelectMechaForPC = &SelectMechaForPC;
  SetScriptHooks(hooks);
  RegisterScriptCommand("PRINT", &ProcessPrint);
}
