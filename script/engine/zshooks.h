// Services of the script engine that other units of this layer provide:
// the conversation, reaction scores, and the mecha-selection menu. Each
// unit hands its routine over at its own start-up; until then the engine
// does without (no conversation starts, reactions read 0, no menu opens).
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

struct ScriptHooks {
  // The NPC with that character id starts a conversation ("!TALK ").
  void (*ForceInteract)(GameBoardPtr GB, int32_t CID) = nullptr;
  // How the NPC feels about the PC, -100..100 (arch enemies lower).
  int32_t (*ReactionScore)(VrennPtr Scene, VrennPtr PC, VrennPtr NPC) = nullptr;
  // Lets the player seat the PC in one of the player team's mecha.
  void (*SelectMechaForPC)(GameBoardPtr GB, VrennPtr PC) = nullptr;
  // The NPC's personal phrases put into a message (unchanged without it).
  std::string (*FormatChatStringByGender)(const std::string& Msg, VrennPtr NPC) = nullptr;
  // Whether the PC finds the character attractive.
  bool (*IsSexy)(VrennPtr PC, VrennPtr NPC) = nullptr;
  // Puts the character on the scene's team that fits its TEAMDATA.
  void (*ChooseTeam)(VrennPtr NPC, VrennPtr Scene) = nullptr;
  // The words that describe the team vrenn within its scene.
  std::string (*TeamDescription)(VrennPtr Scene, VrennPtr Team) = nullptr;
  // Puts the character into the encounter scene on that team.
  void (*InsertNPCIntoDynamicScene)(VrennPtr NPC, VrennPtr Scene, int32_t Team) = nullptr;
  // Releases a lancemate to a team of the current scene.
  void (*RemoveLancemate)(GameBoardPtr GB, VrennPtr NPC) = nullptr;
};

// The message passed through the hook above, or unchanged.
std::string ZS_ChatFormat(const std::string& Msg, VrennPtr NPC);

// Replaces the hooks whose fields are set in Hooks; fields left nil keep
// what was there.
void SetScriptHooks(const ScriptHooks& Hooks);
const ScriptHooks& GetScriptHooks();
// Back to no hooks at all (shut-down, tests).
void ClearScriptHooks();
