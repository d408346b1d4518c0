// Questions every rule asks about whoever acts (who pilots a thing, can it
// still act, what does it roll with a skill, how fast does it react) and
// the changes play makes to a character: experience and skill advancement,
// stamina and mental strain, morale and reputation, field repairs, and the
// body a bare character receives. The unit also keeps the message list
// "GameData\ability.txt" (limb names, mecha summary words).
#pragma once

#include <cstdint>
#include <string>

#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"

// Experience awards.
constexpr int XPA_ATTACKHIT = 2;
constexpr int XPA_PERMOS = 3;
constexpr int XPA_DESTROYMASTER = 45;
constexpr int XPA_DESTROYTHING = 1;
constexpr int XPA_AVOIDATTACK = 3;
constexpr int XPA_GOODREPAIRJOB = 4;
constexpr int XPA_GOODCHAT = 1;
constexpr int XPA_SK_CRITICAL = 2;
constexpr int XPA_SK_BASIC = 1;
constexpr int XPA_SK_USEREPAIR = 3;
constexpr int CHAT_EXPERIENCE_TARGET = 20;
constexpr std::int32_t XPV_MAX = V_MAX;
constexpr std::int32_t XPV_MIN = V_MIN;

// Repair outcomes.
constexpr int REPAIR_CRITFAILURE = -1;
constexpr int REPAIR_FAILURE = 0;
constexpr int REPAIR_SUCCESS = 1;

constexpr int MINIMUM_INITIATIVE = 6;

// Skills that repair things.
constexpr int NUMREPAIRSKILLS = 6;
// Entry i in 1..NUMREPAIRSKILLS; any other i gives 0.
int RepairSkillIndex(int i);

// Personal-communicator capability levels.
constexpr int PCC_MEMO = 1;
constexpr int PCC_EMAIL = 2;
constexpr int PCC_COMM = 3;
constexpr int PCC_NEWS = 5;

// "GameData\ability.txt", read at unit start.
extern SAttPtr Ability_Messages;
// The text of one of its keys; empty when missing.
std::string AbilityMessage(const std::string& key);

// The character who acts for a thing: a character is its own pilot, a
// mecha's pilot is the first character in its main cockpit.
VrennPtr LocatePilot(VrennPtr Mecha);
bool VrennOperational(VrennPtr Mek);
bool VrennActive(VrennPtr Mek);

// The number every roll of a skill uses.
std::int16_t SkillValue(VrennPtr Master, int Skill);
// Seconds between actions, 2..60.
std::int16_t ReactionTime(VrennPtr Master);
std::string PilotName(VrennPtr Part);

void DoleExperience(VrennPtr Mek, std::int32_t XPV);
// Experience scaled by what the target is worth against the actor.
void DoleExperience(VrennPtr Mek, VrennPtr Target, std::int32_t XPV);
void DoleExperienceFromTarget(VrennPtr Mek, VrennPtr Target, std::int32_t XPV);
// Feeds the skill's pool; true when the skill rose a rank.
bool DoleSkillExperience(VrennPtr Mek, int Skill, std::int32_t XPV);

// The skill that repairs Part; 32766 when there is nothing to ask.
std::int16_t RepairSkillNeeded(VrennPtr Part);
// A field repair paid from Fixer's money; 10 when there was no structure
// damage, 32766 without a part or a fixer.
std::int16_t PitFix(VrennPtr Part, VrennPtr Fixer);

// Gives a character without sub-components the standard body.
void ExpandCharacter(VrennPtr PC);
std::int16_t MappingRange(VrennPtr Mek, int Scale);

// Morale (positive is bad) and reputation stay within -100..100.
void AddMoraleDmg(VrennPtr PC, std::int32_t M);
void AddReputation(VrennPtr PC, int R, int V);
void AddStaminaDown(VrennPtr PC, int Strain);
void AddMentalDown(VrennPtr PC, int Strain);
std::int16_t CurrentStamina(VrennPtr PC);
std::int16_t CurrentMental(VrennPtr PC);

bool HasTalent(VrennPtr PC, int T);
std::int16_t LancematePoints(VrennPtr PC);
std::int16_t SkillRank(VrennPtr PC, int Skill);
bool HasSkill(VrennPtr PC, int Skill);
// True when the character's personal communicator reaches level C (PCC_).
bool HasPCommCapability(VrennPtr PC, int C);

void InitAbility();
void DoneAbility();
