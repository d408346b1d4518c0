// TEMPORARY SEAM for a rule the attack resolution calls that another unit
// owns and that has not landed yet: the defences. It is the smallest
// honest version (enough for the resolution's own behaviour and tests) and
// lives in namespace pending; effects_resolve.cpp calls it as
// pending::AttemptDefenses, so the real routine can land beside it without
// a clash.
//
// When the real routine lands: delete both files, drop the "pending::" of
// its calls in effects_resolve.cpp and include the real header there.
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
