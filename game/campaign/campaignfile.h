// The campaign file: everything needed to resume play inside a scene, as
// plain text, one item a line. All three programs write and read it the
// same way, so a save of one loads in the others:
//   the board clock, the board scale, the board's map record,
//   the tree number of the board's scene in the adventure,
//   the vrenns on the board (a save-text forest),
//   for each frozen map, in list order: "1", its name, its map record,
//   "-1",
//   the adventure tree (a save-text forest).
// The names of the files and when they are written: game/campaign/pcsave.h.
#pragma once

#include <string>

#include "core/base/textlines.h"
#include "rules/locale.h"

// Writes the campaign; false when the campaign has no board, when the
// board's scene is not a part of the adventure (such a save could not be
// resumed) or when a write failed (Why, when given, says which).
bool WriteCampaign(CampaignPtr Camp, TextOut& F, std::string* Why = nullptr);

// Reads a campaign strictly: the end of the input inside any part, a number
// that does not parse or is out of range, a bad map record or save text, a
// frozen-map list that does not end, a scene number that names no scene of
// the adventure, or anything after the adventure gives nil, with Why saying
// what and where (and an "ERROR: " log line), and nothing of it left
// allocated. The frozen maps come back in the order they were written, so
// writing what was read gives the same bytes.
CampaignPtr ReadCampaign(TextIn& F, std::string* Why = nullptr);

// The trace line of the debug configuration: the scene's tree number and
// how many vrenns the adventure holds (live ones, and all).
std::string CampaignTraceLine(CampaignPtr Camp);
