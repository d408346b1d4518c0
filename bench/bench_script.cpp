// links: zorva_script zorva_frontend_text
// The interpreter on a trigger-heavy scene: an adventure with 50 plots and
// a board with 50 characters, every one holding scripts for "5MIN" and
// "Start" (conditions, values with grabs and macros, messages). One pass
// queues both triggers and handles them, then offers "5MIN" to every vrenn
// on the board as the props' update does. Reported: words interpreted per
// second ("words" counter, a rate).
#include <benchmark/benchmark.h>

#include <string>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscommands.h"
#include "script/engine/zstriggers.h"
#include "script/engine/zsvalue.h"

namespace {

void Quiet(const std::string&) {}

VrennPtr Holder(int16_t g, int i) {
  VrennPtr v = NewVrenn(nullptr);
  v->G = g;
  SetSAtt(v->SA, "NAME <Holder " + std::to_string(i) + ">");
  SetSAtt(v->SA, "5MIN <IF= V1 0 ELSE tick SETV 1 1 IFG GRABSOURCE GNATT 0 2 3 ELSE tick ADDV 2 1>");
  SetSAtt(v->SA, "tick <IF# COMTIME 0 ELSE done GRABSOURCE IF= GSTAT 1 0 ADDV 2 -1 IFG D6 7 PRINT 1>");
  SetSAtt(v->SA, "Start <IF= V3 0 ELSE done SETV 3 1 PRINT 2>");
  SetSAtt(v->SA, "msg1 <never shown>");
  SetSAtt(v->SA, "msg2 <\\VAL V3 started.>");
  SetSAtt(v->SA, "Cmsg2 <IF= 1 2 ACCEPT>");
  return v;
}

// Until the attribute commands stand in the table, these do their work:
// the grabbed vrenn's numeric attribute (G, S) set to, or moved by, a value.
void StandInSetNAtt(ScriptRun& R, bool add) {
  int32_t g = ScriptValue(R.Event, R.GB, R.Source);
  int32_t s = ScriptValue(R.Event, R.GB, R.Source);
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  if (Grabbed_Vrenn == nullptr) return;
  if (add) {
    AddNAtt(Grabbed_Vrenn->NA, static_cast<int16_t>(g), static_cast<int16_t>(s), v);
  } else {
    SetNAtt(Grabbed_Vrenn->NA, static_cast<int16_t>(g), static_cast<int16_t>(s), v);
  }
}
void StandInGSetNAtt(ScriptRun& R) { StandInSetNAtt(R, false); }
void StandInGAddNAtt(ScriptRun& R) { StandInSetNAtt(R, true); }

void BM_TriggerHeavyScene(benchmark::State& state) {
  SetLogLineProc(&Quiet);
  Debug_MemoryLeak = false;
  // The debug configuration's traces are not the interpreter.
  Debug_TraceMacro = false;
  Debug_Grabbed_Vrenn = false;
  Debug_Script_DynamicEncounter = false;
  InitZorvaScript();
  if (FindScriptCommand("GSETNATT") == nullptr) RegisterScriptCommand("GSETNATT", &StandInGSetNAtt);
  if (FindScriptCommand("GADDNATT") == nullptr) RegisterScriptCommand("GADDNATT", &StandInGAddNAtt);
  // The value and command macros the scripts use.
  StoreSAtt(Value_Macros.Var(), "V <GRABSOURCE GNATT 0 ?>");
  StoreSAtt(SCRIPT_Macros.Var(), "SETV <GRABSOURCE GSETNATT 0 ? ?>");
  StoreSAtt(SCRIPT_Macros.Var(), "ADDV <GRABSOURCE GADDNATT 0 ? ?>");
  VrennPtr adv = NewVrenn(nullptr);
  adv->G = VG_ADVENTURE;
  VrennPtr scene = NewVrenn(adv);
  scene->G = VG_SCENE;
  scene->S = 1;
  InsertSubCom(adv, scene);
  GameBoardPtr gb = NewMap();
  gb->Scene = scene;
  for (int i = 0; i < 50; ++i) InsertInvCom(adv, Holder(VG_PLOT, i));
  for (int i = 0; i < 50; ++i) AppendVrenn(gb->Meks, Holder(VG_CHARACTER, i));
  const int64_t before = ZS_TotalWords();
  for (auto _ : state) {
    gb->ComTime += 300;
    SetTrigger(gb, "5MIN");
    SetTrigger(gb, "Start");
    HandleTriggers(gb);
    std::string t = "5MIN";
    CheckTriggerAlongPath(t, gb, gb->Meks, true);
    DisposeSAtt(Console_History);
  }
  state.counters["words"] =
      benchmark::Counter(static_cast<double>(ZS_TotalWords() - before), benchmark::Counter::kIsRate);
  gb->Scene = nullptr;
  DisposeMap(gb);
  DisposeVrenn(adv);
  DoneZorvaScript();
}
BENCHMARK(BM_TriggerHeavyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
