// links: zorva_world
//
// RandomMap over 1,000 seeds for each shipped whole-map style: the median
// and the worst time of one map, in microseconds. Run from the data
// directory or anywhere in the source tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"
#include "world/mapgen/randmaps.h"

namespace {

constexpr int SEEDS = 1000;

void LoadParams() {
  Debug_MemoryLeak = false;  // the allocation trace is not what is measured
  if (Standard_Param_List != nullptr) return;
  Standard_Param_List = LoadStringList(RANDMAPS_PARAM_FILE);
  if (Standard_Param_List == nullptr) {
    std::string here = __FILE__;
    here = here.substr(0, here.find_last_of('/'));
    Standard_Param_List = LoadStringList(here + "/../data/GameData/randmaps.txt");
  }
}

void BM_RandomMap(benchmark::State& state) {
  LoadParams();
  if (Standard_Param_List == nullptr) {
    state.SkipWithError("randmaps.txt not found");
    return;
  }
  const int style = static_cast<int>(state.range(0));
  std::vector<double> times;
  for (auto _ : state) {
    times.clear();
    for (int seed = 1; seed <= SEEDS; ++seed) {
      SeedRandomGenerator(static_cast<uint32_t>(seed));
      VrennPtr scene = NewVrenn(nullptr);
      scene->G = VG_SCENE;
      scene->Stat[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
      const auto t0 = std::chrono::steady_clock::now();
      GameBoardPtr GB = RandomMap(scene);
      const auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(GB->Map(25, 25).Terr);
      DisposeMap(GB);
      times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times[times.size() / 2];
  state.counters["worst_us"] = times.back();
}

// 0 open country, 1 city, 2 cave, 3 forest, 4 dungeon, 5 building
// interior, 6 manor, 7 desert, 8 swamp.
BENCHMARK(BM_RandomMap)->DenseRange(0, 8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
