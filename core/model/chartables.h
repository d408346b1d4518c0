// Character tables the model needs: stat and skill names, the numeric
// attribute slots of characters, and the few character rules that the
// kind rules call (hit points, pools, legal sub-components, the trait
// description used to fit armour). The character rules proper build on
// this file.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/saturate.h"
#include "core/model/vrenns.h"

// Stats.
constexpr int STAT_REFLEXES = 1;
constexpr int STAT_BODY = 2;
constexpr int STAT_SPEED = 3;
constexpr int STAT_PERCEPTION = 4;
constexpr int STAT_CRAFT = 5;
constexpr int STAT_EGO = 6;
constexpr int STAT_KNOWLEDGE = 7;
constexpr int STAT_CHARM = 8;
constexpr int NORMALMAXSTATVALUE = 14;

// Skills.
constexpr int NUMSKILL = 41;
constexpr int NAS_WEIGHTLIFTING = 33;
constexpr int NAS_PERFORMANCE = 35;
constexpr int NAS_RESISTANCE = 36;
constexpr int NAS_INVESTIGATION = 37;
constexpr int NAS_LEADERSHIP = 39;
constexpr int NAS_PICKPOCKETS = 41;
constexpr int NAS_FREESKILLPOINTS = -1;
constexpr int NAS_FREESTATPOINTS = -2;

// Mecha ratings a skill draws on, and what it can be used for.
constexpr int MS_MANEUVER = 1;
constexpr int MS_TARGETING = 2;
constexpr int MS_SENSOR = 3;
constexpr int USAGE_REPAIR = 1;
constexpr int USAGE_CLUE = 2;
constexpr int USAGE_PERFORMANCE = 3;
constexpr int USAGE_ROBOTICS = 4;
constexpr int USAGE_DOMINATEANIMAL = 5;
constexpr int USAGE_PICKPOCKETS = 6;

struct SkillDesc {
  const char* Name;
  std::uint8_t Stat;
  std::uint8_t MekSys;
  std::uint8_t Usage;
};

// Skill n for n in 1..NUMSKILL; any other n gives the neutral entry (an
// empty name, no stat).
const SkillDesc& SkillMan(int n);
const char* StatName(int n);       // "" outside 1..8
const char* GenderName(int g);     // 0 male, 1 female; others read as 0

// Personality traits.
constexpr int NUM_PERSONALITY_TRAITS = 7;
constexpr int NAS_HEROIC = -1;
constexpr int NAS_LAWFUL = -2;
constexpr int NAS_SOCIABLE = -3;
constexpr int NAS_EASYGOING = -4;
constexpr int NAS_CHEERFUL = -5;
constexpr int NAS_RENOWNED = -6;
constexpr int NAS_PRAGMATIC = -7;
const char* PTraitName(int trait, int pole);  // trait 1..7, pole 1..2; "" otherwise

// Character description slots (NAG_CHARDESCRIPTION).
constexpr int NAS_GENDER = 0;
constexpr int NAV_MALE = 0;
constexpr int NAV_FEMALE = 1;
constexpr int NAS_DAGE = 1;
constexpr int NAS_CHARTYPE = 2;
constexpr int NAV_CTPRIMARY = 0;
constexpr int NAV_CTLANCEMATE = 1;

// Experience slots (NAG_EXPERIENCE).
constexpr int NAS_TOTALXP = 0;
constexpr int NAS_SPENTXP = 1;
constexpr int NAS_CREDITS = 2;
constexpr int NAS_FACXP = 3;
constexpr int NAS_FACLEVEL = 4;
constexpr int NAS_SKILL_XP_BASE = 100;

// Condition slots (NAG_CONDITION).
constexpr int NAS_STAMINADOWN = 0;
constexpr int NAS_MENTALDOWN = 1;
constexpr int NAS_HUNGER = 2;
constexpr int NAS_MORALEDAMAGE = 3;
constexpr int NAS_OVERLOAD = 4;
constexpr int NAS_CYBERTRAUMA = 5;

// Talents (NAG_TALENT slot t).
constexpr int NUMTALENT = 28;
constexpr int NAS_STRENGTHOFFAITH = 1;
constexpr int NAS_BODYBUILDER = 2;
constexpr int NAS_SCIENTIFICMETHOD = 3;
constexpr int NAS_PRESENCE = 4;
constexpr int NAS_KUNGFU = 5;
constexpr int NAS_HAPKIDO = 6;
constexpr int NAS_ANATOMIST = 7;
constexpr int NAS_HARDASNAILS = 8;
constexpr int NAS_STUNTDRIVING = 9;
constexpr int NAS_SAVANT = 10;
constexpr int NAS_BISHOUNEN = 11;
constexpr int NAS_DIPLOMATIC = 12;
constexpr int NAS_BORNTOFLY = 13;
constexpr int NAS_SUREFOOTED = 14;
constexpr int NAS_ROADHOG = 15;
constexpr int NAS_SCAVENGER = 16;
constexpr int NAS_IDEALIST = 17;
constexpr int NAS_BUSINESSSENSE = 18;
constexpr int NAS_ANIMALTRAINER = 19;
constexpr int NAS_JACKOFALL = 20;
constexpr int NAS_COMBATMEDIC = 21;
constexpr int NAS_RAGE = 22;
constexpr int NAS_NINJITSU = 23;
constexpr int NAS_HULLDOWN = 24;
constexpr int NAS_GATECRASHER = 25;
constexpr int NAS_EXTROPIAN = 26;
constexpr int NAS_CYBERPSYCHO = 27;
constexpr int NAS_SNIPER = 28;

// What a talent asks before it can be learned. Code 0 or value 0: nothing;
// 1..NUMSKILL: that skill's rank at least value; -1..-8: stat -code at
// least value; below -8: personality trait -(code + 8), at most value when
// value is negative, at least value otherwise.
struct TalentPrereq {
  std::int16_t Code;
  std::int16_t Value;
};
// Talent t for t in 1..NUMTALENT; any other t gives "no prerequisite".
TalentPrereq Talent_Prereq(int t);

// Experience needed for the next rank, by the rank to be reached (1..15).
constexpr int CHART_SIZE = 15;
constexpr std::int32_t SAC_MAX = V_MAX;
constexpr std::int32_t SAC_MIN = V_MIN;
// Rank l in 1..CHART_SIZE; below reads the first entry, above the last.
std::int32_t CHART(int l);

// Morale steps and the hunger at which it starts to hurt.
constexpr int MORALE_HPREGEN = 5;
constexpr int MORALE_REPSMALL = 10;
constexpr int MORALE_REPBIG = 30;
constexpr int FOOD_MORALE_FACTOR = 15;
constexpr int HUNGER_PENALTY_STARTS = 70;

// Skills one of which a random NPC pilot gets besides the mecha skills.
constexpr int NUMNPCPILOTSPECIALTIES = 5;
// Specialty i in 1..NUMNPCPILOTSPECIALTIES; any other i gives 0.
int PS(int i);

// Personal identity (NAG_PERSONAL): the character id, a shopkeeper's stock
// seed and restock offset in seconds (both 0 until first used), and the
// clock time when a robbed pocket has filled again.
constexpr int NAS_CID = 0;
constexpr int NAS_RANDSEED = 3;
constexpr int NAS_RESTOCKTIME = 4;
constexpr int NAS_PICKPOCKETRESTOCK = 5;

// New character: scale 0, made of meat.
void InitChar(Vrenn* pc);

// Hit points of a character's body for a given current Body value.
std::int16_t CharBaseDamage(const Vrenn* pc, int cbod);
// The skill (NAG_SKILL slot) whose rank adds to them.
constexpr int NAS_VITALITYSKILL = 13;
// The same for a caller that has read that rank in its own walk of the
// attribute list; they never fall as Body rises. Defined here: a pilot's
// damage check works it out several times a move.
inline std::int16_t CharBaseDamage(int cbod, std::int32_t vitality) {
  return sat::Sat16((static_cast<sat::i64>(cbod) + 5) / 2 + vitality);
}
std::int16_t CharStamina(const Vrenn* pc);
std::int16_t CharMental(const Vrenn* pc);
std::int16_t CharCurrentStamina(const Vrenn* pc);
std::int16_t CharCurrentMental(const Vrenn* pc);

// The same figures in parts, for a caller that has read the skill rank and
// the points spent in its own walk of the attribute list: what the stats
// give, then the points left from that, the skill's rank (NAG_SKILL slot
// NAS_STAMINASKILL or NAS_MENTALSKILL) and the points spent (NAG_CONDITION
// NAS_STAMINADOWN or NAS_MENTALDOWN).
constexpr int NAS_STAMINASKILL = 26;
constexpr int NAS_MENTALSKILL = 30;
std::int64_t CharStaminaBase(const Vrenn* pc);
std::int64_t CharMentalBase(const Vrenn* pc);
std::int16_t CharCurrentPoints(std::int64_t base, std::int32_t skill, std::int32_t spent);

// Modules and character modifiers may be built into a character.
bool IsLegalCharSub(const Vrenn* pc, const Vrenn* part);

// Key words describing a character, matched against guard and armour
// criteria ("SEX:Male young Heroic ...").
std::string NPCTraitDesc(const Vrenn* npc);
