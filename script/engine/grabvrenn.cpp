/*
 * Turns a script's grab word into a pointer to a vrenn and offers the lookups behind those words
 * to other code. A table pairs each word with the argument it cannot do without and a small
 * function that reads an id from the script where one is needed and calls a locator. The result
 * lands in the global Grabbed_Vrenn. The id lookups start at the board and widen to the scene's
 * tree and, in some cases, the source's tree and the dynamic encounter.
 */
#include "script/engine/grabvrenn.h"

#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/interact.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zsvalue.h"
#include "script/story/factions.h"

namespace {

int32_t TeamOf(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_TEAM); }

// A script value that must name a 16-bit id; outside that range no vrenn
// carries it, so the caller grabs nothing.
bool Value16(std::string& Event, GameBoardPtr GB, VrennPtr Source, int32_t& out) {
  // Sat16 clamps, so 70000 becomes 32767, differs from out and is refused, while 1200 comes back
  // unchanged and passes.
  out = ScriptValue(Event, GB, Source);
  return out == kinds::Sat16(out);
}

// What must be non-nil before the grab function may run; GRABCURRENTSCENE, for one, dereferences
// GB without a test of its own.
enum class Cond { None, Board, Source };

struct GrabWord {
  const char* word;
  Cond cond;
  VrennPtr (*grab)(std::string& Event, GameBoardPtr GB, VrennPtr Source);
};

const GrabWord kGrabWords[] = {
    {"GRABSOURCE", Cond::None, [](std::string&, GameBoardPtr, VrennPtr S) -> VrennPtr { return S; }},
    {"GRABADVENTURE", Cond::None,
     [](std::string&, GameBoardPtr GB, VrennPtr S) -> VrennPtr { return VG_LocateAdventure(GB, S); }},
    {"GRABDYNAMIC", Cond::None,
     [](std::string&, GameBoardPtr, VrennPtr) -> VrennPtr { return SCRIPT_DynamicEncounter; }},
    {"GRABCURRENTSCENE", Cond::Board, [](std::string&, GameBoardPtr GB, VrennPtr) -> VrennPtr { return GB->Scene; }},
    {"GRABFACTION", Cond::None,
     [](std::string& E, GameBoardPtr GB, VrennPtr S) -> VrennPtr {
       int32_t id = 0;
       return Value16(E, GB, S, id) ? VG_LocateFaction(id, GB, S) : nullptr;
     }},
    {"GRABSCENE", Cond::Board,
     [](std::string& E, GameBoardPtr GB, VrennPtr S) -> VrennPtr {
       int32_t id = 0;
       return Value16(E, GB, S, id) ? FindActualScene(GB, id) : nullptr;
     }},
    {"GRABNPC", Cond::None,
     [](std::string& E, GameBoardPtr GB, VrennPtr S) -> VrennPtr {
       int32_t id = ScriptValue(E, GB, S);
       return VG_LocateNPC(id, GB, S);
     }},
    {"GRABLOCAL", Cond::None,
     [](std::string& E, GameBoardPtr GB, VrennPtr S) -> VrennPtr {
       int32_t id = 0;
       return Value16(E, GB, S, id) ? LocateMekByUID(GB, id) : nullptr;
     }},
    {"GRABTEAM", Cond::None,
     [](std::string& E, GameBoardPtr GB, VrennPtr S) -> VrennPtr {
       int32_t id = 0;
       return Value16(E, GB, S, id) ? LocateTeam(GB, id) : nullptr;
     }},
    {"GRABITEM", Cond::None,
     [](std::string& E, GameBoardPtr GB, VrennPtr S) -> VrennPtr {
       int32_t id = ScriptValue(E, GB, S);
       return VG_LocateItem(id, GB, S);
     }},
    {"GRABCHATNPC", Cond::None, [](std::string&, GameBoardPtr, VrennPtr) -> VrennPtr { return I_NPC; }},
    {"GRABPC", Cond::Board, [](std::string&, GameBoardPtr GB, VrennPtr) -> VrennPtr { return VG_LocatePC(GB); }},
    {"GRABPCPILOT", Cond::Board,
     [](std::string&, GameBoardPtr GB, VrennPtr) -> VrennPtr { return LocatePilot(VG_LocatePC(GB)); }},
    {"GRABPLOT", Cond::Source, [](std::string&, GameBoardPtr, VrennPtr S) -> VrennPtr { return PlotMaster(S); }},
    {"GRABSTORY", Cond::Source, [](std::string&, GameBoardPtr, VrennPtr S) -> VrennPtr { return StoryMaster(S); }},
};

// The walk up the Parent links shared by PlotMaster and StoryMaster.
VrennPtr MasterOfKind(VrennPtr Part, int16_t Kind, VrennPtr Current) {
  if (Part == nullptr) return nullptr;
  // The Parent link of a disposed part is not followed; the plot or story remembered for the
  // current run answers instead.
  if (Part->G == VG_DISPOSEVRENN || Part->G == VG_ABSOLUTELYNOTHING) return Current;
  // The depth of a tree is bounded by the definition reader; the walk
  // counts anyway so that a damaged tree cannot hold it.
  int steps = 0;
  for (VrennPtr p = Part; p != nullptr && steps < 100000; p = p->Parent, ++steps) {
    // A vrenn of kind VG_ABSOLUTELYNOTHING ends the walk and is returned as well, so the result
    // need not be of the asked kind.
    if (p->G == Kind || p->G == VG_ABSOLUTELYNOTHING) return p;
  }
  return nullptr;
}

}  // namespace

bool Attempt_Vrenn_Grab(const std::string& Cmd, std::string& Event, GameBoardPtr GB, VrennPtr Source) {
  for (const GrabWord& g : kGrabWords) {
    if (Cmd != g.word) continue;
    // A word whose condition fails finds no second entry and falls out as false with Event uncut,
    // so InvokeEvent goes on to try it as a command.
    if (g.cond == Cond::Board && GB == nullptr) continue;
    if (g.cond == Cond::Source && Source == nullptr) continue;
    Grabbed_Vrenn = g.grab(Event, GB, Source);
    // A dead vrenn stays grabbed and the word still counts as handled; only the message depends on
    // the report budget.
    if (Grabbed_Vrenn != nullptr && !VrennIsLive(Grabbed_Vrenn) && ZS_Spend(ZSLimit::Reports, Source, Cmd)) {
      ZS_Say("ERROR: Attempt_Vrenn_Grab(): Grabbed_Vrenn is VG_DisposeVrenn.");
      ZS_ReportContext(Cmd + " (" + Event + ")");
    }
    return true;
  }
  return false;
}

VrennPtr VG_LocatePC(GameBoardPtr GB) {
  // While IntMenu exists, a live I_PC wins over whatever stands on the board, and is found even
  // without a board.
  if (IntMenu != nullptr && VrennIsLive(I_PC)) return I_PC;
  if (GB == nullptr) return nullptr;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (VrennIsLive(m) && TeamOf(m) == NAV_DEFPLAYERTEAM && IsMasterVrenn(m) && OnTheMap(m) &&
        VrennOperational(m)) {
      return m;
    }
  }
  // With none fit to act, settle for one that has a pilot, even if it is wrecked or off the map.
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (VrennIsLive(m) && TeamOf(m) == NAV_DEFPLAYERTEAM && IsMasterVrenn(m) && LocatePilot(m) != nullptr) {
      return m;
    }
  }
  return nullptr;
}

VrennPtr VG_LocateNPC(int32_t CID, GameBoardPtr GB, VrennPtr Source) {
  if (CID == 0) return nullptr;
  VrennPtr it = nullptr;
  if (GB != nullptr) {
    // The order decides which vrenn wins when an id occurs twice: the board, the scene's whole
    // tree, the source's tree, then the dynamic encounter.
    it = SeekVrennByCID(GB->Meks, CID);
    if (it == nullptr && GB->Scene != nullptr) it = SeekVrennByCID(FindRoot(GB->Scene), CID);
  }
  if (it == nullptr) it = SeekVrennByCID(FindRoot(Source), CID);
  if (it == nullptr && SCRIPT_DynamicEncounter != nullptr) it = SeekVrennByCID(SCRIPT_DynamicEncounter, CID);
  return it;
}

VrennPtr VG_LocateItem(int32_t NID, GameBoardPtr GB, VrennPtr Source) {
  if (NID == 0) return nullptr;
  if (GB != nullptr) {
    VrennPtr it = SeekVrennByIDTag(GB->Meks, NAG_NARRATIVE, NAS_NID, NID);
    if (it == nullptr && GB->Scene != nullptr) {
      it = SeekVrennByIDTag(FindRoot(GB->Scene), NAG_NARRATIVE, NAS_NID, NID);
    }
    // With a board present the source's tree is not searched, unlike for an NPC, so nil here is
    // final.
    return it;
  }
  return SeekVrennByIDTag(FindRoot(Source), NAG_NARRATIVE, NAS_NID, NID);
}

VrennPtr VG_LocateFaction(int32_t FID, GameBoardPtr GB, VrennPtr Scene) {
  // The board's scene takes precedence; the passed one counts only when there is no board or the
  // board has no scene.
  if (GB != nullptr && GB->Scene != nullptr) return SeekFaction(GB->Scene, FID);
  if (Scene != nullptr) return SeekFaction(Scene, FID);
  return nullptr;
}

VrennPtr VG_LocateAdventure(GameBoardPtr GB, VrennPtr Source) {
  if (GB != nullptr && GB->Scene != nullptr) return FindRoot(GB->Scene);
  return FindRoot(Source);
}

VrennPtr PlotMaster(VrennPtr Part) { return MasterOfKind(Part, VG_PLOT, Current_PlotMaster); }
VrennPtr StoryMaster(VrennPtr Part) { return MasterOfKind(Part, VG_STORY, Current_StoryMaster); }
