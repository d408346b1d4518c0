// Support systems: gyroscopes, engines and conversion equipment.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

constexpr int NUMSUPPORTTYPE = 3;
constexpr int GS_GYRO = 1;
constexpr int GS_ENGINE = 2;
constexpr int GS_CONVEQP = 3;
constexpr int STAT_ENGINESUBTYPE = 2;
constexpr int EST_HIGHOUTPUT = 1;

// Name of support type 1..3; another type reads as the gyroscope, as the
// range repair would make it.
const char* SUPNAME(int type);

std::int16_t SupportBaseDamage(const Vrenn* part);
std::string SupportName(const Vrenn* part);
std::int16_t SupportBaseMass(const Vrenn* part);
std::int32_t SupportValue(const Vrenn* part);
void CheckSupportRange(Vrenn* part);

void InitQMSupport();
void DoneQMSupport();
