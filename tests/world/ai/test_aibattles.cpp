// Bot against bot: two teams of mecha and soldiers on generated maps, run
// headless on the game clock with the computer players' decisions only,
// until one side is destroyed or gone. Every battle must end within the
// bound of game time; the rate of game seconds per wall second is recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/rnd.h"
#include "core/model/qmweapon.h"

#include "rules/boardplay.h"
#include "tests/world/ai/ai_support.h"
#include "world/ai/hotmaps.h"
#include "world/mapgen/randmaps.h"

namespace {

constexpr int NUM_BATTLES = 100;
// Wall seconds the suite spends on battles; ZORVA_AI_SOAK_SECONDS raises it
// for the full soak (all battles are always started in the same order).
double SoakBudget() {
  const char* env = std::getenv("ZORVA_AI_SOAK_SECONDS");
  if (env != nullptr && *env != 0) return std::atof(env);
  return 4.0;
}
constexpr int32_t BATTLE_BOUND = 4 * 3600;  // game seconds a battle may take

class AIBattleTest : public ai_test::AITest {
protected:
  // The terrain of a generated map of one of the whole-map styles.
  void GeneratedTerrain(int style) {
    VrennPtr scene = NewVrenn(nullptr);
    scene->G = VG_SCENE;
    scene->Stat[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
    GameBoardPtr made = RandomMap(scene);
    ASSERT_NE(made, nullptr);
    gb->Map = made->Map;
    DisposeMap(made);  // frees the scene with it
  }
  // A free square in the band of columns, found by scripted-free draws.
  void FreeSpot(int x0, int& x, int& y) {
    for (int tries = 0; tries < 200; ++tries) {
      x = x0 + Random(8);
      y = 5 + Random(40);
      if (TerrMan(gb->Map(x, y).Terr).Pass > -100 && NumVrennsXY(gb, x, y) == 0) return;
    }
  }
  void Side(int32_t team, int x0, int seed) {
    const char* designs[] = {"Tessel Warden", "Corvane Pike", "Halvard Bastion", "Ostrel Vigil"};
    for (int i = 0; i < 2; ++i) {
      int x = x0, y = 25;
      FreeSpot(x0, x, y);
      VrennPtr m = AddMecha(designs[(seed + i + team) % 4], team, x, y, "", 3 + (seed + i) % 4);
      if (m != nullptr) VrennUp(m);
    }
    for (int i = 0; i < 2; ++i) {
      int x = x0, y = 25;
      FreeSpot(x0, x, y);
      VrennPtr pc = AddCharacter("Trooper " + std::to_string(team) + std::to_string(i), team, x, y);
      if (pc == nullptr) continue;
      VrennPtr hand = attackkit::Hand(pc);
      if (hand == nullptr) continue;
      VrennPtr gun = attackkit::Weapon(hand, GS_BALLISTIC, 4, 20, 1);  // reaches a few squares on a map of mecha
      gun->Scale = 0;
      attackkit::Ammo(gun, 30)->Scale = 0;
      for (int skill : {6, 7, 8, 9, 10, 11, 12}) attackkit::Skill(pc, skill, 4);
    }
  }
  static bool SideStands(GameBoardPtr GB, int32_t team) { return NumActiveMasters(GB, team) > 0; }
  static bool HasMecha(GameBoardPtr GB, int32_t team) {
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
      if (VrennActive(m) && OnTheMap(m) && m->G == VG_MECHA && NAttValue(m->NA, NAG_LOCATION, NAS_TEAM) == team) return true;
    }
    return false;
  }
  // Soldiers can do little against mecha: a side whose mecha are gone
  // while the other still has some is ordered off the field by the edge
  // nearest on foot, as a scene's script would order a retreat, and leaves
  // the area once it stands by that edge, as the scene player lets it.
  static void SoundTheRetreat(GameBoardPtr GB, int32_t team, int32_t other) {
    if (HasMecha(GB, team) || !HasMecha(GB, other)) return;
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
      if (!VrennActive(m) || !OnTheMap(m) || NAttValue(m->NA, NAG_LOCATION, NAS_TEAM) != team) continue;
      const int32_t x = NAttValue(m->NA, NAG_LOCATION, NAS_X);
      const int32_t y = NAttValue(m->NA, NAG_LOCATION, NAS_Y);
      int32_t edge = 0;
      int16_t best = HOTMAP_NOPATH;
      for (int32_t d : {0, 2, 4, 6}) {
        const int16_t v = HotMap(GetHotMap(GB, d, HotMoveMode(m), ORD_SEEKEDGE), x, y);
        if (v < best) {
          best = v;
          edge = d;
        }
      }
      SetNAtt(m->NA, NAG_EPISODEDATA, NAS_ORDERS, NAV_SEEKEDGE);
      SetNAtt(m->NA, NAG_EPISODEDATA, NAS_ATARGET, edge);
      // The outer squares may be walls: one step from the edge is out.
      const bool byEdge = (edge == 0 && x >= XMAX - 1) || (edge == 2 && y >= YMAX - 1) || (edge == 4 && x <= 2) ||
                          (edge == 6 && y <= 2);
      if (byEdge) {
        SetNAtt(m->NA, NAG_LOCATION, NAS_X, 0);
        SetNAtt(m->NA, NAG_LOCATION, NAS_Y, 0);
      }
    }
  }
};

TEST_F(AIBattleTest, SeededBattlesEachEndWithinTheBound) {
  ClockLimit = BATTLE_BOUND + 60;
  int64_t game_seconds = 0;
  int64_t decisions = 0;
  const auto start = std::chrono::steady_clock::now();
  int ended_destroyed = 0, ended_fled = 0;
  const double budget = SoakBudget();
  int fought = 0;
  for (int seed = 1; seed <= NUM_BATTLES; ++seed) {
    if (fought > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budget) break;
    ++fought;
    SCOPED_TRACE("battle " + std::to_string(seed));
    SeedRandomGenerator(static_cast<uint32_t>(seed));
    ClearHotMaps();
    // A fresh field: nothing left of the battle before.
    for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next) Mark_VG_DisposeVrenn(v);
    Purge_VG_DisposeVrenn(gb->Meks);
    DisposeSAtt(gb->Trig);
    gb->ComTime = 0;
    GeneratedTerrain(seed % 3);
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Visible = true;
    Side(NAV_DEFPLAYERTEAM, 3, seed);
    Side(NAV_DEFENEMYTEAM, 40, seed);
    for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
      SightChanges seen;
      CheckVision(gb, m, seen);
    }
    int32_t t = 0;
    while (t < BATTLE_BOUND && SideStands(gb, NAV_DEFPLAYERTEAM) && SideStands(gb, NAV_DEFENEMYTEAM)) {
      decisions += ai_test::RunSecond(gb, [&](VrennPtr m) { GetAIInput(m, gb); });
      DisposeSAtt(gb->Trig);
      ++t;
      if (t % 10 == 0) {
        SoundTheRetreat(gb, NAV_DEFPLAYERTEAM, NAV_DEFENEMYTEAM);
        SoundTheRetreat(gb, NAV_DEFENEMYTEAM, NAV_DEFPLAYERTEAM);
      }
    }
    game_seconds += t;
    const bool over = !SideStands(gb, NAV_DEFPLAYERTEAM) || !SideStands(gb, NAV_DEFENEMYTEAM);
    EXPECT_TRUE(over) << "still fighting after " << t << " s";
    if (over) {
      // Fled: some of the losers left the map alive.
      bool fled = false;
      for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) fled = fled || (VrennActive(m) && !OnTheMap(m));
      (fled ? ended_fled : ended_destroyed) += 1;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = wall > 0 ? static_cast<double>(game_seconds) / wall : 0.0;
  RecordProperty("battles", std::to_string(fought));
  RecordProperty("game_seconds", std::to_string(game_seconds));
  RecordProperty("game_seconds_per_wall_second", std::to_string(static_cast<int64_t>(rate)));
  std::printf("%d battles: %lld game s in %.2f wall s (%.0f game s per wall s), %lld decisions; %d destroyed, %d fled\n",
              fought, static_cast<long long>(game_seconds), wall, rate, static_cast<long long>(decisions),
              ended_destroyed, ended_fled);
}

}  // namespace
