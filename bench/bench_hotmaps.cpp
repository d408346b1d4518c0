// links: zorva_world
//
// Hot maps: one field computed from nothing (CalculateHotMap through a
// cleared cache) and the same request answered from the cache, on an open
// board and on a maze; and the mecha list over the shipped designs. Run
// from the data directory or anywhere in the source tree.
#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "core/model/qmprop.h"
#include "core/model/vrenns.h"
#include "platform/files.h"
#include "rules/locale.h"
#include "rules/qmparser.h"
#include "world/ai/hotmaps.h"
#include "world/mapgen/randmaps.h"

namespace {

std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/..";
}

// Works from the data directory, where the game runs.
bool EnterDataDirectory() {
  Debug_MemoryLeak = false;  // the allocation trace is not what is measured
  if (plat::DirectoryExists("Design")) return true;
  return ::chdir((SourceDir() + "/data").c_str()) == 0 && plat::DirectoryExists("Design");
}

GameBoardPtr MakeBoard(bool maze) {
  if (!maze) return NewMap();
  if (Standard_Param_List == nullptr) Standard_Param_List = LoadStringList(RANDMAPS_PARAM_FILE);
  VrennPtr scene = NewVrenn(nullptr);
  scene->G = VG_SCENE;
  scene->Stat[STAT_MAPGENERATOR] = 4;
  SeedRandomGenerator(7);
  return RandomMap(scene);
}

void BM_CalculateHotMapCold(benchmark::State& state) {
  if (!EnterDataDirectory()) {
    state.SkipWithError("data directory not found");
    return;
  }
  GameBoardPtr GB = MakeBoard(state.range(0) != 0);
  const int spot = 3 + 51 * 3;
  for (auto _ : state) {
    ClearHotMaps();
    benchmark::DoNotOptimize(GetHotMap(GB, spot, 1, ORD_SEEKSPOT));
  }
  DisposeMap(GB);
}
BENCHMARK(BM_CalculateHotMapCold)->Arg(0)->Arg(1)->ArgName("maze")->Unit(benchmark::kMicrosecond);

void BM_GetHotMapCached(benchmark::State& state) {
  if (!EnterDataDirectory()) {
    state.SkipWithError("data directory not found");
    return;
  }
  GameBoardPtr GB = MakeBoard(state.range(0) != 0);
  const int spot = 3 + 51 * 3;
  ClearHotMaps();
  // A full cache, the wanted field in the last slot.
  for (int k = 1; k < NumFFMap; ++k) GetHotMap(GB, k, 0, ORD_SEEKEDGE);
  GetHotMap(GB, spot, 1, ORD_SEEKSPOT);
  for (auto _ : state) benchmark::DoNotOptimize(GetHotMap(GB, spot, 1, ORD_SEEKSPOT));
  DisposeMap(GB);
}
BENCHMARK(BM_GetHotMapCached)->Arg(0)->Arg(1)->ArgName("maze")->Unit(benchmark::kNanosecond);

}  // namespace
