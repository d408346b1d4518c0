/*
 * Mass, range repair and fitting rule of cockpits. Stat 1 is the mass and stat 2 the scale a
 * character must have to fit; the repair clamps the first, caps the second and clears the rest.
 */
#include "core/model/qmcpit.h"

#include "core/base/startup.h"
#include "core/model/kindmath.h"

using namespace kinds;

std::int16_t CockpitBaseMass(const Vrenn* cockpit) {
  if (!Live(cockpit)) return 0;
  return StatOf(cockpit, 1);
}

void CheckCpitRange(Vrenn* cockpit) {
  if (!Live(cockpit)) return;
  cockpit->S = 0;
  cockpit->V = 0;
  SetStat(cockpit, 1, Clamp(StatOf(cockpit, 1), 0, 2));
  // With Scale 2, a stat of 3 becomes 1.
  if (StatOf(cockpit, 2) >= cockpit->Scale) SetStat(cockpit, 2, static_cast<i64>(cockpit->Scale) - 1);
  for (int i = 3; i <= 8; ++i) SetStat(cockpit, i, 0);
}

bool IsLegalCpitSub(const Vrenn* cockpit, const Vrenn* equip) {
  if (!Live(cockpit) || !Live(equip)) return false;
  return equip->G == VG_CHARACTER && equip->Scale == StatOf(cockpit, 2);
}

void InitQMCpit() { UnitStartLine("qmcpit.pp"); }
void DoneQMCpit() { UnitDoneLine("qmcpit.pp"); }
