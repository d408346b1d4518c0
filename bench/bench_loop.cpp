// links: zorva_game zorva_frontend_text
// The real-time loop of a scene with 50 piloted mecha, 25 a side, on a
// generated map, headless, the computer players steering both sides: one
// game hour per iteration (the board is built again, untimed, each time).
// The goal is at least 10,000 game seconds per wall second; the counter
// game_s_per_wall_s reports it. Measured (Release, a shared and loaded
// machine): about 600 at first; about 2,700 once play-goes-on was asked
// only after a vrenn acted, the working masters were counted team and map
// first with an early stop, and a position's X and Y were read in one walk.
// Then about 3,300 (median of five, beside 2,900 for the build before in
// the same run) once a part's damage capacity was worked out once per
// check, a pilot's current stat read its attributes in one walk, the loop
// read both of a master's times in one walk and the searches for parts
// and spots skipped tests that cannot change their answer.
// Then about 4,500 (median of five, beside 3,400 for the build before in
// the same run) once where a thing stands was read from the nodes
// remembered beside its list: every spot search (the display's, the
// movement's blocking test) read the position of every vrenn on the board,
// each a walk of its whole list (about a fifth of the loop; now 3 %).
// Then about 5,400 (median of five, beside 4,000 for the build before both
// in the same run) once a thing's team was remembered the same way: the
// hostility tests and the counts of a team's masters read it for every
// thing on the board.
// With the move mode and action and the spotted marks remembered too (a
// sight check asks for every master's marks), the others' work meanwhile
// and a spot search reading X before Y: about 8,200 (median of five,
// beside 7,900 for the build without the marks in the same run).
// With the hot maps filled nearest square first, the damage checks and
// mass reads made in one walk, the text map's redraws cut to what is seen
// and the name lookups passing over entries on their first byte: about
// 8,900 on a quiet machine (median of three, beside 4,000 for the build
// before all of these in the same run).
// Until here every iteration after the first fought another battle: the
// spot the player's side deployed around was left over from the first
// iteration (a scene's start clears it, this benchmark did not), so the
// figures above are mostly of that second battle, which lasts 2,331 game
// seconds. Each iteration now fights the first one, which ends after 597
// game seconds and is denser: on a quiet machine about 8,700-9,200 (beside
// 6,300-6,500 for the build at the start of this round and 11,000-12,500
// for the same build measured the old way), once the pilots' times and
// damage were remembered beside their lists, the hot-map fill read each
// terrain once, the weapon choice read skills and defences once, movement
// weighed a master once, the text map wrote its cells directly and the
// name and message lists were indexed.
// Then about 11,400-11,900 on a quiet machine (beside 8,000-8,200 for the
// build before, alternating): a master's speeds kept for one movement step
// and its height asked of them only where it can differ, each row's hot-map
// costs kept while the terrain stays and recent fields remembered, sight
// checks alone walking the board once with their buffers kept, the target
// scan's range and arc read once per shooter and weapon choice, cheaper
// part, mass and pilot walks, and name lookups ending on their first byte.
// Most of the rest: the first speed worked out in each step (a walk of the
// legs and the whole tree's mass), the hot-map fill, the pilot searches and
// the other masters looking back at a mover in each sight check.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

#include "bench/benchgame.h"
#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "game/campaign/arenaplay.h"
#include "rules/boardplay.h"
#include "rules/locale.h"
#include "rules/qmchars.h"
#include "world/ai/aiplayer.h"
#include "world/clock/clock.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

namespace {

constexpr int32_t kSpan = 3600;
int32_t g_stop_at = 0;

void StopAtTheHour(GameBoardPtr GB) {
  if (GB != nullptr && GB->ComTime >= g_stop_at) GB->QuitTheGame = true;
}

void ComputerSteersPlayer(VrennPtr Mek, CampaignPtr Camp) { GetAIInput(Mek, Camp->GB); }

VrennPtr Scene() {
  VrennPtr s = NewVrenn(nullptr);
  s->G = VG_SCENE;
  s->S = 1;
  s->V = 2;
  for (int32_t t : {NAV_DEFPLAYERTEAM, NAV_DEFENEMYTEAM}) {
    VrennPtr team = NewVrenn(nullptr);
    team->G = VG_TEAM;
    team->S = static_cast<int16_t>(t);
    int32_t other = t == NAV_DEFPLAYERTEAM ? NAV_DEFENEMYTEAM : NAV_DEFPLAYERTEAM;
    SetNAtt(team->NA, NAG_SIDEREACTION, static_cast<int16_t>(other), NAV_AREENEMIES);
    InsertSubCom(s, team);
  }
  return s;
}

CampaignPtr FiftyMecha() {
  SeedRandomGenerator(7);
  // Where the player's side deployed last is kept for the scene, and a
  // scene's start clears it; without this every iteration after the first
  // would deploy around the first one's spot and fight another battle.
  PC_Team_X = 0;
  PC_Team_Y = 0;
  CampaignPtr camp = NewCampaign();
  VrennPtr s = Scene();
  GameBoardPtr gb = RandomMap(s);
  gb->Scene = s;
  camp->GB = gb;
  SAttPtr list = GenerateMechaList(std::numeric_limits<int32_t>::max());
  for (int i = 0; i < 50; ++i) {
    VrennPtr mek = ObtainMekFromFile(SelectNextMecha(list, 0));
    if (mek == nullptr) continue;
    DeployMek(gb, mek, RandomPilot(90, 5), i % 2 == 0 ? NAV_DEFPLAYERTEAM : NAV_DEFENEMYTEAM);
  }
  DisposeSAtt(list);
  return camp;
}

void BM_RealTimeLoop50Mecha(benchmark::State& state) {
  if (!benchgame::StartGame()) {
    state.SkipWithError("the game did not start");
    return;
  }
  ResetScenePlayerHooks();
  Scene_Hooks.PlayerInput = &ComputerSteersPlayer;
  SetClockWatch(&StopAtTheHour);
  int64_t seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CampaignPtr camp = FiftyMecha();
    int32_t start = camp->GB->ComTime;
    g_stop_at = start + kSpan;
    state.ResumeTiming();
    CombatMain(camp);
    state.PauseTiming();
    seconds += camp->GB->ComTime - start;
    DisposeCampaign(camp);
    state.ResumeTiming();
  }
  SetClockWatch(nullptr);
  ResetScenePlayerHooks();
  state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(seconds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RealTimeLoop50Mecha)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
