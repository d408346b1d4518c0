// Experience and character-state commands: experience for the player's
// side, shared as leadership allows, and the skills, morale, mind and
// lance membership of the grabbed character.
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zscommands.h"
#include "script/engine/zshooks.h"
#include "script/engine/zsvalue.h"

// Works out what each member gets when Count members share XP. Leadership frees (Leadership + 1) /
// 2 of them from the division: 100 XP for 4 members at leadership 3 is 100 / (4 - 2) = 50 each. At
// leadership 7 all four are covered and each gets the full 100.
int32_t ZS_SharedExperience(int32_t XP, int32_t Count, int32_t Leadership) {
  if (Count <= 1) return XP;
  int32_t c = (Leadership + 1) / 2;
  // Also keeps the divisor below at 1 or more.
  if (c >= Count) return XP;
  int32_t x = XP / (Count - c);
  // Division can round a small award down to nothing, as 3 among 5 does; each member then still
  // gets 1.
  return x <= 0 ? 1 : x;
}

namespace {

// Walks the board twice, because the share depends on how many there are and on the best leader,
// and neither is known until the whole list has been seen.
void ProcessXPV(ScriptRun& R) {
  int32_t xp = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB != nullptr) {
    int32_t count = 0;
    int32_t lead = 0;
    for (VrennPtr m = R.GB->Meks; m != nullptr; m = m->Next) {
      if (!VrennIsLive(m)) continue;
      int32_t team = ZS_TeamOf(m);
      if (team == NAV_DEFPLAYERTEAM) {
        VrennPtr pilot = LocatePilot(m);
        if (pilot != nullptr) {
          // The best leadership among the pilots of the player's team counts; ranks are not added
          // up, and those of lancemates are not looked at.
          int32_t l = NAttValue(pilot->NA, NAG_SKILL, NAS_LEADERSHIP);
          if (l > lead) lead = l;
        }
        // Only active units make the shares smaller. The second walk does not ask for this, so an
        // inactive unit of the player's team still receives its share.
        if (VrennActive(m)) ++count;
      } else if (team == NAV_LANCEMATETEAM && OnTheMap(m) && VrennActive(m)) {
        ++count;
      }
    }
    xp = ZS_SharedExperience(xp, count, lead);
    for (VrennPtr m = R.GB->Meks; m != nullptr; m = m->Next) {
      if (!VrennIsLive(m)) continue;
      int32_t team = ZS_TeamOf(m);
      // Lancemates have to be on the map to be paid, as they had to be to be counted.
      if (team == NAV_DEFPLAYERTEAM || (team == NAV_LANCEMATETEAM && OnTheMap(m))) DoleExperience(m, xp);
    }
  }
  // Names the share each one got, not the sum in the script. Without a board nothing is shared out
  // and the number appears as it was read.
  ZS_Say(ReplaceHash(MsgString("ZS_XPV"), BStr(xp)));
}

void ProcessGSkillXP(ScriptRun& R) {
  int32_t skill = ScriptValue(R.Event, R.GB, R.Source);
  int32_t xp = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr g = ZS_LiveGrab();
  if (g != nullptr && skill >= 1 && skill <= NUMSKILL) DoleSkillExperience(g, skill, xp);
}

// Every skill rank of the vrenn put through F; never below rank 1.
template <typename F>
void RescaleSkills(VrennPtr v, F f) {
  for (NAttPtr a = v->NA; a != nullptr; a = a->Next) {
    if (a->G != NAG_SKILL) continue;
    // The work is done in 64 bits, so that a large rank times a large factor is cut to the 32-bit
    // limit below instead of overflowing.
    int64_t r = f(static_cast<int64_t>(a->V));
    a->V = static_cast<int32_t>(r < 1 ? 1 : (r > INT32_MAX ? INT32_MAX : r));
  }
}

// Scales the skills the grabbed character already has to v + 35 percent. A v of 65 leaves them
// unchanged; a v of 15 gives 50 percent, which turns rank 7 into 3 and would turn rank 1 into 0,
// were it not raised to 1 again.
void ProcessGAbsoluteLevel(ScriptRun& R) {
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr) return;
  int64_t f = static_cast<int64_t>(v) + 35;
  // A strongly negative v would make the factor zero or less; it stops at one percent.
  if (f < 1) f = 1;
  RescaleSkills(g, [f](int64_t r) { return r * f / 100; });
}

// Sets the pilot's existing skills to one common rank, whatever they were: a v of 50 gives 50 / 7
// + 3 = 10. Skills the pilot lacks are not added. For a grabbed mecha this reaches the character
// inside, while GABSOLUTELEVEL works on the grabbed vrenn itself.
void ProcessGSkillLevel(ScriptRun& R) {
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr pilot = LocatePilot(ZS_LiveGrab());
  if (!VrennIsLive(pilot)) return;
  int64_t rank = static_cast<int64_t>(v / 7) + 3;
  RescaleSkills(pilot, [rank](int64_t) { return rank; });
}

void ProcessGMoraleDmg(ScriptRun& R) {
  int32_t m = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr g = ZS_LiveGrab();
  if (g != nullptr) AddMoraleDmg(g, m);
}

void ProcessGMental(ScriptRun& R) {
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr) return;
  // The delay follows the character's own speed: three of its reaction times, worked out before
  // the mental points are taken below.
  WaitAMinute(R.GB, g, 3 * static_cast<int32_t>(ReactionTime(g)));
  AddMentalDown(g, 5);
}

void ProcessGQuitLance(ScriptRun& R) {
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr) return;
  // The hook is fetched once, tested and then called. While it is unset the lance stays as it is
  // and only a notice is shown.
  if (const auto remove = GetScriptHooks().RemoveLancemate) {
    remove(R.GB, g);
  } else {
    ZS_Say("NOTICE: GQUITLANCE: lancemates cannot be released yet; \"" + VrennName(g) + "\" stays.");
  }
}

}  // namespace

void RegisterExperienceCommands() {
  RegisterScriptCommand("XPV", &ProcessXPV);
  RegisterScriptCommand("GSKILLXP", &ProcessGSkillXP);
  RegisterScriptCommand("GABSOLUTELEVEL", &ProcessGAbsoluteLevel);
  RegisterScriptCommand("GSKILLLEVEL", &ProcessGSkillLevel);
  RegisterScriptCommand("GMORALEDMG", &ProcessGMoraleDmg);
  RegisterScriptCommand("GMENTAL", &ProcessGMental);
  RegisterScriptCommand("GQUITLANCE", &ProcessGQuitLance);
}
