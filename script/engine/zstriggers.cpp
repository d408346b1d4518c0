#include "script/engine/zstriggers.h"

#include "core/base/errmsg.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zshooks.h"

namespace {

bool TakesPart(const Vrenn* p) {
  return p->G == VG_PLOT || p->G == VG_FACTION || p->G == VG_STORY || p->G == VG_ADVENTURE;
}
bool PassesDown(const Vrenn* p) { return p->G == VG_FACTION || p->G == VG_STORY || p->G == VG_ADVENTURE; }

// Set when a call stopped with triggers still queued; the report is made
// once until the queue has been emptied again.
bool g_passes_reported = false;

void HandleOne(std::string& T, GameBoardPtr GB) {
  if (!T.empty() && T[0] == '!') {
    std::string rest = T;
    std::string w = UpCase(ExtractWord(rest));
    if (w == "!TALK") {
      int32_t cid = ExtractValue(rest);
      if (cid != 0 && GetScriptHooks().ForceInteract != nullptr) GetScriptHooks().ForceInteract(GB, cid);
    }
    T.clear();
    return;
  }
  if (T.empty() || GB->Scene == nullptr) return;
  if (GB->Scene->Parent != nullptr) CheckTriggerAlongPath(T, GB, FindRoot(GB->Scene), false);
  if (!T.empty() && GB->Scene != nullptr) TriggerVrennScript(GB, GB->Scene, T);
}

}  // namespace

bool TriggerVrennScript(GameBoardPtr GB, VrennPtr Source, std::string& T) {
  if (!VrennIsLive(Source) || T.empty()) return false;
  std::string script = ZS_GetString(Source, T);
  if (script.empty()) return false;
  InvokeEvent(script, GB, Source, T);
  return true;
}

bool CheckTriggerAlongPath(std::string& T, GameBoardPtr GB, VrennPtr Plot, bool CheckAll) {
  bool ran = false;
  VrennPtr p = Plot;
  while (p != nullptr && !T.empty()) {
    VrennPtr next = p->Next;
    if (VrennIsLive(p) && (CheckAll || TakesPart(p))) {
      if (PassesDown(p) && CheckTriggerAlongPath(T, GB, p->InvCom, CheckAll)) ran = true;
      if (TriggerVrennScript(GB, p, T)) ran = true;
      next = p->Next;  // the script may have changed the list
      if (p->G == VG_ABSOLUTELYNOTHING) {
        Mark_VG_AbsolutelyNothing(p);
        Require_GFCombatDisplay = true;
      }
    }
    p = next;
  }
  return ran;
}

namespace {

// Puts the entries from `rest` on (a tail of the taken list) back in front
// of what was queued meanwhile; the head of the taken list keeps the rest.
void Requeue(GameBoardPtr GB, SAttPtr& list, SAttPtr rest) {
  if (rest == nullptr) return;
  if (rest == list) {
    list = nullptr;
  } else {
    for (SAttPtr prev = list; prev != nullptr; prev = prev->Next) {
      if (prev->Next == rest) {
        prev->Next = nullptr;
        break;
      }
    }
  }
  LastSAtt(rest)->Next = GB->Trig;
  GB->Trig = rest;
}

void CapQueue(GameBoardPtr GB) {
  int n = 0;
  for (SAttPtr t = GB->Trig; t != nullptr; t = t->Next) {
    if (++n == ZS_MAX_QUEUED_TRIGGERS && t->Next != nullptr) {
      std::string msg = "ERROR: HandleTriggers(): more than " + BStr(ZS_MAX_QUEUED_TRIGGERS) +
                        " triggers queued; the newest are dropped (first dropped: \"" + t->Next->Info + "\").";
      ErrorMessage_Fork(msg);
      ZS_Say(msg);
      DisposeSAtt(t->Next);
      return;
    }
  }
}

}  // namespace

void HandleTriggers(GameBoardPtr GB) {
  IntMenu = nullptr;
  if (GB == nullptr || GB->Scene == nullptr) return;
  ZSBudgetScope budget;  // one budget for every script this call runs
  int passes = 0;
  bool cut = false;
  while (GB->Trig != nullptr && !cut) {
    if (passes >= ZS_MAX_TRIGGER_PASSES) {
      if (!g_passes_reported) {
        std::string msg = "ERROR: HandleTriggers(): triggers still queued after " + BStr(ZS_MAX_TRIGGER_PASSES) +
                          " passes (first: \"" + GB->Trig->Info + "\"); they wait for the next call.";
        ErrorMessage_Fork(msg);
        ZS_Say(msg);
        g_passes_reported = true;
      }
      CapQueue(GB);
      return;
    }
    ++passes;
    SAttPtr list = GB->Trig;
    GB->Trig = nullptr;
    for (SAttPtr t = list; t != nullptr; t = t->Next) {
      // A script took the scene away, or the call's budget is spent: what
      // was not offered yet waits in front of what was queued meanwhile.
      if (GB->Scene == nullptr || ZS_RunStopped() || !ZS_Spend(ZSLimit::Words, GB->Scene, t->Info)) {
        Requeue(GB, list, t);
        cut = true;
        break;
      }
      std::string T = t->Info;
      HandleOne(T, GB);
    }
    DisposeSAtt(list);
  }
  if (GB->Trig == nullptr) g_passes_reported = false;
  CapQueue(GB);
}
