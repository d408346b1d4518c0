// Sensors (main sensor, targeting computer, countermeasure suite) and
// electronic devices.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

// CheckSensorRange turns an S outside 1..NUMSENSORTYPE into GS_MAINSENSOR, so a new type must also
// raise this limit.
constexpr int NUMSENSORTYPE = 3;
constexpr int GS_MAINSENSOR = 1;
constexpr int GS_TARCOM = 2;
constexpr int GS_ECM = 3;

constexpr int NUMELECTRONICSTYPE = 1;
constexpr int GS_PCS = 1;
constexpr int GV_MEMO = 1;
constexpr int GV_EMAIL = 2;
constexpr int GV_COMM = 3;
// The GV values skip 4, so they cannot be walked as an unbroken range.
constexpr int GV_NEWS = 5;

// Gives -1 for a part that fails Live, where SensorBaseMass gives 0.
std::int16_t SensorBaseDamage(const Vrenn* sensor);
std::string SensorName(const Vrenn* sensor);
std::int16_t SensorBaseMass(const Vrenn* sensor);
std::int32_t SensorValue(const Vrenn* sensor);
void CheckSensorRange(Vrenn* sensor);

std::int16_t ElecBaseDamage(const Vrenn* device);
std::string ElecName(const Vrenn* device);
std::int16_t ElecBaseMass(const Vrenn* device);
std::int32_t ElecValue(const Vrenn* device);
void CheckElecRange(Vrenn* device);

void InitQMSensor();
void DoneQMSensor();
