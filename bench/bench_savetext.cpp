// links: zorva_model zorva_frontend_text
//
// The save text through real files, beside cat and gzip -1 of the very same
// bytes timed in the same run: for a forest of mecha-like trees, one parent
// with a long sub-component list and one with a long inventory, each at
// 5 MB and 50 MB. Goals: writing and reading at least 1/3 of cat's speed
// (the *_of_cat counters are cat's time over ours: 0.33 or more), and
// linear in size: BM_Linear times 100 trees of n vrenns against one of
// 100 n and prints the ratio (goal: within 1.1). Run from a build of the
// standard configuration (cmake --preset bench).
// Default stats found by parent group and a table of open addresses, small
// numbers written without a call: 50 MB write_of_cat 0.28 -> 0.43 (long_sub),
// 0.27 -> 0.39 (long_inv), 0.29 -> 0.48 (mecha); medians of 3 alternated runs.
// Node pools hand out freed nodes lowest address first, so a tree built after
// others were freed lies in order: BM_WriteDropped 50 MB long_sub 80 -> 22-34 ms;
// write_of_cat 0.47 -> 0.64 (long_sub), 0.40 -> 0.63 (long_inv), 0.55 -> 0.61 (mecha).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/benchcopies.h"
#include "bench/benchtrees.h"
#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrenns.h"

namespace {

void Quiet(const std::string&) {}

// A scratch directory for the files, removed at exit.
const std::string& Dir() {
  static std::string dir;
  if (dir.empty()) {
    SetLogLineProc(&Quiet);
    Debug_MemoryLeak = false;
    dir = (std::filesystem::temp_directory_path() / "zorva-savetext-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
  }
  return dir;
}

enum Shape { kMecha = 0, kLongSub = 1, kLongInv = 2 };
const char* const kShapeNames[] = {"mecha", "long_sub", "long_inv"};

VrennPtr Build(int shape, int vrenns) {
  switch (shape) {
    case kLongSub: return benchtrees::LongList(vrenns, true);
    case kLongInv: return benchtrees::LongList(vrenns, false);
    default: return benchtrees::MechaForest(vrenns);
  }
}

// How many vrenns of the shape make about that many bytes of text.
int VrennsFor(int shape, double megabytes) {
  constexpr int kSample = 5000;
  VrennPtr t = Build(shape, kSample);
  std::string text;
  StringTextOut o(text);
  WriteCVrenns(o, t);
  DisposeVrenn(t);
  return static_cast<int>(megabytes * 1024 * 1024 / (static_cast<double>(text.size()) / kSample));
}

// Freeing a big tree leaves the allocator hundreds of thousands of small
// free chunks that it sorts out at its next large request, wherever that
// falls; that is the cost of the free, so a large request here pays it,
// untimed, and not whatever is timed next. (The memory stays with the
// process, as it would in a game that goes on.)
void Settle() {
  void* p = std::malloc(1 << 20);
  benchmark::DoNotOptimize(p);
  std::free(p);
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double WriteFile(VrennPtr tree, const std::string& path) {
  const double t0 = Now();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  FileTextOut out(f);
  if (!WriteCVrenns(out, tree)) std::abort();
  if (std::fclose(f) != 0) std::abort();
  return Now() - t0;
}

// The campaign's reader: the file read in large pieces.
double ReadFile(const std::string& path) {
  const double t0 = Now();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) std::abort();
  ChunkedFileTextIn in(f);
  bool ok = false;
  VrennPtr v = ReadCVrenns(in, &ok);
  std::fclose(f);
  const double t = Now() - t0;
  if (!ok) std::abort();
  DisposeVrenn(v);
  Settle();
  return t;
}


// Args: shape, megabytes.
void BM_SideBySide(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const int vrenns = VrennsFor(shape, static_cast<double>(state.range(1)));
  VrennPtr tree = Build(shape, vrenns);
  const std::string file = Dir() + "/save.txt";
  double write = 0, read = 0, cat = 0, gzip = 0;
  for (auto _ : state) {
    write += WriteFile(tree, file);
    read += ReadFile(file);
    cat += benchcopies::Cat(file, Dir() + "/copy.txt");
    gzip += benchcopies::Gzip1(file, Dir() + "/copy.txt.gz");
  }
  DisposeVrenn(tree);
  const double n = static_cast<double>(state.iterations());
  state.SetLabel(kShapeNames[shape]);
  state.counters["vrenns"] = vrenns;
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
  state.counters["write_ms"] = 1000.0 * write / n;
  state.counters["read_ms"] = 1000.0 * read / n;
  state.counters["cat_ms"] = 1000.0 * cat / n;
  state.counters["gzip1_ms"] = 1000.0 * gzip / n;
  state.counters["write_of_cat"] = cat / write;
  state.counters["read_of_cat"] = cat / read;
  state.counters["write_of_gzip1"] = gzip / write;
  state.counters["read_of_gzip1"] = gzip / read;
}
BENCHMARK(BM_SideBySide)
    ->ArgsProduct({{kMecha, kLongSub, kLongInv}, {5, 50}})
    ->ArgNames({"shape", "MB"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Args: shape, vrenns of the small tree. One iteration writes and reads
// 100 small trees and one tree 100 times their size; the ratios are the
// big tree's time over the hundred small ones'.
void BM_Linear(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const int small_n = static_cast<int>(state.range(1));
  VrennPtr small = Build(shape, small_n);
  VrennPtr big = Build(shape, small_n * 100);
  const std::string small_file = Dir() + "/small.txt", big_file = Dir() + "/big.txt";
  double sw = 0, sr = 0, bw = 0, br = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      sw += WriteFile(small, small_file);
      sr += ReadFile(small_file);
    }
    bw += WriteFile(big, big_file);
    br += ReadFile(big_file);
  }
  DisposeVrenn(small);
  DisposeVrenn(big);
  const double n = static_cast<double>(state.iterations());
  state.SetLabel(kShapeNames[shape]);
  state.counters["small_write_ms"] = 1000.0 * sw / n / 100;
  state.counters["big_write_ms"] = 1000.0 * bw / n;
  state.counters["small_read_ms"] = 1000.0 * sr / n / 100;
  state.counters["big_read_ms"] = 1000.0 * br / n;
  state.counters["write_100x"] = bw / sw;
  state.counters["read_100x"] = br / sr;
}
BENCHMARK(BM_Linear)
    ->ArgsProduct({{kMecha, kLongSub, kLongInv}, {100, 1000}})
    ->ArgNames({"shape", "vrenns"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace

namespace {

// Reading alone, for profiles. Args: shape, megabytes.
void BM_ReadFile(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  VrennPtr tree = Build(shape, VrennsFor(shape, static_cast<double>(state.range(1))));
  const std::string file = Dir() + "/read.txt";
  WriteFile(tree, file);
  DisposeVrenn(tree);
  Settle();
  for (auto _ : state) {
    const double t = ReadFile(file);
    state.SetIterationTime(t);
  }
}
BENCHMARK(BM_ReadFile)
    ->Args({kMecha, 5})
    ->Args({kMecha, 50})
    ->Args({kLongSub, 50})
    ->Args({kLongInv, 50})
    ->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

namespace {

// Writing alone, for profiles. Args: shape, megabytes.
void BM_WriteFile(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  VrennPtr tree = Build(shape, VrennsFor(shape, static_cast<double>(state.range(1))));
  const std::string file = Dir() + "/write.txt";
  for (auto _ : state) state.SetIterationTime(WriteFile(tree, file));
  DisposeVrenn(tree);
}
BENCHMARK(BM_WriteFile)
    ->ArgsProduct({{kMecha, kLongSub, kLongInv}, {5, 50}})
    ->ArgNames({"shape", "MB"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

namespace {

// The bytes counted and dropped: the writer's own work without the
// system's, for profiles.
class DropTextOut : public TextOut {
public:
  bool WriteLine(std::string_view line) override {
    bytes += line.size() + 1;
    return true;
  }
  bool Write(std::string_view lines) override {
    bytes += lines.size();
    benchmark::DoNotOptimize(lines.data());
    return true;
  }
  std::size_t bytes = 0;
};

// Args: shape, megabytes.
void BM_WriteDropped(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  VrennPtr tree = Build(shape, VrennsFor(shape, static_cast<double>(state.range(1))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    DropTextOut out;
    if (!WriteCVrenns(out, tree)) std::abort();
    bytes = out.bytes;
  }
  DisposeVrenn(tree);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_WriteDropped)
    ->ArgsProduct({{kMecha, kLongSub, kLongInv}, {5, 50}})
    ->ArgNames({"shape", "MB"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
