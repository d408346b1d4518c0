// Small helpers shared by the effects_*.cpp files; they are no part of any
// interface and nothing outside those files includes this header.
#pragma once

#include <string>
#include <string_view>

#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "rules/effects.h"

namespace effects_internal {

// A live argument, or nil.
inline VrennPtr LiveOrNil(VrennPtr v) { return VrennIsLive(v) ? v : nullptr; }

// The animation image an attacking part names, if any.
inline std::string Image(VrennPtr Attacker) { return VrennSAttValue(Attacker, SATT_POINTANIMATION); }

// An effect message by key.
inline std::string FX(std::string_view key) { return SAttValue(FX_Messages, key); }

}  // namespace effects_internal
