// links: zorva_world
//
// Hot maps: one field computed from nothing (CalculateHotMap through a
// cleared cache) and the same request answered from the cache, on an open
// board, a maze and a winding corridor; and the mecha list over the shipped designs. Run
// from the data directory or anywhere in the source tree.
// Cold field on the loop's battlefield (board 3), Release, loaded machine,
// best of seven: about 24 us, then about 14.5 us once each terrain code's
// cost was looked up once per fill and a board without meta-terrain had its
// shadow map skipped. Once fills were remembered by their costs and starts,
// that repeated request is handed back in about 2 us; the fill itself is
// measured by the new-spot benchmark (about 16-20 us on boards 0 and 1).
// With the neighbours of a square stepped into side by side where many
// squares wait at one distance, a new spot: medians of three, beside the
// build before: 11.7/12.7/13.0/28.1 us on boards 0-3 (18.8/19.2/12.7/33.8).
#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "core/model/qmprop.h"
#include "core/model/vrenns.h"
#include "platform/files.h"
#include "rules/locale.h"
#include "rules/qmparser.h"
#include "world/ai/hotmaps.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

namespace {

std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/..";
}

void Quiet(const std::string&) {}

// Works from the data directory, where the game runs, with the macro words
// of the design files loaded.
bool EnterDataDirectory() {
  Debug_MemoryLeak = false;  // the allocation trace is not what is measured
  SetLogLineProc(&Quiet);
  if (!plat::DirectoryExists("Design") && ::chdir((SourceDir() + "/data").c_str()) != 0) return false;
  if (!plat::DirectoryExists("Design")) return false;
  if (Parser_Macros == nullptr) Parser_Macros = LoadStringList(PARSER_MACRO_FILE);
  return true;
}

// Board 0 is open ground, 1 a shipped maze, 2 a winding corridor of heavy
// forest that turns back at every row (the worst case of a fill by
// repeated sweeps: every bend cost another pass), 3 the generated
// battlefield the real-time loop's benchmark fights on.
GameBoardPtr MakeBoard(int64_t kind) {
  if (kind == 0) return NewMap();
  if (kind == 2) {
    GameBoardPtr GB = NewMap();
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) GB->Map(x, y).Terr = 23;
    for (int y = 2; y <= 48; y += 2) {
      for (int x = 2; x <= 49; ++x) GB->Map(x, y).Terr = 3;
      GB->Map((y / 2) % 2 == 1 ? 49 : 2, y + 1).Terr = 3;
    }
    return GB;
  }
  if (Standard_Param_List == nullptr) Standard_Param_List = LoadStringList(RANDMAPS_PARAM_FILE);
  VrennPtr scene = NewVrenn(nullptr);
  scene->G = VG_SCENE;
  if (kind == 3) {
    scene->S = 1;
    scene->V = 2;
  } else {
    scene->Stat[STAT_MAPGENERATOR] = 4;
  }
  SeedRandomGenerator(7);
  return RandomMap(scene);
}

void BM_CalculateHotMapCold(benchmark::State& state) {
  if (!EnterDataDirectory()) {
    state.SkipWithError("data directory not found");
    return;
  }
  GameBoardPtr GB = MakeBoard(state.range(0));
  const int spot = state.range(0) == 2 ? 2 + 51 * 2 : 3 + 51 * 3;  // a square of floor
  for (auto _ : state) {
    ClearHotMaps();
    benchmark::DoNotOptimize(GetHotMap(GB, spot, 1, ORD_SEEKSPOT));
  }
  DisposeMap(GB);
}
BENCHMARK(BM_CalculateHotMapCold)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("board")->Unit(benchmark::kMicrosecond);

// A field for a spot no recent fill started from: the spot moves along a
// row of floor each time, over more spots than fills are remembered, so
// that each request is filled again.
void BM_CalculateHotMapNewSpot(benchmark::State& state) {
  if (!EnterDataDirectory()) {
    state.SkipWithError("data directory not found");
    return;
  }
  GameBoardPtr GB = MakeBoard(state.range(0));
  const int y = state.range(0) == 2 ? 2 : 3;  // a row of floor
  int x = 2;
  for (auto _ : state) {
    ClearHotMaps();
    benchmark::DoNotOptimize(GetHotMap(GB, x + 51 * y, 1, ORD_SEEKSPOT));
    x = x == 40 ? 2 : x + 1;
  }
  DisposeMap(GB);
}
BENCHMARK(BM_CalculateHotMapNewSpot)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("board")->Unit(benchmark::kMicrosecond);

void BM_GetHotMapCached(benchmark::State& state) {
  if (!EnterDataDirectory()) {
    state.SkipWithError("data directory not found");
    return;
  }
  GameBoardPtr GB = MakeBoard(state.range(0));
  const int spot = 3 + 51 * 3;
  ClearHotMaps();
  // A full cache, the wanted field in the last slot.
  for (int k = 1; k < NumFFMap; ++k) GetHotMap(GB, k, 0, ORD_SEEKEDGE);
  GetHotMap(GB, spot, 1, ORD_SEEKSPOT);
  for (auto _ : state) benchmark::DoNotOptimize(GetHotMap(GB, spot, 1, ORD_SEEKSPOT));
  DisposeMap(GB);
}
BENCHMARK(BM_GetHotMapCached)->Arg(0)->Arg(1)->ArgName("board")->Unit(benchmark::kNanosecond);

// Every design file of "Design\" read and its mecha listed, for a budget
// that takes them all.
void BM_GenerateMechaList(benchmark::State& state) {
  if (!EnterDataDirectory()) {
    state.SkipWithError("data directory not found");
    return;
  }
  int lines = 0;
  for (auto _ : state) {
    SAttPtr list = GenerateMechaList(2147483647);
    lines = NumSAtts(list);
    DisposeSAtt(list);
  }
  state.counters["designs"] = lines;
}
BENCHMARK(BM_GenerateMechaList)->Unit(benchmark::kMicrosecond);

}  // namespace
