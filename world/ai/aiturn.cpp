// The turn of a computer-controlled model: its standing order, ejection
// from a wreck, and the random steps of a confused one.
#include <cstdint>
#include <string>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/effects_checks.h"
#include "rules/movement.h"
#include "world/ai/ai_internal.h"
#include "world/ai/aiplayer.h"
#include "world/ai/hotmaps.h"

using namespace ai_detail;

namespace {

void TurnRandomly(GameBoardPtr GB, VrennPtr Mek) {
  const int32_t r = Random(2);
  PrepAction(GB, Mek, r == 1 ? NAV_TURNRIGHT : NAV_TURNLEFT);
}

// Drop what can go, take the fastest form and the fastest mode.
void ReconsiderForm(VrennPtr Mek, GameBoardPtr GB) {
  // Each later step runs only if the model is still live, since these calls can end it; callers
  // test it again for the same reason.
  SelectPurgePartsMode(Mek, GB);
  if (VrennIsLive(Mek)) SelectFastestFormMode(Mek, GB);
  if (VrennIsLive(Mek)) SelectMoveMode(Mek, GB);
}

// Strictly less: a model whose recharge time equals the clock still waits. NPC_CombatTaunt writes
// that time on the speaker's root, so a Charm of 10 gives 2500 / 10 = 250 clock units of silence.
bool TauntReady(GameBoardPtr GB, VrennPtr Mek) { return Episode(Mek, NAS_CHATTERRECHARGE) < GB->ComTime; }

}  // namespace

// A pilot's own band counts only when its maximum is not 0; a minimum alone is ignored. Otherwise
// the band is a pair of averages of weapon range, weighted by damage class. Many terrain codes
// cost 2 to leave, so 2 * r is roughly the field value r squares from an enemy. One weapon of
// class 9 and range 10 gives 180 / 10 = 18 and 30 / 10 = 3.
AIBand OptimumBand(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return {};
  VrennPtr pilot = LocatePilot(Mek);
  if (pilot != nullptr && NAttValue(pilot->NA, NAG_PERSONAL, NAS_OPTMAX) != 0) {
    return {sat::Sat16(NAttValue(pilot->NA, NAG_PERSONAL, NAS_OPTMAX)),
            sat::Sat16(NAttValue(pilot->NA, NAG_PERSONAL, NAS_OPTMIN))};
  }
  // The divisors start at 1, so a model without ready weapons gets 0 / 1 twice: the band (0, 0),
  // with which XMoveTowardsGoal simply approaches.
  int64_t n1 = 0, d1 = 1, n2 = 0, d2 = 1;
  auto weigh = [&](VrennPtr p) {
    // Comes before the readiness test, so that the test sees the part as any reload left it.
    // Working out a band is therefore more than a query.
    ReloadIfNeeded(GB, Mek, p);
    if ((p->G != VG_MODULE && p->G != VG_WEAPON) || !ReadyToFire(GB, Mek, p)) return;
    const int64_t dc = WeaponDC(p, 0);
    const int64_t r = WeaponRange(GB, p);
    if (p->G == VG_MODULE) {
      // A module adds to the first divisor only: it pulls the maximum in and leaves the minimum
      // alone.
      d1 += dc / 2;
    } else if (r < 2) {
      // Short reach draws the model close. Beside the class 9, range 10 weapon, one of class 10
      // and range 1 turns (18, 3) into 180 / 15 = 12 and 30 / 70 = 0.
      d1 += dc / 2;
      d2 += 6 * dc;
    } else if (r < 18) {
      n1 += 2 * r * dc;
      n2 += (r * dc) / 3;
      d1 += dc;
      d2 += dc;
    } else {
      // Long reach counts in full towards the minimum, not by a third, so such a model backs off
      // much sooner: class 9 at range 20 gives (36, 18).
      n1 += 2 * r * dc;
      n2 += r * dc;
      d1 += dc;
      d2 += dc;
    }
  };
  WalkParts(Mek->SubCom, weigh);
  WalkParts(Mek->InvCom, weigh);
  return {sat::Sat16(sat::SafeDiv(n1, d1)), sat::Sat16(sat::SafeDiv(n2, d2))};
}

namespace {

// A free square beside the wreck for a pilot who bails out; the wreck's
// own square when every neighbour is blocked or off the map.
void PutBeside(GameBoardPtr GB, VrennPtr Pilot, int32_t X0, int32_t Y0) {
  int32_t x = X0, y = Y0;
  for (int d = 0; d < 8; ++d) {
    const int32_t nx = X0 + AngDir[d].dX;
    const int32_t ny = Y0 + AngDir[d].dY;
    if (!OnTheMap(nx, ny) || IsBlocked(Pilot, GB, nx, ny)) continue;
    x = nx;
    y = ny;
    break;
  }
  SetNAtt(Pilot->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(Pilot->NA, NAG_LOCATION, NAS_Y, y);
}

}  // namespace

void SetNewOrders(GameBoardPtr GB, VrennPtr Mek) {
  if (!VrennIsLive(Mek)) return;
  VrennPtr team = LocateTeam(GB, TeamOf(Mek));
  // Only the order changes; the spot and the argument stored for the old one stay as they are.
  SetEpisode(Mek, NAS_ORDERS, team != nullptr ? team->Stat[STAT_TEAMORDERS] : NAV_SEEKANDDESTROY);
}

bool ShouldEject(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return false;
  int32_t h = PercentDamaged(Mek);
  // The loss is stored, not what is left, so a stored 0 reads back as 100, an undamaged model. It
  // is updated before any return, so each call compares with the one before: at 60 twice running,
  // the second call finds h >= prev and answers false.
  const int32_t prev = 100 - Episode(Mek, NAS_PREVDAMAGE);
  SetEpisode(Mek, NAS_PREVDAMAGE, 100 - h);
  const int32_t team = TeamOf(Mek);
  if (h >= 75 || h >= prev) return false;
  if (AreEnemies(GB, team, NAV_DEFPLAYERTEAM)) {
    // The player's side frightens it out of its machine.
    const int16_t i = TeamSkill(GB, NAV_DEFPLAYERTEAM, 28);
    // A mecha that cannot move is given up sooner: two rolls come off h, which lowers the bar for
    // the test below.
    if (BaseMoveRate(Mek) == 0) {
      const int16_t a = RollStep(i);
      const int16_t b = RollStep(i);
      h = h - a - b;
    }
    const int32_t r = Random(45);
    const int16_t fear = RollStep(i);
    const int16_t nerve = RollStep(SkillValue(Mek, 28));
    // With h at 50, a draw of 30, fear 35 and nerve 10 give 55, and the pilot leaves; fear 25
    // gives 45, and it stays.
    return r + fear - nerve > h;
  }
  if (AreAllies(GB, team, NAV_DEFPLAYERTEAM)) {
    // A good leader keeps its allies fighting.
    const int16_t l = TeamSkill(GB, NAV_DEFPLAYERTEAM, 39);
    if (BaseMoveRate(Mek) == 0) h -= 25;
    const int32_t r = Random(60);
    const int16_t lead = RollStep(l);
    // An immobile ally at 60 is judged at 35: a draw of 50 less a lead of 10 is 40, so it leaves.
    // Still mobile, it would stay.
    return r - lead > h;
  }
  return false;
}

void AI_Eject(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int32_t team = TeamOf(Mek);
  SetTrigger(GB, std::string(TRIGGER_NUMBEROFUNITS) + BStr(team));
  SetTrigger(GB, std::string(TRIGGER_UNITELIMINATED2) + BStr(Episode(Mek, NAS_UID)));
  const int32_t x0 = X(Mek);
  const int32_t y0 = Y(Mek);
  // ExtractPilot is asked again until it returns nil, so a mecha with several pilots is emptied.
  for (VrennPtr pilot = ExtractPilot(Mek); pilot != nullptr; pilot = ExtractPilot(Mek)) {
    // Shouted before the pilot is on the board: this label skips the visibility test in
    // NPC_CombatTaunt.
    NPC_CombatTaunt(GB, pilot, "CHAT_EJECT");
    DialogMsg(ReplaceHash(MsgString("EJECT_AI"), VrennName(pilot)));
    // The team goes on before DeployMek, so the pilot enters the board on the mecha's side.
    SetNAtt(pilot->NA, NAG_LOCATION, NAS_TEAM, team);
    DeployMek(GB, pilot, false);
    // Must follow DeployMek, so that the square chosen here is the one that stands.
    PutBeside(GB, pilot, x0, y0);
  }
}

void Seek_And_Destroy(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int32_t r3 = Random(3);
  // Any change of mode comes before the field is requested, because HotMoveMode picks the cost row
  // from the current mode.
  if (r3 == 1) SelectMoveMode(Mek, GB);
  const int hm = GetHotMap(GB, TeamOf(Mek), HotMoveMode(Mek), ORD_SEEKENEMY);
  const AIBand band = OptimumBand(GB, Mek);
  if (XMoveTowardsGoal(GB, Mek, hm, band.Max, band.Min)) {
    if (TauntReady(GB, Mek)) {
      const int32_t r = Random(50);
      if (r == 1) NPC_CombatTaunt(GB, Mek, "CHAT_ATTACK");
    }
  } else if (TeamOf(Mek) == NAV_LANCEMATETEAM) {
    LancemateUsefulAction(Mek, GB);
  } else {
    Wander(Mek, GB);
  }
  if (!VrennIsLive(Mek)) return;
  AttackTargetOfOppurtunity(GB, Mek);
  if (!VrennIsLive(Mek)) return;
  const int32_t r10 = Random(10);
  // One turn in ten the form is reconsidered: a heavy one with an enemy in reach, otherwise spare
  // parts go and the fastest is taken.
  if (r10 == 0) {
    if (CheckToFire(GB, Mek)) {
      SelectHeavyFormMode(Mek, GB);
    } else {
      SelectPurgePartsMode(Mek, GB);
      if (VrennIsLive(Mek)) SelectFastestFormMode(Mek, GB);
    }
  }
}

void GoTo_Spot(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int32_t r = Random(3);
  if (r == 1) ReconsiderForm(Mek, GB);
  if (!VrennIsLive(Mek)) return;
  const int32_t gx = NAttValue(Mek->NA, NAG_LOCATION, NAS_GX);
  const int32_t gy = NAttValue(Mek->NA, NAG_LOCATION, NAS_GY);
  // On arrival the turn ends with new orders alone; they are first acted on at the next decision.
  if (X(Mek) == gx && Y(Mek) == gy) {
    SetNewOrders(GB, Mek);
    return;
  }
  // CalculateHotMap takes the key apart with % 51 and / 51, so x must stay below 51: (12, 7)
  // becomes 369, and 369 % 51 = 12, 369 / 51 = 7. The sum is 64-bit and then saturated, as the
  // coordinates are stored data.
  const int64_t key = static_cast<int64_t>(gx) + 51 * static_cast<int64_t>(gy);
  MoveTowardsGoal(GB, Mek, GetHotMap(GB, sat::Sat32(key), HotMoveMode(Mek), ORD_SEEKSPOT));
  if (VrennIsLive(Mek)) AttackTargetOfOppurtunity(GB, Mek);
}

void GoTo_Edge(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int32_t r = Random(2);
  if (r == 1) ReconsiderForm(Mek, GB);
  if (!VrennIsLive(Mek)) return;
  // The edge is named by a facing; any value from data is taken mod 8.
  const int32_t d = Episode(Mek, NAS_ATARGET);
  // The second % is needed because C++ keeps the sign: -1 gives -1, then 7. Equal edges also get
  // equal keys and so share one cached field.
  const int32_t edge = ((d % 8) + 8) % 8;
  MoveTowardsGoal(GB, Mek, GetHotMap(GB, edge, HotMoveMode(Mek), ORD_SEEKEDGE));
  if (VrennIsLive(Mek)) AttackTargetOfOppurtunity(GB, Mek);
}

// Climbs the field that Seek_And_Destroy descends, and makes no attack of its own.
void Passive(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  FleeFromGoal(GB, Mek, GetHotMap(GB, TeamOf(Mek), HotMoveMode(Mek), ORD_SEEKENEMY));
}

// Uses no hot map: it runs straight along its facing until blocked, then turns at random and tries
// again next time.
void RunAway(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  if (MoveBlocked(Mek, GB)) {
    ReconsiderForm(Mek, GB);
    if (VrennIsLive(Mek)) TurnRandomly(GB, Mek);
  } else {
    PrepAction(GB, Mek, NAV_FULLSPEED);
  }
}

void Follow(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  // The argument is a model's id here. If no model on the map has it, the field stays without a
  // path and MoveTowardsGoal falls back to Wander.
  MoveTowardsGoal(GB, Mek, GetHotMap(GB, Episode(Mek, NAS_ATARGET), HotMoveMode(Mek), ORD_SEEKSINGLEMODEL));
  if (VrennIsLive(Mek)) AttackTargetOfOppurtunity(GB, Mek);
}

void GetAIInput(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int32_t limit = NAttValue(Mek->NA, NAG_ACTION, NAS_TIMELIMIT);
  if (limit > 0 && static_cast<int64_t>(limit) + CalcMoveTime(Mek, GB) >= GB->ComTime) {
    // Come down from a jump before it runs out.
    PrepAction(GB, Mek, NAV_STOP);
    VrennUp(Mek);
  }
  // ShouldEject records the damage it sees, so a second call in the same turn would find no new
  // loss and answer false.
  if (Mek->G == VG_MECHA && ShouldEject(Mek, GB)) {
    AI_Eject(Mek, GB);
    return;
  }
  switch (Episode(Mek, NAS_ORDERS)) {
    case NAV_GOTOSPOT:
      GoTo_Spot(Mek, GB);
      break;
    case NAV_SEEKEDGE:
      GoTo_Edge(Mek, GB);
      break;
    case NAV_PASSIVE:
      Passive(Mek, GB);
      break;
    case NAV_RUNAWAY:
      RunAway(Mek, GB);
      break;
    case NAV_FOLLOW:
      Follow(Mek, GB);
      break;
    default:  // seek and destroy, and any order the data does not know
      Seek_And_Destroy(Mek, GB);
      break;
  }
  // The order may have ended the model (an explosion, a script).
  if (!VrennIsLive(Mek)) return;
  if (TauntReady(GB, Mek)) {
    const int32_t r = Random(80);
    if (r == 1 && IsSafeArea(GB)) NPC_CombatTaunt(GB, Mek, "CHAT_SAFE");
  }
}

void ConfusedInput(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const DirStep& s = AngDirOf(NAttValue(Mek->NA, NAG_LOCATION, NAS_D));
  if (OnTheMap(X(Mek) + s.dX, Y(Mek) + s.dY)) {
    const int32_t r = Random(3);
    // With a clear square ahead it steps forward two times in three, at either speed equally
    // often, and otherwise turns. At the map's edge it goes straight to the turn.
    if (r != 1 && !MoveBlocked(Mek, GB)) {
      const int32_t fast = Random(2);
      PrepAction(GB, Mek, fast == 1 ? NAV_FULLSPEED : NAV_NORMSPEED);
      return;
    }
  }
  TurnRandomly(GB, Mek);
}
