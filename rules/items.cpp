#include "rules/items.h"

#include "core/base/i18nmsg.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/damage.h"

namespace {

// Takes the part out of whichever list of its parent holds it.
void UnlinkFromParent(VrennPtr Part) {
  VrennPtr parent = Part->Parent;
  if (parent == nullptr) return;
  if (IsFoundAlongTrack(parent->SubCom, Part)) {
    DelinkVrenn(parent->SubCom, Part);
  } else if (IsFoundAlongTrack(parent->InvCom, Part)) {
    DelinkVrenn(parent->InvCom, Part);
  }
}

}  // namespace

void GivePartToPC(GameBoardPtr GB, VrennPtr Part, VrennPtr PC) {
  if (!VrennIsLive(Part) || !VrennIsLive(PC)) return;
  if (GB == nullptr || IsLegalSlot(PC, Part)) {
    InsertInvCom(PC, Part);
    return;
  }
  VrennPtr root = FindRoot(PC);
  int32_t team = NAttValue(PC->NA, NAG_LOCATION, NAS_TEAM);
  if (root != nullptr) team = NAttValue(root->NA, NAG_LOCATION, NAS_TEAM);
  if (team == NAV_LANCEMATETEAM) team = NAV_DEFPLAYERTEAM;
  SetNAtt(Part->NA, NAG_LOCATION, NAS_TEAM, team);
  DeployMek(GB, Part, false);
  // Left at 0,0 the part would be lost to the player: it lands at the feet
  // of whoever could not hold it.
  if (root != nullptr && OnTheMap(root)) {
    SetNAtt(Part->NA, NAG_LOCATION, NAS_X, NAttValue(root->NA, NAG_LOCATION, NAS_X));
    SetNAtt(Part->NA, NAG_LOCATION, NAS_Y, NAttValue(root->NA, NAG_LOCATION, NAS_Y));
  }
}

bool NeedAmmo(VrennPtr Weapon) {
  return VrennIsLive(Weapon) && Weapon->G == VG_WEAPON && (Weapon->S == GS_BALLISTIC || Weapon->S == GS_MISSILE);
}

void InstallAmmo(GameBoardPtr GB, VrennPtr PC, VrennPtr Gun, VrennPtr Ammo) {
  if (!VrennIsLive(PC) || !VrennIsLive(Gun) || !VrennIsLive(Ammo)) return;
  // The old magazines leave first; take each successor before moving one.
  VrennPtr mag = Gun->SubCom;
  while (mag != nullptr) {
    VrennPtr next = mag->Next;
    if (VrennIsLive(mag) && mag->G == VG_AMMO && mag != Ammo) {
      DelinkVrenn(Gun->SubCom, mag);
      InsertInvCom(PC, mag);
    }
    mag = next;
  }
  UnlinkFromParent(Ammo);
  InsertSubCom(Gun, Ammo);
  if (GB != nullptr) WaitAMinute_Part(GB, PC, ReactionTime(PC));
}

bool ReloadAmmo(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon, std::string* Report) {
  if (!VrennIsLive(User) || !NeedAmmo(Weapon)) return false;
  if (LocateGoodAmmo(Weapon) != nullptr) return true;
  VrennPtr spare = SearchGoodAmmo(User, Weapon);
  if (spare != nullptr) {
    if (Report != nullptr) {
      *Report = ReplaceHash(I18N_MsgString("ReloadAmmo", "Ammo loaded"), VrennName(LocatePilot(User)),
                            VrennName(Weapon), VrennName(spare));
    }
    InstallAmmo(GB, User, Weapon, spare);
  }
  return LocateGoodAmmo(Weapon) != nullptr;
}

int32_t Shakedown(GameBoardPtr GB, VrennPtr Part, int X, int Y) {
  if (!VrennIsLive(Part)) return 0;
  int64_t total = NAttValue(Part->NA, NAG_EXPERIENCE, NAS_CREDITS);
  SetNAtt(Part->NA, NAG_EXPERIENCE, NAS_CREDITS, 0);
  SetNAtt(Part->NA, NAG_EPISODEDATA, NAS_RANSACKED, 1);
  if (GB != nullptr) {
    while (Part->InvCom != nullptr) {
      VrennPtr item = Part->InvCom;
      DelinkVrenn(Part->InvCom, item);
      if (VrennIsLive(item) && NotDestroyed(item)) {
        SetNAtt(item->NA, NAG_LOCATION, NAS_X, X);
        SetNAtt(item->NA, NAG_LOCATION, NAS_Y, Y);
        item->Next = GB->Meks;
        GB->Meks = item;
      } else {
        DisposeVrenn(item);
      }
    }
  }
  for (VrennPtr sub = Part->SubCom; sub != nullptr; sub = sub->Next) {
    if (VrennIsLive(sub) && sub->G != VG_COCKPIT) total = sat::SatAdd(total, Shakedown(GB, sub, X, Y));
  }
  return sat::Sat32(total);
}

namespace {

bool InAnInventory(VrennPtr Item) {
  return Item->Parent != nullptr && IsFoundAlongTrack(Item->Parent->InvCom, Item);
}

// Slot is Item or lies below it.
bool WithinTree(VrennPtr Item, VrennPtr Slot) {
  for (VrennPtr p = Slot; p != nullptr; p = p->Parent)
    if (p == Item) return true;
  return false;
}

}  // namespace

void UnequipItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item) || !InAnInventory(Item)) return;
  DelinkVrenn(Item->Parent->InvCom, Item);
  GivePartToPC(GB, Item, PC);
  if (GB != nullptr) WaitAMinute(GB, PC, ReactionTime(PC));
}

void EquipItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Slot, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Slot) || !VrennIsLive(Item) || !InAnInventory(Item)) return;
  if (WithinTree(Item, Slot)) return;
  // Unequipping moves the old item out of this list: its successor is
  // read first, and marked vrenns are left for the purge.
  for (VrennPtr old = Slot->InvCom, next = nullptr; old != nullptr; old = next) {
    next = old->Next;
    if (VrennIsLive(old) && old != Item && old->G == Item->G) UnequipItem(GB, PC, old);
  }
  DelinkVrenn(Item->Parent->InvCom, Item);
  InsertInvCom(Slot, Item);
  if (GB != nullptr) WaitAMinute(GB, PC, ReactionTime(PC));
}
