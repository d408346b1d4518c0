// Skill values, reaction time, experience, field repairs, the expanded
// body, mapping range, morale and reputation.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/model/qmholder.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "rules/ability.h"
#include "rules/qmchars.h"
#include "rules/damage.h"
#include "tests/rules/chars_support.h"
#include "tests/support/testsupport.h"

using charkit::Char;
using charkit::Morale;
using charkit::SetSkill;
using charkit::SetTrait;
using charkit::Trait;

namespace {

class AbilityTest : public modeltest::VrennTest {
protected:
  void TearDown() override {
    ResetRandomGenerator();
    VrennTest::TearDown();
  }
};

VrennPtr Sub(VrennPtr parent, int16_t g, int16_t s, int16_t v) {
  VrennPtr p = NewVrenn(nullptr);
  p->G = g;
  p->S = s;
  p->V = v;
  if (parent != nullptr) InsertSubCom(parent, p);
  return p;
}

void Destroy(VrennPtr part) { SetNAtt(part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000); }

// A mecha at scale 2 with a body and its engine, and optionally a cockpit holding a pilot.
VrennPtr Mecha(VrennPtr pilot) {
  VrennPtr m = Sub(nullptr, VG_MECHA, 0, 5);
  m->Scale = 2;
  VrennPtr body = Sub(m, VG_MODULE, GS_BODY, 5);
  body->Scale = 2;
  Sub(body, VG_SUPPORT, GS_ENGINE, 5)->Scale = 2;
  if (pilot != nullptr) {
    VrennPtr cp = Sub(body, VG_COCKPIT, 0, 0);
    cp->Scale = 2;
    InsertSubCom(cp, pilot);
  }
  return m;
}

TEST_F(AbilityTest, SkillValueOfACharacter) {
  struct Case {
    const char* what;
    int skill;
    int32_t rank;
    int talent;     // 0: none
    int32_t morale;
    int16_t value;
  };
  // Reflexes 12 backs Small Arms (6) and Mecha Gunnery (1): (12 + 2) div 3 = 4.
  const Case cases[] = {
      {"trained", 6, 5, 0, 0, 9},
      {"untrained", 6, 0, 0, 0, 2},
      {"untrained, Jack of All Trades", 6, 0, NAS_JACKOFALL, 0, 5},
      {"Rage, morale -20", 1, 5, NAS_RAGE, -20, 9},
      {"Rage, morale -21", 1, 5, NAS_RAGE, -21, 7},
      {"Rage, morale 40", 1, 5, NAS_RAGE, 40, 11},
      {"Rage leaves other skills alone", 17, 5, NAS_RAGE, 40, 6},  // Craft reads at least 1
      {"skill 0", 0, 5, 0, 0, 0},
      {"skill 42", 42, 5, 0, 0, 0},
      {"never below 1", 6, -20, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Char pc({{STAT_REFLEXES, 12}, {STAT_BODY, 10}, {STAT_EGO, 10}, {STAT_KNOWLEDGE, 10}});
    if (c.skill >= 1 && c.skill <= NUMSKILL) SetSkill(pc, c.skill, c.rank);
    if (c.talent != 0) SetNAtt(pc->NA, NAG_TALENT, static_cast<int16_t>(c.talent), 1);
    SetNAtt(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, c.morale);
    EXPECT_EQ(SkillValue(pc, c.skill), c.value) << c.what;
  }
  // A destroyed character rolls nothing.
  Char pc({{STAT_REFLEXES, 12}});
  SetSkill(pc, 6, 5);
  Destroy(pc);
  EXPECT_EQ(SkillValue(pc, 6), 0);
  EXPECT_EQ(SkillValue(nullptr, 6), 0);
}

TEST_F(AbilityTest, SkillValueOfAUnitAndOfAMecha) {
  // A unit of three members worth 12, 7 and 4 (a stat of 0 reads 1, which
  // adds 1): 12 + 12 div 5 + 7 div 5.
  VrennPtr unit = Sub(nullptr, VG_UNIT, 0, 0);
  for (int rank : {11, 6, 3}) {
    Char member;
    SetSkill(member, 6, rank);
    InsertSubCom(unit, member.Release());
  }
  EXPECT_EQ(SkillValue(unit, 6), 15);
  DisposeVrenn(unit);

  // A mecha's pilot rolls; a destroyed pilot or none gives 0.
  Char pilot({{STAT_REFLEXES, 12}});
  SetSkill(pilot, 6, 5);
  VrennPtr p = pilot.Release();
  VrennPtr mek = Mecha(p);
  EXPECT_EQ(LocatePilot(mek), p);
  EXPECT_EQ(SkillValue(mek, 6), 9);  // Small Arms draws on no mecha rating
  EXPECT_TRUE(VrennOperational(mek));
  Destroy(p);
  EXPECT_EQ(SkillValue(mek, 6), 0);
  EXPECT_FALSE(VrennOperational(mek));
  DisposeVrenn(mek);

  VrennPtr empty = Mecha(nullptr);
  EXPECT_EQ(LocatePilot(empty), nullptr);
  EXPECT_EQ(SkillValue(empty, 6), 0);
  EXPECT_FALSE(VrennOperational(empty));
  DisposeVrenn(empty);
}

TEST_F(AbilityTest, ReactionTimeExamples) {
  struct Case {
    int32_t initiative;  // rank; Speed 0 reads 1 and adds 1
    int16_t seconds;
  };
  const Case cases[] = {{1, 30}, {4, 30}, {7, 20}, {8, 18}, {29, 5}, {88, 2}, {1000, 2}};
  for (const Case& c : cases) {
    Char pc;
    SetSkill(pc, 12, c.initiative);
    EXPECT_EQ(ReactionTime(pc), c.seconds) << c.initiative;
  }
  EXPECT_EQ(ReactionTime(nullptr), 30);
}

struct PitCase {
  const char* what;
  int32_t sd, ad, cash;
  std::vector<int32_t> draws;  // the d12 of Mecha Repair 5, open-ended
  int16_t result;
  int32_t sd_after, ad_after, cash_after;
};

TEST_F(AbilityTest, PitFixWithAndWithoutMoney) {
  const PitCase cases[] = {
      // Roll 1: R = 1 div 5 - 2 = -2.
      {"no money, bad roll: the repair adds damage", 3, 0, 0, {0}, -2, 9, 0, 0},
      {"money buys the success, then the price", 3, 0, 100, {0}, 1, 0, 0, 88},
      {"money runs out midway", 3, 0, 2, {0}, -1, 6, 0, 0},
      {"money runs out at a draw", 3, 0, 4, {0}, 0, 3, 0, 0},
      // Roll 11: R = 0, nothing happens.
      {"middling roll changes nothing", 3, 0, 0, {10}, 0, 3, 0, 0},
      // Roll 12 + 12 + 6 = 30: R = 4, pays (6 - 4) x 10 div 5.
      {"good roll", 10, 0, 50, {11, 11, 5}, 4, 0, 0, 46},
      // Armour only: cost 9 div 3 = 3; a bad roll does no harm.
      {"armour, no money", 0, 9, 0, {0}, 10, 0, 9, 0},
      {"armour, money", 0, 9, 20, {0}, 10, 0, 0, 8},
      {"nothing to repair", 0, 0, 7, {}, 10, 0, 0, 7},
  };
  for (const PitCase& c : cases) {
    VrennPtr mek = Mecha(nullptr);
    VrennPtr part = mek->SubCom;  // the body, metal at scale 2: Mecha Repair
    SetNAtt(part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, c.sd);
    SetNAtt(part->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, c.ad);
    Char fixer;
    SetSkill(fixer, 15, 4);  // Craft 0 reads 1: value 5
    SetNAtt(fixer->NA, NAG_EXPERIENCE, NAS_CREDITS, c.cash);
    ASSERT_EQ(RepairSkillNeeded(part), 15);
    ASSERT_EQ(SkillValue(fixer, 15), 5);
    {
      ScriptedRandom script(c.draws);
      EXPECT_EQ(PitFix(part, fixer), c.result) << c.what;
      EXPECT_EQ(script.Left(), 0u) << c.what;
    }
    EXPECT_EQ(NAttValue(part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE), c.sd_after) << c.what;
    EXPECT_EQ(NAttValue(part->NA, NAG_DAMAGE, NAS_ARMORDAMAGE), c.ad_after) << c.what;
    EXPECT_EQ(NAttValue(fixer->NA, NAG_EXPERIENCE, NAS_CREDITS), c.cash_after) << c.what;
    DisposeVrenn(mek);
  }
  Char fixer;
  EXPECT_EQ(PitFix(nullptr, fixer), 32766);
  EXPECT_EQ(PitFix(fixer, nullptr), 32766);
}

TEST_F(AbilityTest, RepairSkillNeededByMaterialAndPlace) {
  Char pc;
  VrennPtr limb = Sub(pc, VG_MODULE, GS_ARM, 3);
  InitVrenn(limb);  // meat, like its character
  VrennPtr implant = Sub(limb, VG_ELECTRONICS, 0, 1);
  VrennPtr gun = NewVrenn(nullptr);
  gun->G = VG_WEAPON;
  InsertInvCom(pc, gun);
  VrennPtr bag = NewVrenn(nullptr);
  bag->G = VG_SWAG;
  SetNAtt(bag->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT);
  InsertInvCom(pc, bag);
  EXPECT_EQ(RepairSkillNeeded(limb), 20);     // first aid
  Destroy(limb);
  EXPECT_EQ(RepairSkillNeeded(limb), 16);     // medicine
  EXPECT_EQ(RepairSkillNeeded(implant), 24);  // cyberware in a body part
  EXPECT_EQ(RepairSkillNeeded(gun), 23);      // personal gear
  EXPECT_EQ(RepairSkillNeeded(bag), 22);      // living thing carried
  VrennPtr mek = Mecha(nullptr);
  EXPECT_EQ(RepairSkillNeeded(mek->SubCom), 15);
  SetNAtt(mek->SubCom->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_BIOTECH);
  EXPECT_EQ(RepairSkillNeeded(mek->SubCom), 22);
  DisposeVrenn(mek);
  VrennPtr loose = Sub(nullptr, VG_WEAPON, 0, 1);
  EXPECT_EQ(RepairSkillNeeded(loose), 32766);
  DisposeVrenn(loose);
}

TEST_F(AbilityTest, ExpandCharacterBuildsTheBodyWithTheShippedNames) {
  Ability_Messages = LoadStringList(testsupport::DataPath("GameData/ability.txt"));
  ASSERT_NE(Ability_Messages, nullptr);
  Char pc({{STAT_BODY, 9}});  // size (9 + 2) div 3 = 3
  ExpandCharacter(pc);
  struct Limb {
    int type;
    const char* key;
  };
  const Limb limbs[] = {{GS_HEAD, "EXPAND_Head"},        {GS_BODY, "EXPAND_Body"},
                        {GS_ARM, "EXPAND_RightArm"},     {GS_ARM, "EXPAND_LeftArm"},
                        {GS_LEG, "EXPAND_RightLeg"},     {GS_LEG, "EXPAND_LeftLeg"}};
  VrennPtr m = pc->SubCom;
  for (const Limb& l : limbs) {
    ASSERT_NE(m, nullptr) << l.key;
    EXPECT_EQ(m->G, VG_MODULE);
    EXPECT_EQ(m->S, l.type) << l.key;
    EXPECT_EQ(m->V, 3) << l.key;
    EXPECT_EQ(m->Parent, pc.pc);
    EXPECT_EQ(NAttValue(m->NA, NAG_VRENNOPS, NAS_MATERIAL), NAV_MEAT) << l.key;
    std::string name = SAttValue(m->SA, "NAME");
    EXPECT_FALSE(name.empty()) << l.key;
    EXPECT_EQ(name, SAttValue(Ability_Messages, l.key));
    m = m->Next;
  }
  EXPECT_EQ(m, nullptr);
  VrennPtr body = pc->SubCom->Next;
  ASSERT_NE(body->InvCom, nullptr);
  EXPECT_EQ(body->InvCom->G, VG_EXARMOR);
  EXPECT_EQ(body->InvCom->S, 1);
  EXPECT_EQ(SAttValue(body->InvCom->SA, "NAME"), SAttValue(Ability_Messages, "EXPAND_Clothes"));
  for (VrennPtr arm : {body->Next, body->Next->Next}) {
    ASSERT_NE(arm->SubCom, nullptr);
    EXPECT_EQ(arm->SubCom->G, VG_HOLDER);
    EXPECT_EQ(arm->SubCom->S, GS_HAND);
  }
  EXPECT_EQ(SAttValue(body->Next->SubCom->SA, "NAME"), SAttValue(Ability_Messages, "EXPAND_RightHand"));
  EXPECT_EQ(SAttValue(body->Next->Next->SubCom->SA, "NAME"), SAttValue(Ability_Messages, "EXPAND_LeftHand"));

  // A second call leaves a body that is already there alone.
  ExpandCharacter(pc);
  EXPECT_EQ(NumSiblingVrenns(pc->SubCom), 6);
  DisposeSAtt(Ability_Messages);

  // Without the message file the limbs carry no name.
  Char bare;
  ExpandCharacter(bare);
  EXPECT_EQ(NumSiblingVrenns(bare->SubCom), 6);
  EXPECT_EQ(SAttValue(bare->SubCom->SA, "NAME"), "");
  // Only characters get a body.
  VrennPtr thing = Sub(nullptr, VG_PROP, 0, 1);
  ExpandCharacter(thing);
  EXPECT_EQ(thing->SubCom, nullptr);
  DisposeVrenn(thing);
}

TEST_F(AbilityTest, MoraleNeverLeavesItsRange) {
  struct Case {
    int32_t old;
    int32_t change;
    std::vector<int32_t> draws;  // the Resistance roll (a d4 for an untrained character)
    int32_t after;
  };
  const Case cases[] = {
      {0, 50, {}, 50},
      {90, 50, {}, 100},
      {-90, -50, {}, -100},
      {0, 150, {}, 100},          // no sign to borrow from the old value
      {50, -200, {}, -100},       // the change wins over the old sign
      {500, 0, {}, 100},          // a stored value out of range is brought back
      {-500, -1, {}, -100},
      {100, 1, {}, 100},
      {0, INT32_MAX, {}, 100},
      {0, INT32_MIN, {}, -100},
      {-60, 40, {0}, 10},         // roll 1 < 41: good morale halved first
      {-60, 2, {2}, -58},         // roll 3 resists a blow of 2
      {-80, 300, {0}, 100},
      {-30, 1, {}, -29},          // a blow of 1 is never resisted or rolled
  };
  for (const Case& c : cases) {
    Char pc;
    SetNAtt(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, c.old);
    ScriptedRandom script(c.draws);
    AddMoraleDmg(pc, c.change);
    EXPECT_EQ(Morale(pc), c.after) << c.old << " + " << c.change;
    EXPECT_EQ(script.Left(), 0u) << c.old << " + " << c.change;
  }
  // The pilot of a mecha takes the blow.
  Char pilot;
  VrennPtr p = pilot.Release();
  VrennPtr mek = Mecha(p);
  AddMoraleDmg(mek, 7);
  EXPECT_EQ(Morale(p), 7);
  DisposeVrenn(mek);
}

TEST_F(AbilityTest, ReputationNeverLeavesItsRangeAndMovesMorale) {
  struct Case {
    int32_t old;
    int trait;
    int change;
    int32_t after;
    int32_t morale;  // starting from 0
  };
  const Case cases[] = {
      {0, 3, 5, 5, 0},          // no standing yet: no morale effect
      {10, 3, 1, 11, -10},      // confirms the standing a little
      {10, 3, 5, 15, -30},
      {10, 3, -1, 9, 10},
      {10, 3, -5, 5, 30},
      {-10, 3, -1, -11, -10},
      {90, 3, 50, 100, -30},
      {-90, 3, -50, -100, -30},
      {-50, 4, 200, 100, 30},   // the change wins over the old sign
      {100, 3, 1000000, 100, -30},
      {500, 3, 1, 100, -10},    // a stored level out of range is brought back
      {50, 1, -5, -5, 30},      // a clear misdeed wipes the good standing
      {50, 1, -1, 49, 10},
      {50, 2, -150, -100, 30},
      {50, 3, -5, 45, 30},      // only heroism and lawfulness are wiped
      {0, 6, 5, 5, -10},        // fame always cheers
      {0, 6, -5, -5, 10},
      {40, 3, 0, 40, 0},        // no change, no effect
      {0, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Char pc;
    SetTrait(pc, c.trait, c.old);
    AddReputation(pc, c.trait, c.change);
    EXPECT_EQ(Trait(pc, c.trait), c.after) << c.old << " trait " << c.trait << " + " << c.change;
    EXPECT_EQ(Morale(pc), c.morale) << c.old << " trait " << c.trait << " + " << c.change;
  }
  // Traits outside 1..7 are not touched.
  Char pc;
  AddReputation(pc, 0, 30);
  AddReputation(pc, 8, 30);
  EXPECT_EQ(NAttValue(pc->NA, NAG_CHARDESCRIPTION, 0), 0);
  EXPECT_EQ(NAttValue(pc->NA, NAG_CHARDESCRIPTION, -8), 0);
  EXPECT_EQ(Morale(pc), 0);
}

TEST_F(AbilityTest, SkillExperienceOpensSkillsOnlyWhenAllowed) {
  bool direct = Direct_Skill_Learning;
  Direct_Skill_Learning = false;
  Char pc;
  EXPECT_FALSE(DoleSkillExperience(pc, 7, 150));
  EXPECT_FALSE(DoleSkillExperience(pc, 7, 150));
  EXPECT_EQ(charkit::Skill(pc, 7), 0);
  EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 7), 300);
  Direct_Skill_Learning = true;
  EXPECT_TRUE(DoleSkillExperience(pc, 7, 0));
  EXPECT_EQ(charkit::Skill(pc, 7), 1);
  EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 7), 200);
  // One rank per call, even with the pool for more.
  EXPECT_TRUE(DoleSkillExperience(pc, 7, 1000));
  EXPECT_EQ(charkit::Skill(pc, 7), 2);
  EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 7), 1100);
  // Skill numbers outside the table change nothing.
  EXPECT_FALSE(DoleSkillExperience(pc, NAS_FREESKILLPOINTS, 1000));
  EXPECT_FALSE(DoleSkillExperience(pc, 42, 1000));
  EXPECT_EQ(NAttValue(pc->NA, NAG_SKILL, NAS_FREESKILLPOINTS), 0);
  Direct_Skill_Learning = direct;
}

TEST_F(AbilityTest, ExperienceFromATarget) {
  {
    // A target worth nothing still gives one point.
    Char pc;
    VrennPtr team = Sub(nullptr, VG_TEAM, 1, 0);
    ScriptedRandom script({24});
    DoleExperience(pc, team, 10);
    EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP), 1);
    DisposeVrenn(team);
  }
  {
    // A figure far past the range is held at the top, not wrapped.
    Char pc;
    Char target;
    target->V = 30000;
    ScriptedRandom script({24});
    DoleExperience(pc, target, 1000000);
    EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP), XPV_MAX);
  }
  {
    // Without a target, the points as given; experience may lift morale.
    Char pc;
    ScriptedRandom script({3});
    DoleExperienceFromTarget(pc, nullptr, 5);
    EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP), 5);
    EXPECT_EQ(Morale(pc), -1);
    Char other;
    DoleExperienceFromTarget(pc, other, 5);
    EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP), 5);
  }
}

TEST_F(AbilityTest, MappingRangeByScale) {
  struct Case {
    int16_t mek_scale;
    int map_scale;
    int16_t range;
  };
  // Perception 9 gives 3.
  const Case cases[] = {{0, 0, 3}, {0, 1, 3}, {0, 2, 1}, {0, 3, 1}, {0, 9, 1},
                        {1, 0, 6}, {3, 0, 24}, {30000, 0, 32767}};
  for (const Case& c : cases) {
    Char pc({{STAT_PERCEPTION, 9}});
    pc->Scale = c.mek_scale;
    EXPECT_EQ(MappingRange(pc, c.map_scale), c.range) << c.mek_scale << " on " << c.map_scale;
  }
}

TEST_F(AbilityTest, StrainSpendsThePoolThenMorale) {
  Char pc({{STAT_BODY, 3}, {STAT_EGO, 2}});  // stamina (3 + 2 + 5) div 2 = 5
  AddStaminaDown(pc, 4);
  EXPECT_EQ(CurrentStamina(pc), 1);
  EXPECT_EQ(NAttValue(pc->NA, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 26), 4);
  AddStaminaDown(pc, 3);
  EXPECT_EQ(CurrentStamina(pc), 0);
  EXPECT_EQ(Morale(pc), 0);
  AddStaminaDown(pc, 3);
  EXPECT_EQ(Morale(pc), 3);
  AddStaminaDown(pc, -5);
  EXPECT_EQ(Morale(pc), 3);
}

// A skill value reads the character's attributes in one walk, and a
// mecha's is not worked out further once its pilot's is 0; a wreck's pilot
// is not looked for. Each is checked against the plain reads, one
// attribute at a time.
int16_t PlainSkillValue(VrennPtr m, int skill) {
  if (m == nullptr || skill < 1 || skill > NUMSKILL) return 0;
  int64_t stat = 0, rank = 0, bonus = 0;
  if (m->G == VG_CHARACTER) {
    rank = static_cast<int64_t>(CharaSkillRank(m, skill)) + ModifiersSkillBonus(m, skill);
    stat = CStat(m, SkillMan(skill).Stat);
    if (rank <= 0 && NAttValue(m->NA, NAG_TALENT, NAS_JACKOFALL) == 0) bonus = -2;
    if (skill <= 10 && NAttValue(m->NA, NAG_TALENT, NAS_RAGE) != 0) {
      int32_t mor = NAttValue(m->NA, NAG_CONDITION, NAS_MORALEDAMAGE);
      if (mor > 0) rank += mor / 20;
      else if (mor < -20) rank -= 2;
    }
    if (!NotDestroyed(m)) return 0;
  } else {
    VrennPtr pilot = LocatePilot(m);
    if (pilot == nullptr) return 0;
    rank = static_cast<int64_t>(PlainSkillValue(pilot, skill)) + ModifiersSkillBonus(m, skill);
    switch (SkillMan(skill).MekSys) {
      case MS_MANEUVER: bonus = MechaManeuver(m); break;
      case MS_TARGETING: bonus = MechaTargeting(m); break;
      case MS_SENSOR: bonus = MechaSensorRating(m); break;
      default: break;
    }
    if (!NotDestroyed(pilot)) return 0;
  }
  int64_t it = (stat + 2) / 3 + rank + bonus;
  if (it <= 0) it = 1;
  return static_cast<int16_t>(it > 32767 ? 32767 : it);
}

// An attribute put behind the list's head, so that a later copy of the
// same one comes after it (the last in list order counts).
void Behind(VrennPtr v, int16_t g, int16_t s, int32_t value) {
  NAttPtr n = CreateNAtt(v->NA);  // made in front
  n->G = g;
  n->S = s;
  n->V = value;
  if (n->Next == nullptr) return;
  v->NA = n->Next;
  NAttPtr tail = v->NA;
  while (tail->Next != nullptr) tail = tail->Next;
  tail->Next = n;
  n->Next = nullptr;
  NAttLayoutChanged();
}

TEST_F(AbilityTest, SkillValueReadsInOneWalkWhatThePlainReadsGive) {
  struct Case {
    const char* what;
    int32_t learned;
    int32_t modifier;  // a skill modifier's bonus; 0: none
    int16_t talent;
    int32_t morale;
    bool duplicates;   // a later copy of each attribute with other values
  };
  const Case cases[] = {
      {"trained", 5, 0, 0, 0, false},
      {"with a modifier", 5, 3, 0, 0, false},
      {"modifier makes it 0, Jack of All Trades", -2, 2, NAS_JACKOFALL, 0, false},
      {"untrained with Jack", 0, 0, NAS_JACKOFALL, 0, false},
      {"Rage and high morale", 4, 0, NAS_RAGE, 60, false},
      {"Rage and low morale", 4, 1, NAS_RAGE, -40, false},
      {"later copies win", 3, 0, NAS_RAGE, -40, true},
      {"later copies win, Jack", 0, 2, NAS_JACKOFALL, 25, true},
  };
  for (const Case& c : cases) {
    for (bool wrecked : {false, true}) {
      Char pc({{STAT_REFLEXES, 12}, {STAT_BODY, 10}, {STAT_EGO, 13}, {STAT_KNOWLEDGE, 9}, {STAT_SPEED, 11}});
      for (int skill = 1; skill <= NUMSKILL; ++skill) SetSkill(pc, skill, c.learned + skill % 3);
      if (c.talent != 0) SetNAtt(pc->NA, NAG_TALENT, c.talent, 1);
      SetNAtt(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, c.morale);
      if (c.modifier != 0) {
        VrennPtr mod = Sub(pc, VG_MODIFIER, GS_SKILLMODIFIER, 0);
        mod->Stat[STAT_SKILLTOMODIFY] = 6;
        mod->Stat[STAT_SKILLMODBONUS] = static_cast<int16_t>(c.modifier);
      }
      if (c.duplicates) {
        for (int skill = 1; skill <= NUMSKILL; ++skill) Behind(pc, NAG_SKILL, static_cast<int16_t>(skill), c.learned + 4);
        Behind(pc, NAG_TALENT, c.talent, 0);
        Behind(pc, NAG_TALENT, c.talent == NAS_RAGE ? NAS_JACKOFALL : NAS_RAGE, 1);
        Behind(pc, NAG_CONDITION, NAS_MORALEDAMAGE, -c.morale);
      }
      VrennPtr p = pc.Release();
      VrennPtr mek = Mecha(p);
      if (wrecked) Destroy(p);
      for (int skill = 0; skill <= NUMSKILL + 1; ++skill) {
        EXPECT_EQ(SkillValue(p, skill), PlainSkillValue(p, skill)) << c.what << ", skill " << skill;
        EXPECT_EQ(SkillValue(mek, skill), PlainSkillValue(mek, skill)) << c.what << ", mecha, skill " << skill;
      }
      DisposeVrenn(mek);
    }
  }
}

TEST_F(AbilityTest, AWreckIsNotOperationalWhateverItsPilot) {
  for (bool wreck : {false, true}) {
    for (int pilot : {0, 1, 2}) {  // none, working, destroyed
      Char pc({{STAT_REFLEXES, 12}});
      VrennPtr p = pilot == 0 ? nullptr : pc.Release();
      VrennPtr mek = Mecha(p);
      if (pilot == 2) Destroy(p);
      if (wreck) Destroy(mek->SubCom);  // the body
      const VrennPtr found = LocatePilot(mek);
      const bool plain = NotDestroyed(mek) && found != nullptr && NotDestroyed(found);
      EXPECT_EQ(VrennOperational(mek), plain) << "wreck " << wreck << ", pilot " << pilot;
      EXPECT_EQ(VrennActive(mek), plain) << "wreck " << wreck << ", pilot " << pilot;
      EXPECT_EQ(plain, !wreck && pilot == 1);
      DisposeVrenn(mek);
    }
  }
}

}  // namespace
