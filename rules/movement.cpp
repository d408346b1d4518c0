// Movement rates and move modes.
#include "core/base/saturate.h"
#include "rules/movement.h"

#include <algorithm>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmsupport.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"

// Indexed directly by move mode, 1 to 4. Entry 0 is the empty name for mode 0, which VrennUp sets
// when no mode works.
const char* const MoveModeName[NUMMOVEMODE + 1] = {"", "Walk", "Roll", "Skim", "Fly"};

namespace {

// The row is the form code, so the rows must keep the order of the codes; the column is the move
// mode less 1. Read it through FormXMode, which checks both ranges.
constexpr bool kFormXMode[NUMFORM][NUMMOVEMODE] = {
    {true, true, true, true},    // Battroid
    {true, false, false, true},  // Zoanoid
    {false, true, true, false},  // GroundHugger
    {true, false, false, true},  // Arachnoid
    {false, false, false, true}, // AeroFighter
    {true, false, false, true},  // Ornithoid
    {true, false, true, true},   // Gerwalk
    {false, false, true, true},  // HoverFighter
    {false, true, false, false}, // GroundCar
};

// Same rows and columns as kFormXMode. A limit above 0 does not mean that the form may use the
// mode: the third row has 200 for walking, which kFormXMode forbids. BaseRate treats these as soft
// limits, so a speed of 100 against the limit 60 becomes 60 + 40 / 2 = 80.
constexpr int16_t kFormSpeedLimit[NUMFORM][NUMMOVEMODE] = {
    {200, 100, 150, 150}, {200, 0, 0, 200},   {200, 150, 200, 0},
    {200, 0, 0, 100},     {200, 0, 0, 300},   {200, 0, 0, 300},
    {60, 0, 300, 250},    {200, 0, 300, 250}, {200, 200, 0, 0},
};

// Skimming and flying thrust per size point of movement systems 1..6.
constexpr int16_t kMSysXMode[NUMMOVESYS][2] = {{0, 0}, {0, 0}, {75, 10}, {0, 90}, {80, 80}, {7, 7}};

using kinds::Live;
using kinds::NAttOf;
using kinds::Sat16;



bool IsMecha(const Vrenn* v) { return v->G == VG_MECHA; }
bool HasGyro(VrennPtr m) { return HasActiveIntrinsic(m, VG_SUPPORT, GS_GYRO); }

// Whether the search for the best working part of kind (G, S) would find
// one: it reaches the same parts in the same way (a part that holds nothing
// and is not of the kind is passed over, a part that does not work closes
// its tree, the barrier closes a cockpit's built-in parts), but the first
// part found answers.
bool AnyWorkingAlong(VrennPtr list, int G, int S, bool barrier) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    const bool match = p->G == G && p->S == S;
    // This cheap test stands before the damage test, so leaves of another kind cost almost
    // nothing.
    if (!match && p->SubCom == nullptr && p->InvCom == nullptr) continue;
    if (!Live(p) || !NotDestroyed(p)) continue;
    if (match) return true;
    // The barrier closes only what is built into a cockpit; what the cockpit carries in InvCom is
    // still searched by the next line.
    if (!(barrier && p->G == VG_COCKPIT) && AnyWorkingAlong(p->SubCom, G, S, barrier)) return true;
    if (AnyWorkingAlong(p->InvCom, G, S, barrier)) return true;
  }
  return false;
}

// Mass in the speed formulas; non-mecha count 25 more in the thrust ones.
int64_t ThrustMass(VrennPtr m, MoveRates& w) {
  int64_t mass = w.Mass();
  // The added 25 also keeps the divisor in ThrustSpeed above zero for a character that weighs
  // nothing.
  return IsMecha(m) ? mass : mass + 25;
}

// The general soft cap: above each multiple of `step` (up to ten of them)
// only half of the excess counts.
int64_t SoftCap(int64_t spd, int step) {
  // Each round tests the speed as the earlier rounds left it. With a step of 200, 1000 becomes
  // 600, then 500, and the third round leaves it alone because 500 is below 600.
  for (int t = 1; t <= 10; ++t) {
    if (spd > step * t) spd = step * t + (spd - step * t) / 2;
  }
  return spd;
}

int64_t MechaBase(int64_t base, MoveRates& w) {
  // Masses below 20 count as 20, so very light mechas gain nothing more: a base of 200 and a mass
  // of 5 give (200 - 20) / 3 = 60. A mass above the base gives 0, which the callers raise to
  // MINWALKSPEED.
  int64_t mass = std::max<int64_t>(w.Mass(), 20);
  return std::max<int64_t>(0, (base - mass) / 3);
}

// Speed from thrust; a master with no mass to push gets no speed at all
// rather than a division by zero.
int64_t ThrustSpeed(int64_t thrust, int64_t mass) {
  // Thrust must at least equal the mass, so a result other than 0 is 10 or more. Thrust 450
  // against mass 100 gives 45.
  if (mass <= 0 || thrust < mass) return 0;
  return std::min(sat::kI16Max, thrust * 10 / mass);
}

int32_t CountThrust(VrennPtr v, int mm, int scale) {
  if (!Live(v)) return 0;
  // A part that gives no thrust and holds nothing the walk would enter adds
  // nothing whether it works or not, so its damage test (the dear part of
  // the walk, and most parts are such leaves) is left out.
  const bool pushes = v->G == VG_MOVESYS && v->Scale == scale && v->V != 0 && MSysXMode(v->S, mm) != 0;
  if (!pushes && v->SubCom == nullptr && (v->InvCom == nullptr || IsMasterVrenn(v))) return 0;
  // A destroyed part closes its whole tree: thrusters mounted on it are not counted either.
  if (!NotDestroyed(v)) return 0;
  int64_t sum = 0;
  // Only systems of the scale asked for push, but a part of another scale is still walked, since
  // it may hold some that do.
  if (v->G == VG_MOVESYS && v->Scale == scale) sum += static_cast<int64_t>(MSysXMode(v->S, mm)) * v->V;
  for (VrennPtr c = v->SubCom; c != nullptr; c = c->Next) sum += CountThrust(c, mm, scale);
  // What a master carries in its own inventory gives no thrust; the inventory of an ordinary part,
  // such as something mounted on it, does.
  if (!IsMasterVrenn(v)) {
    for (VrennPtr c = v->InvCom; c != nullptr; c = c->Next) sum += CountThrust(c, mm, scale);
  }
  // Clamping at every level keeps the 64-bit sum of the level above from overflowing.
  return static_cast<int32_t>(sat::Clamp(sum, -sat::kI32Max, sat::kI32Max));
}

}  // namespace

bool FormXMode(int Form, int MoveMode) {
  if (Form < 0 || Form >= NUMFORM || MoveMode < 1 || MoveMode > NUMMOVEMODE) return false;
  return kFormXMode[Form][MoveMode - 1];
}

int16_t FormSpeedLimit(int Form, int MoveMode) {
  if (Form < 0 || Form >= NUMFORM || MoveMode < 1 || MoveMode > NUMMOVEMODE) return 0;
  return kFormSpeedLimit[Form][MoveMode - 1];
}

int16_t MSysXMode(int Kind, int MoveMode) {
  // Kinds count from 1, and only skimming and flying have columns, so walking and rolling always
  // get 0. Kind 3 gives 75 for skimming and 10 for flying.
  if (Kind < 1 || Kind > NUMMOVESYS || MoveMode < MM_SKIM || MoveMode > MM_FLY) return 0;
  return kMSysXMode[Kind - 1][MoveMode - MM_SKIM];
}

int32_t CountThrustPoints(VrennPtr Master, int MM, int Scale) { return CountThrust(Master, MM, Scale); }

bool HasActiveIntrinsic(VrennPtr Master, int G, int S) {
  // The search starts at the built-in parts: what the master itself carries in its inventory is
  // left out, though the inventories of its parts are searched.
  return Live(Master) && AnyWorkingAlong(Master->SubCom, G, S, Cheat_EnableCockpitBarrier);
}

namespace {

// The rates below, each reading the master's mass and other speeds
// through w: the public routines make one MoveRates per calculation and
// pass it down.

int16_t WalkRate(VrennPtr Mek, MoveRates& w) {
  if (!Live(Mek)) return 0;
  if (IsMecha(Mek)) {
    const bool zoa = Mek->S == GS_ZOANOID;
    int64_t spd = MechaBase(TMWALKSPEED, w);
    if (zoa) spd += ZOAWALKBONUS;
    spd = std::max<int64_t>(spd, MINWALKSPEED);
    // Leg points wanted for full speed: 6 for a V of 4, and never less than 2, which also keeps
    // the division below away from zero.
    int64_t needed = std::max<int64_t>(2, 2 * static_cast<int64_t>(Mek->V) - 2);
    int64_t legs = CountActivePoints(Mek, VG_MODULE, GS_LEG);
    int64_t active = CountActiveParts(Mek, VG_MODULE, GS_LEG);
    int64_t total = CountTotalParts(Mek, VG_MODULE, GS_LEG);
    // This form walks on its arms too, so they count both as points and as limbs. The points
    // needed stay the same.
    if (zoa) {
      legs += CountActivePoints(Mek, VG_MODULE, GS_ARM);
      active += CountActiveParts(Mek, VG_MODULE, GS_ARM);
      total += CountTotalParts(Mek, VG_MODULE, GS_ARM);
    }
    // Too few points slow the mecha in proportion: a speed of 60 with 3 of 6 points becomes 30.
    if (legs < needed) spd = std::max<int64_t>(1, spd * legs / needed);
    // More than half of the limbs must work: both of two, or three of four. With no limbs at all,
    // 0 < 2 holds and the speed is 0. This and the gyro test come after the minimum speeds so that
    // those cannot undo the zero.
    if (2 * active < total + 2) spd = 0;
    if (!HasGyro(Mek)) spd = 0;
    return Sat16(spd);
  }
  if (Mek->G == VG_CHARACTER) {
    int64_t spd = static_cast<int64_t>(CStat(Mek, STAT_SPEED)) * CHARWALKMULTIPLIER;
    int64_t total = CountTotalParts(Mek, VG_MODULE, GS_LEG);
    // A character without leg modules keeps its full speed. With them, half or fewer working
    // leaves a fifth, and three of four leaves three quarters; MINWALKSPEED is the floor, so
    // unlike a mecha it is not stopped by lost legs.
    if (total > 0) {
      int64_t active = CountActiveParts(Mek, VG_MODULE, GS_LEG);
      if (2 * active < total + 2) {
        spd /= 5;
      } else if (active < total) {
        spd = spd * active / total;
      }
      spd = std::max<int64_t>(spd, MINWALKSPEED);
    }
    return Sat16(spd);
  }
  return 0;
}

int16_t RollRate(VrennPtr Mek, MoveRates& w) {
  if (!Live(Mek)) return 0;
  int64_t spd;
  int64_t needed;
  if (IsMecha(Mek)) {
    spd = std::max<int64_t>(MechaBase(TMROLLSPEED, w), MINWALKSPEED);
    if (Mek->S == GS_GROUNDCAR) spd = spd * 3 / 2;
    needed = std::max<int64_t>(2, 2 * static_cast<int64_t>(Mek->V) - 2);
  } else if (Mek->G == VG_CHARACTER) {
    spd = static_cast<int64_t>(CStat(Mek, STAT_SPEED)) * CHARROLLMULTIPLIER;
    needed = 10;
  } else {
    return 0;
  }
  // Wheels and tracks go into one sum, so either can make up for the other. With none working
  // there is no rolling; with too few the speed drops in proportion, so 60 with 4 of 6 points
  // gives 40.
  int64_t wheels = static_cast<int64_t>(CountActivePoints(Mek, VG_MOVESYS, GS_WHEELS)) +
                   CountActivePoints(Mek, VG_MOVESYS, GS_TRACKS);
  if (wheels <= 0) return 0;
  if (wheels >= needed) return Sat16(spd);
  return Sat16(std::max<int64_t>(1, spd * wheels / needed));
}

// Without thrust there is no speed whatever the mass (ThrustSpeed gives 0),
// so a master with nothing that skims or flies is not weighed at all.
int16_t SkimRate(VrennPtr Mek, MoveRates& w) {
  if (!Live(Mek)) return 0;
  int64_t thrust = CountThrustPoints(Mek, MM_SKIM, Mek->Scale);
  if (Mek->G == VG_CHARACTER) {
    thrust += static_cast<int64_t>(CHARATHRUSTPERWING) * CountActivePoints(Mek, VG_MODULE, GS_WING);
  }
  if (thrust <= 0) return 0;
  int64_t spd = ThrustSpeed(thrust, ThrustMass(Mek, w));
  // A mecha without a working gyro still skims at half speed, while FlyRate gives it nothing.
  if (IsMecha(Mek) && !HasGyro(Mek)) spd /= 2;
  return Sat16(spd);
}

// The speed in the air without the least flight speed a true flyer keeps
// (CalcFly(Mek, false)); MoveRates::Fly raises it for the true speed.
int16_t FlyRate(VrennPtr Mek, MoveRates& w) {
  if (!Live(Mek)) return 0;
  int64_t thrust = CountThrustPoints(Mek, MM_FLY, Mek->Scale);
  int64_t wings = CountActivePoints(Mek, VG_MODULE, GS_WING);
  int64_t size = MasterSize(Mek);
  // Too little wing for the size halves the thrust of the engines. The thrust that wings add below
  // comes after this and is not halved. The bonuses for wings above the size cannot meet the
  // halving, and with wings equal to the size neither applies.
  if (size > wings) thrust /= 2;
  if (Mek->G == VG_CHARACTER) {
    thrust += THRUST_PER_WING * wings;
  } else if (IsMecha(Mek)) {
    switch (Mek->S) {
      case GS_AEROFIGHTER:
        if (wings > size) thrust *= 2;
        break;
      case GS_ORNITHOID:
        if (wings > size) thrust = thrust * 3 / 2;
        thrust += THRUST_PER_WING * wings;
        break;
      case GS_GERWALK:
      case GS_HOVERFIGHTER:
        thrust = thrust * 5 / 4;
        break;
      default:
        break;
    }
  }
  // No thrust, no speed: below the least jump speed, whatever the mass.
  if (thrust <= 0) return 0;
  int64_t spd = ThrustSpeed(thrust, ThrustMass(Mek, w));
  if (spd < MINJUMPSPEED) spd = 0;
  if (IsMecha(Mek) && !HasGyro(Mek)) spd = 0;
  return Sat16(spd);
}

int16_t OverchargeRate(VrennPtr Master, MoveRates& w) {
  if (!Live(Master)) return 0;
  int64_t mass = w.Mass();
  if (mass <= 0) return 0;
  // Four points on a mass of 100 give 4 * 1250 / 100 = 50 before the soft cap. The test above
  // keeps a mass of 0 out of the division.
  int64_t b = static_cast<int64_t>(CountActivePoints(Master, VG_MOVESYS, GS_OVERCHARGERS)) * 1250 / mass;
  return Sat16(SoftCap(b, OCSPEEDLIMIT));
}

int16_t BaseRate(VrennPtr Master, int MoveMode, MoveRates& w) {
  if (!Live(Master) || !IsMasterVrenn(Master) || MoveMode == 0) return 0;
  // The form decides before any rate is worked out, so parts for a mode the form cannot use count
  // for nothing.
  if (IsMecha(Master) && !FormXMode(Master->S, MoveMode)) return 0;
  int64_t spd;
  switch (MoveMode) {
    case MM_WALK: spd = WalkRate(Master, w); break;
    case MM_ROLL: spd = RollRate(Master, w); break;
    case MM_SKIM: spd = SkimRate(Master, w); break;
    // Goes through w, not straight to FlyRate, so that the flight speed is kept for Jump and the
    // least flight speed is applied.
    case MM_FLY: spd = w.Fly(true); break;
    default: return 0;
  }
  // The general cap comes first; the form's limit then halves what is still above it. CalcWalk and
  // its neighbours skip both steps and the form test.
  spd = SoftCap(spd, SPEEDLIMIT);
  if (IsMecha(Master)) {
    int64_t limit = FormSpeedLimit(Master->S, MoveMode);
    if (spd > limit) spd = limit + (spd - limit) / 2;
  }
  return Sat16(spd);
}

int16_t TurnRate(VrennPtr Mek, MoveRates& w) {
  if (!Live(Mek)) return 0;
  if (Mek->G == VG_CHARACTER) return Sat16(static_cast<int64_t>(CStat(Mek, STAT_SPEED)) * CHARWALKMULTIPLIER);
  if (IsMecha(Mek)) {
    // The same start as a mecha's walking speed, but limbs and gyro are not asked for: their loss
    // shows in the base rate, which AdjustedRate takes the smaller of.
    int64_t spd = MechaBase(TMWALKSPEED, w);
    if (Mek->S == GS_ZOANOID) spd += ZOAWALKBONUS;
    return Sat16(std::max<int64_t>(spd, MINWALKSPEED));
  }
  return 0;
}

int16_t AdjustedRate(VrennPtr Master, int MoveMode, int MoveOrder, MoveRates& w) {
  if (!Live(Master)) return 0;
  int64_t r = w.Base(MoveMode);
  const bool turning = MoveOrder == NAV_TURNLEFT || MoveOrder == NAV_TURNRIGHT;
  // The turning limit must be applied before the factor below. Walking with a base of 60 and a
  // turning speed of 50 gives 50 * 8 = 400.
  if (turning) r = std::min<int64_t>(r, w.Turn());
  // The overcharge is added before the factor, so it grows too: 100 with a bonus of 20 gives 180.
  if (MoveOrder == NAV_FULLSPEED) r = (r + w.Overcharge()) * 3 / 2;
  if (turning) r *= MoveMode == MM_WALK ? 8 : 2;
  return Sat16(r);
}

int16_t CPHRate(VrennPtr Master, int MapScale, MoveRates& w) {
  if (!Live(Master)) return 0;
  int32_t act = NAttOf(Master, NAG_ACTION, NAS_MOVEACTION);
  int64_t r = w.Adjusted(NAttOf(Master, NAG_ACTION, NAS_MOVEMODE), act);
  // Returning 0 here means "cannot move" and keeps the division below from failing; a master that
  // moves gets at least MINCPH.
  if (r <= 0) return 0;
  int64_t c = 600 / r;
  // Only real travel depends on the map's scale; a turn takes the same count on every map.
  if (act != NAV_TURNLEFT && act != NAV_TURNRIGHT) {
    c = sat::TimesPow(c, 2, int64_t{MapScale} - Master->Scale, sat::kI16Min, sat::kI16Max);
    // Halves once for each scale the master stands above the map. A rate of 50 gives 12, and two
    // scales turn that into 3, before the MINCPH floor.
    for (int s = Master->Scale; s > MapScale && c > 0; --s) c /= 2;
  }
  if (c < MINCPH) c = MINCPH;
  return Sat16(c);
}

int16_t JumpRate(VrennPtr Master, MoveRates& w) {
  if (!Live(Master)) return 0;
  // This must be the speed without the least flight speed. Fly(true) would raise every weak flyer
  // to MINFLIGHTSPEED, and the test below would then take each jumper for a true flyer.
  int64_t a = w.Fly(false);
  if (IsMecha(Master) && (Master->S == GS_ZOANOID || Master->S == GS_ARACHNOID)) {
    a = a * 3 / 2;
  } else if (a >= MINFLIGHTSPEED) {
    return 0;
  }
  // Rounds up, so a speed of 1 still gives a jump of 1. The result 0 thus means either no lift at
  // all or, from the return above, a true flyer that needs no jumps.
  return Sat16((a + 1) / 2);
}

#ifdef ZORVA_DEBUG
// A kept reading that a fresh one contradicts: something changed the
// master during the calls that share the reading without forgetting it.
void CheckKept(bool same, const char* what) {
  if (same) return;
  FatalMessage(std::string("FATAL: the kept ") + what + " of a master is not what it now reads.");
}
#endif

}  // namespace

template <class T, class Work>
T MoveRates::Keep(uint16_t Bit, T& Slot, const char* What, Work WorkOut) {
  // A value is worked out at the first request and its bit in known_ marks the slot as filled.
  // Kept values are not refreshed here, so a MoveRates must not be used across a change to the
  // master's parts or attributes. Debug builds work the value out again on a fresh object and stop
  // on a difference.
  if (!Known(Bit)) {
    Slot = WorkOut(*this);
    known_ |= Bit;
  }
#ifdef ZORVA_DEBUG
  else {
    MoveRates fresh(master_);
    CheckKept(Slot == WorkOut(fresh), What);
  }
#else
  (void)What;
#endif
  return Slot;
}

int64_t MoveRates::Mass() {
  return Keep(kMass, mass_, "mass", [](MoveRates& r) { return static_cast<int64_t>(VrennMass(r.Master())); });
}

int16_t MoveRates::Fly(bool TrueSpeed) {
  // Only the unraised speed is kept. The minimum is applied on each call, so both kinds of request
  // share one slot.
  const int16_t fly = Keep(kFly, fly_, "speed in the air", [](MoveRates& r) { return FlyRate(r.Master(), r); });
  // A true flyer that gets off the ground at all keeps the least flight
  // speed.
  if (TrueSpeed && fly > 0 && fly < MINFLIGHTSPEED) return MINFLIGHTSPEED;
  return fly;
}

int16_t MoveRates::Base(int MoveMode) {
  // Modes outside 1 to 4 have neither a slot nor a bit, so they go straight to BaseRate, which
  // returns 0 for them.
  if (MoveMode < 1 || MoveMode > NUMMOVEMODE) return BaseRate(master_, MoveMode, *this);
  // The four modes use four neighbouring bits from kBase upwards, which must stay free of other
  // uses.
  return Keep(static_cast<uint16_t>(kBase << (MoveMode - 1)), base_[MoveMode], "speed",
              [MoveMode](MoveRates& r) { return BaseRate(r.Master(), MoveMode, r); });
}

int16_t MoveRates::Turn() {
  return Keep(kTurn, turn_, "turning speed", [](MoveRates& r) { return TurnRate(r.Master(), r); });
}

int16_t MoveRates::Overcharge() {
  return Keep(kOvercharge, overcharge_, "overcharge bonus", [](MoveRates& r) { return OverchargeRate(r.Master(), r); });
}

bool MoveRates::Operational() {
  return Keep(kOperational, operational_, "working state", [](MoveRates& r) { return VrennOperational(r.Master()); });
}

// These three depend on arguments or further attributes and are worked out on each call, but the
// speeds they are built from are kept.
int16_t MoveRates::Adjusted(int MoveMode, int MoveOrder) { return AdjustedRate(master_, MoveMode, MoveOrder, *this); }
int16_t MoveRates::Jump() { return JumpRate(master_, *this); }
int16_t MoveRates::CPH(int MapScale) { return CPHRate(master_, MapScale, *this); }

int16_t CalcWalk(VrennPtr Mek) {
  MoveRates w(Mek);
  return WalkRate(Mek, w);
}

int16_t CalcRoll(VrennPtr Mek) {
  MoveRates w(Mek);
  return RollRate(Mek, w);
}

int16_t CalcSkim(VrennPtr Mek) {
  MoveRates w(Mek);
  return SkimRate(Mek, w);
}

int16_t CalcFly(VrennPtr Mek, bool TrueSpeed) { return MoveRates(Mek).Fly(TrueSpeed); }
int16_t OverchargeBonus(VrennPtr Master) { return MoveRates(Master).Overcharge(); }
int16_t BaseMoveRate(VrennPtr Master, int MoveMode) { return MoveRates(Master).Base(MoveMode); }

int16_t BaseMoveRate(VrennPtr Master) {
  if (!Live(Master)) return 0;
  return BaseMoveRate(Master, NAttOf(Master, NAG_ACTION, NAS_MOVEMODE));
}

int16_t CalcMaxTurnRate(VrennPtr Mek) { return MoveRates(Mek).Turn(); }

int16_t AdjustedMoveRate(VrennPtr Master, int MoveMode, int MoveOrder) {
  return MoveRates(Master).Adjusted(MoveMode, MoveOrder);
}

int16_t Speedometer(VrennPtr Master) {
  if (!Live(Master)) return 0;
  int32_t act = NAttOf(Master, NAG_ACTION, NAS_MOVEACTION);
  // AdjustedRate has no case for standing still and would return the full base rate, so these two
  // orders are answered here.
  if (act == NAV_STOP || act == NAV_HOVER) return 0;
  return AdjustedMoveRate(Master, NAttOf(Master, NAG_ACTION, NAS_MOVEMODE), act);
}

void VrennUp(VrennPtr Mek) {
  if (!Live(Mek)) return;
  MoveRates w(Mek);
  int m = 0;
  // Counting down and overwriting leaves the lowest usable mode: with 2 and 4 usable, m becomes 4
  // and then 2. If none is usable, the mode is set to 0.
  for (int t = NUMMOVEMODE; t >= 1; --t) {
    if (w.Base(t) > 0) m = t;
  }
  SetNAtt(Mek->NA, NAG_ACTION, NAS_MOVEMODE, m);
}

int16_t CPHMoveRate(VrennPtr Master, int MapScale) { return MoveRates(Master).CPH(MapScale); }
int16_t JumpTime(VrennPtr Master) { return MoveRates(Master).Jump(); }

bool MoveLegal(VrennPtr Mek, int MoveMode, int MoveAction, int32_t ComTime, MoveRates& Rates) {
  if (!Live(Mek)) return false;
  if (MoveAction == NAV_REVERSE) return MoveMode == MM_WALK || MoveMode == MM_ROLL;
  if (MoveMode != MM_FLY) return MoveAction != NAV_HOVER;
  // No jump time means a true flyer or a master that cannot lift off. It may stop or hover only if
  // it can also skim; other orders pass here, without a test of its speed.
  if (Rates.Jump() <= 0) {
    if (MoveAction == NAV_STOP || MoveAction == NAV_HOVER) return Rates.Base(MM_SKIM) > 0;
    return true;
  }
  int32_t cur = NAttOf(Mek, NAG_ACTION, NAS_MOVEACTION);
  switch (MoveAction) {
    case NAV_NORMSPEED:
      // A jump under way may go on; a new one needs the recharge time to lie strictly before
      // ComTime.
      return cur == NAV_NORMSPEED || NAttOf(Mek, NAG_ACTION, NAS_JUMPRECHARGE) < ComTime;
    case NAV_TURNLEFT:
    case NAV_TURNRIGHT:
      // A jumper turns only while standing, never in the middle of a jump.
      return cur == NAV_STOP;
    case NAV_STOP:
      return true;
    default:
      // Full speed and hovering end up here: a jumper can do neither.
      return false;
  }
}

bool MoveLegal(VrennPtr Mek, int MoveAction, int32_t ComTime, MoveRates& Rates) {
  if (!Live(Mek)) return false;
  return MoveLegal(Mek, NAttOf(Mek, NAG_ACTION, NAS_MOVEMODE), MoveAction, ComTime, Rates);
}

bool MoveLegal(VrennPtr Mek, int MoveMode, int MoveAction, int32_t ComTime) {
  // Builds its rates for this one question. A caller that tests several orders on an unchanged
  // master can pass one MoveRates to the longer form and have the speeds worked out once.
  MoveRates w(Mek);
  return MoveLegal(Mek, MoveMode, MoveAction, ComTime, w);
}

bool MoveLegal(VrennPtr Mek, int MoveAction, int32_t ComTime) {
  MoveRates w(Mek);
  return MoveLegal(Mek, MoveAction, ComTime, w);
}

bool HasAtLeastOneValidMoveMode(VrennPtr Mek) {
  if (!Live(Mek)) return false;
  MoveRates w(Mek);
  for (int m = 1; m <= NUMMOVEMODE; ++m) {
    // Stops at the first usable mode, so the later rates are not worked out.
    if (w.Base(m) > 0) return true;
  }
  return false;
}

void InitMovement() {
  if (Build_Debug) UnitStartLine("movement.pp");
}

void DoneMovement() {
  if (Build_Debug) UnitDoneLine("movement.pp");
}
