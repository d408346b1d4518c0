// TEMPORARY SEAMS; see effects_pending.h for how they are retired.
#include "rules/effects_pending.h"

#include <algorithm>

#include "core/base/rpgdice.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"

namespace pending {

namespace {

int32_t WM(VrennPtr v, int s) { return NAttValue(v->NA, NAG_WEAPONMODIFIER, static_cast<int16_t>(s)); }

}  // namespace

bool ClearAttack(GameBoardPtr GB, VrennPtr Attacker, VrennPtr& Ammo, int16_t& AtOp) {
  Ammo = nullptr;
  if (!VrennIsLive(Attacker)) return false;
  bool ok = PartActive(Attacker) && WM(Attacker, NAS_SAFETYSWITCH) == 0;
  if (ok && GB != nullptr && WM(Attacker, NAS_RECHARGE) > GB->ComTime) ok = false;
  if (ok && Attacker->G == VG_WEAPON &&
      (Attacker->S == GS_MISSILE || (Attacker->S == GS_BALLISTIC && Attacker->Stat[STAT_MAGAZINE] > 0))) {
    Ammo = LocateGoodAmmo(Attacker);
    if (Ammo == nullptr) return false;
    const int32_t left = static_cast<int32_t>(Ammo->Stat[STAT_AMMOPRESENT]) - WM(Ammo, NAS_AMMOSPENT);
    if (AtOp > 0 && left < AtOp + 1) AtOp = static_cast<int16_t>(std::max<int32_t>(left - 1, 0));
    AddNAtt(Ammo->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, AtOp + 1);
  } else if (Attacker->G == VG_AMMO) {
    AtOp = Attacker->Stat[STAT_BURSTVALUE];
  }
  return ok;
}

int16_t AttackSkillNeeded(VrennPtr Attacker) {
  if (!VrennIsLive(Attacker)) return 0;
  int16_t s = 4;
  if (Attacker->G == VG_WEAPON) {
    s = (Attacker->S == GS_MELEE || Attacker->S == GS_EMELEE) ? 3
        : ((Attacker->S == GS_BALLISTIC || Attacker->S == GS_BEAMGUN) && Attacker->V <= 10) ? 1 : 2;
  } else if (Attacker->G == VG_AMMO) {
    s = Attacker->Stat[STAT_GRENADESKILL];
  }
  const Vrenn* m = FindMaster(Attacker);
  if (m != nullptr && m->G == VG_CHARACTER) s = static_cast<int16_t>(s + 5);
  const int16_t use = SAttValueToInt(Attacker->SA, "UseSkill");
  return use > 0 ? use : s;
}

int16_t CalcTotalModifiers(GameBoardPtr, VrennPtr, VrennPtr, int, const std::string&) { return 0; }

bool MustBeThrown(GameBoardPtr, VrennPtr Master, VrennPtr Weapon, int, int) {
  if (!VrennIsLive(Weapon)) return false;
  if (Weapon->G == VG_AMMO) return true;
  return IsInvCom(Weapon) && Weapon->Parent == FindMaster(Weapon) && Weapon->Parent == Master;
}

bool RangeArcCheck(GameBoardPtr GB, VrennPtr Master, VrennPtr Weapon, VrennPtr Target) {
  if (!VrennIsLive(Master) || !VrennIsLive(Weapon) || !VrennIsLive(Target)) return false;
  const Point p = VrennCurrentLocation(Target);
  return Range(Master, p.X, p.Y) <= WeaponRange(GB, Weapon);
}

int16_t AttemptDefenses(GameBoardPtr, VrennPtr TMaster, VrennPtr, int16_t SkRoll, const AttackFlags& AF) {
  ATTACK_Dodge = false;
  ATTACK_Parry = false;
  ATTACK_Resist = false;
  if (!VrennIsLive(TMaster) || !AF.CanDodge) return 0;
  const int skill = TMaster->G == VG_MECHA ? 5 : 10;
  ATTACK_DefSkillRank = SkillValue(TMaster, skill);
  const int16_t best = RollStep(ATTACK_DefSkillRank);
  DoleSkillExperience(TMaster, skill, 1);
  ATTACK_Dodge = best >= SkRoll;
  return best;
}

int32_t DamageVrenn(GameBoardPtr, VrennPtr Part, VrennPtr Weapon, int DMG, int, int N, const std::string&) {
  ClearDamageResults();
  if (!VrennIsLive(Part)) return 0;
  const int scale = Weapon != nullptr ? Weapon->Scale : Part->Scale;
  int64_t total = 0;
  for (int i = 0; i < N; ++i) total += RollDamage(DMG, scale);
  total = std::min<int64_t>(total, 30000);
  AddNAtt(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, static_cast<int32_t>(total));
  Damage_DamageDone = static_cast<int32_t>(total);
  return Damage_DamageDone;
}

namespace {

int64_t TreeDamage(VrennPtr p) {
  if (!VrennIsLive(p)) return 0;
  int64_t sum = std::max<int32_t>(NAttValue(p->NA, NAG_DAMAGE, NAS_STRUCDAMAGE), 0);
  for (VrennPtr c = p->SubCom; c != nullptr; c = c->Next) sum += TreeDamage(c);
  for (VrennPtr c = p->InvCom; c != nullptr; c = c->Next) sum += TreeDamage(c);
  return std::min<int64_t>(sum, 2147483647);
}

}  // namespace

int32_t TotalRepairableDamage(VrennPtr Part, int) { return static_cast<int32_t>(TreeDamage(Part)); }

void ApplyRepairPoints(VrennPtr Part, int, int32_t& RP) {
  if (!VrennIsLive(Part) || RP <= 0) return;
  const int32_t d = std::max<int32_t>(NAttValue(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE), 0);
  const int32_t fix = std::min(d, RP);
  AddNAtt(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, -fix);
  RP -= fix;
}

}  // namespace pending
