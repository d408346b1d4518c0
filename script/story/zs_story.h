// The plot and story commands of the script engine and the routines they
// share with the rest of the story unit.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// A story takes new plots from STORYLINE while it holds fewer than this,
// from BATCHLOADPLOT while it holds at most this many.
inline constexpr int16_t MAX_PLOTS_PER_STORY = 5;
// The most plots one BATCHLOADPLOT loads: enough to fill any adventure (its
// limit is at most 255) and a story, and no more, however large the count a
// script gives.
inline constexpr int32_t MAX_BATCH_PLOTS = 255 + MAX_PLOTS_PER_STORY + 1;

// The adventure at the root of the board's scene, when it is one.
VrennPtr ZS_BoardAdventure(GameBoardPtr GB);

// The plots (kind VG_PLOT) in Part's inventory list.
int16_t NumberOfPlots(VrennPtr Part);

// The story's plots run their CLEANUP scripts and then go on as plots of
// the adventure (marked for disposal when there is none).
void CleanupStoryPlots(GameBoardPtr GB, VrennPtr Story);

// Loads a story by the file pattern and inserts it at Source: a faction
// or a scene becomes its element 1 (the story then lives in the faction,
// or in the adventure); a story takes it in; anything else leaves it to
// the adventure. True when it was inserted.
bool ZS_StoryInsertion(GameBoardPtr GB, VrennPtr Source, const std::string& FName);
