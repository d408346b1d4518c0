// Defences: which are tried and in what order, what a tie means, the
// lock of a used shield, the side effects of blocks and parries, the talent
// moves, the rule for attacks that cannot harm metal, and the optional
// report line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attackkit.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsensor.h"
#include "rules/damage.h"
#include "rules/effects_checks.h"
#include "rules/effects_defence.h"

using namespace attackkit;

namespace {

// Every die shows 1 while this many zeros are queued.
std::vector<int32_t> Ones() { return std::vector<int32_t>(200, 0); }

// What a step roll of N gives when every die shows 1.
int16_t LowRoll(int N) {
  ScriptedRandom s(Ones());
  return RollStep(N);
}

// Damage taken, to the structure or (a shield's) armour.
int32_t Hurt(VrennPtr part) {
  return NAttValue(part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE) + NAttValue(part->NA, NAG_DAMAGE, NAS_ARMORDAMAGE);
}

AttackFlags Allow(bool dodge, bool block, bool parry, bool resist = false, bool intercept = false, bool ecm = false,
                  const std::string& atat = "") {
  AttackFlags af;
  af.CanDodge = dodge;
  af.CanBlock = block;
  af.CanParry = parry;
  af.CanResist = resist;
  af.CanIntercept = intercept;
  af.CanECM = ecm;
  af.ATAt = atat;
  return af;
}

class Defences : public AttackTest {
protected:
  // The defender: a mecha at (10, 10) whose pilot knows every combat skill
  // a little; the attacker a mecha next to it with an arm to punch with.
  void SetUp() override {
    AttackTest::SetUp();
    def_ = MakeArmedMecha(b_, 10, 10, 4);
    att_ = MakeArmedMecha(b_, 11, 10, 4);
    for (int s : {1, 2, 3, 4, 5, 10, 17}) Skill(def_.pilot, s, 3);
  }
  ArmedMecha def_;
  ArmedMecha att_;
};

TEST_F(Defences, NothingAllowedGivesNothing) {
  ATTACK_Dodge = ATTACK_Parry = ATTACK_Resist = true;
  Shield(def_.arm, GS_PHYSICALSHIELD, 3, 2);
  ScriptedRandom s({});
  EXPECT_EQ(AttemptDefenses(b_, def_.mek, att_.arm, 1, AttackFlags{}), 0);
  EXPECT_FALSE(ATTACK_Dodge);
  EXPECT_FALSE(ATTACK_Parry);
  EXPECT_FALSE(ATTACK_Resist);
  EXPECT_TRUE(s.Ranges().empty());  // no die thrown
  EXPECT_EQ(AttemptDefenses(b_, nullptr, att_.arm, 1, Allow(true, true, true)), 0);
}

TEST_F(Defences, DodgeTieDefendsAndStopsTheSearch) {
  VrennPtr shield = Shield(def_.arm, GS_PHYSICALSHIELD, 3, 2);
  const int16_t dodge = LowRoll(SkillValue(def_.mek, 5));
  {
    ScriptedRandom s(Ones());
    EXPECT_EQ(AttemptDefenses(b_, def_.mek, att_.arm, dodge, Allow(true, true, true)), dodge);
    EXPECT_TRUE(ATTACK_Dodge);
    EXPECT_FALSE(ATTACK_Parry);
    EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(def_.mek, 5));
    EXPECT_EQ(RechargeAt(shield), 0);  // the shield was never raised
    // No draw for tiredness on a tie: only the dodge dice were thrown.
    for (int32_t n : s.Ranges()) EXPECT_NE(n, 3);
  }
  // One more on the attack roll and the dodge fails; the shield is next.
  {
    ScriptedRandom s(Ones());
    const int16_t best = AttemptDefenses(b_, def_.mek, att_.arm, dodge + 1, Allow(true, true, true));
    EXPECT_FALSE(ATTACK_Dodge);
    EXPECT_EQ(RechargeAt(shield), 1000 + SHIELD_RECHARGE_TIME);
    EXPECT_EQ(best, LowRoll(SkillValue(def_.mek, 4)) + 2);  // block roll plus the shield's bonus
    EXPECT_EQ(ATTACK_Parry, best >= dodge + 1);
  }
}

TEST_F(Defences, UsedShieldIsLockedEvenWhenItFails) {
  VrennPtr shield = Shield(def_.arm, GS_PHYSICALSHIELD, 3, 1);
  VrennPtr found = nullptr;
  {
    ScriptedRandom s(Ones());
    const int16_t r = AttemptShieldBlock(b_, def_.mek, att_.arm, 100, found);
    EXPECT_EQ(found, shield);
    EXPECT_LT(r, 100);
  }
  EXPECT_EQ(RechargeAt(shield), 1020);
  EXPECT_EQ(Hurt(shield), 0);  // a failed block takes no blow
  b_->ComTime = 1019;
  EXPECT_EQ(AttemptShieldBlock(b_, def_.mek, att_.arm, 1, found), 0);
  EXPECT_EQ(found, nullptr);
  b_->ComTime = 1020;
  EXPECT_GT(AttemptShieldBlock(b_, def_.mek, att_.arm, 1, found), 0);
  EXPECT_EQ(found, shield);
}

TEST_F(Defences, ShieldChoice) {
  VrennPtr found = nullptr;
  VrennPtr broken = Shield(def_.arm, GS_PHYSICALSHIELD, 3, 5);
  SetNAtt(broken->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 30000);
  ASSERT_TRUE(Destroyed(broken));
  VrennPtr good = Shield(def_.arm, GS_PHYSICALSHIELD, 3, 1);
  EXPECT_GT(AttemptShieldBlock(b_, def_.mek, att_.arm, 1, found), 0);
  EXPECT_EQ(found, good);

  // A person's shield is too small to stop a mecha's fist.
  VrennPtr pc = Person(b_, 20, 20);
  VrennPtr buckler = Shield(Hand(pc)->Parent, GS_PHYSICALSHIELD, 1, 1);
  EXPECT_EQ(AttemptShieldBlock(b_, pc, att_.arm, 1, found), 0);
  EXPECT_EQ(found, nullptr);
  VrennPtr knife = Weapon(Hand(Person(b_, 21, 20)), GS_MELEE, 2);
  EXPECT_GT(AttemptShieldBlock(b_, pc, knife, 1, found), 0);
  EXPECT_EQ(found, buckler);
  EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(pc, 8));  // a person blocks with Armed Combat
}

TEST_F(Defences, BlockedBlowsAndBurns) {
  struct Case {
    const char* what;
    int16_t shieldKind;
    int16_t attackerSub;  // -1: a punch with the arm
    bool shieldHurt;
    bool attackerHurt;
  };
  const std::vector<Case> cases = {
      {"physical shield against a punch", GS_PHYSICALSHIELD, -1, true, false},
      {"physical shield against a sword", GS_PHYSICALSHIELD, GS_MELEE, true, false},
      {"energy shield burns a punching fist", GS_ENERGYSHIELD, -1, false, true},
      {"energy shield burns a plain sword", GS_ENERGYSHIELD, GS_MELEE, false, true},
      {"energy blade cuts into an energy shield", GS_ENERGYSHIELD, GS_EMELEE, true, false},
      {"beam gun strikes an energy shield", GS_ENERGYSHIELD, GS_BEAMGUN, true, false},
  };
  for (const Case& c : cases) {
    boardkit::Board b;
    b->ComTime = 50;
    ArmedMecha d = MakeArmedMecha(b, 10, 10);
    ArmedMecha a = MakeArmedMecha(b, 11, 10);
    VrennPtr shield = Shield(d.arm, c.shieldKind, 4, 20);  // a bonus no roll can miss
    VrennPtr attacker = c.attackerSub < 0 ? a.arm : Weapon(a.arm, c.attackerSub, 6, 3);
    ResetAttackState();
    VrennPtr found = nullptr;
    ASSERT_GE(AttemptShieldBlock(b, d.mek, attacker, 5, found), 5) << c.what;
    EXPECT_EQ(Hurt(shield) > 0, c.shieldHurt) << c.what;
    EXPECT_EQ(Hurt(attacker) > 0, c.attackerHurt) << c.what;
    // What the burn did, spread or not, is the backlash of the attack.
    EXPECT_EQ(ATTACK_AttackerDamage > 0, c.attackerHurt) << c.what;
  }
}

TEST_F(Defences, ParryingWeapons) {
  struct Case {
    const char* what;
    int16_t parrySub;
    int16_t attackerSub;  // -1: a punch
    bool parryHurt;
    bool attackerHurt;
  };
  const std::vector<Case> cases = {
      {"energy blade against a punch", GS_EMELEE, -1, false, true},
      {"energy blade against a sword", GS_EMELEE, GS_MELEE, false, true},
      {"energy blade against an energy blade", GS_EMELEE, GS_EMELEE, false, false},
      {"sword against a sword", GS_MELEE, GS_MELEE, true, false},
      {"sword against an energy blade", GS_MELEE, GS_EMELEE, true, false},
  };
  for (const Case& c : cases) {
    boardkit::Board b;
    b->ComTime = 50;
    ArmedMecha d = MakeArmedMecha(b, 10, 10);
    ArmedMecha a = MakeArmedMecha(b, 11, 10);
    VrennPtr parry = Weapon(d.arm, c.parrySub, 5, 0, 20);
    VrennPtr attacker = c.attackerSub < 0 ? a.arm : Weapon(a.arm, c.attackerSub, 6);
    ResetAttackState();
    VrennPtr found = nullptr;
    ASSERT_GE(AttemptParry(b, d.mek, attacker, 5, found), 5) << c.what;
    EXPECT_EQ(found, parry);
    EXPECT_EQ(Hurt(parry) > 0, c.parryHurt) << c.what;
    EXPECT_EQ(Hurt(attacker) > 0, c.attackerHurt) << c.what;
    // What the burn did, spread or not, is the backlash of the attack.
    EXPECT_EQ(ATTACK_AttackerDamage > 0, c.attackerHurt) << c.what;
    EXPECT_EQ(RechargeAt(parry), 50 + RechargeTime(parry, 0)) << c.what;  // spent like one attack
  }
}

TEST_F(Defences, KnifeParriesKnife) {
  VrennPtr pc = Person(b_, 20, 20);
  Skill(pc, 8, 4);
  VrennPtr mine = Weapon(Hand(pc), GS_MELEE, 2, 0, 20);
  VrennPtr theirs = Weapon(Hand(Person(b_, 21, 20)), GS_MELEE, 3);
  VrennPtr found = nullptr;
  {
    ScriptedRandom s(Ones());
    EXPECT_EQ(AttemptParry(b_, pc, theirs, 5, found), LowRoll(SkillValue(pc, 8) + PARRY_BONUS) + 20);
  }
  EXPECT_EQ(found, mine);
  EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(pc, 8));
  EXPECT_GT(Hurt(mine), 0);  // a plain blow of class 1
  EXPECT_EQ(Hurt(theirs), 0);
  EXPECT_EQ(ATTACK_AttackerDamage, 0);
  // The knife cannot parry again while it recharges.
  EXPECT_EQ(AttemptParry(b_, pc, theirs, 5, found), 0);
  EXPECT_EQ(found, nullptr);
}

TEST_F(Defences, BestParryWeaponAndFailedParry) {
  VrennPtr worse = Weapon(def_.arm, GS_MELEE, 5, 0, 1);
  VrennPtr best = Weapon(def_.arm, GS_MELEE, 5, 0, 3);
  VrennPtr tie = Weapon(def_.arm, GS_MELEE, 5, 0, 3);
  VrennPtr gun = Weapon(def_.arm, GS_BEAMGUN, 5, 3, 5);  // guns do not parry
  VrennPtr found = nullptr;
  {
    ScriptedRandom s(Ones());
    AttemptParry(b_, def_.mek, att_.arm, 100, found);
  }
  EXPECT_EQ(found, best);
  // A failed parry costs nothing.
  EXPECT_EQ(RechargeAt(best), 0);
  EXPECT_EQ(Hurt(best), 0);
  EXPECT_EQ(Hurt(att_.arm), 0);
  (void)worse;
  (void)tie;
  (void)gun;
}

TEST_F(Defences, InterceptSpendsOneShot) {
  VrennPtr pd = Weapon(def_.arm, GS_BALLISTIC, 3, 2, 1, 2, 4);
  SetSAtt(pd->SA, "TYPE <INTERCEPT>");
  VrennPtr belt = Ammo(pd, 10);
  Weapon(def_.arm, GS_BALLISTIC, 3, 2, 5);  // accurate, but it cannot intercept
  VrennPtr missile = Weapon(att_.arm, GS_MISSILE, 4, 5);
  VrennPtr found = nullptr;
  int16_t r;
  {
    ScriptedRandom s(Ones());
    r = AttemptIntercept(b_, def_.mek, missile, 1, found);
  }
  EXPECT_EQ(found, pd);
  EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(def_.mek, AttackSkillNeeded(pd)));
  EXPECT_EQ(r, LowRoll(ATTACK_DefSkillRank + pd->V) + 1 + 4);
  EXPECT_EQ(Spent(belt), 1);
  EXPECT_EQ(RechargeAt(pd), 1000 + RechargeTime(pd, 0));
  // A missed interception keeps its ammunition.
  b_->ComTime = 2000;
  {
    ScriptedRandom s(Ones());
    AttemptIntercept(b_, def_.mek, missile, 200, found);
  }
  EXPECT_EQ(Spent(belt), 1);
}

TEST_F(Defences, CountermeasuresAndResistance) {
  VrennPtr found = nullptr;
  EXPECT_EQ(AttemptEWBlock(b_, def_.mek, att_.arm, 1, found), 0);
  EXPECT_EQ(found, nullptr);
  VrennPtr ecm = Part(def_.mek->SubCom, VG_SENSOR, GS_ECM, 7, 2);
  {
    ScriptedRandom s(Ones());
    EXPECT_EQ(AttemptEWBlock(b_, def_.mek, att_.arm, 1, found), LowRoll(SkillValue(def_.mek, 17) + 7 - 5));
  }
  EXPECT_EQ(found, ecm);
  EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(def_.mek, 17));

  AttemptResist(b_, def_.mek);
  EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(def_.mek, 17));  // a mecha resists electronically
  VrennPtr pc = Person(b_, 20, 20);
  Skill(pc, NAS_RESISTANCE, 4);
  AttemptResist(b_, pc);
  EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(pc, NAS_RESISTANCE));
  EXPECT_EQ(AttemptResist(b_, nullptr), 0);

  // A resisted effect sets the resist flag only.
  {
    ScriptedRandom s(Ones());
    const int16_t need = LowRoll(SkillValue(pc, NAS_RESISTANCE));
    AttemptDefenses(b_, pc, nullptr, need, Allow(false, false, false, true));
    EXPECT_TRUE(ATTACK_Resist);
    EXPECT_FALSE(ATTACK_Dodge);
    EXPECT_FALSE(ATTACK_Parry);
  }
}

TEST_F(Defences, DefenderGainsExperience) {
  const int32_t before = NAttValue(def_.pilot->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 5);
  AttemptDefenses(b_, def_.mek, att_.arm, 1, Allow(true, false, false));
  EXPECT_EQ(NAttValue(def_.pilot->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 5), before + 1);
}

TEST_F(Defences, PilotTalentsAddToTheDodge) {
  struct Case {
    int talent;
    int mode;
    int bonus;
  };
  const std::vector<Case> cases = {
      {NAS_SUREFOOTED, MM_WALK, 2}, {NAS_SUREFOOTED, MM_ROLL, 0}, {NAS_BORNTOFLY, MM_FLY, 3},
      {NAS_ROADHOG, MM_ROLL, 2},    {NAS_ROADHOG, MM_WALK, 0},    {0, MM_WALK, 0},
  };
  for (const Case& c : cases) {
    SetNAtt(def_.pilot->NA, NAG_TALENT, NAS_SUREFOOTED, 0);
    SetNAtt(def_.pilot->NA, NAG_TALENT, NAS_BORNTOFLY, 0);
    SetNAtt(def_.pilot->NA, NAG_TALENT, NAS_ROADHOG, 0);
    if (c.talent != 0) SetNAtt(def_.pilot->NA, NAG_TALENT, c.talent, 1);
    boardkit::SetMode(def_.mek, c.mode);
    AttemptDefenses(b_, def_.mek, att_.arm, 1, Allow(true, false, false));
    EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(def_.mek, 5) + c.bonus) << c.talent << " in mode " << c.mode;
  }
}

TEST_F(Defences, MartialArtsBlock) {
  VrennPtr pc = Person(b_, 20, 20);
  SetNAtt(pc->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT);
  Skill(pc, 9, 5);
  VrennPtr knife = Weapon(Hand(Person(b_, 21, 20)), GS_MELEE, 2);
  // Without the talent a block finds nothing.
  EXPECT_EQ(AttemptDefenses(b_, pc, knife, 1, Allow(false, true, false)), 0);
  SetNAtt(pc->NA, NAG_TALENT, NAS_HAPKIDO, 1);
  const int32_t tired = NAttValue(pc->NA, NAG_CONDITION, NAS_STAMINADOWN);
  {
    ScriptedRandom s(Ones());
    const int16_t r = LowRoll(SkillValue(pc, 9));
    EXPECT_EQ(AttemptDefenses(b_, pc, knife, r, Allow(false, true, false)), r);
  }
  EXPECT_TRUE(ATTACK_Parry);
  EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(pc, 9));
  EXPECT_EQ(NAttValue(pc->NA, NAG_CONDITION, NAS_STAMINADOWN), tired + 1);
  // Exhausted, the move is not tried.
  SetNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, CharStamina(pc));
  EXPECT_EQ(AttemptDefenses(b_, pc, knife, 1, Allow(false, true, false)), 0);
}

TEST_F(Defences, StuntDrivingAtFullSpeed) {
  SetNAtt(def_.pilot->NA, NAG_TALENT, NAS_STUNTDRIVING, 1);
  const AttackFlags af = Allow(true, false, false);
  const int16_t dodge = LowRoll(SkillValue(def_.mek, 5));
  const int32_t tired = NAttValue(def_.pilot->NA, NAG_CONDITION, NAS_STAMINADOWN);
  {
    ScriptedRandom s(Ones());
    AttemptDefenses(b_, def_.mek, att_.arm, dodge + 1, af);  // not at full speed: the dodge alone
  }
  EXPECT_EQ(NAttValue(def_.pilot->NA, NAG_CONDITION, NAS_STAMINADOWN), tired);
  boardkit::SetAction(def_.mek, NAV_FULLSPEED);
  {
    ScriptedRandom s(Ones());
    AttemptDefenses(b_, def_.mek, att_.arm, dodge + 1, af);
  }
  EXPECT_EQ(NAttValue(def_.pilot->NA, NAG_CONDITION, NAS_STAMINADOWN), tired + 1);
  EXPECT_EQ(ATTACK_DefSkillRank, SkillValue(def_.mek, 5));
}

TEST_F(Defences, ClearWinTiresNowAndThen) {
  // How many dice the dodge throws when each shows 1.
  std::size_t dice = 0;
  {
    ScriptedRandom probe(Ones());
    RollStep(SkillValue(def_.mek, 5));
    dice = probe.Ranges().size();
  }
  for (int32_t draw : {0, 1, 2}) {
    const int32_t tired = NAttValue(def_.pilot->NA, NAG_CONDITION, NAS_STAMINADOWN);
    std::vector<int32_t> script(dice, 0);
    script.push_back(draw);
    ScriptedRandom s(script);
    // The dodge beats an attack roll of 0 outright; the 1-in-3 is drawn last.
    EXPECT_GT(AttemptDefenses(b_, def_.mek, att_.arm, 0, Allow(true, false, false)), 0);
    EXPECT_EQ(s.Left(), 0u);
    ASSERT_FALSE(s.Ranges().empty());
    EXPECT_EQ(s.Ranges().back(), 3);
    EXPECT_EQ(NAttValue(def_.pilot->NA, NAG_CONDITION, NAS_STAMINADOWN) - tired, draw == 1 ? 1 : 0) << draw;
  }
}

TEST_F(Defences, AttacksThatCannotHarmMetal) {
  {
    ScriptedRandom s({});
    EXPECT_EQ(AttemptDefenses(b_, def_.mek, att_.arm, 500, Allow(false, false, false, false, false, false, "NOMETAL")),
              256);
    EXPECT_TRUE(ATTACK_Dodge);
    EXPECT_FALSE(ATTACK_Parry);
    EXPECT_FALSE(ATTACK_Resist);
    EXPECT_TRUE(s.Ranges().empty());
  }
  for (int32_t material : {NAV_MEAT, NAV_BIOTECH}) {
    VrennPtr pc = Person(b_, 20, 20);
    SetNAtt(pc->NA, NAG_VRENNOPS, NAS_MATERIAL, material);
    EXPECT_EQ(AttemptDefenses(b_, pc, att_.arm, 500, Allow(false, false, false, false, false, false, "NOMETAL")), 0);
    EXPECT_FALSE(ATTACK_Dodge);
    EXPECT_GT(AttemptDefenses(b_, pc, att_.arm, 500, Allow(true, false, false, false, false, false, "NOMETAL")), 0);
  }
}

// The report line, with texts of the test's own.
class DefenceReport : public Defences {
protected:
  void SetUp() override {
    Defences::SetUp();
    saved_ = I18N_Messages_SAtt;
    I18N_Messages_SAtt = nullptr;
    for (const char* line : {"AttemptDefenses_Dodge <dodge:#1>", "AttemptDefenses_Shield <shield #2:#1>",
                             "AttemptDefenses_Parry <parry #2:#1>", "AttemptDefenses_Success <ok>",
                             "AttemptDefenses_Fail <no>"}) {
      StoreSAtt(I18N_Messages_SAtt, line);
    }
  }
  void TearDown() override {
    DisposeSAtt(I18N_Messages_SAtt);
    I18N_Messages_SAtt = saved_;
    Defences::TearDown();
  }
  SAttPtr saved_ = nullptr;
};

TEST_F(DefenceReport, OneLineOfTheDefencesRolled) {
  VrennPtr shield = Shield(def_.arm, GS_PHYSICALSHIELD, 3, 1);
  SetSAtt(shield->SA, "NAME <Buckler>");
  Cheat_Print_AttemptDefenses = false;
  {
    ScriptedRandom s(Ones());
    AttemptDefenses(b_, def_.mek, att_.arm, 100, Allow(true, true, true));
  }
  EXPECT_EQ(ATTACK_History, nullptr);

  Cheat_Print_AttemptDefenses = true;
  b_->ComTime = 5000;
  {
    ScriptedRandom s(Ones());
    AttemptDefenses(b_, def_.mek, att_.arm, 100, Allow(true, true, true));
  }
  // No parry weapon: the parry is not told.
  ASSERT_NE(ATTACK_History, nullptr);
  EXPECT_EQ(ATTACK_History->Info, "ANNOUNCE_0_1 <dodge:no shield Buckler:no>");
  EXPECT_EQ(ATTACK_History->Next, nullptr);

  ClearAttackHistory();
  AttemptDefenses(b_, def_.mek, att_.arm, 100, AttackFlags{});
  EXPECT_EQ(ATTACK_History, nullptr);  // nothing rolled, nothing told
}

}  // namespace
