// links: zorva_game zorva_frontend_text
//
// The game clock and the clouds: a whole game day (QuickTime of 86400 s) on
// a board of 50 piloted mecha, reported as game seconds per wall second
// (the real-time loop needs far more than 1); and one step of clouds and
// fire on a board burning on every tile. The game runs as the text programs
// start it, on a headless screen, in a scratch copy of the shipped data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/benchgame.h"
#include "core/base/pseudosmartpointer.h"
#include "core/model/qmprop.h"
#include "rules/boardplay.h"
#include "rules/effects_resolve.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"
#include "world/clock/clock.h"
#include "world/clock/clouds.h"

namespace {

// 50 mecha of the shipped designs with their pilots, half on each side,
// spread over the board; the pilots of the player's side have the upkeep
// of player characters.
GameBoardPtr MechaBoard() {
  GameBoardPtr GB = NewMap();
  const char* designs[] = {"Tessel Warden", "Corvane Pike"};
  for (int i = 0; i < 50; ++i) {
    VrennPtr mek = LoadNamedVrenn("Design/Battroids.txt", designs[i % 2]);
    if (mek == nullptr) {
      DisposeMap(GB);
      return nullptr;
    }
    VrennPtr pilot = RandomPilot(80, 5);
    SetNAtt(mek->NA, NAG_LOCATION, NAS_X, 3 + (i % 10) * 5);
    SetNAtt(mek->NA, NAG_LOCATION, NAS_Y, 3 + (i / 10) * 9);
    DeployMek(GB, mek, pilot, i < 25 ? NAV_DEFPLAYERTEAM : NAV_DEFENEMYTEAM);
    // Some wear for the upkeep to work on.
    SetNAtt(pilot->NA, NAG_CONDITION, NAS_STAMINADOWN, 5);
    SetNAtt(pilot->NA, NAG_STATUSEFFECT, 4, 100);
    SetNAtt(mek->NA, NAG_CONDITION, NAS_OVERLOAD, 30);
  }
  return GB;
}

void BM_QuickTimeDay(benchmark::State& state) {
  if (!benchgame::StartGame()) {
    state.SkipWithError("the game could not start");
    return;
  }
  GameBoardPtr GB = MechaBoard();
  if (GB == nullptr) {
    state.SkipWithError("no mecha design");
    return;
  }
  constexpr int32_t kDay = 86400;
  for (auto _ : state) {
    QuickTime(GB, kDay);
    state.PauseTiming();
    DisposeSAtt(GB->Trig);  // nobody handles the triggers here
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(kDay) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  DisposeMap(GB);
}
BENCHMARK(BM_QuickTimeDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step with a fire on each of the 2500 tiles of open ground.
void BM_BrownianMotionFullFire(benchmark::State& state) {
  if (!benchgame::StartGame()) {
    state.SkipWithError("the game could not start");
    return;
  }
  GameBoardPtr GB = NewMap();
  GB->ComTime = 1000;
  VrennPtr fire = LoadNewSTC(STC_FIRE);
  if (fire == nullptr) {
    state.SkipWithError("no fire design");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    DisposeVrenn(GB->Meks);
    for (int x = 1; x <= XMAX; ++x) {
      for (int y = 1; y <= YMAX; ++y) {
        GB->Map(x, y).Terr = 1;
        VrennPtr f = CloneVrenn(fire);
        SetNAtt(f->NA, NAG_LOCATION, NAS_X, x);
        SetNAtt(f->NA, NAG_LOCATION, NAS_Y, y);
        AppendVrenn(GB->Meks, f);
      }
    }
    state.ResumeTiming();
    BrownianMotion(GB);
  }
  state.SetItemsProcessed(state.iterations() * XMAX * YMAX);
  DisposeVrenn(fire);
  DisposeMap(GB);
}
BENCHMARK(BM_BrownianMotionFullFire)->Unit(benchmark::kMillisecond);

}  // namespace
