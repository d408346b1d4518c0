// links: zorva_rules zorva_model zorva_base zorva_platform
// Sight and deployment on a crowded board.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/qmprop.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"
#include "rules/movement.h"

namespace {

VrennPtr Loose(int16_t g, int16_t s, int16_t scale) {
  VrennPtr v = NewVrenn(nullptr);
  v->G = g;
  v->S = s;
  v->V = 1;
  v->Scale = scale;
  return v;
}

void Put(VrennPtr v, int x, int y) {
  SetNAtt(v->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(v->NA, NAG_LOCATION, NAS_Y, y);
}

// 200 walking characters and 100 pieces of meta-terrain (smoke and walls)
// on a board with forests, hills and water; every master looks at every
// other one, as after a full round of movement.
void BM_AllPairsSight(benchmark::State& state) {
  GameBoardPtr gb = NewMap();
  std::mt19937 rng(7);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) {
      int r = static_cast<int>(rng() % 20);
      gb->Map(x, y).Terr = static_cast<int16_t>(r == 0 ? 2 : r == 1 ? 3 : r == 2 ? 8 : r == 3 ? 4 : 1);
    }
  std::vector<VrennPtr> masters;
  for (int i = 0; i < 200; ++i) {
    VrennPtr c = Loose(VG_CHARACTER, 0, 0);
    Put(c, 1 + static_cast<int>(rng() % XMAX), 1 + static_cast<int>(rng() % YMAX));
    SetNAtt(c->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    AppendVrenn(gb->Meks, c);
    masters.push_back(c);
  }
  for (int i = 0; i < 100; ++i) {
    VrennPtr m = Loose(VG_METATERRAIN, i % 4 == 0 ? GS_METADOOR : GS_METACLOUD, 2);
    m->Stat[STAT_ALTITUDE] = static_cast<int16_t>(i % 4 == 0 ? 5 : 1);
    m->Stat[STAT_OBSCUREMENT] = 2;
    m->Stat[STAT_PASS] = static_cast<int16_t>(i % 4 == 0 ? -100 : 0);
    Put(m, 1 + static_cast<int>(rng() % XMAX), 1 + static_cast<int>(rng() % YMAX));
    AppendVrenn(gb->Meks, m);
  }
  int64_t sum = 0;
  for (auto _ : state) {
    ++gb->ComTime;  // a new second: the shadow map is rebuilt once per sweep
    for (VrennPtr a : masters)
      for (VrennPtr b : masters)
        if (a != b) sum += CalcObscurement(a, b, gb);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["pairs"] = 200 * 199;
  DisposeMap(gb);
}
BENCHMARK(BM_AllPairsSight)->Unit(benchmark::kMillisecond);

// A board of walls with a dozen open squares: the deployment search keeps
// drawing candidates, most of them walls.
void BM_DeployOnWalledBoard(benchmark::State& state) {
  GameBoardPtr gb = NewMap();
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Terr = 15;
  const int open[][2] = {{3, 4}, {47, 2}, {30, 20}, {12, 40}, {44, 44}, {25, 25},
                         {8, 8},  {40, 10}, {20, 33}, {49, 49}, {2, 48}, {35, 5}};
  for (auto& o : open) gb->Map(o[0], o[1]).Terr = 1;
  VrennPtr c = Loose(VG_CHARACTER, 0, 0);
  SetNAtt(c->NA, NAG_LOCATION, NAS_TEAM, 2);
  SetNAtt(c->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
  AppendVrenn(gb->Meks, c);
  int64_t sum = 0;
  for (auto _ : state) {
    Point p = FindDeploymentSpot(gb, c);
    sum += p.X;
    benchmark::DoNotOptimize(sum);
  }
  DisposeMap(gb);
}
BENCHMARK(BM_DeployOnWalledBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
