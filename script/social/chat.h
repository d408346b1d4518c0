// Generated talk: the word lists read from GameData at start-up, the
// filler that fits a message to the speaking character (%N, %A, %T, %J..),
// trait chatter, the rumours a character can pass on, and one exchange of
// small talk (DoChatting) with what it does to the stored relation.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

// The lists (each nil when its file is missing).
extern SAttPtr Noun_List;
extern SAttPtr Phrase_List;
extern SAttPtr Adjective_List;
extern SAttPtr RLI_List;     // rumour lead-ins
extern SAttPtr Threat_List;
extern SAttPtr Chat_Msg_List;  // keyed texts: trait chatter, skill messages, hooks
extern SAttPtr I18N_GenderTraits_M1, I18N_GenderTraits_F1;
extern SAttPtr I18N_FirstPerson_M, I18N_FirstPerson_F;
extern SAttPtr I18N_SecondPerson_M, I18N_SecondPerson_F;
extern SAttPtr I18N_Modifier_List;
// Chatter about the positive (1) and negative (2) pole of trait 1..7.
SAttPtr TraitChatterList(int Trait, int Side);

inline constexpr int NUM_PHRASE_BASES = 3;
inline constexpr int NUM_OPENINGS = 7;
inline constexpr int NUM_IMPROVE_MSG = 3;
inline constexpr int CHAT_MOS_MEASURE = 10;

// A %T inside a threat is filled again, down to this depth; deeper ones
// are dropped, so a threat list that names itself cannot run away.
inline constexpr int CHAT_MAX_DEPTH = 4;

// The text of a random live entry; "***ERROR***" for a nil list.
std::string MadLibString(SAttPtr SList);
// The text of Key in Chat_Msg_List; empty when missing.
std::string ChatMsg(const std::string& Key);

// Msg with its tokens filled for the speaking NPC (may be nil), leading
// blanks removed, cut to 255 bytes on a character boundary.
std::string FormatChatStringByGender(const std::string& Msg1, VrennPtr NPC);
// The word for %J + Kind: "G" a phrase for the NPC's gender and strongest
// trait, "F"/"S" the first/second-person word, "A" a modifier or adjective.
std::string PersonalizeGenderTraits(char Kind, VrennPtr NPC);
// The key PersonalizeGenderTraits looks up: PGT, strongest trait, sign,
// and O (old) or Y (young).
std::string GenderTraitsKey(VrennPtr NPC);

std::string BlowOff(VrennPtr NPC);
std::string IdleChatter(VrennPtr NPC);
std::string DoTraitChatter(VrennPtr NPC, int Trait);
// A random trait 1..7 weighted by how strongly the NPC holds it.
int SelectTraitForChatter(VrennPtr NPC);

// The rumours NPC can tell PC on this board: a new list the caller frees.
SAttPtr CreateRumorList(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);

// One exchange of small talk: the NPC's line. May lower Endurance, use up
// FreeRumors and take a rumour out of Rumors; changes the PC's stored
// relation with the NPC.
std::string DoChatting(GameBoardPtr GB, SAttPtr& Rumors, VrennPtr PC, VrennPtr NPC, int16_t& Endurance,
                       int16_t& FreeRumors);
std::string DoleChatExperience(VrennPtr PC, VrennPtr NPC);

void LoadTraitChatter();
void FreeTraitChatter();

// Reads every list (part of the social unit's start-up); DoneChat frees
// them.
void InitChat();
void DoneChat();
