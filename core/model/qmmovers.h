// Movement systems: wheels, tracks, jets, thrusters and overchargers.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

constexpr int NUMMOVESYS = 6;
constexpr int GS_WHEELS = 1;
constexpr int GS_TRACKS = 2;
constexpr int GS_HOVERJETS = 3;
constexpr int GS_FLIGHTJETS = 4;
constexpr int GS_OVERCHARGERS = 6;

struct MOVESYSDESC {
  const char* Name;
  std::int16_t DMG;
  std::int16_t COST;
};

// Kind n in 1..6; a kind outside reads as the range repair would make it
// (0 or less as wheels, above 6 as overchargers).
const MOVESYSDESC& MOVESYSMAN(int kind);

std::int16_t MoveSysBaseDamage(const Vrenn* part);
std::int16_t MoveSysBaseMass(const Vrenn* part);
std::string MoveSysName(const Vrenn* part);
std::int32_t MoveSysValue(const Vrenn* part);
void CheckMoverRange(Vrenn* part);

void InitQMMovers();
void DoneQMMovers();
