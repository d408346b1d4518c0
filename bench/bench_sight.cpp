// links: zorva_game zorva_frontend_text
// The game's sight sweep: every master on the board looks and is looked at
// (CheckVision for each, as at the start of a scene), with 200 masters (150
// piloted mecha of the shipped designs and 50 soldiers on foot, some of them
// stealthy, some wrecked) in four teams and 100 pieces of meta-terrain
// (smoke and walls) on a generated map. Each sweep starts from a board nobody
// has seen yet: no tile mapped, no master spotted.
//
// The budget is 1/8 of a 60 Hz frame, 2.1 ms; the counter x_budget is the
// median sweep's time over it (below 1 meets it). Measured (Release, a
// shared and loaded machine, medians of three runs): CheckVision for every
// master about 20 ms (x9.7) at first. Within a sweep that reads each thing
// once, walks a line only as far as the roll needs and reads the squares
// from one compact array: 1.5 ms (x0.65); one master at a time, reading
// what only some checks need when first needed and the rest of a thing in
// one walk of its attributes: 7.2 ms (x3.4). The game's sweep through the
// text screen redraws a tile for every sighting: 40 ms (x19) at first,
// each redraw searching the whole list twice; 21 ms (x10) with the sweep;
// 8 ms (x3.6) once a redraw within a sweep looked only at what stands on
// its square, most of it the text map drawn whole each time a unit of the
// player's side it looks from lay off the view; 1.44 ms (x0.68, beside
// 6.8 ms for the build before, medians of three alternating runs) once the
// sweep held the map and drew it whole once, where the view ended up.
// Every master checked alone, each check meeting the others one at a time
// down the list rather than listing the whole board first: 3.46 ms (beside
// 4.40 ms, medians of three alternating runs). With lines stepped in tenths
// and a master of an allied side passed over on its team: a third fewer
// instructions a check than before these (callgrind: 165,000 beside
// 246,000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bench/benchgame.h"
#include "core/base/rnd.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "game/campaign/arenaplay.h"
#include "rules/boardplay.h"
#include "rules/qmchars.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

namespace {

constexpr double kBudgetSeconds = 2.1e-3;
constexpr int kMecha = 150;
constexpr int kSoldiers = 50;
constexpr int kMetaTerrain = 100;

VrennPtr NewTeam(VrennPtr scene, int16_t id) {
  VrennPtr team = NewVrenn(nullptr);
  team->G = VG_TEAM;
  team->S = id;
  InsertSubCom(scene, team);
  return team;
}

// Teams 1 and 3 against 2 and 4.
VrennPtr Scene() {
  VrennPtr s = NewVrenn(nullptr);
  s->G = VG_SCENE;
  s->S = 1;
  s->V = 2;
  for (int16_t t = 1; t <= 4; ++t) {
    VrennPtr team = NewTeam(s, t);
    for (int16_t o = 1; o <= 4; ++o) {
      if (o != t) SetNAtt(team->NA, NAG_SIDEREACTION, o, (o % 2) == (t % 2) ? NAV_AREALLIES : NAV_AREENEMIES);
    }
  }
  return s;
}

// A square of the whole map it may stand on (the teams' deployment zones
// hold fewer than 200).
void Scatter(GameBoardPtr gb, VrennPtr m) {
  for (int t = 0; t < 1000; ++t) {
    int32_t x = 1 + Random(XMAX);
    int32_t y = 1 + Random(YMAX);
    SetNAtt(m->NA, NAG_LOCATION, NAS_X, x);
    SetNAtt(m->NA, NAG_LOCATION, NAS_Y, y);
    if (!IsBlocked(m, gb, x, y)) return;
  }
}

GameBoardPtr Battlefield() {
  SeedRandomGenerator(11);
  VrennPtr scene = Scene();
  GameBoardPtr gb = RandomMap(scene);
  gb->Scene = scene;
  gb->ComTime = 1000;
  SAttPtr list = GenerateMechaList(std::numeric_limits<int32_t>::max());
  for (int i = 0, tries = 0; i < kMecha && tries < 10 * kMecha; ++tries) {
    VrennPtr mek = ObtainMekFromFile(SelectNextMecha(list, 0));
    if (mek == nullptr) continue;
    Scatter(gb, mek);
    DeployMek(gb, mek, RandomPilot(90, 5), 1 + i % 4);
    if (!OnTheMap(mek)) continue;
    if (i % 15 == 0) SetNAtt(mek->NA, NAG_DAMAGE, 0, 30000);  // a wreck: seen, but sees nothing
    ++i;
  }
  DisposeSAtt(list);
  for (int i = 0; i < kSoldiers; ++i) {
    VrennPtr pc = RandomSoldier(80, 4);
    if (i % 3 == 0) SetNAtt(pc->NA, NAG_SKILL, 25, 6);  // stealth: hides in cover
    SetNAtt(pc->NA, NAG_SKILL, 11, 2 + i % 5);         // awareness
    SetNAtt(pc->NA, NAG_LOCATION, NAS_TEAM, 1 + i % 4);
    Scatter(gb, pc);
    DeployMek(gb, pc, true);
  }
  for (int i = 0; i < kMetaTerrain; ++i) {
    VrennPtr m = NewVrenn(nullptr);
    m->G = VG_METATERRAIN;
    const bool wall = i % 4 == 0;
    m->S = wall ? GS_METADOOR : GS_METACLOUD;
    m->V = 1;
    m->Scale = 2;
    m->Stat[STAT_ALTITUDE] = static_cast<int16_t>(wall ? 5 : 1 + i % 3);
    m->Stat[STAT_OBSCUREMENT] = static_cast<int16_t>(1 + i % 3);
    m->Stat[STAT_PASS] = static_cast<int16_t>(wall ? -100 : 0);
    SetNAtt(m->NA, NAG_LOCATION, NAS_X, 1 + Random(XMAX));
    SetNAtt(m->NA, NAG_LOCATION, NAS_Y, 1 + Random(YMAX));
    AppendVrenn(gb->Meks, m);
  }
  return gb;
}

// Nobody has seen anything yet. The marks taken away are purged, as the
// game does at its safe points, so that lists do not grow from sweep to
// sweep.
void Unseen(GameBoardPtr gb) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Visible = false;
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) StripNAtt(m, NAG_VISIBILITY);
  Purge_Att(gb->Meks);
}

struct Counts {
  int masters = 0;
  int meta = 0;
};

Counts Count(GameBoardPtr gb) {
  Counts c;
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m) || !OnTheMap(m)) continue;
    if (IsMasterVrenn(m)) ++c.masters;
    if (m->G == VG_METATERRAIN) ++c.meta;
  }
  return c;
}

// The sweeps' times, for their median: the machine is shared, and a mean
// takes in every pause another program causes.
struct Sweeps {
  std::vector<double> seconds;
  std::chrono::steady_clock::time_point start;
  void Start() { start = std::chrono::steady_clock::now(); }
  void Stop() { seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()); }
  double Median() {
    if (seconds.empty()) return 0;
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
  }
};

void Report(benchmark::State& state, GameBoardPtr gb, Sweeps& sweeps, int64_t revealed) {
  Counts c = Count(gb);
  state.counters["masters"] = c.masters;
  state.counters["meta"] = c.meta;
  state.counters["revealed_per_sweep"] =
      static_cast<double>(revealed) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
  const double median = sweeps.Median();
  state.counters["median_ms"] = median * 1e3;
  state.counters["x_budget"] = median / kBudgetSeconds;
}

// Sweeps of a fresh board, each timed from a board nobody has seen yet;
// sweep returns how many vrenns it revealed (0 when it cannot tell).
template <typename SweepProc>
void Run(benchmark::State& state, SweepProc sweep) {
  if (!benchgame::StartGame()) {
    state.SkipWithError("the game did not start");
    return;
  }
  GameBoardPtr gb = Battlefield();
  int64_t revealed = 0;
  Sweeps sweeps;
  for (auto _ : state) {
    state.PauseTiming();
    Unseen(gb);
    state.ResumeTiming();
    sweeps.Start();
    revealed += sweep(gb);
    sweeps.Stop();
  }
  int64_t spotted = 0;
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next)
    for (NAttPtr a = m->NA; a != nullptr; a = a->Next) spotted += a->G == NAG_VISIBILITY ? 1 : 0;
  Report(state, gb, sweeps, revealed);
  state.counters["spotted_marks"] = static_cast<double>(spotted);
  DisposeMap(gb);
}

// The game's own sweep, through the front-end's VisionCheck (headless text
// screen, as zorva-con draws it): what a scene does when it starts.
void BM_UniversalVisionCheck(benchmark::State& state) {
  Run(state, [](GameBoardPtr gb) {
    UniversalVisionCheck(gb);
    return int64_t{0};
  });
}
BENCHMARK(BM_UniversalVisionCheck)->Unit(benchmark::kMillisecond);

// CheckVision itself for every master, as the sweep of a scene's start
// makes it, without the front-end: within one open sweep (open = 1) or one
// master at a time, as a caller that checks one master after it moved.
void BM_CheckVisionEveryMaster(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  Run(state, [open](GameBoardPtr gb) {
    int64_t revealed = 0;
    UpdateShadowMap(gb);
    std::optional<SightSweep> sweep;
    if (open) sweep.emplace(gb);
    for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
      if (!VrennIsLive(m) || !IsMasterVrenn(m) || !OnTheMap(m)) continue;
      SightChanges c;
      CheckVision(gb, m, c);
      revealed += static_cast<int64_t>(c.Revealed.size());
    }
    return revealed;
  });
}
BENCHMARK(BM_CheckVisionEveryMaster)->Arg(1)->Arg(0)->ArgName("open")->Unit(benchmark::kMillisecond);

}  // namespace
