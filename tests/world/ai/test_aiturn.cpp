// The turn of a computer player: orders, ejection and confusion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/damage.h"
#include "rules/effects_checks.h"
#include "tests/world/ai/ai_support.h"
#include "world/ai/hotmaps.h"

namespace {

// Runs the decisions a computer player takes on its turn: following or replacing orders, ejecting,
// choosing a fighting distance, and moving while confused or in flight. Orders are a number on the
// model; a test sets them, calls GetAIInput or a single step of it, and reads back the action,
// mode or call time. The distance fields are cached for the whole board, so CachedKind can tell
// from the cache which kind of goal a decision looked for, provided that older fields were cleared
// first.
class AITurnTest : public ai_test::AITest {
protected:
  // Facing 0 looks along growing x, so with the default direction the square at x + 1 is the one
  // ahead.
  VrennPtr Walker(int32_t team, int x, int y, int d = 0) {
    VrennPtr m = AddMecha("Tessel Warden", team, x, y);
    SetNAtt(m->NA, NAG_LOCATION, NAS_D, d);
    SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
    Spot(m);
    return m;
  }
  static void Orders(VrennPtr m, int32_t o) { SetNAtt(m->NA, NAG_EPISODEDATA, NAS_ORDERS, o); }
  static int32_t OrdersOf(VrennPtr m) { return NAttValue(m->NA, NAG_EPISODEDATA, NAS_ORDERS); }
  // Whether the cache holds a field of that kind.
  static bool CachedKind(int16_t order) {
    for (int n = 1; n <= NumFFMap; ++n) {
      const HotMapSlot* s = HotMapSlotOf(n);
      // Slots are numbered from 1, and one with a negative Update holds no field, so its Order
      // must not be counted.
      if (s != nullptr && s->Update >= 0 && s->Order == order) return true;
    }
    return false;
  }
  // Leaves every part of the mecha with one hit point.
  static void Wreck(VrennPtr list) {
    for (VrennPtr p = list; p != nullptr; p = p->Next) {
      // A part with a maximum of 12 gets 11 points of damage. Parts with a maximum of 1 are passed
      // over, as they already stand at one point, and characters are left unhurt.
      if (p->G != VG_CHARACTER && VrennMaxDamage(p) > 1) SetNAtt(p->NA, NAG_DAMAGE, 0, VrennMaxDamage(p) - 1);
      // Stopping at the cockpit keeps the pilot and whatever the pilot carries out of the damage.
      if (p->G != VG_COCKPIT) Wreck(p->SubCom);
    }
  }
};

TEST_F(AITurnTest, AnUnknownOrderSeeksAndDestroys) {
  for (int32_t order : {0, 7, -2, 99}) {
    // Otherwise the field left by the previous order would satisfy the check even if this order
    // looked for no enemy.
    ClearHotMaps();
    VrennPtr m = Walker(NAV_DEFENEMYTEAM, 10, 10);
    Walker(NAV_DEFPLAYERTEAM, 30, 10);
    Orders(m, order);
    GetAIInput(m, gb);
    EXPECT_TRUE(CachedKind(ORD_SEEKENEMY)) << order;
    // The loop only marks; the purge removes. Removing inside the loop would lose the Next link it
    // walks along.
    for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next) Mark_VG_DisposeVrenn(v);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

TEST_F(AITurnTest, OnItsGoalSpotTheModelTakesItsTeamOrderAndNothingElse) {
  VrennPtr m = Walker(NAV_DEFENEMYTEAM, 12, 14);
  // The team's own record holds the order its members fall back on once a goal is reached.
  LocateTeam(gb, NAV_DEFENEMYTEAM)->Stat[STAT_TEAMORDERS] = NAV_PASSIVE;
  Orders(m, NAV_GOTOSPOT);
  SetNAtt(m->NA, NAG_LOCATION, NAS_GX, 12);
  SetNAtt(m->NA, NAG_LOCATION, NAS_GY, 14);
  const int32_t action = Action(m);
  const int32_t call = CallTime(m);
  ScriptedRandom draws({0, 0});  // no reconsidering; no idle taunt
  GoTo_Spot(m, gb);
  EXPECT_EQ(OrdersOf(m), NAV_PASSIVE);
  EXPECT_EQ(Action(m), action);
  EXPECT_EQ(CallTime(m), call);
  // With the goal already underfoot, no path field should be built.
  EXPECT_FALSE(CachedKind(ORD_SEEKSPOT));
  // Without a team vrenn the order is seek and destroy.
  SetNAtt(m->NA, NAG_LOCATION, NAS_TEAM, 7);
  SetNewOrders(gb, m);
  EXPECT_EQ(OrdersOf(m), NAV_SEEKANDDESTROY);
}

TEST_F(AITurnTest, AJumpInProgressEndsAtTheNextDecision) {
  VrennPtr m = Walker(NAV_DEFENEMYTEAM, 10, 10);
  Orders(m, NAV_PASSIVE);
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
  // The limit still lies 30 ahead, so the return to walking comes from the decision and not from
  // the jump running out.
  SetNAtt(m->NA, NAG_ACTION, NAS_TIMELIMIT, gb->ComTime + 30);  // time left
  GetAIInput(m, gb);
  EXPECT_EQ(NAttValue(m->NA, NAG_ACTION, NAS_MOVEMODE), MM_WALK);
}

TEST_F(AITurnTest, EjectionNeedsFreshDamageAndAnEnemyOrAllyOfThePlayer) {
  // Fear needs damage newer than the last check, and then the team has to be one that ejects: the
  // neutral mecha is hurt just as badly as the others but stays manned.
  struct Case {
    const char* what;
    int32_t team;
    bool fresh;
    bool ejects;
  } cases[] = {
      {"enemy, freshly hurt", NAV_DEFENEMYTEAM, true, true},
      {"enemy, hurt before the last check", NAV_DEFENEMYTEAM, false, false},
      {"lancemate, freshly hurt", NAV_LANCEMATETEAM, true, true},
      {"neutral, freshly hurt", NAV_DEFNEUTRALTEAM, true, false},
  };
  for (const Case& c : cases) {
    VrennPtr m = Walker(c.team, 10, 10);
    Wreck(m->SubCom);
    // Despite its name this is the share left: wrecking the mecha brings it below 30. The
    // attribute stores the opposite, so 20 left is kept as 80.
    const int h = PercentDamaged(m);
    ASSERT_LT(h, 30) << c.what;
    // Storing the present damage beforehand makes it look already known, so the case has nothing
    // fresh.
    if (!c.fresh) SetNAtt(m->NA, NAG_EPISODEDATA, NAS_PREVDAMAGE, 100 - h);
    // The highest fear die (clamped to its range), then the poorest nerve.
    std::vector<int32_t> dice(40, 0);
    dice[0] = 59;
    ScriptedRandom draws(dice);
    EXPECT_EQ(ShouldEject(m, gb), c.ejects) << c.what << " at " << h;
    // The damage is recorded even when nobody ejects, so the next check measures from here.
    EXPECT_EQ(NAttValue(m->NA, NAG_EPISODEDATA, NAS_PREVDAMAGE), 100 - h) << c.what;
    Mark_VG_DisposeVrenn(m);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

TEST_F(AITurnTest, EjectedPilotsLandBesideTheWreckEachWithTheirMessage) {
  VrennPtr m = Walker(NAV_DEFENEMYTEAM, 20, 20);
  // The id turns up again in the trigger TD41 expected at the end.
  SetNAtt(m->NA, NAG_EPISODEDATA, NAS_UID, 41);
  // A second seat with a second pilot.
  VrennPtr first = LocatePilot(m);
  ASSERT_NE(first, nullptr);
  VrennPtr seat = first->Parent;
  // The new cockpit hangs beside the first one, so a search that stopped at one seat would leave
  // the second pilot inside.
  VrennPtr seat2 = boardkit::Part(seat->Parent, VG_COCKPIT, 0, 1, 2);
  VrennPtr second = boardkit::Character(10, "Second Seat");
  ExpandCharacter(second);
  InsertSubCom(seat2, second);
  // Walls on three sides of the wreck.
  gb->Map(21, 20).Terr = 23;
  gb->Map(21, 21).Terr = 23;
  gb->Map(20, 21).Terr = 23;
  AI_Eject(m, gb);
  EXPECT_EQ(LocatePilot(m), nullptr);
  int landed = 0;
  for (VrennPtr p : {first, second}) {
    // Each pilot must have left the seat and joined the board's own list; without both, it would
    // be either still aboard or lost.
    EXPECT_EQ(p->Parent, nullptr);
    EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, p));
    EXPECT_LE(std::abs(X(p) - 20), 1);
    EXPECT_LE(std::abs(Y(p) - 20), 1);
    EXPECT_NE(gb->Map(X(p), Y(p)).Terr, 23);
    EXPECT_EQ(NAttValue(p->NA, NAG_LOCATION, NAS_TEAM), NAV_DEFENEMYTEAM);
    EXPECT_TRUE(DialogSaid(VrennName(p) + " ejects")) << VrennName(p);
    ++landed;
  }
  EXPECT_EQ(landed, 2);
  bool nu = false, td = false;
  // The list is searched to its end, because the two triggers may stand in any order among others.
  for (SAttPtr t = gb->Trig; t != nullptr; t = t->Next) {
    nu = nu || t->Info == "NU2";
    td = td || t->Info == "TD41";
  }
  EXPECT_TRUE(nu);
  EXPECT_TRUE(td);
}

TEST_F(AITurnTest, TheBandComesFromThePilotOrTheWeapons) {
  attackkit::ArmedMecha a = Mecha(NAV_DEFENEMYTEAM, 10, 10);
  AIBand none = OptimumBand(gb, a.mek);  // nothing ready to fire but the limbs
  EXPECT_EQ(none.Max, 0);
  EXPECT_EQ(none.Min, 0);
  // A beam gun of reach R and class 5: (2 x R x 5) / (1 + 5) and
  // ((R x 5) / 3) / (1 + 5), besides the limbs' share.
  VrennPtr gun = attackkit::Weapon(a.arm, GS_BEAMGUN, 5, 4, 2);
  const int64_t r = WeaponRange(gb, gun);
  ASSERT_GE(r, 2);
  ASSERT_LT(r, 18);
  AIBand b = OptimumBand(gb, a.mek);
  EXPECT_GT(b.Max, 0);
  EXPECT_GE(b.Max, b.Min);
  // For a reach of 6 the gun alone gives 2 x 6 x 5 / 6 = 10 as the maximum, and 6 x 5 / 3 / 6 = 1
  // as the minimum, rounded down. The limbs also weigh in, so the gun's figure serves as a ceiling
  // and not as the exact result.
  EXPECT_LE(b.Max, (2 * r * 5) / 6);
  // The pilot's own band wins.
  SetNAtt(a.pilot->NA, NAG_PERSONAL, NAS_OPTMAX, 30);
  SetNAtt(a.pilot->NA, NAG_PERSONAL, NAS_OPTMIN, 12);
  b = OptimumBand(gb, a.mek);
  EXPECT_EQ(b.Max, 30);
  EXPECT_EQ(b.Min, 12);
}

TEST_F(AITurnTest, AConfusedModelStumblesAheadOrTurns) {
  // The first draw chooses between going on (0) and turning (1), the second the speed or the side.
  // At x = 50 the square ahead is off the map, so the turn is forced and the single draw picks the
  // side: 1 is right.
  struct Case {
    const char* what;
    int x;
    std::vector<int32_t> draws;
    int32_t action;
  } cases[] = {
      {"runs ahead", 20, {0, 1}, NAV_FULLSPEED},
      {"walks ahead", 20, {0, 0}, NAV_NORMSPEED},
      {"one in three turns", 20, {1, 0}, NAV_TURNLEFT},
      {"the edge turns it", 50, {1}, NAV_TURNRIGHT},
  };
  for (const Case& c : cases) {
    VrennPtr m = Walker(NAV_DEFENEMYTEAM, c.x, 20, 0);
    ScriptedRandom draws(c.draws);
    ConfusedInput(m, gb);
    EXPECT_EQ(Action(m), c.action) << c.what;
    EXPECT_EQ(draws.Left(), 0u) << c.what;
    Mark_VG_DisposeVrenn(m);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

// The order is never dropped here: the model keeps its heading at full speed, and only the wall on
// the square ahead makes it turn.
TEST_F(AITurnTest, RunningAwayGoesFlatOutUntilBlocked) {
  VrennPtr m = Walker(NAV_DEFENEMYTEAM, 20, 20, 0);
  Orders(m, NAV_RUNAWAY);
  RunAway(m, gb);
  EXPECT_EQ(Action(m), NAV_FULLSPEED);
  gb->Map(21, 20).Terr = 23;
  // The way ahead is closed, so this draw picks the side to turn to, with 1 meaning right.
  ScriptedRandom draws({1});
  RunAway(m, gb);
  EXPECT_EQ(Action(m), NAV_TURNRIGHT);
}

}  // namespace
