// Trees of parts grown in a fixed pseudo-random shape, for tests that check
// a quick walk against the plain one over many trees: most parts hold
// nothing, some hold lists of their own, some are carried rather than
// built in, some are marked for purging and some destroyed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/model/vrenns.h"

namespace randomtree {

// A small fixed-sequence generator, so that every run builds the same trees.
struct Lcg {
  uint32_t x;
  int Next(int n) {
    x = x * 1103515245u + 12345u;
    return static_cast<int>((x >> 16) % static_cast<uint32_t>(n));
  }
};

struct Kind {
  int16_t g;
  int16_t s;
};

struct Shape {
  int markOneIn = 12;    // parts marked for purging: one in this many
  int destroyOneIn = 0;  // parts given damage enough to destroy them; 0: none
  int16_t classes = 3;   // V is drawn from 0 .. classes - 1, so ties are common
};

// Four parts under parent at depth 0, up to three below that, down to
// depth 3; each of a kind from the list, at its parent's scale.
template <std::size_t N>
void Grow(Lcg& r, Vrenn* parent, const Kind (&kinds)[N], const Shape& shape = Shape{}, int depth = 0) {
  const int n = depth == 0 ? 4 : r.Next(depth > 2 ? 2 : 4);
  for (int i = 0; i < n; ++i) {
    const Kind k = kinds[r.Next(static_cast<int>(N))];
    Vrenn* it = NewVrenn(parent);
    it->G = k.g;
    it->S = k.s;
    it->V = static_cast<int16_t>(r.Next(shape.classes));
    it->Scale = parent->Scale;
    if (r.Next(4) == 0) InsertInvCom(parent, it);
    else InsertSubCom(parent, it);
    if (shape.destroyOneIn > 0 && r.Next(shape.destroyOneIn) == 0) SetNAtt(it->NA, NAG_DAMAGE, 0, 30000);
    if (depth < 3 && r.Next(3) == 0) Grow(r, it, kinds, shape, depth + 1);
    if (r.Next(shape.markOneIn) == 0) it->G = VG_DISPOSEVRENN;
  }
}

}  // namespace randomtree
