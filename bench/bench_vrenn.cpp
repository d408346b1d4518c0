// links: zorva_model zorva_frontend_text
//
// The cost of writing and reading the save text of small and large trees
// (it must grow linearly). The registry's share of allocation is measured
// in bench_registry.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrenns.h"

namespace {

void Quiet(const std::string&) {}

struct Setup {
  Setup() {
    SetLogLineProc(&Quiet);
    Debug_MemoryLeak = false;
  }
};

// A forest of mecha-like trees: a body with modules, each holding a few
// parts, every vrenn with a name and some numeric attributes.
VrennPtr BuildForest(int total) {
  VrennPtr forest = nullptr, last = nullptr;
  int made = 0;
  while (made < total) {
    VrennPtr mek = NewVrenn(nullptr);
    mek->G = VG_MECHA;
    mek->V = 5;
    mek->Scale = 2;
    SetSAtt(mek->SA, "NAME <Bench Walker>");
    SetSAtt(mek->SA, "SDL_SPRITE <walker.png>");
    SetNAtt(mek->NA, NAG_LOCATION, 1, 10);
    SetNAtt(mek->NA, NAG_LOCATION, 2, 20);
    if (last)
      AppendVrenn(last->Next, mek);
    else
      forest = mek;
    last = mek;
    ++made;
    for (int m = 0; m < 7 && made < total; ++m) {
      VrennPtr module = NewVrenn(nullptr);
      module->G = VG_MODULE;
      module->S = static_cast<int16_t>(m % 4 + 1);
      module->V = 5;
      module->Stat[1] = 3;
      SetSAtt(module->SA, "NAME <Module>");
      InsertSubCom(mek, module);
      ++made;
      for (int p = 0; p < 6 && made < total; ++p) {
        VrennPtr part = NewVrenn(nullptr);
        part->G = p % 2 ? VG_SENSOR : VG_EXARMOR;
        part->S = 1;
        part->V = static_cast<int16_t>(p + 1);
        part->Stat[1] = static_cast<int16_t>(p);
        SetSAtt(part->SA, "NAME <Part>");
        SetNAtt(part->NA, NAG_DAMAGE, 1, p);
        if (p % 2)
          InsertInvCom(module, part);
        else
          InsertSubCom(module, part);
        ++made;
      }
    }
  }
  return forest;
}

void BM_WriteSaveText(benchmark::State& state) {
  static Setup setup;
  VrennPtr forest = BuildForest(static_cast<int>(state.range(0)));
  std::string out;
  for (auto _ : state) {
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
  VrennPtr forest = BuildForest(static_cast<int>(state.range(0)));
  std::string text;
  StringTextOut o(text);
  WriteCVrenns(o, forest);
  DisposeVrenn(forest);
  for (auto _ : state) {
    StringTextIn in(text);
    VrennPtr v = ReadCVrenns(in);
    benchmark::DoNotOptimize(v);
    state.PauseTiming();
    DisposeVrenn(v);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadSaveText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
