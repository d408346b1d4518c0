// Cockpits: the seat of the pilot inside a mecha.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"

std::int16_t CockpitBaseMass(const Vrenn* cockpit);
void CheckCpitRange(Vrenn* cockpit);
bool IsLegalCpitSub(const Vrenn* cockpit, const Vrenn* equip);

void InitQMCpit();
void DoneQMCpit();
