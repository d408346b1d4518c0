// Movement rates and move modes; action set-up and movement execution.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boardkit.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/ui4qm.h"
#include "rules/action.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "tests/support/randomtree.h"

using namespace boardkit;

namespace {

struct Owned {
  VrennPtr v;
  explicit Owned(VrennPtr p) : v(p) {}
  ~Owned() { DisposeVrenn(v); }
  operator VrennPtr() const { return v; }
  VrennPtr operator->() const { return v; }
};

TEST(Speed, MechaWalkingNeedsLegsAndGyro) {
  Mecha m = MakeMecha(GS_BATTROID);
  Owned own(m.mek);
  SetMass(m.mek, 60);
  EXPECT_EQ(CalcWalk(m.mek), 60);
  EXPECT_EQ(BaseMoveRate(m.mek, MM_WALK), 55);  // 50 + 10 div 2
  Destroy(m.legs[1]);
  EXPECT_EQ(CalcWalk(m.mek), 0);  // 2 x 1 < 2 + 2
  Destroy(m.legs[0]);
  EXPECT_EQ(CalcWalk(m.mek), 0);
}

TEST(Speed, WithoutGyroNoWalkingOrFlyingAndHalfSkim) {
  Mecha m = MakeMecha(GS_BATTROID);
  Owned own(m.mek);
  Part(m.mek, VG_MOVESYS, GS_HOVERJETS, 4, 2);
  Part(m.mek, VG_MOVESYS, GS_FLIGHTJETS, 4, 2);
  SetMass(m.mek, 20);
  int16_t skim = CalcSkim(m.mek);
  ASSERT_GT(skim, 0);
  ASSERT_GT(CalcFly(m.mek, true), 0);
  Destroy(m.gyro);
  EXPECT_EQ(CalcWalk(m.mek), 0);
  EXPECT_EQ(CalcFly(m.mek, true), 0);
  EXPECT_EQ(CalcSkim(m.mek), skim / 2);
}

TEST(Speed, CharacterLegs) {
  Owned pc(Character(10));
  EXPECT_EQ(CalcWalk(pc), 40);  // no leg modules: speed x 4
  VrennPtr l1 = Part(pc, VG_MODULE, GS_LEG, 1, 0);
  VrennPtr l2 = Part(pc, VG_MODULE, GS_LEG, 1, 0);
  (void)l2;
  EXPECT_EQ(CalcWalk(pc), 40);
  Destroy(l1);
  EXPECT_EQ(CalcWalk(pc), 20);  // 40 div 5, raised to the floor of 20
  Destroy(l2);
  EXPECT_EQ(CalcWalk(pc), 20);
  EXPECT_EQ(CalcRoll(pc), 0);  // no wheels
}

TEST(Speed, SoftCapsAndFormLimits) {
  Owned fast(Character(45));  // raw walk 180
  EXPECT_EQ(CalcWalk(fast), 180);
  EXPECT_EQ(BaseMoveRate(fast, MM_WALK), 107);  // 115 after the first step, 107 after the second
  Mecha g = MakeMecha(GS_GERWALK);
  Owned own(g.mek);
  SetMass(g.mek, 20);
  EXPECT_EQ(CalcWalk(g.mek), 73);
  EXPECT_EQ(BaseMoveRate(g.mek, MM_WALK), 60);  // 61 after the soft cap, then 60 + 1 div 2
  EXPECT_EQ(BaseMoveRate(g.mek, MM_ROLL), 0);   // the form cannot roll
  Mecha bt = MakeMecha(GS_BATTROID);
  Owned own2(bt.mek);
  SetMass(bt.mek, 20);
  EXPECT_EQ(BaseMoveRate(bt.mek, MM_WALK), 61);
}

TEST(Speed, SecondsPerSquare) {
  Mecha m = MakeMecha(GS_BATTROID);
  Owned own(m.mek);
  SetMass(m.mek, 30);  // walks at 70 raw, 60 after the soft cap
  SetMode(m.mek, MM_WALK);
  SetAction(m.mek, NAV_NORMSPEED);
  EXPECT_EQ(AdjustedMoveRate(m.mek, MM_WALK, NAV_NORMSPEED), 60);
  EXPECT_EQ(CPHMoveRate(m.mek, 2), 10);
  EXPECT_EQ(CPHMoveRate(m.mek, 3), 20);  // one step smaller than the board
  EXPECT_EQ(CPHMoveRate(m.mek, 1), 5);
  EXPECT_EQ(CPHMoveRate(m.mek, 0), 2);
  SetAction(m.mek, NAV_TURNLEFT);
  EXPECT_EQ(AdjustedMoveRate(m.mek, MM_WALK, NAV_TURNLEFT), 480);
  EXPECT_EQ(CPHMoveRate(m.mek, 0), 2);  // 600 div 480 is 1, never below 2; scale ignored
  SetAction(m.mek, NAV_FULLSPEED);
  EXPECT_EQ(AdjustedMoveRate(m.mek, MM_WALK, NAV_FULLSPEED), 90);
  EXPECT_EQ(Speedometer(m.mek), 90);
  SetMode(m.mek, MM_FLY);
  EXPECT_EQ(CPHMoveRate(m.mek, 2), 0);  // cannot fly
}

TEST(Speed, ZeroMassGivesNoSpeed) {
  Mecha m = MakeMecha(GS_BATTROID, false);
  Owned own(m.mek);
  VrennPtr oc = Part(m.mek, VG_MOVESYS, GS_OVERCHARGERS, 0, 2);
  // Every part weighs nothing.
  for (VrennPtr p : {m.mek, m.body, oc}) SetNAtt(p->NA, NAG_VRENNOPS, NAS_MASSADJUST, -30000);
  for (VrennPtr p = m.body->SubCom; p; p = p->Next) SetNAtt(p->NA, NAG_VRENNOPS, NAS_MASSADJUST, -30000);
  ASSERT_EQ(VrennMass(m.mek), 0);
  EXPECT_EQ(CalcSkim(m.mek), 0);
  EXPECT_EQ(CalcFly(m.mek, true), 0);
  EXPECT_EQ(OverchargeBonus(m.mek), 0);
  EXPECT_EQ(JumpTime(m.mek), 0);
}

// A Battroid whose raw flight speed is exactly `speed`: twelve points of
// flight jets give 1080 thrust, halved without wings.
VrennPtr Jumper(int speed) {
  Mecha m = MakeMecha(GS_BATTROID);
  Part(m.mek, VG_MOVESYS, GS_FLIGHTJETS, 12, 2);
  SetMass(m.mek, 5400 / speed);
  return m.mek;
}

TEST(Speed, JumpersAndTrueFliers) {
  Owned j(Jumper(120));
  EXPECT_EQ(CalcFly(j, false), 120);
  EXPECT_EQ(CalcFly(j, true), 150);
  EXPECT_EQ(JumpTime(j), 60);
  Owned f(Jumper(150));
  EXPECT_EQ(JumpTime(f), 0);
  f->S = GS_ZOANOID;  // these forms always jump
  EXPECT_GT(JumpTime(f), 0);
  Owned w(Walker(60));
  EXPECT_EQ(JumpTime(w), 0);
}

TEST(Speed, VrennUpPicksTheLowestMode) {
  Owned j(Jumper(120));
  SetMode(j, 0);
  VrennUp(j);
  EXPECT_EQ(Act(j, NAS_MOVEMODE), MM_WALK);
  EXPECT_TRUE(HasAtLeastOneValidMoveMode(j));
  Owned rock(Part(nullptr, VG_SWAG, 0, 1, 0));
  VrennUp(rock);
  EXPECT_EQ(Act(rock, NAS_MOVEMODE), 0);
  EXPECT_FALSE(HasAtLeastOneValidMoveMode(rock));
}

TEST(Legality, ByModeAndFlier) {
  Owned w(Walker(60));
  EXPECT_TRUE(MoveLegal(w, MM_WALK, NAV_REVERSE, 0));
  EXPECT_FALSE(MoveLegal(w, MM_WALK, NAV_HOVER, 0));
  EXPECT_FALSE(MoveLegal(w, MM_SKIM, NAV_REVERSE, 0));
  Owned f(Jumper(150));  // a true flier that cannot skim
  EXPECT_FALSE(MoveLegal(f, MM_FLY, NAV_STOP, 0));
  EXPECT_FALSE(MoveLegal(f, MM_FLY, NAV_HOVER, 0));
  EXPECT_TRUE(MoveLegal(f, MM_FLY, NAV_FULLSPEED, 0));
  Owned j(Jumper(100));
  EXPECT_TRUE(MoveLegal(j, MM_FLY, NAV_STOP, 0));
  EXPECT_FALSE(MoveLegal(j, MM_FLY, NAV_FULLSPEED, 0));
  EXPECT_FALSE(MoveLegal(j, MM_FLY, NAV_HOVER, 0));
  EXPECT_TRUE(MoveLegal(j, MM_FLY, NAV_TURNLEFT, 0));
  SetAction(j, NAV_NORMSPEED);
  EXPECT_FALSE(MoveLegal(j, MM_FLY, NAV_TURNLEFT, 0));
}

struct MoveBoard : ::testing::Test {
  Board b;
  // Every die thrown outside a test's own scripted draws; a crash's first
  // die is the damage die of its first hit, 2 x its damage class.
  ScriptedRandom watch;
  void SetUp() override {
    ClearDamageResults();
    InvalidateShadowMap();
  }
  // A crash applies its damage to the tree at once.
  bool Crashed() const { return Damage_Iterations > 0; }
  int32_t FirstDie() const { return watch.Ranges().empty() ? 0 : watch.Ranges().front(); }
  // Runs the master's movement until its step time, as the scene loop does.
  int16_t StepAtEta(VrennPtr m) {
    b->ComTime = Act(m, NAS_MOVEETA);
    return EnactMovement(b, m);
  }
};

TEST_F(MoveBoard, WalkerIntoAWallStops) {
  VrennPtr w = OnBoard(b, Walker(30));
  Place(w, 10, 10, 0);
  b.Fill(11, 10, 11, 10, 15);
  b->ComTime = 100;
  PrepAction(b, w, NAV_NORMSPEED);
  EXPECT_EQ(Act(w, NAS_MOVEACTION), NAV_NORMSPEED);
  EXPECT_EQ(Act(w, NAS_MOVEETA), 100 + CalcMoveTime(w, b));
  EXPECT_EQ(StepAtEta(w), EMR_BLOCKED);
  EXPECT_EQ(Act(w, NAS_MOVEACTION), NAV_STOP);
  EXPECT_FALSE(Crashed());
}

TEST_F(MoveBoard, FlierThatCannotSkimCrashesIntoAWall) {
  VrennPtr f = OnBoard(b, Jumper(150));
  SetMode(f, MM_FLY);
  Place(f, 10, 10, 0);
  b.Fill(11, 10, 11, 10, 15);
  b->ComTime = 100;
  PrepAction(b, f, NAV_NORMSPEED);
  int32_t eta = Act(f, NAS_MOVEETA);
  EXPECT_EQ(StepAtEta(f), EMR_CRASH);
  EXPECT_TRUE(Crashed());
  EXPECT_EQ(FirstDie(), 10);  // a flier's crash hits with class 5
  EXPECT_EQ(Act(f, NAS_MOVEACTION), NAV_STOP);
  EXPECT_EQ(Act(f, NAS_CALLTIME), eta + 60);
  EXPECT_EQ(Act(f, NAS_MOVEETA), eta + 1000);
}

TEST_F(MoveBoard, StepsMoveAndQueueTheTeamTrigger) {
  VrennPtr w = OnBoard(b, Walker(30));
  SetTeam(w, 2);
  Place(w, 10, 10, 1);
  PrepAction(b, w, NAV_NORMSPEED);
  EXPECT_EQ(StepAtEta(w), 1);
  EXPECT_EQ(VrennCurrentLocation(w).X, 11);
  EXPECT_EQ(VrennCurrentLocation(w).Y, 11);
  ASSERT_NE(b->Trig, nullptr);
  EXPECT_EQ(b->Trig->Info, "TM2");
  EXPECT_EQ(Act(w, NAS_CALLTIME), b->ComTime + 1);
  EXPECT_EQ(Act(w, NAS_MOVEETA), b->ComTime + CalcMoveTime(w, b));
  // Harder ground ahead makes the step wait instead.
  b.Fill(12, 12, 12, 12, 3);
  int32_t start = Act(w, NAS_MOVESTART);
  EXPECT_EQ(StepAtEta(w), 0);
  EXPECT_EQ(Act(w, NAS_MOVEETA), start + CalcMoveTime(w, b));
  EXPECT_EQ(StepAtEta(w), 1);
}

TEST_F(MoveBoard, TurningBothWaysWraps) {
  VrennPtr w = OnBoard(b, Walker(30));
  Place(w, 10, 10, 0);
  PrepAction(b, w, NAV_TURNLEFT);
  EXPECT_EQ(Act(w, NAS_CALLTIME), Act(w, NAS_MOVEETA));
  EXPECT_EQ(StepAtEta(w), 1);
  EXPECT_EQ(NAttValue(w->NA, NAG_LOCATION, NAS_D), 7);
  EXPECT_EQ(Act(w, NAS_MOVEACTION), NAV_STOP);
  PrepAction(b, w, NAV_TURNRIGHT);
  EXPECT_EQ(StepAtEta(w), 1);
  EXPECT_EQ(NAttValue(w->NA, NAG_LOCATION, NAS_D), 0);
}

TEST_F(MoveBoard, JumpLimitAndRecharge) {
  VrennPtr j = OnBoard(b, Jumper(100));
  SetMode(j, MM_FLY);
  Place(j, 10, 10, 0);
  b->ComTime = 1000;
  ASSERT_EQ(JumpTime(j), 50);
  PrepAction(b, j, NAV_NORMSPEED);
  EXPECT_EQ(Act(j, NAS_TIMELIMIT), 1050);
  EXPECT_EQ(Act(j, NAS_JUMPRECHARGE), 1100);
  // Going on at normal speed keeps the running jump's limit.
  DoActionSetup(b, j, NAV_NORMSPEED);
  EXPECT_EQ(Act(j, NAS_TIMELIMIT), 1050);
  // A new jump may not start before the recharge...
  SetAction(j, NAV_STOP);
  EXPECT_FALSE(MoveLegal(j, NAV_NORMSPEED, 1050));
  EXPECT_TRUE(MoveLegal(j, NAV_NORMSPEED, 1101));
  // ...and a jumper still in the air past its limit crashes at its step.
  SetAction(j, NAV_NORMSPEED);
  SetNAtt(j->NA, NAG_ACTION, NAS_MOVEETA, 1051);
  EXPECT_EQ(StepAtEta(j), EMR_CRASH);
  EXPECT_TRUE(Crashed());
  EXPECT_EQ(FirstDie(), 10);
}

TEST_F(MoveBoard, CrashTargetsAndFalls) {
  EXPECT_EQ(CrashTarget(3, 0, NAV_NORMSPEED), 15);
  EXPECT_EQ(CrashTarget(3, 0, NAV_FULLSPEED), 20);
  EXPECT_EQ(CrashTarget(2, 0, NAV_NORMSPEED), 7);
  EXPECT_EQ(CrashTarget(1, 0, NAV_FULLSPEED), 7);
  VrennPtr w = OnBoard(b, Walker(30));
  Place(w, 10, 10, 0);
  b.Fill(10, 10, 10, 10, 10);  // a hill of height 3
  PrepAction(b, w, NAV_NORMSPEED);
  {
    ScriptedRandom low({0, 0, 0, 0, 0, 0});  // the piloting roll comes out low
    EXPECT_EQ(StepAtEta(w), EMR_CRASH);
  }
  EXPECT_TRUE(Crashed());
}

TEST_F(MoveBoard, IllegalActionsFallBack) {
  VrennPtr w = OnBoard(b, Walker(30));
  Place(w, 10, 10, 0);
  SetAction(w, NAV_NORMSPEED);
  PrepAction(b, w, NAV_HOVER);  // walkers cannot hover: they stop
  EXPECT_EQ(Act(w, NAS_MOVEACTION), NAV_STOP);
  VrennPtr f = OnBoard(b, Jumper(150));
  SetMode(f, MM_FLY);
  Place(f, 20, 20, 0);
  PrepAction(b, f, NAV_STOP);  // a true flier that cannot skim keeps going
  EXPECT_EQ(Act(f, NAS_MOVEACTION), NAV_NORMSPEED);
  EXPECT_FALSE(Crashed());
}

TEST_F(MoveBoard, CrashAtFullSpeedInTheAir) {
  VrennPtr f = OnBoard(b, Jumper(150));
  SetMode(f, MM_FLY);
  Place(f, 10, 10, 0);
  b.Fill(11, 10, 11, 10, 15);
  PrepAction(b, f, NAV_FULLSPEED);
  int32_t eta = Act(f, NAS_MOVEETA);
  EXPECT_EQ(StepAtEta(f), EMR_CRASH);
  EXPECT_TRUE(Crashed());
  EXPECT_EQ(FirstDie(), 10);
  EXPECT_EQ(Act(f, NAS_CALLTIME), eta + 60);
}

TEST_F(MoveBoard, AGoodPilotSurvivesTheDrop) {
  VrennPtr w = OnBoard(b, Walker(30));
  Place(w, 10, 10, 0);
  b.Fill(10, 10, 10, 10, 10);
  SetNAtt(LocatePilot(w)->NA, NAG_SKILL, 5, 20);
  PrepAction(b, w, NAV_NORMSPEED);
  {
    ScriptedRandom high(std::vector<int32_t>(40, 1000));  // top faces: the roll comes out far above 15
    EXPECT_EQ(StepAtEta(w), 1);
  }
  EXPECT_FALSE(Crashed());
}

TEST_F(MoveBoard, FullSpeedCharacterWithoutStaminaSlowsDown) {
  VrennPtr pc = OnBoard(b, Character(10));
  SetMode(pc, MM_WALK);
  Place(pc, 10, 10, 0);
  PrepAction(b, pc, NAV_FULLSPEED);
  SetNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, 10000);
  ASSERT_LE(CharCurrentStamina(pc), 0);
  EXPECT_EQ(StepAtEta(pc), 0);
  EXPECT_EQ(Act(pc, NAS_MOVEACTION), NAV_NORMSPEED);
  EXPECT_EQ(VrennCurrentLocation(pc).X, 10);
}

TEST_F(MoveBoard, StoppedMastersWaitAThousandSeconds) {
  VrennPtr w = OnBoard(b, Walker(30));
  Place(w, 10, 10, 0);
  SetMode(w, 0);
  SetNAtt(w->NA, NAG_ACTION, NAS_MOVEETA, 50);
  b->ComTime = 50;
  EXPECT_EQ(EnactMovement(b, w), 0);
  EXPECT_EQ(Act(w, NAS_MOVEETA), 1050);
  EXPECT_EQ(Act(w, NAS_MOVEMODE), MM_WALK);
  // Asked to stop again, a stopped master is only called later.
  b->ComTime = 60;
  PrepAction(b, w, NAV_STOP);
  EXPECT_EQ(Act(w, NAS_CALLTIME), 72);
}

TEST_F(MoveBoard, WaitHelpers) {
  VrennPtr w = OnBoard(b, Walker(30));
  Place(w, 10, 10, 0);
  b->ComTime = 100;
  SetNAtt(w->NA, NAG_ACTION, NAS_CALLTIME, 90);
  WaitAMinute(b, w, 30);
  EXPECT_EQ(Act(w, NAS_CALLTIME), 130);
  SetNAtt(w->NA, NAG_ACTION, NAS_CALLTIME, 120);
  WaitAMinute(b, w, 30);
  EXPECT_EQ(Act(w, NAS_CALLTIME), 150);
  EXPECT_EQ(Act(w, NAS_MOVEACTION), NAV_STOP);

  VrennPtr gun = Part(w, VG_WEAPON, 2, 5, 2);
  WaitAMinute_Part(b, gun, 5);
  EXPECT_EQ(Act(gun, NAS_CALLTIME), 105);
  EXPECT_FALSE(Check_WaitAMinute_Part(b, gun));
  b->ComTime = 105;
  EXPECT_FALSE(Check_WaitAMinute_Part(b, gun));
  b->ComTime = 106;
  EXPECT_TRUE(Check_WaitAMinute_Part(b, gun));
  EXPECT_EQ(Act(gun, NAS_CALLTIME), 0);
  EXPECT_TRUE(Check_WaitAMinute_Part(b, nullptr));
  EXPECT_FALSE(Check_WaitAMinute_Part(nullptr, gun));
}

TEST_F(MoveBoard, TeamThreatValue) {
  VrennPtr a = OnBoard(b, Character());
  a->V = 30;
  SetTeam(a, 2);
  VrennPtr c = OnBoard(b, Character());
  c->V = 12;
  SetTeam(c, 2);
  VrennPtr other = OnBoard(b, Character());
  other->V = 50;
  SetTeam(other, 3);
  EXPECT_EQ(TeamTV(b->Meks, 2), 42);
  EXPECT_EQ(TeamTV(b->Meks, 4), 0);
}

}  // namespace

namespace {

TEST(ActionUnit, StartUpRegistersAndShutDownFreesThePartLists) {
  InitAction();
  EXPECT_EQ(static_cast<SAttPtr>(Destroyed_Parts_List), nullptr);
  StoreSAtt(Destroyed_Parts_List.Var(), "Left Arm");
  StoreSAtt(Exploding_Parts_List.Var(), "Rockets");
  // The registry clears a registered variable whose list is freed elsewhere.
  SAttPtr held = Exploding_Parts_List;
  DisposeSAtt(held);
  EXPECT_EQ(static_cast<SAttPtr>(Exploding_Parts_List), nullptr);
  DoneAction();
  EXPECT_EQ(static_cast<SAttPtr>(Destroyed_Parts_List), nullptr);
}

}  // namespace

// A crash hits the whole tree with a damage class by move mode and a number
// of hits by speed. A lone character takes each hit unarmoured and whole,
// so the dice thrown show both: one die of 2 x the class per hit.
TEST_F(MoveBoard, CrashDamageByModeAndSpeed) {
  struct Case {
    int32_t mode;
    int32_t action;
    int32_t die;
    std::size_t hits;
  };
  const Case cases[] = {
      {MM_WALK, NAV_NORMSPEED, 2, 3}, {MM_ROLL, NAV_FULLSPEED, 2, 5}, {MM_SKIM, NAV_REVERSE, 4, 2},
      {MM_FLY, NAV_FULLSPEED, 10, 5}, {0, NAV_STOP, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.action);
    VrennPtr pc = OnBoard(b, Character(10));
    SetMode(pc, c.mode);
    SetAction(pc, c.action);
    SetNAtt(pc->NA, NAG_ACTION, NAS_MOVEETA, 500);
    const int32_t before = VrennCurrentDamage(pc);
    {
      ScriptedRandom dice(std::vector<int32_t>(c.hits, 0));  // every hit rolls its lowest, 1 point
      Crash(b, pc);
      EXPECT_EQ(dice.Ranges(), std::vector<int32_t>(c.hits, c.die));
    }
    EXPECT_EQ(Damage_DamageDone, static_cast<int32_t>(c.hits));
    EXPECT_EQ(VrennCurrentDamage(pc), before - static_cast<int32_t>(c.hits));
    EXPECT_EQ(Act(pc, NAS_MOVEACTION), NAV_STOP);
    EXPECT_EQ(Act(pc, NAS_CALLTIME), 560);
  }
}

// The speed formulas read a master's parts as few times as they can: the
// thrust walk tests the damage only of parts that could add thrust or hold
// something, a master without thrust is not weighed, and one calculation
// weighs its master once. Each is checked against the plain reading it
// stands for.
namespace {

// The thrust as the rule states it: every live part that is not destroyed,
// entered whatever it holds, inventories of masters left out.
int64_t PlainThrust(VrennPtr v, int mm, int scale) {
  if (!VrennIsLive(v) || !NotDestroyed(v)) return 0;
  int64_t sum = 0;
  if (v->G == VG_MOVESYS && v->Scale == scale) sum += static_cast<int64_t>(MSysXMode(v->S, mm)) * v->V;
  for (VrennPtr c = v->SubCom; c != nullptr; c = c->Next) sum += PlainThrust(c, mm, scale);
  if (!IsMasterVrenn(v)) {
    for (VrennPtr c = v->InvCom; c != nullptr; c = c->Next) sum += PlainThrust(c, mm, scale);
  }
  return sat::Clamp(sum, -sat::kI32Max, sat::kI32Max);
}

// A mecha with thrust in many places: jets in the body and in a leg, jets
// of another scale, jets of size 0, a destroyed leaf, a holder with jets in
// its inventory, and a crate (a prop) and a passenger carried by modules:
// both are masters, so their inventories do not count, their built-in
// parts do.
struct Rig {
  Mecha m = MakeMecha(GS_BATTROID);
  std::vector<VrennPtr> parts;
  VrennPtr passenger = nullptr;
  Rig() {
    parts.push_back(Part(m.body, VG_MOVESYS, GS_FLIGHTJETS, 4, 2));
    parts.push_back(Part(m.legs[0], VG_MOVESYS, GS_HOVERJETS, 3, 2));
    parts.push_back(Part(m.legs[1], VG_MOVESYS, 5, 2, 2));
    parts.push_back(Part(m.body, VG_MOVESYS, GS_FLIGHTJETS, 5, 1));
    parts.push_back(Part(m.body, VG_MOVESYS, GS_HOVERJETS, 0, 2));
    VrennPtr dead = Part(m.legs[0], VG_MOVESYS, GS_FLIGHTJETS, 6, 2);
    Destroy(dead);
    parts.push_back(dead);
    VrennPtr holder = Part(m.body, VG_HOLDER, 0, 1, 2);
    VrennPtr carried = Part(nullptr, VG_MOVESYS, GS_HOVERJETS, 2, 2);
    InsertInvCom(holder, carried);
    parts.push_back(carried);
    parts.push_back(holder);
    VrennPtr crate = Part(nullptr, VG_PROP, 0, 10, 2);
    InsertInvCom(m.body, crate);
    Part(crate, VG_MOVESYS, GS_HOVERJETS, 2, 2);
    VrennPtr stowed = Part(nullptr, VG_MOVESYS, GS_FLIGHTJETS, 3, 2);
    InsertInvCom(crate, stowed);
    parts.push_back(crate);
    passenger = Character(10, "Passenger");
    passenger->Scale = 2;
    InsertInvCom(m.legs[1], passenger);
    parts.push_back(Part(passenger, VG_MOVESYS, GS_FLIGHTJETS, 1, 2));
    VrennPtr pocket = Part(nullptr, VG_MOVESYS, GS_FLIGHTJETS, 7, 2);
    InsertInvCom(passenger, pocket);
    parts.push_back(pocket);
    parts.push_back(m.legs[0]);
    parts.push_back(m.legs[1]);
    parts.push_back(m.body);
  }
};

void ExpectThrustAsStated(VrennPtr mek, const char* when) {
  for (int mm : {MM_WALK, MM_SKIM, MM_FLY}) {
    for (int scale = 0; scale <= 3; ++scale) {
      EXPECT_EQ(CountThrustPoints(mek, mm, scale), PlainThrust(mek, mm, scale))
          << when << ", mode " << mm << ", scale " << scale;
    }
  }
}

TEST(SpeedReads, ThrustTestsOnlyThePartsThatCanAddOrHold) {
  Rig r;
  Owned own(r.m.mek);
  ExpectThrustAsStated(r.m.mek, "all working");
  ASSERT_GT(CountThrustPoints(r.m.mek, MM_FLY, 2), 0);
  // Each part destroyed in turn, the earlier ones staying destroyed: a
  // destroyed holder hides the working jets inside it.
  for (VrennPtr p : r.parts) {
    Destroy(p);
    ExpectThrustAsStated(r.m.mek, VrennName(p, true).c_str());
  }
  EXPECT_EQ(CountThrustPoints(r.m.mek, MM_FLY, 2), 0);
}

TEST(SpeedReads, ThrustOfAPartMarkedForPurgingIsNothing) {
  Rig r;
  Owned own(r.m.mek);
  r.parts[0]->G = VG_DISPOSEVRENN;
  ExpectThrustAsStated(r.m.mek, "marked jets");
  r.passenger->G = VG_DISPOSEVRENN;
  ExpectThrustAsStated(r.m.mek, "marked passenger");
  r.parts[0]->G = VG_MOVESYS;
  r.passenger->G = VG_CHARACTER;
}

// Without thrust the speed is 0 whatever the master weighs, also when its
// mass is 0 or below, or its only jets push backwards.
TEST(SpeedReads, NoThrustNoSpeedWhateverTheMass) {
  for (int32_t adjust : {-30000, -100, 0, 30000}) {
    Mecha m = MakeMecha(GS_AEROFIGHTER, false);
    Owned own(m.mek);
    SetNAtt(m.mek->NA, NAG_VRENNOPS, NAS_MASSADJUST, adjust);
    EXPECT_EQ(CalcSkim(m.mek), 0) << adjust;
    EXPECT_EQ(CalcFly(m.mek, true), 0) << adjust;
    EXPECT_EQ(JumpTime(m.mek), 0) << adjust;
    Part(m.body, VG_MOVESYS, GS_FLIGHTJETS, -4, 2);
    Part(m.body, VG_MOVESYS, GS_HOVERJETS, -4, 2);
    ASSERT_LT(CountThrustPoints(m.mek, MM_FLY, 2), 0);
    EXPECT_EQ(CalcSkim(m.mek), 0) << adjust;
    EXPECT_EQ(CalcFly(m.mek, false), 0) << adjust;
    Owned pc(Character(10));
    SetNAtt(pc.v->NA, NAG_VRENNOPS, NAS_MASSADJUST, adjust);
    EXPECT_EQ(CalcSkim(pc), 0) << adjust;
    EXPECT_EQ(CalcFly(pc, true), 0) << adjust;
  }
}

// One calculation weighs its master once and uses that mass in every
// formula: the result is the one the formulas give read one by one.
int16_t AdjustedOneByOne(VrennPtr m, int mode, int order) {
  int64_t r = BaseMoveRate(m, mode);
  const bool turning = order == NAV_TURNLEFT || order == NAV_TURNRIGHT;
  if (turning) r = std::min<int64_t>(r, CalcMaxTurnRate(m));
  if (order == NAV_FULLSPEED) r = (r + OverchargeBonus(m)) * 3 / 2;
  if (turning) r *= mode == MM_WALK ? 8 : 2;
  return sat::Sat16(r);
}

// A mecha of the form with jets for the air and for skimming, wheels and
// overchargers.
VrennPtr EveryMover(int16_t form) {
  Mecha m = MakeMecha(form);
  Part(m.body, VG_MOVESYS, GS_FLIGHTJETS, 6, 2);
  Part(m.body, VG_MOVESYS, GS_HOVERJETS, 4, 2);
  Part(m.legs[0], VG_MOVESYS, GS_WHEELS, 2, 2);
  Part(m.legs[1], VG_MOVESYS, GS_OVERCHARGERS, 3, 2);
  return m.mek;
}

TEST(SpeedReads, OneWeighingServesTheWholeCalculation) {
  std::vector<VrennPtr> masters;
  for (int16_t form : {GS_BATTROID, GS_ZOANOID, GS_GERWALK, GS_GROUNDCAR, GS_AEROFIGHTER}) {
    masters.push_back(EveryMover(form));
  }
  masters.push_back(Character(12));
  masters.push_back(Character(45));
  Mecha light = MakeMecha(GS_BATTROID);
  Part(light.body, VG_MOVESYS, GS_OVERCHARGERS, 2, 2);
  SetNAtt(light.mek->NA, NAG_VRENNOPS, NAS_MASSADJUST, -30000);  // weighs nothing
  masters.push_back(light.mek);
  Mecha heavy = MakeMecha(GS_BATTROID);
  Part(heavy.body, VG_MOVESYS, GS_FLIGHTJETS, 6, 2);
  SetMass(heavy.mek, 400);
  masters.push_back(heavy.mek);
  for (VrennPtr m : masters) {
    for (int mode = 0; mode <= NUMMOVEMODE; ++mode) {
      for (int order = NAV_STOP; order <= NAV_HOVER; ++order) {
        EXPECT_EQ(AdjustedMoveRate(m, mode, order), AdjustedOneByOne(m, mode, order))
            << VrennName(m) << " form " << m->S << ", mode " << mode << ", order " << order;
      }
    }
    bool any = false;
    int lowest = 0;
    for (int mode = NUMMOVEMODE; mode >= 1; --mode) {
      if (BaseMoveRate(m, mode) > 0) {
        any = true;
        lowest = mode;
      }
    }
    EXPECT_EQ(HasAtLeastOneValidMoveMode(m), any);
    VrennUp(m);
    EXPECT_EQ(Act(m, NAS_MOVEMODE), lowest);
  }
  for (VrennPtr m : masters) DisposeVrenn(m);
}

}  // namespace

// A move's blocking test reads the mover's altitude once for the terrain
// and the blocker search. Checked against the test that reads it for each.
namespace {

bool PlainBlocked(VrennPtr Mek, GameBoardPtr GB, int X, int Y) {
  Point P = VrennCurrentLocation(Mek);
  if (!OnTheMap(X, Y)) return IsBlocked(Mek, GB, X, Y);  // the map's edge: no altitude read
  if (X == P.X && Y == P.Y) return false;
  if (IsObstacle(GB, Mek, GB->Map(X, Y).Terr)) return true;
  if (IsMasterVrenn(Mek) && Mek->Scale >= GB->Scale) {
    VrennPtr B = FindBlockerXYZ(GB, X, Y, MekAltitude(GB, Mek));
    if (B != nullptr && B->Scale >= GB->Scale && VrennOperational(B)) return true;
  }
  return false;
}

// An aerofighter in the air at normal speed.
Mecha Flier() { return Aloft(NAV_NORMSPEED); }

// Others standing in the way: on the ground at 11,10, in the air at 9,9,
// and a wreck at 10,11.
void OthersInTheWay(GameBoardPtr b) {
  VrennPtr ground = OnBoard(b, Walker(60));
  Place(ground, 11, 10);
  Mecha high = Flier();
  Place(high.mek, 9, 9);
  OnBoard(b, high.mek);
  VrennPtr wreck = OnBoard(b, Walker(60));
  Place(wreck, 10, 11);
  Destroy(wreck);
}

// Each mover from each start (at, 10) to every square around it: the
// blocking test answers as PlainBlocked, and both answers occur.
void ExpectBlockingAsPlain(GameBoardPtr b, const std::vector<VrennPtr>& movers, const std::vector<int>& starts) {
  int blocked = 0;
  int free = 0;
  for (VrennPtr mover : movers) {
    for (int at : starts) {
      Place(mover, at, 10);
      for (int x = at - 2; x <= at + 2; ++x) {
        for (int y = 8; y <= 12; ++y) {
          const bool plain = PlainBlocked(mover, b, x, y);
          EXPECT_EQ(IsBlocked(mover, b, x, y), plain)
              << VrennName(mover) << " from " << at << ",10 to " << x << "," << y;
          ++(plain ? blocked : free);
        }
      }
    }
  }
  EXPECT_GT(blocked, 0);
  EXPECT_GT(free, 0);
}

TEST(SpeedReads, BlockingReadsTheAltitudeOnceWithTheSameAnswer) {
  Board b;
  b->Scale = 2;
  const int16_t terrains[] = {1, 2, 4, 8, 9, 12, 15};
  for (int x = 5; x <= 15; ++x)
    for (int y = 5; y <= 15; ++y) b->Map(x, y).Terr = terrains[(x * 3 + y) % 7];
  VrennPtr walker = OnBoard(b, Walker(60));
  Mecha f = Flier();
  OnBoard(b, f.mek);
  Mecha s = MakeMecha(GS_BATTROID);
  Part(s.body, VG_MOVESYS, GS_HOVERJETS, 10, 2);
  SetMass(s.mek, 20);
  SetMode(s.mek, MM_SKIM);
  OnBoard(b, s.mek);
  VrennPtr pc = OnBoard(b, Character());
  SetMode(pc, MM_WALK);
  OthersInTheWay(b);
  ExpectBlockingAsPlain(b, {walker, f.mek, s.mek, pc}, {8, 10});
  // The flier passes over the walker standing in its way; the walker does not.
  b->Map(10, 10).Terr = 1;
  b->Map(11, 10).Terr = 1;
  Place(f.mek, 10, 10);
  Place(walker, 10, 10);
  EXPECT_FALSE(IsBlocked(f.mek, b, 11, 10));
  EXPECT_TRUE(IsBlocked(walker, b, 11, 10));
}

// The blocking test asks the mover's height only where the answer depends
// on it: where the terrain test differs at the two heights it can have, or
// something stands on the square. Movers that can and cannot rise, from
// ground, water and hills, into walls, hills, water and squares held by
// others at either height or by a blocking feature.
TEST(SpeedReads, BlockingAsksTheHeightOnlyWhereItMatters) {
  Board b;
  b->Scale = 2;
  const int16_t terrains[] = {1, 4, 21, 8, 10, 12, 15, 2};
  for (int x = 5; x <= 15; ++x)
    for (int y = 5; y <= 15; ++y) b->Map(x, y).Terr = terrains[(x * 5 + y * 3) % 8];
  std::vector<VrennPtr> movers;
  movers.push_back(OnBoard(b, Walker(60)));
  Mecha f = Flier();
  movers.push_back(OnBoard(b, f.mek));
  Mecha stopped = Flier();
  SetAction(stopped.mek, NAV_STOP);
  movers.push_back(OnBoard(b, stopped.mek));
  Mecha jetless = MakeMecha(GS_AEROFIGHTER, false);
  SetMode(jetless.mek, MM_FLY);
  SetAction(jetless.mek, NAV_NORMSPEED);
  movers.push_back(OnBoard(b, jetless.mek));
  Mecha wrecked = Flier();
  Destroy(wrecked.pilot);
  movers.push_back(OnBoard(b, wrecked.mek));
  for (bool jets : {true, false}) {
    Mecha s = MakeMecha(GS_BATTROID);
    if (jets) Part(s.body, VG_MOVESYS, GS_HOVERJETS, 10, 2);
    SetMass(s.mek, 20);
    SetMode(s.mek, MM_SKIM);
    movers.push_back(OnBoard(b, s.mek));
  }
  // In the way: the others and a wall feature.
  OthersInTheWay(b);
  VrennPtr wall = OnBoard(b, Part(nullptr, VG_METATERRAIN, GS_METADOOR, 0, 2));
  wall->Stat[STAT_PASS] = -100;
  wall->Stat[STAT_ALTITUDE] = 5;
  Place(wall, 9, 11);
  ExpectBlockingAsPlain(b, movers, {7, 8, 10, 12});
}

}  // namespace

// A speed asks only whether a working gyro is there, and the first one
// found answers. Checked against the search for the best one, on trees with
// destroyed, marked and carried parts and cockpits, under both barriers.
namespace {

TEST(SpeedReads, AWorkingPartIsFoundWhereTheBestOneIs) {
  const randomtree::Kind kinds[] = {{VG_MODULE, GS_BODY},      {VG_MODULE, GS_ARM},       {VG_COCKPIT, 0},
                                    {VG_SUPPORT, GS_GYRO},     {VG_SUPPORT, GS_ENGINE},   {VG_MOVESYS, GS_FLIGHTJETS},
                                    {VG_CHARACTER, 0}};
  const bool barrier = Cheat_EnableCockpitBarrier;
  randomtree::Lcg r{2027};
  randomtree::Shape shape;
  shape.destroyOneIn = 6;
  int found = 0;
  int missing = 0;
  for (int tree = 0; tree < 80; ++tree) {
    VrennPtr mek = Part(nullptr, VG_MECHA, GS_BATTROID, 5, 2);
    randomtree::Grow(r, mek, kinds, shape);
    for (bool closed : {true, false}) {
      Cheat_EnableCockpitBarrier = closed;
      for (const randomtree::Kind& k : kinds) {
        const bool plain = SeekActiveIntrinsic(mek, k.g, k.s) != nullptr;
        EXPECT_EQ(HasActiveIntrinsic(mek, k.g, k.s), plain)
            << "tree " << tree << ", kind " << k.g << "/" << k.s << ", barrier " << closed;
        ++(plain ? found : missing);
      }
    }
    DisposeVrenn(mek);
  }
  Cheat_EnableCockpitBarrier = barrier;
  EXPECT_GT(found, 0);
  EXPECT_GT(missing, 0);
  EXPECT_FALSE(HasActiveIntrinsic(nullptr, VG_SUPPORT, GS_GYRO));
}

}  // namespace

// One reading of a master's speeds serves a whole step or set-up: every
// answer, asked again and in any order, is the one a fresh calculation
// gives; after a change, Forget() brings the new ones.
namespace {

struct Reading {
  int64_t mass;
  int16_t base[NUMMOVEMODE + 1];
  int16_t adjusted[NUMMOVEMODE + 1][NAV_HOVER + 1];
  int16_t fly[2];
  int16_t jump, turn, overcharge;
  int16_t cph[3];
  bool operational;
};

Reading Fresh(VrennPtr m) {
  Reading r{};
  r.mass = VrennMass(m);
  for (int mode = 0; mode <= NUMMOVEMODE; ++mode) {
    r.base[mode] = BaseMoveRate(m, mode);
    for (int order = NAV_STOP; order <= NAV_HOVER; ++order) r.adjusted[mode][order] = AdjustedMoveRate(m, mode, order);
  }
  r.fly[0] = CalcFly(m, false);
  r.fly[1] = CalcFly(m, true);
  r.jump = JumpTime(m);
  r.turn = CalcMaxTurnRate(m);
  r.overcharge = OverchargeBonus(m);
  for (int scale = 1; scale <= 3; ++scale) r.cph[scale - 1] = CPHMoveRate(m, scale);
  r.operational = VrennOperational(m);
  return r;
}

// Reads everything through one MoveRates, forwards or backwards.
void ExpectKept(VrennPtr m, MoveRates& rates, const Reading& want, bool backwards, const std::string& what) {
  std::vector<std::function<void()>> asks;
  asks.push_back([&] { EXPECT_EQ(rates.Mass(), want.mass) << what; });
  for (int mode = 0; mode <= NUMMOVEMODE; ++mode) {
    asks.push_back([&, mode] { EXPECT_EQ(rates.Base(mode), want.base[mode]) << what << ", mode " << mode; });
    for (int order = NAV_STOP; order <= NAV_HOVER; ++order) {
      asks.push_back([&, mode, order] {
        EXPECT_EQ(rates.Adjusted(mode, order), want.adjusted[mode][order]) << what << ", mode " << mode << ", order " << order;
      });
    }
  }
  asks.push_back([&] { EXPECT_EQ(rates.Fly(false), want.fly[0]) << what; });
  asks.push_back([&] { EXPECT_EQ(rates.Fly(true), want.fly[1]) << what; });
  asks.push_back([&] { EXPECT_EQ(rates.Jump(), want.jump) << what; });
  asks.push_back([&] { EXPECT_EQ(rates.Turn(), want.turn) << what; });
  asks.push_back([&] { EXPECT_EQ(rates.Overcharge(), want.overcharge) << what; });
  for (int scale = 1; scale <= 3; ++scale) {
    asks.push_back([&, scale] { EXPECT_EQ(rates.CPH(scale), want.cph[scale - 1]) << what << ", scale " << scale; });
  }
  asks.push_back([&] { EXPECT_EQ(rates.Operational(), want.operational) << what; });
  if (backwards) std::reverse(asks.begin(), asks.end());
  for (auto& ask : asks) ask();
  EXPECT_EQ(rates.Master(), m);
}

TEST(KeptSpeeds, EveryAnswerIsTheFreshOne) {
  std::vector<VrennPtr> masters;
  for (int16_t form : {GS_BATTROID, GS_ZOANOID, GS_ARACHNOID, GS_GERWALK, GS_GROUNDCAR, GS_AEROFIGHTER, GS_ORNITHOID}) {
    masters.push_back(EveryMover(form));
  }
  // Jumpers below, at and above the least flight speed, and one too heavy
  // to leave the ground.
  for (int speed : {25, 30, 108, 135, 150, 180}) masters.push_back(Jumper(speed));
  Mecha gyroless = MakeMecha(GS_BATTROID);
  Part(gyroless.body, VG_MOVESYS, GS_FLIGHTJETS, 6, 2);
  for (VrennPtr p = gyroless.body->SubCom; p != nullptr; p = p->Next)
    if (p->G == VG_SUPPORT && p->S == GS_GYRO) Destroy(p);
  masters.push_back(gyroless.mek);
  masters.push_back(Character(12));
  masters.push_back(Part(nullptr, VG_SWAG, 0, 1, 0));
  const std::pair<int32_t, int32_t> stances[] = {
      {MM_WALK, NAV_NORMSPEED}, {MM_ROLL, NAV_FULLSPEED}, {MM_SKIM, NAV_TURNLEFT}, {MM_FLY, NAV_NORMSPEED},
      {MM_FLY, NAV_STOP},       {0, NAV_REVERSE}};
  for (VrennPtr m : masters) {
    for (const auto& [mode, action] : stances) {
      SetMode(m, mode);
      SetAction(m, action);
      const Reading want = Fresh(m);
      for (bool backwards : {false, true}) {
        MoveRates rates(m);
        const std::string what = VrennName(m) + " form " + std::to_string(m->S) + " in mode " +
                                 std::to_string(mode) + (backwards ? ", backwards" : "");
        ExpectKept(m, rates, want, backwards, what);
        ExpectKept(m, rates, want, !backwards, what + ", asked again");
      }
    }
  }
  EXPECT_EQ(CalcFly(masters[7], true), 0);  // below the least jump speed
  EXPECT_EQ(CalcFly(masters[8], false), 30);
  EXPECT_EQ(CalcFly(masters[8], true), 150);
  EXPECT_EQ(CalcFly(masters[12], true), 180);
  for (VrennPtr m : masters) DisposeVrenn(m);
}

TEST(KeptSpeeds, AfterAChangeForgetReadsAfresh) {
  Mecha f = Flier();
  Owned own(f.mek);
  MoveRates rates(f.mek);
  ASSERT_GT(rates.Base(MM_FLY), 0);
  ASSERT_TRUE(rates.Operational());
  for (VrennPtr p = f.mek->SubCom; p != nullptr; p = p->Next)
    if (p->G == VG_MOVESYS) Destroy(p);
  ASSERT_EQ(BaseMoveRate(f.mek, MM_FLY), 0);
  rates.Forget();
  EXPECT_EQ(rates.Base(MM_FLY), 0);
  EXPECT_EQ(rates.Fly(true), 0);
  EXPECT_EQ(rates.Mass(), VrennMass(f.mek));
  ExpectKept(f.mek, rates, Fresh(f.mek), false, "without jets");
}

#ifdef ZORVA_DEBUG
// The debug build works each kept answer out again and stops the program
// when the master was changed without Forget().
TEST(KeptSpeedsDeathTest, AStaleAnswerStopsTheDebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Mecha f = Flier();
  Owned own(f.mek);
  MoveRates rates(f.mek);
  ASSERT_GT(rates.Base(MM_FLY), 0);
  for (VrennPtr p = f.mek->SubCom; p != nullptr; p = p->Next)
    if (p->G == VG_MOVESYS) Destroy(p);
  EXPECT_DEATH(rates.Base(MM_FLY), "");
}
#endif

// A running character's strain in a step lowers its speed: the next step's
// time is the strained one.
TEST_F(MoveBoard, StrainInAStepCountsInTheNextStepsTime) {
  VrennPtr pc = OnBoard(b, Character(10));
  SetMode(pc, MM_WALK);
  Place(pc, 10, 10, 2);
  b->ComTime = 100;
  PrepAction(b, pc, NAV_FULLSPEED);
  // One point of stamina left: the step spends it.
  AddNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, CharCurrentStamina(pc) - 1);
  ASSERT_EQ(CharCurrentStamina(pc), 1);
  const int16_t rested = CalcMoveTime(pc, b);
  ASSERT_EQ(StepAtEta(pc), 1);
  ASSERT_EQ(CharCurrentStamina(pc), 0);
  const int16_t tired = CalcMoveTime(pc, b);
  EXPECT_GT(tired, rested);
  EXPECT_EQ(Act(pc, NAS_MOVEETA), b->ComTime + tired);
}

}  // namespace
