// TEMPORARY SEAMS for rules the attack resolution calls that other units
// own and that have not landed yet: the defences. Each
// is the smallest honest version (enough for the resolution's own
// behaviour and tests) and lives in namespace pending; effects_resolve.cpp
// calls it as pending::Name, so the real routine can land beside it
// without a clash.
//
// When the real routine lands: delete its seam here (declaration and
// definition), drop the "pending::" of its calls in effects_resolve.cpp
// and include the real header there. Callers use the real names already. Once the list
// is empty, delete both files.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/effects.h"
#include "rules/locale.h"

namespace pending {

// The dodge alone.
int16_t AttemptDefenses(GameBoardPtr GB, VrennPtr TMaster, VrennPtr Attacker, int16_t SkRoll, const AttackFlags& AF);

}  // namespace pending
