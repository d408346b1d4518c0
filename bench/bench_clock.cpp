// links: zorva_game zorva_frontend_text
//
// The game clock and the clouds: a whole game day (QuickTime of 86400 s) on
// a board of 50 piloted mecha, reported as game seconds per wall second
// (the real-time loop needs far more than 1); and one step of clouds and
// fire on a board burning on every tile. The game runs as the text programs
// start it, on a headless screen, in a scratch copy of the shipped data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "core/model/qmprop.h"
#include "frontend/text/headless.h"
#include "frontend/text/screen.h"
#include "frontend/text/textenc.h"
#include "frontend/text/textprograms.h"
#include "game/coreunits.h"
#include "rules/boardplay.h"
#include "rules/effects_resolve.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"
#include "world/clock/clock.h"
#include "world/clock/clouds.h"

namespace {

std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/..";
}

void Quiet(const std::string&) {}

crt::HeadlessPresenter g_screen;
std::string g_scratch;  // the scratch copy of data/, removed at exit

void InitScreen() {
  textenc::UseTerminalEncoding();
  crt::SetPresenter(&g_screen);
}
void DoneScreen() { crt::SetPresenter(nullptr); }
const UnitEntry kHeadless[] = {{"headless", InitScreen, DoneScreen}};

// The whole game started once, in a scratch copy of data/ (start-up makes
// SaveGame, which the source tree must not get).
bool StartGame() {
  static int started = 0;
  if (started != 0) return started > 0;
  started = -1;
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "zorva-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return false;
  g_scratch = dir;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
  });
  fs::copy(SourceDir() + "/data", dir, fs::copy_options::recursive);
  if (::chdir(dir.c_str()) != 0) return false;
  SetLogLineProc(&Quiet);
  Program_Kind = ProgramKind::TextWindow;
  ResetUI4QMDefaults();
  for (std::span<const UnitEntry> units :
       {kCoreUnits, std::span<const UnitEntry>(kHeadless), kTextScreenUnits, kRulesUnits, kTextDisplayUnits})
    StartUnits(units.data(), units.size());
  Debug_MemoryLeak = false;  // the allocation trace is not what is measured
  started = 1;
  return true;
}

// 50 mecha of the shipped designs with their pilots, half on each side,
// spread over the board; the pilots of the player's side have the upkeep
// of player characters.
GameBoardPtr MechaBoard() {
  GameBoardPtr GB = NewMap();
  const char* designs[] = {"Tessel Warden", "Corvane Pike"};
  for (int i = 0; i < 50; ++i) {
    VrennPtr mek = LoadNamedVrenn("Design/Battroids.txt", designs[i % 2]);
    if (mek == nullptr) {
      DisposeMap(GB);
      return nullptr;
    }
    VrennPtr pilot = RandomPilot(80, 5);
    SetNAtt(mek->NA, NAG_LOCATION, NAS_X, 3 + (i % 10) * 5);
    SetNAtt(mek->NA, NAG_LOCATION, NAS_Y, 3 + (i / 10) * 9);
    DeployMek(GB, mek, pilot, i < 25 ? NAV_DEFPLAYERTEAM : NAV_DEFENEMYTEAM);
    // Some wear for the upkeep to work on.
    SetNAtt(pilot->NA, NAG_CONDITION, NAS_STAMINADOWN, 5);
    SetNAtt(pilot->NA, NAG_STATUSEFFECT, 4, 100);
    SetNAtt(mek->NA, NAG_CONDITION, NAS_OVERLOAD, 30);
  }
  return GB;
}

void BM_QuickTimeDay(benchmark::State& state) {
  if (!StartGame()) {
    state.SkipWithError("the game could not start");
    return;
  }
  GameBoardPtr GB = MechaBoard();
  if (GB == nullptr) {
    state.SkipWithError("no mecha design");
    return;
  }
  constexpr int32_t kDay = 86400;
  for (auto _ : state) {
    QuickTime(GB, kDay);
    state.PauseTiming();
    DisposeSAtt(GB->Trig);  // nobody handles the triggers here
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(kDay) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  DisposeMap(GB);
}
BENCHMARK(BM_QuickTimeDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step with a fire on each of the 2500 tiles of open ground.
void BM_BrownianMotionFullFire(benchmark::State& state) {
  if (!StartGame()) {
    state.SkipWithError("the game could not start");
    return;
  }
  GameBoardPtr GB = NewMap();
  GB->ComTime = 1000;
  VrennPtr fire = LoadNewSTC(STC_FIRE);
  if (fire == nullptr) {
    state.SkipWithError("no fire design");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    DisposeVrenn(GB->Meks);
    for (int x = 1; x <= XMAX; ++x) {
      for (int y = 1; y <= YMAX; ++y) {
        GB->Map(x, y).Terr = 1;
        VrennPtr f = CloneVrenn(fire);
        SetNAtt(f->NA, NAG_LOCATION, NAS_X, x);
        SetNAtt(f->NA, NAG_LOCATION, NAS_Y, y);
        AppendVrenn(GB->Meks, f);
      }
    }
    state.ResumeTiming();
    BrownianMotion(GB);
  }
  state.SetItemsProcessed(state.iterations() * XMAX * YMAX);
  DisposeVrenn(fire);
  DisposeMap(GB);
}
BENCHMARK(BM_BrownianMotionFullFire)->Unit(benchmark::kMillisecond);

}  // namespace
