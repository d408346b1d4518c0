// Attack resolution and the attack kinds: the hit decision, margins and
// hits with scripted draws, the history of a direct attack, swarms, blasts
// and lines on a board, thrown and spent items, heat, terrain damage,
// status and overload effects, martial-arts techniques and scripted
// effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmprop.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/effects.h"
#include "rules/effects_attack.h"
#include "rules/effects_resolve.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "rules/qmparser.h"
#include "tests/rules/boardkit.h"
#include "tests/support/testsupport.h"

namespace {

using boardkit::Board;
using boardkit::Part;
using boardkit::Place;
using boardkit::SetTeam;

constexpr int16_t WALL = 23;  // "Wall": six high, blocks sight
constexpr int16_t PLAYER = 1;
constexpr int16_t ENEMY = 2;

std::vector<std::string> History() {
  std::vector<std::string> out;
  for (SAttPtr s = ATTACK_History; s != nullptr; s = s->Next) out.push_back(s->Info);
  return out;
}

std::vector<std::string> Keys() {
  std::vector<std::string> out;
  for (SAttPtr s = ATTACK_History; s != nullptr; s = s->Next) out.push_back(s->Info.substr(0, s->Info.find(' ')));
  return out;
}

int CountWithHead(const std::string& head) {
  int n = 0;
  for (const std::string& line : History()) n += line.rfind(head, 0) == 0;
  return n;
}

VrennPtr MetaTerrain(const std::string& desig) {
  VrennPtr v = NewVrenn(nullptr);
  v->G = VG_METATERRAIN;
  v->Scale = 0;
  v->V = 1;
  SetSAtt(v->SA, "DESIG <" + desig + ">");
  SetSAtt(v->SA, "NAME <" + desig + ">");
  return v;
}

// Our own report texts and terrain-effect definitions stand in for the
// shipped ones while each test runs.
class AttackTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_fx_ = FX_Messages;
    saved_i18n_ = I18N_Messages_SAtt;
    saved_stc_ = STC_Item_List;
    saved_free_support_ = Cheat_MechaCustomize_FreeSupport;
    saved_collect_ = Locale_CollectTriggers;
    FX_Messages = nullptr;
    I18N_Messages_SAtt = nullptr;
    for (const char* line :
         {"CFE_CritHit < CRIT>", "CFE_NormHit < HIT>", "CFE_MultiHit < TIMES>", "CFE_Destroyed < GONE>",
          "CFE_NoDamage < NODMG>", "CFE_Evade < EVADE>", "CFE_EasyEvade < EVADE>", "CFE_HardEvade < EVADE>",
          "Status_Announce19 <STUNNED #>", "Status_Announce18 <RUSTED #>", "Status_Overload <HOT #>",
          "FMA_Name_Punch_1 <%A Fist>", "FMA_Name_Punch_2 <Fist of %N>", "FMA_Name_Misc_1 <%A %N %x>",
          "FMAFT_A9 <Stunning>", "FMAFT_N9 <Thunder>", "FMAFT_MISCA1 <Hidden>", "FMAFT_MISCN1 <Tiger>"}) {
      StoreSAtt(FX_Messages, line);
    }
    for (const char* line : {"DoDirectFireAttack_attacks <#1 ATTACKS #2 WITH #3>",
                             "DoDirectFireAttack_fires <#1 FIRES #2>", "DoSwarmAttack_fires <#1 SWARMS #2>",
                             "DoLineAttack_fires <#1 LINES #2>", "DoSTCAttack_fires <#1 CLOUDS #2>",
                             "ProcessAttackEffect_crashed <CRASH #>",
                             "ProcessHealingEffect_Healing_Announce <HEAL #1 #2>",
                             "INDICATE_Latest_Attack_damaged < DMG#>", "INDICATE_Latest_Attack_died < DIED#>",
                             "INDICATE_Latest_Attack_destroyed < WRECKED#>"}) {
      StoreSAtt(I18N_Messages_SAtt, line);
    }
    VrennPtr stc = nullptr;
    for (const char* d : {"SMOKE-1", "FIRE-1", "GAS-1", "DRONE-1"}) AppendVrenn(stc, MetaTerrain(d));
    STC_Item_List = stc;
    Cheat_MechaCustomize_FreeSupport = false;
    Locale_CollectTriggers = true;
    ClearAttackHistory();
    ResetAttackState();
    ClearStencil();
  }
  void TearDown() override {
    ClearAttackHistory();
    ResetAttackState();
    DisposeSAtt(FX_Messages);
    DisposeSAtt(I18N_Messages_SAtt);
    DisposeVrenn(STC_Item_List.Var());
    FX_Messages = saved_fx_;
    I18N_Messages_SAtt = saved_i18n_;
    STC_Item_List = saved_stc_;
    Cheat_MechaCustomize_FreeSupport = saved_free_support_;
    Locale_CollectTriggers = saved_collect_;
  }

  // Ada with a swarm launcher that reaches three squares round its aim.
  VrennPtr SwarmLauncher() {
    gb->Scale = 0;
    VrennPtr a = Person("Ada", 5, 5, PLAYER, 2);
    VrennPtr launcher = ArmWeapon(a, GS_BEAMGUN, 3);
    launcher->Stat[STAT_RANGE] = 8;
    SetSAtt(launcher->SA, "TYPE <SWARM>");
    return launcher;
  }
  // The lines of the report told to the player, from the "<" on.
  std::vector<std::string> Told() {
    std::vector<std::string> told;
    for (const std::string& line : History())
      if (line.rfind("ANNOUNCE_1_", 0) == 0) told.push_back(line.substr(line.find('<')));
    return told;
  }
  // A character on the board, its team and sight of the other side set.
  VrennPtr Person(const std::string& name, int x, int y, int32_t team, int d = 0) {
    VrennPtr c = boardkit::Character(10, name);
    Place(c, x, y, d);
    SetTeam(c, team);
    for (int32_t t : {PLAYER, ENEMY}) SetNAtt(c->NA, NAG_VISIBILITY, static_cast<int16_t>(t), NAV_SPOTTED);
    boardkit::OnBoard(gb, c);
    return c;
  }
  // An arm of the character holding a weapon.
  VrennPtr ArmWeapon(VrennPtr who, int16_t sub, int16_t v) {
    VrennPtr arm = Part(who, VG_MODULE, GS_ARM, 2, who->Scale);
    VrennPtr w = Part(arm, VG_WEAPON, sub, v, who->Scale);
    w->Stat[STAT_RANGE] = 5;
    w->Stat[STAT_RECHARGE] = 2;
    SetSAtt(w->SA, "NAME <Zapper>");
    return w;
  }

  Board gb;

private:
  SAttPtr saved_fx_ = nullptr;
  SAttPtr saved_i18n_ = nullptr;
  VrennPtr saved_stc_ = nullptr;
  bool saved_free_support_ = false;
  bool saved_collect_ = true;
};

// ---------------------------------------------------------------------------
// The hit decision and the hits a margin buys, without dice.

TEST(AttackArithmetic, HitDecision) {
  struct Case {
    bool area;
    int roll, def, dice;
    bool hit;
    int dice_after, roll_after;
  };
  const Case cases[] = {
      {false, 12, 12, 8, false, 8, 12},  // a tie misses
      {false, 13, 12, 8, true, 8, 13},   // one more hits
      {false, 0, 0, 8, false, 8, 0},
      {true, 12, 40, 8, true, 2, 12},    // 40 -> 20 -> 10: the class halves twice
      {true, 12, 40, 1, false, 0, 12},   // nothing left: evaded
      {true, -3, 0, 5, true, 5, 1},      // the roll is raised to 1
      {true, 0, 3, 6, true, 3, 1},       // 3 -> 1 against a roll of 1
  };
  for (const Case& c : cases) {
    int16_t roll = static_cast<int16_t>(c.roll);
    int16_t dice = static_cast<int16_t>(c.dice);
    EXPECT_EQ(AttackHits(c.area, roll, static_cast<int16_t>(c.def), dice), c.hit) << c.roll << " vs " << c.def;
    EXPECT_EQ(dice, c.dice_after) << c.roll << " vs " << c.def;
    EXPECT_EQ(roll, c.roll_after);
  }
}

TEST(AttackArithmetic, BurstAndMarginHits) {
  EXPECT_EQ(BurstHits(4, 3), 3);
  EXPECT_EQ(BurstHits(4, 9), 5);
  EXPECT_EQ(BurstHits(19, 25), 20);
  EXPECT_EQ(BurstHits(19, 4), 8);
  EXPECT_EQ(BurstHits(10, 1), 1);
  // An area burst may hit with a roll under the defence: still one hit.
  EXPECT_EQ(BurstHits(4, -6), 1);
  EXPECT_EQ(BurstHits(4, 0), 1);

  int16_t mos = 9, hits = 1;
  MarginToHits(mos, hits);
  EXPECT_EQ(hits, 4);
  EXPECT_EQ(mos, 6);
  mos = 6;
  hits = 1;
  MarginToHits(mos, hits);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(mos, 6);
}

TEST(AttackArithmetic, MartialArtsTable) {
  const int cost[] = {2, 2, 3, 5, 3, 3, 4, 2, 1, 3};
  for (int m = 1; m <= NUM_FUNKY_THINGS; ++m) EXPECT_EQ(FT_Cost(m), cost[m - 1]) << m;
  EXPECT_STREQ(FT_AA(4), "HYPER");
  EXPECT_STREQ(FT_AA(FT_SNAKE), "");
  EXPECT_EQ(FT_Cost(0), 0);
  EXPECT_EQ(FT_Cost(11), 0);
  EXPECT_STREQ(FT_AA(-1), "");
}

// ---------------------------------------------------------------------------
// One attack resolved with scripted rolls. The requests allow no defence,
// so the defence roll is 0 and takes no draw; the attack roll is a d4
// (skill 1) plus the modifier.

EffectRequest Plain(VrennPtr target, int mod) {
  EffectRequest r;
  r.FXType = FX_DODAMAGE;
  r.Target = target;
  r.FXDice = 3;
  r.FXSkill = 1;
  r.FXMod = static_cast<int16_t>(mod);
  return r;
}

TEST_F(AttackTest, TieMissesOneMoreHitsWithNoMargin) {
  VrennPtr t = Person("Target", 10, 10, ENEMY);
  {
    ScriptedRandom script({2});  // d4 shows 3
    ProcessAttackEffect(gb, Plain(t, -3));
    EXPECT_EQ(ATTACK_AttackRoll, 0);
    EXPECT_EQ(ATTACK_HiDefRoll, 0);
    EXPECT_FALSE(ATTACK_ItHit);
    EXPECT_EQ(ATTACK_DamageDone, 0);
  }
  ClearAttackHistory();
  {
    ScriptedRandom script({2});
    ProcessAttackEffect(gb, Plain(t, -2));
    EXPECT_EQ(ATTACK_AttackRoll, 1);
    EXPECT_TRUE(ATTACK_ItHit);
    EXPECT_EQ(ATTACK_MOS, 0);
    EXPECT_EQ(ATTACK_NumberOfHits, 1);
  }
}

TEST_F(AttackTest, TheDefenderWinsTiesOfADodge) {
  // Even skills on both sides, many seeds: the attack hits exactly when its
  // roll beats the dodge, and the ties that come up are dodged.
  VrennPtr t = Person("Target", 10, 10, ENEMY);
  SetNAtt(t->NA, NAG_SKILL, 10, 3);
  const int16_t skill = SkillValue(t, 10);
  ASSERT_GT(skill, 0);
  int ties = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SeedRandomGenerator(seed);
    ClearAttackHistory();
    StripNAtt(t, NAG_DAMAGE);
    StripNAtt(t, NAG_CONDITION);
    Purge_Att(t);
    EffectRequest r = Plain(t, 0);
    r.FXSkill = skill;
    r.AF.CanDodge = true;
    ProcessAttackEffect(gb, r);
    ASSERT_EQ(ATTACK_ItHit, ATTACK_AttackRoll > ATTACK_HiDefRoll) << "seed " << seed;
    if (ATTACK_AttackRoll == ATTACK_HiDefRoll) {
      ++ties;
      EXPECT_TRUE(ATTACK_Dodge) << "seed " << seed;
    }
  }
  ResetRandomGenerator();
  EXPECT_GT(ties, 0);
}

TEST_F(AttackTest, MarginComesFromTheRollOverTheDefence) {
  VrennPtr t = Person("Target", 10, 10, ENEMY);
  ScriptedRandom script({2});
  ProcessAttackEffect(gb, Plain(t, 19));  // 3 + 19 = 22
  EXPECT_TRUE(ATTACK_ItHit);
  EXPECT_EQ(ATTACK_MOS, 4);
  // A part aimed at earns no margin.
  ClearAttackHistory();
  VrennPtr arm = Part(t, VG_MODULE, GS_ARM, 2, 0);
  ScriptedRandom again({2});
  ProcessAttackEffect(gb, Plain(arm, 19));
  EXPECT_TRUE(ATTACK_ItHit);
  EXPECT_EQ(ATTACK_MOS, 0);
}

TEST_F(AttackTest, BurstHitsFollowTheMargin) {
  VrennPtr t = Person("Target", 10, 10, ENEMY);
  VrennPtr gun = Part(nullptr, VG_WEAPON, GS_BALLISTIC, 4, 0);
  struct Case {
    int option, mod, hits;
  };
  for (const Case c : {Case{4, 0, 3}, Case{4, 6, 5}, Case{19, 22, 20}, Case{0, 10, 1}}) {
    ClearAttackHistory();
    EffectRequest r = Plain(t, c.mod);
    r.Weapon = gun;
    r.Attacker = gun;
    r.FXOption = static_cast<int16_t>(c.option);
    ScriptedRandom script({2});
    ProcessAttackEffect(gb, r);
    EXPECT_TRUE(ATTACK_ItHit);
    EXPECT_EQ(ATTACK_NumberOfHits, c.hits) << "burst " << c.option << " winning by " << 3 + c.mod;
  }
  DisposeVrenn(gun);
}

TEST_F(AttackTest, MeleeTurnsMarginIntoHits) {
  VrennPtr t = Person("Target", 10, 10, ENEMY);
  VrennPtr knife = Part(nullptr, VG_WEAPON, GS_MELEE, 2, 0);
  EffectRequest r = Plain(t, 42);  // 45: margin 9
  r.Weapon = knife;
  r.Attacker = knife;
  {
    ScriptedRandom script({2, 0});  // no extra conversion
    ProcessAttackEffect(gb, r);
    EXPECT_EQ(ATTACK_NumberOfHits, 4);
    EXPECT_EQ(ATTACK_MOS, 6);
  }
  ClearAttackHistory();
  {
    ScriptedRandom script({2, 1, 1, 0});  // two more points converted
    ProcessAttackEffect(gb, r);
    EXPECT_EQ(ATTACK_NumberOfHits, 6);
    EXPECT_EQ(ATTACK_MOS, 4);
  }
  DisposeVrenn(knife);
}

TEST_F(AttackTest, APunchWithoutMarginLosesDamageClass) {
  VrennPtr t = Person("Target", 10, 10, ENEMY);
  VrennPtr fist = Part(nullptr, VG_MODULE, GS_ARM, 2, 0);
  EffectRequest r = Plain(t, 3);  // 6: margin 1
  r.Weapon = fist;
  r.Attacker = fist;
  ScriptedRandom script({2});
  ProcessAttackEffect(gb, r);
  EXPECT_TRUE(ATTACK_ItHit);
  EXPECT_EQ(ATTACK_MOS, -1);
  DisposeVrenn(fist);
}

TEST_F(AttackTest, ABlastAgainstAGoodDodgeLosesClassInsteadOfMissing) {
  VrennPtr t = Person("Target", 10, 10, ENEMY);
  SetNAtt(t->NA, NAG_SKILL, 10, 10);
  ASSERT_GE(SkillValue(t, 10), 6);  // at least two dice: a defence of 2 or more
  EffectRequest r = Plain(t, 0);
  r.FXSkill = 0;  // no roll: the attack roll is raised to 1
  r.AF.CanDodge = true;
  r.AF.ATAt = "BLAST 2";
  r.FXDice = 30000;
  ProcessAttackEffect(gb, r);
  EXPECT_EQ(ATTACK_AttackRoll, 1);
  EXPECT_GT(ATTACK_HiDefRoll, ATTACK_AttackRoll);
  EXPECT_TRUE(ATTACK_ItHit);
  EXPECT_FALSE(ATTACK_Dodge);
  // A class of 1 halves to nothing: evaded.
  ClearAttackHistory();
  VrennPtr u = Person("Other", 12, 10, ENEMY);
  SetNAtt(u->NA, NAG_SKILL, 10, 10);
  r.Target = u;
  r.FXDice = 1;
  ProcessAttackEffect(gb, r);
  EXPECT_FALSE(ATTACK_ItHit);
  EXPECT_TRUE(ATTACK_Dodge);
  EXPECT_EQ(ATTACK_DamageDone, 0);
}

TEST_F(AttackTest, MissedOrDeadTargetsReportAndNothingElse) {
  // A disposed target: no roll, no report.
  VrennPtr t = Person("Target", 10, 10, ENEMY);
  t->G = VG_DISPOSEVRENN;
  ScriptedRandom script;
  ProcessAttackEffect(gb, Plain(t, 0));
  EXPECT_TRUE(script.Ranges().empty());
  EXPECT_TRUE(History().empty());
  t->G = VG_CHARACTER;
}

// ---------------------------------------------------------------------------
// DoAttack.

TEST_F(AttackTest, DirectAttackRecordsShotLineThenReport) {
  VrennPtr a = Person("Ada", 5, 5, PLAYER, 2);
  VrennPtr gun = ArmWeapon(a, GS_BEAMGUN, 3);
  VrennPtr t = Person("Brakk", 8, 5, ENEMY);
  ASSERT_TRUE(DoAttack(gb, gun, t, 0, 0, 0, 0, 0));
  EXPECT_FALSE(ATTACK_Error);
  const std::vector<std::string> keys = Keys();
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(keys[0], "ANIM_0_1");
  EXPECT_EQ(keys[1], "ANNOUNCE_0_1");
  EXPECT_EQ(keys[2], "ANNOUNCE_1_1");
  EXPECT_EQ(keys[3], "ANIM_1_1");
  const std::string z0 = BStr(MekAltitude(gb, a));
  const std::string z1 = BStr(MekAltitude(gb, t));
  EXPECT_EQ(History()[0], "ANIM_0_1 <1 5 5 " + z0 + " 8 5 " + z1 + ">");
  EXPECT_EQ(History()[1], "ANNOUNCE_0_1 <Ada ATTACKS Brakk WITH Zapper>");
  EXPECT_EQ(History()[2].rfind("ANNOUNCE_1_1 <Brakk", 0), 0u);
  EXPECT_EQ(EFFECTS_Event_Order, 1);
  // The attacker acts again after its reaction time.
  EXPECT_GT(NAttValue(a->NA, NAG_ACTION, NAS_CALLTIME), gb->ComTime);
}

TEST_F(AttackTest, AWeaponThatIsNotReadyOnlySetsTheError) {
  VrennPtr a = Person("Ada", 5, 5, PLAYER, 2);
  VrennPtr gun = ArmWeapon(a, GS_BEAMGUN, 3);
  SetNAtt(gun->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
  VrennPtr t = Person("Brakk", 8, 5, ENEMY);
  ATTACK_ItHit = true;
  ScriptedRandom script;
  EXPECT_FALSE(DoAttack(gb, gun, t, 0, 0, 0, 0, 0));
  EXPECT_TRUE(ATTACK_Error);
  EXPECT_TRUE(ATTACK_ItHit);  // left as it was
  EXPECT_TRUE(History().empty());
  EXPECT_TRUE(script.Ranges().empty());
  EXPECT_EQ(NAttValue(a->NA, NAG_ACTION, NAS_CALLTIME), 0);
  EXPECT_EQ(NAttValue(gun->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE), 0);
  EXPECT_EQ(NAttValue(t->NA, NAG_DAMAGE, NAS_STRUCDAMAGE), 0);
  EXPECT_FALSE(DoAttack(gb, nullptr, t, 0, 0, 0, 0, 0));
}

TEST_F(AttackTest, FiringAtASquareLeavesAHitMark) {
  VrennPtr a = Person("Ada", 5, 5, PLAYER, 2);
  VrennPtr gun = ArmWeapon(a, GS_BEAMGUN, 3);
  gb->Scale = 0;
  ASSERT_TRUE(DoAttack(gb, gun, nullptr, 7, 5, 0, 0, 0));
  EXPECT_EQ(History()[1], "ANNOUNCE_0_1 <Ada FIRES Zapper>");
  EXPECT_EQ(History()[2], "ANIM_1_1 <2 7 5 0>");
  EXPECT_EQ(EFFECTS_Event_Order, 1);
  // A weapon smaller than the board's scale leaves only its shot.
  ClearAttackHistory();
  gb->Scale = 2;
  NAtt* recharge = FindNAtt(gun->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE);
  if (recharge != nullptr) recharge->V = 0;
  ASSERT_TRUE(DoAttack(gb, gun, nullptr, 7, 5, 0, 0, 0));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"ANIM_0_1"}));
  EXPECT_EQ(EFFECTS_Event_Order, 0);
}

TEST_F(AttackTest, SwarmSharesItsShotsInBoardOrder) {
  // A sure hit with each share: every shot of a target's share lands, so
  // the report's hit count is the share. Five shots over two enemies: 3
  // and 2; over seven: one each for the first five, none for the last two.
  VrennPtr launcher = SwarmLauncher();
  ASSERT_GE(SwarmRadius(gb, launcher), 3);
  Person("First", 9, 5, ENEMY);
  Person("Second", 10, 5, ENEMY);
  ASSERT_TRUE(DoAttack(gb, launcher, nullptr, 9, 5, 0, 4, 200));
  std::vector<std::string> told = Told();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].rfind("<First CRIT3 TIMES", 0), 0u) << told[0];
  EXPECT_EQ(told[1].rfind("<Second CRIT2 TIMES", 0), 0u) << told[1];

  for (int k = 0; k < 5; ++k) Person("More " + BStr(k), 9 + k % 2, 6 + k / 2, ENEMY);
  NAtt* recharge = FindNAtt(launcher->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE);
  if (recharge != nullptr) recharge->V = 0;
  ASSERT_TRUE(DoAttack(gb, launcher, nullptr, 9, 6, 0, 4, 200));
  int shots = 0, multi = 0;
  for (const std::string& line : History()) {
    shots += line.rfind("ANIM_0_", 0) == 0;
    multi += line.find("TIMES") != std::string::npos;
  }
  EXPECT_EQ(shots, 5);
  EXPECT_EQ(multi, 0);
}

TEST_F(AttackTest, SwarmShootsEveryEnemyInTheRadiusOnce) {
  VrennPtr a = Person("Ada", 5, 5, PLAYER, 2);
  VrennPtr launcher = ArmWeapon(a, GS_BEAMGUN, 3);
  launcher->Stat[STAT_RANGE] = 8;
  SetSAtt(launcher->SA, "TYPE <SWARM>");
  VrennPtr e1 = Person("Enemy One", 9, 5, ENEMY);
  VrennPtr friendly = Person("Friend", 9, 6, PLAYER);
  VrennPtr e2 = Person("Enemy Two", 10, 5, ENEMY);
  VrennPtr far = Person("Far Enemy", 30, 30, ENEMY);
  ASSERT_TRUE(DoAttack(gb, launcher, nullptr, 9, 5, 0, 4, 0));
  EXPECT_EQ(History()[0], "ANNOUNCE_0_1 <Ada SWARMS Zapper>");
  // One shot to each enemy near the aim, none to the friend or the far one.
  std::vector<std::string> shots;
  for (const std::string& line : History())
    if (line.rfind("ANIM_0_", 0) == 0) shots.push_back(line.substr(line.find('<')));
  const std::string z = BStr(MekAltitude(gb, a));
  EXPECT_EQ(shots, (std::vector<std::string>{"<1 5 5 " + z + " 9 5 " + z + ">", "<1 5 5 " + z + " 10 5 " + z + ">"}));
  EXPECT_GT(CountWithHead("ANNOUNCE_1_"), 0);
  EXPECT_EQ(EFFECTS_Event_Order, 1);
  (void)e1;
  (void)e2;
  (void)friendly;
  (void)far;
}

// ---------------------------------------------------------------------------
// Blasts.

TEST(BlastRadius, WordScaleAndLimits) {
  Board gb;
  VrennPtr w = Part(nullptr, VG_WEAPON, GS_MISSILE, 5, 2);
  gb->Scale = 0;
  EXPECT_EQ(BlastRadius(gb, w, "HYPER blast 3"), 12);
  w->Scale = 0;
  gb->Scale = 2;
  EXPECT_EQ(BlastRadius(gb, w, "BLAST 3"), 1);  // 3 -> 1 -> 0, raised to 1
  gb->Scale = 0;
  EXPECT_EQ(BlastRadius(gb, w, "BLAST 40"), MAX_BLAST_RATING);
  EXPECT_EQ(BlastRadius(gb, w, "SCATTER"), 1);
  EXPECT_EQ(BlastRadius(gb, w, "BLAST"), 1);
  EXPECT_EQ(BlastRadius(gb, w, "BLAST 0 BLAST 4"), 4);
  w->Scale = 30000;  // doubling stops long before it could wrap
  EXPECT_EQ(BlastRadius(gb, w, "BLAST 9"), MAX_BLAST_RATING);
  EXPECT_EQ(BlastRadius(gb, nullptr, "BLAST 3"), 0);
  DisposeVrenn(w);
}

TEST(BlastStencil, WallsShadowWhatLiesBehindThem) {
  Board gb;
  gb.Fill(13, 8, 13, 12, WALL);
  DrawBlastEffect(gb, 10, 10, 0, 5);
  EXPECT_TRUE(StencilAt(10, 10));
  EXPECT_TRUE(StencilAt(12, 10));
  EXPECT_TRUE(StencilAt(13, 10));   // the wall itself is reached
  EXPECT_FALSE(StencilAt(14, 10));  // the square behind it is not
  EXPECT_FALSE(StencilAt(15, 10));
  EXPECT_TRUE(StencilAt(7, 10));    // the open side reaches the full radius
  EXPECT_TRUE(StencilAt(5, 10));
  EXPECT_FALSE(StencilAt(4, 10));
  EXPECT_TRUE(StencilAt(10, 15));
  EXPECT_FALSE(StencilAt(14, 14));  // outside the round radius

  // Centred on a wall: only the centre.
  DrawBlastEffect(gb, 13, 10, 0, 5);
  int n = 0;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) n += StencilAt(x, y);
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(StencilAt(13, 10));
}

TEST(BlastStencil, RadiusHeldToTheGridAndTheMap) {
  Board gb;
  auto count = [] {
    int n = 0;
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) n += StencilAt(x, y);
    return n;
  };
  DrawBlastEffect(gb, 25, 25, 0, MAX_BLAST_RATING);
  const int full = count();
  DrawBlastEffect(gb, 25, 25, 0, 400);
  EXPECT_EQ(count(), full);
  EXPECT_FALSE(StencilAt(25 + MAX_BLAST_RATING + 1, 25));
  // At the corner only squares of the map are set, and nothing breaks.
  DrawBlastEffect(gb, 1, 1, 0, MAX_BLAST_RATING);
  EXPECT_TRUE(StencilAt(1, 1));
  EXPECT_TRUE(StencilAt(1, 17));
  EXPECT_FALSE(StencilAt(0, 1));
  EXPECT_FALSE(StencilAt(1, 0));
  // Off the map: nothing.
  DrawBlastEffect(gb, 0, 25, 0, 3);
  EXPECT_EQ(count(), 0);
  DrawBlastEffect(gb, 25, 25, 0, 0);
  EXPECT_EQ(count(), 1);
  DrawBlastEffect(gb, 25, 25, 0, -4);
  EXPECT_EQ(count(), 1);
}

TEST_F(AttackTest, BlastBehindAWallSparesWhoStandsThere) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr tube = ArmWeapon(a, GS_BEAMGUN, 3);
  SetSAtt(tube->SA, "TYPE <BLAST 3>");
  tube->Stat[STAT_RANGE] = 10;
  gb->Scale = 0;
  gb.Fill(13, 5, 13, 15, WALL);
  VrennPtr front = Person("Front", 12, 10, ENEMY);
  VrennPtr behind = Person("Behind", 14, 10, ENEMY);
  // High skill: no scatter.
  SetNAtt(a->NA, NAG_SKILL, 6, 20);
  ASSERT_TRUE(DoAttack(gb, tube, nullptr, 11, 10, 0, 0, 0));
  EXPECT_EQ(History()[0], "ANNOUNCE_0_1 <Ada SWARMS Zapper>");
  bool front_told = false, behind_told = false;
  for (const std::string& line : History()) {
    front_told = front_told || line.find("<Front") != std::string::npos;
    behind_told = behind_told || line.find("<Behind") != std::string::npos;
  }
  EXPECT_TRUE(front_told);
  EXPECT_FALSE(behind_told);
  EXPECT_FALSE(StencilAt(14, 10));
  EXPECT_EQ(NAttValue(behind->NA, NAG_DAMAGE, NAS_STRUCDAMAGE), 0);
  EXPECT_EQ(EFFECTS_Event_Order, 1);
  (void)front;
}

TEST_F(AttackTest, ExplosionRecordsEventZeroAndSurvivesNewcomers) {
  // Every square of the blast gets its area mark, everyone on it is struck
  // once, and the smoke and fire the blast itself starts are not struck.
  VrennPtr p = Person("Ada", 10, 10, PLAYER);
  VrennPtr q = Person("Brakk", 11, 10, ENEMY);
  gb.Fill(1, 1, 50, 50, 2);  // light forest burns
  Explosion(gb, 10, 10, 12, 200);
  EXPECT_EQ(EFFECTS_Event_Order, 0);
  int squares = 0;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) squares += StencilAt(x, y);
  int area = 0;
  for (const std::string& line : History()) area += line.find("<7 ") != std::string::npos;
  EXPECT_EQ(area, squares);
  // Everything belongs to event 0, but for a crash told as the next one.
  for (const std::string& line : History()) {
    EXPECT_TRUE(line.rfind("ANIM_0_", 0) == 0 || line.rfind("ANNOUNCE_0_", 0) == 0 ||
                line.rfind("ANNOUNCE_1_", 0) == 0)
        << line;
  }
  bool ada = false, brakk = false;
  for (const std::string& line : History()) {
    ada = ada || line.find("<Ada") != std::string::npos;
    brakk = brakk || line.find("<Brakk") != std::string::npos;
  }
  EXPECT_TRUE(ada);
  EXPECT_TRUE(brakk);
  EXPECT_TRUE(StencilAt(10, 10 + MAX_BLAST_RATING));
  EXPECT_FALSE(StencilAt(10, 11 + MAX_BLAST_RATING));
  (void)p;
  (void)q;
}

// ---------------------------------------------------------------------------
// Lines.

TEST_F(AttackTest, LineStopsAtTheFirstBlockingSquare) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr beam = ArmWeapon(a, GS_BEAMGUN, 3);
  SetSAtt(beam->SA, "TYPE <LINE>");
  beam->Stat[STAT_RANGE] = 5;
  gb->Scale = 0;
  const int16_t range = WeaponRange(gb, beam);
  ASSERT_GE(range, 8);
  gb.Fill(11, 10, 11, 10, WALL);
  VrennPtr near = Person("Near", 7, 10, ENEMY);
  VrennPtr far = Person("Far", 12, 10, ENEMY);
  ASSERT_TRUE(DoAttack(gb, beam, nullptr, 8, 10, 0, 0, 0));
  EXPECT_EQ(History()[0], "ANNOUNCE_0_1 <Ada LINES Zapper>");
  std::vector<int> xs;
  for (const std::string& line : History()) {
    if (line.rfind("ANIM_1_", 0) != 0 || line.find("<7 ") == std::string::npos) continue;
    std::string v = line.substr(line.find('<') + 3);
    xs.push_back(ExtractValue(v));
  }
  // The ray runs on past the aimed square up to the wall and stops there.
  EXPECT_EQ(xs, (std::vector<int>{6, 7, 8, 9, 10, 11}));
  bool near_told = false, far_told = false;
  for (const std::string& line : History()) {
    near_told = near_told || line.find("<Near") != std::string::npos;
    far_told = far_told || line.find("<Far") != std::string::npos;
  }
  EXPECT_TRUE(near_told);
  EXPECT_FALSE(far_told);
  EXPECT_EQ(EFFECTS_Event_Order, 2);
  (void)near;
  (void)far;
}

TEST_F(AttackTest, LineAimedAtItsOwnSquareGoesNowhere) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr beam = ArmWeapon(a, GS_BEAMGUN, 3);
  SetSAtt(beam->SA, "TYPE <LINE>");
  gb->Scale = 0;
  VrennPtr other = Person("Same Square", 5, 10, ENEMY);
  DoLineAttack(gb, beam, 5, 10, MekAltitude(gb, a), 0, 0, "LINE");
  EXPECT_EQ(CountWithHead("ANIM_"), 0);
  EXPECT_EQ(EFFECTS_Event_Order, 2);
  (void)other;
}

// ---------------------------------------------------------------------------
// Smoke, gas and drones.

TEST_F(AttackTest, SmokeBurstSetsUpToFourSquaresWithFourShots) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr pot = ArmWeapon(a, GS_BALLISTIC, 4);
  gb->Scale = 0;
  const int16_t before = NumSiblingVrenns(gb->Meks);
  ScriptedRandom script({1, 0, 0, 0,   // (11, 10)
                         0, 0, 0, 0,   // (10, 10) again
                         3, 0, 0, 3,   // (13, 7)
                         0, 0, 0, 0, 0, 0, 0});
  DoSTCAttack(gb, pot, nullptr, 10, 10, 3, 0, "SMOKE");
  EXPECT_EQ(History()[0], "ANNOUNCE_0_1 <Ada CLOUDS Zapper>");
  EXPECT_EQ(CountWithHead("ANIM_0_"), 4);
  EXPECT_TRUE(StencilAt(10, 10));
  EXPECT_TRUE(StencilAt(11, 10));
  EXPECT_TRUE(StencilAt(13, 7));
  EXPECT_EQ(NumSiblingVrenns(gb->Meks), before + 3);
  // Each cloud lasts by the launcher's size and has an id of its own.
  std::vector<int32_t> ids;
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
    if (m->G != VG_METATERRAIN) continue;
    EXPECT_EQ(m->Stat[STAT_CLOUDDURATION], 20);
    ids.push_back(NAttValue(m->NA, NAG_EPISODEDATA, NAS_UID));
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 4}));  // ids start above 1
  EXPECT_EQ(EFFECTS_Event_Order, 1);
}

TEST_F(AttackTest, DronesJoinTheLaunchersSideAndUnknownKindsMakeNothing) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr pod = ArmWeapon(a, GS_MISSILE, 5);
  gb->Scale = 0;
  DoSTCAttack(gb, pod, nullptr, 8, 10, 0, 0, "DRONE");
  VrennPtr drone = LastVrenn(gb->Meks);
  ASSERT_NE(drone, nullptr);
  EXPECT_EQ(SAttValue(drone->SA, "DESIG"), "DRONE-1");
  EXPECT_EQ(NAttValue(drone->NA, NAG_LOCATION, NAS_TEAM), -1);
  EXPECT_EQ(NAttValue(drone->NA, NAG_SKILL, 6), 2);
  EXPECT_EQ(NAttValue(drone->NA, NAG_SKILL, 10), 3);
  EXPECT_EQ(NAttValue(drone->NA, NAG_LOCATION, NAS_X), 8);

  ClearAttackHistory();
  const int16_t before = NumSiblingVrenns(gb->Meks);
  DoSTCAttack(gb, pod, nullptr, 8, 10, 0, 0, "FLAIL");
  EXPECT_EQ(NumSiblingVrenns(gb->Meks), before);
  EXPECT_EQ(EFFECTS_Event_Order, 0);
}

// ---------------------------------------------------------------------------
// After the attack.

TEST_F(AttackTest, AThrownKnifeLandsWithTheThrowersTeam) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr knife = Part(nullptr, VG_WEAPON, GS_MELEE, 2, 0);
  InsertInvCom(a, knife);
  EXPECT_FALSE(PostAttackCleanup(gb, knife, 7, 11, 0));
  EXPECT_EQ(a->InvCom, nullptr);
  EXPECT_EQ(knife->Parent, nullptr);
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, knife));
  EXPECT_EQ(NAttValue(knife->NA, NAG_LOCATION, NAS_X), 7);
  EXPECT_EQ(NAttValue(knife->NA, NAG_LOCATION, NAS_Y), 11);
  EXPECT_EQ(NAttValue(knife->NA, NAG_LOCATION, NAS_TEAM), PLAYER);
}

TEST_F(AttackTest, AReturningWeaponComesBack) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr boomerang = Part(nullptr, VG_WEAPON, GS_MELEE, 2, 0);
  SetSAtt(boomerang->SA, "TYPE <RETURN>");
  InsertInvCom(a, boomerang);
  EXPECT_FALSE(PostAttackCleanup(gb, boomerang, 7, 11, 0));
  EXPECT_EQ(a->InvCom, boomerang);
  EXPECT_EQ(EFFECTS_Event_Order, 1);
  EXPECT_EQ(History(), (std::vector<std::string>{"ANIM_1_1 <1 7 11 0 5 10 " + BStr(MekAltitude(gb, a)) + ">"}));
}

TEST_F(AttackTest, TheLastGrenadeIsSpentAndTheCallerIsTold) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr grenade = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  grenade->Stat[STAT_AMMOPRESENT] = 2;
  InsertInvCom(a, grenade);
  EXPECT_FALSE(PostAttackCleanup(gb, grenade, 7, 11, 0));
  EXPECT_EQ(a->InvCom, grenade);
  EXPECT_EQ(NAttValue(grenade->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 1);
  EXPECT_TRUE(PostAttackCleanup(gb, grenade, 7, 11, 0));
  EXPECT_EQ(a->InvCom, nullptr);

  // Through DoAttack: a thrown grenade blast, the stack used up.
  VrennPtr last = Part(nullptr, VG_AMMO, GS_GRENADE, 5, 0);
  last->Stat[STAT_AMMOPRESENT] = 1;
  SetSAtt(last->SA, "TYPE <BLAST 1>");
  InsertInvCom(a, last);
  bool consumed = false;
  ASSERT_TRUE(DoAttack(gb, last, nullptr, 7, 10, 0, 0, 0, &consumed));
  EXPECT_TRUE(consumed);
  EXPECT_EQ(a->InvCom, nullptr);
}

TEST_F(AttackTest, StrainAndComplexityTireTheUser) {
  VrennPtr a = Person("Ada", 5, 10, PLAYER, 2);
  VrennPtr gun = ArmWeapon(a, GS_BALLISTIC, 3);
  SetSAtt(gun->SA, "TYPE <STRAIN COMPLEX 3>");
  EXPECT_FALSE(PostAttackCleanup(gb, gun, 7, 10, 0));
  EXPECT_EQ(NAttValue(a->NA, NAG_CONDITION, NAS_STAMINADOWN), 10);
  EXPECT_EQ(NAttValue(a->NA, NAG_CONDITION, NAS_MENTALDOWN), 3);
  EXPECT_FALSE(PostAttackCleanup(gb, nullptr, 7, 10, 0));
}

TEST_F(AttackTest, HeatAfterABeamBurst) {
  struct Case {
    int v, burst, mek_v;
    const char* type;
    bool high_output;
    int scale_gap;
    int heat;
  };
  const Case cases[] = {
      {8, 2, 5, "", false, 0, 5},           // 8 + 2 - 5
      {1, 0, 5, "", false, 0, 1},           // never below 1
      {8, 2, 5, "HYPER", false, 0, 25},     // 30 - 5
      {8, 2, 3, "BLAST 2", false, 0, 17},   // 20 - 3
      {8, 2, 3, "", true, 0, 2},            // 10 / 2 - 3
      {8, 8, 1, "", false, 1, 3},           // 16 / 4 - 1
  };
  for (const Case& c : cases) {
    boardkit::Mecha m = boardkit::MakeMecha(GS_BATTROID);
    m.mek->V = static_cast<int16_t>(c.mek_v);
    if (c.high_output) {
      VrennPtr engine = SeekVrenn(m.mek, VG_SUPPORT, GS_ENGINE);
      ASSERT_NE(engine, nullptr);
      engine->Stat[STAT_ENGINESUBTYPE] = EST_HIGHOUTPUT;
    }
    VrennPtr gun = Part(m.body, VG_WEAPON, GS_BEAMGUN, static_cast<int16_t>(c.v),
                        static_cast<int16_t>(2 - c.scale_gap));
    gun->Stat[STAT_BURSTVALUE] = static_cast<int16_t>(c.burst);
    if (*c.type) SetSAtt(gun->SA, std::string("TYPE <") + c.type + ">");
    PostAttackCleanup(gb, gun, 10, 10, 0);
    EXPECT_EQ(NAttValue(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD), c.heat) << c.v << "+" << c.burst << " " << c.type;
    DisposeVrenn(m.mek);
  }
  // A mecha with its own engine rating: the working engines count.
  boardkit::Mecha m = boardkit::MakeMecha(GS_BATTROID);
  SetSAtt(m.mek->SA, "CUSTOM_ENGINE <1>");
  VrennPtr engine = SeekVrenn(m.mek, VG_SUPPORT, GS_ENGINE);
  engine->V = 3;
  engine->Stat[STAT_ENGINESUBTYPE] = EST_HIGHOUTPUT;
  VrennPtr gun = Part(m.body, VG_WEAPON, GS_BEAMGUN, 9, 2);
  PostAttackCleanup(gb, gun, 10, 10, 0);
  EXPECT_EQ(NAttValue(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD), 3);  // 9 - 2 x 3
  DisposeVrenn(m.mek);
}

TEST_F(AttackTest, ABeamBurstFromAMechaHeatsIt) {
  boardkit::Mecha m = boardkit::MakeMecha(GS_BATTROID);
  m.mek->V = 5;
  boardkit::OnBoard(gb, m.mek);
  Place(m.mek, 5, 5, 2);
  SetTeam(m.mek, PLAYER);
  VrennPtr gun = Part(m.body, VG_WEAPON, GS_BEAMGUN, 8, 2);
  gun->Stat[STAT_RANGE] = 6;
  gun->Stat[STAT_RECHARGE] = 2;
  gun->Stat[STAT_BURSTVALUE] = 2;
  VrennPtr t = Person("Brakk", 8, 5, ENEMY);
  ASSERT_TRUE(DoAttack(gb, gun, t, 0, 0, 0, 2, 0));
  EXPECT_FALSE(ATTACK_Error);
  EXPECT_EQ(NAttValue(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD), 8 + 2 - 5);
  EXPECT_GT(NAttValue(gun->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE), gb->ComTime);
}

// ---------------------------------------------------------------------------
// Terrain.

TEST_F(AttackTest, TerrainDamage) {
  // Water cannot be destroyed at all.
  gb.Fill(3, 3, 3, 3, 4);
  {
    ScriptedRandom script({0, 0, 0});
    SceneryChewing(gb, 3, 3, 50, false, "");
    EXPECT_EQ(gb->Map(3, 3).Terr, 4);
  }
  // A wall gives way to a heavy enough blow: wreckage, smoke, fire.
  gb.Fill(4, 4, 4, 4, WALL);
  {
    ScriptedRandom script({39, 1, 2, 1});  // the blow, smoke, its duration, fire
    SceneryChewing(gb, 4, 4, 40, false, "");
    EXPECT_EQ(gb->Map(4, 4).Terr, TerrMan(WALL).Destroyed);
    EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{40, 2, 12, 3}));
  }
  ASSERT_EQ(NumSiblingVrenns(gb->Meks), 2);
  EXPECT_EQ(SAttValue(gb->Meks->SA, "DESIG"), "SMOKE-1");
  EXPECT_EQ(gb->Meks->Stat[STAT_CLOUDDURATION], 3);
  EXPECT_EQ(NAttValue(gb->Meks->NA, NAG_LOCATION, NAS_X), 4);
  EXPECT_EQ(SAttValue(gb->Meks->Next->SA, "DESIG"), "FIRE-1");
  EXPECT_EQ(NAttValue(gb->Meks->Next->NA, NAG_LOCATION, NAS_Y), 4);
  // A blast adds up to its class again; a stray shot hits by chance.
  gb.Fill(4, 5, 4, 5, WALL);
  {
    ScriptedRandom script({0, 5, 0});
    SceneryChewing(gb, 4, 5, 20, true, "BLAST 2 BRUTAL");
    EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{41, 40, 5}));
    EXPECT_EQ(gb->Map(4, 5).Terr, WALL);
  }
  // A weak blow does nothing.
  gb.Fill(5, 5, 5, 5, WALL);
  {
    ScriptedRandom script({10});
    SceneryChewing(gb, 5, 5, 20, false, "");
    EXPECT_EQ(gb->Map(5, 5).Terr, WALL);
  }
  // Off the map, nothing is read or drawn.
  {
    ScriptedRandom script;
    SceneryChewing(gb, 0, 5, 99, false, "");
    DestroyTerrain(gb, 51, 5);
    EXPECT_TRUE(script.Ranges().empty());
  }
}

TEST_F(AttackTest, BurningTerrainRaisesTheFireTriggerEvenWithoutAFireDefinition) {
  VrennPtr fire = SeekVrennByDesig(STC_Item_List, "FIRE-1");
  VrennPtr list = STC_Item_List;
  DelinkVrenn(list, fire);
  STC_Item_List = list;
  DisposeVrenn(fire);
  gb.Fill(6, 6, 6, 6, 3);  // heavy forest thins to light forest, which burns
  ScriptedRandom script({0, 1});  // no smoke, fire
  DestroyTerrain(gb, 6, 6);
  EXPECT_EQ(gb->Map(6, 6).Terr, 2);
  EXPECT_EQ(gb->Meks, nullptr);
  ASSERT_NE(gb->Trig, nullptr);
  EXPECT_EQ(gb->Trig->Info, "FIRE!");
}

// ---------------------------------------------------------------------------
// Status, overload, healing and scripted effects.

TEST_F(AttackTest, StatusEffects) {
  VrennPtr t = Person("Brakk", 10, 10, ENEMY);
  SetNAtt(t->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT);
  EffectRequest r;
  r.FXType = FX_CAUSESTATUSFX;
  r.Target = t;
  r.FXDice = 2;
  r.FXSkill = 1;
  // Rust does not affect flesh: no roll at all.
  r.FXOption = NAS_RUST;
  {
    ScriptedRandom script;
    InvokeEffect(gb, r);
    EXPECT_TRUE(script.Ranges().empty());
  }
  EXPECT_EQ(NAttValue(t->NA, NAG_STATUSEFFECT, NAS_RUST), 0);
  // Stun does.
  r.FXOption = 19;
  {
    ScriptedRandom script({1});
    InvokeEffect(gb, r);
  }
  EXPECT_EQ(NAttValue(t->NA, NAG_STATUSEFFECT, 19), 2);
  EXPECT_EQ(History(), (std::vector<std::string>{"ANNOUNCE_0_1 <STUNNED Brakk>"}));
  // Out of range numbers and other kinds do nothing.
  ClearAttackHistory();
  r.FXOption = 26;
  InvokeEffect(gb, r);
  r.FXType = 7;
  InvokeEffect(gb, r);
  r.FXType = -1;
  InvokeEffect(gb, r);
  EXPECT_TRUE(History().empty());
}

TEST_F(AttackTest, OverloadEffect) {
  boardkit::Mecha m = boardkit::MakeMecha(GS_BATTROID);
  boardkit::OnBoard(gb, m.mek);
  Place(m.mek, 10, 10);
  EffectRequest r;
  r.FXType = FX_OVERLOAD;
  r.Target = m.mek;
  r.FXDice = 4;
  r.FXSkill = 1;
  {
    ScriptedRandom script({2, 3});  // roll 3 against no defence, then Random(4) = 3
    InvokeEffect(gb, r);
  }
  EXPECT_EQ(NAttValue(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD), 4 + 3 + 1 + 5);
  ASSERT_EQ(History().size(), 1u);
  // Resisted (a roll of 0 meets the defence of 0): still 2 to FXDice + 1.
  r.FXSkill = 0;
  {
    ScriptedRandom script({3});
    InvokeEffect(gb, r);
  }
  EXPECT_EQ(NAttValue(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD), 13 + 3 + 2);
  EXPECT_EQ(History().size(), 1u);
  // Not a mecha: nothing.
  VrennPtr c = Person("Brakk", 3, 3, ENEMY);
  r.Target = c;
  ScriptedRandom script;
  InvokeEffect(gb, r);
  EXPECT_TRUE(script.Ranges().empty());
}

TEST_F(AttackTest, ScriptedEffects) {
  VrennPtr t = Person("Brakk", 10, 10, ENEMY);
  SetNAtt(t->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT);
  SetNAtt(t->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
  // "kind dice option skill ...": healing of First Aid.
  HandleEffectString(gb, nullptr, t, "2 5 20 0", "");
  const int32_t left = NAttValue(t->NA, NAG_DAMAGE, NAS_STRUCDAMAGE);
  EXPECT_LT(left, 4);
  EXPECT_EQ(History(), (std::vector<std::string>{"ANNOUNCE_0_1 <HEAL Brakk " + BStr(4 - left) + ">"}));
  // A status effect with its flags and attributes.
  HandleEffectString(gb, nullptr, t, "1 3 19 1 CanDodge", "");
  EXPECT_GE(NAttValue(t->NA, NAG_STATUSEFFECT, 19), 0);
  // Words where numbers belong, numbers too large, kinds that do nothing.
  for (const char* bad : {"", "   ", "x y z w", "99999999999 5 0 10", "3 -40000 0 70000 CanResist", "-1 5 5 5",
                          "0 5 0 10 BLAST 999", "1 2 26 3", "1 2 -4 3"}) {
    HandleEffectString(gb, nullptr, t, bad, "# is hit for # points");
  }
  // No target: nothing but the reset, and the effect says it was not made.
  RecordAnnouncement("old");
  HandleEffectString(gb, nullptr, nullptr, "0 10 0 10", "");
  EXPECT_TRUE(History().empty());
  EXPECT_TRUE(ATTACK_Error);
  t->G = VG_DISPOSEVRENN;
  HandleEffectString(gb, nullptr, t, "0 10 0 10", "");
  EXPECT_TRUE(ATTACK_Error);
  t->G = VG_CHARACTER;
}

// ---------------------------------------------------------------------------
// Martial arts.

TEST_F(AttackTest, MartialArtsNeedRankFive) {
  VrennPtr pc = Person("Master Ilo", 5, 5, PLAYER);
  VrennPtr arm = Part(pc, VG_MODULE, GS_ARM, 2, 0);
  SetNAtt(pc->NA, NAG_SKILL, 9, 4);
  EffectRequest r;
  r.Originator = pc;
  r.Weapon = arm;
  r.FXName = "Arm";
  r.FXDice = 3;
  {
    ScriptedRandom script;
    FunkyMartialArts(r);
    EXPECT_TRUE(script.Ranges().empty());
  }
  EXPECT_EQ(r.FXName, "Arm");

  SetNAtt(pc->NA, NAG_SKILL, 9, 5);
  ScriptedRandom script({0,    // the half chance of rank 5: one move point
                         19,   // no calm focus
                         0,    // an arm: a punch
                         0,    // pattern 1: "%A Fist"
                         8,    // move 9: STUN, cost 1
                         1,    // its adjective
                         0});  // the one adjective
  FunkyMartialArts(r);
  EXPECT_EQ(r.FXName, "Stunning Fist");
  EXPECT_EQ(r.AF.ATAt, " STUN");
  EXPECT_EQ(r.FXDice, 3);
  EXPECT_EQ(script.Left(), 0u);

  // Moves that cannot be paid for strengthen the blow instead; empty word
  // lists take a spare word; other codes stay as they are.
  EffectRequest s;
  s.Originator = pc;
  s.Weapon = nullptr;
  s.FXDice = 3;
  ScriptedRandom more({0, 19,
                       0,     // pattern 1 of the misc names: "%A %N %x"
                       3,     // move 4: HYPER costs 5, too dear
                       0, 0});  // the spare adjective and noun
  FunkyMartialArts(s);
  EXPECT_EQ(s.FXDice, 4);
  EXPECT_EQ(s.FXName, "Hidden Tiger %x");
  EXPECT_EQ(s.AF.ATAt, "");
}

// The report is put together from pieces of the shipped texts: with them,
// the count of hits stands apart from the words around it, and a single hit
// or one that did no harm reads as a sentence.
TEST_F(AttackTest, ShippedReportTextsJoinIntoWords) {
  DisposeSAtt(FX_Messages);
  DisposeSAtt(I18N_Messages_SAtt);
  FX_Messages = LoadStringList(testsupport::DataPath("GameData/effects.txt"));
  I18N_Messages_SAtt = LoadStringList(testsupport::DataPath("GameData/I18N_messages.txt"));
  ASSERT_NE(FX_Messages, nullptr);
  ASSERT_NE(I18N_Messages_SAtt, nullptr);
  VrennPtr launcher = SwarmLauncher();
  Person("First", 9, 5, ENEMY);
  Person("Second", 10, 5, ENEMY);
  ASSERT_TRUE(DoAttack(gb, launcher, nullptr, 9, 5, 0, 4, 200));
  std::vector<std::string> told = Told();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[0].find(" 3 times "), std::string::npos) << told[0];
  EXPECT_NE(told[1].find(" 2 times "), std::string::npos) << told[1];

  // The pieces as they join for one hit, with and without damage.
  const std::string hit = SAttValue(FX_Messages, "CFE_NormHit");
  const std::string dmg = ReplaceHash(I18N_MsgString("INDICATE_Latest_Attack", "damaged"), "12");
  EXPECT_EQ("Ada" + hit + dmg, "Ada is hit for 12 damage.");
  EXPECT_EQ("Ada" + hit + SAttValue(FX_Messages, "CFE_NoDamage"), "Ada is hit but the armour holds.");
}

// The effect texts are looked up by computed keys, which the literal
// lookup check cannot see: every one of them must be in the shipped file.
TEST(AttackTexts, EveryComputedKeyIsShipped) {
  SAttPtr fx = LoadStringList(testsupport::DataPath("GameData/effects.txt"));
  ASSERT_NE(fx, nullptr);
  std::vector<std::string> keys = {"Status_Overload"};
  for (int n = 1; n <= NUM_STATUS_FX; ++n) keys.push_back("Status_Announce" + BStr(n));
  for (int n = 1; n <= 10; ++n) {
    for (const char* head : {"FMA_Name_Punch_", "FMA_Name_Kick_", "FMA_Name_Misc_"}) keys.push_back(head + BStr(n));
  }
  for (int m = 1; m <= NUM_FUNKY_THINGS; ++m) {
    keys.push_back("FMAFT_A" + BStr(m));
    keys.push_back("FMAFT_N" + BStr(m));
  }
  for (int n = 1; n <= 5; ++n) {
    keys.push_back("FMAFT_MISCA" + BStr(n));
    keys.push_back("FMAFT_MISCN" + BStr(n));
  }
  for (const std::string& key : keys) EXPECT_FALSE(SAttValue(fx, key).empty()) << key;
  // Each status text names its target once.
  for (int n = 1; n <= NUM_STATUS_FX; ++n) {
    const std::string text = SAttValue(fx, "Status_Announce" + BStr(n));
    EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 1) << n;
  }
  DisposeSAtt(fx);
}

}  // namespace
