/*
 * Evaluates the number expressions of scripts. ScriptValue is the entry: it saves the current
 * grab, charges one level of depth, lets ValueOf cut one value off the front of Event, then
 * restores the grab and narrows the 64-bit result to 32 bits. ValueOf calls ScriptValue again for
 * arguments, macros and prefixes, so expressions nest to whatever depth the budget allows. The
 * functions after it do the searching and counting behind single value words and mostly answer 0
 * when the board or the vrenn is absent.
 */
#include "script/engine/zsvalue.h"

#include <algorithm>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zshooks.h"
#include "script/story/factions.h"
#include "script/story/plotelements.h"

using kinds::i64;
using kinds::Sat16;
using kinds::Sat32;

namespace {

int32_t TeamOf(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_TEAM); }

bool OperationalMasterOf(VrennPtr m, int32_t Team) {
  return VrennIsLive(m) && IsMasterVrenn(m) && VrennOperational(m) && OnTheMap(m) && TeamOf(m) == Team;
}

// The k-th (from 0) operational master of the team, in board order.
VrennPtr RandomOperationalMaster(GameBoardPtr GB, int32_t Team) {
  if (GB == nullptr) return nullptr;
  int32_t n = NumOperationalMasters(GB, Team);
  if (n <= 0) return nullptr;
  // k lies in 0 to n - 1 and counts down over the matches, so k = 2 returns the third. Should the
  // walk find fewer matches than were counted, it ends in nil.
  int32_t k = Random(n);
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!OperationalMasterOf(m, Team)) continue;
    if (k == 0) return m;
    --k;
  }
  return nullptr;
}

// Visits every live vrenn of the list and of the trees below it.
template <class Visit>
void WalkForest(VrennPtr list, Visit& visit) {
  // Siblings are followed by the loop and children by recursion. A vrenn that is not live is
  // skipped together with everything below it. The next sibling is read after the visit, so a
  // visitor must not unlink or free vrenns.
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    visit(p);
    WalkForest(p->SubCom, visit);
    WalkForest(p->InvCom, visit);
  }
}
// The same for one vrenn and the trees below it (not its siblings).
template <class Visit>
void WalkTree(VrennPtr top, Visit& visit) {
  if (!VrennIsLive(top)) return;
  visit(top);
  WalkForest(top->SubCom, visit);
  WalkForest(top->InvCom, visit);
}

int32_t FactionIdOf(VrennPtr p) { return NAttValue(p->NA, NAG_PERSONAL, NAS_FACTIONID); }

bool IsMilitaryActive(VrennPtr fac) {
  return VrennIsLive(fac) && kinds::ContainsNoCase(SAttValue(fac->SA, "TYPE"), "MILITARY") &&
         !FactionIsInactive(fac);
}

void WarnValue(const std::string& W, VrennPtr Source, const std::string& Event) {
  // Warnings draw on the run's budget too; once that is spent, bad values pass silently.
  if (!ZS_Spend(ZSLimit::Reports, Source, W)) return;
  ZS_Say("WARNING: Script value " + W + " in " + VrennName(Source));
  ZS_ReportContext(Event);
}

// Puts text back in front of the script, joined by a blank (none when the
// script was used up, so that no stray blank is left behind).
void PutBack(std::string& Event, const std::string& Text) {
  Event = Event.empty() ? Text : CutShortString(Text + " " + Event);
}

// The order of the tests decides what a word means: value macros, a few functions, grab words, the
// other functions, one-letter prefixes, and last a plain number. A macro can thus replace a
// built-in word. Arguments are read left to right and may be expressions: "* 2 * 3 4" reads 2,
// then 12 from the inner product, and gives 24.
i64 ValueOf(std::string& Event, GameBoardPtr GB, VrennPtr Source) {
  std::string W = UpCase(ExtractWord(Event));
  if (!ZS_Spend(ZSLimit::Words, Source, W)) return 0;

  std::string mac = W.empty() ? std::string() : SAttValue(Value_Macros, W);
  if (!mac.empty()) {
    if (!ZS_Spend(ZSLimit::Macros, Source, W)) return 0;
    // The macro's text goes in front of the script and is evaluated from there. Each expansion is
    // charged first, so a macro that names itself ends in 0 instead of looping.
    InitiateMacro(Event, mac);
    return ScriptValue(Event, GB, Source);
  }
  if (W == "GNATT") {
    // Both arguments are read before the grab is tested, which keeps the script in step when
    // nothing is grabbed. ScriptValue restores the grab on return, so a grab word inside an
    // argument does not change whose attribute is read.
    i64 a = ScriptValue(Event, GB, Source);
    i64 b = ScriptValue(Event, GB, Source);
    // Groups and slots are 16-bit: a number outside names no attribute.
    if (Grabbed_Vrenn == nullptr || a != Sat16(a) || b != Sat16(b)) return 0;
    return NAttValue(Grabbed_Vrenn->NA, static_cast<int16_t>(a), static_cast<int16_t>(b));
  }
  if (W == "GSTAT") {
    i64 v = ScriptValue(Event, GB, Source);
    // Stats are numbered from 1; a number outside the table reads as 0.
    if (Grabbed_Vrenn == nullptr || v < 1 || v > NumVrennStats) return 0;
    return Grabbed_Vrenn->Stat[static_cast<int>(v)];
  }
  if (W == "FXPNEEDED") {
    i64 v = ScriptValue(Event, GB, Source);
    return (v + 1) * 5;
  }
  if (W == "MAPTILE") {
    i64 a = ScriptValue(Event, GB, Source);
    i64 b = ScriptValue(Event, GB, Source);
    if (GB == nullptr || !OnTheMap(static_cast<int32_t>(a), static_cast<int32_t>(b))) return 0;
    return GB->Map(static_cast<int>(a), static_cast<int>(b)).Terr;
  }
  // The value after a grab word is evaluated with the new grab in force; the ScriptValue call
  // around this one then puts the old grab back.
  if (!W.empty() && Attempt_Vrenn_Grab(W, Event, GB, Source)) return ScriptValue(Event, GB, Source);
  if (W == "COMTIME") return GB ? GB->ComTime : 0;
  if (W == "NEXTDAY") {
    if (GB == nullptr) return 0;
    i64 t = GB->ComTime;
    // Rounds down to the start of the day and adds one day, so the result is later than t even at
    // the exact start of a day: both AP_DAY and AP_DAY + 5 give 2 * AP_DAY.
    return t - (t % AP_DAY) + AP_DAY;
  }
  if (W == "PCSKILLVAL") {
    i64 v = ScriptValue(Event, GB, Source);
    return SV_PCSkillVal(GB, Sat32(v));
  }
  if (W == "SCENEID") {
    if (GB == nullptr || !VrennIsLive(GB->Scene) || !IsSubCom(GB->Scene)) return 0;
    return GB->Scene->S;
  }
  if (W == "FACMEM") {
    if (GB == nullptr || GB->Scene == nullptr) return 0;
    i64 v = ScriptValue(Event, GB, Source);
    return FindFacMem(Sat32(v), GB, GB->Scene);
  }
  if (W == "FACSCENE") {
    if (GB == nullptr || GB->Scene == nullptr) return 0;
    i64 v = ScriptValue(Event, GB, Source);
    return FindFacScene(Sat32(v), GB->Scene);
  }
  if (W == "HOSTILEFACTIONS") {
    if (GB == nullptr || GB->Scene == nullptr) return 0;
    return FindHostileFactions(GB, Source);
  }
  if (W == "REACT") {
    // Outside a conversation there is no pair to compare, so the reaction reads 0.
    if (IntMenu == nullptr || GetScriptHooks().ReactionScore == nullptr) return 0;
    return GetScriptHooks().ReactionScore(GB ? GB->Scene : nullptr, I_PC, I_NPC);
  }
  if (W == "SKROLL") {
    i64 v = ScriptValue(Event, GB, Source);
    i64 r = 0;
    if (v >= 1 && v <= NUMSKILL) {
      // The roll uses the team's skill, but the experience below goes to the PC, 5 points whatever
      // the roll shows.
      r = RollStep(TeamSkill(GB, NAV_DEFPLAYERTEAM, static_cast<int>(v)));
      // Only a skill of the table has an experience pool to feed.
      VrennPtr pc = VG_LocatePC(GB);
      if (pc != nullptr) DoleSkillExperience(pc, static_cast<int>(v), 5);
    }
    return r;
  }
  if (W == "PCMEKS") return NumPCMeks(GB);
  if (W == "THREAT") {
    i64 a = ScriptValue(Event, GB, Source);
    i64 b = ScriptValue(Event, GB, Source);
    return Calculate_Threat_Points(Sat32(a), Sat32(b));
  }
  if (W == "*") {
    i64 a = ScriptValue(Event, GB, Source);
    i64 b = ScriptValue(Event, GB, Source);
    return a * b;  // both are 32-bit, so the product fits in 64
  }
  if (W == "WMTHREAT") {
    i64 v = ScriptValue(Event, GB, Source);
    // The floor of 4 keeps the result at 2 or more: 3 gives 2, 10 gives 5.
    return std::max<i64>(v, 4) / 2;
  }
  if (W == "REWARD") {
    i64 a = ScriptValue(Event, GB, Source);
    i64 b = ScriptValue(Event, GB, Source);
    return Calculate_Reward_Value(GB, Sat32(a), Sat32(b));
  }
  if (W == "RANGE") {
    i64 a = ScriptValue(Event, GB, Source);
    i64 b = ScriptValue(Event, GB, Source);
    return SV_Range(GB, Sat32(a), Sat32(b));
  }
  if (W == "PCSCALE") return FindPCScale(GB);
  if (W == "ESCENE") {
    if (Source == nullptr) return 0;
    // A literal number, not an expression: ExtractValue is used here, so macros and value words
    // are not evaluated.
    int32_t n = ExtractValue(Event);
    VrennPtr plot = PlotMaster(Source);
    if (plot == nullptr || n < 1 || n > 8) return 0;
    return ElementLocation(FindRoot(plot), plot, n, GB);
  }
  if (W.empty()) return 0;  // the script ran out: no warning

  const char C = W[0];
  std::string rest = W.substr(1);
  if (C == 'D') {
    // The rest of the word returns to the script so that the number of sides can be any
    // expression: "D6" evaluates "6" and rolls 1 to 6. Zero or less counts as one side, which
    // keeps the bound given to Random positive.
    PutBack(Event, rest);
    i64 v = ScriptValue(Event, GB, Source);
    if (v <= 0) v = 1;
    i64 roll = Random(Sat32(v));
    return roll + 1;
  }
  std::string letter = SAttValue(Value_Macros, std::string(1, C));
  if (!letter.empty()) {
    if (!ZS_Spend(ZSLimit::Macros, Source, W)) return 0;
    // Put back before the macro is set up, so that what followed the letter stands at the front of
    // the script for the macro to use.
    PutBack(Event, rest);
    InitiateMacro(Event, letter);
    return ScriptValue(Event, GB, Source);
  }
  if (C == '?' && GB != nullptr) {
    // The second letter chooses the kind and the rest is the team: "?M2" asks for a mecha of team
    // 2, another letter for a pilot. The team is evaluated in a copy of the word, so it cannot use
    // up later words of the script.
    bool mek = !rest.empty() && rest[0] == 'M';  // W is upper-cased already
    std::string t = rest.empty() ? rest : rest.substr(1);
    int32_t team = ScriptValue(t, GB, Source);
    return mek ? FindRandomMekID(GB, team) : FindRandomPilotID(GB, team);
  }
  if (C == 'T' && GB != nullptr) {
    std::string t = rest;
    return NumActiveMasters(GB, ExtractValue(t));
  }
  if (C == '@' && GB != nullptr) {
    std::string t = rest;
    int32_t id = ScriptValue(t, GB, Source);
    return id != 0 ? FindRootUID(GB, id) : 0;
  }
  if (C == '-') {
    PutBack(Event, rest);
    i64 v = ScriptValue(Event, GB, Source);
    // Negated in 64 bits, since the lowest 32-bit value has no positive counterpart in 32.
    return -v;
  }
  std::string num = W;
  int32_t v = ExtractValue(num);
  // Unreadable text and a real zero both come out as 0, so the spelling decides: only "0" itself
  // passes without a warning.
  if (v == 0 && W != "0") WarnValue(W, Source, Event);
  return v;
}

}  // namespace

int32_t ScriptValue(std::string& Event, GameBoardPtr GB, VrennPtr Source) {
  ZSBudgetScope scope;
  // Levels beyond the top of the array are still counted, only not saved, so the step up and the
  // step down pair at any depth.
  if (Old_Grabbed_Vrenn_StackLevel <= OLD_GRABBED_VRENN_TOP) {
    Old_Grabbed_Vrenn[Old_Grabbed_Vrenn_StackLevel] = Grabbed_Vrenn.get();
  }
  ++Old_Grabbed_Vrenn_StackLevel;
  i64 result = 0;
  // When the depth is used up, the value is 0 and Event is left as it was. ValueOf's own returns
  // all lead back here, so the restoring below is not skipped.
  if (ZS_Spend(ZSLimit::ValueDepth, Source, "")) result = ValueOf(Event, GB, Source);
  --Old_Grabbed_Vrenn_StackLevel;
  if (Old_Grabbed_Vrenn_StackLevel <= OLD_GRABBED_VRENN_TOP) {
    Grabbed_Vrenn = Old_Grabbed_Vrenn[Old_Grabbed_Vrenn_StackLevel].get();
    // The emptied slot keeps no pointer to a vrenn that may be disposed later.
    Old_Grabbed_Vrenn[Old_Grabbed_Vrenn_StackLevel] = nullptr;
  }
  return Sat32(result);
}

// ---------------------------------------------------------------------------
// Helpers.

std::string SceneName(GameBoardPtr GB, int32_t ID) {
  if (GB == nullptr || GB->Scene == nullptr) return "XXX";
  return VrennName(FindActualScene(GB, ID));
}

int32_t FindRandomMekID(GameBoardPtr GB, int32_t Team) {
  VrennPtr m = RandomOperationalMaster(GB, Team);
  return m ? NAttValue(m->NA, NAG_EPISODEDATA, NAS_UID) : 0;
}

int32_t FindRandomPilotID(GameBoardPtr GB, int32_t Team) {
  VrennPtr m = RandomOperationalMaster(GB, Team);
  if (m == nullptr) return 0;
  VrennPtr pilot = LocatePilot(m);
  return pilot ? NAttValue(pilot->NA, NAG_EPISODEDATA, NAS_UID) : 0;
}

int32_t FindRootUID(GameBoardPtr GB, int32_t ID) {
  VrennPtr root = FindRoot(LocateMekByUID(GB, ID));
  return root ? NAttValue(root->NA, NAG_EPISODEDATA, NAS_UID) : 0;
}

int16_t FindFacMem(int32_t ID, GameBoardPtr GB, VrennPtr Scene) {
  i64 n = 0;
  auto count = [&](VrennPtr p) {
    if (p->G == VG_CHARACTER && FactionIdOf(p) == ID) ++n;
  };
  WalkTree(FindRoot(Scene), count);
  // The board's vrenns hang in a list of their own, so the adventure tree alone would miss
  // characters in play.
  if (GB != nullptr) WalkForest(GB->Meks, count);
  return Sat16(n);
}

int16_t FindFacScene(int32_t ID, VrennPtr Scene) {
  i64 n = 0;
  auto count = [&](VrennPtr p) {
    if (p->G == VG_SCENE && FactionIdOf(p) == ID) ++n;
  };
  WalkTree(FindRoot(Scene), count);
  return Sat16(n);
}

// Counts active military factions holding a negative score towards another active military
// faction. The visitor returns at the first such score, so a faction with several enemies counts
// once; two factions hostile to each other count as 2, a one-sided hostility as 1.
int16_t FindHostileFactions(GameBoardPtr GB, VrennPtr Source) {
  VrennPtr root = (GB != nullptr && GB->Scene != nullptr) ? FindRoot(GB->Scene) : FindRoot(Source);
  i64 n = 0;
  auto count = [&](VrennPtr p) {
    if (p->G != VG_FACTION || !IsMilitaryActive(p)) return;
    for (NAttPtr a = p->NA; a != nullptr; a = a->Next) {
      if (a->G != NAG_FACTIONSCORE || a->V >= 0) continue;
      VrennPtr other = VG_LocateFaction(a->S, GB, Source);
      if (other != nullptr && IsMilitaryActive(other)) {
        ++n;
        return;
      }
    }
  };
  WalkTree(root, count);
  return Sat16(n);
}

int16_t NumPCMeks(GameBoardPtr GB) {
  if (GB == nullptr) return 0;
  i64 n = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    // Looks at the top level of the board list only; mecha stored inside another vrenn are not
    // counted.
    if (VrennIsLive(m) && m->G == VG_MECHA && TeamOf(m) == NAV_DEFPLAYERTEAM) ++n;
  }
  return Sat16(n);
}

int16_t FindPCScale(GameBoardPtr GB) {
  VrennPtr root = FindRoot(VG_LocatePC(GB));
  return root ? root->Scale : 0;
}

int16_t SV_PCSkillVal(GameBoardPtr GB, int32_t Skill) {
  // Attribute slots are 16-bit, so a larger number is refused here rather than cut by the cast
  // below into some other skill.
  if (GB == nullptr || Skill != Sat16(Skill)) return 0;
  // Starting from 0 means that negative skill values never show in the result.
  int32_t best = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m) || !VrennActive(m)) continue;
    int32_t team = TeamOf(m);
    if (team != NAV_DEFPLAYERTEAM && team != NAV_LANCEMATETEAM) continue;
    VrennPtr pilot = LocatePilot(m);
    if (pilot == nullptr) continue;
    best = std::max(best, NAttValue(pilot->NA, NAG_SKILL, static_cast<int16_t>(Skill)));
  }
  return Sat16(best);
}

int16_t SV_Range(GameBoardPtr GB, int32_t UID1, int32_t UID2) {
  if (GB == nullptr) return 0;
  VrennPtr a = LocateMekByUID(GB, UID1);
  VrennPtr b = LocateMekByUID(GB, UID2);
  if (a == nullptr || b == nullptr || !OnTheMap(a) || !OnTheMap(b)) return 0;
  return Range(GB, a, b);
}

int32_t Calculate_Threat_Points(int32_t Level, int32_t Percent) {
  i64 l = std::clamp<i64>(Level, 0, 300);
  // Linear below level 42, quadratic from there: level 41 gives 5175 points, level 42 gives 5400.
  // The percentage is multiplied in without dividing by 100, so level 10 at 100 percent returns
  // 130000.
  i64 points = l < 42 ? 125 * l + 50 : 25 * l * l - 1850 * l + 39000;
  return Sat32(points * Percent);
}

int32_t Calculate_Reward_Value(GameBoardPtr GB, int32_t ThreatLevel, int32_t Percent) {
  // Takes out the factor of 100 that threat points carry, then applies the percentage. Each
  // division drops its remainder: a threat of 99 pays 0, while 130000 at 50 percent pays 650, or
  // 812 with the talent below.
  i64 r = (static_cast<i64>(ThreatLevel) / 100) * Percent / 100;
  if (GB != nullptr) {
    VrennPtr pc = VG_LocatePC(GB);
    if (pc != nullptr && HasTalent(pc, NAS_BUSINESSSENSE)) r = r * 5 / 4;
  }
  return Sat32(r);
}
