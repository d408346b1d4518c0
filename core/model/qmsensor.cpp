/*
 * Works out damage, name, mass and price for sensors and electronic devices from S and V, and
 * pulls those fields into range. A part that fails Live gets a neutral answer, and the range
 * checks leave it alone. Prices are computed in 64 bits and saturated on return.
 */
#include "core/model/qmsensor.h"

#include "core/base/startup.h"
#include "core/model/kindmath.h"

using namespace kinds;

std::int16_t SensorBaseDamage(const Vrenn* sensor) {
  if (!Live(sensor)) return -1;
  // A higher V lowers the figure: V 1 gives 55 and V 10 gives 10. SensorBaseMass reuses the
  // result, so changing it changes the mass too.
  if (sensor->S == GS_MAINSENSOR) return Sat16(60 - 5 * static_cast<i64>(sensor->V));
  return 25;
}

std::string SensorName(const Vrenn* sensor) {
  if (!Live(sensor)) return "";
  std::string it = "Class " + std::to_string(sensor->V);
  if (sensor->S == GS_MAINSENSOR) return it + " Sensor";
  if (sensor->S == GS_ECM) return it + " ECM Suite";
  return it + " Targeting Computer";
}

std::int16_t SensorBaseMass(const Vrenn* sensor) {
  if (!Live(sensor)) return 0;
  return SensorBaseDamage(sensor);
}

std::int32_t SensorValue(const Vrenn* sensor) {
  if (!Live(sensor)) return 0;
  i64 v = sensor->V;
  switch (sensor->S) {
    case GS_MAINSENSOR: return Sat32(50 * v * v + 50);
    case GS_TARCOM: return Sat32(125 * v * v);
    // At V 2 the main sensor costs 250, the targeting computer 500 and the ECM suite 4000 - 1400 =
    // 2600.
    case GS_ECM: return Sat32(500 * v * v * v - 350 * v * v);
    default: return 0;
  }
}

void CheckSensorRange(Vrenn* sensor) {
  if (!Live(sensor)) return;
  if (sensor->S < 1 || sensor->S > NUMSENSORTYPE) sensor->S = GS_MAINSENSOR;
  sensor->V = Sat16(Clamp(sensor->V, 1, 10));
  sensor->Scale = 0;
}

std::int16_t ElecBaseDamage(const Vrenn* device) { return Live(device) ? 1 : -1; }

std::string ElecName(const Vrenn* device) { return Live(device) ? "Electronic Device" : ""; }

std::int16_t ElecBaseMass(const Vrenn* device) { return Live(device) ? device->V : 0; }

std::int32_t ElecValue(const Vrenn* device) {
  if (!Live(device)) return 0;
  i64 v = device->V;
  return Sat32(5 * v * v * v + 10 * v + 15);
}

void CheckElecRange(Vrenn* device) {
  if (!Live(device)) return;
  if (device->S != GS_PCS) device->S = GS_PCS;
  device->V = Sat16(Clamp(device->V, 1, 10));
}

void InitQMSensor() { UnitStartLine("qmsensor.pp"); }
void DoneQMSensor() { UnitDoneLine("qmsensor.pp"); }
