// A conversation: a menu of choices beside the NPC's panel while the NPC's
// last line stands above it. The NPC's persona fills the menu by script;
// the standard choices chat (small talk and rumours), ask the NPC to join
// the lance, release a lancemate, or say goodbye. The NPC's patience
// (I_Endurance) runs out after so many exchanges; at the end its attitude
// and the time before it talks again are written back.
//
// The conversation's state is the script engine's (IntMenu, I_PC, I_NPC,
// I_NPC_Org, I_Rumors, I_Endurance in zorvascript.h), since the
// conversation commands (SAY, ADDCHAT, ...) and the value words read it.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// The NPC's earliest time for another talk (NAG_PERSONAL).
inline constexpr int16_t NAS_RETALK = 1;

// Values of the standard items of the conversation menu; -1 is goodbye.
inline constexpr int32_t CMD_CHAT = -2;
inline constexpr int32_t CMD_JOIN = -3;
inline constexpr int32_t CMD_QUIT = -4;

// The whole conversation of PC with NPC; Interact is the persona whose
// scripts run (may be nil).
void HandleInteract(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, VrennPtr Interact);
// A conversation the NPC with that character id starts ("!TALK ").
void ForceInteract(GameBoardPtr GB, int32_t CID);

// The free rumours a conversation starts with: (React - 13) div 7 above a
// reaction of 20, plus a draw of up to Charm - 12 for a charming PC.
int16_t FreeRumorsAtStart(int32_t React, int32_t Charm);
// Where the NPC's re-talk time goes at the end: at least a minute on.
int32_t RetalkTime(int32_t ComTime, int32_t React, int32_t Endurance);

void HandleChat(GameBoardPtr GB, int16_t& FreeRumors);
void AttemptJoin(GameBoardPtr GB);
void HandleQuit(GameBoardPtr GB);

void AddLancemate(GameBoardPtr GB, VrennPtr NPC);
void RemoveLancemate(GameBoardPtr GB, VrennPtr NPC);
// Marks for disposal every vrenn of kind VG_ABSOLUTELYNOTHING in the
// sibling list and below.
void PruneNothings(VrennPtr LList);

// Every line an NPC says in a conversation also goes to the listener (the
// tests, a tool), as the player was shown it; returns the one it replaces.
using ChatLineListener = void (*)(const std::string& Line);
ChatLineListener SetChatLineListener(ChatLineListener Listener);

// Repaint of the conversation screen (the graphical program's menus call
// it; the text screen needs none).
void InteractRedraw();

// SETNPC SAY SAYANYTHING NEWCHAT ENDCHAT ADDCHAT SHOP SCHOOL EXPRESSDELIVERY.
void RegisterConversationCommands();

// The social unit: the word lists, and the conversation, reaction and chat
// routines handed to the script engine's hooks.
void InitSocial();
void DoneSocial();
