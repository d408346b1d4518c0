// Triggers: the events of play queued on the board as texts ("Start",
// "5MIN", "NU2", "!TALK 12"), offered to the adventure's plots, factions and
// stories, then the adventure, then the current scene. A script stored
// under the trigger's label runs; one that runs BLOCK hides the trigger
// from everyone after it.
#pragma once

#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Passes over the queue one call makes at most. A script that queues its
// own trigger again gets one pass per call; what is still queued after the
// last pass waits for the next call, so play goes on.
inline constexpr int ZS_MAX_TRIGGER_PASSES = 32;

// The longest queue a call leaves behind: a script that floods the queue
// loses the newest entries beyond it (with one report), so the queue cannot
// grow without end over the calls.
inline constexpr int ZS_MAX_QUEUED_TRIGGERS = 4096;

// Handles the board's whole queue, triggers queued meanwhile included (up
// to ZS_MAX_TRIGGER_PASSES passes). All the scripts of one call share one
// run budget (zorvascript.h), each trigger handled costing a word as well:
// once it is spent, what is not yet handled stays queued, in order, for
// the next call. Without a scene the queue waits.
void HandleTriggers(GameBoardPtr GB);

// Offers T to the sibling list from Plot (factions, stories and the
// adventure pass it to their inventories first). True when a script ran.
bool CheckTriggerAlongPath(std::string& T, GameBoardPtr GB, VrennPtr Plot, bool CheckAll);

// Runs Source's script under the label T; true when it had one.
bool TriggerVrennScript(GameBoardPtr GB, VrennPtr Source, std::string& T);
