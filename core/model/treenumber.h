// Tree numbers: every vrenn of a tree has a number that menus carry as
// their item values and that saves and remembered actions keep in place of
// a pointer (the current scene in its adventure, an item in use in its
// user). The master, the vrenn the walk starts from, is 0; the others count
// 1, 2, 3 ... in depth-first pre-order, each vrenn before its children, its
// inventory list before its sub-component list, a whole sub-tree before the
// next sibling. A vrenn marked for disposal gets no number and its whole
// sub-tree is skipped, except in the debug walks, which number everything.
//
// Whatever lists or resolves tree numbers walks with WalkVrennTree, so the
// numbers of every menu and every lookup agree exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/vrenns.h"

// One vrenn met by the walk.
struct TreeStep {
  VrennPtr Part = nullptr;
  int32_t Number = 0;        // its tree number (the debug number in a debug walk)
  int32_t Depth = 0;         // levels below the master; the master is 0
  bool InInventory = false;  // it lies in its parent's InvCom list
};

// Calls visit(const TreeStep&) for the master's descendants in numbering
// order, not for the master itself (it is 0), and not for the master's own
// siblings. visit returns true to stop the walk at once. Without
// DebugMode, marked vrenns and everything below them are passed over
// uncounted. The walk keeps its own list of pending sibling lists, so a
// deep tree costs no call depth.
template <class Visit>
void WalkVrennTree(VrennPtr Master, bool DebugMode, Visit visit) {
  if (Master == nullptr) return;
  struct Pending {
    VrennPtr at;
    int32_t depth;
    bool inv;
  };
  std::vector<Pending> todo;
  // The top of the stack is walked first: the master's sub-components wait
  // under its inventory.
  if (Master->SubCom != nullptr) todo.push_back({Master->SubCom, 1, false});
  if (Master->InvCom != nullptr) todo.push_back({Master->InvCom, 1, true});
  int32_t n = 0;
  while (!todo.empty()) {
    const Pending p = todo.back();
    todo.pop_back();
    if (p.at->Next != nullptr) todo.push_back({p.at->Next, p.depth, p.inv});
    if (!DebugMode && !VrennIsLive(p.at)) continue;
    if (n < INT32_MAX) ++n;
    if (visit(TreeStep{p.at, n, p.depth, p.inv})) return;
    if (p.at->SubCom != nullptr) todo.push_back({p.at->SubCom, p.depth + 1, false});
    if (p.at->InvCom != nullptr) todo.push_back({p.at->InvCom, p.depth + 1, true});
  }
}

// The vrenn of the master's tree with tree number Num: the master itself
// for a number below 1, nil when no vrenn has it. Nil for a nil master and
// for a marked one unless DebugMode; DebugMode resolves debug numbers.
VrennPtr LocateVrennByNumber(VrennPtr Master, int32_t Num, bool DebugMode = false);

// The tree number of FindThis in the master's tree: 0 when they are the
// same vrenn, -1 when either is nil or marked, when FindThis lies in
// another tree or below a marked vrenn. ">= 0" is the test whether FindThis
// lies in the master's tree.
int32_t FindVrennIndex(VrennPtr Master, VrennPtr FindThis);
