/*
 * Naming, range repair and fitting rule of hands and mounting points. Equipment must share the
 * holder's scale; both kinds take weapons, and mounts also take movement systems.
 */
#include "core/model/qmholder.h"

#include "core/base/startup.h"
#include "core/model/kindmath.h"

using namespace kinds;

std::string HolderName(const Vrenn* holder) {
  if (!Live(holder)) return "";
  return holder->S == GS_HAND ? "Hand" : "Mounting Point";
}

void CheckHolderRange(Vrenn* holder) {
  if (!Live(holder)) return;
  // Agrees with HolderName, which calls every subtype but the hand a mounting point.
  if (holder->S < 0 || holder->S > 1) holder->S = GS_MOUNT;
  holder->V = 1;
  for (int i = 1; i <= 8; ++i) SetStat(holder, i, 0);
}

bool IsLegalHolderInv(const Vrenn* holder, const Vrenn* equip) {
  if (!Live(holder) || !Live(equip)) return false;
  if (equip->Scale != holder->Scale) return false;
  if (equip->G == VG_WEAPON) return true;
  return holder->S == GS_MOUNT && equip->G == VG_MOVESYS;
}

void InitQMHolder() { UnitStartLine("qmholder.pp"); }
void DoneQMHolder() { UnitDoneLine("qmholder.pp"); }
