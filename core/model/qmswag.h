// Personal items, usable items (instruments), repair fuel and food.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

constexpr int NUMUSABLETYPE = 1;
constexpr int GS_INSTRUMENT = 1;
constexpr int STAT_USEBONUS = 1;
constexpr int STAT_USERANGE = 2;
const char* USABLETYPENAME(int type);  // type 1; others read as 1

constexpr int STAT_MORALEBOOST = 1;
constexpr int STAT_FOODEFFECTVALUE = 2;
constexpr int STAT_FOODQUANTITY = 3;

// The skill a repair kit serves when its own is out of range.
constexpr int DEFAULT_REPAIRFUEL_SKILL = 23;

std::string SwagName(const Vrenn* item);
std::int16_t SwagBaseMass(const Vrenn* item);
std::int32_t SwagValue(const Vrenn* item);
void CheckSwagRange(Vrenn* item);

std::string UsableName(const Vrenn* item);
std::int16_t UsableDamage(const Vrenn* item);
std::int16_t UsableValue(const Vrenn* item);
void CheckUsableRange(Vrenn* item);

std::string RepairFuelName(const Vrenn* kit);
void CheckRepairFuelRange(Vrenn* kit);

void CheckFoodRange(Vrenn* food);
std::int32_t FoodMass(const Vrenn* food);
std::int32_t FoodValue(const Vrenn* food);

void InitQMSwag();
void DoneQMSwag();
