// TEMPORARY STAND-INS for rules that belong to the damage unit, which the
// board, movement and action units call but which
// have not been written yet. Each is the smallest honest version of the
// rule (enough for the board's own behaviour and tests) and lives in
// namespace standin, made visible by the using-declarations at the end.
//
// When the real routine lands: delete its stand-in here (declaration,
// definition in standins.cpp and using-line) and include the real header in
// the .cpp files that include this one. Callers use the real names already,
// so nothing else changes. Once the list is empty, delete both files.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"

namespace standin {

// One-line information texts; empty until the damage texts land.
std::string ExtendedDescription(VrennPtr Part);
std::string WeaponDescription(VrennPtr Weapon);

}  // namespace standin

using standin::ExtendedDescription;
using standin::WeaponDescription;

