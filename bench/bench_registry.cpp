// links: zorva_model
//
// The pointer registry must not make allocation slower as it fills up:
// allocation and disposal of 100,000 vrenns, and the registry's own share
// of that (one report for an address no variable holds), each with no
// registered variables and with 600 of them.
//
// The two cases of each pair take turns, round after round, inside one
// benchmark, so that a slow spell of this shared machine falls on both
// alike; the medians of the rounds and their ratio are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchturns.h"
#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"

namespace {

void Quiet(const std::string&) {}

struct Setup {
  Setup() {
    SetLogLineProc(&Quiet);
    Debug_MemoryLeak = false;
  }
};

// Registered variables, as the script engine's history slots and the other
// units' globals would be: most hold nil, some hold live vrenns.
struct Registered {
  std::unique_ptr<SmartPointer<Vrenn>[]> vars;
  int count;
  VrennPtr held = nullptr;  // the vrenns some of them point at
  explicit Registered(int n) : vars(new SmartPointer<Vrenn>[n]), count(n) {
    for (int i = 0; i < n; ++i) Attach_SmartPointer("Old_Grabbed_Vrenn[" + std::to_string(i) + "]: VrennPtr", &vars[i]);
    VrennPtr tail = nullptr;
    for (int i = 0; i < n; i += 12) {
      VrennPtr v = NewVrenn(nullptr);
      if (tail)
        AppendVrenn(tail->Next, v);
      else
        held = v;
      tail = v;
      vars[i] = v;
    }
  }
  ~Registered() {
    for (int i = 0; i < count; ++i) Detach_SmartPointer(&vars[i]);
    DisposeVrenn(held);
  }
};

constexpr int kFew = 0, kMany = 600;

// Runs `work` once with kFew and once with kMany registered variables per
// iteration (the order swapping every round), timing each on its own.
// The iteration's time is the sum of both.
template <typename Work>
void Alternate(benchmark::State& state, Work work, const char* unit, double scale) {
  static Setup setup;
  std::vector<double> few, many;
  bool few_first = true;
  for (auto _ : state) {
    double total = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool is_few = (turn == 0) == few_first;
      Registered reg(is_few ? kFew : kMany);
      auto t0 = std::chrono::steady_clock::now();
      work();
      auto t1 = std::chrono::steady_clock::now();
      const double s = std::chrono::duration<double>(t1 - t0).count();
      total += s;
      (is_few ? few : many).push_back(s * scale);
    }
    state.SetIterationTime(total);
    few_first = !few_first;
  }
  benchturns::ReportPair(state, std::string("none_") + unit, few, std::string("with600_") + unit, many,
                         "ratio_600_to_none");
}

void BM_AllocDispose100kAlternating(benchmark::State& state) {
  constexpr int kCount = 100000;
  Alternate(
      state,
      [] {
        VrennPtr head = NewVrenn(nullptr);
        VrennPtr tail = head;
        for (int i = 1; i < kCount; ++i) {
          VrennPtr v = NewVrenn(nullptr);
          AppendVrenn(tail->Next, v);  // the last link is the list to append to
          tail = v;
        }
        DisposeVrenn(head);
        benchmark::DoNotOptimize(head);
      },
      "ms", 1e3);
}
BENCHMARK(BM_AllocDispose100kAlternating)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// A million reports per turn; the figures are nanoseconds a report.
void BM_RegistryReportAlternating(benchmark::State& state) {
  constexpr int kReports = 1000000;
  std::vector<Vrenn> blocks(1024);
  Alternate(
      state,
      [&blocks] {
        for (int i = 0; i < kReports; ++i) {
          bool hit = CheckAndNil_Pointer("DisposeVrenn()", &blocks[i & 1023], false);
          benchmark::DoNotOptimize(hit);
        }
      },
      "ns_per_report", 1e9 / kReports);
}
BENCHMARK(BM_RegistryReportAlternating)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
