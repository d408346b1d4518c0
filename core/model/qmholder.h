// Holders: hands and mounting points, which carry weapons.
#pragma once

#include <string>

#include "core/model/vrenns.h"

constexpr int GS_HAND = 0;
constexpr int GS_MOUNT = 1;

std::string HolderName(const Vrenn* holder);
void CheckHolderRange(Vrenn* holder);
bool IsLegalHolderInv(const Vrenn* holder, const Vrenn* equip);

void InitQMHolder();
void DoneQMHolder();
