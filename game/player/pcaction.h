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

// The colour of a mek's team for its menus and borders.
FrontColor TeamMenuColor(GameBoardPtr GB, VrennPtr Mek);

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
