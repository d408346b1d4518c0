// links: zorva_rules
// Loading the shipped content: the start-up lists as the game reads them,
// and every definition file read once and twenty times over in one text
// (the cost should grow in proportion).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchturns.h"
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

// A scratch directory of n definition files, "Part_<i>.txt", dated well in
// the past as a shipped directory is; gone with it.
struct PartFiles {
  std::string dir;
  int64_t count;
  explicit PartFiles(int64_t n) : count(n) {
    char dir_template[] = "/tmp/zorva-bench-files-XXXXXX";
    if (::mkdtemp(dir_template) == nullptr) std::abort();
    dir = dir_template;
    const std::string text = "Gun 4\nName <Bench Gun>\nMass 2\n";
    for (int64_t i = 0; i < n; ++i) {
      std::FILE* f = std::fopen((dir + "/Part_" + std::to_string(i) + ".txt").c_str(), "wb");
      if (!f) std::abort();
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    struct timespec t[2];
    ::clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= 3600;
    t[1] = t[0];
    ::utimensat(AT_FDCWD, dir.c_str(), t, 0);
  }
  ~PartFiles() { std::filesystem::remove_all(dir); }
  // Every file read once by a name in another letter case than the disk's.
  void ReadAll() const {
    for (int64_t i = 0; i < count; ++i) {
      VrennPtr v = ReadVrennFile(dir + "\\PART_" + std::to_string(i) + ".TXT");
      if (v == nullptr) std::abort();
      DisposeVrenn(v);
    }
  }
};

// 6, 60 and 600 definition files, each read once by a name in another
// letter case than the disk's (as the content's own lists name them): the
// cost per file should stay the same as the directory grows.
void BM_SeparateFilesNamedInAnotherCase(benchmark::State& state) {
  InData in;
  PartFiles files(state.range(0));
  for (auto _ : state) files.ReadAll();
  state.SetItemsProcessed(state.iterations() * files.count);  // files per second
  state.SetComplexityN(files.count);
}
BENCHMARK(BM_SeparateFilesNamedInAnotherCase)->Arg(6)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The 6 and the 600 files read in turns, round after round: the time per
// file of both and their ratio (1 when the cost per file does not grow
// with the directory).
void BM_SeparateFiles6And600InTurns(benchmark::State& state) {
  InData in;
  const PartFiles few(6), many(600);
  std::vector<double> per_few, per_many;
  for (auto _ : state) {
    double total = 0;
    for (const PartFiles* f : {&few, &many}) {
      auto t0 = std::chrono::steady_clock::now();
      f->ReadAll();
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      total += s;
      (f == &few ? per_few : per_many).push_back(s * 1e6 / static_cast<double>(f->count));
    }
    state.SetIterationTime(total);
  }
  benchturns::ReportPair(state, "us_per_file_6", per_few, "us_per_file_600", per_many, "ratio_600_to_6");
}
BENCHMARK(BM_SeparateFiles6And600InTurns)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
