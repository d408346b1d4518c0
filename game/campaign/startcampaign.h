// Two main-menu entries: "Start RPG Campaign" picks the player's character
// (a character file, or the creator) and an adventure ("Series\ADV_*.txt")
// and hands both to the navigator; "View Design Files" pages through the
// descriptions of every design in "Design\".
#pragma once

#include <string>

#include "core/model/vrenns.h"

void StartRPGCampaign();
// Plays a new campaign with the character list PC (taken over). CharFile,
// when given, is the character file PC was read from: it is removed once
// the adventure has loaded and the campaign's first save is safely
// written, and kept when no save was ever made.
void EnterCampaign(VrennPtr PC, const std::string& CharFile = "");

void DesignDirBrowser();
// A design file of several designs: a menu of them, each shown on choice.
void BrowseDesignFile(VrennPtr List);
// A design's description, and a mecha's technical description.
void ViewMechaDesign(VrennPtr Item);
