// The teams of a scene as characters see them: a team vrenn (VG_TEAM,
// S = team number, Stat[1] its AI order, Stat[2] its wandering-monster
// points) is described by words ("enemy" or "ally" of the player's team 1,
// the order label, "wmon"), and a character's TEAMDATA attribute names the
// team it wants in such words. Characters taken out of their home scene for
// an encounter remember where they came from; the arch enemies and arch
// allies of the PC are fetched from anywhere in the adventure.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// The character search of arch allies, and the description of their team.
inline constexpr const char* ARCH_ALLY_SEARCH = "!G HASMECHA NOPLOT ARCHALLY";
inline constexpr const char* ARCH_ALLY_TEAMDATA = "ALLY SD";

// " enemy" / " ally" towards team 1, the order label, " wmon"; empty for
// a nil or marked team.
std::string TeamDescription(VrennPtr Scene, VrennPtr Team);
// A new team at the end of the scene's parts, set up by the words of TDesc
// (ENEMY, ALLY, an order label).
VrennPtr CreateTeam(VrennPtr Scene, const std::string& TDesc);
// The first team of the scene other than the player's whose description
// holds every word of TDesc; nil when none.
VrennPtr FindMatchingTeam(VrennPtr Scene, const std::string& TDesc);
// Puts the character on the team its TEAMDATA asks for, made when missing.
void ChooseTeam(VrennPtr NPC, VrennPtr Scene);

// Takes the character out of its place, remembering its home scene (and
// the words of its team there) for its way back.
void DelinkNPCForEncounter(VrennPtr NPC);
// Puts the character into the scene on the team, in its own mecha (the
// design named by its MECHA attribute) when the scene is large enough.
void InsertNPCIntoDynamicScene(VrennPtr NPC, VrennPtr Scene, int32_t Team);

// The PC's arch enemy (words of MDesc beginning with "+" are hook words,
// the others criteria) and arch ally join the encounter scene and speak at
// its start. Nothing when no character fits.
void AddArchEnemyToScene(VrennPtr Adventure, VrennPtr Scene, VrennPtr PC, const std::string& MDesc);
void AddArchAllyToScene(VrennPtr Adventure, VrennPtr Scene, VrennPtr PC);

// The conversations of those encounters: personas (S = the NPC's id) whose
// texts come from the chat message list. Hook words "+PCRA" and "+ECRA"
// add the second and third prompts.
VrennPtr GenerateEnemyHook(VrennPtr Scene, VrennPtr PC, VrennPtr NPC, const std::string& Desc);
VrennPtr GenerateAllyHook(VrennPtr Scene, VrennPtr PC, VrennPtr NPC);

// Makes the scene's "Start" script open a conversation with the character
// first.
void PrefixForceChat(VrennPtr Scene, int32_t CID);

// Lifts the NPC's skills where the PC outclasses it.
void SkillCheater(VrennPtr PC, VrennPtr NPC);
