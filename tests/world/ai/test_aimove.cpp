// Goal-directed movement of the computer players on fixture boards.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/rnd.h"
#include "rules/ability.h"
#include "tests/world/ai/ai_support.h"
#include "world/ai/ai_internal.h"
#include "world/ai/hotmaps.h"

namespace {

constexpr int16_t WALL = 23;

class AIMoveTest : public ai_test::AITest {
protected:
  VrennPtr Walker(int x, int y, int d) {
    VrennPtr m = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, x, y);
    SetNAtt(m->NA, NAG_LOCATION, NAS_D, d);
    SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    return m;
  }
  int SpotMap(VrennPtr m, int gx, int gy) { return GetHotMap(gb, gx + 51 * gy, HotMoveMode(m), ORD_SEEKSPOT); }
  void Wall(int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x)
      for (int y = y1; y <= y2; ++y) gb->Map(x, y).Terr = WALL;
  }
  // Decisions until the model stands on the goal; -1 when it does not get
  // there within the limit of game time.
  int DecisionsToReach(VrennPtr m, int gx, int gy, int limit_seconds) {
    int decisions = 0;
    for (int s = 0; s < limit_seconds; ++s) {
      if (X(m) == gx && Y(m) == gy) return decisions;
      decisions += ai_test::RunSecond(gb, [&](VrennPtr who) {
        if (who == m) {
          Move_Model_Towards_Spot(who, gb, gx, gy);
        } else {
          WaitAMinute(gb, who, 60);
        }
      });
    }
    return X(m) == gx && Y(m) == gy ? decisions : -1;
  }
};

TEST_F(AIMoveTest, OnItsGoalWithNoLowerNeighbourTheMoverGivesUpAndMayResetItsMode) {
  VrennPtr m = Walker(20, 20, 0);
  const int hm = SpotMap(m, 20, 20);
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, 3);  // a mode it cannot use
  {
    ScriptedRandom draws({0});
    EXPECT_FALSE(XMoveTowardsGoal(gb, m, hm, 0, 0));
    EXPECT_EQ(draws.Ranges(), (std::vector<int32_t>{2}));  // only the mode-reset coin
  }
  EXPECT_EQ(NAttValue(m->NA, NAG_ACTION, NAS_MOVEMODE), 3);
  {
    ScriptedRandom draws({1});
    EXPECT_FALSE(XMoveTowardsGoal(gb, m, hm, 0, 0));
  }
  EXPECT_EQ(NAttValue(m->NA, NAG_ACTION, NAS_MOVEMODE), MM_WALK);
}

TEST_F(AIMoveTest, TheApproachTurnsTowardsTheGoalThenStepsAhead) {
  struct Case {
    const char* what;
    int facing;
    int32_t action;
  } cases[] = {
      {"facing the goal", 0, NAV_FULLSPEED},  // a mecha runs while far beyond its band
      {"goal to the right", 6, NAV_TURNRIGHT},
      {"goal to the left", 2, NAV_TURNLEFT},
      {"goal behind turns right", 4, NAV_TURNRIGHT},
  };
  for (const Case& c : cases) {
    VrennPtr m = Walker(20, 20, c.facing);
    const int hm = SpotMap(m, 30, 20);
    EXPECT_TRUE(XMoveTowardsGoal(gb, m, hm, 0, 0)) << c.what;
    EXPECT_EQ(Action(m), c.action) << c.what;
    Mark_VG_DisposeVrenn(m);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

TEST_F(AIMoveTest, InTheBandTheModelFacesTheGoalAndWaits) {
  VrennPtr m = Walker(20, 20, 0);
  const int hm = SpotMap(m, 30, 20);  // the model stands 20 cost units away
  ScriptedRandom draws({0});           // the hold test: 20 > 0
  const int32_t before = CallTime(m);
  EXPECT_TRUE(XMoveTowardsGoal(gb, m, hm, 40, 10));
  EXPECT_EQ(CallTime(m), std::max(before, gb->ComTime) + ReactionTime(m));
}

TEST_F(AIMoveTest, TooCloseTheModelBacksAway) {
  VrennPtr m = Walker(20, 20, 0);  // facing the goal
  const int hm = SpotMap(m, 22, 20);
  EXPECT_TRUE(XMoveTowardsGoal(gb, m, hm, 5, 10));
  EXPECT_EQ(Action(m), NAV_REVERSE);
}

TEST_F(AIMoveTest, SpotMoverRefusesABlockedNeighbourAndAGoalTooFarAway) {
  VrennPtr m = Walker(20, 20, 0);
  Wall(21, 20, 21, 20);
  ScriptedRandom keep({0, 0, 0});
  EXPECT_FALSE(Move_Model_Towards_Spot(m, gb, 21, 20));
  EXPECT_FALSE(Move_Model_Towards_Spot(m, gb, 20, 20));  // already there

  // A goal inside a closed box cannot be reached at all.
  Wall(30, 30, 34, 30);
  Wall(30, 34, 34, 34);
  Wall(30, 30, 30, 34);
  Wall(34, 30, 34, 34);
  EXPECT_FALSE(Move_Model_Towards_Spot(m, gb, 32, 32));
}

TEST_F(AIMoveTest, AGoalAtTheEndOfALongWindingRoadIsOutOfReach) {
  // Walls across the board every other column, open at alternate ends: a
  // single path of well over a thousand cost units.
  for (int x = 4; x <= 46; x += 2) {
    if ((x / 2) % 2 == 0) {
      Wall(x, 1, x, 48);
    } else {
      Wall(x, 3, x, 50);
    }
  }
  VrennPtr m = Walker(2, 25, 0);
  const int hm = SpotMap(m, 48, 25);
  ASSERT_GT(HotMap(hm, 2, 25), AI_UNREACHABLE_COST);
  ASSERT_LT(HotMap(hm, 2, 25), HOTMAP_NOPATH);
  ScriptedRandom keep({0});
  EXPECT_FALSE(Move_Model_Towards_Spot(m, gb, 48, 25));
}

TEST_F(AIMoveTest, AnApproachingModelReachesItsGoalOnOpenAndMazeBoards) {
  struct Case {
    const char* what;
    bool maze;
  } cases[] = {{"open ground", false}, {"maze", true}};
  for (const Case& c : cases) {
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Terr = 1;
    if (c.maze) {
      Wall(15, 5, 15, 24);   // a wall with a gap at the bottom
      Wall(18, 11, 18, 30);  // and one with a gap at the top
      Wall(21, 5, 21, 24);
    }
    VrennPtr m = Walker(12, 20, 4);
    ClearHotMaps();
    const int n = DecisionsToReach(m, 24, 20, 3600);
    EXPECT_GE(n, 0) << c.what << ": stuck at " << X(m) << "," << Y(m);
    EXPECT_LE(n, 60) << c.what;
    Mark_VG_DisposeVrenn(m);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

TEST_F(AIMoveTest, WanderKeepsItsWayAndTurnsAtTheEdgeEvenWithAStrangeFacing) {
  struct Case {
    const char* what;
    int x, facing;
    std::vector<int32_t> draws;
    int32_t action;
  } cases[] = {
      {"keeps going", 20, 0, {0}, NAV_FULLSPEED},
      {"one in five turns", 20, 0, {1, 1}, NAV_TURNRIGHT},
      {"edge ahead", 50, 0, {0}, NAV_TURNLEFT},
      {"facing 12 is west", 1, 12, {0}, NAV_TURNLEFT},
      {"facing -4 is west too", 1, -4, {1}, NAV_TURNRIGHT},
  };
  for (const Case& c : cases) {
    VrennPtr m = Walker(c.x, 20, c.facing);
    ScriptedRandom draws(c.draws);
    Wander(m, gb);
    EXPECT_EQ(Action(m), c.action) << c.what;
    EXPECT_EQ(draws.Left(), 0u) << c.what;
    Mark_VG_DisposeVrenn(m);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

TEST_F(AIMoveTest, FleeingGoesUphillAndMillingAroundStopsAtADoor) {
  VrennPtr m = Walker(20, 20, 4);  // facing away from the goal
  const int hm = SpotMap(m, 25, 20);
  {
    ScriptedRandom draws({0});
    FleeFromGoal(gb, m, hm);
    EXPECT_EQ(Action(m), NAV_NORMSPEED);
  }
  gb->Map(19, 20).Terr = TERRAIN_THRESHOLD;
  EXPECT_TRUE(DoorPresent(gb, 19, 20));
  EXPECT_FALSE(DoorPresent(gb, 0, 20));
  ScriptedRandom draws({0, 1});
  MillAround(gb, m);
  EXPECT_EQ(Action(m), NAV_STOP);
}

// The neighbour scan tries the eight best first. It must answer as the walk
// of the eight in direction order that keeps the best so far, and ask its
// filter of no square that walk does not ask of: random fields full of
// ties, random filters, both senses, in the open, on the edge and in the
// corners of the map.
TEST(BestNeighbour, AnswersAsTheWalkInDirectionOrderAndAsksNoMore) {
  std::mt19937 rng(5);
  auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::pair<int, int> centres[] = {{20, 20}, {1, 1}, {50, 50}, {1, 30}, {30, 50}};
  std::array<std::array<int16_t, YMAX + 2>, XMAX + 2> field{};
  std::array<std::array<bool, YMAX + 2>, XMAX + 2> passes{};
  for (int round = 0; round < 4000; ++round) {
    const auto [x0, y0] = centres[round % 5];
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        field[x0 + dx][y0 + dy] = static_cast<int16_t>(roll(5));
        passes[x0 + dx][y0 + dy] = roll(3) != 0;
      }
    const int16_t v = static_cast<int16_t>(roll(6) - 1);
    const bool lowest = roll(2) == 0;
    auto value = [&](int x, int y) { return field[x][y]; };
    std::set<std::pair<int, int>> walkAsked, scanAsked;
    int walked = -1;
    int16_t bestV = v;
    for (int t = 0; t < 8; ++t) {
      const int x = x0 + AngDir[t].dX, y = y0 + AngDir[t].dY;
      if (!OnTheMap(x, y)) continue;
      const int16_t h = field[x][y];
      if (lowest ? h >= bestV : h <= bestV) continue;
      walkAsked.insert({x, y});
      if (!passes[x][y]) continue;
      walked = t;
      bestV = h;
    }
    const int scanned = ai_detail::BestNeighbour(x0, y0, v, lowest, value, [&](int x, int y) {
      scanAsked.insert({x, y});
      return passes[x][y];
    });
    ASSERT_EQ(scanned, walked) << "round " << round;
    for (const auto& sq : scanAsked) ASSERT_TRUE(walkAsked.count(sq)) << "round " << round;
  }
}

}  // namespace
