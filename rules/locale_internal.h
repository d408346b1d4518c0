// What the sources of the board unit share among themselves: the small
// readers of a thing's position and stance, and the hooks into the shadow
// map that sight keeps. Nothing outside rules/locale_*.cpp includes this.
#pragma once

#include <cstdint>

#include "core/model/kindmath.h"
#include "rules/locale.h"
#include "rules/movement.h"

namespace locale_detail {

using kinds::NAttOf;
using kinds::Sat16;

// A thing that is gone or marked for disposal takes part in nothing.
inline bool Marked(const Vrenn* v) { return v == nullptr || VrennIsMarked(v); }

// The master a part belongs to, or nil when it or the master is marked.
inline VrennPtr RootOf(VrennPtr v) {
  if (Marked(v)) return nullptr;
  while (v->Parent != nullptr) v = v->Parent;
  return Marked(v) ? nullptr : v;
}

inline int16_t PosX(const Vrenn* v) { return Sat16(NAttOf(v, NAG_LOCATION, NAS_X)); }
inline int16_t PosY(const Vrenn* v) { return Sat16(NAttOf(v, NAG_LOCATION, NAS_Y)); }
inline int32_t TeamOf(const Vrenn* v) { return NAttOf(v, NAG_LOCATION, NAS_TEAM); }
inline int32_t MoveModeOf(const Vrenn* v) { return NAttOf(v, NAG_ACTION, NAS_MOVEMODE); }
inline int32_t MoveActionOf(const Vrenn* v) { return NAttOf(v, NAG_ACTION, NAS_MOVEACTION); }

inline int32_t LancemateAsPlayer(int32_t t) { return t == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : t; }

inline int16_t Slot(int32_t team) { return Sat16(team); }

inline const TerrDesc& TerrainAt(GameBoardPtr GB, int x, int y) { return TerrMan(GB->Map(x, y).Terr); }

// Position and movement attributes of a root read in one pass over its
// list (the last entry of a slot counts, as NAttValue reads it): sight
// sweeps ask for them for every pair of masters.
struct Stance {
  int32_t x = 0, y = 0, mm = 0, act = 0;
};

Stance StanceOf(const Vrenn* r);
int16_t AltitudeOf(GameBoardPtr GB, VrennPtr r, const Stance& st);

// Rebuilds the shadow map when it does not describe this board at this
// second.
void ShadowMapDue(GameBoardPtr GB);

// A board that is freed may have its address reused by the next one.
void ForgetShadowMapOf(const GameBoard* gb);

}  // namespace locale_detail
