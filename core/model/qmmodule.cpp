/*
 * Tables and rules for modules and modifiers: damage points, mass, complexity, cost, range repair
 * and what a module may hold. A module's S picks its row in kModules, whose hit-point rule drives
 * both damage and mass, while V is the size these figures are built from. String attributes on the
 * part can replace the table result with a percentage of the size. Range repair looks at the
 * parent mecha, so a module should be linked to its parent, and the mecha repaired, before
 * CheckModuleRange runs.
 */
#include "core/model/qmmodule.h"

#include "core/base/checkedindex.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "core/base/texutil.h"
#include "core/model/kindmath.h"
#include "core/model/qmsupport.h"

using namespace kinds;

namespace {

// CMODULE hands this out by reference, so it has to outlive the call.
const MODULEDESC kUnknownModule = {"Unknown", MHP_NOHP};

// Ordered by the GS_ module constants; type t sits at index t - 1, as in the columns of the form
// table below.
const MODULEDESC kModules[NUMMODULE] = {
    {"Body", MHP_SIZETIMESTWO}, {"Head", MHP_HALFSIZE},  {"Arm", MHP_EQUALSIZE},
    {"Leg", MHP_SIZEPLUSONE},   {"Wing", MHP_HALFSIZE},  {"Tail", MHP_EQUALSIZE},
    {"Turret", MHP_HALFSIZE},   {"Storage", MHP_NOHP},   {"Conversion", MHP_EQUALSIZE},
};

// Rows are forms 0..8, columns module types 1..9.
const bool kFormXModule[9][NUMMODULE] = {
    {1, 1, 1, 1, 1, 1, 0, 1, 1},  // Battroid
    {1, 1, 0, 1, 1, 1, 0, 1, 1},  // Zoanoid
    {1, 0, 0, 0, 0, 0, 1, 1, 1},  // GroundHugger
    {1, 1, 0, 1, 0, 1, 1, 1, 1},  // Arachnoid
    {1, 0, 0, 0, 1, 0, 0, 1, 1},  // AeroFighter
    {1, 1, 0, 1, 1, 1, 0, 1, 1},  // Ornithoid
    {1, 1, 1, 1, 1, 1, 0, 1, 1},  // Gerwalk
    {1, 0, 0, 0, 1, 0, 1, 1, 1},  // HoverFighter
    {1, 0, 0, 0, 0, 0, 1, 1, 1},  // GroundCar
};

// Indexed by bonus - 1 and scaled by PRICEFACTOR: a bonus of 3 costs 45 * 2000 = 90000 before the
// other factors.
const std::uint8_t kBasePrice[5] = {10, 25, 45, 70, 100};

// The range test on S is what lets HitPointRule index the table without a check of its own.
bool LiveModule(const Vrenn* p) { return Live(p) && p->G == VG_MODULE && p->S >= 1 && p->S <= NUMMODULE; }

// The hit-point rule of a live module's type (LiveModule has checked it).
std::uint8_t HitPointRule(const Vrenn* p) { return kModules[p->S - 1].MHP; }

// A module's adjustment in percent (a string attribute of its own), when
// it has one. Most modules have no string attributes at all, and the
// damage check asks this of every module of every tree it walks: an empty
// list is not searched.
bool Adjustment(const Vrenn* p, std::string_view label, std::int32_t& percent) {
  // Set here because the null test below can skip the call that would otherwise clear it.
  percent = 0;
  return p->SA != nullptr && SAttNumberIfSet(p, label, percent);
}

// The mecha a module is built into, when its parent is one.
const Vrenn* MechaParent(const Vrenn* p) {
  const Vrenn* parent = p->Parent;
  return (Live(parent) && parent->G == VG_MECHA) ? parent : nullptr;
}

}  // namespace

const MODULEDESC& CMODULE(int type) {
  return checked::At(kModules, type, 1, "the module table", kUnknownModule);
}

bool FORMXMODULE(int form, int type) {
  if (type < 1 || type > NUMMODULE) return false;
  // An unknown form falls back to the first row, but an unknown type was already refused above.
  if (form < 0 || form > 8) form = 0;
  return kFormXModule[form][type - 1];
}

std::uint8_t BASEPRICE(int bonus) {
  static constexpr std::uint8_t kNone = 0;
  return checked::At(kBasePrice, bonus, 1, "the base prices", kNone);
}

std::int16_t LookupModuleCode(const std::string& name) {
  std::int16_t it = -1;
  for (int t = 1; t <= NUMMODULE; ++t) {
    if (EqualsNoCase(kModules[t - 1].Name, name)) it = static_cast<std::int16_t>(t);
  }
  return it;
}

void InitModule(Vrenn* module) {
  if (!Live(module) || module->Parent == nullptr) return;
  // The material is copied once from the parent, so the parent must be linked and have its own
  // material before this is called.
  SetNAtt(module->NA, NAG_VRENNOPS, NAS_MATERIAL, MaterialOf(module->Parent));
}

namespace {

// What a module's adjustment of its damage points (a string attribute of its
// own) makes of them; kNoAdjustment when it has none. Kept apart: most
// modules carry no string attributes, and the damage check asks for the
// points of every module of every tree it walks.
constexpr std::int32_t kNoAdjustment = static_cast<std::int32_t>(kI32Min);
[[gnu::noinline]] std::int32_t AdjustedDamagePoints(const Vrenn* p) {
  std::int32_t adjustment = 0;
  if (!Adjustment(p, SATT_ADJUSTMENT_DP, adjustment)) return kNoAdjustment;
  // Clamping to 16 bits also keeps every real result distinct from kNoAdjustment, the 32-bit
  // minimum. V 4 at 150 percent gives 6.
  return Sat16(static_cast<i64>(p->V) * adjustment / 100);
}

}  // namespace

std::int16_t ModuleBaseDamage(const Vrenn* part) {
  if (!LiveModule(part)) return 0;
  // An adjustment replaces the type's rule altogether, so even storage, which otherwise returns
  // -1, can be given damage points.
  if (part->SA != nullptr) {
    const std::int32_t adjusted = AdjustedDamagePoints(part);
    if (adjusted != kNoAdjustment) return static_cast<std::int16_t>(adjusted);
  }
  i64 v = part->V;
  switch (HitPointRule(part)) {
    // Differs from the 0 returned for a part that is not a live module.
    case MHP_NOHP: return -1;
    case MHP_EQUALSIZE: return Sat16(v);
    case MHP_SIZEPLUSONE: return Sat16(v + 1);
    case MHP_SIZETIMESTWO: return Sat16(2 * v);
    // Half the size, rounded up: V 5 gives 3.
    default: return Sat16((v + 1) / 2);
  }
}

std::int16_t ModuleBaseMass(const Vrenn* part) {
  if (!LiveModule(part)) return 0;
  i64 v = part->V;
  i64 base;
  std::int32_t adjustment = 0;
  if (Adjustment(part, SATT_ADJUSTMENT_MASS, adjustment)) {
    // Replaces only the size-based share; armour is still added in full below.
    base = v * adjustment / 100;
  } else {
    switch (HitPointRule(part)) {
      case MHP_NOHP: base = 0; break;
      case MHP_SIZEPLUSONE: base = v + 1; break;
      case MHP_SIZETIMESTWO: base = 2 * v; break;
      // Half-size modules land here too and weigh their full size: a head of V 5 has 3 damage
      // points but a mass of 5.
      default: base = v; break;
    }
  }
  return Sat16(base + StatOf(part, STAT_ARMOR));
}

std::int16_t ModuleComplexity(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 v = part->V;
  // Tests the text, not the number, so an explicit 0 counts as an adjustment. V 4 at 150 percent
  // gives 5 * 150 / 100 = 7.
  if (!SAttText(part, SATT_ADJUSTMENT_CMX).empty()) {
    return Sat16((v + 1) * SAttNumber(part, SATT_ADJUSTMENT_CMX) / 100);
  }
  if (part->S == GS_BODY || part->S == GS_STORAGE) return Sat16(2 * v + 2);
  return Sat16(v + 1);
}

std::string ModuleName(const Vrenn* v) {
  if (!LiveModule(v)) return "Unknown";
  return CMODULE(v->S).Name;
}

void CheckModuleRange(Vrenn* part) {
  if (!Live(part)) return;
  // Repaired first, because the size rule below depends on whether this is a body.
  if (part->S < 1 || part->S > NUMMODULE) part->S = GS_STORAGE;
  const Vrenn* mek = MechaParent(part);
  if (mek != nullptr) {
    if (part->S == GS_BODY) {
      part->V = mek->V;
    } else if (static_cast<int>(part->V) > static_cast<int>(mek->V) + 1) {
      part->V = Sat16(static_cast<i64>(mek->V) + 1);
    }
  }
  // Comes after the mecha rule so that a body copying an unrepaired size of 12 still ends at 10.
  if (part->V > 10) part->V = 10;
  i64 armor = StatOf(part, STAT_ARMOR);
  if (armor < 0) armor = 0;
  // Armour may not exceed the mecha's size: in a mecha of V 4, armour 7 is cut to 4. Without a
  // mecha parent the limit is 10.
  i64 cap = mek != nullptr ? mek->V : 10;
  if (armor > cap) armor = cap;
  SetStat(part, STAT_ARMOR, armor);
  for (int i = 2; i <= 8; ++i) SetStat(part, i, 0);
}

std::int32_t ModifierCost(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 bonus = 0;
  i64 penalty = 0;
  if (part->S == GS_STATMODIFIER) {
    for (int i = 1; i <= 8; ++i) {
      i64 s = StatOf(part, i);
      // Gains and losses are summed apart because they are priced differently; subtracting a
      // negative stat makes the penalty positive.
      if (s > 0) bonus += s;
      else penalty -= s;
    }
  } else if (part->S == GS_SKILLMODIFIER) {
    bonus = StatOf(part, STAT_SKILLMODBONUS);
  }
  // Stat totals reach 8 x 32767 in an unrepaired design, so the cost is
  // kept in 64 bits and only clamped when it is returned.
  i64 cost = 0;
  // Points above 5 cost a flat 100000 each and the first 5 use the table. A total of 7 gives
  // 200000 + 100 * 2000 = 400000.
  if (bonus > 5) {
    cost = (bonus - 5) * 100000;
    bonus = 5;
  }
  if (bonus > 0) cost += static_cast<i64>(BASEPRICE(static_cast<int>(bonus))) * PRICEFACTOR;
  // A modifier without drawbacks costs half as much again, so that 400000 becomes 600000. With any
  // penalty, each point takes off 10000 instead.
  if (penalty > 0) cost -= penalty * 10000;
  else cost = cost * 3 / 2;
  // For character modifiers V is a percentage discount: V 80 leaves a fifth of the cost. Others
  // pay half.
  if (ContainsNoCase(SAttText(part, "TYPE"), "CHARA")) cost = cost * (100 - static_cast<i64>(part->V)) / 100;
  else cost /= 2;
  if (part->S == GS_SKILLMODIFIER && StatOf(part, STAT_SKILLTOMODIFY) > 10) cost /= 2;
  // Also catches the negative cost of a modifier whose penalties outweigh its bonuses.
  if (cost < 2000) cost = 2000;
  return Sat32(cost);
}

void CheckModifierRange(Vrenn* part) {
  if (!Live(part)) return;
  if (part->S < 1) part->S = 1;
  if (part->S > 2) part->S = 2;
  if (part->V < 0) part->V = 0;
  // Sizes above 100 are reset to 80, not cut to 100; 81 to 100 stay as they are.
  if (part->V > 100) part->V = 80;
  part->Scale = 0;
  if (part->S == GS_STATMODIFIER) {
    for (int i = 1; i <= 8; ++i) SetStat(part, i, Clamp(StatOf(part, i), -5, 10));
  } else {
    // The other skill stat, the number of the skill, is left as it is.
    SetStat(part, STAT_SKILLMODBONUS, Clamp(StatOf(part, STAT_SKILLMODBONUS), 1, 10));
  }
}

bool IsLegalModuleSub(const Vrenn* module, const Vrenn* equip) {
  if (!Live(module) || !Live(equip)) return false;
  std::string plug = SAttText(equip, SATT_SUBCOM_PLUG);
  std::string receptacle = SAttText(module, SATT_SUBCOM_RECEPTACLE);
  // A plug must match exactly, including case, whatever the equipment's kind. A receptacle alone
  // does not bar equipment without a plug.
  if (!plug.empty() && plug != receptacle) return false;
  switch (equip->G) {
    case VG_COCKPIT:
    case VG_WEAPON:
    case VG_MOVESYS:
    case VG_SENSOR:
    case VG_ELECTRONICS:
      return true;
    default:
      break;
  }
  if (module->S == GS_BODY) {
    if (equip->G == VG_SUPPORT) return true;
    // Holder subtype 0 is the hand, so a body takes mounting points only.
    if (equip->G == VG_HOLDER) return equip->S != 0;
    return false;
  }
  if (equip->G == VG_HOLDER) {
    if (equip->S != 0) return true;
    // Hands belong on arms; elsewhere they need a plug, which the test at the top has already
    // matched.
    return module->S == GS_ARM || (!plug.empty() && plug == receptacle);
  }
  if (equip->G == VG_SUPPORT) {
    if (Cheat_MechaCustomize_FreeSupport) return true;
    // Outside the body, an engine is allowed only when the master carries a non-empty
    // CUSTOM_ENGINE text.
    if (equip->S == GS_ENGINE) {
      const Vrenn* master = FindMaster(module);
      return master != nullptr && !SAttText(master, SATT_CUSTOM_ENGINE).empty();
    }
    return equip->S == GS_CONVEQP;
  }
  return false;
}

bool IsLegalModuleInv(const Vrenn* module, const Vrenn* equip) {
  if (!Live(module) || !Live(equip)) return false;
  if (equip->Scale != module->Scale) return false;
  if (equip->G == VG_SHIELD) {
    if (module->S == GS_ARM || module->S == GS_TAIL) return true;
    if (module->S == GS_CONVERSION) {
      std::string plug = SAttText(equip, SATT_SHIELD_PLUG);
      // The plug must be non-empty, so two blank texts do not count as a match.
      return !plug.empty() && plug == SAttText(module, SATT_SHIELD_RECEPTACLE);
    }
    return false;
  }
  if (equip->G == VG_EXARMOR) {
    // Armour subtypes use the module type numbers, so equal S means armour made for this kind of
    // module.
    if (equip->S == module->S) return true;
    if (equip->S == GS_CONVERSION) {
      return SAttText(equip, SATT_EXARMOR_PLUG) == SAttText(module, SATT_EXARMOR_RECEPTACLE);
    }
    return false;
  }
  return false;
}

void InitQMModule() { UnitStartLine("qmmodule.pp"); }
void DoneQMModule() { UnitDoneLine("qmmodule.pp"); }
