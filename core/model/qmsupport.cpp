/*
 * Derives damage, name, mass and price of gyroscopes, engines and conversion equipment from S, V
 * and the armor stat. CheckSupportRange repairs the same fields, and for an engine it looks at the
 * parent and master, so the part must be linked into its tree first.
 */
#include "core/model/qmsupport.h"

#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "core/model/kindmath.h"
#include "core/model/qmmodule.h"

using namespace kinds;

namespace {
const char* const kSupNames[NUMSUPPORTTYPE] = {"Gyroscope", "Engine", "ConvEqp"};
}  // namespace

const char* SUPNAME(int type) {
  if (type < 1 || type > NUMSUPPORTTYPE) type = GS_GYRO;
  return kSupNames[type - 1];
}

std::int16_t SupportBaseDamage(const Vrenn* part) {
  if (!Live(part)) return -1;
  return part->S == GS_ENGINE ? 3 : 1;
}

std::string SupportName(const Vrenn* part) {
  if (!Live(part)) return "";
  return SUPNAME(part->S);
}

std::int16_t SupportBaseMass(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 armor = StatOf(part, STAT_ARMOR);
  // Adding 9 before the division rounds up, so V 1..10 weighs 1 and V 11 weighs 2, before armor.
  if (part->S == GS_CONVEQP) return Sat16((static_cast<i64>(part->V) + 9) / 10 + armor);
  return Sat16(armor);
}

std::int32_t SupportValue(const Vrenn* part) {
  if (!Live(part)) return 0;
  i64 v = part->V;
  i64 it;
  if (part->S == GS_GYRO) it = v * v * 30;
  else if (part->S == GS_ENGINE && StatOf(part, STAT_ENGINESUBTYPE) == EST_HIGHOUTPUT) it = v * 1000;
  else it = v * 45;
  return Sat32(it + static_cast<i64>(StatOf(part, STAT_ARMOR)) * 25);
}

void CheckSupportRange(Vrenn* part) {
  if (!Live(part)) return;
  if (part->S < 1 || part->S > NUMSUPPORTTYPE) part->S = GS_GYRO;
  const Vrenn* parent = part->Parent;
  if (part->S == GS_ENGINE && parent != nullptr) {
    const Vrenn* master = FindMaster(part);
    bool custom = master != nullptr && !SAttText(master, SATT_CUSTOM_ENGINE).empty();
    if (Cheat_MechaCustomize_FreeSupport || custom) {
      // With a free choice of engine, a negative V takes the parent's value, while 0 is kept.
      // Otherwise V follows the parent, without the cap of 10.
      if (part->V < 0) part->V = parent->V;
      if (part->V > 10) part->V = 10;
    } else {
      part->V = parent->V;
    }
    part->Scale = parent->Scale;
  } else {
    if (part->V < 1) part->V = 1;
    if (part->V > 10) part->V = 10;
  }
  SetStat(part, STAT_ARMOR, Clamp(StatOf(part, STAT_ARMOR), 0, 2));
}

void InitQMSupport() { UnitStartLine("qmsupport.pp"); }
void DoneQMSupport() { UnitDoneLine("qmsupport.pp"); }
