// links: zorva_script zorva_frontend_text
// Binding plots in a full-sized adventure: 40 scenes of 50 characters each
// (2,000 candidates) and 50 plots already running, each holding a
// character. Every pass binds one plot of five elements (a scene, three
// characters, one of them in that scene, and a faction) and takes it out
// again. Each character element walks every candidate once, and each
// candidate's descriptor asks whether a plot holds it, so the cost grows
// with characters times plots. Reported: plots bound per
// second ("plots" counter, a rate) for 10 and 50 running plots, whose ratio
// shows how much the plots already running weigh.
#include <benchmark/benchmark.h>

#include <string>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrenns.h"
#include "rules/interact.h"
#include "script/engine/zorvascript.h"
#include "script/story/playwright.h"

namespace {

void Quiet(const std::string&) {}

VrennPtr Kind(VrennPtr parent, int16_t g, int16_t s, bool sub) {
  VrennPtr v = NewVrenn(nullptr);
  v->G = g;
  v->S = s;
  if (parent != nullptr) {
    if (sub) {
      InsertSubCom(parent, v);
    } else {
      InsertInvCom(parent, v);
    }
  }
  return v;
}

void BM_BindPlot(benchmark::State& state) {
  SetLogLineProc(&Quiet);
  Debug_MemoryLeak = false;
  InitZorvaScript();
  InitPlaywright();
  const int running = static_cast<int>(state.range(0));
  VrennPtr adv = Kind(nullptr, VG_ADVENTURE, 0, false);
  int32_t cid = 100;
  for (int16_t s = 1; s <= 40; ++s) {
    VrennPtr scene = Kind(adv, VG_SCENE, s, true);
    SetSAtt(scene->SA, s % 4 == 0 ? "TYPE <Town>" : "TYPE <Wilderness>");
    for (int i = 0; i < 50; ++i) {
      VrennPtr c = Kind(scene, VG_CHARACTER, 0, false);
      SetNAtt(c->NA, NAG_PERSONAL, NAS_CID, ++cid);
      SetNAtt(c->NA, NAG_PERSONAL, NAS_FACTIONID, i % 5);
      SetSAtt(c->SA, i % 3 == 0 ? "JOB <Guard>" : "JOB <Trader>");
    }
  }
  for (int16_t f = 1; f <= 5; ++f) SetSAtt(Kind(adv, VG_FACTION, f, false)->SA, "TYPE <Guild>");
  for (int i = 0; i < running; ++i) {
    VrennPtr p = Kind(adv, VG_PLOT, 0, false);
    SetSAtt(p->SA, "ELEMENT1 <C>");
    p->Stat[1] = static_cast<int16_t>(101 + i * 37);
  }
  GameBoardPtr gb = NewMap();
  gb->Scene = adv->SubCom;
  SeedRandomGenerator(1);
  int64_t bound = 0;
  for (auto _ : state) {
    VrennPtr plot = Kind(nullptr, VG_PLOT, 0, false);
    for (const char* l : {"ELEMENT1 <S Town>", "ELEMENT2 <C !N 1 Guard>", "ELEMENT3 <C Trader>", "ELEMENT4 <C !F 1>",
                          "ELEMENT5 <F Guild>"})
      SetSAtt(plot->SA, l);
    if (MatchPlotToAdventure(adv, plot, gb, false)) ++bound;
    RemoveVrenn(adv->InvCom, plot);
  }
  state.counters["plots"] = benchmark::Counter(static_cast<double>(bound), benchmark::Counter::kIsRate);
  gb->Scene = nullptr;
  DisposeMap(gb);
  DisposeVrenn(adv);
  DonePlaywright();
  DoneZorvaScript();
}
BENCHMARK(BM_BindPlot)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
