// Plot and story commands: a plot moves to its next stage, a story ends or
// clears out its plots, new plots are loaded into a story or the
// adventure, and new stories start at factions or scenes.
#include "script/story/zs_story.h"

#include <vector>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/kindmath.h"
#include "rules/qmparser.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zscommands.h"
#include "script/engine/zstriggers.h"
#include "script/engine/zsvalue.h"
#include "script/story/playwright.h"

namespace {

// A plot or story file named by a script: the label's text on the source
// (empty without a source), checked to be a plain name of the Series
// directory.
std::string PatternOf(ScriptRun& R, const std::string& Label) {
  // An empty result stands for a missing text and for a refused name alike, so callers need just
  // one test and no refused name reaches a load.
  std::string p = ZS_GetString(R.Source, Label);
  if (!p.empty() && !ZS_CheckFileName(p, R.Cmd)) return "";
  return p;
}

VrennPtr LoadPlotFile(const std::string& Pattern) {
  if (Pattern.empty()) return nullptr;
  return FirstOfLoaded(LoadVrennPattern(Pattern, SERIES_DIRECTORY), Pattern);
}


bool IsStory(const Vrenn* v) { return VrennIsLive(v) && v->G == VG_STORY; }

void Branch(ScriptRun& R, bool ok) {
  if (ok) {
    IfSuccess(R.Event);
  } else {
    IfFailure(R.Event, R.Source);
  }
}

void ProcessAdvancePlot(ScriptRun& R) {
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  if (R.Source == nullptr) return;
  if (R.Source->G != VG_ABSOLUTELYNOTHING) {
    // The rest of this script still finds its plot and story after the
    // plot has given way.
    Current_PlotMaster = PlotMaster(R.Source);
    Current_StoryMaster = StoryMaster(R.Source);
  }
  VrennPtr plot = PlotMaster(R.Source);
  if (VrennIsLive(plot) && plot->G == VG_PLOT) AdvancePlot(R.GB, plot->Parent, plot, n);
}

// The order matters: the plots are moved out while the story is still a VG_STORY, and only then is
// it turned to nothing. The vrenn is not freed here, so Current_StoryMaster can go on pointing at
// it for the rest of the script.
void ProcessEndStory(ScriptRun& R) {
  VrennPtr story = StoryMaster(R.Source);
  if (!IsStory(story)) return;
  Current_StoryMaster = story;
  CleanupStoryPlots(R.GB, story);
  CheckAndNil_Pointer("", story, false);
  story->G = VG_ABSOLUTELYNOTHING;
  Require_GFCombatDisplay = true;
}

// The story itself lives on. Unlike ENDSTORY, which finds the story through StoryMaster, this acts
// only when the source is the story.
void ProcessPurgeStory(ScriptRun& R) {
  if (!IsStory(R.Source)) return;
  Current_StoryMaster = StoryMaster(R.Source);
  CleanupStoryPlots(R.GB, R.Source);
  Require_GFCombatDisplay = true;
}

void ProcessStoryLine(ScriptRun& R) {
  std::string label = ExtractWord(R.Event);
  VrennPtr adventure = ZS_BoardAdventure(R.GB);
  if (adventure == nullptr) return;
  if (IsStory(R.Source)) {
    // Checked before the file is loaded, so a full story fails with nothing to free. A count equal
    // to either limit already means full.
    int16_t held = NumberOfPlots(R.Source);
    if (held >= MAX_PLOTS_PER_STORY || held >= Max_Plots_Per_Adventure) {
      IfFailure(R.Event, R.Source);
      return;
    }
  }
  VrennPtr plot = LoadPlotFile(PatternOf(R, label));
  if (plot == nullptr) {
    IfFailure(R.Event, R.Source);
    return;
  }
  bool ok = IsStory(R.Source) ? InsertStoryArc(R.Source, plot, R.GB) : InsertGlobalArc(adventure, plot, R.GB);
  Branch(R, ok);
}

void ProcessBatchLoadPlot(ScriptRun& R) {
  VrennPtr adventure = ZS_BoardAdventure(R.GB);
  if (adventure == nullptr || R.Source == nullptr) return;
  std::string label = ExtractWord(R.Event);
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  const bool at_start = EqualsNoCase(R.Trigger, "Start");
  // The setting picks which trigger does the work: with Load_Plots_At_Start on, "Start" loads and
  // the other triggers do nothing; with it off, it is the other way round. The same command under
  // "Start" and one other trigger therefore loads in just one of them.
  if (Load_Plots_At_Start != at_start || n <= 0) return;
  if (n > MAX_BATCH_PLOTS) {
    ZS_Say("NOTICE: BATCHLOADPLOT " + BStr(n) + " loads " + BStr(MAX_BATCH_PLOTS) + " plots only.");
    n = MAX_BATCH_PLOTS;
  }
  std::string pattern = PatternOf(R, label);
  if (pattern.empty()) return;
  for (int32_t i = 0; i < n; ++i) {
    VrennPtr plot = LoadPlotFile(pattern);
    if (plot == nullptr) continue;
    // A plot the story no longer takes by its count goes to the adventure instead. When that is
    // over its limit too, the plot has no owner and is freed, and the loop ends because later
    // rounds would fare no better.
    if (IsStory(R.Source) && NumberOfPlots(R.Source) <= MAX_PLOTS_PER_STORY) {
      InsertStoryArc(R.Source, plot, R.GB);
    } else if (NumberOfPlots(adventure) > Max_Plots_Per_Adventure) {
      DisposeVrenn(plot);
      break;
    } else {
      InsertGlobalArc(adventure, plot, R.GB);
    }
  }
}

void ProcessXRanPlot(ScriptRun& R) {
  if (!IsStory(R.Source)) {
    IfFailure(R.Event, R.Source);
    return;
  }
  std::string pattern = PatternOf(R, ExtractWord(R.Event));
  VrennPtr story = R.Source;
  VrennPtr plot = nullptr;
  if (!pattern.empty()) {
    int32_t enemy = NAttValue(story->NA, NAG_NARRATIVE, NAS_XRENEMY);
    int32_t mystery = NAttValue(story->NA, NAG_NARRATIVE, NAS_XRMYSTERY);
    int32_t bad = NAttValue(story->NA, NAG_NARRATIVE, NAS_XRBADTHING);
    plot = FirstOfLoaded(LoadXRanPlot(pattern, SERIES_DIRECTORY, enemy, mystery, bad), pattern);
  }
  // The plot is null for a missing pattern as well as for a failed load, so one test covers both
  // and keeps InsertStoryArc from being called without a plot.
  Branch(R, plot != nullptr && InsertStoryArc(story, plot, R.GB));
}

void ProcessStartStory(ScriptRun& R) {
  std::string pattern = PatternOf(R, ExtractWord(R.Event));
  Branch(R, !pattern.empty() && ZS_StoryInsertion(R.GB, R.Source, pattern));
}

void ProcessGlobalStoryPattern(ScriptRun& R) {
  // The script gives the label of the criteria first and that of the file pattern second, so these
  // two reads cannot be swapped.
  std::string criteria = ZS_GetString(R.Source, ExtractWord(R.Event));
  std::string pattern = PatternOf(R, ExtractWord(R.Event));
  if (pattern.empty()) return;
  std::vector<std::string> files;
  SAttPtr names = CreateFileList(SERIES_DIRECTORY + pattern);
  for (SAttPtr s = names; s != nullptr; s = s->Next)
    if (SAttIsLive(s)) files.push_back(s->Info);
  DisposeSAtt(names);
  std::vector<int16_t> scenes;
  VrennPtr adventure = VG_LocateAdventure(R.GB, R.Source);
  if (VrennIsLive(adventure)) {
    // Takes only scenes directly under the adventure, not those nested in other scenes. Their
    // numbers are kept instead of pointers, and each scene is looked up again before a try.
    for (VrennPtr s = adventure->SubCom; s != nullptr; s = s->Next)
      if (VrennIsLive(s) && s->G == VG_SCENE && PartMatchesCriteria(SAttValue(s->SA, "TYPE"), criteria))
        scenes.push_back(s->S);
  }
  // Each file is tried once, at random scenes until one takes it; a scene
  // that took a story is not offered again.
  while (!scenes.empty() && !files.empty()) {
    // Say there are files A and B and scenes 4, 7 and 9: if A is refused at 4 and taken at 7, B
    // chooses between 4 and 9. Each round removes one file, placed or not, so the loop must end.
    int32_t f = Random(static_cast<int32_t>(files.size()));
    std::string file = files[static_cast<std::size_t>(f)];
    // A copy, since a scene that refuses this file may still suit the next one: refusals are
    // struck from the copy, a success from scenes.
    std::vector<int16_t> candidates = scenes;
    while (!candidates.empty()) {
      int32_t c = Random(static_cast<int32_t>(candidates.size()));
      int16_t id = candidates[static_cast<std::size_t>(c)];
      VrennPtr scene = FindActualScene(R.GB, id);
      if (ZS_StoryInsertion(R.GB, scene, file)) {
        for (std::size_t i = 0; i < scenes.size(); ++i) {
          if (scenes[i] != id) continue;
          scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
        candidates.clear();
      } else {
        candidates.erase(candidates.begin() + c);
      }
    }
    files.erase(files.begin() + f);
  }
}

}  // namespace

// Also refuses a board whose scene hangs outside an adventure, so handlers can take a non-null
// result as a live VG_ADVENTURE root.
VrennPtr ZS_BoardAdventure(GameBoardPtr GB) {
  if (GB == nullptr || GB->Scene == nullptr) return nullptr;
  VrennPtr root = FindRoot(GB->Scene);
  return VrennIsLive(root) && root->G == VG_ADVENTURE ? root : nullptr;
}

int16_t NumberOfPlots(VrennPtr Part) {
  if (Part == nullptr) return 0;
  kinds::i64 n = 0;
  for (VrennPtr p = Part->InvCom; p != nullptr; p = p->Next)
    if (p->G == VG_PLOT) ++n;
  return kinds::Sat16(n);
}

void CleanupStoryPlots(GameBoardPtr GB, VrennPtr Story) {
  if (!VrennIsLive(Story)) return;
  // The trigger runs while the plots still hang in the story, before they are moved or marked.
  std::string t = "CLEANUP";
  CheckTriggerAlongPath(t, GB, Story->InvCom, false);
  VrennPtr adventure = VG_LocateAdventure(GB, Story);
  // The plots go on in the adventure; a story that is itself the root (or
  // lies outside any adventure) has nowhere to send them.
  const bool keep = VrennIsLive(adventure) && adventure->G == VG_ADVENTURE && adventure != Story;
  // Collected first and moved afterwards: inserting a plot into the adventure changes its Next,
  // and a walk along the story's list would wander off into the adventure's. Collecting after the
  // trigger also takes in what its scripts changed.
  std::vector<VrennPtr> plots;
  for (VrennPtr p = Story->InvCom; p != nullptr; p = p->Next)
    if (p->G == VG_PLOT) plots.push_back(p);
  for (VrennPtr p : plots) {
    if (keep) {
      DelinkVrenn(Story->InvCom, p);
      InsertInvCom(adventure, p);
    } else {
      CheckAndNil_Pointer("", p, false);
      Mark_VG_DisposeVrenn(p);
    }
  }
}

// Stat[1] gets the number of the story's first element and ELEMENT1 its kind, F for a faction or S
// for a scene; other sources set neither. Under a faction or a story the new story hangs on the
// source itself, otherwise on the adventure.
bool ZS_StoryInsertion(GameBoardPtr GB, VrennPtr Source, const std::string& FName) {
  VrennPtr story = LoadPlotFile(FName);
  if (story == nullptr) return false;
  VrennPtr target = nullptr;
  if (VrennIsLive(Source) && Source->G == VG_FACTION) {
    story->Stat[1] = Source->S;
    SetSAtt(story->SA, "ELEMENT1 <F>");
    target = Source;
  } else if (VrennIsLive(Source) && Source->G == VG_SCENE) {
    story->Stat[1] = Source->S;
    SetSAtt(story->SA, "ELEMENT1 <S>");
    target = VG_LocateAdventure(GB, Source);
  } else if (IsStory(Source)) {
    target = Source;
  } else {
    target = VG_LocateAdventure(GB, Source);
  }
  // Nothing has taken the loaded story yet, so it has to be freed here.
  if (!VrennIsLive(target)) {
    DisposeVrenn(story);
    return false;
  }
  return InsertStory(target, story, GB);
}

// The handlers sit in the unnamed namespace, so code outside reaches them only through the words
// registered here.
void RegisterStoryCommands() {
  RegisterScriptCommand("ADVANCEPLOT", &ProcessAdvancePlot);
  RegisterScriptCommand("ENDSTORY", &ProcessEndStory);
  RegisterScriptCommand("PURGESTORY", &ProcessPurgeStory);
  RegisterScriptCommand("STORYLINE", &ProcessStoryLine);
  RegisterScriptCommand("BATCHLOADPLOT", &ProcessBatchLoadPlot);
  RegisterScriptCommand("XRANPLOT", &ProcessXRanPlot);
  RegisterScriptCommand("STARTSTORY", &ProcessStartStory);
  RegisterScriptCommand("GLOBALSTORYPATTERN", &ProcessGlobalStoryPattern);
}
