// Putting plots and stories into the world. A plot (VG_PLOT) or story
// (VG_STORY) read from a plot file describes up to eight elements in its
// attributes ELEMENT1..ELEMENT8 and keeps their bound ids in Stat[1..8]
// (0: not bound yet; non-zero in a fresh plot: predefined). Binding looks
// each element up or deploys it, then the plot's "Init_Start" script runs
// and its rumours get the elements' names. A plot advances by giving way
// to one of its sub-plots.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Binds Plot and leaves it in Slot's inventory (the adventure, a story, a
// faction); true when every element was bound. A failed plot is marked for
// disposal, with the prefabs it had deployed, and waits in Slot for the
// purge.
bool MatchPlotToAdventure(VrennPtr Slot, VrennPtr Plot, GameBoardPtr GB, bool Debug);
bool InsertPlot(VrennPtr Adventure, VrennPtr Plot, bool Debug, GameBoardPtr GB);
bool InsertStory(VrennPtr Slot, VrennPtr Story, GameBoardPtr GB);
// An arc plot at the adventure level.
bool InsertGlobalArc(VrennPtr Adventure, VrennPtr Arc, GameBoardPtr GB);
// An arc plot inside a story: its "G n" elements become the story's
// element n. Refused (and the arc freed) when it would take a character
// another plot holds.
bool InsertStoryArc(VrennPtr Story, VrennPtr Arc, GameBoardPtr GB);

// Replaces Plot by its sub-plot N, put into Adv's inventory; the old plot
// ends (kind VG_ABSOLUTELYNOTHING) whether or not there is one.
void AdvancePlot(GameBoardPtr GB, VrennPtr Adv, VrennPtr Plot, int32_t N);

void InitPlot(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB);
// Fills the names of Plot's elements into the RUMOR texts of RBase and of
// everything below it: a word "!n..." becomes the name of element n
// followed by the rest of the word.
void FormatRumorString(VrennPtr Adventure, VrennPtr Plot, VrennPtr RBase, GameBoardPtr GB);

// Plot files hold one plot or story; a file's first vrenn is the one used,
// the rest is freed (with a log line naming the file's pattern).
VrennPtr FirstOfLoaded(VrennPtr Loaded, const std::string& Pattern);

// Start-up: the element table registered with the pointer registry, and
// the team hooks of the script engine set.
void InitPlaywright();
void DonePlaywright();
