// Attack choice: the nearest enemy in reach, the best weapon against it, a
// called shot or a burst, and the recharge afterwards.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/effects_attack.h"
#include "rules/effects_checks.h"
#include "rules/items.h"
#include "world/ai/ai_internal.h"
#include "world/ai/aiplayer.h"
#include "world/clock/attackfe.h"

namespace ai_detail {

void ReloadIfNeeded(GameBoardPtr GB, VrennPtr Mek, VrennPtr Part) {
  if (!NeedAmmo(Part)) return;
  std::string report;
  ReloadAmmo(GB, Mek, Part, &report);
  if (!report.empty()) DialogMsg(report);
}

int32_t Episode(VrennPtr Mek, int16_t Slot) { return NAttValue(Mek->NA, NAG_EPISODEDATA, Slot); }
void SetEpisode(VrennPtr Mek, int16_t Slot, int32_t V) { SetNAtt(Mek->NA, NAG_EPISODEDATA, Slot, V); }
int32_t X(VrennPtr Mek) { return NAttValue(Mek->NA, NAG_LOCATION, NAS_X); }
int32_t Y(VrennPtr Mek) { return NAttValue(Mek->NA, NAG_LOCATION, NAS_Y); }
int Facing(VrennPtr Mek) {
  const int32_t d = NAttValue(Mek->NA, NAG_LOCATION, NAS_D);
  return static_cast<int>(((d % 8) + 8) % 8);
}
int32_t TeamOf(VrennPtr Mek) { return NAttValue(Mek->NA, NAG_LOCATION, NAS_TEAM); }

}  // namespace ai_detail

using namespace ai_detail;

namespace {

bool CanAttackWith(VrennPtr Part) { return Part->G == VG_MODULE || Part->G == VG_WEAPON; }

// The defence a shot at Target is rolled against.
int32_t DefenceOf(VrennPtr Target) { return SkillValue(Target, Target->G == VG_MECHA ? 5 : 10); }

// Whether firing W at Target is safe for the attacker's side.
bool SafeToFire(GameBoardPtr GB, VrennPtr Mek, VrennPtr W, VrennPtr Target) {
  if (Mek->G == VG_CHARACTER) {
    // A careless soldier throws without thinking about who stands near.
    const int16_t roll = RollStep(5);
    if (roll > Mek->Stat[STAT_KNOWLEDGE]) return true;
  }
  const std::string atat = WeaponAttackAttributes(W);
  if (!HasAttackAttribute(atat, AA_BLASTATTACK)) return true;
  const int16_t r = BlastRadius(GB, W, atat);
  const int32_t tx = X(FindRoot(Target));
  const int32_t ty = Y(FindRoot(Target));
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m)) continue;
    if (m != Mek && !AreAllies(GB, Mek, m)) continue;
    if (Range(m, tx, ty) < r) return false;
  }
  return true;
}

// The live sub-component of Target with the least armour left (the first
// of equals); nil when it has none.
VrennPtr LeastArmouredPart(VrennPtr Target) {
  VrennPtr best = nullptr;
  int16_t armour = 0;
  for (VrennPtr p = Target->SubCom; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    const int16_t a = VrennCurrentArmor(p);
    if (best == nullptr || a < armour) {
      best = p;
      armour = a;
    }
  }
  return best;
}

VrennPtr BodyModule(VrennPtr Target) {
  for (VrennPtr p = Target->SubCom; p != nullptr; p = p->Next) {
    if (VrennIsLive(p) && p->G == VG_MODULE && p->S == GS_BODY) return p;
  }
  return nullptr;
}

// The ready weapon or attacking module of longest reach (the first of
// equals), reloading empty guns on the way; Full checks the form and the
// recharge as well.
VrennPtr LongestReach(GameBoardPtr GB, VrennPtr Mek, bool Full) {
  VrennPtr longest = nullptr;
  int16_t reach = 0;
  auto consider = [&](VrennPtr p) {
    if (!CanAttackWith(p)) return;
    ReloadIfNeeded(GB, Mek, p);
    if (Full ? !ReadyToFire(GB, Mek, p) : !ReadyToFire(GB, Mek, p, false, true, false)) return;
    const int16_t r = WeaponRange(GB, p);
    if (longest == nullptr || r > reach) {
      longest = p;
      reach = r;
    }
  };
  WalkParts(Mek->SubCom, consider);
  WalkParts(Mek->InvCom, consider);
  return longest;
}

bool FiresBursts(VrennPtr W) { return W->G == VG_WEAPON && (W->S == GS_BALLISTIC || W->S == GS_BEAMGUN); }

}  // namespace

namespace {

// The two skill values an attack is judged by: the attacker's skill with
// the weapon and the target's defence. Reading one reads the model's tree,
// so one weapon choice reads each once and hands them to the attack. Known
// is false when they must be read afresh.
struct AttackSkills {
  bool Known = false;
  int16_t Skill = 0;
  int32_t Defence = 0;
};

int64_t Goodness(GameBoardPtr GB, VrennPtr W, VrennPtr Target, int64_t Skill, int64_t Def, AttackSituation& Situation) {
  const int64_t att =
      Skill + CalcTotalModifiers(GB, W, Target, W->Stat[STAT_BURSTVALUE], WeaponAttackAttributes(W), Situation);
  int64_t g = sat::SatAdd(sat::SatMul(W->V, static_cast<int64_t>(W->Stat[STAT_BURSTVALUE]) + 1), 2 * (att - Def));
  for (int s = 0; s < W->Scale; ++s) g = sat::SatMul(g, 3);
  return g;
}

struct WeaponChoice {
  VrennPtr Weapon = nullptr;
  AttackSkills Skills;  // for Weapon, when read after the last reload
};

// SelectBestWeapon. Between the weapons only a reload changes anything the
// skills depend on (the load a mecha carries counts in its targeting): the
// skill of each skill number and the target's defence are read once and
// read again after a reload. So are what the range and arc check and the
// attack-roll modifiers read of the two models whatever the weapon (their
// places, heights and motion, the cover between them): Situation holds
// the latter when the walk is done, for the attack.
WeaponChoice ChooseWeapon(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target, AttackSituation& Situation) {
  WeaponChoice best;
  VrennPtr const attacker = FindRoot(Mek);
  Situation = AttackSituation(GB, attacker, Target);
  RangeArcChecker shot(GB, Mek);
  int64_t bestG = 0;
  int16_t skill[NUMSKILL + 1];
  bool skillRead[NUMSKILL + 1] = {};
  int32_t def = 0;
  bool defRead = false;
  auto consider = [&](VrennPtr p) {
    if (!CanAttackWith(p)) return;
    // A reload leaves a weapon alone that holds good ammunition.
    const bool empty = NeedAmmo(p) && LocateGoodAmmo(p) == nullptr;
    ReloadIfNeeded(GB, Mek, p);
    if (empty) {
      std::fill(std::begin(skillRead), std::end(skillRead), false);
      defRead = false;
      best.Skills.Known = false;
      Situation = AttackSituation(GB, attacker, Target);
      shot.Forget();
    }
    if (!ReadyToFire(GB, Mek, p) || !shot.Check(p, Target) || !SafeToFire(GB, Mek, p, Target)) return;
    if (!defRead) {
      def = DefenceOf(Target);
      defRead = true;
    }
    // The attacker is the root of the weapon, which is Mek itself unless
    // Mek rides in something; a skill number out of range reads 0 as
    // SkillValue gives it.
    VrennPtr root = FindRoot(p);
    const int n = AttackSkillNeeded(p);
    int16_t sv = 0;
    const bool memo = root == Mek && n >= 1 && n <= NUMSKILL;
    if (memo && skillRead[n]) {
      sv = skill[n];
    } else {
      sv = SkillValue(root, n);
      if (memo) {
        skill[n] = sv;
        skillRead[n] = true;
      }
    }
    const int64_t g = Goodness(GB, p, Target, sv, def, Situation);
    if (best.Weapon == nullptr || g > bestG) {
      best.Weapon = p;
      best.Skills = {root == Mek, sv, def};
      bestG = g;
    }
  };
  WalkParts(Mek->SubCom, consider);
  WalkParts(Mek->InvCom, consider);
  return best;
}

// Situation is what the weapon choice read of the two models, when the
// choice was made just before; nil to read it afresh.
AIAttackPlan Plan(GameBoardPtr GB, VrennPtr Mek, VrennPtr Weapon, VrennPtr Target, const AttackSkills& Known,
                  AttackSituation* Situation) {
  AIAttackPlan plan;
  if (GB == nullptr || !VrennIsLive(Mek) || !VrennIsLive(Weapon) || !VrennIsLive(Target)) return plan;
  plan.Target = Target;
  const std::string atat = WeaponAttackAttributes(Weapon);
  const int32_t def = Known.Known ? Known.Defence : DefenceOf(Target);
  const int32_t skill = Known.Known ? Known.Skill : SkillValue(Mek, AttackSkillNeeded(Weapon));
  const int32_t att = skill + (Situation != nullptr ? CalcTotalModifiers(GB, Weapon, Target, 0, atat, *Situation)
                                                    : CalcTotalModifiers(GB, Weapon, Target, 0, atat));
  bool called = false;
  if (!NoCalledShots(atat, 0)) {
    const int32_t r10 = Random(10);
    if (att - def > r10 + 4) {
      const int32_t r3 = Random(3);
      called = r3 != 1;
    }
  }
  bool burst = !called;
  if (called) {
    if (FiresBursts(Weapon)) {
      const int32_t a = Random(6);
      const int32_t b = Random(6);
      burst = Weapon->Stat[STAT_BURSTVALUE] >= a + b;
    }
    if (!burst) {
      VrennPtr part = CalledShotPart(Weapon, Target);
      if (part != nullptr) plan.Target = part;
    }
  }
  if (burst && Weapon->G == VG_WEAPON) {
    if (FiresBursts(Weapon) && Weapon->Stat[STAT_BURSTVALUE] > 0) {
      plan.AtOp = Weapon->Stat[STAT_BURSTVALUE];
    } else if (Weapon->S == GS_MISSILE) {
      plan.AtOp = Random(Weapon->Stat[STAT_MAGAZINE]);
    }
  }
  return plan;
}

void Attack(GameBoardPtr GB, VrennPtr Mek, VrennPtr Weapon, VrennPtr Target, const AttackSkills& Known,
            AttackSituation* Situation) {
  if (GB == nullptr || !VrennIsLive(Mek) || !VrennIsLive(Weapon) || !VrennIsLive(Target)) return;
  const AIAttackPlan plan = Plan(GB, Mek, Weapon, Target, Known, Situation);
  AttackerFrontend(GB, Mek, Weapon, plan.Target, plan.AtOp);
  SetEpisode(Mek, NAS_INITRECHARGE, sat::Sat32(static_cast<int64_t>(GB->ComTime) + ReactionTime(Mek)));
}

}  // namespace

int64_t WeaponGoodness(GameBoardPtr GB, VrennPtr W, VrennPtr Target) {
  if (!VrennIsLive(W) || !VrennIsLive(Target)) return 0;
  const int64_t def = DefenceOf(Target);
  AttackSituation situation(GB, FindRoot(W), Target);
  return Goodness(GB, W, Target, SkillValue(FindRoot(W), AttackSkillNeeded(W)), def, situation);
}

VrennPtr SelectBestWeapon(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target) {
  if (GB == nullptr || !VrennIsLive(Mek) || !VrennIsLive(Target)) return nullptr;
  AttackSituation situation(GB, nullptr, nullptr);
  return ChooseWeapon(GB, Mek, Target, situation).Weapon;
}

AIAttackPlan PlanAIAttack(GameBoardPtr GB, VrennPtr Mek, VrennPtr Weapon, VrennPtr Target) {
  return Plan(GB, Mek, Weapon, Target, AttackSkills{}, nullptr);
}

VrennPtr CalledShotPart(VrennPtr Weapon, VrennPtr Target) {
  if (!VrennIsLive(Weapon) || !VrennIsLive(Target)) return nullptr;
  // A heavy gun goes for the body; a light one looks for a soft spot.
  if (WeaponDC(Weapon, 0) > 5) return BodyModule(Target);
  if (VrennIsLive(Target->SubCom)) return LeastArmouredPart(Target);
  return nullptr;
}

void AIAttacker(GameBoardPtr GB, VrennPtr Mek, VrennPtr Weapon, VrennPtr Target) {
  Attack(GB, Mek, Weapon, Target, AttackSkills{}, nullptr);
}

void AttackTargetOfOppurtunity(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  if (GB->ComTime < Episode(Mek, NAS_INITRECHARGE)) return;
  VrennPtr longest = LongestReach(GB, Mek, true);
  if (longest == nullptr) return;

  // A model beyond both the weapon's range and its throwing range fails
  // the range and arc check whatever its arc and cover, so that check is
  // not made for it; and as every test of the scan only reads, the cheap
  // ones come first: where a model stands before which side it is on, and
  // whether it works and is seen (many on the board are wrecks) before the
  // line of fire. The attacker and its weapon are the same for every model:
  // one checker reads their place, arc and reach once, and measures the
  // distance to a model in the line of fire with the heights it read.
  RangeArcChecker shot(GB, Mek);
  VrennPtr target = nullptr;
  int16_t nearest = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m)) continue;
    const Point p = VrennCurrentLocation(m);
    if (!OnTheMap(p.X, p.Y) || !shot.WithinReach(longest, p.X, p.Y)) continue;
    if (!AreEnemies(GB, Mek, m)) continue;
    if (!VrennActive(m) || !MekCanSeeTarget(GB, Mek, m) || !shot.Check(longest, m)) continue;
    const int16_t r = shot.Distance(m);
    if (target == nullptr || r < nearest) {
      target = m;
      nearest = r;
    }
  }
  if (target == nullptr) return;
  AttackSituation situation(GB, nullptr, nullptr);
  const WeaponChoice w = ChooseWeapon(GB, Mek, target, situation);
  if (w.Weapon != nullptr) Attack(GB, Mek, w.Weapon, target, w.Skills, &situation);
}

bool CheckToFire(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return false;
  VrennPtr longest = LongestReach(GB, Mek, false);
  if (longest == nullptr) return false;
  // Every test only reads: the cheap ones first, as in the target scan.
  RangeArcChecker shot(GB, Mek);
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m)) continue;
    const Point p = VrennCurrentLocation(m);
    if (!OnTheMap(p.X, p.Y) || !shot.WithinReach(longest, p.X, p.Y)) continue;
    if (AreEnemies(GB, Mek, m) && VrennActive(m) && MekCanSeeTarget(GB, Mek, m)) return true;
  }
  return false;
}
