/*
 * Fixed character tables, read through lookups that count from 1, and the small rules that turn a
 * character's stats and skill ranks into point pools. Lookups answer an out-of-range number with a
 * neutral entry or, for CHART, the nearest end of the table, so callers need no check of their
 * own. A pool takes a base from two stats, adds three points per skill rank, and for the current
 * figure subtracts what has been spent. NPCTraitDesc draws on the name tables to put a character
 * into key words. The tables are constant; only InitChar writes to a character.
 */
#include "core/model/chartables.h"

#include <array>

#include "core/base/checkedindex.h"
#include "core/base/texutil.h"
#include "core/model/kindmath.h"

using namespace kinds;

namespace {

// Stat 0 names no stat, so StatName of it gives an empty string. The entry lives at file scope
// because SkillMan hands out a reference.
const SkillDesc kNoSkill = {"", 0, 0, 0};

// Row order is the skill number used in NAG_SKILL slots: row 13, Vitality, is NAS_VITALITYSKILL.
// Inserting or moving a row would shift the meaning of stored ranks. A row too few still compiles
// and leaves a null Name at the end.
const std::array<SkillDesc, NUMSKILL> kSkills = {{
    {"Mecha Gunnery", STAT_REFLEXES, MS_TARGETING, 0},
    {"Mecha Artillery", STAT_PERCEPTION, MS_TARGETING, 0},
    {"Mecha Weapons", STAT_REFLEXES, MS_MANEUVER, 0},
    {"Mecha Fighting", STAT_SPEED, MS_MANEUVER, 0},
    {"Mecha Piloting", STAT_REFLEXES, MS_MANEUVER, 0},
    {"Small Arms", STAT_REFLEXES, 0, 0},
    {"Heavy Weapons", STAT_PERCEPTION, 0, 0},
    {"Armed Combat", STAT_REFLEXES, 0, 0},
    {"Martial Arts", STAT_BODY, 0, 0},
    {"Dodge", STAT_SPEED, 0, 0},
    {"Awareness", STAT_PERCEPTION, MS_SENSOR, 0},
    {"Initiative", STAT_SPEED, 0, 0},
    {"Vitality", STAT_BODY, 0, 0},
    {"Survival", STAT_CRAFT, 0, USAGE_CLUE},
    {"Mecha Repair", STAT_CRAFT, 0, USAGE_REPAIR},
    {"Medicine", STAT_KNOWLEDGE, 0, USAGE_REPAIR},
    {"Electronic Warfare", STAT_CRAFT, 0, 0},
    {"Spot Weakness", STAT_CRAFT, MS_SENSOR, 0},
    {"Conversation", STAT_CHARM, 0, 0},
    {"First Aid", STAT_CRAFT, 0, USAGE_REPAIR},
    {"Shopping", STAT_CHARM, 0, 0},
    {"Bio Technology", STAT_KNOWLEDGE, 0, USAGE_REPAIR},
    {"General Repair", STAT_CRAFT, 0, USAGE_REPAIR},
    {"Cybertech", STAT_EGO, 0, 0},
    {"Stealth", STAT_SPEED, MS_MANEUVER, 0},
    {"Athletics", STAT_BODY, 0, 0},
    {"Flirtation", STAT_CHARM, 0, 0},
    {"Intimidation", STAT_EGO, 0, 0},
    {"Science", STAT_KNOWLEDGE, 0, USAGE_CLUE},
    {"Concentration", STAT_EGO, 0, 0},
    {"Mecha Engineering", STAT_KNOWLEDGE, 0, 0},
    {"Code Breaking", STAT_CRAFT, 0, USAGE_CLUE},
    {"Weight Lifting", STAT_BODY, 0, 0},
    {"Mysticism", STAT_EGO, 0, USAGE_CLUE},
    {"Performance", STAT_CHARM, 0, USAGE_PERFORMANCE},
    {"Resistance", STAT_EGO, 0, 0},
    {"Investigation", STAT_PERCEPTION, 0, USAGE_CLUE},
    {"Robotics", STAT_KNOWLEDGE, 0, USAGE_ROBOTICS},
    {"Leadership", STAT_CHARM, 0, 0},
    {"Dominate Animal", STAT_EGO, 0, USAGE_DOMINATEANIMAL},
    {"Pick Pockets", STAT_CRAFT, 0, USAGE_PICKPOCKETS},
}};

const char* const kStatNames[8] = {"Reflexes", "Body",   "Speed",     "Perception",
                                   "Craft",    "Ego",    "Knowledge", "Charm"};

const char* const kTraitNames[NUM_PERSONALITY_TRAITS][2] = {
    {"Heroic", "Villainous"},   {"Lawful", "Chaotic"},      {"Sociable", "Shy"},
    {"Easygoing", "Passionate"}, {"Cheerful", "Melancholy"}, {"Renowned", "Wangtta"},
    {"Pragmatic", "Spiritual"},
};

// Indexed by talent number. Talent 9 has {-3, 15}: Speed of at least 15. Talent 22 has {-13, -25}:
// trait 13 - 8 = 5 at -25 or lower, the Melancholy side.
const TalentPrereq kTalentPrereq[NUMTALENT] = {
    {34, 5},  {33, 5},  {29, 5},  {35, 5},  {9, 5},   {9, 5},  {16, 5},
    {36, 5},  {-3, 15}, {0, 0},   {-8, 15}, {-6, 15}, {5, 5},  {5, 5},
    {5, 5},   {15, 5},  {0, 0},   {21, 5},  {40, 5},  {-5, 15}, {20, 5},
    {-13, -25}, {25, 5}, {17, 5}, {-12, -25}, {24, 5}, {-2, 15}, {18, 5},
};

// Ranks 1 and 2 cost the same; from rank 8 on each entry is the sum of the two before it.
const std::int32_t kChart[CHART_SIZE] = {100,  100,  200,  300,   400,   500,   800,  1300,
                                         2100, 3400, 5500, 8900, 14400, 23300, 37700};

// Skill numbers, in order Dodge, Initiative, Electronic Warfare, Spot Weakness and Stealth.
const int kPilotSpecialties[NUMNPCPILOTSPECIALTIES] = {10, 12, 17, 18, 25};

const char* const kNoName = "";

}  // namespace

const SkillDesc& SkillMan(int n) {
  return checked::At(kSkills, n, 1, "the skill table", kNoSkill);
}

const char* StatName(int n) { return checked::At(kStatNames, n, 1, "the stat names", kNoName); }

const char* GenderName(int g) { return g == NAV_FEMALE ? "Female" : "Male"; }

const char* PTraitName(int trait, int pole) {
  if (trait < 1 || trait > NUM_PERSONALITY_TRAITS || pole < 1 || pole > 2) return "";
  return kTraitNames[trait - 1][pole - 1];
}

TalentPrereq Talent_Prereq(int t) {
  static constexpr TalentPrereq kNone{0, 0};
  return checked::At(kTalentPrereq, t, 1, "the talent table", kNone);
}

std::int32_t CHART(int l) {
  if (l < 1) l = 1;
  if (l > CHART_SIZE) l = CHART_SIZE;
  return kChart[l - 1];
}

int PS(int i) {
  static constexpr int kNone = 0;
  return checked::At(kPilotSpecialties, i, 1, "the pilot specialties", kNone);
}

// Only these two properties are set; stats and skills stay as they were.
void InitChar(Vrenn* pc) {
  if (!Live(pc)) return;
  pc->Scale = 0;
  SetNAtt(pc->NA, NAG_VRENNOPS, NAS_MATERIAL, NAV_MEAT);
}

// Hands over to the inline overload, chosen by its int first argument: Body 12 and rank 3 give (12
// + 5) / 2 + 3 = 11.
std::int16_t CharBaseDamage(const Vrenn* pc, int cbod) {
  if (!IsCharacter(pc)) return 0;
  return CharBaseDamage(cbod, NAttOf(pc, NAG_SKILL, NAS_VITALITYSKILL));
}

namespace {

// The rank is widened before it is multiplied, so a huge one cannot overflow 32 bits.
std::int16_t CharPoints(i64 base, std::int32_t skill) { return Sat16(base + 3 * static_cast<i64>(skill)); }

}  // namespace

// The division drops the half: Body 10 and Ego 12 give 27 / 2 = 13. Ego feeds the mental base too,
// so raising it lifts both pools.
i64 CharStaminaBase(const Vrenn* pc) { return (static_cast<i64>(StatOf(pc, STAT_BODY)) + StatOf(pc, STAT_EGO) + 5) / 2; }

i64 CharMentalBase(const Vrenn* pc) {
  return (static_cast<i64>(StatOf(pc, STAT_KNOWLEDGE)) + StatOf(pc, STAT_EGO) + 5) / 2;
}

// Spent points come off the full pool after CharPoints has narrowed it. Base 13, rank 4 and 30
// spent give 25 - 30, which reads as 0; the full pool itself has no such floor.
std::int16_t CharCurrentPoints(i64 base, std::int32_t skill, std::int32_t spent) {
  i64 left = static_cast<i64>(CharPoints(base, skill)) - spent;
  return Sat16(left < 0 ? 0 : left);
}

std::int16_t CharStamina(const Vrenn* pc) {
  if (!IsCharacter(pc)) return 0;
  return CharPoints(CharStaminaBase(pc), NAttOf(pc, NAG_SKILL, NAS_STAMINASKILL));
}

std::int16_t CharMental(const Vrenn* pc) {
  if (!IsCharacter(pc)) return 0;
  return CharPoints(CharMentalBase(pc), NAttOf(pc, NAG_SKILL, NAS_MENTALSKILL));
}

std::int16_t CharCurrentStamina(const Vrenn* pc) {
  if (!IsCharacter(pc)) return 0;
  return CharCurrentPoints(CharStaminaBase(pc), NAttOf(pc, NAG_SKILL, NAS_STAMINASKILL),
                           NAttOf(pc, NAG_CONDITION, NAS_STAMINADOWN));
}

std::int16_t CharCurrentMental(const Vrenn* pc) {
  if (!IsCharacter(pc)) return 0;
  return CharCurrentPoints(CharMentalBase(pc), NAttOf(pc, NAG_SKILL, NAS_MENTALSKILL),
                           NAttOf(pc, NAG_CONDITION, NAS_MENTALDOWN));
}

// The character plays no part in the answer. A modifier needs CHARA somewhere in its TYPE text, in
// either case.
bool IsLegalCharSub(const Vrenn* /*pc*/, const Vrenn* part) {
  if (!Live(part)) return false;
  if (part->G == VG_MODULE) return true;
  if (part->G == VG_MODIFIER) return ContainsNoCase(SAttText(part, "TYPE"), "CHARA");
  return false;
}

std::string NPCTraitDesc(const Vrenn* npc) {
  if (!IsCharacter(npc)) return "";
  std::string it = "SEX:";
  it += GenderName(NAttOf(npc, NAG_CHARDESCRIPTION, NAS_GENDER));
  std::int32_t age = NAttOf(npc, NAG_CHARDESCRIPTION, NAS_DAGE);
  // Values from 0 to 19 add no age word.
  if (age < 0) it += " young";
  else if (age >= 20) it += " old";
  for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
    // Trait t is kept in slot -t, so trait 1 is NAS_HEROIC. A level of 12 there adds Heroic, -12
    // adds Villainous, and -9 to 9 adds nothing.
    std::int32_t level = NAttOf(npc, NAG_CHARDESCRIPTION, -t);
    if (level > 9) it += std::string(" ") + PTraitName(t, 1);
    else if (level < -9) it += std::string(" ") + PTraitName(t, 2);
  }
  it += " " + SAttText(npc, "JOB");
  if (!SAttText(npc, "MECHA").empty()) it += " HASMECHA";
  for (int s = 1; s <= 8; ++s) {
    // A stat is named from 14 up, which is NORMALMAXSTATVALUE.
    if (StatOf(npc, s) > 13) it += std::string(" ") + StatName(s);
  }
  return CutShortString(it);
}
