// links: zorva_game zorva_frontend_text
//
// The computer players: one round of decisions for 60 piloted mecha of the
// shipped designs in twelve teams (odd against even), so that the seek
// fields asked for number more than the ten the cache keeps; once with the
// cache emptied before the round, once with it as the previous round left
// it a few seconds earlier. Release, loaded machine, median of three: cold
// 4.6 ms and warm 1.45 ms, then 4.1 ms and 0.94 ms with the cheaper fields,
// weapon choice and neighbour scan.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <set>
#include <tuple>

#include "bench/benchgame.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/effects.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"
#include "world/ai/aiplayer.h"
#include "world/ai/hotmaps.h"

namespace {

constexpr int kModels = 60;
constexpr int kTeams = 12;

GameBoardPtr Battlefield() {
  GameBoardPtr GB = NewMap();
  GB->ComTime = 1000;
  const char* designs[] = {"Tessel Warden", "Corvane Pike", "Halvard Bastion", "Ostrel Vigil"};
  for (int i = 0; i < kModels; ++i) {
    VrennPtr mek = LoadNamedVrenn("Design/Battroids.txt", designs[i % 4]);
    if (mek == nullptr) {
      DisposeMap(GB);
      return nullptr;
    }
    VrennPtr pilot = RandomPilot(80, 5);
    SetNAtt(mek->NA, NAG_LOCATION, NAS_X, 3 + (i % 10) * 5);
    SetNAtt(mek->NA, NAG_LOCATION, NAS_Y, 3 + (i / 10) * 8);
    DeployMek(GB, mek, pilot, 1 + i % kTeams);
    for (int t = 1; t <= kTeams; ++t) SetNAtt(mek->NA, NAG_VISIBILITY, static_cast<int16_t>(t), NAV_SPOTTED);
  }
  return GB;
}

void Round(GameBoardPtr GB) {
  for (VrennPtr m = GB->Meks; m != nullptr;) {
    VrennPtr next = m->Next;
    if (VrennIsLive(m) && VrennActive(m)) GetAIInput(m, GB);
    m = next;
  }
}

// The seek fields the round asks for: one per team and cost row.
int RequestedKeys(GameBoardPtr GB) {
  std::set<std::tuple<int32_t, int32_t>> keys;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (VrennActive(m)) keys.insert({NAttValue(m->NA, NAG_LOCATION, NAS_TEAM), HotMoveMode(m)});
  }
  return static_cast<int>(keys.size());
}

void BM_AIRound(benchmark::State& state) {
  if (!benchgame::StartGame()) {
    state.SkipWithError("the game could not start");
    return;
  }
  const bool warm = state.range(0) != 0;
  int keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameBoardPtr GB = Battlefield();
    if (GB == nullptr) {
      state.SkipWithError("no mecha design");
      return;
    }
    ClearHotMaps();
    ClearAttackHistory();
    if (warm) {
      Round(GB);
      GB->ComTime += 3;
    }
    keys = RequestedKeys(GB);
    state.ResumeTiming();
    Round(GB);
    state.PauseTiming();
    DisposeMap(GB);
    ClearAttackHistory();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kModels);
  state.counters["teams"] = kTeams;
  state.counters["hotmap_keys"] = keys;
}
BENCHMARK(BM_AIRound)->Arg(0)->Arg(1)->ArgName("warm")->Unit(benchmark::kMillisecond);

}  // namespace
