/*
 * Plays a scene in rounds in which units act one after another although their turns cover the same
 * seconds. TacticsTurn lets the clock run through a round for one unit and then sets it back for
 * the next; TacticsMain gives the player's side repeated passes, then the others one turn each,
 * and finally moves the clock on for everyone. The start of the round is kept on the scene, so
 * both must keep it in step with ComTime.
 */
#include "core/base/ui4qm.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "game/campaign/arenaplay.h"
#include "game/campaign/arenaplay_internal.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zstriggers.h"
#include "world/ai/hotmaps.h"
#include "world/clock/clock.h"
#include "world/clock/clouds.h"
#include "world/forces/wmonster.h"

namespace {

// At least 1, since TacticsMain divides by this length.
int32_t RoundLength() { return TacticsRoundLength > 0 ? TacticsRoundLength : 1; }

bool PlayerSide(VrennPtr M) {
  int32_t team = NAttValue(M->NA, NAG_LOCATION, NAS_TEAM);
  return team == NAV_DEFPLAYERTEAM || team == NAV_LANCEMATETEAM;
}

int32_t RoundStart(GameBoardPtr GB) {
  return VrennIsLive(GB->Scene) ? NAttValue(GB->Scene->NA, NAG_SCENEDATA, NAS_TACTICSTURNSTART) : GB->ComTime;
}

void SetRoundStart(GameBoardPtr GB, int32_t T) {
  if (VrennIsLive(GB->Scene)) SetNAtt(GB->Scene->NA, NAG_SCENEDATA, NAS_TACTICSTURNSTART, T);
}

void Announce(GameBoardPtr GB, VrennPtr Mek) {
  if (Scene_Hooks.BeginTurn != nullptr) {
    Scene_Hooks.BeginTurn(GB, Mek);
  } else {
    BeginTurn(GB, Mek);
  }
}

}  // namespace

bool CanTakeTurn(VrennPtr Mek) {
  return VrennIsLive(Mek) && VrennOperational(Mek) && OnTheMap(Mek);
}

void TacticsTurn(CampaignPtr Camp, VrennPtr Mek, bool IsPlayerMek) {
  if (Camp == nullptr || Camp->GB == nullptr || !VrennIsLive(Mek)) return;
  GameBoardPtr GB = Camp->GB;
  ClearHotMaps();
  bool started = false;
  const int32_t start = RoundStart(GB);
  // With a start of 600 and a round of 60 seconds, end is 659 and the last second played is 658.
  int32_t end = start + RoundLength() - 1;
  int32_t spent = 0;  // seconds the unit's own commands passed
  do {
    if (GB->ComTime >= NAttValue(Mek->NA, NAG_ACTION, NAS_MOVEETA)) {
      ProcessMovement(GB, Mek);
      // The graphical map shows enemy moves one by one; the text map
      // already redraws the tiles a step changed.
      if (FrontendRedrawsMap() && VrennIsLive(Mek) && OnTheScreen(Mek) &&
          NAttValue(Mek->NA, NAG_LOCATION, NAS_TEAM) != NAV_DEFPLAYERTEAM && MekVisible(GB, Mek)) {
        GFCombatDisplay(GB);
        Require_GFCombatDisplay = false;
      }
    }
    if (VrennIsLive(Mek) && GB->ComTime >= NAttValue(Mek->NA, NAG_ACTION, NAS_CALLTIME) && CanTakeTurn(Mek)) {
      if (IsPlayerMek && !started) {
        Announce(GB, Mek);
        FocusOnMek(GB, Mek);
        GFCombatDisplay(GB);
        Require_GFCombatDisplay = false;
        started = true;
      }
      int32_t before = GB->ComTime;
      GetMekInput(Mek, Camp, IsPlayerMek);
      if (GB->ComTime > before) {
        spent += GB->ComTime - before;
        // Time passed by the unit's own command does not use up its turn: the end moves along with
        // it. A command of 5 seconds turns an end of 659 into 664.
        end += GB->ComTime - before;
      }
      // If the input did not push the call time into the future, the clock still moves by a
      // second, so the loop cannot stand still.
      if (VrennIsLive(Mek) && NAttValue(Mek->NA, NAG_ACTION, NAS_CALLTIME) <= GB->ComTime) ++GB->ComTime;
    } else {
      ++GB->ComTime;
    }
    HandleTriggers(GB);
  } while (GB->ComTime < end && VrennIsLive(Mek) && OnTheMap(Mek) && !Destroyed(Mek) && KeepPlayingSC(GB));
  // Set back so the next unit starts from the same moment, except for time spent by commands,
  // which stays: 600 becomes 605 after 5 seconds, and the round start follows.
  GB->ComTime = start + spent;
  if (spent > 0) SetRoundStart(GB, start + spent);
}

int16_t TacticsMain(CampaignPtr Camp, bool Restoring) {
  if (Camp == nullptr || Camp->GB == nullptr) return 0;
  GameBoardPtr GB = Camp->GB;
  // Without a scene there is nowhere to keep the round start, so the other combat loop takes over.
  if (!VrennIsLive(GB->Scene)) return CombatMain(Camp, Restoring);
  const int32_t R = RoundLength();
  StartScenePlay(Camp, Restoring);
  int32_t purge_timer = 0;
  bool first = true;
  while (KeepPlayingSC(GB)) {
    ScenePeriodicPurge(Camp, purge_timer, first);
    HandleTriggers(GB);
    // Repeated while someone had time left; a round has no more turns to
    // give than it has seconds, whatever the decisions do with call times.
    bool again = true;
    for (int32_t pass = 0; again && pass < R && KeepPlayingSC(GB); ++pass) {
      again = false;
      for (VrennPtr m = GB->Meks; m != nullptr && KeepPlayingSC(GB);) {
        VrennPtr next = m->Next;
        if (VrennIsLive(m) && PlayerSide(m) && NotDestroyed(m) && OnTheMap(m)) {
          // Decided before the turn, with the same limit TacticsTurn uses: at 600 with 60 seconds,
          // a call time of 658 asks for another pass and 659 does not.
          if (CanTakeTurn(m) && NAttValue(m->NA, NAG_ACTION, NAS_CALLTIME) < GB->ComTime + R - 1) again = true;
          TacticsTurn(Camp, m, true);
        }
        m = next;
      }
      // Purged between walks over the unit list, not during one, because the walk holds a pointer
      // to the next unit.
      PurgeBoardDisposals(GB);
    }
    for (VrennPtr m = GB->Meks; m != nullptr && KeepPlayingSC(GB);) {
      VrennPtr next = m->Next;
      if (VrennIsLive(m) && !PlayerSide(m) && NotDestroyed(m) && OnTheMap(m)) TacticsTurn(Camp, m, false);
      m = next;
    }
    PurgeBoardDisposals(GB);
    QuickTime(GB, R);
    // Moved by the same length as the clock, or the next turns would count from an old start.
    SetRoundStart(GB, RoundStart(GB) + R);
    HandleTriggers(GB);
    SceneRedraw(GB);
    // Whole half minutes count: a round of 60 seconds gives two steps, one under 30 gives none.
    for (int32_t i = 0; i < R / 30; ++i) BrownianMotion(GB);
    // True in every tenth round: with 60 seconds, at 600 and 1200 but not at 660.
    if ((GB->ComTime / R) % 10 == 0) RestockRandomMonsters(GB);
  }
  return FinishScenePlay(Camp);
}
