// Builders the character rule tests share.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "core/model/chartables.h"
#include "core/model/vrenns.h"
#include "core/model/vrennutil.h"
#include "tests/model/modeltest.h"

namespace charkit {

// A character freed at the end of the test.
struct Char {
  VrennPtr pc = nullptr;
  explicit Char(std::initializer_list<std::pair<int, int>> stats = {}) {
    pc = NewVrenn(nullptr);
    pc->G = VG_CHARACTER;
    InitChar(pc);
    for (auto [s, v] : stats) pc->Stat[s] = static_cast<int16_t>(v);
  }
  ~Char() {
    if (pc != nullptr) DisposeVrenn(pc);
  }
  Char(const Char&) = delete;
  Char& operator=(const Char&) = delete;
  VrennPtr operator->() { return pc; }
  operator VrennPtr() { return pc; }
  // Hands the vrenn to another owner (a tree it was linked into).
  VrennPtr Release() {
    VrennPtr it = pc;
    pc = nullptr;
    return it;
  }
};

inline void SetSkill(VrennPtr pc, int s, int32_t rank) { SetNAtt(pc->NA, NAG_SKILL, static_cast<int16_t>(s), rank); }
inline int32_t Skill(VrennPtr pc, int s) { return NAttValue(pc->NA, NAG_SKILL, static_cast<int16_t>(s)); }
inline void SetTrait(VrennPtr pc, int t, int32_t level) {
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t), level);
}
inline int32_t Trait(VrennPtr pc, int t) { return NAttValue(pc->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t)); }
inline int32_t Morale(VrennPtr pc) { return NAttValue(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE); }

}  // namespace charkit
