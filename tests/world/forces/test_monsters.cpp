// Wandering monsters: the word weights, the weighted choice, monsters added
// to a board for a team and restocked, and scenes stocked with monsters,
// on the shipped monster list and on small lists of the test's own.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "rules/qmparser.h"
#include "core/model/vrennutil.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "tests/world/forces/forces_support.h"
#include "tests/world/mapgen/mapgen_support.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

using namespace forces_test;

namespace {

// Works on the fixture's board gb and its scene. A test that loops over seeds clears the board
// each time, so that counts and shared squares come from one seed alone.
class Monsters : public ForcesTest {
protected:
  // Finds or creates the team, so a second call with the same number overwrites its TYPE and
  // points instead of adding a twin. The team hangs under the fixture's scene, and tests do not
  // dispose of it themselves.
  VrennPtr Team(int32_t number, const std::string& type, int points) {
    VrennPtr t = LocateTeam(scene, number);
    if (t == nullptr) {
      t = NewVrenn(nullptr);
      t->G = VG_TEAM;
      t->S = static_cast<int16_t>(number);
      InsertSubCom(scene, t);
    }
    SetSAtt(t->SA, "TYPE <" + type + ">");
    t->Stat[STAT_WANDERMON] = static_cast<int16_t>(points);
    return t;
  }
  // Takes every vrenn off the board.
  void ClearBoard() { DisposeVrenn(gb->Meks); }
  // A snapshot of pointers: they dangle once ClearBoard has run.
  std::vector<VrennPtr> OnBoard() { return Members(gb->Meks); }
};

// One shared word weighs 1 and each further one doubles it, so three give 4. Case does not matter,
// and an empty side weighs 0.
TEST_F(Monsters, MatchWeightDoublesWithEachWordAndNeverWraps) {
  struct Case {
    const char* wanted;
    const char* type;
    int32_t weight;
  } cases[] = {
      {"FOREST PLAINS", "CAVE RUINS", 0},
      {"FOREST PLAINS", "FOREST HILLS ANIMAL", 1},
      {"forest plains animal", "FOREST PLAINS ANIMAL NIGHT", 4},
      {"FOREST PLAINS", "FOREST PLAINS", 2},
      {"FOREST", "", 0},
      {"", "FOREST", 0},
      {"DARK CAVE", "CAVE", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchWeight(c.wanted, c.type), c.weight) << c.wanted << " / " << c.type;
  // Sixty matching words: the weight stops at its ceiling.
  std::string many;
  // Doubling for sixty words would reach 2 to the power 59, far beyond 32 bits, hence the ceiling.
  for (int i = 0; i < 60; ++i) many += "W" + std::to_string(i) + " ";
  EXPECT_EQ(MatchWeight(many, many), MAX_MATCH_WEIGHT);
  EXPECT_EQ(MatchWeight("W0 W1", many), 2);
}

TEST_F(Monsters, TheWeightedChoiceWalksFromTheLastListedMonster) {
  MonsterList list({{"Ant", 1, "X"}, {"Bee", 1, "X Y"}, {"Cat", 1, "X Y Z"}});
  // Weights 1, 2 and 4: the walk starts at Cat and stops at the first
  // monster whose weight is at least what is left of the draw.
  struct Case {
    int32_t draw;
    const char* name;
  } cases[] = {{0, "Cat"}, {4, "Cat"}, {5, "Bee"}, {6, "Bee"}};
  // The range is 1 + 2 + 4 = 7. A draw of 4 is covered by Cat's weight 4; a draw of 5 leaves 1
  // after Cat and a draw of 6 leaves 2, both covered by Bee's weight 2.
  for (const Case& c : cases) {
    ScriptedRandom script({c.draw});
    VrennPtr m = GenerateMonster(10, 0, "X Y Z");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(SAttValue(m->SA, "NAME"), c.name) << c.draw;
    EXPECT_EQ(script.Ranges(), std::vector<int32_t>{7});
    DisposeVrenn(m);
  }
  // The same walk picks what AddRandomMonsters puts on the board: one
  // monster (Count 1), the draw 5.
  gb->Scale = 0;
  // Half of two points is a threat limit of 1, which still admits all three monsters, so the
  // weights are the same as above.
  VrennPtr team = Team(3, "X Y Z", 2);
  {
    ScriptedRandom script({1, 5});
    AddRandomMonsters(gb, team, 10);
  }
  ASSERT_EQ(OnBoard().size(), 1u);
  EXPECT_EQ(SAttValue(OnBoard()[0]->SA, "NAME"), "Bee");
}

// While something matches, both the type and the threat limit hold; when nothing does,
// GenerateMonster falls back to the whole list and drops the limit.
TEST_F(Monsters, UnmatchedMonstersComeOnlyWhenNothingMatches) {
  std::set<std::string> unmatched;
  int16_t highest = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SeedRandomGenerator(seed);
    VrennPtr m = GenerateMonster(10, 0, "FOREST");
    ASSERT_NE(m, nullptr);
    EXPECT_GT(MatchWeight("FOREST", SAttValue(m->SA, "TYPE")), 0) << VrennName(m);
    EXPECT_LE(m->V, 10);
    DisposeVrenn(m);
    // No monster of the list is met in space: any of them may come, above
    // the threat limit too.
    m = GenerateMonster(1, 0, "SPACEFARING");
    ASSERT_NE(m, nullptr);
    unmatched.insert(VrennName(m));
    highest = std::max(highest, m->V);
    DisposeVrenn(m);
  }
  // Equality needs each listed monster to turn up at least once in the 400 seeds, and their names
  // to be distinct.
  EXPECT_EQ(static_cast<int>(unmatched.size()), NumSiblingVrenns(WMonList));
  EXPECT_GT(highest, 1);
}

TEST_F(Monsters, ThreatAndScaleLimitTheChoice) {
  // At scale 0 only Small fits: Strong's threat 9 is over 5 and Giant's scale 2 is over 0. At
  // scale 2 Giant joins in, and the two counts adding up to 200 leave no room for Strong.
  MonsterList list({{"Small", 2, "SWAMP"}, {"Strong", 9, "SWAMP"}, {"Giant", 3, "SWAMP", 2}});
  std::map<std::string, int> seen;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SeedRandomGenerator(seed);
    VrennPtr m = GenerateMonster(5, 0, "SWAMP");
    ++seen[VrennName(m)];
    DisposeVrenn(m);
    m = GenerateMonster(5, 2, "SWAMP");
    ++seen[VrennName(m) + " at scale 2"];
    DisposeVrenn(m);
  }
  EXPECT_EQ(seen["Small"], 200);
  EXPECT_GT(seen["Giant at scale 2"], 0);
  EXPECT_EQ(seen["Small at scale 2"] + seen["Giant at scale 2"], 200);
}

TEST_F(Monsters, AddRandomMonstersOverSeeds) {
  gb->Scale = 0;
  VrennPtr team = Team(2, "FOREST PLAINS ANIMAL", 20);
  // The count is one draw from 0 to 4, so about 100 of the 500 calls should leave the board empty;
  // the bounds accept 66 to 134.
  int none = 0, four = 0;
  const int calls = 500;
  for (uint32_t seed = 1; seed <= calls; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SeedRandomGenerator(seed);
    // Four monsters of threat 10 at most cannot use up 1000 points, so only the drawn count limits
    // how many come.
    AddRandomMonsters(gb, team, 1000);
    std::vector<VrennPtr> added = OnBoard();
    ASSERT_LE(added.size(), 4u);
    none += added.empty();
    four += added.size() == 4;
    for (VrennPtr m : added) {
      EXPECT_EQ(TeamOf(m), 2);
      EXPECT_LE(m->V, 10);  // half the team's points
      int32_t cash = NAttValue(m->NA, NAG_EXPERIENCE, NAS_CREDITS);
      EXPECT_GE(cash, 0);
      EXPECT_LT(cash, m->V + 3);
      EXPECT_EQ(WhyIllegal(m), "");
      EXPECT_EQ(WhyNotFree(gb, m), "");
    }
    ClearBoard();
    // Leaves at the first bad seed, after the board is cleared, rather than repeating the same
    // failure for the rest.
    if (HasFailure()) return;
  }
  // One call in five adds nothing.
  EXPECT_GT(none, calls * 13 / 100);
  EXPECT_LT(none, calls * 27 / 100);
  EXPECT_GT(four, 0);
}

TEST_F(Monsters, TheFirstDrawSaysHowManyComeAtMost) {
  gb->Scale = 0;
  VrennPtr team = Team(2, "FOREST PLAINS ANIMAL", 20);
  for (int count = 0; count <= 4; ++count) {
    {
      // Only the count is scripted. The points are ample and the type matches, so the number drawn
      // is exactly the number that arrives.
      ScriptedRandom script({count});
      AddRandomMonsters(gb, team, 1000);
      EXPECT_EQ(script.Ranges().front(), 5);
    }
    EXPECT_EQ(OnBoard().size(), static_cast<std::size_t>(count));
    ClearBoard();
  }
}

TEST_F(Monsters, AddingStopsOnceTheThreatIsSpent) {
  gb->Scale = 0;
  VrennPtr team = Team(2, "FOREST PLAINS ANIMAL", 20);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SeedRandomGenerator(seed);
    AddRandomMonsters(gb, team, 5);
    // The last monster may overshoot, but the total before it must be under 5: threats 3 and 4
    // pass with a sum of 7, since 7 - 4 = 3. This relies on the board list being in order of
    // arrival.
    int32_t sum = 0, last = 0;
    for (VrennPtr m : OnBoard()) {
      EXPECT_LT(sum, 5) << "seed " << seed << ": a monster came after the points were spent";
      sum += m->V;
      last = m->V;
    }
    EXPECT_TRUE(sum == 0 || sum - last < 5);
    ClearBoard();
  }
}

TEST_F(Monsters, TeamWithOnePointStillGetsThreatOneMonsters) {
  gb->Scale = 0;
  // Half of one point is 0 in whole numbers, which would shut out every threat 1 monster; the test
  // holds the limit at 1 or more.
  VrennPtr team = Team(2, "VERMIN SEWER", 1);
  int rats = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SeedRandomGenerator(seed);
    AddRandomMonsters(gb, team, 1);
    for (VrennPtr m : OnBoard()) {
      EXPECT_EQ(VrennName(m), "Ditch Rat");
      ++rats;
    }
    ClearBoard();
  }
  EXPECT_GT(rats, 50);
}

TEST_F(Monsters, NoMatchingMonsterAddsNothingAndDrawsNothing) {
  VrennPtr team = Team(2, "SPACEFARING", 20);
  // With an empty script, Ranges stays empty only if no random number is asked for. Unlike
  // GenerateMonster, which takes any monster for this same type, AddRandomMonsters has no
  // fallback.
  ScriptedRandom script;
  AddRandomMonsters(gb, team, 100);
  EXPECT_TRUE(script.Ranges().empty());
  EXPECT_TRUE(OnBoard().empty());
  AddRandomMonsters(nullptr, team, 100);
  AddRandomMonsters(gb, nullptr, 100);
  EXPECT_TRUE(script.Ranges().empty());
}

TEST_F(Monsters, RestockTopsUpTeamsWithWanderingPoints) {
  gb->Scale = 0;
  Team(3, "ANIMAL", 12);
  // Has the same type but no points, so it must get nothing; the check below that all monsters
  // belong to team 3 proves it.
  Team(4, "ANIMAL", 0);
  SeedRandomGenerator(5);
  int32_t before = 0;
  // One pass may add nothing, so many are made. Once the total reaches 12 it must stay unchanged
  // for all remaining passes.
  for (int pass = 0; pass < 60; ++pass) {
    RestockRandomMonsters(gb);
    int32_t now = TeamTV(gb->Meks, 3);
    // Monsters come only while the team fields fewer points than it should.
    if (before >= 12) {
      EXPECT_EQ(now, before);
    }
    before = now;
  }
  EXPECT_GE(before, 12);
  for (VrennPtr m : OnBoard()) {
    EXPECT_EQ(TeamOf(m), 3);
    EXPECT_EQ(WhyNotFree(gb, m), "");
  }
  // A board without a scene has no teams to restock.
  VrennPtr keep = gb->Scene;
  gb->Scene = nullptr;
  ClearBoard();
  RestockRandomMonsters(gb);
  RestockRandomMonsters(nullptr);
  EXPECT_TRUE(OnBoard().empty());
  // The checks above are EXPECT, not ASSERT, so the scene is put back even when one fails.
  gb->Scene = keep;
}

TEST_F(Monsters, MonstersStandOnFreeSquaresOfEveryMapStyle) {
  mapgen_test::ParamList params(LoadStringList(RANDMAPS_PARAM_FILE));
  for (int style = 0; style <= 8; ++style) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE("style " + std::to_string(style) + " seed " + std::to_string(seed));
      SeedRandomGenerator(seed + 100 * style);
      VrennPtr s = mapgen_test::NewScene(style);
      VrennPtr team = NewVrenn(nullptr);
      team->G = VG_TEAM;
      team->S = 2;
      SetSAtt(team->SA, "TYPE <CAVE RUINS FOREST PLAINS SWAMP DESERT>");
      team->Stat[STAT_WANDERMON] = 30;
      InsertSubCom(s, team);
      GameBoardPtr GB = RandomMap(s);
      // At board scale 0, WhyNotFree does not skip scale 0 monsters as too small to block a
      // square, so two of them sharing one are reported.
      GB->Scale = 0;
      // A single restock can draw a count of 0; ten make an empty board very unlikely.
      for (int k = 0; k < 10; ++k) RestockRandomMonsters(GB);
      EXPECT_FALSE(Members(GB->Meks).empty());
      for (VrennPtr m : Members(GB->Meks)) EXPECT_EQ(WhyNotFree(GB, m), "");
      DisposeMap(GB);
    }
  }
}

// Unlike a call for the board, which brings four monsters at most, stocking a scene goes on until
// the points are spent. Threats 8, 9 and 6 would do for 20 points: 23 in all, but only 17 before
// the last.
TEST_F(Monsters, StockingASceneSpendsThePoints) {
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    SeedRandomGenerator(seed);
    VrennPtr s = mapgen_test::NewScene(0);
    StockSceneWithMonsters(s, 20, 5, "ANIMAL PLAINS");
    int32_t sum = 0, last = 0;
    for (VrennPtr m : Members(s->InvCom)) {
      EXPECT_EQ(TeamOf(m), 5);
      EXPECT_EQ(WhyIllegal(m), "");
      sum += m->V;
      last = m->V;
    }
    EXPECT_GE(sum, 20);
    EXPECT_LT(sum - last, 20);
    // Put on a board, each stands on a square of its own.
    gb->Scale = 0;
    // Delinking moves the head of the list on, which ends the loop. It has to come before
    // DeployMek, as a vrenn can be linked into only one sibling list at a time.
    while (s->InvCom != nullptr) {
      VrennPtr m = s->InvCom;
      DelinkVrenn(s->InvCom, m);
      DeployMek(gb, m, true);
    }
    for (VrennPtr m : OnBoard()) EXPECT_EQ(WhyNotFree(gb, m), "");
    ClearBoard();
    DisposeVrenn(s);
  }
  StockSceneWithMonsters(nullptr, 20, 5, "ANIMAL");
}

TEST_F(Monsters, ZeroThreatMonstersAndEmptyListsEnd) {
  VrennPtr s = mapgen_test::NewScene(0);
  gb->Scale = 0;
  VrennPtr team = Team(2, "X", 10);
  {
    // Monsters of threat 0 or less never bring the total up to 5, so stocking has to give up by
    // itself, with one error line and an empty scene.
    MonsterList list({{"Wisp", 0, "X"}, {"Shade", -3, "X"}});
    StockSceneWithMonsters(s, 5, 2, "X");
    EXPECT_EQ(s->InvCom, nullptr);
    EXPECT_EQ(TakeLogLines("ERROR: StockSceneWithMonsters"), 1);
    // On the board the count of the call ends it.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      SeedRandomGenerator(seed);
      AddRandomMonsters(gb, team, 5);
      EXPECT_LE(OnBoard().size(), 4u);
      ClearBoard();
    }
  }
  {
    // The first list has already gone out of scope, so this one replaces the shipped list. Having
    // no monsters at all is logged as a notice, not an error.
    MonsterList empty({});
    EXPECT_EQ(GenerateMonster(10, 0, "X"), nullptr);
    StockSceneWithMonsters(s, 5, 2, "X");
    EXPECT_EQ(s->InvCom, nullptr);
    EXPECT_EQ(TakeLogLines("NOTICE: StockSceneWithMonsters"), 1);
    AddRandomMonsters(gb, team, 5);
    EXPECT_TRUE(OnBoard().empty());
    EXPECT_EQ(TakeLogLines("NOTICE: AddRandomMonsters"), 1);
  }
  DisposeVrenn(s);
}

}  // namespace
