/*
 * Names, weighs, prices and repairs shields and external armour, and decides what may be mounted
 * on them. Queries work on unrepaired records too: sums are formed in 64 bits and clamped on
 * return, and a bad armour subtype is named as storage. ArmorFitsMaster ties armour to its wearer
 * by matching a description from the mecha or character rules.
 */
#include "core/model/qmguard.h"

#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"

using namespace kinds;

std::string ShieldName(const Vrenn* shield) {
  if (!Live(shield)) return "";
  std::string it = "Class " + std::to_string(shield->V);
  return it + (shield->S == GS_PHYSICALSHIELD ? " Shield" : " Beam Shield");
}

std::int16_t ShieldBaseMass(const Vrenn* shield) {
  if (!Live(shield)) return 0;
  // Energy shields weigh 1 whatever their class or bonus.
  if (shield->S == GS_ENERGYSHIELD) return 1;
  i64 m = static_cast<i64>(shield->V) + StatOf(shield, STAT_SHIELDBONUS);
  return Sat16(m < 1 ? 1 : m);
}

std::int32_t ShieldValue(const Vrenn* shield) {
  if (!Live(shield)) return 0;
  i64 base = static_cast<i64>(shield->V) * (shield->S == GS_ENERGYSHIELD ? 75 : 25);
  i64 b = StatOf(shield, STAT_SHIELDBONUS);
  // A bonus adds quarters and a malus removes tenths. A physical shield of V 4 has base 100: bonus
  // 2 gives 100 * 6 / 4 = 150, bonus -5 gives 100 * 5 / 10 = 50.
  if (b > 0) base = base * (b + 4) / 4;
  else if (b < 0) base = base * (b + 10) / 10;
  return Sat32(base);
}

void CheckShieldRange(Vrenn* shield) {
  if (!Live(shield)) return;
  if (shield->S < 0 || shield->S > 1) shield->S = GS_PHYSICALSHIELD;
  shield->V = Sat16(Clamp(shield->V, 1, 10));
  SetStat(shield, STAT_SHIELDBONUS, Clamp(StatOf(shield, STAT_SHIELDBONUS), -5, 5));
}

std::string ArmorName(const Vrenn* armor) {
  if (!Live(armor)) return "";
  // A subtype outside the module table reads as storage, as the range
  // repair would make it.
  int type = (armor->S >= 1 && armor->S <= NUMMODULE) ? armor->S : GS_STORAGE;
  return "Class " + std::to_string(armor->V) + " " + CMODULE(type).Name + " Armor";
}

std::int16_t ArmorBaseMass(const Vrenn* armor) {
  if (!Live(armor)) return 0;
  return Sat16(2 * static_cast<i64>(armor->V));
}

std::int32_t ArmorValue(const Vrenn* armor) {
  if (!Live(armor)) return 0;
  i64 v = armor->V;
  // The cubic term makes large classes costly: V 2 gives 40 + 40 + 70 = 150, V 10 gives 5000 +
  // 1000 + 350 = 6350.
  return Sat32(5 * v * v * v + 10 * v * v + 35 * v);
}

void CheckArmorRange(Vrenn* armor) {
  if (!Live(armor)) return;
  if (armor->S < 1 || armor->S > NUMMODULE) armor->S = GS_STORAGE;
  armor->V = Sat16(Clamp(armor->V, 0, 10));
}

bool IsLegalShieldSub(const Vrenn* shield, const Vrenn* equip) {
  if (!Live(shield) || !Live(equip)) return false;
  return equip->G == VG_WEAPON && shield->S == GS_PHYSICALSHIELD;
}

bool IsLegalArmorSub(const Vrenn* armor, const Vrenn* equip) {
  if (!Live(armor) || !Live(equip)) return false;
  return equip->G == VG_WEAPON || equip->G == VG_MOVESYS || equip->G == VG_ELECTRONICS;
}

bool ArmorFitsMaster(const Vrenn* armor, const Vrenn* master) {
  if (!Live(armor)) return false;
  std::string crit = SAttText(armor, "FITS");
  // Stays empty when the master is not live or is neither mecha nor character; the criteria are
  // then matched against empty text.
  std::string desc;
  if (Live(master)) {
    if (master->G == VG_MECHA) desc = MechaTraitDesc(master);
    else if (master->G == VG_CHARACTER) desc = NPCTraitDesc(master);
  }
  return PartMatchesCriteria(desc, crit);
}

void InitQMGuard() { UnitStartLine("qmguard.pp"); }
void DoneQMGuard() { UnitDoneLine("qmguard.pp"); }
