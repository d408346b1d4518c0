// The campaign navigator and the restore. A campaign is played scene after
// scene: the navigator hands each scene to the scene player, reads the next
// scene's number from the result and goes on until the player's character
// is dead, the scripts end the campaign, or the scene to go to does not
// exist; a dynamic encounter a script prepared is played as the next scene.
// "Load RPG Campaign" picks a save, reads it (compressed ones straight
// through zlib, never unpacked onto another file), loads the address book
// beside it and resumes play on the saved board.
#pragma once

#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

void Navigator(CampaignPtr Camp, VrennPtr Scene, VrennPtr& PCForces, bool RestoreMode = false);
// Removes and disposes every temporary scene (a scene in the adventure's
// inventory list).
void CampaignUpkeep(CampaignPtr Camp);
// True when no character of the list is both not destroyed and the
// player's own character (an empty list gives true).
bool NoLivingPlayers(VrennPtr PList);

// True for a save file name that is read through zlib: at least eleven
// characters ending in ".gz".
bool IsCompressedSaveName(const std::string& Leaf);
// Reads a save of SaveGame (the name as listed, without the directory):
// the campaign, or nil with Why saying what was wrong. Nothing is written.
CampaignPtr LoadCampaignSave(const std::string& Leaf, std::string* Why = nullptr);
// The address book of a save (the name as listed): "SaveGame\PHONE" and the
// name without its "RPG"; empty for a compressed save, which has none.
std::string AddressBookOfSave(const std::string& Leaf);

// The main-menu entry: the menu of saves, then RestoreCampaignFile.
void RestoreCampaign();
// Restores the save (the name as listed) and plays on; false, after a
// message, when it cannot be read (the game then goes back to the menu).
bool RestoreCampaignFile(const std::string& Leaf);
// What the restore writes back at the end of a restored campaign: the
// lancemates leave the list, the scene's and the campaign's marks are
// stripped from the rest, and the character file is written.
void WriteBackCharacter(VrennPtr& PCForces);
// The restore menu's redraw: it draws nothing.
void RCRedraw();
