// Small helpers the command families share: the live grab, the checks that
// keep what scripts store well-formed, and the single file name a script
// may hand to a command.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Grabbed_Vrenn when it is live; nil otherwise.
VrennPtr ZS_LiveGrab();

// The team a vrenn stands on (its team NAtt).
inline int32_t ZS_TeamOf(const Vrenn* v) { return NAttValue(v->NA, NAG_LOCATION, NAS_TEAM); }

// Scenes, plots, factions, stories, teams and the adventure: script
// commands never delete, move or give them.
inline bool ZS_IsAbstract(const Vrenn* v) { return v != nullptr && v->G < 0; }

// A key and a value that make one attribute line: the key a non-empty word,
// neither holding "<" or ">" (either would end the line's value early).
bool ZS_AttributePartsOK(const std::string& Key, const std::string& Value);

// A name a script gives a command to read a file by: one path component
// (wildcards allowed), nothing that leaves the directory it is joined to.
// False, with a console line naming the command, otherwise.
bool ZS_CheckFileName(const std::string& Name, const std::string& Cmd);

// A 32-bit script value that must fit a 16-bit field; false (and the value
// left alone) when it does not.
bool ZS_Fits16(int32_t v);

// The text of a label argument: the label's text on the source, or, with
// no source at all, the word itself.
std::string ZS_LabelText(VrennPtr Source, const std::string& Word);

// The square of a vrenn standing on the board redrawn, unless a
// conversation covers the map.
void ZS_RedrawSquare(GameBoardPtr GB, int X, int Y);

// The words a scene is matched by: its TYPE, " SCALE" and its V; empty for
// anything that is not a live scene.
std::string SceneDesc(VrennPtr Scene);

// The longest run of the clock one TIME command makes: a game day. The
// clock goes second by second with all its events, so a script asking for
// months would hold the game for hours of real time.
inline constexpr int32_t ZS_MAX_TIME = 86400;

// The experience each member of the player's side gets of XP shared among
// Count active members, the best leadership rank among them being
// Leadership: each two ranks (rounded up) take one member out of the
// divisor, and nobody gets less than 1.
int32_t ZS_SharedExperience(int32_t XP, int32_t Count, int32_t Leadership);

// Where VICTORY writes its report: in SaveGame, under the PC's name made
// file-safe, with a prefix no game file uses.
std::string ZS_VictoryFileName(const std::string& PCName);
