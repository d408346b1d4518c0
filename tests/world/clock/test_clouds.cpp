// Clouds and fire: merging, drifting, thinning, spreading, burning, their
// effects on what stands in them, and a board list left clean behind them.
#include <set>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "rules/qmparser.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "rules/effects.h"
#include "rules/effects_attack.h"
#include "rules/effects_resolve.h"
#include "tests/support/gamefixture.h"
#include "world/clock/clock.h"
#include "world/clock/clouds.h"

namespace {

// Steps clouds and fires with BrownianMotion on a board whose terrain the tests lay out
// themselves. Put adds stock clouds and fires to the board list, the step moves, merges, thins or
// removes them, and Clouds and Fires then collect what is left. Most tests script the dice draw by
// draw, so the order in which the step asks for them is part of what is tested. ListIsClean checks
// that the step leaves no marked or doubled entries behind.
constexpr int16_t kLightForest = 2;
constexpr int16_t kPavement = 6;
// What burnt ground turns into, so counting these tiles counts the ground that fire has consumed.
constexpr int16_t kRoughGround = 11;
// Fire does not spread to it, which makes it the backdrop that keeps a fire on the forest tiles.
constexpr int16_t kDirt = 17;
constexpr int16_t kWall = 23;

// A pointer to a cloud or fire is good only while the entry is on the board, and a step may remove
// it. After a step the tests therefore collect the entries again, or keep only pointers to those
// that must survive.
class CloudTest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    gamefixture::GameTest::SetUp();
    gb->ComTime = 1000;
    ClearAttackHistory();
  }
  void TearDown() override {
    ClearAttackHistory();
    gamefixture::GameTest::TearDown();
  }
  // Map coordinates run from 1 to XMAX and YMAX, both included.
  void Fill(int16_t terr) {
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Terr = terr;
  }
  // A stock cloud or fire put on the board at (x, y).
  VrennPtr Put(const char* desig, int x, int y, int16_t duration = 0) {
    VrennPtr v = LoadNewSTC(desig);
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // here and callers get null.
    EXPECT_NE(v, nullptr) << desig;
    if (v == nullptr) return nullptr;
    // 0 keeps the duration of the stock design, and -1 makes the cloud permanent.
    if (duration != 0) v->Stat[STAT_CLOUDDURATION] = duration;
    SetNAtt(v->NA, NAG_LOCATION, NAS_X, x);
    SetNAtt(v->NA, NAG_LOCATION, NAS_Y, y);
    AppendVrenn(gb->Meks, v);
    return v;
  }
  // Keeps the order of the board list, so an entry appended later comes later in the result.
  std::vector<VrennPtr> Of(int16_t s) const {
    std::vector<VrennPtr> out;
    for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next)
      if (v->G == VG_METATERRAIN && v->S == s) out.push_back(v);
    return out;
  }
  std::vector<VrennPtr> Clouds() const { return Of(GS_METACLOUD); }
  std::vector<VrennPtr> Fires() const { return Of(GS_METAFIRE); }
  static Point At(VrennPtr v) { return VrennCurrentLocation(v); }
  // Every entry of the board list is live and there once.
  ::testing::AssertionResult ListIsClean() const {
    std::set<VrennPtr> seen;
    for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next) {
      if (!VrennIsLive(v)) return ::testing::AssertionFailure() << "a marked entry stays on the board";
      // This also ends the walk if the list ever loops back on itself, since the first entry met
      // again is a repeat.
      if (!seen.insert(v).second) return ::testing::AssertionFailure() << "an entry is there twice";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(CloudTest, TwoCloudsOnATileMergeToTheLongerLasting) {
  struct Row {
    int16_t first, second;
    int16_t kept_duration;  // after this step's thinning
  };
  const Row rows[] = {
      {3, 5, 4},    // the second lasts longer
      {5, 3, 4},    // the first does
      {5, -1, -1},  // a permanent cloud always wins ...
      {-1, 5, -1},  // ... whichever came first
      {4, 4, 3},    // a tie keeps the first
  };
  for (const Row& r : rows) {
    VrennPtr a = Put(STC_SMOKE, 10, 10, r.first);
    VrennPtr b = Put(STC_SMOKE, 10, 10, r.second);
    ASSERT_TRUE(a && b);
    {
      // A drifting cloud takes four draws. In these tests a 1 in the first place moves it east, in
      // the second west and in the last north; four zeros leave it where it is.
      ScriptedRandom still({0, 0, 0, 0});  // no drift
      BrownianMotion(gb);
    }
    std::vector<VrennPtr> left = Clouds();
    ASSERT_EQ(left.size(), 1u) << r.first << " / " << r.second;
    // The merge comes with the step's usual thinning: of 3 and 5 the 5 is kept and ends at 4,
    // whereas -1 is never counted down.
    EXPECT_EQ(left[0]->Stat[STAT_CLOUDDURATION], r.kept_duration) << r.first << " / " << r.second;
    EXPECT_TRUE(ListIsClean());
    // Takes the survivor off, so that the next row starts with just its own two clouds.
    RemoveVrenn(gb->Meks, left[0]);
  }
}

TEST_F(CloudTest, APermanentCloudNeverFadesButDrifts) {
  VrennPtr c = Put(STC_SMOKE, 20, 10, -1);
  // West: a cloud that drifts to a tile still to come is moved again in the
  // same step, one that drifts back is not.
  for (int i = 0; i < 5; ++i) {
    ScriptedRandom west({0, 1, 0, 0});
    BrownianMotion(gb);
  }
  ASSERT_EQ(Clouds().size(), 1u);
  EXPECT_EQ(c->Stat[STAT_CLOUDDURATION], -1);
  // Five steps west, one tile each: from 20 to 15.
  EXPECT_EQ(At(c).X, 15);
  EXPECT_EQ(At(c).Y, 10);
}

TEST_F(CloudTest, ACloudThinsAwayAndLeavesTheBoard) {
  // Duration 2 lasts for one step with drift. The second step takes it from 1 to 0 and removes it
  // before any drift is drawn, so thinning has to come first.
  Put(STC_SMOKE, 10, 10, 2);
  {
    ScriptedRandom still({0, 0, 0, 0});
    BrownianMotion(gb);
  }
  ASSERT_EQ(Clouds().size(), 1u);
  EXPECT_EQ(Clouds()[0]->Stat[STAT_CLOUDDURATION], 1);
  {
    ScriptedRandom none;
    BrownianMotion(gb);
    EXPECT_TRUE(none.Ranges().empty()) << "a cloud that fades does not drift";
  }
  EXPECT_TRUE(Clouds().empty());
  EXPECT_TRUE(ListIsClean());
}

TEST_F(CloudTest, ACloudNeverDriftsIntoAWallOntoACloudOrOffTheMap) {
  gb->Map(11, 10).Terr = kWall;
  VrennPtr walled = Put(STC_SMOKE, 10, 10, 5);
  VrennPtr edge = Put(STC_SMOKE, 1, 1, 5);
  VrennPtr crowded = Put(STC_SMOKE, 30, 30, 5);
  // Column 31 is handled after column 30, so this cloud is still in place when its neighbour tries
  // to move onto it, and only then goes north.
  VrennPtr other = Put(STC_SMOKE, 31, 30, 5);
  {
    // Tiles are taken column by column: (1,1), (10,10), (30,30), (31,30).
    ScriptedRandom draws({0, 1, 0, 0,    // west of the edge: off the map
                          1, 0, 0, 0,    // east into the wall
                          1, 0, 0, 0,    // east onto the other cloud
                          0, 0, 0, 1});  // north, free
    BrownianMotion(gb);
    // All sixteen draws are used: a cloud whose way is blocked has still taken its four.
    EXPECT_EQ(draws.Left(), 0u);
  }
  EXPECT_EQ(At(edge).X, 1);
  EXPECT_EQ(At(walled).X, 10);
  EXPECT_EQ(At(crowded).X, 30);
  EXPECT_EQ(At(other).X, 31);
  EXPECT_EQ(At(other).Y, 29);
}

TEST_F(CloudTest, AFireOnGroundThatCannotBurnGoesOutAtOnce) {
  Fill(kPavement);
  Put(STC_FIRE, 10, 10);
  {
    ScriptedRandom draws({1, 0});  // no smoke; not the 1 in 20
    BrownianMotion(gb);
    // Exactly two draws, one out of 3 for smoke and one out of 20. On pavement no third draw for
    // burning the ground follows.
    EXPECT_EQ(draws.Ranges(), (std::vector<int32_t>{3, 20}));
  }
  EXPECT_TRUE(Fires().empty());
  EXPECT_TRUE(ListIsClean());
}

TEST_F(CloudTest, FireBurnsTheGroundByItsResistance) {
  struct Row {
    int16_t terr;
    int32_t chance;  // the range of the burning draw
  };
  // The range of the burning draw depends on the terrain: 7 for light forest and 22 for terrain 1.
  // The scripted 1 burns the ground in both cases.
  for (Row r : {Row{kLightForest, 7}, Row{1, 22}}) {
    Fill(kDirt);
    gb->Map(10, 10).Terr = r.terr;
    VrennPtr fire = Put(STC_FIRE, 10, 10);
    {
      // No smoke, not the 1 in 20, the ground burns, the fire lives on;
      // the draws after those belong to the wrecked ground's own smoke
      // and flames.
      ScriptedRandom draws({1, 0, 1, 0, 0, 0});
      BrownianMotion(gb);
      ASSERT_GE(draws.Ranges().size(), 3u);
      EXPECT_EQ(draws.Ranges()[2], r.chance) << "terrain " << r.terr;
    }
    EXPECT_EQ(gb->Map(10, 10).Terr, kRoughGround) << "terrain " << r.terr;
    EXPECT_TRUE(VrennIsLive(fire));
    for (VrennPtr v = gb->Meks; v != nullptr;) {
      // The link is read first, because the entry may not be touched once it has been removed.
      VrennPtr next = v->Next;
      RemoveVrenn(gb->Meks, v);
      v = next;
    }
  }
}

TEST_F(CloudTest, FireSpreadsToFlammableNeighboursAndSmokes) {
  Fill(kDirt);
  gb->Map(10, 10).Terr = kLightForest;
  gb->Map(11, 10).Terr = kLightForest;  // east: direction 0
  gb->Map(10, 11).Terr = kLightForest;  // south: direction 2
  Put(STC_FIRE, 10, 10);
  {
    ScriptedRandom draws({0, 0, 1, 5, 0, 0, 0});  // smoke of 1 step, east catches, south does not
    BrownianMotion(gb);
    EXPECT_EQ(draws.Ranges()[0], 3);
  }
  std::vector<VrennPtr> fires = Fires();
  ASSERT_EQ(fires.size(), 2u);
  // The new fire is appended behind the old one, so it is the second in board order.
  EXPECT_EQ(At(fires[1]).X, 11);
  EXPECT_EQ(At(fires[1]).Y, 10);
  // The smoke lasts a single step, yet it is still there on the fire's own tile: the step that
  // makes it neither thins nor moves it.
  ASSERT_EQ(Clouds().size(), 1u);
  EXPECT_EQ(At(Clouds()[0]).X, 10);
  EXPECT_EQ(Clouds()[0]->Scale, gb->Scale);
}

TEST_F(CloudTest, EffectsHitWhatStandsInTheCloudNeverTheCloud) {
  VrennPtr gas = Put(STC_GAS, 10, 10, 5);
  ASSERT_NE(gas, nullptr);
  SetSAtt(gas->SA, "EFFECT <0 3 0 12 ARMORIGNORE>");
  SetSAtt(gas->SA, "FX_DESC <The gas chokes # for # damage.>");
  // The only thing on this tile is the cloud itself, so its effect finds nobody and its text must
  // not appear.
  VrennPtr lonely = Put(STC_GAS, 30, 30, 5);
  SetSAtt(lonely->SA, "EFFECT <0 3 0 12 ARMORIGNORE>");
  SetSAtt(lonely->SA, "FX_DESC <Nobody is choked.>");
  VrennPtr victim = AddCharacter("Marek", NAV_DEFENEMYTEAM, 10, 10);
  ASSERT_NE(victim, nullptr);
  BrownianMotion(gb);
  EXPECT_TRUE(DialogSaid("The gas chokes Marek for")) << ::testing::PrintToString(Dialog());
  EXPECT_FALSE(DialogSaid("Nobody is choked."));
  // The cloud shares the tile with its victim but takes no damage from its own effect.
  EXPECT_EQ(NAttValue(gas->NA, NAG_DAMAGE, 0), 0);
}

TEST_F(CloudTest, AMissingSmokeDesignIsToldOnceAndSkipped) {
  Fill(kDirt);
  for (int x = 10; x <= 14; ++x) gb->Map(x, 10).Terr = kLightForest;
  for (int x = 10; x <= 14; ++x) Put(STC_FIRE, x, 10);
  // The stock list without its smoke.
  VrennPtr smoke = SeekVrennByDesig(STC_Item_List.Var(), STC_SMOKE);
  ASSERT_NE(smoke, nullptr);
  // The design is renamed in place, so that looking it up fails while the rest of the stock list
  // stays usable.
  SetSAtt(smoke->SA, "DESIG <NO-SMOKE-HERE>");
  {
    // A 0 in the smoke draw makes a fire smoke, so with nothing but zeros each of the five fires
    // asks for the missing design. One log line is expected all the same.
    ScriptedRandom noSmokeYet(std::vector<int32_t>(5 * 11, 0));
    BrownianMotion(gb);
  }
  // The stock list is reached through a global, so the name is put back before anything is
  // checked.
  SetSAtt(smoke->SA, std::string("DESIG <") + STC_SMOKE + ">");
  int told = 0;
  const std::vector<std::string> lines = LogLines();
  for (const std::string& l : lines)
    if (l.find("SMOKE-1") != std::string::npos) ++told;
  EXPECT_EQ(told, 1) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Clouds().empty());
  EXPECT_TRUE(ListIsClean());
}

TEST_F(CloudTest, SmokeAndFireOverTwoThousandSeconds) {
  // A fixed seed makes this long run repeatable; the reset at the end keeps the seed from carrying
  // over into other tests.
  SeedRandomGenerator(20261226);
  Fill(kDirt);
  for (int x = 20; x <= 27; ++x)
    for (int y = 20; y <= 27; ++y) gb->Map(x, y).Terr = kLightForest;
  Put(STC_FIRE, 23, 23);
  // At the end no fire or cloud is left, so the highest counts seen on the way are the proof that
  // there was spread and smoke.
  std::size_t most_fires = 0, most_clouds = 0;
  bool drifted_out = false;
  // The last pass starts at 1980, which makes 67 steps and 2010 seconds in all.
  for (int t = 0; t < 2000; t += 30) {
    QuickTime(gb, 30);
    BrownianMotion(gb);
    // Fatal on purpose: the loops below walk the same list and should not run over a broken one.
    ASSERT_TRUE(ListIsClean()) << "after " << t + 30 << " s";
    most_fires = std::max(most_fires, Fires().size());
    most_clouds = std::max(most_clouds, Clouds().size());
    for (VrennPtr c : Clouds()) {
      Point p = At(c);
      if (p.X < 20 || p.X > 27 || p.Y < 20 || p.Y > 27) drifted_out = true;
    }
    for (VrennPtr f : Fires()) {
      Point p = At(f);
      EXPECT_TRUE(p.X >= 20 && p.X <= 27 && p.Y >= 20 && p.Y <= 27) << "fire only on the forest";
    }
  }
  EXPECT_GT(most_fires, 1u) << "the fire spread";
  EXPECT_GT(most_clouds, 1u) << "it smoked";
  EXPECT_TRUE(drifted_out) << "the smoke drifted off the forest";
  EXPECT_TRUE(Fires().empty()) << "it burnt out";
  EXPECT_TRUE(Clouds().empty()) << "the smoke thinned away";
  int burnt = 0;
  for (int x = 20; x <= 27; ++x)
    for (int y = 20; y <= 27; ++y) burnt += gb->Map(x, y).Terr == kRoughGround;
  EXPECT_GT(burnt, 1);
  ResetRandomGenerator();
}

}  // namespace
