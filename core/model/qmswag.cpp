/*
 * Prices, weighs, names and range-checks personal items, instruments, repair kits and food. The
 * same S, V and stat slots carry different meanings for each kind, so a function must be given the
 * kind it was written for. Price formulas widen before multiplying and saturate on return.
 */
#include "core/model/qmswag.h"

#include "core/base/startup.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"

using namespace kinds;

const char* USABLETYPENAME(int /*type*/) { return "Instrument"; }

std::string SwagName(const Vrenn* item) { return Live(item) ? "Thing" : ""; }

std::int16_t SwagBaseMass(const Vrenn* item) { return Live(item) ? 1 : 0; }

std::int32_t SwagValue(const Vrenn* item) {
  if (!Live(item)) return 0;
  // The exponent is read as the range repair would leave it, so a stray
  // figure cannot raise ten to a power no price can hold.
  i64 e = Clamp(item->S, 0, 6);
  // V is scaled by ten to the power S: V 3 with S 2 costs 300.
  i64 it = item->V;
  for (i64 i = 0; i < e; ++i) it *= 10;
  return Sat32(it);
}

void CheckSwagRange(Vrenn* item) {
  if (!Live(item)) return;
  item->S = Sat16(Clamp(item->S, 0, 6));
}

std::string UsableName(const Vrenn* item) { return Live(item) ? USABLETYPENAME(item->S) : ""; }

std::int16_t UsableDamage(const Vrenn* item) {
  if (!Live(item)) return 0;
  return Sat16(static_cast<i64>(item->V) + 1);
}

std::int16_t UsableValue(const Vrenn* item) {
  if (!Live(item)) return 0;
  i128 b = StatOf(item, STAT_USEBONUS);
  // The division comes last to keep the fraction. V 5, bonus 2 and range 3 give (80 + 25 + 50) * 8
  // / 10 = 124.
  i128 it = (10 * b * b * b + 5 * static_cast<i128>(item->V) + 50) * (static_cast<i128>(StatOf(item, STAT_USERANGE)) + 5) / 10;
  return Sat16W(it);
}

void CheckUsableRange(Vrenn* item) {
  if (!Live(item)) return;
  item->S = GS_INSTRUMENT;
  item->V = Sat16(Clamp(item->V, 1, 20));
  SetStat(item, STAT_USEBONUS, Clamp(StatOf(item, STAT_USEBONUS), 0, 5));
  SetStat(item, STAT_USERANGE, Clamp(StatOf(item, STAT_USERANGE), 1, 10));
}

std::string RepairFuelName(const Vrenn* kit) {
  if (!Live(kit)) return "";
  // Reads a bad S as CheckRepairFuelRange would set it, so the name is the same before and after
  // the repair.
  int skill = (kit->S >= 1 && kit->S <= NUMSKILL) ? kit->S : DEFAULT_REPAIRFUEL_SKILL;
  return std::string(SkillMan(skill).Name) + " Kit";
}

void CheckRepairFuelRange(Vrenn* kit) {
  if (!Live(kit)) return;
  if (kit->S < 1 || kit->S > NUMSKILL) kit->S = DEFAULT_REPAIRFUEL_SKILL;
}

void CheckFoodRange(Vrenn* food) {
  if (!Live(food)) return;
  food->V = Sat16(Clamp(food->V, 0, 60));
  SetStat(food, STAT_MORALEBOOST, Clamp(StatOf(food, STAT_MORALEBOOST), -5, 10));
  if (StatOf(food, STAT_FOODEFFECTVALUE) < 0) SetStat(food, STAT_FOODEFFECTVALUE, 0);
  i64 q = StatOf(food, STAT_FOODQUANTITY);
  if (q > 50) q = 50;
  // An empty or negative quantity becomes one, so repaired food has 1..50 servings.
  if (q <= 0) q = 1;
  SetStat(food, STAT_FOODQUANTITY, q);
}

std::int32_t FoodMass(const Vrenn* food) {
  if (!Live(food)) return 0;
  return Sat32(static_cast<i64>(food->V) * StatOf(food, STAT_FOODQUANTITY) / 5);
}

std::int32_t FoodValue(const Vrenn* food) {
  if (!Live(food)) return 0;
  i64 c = static_cast<i64>(food->V) + StatOf(food, STAT_FOODEFFECTVALUE);
  i64 boost = StatOf(food, STAT_MORALEBOOST);
  i64 e;
  if (boost > 0) {
    // With V at most 60 the bracket is at least 30, so a positive boost raises the price. V 20,
    // effect 10 and boost 2 give 30 + 2 * 110 = 250 a serving.
    e = c + boost * (150 - 2 * static_cast<i64>(food->V));
  } else {
    i64 a = c * (boost + 10) / 10;
    i64 b = c / 2;
    // A negative boost takes off a tenth per point, but not more than half. The floor matters just
    // for a boost below -5, which the range check does not leave.
    e = a > b ? a : b;
  }
  return Sat32(e * StatOf(food, STAT_FOODQUANTITY));
}

void InitQMSwag() { UnitStartLine("qmswag.pp"); }
void DoneQMSwag() { UnitDoneLine("qmswag.pp"); }
