// Team mode's trade and upkeep: hardware bought from the design files and
// sold again at prices the unit's trading skill sets, characters hired from
// their character files, and pilots and mecha repaired with the unit's
// money. The unit answers skill questions for its whole team.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"

// The trading skill.
inline constexpr int SKILL_TRADING = 21;

// What the unit pays for something worth Value at trading skill Skill:
// above 10 the skill takes 2 x Skill - 20 percent off (at most 40, reached
// at 30). At least 1.
std::int32_t HQPurchasePrice(std::int64_t Value, int Skill);
// What the unit gets for something worth Value with Percent of its hit
// points left (a destroyed one a third of that): above 10 the skill (taken
// as at most 40) leaves Skill + 20 percent of it; at 10 or less it is not
// reduced. At least 1.
std::int32_t HQSaleValue(std::int64_t Value, int Percent, bool IsDestroyed, int Skill);

namespace hq {
// Shown with the price; on the player's word a copy of Item joins the
// unit's inventory and its price leaves the credits. Item stays the
// caller's.
void PurchaseVrenn(VrennPtr Unit, VrennPtr Item);
// Shown with its value; on the player's word the credits grow by it and
// the item leaves its parent and is freed.
void SellVrenn(VrennPtr Unit, VrennPtr Item);
}  // namespace hq

// The design-file menu; until the player leaves it.
void BuyMechsForUnit(VrennPtr Unit);
// The player's pick among the live vrenns of the list; nil for "Cancel".
VrennPtr SelectOneVrenn(VrennPtr List);

// The character-file menu; a hired character joins the unit, the unit is
// saved, and only then is the character file removed. A character of a
// name the unit already has is refused.
void AddPilotToUnit(VrennPtr Unit);

// Field repairs of Part and all below it paid by the unit; the worst result
// (<= 0: something went wrong), 32766 for a nil or marked argument.
std::int16_t RecurseFix(VrennPtr Unit, VrennPtr Part);
// Every live pilot and every piloted mecha.
void FixEntireUnit(VrennPtr Unit);
void FixSingleVrenn(VrennPtr Unit, VrennPtr Part);
