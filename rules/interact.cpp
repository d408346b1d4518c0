/*
 * Looks up a faction in two passes over one tree.
 */
#include "rules/interact.h"

#include "core/model/vrennutil.h"

VrennPtr SeekFaction(VrennPtr Scene, int32_t ID) {
  if (Scene == nullptr || ID == 0) return nullptr;
  VrennPtr root = FindRoot(Scene);
  if (!VrennIsLive(root)) return nullptr;
  for (VrennPtr f = root->InvCom; f != nullptr; f = f->Next) {
    if (f->G == VG_FACTION && f->S == ID) return f;
  }
  // The first pass compares the whole 32-bit id; the tree search is only for ids within int16_t.
  if (ID < INT16_MIN || ID > INT16_MAX) return nullptr;
  return SeekVrenn(root, VG_FACTION, ID);
}
