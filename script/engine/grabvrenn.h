// Which vrenn a script means: the grab words that set Grabbed_Vrenn, and
// the locators the rest of the engine uses directly (the PC, an NPC by
// character id, an item by narrative id, a faction, the adventure, the plot
// or story that holds a vrenn).
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Cmd is the word already cut off and upper-cased. True when it is a grab
// word that applied (Grabbed_Vrenn set, possibly to nil, its argument cut
// from Event); false with nothing changed otherwise.
//
// The ids of GRABFACTION, GRABSCENE, GRABLOCAL and GRABTEAM name 16-bit
// fields: a value outside -32768..32767 grabs nothing (nil) rather than
// being cut to some other id.
bool Attempt_Vrenn_Grab(const std::string& Cmd, std::string& Event, GameBoardPtr GB, VrennPtr Source);

VrennPtr VG_LocatePC(GameBoardPtr GB);
VrennPtr VG_LocateNPC(int32_t CID, GameBoardPtr GB, VrennPtr Source);
VrennPtr VG_LocateItem(int32_t NID, GameBoardPtr GB, VrennPtr Source);
VrennPtr VG_LocateFaction(int32_t FID, GameBoardPtr GB, VrennPtr Scene);
VrennPtr VG_LocateAdventure(GameBoardPtr GB, VrennPtr Source);
VrennPtr PlotMaster(VrennPtr Part);
VrennPtr StoryMaster(VrennPtr Part);
