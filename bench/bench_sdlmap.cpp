// links: zorva_game zorva_frontend_sdl
// The isometric map on SDL's headless driver at 32 bits a pixel, over the
// demonstration battle board (walls, water, forest, smoke, fire, mecha and
// people): 300 frames per case, each frame timed on its own; the median and
// the 95th percentile are reported in milliseconds, and the median as a
// share of a 60 Hz frame (16.7 ms). The tactical frame with its text, and
// that text alone with the text cache and without it in turns.
//
// The shipped data directory is the working directory (ZORVA_DATA_DIR
// names another). Further cases use MapBenchScreen() and MapBenchBoard().
// The last case draws a menu over the title screen instead; it replaces the
// picture, so it stays last.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchturns.h"
#include "core/base/iconv.h"
#include "core/base/program.h"
#include "core/base/ui4qm.h"
#include "frontend/frontend.h"
#include "frontend/sdl/sdlgfx.h"
#include "frontend/sdl/sdlmap.h"
#include "frontend/sdl/sdlmap_anim.h"
#include "frontend/upcalls.h"
#include "frontend/sdl/sdlmenus.h"
#include "tests/support/battleboard.h"
#include "world/mapgen/randmaps.h"

namespace {

constexpr int kFrames = 300;

std::string DataDir() {
  if (const char* d = std::getenv("ZORVA_DATA_DIR")) return d;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
}

// The screen, opened once for every case: the graphical units started over
// the shipped data with every option at its default.
bool MapBenchScreen() {
  static bool ready = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (chdir(DataDir().c_str()) != 0) return false;
    ResetUI4QMDefaults();
    Build_Debug = false;
    Program_Kind = ProgramKind::Graphical;
    SEnc = TEnc = UTF8;
    InitSdlgfx();
    InitSdlmenus();
    InitSdlmap();
    return Game_Screen != nullptr && Game_Screen->format->BitsPerPixel == 32;
  }();
  return ready;
}

// The hand-drawn battle board, viewed from the player's mecha.
GameBoardPtr MapBenchBoard() {
  static GameBoardPtr gb = [] {
    GameBoardPtr b = battleboard::MakeBattleBoard();
    if (b && b->Meks) {
      Point p = VrennCurrentLocation(b->Meks);
      RecenterDisplay(p.X, p.Y);
      NFDisplayMap(b);
    }
    return b;
  }();
  return gb;
}

void Report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["share_of_60hz"] = ms[ms.size() / 2] / (1000.0 / 60);
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, (ms.size() * 95) / 100)];
}

template <typename Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
  if (!MapBenchScreen() || MapBenchBoard() == nullptr) {
    state.SkipWithError("no 32-bit screen or no board");
    return;
  }
  std::vector<double> ms;
  ms.reserve(kFrames);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  Report(state, ms);
}

// A full rebuild of the overlay map from the board, rendered and presented.
void BM_MapRebuildAndRender(benchmark::State& state) {
  TimeFrames(state, [] { DisplayMap(MapBenchBoard()); });
}
BENCHMARK(BM_MapRebuildAndRender)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// The overlay map drawn again without a rebuild, as the redraw behind a
// menu does.
void BM_MapRenderOnly(benchmark::State& state) {
  TimeFrames(state, [] {
    RenderMap();
    QMFlip();
  });
}
BENCHMARK(BM_MapRenderOnly)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// One frame of the tactical screen while the player picks an action, as
// the action menu's redraw draws it on every timer code: the borders, the
// map, the clock, the console's lines, the mecha's panel and the menu,
// presented. Most of it is text that stays the same from frame to frame.
RPGMenu* ActionMenu() {
  static RPGMenu* menu = [] {
    for (const char* line : {"Contact: two hostile mecha at the ridge.", "The wind turns; smoke drifts east.",
                             "Your lancemate takes cover behind the wall.", "Sensor lock lost.",
                             "Enemy movement in the forest.", "Reactor at full output."})
      DialogMsg(line);
    RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
    const char* items[] = {"Attack", "Move forward", "Turn left", "Turn right", "Stop", "Look around",
                           "Use a skill", "Inventory", "Wait a round"};
    int v = 1;
    for (const char* it : items) AddRPGMenuItem(m, it, v++);
    return m;
  }();
  return menu;
}

// The action menu once the screen and a board with mecha are there.
RPGMenu* CombatMenuOrSkip(benchmark::State& state) {
  if (!MapBenchScreen() || MapBenchBoard() == nullptr || MapBenchBoard()->Meks == nullptr) {
    state.SkipWithError("no 32-bit screen or no board");
    return nullptr;
  }
  return ActionMenu();
}

void CombatFrame(benchmark::State& state) {
  RPGMenu* menu = CombatMenuOrSkip(state);
  if (menu == nullptr) return;
  GameBoardPtr gb = MapBenchBoard();
  NFDisplayMap(gb);
  TimeFrames(state, [gb, menu] {
    Animation_Phase = static_cast<int16_t>((Animation_Phase + 1) % 6000);
    QuickCombatDisplay(gb);
    DisplayVrennInfo(gb->Meks, gb);
    DisplayMenu(menu, nullptr);
    QMFlip();
  });
}

void BM_CombatFrameWithText(benchmark::State& state) { CombatFrame(state); }
BENCHMARK(BM_CombatFrameWithText)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// The same with smoothed (blended) letters, the dearer way to render them.
void BM_CombatFrameWithSmoothText(benchmark::State& state) {
  const bool saved = SDL_AAFont;
  SDL_AAFont = true;
  CombatFrame(state);
  SDL_AAFont = saved;
}
BENCHMARK(BM_CombatFrameWithSmoothText)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// The text of that frame alone (the clock, the console, the panel, the
// menu), drawn with the text cache and without it in turns, round after
// round: the medians of both and their ratio. The cached turn is timed on
// its second frame, when the cache holds what the first one rendered.
void BM_FrameTextCachedAndNot(benchmark::State& state) {
  RPGMenu* menu = CombatMenuOrSkip(state);
  if (menu == nullptr) return;
  GameBoardPtr gb = MapBenchBoard();
  const bool saved = SDL_AAFont;
  SDL_AAFont = state.range(0) != 0;
  auto text = [gb, menu] {
    UpdateCombatDisplay(gb);
    RedrawConsole();
    DisplayVrennInfo(gb->Meks, gb);
    DisplayMenu(menu, nullptr);
  };
  auto timed = [&text] {
    auto t0 = std::chrono::steady_clock::now();
    text();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  std::vector<double> cached, uncached;
  for (auto _ : state) {
    SetTextCacheSize(kTextCacheLines);
    text();
    cached.push_back(timed());
    SetTextCacheSize(0);
    uncached.push_back(timed());
  }
  SetTextCacheSize(kTextCacheLines);
  SDL_AAFont = saved;
  benchturns::ReportPair(state, "uncached_ms", uncached, "cached_ms", cached, "ratio_cached_to_not");
}
BENCHMARK(BM_FrameTextCachedAndNot)->ArgName("smooth")->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// One frame of a menu over the title screen, as the main menu draws it on
// every timer code: the title map rendered with the view a step further
// along its path, the console, the menu and its description, presented.
RPGMenu* TitleMenu() {
  static RPGMenu* menu = [] {
    InitRandMaps();
    FrontendUp().OpeningMap = &RandomMap;
    PrepOpening();
    DialogMsg("Welcome back, commander.");
    DialogMsg("Three contracts wait in the hangar office.");
    RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
    AttachMenuDesc(m, Zone_Menu1);
    const char* items[] = {"Start a new unit", "Load a unit",      "Create a character",
                           "Start a campaign", "Load a campaign",  "Edit a map",
                           "Browse the designs", "Quit"};
    int v = 1;
    for (const char* it : items) {
      AddRPGMenuItem(m, it, v, std::string("Where \"") + it + "\" leads, in a line or two of text.");
      ++v;
    }
    return m;
  }();
  return menu;
}

void TitleBackdrop() {
  RedrawOpening();
  RedrawConsole();
}

void BM_MenuFrameOverTitle(benchmark::State& state) {
  RPGMenu* menu = MapBenchScreen() ? TitleMenu() : nullptr;
  if (menu == nullptr) {
    state.SkipWithError("no 32-bit screen");
    return;
  }
  TimeFrames(state, [menu] {
    Animation_Phase = static_cast<int16_t>((Animation_Phase + 1) % 6000);
    DisplayMenu(menu, TitleBackdrop);
    QMFlip();
  });
}
BENCHMARK(BM_MenuFrameOverTitle)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
