// links: zorva_game zorva_frontend_text
// Saving and loading a campaign of 10 MB (a board of 50 piloted mecha, an
// adventure of scenes each holding 30 more, three frozen maps) beside
// gzip -1 and cat of the very same bytes. Goals: a save and a load each
// under 200 ms, and within 3x of gzip -1 and of cat. The save is the real
// one (temporary files, fsync, rename, the address book beside it); the
// trace save packs with zlib at level 9. A load is timed up to the
// campaign built; freeing it afterwards is not. BM_SideBySide times save,
// load, gzip -1 and cat one after the other in each iteration and reports
// the ratios; BM_WriteCampaignText and BM_ReadCampaignText time the format
// alone, in memory. Run it from a build of the standard configuration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "bench/benchcopies.h"
#include "bench/benchgame.h"
#include "core/base/rnd.h"
#include "core/base/textlines.h"
#include "core/base/vrenns_base.h"
#include "game/campaign/campaignfile.h"
#include "game/campaign/navigate.h"
#include "game/campaign/pcsave.h"
#include "rules/boardplay.h"
#include "rules/qmchars.h"
#include "script/engine/grabvrenn.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

namespace {

constexpr int64_t kTarget = 10 * 1024 * 1024;
constexpr const char* kLeaf = "RPGBench%20Pilot.txt";

CampaignPtr g_camp = nullptr;
VrennPtr g_pc = nullptr;
int64_t g_bytes = 0;
std::string g_packed;  // the trace save's file name

int64_t TextSize(CampaignPtr c) {
  std::string out;
  StringTextOut w(out);
  WriteCampaign(c, w);
  return static_cast<int64_t>(out.size());
}

VrennPtr NextMecha(SAttPtr list) { return ObtainMekFromFile(SelectNextMecha(list, 0)); }

bool Build() {
  if (g_camp != nullptr) return true;
  if (!benchgame::StartGame()) return false;
  SeedRandomGenerator(11);
  CampaignPtr camp = NewCampaign();
  VrennPtr adv = NewVrenn(nullptr);
  adv->G = VG_ADVENTURE;
  adv->S = 1;
  camp->Source = adv;
  SAttPtr list = GenerateMechaList(std::numeric_limits<int32_t>::max());
  auto scene = [&](int16_t id) {
    VrennPtr s = NewVrenn(nullptr);
    s->G = VG_SCENE;
    s->S = id;
    s->V = 2;
    SetSAtt(s->SA, "NAME <Scene " + std::to_string(id) + ">");
    InsertSubCom(adv, s);
    return s;
  };
  VrennPtr first = scene(1);
  GameBoardPtr gb = RandomMap(first);
  gb->Scene = first;
  camp->GB = gb;
  for (int i = 0; i < 50; ++i) {
    VrennPtr mek = NextMecha(list);
    if (mek == nullptr) continue;
    VrennPtr pilot = RandomPilot(90, 5);
    if (i == 0) SetSAtt(pilot->SA, "NAME <Bench Pilot>");
    DeployMek(gb, mek, pilot, i % 2 == 0 ? NAV_DEFPLAYERTEAM : NAV_DEFENEMYTEAM);
  }
  for (int16_t k = 2; k <= 4; ++k) FreezeLocation("Scene " + std::to_string(k), k, gb, camp->Maps);
  for (int16_t id = 2; TextSize(camp) < kTarget && id < 1000; ++id) {
    VrennPtr s = scene(id);
    for (int i = 0; i < 30; ++i) {
      VrennPtr mek = NextMecha(list);
      if (mek != nullptr) InsertInvCom(s, mek);
    }
  }
  DisposeSAtt(list);
  g_camp = camp;
  g_pc = VG_LocatePC(gb);
  g_bytes = TextSize(camp);
  if (!PCSaveCampaign(g_camp, g_pc, false) || !PCSaveCampaign_For_Trace(g_camp, g_pc)) return false;
  for (const auto& e : std::filesystem::directory_iterator("SaveGame"))
    if (IsCompressedSaveName(e.path().filename().string())) g_packed = e.path().filename().string();
  return !g_packed.empty();
}

bool Ready(benchmark::State& state) {
  if (Build()) return true;
  state.SkipWithError("the campaign could not be built and saved");
  return false;
}

void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * g_bytes);
  state.counters["MB"] = static_cast<double>(g_bytes) / (1024.0 * 1024.0);
}

void Save() {
  if (!PCSaveCampaign(g_camp, g_pc, false)) std::abort();
}
// Freeing a campaign leaves the allocator hundreds of thousands of small
// free chunks that it sorts out at its next large request, wherever that
// falls: that is the cost of the free, so a large request pays it here,
// outside what is timed.
void Settle() {
  void* p = std::malloc(1 << 20);
  benchmark::DoNotOptimize(p);
  std::free(p);
}
// The load alone is timed; freeing what it built is not part of it.
double TimedLoad(const std::string& leaf) {
  const auto t0 = std::chrono::steady_clock::now();
  CampaignPtr c = LoadCampaignSave(leaf);
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (c == nullptr) std::abort();
  DisposeCampaign(c);
  Settle();
  return t;
}
const std::string kFile = std::string("SaveGame/") + kLeaf;
void Gzip1() { benchcopies::Gzip1(kFile, "bench-copy.gz"); }
void Cat() { benchcopies::Cat(kFile, "bench-copy.txt"); }

void BM_SaveCampaign(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) Save();
  Bytes(state);
}
BENCHMARK(BM_SaveCampaign)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadCampaign(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) state.SetIterationTime(TimedLoad(kLeaf));
  Bytes(state);
}
BENCHMARK(BM_LoadCampaign)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_TraceSaveCompressed(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state)
    if (!PCSaveCampaign_For_Trace(g_camp, g_pc)) std::abort();
  Bytes(state);
}
BENCHMARK(BM_TraceSaveCompressed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadCompressed(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) state.SetIterationTime(TimedLoad(g_packed));
  Bytes(state);
}
BENCHMARK(BM_LoadCompressed)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Gzip1SameBytes(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) Gzip1();
  Bytes(state);
}
BENCHMARK(BM_Gzip1SameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatSameBytes(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) Cat();
  Bytes(state);
}
BENCHMARK(BM_CatSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

double Seconds(const std::function<void()>& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The processor time of the whole process (every thread), in seconds:
// beside the time on the clock it tells working from waiting on the disk.
double CpuSeconds() {
  struct timespec t;
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_SideBySide(benchmark::State& state) {
  if (!Ready(state)) return;
  double save = 0, load = 0, gzip = 0, cat = 0, save_cpu = 0;
  for (auto _ : state) {
    const double c0 = CpuSeconds();
    save += Seconds(Save);
    save_cpu += CpuSeconds() - c0;
    load += TimedLoad(kLeaf);
    gzip += Seconds(Gzip1);
    cat += Seconds(Cat);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["save_ms"] = 1000.0 * save / n;
  // What of the save is work of the processor (making the text, the
  // writes into the cache, on both threads) and what is its wait for the
  // disk (the syncs): the second is save_ms less the first at most.
  state.counters["save_cpu_ms"] = 1000.0 * save_cpu / n;
  state.counters["load_ms"] = 1000.0 * load / n;
  state.counters["gzip1_ms"] = 1000.0 * gzip / n;
  state.counters["cat_ms"] = 1000.0 * cat / n;
  state.counters["save_per_gzip1"] = save / gzip;
  state.counters["load_per_cat"] = load / cat;
  state.counters["save_per_cat"] = save / cat;
  state.counters["load_per_gzip1"] = load / gzip;
  Bytes(state);
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

namespace {

// The text alone, without files: what the format costs.
void BM_WriteCampaignText(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    std::string out;
    StringTextOut w(out);
    if (!WriteCampaign(g_camp, w)) std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  Bytes(state);
}
BENCHMARK(BM_WriteCampaignText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadCampaignText(benchmark::State& state) {
  if (!Ready(state)) return;
  std::string text;
  StringTextOut w(text);
  WriteCampaign(g_camp, w);
  for (auto _ : state) {
    StringTextIn in(text);
    CampaignPtr c = ReadCampaign(in);
    if (c == nullptr) std::abort();
    state.PauseTiming();
    DisposeCampaign(c);
    Settle();
    state.ResumeTiming();
  }
  Bytes(state);
}
BENCHMARK(BM_ReadCampaignText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
