#include "core/model/vrennutil.h"

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmcpit.h"
#include "core/model/qmguard.h"
#include "core/model/qmholder.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmprop.h"
#include "core/model/qmsensor.h"
#include "core/model/qmsupport.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "core/model/upcalls.h"

using namespace kinds;

namespace {

Vrenn* Mut(const Vrenn* v) { return const_cast<Vrenn*>(v); }

bool IsMecha(const Vrenn* v) { return Live(v) && v->G == VG_MECHA; }
bool IsChar(const Vrenn* v) { return Live(v) && v->G == VG_CHARACTER; }

// Stat tables of the current-stat rule, indexed by stat 1..8.
const std::int16_t kHungerStatRank[8] = {5, 3, 1, 4, 6, 7, 2, 0};
const std::int16_t kMoraleStatRank[8] = {30, 20, 50, 40, 70, 10, 60, 80};

}  // namespace

// ---------------------------------------------------------------------------
// Kinds, masters, scale and damage capacity

bool DisallowSelling(const Vrenn* part) { return !SAttText(part, TAG_DISALLOWSELLING).empty(); }
bool DisallowDropping(const Vrenn* part) { return !SAttText(part, TAG_DISALLOWDROPPING).empty(); }
bool DisallowTransfering(const Vrenn* part) { return !SAttText(part, TAG_DISALLOWTRANSFERING).empty(); }

void InitVrenn(Vrenn* part) {
  if (part == nullptr) return;
  part->Stat = VrennStats{};  // every stat 0
  Vrenn* parent = part->Parent;
  if (!IsMasterVrenn(part) && parent != nullptr) {
    part->Scale = parent->Scale;
    if (IsSubCom(part)) SetNAtt(part->NA, NAG_VRENNOPS, NAS_MATERIAL, MaterialOf(parent));
  }
  if (part->G < 0) return;
  switch (part->G) {
    case VG_MECHA: InitMecha(part); break;
    case VG_MODULE: InitModule(part); break;
    case VG_CHARACTER: InitChar(part); break;
    case VG_WEAPON: InitWeapon(part); break;
    case VG_AMMO: InitAmmo(part, parent != nullptr && parent->G == VG_WEAPON ? VrennName(parent) : ""); break;
    case VG_METATERRAIN: InitMetaTerrain(part); break;
    default: break;
  }
}

std::int16_t MasterSize(const Vrenn* part) {
  const Vrenn* m = FindMaster(part);
  if (!Live(m)) return 0;
  if (m->G == VG_MECHA) return m->V;
  if (m->G == VG_CHARACTER) {
    return Sat16(Clamp((static_cast<i64>(StatOf(m, STAT_BODY)) + 2) / 3, 1, 10));
  }
  return 0;
}

std::int16_t ModifiersSkillBonus(const Vrenn* pc, int skill) {
  if (pc == nullptr) return 0;
  std::int16_t best = 0;
  for (const Vrenn* s = pc->SubCom; s != nullptr; s = s->Next) {
    if (s->G == VG_MODIFIER && s->S == GS_SKILLMODIFIER && StatOf(s, STAT_SKILLTOMODIFY) == skill) {
      std::int16_t b = StatOf(s, STAT_SKILLMODBONUS);
      if (b > best) best = b;
    }
  }
  return best;
}

std::int16_t CharaSkillRank(const Vrenn* pc, int skill) {
  if (!Live(pc)) return 0;
  i64 rank = static_cast<i64>(NAttOf(pc, NAG_SKILL, skill)) + ModifiersSkillBonus(pc, skill);
  if (rank == 0 && NAttOf(pc, NAG_TALENT, NAS_JACKOFALL) != 0) rank = 1;
  return Sat16(rank);
}

bool InGoodModule(const Vrenn* part) {
  const Vrenn* master = FindMaster(part);
  const Vrenn* module = FindModule(part);
  if (master == nullptr) return false;
  if (module == nullptr) return false;
  if (master->G == VG_MECHA && !FORMXMODULE(master->S, module->S)) return false;
  return IsSubCom(Mut(module));
}

std::int16_t ScaleDP(std::int16_t dp, std::int16_t scale, std::int16_t material) {
  if (dp <= 0) return dp;
  i64 it = dp;
  if (scale <= 0) {
    it *= material == NAV_MEAT ? 2 : 3;
  } else {
    if (material == NAV_MEAT) it *= 4;
    else if (material == NAV_BIOTECH) it *= 6;
    else if (material == NAV_METAL) it *= 5;
    it = TimesFivePow(it, scale - 1, kI16Max);
  }
  return Sat16(it);
}

std::int16_t UnscaledMaxDamage(const Vrenn* part) {
  if (part == nullptr) return -1;
  switch (part->G) {
    case VG_MODULE: return ModuleBaseDamage(part);
    case VG_CHARACTER: return CharBaseDamage(part, CStat(part, STAT_BODY));
    case VG_WEAPON: return WeaponBaseDamage(part);
    case VG_AMMO: return AmmoBaseDamage(part);
    case VG_MOVESYS: return MoveSysBaseDamage(part);
    case VG_HOLDER: return 1;
    case VG_SENSOR: return SensorBaseDamage(part);
    case VG_SUPPORT: return SupportBaseDamage(part);
    case VG_SWAG: return 1;
    case VG_PROP: return part->V;
    case VG_ELECTRONICS: return ElecBaseDamage(part);
    case VG_METATERRAIN: return part->V;
    case VG_USABLE: return UsableDamage(part);
    case VG_REPAIRFUEL:
    case VG_CONSUMABLE:
    case VG_MODIFIER: return 0;
    case VG_WEAPONADDON: return 1;
    default: return -1;  // abstract kinds, mecha, cockpits, shields, armour
  }
}

std::int16_t VrennMaxDamage(const Vrenn* part) {
  if (!Live(part)) return 0;
  // ScaleDP leaves a capacity of 0 or less as it is, so the material is
  // read only for a part that has damage points.
  const std::int16_t dp = UnscaledMaxDamage(part);
  if (dp <= 0) return dp;
  return ScaleDP(dp, part->Scale, Sat16(MaterialOf(part)));
}

std::int16_t VrennMaxArmor(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 base = 0;
  switch (part->G) {
    case VG_MODULE:
      base = StatOf(part, STAT_ARMOR);
      if (part->S == GS_STORAGE) base += STORAGE_ARMOR_BONUS;
      break;
    case VG_COCKPIT:
    case VG_SUPPORT: base = StatOf(part, STAT_ARMOR); break;
    case VG_SHIELD: base = 2 * static_cast<i64>(part->V); break;
    case VG_EXARMOR:
    case VG_METATERRAIN: base = part->V; break;
    default: break;
  }
  if (base < 1) return Sat16(base);
  const Vrenn* master = FindMaster(part);
  if (IsMecha(master)) {
    if (master->S == GS_GROUNDHUGGER) base += 2;
    else if (master->S == GS_ARACHNOID) base += 1;
  }
  return ScaleDP(Sat16(base), part->Scale, NAV_METAL);
}

std::int16_t VrennDepth(const Vrenn* part) {
  i64 depth = 0;
  for (const Vrenn* p = part != nullptr ? part->Parent : nullptr; p != nullptr; p = p->Parent) ++depth;
  return Sat16(depth);
}

// ---------------------------------------------------------------------------
// Names, descriptions and character stats

namespace {

std::string DefaultName(const Vrenn* part) {
  switch (part->G) {
    case VG_MECHA: return MechaName(part);
    case VG_MODULE: return ModuleName(part);
    case VG_CHARACTER: return "Character";
    case VG_COCKPIT: return "Cockpit";
    case VG_WEAPON: return WeaponName(part);
    case VG_AMMO: return AmmoName(part);
    case VG_MOVESYS: return MoveSysName(part);
    case VG_HOLDER: return HolderName(part);
    case VG_SENSOR: return SensorName(part);
    case VG_SUPPORT: return SupportName(part);
    case VG_SHIELD: return ShieldName(part);
    case VG_EXARMOR: return ArmorName(part);
    case VG_SWAG: return SwagName(part);
    case VG_PROP: return "Prop";
    case VG_ELECTRONICS: return ElecName(part);
    case VG_METATERRAIN: return "Scenery";
    case VG_USABLE: return UsableName(part);
    case VG_REPAIRFUEL: return RepairFuelName(part);
    case VG_CONSUMABLE: return "Food";
    case VG_WEAPONADDON: return "Weapon Accessory";
    case VG_SCENE: return "Scene " + std::to_string(part->S);
    default: return "Platonic Form";
  }
}

// True when the text holds a "C" directly followed by a digit at its first
// "C": the sign that a class number is already part of the name.
bool HasClassMark(const std::string& name) {
  std::size_t at = name.find('C');
  if (at == std::string::npos || at + 1 >= name.size()) return false;
  unsigned char next = static_cast<unsigned char>(name[at + 1]);
  return next >= '0' && next <= '9';
}

}  // namespace

std::string VrennName(const Vrenn* part, bool debug_mode) {
  if (part == nullptr) return "";
  if (!Live(part) && !debug_mode) return "";
  std::string name;
  if (I18N_UseNameOrg) {
    name = SAttText(part, "NAME_ORG");
    if (name.empty()) name = SAttText(part, "NAME");
  } else {
    name = SAttText(part, "NAME");
    if (name.empty()) name = SAttText(part, "NAME_ORG");
  }
  if (name.empty()) name = DefaultName(part);
  name = I18N_Name_WithDefault(name, name);
  if (Cheat_VrennName_AddScaleNumber && part->G != VG_CHARACTER) {
    name += " (S" + std::to_string(part->Scale) + ")";
  }
  // The class mark is made only when a cheat asks for it: names are asked
  // for on every redraw.
  auto cls = [part] { return " (C" + std::to_string(part->V) + ")"; };
  if (Cheat_VrennName_AddClassNumber_VGModule && part->G == VG_MODULE) name += cls();
  if (Cheat_VrennName_AddClassNumber_VGMecha && part->G == VG_MECHA) name += cls();
  if (Cheat_VrennName_AddClassNumber_VGHolder && part->G == VG_HOLDER) name += cls();
  if (Cheat_VrennName_AddClassNumber_VGSupport && part->G == VG_SUPPORT && !HasClassMark(name)) {
    bool high = part->S == GS_ENGINE && StatOf(part, STAT_ENGINESUBTYPE) == EST_HIGHOUTPUT;
    name = "C" + std::to_string(part->V) + (high ? "H" : "") + name;
  }
  if (Cheat_VrennName_AddClassNumber_VGConsumable && part->G == VG_CONSUMABLE) name += cls();
  return CutShortString(name);
}

std::string FullVrennName(const Vrenn* part, bool debug_mode) {
  if (!Live(part)) return "";
  std::string desig = SAttText(part, "DESIG");
  if (desig.empty()) return VrennName(part, debug_mode);
  return CutShortString(desig + " " + VrennName(part, debug_mode));
}

std::string FormatDescString(const Vrenn* part) {
  std::string msg = SAttText(part, "DESC");
  std::string out;
  while (!msg.empty()) {
    std::size_t before = msg.size();
    bool blanks = false;
    bool multibyte = false;
    std::string word = ExtractWord(msg, blanks, multibyte);
    if (word.empty() && msg.size() >= before) break;
    std::string up = Upper(word);
    if (up == "\\NAME2") {
      std::string section = ExtractWord(msg);
      std::string key = ExtractWord(msg);
      word = I18N_Name(section, key);
    } else if (up == "\\NAME") {
      std::string key = ExtractWord(msg);
      word = I18N_Name(key);
    }
    if (word.empty()) continue;
    char last = out.empty() ? '\0' : out.back();
    if (IsPunctuation(static_cast<unsigned char>(word[0])) || last == '$' || last == '@') {
      out += word;
    } else if (blanks) {
      out += " " + word;
    } else {
      out += word;
    }
  }
  return CutShortString(out);
}

std::int16_t CStat(const Vrenn* pc, int stat) {
  if (!IsChar(pc) || stat < 1 || stat > 8) return 0;
  i64 it = StatOf(pc, stat);
  if (stat == STAT_SPEED) it -= EncumberanceLevel(pc);
  else if (stat == STAT_REFLEXES) it -= EncumberanceLevel(pc) / 2;
  // The stat reads six attributes of the character and sums its status
  // effects: one walk of the attribute list gathers them all (each read as
  // NAttValue reads it, the last of duplicates winning), since a pilot's
  // list is long and every damage check of the pilot comes here.
  std::int32_t stamina_skill = 0, mental_skill = 0;
  std::int32_t stamina_down = 0, mental_down = 0, hunger_at = 0, morale_at = 0;
  i64 status_mod = 0;
  for (const NAtt* na = pc->NA; na != nullptr; na = na->Next) {
    if (na->G == NAG_CONDITION) {
      switch (na->S) {
        case NAS_STAMINADOWN: stamina_down = na->V; break;
        case NAS_MENTALDOWN: mental_down = na->V; break;
        case NAS_HUNGER: hunger_at = na->V; break;
        case NAS_MORALEDAMAGE: morale_at = na->V; break;
        default: break;
      }
    } else if (na->G == NAG_SKILL) {
      if (na->S == NAS_STAMINASKILL) stamina_skill = na->V;
      else if (na->S == NAS_MENTALSKILL) mental_skill = na->V;
    } else if (na->G == NAG_STATUSEFFECT && na->S >= 1 && na->S <= NUM_STATUS_FX) {
      status_mod += SX_STATMOD(na->S, stat);
    }
  }
  const std::int16_t sp = CharCurrentPoints(CharStaminaBase(pc), stamina_skill, stamina_down);
  const std::int16_t mp = CharCurrentPoints(CharMentalBase(pc), mental_skill, mental_down);
  if (sp == 0 && mp == 0) it -= 3;
  else if (sp == 0 || mp == 0) it -= 1;
  i64 hunger = static_cast<i64>(hunger_at) - 78;
  if (hunger > 0) it -= (kHungerStatRank[stat - 1] + hunger) / 8;
  i64 morale = morale_at;
  if (kMoraleStatRank[stat - 1] + morale > 100) it -= 1;
  else if (morale - kMoraleStatRank[stat - 1] < -100) it += 1;
  for (const Vrenn* s = pc->SubCom; s != nullptr; s = s->Next) {
    if (s->G == VG_MODIFIER && s->S == GS_STATMODIFIER) it += StatOf(s, stat);
  }
  if (pc->Parent != nullptr) {
    const Vrenn* vehicle = FindMaster(pc->Parent);
    if (vehicle != nullptr) {
      for (const Vrenn* s = vehicle->SubCom; s != nullptr; s = s->Next) {
        if (s->G == VG_MODIFIER && s->S == GS_STATMODIFIER) it += StatOf(s, stat);
      }
    }
  }
  it += status_mod;
  if (it < 1) it = 1;
  return Sat16(it);
}

// ---------------------------------------------------------------------------
// Mass, encumbrance and complexity

namespace {

// ComponentMass of a live part, written out where the mass walk weighs
// every part of a tree.
inline std::int32_t LivePartMass(const Vrenn* part) {
  i64 base = 0;
  switch (part->G) {
    case VG_MODULE: base = ModuleBaseMass(part); break;
    case VG_COCKPIT: base = CockpitBaseMass(part); break;
    case VG_WEAPON: base = WeaponBaseMass(part); break;
    case VG_AMMO: base = AmmoBaseMass(part); break;
    case VG_MOVESYS: base = MoveSysBaseMass(part); break;
    case VG_HOLDER: base = 1; break;
    case VG_SENSOR: base = SensorBaseMass(part); break;
    case VG_SUPPORT: base = SupportBaseMass(part); break;
    case VG_SHIELD: base = ShieldBaseMass(part); break;
    case VG_EXARMOR: base = ArmorBaseMass(part); break;
    case VG_SWAG: base = SwagBaseMass(part); break;
    case VG_PROP: base = part->V; break;
    case VG_ELECTRONICS: base = ElecBaseMass(part); break;
    case VG_METATERRAIN: base = part->V; break;
    case VG_USABLE: base = UsableDamage(part); break;
    case VG_CONSUMABLE: base = FoodMass(part); break;
    case VG_WEAPONADDON: base = 1; break;
    default: break;
  }
  i64 it = base + NAttOf(part, NAG_VRENNOPS, NAS_MASSADJUST);
  if (it < 0) it = 0;
  // Many parts carry no string attributes: their empty list is not searched.
  if (part->SA != nullptr && SAttNumber(part, SATT_SEPARABLE) > 0) ++it;
  return Sat32(it);
}

}  // namespace

std::int32_t ComponentMass(const Vrenn* part) {
  if (!Live(part)) return 0;
  return LivePartMass(part);
}

namespace {

// The mass walks add plainly: each part's mass is 0 .. kI32Max (ComponentMass
// gives no less than 0, and the scaling stops at kI32Max), so a sum that
// could pass the 64-bit limit would need more than four billion parts in
// one tree, far more than memory holds. The totals are cut to 32 bits once,
// at the end; a saturating add on every part of every walk (the movement
// rates weigh a master several times a step) would never cut anything.
i64 TrackMassWide(const Vrenn* list, int scale, int mode, bool add_this) {
  i64 sum = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (add_this && p->Scale >= scale) {
      i64 m = ComponentMass(p);
      if (p->Scale > scale) m = TimesFivePow(m, static_cast<i64>(p->Scale) - scale, kI32Max);
      sum += m;
    }
    // Most parts hold nothing, so an empty list costs no call. Built-in
    // parts always count except under equipment, where they count as their
    // holder does; carried things count except under intrinsic mass.
    if (p->SubCom != nullptr) {
      const bool add_sub = mode == GMMODE_ADDALL || mode == GMMODE_INTRINSIC || add_this;
      sum += TrackMassWide(p->SubCom, scale, mode, add_sub);
    }
    if (p->InvCom != nullptr && mode != GMMODE_INTRINSIC) {
      sum += TrackMassWide(p->InvCom, scale, mode, true);
    }
  }
  return sum;
}

}  // namespace

std::int32_t TrackMass(const Vrenn* list, int scale, int mode, bool add_this) {
  return Sat32(TrackMassWide(list, scale, mode, add_this));
}

namespace {

// TrackMassWide(list, scale, GMMODE_ADDALL, true) without its recursion:
// under that mode every live part counts, built in or carried, at the
// scale or above, and one that is not live hides what it holds. A plain
// sum does not care for order, so the walk keeps only the lists it has yet
// to go through; when they are more than it keeps, the rest of a list is
// weighed by the recursive walk. The movement rates weigh a master several
// times a step.
i64 WholeMass(const Vrenn* list, int scale) {
  constexpr int kPending = 32;
  const Vrenn* pending[kPending];
  int n = 0;
  i64 sum = 0;
  const Vrenn* p = list;
  for (;;) {
    for (; p != nullptr; p = p->Next) {
      if (!Live(p)) continue;
      if (p->Scale >= scale) {
        i64 m = LivePartMass(p);
        if (p->Scale > scale) m = TimesFivePow(m, static_cast<i64>(p->Scale) - scale, kI32Max);
        sum += m;
      }
      for (const Vrenn* held : {p->SubCom, p->InvCom}) {
        if (held == nullptr) continue;
        if (n < kPending) {
          pending[n++] = held;
        } else {
          sum += TrackMassWide(held, scale, GMMODE_ADDALL, true);
        }
      }
    }
    if (n == 0) return sum;
    p = pending[--n];
  }
}

}  // namespace

std::int32_t VrennMass(const Vrenn* master) {
  if (master == nullptr || master->G < 0) return 0;
  i64 it = ComponentMass(master);
  if (master->SubCom != nullptr) it += WholeMass(master->SubCom, master->Scale);
  if (master->InvCom != nullptr) it += WholeMass(master->InvCom, master->Scale);
  return Sat32(it);
}

std::int32_t IntrinsicMass(const Vrenn* master) {
  if (!Live(master)) return 0;
  i64 it = ComponentMass(master);
  it += TrackMassWide(master->SubCom, master->Scale, GMMODE_INTRINSIC, true);
  return Sat32(it);
}

std::int32_t EquipmentMass(const Vrenn* master) {
  if (!Live(master)) return 0;
  i64 it = TrackMassWide(master->SubCom, master->Scale, GMMODE_EQUIPMENT, false);
  it += TrackMassWide(master->InvCom, master->Scale, GMMODE_EQUIPMENT, true);
  return Sat32(it);
}

std::string MakeMassString(std::int32_t mass, int scale) {
  i64 m = mass;
  if (scale < 0) return std::to_string(m) + "!";
  // The sign is written once in front: a negative mass would otherwise
  // show its fraction as "-3.-5kg".
  std::string sign = m < 0 ? "-" : "";
  if (m < 0) m = -m;
  if (scale == 0) return sign + std::to_string(m / 2) + "." + std::to_string((m % 2) * 5) + "kg";
  if (scale == 1) return sign + std::to_string(m / 10) + "." + std::to_string(m % 10) + "t";
  // Beyond scale 2 every step is five times the unit; the text is made
  // from a 64-bit figure that stops at its limit rather than wrapping.
  m = TimesFivePow(m, scale - 2, kI64Max / 5);
  return sign + std::to_string(m / 2) + "." + std::to_string((m % 2) * 5) + "t";
}

std::string MassString(const Vrenn* part) {
  if (!Live(part)) return "";
  return MakeMassString(VrennMass(part), part->Scale);
}

std::int16_t ComponentComplexity(const Vrenn* part) {
  if (part == nullptr || part->G < 0) return 0;
  switch (part->G) {
    case VG_MODULE: return ModuleComplexity(part);
    case VG_WEAPON: return WeaponComplexity(part);
    case VG_MOVESYS: return part->V;
    default: return 1;
  }
}

std::int16_t SubComComplexity(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 sum = 0;
  for (const Vrenn* s = part->SubCom; s != nullptr; s = s->Next) {
    if (!Live(s)) continue;
    sum += s->Scale < part->Scale ? 1 : ComponentComplexity(s);
    if (s->G == VG_COCKPIT && !Cheat_EnableCockpitBarrier) {
      if (SeekVrenn(s, VG_SUPPORT, GS_GYRO, true, false) != nullptr) ++sum;
      if (SeekVrenn(s, VG_SENSOR, GS_TARCOM, true, false) != nullptr) ++sum;
    }
  }
  return Sat16(sum);
}

std::int32_t VrennEncumberance(const Vrenn* part) {
  if (!Live(part)) return 0;
  if (part->G == VG_MECHA) return static_cast<std::int32_t>(part->V) + 15;
  if (part->G == VG_CHARACTER) {
    return static_cast<std::int32_t>(CStat(part, STAT_BODY)) + CharaSkillRank(part, NAS_WEIGHTLIFTING) + 2;
  }
  return 0;
}

std::int16_t EncumberanceLevel(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 e = VrennEncumberance(part);
  if (e <= 0) e = 1;
  i64 x = static_cast<i64>(EquipmentMass(part)) - e;
  if (part->G == VG_CHARACTER) x -= NAttOf(part, NAG_SKILL, NAS_WEIGHTLIFTING);
  if (x <= 0) return 0;
  return Sat16(x / e);
}

// ---------------------------------------------------------------------------
// Legality of parts and installation

bool IsLegalSlot(const Vrenn* slot, const Vrenn* equip) {
  if (slot == nullptr || !Live(equip)) return false;
  if (slot->G < 0) return true;
  if (IsMasterVrenn(slot) || slot->G == VG_METATERRAIN) {
    return slot->Scale >= equip->Scale && equip->G != VG_METATERRAIN;
  }
  if (ContainsNoCase(SAttText(equip, "TYPE"), "CYBER")) return false;
  switch (slot->G) {
    case VG_HOLDER: return IsLegalHolderInv(slot, equip);
    case VG_WEAPON: return IsLegalWeaponInv(slot, equip);
    case VG_MODULE:
      if (!IsLegalModuleInv(slot, equip)) return false;
      if (equip->G == VG_EXARMOR) return ArmorFitsMaster(equip, FindMaster(slot));
      return true;
    default: return false;
  }
}

bool IsLegalSubCom(const Vrenn* part, const Vrenn* equip) {
  if (part == nullptr || !Live(equip)) return false;
  if (part->G < 0) return true;
  if (equip->Scale > part->Scale) return false;
  switch (part->G) {
    case VG_MECHA: return IsLegalMechaSubCom(part, equip);
    case VG_MODULE: return IsLegalModuleSub(part, equip);
    case VG_CHARACTER: return IsLegalCharSub(part, equip);
    case VG_COCKPIT: return IsLegalCpitSub(part, equip);
    case VG_WEAPON: return IsLegalWeaponSub(part, equip);
    case VG_SHIELD: return IsLegalShieldSub(part, equip);
    case VG_EXARMOR: return IsLegalArmorSub(part, equip);
    case VG_PROP:
    case VG_METATERRAIN: return true;
    case VG_WEAPONADDON: return equip->G == VG_WEAPON;
    default: return false;
  }
}

std::int16_t MaximumInstancesAllowed(const Vrenn* slot, int g, int s) {
  if (!Live(slot)) return 0;
  switch (g) {
    case VG_MOVESYS:
    case VG_SUPPORT:
    case VG_AMMO: return 1;
    case VG_MODULE: return s == GS_BODY ? 1 : 0;
    case VG_HOLDER: return (slot->G == VG_MODULE && slot->S == GS_BODY) ? 2 : 1;
    default: return 0;
  }
}

std::int16_t NumberOfMatches(const Vrenn* parent, const Vrenn* exclude, int g, int s) {
  if (parent == nullptr) return 0;
  i64 n = 0;
  for (const Vrenn* p = parent->SubCom; p != nullptr; p = p->Next) {
    if (p != exclude && p->G == g && p->S == s) ++n;
  }
  return Sat16(n);
}

bool MultiplicityCheck(const Vrenn* slot, const Vrenn* item) {
  if (!Live(slot) || !Live(item)) return false;
  std::int16_t max = MaximumInstancesAllowed(slot, item->G, item->S);
  if (max > 0 && NumberOfMatches(slot, item, item->G, item->S) >= max) return false;
  std::string cyberslot = Upper(SAttText(item, SATT_CYBERSLOT));
  if (cyberslot.empty()) return true;
  for (const Vrenn* p = slot->SubCom; p != nullptr; p = p->Next) {
    if (p == item || !Live(p)) continue;
    if (Upper(SAttText(p, SATT_CYBERSLOT)) == cyberslot) return false;
  }
  return true;
}

bool CanBeInstalled(const Vrenn* part, const Vrenn* equip) {
  if (!Live(part) || !Live(equip)) return false;
  if (!IsLegalSubCom(part, equip)) return false;
  std::int32_t a = SAttNumber(FindMaster(part), SATT_TRANSFORM_CURRENT);
  std::int32_t b = SAttNumber(equip, SATT_TRANSFORM_CURRENT);
  if (a > 0 && b > 0 && a != b) return false;
  std::string r = SAttText(part, SATT_SUBCOM_RECEPTACLE);
  std::string p = SAttText(equip, SATT_SUBCOM_PLUG);
  if ((!r.empty() || !p.empty()) && r != p) return false;
  if (!MultiplicityCheck(part, equip)) return false;
  if (equip->G == VG_MODULE && part->G == VG_MECHA && !FORMXMODULE(part->S, equip->S)) return false;
  return true;
}

void CheckVrennRange(Vrenn* part) {
  if (!Live(part)) return;
  switch (part->G) {
    case VG_MECHA: CheckMechaRange(part); break;
    case VG_MODULE: CheckModuleRange(part); break;
    case VG_COCKPIT: CheckCpitRange(part); break;
    case VG_WEAPON: CheckWeaponRange(part); break;
    case VG_AMMO: CheckAmmoRange(part); break;
    case VG_HOLDER: CheckHolderRange(part); break;
    case VG_MOVESYS: CheckMoverRange(part); break;
    case VG_SENSOR: CheckSensorRange(part); break;
    case VG_ELECTRONICS: CheckElecRange(part); break;
    case VG_SUPPORT: CheckSupportRange(part); break;
    case VG_SHIELD: CheckShieldRange(part); break;
    case VG_EXARMOR: CheckArmorRange(part); break;
    case VG_SWAG: CheckSwagRange(part); break;
    case VG_PROP: CheckPropRange(part); break;
    case VG_USABLE: CheckUsableRange(part); break;
    case VG_REPAIRFUEL: CheckRepairFuelRange(part); break;
    case VG_CONSUMABLE: CheckFoodRange(part); break;
    case VG_MODIFIER: CheckModifierRange(part); break;
    case VG_WEAPONADDON: CheckWeaponAddonRange(part); break;
    default: break;
  }
  if (part->G >= 0) {
    CheckVrennInv(part);
    CheckVrennSubs(part);
  }
}

void CheckVrennInv(Vrenn* part) {
  if (!Live(part)) return;
  bool keeps_many = IsMasterVrenn(part) || part->G == VG_METATERRAIN;
  Vrenn* item = part->InvCom;
  while (item != nullptr) {
    // The item may be removed below, so its successor is taken first.
    Vrenn* next = item->Next;
    if (Live(item)) {
      bool remove = !IsLegalSlot(part, item);
      if (!remove && !keeps_many) {
        int same = 0;
        for (const Vrenn* p = part->InvCom; p != nullptr; p = p->Next) {
          if (Live(p) && p->G == item->G) ++same;
        }
        remove = same > 1;
      }
      if (remove) RemoveVrenn(part->InvCom, item);
    }
    item = next;
  }
}

namespace {

// The instance limit and the cyber-slot rule, counted against the siblings
// before the part only: when a list holds one part too many, the part that
// came first stays and the later one goes.
bool FitsAmongEarlier(const Vrenn* slot, const Vrenn* item) {
  std::int16_t max = MaximumInstancesAllowed(slot, item->G, item->S);
  std::string cyberslot = Upper(SAttText(item, SATT_CYBERSLOT));
  i64 same = 0;
  for (const Vrenn* p = slot->SubCom; p != nullptr && p != item; p = p->Next) {
    if (!Live(p)) continue;
    if (p->G == item->G && p->S == item->S) ++same;
    if (!cyberslot.empty() && Upper(SAttText(p, SATT_CYBERSLOT)) == cyberslot) return false;
  }
  return max <= 0 || same < max;
}

}  // namespace

void CheckVrennSubs(Vrenn* part) {
  if (!Live(part)) return;
  Vrenn* sub = part->SubCom;
  while (sub != nullptr) {
    // The part may be removed below, so its successor is taken first.
    Vrenn* next = sub->Next;
    if (Live(sub) && (!IsLegalSubCom(part, sub) || !FitsAmongEarlier(part, sub))) {
      RemoveVrenn(part->SubCom, sub);
    }
    sub = next;
  }
}

Vrenn* EquipVrenn(Vrenn* slot, Vrenn* part) {
  if (!Live(slot) || !Live(part)) return nullptr;
  if (!IsLegalSlot(slot, part)) return part;
  Vrenn* prev = nullptr;
  for (Vrenn* p = slot->InvCom; p != nullptr; p = p->Next) {
    if (p->G == part->G) prev = p;
  }
  InsertInvCom(slot, part);
  if (prev != nullptr) {
    DelinkVrenn(slot->InvCom, prev);
    return prev;
  }
  return nullptr;
}

namespace {

bool AlongPath(const Vrenn* p, bool (*test)(const Vrenn*));

bool AlongList(const Vrenn* list, bool (*test)(const Vrenn*)) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (AlongPath(p, test)) return true;
  }
  return false;
}

bool AlongPath(const Vrenn* p, bool (*test)(const Vrenn*)) {
  return test(p) || AlongList(p->InvCom, test) || AlongList(p->SubCom, test);
}

}  // namespace

bool CheckAlongPath_DisallowSelling(const Vrenn* part) {
  return part != nullptr && AlongPath(part, DisallowSelling);
}
bool CheckAlongPath_DisallowDropping(const Vrenn* part) {
  return part != nullptr && AlongPath(part, DisallowDropping);
}
bool CheckAlongPath_DisallowTransfering(const Vrenn* part) {
  return part != nullptr && AlongPath(part, DisallowTransfering);
}

// ---------------------------------------------------------------------------
// Seeking vrenns in trees

namespace {

struct SeekQuery {
  int g;
  int s;
};

// Of an older candidate a and a newer one b: the one with the larger V (the
// smaller for repair fuel, so the kit with the fewest points is used
// first); on a tie the newer one.
inline Vrenn* CompVrenns(const SeekQuery& q, Vrenn* a, Vrenn* b) {
  if (!Live(a)) return Live(b) ? b : nullptr;
  if (!Live(b)) return a;
  if (q.g == VG_REPAIRFUEL) return b->V <= a->V ? b : a;
  return b->V >= a->V ? b : a;
}

// Most parts hold nothing: an empty list is not entered, since it finds
// nothing and the best so far (nil or live) stays as it is. The barrier
// and the inventory choice are fixed for a whole walk (bar the pilot's
// belongings below), so each pair gets its own copy of the loop.
template <bool kBarrier, bool kCheckInv>
Vrenn* SeekPartAlongTrack(const SeekQuery& q, Vrenn* list) {
  Vrenn* best = nullptr;
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (p->G == q.g && p->S == q.s) best = CompVrenns(q, best, p);
    if (p->G == VG_COCKPIT) {
      if constexpr (!kBarrier) {
        // Without the barrier the pilot's belongings count as well, so the
        // inventories inside the cockpit are searched whatever the caller
        // asked for.
        if (p->SubCom != nullptr) best = CompVrenns(q, SeekPartAlongTrack<false, true>(q, p->SubCom), best);
        if (p->InvCom != nullptr) best = CompVrenns(q, best, SeekPartAlongTrack<false, true>(q, p->InvCom));
      }
    } else {
      if (p->SubCom != nullptr) best = CompVrenns(q, SeekPartAlongTrack<kBarrier, kCheckInv>(q, p->SubCom), best);
      if constexpr (kCheckInv) {
        if (p->InvCom != nullptr) best = CompVrenns(q, best, SeekPartAlongTrack<kBarrier, kCheckInv>(q, p->InvCom));
      }
    }
  }
  return best;
}

// SeekPartAlongTrack<true, false> without its recursion, for the search
// made most: a pilot is looked for in the built-in parts of a mecha, the
// cockpit barrier up, on every working test of it. Each list entered keeps
// its own best, as a frame of the recursive walk does, and gives it to its
// holder's list when it is done, compared as that walk compares them; a
// tree deeper than the stack goes on in the recursive walk. The kinds
// sought this way are live ones, so a part of the kind is live: the kind
// is read once for the match, the live test and the barrier (for a cockpit
// sought, the match and the barrier are one test).
template <bool kCockpit>
Vrenn* SeekBuiltIn(const SeekQuery& q, Vrenn* list) {
  struct Level {
    Vrenn* next;  // where the holder's list goes on
    Vrenn* best;  // the holder's list's best so far
  };
  constexpr int kDepth = 24;
  Level stack[kDepth];
  int depth = 0;
  Vrenn* best = nullptr;
  Vrenn* p = list;
  for (;;) {
    while (p != nullptr) {
      const int16_t g = p->G;
      bool enter;
      if constexpr (kCockpit) {
        if (g == VG_COCKPIT) {
          if (p->S == q.s) best = CompVrenns(q, best, p);
          enter = false;
        } else {
          enter = !VrennIsMarked(p) && p->SubCom != nullptr;
        }
      } else {
        if (g == q.g && p->S == q.s) best = CompVrenns(q, best, p);
        enter = g != VG_COCKPIT && !VrennIsMarked(p) && p->SubCom != nullptr;
      }
      if (enter) {
        if (depth < kDepth) {
          stack[depth++] = Level{p->Next, best};
          best = nullptr;
          p = p->SubCom;
          continue;
        }
        best = CompVrenns(q, SeekPartAlongTrack<true, false>(q, p->SubCom), best);
      }
      p = p->Next;
    }
    if (depth == 0) return best;
    const Level& up = stack[--depth];
    // A list that found nothing leaves its holder's best as it was.
    best = best == nullptr ? up.best : CompVrenns(q, best, up.best);
    p = up.next;
  }
}

template <bool kBarrier, bool kCheckInv>
Vrenn* SeekFrom(const SeekQuery& q, const Vrenn* master) {
  if constexpr (kBarrier && !kCheckInv) {
    if (master->SubCom == nullptr) return nullptr;
    if (q.g == VG_COCKPIT) return SeekBuiltIn<true>(q, master->SubCom);
    if (q.g > VG_DISPOSEVRENN) return SeekBuiltIn<false>(q, master->SubCom);
  }
  Vrenn* from_subs = master->SubCom != nullptr ? SeekPartAlongTrack<kBarrier, kCheckInv>(q, master->SubCom) : nullptr;
  if constexpr (!kCheckInv) {
    return from_subs;
  } else {
    Vrenn* from_inv = master->InvCom != nullptr ? SeekPartAlongTrack<kBarrier, kCheckInv>(q, master->InvCom) : nullptr;
    return CompVrenns(q, from_inv, from_subs);
  }
}

void SeekReport(const std::string& msg, bool show) {
  ErrorMessage_Fork(msg);
  if (show) ModelUp().DialogMsg(msg);
}

bool SameNoCase(const std::string& a, const std::string& key_upper) { return EqualsNoCase(a, key_upper); }

Vrenn* SeekByNameWalk(Vrenn* list, const std::string& key) {
  Vrenn* found = nullptr;
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (SameNoCase(VrennName(p), key)) found = p;
    else if (found == nullptr && SameNoCase(SAttText(p, "NAME_ORG"), key)) found = p;
    if (found == nullptr) found = SeekByNameWalk(p->SubCom, key);
    if (found == nullptr) found = SeekByNameWalk(p->InvCom, key);
  }
  return found;
}

i64 CountByName(const Vrenn* list, const std::string& key) {
  i64 n = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (SameNoCase(VrennName(p), key)) ++n;
    if (SameNoCase(SAttText(p, "NAME_ORG"), key)) ++n;
    n += CountByName(p->SubCom, key);
    n += CountByName(p->InvCom, key);
  }
  return n;
}

Vrenn* SeekByDesigWalk(Vrenn* list, const std::string& key) {
  Vrenn* found = nullptr;
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (SameNoCase(SAttText(p, "DESIG"), key)) found = p;
    else if (found == nullptr && SameNoCase(SAttText(p, "DESIG_ORG"), key)) found = p;
    if (found == nullptr) found = SeekByDesigWalk(p->SubCom, key);
    if (found == nullptr) found = SeekByDesigWalk(p->InvCom, key);
  }
  return found;
}

i64 CountByDesig(const Vrenn* list, const std::string& key) {
  i64 n = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (SameNoCase(SAttText(p, "DESIG"), key)) ++n;
    if (SameNoCase(SAttText(p, "DESIG_ORG"), key)) ++n;
    n += CountByDesig(p->SubCom, key);
    n += CountByDesig(p->InvCom, key);
  }
  return n;
}

Vrenn* SeekByIDWalk(Vrenn* list, int g, int s, std::int32_t v) {
  Vrenn* found = nullptr;
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (NAttOf(p, g, s) == v) found = p;
    if (found == nullptr) found = SeekByIDWalk(p->SubCom, g, s, v);
    if (found == nullptr) found = SeekByIDWalk(p->InvCom, g, s, v);
  }
  return found;
}

i64 CountByID(const Vrenn* list, int g, int s, std::int32_t v) {
  i64 n = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (NAttOf(p, g, s) == v) ++n;
    n += CountByID(p->SubCom, g, s, v);
    n += CountByID(p->InvCom, g, s, v);
  }
  return n;
}

}  // namespace

Vrenn* SeekVrenn(const Vrenn* master, int g, int s, bool check_inv, bool cockpit_barrier) {
  if (!Live(master)) return nullptr;
  SeekQuery q{g, s};
  if (cockpit_barrier) return check_inv ? SeekFrom<true, true>(q, master) : SeekFrom<true, false>(q, master);
  return check_inv ? SeekFrom<false, true>(q, master) : SeekFrom<false, false>(q, master);
}

Vrenn* SeekCurrentLevelVrenn(Vrenn* list, int g, int s) {
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    if (p->G == g && p->S == s) return p;
  }
  return nullptr;
}

Vrenn* SeekVrennByName(Vrenn* list, const std::string& name) {
  std::string key = Upper(name);
  Vrenn* found = SeekByNameWalk(list, key);
  if (Build_Debug) {
    i64 count = CountByName(list, key);
    if (count > 1) SeekReport("NOTICE: SeekVrennByName(" + name + ") found:" + std::to_string(count) + ".", false);
  }
  return found;
}

Vrenn* SeekVrennByDesig(Vrenn* list, const std::string& desig) {
  std::string key = Upper(desig);
  Vrenn* found = SeekByDesigWalk(list, key);
  if (Build_Debug) {
    i64 count = CountByDesig(list, key);
    if (count > 1) SeekReport("ERROR: SeekVrennByDesig(" + desig + ") found:" + std::to_string(count) + ".", true);
  }
  return found;
}

Vrenn* SeekVrennByIDTag(Vrenn* list, int g, int s, std::int32_t v) {
  Vrenn* found = SeekByIDWalk(list, g, s, v);
  if (Build_Debug && !(g == NAG_PERSONAL && s == NAS_CID && v == 0)) {
    i64 count = CountByID(list, g, s, v);
    if (count > 1) {
      SeekReport("ERROR: SeekVrennByIDTag( G:" + std::to_string(g) + ", S:" + std::to_string(s) +
                     ", V:" + std::to_string(v) + " ) found:" + std::to_string(count) + ".",
                 true);
    }
  }
  return found;
}

Vrenn* SeekVrennByG(Vrenn* list, int g) {
  Vrenn* found = nullptr;
  for (Vrenn* p = list; p != nullptr; p = p->Next) {
    if (p->G == g) found = p;
    if (found == nullptr) found = SeekVrennByG(p->SubCom, g);
    if (found == nullptr) found = SeekVrennByG(p->InvCom, g);
  }
  return found;
}

namespace {
std::int32_t MaxIDTagWalk(const Vrenn* list, int g, int s, std::int32_t best) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    std::int32_t v = NAttOf(p, g, s);
    if (v > best) best = v;
    best = MaxIDTagWalk(p->SubCom, g, s, best);
    best = MaxIDTagWalk(p->InvCom, g, s, best);
  }
  return best;
}
}  // namespace

std::int32_t MaxIDTag(const Vrenn* list, int g, int s) { return MaxIDTagWalk(list, g, s, 1); }

// ---------------------------------------------------------------------------
// Value of vrenns

namespace {

// The intrinsic and the equipment mass of a master's lists in one walk: a
// part reached through built-in links alone is intrinsic, one with a
// carrying link anywhere above it is equipment (as the two masses count
// them, each part weighed once). The parts weigh 0 or more, so adding them
// in another order saturates the same way.
void SplitMassWide(const Vrenn* list, int scale, bool carried, i64& intrinsic, i64& equipment) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    if (p->Scale >= scale) {
      i64 m = ComponentMass(p);
      if (p->Scale > scale) m = TimesFivePow(m, static_cast<i64>(p->Scale) - scale, kI32Max);
      i64& sum = carried ? equipment : intrinsic;
      sum = SatAdd(sum, m);
    }
    if (p->SubCom != nullptr) SplitMassWide(p->SubCom, scale, carried, intrinsic, equipment);
    if (p->InvCom != nullptr) SplitMassWide(p->InvCom, scale, true, intrinsic, equipment);
  }
}

}  // namespace

std::int16_t BaseMVTVScore(const Vrenn* mek) {
  if (!Live(mek)) return 0;
  i64 cap = VrennEncumberance(mek);
  if (cap < 1) cap = 1;
  // IntrinsicMass and EquipmentMass, read in one walk.
  i64 intrinsic = ComponentMass(mek);
  i64 equipment = 0;
  SplitMassWide(mek->SubCom, mek->Scale, false, intrinsic, equipment);
  SplitMassWide(mek->InvCom, mek->Scale, true, intrinsic, equipment);
  i64 over = static_cast<i64>(Sat32(equipment)) - cap;
  if (over < 0) over = 0;
  i64 score = -(static_cast<i64>(Sat32(intrinsic)) / 15 + over / cap);
  score = Clamp(score, kI16Min + 1, kI16Max - 1);  // the head bonus below still fits
  const Vrenn* cockpit = SeekVrenn(mek, VG_COCKPIT, 0, false);
  if (cockpit != nullptr && InGoodModule(cockpit)) {
    const Vrenn* module = FindModule(cockpit);
    if (module != nullptr && module->S == GS_HEAD) ++score;
  }
  return Sat16(score);
}

namespace {
// The part of the manoeuvre and targeting percentages shared by both: the
// score, capped at 0, with the cost curve applied by the caller.
i64 MVTVScore(const Vrenn* mek, bool bonus, bool targeting, i64 base_score) {
  i64 a = 0;
  if (bonus) a = targeting ? FORMTRBONUS(mek->S) : FORMMVBONUS(mek->S);
  a += base_score;
  if (targeting) {
    const Vrenn* tc = SeekVrenn(mek, VG_SENSOR, GS_TARCOM, false, Cheat_EnableCockpitBarrier);
    if (tc != nullptr) a += tc->V;
  } else {
    const Vrenn* gyro = SeekVrenn(mek, VG_SUPPORT, GS_GYRO, false, Cheat_EnableCockpitBarrier);
    if (gyro != nullptr) a += static_cast<i64>(gyro->V) - 1;
  }
  return a > 0 ? 0 : a;
}


std::int16_t ManeuverCurve(i64 a) {
  if (a <= -6) return 0;
  return Sat16((a + 6) * (a + 6) * 4);
}

std::int16_t TargetingCurve(i64 a) {
  if (a <= -6) return 0;
  return Sat16(3 * (a + 6) * (a + 6) - 2 * (a + 6));
}
}  // namespace

std::int16_t ManeuverCost(const Vrenn* mek, bool bonus) {
  if (!IsMecha(mek)) return 0;
  return ManeuverCurve(MVTVScore(mek, bonus, false, BaseMVTVScore(mek)));
}

std::int16_t TargetingCost(const Vrenn* mek, bool bonus) {
  if (!IsMecha(mek)) return 0;
  return TargetingCurve(MVTVScore(mek, bonus, true, BaseMVTVScore(mek)));
}

std::int64_t ComponentValue(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 v0 = 0;
  switch (part->G) {
    case VG_MODULE: v0 = static_cast<i64>(part->V) * 25 + static_cast<i64>(StatOf(part, STAT_ARMOR)) * 35; break;
    case VG_COCKPIT: v0 = static_cast<i64>(StatOf(part, 1)) * 25; break;
    case VG_WEAPON: v0 = WeaponValue(part); break;
    case VG_AMMO: v0 = AmmoValue(part); break;
    case VG_MOVESYS: v0 = MoveSysValue(part); break;
    case VG_HOLDER: v0 = 15; break;
    case VG_SENSOR: v0 = SensorValue(part); break;
    case VG_SUPPORT: v0 = SupportValue(part); break;
    case VG_SHIELD: v0 = ShieldValue(part); break;
    case VG_EXARMOR: v0 = ArmorValue(part); break;
    case VG_SWAG: v0 = SwagValue(part); break;
    case VG_ELECTRONICS: v0 = ElecValue(part); break;
    case VG_USABLE: v0 = UsableValue(part); break;
    case VG_REPAIRFUEL: v0 = part->V; break;
    case VG_CONSUMABLE: v0 = FoodValue(part); break;
    case VG_MODIFIER: v0 = ModifierCost(part); break;
    case VG_WEAPONADDON: v0 = WeaponAddonCost(part); break;
    default: break;
  }
  // A lighter build is dearer, a heavier one cheaper.
  i64 m = NAttOf(part, NAG_VRENNOPS, NAS_MASSADJUST);
  if (SAttNumber(part, SATT_SEPARABLE) > 0) m -= 1;
  if (part->Scale == 0 && m < 0) m *= 5;
  if (m > 0 && v0 > 0) {
    v0 = Sat64W(static_cast<i128>(v0) * (60 - m) / 60);
    if (v0 < 1) v0 = 1;
  } else if (m < 0) {
    v0 = Sat64W(static_cast<i128>(v0) * (15 - m) / 15);
  }
  if (MaterialOf(part) == NAV_BIOTECH) {
    if (part->G == VG_MECHA) v0 = static_cast<i64>(part->V) * 250;
    else v0 = SatMul(v0, 3) / 2;
  }
  if (!IsMasterVrenn(part)) {
    i64 c = ComponentComplexity(part);
    i64 d = SubComComplexity(part);
    if (c < d && d > 0) v0 = SatMul(v0, d - c + 10) / 10;
  }
  if (v0 > 0 && part->Scale > 0) v0 = TimesFivePow(v0, part->Scale, kI64Max / 5);
  v0 = SatAdd(v0, NAttOf(part, NAG_VRENNOPS, NAS_FUDGE));
  if (SAttNumber(part, SATT_TRANSFORMABLE) > 0) v0 = SatMul(v0, 175) / 100;
  return v0;
}

std::int64_t TrackValue(const Vrenn* list) {
  i64 sum = 0;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    sum = SatAdd(sum, ComponentValue(p));
    sum = SatAdd(sum, TrackValue(p->SubCom));
    sum = SatAdd(sum, TrackValue(p->InvCom));
  }
  return sum;
}

std::int64_t BaseVrennValue(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 it = ComponentValue(part);
  it = SatAdd(it, TrackValue(part->SubCom));
  return SatAdd(it, TrackValue(part->InvCom));
}

std::int32_t VrennValue(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 v = BaseVrennValue(part);
  if (part->G == VG_MECHA) {
    bool bonus = true;
    if (!SAttText(part, SATT_ADJUSTMENT_PV).empty()) {
      v = SatMul(v, SAttNumber(part, SATT_ADJUSTMENT_PV)) / 100;
      bonus = false;
    }
    // Both percentages start from the same score; it is weighed once.
    i64 score = BaseMVTVScore(part);
    v = SatMul(v, static_cast<i64>(ManeuverCurve(MVTVScore(part, bonus, false, score))) + 100) / 100;
    v = SatMul(v, static_cast<i64>(TargetingCurve(MVTVScore(part, bonus, true, score))) + 100) / 100;
  }
  return Sat32(v);
}

void InitVrennUtil() { UnitStartLine("vrennutil.pp"); }
void DoneVrennUtil() { UnitDoneLine("vrennutil.pp"); }
