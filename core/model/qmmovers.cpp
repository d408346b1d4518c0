/*
 * Table-driven damage, mass, name, value and range repair of movement systems. S picks the row and
 * V scales it; MOVESYSMAN pulls S into range, so unrepaired parts can be queried. Mass is taken
 * straight from base damage, so a change to one changes the other.
 */
#include "core/model/qmmovers.h"

#include "core/base/startup.h"
#include "core/model/kindmath.h"

using namespace kinds;

namespace {
const MOVESYSDESC kMovers[NUMMOVESYS] = {
    {"Wheels", 1, 10},     {"Tracks", 2, 10},        {"Hover Jets", 0, 45},
    {"Flight Jets", 0, 65}, {"Arc Thrusters", 0, 100}, {"Overchargers", 0, 30},
};
}  // namespace

const MOVESYSDESC& MOVESYSMAN(int kind) {
  if (kind < 1) kind = 1;
  if (kind > NUMMOVESYS) kind = NUMMOVESYS;
  return kMovers[kind - 1];
}

std::int16_t MoveSysBaseDamage(const Vrenn* part) {
  if (!Live(part)) return -1;
  const MOVESYSDESC& d = MOVESYSMAN(part->S);
  // A DMG of 0 means one point at any size: Flight Jets of V 8 give 1, Tracks of V 8 give 16.
  if (d.DMG == 0) return 1;
  return Sat16(static_cast<i64>(d.DMG) * part->V);
}

std::int16_t MoveSysBaseMass(const Vrenn* part) { return MoveSysBaseDamage(part); }

std::string MoveSysName(const Vrenn* part) {
  if (!Live(part)) return "";
  return "Class " + std::to_string(part->V) + " " + MOVESYSMAN(part->S).Name;
}

std::int32_t MoveSysValue(const Vrenn* part) {
  if (!Live(part)) return 0;
  // Cost grows linearly with size: Hover Jets of V 4 are worth 45 * 4 = 180.
  return Sat32(static_cast<i64>(MOVESYSMAN(part->S).COST) * part->V);
}

void CheckMoverRange(Vrenn* part) {
  if (!Live(part)) return;
  if (part->S <= 0) part->S = 1;
  if (part->S > NUMMOVESYS) part->S = NUMMOVESYS;
  // Only the lower end is repaired; large sizes are kept.
  if (part->V <= 0) part->V = 1;
  for (int i = 1; i <= 8; ++i) SetStat(part, i, 0);
}

void InitQMMovers() { UnitStartLine("qmmovers.pp"); }
void DoneQMMovers() { UnitDoneLine("qmmovers.pp"); }
