#include "game/inventory/itemops.h"

#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/inventory/menuvrenn.h"
#include "rules/items.h"

namespace {

void Report(const char* section, const char* key, VrennPtr Item) {
  DialogMsg(ReplaceHash(I18N_MsgString(section, key), VrennName(Item)));
}

// Walks Part's inventory and sub-components; what lies in an inventory
// other than Master's backpack is dropped, then searched in turn.
void DropEquipped(VrennPtr PC, VrennPtr Master, VrennPtr Part) {
  for (VrennPtr it = Part->InvCom, next = nullptr; it != nullptr; it = next) {
    next = it->Next;
    if (!VrennIsLive(it)) continue;
    if (Part != Master && !CheckAlongPath_DisallowDropping(it)) DropFrontend(PC, it);
    DropEquipped(PC, Master, it);
  }
  for (VrennPtr sub = Part->SubCom; sub != nullptr; sub = sub->Next) {
    if (VrennIsLive(sub)) DropEquipped(PC, Master, sub);
  }
}

}  // namespace

void UnequipFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item)) return;
  Report("UnequipFrontend", "You unequip", Item);
  UnequipItem(GB, PC, Item);
}

void EquipItemFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item)) return;
  for (;;) {
    RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
    BuildSlotMenu(menu, PC, Item);
    if (menu->FirstItem == nullptr) {
      AddRPGMenuItem(menu, ReplaceHash(I18N_MsgString("EquipItemFrontend", "cannot equip"), VrennName(Item)), -1);
    }
    const int32_t r = SelectMenu(menu);
    DisposeRPGMenu(menu);
    if (r < -1) {
      DialogMsg(I18N_MsgString("EquipItemFrontend", "You can not install to it"));
      continue;
    }
    if (r >= 0) {
      Report("EquipItemFrontend", "You equip", Item);
      EquipItem(GB, PC, LocateVrennByNumber(PC, r), Item);
    }
    return;
  }
}

void DropFrontend(VrennPtr PC, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item)) return;
  VrennPtr root = FindRoot(PC);
  VrennPtr parent = Item->Parent;
  if (root == nullptr || parent == nullptr || !IsFoundAlongTrack(parent->InvCom, Item)) return;
  DelinkVrenn(parent->InvCom, Item);
  SetNAtt(Item->NA, NAG_LOCATION, NAS_X, NAttValue(root->NA, NAG_LOCATION, NAS_X));
  SetNAtt(Item->NA, NAG_LOCATION, NAS_Y, NAttValue(root->NA, NAG_LOCATION, NAS_Y));
  if (!OnTheMap(root)) SetNAtt(Item->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  Item->Next = root->Next;
  root->Next = Item;
  Report("DropFrontEnd", "You drop", Item);
}

void DropAllFrontend(GameBoardPtr, VrennPtr, VrennPtr PC, VrennPtr First) {
  for (VrennPtr it = First, next = nullptr; it != nullptr; it = next) {
    next = it->Next;
    if (VrennIsLive(it) && !CheckAlongPath_DisallowDropping(it)) DropFrontend(PC, it);
  }
}

void DropEqpAllFrontend(GameBoardPtr, VrennPtr, VrennPtr PC, VrennPtr Master) {
  if (!VrennIsLive(PC) || !VrennIsLive(Master)) return;
  DropEquipped(PC, Master, Master);
}
