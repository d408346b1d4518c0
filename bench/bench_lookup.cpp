// links: zorva_rules zorva_model zorva_base zorva_platform
//
// Price and mass of the shipped battroid designs, read from the game's own
// definition file: both walk every part and ask each one for its named
// attributes, so the attribute lookup is most of what they cost.
#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrennutil.h"
#include "platform/files.h"
#include "rules/qmparser.h"

namespace {

std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/..";
}

void Quiet(const std::string&) {}

VrennPtr LoadDesigns() {
  Debug_MemoryLeak = false;  // the allocation trace is not what is measured
  SetLogLineProc(&Quiet);
  if (!plat::DirectoryExists("Design") && ::chdir((SourceDir() + "/data").c_str()) != 0) return nullptr;
  if (Parser_Macros == nullptr) Parser_Macros = LoadStringList(PARSER_MACRO_FILE);
  return ReadVrennFile("Design\\Battroids.txt");
}

template <typename F>
void EveryDesign(benchmark::State& state, F f) {
  VrennPtr designs = LoadDesigns();
  if (designs == nullptr) {
    state.SkipWithError("the shipped designs are not found");
    return;
  }
  int64_t count = 0;
  for (VrennPtr d = designs; d != nullptr; d = d->Next) ++count;
  for (auto _ : state)
    for (VrennPtr d = designs; d != nullptr; d = d->Next) benchmark::DoNotOptimize(f(d));
  state.counters["designs"] = static_cast<double>(count);
  DisposeVrenn(designs);
}

void BM_ShippedVrennValue(benchmark::State& state) { EveryDesign(state, [](VrennPtr d) { return VrennValue(d); }); }
BENCHMARK(BM_ShippedVrennValue)->Unit(benchmark::kMicrosecond);

void BM_ShippedVrennMass(benchmark::State& state) { EveryDesign(state, [](VrennPtr d) { return VrennMass(d); }); }
BENCHMARK(BM_ShippedVrennMass)->Unit(benchmark::kMicrosecond);

}  // namespace
