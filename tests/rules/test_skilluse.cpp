// Skills used outside an attack: repair accounting and repair tries,
// performances, robot names and robot building.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmholder.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsensor.h"
#include "core/model/qmswag.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "rules/qmchars.h"
#include "rules/skilluse.h"
#include "rules/social.h"
#include "tests/rules/boardkit.h"
#include "tests/rules/chars_support.h"

using boardkit::Board;
using boardkit::OnBoard;
using boardkit::Place;
using boardkit::SetTeam;
using charkit::SetSkill;

namespace {

class SkillUseTest : public modeltest::VrennTest {
protected:
  void TearDown() override {
    ResetRandomGenerator();
    VrennTest::TearDown();
  }
};

constexpr int kMechaRepair = 15;
constexpr int kGeneralRepair = 23;
constexpr int kPoison = 1;  // treated with Medicine, 10 points
constexpr int kBurn = 2;    // treated with General Repair, 5 points
constexpr int kHaywire = 5; // treated with Mecha Repair, 15 points

VrennPtr Sub(VrennPtr parent, int16_t g, int16_t s, int16_t v, int16_t scale) {
  return boardkit::Part(parent, g, s, v, scale);
}

int32_t Dmg(VrennPtr p, int16_t slot = NAS_STRUCDAMAGE) { return NAttValue(p->NA, NAG_DAMAGE, slot); }
void SetDmg(VrennPtr p, int32_t d, int16_t slot = NAS_STRUCDAMAGE) { SetNAtt(p->NA, NAG_DAMAGE, slot, d); }
void SetStatus(VrennPtr p, int n) { SetNAtt(p->NA, NAG_STATUSEFFECT, static_cast<int16_t>(n), 1); }
bool HasStatus(VrennPtr p, int n) { return NAttValue(p->NA, NAG_STATUSEFFECT, static_cast<int16_t>(n)) != 0; }
int32_t SkillPool(VrennPtr pc, int skill) { return NAttValue(pc->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + skill); }
int32_t TotalXP(VrennPtr pc) { return NAttValue(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP); }
int32_t CallTime(VrennPtr m) { return NAttValue(m->NA, NAG_ACTION, NAS_CALLTIME); }

// Leaves the character exactly `left` mental points.
void SetMentalLeft(VrennPtr pc, int left) {
  SetNAtt(pc->NA, NAG_CONDITION, NAS_MENTALDOWN, CharMental(pc) - left);
  ASSERT_EQ(CurrentMental(pc), left);
}

// A scale-2 mecha whose left leg carries three pieces of equipment, so the
// leg (complexity 2) is more complex inside (3) than it is itself: each
// point of its damage costs 3/2 repair points.
struct RepairMecha {
  VrennPtr mek = nullptr;
  VrennPtr body = nullptr;
  VrennPtr leg = nullptr;
  VrennPtr arm = nullptr;
  RepairMecha() {
    mek = Sub(nullptr, VG_MECHA, 0, 5, 2);
    body = Sub(mek, VG_MODULE, GS_BODY, 5, 2);
    Sub(body, VG_SUPPORT, GS_ENGINE, 5, 2);
    leg = Sub(mek, VG_MODULE, GS_LEG, 1, 2);
    for (int i = 0; i < 3; ++i) Sub(leg, VG_SENSOR, GS_MAINSENSOR, 1, 2);
    arm = Sub(mek, VG_MODULE, GS_ARM, 1, 2);
  }
  ~RepairMecha() { DisposeVrenn(mek); }
};

// A scale-`scale` mecha with a working body and engine, nothing else.
VrennPtr Hull(int16_t scale) {
  VrennPtr m = Sub(nullptr, VG_MECHA, 0, 5, scale);
  VrennPtr body = Sub(m, VG_MODULE, GS_BODY, 5, scale);
  Sub(body, VG_SUPPORT, GS_ENGINE, 5, scale);
  return m;
}

// ---------------------------------------------------------------------------
// Repair accounting.

TEST_F(SkillUseTest, TotalRepairableDamageCountsWhatTheSkillFixes) {
  RepairMecha m;
  ASSERT_EQ(ComponentComplexity(m.leg), 2);
  ASSERT_EQ(SubComComplexity(m.leg), 3);
  ASSERT_EQ(RepairSkillNeeded(m.mek), kMechaRepair);
  SetDmg(m.mek, 10);
  SetDmg(m.mek, 4, NAS_ARMORDAMAGE);
  SetDmg(m.leg, 10);
  SetDmg(m.arm, -6);  // counted by its size whatever the sign
  SetStatus(m.body, kHaywire);
  SetStatus(m.leg->SubCom, kBurn);
  VrennPtr pack = Sub(nullptr, VG_SWAG, 0, 1, 2);
  InsertInvCom(m.body, pack);
  SetStatus(pack, kPoison);

  struct Case {
    const char* what;
    int skill;
    int32_t points;
  };
  const Case cases[] = {
      // 10 + 4 on the master, 10 x 3 div 2 on the leg, 6 on the arm, 15 for
      // the haywire body.
      {"the skill the parts need", kMechaRepair, 14 + 15 + 6 + 15},
      // Parts needing another skill still count the statuses this one
      // treats, down in sub-components and in inventory.
      {"statuses of another skill", kGeneralRepair, 5},
      {"statuses in the inventory", NAS_MEDICINE, 10},
      {"a skill that fixes nothing here", NAS_FIRSTAID, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TotalRepairableDamage(m.mek, c.skill), c.points) << c.what;
  EXPECT_EQ(TotalRepairableDamage(nullptr, kMechaRepair), 0);
  Mark_VG_DisposeVrenn(m.leg);
  EXPECT_EQ(TotalRepairableDamage(m.leg, kMechaRepair), 0) << "a marked part is missing";
}

TEST_F(SkillUseTest, ComplexityOfZeroCostsLikeOne) {
  RepairMecha m;
  // A design may adjust a module's complexity to nothing; its damage then
  // costs what its insides make it, never a division by zero.
  SetSAtt(m.leg->SA, std::string(SATT_ADJUSTMENT_CMX) + " <0>");
  ASSERT_EQ(ComponentComplexity(m.leg), 0);
  SetDmg(m.leg, 4);
  EXPECT_EQ(TotalRepairableDamage(m.leg, kMechaRepair), 12);
  int32_t rp = 12;
  ApplyRepairPoints(m.leg, kMechaRepair, rp);
  EXPECT_EQ(Dmg(m.leg), 0);
  EXPECT_EQ(rp, 0);
}

TEST_F(SkillUseTest, ApplyRepairPointsPaysSlotsStatusesThenTheTree) {
  struct Case {
    const char* what;
    int32_t rp;
    int32_t leg_left;
    int32_t arm_left;
    int32_t rp_left;
  };
  // The leg's 10 points cost 15; the arm's 4 cost 4 and come after the leg.
  const Case cases[] = {
      {"plenty", 30, 0, 0, 11},
      {"exactly enough", 19, 0, 0, 0},
      // Short of the leg's scaled cost: the leg still loses 2 x 6 div 3 = 4
      // points, the points go negative and the arm is not reached.
      {"short on the scaled part", 6, 6, 4, -9},
      {"one point still removes one", 1, 9, 4, -14},
      {"nothing to spend", 0, 10, 4, 0},
  };
  for (const Case& c : cases) {
    RepairMecha m;
    SetDmg(m.leg, 10);
    SetDmg(m.arm, 4);
    int32_t rp = c.rp;
    ApplyRepairPoints(m.mek, kMechaRepair, rp);
    EXPECT_EQ(Dmg(m.leg), c.leg_left) << c.what;
    EXPECT_EQ(Dmg(m.arm), c.arm_left) << c.what;
    EXPECT_EQ(rp, c.rp_left) << c.what;
  }
}

TEST_F(SkillUseTest, ApplyRepairPointsRemovesOnlyStatusesItCanPayFor) {
  RepairMecha m;
  SetStatus(m.mek, kHaywire);  // 15 points
  SetStatus(m.body, kHaywire);
  int32_t rp = 20;
  ApplyRepairPoints(m.mek, kMechaRepair, rp);
  EXPECT_FALSE(HasStatus(m.mek, kHaywire));
  EXPECT_TRUE(HasStatus(m.body, kHaywire)) << "5 points do not pay for 15";
  EXPECT_EQ(rp, 5);
  SetStatus(m.mek, kBurn);
  rp = 100;
  ApplyRepairPoints(m.mek, kMechaRepair, rp);
  EXPECT_TRUE(HasStatus(m.mek, kBurn)) << "another skill's status stays";
  EXPECT_FALSE(HasStatus(m.body, kHaywire));
}

// ---------------------------------------------------------------------------
// Repair tries.

// A mechanic whose Mecha Repair rolls a single d12 (skill value 5: Craft 1,
// rank 4), standing on the board, with a reaction time of 30 seconds.
struct Mechanic {
  VrennPtr pc = nullptr;
  explicit Mechanic(GameBoardPtr gb, int rank = 4) {
    pc = boardkit::Character(10, "Mechanic");
    InitChar(pc);
    pc->Stat[STAT_CRAFT] = 1;
    SetSkill(pc, kMechaRepair, rank);
    SetSkill(pc, NAS_FIRSTAID, rank);
    SetTeam(pc, 1);
    Place(pc, 5, 5);
    OnBoard(gb, pc);
  }
};

TEST_F(SkillUseTest, ForcedRollsReduceDamageStepByStep) {
  // Each try rolls 7 on the d12 (draw 6), one over the scale-2 target, so
  // P = 6; every repair also throws the experience's morale die (draw 24:
  // nothing). The 10 points of damage take three tries: the first leaves
  // 4 and owes 4, the second (6 - 4) leaves 2 and owes 2, the third
  // (6 - 2) finishes with 2 to spare.
  struct Case {
    int mental;
    int32_t left;
    int32_t result;
  };
  const Case cases[] = {{1, 4, 6}, {2, 2, 8}, {3, 0, 10}, {5, 0, 10}};
  for (const Case& c : cases) {
    Board gb;
    gb->ComTime = 1000;
    Mechanic mech(gb);
    ASSERT_EQ(SkillValue(mech.pc, kMechaRepair), 5);
    ASSERT_EQ(ReactionTime(mech.pc), 30);
    SetMentalLeft(mech.pc, c.mental);
    VrennPtr target = OnBoard(gb, Hull(2));
    ASSERT_FALSE(Destroyed(target));
    SetDmg(target, 10);

    ScriptedRandom script({6, 24, 6, 24, 6, 24});
    EXPECT_EQ(UseRepairSkill(gb, mech.pc, target, kMechaRepair), c.result) << c.mental;
    EXPECT_EQ(Dmg(target), c.left) << c.mental;
    const int tries = c.mental < 3 ? c.mental : 3;
    EXPECT_EQ(script.Ranges().size(), static_cast<size_t>(2 * tries)) << c.mental;
    EXPECT_EQ(CurrentMental(mech.pc), c.mental - tries);
    EXPECT_EQ(SkillPool(mech.pc, kMechaRepair), 3 * tries);
    EXPECT_EQ(TotalXP(mech.pc), XPA_GOODREPAIRJOB * tries);
    EXPECT_EQ(CallTime(mech.pc), 1000 + 30 * tries);
  }
}

TEST_F(SkillUseTest, RepairRollsAgainstTargetAndCap) {
  struct Case {
    const char* what;
    int16_t scale;
    bool destroyed;
    std::vector<int32_t> draws;  // the d12 shows draw + 1 (and rolls again on 12)
    int32_t repaired;
    int32_t pool;  // skill experience of the one try
  };
  // Rank 4 caps a try at 4 x (scale + 1) + 1.
  const Case cases[] = {
      {"roll equal to the target repairs nothing", 0, false, {4}, 0, 3},
      {"personal scale: 5 to beat", 0, false, {7, 24}, 3, 3},
      {"personal scale: capped at rank + 1", 0, false, {10, 24}, 5, 6},
      {"scale 1: 3 to beat", 1, false, {7, 24}, 5, 3},
      {"scale 1: up to the cap", 1, false, {10, 24}, 8, 3},
      {"scale 1: capped at 2 x rank + 1", 1, false, {11, 0, 24}, 9, 6},
      {"destroyed: 10 more to beat", 1, true, {10}, 0, 3},
  };
  for (const Case& c : cases) {
    Board gb;
    Mechanic mech(gb);
    SetMentalLeft(mech.pc, 1);
    VrennPtr target = OnBoard(gb, Hull(c.scale));
    // The master needs Mecha Repair at any scale but 0; at scale 0, General
    // Repair, which the mechanic knows as well.
    int skill = c.scale == 0 ? kGeneralRepair : kMechaRepair;
    SetSkill(mech.pc, skill, 4);
    ASSERT_EQ(SkillValue(mech.pc, skill), 5);
    SetDmg(target, 20);
    if (c.destroyed) {
      SetDmg(target->SubCom, 30000);  // the body is wrecked
      ASSERT_TRUE(Destroyed(target));
    }
    ScriptedRandom script(c.draws);
    const int32_t before = TotalRepairableDamage(target, skill);
    EXPECT_EQ(UseRepairSkill(gb, mech.pc, target, skill), c.repaired) << c.what;
    EXPECT_EQ(before - TotalRepairableDamage(target, skill), c.repaired) << c.what;
    EXPECT_EQ(SkillPool(mech.pc, skill), c.pool) << c.what;
    EXPECT_EQ(CurrentMental(mech.pc), 0) << c.what << ": the try costs a mental point";
    EXPECT_EQ(script.Left(), 0u) << c.what;
  }
}

TEST_F(SkillUseTest, NothingToRepairCostsNoTry) {
  struct Case {
    const char* what;
    bool medic;
    int skill;
    bool unsafe;
    int32_t wait;
  };
  const Case cases[] = {
      {"an ordinary repairer waits nothing", false, NAS_FIRSTAID, true, 0},
      {"a combat medic in the field takes a second", true, NAS_FIRSTAID, true, 1},
      {"a combat medic in a safe area", true, NAS_FIRSTAID, false, 0},
      {"a combat medic fixing machines", true, kMechaRepair, true, 0},
  };
  for (const Case& c : cases) {
    Board gb;
    gb->ComTime = 500;
    gb->Scene = Sub(nullptr, VG_SCENE, 1, 0, 0);
    if (c.unsafe) SetSAtt(gb->Scene->SA, "SPECIAL <UNSAFE>");
    ASSERT_EQ(IsSafeArea(gb), !c.unsafe);
    Mechanic mech(gb);
    if (c.medic) SetNAtt(mech.pc->NA, NAG_TALENT, NAS_COMBATMEDIC, 1);
    const int mental = CurrentMental(mech.pc);
    const int stamina = CurrentStamina(mech.pc);
    VrennPtr patient = OnBoard(gb, boardkit::Character(10, "Patient"));
    InitChar(patient);
    ScriptedRandom script;
    EXPECT_EQ(UseRepairSkill(gb, mech.pc, patient, c.skill), 0) << c.what;
    EXPECT_TRUE(script.Ranges().empty()) << c.what;
    EXPECT_EQ(CurrentMental(mech.pc), mental) << c.what;
    EXPECT_EQ(CurrentStamina(mech.pc), stamina) << c.what;
    EXPECT_EQ(SkillPool(mech.pc, c.skill), 0) << c.what;
    EXPECT_EQ(CallTime(mech.pc), 500 + c.wait) << c.what;
  }
}

TEST_F(SkillUseTest, CombatMedicTreatsQuicklyUnderFire) {
  // Two tries of First Aid (rolls of 7 against 5) close a 3-point wound.
  struct Case {
    const char* what;
    bool medic;
    int32_t wait;
    int stamina_lost;
  };
  const Case cases[] = {
      {"a combat medic: 30 x 2 div 3 + 1 seconds and 2 div 2 stamina", true, 21, 1},
      {"anyone else: 30 x 2 seconds", false, 60, 0},
  };
  for (const Case& c : cases) {
    Board gb;
    gb->Scene = Sub(nullptr, VG_SCENE, 1, 0, 0);
    SetSAtt(gb->Scene->SA, "SPECIAL <UNSAFE>");
    Mechanic medic(gb);
    if (c.medic) SetNAtt(medic.pc->NA, NAG_TALENT, NAS_COMBATMEDIC, 1);
    ASSERT_EQ(SkillValue(medic.pc, NAS_FIRSTAID), 5);
    VrennPtr patient = OnBoard(gb, boardkit::Character(10, "Patient"));
    InitChar(patient);
    ExpandCharacter(patient);
    VrennPtr body = SeekVrenn(patient, VG_MODULE, GS_BODY);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(RepairSkillNeeded(body), NAS_FIRSTAID);
    SetDmg(body, 3);
    const int stamina = CurrentStamina(medic.pc);
    ScriptedRandom script({6, 24, 6, 24});
    EXPECT_EQ(UseRepairSkill(gb, medic.pc, patient, NAS_FIRSTAID), 3) << c.what;
    EXPECT_EQ(Dmg(body), 0) << c.what;
    EXPECT_EQ(script.Left(), 0u) << c.what;
    EXPECT_EQ(CallTime(medic.pc), c.wait) << c.what;
    EXPECT_EQ(stamina - CurrentStamina(medic.pc), c.stamina_lost) << c.what;
  }
}

TEST_F(SkillUseTest, RepairNeedsARepairerWhoCanStop) {
  Board gb;
  Mechanic mech(gb);
  VrennPtr target = OnBoard(gb, Hull(2));
  SetDmg(target, 10);
  EXPECT_EQ(UseRepairSkill(gb, nullptr, target, kMechaRepair), 0);
  EXPECT_EQ(UseRepairSkill(gb, mech.pc, nullptr, kMechaRepair), 0);
  // An empty mecha has no one to do the work.
  VrennPtr empty = OnBoard(gb, Sub(nullptr, VG_MECHA, 0, 5, 2));
  EXPECT_EQ(UseRepairSkill(gb, empty, target, kMechaRepair), 0);
  // Flying with nothing to hover on, it may not stop.
  boardkit::SetMode(mech.pc, MM_FLY);
  ASSERT_FALSE(MoveLegal(mech.pc, NAV_STOP, gb->ComTime));
  ScriptedRandom script;
  EXPECT_EQ(UseRepairSkill(gb, mech.pc, target, kMechaRepair), 0);
  EXPECT_TRUE(script.Ranges().empty());
  EXPECT_EQ(Dmg(target), 10);
  // Off the board the same repairer can work.
  script.Push({6, 24});
  SetMentalLeft(mech.pc, 1);
  EXPECT_EQ(UseRepairSkill(nullptr, mech.pc, target, kMechaRepair), 6);
}

// ---------------------------------------------------------------------------
// Performance.

VrennPtr Instrument(VrennPtr owner, int16_t bonus, int16_t range, int16_t type = GS_INSTRUMENT) {
  VrennPtr it = NewVrenn(nullptr);
  it->G = VG_USABLE;
  it->S = type;
  it->Stat[STAT_USEBONUS] = bonus;
  it->Stat[STAT_USERANGE] = range;
  if (owner != nullptr) InsertInvCom(owner, it);
  return it;
}

TEST_F(SkillUseTest, SeekBestInstrumentTakesTheFirstBestWorkingOne) {
  charkit::Char pc;
  EXPECT_EQ(SeekBestInstrument(pc), nullptr);
  Instrument(pc, 9, 5, 2);  // a usable item of another type
  VrennPtr broken = Instrument(pc, 8, 5);
  SetDmg(broken, 30000);
  ASSERT_TRUE(Destroyed(broken));
  VrennPtr first = Instrument(pc, 3, 5);
  Instrument(pc, 3, 5);
  Instrument(pc, 1, 5);
  VrennPtr built_in = Instrument(nullptr, 7, 5);
  InsertSubCom(pc, built_in);
  EXPECT_EQ(SeekBestInstrument(pc), first);
  EXPECT_EQ(SeekBestInstrument(nullptr), nullptr);
}

// A performer of the player's team at (5, 5) with renown and Performance
// rank 5, playing an instrument that makes the step exactly 10 (a d10 and a
// d12).
struct Stage {
  Board gb;
  VrennPtr pc = nullptr;
  VrennPtr lute = nullptr;
  Stage(int renown) {
    pc = boardkit::Character(10, "Bard");
    InitChar(pc);
    SetSkill(pc, NAS_PERFORMANCE, 5);
    SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_RENOWNED, renown);
    SetTeam(pc, 1);
    Place(pc, 5, 5);
    OnBoard(gb, pc);
    lute = Instrument(pc, 0, 4);
    lute->Stat[STAT_USEBONUS] = static_cast<int16_t>(10 - SkillValue(pc, NAS_PERFORMANCE));
  }
  VrennPtr Listener(int x, int y, int team = 1, int ego = 1) {
    VrennPtr l = boardkit::Character(10, "Listener");
    InitChar(l);
    l->Stat[STAT_EGO] = static_cast<int16_t>(ego);
    SetTeam(l, team);
    Place(l, x, y);
    return OnBoard(gb, l);
  }
};

TEST_F(SkillUseTest, PerformanceWithNoListeners) {
  struct Case {
    const char* what;
    int renown;
    int32_t result;
    int32_t morale;
  };
  const Case cases[] = {
      {"a known performer plays to nobody", 1, 0, 0},
      {"an unknown one flops", 0, -1, 3},
  };
  for (const Case& c : cases) {
    Stage s(c.renown);
    // Out of range, an enemy, a thing that is not a character.
    s.Listener(20, 20);
    s.Listener(6, 5, 2);
    VrennPtr crate = OnBoard(s.gb, Sub(nullptr, VG_PROP, 0, 1, 0));
    Place(crate, 5, 6);
    // The strain falls on the mind (draw 0); the flop's morale die shows 3.
    ScriptedRandom script({0, 2});
    EXPECT_EQ(UsePerformance(s.gb, s.pc, s.lute), c.result) << c.what;
    EXPECT_EQ(charkit::Morale(s.pc), c.morale) << c.what;
    EXPECT_EQ(s.gb->Trig, nullptr) << c.what;
    EXPECT_EQ(SkillPool(s.pc, NAS_PERFORMANCE), 1) << c.what;
  }
}

TEST_F(SkillUseTest, PerformanceWinsListenersOver) {
  // Each listener (Ego 1: target 10) hears a roll of 9 + 13 = 22, more than
  // twice the target: 2 points each.
  struct Case {
    const char* what;
    bool tired;
    std::vector<int32_t> draws;
    int32_t pay;
    int32_t skill_xp;
    int32_t xp;
  };
  const int32_t pay = SkillAdvCost(nullptr, 3) / 10;
  const Case cases[] = {
      {"fresh", false, {0, 8, 11, 0, 0, 24, 8, 11, 0, 1, 24, 24}, pay, 3, 4},
      // Mental points gone after the strain: no skill experience and no
      // pay, but the score still gives general experience.
      {"tired", true, {0, 8, 11, 0, 0, 8, 11, 0, 1, 24}, 0, 0, 2},
  };
  for (const Case& c : cases) {
    Stage s(10);
    if (c.tired) SetMentalLeft(s.pc, 1);
    VrennPtr a = s.Listener(6, 6);
    VrennPtr b = s.Listener(9, 5);
    ScriptedRandom script(c.draws);
    EXPECT_EQ(UsePerformance(s.gb, s.pc, s.lute), c.pay) << c.what;
    EXPECT_EQ(script.Left(), 0u) << c.what;
    EXPECT_EQ(NAttValue(s.pc->NA, NAG_EXPERIENCE, NAS_CREDITS), c.pay) << c.what;
    EXPECT_EQ(SkillPool(s.pc, NAS_PERFORMANCE), c.skill_xp) << c.what;
    EXPECT_EQ(TotalXP(s.pc), c.xp) << c.what;
    EXPECT_EQ(NAttValue(a->NA, NAG_PERSONAL, NAS_PERFORMANCEPENALTY), 0) << c.what;
    EXPECT_EQ(NAttValue(b->NA, NAG_PERSONAL, NAS_PERFORMANCEPENALTY), 1) << c.what;
    ASSERT_EQ(NumSAtts(s.gb->Trig), 2) << c.what;
    EXPECT_EQ(s.gb->Trig->Info, "APPLAUSE");
    EXPECT_EQ(s.gb->Trig->Next->Info, "APPLAUSE");
  }
}

TEST_F(SkillUseTest, AnUnimpressedListenerWhoDislikesThePerformerBoos) {
  // The listener hears 1 + 1 = 2; with how well the performer's personality
  // suits the listener added it must reach 5, or the score drops by one.
  // The performer's renown of 10 brings 1, a shared trait the rest.
  struct Case {
    int32_t shared;  // the performer's level of a trait the listener shares
    std::int16_t compat;
    int32_t result;
  };
  const Case cases[] = {{0, 1, -1}, {10, 2, -1}, {20, 3, 0}};
  for (const Case& c : cases) {
    Stage s(10);
    VrennPtr l = s.Listener(6, 6);
    SetNAtt(s.pc->NA, NAG_CHARDESCRIPTION, -3, c.shared);
    SetNAtt(l->NA, NAG_CHARDESCRIPTION, -3, 1);
    ASSERT_EQ(PersonalityCompatability(s.pc, l), c.compat);
    ScriptedRandom script({0, 0, 0, 0});
    EXPECT_EQ(UsePerformance(s.gb, s.pc, s.lute), c.result) << c.compat;
    EXPECT_EQ(s.gb->Trig, nullptr);
  }
}

TEST_F(SkillUseTest, PerformanceNeedsItsArguments) {
  Stage s(5);
  EXPECT_EQ(UsePerformance(nullptr, s.pc, s.lute), -1);
  EXPECT_EQ(UsePerformance(s.gb, nullptr, s.lute), -1);
  EXPECT_EQ(UsePerformance(s.gb, s.pc, nullptr), -1);
}

// ---------------------------------------------------------------------------
// Robot names.

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllOf(const std::string& s, bool (*is)(char)) {
  for (char c : s)
    if (!is(c)) return false;
  return !s.empty();
}

// One or two letters with a digit before or after them.
bool IsCorePiece(const std::string& s) {
  if (s.size() < 2 || s.size() > 3) return false;
  if (IsDigit(s.back()) && AllOf(s.substr(0, s.size() - 1), IsLetter)) return true;
  return IsDigit(s.front()) && AllOf(s.substr(1), IsLetter);
}

// A core piece, perhaps with one more digit or letter at either end.
bool IsAlphaPiece(const std::string& s) {
  if (IsCorePiece(s)) return true;
  if (s.size() < 3) return false;
  auto extra = [](char c) { return IsLetter(c) || IsDigit(c); };
  return (extra(s.front()) && IsCorePiece(s.substr(1))) || (extra(s.back()) && IsCorePiece(s.substr(0, s.size() - 1)));
}

// A number from 10 to 996.
bool IsNumberPiece(const std::string& s) {
  if (!AllOf(s, IsDigit) || s.size() > 3 || s[0] == '0') return false;
  const int v = std::stoi(s);
  return v >= 10 && v <= 996;
}

TEST_F(SkillUseTest, RobotNamesFollowTheirGrammar) {
  for (uint32_t seed = 1; seed <= 10000; ++seed) {
    SeedRandomGenerator(seed);
    const std::string n = RandomRobotName();
    std::vector<std::string> pieces;
    for (size_t from = 0;;) {
      const size_t at = n.find('-', from);
      pieces.push_back(n.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
    ASSERT_GE(pieces.size(), 2u) << seed << ": " << n;
    ASSERT_TRUE(IsAlphaPiece(pieces[0])) << seed << ": " << n;
    for (const std::string& p : pieces) ASSERT_TRUE(IsAlphaPiece(p) || IsNumberPiece(p)) << seed << ": " << n;
    // It grows only while it is 10 characters or less.
    ASSERT_LE(n.rfind('-'), 10u) << seed << ": " << n;
  }
}

TEST_F(SkillUseTest, RobotNameFromScriptedDraws) {
  // Letter 3 ("C"), no second letter, digit in front (7), no extra; then a
  // number piece 5 + 6 + 10; the name is short, the coin says stop.
  ScriptedRandom script({2, 0, 0, 7, 0, 0, 0, 0, 0, 5, 6, 1});
  EXPECT_EQ(RandomRobotName(), "7C-21");
  EXPECT_EQ(script.Left(), 0u);
  EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{30, 2, 2, 10, 10, 9, 8, 8, 2, 499, 489, 2}));
  EXPECT_EQ(RobotLetter(27), 'C');
  EXPECT_EQ(RobotLetter(30), 'R');
  EXPECT_EQ(RobotLetter(0), 0);
  EXPECT_EQ(RobotLetter(31), 0);
  EXPECT_EQ(RobotSkill(1), 11);
  EXPECT_EQ(RobotSkill(11), 32);
  EXPECT_EQ(RobotSkill(12), 0);
}

// ---------------------------------------------------------------------------
// Robotics.

struct Workshop {
  Board gb;
  VrennPtr pc = nullptr;
  VrennPtr parts = nullptr;
  explicit Workshop(int rank) {
    pc = boardkit::Character(10, "Builder");
    InitChar(pc);
    pc->Stat[STAT_KNOWLEDGE] = 20;
    pc->Stat[STAT_EGO] = 20;
    SetSkill(pc, NAS_ROBOTICS, rank);
    SetSkill(pc, 30, 40);  // Concentration: a deep pool of mental points
    SetTeam(pc, 1);
    Place(pc, 5, 5);
    OnBoard(gb, pc);
  }
  ~Workshop() { DisposeVrenn(parts); }
  VrennPtr Add(int16_t g, int16_t s, int16_t v) {
    VrennPtr p = NewVrenn(nullptr);
    p->G = g;
    p->S = s;
    p->V = v;
    AppendVrenn(parts, p);
    InitVrenn(p);
    return p;
  }
};

int CountKind(VrennPtr list, int16_t g) {
  int n = 0;
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (p->G == g) ++n;
    n += CountKind(p->SubCom, g) + CountKind(p->InvCom, g);
  }
  return n;
}

TEST_F(SkillUseTest, RoboticsWithARankZeroBuilder) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SeedRandomGenerator(seed);
    Workshop w(0);
    w.Add(VG_REPAIRFUEL, 0, 100);
    w.Add(VG_WEAPON, GS_BALLISTIC, 1);
    w.Add(VG_SENSOR, GS_MAINSENSOR, 4);
    VrennPtr robot = UseRobotics(w.gb, w.pc, w.parts);
    EXPECT_EQ(w.parts, nullptr) << seed << ": the list is spent";
    ASSERT_NE(robot, nullptr) << seed;
    for (int n = 1; n <= 7; ++n) {
      int limit = n == STAT_PERCEPTION ? 5 : 3;  // the sensor adds 4 div 2
      EXPECT_GE(robot->Stat[n], 1) << seed << " stat " << n;
      EXPECT_LE(robot->Stat[n], limit) << seed << " stat " << n;
    }
    EXPECT_EQ(robot->Stat[STAT_CHARM], 1) << seed;
    EXPECT_EQ(NAttValue(robot->NA, NAG_PERSONAL, NAS_CID), 0) << seed << ": never a person";
    EXPECT_EQ(VrennSAttValue(robot, "SDL_SPRITE"), "monster_drone.png") << seed;
    EXPECT_EQ(CountKind(robot->SubCom, VG_WEAPON), 0) << seed << ": no weapon taken";
    for (int s = 6; s <= 10; ++s) EXPECT_EQ(NAttValue(robot->NA, NAG_SKILL, s), 0) << seed;
    EXPECT_EQ(NAttValue(robot->NA, NAG_SKILL, NAS_WEIGHTLIFTING), 10);
    EXPECT_EQ(NAttValue(robot->NA, NAG_SKILL, 26), 5);
    EXPECT_EQ(NAttValue(robot->NA, NAG_SKILL, 30), 5);
    // No extra features: only the body and its locomotion.
    ASSERT_NE(robot->SubCom, nullptr);
    EXPECT_EQ(robot->SubCom->S, GS_BODY);
    for (VrennPtr m = robot->SubCom->Next; m != nullptr; m = m->Next) {
      EXPECT_TRUE(m->S == GS_LEG || m->S == GS_WING || m->S == GS_STORAGE) << seed << " " << m->S;
    }
    EXPECT_EQ(VrennSAttValue(robot, "TYPE"), "ROBOT");
    EXPECT_EQ(VrennSAttValue(robot, "JOB"), "ROBOT");
    EXPECT_EQ(VrennSAttValue(robot, "ROGUECHAR"), "R");
    EXPECT_EQ(NAttValue(robot->NA, NAG_CHARDESCRIPTION, NAS_DAGE), -19);
    EXPECT_EQ(NAttValue(robot->NA, NAG_VRENNOPS, NAS_MATERIAL), NAV_METAL);
    EXPECT_EQ(robot->Parent, nullptr);
    EXPECT_EQ(robot->Next, nullptr);
    DisposeVrenn(robot);
  }
}

// An adventure around the workshop's scene whose id counter stands at 76,
// so a robot that thinks gets the id 77.
struct Adventure {
  Board& gb;
  VrennPtr adv = NewVrenn(nullptr);
  explicit Adventure(Board& board) : gb(board) {
    adv->G = VG_ADVENTURE;
    VrennPtr scene = NewVrenn(nullptr);
    scene->G = VG_SCENE;
    scene->S = 1;
    InsertSubCom(adv, scene);
    SetNAtt(adv->NA, NAG_NARRATIVE, NAS_MAXCID, 76);
    gb->Scene = scene;
  }
  ~Adventure() {
    gb->Scene = nullptr;  // the adventure owns its scene
    DisposeVrenn(adv);
  }
};

TEST_F(SkillUseTest, RoboticsBuildsWeaponsInAndFreesTheRest) {
  // A skilled builder: whatever the dice, the list is spent, the weapons
  // taken sit in the robot's modules, and nothing is left behind (the
  // fixture counts every vrenn). Among these seeds some robots think.
  int sentient = 0, drones = 0, armed = 0;
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    SeedRandomGenerator(seed);
    Workshop w(8);
    Adventure a(w.gb);
    w.Add(VG_WEAPON, GS_BALLISTIC, 1);
    w.Add(VG_REPAIRFUEL, 0, 30000);
    w.Add(VG_WEAPON, GS_BALLISTIC, 2);
    w.Add(VG_EXARMOR, 0, 3);
    w.Add(VG_ELECTRONICS, 0, 6);
    VrennPtr robot = UseRobotics(w.gb, w.pc, w.parts);
    EXPECT_EQ(w.parts, nullptr) << seed;
    if (robot == nullptr) continue;
    const int weapons = CountKind(robot->SubCom, VG_WEAPON);
    EXPECT_LE(weapons, 2);
    for (VrennPtr m = robot->SubCom; m != nullptr; m = m->Next) {
      EXPECT_EQ(m->G, VG_MODULE);
      EXPECT_EQ(m->Parent, robot);
      for (VrennPtr p = m->SubCom; p != nullptr; p = p->Next) EXPECT_EQ(p->Parent, m);
    }
    EXPECT_EQ(NAttValue(robot->NA, NAG_SKILL, 13), 3) << seed << ": armour becomes Vitality";
    if (weapons > 0) ++armed;
    if (NAttValue(robot->NA, NAG_PERSONAL, NAS_CID) == 77) {
      ++sentient;
      EXPECT_GT(robot->Stat[STAT_CHARM], 10) << seed;
      EXPECT_EQ(VrennSAttValue(robot, "SDL_SPRITE"), "") << seed;
      EXPECT_EQ(robot->SubCom->S, GS_HEAD) << seed << ": the standard body";
      EXPECT_EQ(NAttValue(w.pc->NA, NAG_REACTIONSCORE, 77), 50) << seed;
    } else {
      ++drones;
      EXPECT_EQ(robot->Stat[STAT_CHARM], 1) << seed;
      EXPECT_EQ(VrennSAttValue(robot, "SDL_SPRITE"), "monster_drone.png") << seed;
      EXPECT_EQ(robot->SubCom->S, GS_BODY) << seed;
    }
    DisposeVrenn(robot);
  }
  EXPECT_GT(armed, 0);
  EXPECT_GT(sentient, 0);
  EXPECT_GT(drones, 0);
}

TEST_F(SkillUseTest, RoboticsWithoutMentalPointsOrBuilder) {
  {
    Workshop w(3);
    w.Add(VG_WEAPON, GS_BALLISTIC, 1);
    SetMentalLeft(w.pc, 0);
    const int32_t before = CallTime(w.pc);
    EXPECT_EQ(UseRobotics(w.gb, w.pc, w.parts), nullptr);
    EXPECT_EQ(w.parts, nullptr) << "the parts are lost";
    EXPECT_EQ(CallTime(w.pc), before) << "no time passes";
  }
  {
    Workshop w(3);
    VrennPtr first = w.Add(VG_WEAPON, GS_BALLISTIC, 1);
    EXPECT_EQ(UseRobotics(w.gb, nullptr, w.parts), nullptr);
    EXPECT_EQ(w.parts, first) << "no builder: the parts stay with the caller";
    VrennPtr empty = OnBoard(w.gb, Sub(nullptr, VG_MECHA, 0, 5, 2));
    EXPECT_EQ(UseRobotics(w.gb, empty, w.parts), nullptr);
    EXPECT_EQ(UseRobotics(nullptr, w.pc, w.parts), nullptr);
    EXPECT_EQ(w.parts, first);
  }
}

TEST_F(SkillUseTest, RoboticsFromNothingGivesBodyOne) {
  // The builder alone makes a team skill of 8: the rolls of step 8 - 10 < 1
  // throw nothing, so every stat starts at its fixed penalty and is raised
  // with the builder's mental points: 2 x (7 + 5 + 10 + 7 + 7 + 10).
  Workshop w(1);
  ASSERT_EQ(TeamSkill(w.gb, 1, NAS_ROBOTICS), 8);
  const int mental = CurrentMental(w.pc);
  VrennPtr robot = UseRobotics(w.gb, w.pc, w.parts);
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->Stat[STAT_BODY], 1);
  EXPECT_EQ(CurrentMental(w.pc), mental - 10 - 92);
  for (int n = 1; n <= 7; ++n) {
    if (n == STAT_BODY) continue;
    EXPECT_GE(robot->Stat[n], 1) << n;
    EXPECT_LE(robot->Stat[n], 3) << n;
  }
  DisposeVrenn(robot);
}

TEST_F(SkillUseTest, RoboticsThatCannotRaiseItsStatsIsDiscarded) {
  Workshop w(1);
  w.Add(VG_WEAPON, GS_BALLISTIC, 1);
  SetMentalLeft(w.pc, 30);
  const int32_t xp = TotalXP(w.pc);
  EXPECT_EQ(UseRobotics(w.gb, w.pc, w.parts), nullptr);
  EXPECT_EQ(w.parts, nullptr) << "the parts are spent all the same";
  EXPECT_EQ(TotalXP(w.pc), xp + 5);
  EXPECT_EQ(CallTime(w.pc), 10 * ReactionTime(w.pc)) << "and the time";
}

}  // namespace
