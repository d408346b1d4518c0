// Readiness, arcs, reach, recharge, attack skill and attack-roll modifiers.
#include "rules/effects_checks.h"

#include <algorithm>
#include <cstdint>

#include "core/base/errmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmguard.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/effects_internal.h"
#include "rules/movement.h"

namespace {

using effects_internal::LiveOrNil;

using kinds::Live;
using kinds::Sat16;
using kinds::StatOf;

int32_t NA(VrennPtr v, int16_t g, int16_t s) { return NAttValue(v->NA, g, s); }

bool IsWeapon(VrennPtr v) { return v->G == VG_WEAPON; }

// The root a live target stands in, or nil.
VrennPtr TargetRoot(VrennPtr Target) { return Live(Target) ? FindRoot(Target) : nullptr; }

int32_t RechargeAt(VrennPtr part) { return NA(part, NAG_WEAPONMODIFIER, NAS_RECHARGE); }

int16_t Facing(VrennPtr m) {
  const int32_t d = NA(m, NAG_LOCATION, NAS_D);
  return static_cast<int16_t>(((d % 8) + 8) % 8);
}

bool SquareInArc(VrennPtr origin, VrennPtr Weapon, int X, int Y) {
  return ArcCheck(NA(origin, NAG_LOCATION, NAS_X), NA(origin, NAG_LOCATION, NAS_Y), Facing(origin), X, Y,
                  WeaponArc(Weapon));
}

// Whether Range measures the distance (DX, DY) as R or less, without the
// root: the rounded root of a whole number is at most R exactly when the
// number is below (R + 1/2) squared, that is at most R * R + R. The
// distance saturates at the 16-bit limit, which every distance reaches;
// a step of more than 2^20 squares is beyond every other reach.
bool DistanceAtMost(int64_t DX, int64_t DY, int16_t R) {
  if (R < 0) return false;
  if (R == INT16_MAX) return true;
  constexpr int64_t kFar = int64_t{1} << 20;
  if (DX > kFar || DX < -kFar || DY > kFar || DY < -kFar) return false;
  return DX * DX + DY * DY <= static_cast<int64_t>(R) * R + R;
}

#ifdef ZORVA_DEBUG
[[noreturn]] void StaleChecker() {
  FatalMessage("FATAL: a range and arc check kept an answer that no longer holds: something changed during its scan.");
}
#endif

}  // namespace

bool InGeneralInventory(VrennPtr Part) {
  if (!Live(Part) || !IsInvCom(Part)) return false;
  return Part->Parent != nullptr && FindMaster(Part->Parent) == Part->Parent;
}

bool MustBeThrown(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int TX, int TY) {
  if (!Live(Weapon)) return false;
  if (Weapon->G == VG_AMMO) return true;
  if (InGeneralInventory(Weapon)) return true;
  if (!Live(Master)) return false;
  if (ThrowingRange(GB, Master, Weapon) <= 0 || !OnTheMap(TX, TY)) return false;
  return WeaponRange(GB, Weapon) < Range(Master, TX, TY);
}

bool CheckTransformWeapon(VrennPtr Part) {
  for (VrennPtr p = Part; p != nullptr && !IsMasterVrenn(p); p = p->Parent) {
    if (!Live(p)) return false;
    const int32_t n = kinds::SAttNumber(p, SATT_TRANSFORM_CURRENT);
    if (n > 0 && !kinds::SAttText(p, SATT_TRANSFORM_WEAPON_LOCK + BStr(n)).empty()) return false;
  }
  return true;
}

namespace {

// The kinds of thing that can strike at all: weapons, the limbs that
// punch, kick or lash, and grenades.
bool CanStrike(VrennPtr Part) {
  switch (Part->G) {
    case VG_WEAPON: return true;
    case VG_MODULE: return Part->S == GS_ARM || Part->S == GS_LEG || Part->S == GS_TAIL;
    case VG_AMMO: return Part->S == GS_GRENADE;
    default: return false;
  }
}

}  // namespace

bool ReadyToFire(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon, bool CheckForm, bool CheckAmmo,
                 bool CheckTime) {
  User = LiveOrNil(User);
  Weapon = LiveOrNil(Weapon);
  if (Weapon == nullptr) return false;

  // Everything asked before the wait of the weapon (which clears an order
  // to wait that has run out) only reads, so the cheap questions come
  // first: what kind of thing it is, then whether it works, and whether it
  // can be thrown only for a part outside a good module.
  if (!CanStrike(Weapon)) return false;
  bool ready = NA(Weapon, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH) == 0 && PartActive(Weapon) &&
               (InGoodModule(Weapon) || (User != nullptr && ThrowingRange(GB, User, Weapon) > 0));
  if (ready && CheckForm && !CheckTransformWeapon(Weapon)) ready = false;

  if (ready) {
    switch (Weapon->G) {
      case VG_WEAPON:
        if (Weapon->S == GS_BALLISTIC || Weapon->S == GS_MISSILE) {
          if (LocateGoodAmmo(Weapon) == nullptr) {
            ready = !CheckAmmo;
          } else {
            ready = CheckTime ? Check_WaitAMinute_Part(GB, Weapon) : true;
          }
        }
        break;
      case VG_AMMO: ready = InGeneralInventory(Weapon); break;
      default: break;  // a limb
    }
  }

  // Without a board there is no clock to compare the recharge time with.
  if (ready && CheckTime && (GB == nullptr || RechargeAt(Weapon) > GB->ComTime)) ready = false;

  // Only the parts of a top-level master can be used: a mecha stored inside
  // another one cannot fire.
  if (ready && FindMaster(Weapon) != FindRoot(Weapon)) ready = false;
  return ready;
}

bool ReadyToFire(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon) {
  return ReadyToFire(GB, User, Weapon, true, true, true);
}

bool ArcCheck(int X0, int Y0, int D0, int X1, int Y1, int A) {
  if (A == ARC_360) return true;
  const int d = ((D0 % 8) + 8) % 8;
  if (CheckArc(X0, Y0, X1, Y1, d) || CheckArc(X0, Y0, X1, Y1, (d + 7) % 8)) return true;
  if (A == ARC_F90) return false;
  return CheckArc(X0, Y0, X1, Y1, (d + 1) % 8) || CheckArc(X0, Y0, X1, Y1, (d + 6) % 8);
}

bool ArcCheck(GameBoardPtr /*GB*/, VrennPtr Master, VrennPtr Weapon, int X, int Y) {
  if (!Live(Master) || !Live(Weapon)) return false;
  VrennPtr root = FindRoot(Master);
  if (root == nullptr) return false;
  return SquareInArc(root, Weapon, X, Y);
}

bool ArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, VrennPtr Target) {
  VrennPtr t = TargetRoot(Target);
  if (t == nullptr) return false;
  return ArcCheck(GB, Master, Weapon, NA(t, NAG_LOCATION, NAS_X), NA(t, NAG_LOCATION, NAS_Y));
}

bool RangeCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int X, int Y, int /*Z*/) {
  if (!Live(Master) || !Live(Weapon)) return false;
  const int16_t D = Range(Master, X, Y);
  return D <= WeaponRange(GB, Weapon) || ThrowingRange(GB, Master, Weapon) >= D;
}

bool RangeCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, VrennPtr Target) {
  VrennPtr t = TargetRoot(Target);
  if (t == nullptr) return false;
  return RangeCheck(GB, Master, Weapon, NA(t, NAG_LOCATION, NAS_X), NA(t, NAG_LOCATION, NAS_Y),
                    MekAltitude(GB, t));
}

bool RangeArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, int X, int Y, int Z) {
  return RangeArcChecker(GB, Master).Check(Weapon, X, Y, Z);
}

bool RangeArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, VrennPtr Target) {
  return RangeArcChecker(GB, Master).Check(Weapon, Target);
}

RangeArcChecker::RangeArcChecker(GameBoardPtr GB, VrennPtr Master) : gb_(GB), master_(Master), live_(Live(Master)) {
  if (!live_) return;
  x_ = NA(Master, NAG_LOCATION, NAS_X);
  y_ = NA(Master, NAG_LOCATION, NAS_Y);
  facing_ = Facing(Master);
}

void RangeArcChecker::Forget() { *this = RangeArcChecker(gb_, master_); }

int16_t RangeArcChecker::MasterAltitude() {
  if (!altRead_) {
    alt_ = MekAltitude(gb_, master_);
    altRead_ = true;
  }
  return alt_;
}

int16_t RangeArcChecker::TargetAltitude() {
  if (!tzRead_) {
    tz_ = MekAltitude(gb_, target_);
    tzRead_ = true;
  }
  return tz_;
}

void RangeArcChecker::ReadWeapon(VrennPtr Weapon) {
  if (Weapon == weapon_) return;
  weapon_ = Weapon;
  reach_ = WeaponRange(gb_, Weapon);
  arc_ = WeaponArc(Weapon);
  thrownRead_ = false;
}

// The arc and the reach (the weapon's own or the throw's) from where the
// master stands; the weapon is live and so is the master.
bool RangeArcChecker::InArcAndReach(VrennPtr Weapon, int X, int Y) {
  ReadWeapon(Weapon);
  return ArcCheck(x_, y_, facing_, X, Y, arc_) && InReach(Weapon, X, Y);
}

bool RangeArcChecker::InReach(VrennPtr Weapon, int X, int Y) {
  ReadWeapon(Weapon);
  // The distance as Range(Master, X, Y) measures it, from the place read
  // as a 16-bit square, compared without its root: the scans ask this of
  // every model on the board.
  const int64_t dx = static_cast<int64_t>(X) - Sat16(x_);
  const int64_t dy = static_cast<int64_t>(Y) - Sat16(y_);
  if (DistanceAtMost(dx, dy, reach_)) return true;
  if (!thrownRead_) {
    thrown_ = ThrowingRange(gb_, master_, Weapon);
    thrownRead_ = true;
  }
  return DistanceAtMost(dx, dy, thrown_);
}

bool RangeArcChecker::SquareAnswer(VrennPtr Weapon, int X, int Y, int Z) {
  if (!live_ || !Live(Weapon) || !InArcAndReach(Weapon, X, Y)) return false;
  return gb_ == nullptr || CalcObscurement(x_, y_, MasterAltitude(), X, Y, Z, gb_) != -1;
}

bool RangeArcChecker::TargetAnswer(VrennPtr Weapon, VrennPtr Target) {
  VrennPtr t = TargetRoot(Target);
  if (t == nullptr || !live_ || !Live(Weapon)) return false;
  if (t != target_) {
    target_ = t;
    // Where the target stands, through the memo of its place when that is
    // on the map (a square of the map reads the same in 16 bits), by its
    // list otherwise.
    const Point p = VrennCurrentLocation(t);
    if (OnTheMap(p.X, p.Y)) {
      tx_ = p.X;
      ty_ = p.Y;
    } else {
      tx_ = NA(t, NAG_LOCATION, NAS_X);
      ty_ = NA(t, NAG_LOCATION, NAS_Y);
    }
    tzRead_ = false;
    coverRead_ = false;
  }
  if (!InArcAndReach(Weapon, tx_, ty_)) return false;
  if (gb_ == nullptr) return true;
  // The cover between the two depends on neither weapon: read once.
  if (!coverRead_) {
    cover_ = CalcObscurement(x_, y_, MasterAltitude(), tx_, ty_, TargetAltitude(), gb_);
    coverRead_ = true;
  }
  return cover_ != -1;
}

int16_t RangeArcChecker::DistanceAnswer(VrennPtr Target) {
  // Only a root is measured from its own place; any other thing is asked
  // afresh.
  if (!live_ || Target == nullptr || Target != target_) return Range(gb_, Target, master_);
  return Range(Sat16(tx_), Sat16(ty_), TargetAltitude(), Sat16(x_), Sat16(y_), MasterAltitude());
}

// The debug build asks a checker that remembers nothing as well: a caller
// that let something change during its scan is caught here.
bool RangeArcChecker::Check(VrennPtr Weapon, VrennPtr Target) {
  const bool ok = TargetAnswer(Weapon, Target);
#ifdef ZORVA_DEBUG
  if (RangeArcChecker(gb_, master_).TargetAnswer(Weapon, Target) != ok) StaleChecker();
#endif
  return ok;
}

bool RangeArcChecker::Check(VrennPtr Weapon, int X, int Y, int Z) {
  const bool ok = SquareAnswer(Weapon, X, Y, Z);
#ifdef ZORVA_DEBUG
  if (RangeArcChecker(gb_, master_).SquareAnswer(Weapon, X, Y, Z) != ok) StaleChecker();
#endif
  return ok;
}

bool RangeArcChecker::WithinReach(VrennPtr Weapon, int X, int Y) {
  const bool ok = live_ && Live(Weapon) && InReach(Weapon, X, Y);
#ifdef ZORVA_DEBUG
  if (ok != (live_ && Live(Weapon) && RangeArcChecker(gb_, master_).InReach(Weapon, X, Y))) StaleChecker();
#endif
  return ok;
}

int16_t RangeArcChecker::Distance(VrennPtr Target) {
  const int16_t d = DistanceAnswer(Target);
#ifdef ZORVA_DEBUG
  if (d != Range(gb_, Target, master_)) StaleChecker();
#endif
  return d;
}

int16_t RechargeTime(VrennPtr Attacker, int AtOp) {
  if (!Live(Attacker)) return 0;
  int64_t R = IsWeapon(Attacker) ? StatOf(Attacker, STAT_RECHARGE) : 2;
  for (VrennPtr a = Attacker->InvCom; a != nullptr; a = a->Next) {
    if (Live(a) && a->G == VG_WEAPONADDON && NotDestroyed(a)) R += StatOf(a, STAT_RECHARGE);
  }
  // The range repair keeps a weapon's rating at 1 or more, but add-ons may
  // pull the sum down; a rating below 1 recharges as fast as 1 does.
  if (R < 1) R = 1;
  const bool burst = IsWeapon(Attacker) && Attacker->S == GS_BEAMGUN && AtOp > 0;
  return Sat16((burst ? 120 : 60) / R);
}

bool ClearAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr& Ammo, int16_t& AtOp) {
  Ammo = nullptr;
  if (!Live(Attacker)) return false;
  if (AtOp < 0) AtOp = 0;
  bool ok = ReadyToFire(GB, FindRoot(Attacker), Attacker);

  if (ok && IsWeapon(Attacker)) {
    if (Attacker->S == GS_MISSILE || (Attacker->S == GS_BALLISTIC && StatOf(Attacker, STAT_MAGAZINE) > 0)) {
      Ammo = LocateGoodAmmo(Attacker);
      if (Ammo == nullptr) {
        ok = false;
      } else {
        const int64_t left =
            static_cast<int64_t>(StatOf(Ammo, STAT_AMMOPRESENT)) - NA(Ammo, NAG_WEAPONMODIFIER, NAS_AMMOSPENT);
        if (left < 1) {
          // Good ammunition always has a round left; one that does not
          // cannot be fired from.
          Ammo = nullptr;
          ok = false;
        } else {
          if (AtOp > 0 && left < static_cast<int64_t>(AtOp) + 1) AtOp = Sat16(left - 1);
          AddNAtt(Ammo->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, static_cast<int32_t>(AtOp) + 1);
        }
      }
    }
  } else if (Attacker->G == VG_AMMO) {
    AtOp = std::max<int16_t>(0, StatOf(Attacker, STAT_BURSTVALUE));
  }

  if (ok && GB != nullptr) {
    SetNAtt(Attacker->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE,
            kinds::Sat32(static_cast<int64_t>(GB->ComTime) + RechargeTime(Attacker, AtOp)));
  }
  return ok;
}

int16_t AttackSkillNeeded(VrennPtr Attacker) {
  if (!Live(Attacker)) return 0;
  int32_t skill;
  if (IsWeapon(Attacker)) {
    if (Attacker->S == GS_MELEE || Attacker->S == GS_EMELEE) {
      skill = 3;
    } else if ((Attacker->S == GS_BALLISTIC || Attacker->S == GS_BEAMGUN) && Attacker->V <= 10) {
      skill = 1;
    } else {
      skill = 2;
    }
  } else if (Attacker->G == VG_AMMO) {
    skill = StatOf(Attacker, STAT_GRENADESKILL);
  } else {
    skill = 4;
  }
  VrennPtr master = FindMaster(Attacker);
  if (master != nullptr && master->G == VG_CHARACTER) skill += 5;

  // A skill named by the design replaces the rule, but only a skill that
  // exists: another number would make every roll with the part a 0.
  const int32_t use = kinds::SAttNumber(Attacker, SATT_USESKILL);
  if (use > 0 && use <= NUMSKILL) skill = use;
  return Sat16(skill);
}

AttackSituation::AttackSituation(GameBoardPtr GB, VrennPtr AttackerRoot, VrennPtr Target)
    : gb_(GB), am_(AttackerRoot), target_(Target), tm_(Live(Target) ? FindRoot(Target) : nullptr) {}

// Each part of a situation, read on first asking.
struct AttackSituationReader {
  // The movement of both sides.
  static int64_t Motion(AttackSituation& S) {
    if (S.motionRead_) return S.motion_;
    int64_t M = 0;
    if (S.am_ != nullptr) {
      const int32_t act = NA(S.am_, NAG_ACTION, NAS_MOVEACTION);
      if (act == NAV_STOP) M += STOPBONUS;
      else if (act == NAV_FULLSPEED) M -= RUNPENALTY;
    }
    if (S.tm_ != nullptr) {
      const int16_t speed = CalcRelativeSpeed(S.tm_, S.gb_);
      if (speed > 0) M -= speed / CLICKSPERPENALTY;
      else if (BaseMoveRate(S.tm_) > 0) M += STOPPENALTY;
      else M += IMMOBILEPENALTY;
    }
    S.motion_ = M;
    S.motionRead_ = true;
    return M;
  }
  // Both on the map, their heights and the distance between them.
  static bool OnBoard(AttackSituation& S) {
    if (S.boardRead_) return S.onMap_;
    S.boardRead_ = true;
    S.onMap_ = S.am_ != nullptr && S.tm_ != nullptr && OnTheMap(S.am_) && OnTheMap(S.tm_);
    if (S.onMap_) {
      S.altA_ = MekAltitude(S.gb_, S.am_);
      S.altT_ = MekAltitude(S.gb_, S.tm_);
      S.range_ = Range(S.gb_, S.am_, S.tm_);
    }
    return S.onMap_;
  }
  // The cover between them; both are on the map.
  static int16_t Cover(AttackSituation& S) {
    if (!S.coverRead_) {
      S.cover_ = CalcObscurement(S.am_, S.tm_, S.gb_);
      S.coverRead_ = true;
    }
    return S.cover_;
  }
  static bool Tired(AttackSituation& S) {
    if (!S.tiredRead_) {
      S.tired_ = CurrentStamina(S.am_) < 1;
      S.tiredRead_ = true;
    }
    return S.tired_;
  }
  static bool Drained(AttackSituation& S) {
    if (!S.drainedRead_) {
      S.drained_ = CurrentMental(S.am_) < 1;
      S.drainedRead_ = true;
    }
    return S.drained_;
  }
  // The modifiers of one attack; S is of the attacker's root AM and the
  // target.
  static int16_t Total(VrennPtr Attacker, VrennPtr Target, int AtOp, const std::string& ATAt, AttackSituation& S,
                       VrennPtr AM);
};

int16_t AttackSituationReader::Total(VrennPtr Attacker, VrennPtr Target, int AtOp, const std::string& ATAt,
                                     AttackSituation& S, VrennPtr AM) {
  using R = AttackSituationReader;
  int64_t M = 0;

  // The weapon itself.
  if (IsWeapon(Attacker)) {
    int64_t accuracy = StatOf(Attacker, STAT_ACCURACY);
    if (CaliberRulesApply(Attacker) && Attacker->S == GS_MISSILE) {
      VrennPtr ammo = LocateGoodAmmo(Attacker);
      if (ammo != nullptr && StatOf(ammo, STAT_ACCURACY) != 0) accuracy = StatOf(ammo, STAT_ACCURACY);
    }
    M += accuracy;
    for (VrennPtr a = Attacker->InvCom; a != nullptr; a = a->Next) {
      if (Live(a) && a->G == VG_WEAPONADDON && NotDestroyed(a)) M += StatOf(a, STAT_ACCURACY);
    }
    if (Attacker->S == GS_MISSILE && AM != nullptr && AM->G == VG_MECHA) {
      M = M - MechaTargeting(AM) + MechaSensorRating(AM);
    }
    if ((Attacker->S == GS_BALLISTIC || Attacker->S == GS_BEAMGUN || Attacker->S == GS_MISSILE) && AtOp > 0) {
      M += AtOp < 10 ? AtOp / 2 : 5;
    }
  } else {
    M -= NON_WEAPON_MOS_PENALTY;
  }

  // A shield in the same limb is in the way, unless the weapon is mounted
  // on the shield itself.
  if (VrennPtr module = FindModule(Attacker); module != nullptr) {
    VrennPtr shield = SeekVrennByG(module->InvCom, VG_SHIELD);
    if (shield != nullptr) {
      bool onShield = false;
      for (VrennPtr p = Attacker; p != nullptr; p = p->Parent) {
        if (p == shield) onShield = true;
      }
      if (!onShield) M = M - 5 - StatOf(shield, STAT_SHIELDBONUS);
    }
  }

  // Size and depth of the part aimed at.
  const bool blast = HasAttackAttribute(ATAt, AA_BLASTATTACK);
  if (!blast) {
    if (Attacker->Scale != Target->Scale) {
      M -= (static_cast<int64_t>(Attacker->Scale) - Target->Scale) * PENALTYPERSCALE;
    }
    M -= static_cast<int64_t>(PENALTYPERDEPTH) * VrennDepth(Target);
  }

  // Movement of both sides.
  M += R::Motion(S);

  // Strain on the attacker.
  if (HasAttackAttribute(ATAt, AA_STRAIN) && AM != nullptr && R::Tired(S)) M -= 10;
  const int16_t N = HasAttackAttributeNum(ATAt, AA_COMPLEX);
  if (N > 0 && AM != nullptr && R::Drained(S)) M -= N;

  // The board between them.
  if (R::OnBoard(S)) {
    if (!blast) {
      const int16_t O = R::Cover(S);
      if (O > 0) M -= O;
    }
    const int16_t altA = S.altA_;
    const int16_t altT = S.altT_;
    if (altA < 0) M -= UNDERWATERATTACKPENALTY;
    const int16_t D = S.range_;
    const int16_t W = IsWeapon(Attacker) ? StatOf(Attacker, STAT_RANGE) : 0;
    if (D > 1 && W != 0) {
      if (W > HAS_MINIMUM_RANGE && D <= W / 2) {
        M = M - W / 2 + D - 1;
      } else if (W >= D) {
        M += SHORTRANGEBONUS;
      } else if (D > 2 * static_cast<int32_t>(W)) {
        M -= LONGRANGEPENALTY;
      }
    }
    if (altT == 5 && altA != 5 && !HasAttackAttribute(ATAt, AA_ANTIAIR)) M -= FLYINGPENALTY;
    if (altA > altT) M += HIGHGROUNDBONUS;
  }
  return Sat16(M);
}

namespace {

#ifdef ZORVA_DEBUG
[[noreturn]] void StaleSituation() {
  FatalMessage("FATAL: the situation of an attack kept a modifier that no longer holds: something changed during the choice.");
}
#endif

}  // namespace

int16_t CalcTotalModifiers(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp,
                           const std::string& ATAt) {
  if (!Live(Attacker) || !Live(Target)) return 0;
  VrennPtr AM = FindRoot(Attacker);
  AttackSituation S(GB, AM, Target);
  return AttackSituationReader::Total(Attacker, Target, AtOp, ATAt, S, AM);
}

int16_t CalcTotalModifiers(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int AtOp,
                           const std::string& ATAt, AttackSituation& Known) {
  if (!Live(Attacker) || !Live(Target)) return 0;
  VrennPtr AM = FindRoot(Attacker);
  if (Known.gb_ != GB || Known.am_ != AM || Known.target_ != Target) {
    return CalcTotalModifiers(GB, Attacker, Target, AtOp, ATAt);
  }
  const int16_t M = AttackSituationReader::Total(Attacker, Target, AtOp, ATAt, Known, AM);
#ifdef ZORVA_DEBUG
  // The debug build reads everything afresh as well: a caller that let
  // something change during its choice is caught here.
  if (CalcTotalModifiers(GB, Attacker, Target, AtOp, ATAt) != M) StaleSituation();
#endif
  return M;
}
