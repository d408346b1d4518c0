/*
 * Puts plots, stories and arcs into the adventure and moves a plot on to its next stage. The
 * insert functions end in MatchPlotToAdventure, which links the plot in, binds its elements one by
 * one and, if all are bound, fills in its rumours and offers it the Init_Start trigger. If one
 * cannot be bound, the plot is marked for disposal. AdvancePlot takes a shorter way: the next
 * stage inherits the bindings, so no search is made. Fast_Seek_Element is shared state that holds
 * the vrenns of the latest plot matched.
 */
#include "script/story/playwright.h"

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zshooks.h"
#include "script/engine/zstriggers.h"
#include "script/story/factions.h"
#include "script/story/plotelements.h"
#include "script/story/plotsearch.h"
#include "script/story/teams.h"

namespace {

std::string ElementKey(int32_t N) { return "ELEMENT" + std::to_string(N); }

// A plot named DEBUG prints its trace even when the caller did not ask for one.
bool IsDebugPlot(VrennPtr Plot, bool Debug) { return Debug || VrennName(Plot) == "DEBUG"; }

void OfferInitStart(VrennPtr Plot, GameBoardPtr GB) {
  std::string t = "Init_Start";
  CheckTriggerAlongPath(t, GB, Plot, false);
}

// Plot files are written by hand; the first letter of an element's
// description names its kind.
char FirstLetter(const std::string& D) {
  std::string d = D;
  DeleteWhiteSpace(d);
  return d.empty() ? '\0' : static_cast<char>(UpCase(static_cast<unsigned char>(d[0])));
}

}  // namespace

VrennPtr FirstOfLoaded(VrennPtr Loaded, const std::string& Pattern) {
  if (Loaded == nullptr || Loaded->Next == nullptr) return Loaded;
  // The message counts the extra vrenns, so it has to be built before they are disposed of.
  ErrorMessage_Fork("WARNING: \"" + Pattern + "\": a plot file holds one plot or story; the " +
                    BStr(NumSiblingVrenns(Loaded->Next)) + " vrenns after \"" + VrennName(Loaded) +
                    "\" are left out.");
  DisposeVrenn(Loaded->Next);
  return Loaded;
}

bool MatchPlotToAdventure(VrennPtr Slot, VrennPtr Plot, GameBoardPtr GB, bool Debug) {
  // On this early return the plot has not been linked in and remains the caller's. Past this point
  // it belongs to the slot, whatever the result.
  if (!VrennIsLive(Slot) || !VrennIsLive(Plot)) return false;
  InsertInvCom(Slot, Plot);
  VrennPtr adventure = FindRoot(Slot);
  if (!VrennIsLive(adventure)) return false;
  const bool debug = IsDebugPlot(Plot, Debug);
  // Entries left by the plot matched before must not pass for elements of this one.
  ClearFastSeekElements();
  bool ok = true;
  for (int n = 1; n <= NumVrennStats; ++n) {
    // After the first failure no more elements are searched, but the loop runs on so that the
    // debug trace shows all the slots.
    if (ok) {
      bool found = false;
      // A 0 means the element is still open and has to be searched for. A value other than 0 was
      // bound beforehand, and then that very vrenn must exist or the plot is refused.
      if (Plot->Stat[n] == 0) {
        found = FindElement(adventure, Plot, n, GB, Debug);
      } else {
        Fast_Seek_Element[n] = SeekPlotElement(adventure, Plot, n, GB);
        found = Fast_Seek_Element[n] != nullptr;
        if (debug) {
          if (found) {
            ZS_Say("PLOT ELEMENT " + BStr(n) + ": " + ElementName(adventure, Plot, n, GB));
          } else {
            ZS_Say("PLOT ERROR: " + VrennName(Plot) + BStr(n) + " Predefined Element " + BStr(Plot->Stat[n]) +
                      " Not Found!");
          }
        }
      }
      ok = found;
    }
    if (debug) ZS_Say(BStr(n) + "=> " + BStr(Plot->Stat[n]));
  }
  if (ok) {
    // Rumours are filled in before the trigger is offered, so the plot's scripts start with
    // finished text.
    InitPlot(adventure, Plot, GB);
    OfferInitStart(Plot, GB);
    return true;
  }
  for (int n = 1; n <= NumVrennStats; ++n) {
    // Elements described as PREFAB go down with the failed plot. They must be marked before it,
    // because SeekPlotElement returns nil for a plot that is itself marked.
    if (!kinds::ContainsNoCase(SAttValue(Plot->SA, ElementKey(n)), "PREFAB")) continue;
    VrennPtr e = SeekPlotElement(adventure, Plot, n, GB);
    if (e != nullptr) Mark_VG_DisposeVrenn(e);
  }
  // The plot is only marked and stays linked in the slot, so the caller must not dispose of it
  // again.
  Mark_VG_DisposeVrenn(Plot);
  return false;
}

bool InsertPlot(VrennPtr Adventure, VrennPtr Plot, bool Debug, GameBoardPtr GB) {
  return MatchPlotToAdventure(Adventure, Plot, GB, Debug);
}

bool InsertStory(VrennPtr Slot, VrennPtr Story, GameBoardPtr GB) {
  return MatchPlotToAdventure(Slot, Story, GB, false);
}

bool InsertGlobalArc(VrennPtr Adventure, VrennPtr Arc, GameBoardPtr GB) {
  if (!VrennIsLive(Arc)) return false;
  // No pass over the arc's predefined characters here: a character another
  // plot already holds is not taken from it. Ending that plot would drop,
  // unseen, a quest the player may be in the middle of; the arc shares the
  // character instead, as a story's plots do.
  return MatchPlotToAdventure(Adventure, Arc, GB, false);
}

// Takes over the arc whatever the outcome: before it is linked in, a refusal disposes of it at
// once; afterwards MatchPlotToAdventure deals with it. The caller must not use the arc after a
// false result.
bool InsertStoryArc(VrennPtr Story, VrennPtr Arc, GameBoardPtr GB) {
  if (!VrennIsLive(Story) || !VrennIsLive(Arc)) {
    DisposeVrenn(Arc);
    return false;
  }
  bool ok = true;
  for (int n = 1; n <= NumVrennStats; ++n) {
    std::string d = SAttValue(Arc->SA, ElementKey(n));
    if (FirstLetter(d) == 'G') {
      std::string rest = d;
      // Dropping the first word leaves the number of the story's element. For "G 3", with the
      // story's third element described as C and bound to 57, the arc's element becomes "<C>" with
      // Stat 57.
      ExtractWord(rest);
      int32_t sn = ExtractValue(rest);
      if (sn < 1 || sn > NumVrennStats) {
        ErrorMessage_Fork("ERROR: InsertStoryArc(): \"" + VrennName(Arc) + "\" element " + BStr(n) + " <" + d +
                          "> names no story element.");
        ok = false;
        break;
      }
      // From here d is the story's description, so the character test below sees the inherited
      // kind and not the G.
      d = SAttValue(Story->SA, ElementKey(sn));
      char k = FirstLetter(d);
      if (k == '\0') {
        SetSAtt(Arc->SA, ElementKey(n) + " <>");
      } else {
        SetSAtt(Arc->SA, ElementKey(n) + " <" + std::string(1, k) + ">");
      }
      Arc->Stat[n] = Story->Stat[sn];
    }
    if (Arc->Stat[n] != 0 && FirstLetter(d) == 'C') {
      // The arc's own slot is cleared during the search, so that only
      // another plot holding the character can refuse it.
      int16_t keep = Arc->Stat[n];
      Arc->Stat[n] = 0;
      // The search starts at the root, so plots inside other stories and factions count too.
      if (FindPersonaPlot(FindRoot(Story), keep) != nullptr) ok = false;
      Arc->Stat[n] = keep;
    }
    if (!ok) break;
  }
  if (!ok) {
    DisposeVrenn(Arc);
    return false;
  }
  return MatchPlotToAdventure(Story, Arc, GB, false);
}

void AdvancePlot(GameBoardPtr GB, VrennPtr Adv, VrennPtr Plot, int32_t N) {
  if (!VrennIsLive(Plot)) return;
  VrennPtr sub = nullptr;
  for (VrennPtr p = Plot->SubCom; p != nullptr; p = p->Next) {
    // If several stages carry the number N, the last one is taken.
    if (VrennIsLive(p) && p->G == VG_PLOT && p->S == N) sub = p;
  }
  if (sub != nullptr && VrennIsLive(Adv)) {
    sub->V = Plot->V;
    for (int i = 1; i <= NumVrennStats; ++i) {
      sub->Stat[i] = Plot->Stat[i];
      std::string d = SAttValue(Plot->SA, ElementKey(i));
      // The ids mean nothing without their descriptions, so both are copied. This overwrites
      // whatever elements the next stage had of its own.
      SetSAtt(sub->SA, ElementKey(i) + " <" + d + ">");
    }
    // The new stage has to leave the old plot first, since it can hang in only one list and the
    // old plot is about to end.
    DelinkVrenn(Plot->SubCom, sub);
    InsertInvCom(Adv, sub);
    InitPlot(FindRoot(Adv), sub, GB);
    OfferInitStart(sub, GB);
  }
  // Reached with or without a next stage, so an N that matches nothing simply ends the plot. It
  // stays linked in the tree, but no search for plots will take it any more.
  Plot->G = VG_ABSOLUTELYNOTHING;
  CheckAndNil_Pointer("AdvancePlot()", Plot, false);
}

// The plot is its own rumour base, so its rumour and those of everything beneath it are filled in.
void InitPlot(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB) { FormatRumorString(Adventure, Plot, Plot, GB); }

namespace {

std::string FillRumor(VrennPtr Adventure, VrennPtr Plot, const std::string& M, GameBoardPtr GB) {
  std::string rest = M;
  std::string out;
  while (true) {
    bool blank = false;
    bool mb = false;
    std::string w = ExtractWord(rest, blank, mb);
    if (w.empty()) break;
    if (w.size() >= 2 && w[0] == '!' && w[1] >= '0' && w[1] <= '9') {
      // Only one digit is read, and the rest of the word is kept: with element 2 named Mara, "!2,"
      // becomes "Mara,", and "!12" is element 1's name followed by a 2.
      w = ElementName(Adventure, Plot, w[1] - '0', GB) + w.substr(2);
    }
    // The blank is put back only where the source had one; a leading one is removed at the end.
    out += blank ? " " + w : w;
  }
  DeleteWhiteSpace(out);
  return out;
}

void FormatRumorTree(VrennPtr Adventure, VrennPtr Plot, VrennPtr RBase, GameBoardPtr GB, int depth) {
  if (!VrennIsLive(RBase)) return;
  std::string m = SAttValue(RBase->SA, "RUMOR");
  if (!m.empty()) {
    std::string text = FillRumor(Adventure, Plot, m, GB);
    std::string line = "RUMOR <" + text + ">";
    std::string cut = CutAttributeLine(line);
    if (cut != line) {
      ErrorMessage_Fork("WARNING: FormatRumorString(): the rumour of \"" + VrennName(RBase) + "\" in \"" +
                        VrennName(Plot) + "\" is cut to " + BStr(static_cast<int32_t>(SHORT_STRING_MAX)) +
                        " bytes.");
    }
    // The finished text replaces the pattern. Stages nested in a plot are therefore filled with
    // the parent's elements when the parent is set up, and a later pass finds those marks already
    // replaced.
    SetSAtt(RBase->SA, cut);
  }
  // Trees read from files are bounded in depth; the count is a guard
  // against a damaged one.
  if (depth > 200) return;
  // Siblings are walked only below RBase. Its own neighbours are left alone, as they may be other
  // plots with other elements.
  for (VrennPtr p = RBase->SubCom; p != nullptr; p = p->Next) FormatRumorTree(Adventure, Plot, p, GB, depth + 1);
  for (VrennPtr p = RBase->InvCom; p != nullptr; p = p->Next) FormatRumorTree(Adventure, Plot, p, GB, depth + 1);
}

}  // namespace

void FormatRumorString(VrennPtr Adventure, VrennPtr Plot, VrennPtr RBase, GameBoardPtr GB) {
  FormatRumorTree(Adventure, Plot, RBase, GB, 0);
}

// ---------------------------------------------------------------------------
// Start-up.

void InitPlaywright() {
  UnitStartLine("playwright.pp");
  for (int i = 1; i <= NumVrennStats; ++i) {
    Fast_Seek_Element[i] = nullptr;
    Attach_SmartPointer("Fast_Seek_Element[" + std::to_string(i) + "]: VrennPtr", &Fast_Seek_Element[i]);
  }
  ScriptHooks h;
  // The script engine reaches these routines through pointers, so they have to be set before a
  // script that needs them runs.
  h.ChooseTeam = &ChooseTeam;
  h.TeamDescription = &TeamDescription;
  h.InsertNPCIntoDynamicScene = &InsertNPCIntoDynamicScene;
  SetScriptHooks(h);
}

void DonePlaywright() {
  UnitDoneLine("playwright.pp");
  // Leaves no pointer to a vrenn of the last matched plot behind.
  ClearFastSeekElements();
}
