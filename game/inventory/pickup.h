// The player's "get" command: the wrecks, bodies and open containers on
// the character's square are emptied onto it and their money collected,
// then the character picks up one of the loose items there, or all of
// them. Ransack also serves whoever else loots a square (clearing the
// board after a scene, the field HQ's taking apart of wrecks).
#pragma once

#include <cstdint>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

// The redraw context of the item menu: whose panel is shown beside it and
// the board behind it. Set before each selection.
namespace pickup {
extern SmartPointer<Vrenn> InfoVrenn;
extern SmartPointer<GameBoard> InfoGB;
}  // namespace pickup
void GetItemRedraw();

// The vrenn has no hand that works (none at all, or one in a wrecked
// module). A nil or disposed vrenn counts as handless.
bool Handless(VrennPtr Mek);

// Empties every wreck, dead body and open (unlocked or smashed) container
// at (X, Y) onto that square; the money found there, summed wide and held
// to the 32-bit range. A pilot inside a wrecked mecha keeps his things.
int32_t Ransack(GameBoardPtr GB, int X, int Y);

// The loose item at (X, Y) the player wants: nil for none or a cancelled
// menu. With more than one, a menu offers each and, first, a line to pick
// up everything; choosing that sets FlagAll and gives nil.
VrennPtr SelectVisibleItem(GameBoardPtr GB, VrennPtr PC, int16_t X, int16_t Y, bool& FlagAll);

// The get command for PC (the acting master) on the board.
void PCGetItem(GameBoardPtr GB, VrennPtr PC);

// Start-up: fills the command table's get entry and registers the redraw
// context; shut-down empties both.
void InitPickUp();
void DonePickUp();
