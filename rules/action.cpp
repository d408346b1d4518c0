// Action set-up and movement execution.
#include "core/base/saturate.h"
#include "rules/action.h"

#include <algorithm>

#include "core/base/program.h"
#include "core/base/rpgdice.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "rules/movement.h"
#include "rules/ability.h"
#include "rules/damage.h"

namespace {

using kinds::Live;

int32_t Act(const Vrenn* v, int16_t s) { return NAttValue(v->NA, NAG_ACTION, s); }

// Clock arithmetic saturates instead of wrapping.
int32_t At(int64_t t) { return sat::Sat32(t); }

// Sums of clock times arrive here in 64 bits and are clamped on the way in, so a time past the
// 32-bit limit stays in the future instead of turning negative.
void SetAct(VrennPtr v, int16_t s, int64_t value) { SetNAtt(v->NA, NAG_ACTION, s, At(value)); }

bool Turning(int32_t a) { return a == NAV_TURNLEFT || a == NAV_TURNRIGHT; }

}  // namespace

namespace {

// The steps below read the master's speeds through one MoveRates: a step
// or an action's set-up asks for them many times over, and nothing in it
// changes the master but a crash or a running character's strain, after
// which they are read afresh.

void Setup(GameBoardPtr GB, VrennPtr Mek, int Action, MoveRates& Rates) {
  const int64_t T = GB->ComTime;
  // Any other order also lands here when CPH gives 0. It is then turned into a stop below, while a
  // hover request keeps its own action.
  if (Action == NAV_STOP || Action == NAV_HOVER || Rates.CPH(GB->Scale) == 0) {
    if (Act(Mek, NAS_MOVEACTION) == NAV_STOP) {
      // Already stopped: the start time is left alone and the next call comes 12 ticks later
      // instead of 1.
      SetAct(Mek, NAS_CALLTIME, T + 12);
    } else {
      if (Action != NAV_STOP && Action != NAV_HOVER) Action = NAV_STOP;
      SetAct(Mek, NAS_MOVEACTION, Action);
      SetAct(Mek, NAS_MOVESTART, T);
      SetAct(Mek, NAS_CALLTIME, T + 1);
    }
    SetAct(Mek, NAS_TIMELIMIT, 0);
  } else if (Action == NAV_NORMSPEED || Action == NAV_REVERSE || Action == NAV_FULLSPEED) {
    if (Act(Mek, NAS_MOVEACTION) == Action) {
      // Repeating the order under way keeps its start time and ETA. Restarting the move on each
      // repeat would push the arrival back again and again.
      SetAct(Mek, NAS_CALLTIME, static_cast<int64_t>(Act(Mek, NAS_MOVEETA)) + 1);
    } else {
      SetAct(Mek, NAS_MOVEACTION, Action);
      SetAct(Mek, NAS_MOVESTART, T);
      int64_t mt = CalcMoveTime(Mek, GB, Rates);
      SetAct(Mek, NAS_MOVEETA, T + mt);
      SetAct(Mek, NAS_CALLTIME, T + mt + 1);
    }
    int16_t jt = Action == NAV_FULLSPEED ? 0 : (Act(Mek, NAS_MOVEMODE) == MM_FLY ? Rates.Jump() : 0);
    if (jt > 0) {
      // The limit is set once per jump: with a jt of 30 at time 100 it becomes 130, and the same
      // order at 110 leaves it at 130. Refreshing it would let repeated orders prolong the jump.
      if (Act(Mek, NAS_TIMELIMIT) == 0) {
        SetAct(Mek, NAS_TIMELIMIT, T + jt);
        SetAct(Mek, NAS_JUMPRECHARGE, T + JUMP_RECHARGE_TIME);
      }
    } else {
      SetAct(Mek, NAS_TIMELIMIT, 0);
    }
  } else if (Turning(Action)) {
    int64_t mt = CalcMoveTime(Mek, GB, Rates);
    SetAct(Mek, NAS_MOVEACTION, Action);
    SetAct(Mek, NAS_MOVESTART, T);
    SetAct(Mek, NAS_MOVEETA, T + mt);
    SetAct(Mek, NAS_CALLTIME, T + mt);
    SetAct(Mek, NAS_TIMELIMIT, 0);
  }
  if (Cheat_Display_Speedometer) SetAct(Mek, NAS_SPEEDOMETER, CalcRelativeSpeed(Mek, GB));
}

void Prep(GameBoardPtr GB, VrennPtr Mek, int Action, MoveRates& Rates) {
  // An illegal order is replaced by a stop, and an illegal stop by normal speed; if the
  // replacement is illegal too, the master crashes. With a base speed of 0 the check is passed
  // over and Setup gets the order as it came.
  if (!MoveLegal(Mek, Action, GB->ComTime, Rates) && Rates.Base(Act(Mek, NAS_MOVEMODE)) != 0) {
    int fallback = Action == NAV_STOP ? NAV_NORMSPEED : NAV_STOP;
    if (MoveLegal(Mek, fallback, GB->ComTime, Rates)) {
      Setup(GB, Mek, fallback, Rates);
    } else {
      Crash(GB, Mek);
      Rates.Forget();
    }
    return;
  }
  Setup(GB, Mek, Action, Rates);
}

void MoveTile(VrennPtr Mek, GameBoardPtr GB, MoveRates& Rates) {
  Point p = VrennDestination(Mek);
  SetNAtt(Mek->NA, NAG_LOCATION, NAS_X, p.X);
  SetNAtt(Mek->NA, NAG_LOCATION, NAS_Y, p.Y);
  if (Mek->G == VG_CHARACTER && Act(Mek, NAS_MOVEACTION) == NAV_FULLSPEED) {
    // Strain lowers the runner's speed stat.
    AddStaminaDown(Mek, 1);
    Rates.Forget();
  }
  const int64_t T = GB->ComTime;
  // The ETA covers the whole next tile, but the call time is one tick away, so the controller can
  // change its order on the way.
  SetAct(Mek, NAS_MOVEETA, T + CalcMoveTime(Mek, GB, Rates));
  SetAct(Mek, NAS_CALLTIME, T + 1);
  SetAct(Mek, NAS_MOVESTART, T);
}

void Turn(VrennPtr Mek, GameBoardPtr GB, MoveRates& Rates) {
  int32_t d = NAttValue(Mek->NA, NAG_LOCATION, NAS_D);
  // Brings any stored heading into 0..7 first. The remainder keeps its sign in C++, hence the
  // added 8: -1 gives 7 and 9 gives 1.
  d = ((d % 8) + 8) % 8;
  if (Act(Mek, NAS_MOVEACTION) == NAV_TURNLEFT) {
    d = d == 0 ? 7 : d - 1;
  } else {
    d = d == 7 ? 0 : d + 1;
  }
  SetNAtt(Mek->NA, NAG_LOCATION, NAS_D, d);
  // The turning action has to be replaced once the turn is made, or the next EnactMovement would
  // turn the master again.
  Prep(GB, Mek, MoveLegal(Mek, NAV_HOVER, GB->ComTime, Rates) ? NAV_HOVER : NAV_STOP, Rates);
}

}  // namespace

void PrepAction(GameBoardPtr GB, VrennPtr Mek, int Action) {
  if (GB == nullptr || !Live(Mek)) return;
  MoveRates rates(Mek);
  Prep(GB, Mek, Action, rates);
}

void DoActionSetup(GameBoardPtr GB, VrennPtr Mek, int Action) {
  if (GB == nullptr || !Live(Mek)) return;
  MoveRates rates(Mek);
  Setup(GB, Mek, Action, rates);
}

int16_t EnactMovement(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !Live(Mek)) return 0;
  const int64_t ETA = Act(Mek, NAS_MOVEETA);
  const int64_t Start = Act(Mek, NAS_MOVESTART);
  const int32_t Action = Act(Mek, NAS_MOVEACTION);
  if (Action == NAV_STOP) {
    if (Act(Mek, NAS_MOVEMODE) == 0) VrennUp(Mek);
    SetAct(Mek, NAS_MOVEETA, ETA + 1000);
    return 0;
  }
  const int32_t limit = Act(Mek, NAS_TIMELIMIT);
  // A limit of 0 means none is running. Once one has passed, a flier crashes, while other modes
  // just drop the limit and make no step in this call.
  if (limit > 0 && limit < GB->ComTime) {
    if (Act(Mek, NAS_MOVEMODE) == MM_FLY) {
      Crash(GB, Mek);
      return EMR_CRASH;
    }
    SetAct(Mek, NAS_TIMELIMIT, 0);
    return 0;
  }
  MoveRates rates(Mek);
  if (MoveBlocked(Mek, GB, rates)) {
    if (MoveLegal(Mek, NAV_STOP, GB->ComTime, rates)) {
      Prep(GB, Mek, NAV_STOP, rates);
      return EMR_BLOCKED;
    }
    Crash(GB, Mek);
    return EMR_CRASH;
  }
  // A runner without stamina falls back to normal speed and makes no step in this call.
  if (Mek->G == VG_CHARACTER && Action == NAV_FULLSPEED && CharCurrentStamina(Mek) <= 0) {
    Prep(GB, Mek, NAV_NORMSPEED, rates);
    return 0;
  }
  // The move's time is worked out only here, where it is used: a stopped,
  // blocked or tired master never needs it, and nothing above changes it.
  const int64_t T = CalcMoveTime(Mek, GB, rates);
  // The clock is not compared here, so the caller has to wait for the ETA itself. A move that now
  // takes longer is put off: start 100, ETA 110 and a time of 15 give a new ETA of 115, and at an
  // unchanged pace the next call makes the step.
  if (Start + T > ETA) {
    SetAct(Mek, NAS_MOVEETA, Start + T);
    return 0;
  }
  // Has to be taken before the step, because MoveTile overwrites the position.
  const int16_t Old = MekAltitude(GB, Mek, rates);
  if (Action == NAV_NORMSPEED || Action == NAV_FULLSPEED || Action == NAV_REVERSE) {
    MoveTile(Mek, GB, rates);
    SetTrigger(GB, std::string(TRIGGER_TEAMMOVEMENT) + BStr(NAttValue(Mek->NA, NAG_LOCATION, NAS_TEAM)));
  } else if (Turning(Action)) {
    Turn(Mek, GB, rates);
  }
  const int16_t New = MekAltitude(GB, Mek, rates);
  // A drop of one level needs no roll. From two levels on the skill roll must at least equal the
  // target.
  if (New < Old - 1 && Act(Mek, NAS_MOVEMODE) != MM_FLY) {
    int skill = Mek->G == VG_MECHA ? 5 : 10;
    int16_t roll = RollStep(SkillValue(Mek, skill));
    if (CrashTarget(Old, New, Action) > roll) {
      Crash(GB, Mek);
      return EMR_CRASH;
    }
  }
  return 1;
}

void DoMoveTile(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !Live(Mek)) return;
  MoveRates rates(Mek);
  MoveTile(Mek, GB, rates);
}

void DoTurn(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !Live(Mek)) return;
  MoveRates rates(Mek);
  Turn(Mek, GB, rates);
}

// A drop of two levels or more gives 8 times the drop minus 4, anything less gives 7, and orders
// other than full speed take off 5. Going from 3 to 1 gives 12 at full speed and 7 otherwise.
int16_t CrashTarget(int Alt0, int Alt1, int Order) {
  int32_t d = 7;
  if (Alt1 + 1 < Alt0) d = 8 * (Alt0 - Alt1) - 4;
  return static_cast<int16_t>(Order == NAV_FULLSPEED ? d : d - 5);
}

void Crash(GameBoardPtr GB, VrennPtr Mek) {
  VrennPtr r = FindRoot(Mek);
  if (!Live(r)) return;
  int32_t mm = Act(r, NAS_MOVEMODE);
  int dmg = mm == MM_SKIM ? 2 : (mm == MM_FLY ? 5 : 1);
  int32_t act = Act(r, NAS_MOVEACTION);
  int n = act == NAV_FULLSPEED ? 5 : (act == NAV_NORMSPEED ? 3 : 2);
  // DamageVrenn clears the results of the previous application first, so a caller that needs them
  // must read them before a crash. A flier at full speed takes 5 hits of class 5.
  DamageVrenn(GB, r, nullptr, dmg, 0, n, "");
  const int64_t E = Act(r, NAS_MOVEETA);
  SetAct(r, NAS_MOVEACTION, NAV_STOP);
  SetAct(r, NAS_TIMELIMIT, 0);
  SetAct(r, NAS_MOVEETA, E + 1000);
  SetAct(r, NAS_CALLTIME, E + 60);
}

int32_t TeamTV(VrennPtr MList, int32_t Team) {
  int64_t sum = 0;
  for (VrennPtr m = MList; m != nullptr; m = m->Next) {
    // Walks this list alone and does not look inside its members, so a pilot seated in a mecha
    // adds nothing.
    if (!Live(m) || m->G != VG_CHARACTER || !VrennActive(m)) continue;
    if (NAttValue(m->NA, NAG_LOCATION, NAS_TEAM) == Team) sum += m->V;
  }
  return At(sum);
}

void WaitAMinute(GameBoardPtr GB, VrennPtr Mek, int32_t D) {
  VrennPtr r = FindRoot(Mek);
  if (!Live(r)) return;
  // Read before PrepAction, which writes a call time of its own. The delay counts from the later
  // of the old call time and now: at time 100 with D 20, an old value of 50 gives 120 and one of
  // 130 gives 150.
  int64_t c = Act(r, NAS_CALLTIME);
  if (GB != nullptr) {
    if (c < GB->ComTime) c = GB->ComTime;
    PrepAction(GB, r, NAV_STOP);
  }
  SetAct(r, NAS_CALLTIME, c + D);
}

void WaitAMinute_Part(GameBoardPtr GB, VrennPtr Part, int32_t D) {
  if (!Live(Part)) return;
  int64_t c = Act(Part, NAS_CALLTIME);
  if (GB != nullptr && c < GB->ComTime) c = GB->ComTime;
  SetAct(Part, NAS_CALLTIME, c + D);
}

bool Check_WaitAMinute_Part(GameBoardPtr GB, VrennPtr Part) {
  if (!Live(Part)) return true;
  if (GB == nullptr) return false;
  // At the exact call time the part still waits; it is free one tick later, and the expired time
  // is then reset to 0.
  if (Act(Part, NAS_CALLTIME) >= GB->ComTime) return false;
  SetNAtt(Part->NA, NAG_ACTION, NAS_CALLTIME, 0);
  return true;
}

SmartPointer<SAtt> Destroyed_Parts_List;
SmartPointer<SAtt> Exploding_Parts_List;

void InitAction() {
  UnitStartLine("action.pp");
  Destroyed_Parts_List = nullptr;
  Exploding_Parts_List = nullptr;
  Attach_SmartPointer("Destroyed_Parts_List: SAttPtr", &Destroyed_Parts_List);
  Attach_SmartPointer("Exploding_Parts_List: SAttPtr", &Exploding_Parts_List);
}

void DoneAction() {
  UnitDoneLine("action.pp");
  DisposeSAtt(Destroyed_Parts_List.Var());
  DisposeSAtt(Exploding_Parts_List.Var());
}
