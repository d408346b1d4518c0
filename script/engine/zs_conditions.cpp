// Condition commands: each evaluates its arguments, then goes on (skipping
// an ELSE and its label) or takes the failure branch. A missing grab, board,
// source, adventure or faction makes the test fail; nothing here has an
// error path of its own.
#include "core/base/texutil.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zscommands.h"
#include "script/engine/zshooks.h"
#include "script/engine/zsmenus.h"
#include "script/engine/zsmessage.h"
#include "script/engine/zstriggers.h"
#include "script/engine/zsvalue.h"
#include "script/story/factions.h"

// Describes a scene as text that criteria can be matched against: TYPE "TOWN" with V 2 gives "TOWN
// SCALE2". Anything that is not a live scene gives an empty string.
std::string SceneDesc(VrennPtr Scene) {
  if (!VrennIsLive(Scene) || Scene->G != VG_SCENE) return "";
  return SAttValue(Scene->SA, "TYPE") + " SCALE" + BStr(Scene->V);
}

namespace {

// The last step of each test, called once. Both outcomes work on what is left of R.Event, so the
// arguments of the command have to be taken out first; one still in place would be taken for the
// command to run.
void Branch(ScriptRun& R, bool ok) {
  if (ok) {
    IfSuccess(R.Event);
  } else {
    IfFailure(R.Event, R.Source);
  }
}

// Gives null both when nothing is grabbed and when the grabbed vrenn is marked, so the tests below
// need only compare with null.
VrennPtr Grab() {
  VrennPtr g = Grabbed_Vrenn;
  return VrennIsLive(g) ? g : nullptr;
}

// The two values in the order they stand in the script.
struct Pair {
  int32_t a, b;
};
// Each call takes its value from the front of the script. Swapping the two lines would leave IF=
// and IF# as they are but turn IFG round.
Pair TwoValues(ScriptRun& R) {
  int32_t a = ScriptValue(R.Event, R.GB, R.Source);
  int32_t b = ScriptValue(R.Event, R.GB, R.Source);
  return {a, b};
}

void ProcessIfEqual(ScriptRun& R) {
  Pair p = TwoValues(R);
  Branch(R, p.a == p.b);
}
void ProcessIfNotEqual(ScriptRun& R) {
  Pair p = TwoValues(R);
  Branch(R, p.a != p.b);
}
// Strictly greater: 5 against 5 fails, 6 against 5 succeeds.
void ProcessIfGreater(ScriptRun& R) {
  Pair p = TwoValues(R);
  Branch(R, p.a > p.b);
}

// The strictest test of the grabbed vrenn's condition: it has to stand on the map and be
// operational. IFGOK asks only that it is not destroyed, so a disabled or absent one passes there
// and fails here.
void ProcessIfGInPlay(ScriptRun& R) {
  VrennPtr g = Grab();
  Branch(R, g != nullptr && OnTheMap(g) && VrennOperational(g));
}

void ProcessIfGOK(ScriptRun& R) {
  VrennPtr g = Grab();
  Branch(R, g != nullptr && NotDestroyed(g));
}

void ProcessIfGSexy(ScriptRun& R) {
  VrennPtr pc = VG_LocatePC(R.GB);
  VrennPtr g = Grab();
  const ScriptHooks& h = GetScriptHooks();
  // The hook may be unset, and the test then fails. The order of the conditions matters: the
  // pointer is called only after it and both vrenns have been checked.
  Branch(R, VrennIsLive(pc) && g != nullptr && h.IsSexy != nullptr && h.IsSexy(pc, g));
}

void ProcessIfGArchEnemy(ScriptRun& R) {
  VrennPtr g = Grab();
  // Enmity is asked of the adventure and not of the player character, so without a live adventure
  // there is no one to ask and the test fails.
  VrennPtr adv = VG_LocateAdventure(R.GB, R.Source);
  Branch(R, g != nullptr && VrennIsLive(adv) && IsArchEnemy(adv, g));
}

void ProcessIfGArchAlly(ScriptRun& R) {
  VrennPtr g = Grab();
  VrennPtr adv = VG_LocateAdventure(R.GB, R.Source);
  Branch(R, g != nullptr && VrennIsLive(adv) && IsArchAlly(adv, g));
}

// Succeeds only for a faction that can be found and is still active; an inactive one counts the
// same as none.
void ProcessIfFaction(ScriptRun& R) {
  int32_t id = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr fac = VG_LocateFaction(id, R.GB, R.Source);
  Branch(R, VrennIsLive(fac) && !FactionIsInactive(fac));
}

void ProcessIfScene(ScriptRun& R) {
  std::string word = ExtractWord(R.Event);
  // With a source, the word is looked up through it to get the criteria; without one, the word
  // itself serves as the criteria.
  std::string crit = R.Source == nullptr ? word : ZS_GetString(R.Source, word);
  VrennPtr scene = R.GB == nullptr ? nullptr : R.GB->Scene;
  Branch(R, VrennIsLive(scene) && PartMatchesCriteria(SceneDesc(scene), crit));
}

// Narrative ids are compared whole: an id beyond 16 bits must not match
// the item whose id it would wrap to.
void ProcessIfKeyItem(ScriptRun& R) {
  int32_t nid = ScriptValue(R.Event, R.GB, R.Source);
  bool found = false;
  // Id 0 counts as no id and fails without a search.
  if (R.GB != nullptr && nid != 0) {
    for (VrennPtr m = R.GB->Meks; m != nullptr && !found; m = m->Next) {
      // Only units of the player's own team are searched; what a lancemate carries does not count.
      if (!VrennIsLive(m) || NAttValue(m->NA, NAG_LOCATION, NAS_TEAM) != NAV_DEFPLAYERTEAM) continue;
      // The unit itself is checked first, then its parts, then its inventory. The loop ends at the
      // first unit with a match.
      if (NAttValue(m->NA, NAG_NARRATIVE, NAS_NID) == nid ||
          SeekVrennByIDTag(m->SubCom, NAG_NARRATIVE, NAS_NID, nid) != nullptr ||
          SeekVrennByIDTag(m->InvCom, NAG_NARRATIVE, NAS_NID, nid) != nullptr)
        found = true;
    }
  }
  Branch(R, found);
}

// Succeeds when the live source has no story directly in its inventory list; a single one is
// enough to fail. Stories held deeper inside other items are not looked for.
void ProcessIfStoryless(ScriptRun& R) {
  bool ok = VrennIsLive(R.Source);
  if (ok)
    for (VrennPtr s = R.Source->InvCom; s != nullptr; s = s->Next)
      if (s->G == VG_STORY) ok = false;
  Branch(R, ok);
}

// Takes three message numbers: the question, the yes answer and the no answer. All three are read
// before a text is fetched, so the script stands at its branches when the menu opens.
void ProcessIfYesNo(ScriptRun& R) {
  int32_t d = ScriptValue(R.Event, R.GB, R.Source);
  int32_t y = ScriptValue(R.Event, R.GB, R.Source);
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  std::string desc = ZS_ChatFormat(GetTheMessage("msg", d, R.GB, R.Source), I_NPC);
  // The question is phrased for the conversation NPC, but both answers are phrased for I_PC, since
  // the player is the one who says them.
  std::string yes = ZS_ChatFormat(GetTheMessage("msg", y, R.GB, R.Source), I_PC);
  std::string no = ZS_ChatFormat(GetTheMessage("msg", n, R.GB, R.Source), I_PC);
  Branch(R, YesNoMenu(R.GB, desc, yes, no));
}

// Puts a question to the adventure's contents. The trigger is run at once and not queued, because
// the answer is needed for the branch below.
void ProcessIfNoObjections(ScriptRun& R) {
  std::string w = ExtractWord(R.Event);
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  std::string t = w + BStr(v);
  VrennPtr adv = VG_LocateAdventure(R.GB, R.Source);
  if (VrennIsLive(adv)) CheckTriggerAlongPath(t, R.GB, adv->InvCom, false);
  // A script that objects empties the text, so text that is left over means consent. It always
  // starts out with at least the digits of the value; with no live adventure nothing can empty it,
  // and the test succeeds.
  Branch(R, !t.empty());
}

}  // namespace

// The short words stand for comparisons: IF= for equal, IF# for not equal, IFG for greater. The
// other IFG... words test the grabbed vrenn.
void RegisterConditionCommands() {
  RegisterScriptCommand("IFGINPLAY", &ProcessIfGInPlay);
  RegisterScriptCommand("IFGOK", &ProcessIfGOK);
  RegisterScriptCommand("IFGSEXY", &ProcessIfGSexy);
  RegisterScriptCommand("IFGARCHENEMY", &ProcessIfGArchEnemy);
  RegisterScriptCommand("IFGARCHALLY", &ProcessIfGArchAlly);
  RegisterScriptCommand("IFFACTION", &ProcessIfFaction);
  RegisterScriptCommand("IFSCENE", &ProcessIfScene);
  RegisterScriptCommand("IFKEYITEM", &ProcessIfKeyItem);
  RegisterScriptCommand("IF=", &ProcessIfEqual);
  RegisterScriptCommand("IF#", &ProcessIfNotEqual);
  RegisterScriptCommand("IFG", &ProcessIfGreater);
  RegisterScriptCommand("IFSTORYLESS", &ProcessIfStoryless);
  RegisterScriptCommand("IFYESNO", &ProcessIfYesNo);
  RegisterScriptCommand("IFNOOBJECTIONS", &ProcessIfNoObjections);
}
