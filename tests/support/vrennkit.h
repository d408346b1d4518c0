// Loose vrenns built part by part, for the tests and the fuzz targets alike
// (header only, no test framework needed).
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"

namespace vrennkit {

// A new vrenn of the given kind, form, value and scale, put among the
// parent's sub-components when there is a parent.
inline VrennPtr Part(VrennPtr parent, int16_t g, int16_t s, int16_t v, int16_t scale) {
  VrennPtr p = NewVrenn(nullptr);
  p->G = g;
  p->S = s;
  p->V = v;
  p->Scale = scale;
  if (parent != nullptr) InsertSubCom(parent, p);
  return p;
}

}  // namespace vrennkit
