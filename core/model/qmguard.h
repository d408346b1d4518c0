// Shields and external armour.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

// Subtypes run from 0 to NUMSHIELDTYPE - 1.
constexpr int NUMSHIELDTYPE = 2;
// The subtype the range repair falls back to, and the one that accepts weapons.
constexpr int GS_PHYSICALSHIELD = 0;
constexpr int GS_ENERGYSHIELD = 1;
// Stat number of the bonus, repaired to -5..5; it changes the value of both subtypes but the mass
// of physical shields only.
constexpr int STAT_SHIELDBONUS = 1;

std::string ShieldName(const Vrenn* shield);
std::int16_t ShieldBaseMass(const Vrenn* shield);
std::int32_t ShieldValue(const Vrenn* shield);
void CheckShieldRange(Vrenn* shield);

std::string ArmorName(const Vrenn* armor);
std::int16_t ArmorBaseMass(const Vrenn* armor);
std::int32_t ArmorValue(const Vrenn* armor);
void CheckArmorRange(Vrenn* armor);

bool IsLegalShieldSub(const Vrenn* shield, const Vrenn* equip);
bool IsLegalArmorSub(const Vrenn* armor, const Vrenn* equip);
bool ArmorFitsMaster(const Vrenn* armor, const Vrenn* master);

void InitQMGuard();
void DoneQMGuard();
