// links: zorva_rules
// Loading the shipped content: the start-up lists as the game reads them,
// and every definition file read once and twenty times over in one text
// (the cost should grow in proportion).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "platform/files.h"
#include "rules/qmparser.h"

namespace {

void Quiet(const std::string&) {}

// Works in the shipped data directory with the macro words loaded.
struct InData {
  InData() {
    Debug_MemoryLeak = false;
    SetLogLineProc(&Quiet);
    std::filesystem::path data = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
    if (::chdir(data.c_str()) != 0) std::abort();
    if (Parser_Macros == nullptr) Parser_Macros = LoadStringList(PARSER_MACRO_FILE);
  }
};

std::string AllDefinitions() {
  std::string text;
  for (const char* dir : {"Design\\", "Series\\"})
    for (const std::string& f : plat::ListFiles(std::string(dir) + "*.txt")) {
      std::FILE* fp = plat::OpenFile(std::string(dir) + f, "rb");
      if (!fp) continue;
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) text.append(buf, n);
      std::fclose(fp);
      text += "\nEND\nEND\nEND\nEND\nEND\n";
    }
  return text;
}

void BM_StartUpLists(benchmark::State& state) {
  InData in;
  for (auto _ : state) {
    LoadArchetypes();
    benchmark::DoNotOptimize(Archetypes_List.get());
    DisposeVrenn(Archetypes_List.Var());
    DisposeVrenn(WMonList.Var());
    DisposeVrenn(Standard_Equipment_List.Var());
    DisposeVrenn(STC_Item_List.Var());
  }
}
BENCHMARK(BM_StartUpLists)->Unit(benchmark::kMicrosecond);

void BM_AllContentRepeated(benchmark::State& state) {
  InData in;
  std::string once = AllDefinitions();
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += once;
  int64_t vrenns = 0;
  for (auto _ : state) {
    StringTextIn lines(text);
    VrennPtr forest = ReadVrenn(lines, "content.txt");
    vrenns = 0;
    for (VrennPtr v = forest; v != nullptr; v = v->Next) ++vrenns;
    DisposeVrenn(forest);
  }
  state.counters["top_level"] = static_cast<double>(vrenns);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AllContentRepeated)->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
