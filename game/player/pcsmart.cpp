// Smart movement: a step is a one-turn smart action, so that a step into an
// occupied square becomes an attack, a conversation, the use of a door or a
// change of places with a lancemate, and a step the mek must first turn
// for is carried on at its next turns without a key.
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/qmswag.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/skilluse.h"
#include "script/engine/zstriggers.h"
#include "world/ai/aiplayer.h"

namespace {

// The state of a smart action lives in the mek's own location attributes, so it outlasts the turn;
// RLPlayerInput carries the action on for as long as NAS_SMARTACTION is not 0.
int32_t Smart(VrennPtr m, int16_t slot) { return NAttValue(m->NA, NAG_LOCATION, slot); }
void SetSmart(VrennPtr m, int16_t slot, int32_t v) { SetNAtt(m->NA, NAG_LOCATION, slot, v); }

// Turns a keypad digit into a facing from 0 to 7: 6 gives 0, 3 gives 1, 2 gives 2 and so on round
// to 9, which gives 7. The entries for 0 and 5 are fillers. kReverseRlD in pcturn.cpp is the
// inverse and must change together with this table.
constexpr int kRoguelikeD[10] = {0, 3, 2, 1, 4, 0, 0, 5, 6, 7};

void Talk(GameBoardPtr GB, VrennPtr Mek, VrennPtr NPC) {
  PlayerCommands().TalkWithNPC(GB, Mek, NPC, false);
}

// Walking into a prop or a wall feature uses it: its "USE" script runs.
void UseByWalking(GameBoardPtr GB, VrennPtr Mek, VrennPtr T) {
  // The hook is optional; without it the script trigger is fired directly.
  if (PlayerCommands().UsePropWith.IsSet()) {
    PlayerCommands().UsePropWith(GB, Mek, T, "USE");
    return;
  }
  std::string trigger = "USE";
  TriggerVrennScript(GB, T, trigger);
}

void SwapWithLancemate(GameBoardPtr GB, VrennPtr Mek, VrennPtr T) {
  // Both positions are read before either is written, or the second mek would be given the square
  // it already stands on.
  const int32_t mx = NAttValue(Mek->NA, NAG_LOCATION, NAS_X);
  const int32_t my = NAttValue(Mek->NA, NAG_LOCATION, NAS_Y);
  const int32_t tx = NAttValue(T->NA, NAG_LOCATION, NAS_X);
  const int32_t ty = NAttValue(T->NA, NAG_LOCATION, NAS_Y);
  SetNAtt(Mek->NA, NAG_LOCATION, NAS_X, tx);
  SetNAtt(Mek->NA, NAG_LOCATION, NAS_Y, ty);
  SetNAtt(T->NA, NAG_LOCATION, NAS_X, mx);
  SetNAtt(T->NA, NAG_LOCATION, NAS_Y, my);
  WaitAMinute(GB, Mek, CPHMoveRate(Mek, GB->Scale));
  WaitAMinute(GB, T, CPHMoveRate(T, GB->Scale));
  RedrawTile(GB, mx, my);
  RedrawTile(GB, tx, ty);
}

}  // namespace

// A digit out of range gives 0, which is also the facing of digit 6, so RLSmartAction rejects bad
// digits before it calls this.
int ROGUELIKE_D(int Digit) { return Digit >= 1 && Digit <= 9 ? kRoguelikeD[Digit] : 0; }

void RLWalker(GameBoardPtr GB, VrennPtr Mek, int D) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  // The digit is stored before the step is tried. When the mek has to turn first, the digit stays
  // stored and RLSmartAction finds it again next turn.
  SetSmart(Mek, NAS_SMARTACTION, D);
  RLSmartAction(GB, Mek);
}

void RLSmartAction(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  // The remainder of a negative number is negative in C++, so 8 is added and the remainder taken
  // again: -1 becomes 7.
  const int d = ((NAttValue(Mek->NA, NAG_LOCATION, NAS_D) % 8) + 8) % 8;
  const int32_t a = Smart(Mek, NAS_SMARTACTION);
  if (a == NAV_SMARTATTACK) {
    RLSmartAttack(GB, Mek);
    return;
  }
  if (a == NAV_USEITEM) {
    ContinuousItemUse(GB, Mek);
    return;
  }
  if (a == NAV_SMARTGO) {
    RLSmartGo(GB, Mek);
    return;
  }
  if (a < 1 || a > 9 || a == 5) {
    SetSmart(Mek, NAS_SMARTACTION, 0);
    return;
  }
  const int w = ROGUELIKE_D(a);
  const Point p = VrennCurrentLocation(Mek);
  if (w == d) {
    const DirStep& step = AngDirOf(d);
    const int x = p.X + step.dX;
    const int y = p.Y + step.dY;
    VrennPtr t = FindVisibleBlockerAtSpot(GB, x, y);
    // A blocker that no longer operates does not count as an occupant; IsBlocked alone then
    // decides whether the square can be entered.
    if (t == nullptr || !VrennOperational(t)) {
      // Cleared before the move, so a blocked or finished step is not repeated next turn.
      SetSmart(Mek, NAS_SMARTACTION, 0);
      if (IsBlocked(Mek, GB, x, y)) {
        DialogMsg(I18N_MsgString("RLSmartAction", "Blocked"));
      } else if (PC_Should_Run && CurrentStamina(Mek) > 0) {
        PrepAction(GB, Mek, NAV_FULLSPEED);
      } else {
        PrepAction(GB, Mek, NAV_NORMSPEED);
        // Without stamina the run setting itself is switched off, so the mek keeps walking until
        // the player toggles it again.
        PC_Should_Run = false;
      }
    } else if (t->G == VG_PROP || !IsMasterVrenn(t)) {
      SetSmart(Mek, NAS_SMARTACTION, 0);
      PrepAction(GB, Mek, NAV_STOP);
      UseByWalking(GB, Mek, t);
    } else if (AreEnemies(GB, Mek, t)) {
      RLBumpAttack(GB, Mek, t);
    } else if (NAttValue(t->NA, NAG_LOCATION, NAS_TEAM) == NAV_LANCEMATETEAM) {
      SetSmart(Mek, NAS_SMARTACTION, 0);
      if (!OnTheMap(x, y)) {
        PrepAction(GB, Mek, NAV_NORMSPEED);
      } else if (IsObstacle(GB, Mek, GB->Map(x, y).Terr)) {
        Talk(GB, Mek, t);
      } else {
        SwapWithLancemate(GB, Mek, t);
      }
    } else {
      SetSmart(Mek, NAS_SMARTACTION, 0);
      Talk(GB, Mek, t);
    }
    return;
  }
  // The mek must turn first; an enemy beside it is attacked at once when a
  // weapon reaches it.
  const DirStep& step = AngDirOf(w);
  VrennPtr t = FindVisibleBlockerAtSpot(GB, p.X + step.dX, p.Y + step.dY);
  // Only a bump attack that reports success ends the step here; otherwise the digit is kept and
  // the mek turns towards the enemy.
  if (t != nullptr && VrennOperational(t) && AreEnemies(GB, Mek, t) && CoreBumpAttack(GB, Mek, t)) {
    SetSmart(Mek, NAS_SMARTACTION, 0);
    return;
  }
  int action = NAV_TURNRIGHT;
  // Looks for the shorter way round. From facing 0 to 5 the left test matches at i = 3, since (0 -
  // 3 + 8) % 8 is 5. Straight behind, at i = 4, both tests would match and the right turn wins
  // because it is tested first.
  for (int i = 1; i <= 4; ++i) {
    if ((d + i) % 8 == w) {
      action = NAV_TURNRIGHT;
    } else if ((d - i + 8) % 8 == w) {
      action = NAV_TURNLEFT;
    }
  }
  PrepAction(GB, Mek, action);
}

void RLSmartGo(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int x = Smart(Mek, NAS_SMARTX);
  const int y = Smart(Mek, NAS_SMARTY);
  // The count is lowered before the move, so the 25 set by PCClickOn allows 24 moves and the next
  // call ends the action. A move that fails ends it sooner.
  const int32_t left = Smart(Mek, NAS_SMARTCOUNT) - 1;
  SetSmart(Mek, NAS_SMARTCOUNT, left);
  if (left > 0 && Move_Model_Towards_Spot(Mek, GB, x, y)) return;
  SetSmart(Mek, NAS_SMARTACTION, 0);
}

void ContinuousItemUse(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  VrennPtr item = LocateVrennByNumber(Mek, Smart(Mek, NAS_SMARTWEAPON));
  if (item == nullptr || Destroyed(item) || item->G != VG_USABLE) {
    SetSmart(Mek, NAS_SMARTACTION, 0);
    return;
  }
  // Only an instrument is used again on later turns; with other usable items the action is cleared
  // at once.
  if (item->S == GS_INSTRUMENT) {
    PCPlayInstrument(GB, Mek, item);
  } else {
    SetSmart(Mek, NAS_SMARTACTION, 0);
  }
  // A count of 3 gives three performances: the calls leave 2, 1 and 0, and the last one ends the
  // action without a further wait.
  const int32_t left = Smart(Mek, NAS_SMARTCOUNT) - 1;
  SetSmart(Mek, NAS_SMARTCOUNT, left);
  if (left < 1) {
    SetSmart(Mek, NAS_SMARTACTION, 0);
  } else {
    WaitAMinute(GB, Mek, ReactionTime(Mek));
  }
}

void PCPlayInstrument(GameBoardPtr GB, VrennPtr PC, VrennPtr Instrument) {
  if (!VrennIsLive(PC) || !VrennIsLive(Instrument)) return;
  const int32_t e = UsePerformance(GB, PC, Instrument);
  std::string msg = ReplaceHash(MsgString("PERFORMANCE_Base"), VrennName(Instrument));
  // The sign of the result picks the text: above 0 it is praised and the number shown, below 0 it
  // is mocked, and 0 leaves the base line alone.
  if (e > 0) {
    const int r = Random(3);
    msg += " " + ReplaceHash(MsgString("PERFORMANCE_DidWell" + std::to_string(r)), std::to_string(e));
  } else if (e < 0) {
    const int r = Random(3);
    msg += " " + MsgString("PERFORMANCE_Horrible" + std::to_string(r));
  }
  DialogMsg(msg);
}

void PCRunToggle() {
  // The message is chosen from the old value, so it names the state that the next line sets.
  DialogMsg(MsgString(PC_Should_Run ? "RUN_OFF" : "RUN_ON"));
  PC_Should_Run = !PC_Should_Run;
}
