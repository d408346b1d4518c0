// The inventory screen of a character, a lancemate or a mecha: the loose
// things it carries and the things its parts hold or wear, side by side,
// and behind every item the menu of what can be done with it. The screen,
// the part editor, the field-HQ menu and the item pickers all repaint from
// one redraw context kept here (the graphical program needs it; the text
// screen keeps what it drew).
//
// Roles used by every routine of the room: GB is the board of the scene
// (nil in the headquarters of team mode), LList the vrenns present (the
// board's list or the unit's), TruePC the one who acts (rolls, time,
// experience; may be nil), PC the one whose things are shown, Item the
// thing an action is about.
#pragma once

#include <cstdint>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

namespace backpack {
// Set by an action that must close the whole screen at once (an item put
// into use, a script run, a meal); every menu loop of the room stops on it.
// Cleared when a screen opens.
extern bool ForceQuit;
// The two menus of the open screen (nil when none is open).
extern RPGMenu* InvRPM;
extern RPGMenu* EqpRPM;
// The redraw context: the vrenn whose panel is shown, the board behind the
// menus, the part browser's caller's redraw and shown part, and a menu
// whose highlighted line's vrenn is shown instead (resolved by tree number
// in MPR_InvMenuLGBN, or by sibling position in MPR_InvMenuRGS).
extern SmartPointer<Vrenn> InfoVrenn;
extern SmartPointer<GameBoard> InfoGB;
extern RedrawProcedureType MPB_Redraw;
extern SmartPointer<Vrenn> MPB_Vrenn;
extern RPGMenu* MPR_InvMenu;
extern SmartPointer<Vrenn> MPR_InvMenuLGBN;
extern SmartPointer<Vrenn> MPR_InvMenuRGS;
// With CHEAT_DISPLAYVRENNINFO: the menu's highlighted line is shown, its
// values being positions in the sibling list (nil, nil clears it).
void SetListContext(RPGMenu* Menu, VrennPtr List);
// The same for a menu whose values are tree numbers in Master.
void SetTreeContext(RPGMenu* Menu, VrennPtr Master);
// The vrenn the redraws would show now.
VrennPtr ShownVrenn();
}  // namespace backpack

// Redraw procedures of the graphical program (the text screen ignores
// them): each repaints the whole screen behind a modal menu.
void MiscProcRedraw();
void EqpRedraw();
void PlainRedraw();
void RobotPartRedraw();
void MPERedraw();
void PartBrowserRedraw();
void FHQRedraw();

// The screen of the PC itself, the board's list as LList; nothing without
// a board. StartWithInv: the inventory first, else the equipment.
void BackpackMenu(GameBoardPtr GB, VrennPtr PC, bool StartWithInv);
// A lancemate's screen, the PC acting, inventory first.
void LancemateBackpack(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC);
// The screen of M with PC acting and LList present.
void RealBackpack(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M, bool StartWithInv);

// The action menu of one item; the code of the last choice. ShowOnly
// offers nothing but the exit.
int16_t ThisItemWasSelected(GameBoardPtr GB, VrennPtr& LList, VrennPtr TruePC, VrennPtr PC, VrennPtr Item,
                            bool ShowOnly = false);
// The action menu as it is offered for the item now (the caller disposes
// it): what ThisItemWasSelected shows.
RPGMenu* BuildItemActionMenu(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr PC, VrennPtr Item,
                             bool ShowOnly);

// Rebuild InvRPM / EqpRPM for PC (both with UpdateBackpack).
void CreateInvMenu(VrennPtr PC);
void CreateEqpMenu(VrennPtr PC);
void UpdateBackpack(VrennPtr PC);
// The two loops of the screen; true when the player cancelled (false when
// '/' asked for the other menu or an action closed the screen).
bool DoInvMenu(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M);
bool DoEqpMenu(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M);

// Start-up: registers the redraw context and fills the command-table
// entries of the backpack, the equipment and the part browser.
void InitBackpack();
void DoneBackpack();
