// links: zorva_model zorva_frontend_text
//
// The cost of writing and reading the save text of small and large trees
// (it must grow linearly). The registry's share of allocation is measured
// in bench_registry.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/benchtrees.h"
#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrenns.h"

namespace {

void Quiet(const std::string&) {}

// Each benchmark holds one as a function-local static, so the constructor runs on that function's
// first call, before it builds its first forest.
struct Setup {
  Setup() {
    SetLogLineProc(&Quiet);
    Debug_MemoryLeak = false;
  }
};

using benchtrees::MechaForest;

void BM_WriteSaveText(benchmark::State& state) {
  static Setup setup;
  // A full mecha is 1 body, 7 modules and 42 parts, so 1000 vrenns make 20 of them.
  VrennPtr forest = MechaForest(static_cast<int>(state.range(0)));
  std::string out;
  for (auto _ : state) {
    // Emptied on each pass, so the size read after the loop is that of one save text, not a sum.
    out.clear();
    StringTextOut o(out);
    WriteCVrenns(o, forest);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(out.size());
  DisposeVrenn(forest);
}
BENCHMARK(BM_WriteSaveText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadSaveText(benchmark::State& state) {
  static Setup setup;
  VrennPtr forest = MechaForest(static_cast<int>(state.range(0)));
  std::string text;
  StringTextOut o(text);
  WriteCVrenns(o, forest);
  // The text alone feeds the loop, so the source forest can go before timing starts.
  DisposeVrenn(forest);
  for (auto _ : state) {
    StringTextIn in(text);
    VrennPtr v = ReadCVrenns(in);
    benchmark::DoNotOptimize(v);
    // Disposal stays off the clock, but each pass still needs it or the forests would pile up.
    state.PauseTiming();
    DisposeVrenn(v);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadSaveText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
