/*
 * Translates between tree numbers and vrenns with two searches that share one walk; each walks
 * afresh, so a number is good only while the tree keeps its shape and marks.
 */
#include "core/model/treenumber.h"

VrennPtr LocateVrennByNumber(VrennPtr Master, int32_t Num, bool DebugMode) {
  if (Master == nullptr) return nullptr;
  if (!DebugMode && !VrennIsLive(Master)) return nullptr;
  // The walk never visits the master.
  if (Num < 1) return Master;
  VrennPtr found = nullptr;
  WalkVrennTree(Master, DebugMode, [&](const TreeStep& s) {
    if (s.Number != Num) return false;
    found = s.Part;
    return true;
  });
  return found;
}

int32_t FindVrennIndex(VrennPtr Master, VrennPtr FindThis) {
  if (!VrennIsLive(Master) || !VrennIsLive(FindThis)) return -1;
  if (Master == FindThis) return 0;
  int32_t index = -1;
  WalkVrennTree(Master, false, [&](const TreeStep& s) {
    if (s.Part != FindThis) return false;
    index = s.Number;
    return true;
  });
  return index;
}
