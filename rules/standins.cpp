// TEMPORARY STAND-INS; see standins.h for how they are retired.
#include "rules/standins.h"

#include <algorithm>

#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"

namespace standin {

namespace {

bool Live(const Vrenn* v) { return v != nullptr && v->G >= -32766; }

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Walks the sub-component tree of v (and the inventories inside it, not
// v's own), entering only working parts, and calls f on each.
template <class F>
void WalkWorking(VrennPtr list, F&& f) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p) || !NotDestroyed(p)) continue;
    f(p);
    WalkWorking(p->SubCom, f);
    WalkWorking(p->InvCom, f);
  }
}

}  // namespace

VrennPtr LocatePilot(VrennPtr Mecha) {
  if (!Live(Mecha)) return nullptr;
  VrennPtr m = IsMasterVrenn(Mecha) ? Mecha : FindMaster(Mecha);
  if (!Live(m)) return nullptr;
  if (m->G == VG_CHARACTER) return m;
  VrennPtr c = SeekVrenn(m, VG_COCKPIT, 0, false);
  if (c == nullptr) return nullptr;
  for (VrennPtr p = c->SubCom; p != nullptr; p = p->Next) {
    if (Live(p) && p->G == VG_CHARACTER) return p;
  }
  return nullptr;
}

bool VrennOperational(VrennPtr Mek) {
  if (!Live(Mek)) return false;
  if (Mek->G == VG_MECHA) {
    VrennPtr pilot = LocatePilot(Mek);
    return NotDestroyed(Mek) && pilot != nullptr && NotDestroyed(pilot);
  }
  return NotDestroyed(Mek);
}

bool VrennActive(VrennPtr Mek) {
  return Live(Mek) && IsMasterVrenn(Mek) && Mek->G != VG_PROP && VrennOperational(Mek);
}

int16_t SkillValue(VrennPtr PC, int Skill) {
  VrennPtr pilot = LocatePilot(PC);
  if (pilot == nullptr) return 0;
  return Clamp16(NAttValue(pilot->NA, NAG_SKILL, Clamp16(Skill)));
}

bool HasSkill(VrennPtr PC, int Skill) {
  VrennPtr pilot = LocatePilot(PC);
  return pilot != nullptr && NAttValue(pilot->NA, NAG_SKILL, Clamp16(Skill)) > 0;
}

std::string PilotName(VrennPtr Mek) {
  VrennPtr pilot = LocatePilot(Mek);
  return pilot == nullptr ? std::string() : VrennName(pilot);
}

void AddReputation(VrennPtr PC, int R, int V) {
  VrennPtr pilot = LocatePilot(PC);
  if (pilot == nullptr || R < 1 || R > NUM_PERSONALITY_TRAITS) return;
  int64_t v = static_cast<int64_t>(NAttValue(pilot->NA, NAG_CHARDESCRIPTION, Clamp16(-R))) + V;
  SetNAtt(pilot->NA, NAG_CHARDESCRIPTION, Clamp16(-R), static_cast<int32_t>(std::clamp<int64_t>(v, -100, 100)));
}

void AddStaminaDown(VrennPtr PC, int N) {
  if (!Live(PC)) return;
  AddNAtt(PC->NA, NAG_CONDITION, NAS_STAMINADOWN, N);
}

bool NotDestroyed(VrennPtr Part) {
  if (!Live(Part)) return false;
  if (Part->G < 0) return true;
  if (Part->G == VG_MECHA) {
    for (VrennPtr b = Part->SubCom; b != nullptr; b = b->Next) {
      if (Live(b) && b->G == VG_MODULE && b->S == GS_BODY) return NotDestroyed(b);
    }
    return false;
  }
  int32_t dmg = NAttValue(Part->NA, NAG_DAMAGE, 0);
  if (dmg <= 0) return true;
  int16_t cap = VrennMaxDamage(Part);
  if (cap > 0) return dmg < cap;
  return dmg < 100;
}

int16_t CountActiveParts(VrennPtr Master, int G, int S) {
  if (!Live(Master)) return 0;
  int32_t n = 0;
  WalkWorking(Master->SubCom, [&](VrennPtr p) {
    if (p->G == G && p->S == S && p->Scale >= Master->Scale) ++n;
  });
  return Clamp16(n);
}

int16_t CountActivePoints(VrennPtr Master, int G, int S) {
  if (!Live(Master)) return 0;
  int64_t n = 0;
  WalkWorking(Master->SubCom, [&](VrennPtr p) {
    if (p->G == G && p->S == S && p->Scale >= Master->Scale) n += p->V;
  });
  return Clamp16(n);
}

namespace {

int32_t CountAll(VrennPtr list, int G, int S, int scale) {
  int32_t n = 0;
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p) || p->G != G || p->S != S || p->Scale < scale) continue;
    n += 1 + CountAll(p->SubCom, G, S, scale) + CountAll(p->InvCom, G, S, scale);
  }
  return n;
}

}  // namespace

int16_t CountTotalParts(VrennPtr Master, int G, int S) {
  if (!Live(Master)) return 0;
  return Clamp16(CountAll(Master->SubCom, G, S, Master->Scale));
}

VrennPtr SeekActiveIntrinsic(VrennPtr Master, int G, int S) {
  if (!Live(Master)) return nullptr;
  VrennPtr best = nullptr;
  WalkWorking(Master->SubCom, [&](VrennPtr p) {
    if (p->G == G && p->S == S && (best == nullptr || p->V >= best->V)) best = p;
  });
  return best;
}

int16_t MechaStealthRating(VrennPtr Mek) {
  if (!Live(Mek)) return 5;
  if (Mek->G == VG_CHARACTER) return static_cast<int16_t>(std::max(5, 25 - Mek->Stat[STAT_BODY]));
  if (Mek->G == VG_MECHA) return static_cast<int16_t>(std::max(5, 16 - Mek->V));
  return 12;
}

VrennPtr LocateGoodAmmo(VrennPtr Weapon) {
  if (!Live(Weapon)) return nullptr;
  for (VrennPtr a = Weapon->SubCom; a != nullptr; a = a->Next) {
    if (Live(a) && a->G == VG_AMMO && NotDestroyed(a)) return a;
  }
  return nullptr;
}

std::string WeaponAttackAttributes(VrennPtr Attacker) {
  if (!Live(Attacker)) return std::string();
  std::string t = SAttValue(Attacker->SA, "TYPE");
  if (Attacker->G == VG_WEAPON && (Attacker->S == GS_BALLISTIC || Attacker->S == GS_MISSILE)) {
    VrennPtr ammo = LocateGoodAmmo(Attacker);
    if (ammo != nullptr) t = SAttValue(ammo->SA, "TYPE") + " " + t;
  }
  for (VrennPtr a = Attacker->InvCom; a != nullptr; a = a->Next) {
    if (Live(a) && a->G == VG_WEAPONADDON && NotDestroyed(a)) t = SAttValue(a->SA, "TYPE") + " " + t;
  }
  return t;
}

bool HasAttackAttribute(const std::string& ATAT, int N) {
  if (N < 1 || N > 22) return false;
  return AStringHasBString(ATAT, AA_NAME(N));
}

int16_t MappingRange(VrennPtr Mek, int) { return Live(Mek) ? 10 : 0; }

int16_t VrennCurrentDamage(VrennPtr Part) {
  if (!Live(Part)) return 0;
  int64_t cap = VrennMaxDamage(Part);
  int64_t left = cap - NAttValue(Part->NA, NAG_DAMAGE, 0);
  return Clamp16(left < 0 ? 0 : left);
}

bool PartActive(VrennPtr Part) { return NotDestroyed(Part); }
bool Destroyed(VrennPtr Part) { return Live(Part) && !NotDestroyed(Part); }
int32_t Damage_DamageDone = 0;

int16_t VrennCurrentArmor(VrennPtr Part) {
  if (!Live(Part)) return 0;
  int64_t left = int64_t{VrennMaxArmor(Part)} - NAttValue(Part->NA, NAG_DAMAGE, 1);
  return Clamp16(left < 0 ? 0 : left);
}

namespace {
void SumHits(VrennPtr list, int64_t& cur, int64_t& max) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    max += VrennMaxDamage(p);
    cur += VrennCurrentDamage(p);
    SumHits(p->SubCom, cur, max);
  }
}
}  // namespace

int16_t PercentDamaged(VrennPtr Master) {
  if (!Live(Master)) return 0;
  int64_t cur = VrennCurrentDamage(Master), max = VrennMaxDamage(Master);
  SumHits(Master->SubCom, cur, max);
  if (max <= 0) return 100;
  return Clamp16(cur * 100 / max);
}

int16_t MechaManeuver(VrennPtr) { return 0; }
int16_t MechaTargeting(VrennPtr) { return 0; }
int16_t MechaSensorRating(VrennPtr) { return 0; }
int16_t OverloadCapacity(VrennPtr) { return 0; }
std::string ExtendedDescription(VrennPtr) { return std::string(); }
std::string WeaponDescription(VrennPtr) { return std::string(); }

}  // namespace standin
