// Small helpers of the inventory tests: shipped items, people with empty
// pockets, scripted skill rolls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/rpgdice.h"
#include "core/model/qmholder.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/locale.h"
#include "rules/qmparser.h"

namespace invkit {

// A copy of the shipped item of that name.
inline VrennPtr Shipped(const std::string& name) {
  VrennPtr src = SeekVrennByName(Standard_Equipment_List, name);
  EXPECT_NE(src, nullptr) << name;
  return src == nullptr ? nullptr : CloneVrenn(src);
}

// A copy of the shipped item put into the owner's inventory.
inline VrennPtr Give(VrennPtr owner, const std::string& name) {
  VrennPtr item = Shipped(name);
  if (item != nullptr) InsertInvCom(owner, item);
  return item;
}

inline void EmptyInventories(VrennPtr v) {
  DisposeVrenn(v->InvCom);
  for (VrennPtr p = v->SubCom; p != nullptr; p = p->Next) EmptyInventories(p);
}

inline VrennPtr FirstOfKind(VrennPtr v, int16_t g, int16_t s) {
  for (VrennPtr p = v->SubCom; p != nullptr; p = p->Next) {
    if (p->G == g && p->S == s) return p;
    if (VrennPtr h = FirstOfKind(p, g, s)) return h;
  }
  return nullptr;
}

inline bool InList(VrennPtr list, VrennPtr item) {
  for (VrennPtr v = list; v != nullptr; v = v->Next)
    if (v == item) return true;
  return false;
}

inline int32_t CallTime(VrennPtr v) { return NAttValue(v->NA, NAG_ACTION, NAS_CALLTIME); }

// The draws that make RollStep(step) come to exactly total: every die of
// the step's dice shows at least 1 and never its maximum (which would roll
// again). Fails the test when the total cannot be thrown.
inline std::vector<int32_t> RollDraws(int step, int total) {
  std::vector<int> dice;
  for (int n = step; n > 0; n -= 10) {
    const int row = n < 10 ? n : 10;
    for (int t = 1; t <= 5; ++t)
      for (int k = 0; k < DieStepOf(row, t); ++k) dice.push_back(DieSizeOf(t));
  }
  std::vector<int32_t> draws;
  int left = total;
  for (std::size_t i = 0; i < dice.size(); ++i) {
    const int after = static_cast<int>(dice.size() - i - 1);  // each needs 1 at least
    int face = left - after;
    if (face > dice[i] - 1) face = dice[i] - 1;
    if (face < 1) face = 1;
    draws.push_back(face - 1);
    left -= face;
  }
  EXPECT_EQ(left, 0) << "a step of " << step << " cannot throw " << total;
  return draws;
}

// The largest total the step can throw without a die rolling over.
inline int MaxThrow(int step) {
  int total = 0;
  for (int n = step; n > 0; n -= 10) {
    const int row = n < 10 ? n : 10;
    for (int t = 1; t <= 5; ++t) total += DieStepOf(row, t) * (DieSizeOf(t) - 1);
  }
  return total;
}

// The first vrenn of the kind anywhere in the tree (inventories too).
inline VrennPtr FirstG(VrennPtr master, int16_t g) {
  VrennPtr found = nullptr;
  WalkVrennTree(master, false, [&](const TreeStep& s) {
    if (s.Part->G == g) found = s.Part;
    return found != nullptr;
  });
  return found;
}

// The texts of a menu's lines, in order.
inline std::vector<std::string> Lines(RPGMenu* menu) {
  std::vector<std::string> out;
  for (RPGMenuItem* it = menu->FirstItem; it != nullptr; it = it->Next) out.push_back(it->Msg);
  return out;
}
inline std::vector<int32_t> Values(RPGMenu* menu) {
  std::vector<int32_t> out;
  for (RPGMenuItem* it = menu->FirstItem; it != nullptr; it = it->Next) out.push_back(it->Value);
  return out;
}
inline bool HasValue(RPGMenu* menu, int32_t v) {
  for (RPGMenuItem* it = menu->FirstItem; it != nullptr; it = it->Next)
    if (it->Value == v) return true;
  return false;
}

}  // namespace invkit
