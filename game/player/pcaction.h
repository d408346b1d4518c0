// The player's hands on the battle map: the turn of a player-controlled
// mek, its commands, and what the menus of those commands redraw behind
// them. The commands take the board and the acting vrenn and do nothing for
// a nil vrenn or one marked for disposal.
#pragma once

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// What PCActionRedraw shows: the board and the vrenn whose panel stands
// beside it (set at the start of every turn and by the menus about another
// vrenn); while a list of board vrenns is shown, that menu and the first
// vrenn of the list, so the panel follows the highlighted line. Registered
// with the pointer registry, so a freed vrenn or board leaves them nil.
extern SmartPointer<Vrenn> PCACTIONRD_PC;
extern SmartPointer<GameBoard> PCACTIONRD_GB;
extern RPGMenu* PCACTIONRD_MENU;
extern SmartPointer<Vrenn> PCACTIONRD_MENUMEK;

// The redraw procedure of the player's menus and prompts: the map (with the
// mouse marker in the graphical program), the clock and the panel.
void PCActionRedraw();
// The redraw procedure of the memo browser: the map, the panel and the
// memo frame.
void PCSRedraw();
// The mouse marker follows the pointer while it is over the map and no
// menu holds it (graphical program; nothing in the text programs).
void ShowMouseMarker(GameBoardPtr GB);

// Leaving the mecha: asks first, then every pilot gets out, on the mecha's
// square in a safe area when it is free, else off the map; the mecha stays
// the player's in a safe area (its pilot assignment cleared) and is left to
// no side elsewhere. Only for a mecha.
void DoEjection(GameBoardPtr GB, VrennPtr Mek);
// Resting: an hour passes in a safe area unless the pilot is too hungry.
void DoRest(GameBoardPtr GB, VrennPtr PC);
// The menus of the forms and the separation modes; AllForms also offers
// forms that need full facilities (the inventory screen, shops and the
// mecha service).
void UserTransformation(GameBoardPtr GB, VrennPtr Mek, bool AllForms);
void UserPurgeParts(GameBoardPtr GB, VrennPtr Mek);

void InitPCAction();
void DonePCAction();

// ---- attacks ----------------------------------------------------------------

// The attack option of a weapon from its burst setting: the extra shots of
// a burst (ballistic weapons, beam guns) or extra missiles of a salvo.
int16_t DefaultAtOp(VrennPtr Weapon);
// The attack menu: weapons, limbs and ammunition ready to fire.
void DoPlayerAttack(VrennPtr Mek, GameBoardPtr GB);
// Aims the weapon with the looker and attacks, or (under key control, out
// of arc) starts a smart attack.
void AimThatAttack(VrennPtr Mek, VrennPtr Weapon, bool CallShot, GameBoardPtr GB);
// One pass of the smart attack: turn toward the target, fire once it lies
// in the weapon's arc; given up after the fifth pass.
void RLSmartAttack(GameBoardPtr GB, VrennPtr Mek);
// The best ready weapon (longest reach, then damage), aimed without a menu.
void RLQuickAttack(GameBoardPtr GB, VrennPtr Mek);
// An attack on a neighbour with the best close weapon; true when made.
bool CoreBumpAttack(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target);
void RLBumpAttack(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target);
// The weapon a mouse click on an enemy uses: longest range, then damage.
VrennPtr ClickAttackWeapon(GameBoardPtr GB, VrennPtr Mek);
// Waits until the next weapon or limb recharges, at most 61 seconds.
void WaitOnRecharge(GameBoardPtr GB, VrennPtr Mek);

// ---- smart movement -----------------------------------------------------------

// Keypad digit 1..9 to facing.
int ROGUELIKE_D(int Digit);
// A step toward the neighbour square of the keypad digit.
void RLWalker(GameBoardPtr GB, VrennPtr Mek, int D);
// One pass of the pending smart action.
void RLSmartAction(GameBoardPtr GB, VrennPtr Mek);
void RLSmartGo(GameBoardPtr GB, VrennPtr Mek);
void ContinuousItemUse(GameBoardPtr GB, VrennPtr Mek);
void PCPlayInstrument(GameBoardPtr GB, VrennPtr PC, VrennPtr Instrument);
void PCRunToggle();

// ---- the turn -------------------------------------------------------------------

// The control style for the mek on the board (MENUBASEDINPUT or
// RLBASEDINPUT, core/base/ui4qm.h).
uint8_t InterfaceType(GameBoardPtr GB, VrennPtr Mek);
// One turn of a player-controlled master.
void GetPlayerInput(VrennPtr Mek, CampaignPtr Camp);
void RLPlayerInput(VrennPtr Mek, CampaignPtr Camp);
void MenuPlayerInput(VrennPtr Mek, GameBoardPtr GB);
void GameOptionMenu(VrennPtr Mek, GameBoardPtr GB);
void InfoMenu(VrennPtr Mek, GameBoardPtr GB);
// A left click on the map square under the pointer (graphical program).
void PCLeftButton(GameBoardPtr GB, VrennPtr PC);
// The same for a click on the square M: on the PC's own square it stops
// and enters, on a neighbour it steps there, on a distant enemy it starts a
// smart attack, elsewhere a walk to the square (or a talk with a character).
void PCClickOn(GameBoardPtr GB, VrennPtr PC, Point M);
// Runs the command the key is bound to, the first in the table's order;
// false when the key is bound to none. Walked is set by walking commands.
bool DispatchPlayerKey(unsigned char Key, VrennPtr Mek, CampaignPtr Camp, bool& Walked);
// The passive search for hidden map features beside the mek, and the
// search command.
void CheckHiddenMetaTerrain(GameBoardPtr GB, VrennPtr Mek);
void PCSearch(GameBoardPtr GB, VrennPtr Mek);
