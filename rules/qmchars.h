// Character rules beyond the tables the model keeps (core/model/chartables):
// skill advancement costs, talents and their prerequisites, the describing
// texts of personality traits, and random characters with random names.
// Everything here is arithmetic on a character vrenn; nothing touches the
// board or the screen.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/chartables.h"
#include "core/model/vrenns.h"

// Fragments of random personal names.
constexpr int NUMSYLLABLES = 120;
constexpr int NUMVOWELS = 6;
constexpr int NUMCONSONANTS = 21;
// Entry i from 1; any other i gives "".
const char* SyllableList(int i);
const char* VowelList(int i);
const char* ConsonantList(int i);

// A random personal name: one or two words made of fragments.
std::string RandomName();

// Spreads Pts stat points over the eight stats of a character.
void RollStats(VrennPtr PC, int Pts);

// New unlinked random characters; the caller owns them.
VrennPtr RandomPilot(int StatPoints, int SkillRank);
VrennPtr RandomSoldier(int StatPoints, int SkillRank);

std::int16_t NumberOfSkills(VrennPtr PC);
std::int16_t NumberOfSkillSlots(VrennPtr PC);
// Percentage surcharge on advancement for a character with N skills.
std::int16_t TooManySkillsPenalty(VrennPtr PC, int N);
// Experience needed to raise a skill from CurrentLevel to the next rank;
// PC may be nil (no surcharge). Saturates instead of wrapping.
std::int32_t SkillAdvCost(VrennPtr PC, int CurrentLevel);

// "Very Cheerful" and the like; empty for Level 0 or a trait outside 1..7.
std::string PersonalityTraitDesc(int Trait, int Level, bool I18N);

bool CanLearnTalent(VrennPtr PC, int T);
// Talents still open to the character by its total experience; may be
// negative.
std::int16_t NumFreeTalents(VrennPtr PC);
// Three different random stats +1.
void ApplyIdealism(VrennPtr PC);
// Gives talent T (1..NUMTALENT) with its immediate effect; does not ask
// CanLearnTalent.
void ApplyTalent(VrennPtr PC, int T);

void InitQmchars();
void DoneQmchars();
