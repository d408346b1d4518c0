// links: zorva_rules
// Loading the shipped content: the start-up lists as the game reads them,
// and every definition file read once and twenty times over in one text
// (the cost should grow in proportion).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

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

// 6, 60 and 600 definition files, each read once by a name in another
// letter case than the disk's (as the content's own lists name them): the
// cost per file should stay the same as the directory grows.
void BM_SeparateFilesNamedInAnotherCase(benchmark::State& state) {
  InData in;
  const int64_t n = state.range(0);
  char dir_template[] = "/tmp/zorva-bench-files-XXXXXX";
  if (::mkdtemp(dir_template) == nullptr) std::abort();
  const std::string dir = dir_template;
  const std::string text = "Gun 4\nName <Bench Gun>\nMass 2\n";
  for (int64_t i = 0; i < n; ++i) {
    std::FILE* f = std::fopen((dir + "/Part_" + std::to_string(i) + ".txt").c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // Well in the past, as a shipped directory is.
  struct timespec t[2];
  ::clock_gettime(CLOCK_REALTIME, &t[0]);
  t[0].tv_sec -= 3600;
  t[1] = t[0];
  ::utimensat(AT_FDCWD, dir.c_str(), t, 0);
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) {
      VrennPtr v = ReadVrennFile(dir + "\\PART_" + std::to_string(i) + ".TXT");
      if (v == nullptr) std::abort();
      DisposeVrenn(v);
    }
  }
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations() * n);  // files per second
  state.SetComplexityN(n);
}
BENCHMARK(BM_SeparateFilesNamedInAnotherCase)->Arg(6)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
