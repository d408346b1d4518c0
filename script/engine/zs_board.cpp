// Board, team, clock and trigger commands: orders and attitudes of the
// computer's teams, units leaving the map, salvage, changes of the map, the
// clock, queued triggers and where the next deployment looks.
#include <vector>

#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zscommands.h"
#include "script/engine/zstriggers.h"
#include "script/engine/zsvalue.h"
#include "world/clock/attackfe.h"
#include "world/clock/clock.h"

namespace {

constexpr int kMechaRepair = 15;  // the skill a scavenger salvages parts with

// The board's live vrenns as they stand now: what a command adds to the
// list while it works is not visited again.
std::vector<VrennPtr> LiveMeks(GameBoardPtr GB) {
  // A copy of the pointers, not of the vrenns: a vrenn marked while a command works stays in this
  // list, so a command that can mark vrenns has to test VrennIsLive again.
  std::vector<VrennPtr> out;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next)
    if (VrennIsLive(m)) out.push_back(m);
  return out;
}

// Queued as it stands, whether or not the board collects triggers now.
void QueueTrigger(GameBoardPtr GB, const std::string& T) { StoreSAtt(GB->Trig, T); }

// Coordinates 0, 0 mean off the map, since squares count from 1. The old place is read before it
// is overwritten, because the square to redraw is the one the unit has just left.
void PutOffMap(GameBoardPtr GB, VrennPtr m) {
  Point p = VrennCurrentLocation(m);
  SetNAtt(m->NA, NAG_LOCATION, NAS_X, 0);
  SetNAtt(m->NA, NAG_LOCATION, NAS_Y, 0);
  ZS_RedrawSquare(GB, p.X, p.Y);
}

// One order word and what it takes. The params field says how many values follow the word in the
// script: one is stored as the target, two as the goal square. ProcessTeamOrders has room for two
// values, so an order with more needs a larger array there.
struct OrderDesc {
  const char* name;
  int32_t value;
  int params;
};
constexpr OrderDesc kOrders[] = {
    {"SD", NAV_SEEKANDDESTROY, 0}, {"GO", NAV_GOTOSPOT, 2}, {"EDGE", NAV_SEEKEDGE, 1},
    {"PASS", NAV_PASSIVE, 0},      {"RUN", NAV_RUNAWAY, 0},  {"FOL", NAV_FOLLOW, 1},
};

// Takes a team, an order word and the values that word calls for. Team 2 with GO, 10 and 12 gives
// each live unit of team 2 NAV_GOTOSPOT with goal square 10, 12. Units of the team that reach the
// board later are not touched.
void ProcessTeamOrders(ScriptRun& R) {
  int32_t team = ScriptValue(R.Event, R.GB, R.Source);
  std::string word = UpCase(ExtractWord(R.Event));
  const OrderDesc* order = nullptr;
  for (const OrderDesc& o : kOrders)
    if (word == o.name) order = &o;
  if (order == nullptr) return;  // its would-be parameters stay in the script
  int32_t p[2] = {0, 0};
  // The parameters are read before the board is tested, so that a run without a board still takes
  // them out of the script and does not leave them to be read as commands.
  for (int i = 0; i < order->params; ++i) p[i] = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB == nullptr) return;
  for (VrennPtr m : LiveMeks(R.GB)) {
    if (ZS_TeamOf(m) != team) continue;
    SetNAtt(m->NA, NAG_EPISODEDATA, NAS_ORDERS, order->value);
    // Orders without parameters leave an older target or goal square as it was; only the order
    // itself is replaced.
    if (order->params == 1) SetNAtt(m->NA, NAG_EPISODEDATA, NAS_ATARGET, p[0]);
    if (order->params == 2) {
      SetNAtt(m->NA, NAG_LOCATION, NAS_GX, p[0]);
      SetNAtt(m->NA, NAG_LOCATION, NAS_GY, p[1]);
    }
  }
}

void ProcessTReputation(ScriptRun& R) {
  // Three separate statements, because each call takes the next value from the script. Written as
  // arguments of one call, their order would not be fixed by the language.
  int32_t team = ScriptValue(R.Event, R.GB, R.Source);
  int32_t trait = ScriptValue(R.Event, R.GB, R.Source);
  int32_t amount = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB != nullptr) SetTeamReputation(R.GB, team, trait, amount);
}

void ProcessSeekTerr(ScriptRun& R) {
  int32_t t = ScriptValue(R.Event, R.GB, R.Source);
  // The variable has 16 bits. A value that does not fit becomes 0 rather than wrapping: 65537
  // would otherwise turn into terrain 1.
  Script_Terrain_To_Seek = static_cast<int16_t>(ZS_Fits16(t) ? t : 0);
}

void ProcessSeekGate(ScriptRun& R) {
  int32_t s = ScriptValue(R.Event, R.GB, R.Source);
  // The same rule as for the terrain: a number beyond 16 bits is stored as 0, not as the gate it
  // would wrap to.
  Script_Gate_To_Seek = static_cast<int16_t>(ZS_Fits16(s) ? s : 0);
}

// Makes team a hostile to team b and sends the units of a to fight. Only the record of a is
// changed; how b regards a stays as it was.
void ProcessAttack(ScriptRun& R) {
  int32_t a = ScriptValue(R.Event, R.GB, R.Source);
  int32_t b = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB == nullptr) return;
  VrennPtr team = LocateTeam(R.GB, a);
  // The second team's number serves as a 16-bit attribute index, hence the range test. If the team
  // record is absent or the number does not fit, this step is skipped and the units below still
  // get their orders.
  if (VrennIsLive(team) && ZS_Fits16(b)) SetNAtt(team->NA, NAG_SIDEREACTION, static_cast<int16_t>(b), NAV_AREENEMIES);
  for (VrennPtr m : LiveMeks(R.GB))
    if (ZS_TeamOf(m) == a) SetNAtt(m->NA, NAG_EPISODEDATA, NAS_ORDERS, NAV_SEEKANDDESTROY);
}

// A pilot taken out of a salvaged mecha stands beside it, on its old side.
void EjectPilots(GameBoardPtr GB, VrennPtr m, int32_t team) {
  Point at = VrennCurrentLocation(m);
  // The loop normally ends when no pilot is left; the count only bounds it at 100 pilots.
  for (int guard = 0; guard < 100; ++guard) {
    VrennPtr pilot = ExtractPilot(m);
    if (pilot == nullptr) break;
    SetNAtt(pilot->NA, NAG_LOCATION, NAS_TEAM, team);
    // Beside a mecha that is off the map there is no square to look for, so the pilot gets no new
    // coordinates and DeployMek is told that he is not on the map.
    if (OnTheMap(at.X, at.Y)) {
      Point p = FindSpotNearSpot(GB, pilot, at.X, at.Y);
      SetNAtt(pilot->NA, NAG_LOCATION, NAS_X, p.X);
      SetNAtt(pilot->NA, NAG_LOCATION, NAS_Y, p.Y);
    }
    DeployMek(GB, pilot, OnTheMap(at.X, at.Y));
  }
}

// Two kinds of unit are handled. One that is not destroyed but no longer operational goes to the
// player's team whole. A destroyed mecha of another side, neither the player's nor the
// lancemates', may yield one part, and only if the player character has the scavenger talent.
void ProcessSalvage(ScriptRun& R) {
  if (R.GB == nullptr) return;
  VrennPtr pc = VG_LocatePC(R.GB);
  bool scavenger = VrennIsLive(pc) && HasTalent(pc, NAS_SCAVENGER);
  for (VrennPtr m : LiveMeks(R.GB)) {
    // The list was drawn up before the loop began, so a vrenn in it may have been marked by an
    // earlier round.
    if (!VrennIsLive(m)) continue;
    // Read before the unit changes sides below, so that its pilots can be given the old team.
    int32_t team = ZS_TeamOf(m);
    if (NotDestroyed(m) && !VrennOperational(m)) {
      EjectPilots(R.GB, m, team);
      SetNAtt(m->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
    } else if (m->G == VG_MECHA && !VrennOperational(m) && scavenger && team != NAV_DEFPLAYERTEAM &&
               team != NAV_LANCEMATETEAM) {
      // The pilots come out before a part is chosen, so they are set down even when the wreck
      // yields nothing.
      EjectPilots(R.GB, m, team);
      VrennPtr part = SelectRandomVrenn(m->SubCom);
      // The body is not taken as salvage, nor is a part that is itself destroyed. There is one
      // draw for each wreck, with no second try after a bad one.
      if (part == nullptr || !NotDestroyed(part) || part->S == GS_BODY) continue;
      int16_t roll = RollStep(SkillValue(pc, kMechaRepair));
      // The roll has to beat 15: a 15 yields nothing, a 16 gets the part.
      if (roll <= 15) continue;
      Point at = VrennCurrentLocation(m);
      // A vrenn is chained through its Next link, so the part has to leave the wreck's list before
      // it is appended to the board's.
      DelinkVrenn(m->SubCom, part);
      SetNAtt(part->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
      // A free square beside the wreck, where the player can pick it up.
      Point p = OnTheMap(at.X, at.Y) ? FindSpotNearSpot(R.GB, part, at.X, at.Y) : FindDeploymentSpot(R.GB, part);
      SetNAtt(part->NA, NAG_LOCATION, NAS_X, p.X);
      SetNAtt(part->NA, NAG_LOCATION, NAS_Y, p.Y);
      AppendVrenn(R.GB->Meks, part);
      ZS_RedrawSquare(R.GB, p.X, p.Y);
    }
  }
  Require_GFCombatDisplay = true;
}

// Takes the operational units of a team off the map; disabled ones stay where they are. The
// trigger is set once, after the last unit has left, and also when no unit was moved. For team 4
// it reads "NU4".
void ProcessRetreat(ScriptRun& R) {
  int32_t team = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB == nullptr) return;
  for (VrennPtr m : LiveMeks(R.GB))
    if (ZS_TeamOf(m) == team && VrennOperational(m)) PutOffMap(R.GB, m);
  SetTrigger(R.GB, "NU" + BStr(team));
}

void ProcessGRunAway(ScriptRun& R) {
  VrennPtr g = ZS_LiveGrab();
  if (R.GB == nullptr || g == nullptr) return;
  for (VrennPtr m : LiveMeks(R.GB)) {
    // Matches the grabbed vrenn itself and also a master vrenn whose pilot it is, so a character
    // sitting in a mecha leaves together with the mecha.
    if (m != g && !(IsMasterVrenn(m) && LocatePilot(m) == g)) continue;
    PutOffMap(R.GB, m);
    // Set after the unit is off the map, so that whatever answers the trigger finds it already
    // gone.
    SetTrigger(R.GB, "NU" + BStr(ZS_TeamOf(m)));
  }
}

// Operational units outside the player's own team are told to run; lancemates have a team number
// of their own and so are included. Only the order changes here, nobody is moved.
void ProcessAirRaidSiren(ScriptRun& R) {
  if (R.GB == nullptr) return;
  for (VrennPtr m : LiveMeks(R.GB))
    if (VrennOperational(m) && ZS_TeamOf(m) != NAV_DEFPLAYERTEAM)
      SetNAtt(m->NA, NAG_EPISODEDATA, NAS_ORDERS, NAV_RUNAWAY);
}

// The conversation does not open here. The command queues a trigger such as "!TALK 12", which is
// acted on when the board's queue is worked through.
void ProcessForceChat(ScriptRun& R) {
  int32_t cid = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB != nullptr) QueueTrigger(R.GB, "!TALK " + BStr(cid));
}

void ProcessTime(ScriptRun& R) {
  int32_t t = ScriptValue(R.Event, R.GB, R.Source);
  // Bounds how long a single command can keep the clock running. The notice is built before t is
  // cut, so it shows the number the script asked for.
  if (t > ZS_MAX_TIME) {
    ZS_Say("NOTICE: TIME " + BStr(t) + " runs the clock for " + BStr(ZS_MAX_TIME) + " seconds only.");
    t = ZS_MAX_TIME;
  }
  if (R.GB != nullptr) QuickTime(R.GB, t);
}

// Word and number are joined without a space: BELL and 3 become "BELL3". CutShortString is applied
// to the joined text, so the digits count toward its limit.
void ProcessTrigger(ScriptRun& R) {
  std::string w = ExtractWord(R.Event);
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB != nullptr) QueueTrigger(R.GB, CutShortString(w + BStr(v)));
}

void ProcessUpdateProps(ScriptRun& R) {
  if (R.GB == nullptr) return;
  // Held in a variable because the callee may change the text; ProcessIfNoObjections relies on
  // that. The trigger is run through the board's units at once instead of being queued.
  std::string t = "UPDATE";
  CheckTriggerAlongPath(t, R.GB, R.GB->Meks, true);
}

void ProcessBomb(ScriptRun& R) { RandomExplosion(R.GB); }

void ProcessDrawTerr(ScriptRun& R) {
  int32_t x = ScriptValue(R.Event, R.GB, R.Source);
  int32_t y = ScriptValue(R.Event, R.GB, R.Source);
  int32_t t = ScriptValue(R.Event, R.GB, R.Source);
  // Tested only after the three values have been read, so that a square off the map or an unknown
  // terrain leaves the script at the next command and the map unchanged.
  if (R.GB == nullptr || !OnTheMap(x, y) || !ValidTerrain(t)) return;
  R.GB->Map(x, y).Terr = static_cast<int16_t>(t);
  // The square counts as unseen again, so the new terrain does not show until the square is next
  // made visible.
  R.GB->Map(x, y).Visible = false;
  Require_GFCombatDisplay = true;
}

// Marks every square as seen, counting from 1 to XMAX and YMAX, then draws the map at once instead
// of setting the redraw request as DRAWTERR does.
void ProcessMagicMap(ScriptRun& R) {
  if (R.GB == nullptr) return;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) R.GB->Map(x, y).Visible = true;
  GFCombatDisplay(R.GB);
}

}  // namespace

// Ties the script words to the functions above. A new board command needs its line here, or
// scripts cannot reach it.
void RegisterBoardCommands() {
  RegisterScriptCommand("TORD", &ProcessTeamOrders);
  RegisterScriptCommand("TREPUTATION", &ProcessTReputation);
  RegisterScriptCommand("SEEKTERR", &ProcessSeekTerr);
  RegisterScriptCommand("ATTACK", &ProcessAttack);
  RegisterScriptCommand("SALVAGE", &ProcessSalvage);
  RegisterScriptCommand("RETREAT", &ProcessRetreat);
  RegisterScriptCommand("GRUNAWAY", &ProcessGRunAway);
  RegisterScriptCommand("AIRRAIDSIREN", &ProcessAirRaidSiren);
  RegisterScriptCommand("FORCECHAT", &ProcessForceChat);
  RegisterScriptCommand("TIME", &ProcessTime);
  RegisterScriptCommand("SEEKGATE", &ProcessSeekGate);
  RegisterScriptCommand("TRIGGER", &ProcessTrigger);
  RegisterScriptCommand("UPDATEPROPS", &ProcessUpdateProps);
  RegisterScriptCommand("BOMB", &ProcessBomb);
  RegisterScriptCommand("DRAWTERR", &ProcessDrawTerr);
  RegisterScriptCommand("MAGICMAP", &ProcessMagicMap);
}
