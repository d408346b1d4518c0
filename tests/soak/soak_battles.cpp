// The soak: a thousand seeded battles played headless through the scene
// player, the player's mecha and a lancemate against four computer mecha on
// maps of every whole-map style, every tenth one in the turn-based rounds.
// Each must end within a bound of game time: the enemy beaten, the player's
// side beaten, or, as a mission's time limit would, called off by the
// scene's script when still undecided after half a day (a pilot who ejected
// into heavy woods can stay unseen by the mecha hunting him). Under the
// sanitizers: no crash, no leak, no undefined step. The battles are cut
// into shards (one CTest test each) so they run side by side.
// ZORVA_SOAK_BATTLES sets how many battles all shards play together;
// ZORVA_SOAK_VERBOSE=1 prints each battle's end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "core/base/ui4qm.h"
#include "tests/game/campaign/arena_support.h"

namespace {

constexpr int kShards = 10;
// The generator's whole-map styles where mecha fight: open country, city,
// forest, desert, swamp (caves, mazes and houses are for people on foot).
constexpr int kStyles[] = {0, 1, 3, 7, 8};
// Six mecha settle most fights in a few hours of game time.
constexpr int32_t kCallOff = 12 * 3600;
// The call-off is looked at on each hour's mark.
constexpr int32_t kBound = kCallOff + 3600;

int Battles() {
  const char* v = std::getenv("ZORVA_SOAK_BATTLES");
  int n = v != nullptr ? std::atoi(v) : 1000;
  return n > 0 ? n : 1000;
}

class Soak : public arena_test::ArenaTest, public ::testing::WithParamInterface<int> {};

TEST_P(Soak, BattlesEndWithinTheBound) {
  ClockLimit = kBound;
  const bool verbose = std::getenv("ZORVA_SOAK_VERBOSE") != nullptr;
  const int shard = GetParam();
  const int total = Battles();
  const int first = total * shard / kShards;
  const int last = total * (shard + 1) / kShards;
  int won = 0, lost = 0, called_off = 0;
  int64_t game_seconds = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = first; i < last; ++i) {
    const uint32_t seed = 1000u + static_cast<uint32_t>(i);
    const bool tactics = i % 10 == 9;
    const int style = kStyles[i % std::size(kStyles)];
    SCOPED_TRACE("battle " + std::to_string(i) + " (seed " + std::to_string(seed) + ", style " +
                 std::to_string(style) + (tactics ? ", rounds)" : ", real time)"));
    DisposeCampaign(camp);
    camp = NewCampaign();
    arena_test::BattleEnd end = Fight(seed, tactics, style, kCallOff);
    EXPECT_TRUE(end.played);
    EXPECT_TRUE(end.code == 1 || end.code == 0 || end.code == -2) << end.code;
    EXPECT_LE(end.clock, kBound);
    EXPECT_FALSE(end.forces.empty()) << "the player's side comes back";
    (end.code == 1 ? won : end.code == 0 ? lost : called_off) += 1;
    game_seconds += end.clock;
    if (verbose) {
      std::printf("battle %d: code %d clock %d forces %zx scene %zx map %zx\n", i, end.code, end.clock,
                  std::hash<std::string>{}(end.forces), std::hash<std::string>{}(end.scene),
                  std::hash<std::string>{}(end.map));
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  int n = last - first;
  std::printf("soak shard %d: %d battles (%d won, %d lost, %d called off), %lld game s, %.1f s wall, "
              "%.1f battles per minute\n",
              shard, n, won, lost, called_off, static_cast<long long>(game_seconds), wall,
              wall > 0 ? n * 60.0 / wall : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

}  // namespace
