// The small menus the script engine shows itself: the yes/no question (also
// IFYESNO's), the memo browser (also the player's memo command) and the
// choice of a mecha for the PC (after dynamic encounters, and the player's
// mecha command), with the redraw procedures the graphical program repaints
// behind them from the redraw context below. Callers set the context before
// each selection; the text programs draw once before the menu instead.
#pragma once

#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

extern SmartPointer<Vrenn> ZSRD_InfoVrenn;      // whose panel is shown; nil for none
extern SmartPointer<GameBoard> ZSRD_GameBoard;  // the board behind the menus
extern std::string ZSRD_MemoMessage;            // the text of the memo zone

// Registers the context with the pointer registry (start-up).
void InitScriptMenus();

// Yes (true) or no; the menu cannot be left with Escape.
bool YesNoMenu(GameBoardPtr GB, const std::string& Prompt, const std::string& YesMsg, const std::string& NoMsg);

// The texts stored under the attribute key Tag anywhere in the adventure
// tree of the board's scene, paged one at a time until the player leaves.
void BrowseMemoType(GameBoardPtr GB, const std::string& Tag);
// The texts BrowseMemoType pages through (a list the caller frees); the
// "MEMO_None" line when nothing is stored.
SAttPtr CreateMemoList(GameBoardPtr GB, const std::string& Tag);

// Lets the player seat PC in one of the player team's mecha of LList.
void MechaSelectionMenu(GameBoardPtr GB, VrennPtr LList, VrennPtr PC, ZoneId Z);

void ZorvaScriptRedraw();
void MemoPageRedraw();
