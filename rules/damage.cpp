// Damage state and combat ratings.
#include "core/base/saturate.h"
#include "rules/damage.h"

#include <algorithm>
#include <initializer_list>

#include "core/base/rnd.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/action.h"
#include "rules/locale.h"

SAttPtr Damage_Strings = nullptr;

bool Damage_EjectRoll = false;
bool Damage_EjectOK = false;
bool Damage_PilotDied = false;
int32_t Damage_DamageDone = 0;
int32_t Damage_Overkill = 0;
int16_t Damage_Iterations = 0;
bool Damage_AmmoExplosion = false;

void ClearDamageResults() {
  Damage_EjectRoll = false;
  Damage_EjectOK = false;
  Damage_PilotDied = false;
  Damage_DamageDone = 0;
  Damage_Overkill = 0;
  Damage_Iterations = 0;
  Damage_AmmoExplosion = false;
  DisposeSAtt(Destroyed_Parts_List.Var());
  DisposeSAtt(Exploding_Parts_List.Var());
}

namespace {

// Raw rank of Martial Arts, which adds to the blows of a module used as a
// weapon.
constexpr int16_t SKILL_MARTIALARTS = 9;

using kinds::Live;
using kinds::Sat16;
using kinds::Sat32;

// Asked at every damage check of a mecha: the value is copied out only
// when the attribute is there at all.
bool HasCustomEngine(const Vrenn* v) {
  SAttPtr a = FindSAtt(v->SA, SATT_CUSTOM_ENGINE);
  return a != nullptr && !RetrieveAString(a->Info).empty();
}

bool Working(VrennPtr p) { return Live(p) && NotDestroyed(p); }

bool Matches(const Vrenn* p, int G, int S) { return p->G == G && p->S == S; }
bool IsEngine(const Vrenn* p) { return Matches(p, VG_SUPPORT, GS_ENGINE); }

// Whether a part that Wants might be visited anywhere in a sibling list or
// the trees below it, looking at kinds only. It may say yes where the walk
// would not get there (it enters parts that do not work and cockpits), never
// no where it would.
// Most parts hold nothing, so an empty list costs no call.
template <class W>
bool AnyWanted(const Vrenn* list, W& wants) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (wants(p)) return true;
    if (p->SubCom != nullptr && AnyWanted(p->SubCom, wants)) return true;
    if (p->InvCom != nullptr && AnyWanted(p->InvCom, wants)) return true;
  }
  return false;
}

// Whether a part that Wants might be anywhere below p.
template <class W>
bool AnyWantedBelow(const Vrenn* p, W& wants) {
  return (p->SubCom != nullptr && AnyWanted(p->SubCom, wants)) || (p->InvCom != nullptr && AnyWanted(p->InvCom, wants));
}

// Visits every working part that Wants of a sibling list and the trees
// below it (its sub-components, then its inventory), in that order, never
// entering a part that does not work; with barrier set, the inside of a
// cockpit is not visited. The damage check, the dearest test here, is made
// only of a part that is wanted or has a wanted part somewhere below it:
// of any other the answer could change nothing.
template <class W, class F>
void WalkWorking(VrennPtr list, bool barrier, W& wants, F&& f) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    const bool wanted = wants(p);
    if (!wanted && !AnyWantedBelow(p, wants)) continue;
    if (!NotDestroyed(p)) continue;
    if (wanted) f(p);
    if (p->SubCom != nullptr && !(barrier && p->G == VG_COCKPIT)) WalkWorking(p->SubCom, barrier, wants, f);
    if (p->InvCom != nullptr) WalkWorking(p->InvCom, barrier, wants, f);
  }
}

// The best working part of kind (G, S) in a sibling list and below it:
// among equals a later find wins over one found earlier in the same list,
// the best so far wins over its sub-components' best, and an inventory's
// best wins over the best so far.
VrennPtr SeekBest(VrennPtr list, int G, int S, bool barrier) {
  auto wants = [G, S](const Vrenn* p) { return Matches(p, G, S); };
  VrennPtr best = nullptr;
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    // A part that is not of the kind and holds none of it anywhere below
    // cannot give the answer, working or not: its damage check (the
    // dearest test here) is skipped. A mecha's sensors and gyroscope are
    // looked for this way, and most of its parts hold neither.
    const bool match = Matches(p, G, S);
    if (!match && !AnyWantedBelow(p, wants)) continue;
    if (!Working(p)) continue;
    if (match && (best == nullptr || best->V <= p->V)) best = p;
    if (p->SubCom != nullptr && !(barrier && p->G == VG_COCKPIT)) {
      VrennPtr sub = SeekBest(p->SubCom, G, S, barrier);
      if (sub != nullptr && (best == nullptr || sub->V > best->V)) best = sub;
    }
    if (p->InvCom != nullptr) {
      VrennPtr inv = SeekBest(p->InvCom, G, S, barrier);
      if (inv != nullptr && (best == nullptr || inv->V >= best->V)) best = inv;
    }
  }
  return best;
}

bool MechaNotDestroyed(VrennPtr Mek, bool CheckEngine) {
  VrennPtr body = nullptr;
  for (VrennPtr p = Mek->SubCom; p != nullptr; p = p->Next) {
    if (Live(p) && p->S == GS_BODY) {
      body = p;
      break;
    }
  }
  if (body == nullptr || !NotDestroyed(body)) return false;
  // Under the standard rules the body's first engine decides.
  bool engine_works = false;
  for (VrennPtr p = body->SubCom; p != nullptr; p = p->Next) {
    if (Live(p) && IsEngine(p)) {
      engine_works = NotDestroyed(p);
      break;
    }
  }
  // Under the custom-engine rules any working engine will do, and the walk
  // below would find that one (it enters the working body, unless the
  // cockpit barrier keeps it out of a body that is a cockpit): a working
  // engine in the body answers for both, without the mecha's attributes
  // being searched for its rule.
  if (engine_works && !(Cheat_EnableCockpitBarrier && body->G == VG_COCKPIT)) return true;
  if (Cheat_MechaCustomize_FreeSupport || HasCustomEngine(Mek)) {
    if (!CheckEngine) return true;
    bool found = false;
    WalkWorking(Mek->SubCom, Cheat_EnableCockpitBarrier, IsEngine, [&](VrennPtr) { found = true; });
    return found;
  }
  return engine_works;
}

// The damage taken (NAG_DAMAGE, NAS_STRUCDAMAGE) and the material of a
// part in one walk of its attributes, each as NAttValue reads it (the last
// of duplicates wins).
void DamageAndMaterial(const Vrenn* p, int32_t& damage, int32_t& material) {
  damage = 0;
  material = 0;
  for (const NAtt* a = p->NA; a != nullptr; a = a->Next) {
    if (a->G == NAG_DAMAGE && a->S == NAS_STRUCDAMAGE) damage = a->V;
    else if (a->G == NAG_VRENNOPS && a->S == NAS_MATERIAL) material = a->V;
  }
}

// Whether damage is below the capacity VrennMaxDamage gives for unscaled
// damage points dp > 0. That capacity is at least 1 at every scale and of
// every material, so a part that has taken no damage lives without it
// being worked out, as most parts of a battle have.
bool PointsLeft(const Vrenn* p, int16_t dp, int32_t damage, int32_t material) {
  if (damage <= 0) return true;
  return static_cast<int64_t>(ScaleDP(dp, p->Scale, Sat16(material))) - damage > 0;
}

// A character's current Body is never below 1, and its hit points do not
// fall as Body rises.
constexpr int LOWEST_BODY = 1;

// Whether the character has hit points left (VrennCurrentDamage > 0).
// Working out the current Body reads its whole attribute list, its
// modifiers and its vehicle's; the hit points it would have at the lowest
// Body already answer for any character hurt less than that, which is most
// of them, and the Body is read only for the others. A pilot's list is
// long and its check is made many times a move, so the damage, material
// and Vitality are read from the nodes remembered beside it.
bool CharacterHasHitPoints(VrennPtr PC) {
  int32_t damage = 0;
  int32_t material = 0;
  int32_t vitality = 0;
  DamageAttributesOf(PC, damage, material, vitality);
  const int16_t least = CharBaseDamage(LOWEST_BODY, vitality);
  if (least > 0 && PointsLeft(PC, least, damage, material)) return true;
  const int16_t dp = CharBaseDamage(CStat(PC, STAT_BODY), vitality);
  return dp > 0 && PointsLeft(PC, dp, damage, material);
}

bool WorksByItsPoints(VrennPtr Part, int16_t dp);

// A character's body and head are live modules: their points are asked of
// their kind at once.
bool CharacterNotDestroyed(VrennPtr PC) {
  if (!CharacterHasHitPoints(PC)) return false;
  for (VrennPtr p = PC->SubCom; p != nullptr; p = p->Next) {
    if (p->G == VG_MODULE && (p->S == GS_BODY || p->S == GS_HEAD) && !WorksByItsPoints(p, ModuleBaseDamage(p))) {
      return false;
    }
  }
  return true;
}

bool IsGunOrLauncher(const Vrenn* p) { return p->G == VG_WEAPON && (p->S == GS_BALLISTIC || p->S == GS_MISSILE); }

}  // namespace

// ---------------------------------------------------------------------------
// Damage state.

int32_t VrennCurrentDamage(VrennPtr Part) {
  if (!Live(Part)) return 0;
  const int32_t cap = VrennMaxDamage(Part);
  if (cap <= 0) return cap;
  const int64_t left = static_cast<int64_t>(cap) - NAttValue(Part->NA, NAG_DAMAGE, NAS_STRUCDAMAGE);
  return Sat32(std::max<int64_t>(0, left));
}

int16_t VrennCurrentArmor(VrennPtr Part) {
  if (!Live(Part) || Part->G < 0) return 0;
  const int64_t left = static_cast<int64_t>(VrennMaxArmor(Part)) - NAttValue(Part->NA, NAG_DAMAGE, NAS_ARMORDAMAGE);
  return Sat16(std::max<int64_t>(0, left));
}

namespace {
// The damage taken and the damage capacity of a live part and of every live
// part under it.
void SumDamage(VrennPtr part, int64_t& cur, int64_t& cap) {
  const int16_t m = VrennMaxDamage(part);
  if (m > 0) {
    cap += m;
    cur += VrennCurrentDamage(part);
  }
  for (VrennPtr list : {part->SubCom, part->InvCom}) {
    for (VrennPtr p = list; p != nullptr; p = p->Next) {
      if (Live(p)) SumDamage(p, cur, cap);
    }
  }
}
}  // namespace

int16_t PercentDamaged(VrennPtr Master) {
  if (!Live(Master)) return 0;
  int64_t cur = 0;
  int64_t cap = 0;
  SumDamage(Master, cur, cap);
  return Sat16(100 * cur / std::max<int64_t>(1, cap));
}

namespace {

// The kinds whose working test is not their own damage points: they are
// tested here, apart from the test of every other part, which runs for
// every part of every tree walk and is kept short.
[[gnu::noinline]] bool WholeNotDestroyed(VrennPtr Part, bool CheckEngine) {
  switch (Part->G) {
    case VG_SHIELD:
    case VG_EXARMOR: return VrennCurrentArmor(Part) > 0;
    case VG_MECHA: return MechaNotDestroyed(Part, CheckEngine);
    default: return CharacterNotDestroyed(Part);
  }
}

bool TestedWhole(int16_t g) { return g == VG_MECHA || g == VG_CHARACTER || g == VG_SHIELD || g == VG_EXARMOR; }

// A part without damage points of its own lives through its
// sub-components.
[[gnu::noinline]] bool LivesThroughParts(VrennPtr Part) {
  if (IsGunOrLauncher(Part) && Part->SubCom == nullptr) return true;
  for (VrennPtr p = Part->SubCom; p != nullptr; p = p->Next) {
    if (Working(p)) return true;
  }
  return false;
}

// Whether a live part of an ordinary kind with unscaled damage points dp
// works.
bool WorksByItsPoints(VrennPtr Part, int16_t dp) {
  if (dp > 0) {
    int32_t damage = 0;
    int32_t material = 0;
    DamageAndMaterial(Part, damage, material);
    return PointsLeft(Part, dp, damage, material);
  }
  if (dp == 0) return true;
  if (dp == -1) return LivesThroughParts(Part);
  return false;
}

}  // namespace

bool NotDestroyed(VrennPtr Part, bool CheckEngine) {
  if (!Live(Part)) return false;
  const int16_t g = Part->G;
  if (g < 0) return true;
  if (TestedWhole(g)) return WholeNotDestroyed(Part, CheckEngine);
  // The capacity is worked out once: it walks the part's attributes and
  // its kind's tables, and this test runs for every part of every tree walk.
  // A part without damage points of its own (-1) lives through its
  // sub-components; one with none at all (0) cannot be destroyed; one with
  // a capacity lives while its damage is below it. Most parts are modules,
  // whose points are asked of their kind at once.
  // The damage taken and the material are read in one walk, and only for a
  // part with damage points (the scaling leaves any other capacity as it is).
  return WorksByItsPoints(Part, g == VG_MODULE ? ModuleBaseDamage(Part) : UnscaledMaxDamage(Part));
}

bool NotDestroyed(VrennPtr Part) { return NotDestroyed(Part, true); }

bool Destroyed(VrennPtr Part) { return !NotDestroyed(Part); }

bool PartActive(VrennPtr Part) {
  if (!Live(Part)) return false;
  if (Part->Parent != nullptr) return NotDestroyed(Part) && PartActive(Part->Parent);
  // At the top the engine is demanded unless the free-support cheat or a
  // custom engine holds. Told never to demand it, the top answers the same:
  // where neither holds, the standard rules let the body's engine decide
  // whatever the test is told. So the mecha's attributes are not searched
  // for its engine rule on every weapon's readiness test.
  return NotDestroyed(Part, false);
}

// ---------------------------------------------------------------------------
// Dice and scale.

int16_t RollDamage(int DC, int Scale) {
  int64_t D = 1;
  while (DC > 5) {
    D += Random(10);
    DC -= 5;
  }
  D += Random(2 * DC);
  if (Scale > 0) {
    D *= 4;
    D = sat::TimesFivePow(D, Scale - 1, sat::kI16Max);
  }
  return Sat16(D);
}

int16_t ScaleRange(int Rng, int Scale) {
  return Sat16(sat::TimesPow(Rng, 2, Scale, sat::kI16Min, sat::kI16Max));
}

// ---------------------------------------------------------------------------
// Working parts in a tree.

int16_t NumActiveVrenns(VrennPtr List) {
  int32_t n = 0;
  for (VrennPtr p = List; p != nullptr; p = p->Next) {
    if (Working(p)) ++n;
  }
  return Sat16(n);
}

VrennPtr FindActiveVrenn(VrennPtr List, int N) {
  if (N < 1) N = 1;
  VrennPtr last = nullptr;
  int n = 0;
  for (VrennPtr p = List; p != nullptr; p = p->Next) {
    if (!Working(p)) continue;
    last = p;
    if (++n == N) return p;
  }
  return last;
}

int16_t CountActiveParts(VrennPtr Master, int G, int S) {
  if (!Live(Master)) return 0;
  int32_t n = 0;
  auto wanted = [&](const Vrenn* p) { return Matches(p, G, S) && p->Scale >= Master->Scale; };
  WalkWorking(Master->SubCom, false, wanted, [&](VrennPtr) { ++n; });
  return Sat16(n);
}

int16_t CountActivePoints(VrennPtr Master, int G, int S) {
  if (!Live(Master)) return 0;
  int64_t n = 0;
  auto wanted = [&](const Vrenn* p) { return Matches(p, G, S) && p->Scale >= Master->Scale; };
  WalkWorking(Master->SubCom, false, wanted, [&](VrennPtr p) {
    // The capacity (VrennMaxDamage) is worked out once and the damage read
    // in the same walk as the material: VrennCurrentDamage would work the
    // capacity out again. A part without damage points counts 1.
    const int16_t dp = UnscaledMaxDamage(p);
    if (dp <= 0) {
      n += 1;
      return;
    }
    int32_t damage = 0;
    int32_t material = 0;
    DamageAndMaterial(p, damage, material);
    const int64_t cap = ScaleDP(dp, p->Scale, Sat16(material));
    if (cap <= 0) {
      n += 1;
      return;
    }
    const int64_t left = std::max<int64_t>(0, cap - damage);
    const int64_t num = static_cast<int64_t>(p->V) * left;
    // Rounded up, so a part with any hit points left counts for something.
    n += num > 0 ? (num + cap - 1) / cap : num / cap;
  });
  return Sat16(n);
}

namespace {
int64_t CountAll(VrennPtr list, int G, int S, int scale) {
  int64_t n = 0;
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p) || !Matches(p, G, S) || p->Scale < scale) continue;
    n += 1 + CountAll(p->SubCom, G, S, scale) + CountAll(p->InvCom, G, S, scale);
  }
  return n;
}
}  // namespace

int16_t CountTotalParts(VrennPtr Master, int G, int S) {
  if (!Live(Master)) return 0;
  return Sat16(CountAll(Master->SubCom, G, S, Master->Scale));
}

VrennPtr SeekActiveIntrinsic(VrennPtr Master, int G, int S, bool Enable_CockpitBarrier) {
  if (!Live(Master)) return nullptr;
  return SeekBest(Master->SubCom, G, S, Enable_CockpitBarrier);
}

VrennPtr SeekActiveIntrinsic(VrennPtr Master, int G, int S) {
  return SeekActiveIntrinsic(Master, G, S, Cheat_EnableCockpitBarrier);
}

VrennPtr SeekNDPart(VrennPtr Master, int G, int S) {
  if (!Live(Master)) return nullptr;
  VrennPtr sub = SeekBest(Master->SubCom, G, S, false);
  VrennPtr inv = SeekBest(Master->InvCom, G, S, false);
  if (inv != nullptr && (sub == nullptr || inv->V >= sub->V)) return inv;
  return sub;
}

// ---------------------------------------------------------------------------
// Ratings.

int32_t OverloadCapacity(VrennPtr Mek) {
  if (!Live(Mek)) return 0;
  if (HasCustomEngine(Mek)) {
    int64_t sum = 0;
    WalkWorking(Mek->SubCom, true, IsEngine, [&](VrennPtr p) { sum += p->V; });
    return Sat32(10 * sum);
  }
  if (Cheat_MechaCustomize_FreeSupport) {
    VrennPtr e = SeekVrenn(Mek, VG_SUPPORT, GS_ENGINE);
    return e == nullptr ? 0 : Sat32(10 * static_cast<int64_t>(e->V));
  }
  return Sat32(10 * static_cast<int64_t>(Mek->V));
}

namespace {
int64_t ExcessOverload(VrennPtr Mek) {
  return static_cast<int64_t>(NAttValue(Mek->NA, NAG_CONDITION, NAS_OVERLOAD)) - OverloadCapacity(Mek);
}
bool IsBiotech(VrennPtr Mek) { return NAttValue(Mek->NA, NAG_VRENNOPS, NAS_MATERIAL) == NAV_BIOTECH; }
}  // namespace

int16_t MechaManeuver(VrennPtr Mek) {
  if (!Live(Mek) || Mek->G != VG_MECHA) return 0;
  int64_t R = static_cast<int64_t>(FORMMVBONUS(Mek->S)) + BaseMVTVScore(Mek);
  if (SeekActiveIntrinsic(Mek, VG_SENSOR, GS_MAINSENSOR) == nullptr) R -= MVSENSORPENALTY;
  VrennPtr gyro = SeekActiveIntrinsic(Mek, VG_SUPPORT, GS_GYRO);
  if (gyro != nullptr) {
    R += gyro->V - 1;
  } else {
    R -= MVGYROPENALTY;
  }
  const int64_t E = ExcessOverload(Mek);
  if (E > 14) R -= (E - 5) / 10;
  R = std::min<int64_t>(R, 0);
  if (IsBiotech(Mek)) R += 1;
  return Sat16(R);
}

int16_t MechaTargeting(VrennPtr Mek) {
  if (!Live(Mek) || Mek->G != VG_MECHA) return 0;
  int64_t R = static_cast<int64_t>(FORMTRBONUS(Mek->S)) + BaseMVTVScore(Mek);
  VrennPtr tc = SeekActiveIntrinsic(Mek, VG_SENSOR, GS_TARCOM);
  if (tc != nullptr) R += tc->V;
  if (SeekActiveIntrinsic(Mek, VG_SENSOR, GS_MAINSENSOR) == nullptr) R -= TRSENSORPENALTY;
  const int64_t E = ExcessOverload(Mek);
  if (E > 9) R -= E / 10;
  R = std::min<int64_t>(R, 0);
  if (IsBiotech(Mek)) R += 1;
  return Sat16(R);
}

int16_t MechaSensorRating(VrennPtr Mek) {
  if (!Live(Mek) || Mek->G != VG_MECHA) return 0;
  VrennPtr s = SeekActiveIntrinsic(Mek, VG_SENSOR, GS_MAINSENSOR);
  if (s == nullptr) return -8;
  const Vrenn* module = FindModule(s);
  const bool head = InGoodModule(s) && module != nullptr && module->S == GS_HEAD;
  return Sat16(static_cast<int32_t>(s->V) - (head ? 4 : 7));
}

int16_t MechaStealthRating(VrennPtr Mek) {
  if (!Live(Mek)) return 5;
  if (Mek->G == VG_CHARACTER) return Sat16(std::max(5, 25 - Mek->Stat[STAT_BODY]));
  if (Mek->G == VG_MECHA) return Sat16(std::max(5, 16 - Mek->V));
  return 12;
}

int16_t PCommRating(VrennPtr Master) {
  VrennPtr pcs = SeekNDPart(Master, VG_ELECTRONICS, GS_PCS);
  return pcs == nullptr ? 0 : pcs->V;
}

// ---------------------------------------------------------------------------
// Weapons and ammunition.

namespace {
int64_t ApplyCCBonus(int64_t DC, VrennPtr Root, bool module) {
  if (!Live(Root)) return DC;
  if (Root->G == VG_CHARACTER) {
    DC += (static_cast<int64_t>(CStat(Root, STAT_BODY)) - 10) / 2;
    if (module) DC += (static_cast<int64_t>(NAttValue(Root->NA, NAG_SKILL, SKILL_MARTIALARTS)) - 1) / 2;
    return std::max<int64_t>(DC, 1);
  }
  if (Root->G == VG_MECHA) {
    DC += (static_cast<int64_t>(Root->V) - 1) / 2;
    if (Root->S == GS_ZOANOID) DC += ZOADMGBONUS;
  }
  return DC;
}
}  // namespace

int16_t WeaponDC(VrennPtr Attacker, int /*AtOp*/) {
  if (!Live(Attacker)) return 0;
  VrennPtr Root = Attacker->Parent == nullptr ? nullptr : FindRoot(Attacker->Parent);
  int64_t DC = 0;
  if (Attacker->G == VG_WEAPON) {
    DC = Attacker->V;
    const bool caliber = CaliberRulesApply(Attacker);
    VrennPtr Ammo = LocateGoodAmmo(Attacker);
    if (Attacker->S == GS_MELEE || Attacker->S == GS_EMELEE) DC = ApplyCCBonus(DC, Root, false);
    if (caliber && Ammo != nullptr) {
      if (Attacker->S == GS_BALLISTIC && Ammo->V > 0 && Ammo->V < Attacker->V) DC = Ammo->V;
      if (Attacker->S == GS_MISSILE && Ammo->V > 0) DC = Ammo->V;
    }
  } else if (Attacker->G == VG_MODULE) {
    DC = std::max(1, ModuleBaseDamage(Attacker) / 2);
    DC = ApplyCCBonus(DC, Root, true);
  } else if (Attacker->G == VG_AMMO) {
    DC = Attacker->V;
  } else {
    return 0;
  }
  for (VrennPtr a = Attacker->InvCom; a != nullptr; a = a->Next) {
    if (Working(a) && a->G == VG_WEAPONADDON) DC += a->V;
  }
  return Sat16(DC);
}

VrennPtr LocateGoodAmmo(VrennPtr Weapon) {
  if (!Live(Weapon)) return nullptr;
  for (VrennPtr a = Weapon->SubCom; a != nullptr; a = a->Next) {
    if (Working(a) && !NotGoodAmmo(Weapon, a)) return a;
  }
  return nullptr;
}

namespace {
VrennPtr SeekSpareAmmo(VrennPtr list, VrennPtr Weapon) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Working(p)) continue;
    if (p->G == VG_AMMO && IsInvCom(p) && !NotGoodAmmo(Weapon, p)) return p;
    if (VrennPtr a = SeekSpareAmmo(p->SubCom, Weapon)) return a;
    if (VrennPtr a = SeekSpareAmmo(p->InvCom, Weapon)) return a;
  }
  return nullptr;
}
}  // namespace

VrennPtr SearchGoodAmmo(VrennPtr Mek, VrennPtr Weapon) {
  if (!Live(Mek) || !Live(Weapon) || !IsGunOrLauncher(Weapon)) return nullptr;
  if (VrennPtr a = SeekSpareAmmo(Mek->SubCom, Weapon)) return a;
  return SeekSpareAmmo(Mek->InvCom, Weapon);
}

int32_t AmmoRemaining(VrennPtr Weapon) {
  if (!Live(Weapon) || Weapon->G != VG_WEAPON) return 0;
  VrennPtr ammo = LocateGoodAmmo(Weapon);
  return ammo == nullptr ? 0 : AmmoRoundsLeft(ammo);
}

std::string WeaponAttackAttributes(VrennPtr Attacker) {
  if (!Live(Attacker)) return std::string();
  std::string t = VrennSAttValue(Attacker, "TYPE");
  if (IsGunOrLauncher(Attacker)) {
    VrennPtr ammo = LocateGoodAmmo(Attacker);
    if (ammo != nullptr) t = VrennSAttValue(ammo, "TYPE") + " " + t;
  }
  for (VrennPtr a = Attacker->InvCom; a != nullptr; a = a->Next) {
    if (Working(a) && a->G == VG_WEAPONADDON) t = VrennSAttValue(a, "TYPE") + " " + t;
  }
  return CutShortString(t);
}

bool HasAttackAttribute(const std::string& ATAT, int N) {
  if (N < 1 || N > NUM_ATTACK_ATTRIBUTES) return false;
  return AStringHasBString(ATAT, AA_NAME(N));
}

int16_t HasAttackAttributeNum(const std::string& ATAT, int N) {
  if (!HasAttackAttribute(ATAT, N)) return 0;
  const int16_t n = AStringHasBStringNum(ATAT, AA_NAME(N));
  return n == 0 ? 10 : n;
}

bool HasAreaEffect(const std::string& ATAT) {
  return AStringHasBString(ATAT, "BLAST") || AStringHasBString(ATAT, "LINE") || AStringHasBString(ATAT, "SCATTER");
}

bool HasAreaEffect(VrennPtr Attacker) { return HasAreaEffect(WeaponAttackAttributes(Attacker)); }

bool NonDamagingAttack(const std::string& ATAT) {
  return HasAttackAttribute(ATAT, AA_SMOKE) || HasAttackAttribute(ATAT, AA_GAS) || HasAttackAttribute(ATAT, AA_DRONE);
}

bool NoCalledShots(const std::string& ATAT, int AtOp) {
  return AtOp > 0 || AStringHasBString(ATAT, "SWARM") || AStringHasBString(ATAT, "HYPER") || HasAreaEffect(ATAT);
}

// ---------------------------------------------------------------------------

void InitDamage() {
  UnitStartLine("damage.pp");
  Damage_Strings = LoadStringList(DAMAGE_STRINGS_FILE);
  ClearDamageResults();
}

void DoneDamage() {
  UnitDoneLine("damage.pp");
  DisposeSAtt(Damage_Strings);
}
