// The player's commands that look at the character and its records or
// change how the game is played: the character view, the play options, the
// help screens and the key list, the personal history, the message reader,
// the personality summary and a typed script line.
#pragma once

#include <string>

#include "core/base/upcall.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// The manuals the help menu shows.
inline constexpr const char* MANUAL_CHARA = "doc\\i18n_man_chara.txt";
inline constexpr const char* MANUAL_UMEK = "doc\\i18n_man_umek.txt";
inline constexpr const char* MANUAL_MECHA = "doc\\i18n_man_mecha.txt";

// What these screens hand to other rooms: the browser of memo, e-mail and
// news texts (the script engine's, set at start-up; tests put their own)
// and the colour choice of the appearance screen (filled by its unit). An
// empty entry does nothing and logs once.
struct CharViewTable {
  Upcall<void(GameBoardPtr GB, const std::string& Tag)> BrowseMemoType{"BrowseMemoType"};
  Upcall<void(VrennPtr PC, RedrawProcedureType Redraw)> SelectColors{"SelectColors"};
};
CharViewTable& CharViewCalls();

// The character view and its sub-screens; its menu as it is offered.
void PCViewChar(GameBoardPtr GB, VrennPtr PC);
RPGMenu* BuildCharViewMenu(VrennPtr PC);
// Control style per situation, default bursts, display switches.
void SetPlayOptions(GameBoardPtr GB, VrennPtr PC);
// The "History" texts of the adventure, oldest first.
void BrowsePersonalHistory(GameBoardPtr GB, VrennPtr PC);
// Those texts as a new list (nil when there are none); the caller frees it.
SAttPtr PersonalHistoryList(GameBoardPtr GB);
// The help menu, the key list and a text file shown page by page.
void PCRLHelp(GameBoardPtr GB);
void KeyMapDisplay();
void BrowseTextFile(GameBoardPtr GB, const std::string& FName);
// The item texts of the key list, in order (for KeyMapDisplay and tests).
RPGMenu* BuildKeyMapMenu();
// Memos, e-mail and news as far as the character's communicator reaches.
void MemoBrowser(GameBoardPtr GB, VrennPtr PC);
// The reader's menu for a communicator of that rating (2 and above).
RPGMenu* BuildMemoMenu(int Rating);
// The personality traits of the character (or of a mecha's pilot).
void ShowRep(VrennPtr PC);
// Runs one typed line of script on the scene; only with the debug keys
// switched on (CHEAT_DEBUGKEYS).
void DirectScript(GameBoardPtr GB);

// Puts the remembered position of the character view back to the start.
void ResetCharView();
// Fills the player-command table with these commands and the training
// screen's.
void InitCharView();
void DoneCharView();
