// How much a character likes the player character: one number, -100..100
// (arch enemies go lower), built from the relation the conversations have
// stored, the likeness of the two characters, their personalities and
// their factions. Also the trait tests that chatting uses and the
// attraction test.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "rules/social.h"

// The stored relation: the PC's NAtt (NAG_REACTIONSCORE, the NPC's
// character id), held within these bounds.
inline constexpr int32_t MINREACTIONSCORE = -30000;
inline constexpr int32_t MAXREACTIONSCORE = 30000;
inline constexpr int32_t ARCHENEMYREACTIONPENALTY = 25;
inline constexpr int32_t MAXFACTIONSCORE = 25;
inline constexpr int32_t MINFACTIONSCORE = -50;

// Scene may be nil: then factions play no part. 0 for a nil or marked PC
// or NPC. Clamps the stored relation and writes it back.
int16_t ReactionScore(VrennPtr Scene, VrennPtr PC, VrennPtr NPC);

// Likeness of stats and shared skills; 0 unless both are characters.
int16_t GeneralCompatability(VrennPtr PC1, VrennPtr PC2);
// The faction term, within MINFACTIONSCORE..MAXFACTIONSCORE.
int16_t FactionCompatability(VrennPtr Scene, VrennPtr PC, VrennPtr NPC);

// Both hold the trait strongly (above 10 either way), with opposite signs
// (opposition) or the same sign (harmony).
bool InOpposition(VrennPtr PC, VrennPtr NPC, int Trait);
bool InHarmony(VrennPtr PC, VrennPtr NPC, int Trait);

// The genders differ, or the PC has the talent that makes that no matter.
bool IsSexy(VrennPtr PC, VrennPtr NPC);
