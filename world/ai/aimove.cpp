// Goal-directed movement: one move action from a hot map, towards the goal
// while keeping a distance band, away from it, or a random step.
#include <cstdint>
#include <cstdlib>

#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/movement.h"
#include "world/ai/ai_internal.h"
#include "world/ai/aiplayer.h"
#include "world/ai/hotmaps.h"

using namespace ai_detail;

namespace {

// Turns towards facing D (D differs from the current facing); the far side
// of the compass, and the opposite direction itself, is turned to the right.
void TurnToward(GameBoardPtr GB, VrennPtr Mek, int D) {
  const int k = ((D - Facing(Mek)) % 8 + 8) % 8;
  PrepAction(GB, Mek, (k >= 1 && k <= 4) ? NAV_TURNRIGHT : NAV_TURNLEFT);
}

void TurnRandomly(GameBoardPtr GB, VrennPtr Mek) {
  const int32_t r = Random(2);
  PrepAction(GB, Mek, r == 1 ? NAV_TURNRIGHT : NAV_TURNLEFT);
}

bool ThisMoveIsOkay(GameBoardPtr GB, VrennPtr Mek, int Action, int X, int Y) {
  return MoveLegal(Mek, Action, GB->ComTime) && !IsBlocked(Mek, GB, X, Y);
}

bool RunAllowed(VrennPtr Mek) {
  return Mek->G == VG_MECHA || (!Cheat_DoNotRunWhenMouseClicked && CurrentStamina(Mek) > 10);
}

struct Spot {
  int X, Y;
};
Spot Step(const Spot& From, int D) {
  const DirStep& s = AngDirOf(D);
  return {From.X + s.dX, From.Y + s.dY};
}
Spot Here(VrennPtr Mek) { return {static_cast<int>(X(Mek)), static_cast<int>(Y(Mek))}; }
Spot Step(VrennPtr Mek, int D) { return Step(Here(Mek), D); }

// Half of the time a model that found nothing better falls back to its
// first usable move mode.
void MaybeVrennUp(VrennPtr Mek) {
  const int32_t r = Random(2);
  if (r == 1) VrennUp(Mek);
}

// The direction 0..7 of the neighbour of Here with the lowest (Lowest) or
// highest value strictly beyond V that passes the filter; the lower
// direction wins ties. -1 when none.
template <typename Filter>
int ScanNeighbours(int HM, const Spot& here, int16_t V, bool Lowest, Filter&& ok) {
  return BestNeighbour(
      here.X, here.Y, V, Lowest, [&](int x, int y) { return HotMap(HM, x, y); },
      [&](int x, int y) { return ok(Spot{x, y}); });
}

}  // namespace

bool DoorPresent(GameBoardPtr GB, int X, int Y) {
  return GB != nullptr && OnTheMap(X, Y) && GB->Map(X, Y).Terr == TERRAIN_THRESHOLD;
}

bool XMoveTowardsGoal(GameBoardPtr GB, VrennPtr Mek, int HM, int16_t OptMax, int16_t OptMin) {
  if (GB == nullptr || !VrennIsLive(Mek)) return false;
  // Nothing moves the model before the one action it is given: where it
  // stands is read once.
  const Spot here = Here(Mek);
  const int cd = Facing(Mek);
  const int16_t v = HotMap(HM, here.X, here.Y);
  const Spot a = Step(here, cd);
  auto clear = [&](const Spot& n) { return ColdMap(HM, n.X, n.Y) < 1 && !IsBlocked(Mek, GB, n.X, n.Y); };

  if (v < OptMin) {
    // Too close: back off, or step ahead when that goes uphill, or turn to
    // the steepest way up.
    const Spot b = Step(here, cd + 4);
    if (OnTheMap(b.X, b.Y) && HotMap(HM, b.X, b.Y) > v && ThisMoveIsOkay(GB, Mek, NAV_REVERSE, b.X, b.Y)) {
      PrepAction(GB, Mek, NAV_REVERSE);
      return true;
    }
    if (OnTheMap(a.X, a.Y) && HotMap(HM, a.X, a.Y) > v && ThisMoveIsOkay(GB, Mek, NAV_NORMSPEED, a.X, a.Y)) {
      PrepAction(GB, Mek, Mek->G == VG_CHARACTER ? NAV_NORMSPEED : NAV_FULLSPEED);
      return true;
    }
    const int t = ScanNeighbours(HM, here, v, false, clear);
    if (t >= 0) {
      if (t != cd) {
        TurnToward(GB, Mek, t);
      } else {
        PrepAction(GB, Mek, NAV_FULLSPEED);
      }
      return true;
    }
    MaybeVrennUp(Mek);
    return false;
  }

  bool hold = false;
  if (v < OptMax) {
    const int32_t r = Random(15);
    hold = v > r || IsInCover(GB, Mek);
  }
  if (hold) {
    // In the band: face the way to the goal and wait there.
    const int t = ScanNeighbours(HM, here, v, true, [](const Spot&) { return true; });
    if (t >= 0 && t != cd) {
      TurnToward(GB, Mek, t);
    } else {
      if (t < 0) MaybeVrennUp(Mek);
      WaitAMinute(GB, Mek, ReactionTime(Mek));
    }
    return true;
  }

  // Approach.
  auto moveAhead = [&](bool mayRun) {
    if (mayRun && RunAllowed(Mek) && MoveLegal(Mek, NAV_FULLSPEED, GB->ComTime)) {
      PrepAction(GB, Mek, NAV_FULLSPEED);
    } else if (MoveLegal(Mek, NAV_NORMSPEED, GB->ComTime)) {
      PrepAction(GB, Mek, NAV_NORMSPEED);
    } else {
      return false;
    }
    return true;
  };
  if (OnTheMap(a.X, a.Y) && HotMap(HM, a.X, a.Y) < v) {
    const int32_t r = Random(4);
    if (v < r && !MoveBlocked(Mek, GB)) return moveAhead(true);
  }
  const int t = ScanNeighbours(HM, here, v, true, clear);
  if (t >= 0) {
    if (t != cd) {
      TurnToward(GB, Mek, t);
      return true;
    }
    if (MoveBlocked(Mek, GB)) return false;
    return moveAhead(v > (3 * static_cast<int32_t>(OptMax)) / 2);
  }
  MaybeVrennUp(Mek);
  return false;
}

void MoveTowardsGoal(GameBoardPtr GB, VrennPtr Mek, int HM) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  if (!XMoveTowardsGoal(GB, Mek, HM, 0, 0)) Wander(Mek, GB);
}

void FleeFromGoal(GameBoardPtr GB, VrennPtr Mek, int HM) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const Spot here = Here(Mek);
  const int cd = Facing(Mek);
  const int16_t v = HotMap(HM, here.X, here.Y);
  const Spot a = Step(here, cd);
  if (OnTheMap(a.X, a.Y) && HotMap(HM, a.X, a.Y) > v) {
    const int32_t r = Random(8);
    if (v > r && !MoveBlocked(Mek, GB)) {
      PrepAction(GB, Mek, NAV_NORMSPEED);
      return;
    }
  }
  const int t = ScanNeighbours(HM, here, v, false, [&](const Spot& n) { return ColdMap(HM, n.X, n.Y) < 1; });
  if (t >= 0) {
    if (t != cd) {
      TurnToward(GB, Mek, t);
    } else {
      PrepAction(GB, Mek, NAV_NORMSPEED);
    }
    return;
  }
  MillAround(GB, Mek);
}

void Wander(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const Spot a = Step(Mek, Facing(Mek));
  if (OnTheMap(a.X, a.Y)) {
    const int32_t r = Random(5);
    if (r != 1 && !MoveBlocked(Mek, GB)) {
      PrepAction(GB, Mek, Mek->G == VG_MECHA ? NAV_FULLSPEED : NAV_NORMSPEED);
      return;
    }
  }
  TurnRandomly(GB, Mek);
}

void MillAround(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int32_t stop = Random(3);
  if (stop == 1) {
    PrepAction(GB, Mek, NAV_STOP);
    return;
  }
  const int32_t step = Random(3);
  if (step == 1) {
    const Spot a = Step(Mek, Facing(Mek));
    if (!OnTheMap(a.X, a.Y)) return;
    if (IsBlocked(Mek, GB, a.X, a.Y) || DoorPresent(GB, a.X, a.Y)) {
      PrepAction(GB, Mek, NAV_STOP);
    } else {
      PrepAction(GB, Mek, NAV_NORMSPEED);
    }
    return;
  }
  TurnRandomly(GB, Mek);
}

bool Move_Model_Towards_Spot(VrennPtr Mek, GameBoardPtr GB, int GX, int GY) {
  if (GB == nullptr || !VrennIsLive(Mek)) return false;
  const int32_t r = Random(3);
  if (r == 1) SelectMoveMode(Mek, GB);
  const int32_t x = X(Mek);
  const int32_t y = Y(Mek);
  if (x == GX && y == GY) return false;
  if (std::abs(GX - x) < 2 && std::abs(GY - y) < 2 && IsBlocked(Mek, GB, GX, GY)) return false;
  const int hm = GetHotMap(GB, GX + 51 * GY, HotMoveMode(Mek), ORD_SEEKSPOT);
  if (hm == 0 || HotMap(hm, x, y) > AI_UNREACHABLE_COST) return false;
  return XMoveTowardsGoal(GB, Mek, hm, 0, 0);
}
