/*
 * Carries out what the player chooses to do with an item: equip, drop, extract, install, load or
 * hand over. The commands check that those involved are live, ask for a place or a receiver where
 * one is needed, and then either relink the item themselves, as dropping and handing over do, or
 * leave the work to a rule routine such as InstallItem. Place menus answer with a tree number
 * inside PC, receiver menus with a position in LList. The commands for many items change the lists
 * they walk, so the successor is read before an item is touched.
 */
#include "game/inventory/itemops.h"

#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/inventory/backpack.h"
#include "game/inventory/menuvrenn.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/items.h"

namespace {

void Report(const char* section, const char* key, VrennPtr Item) {
  DialogMsg(ReplaceHash(I18N_MsgString(section, key), VrennName(Item)));
}

// Walks Part's inventory and sub-components; what lies in an inventory
// other than Master's backpack is dropped, then searched in turn.
// Walks Part's inventory and sub-components; Act is called on what lies
// in an inventory other than Master's backpack, then that is searched in
// turn (Act may move it: its successor is read first).
template <class Act>
void ForEachEquipped(VrennPtr Master, VrennPtr Part, Act act) {
  for (VrennPtr it = Part->InvCom, next = nullptr; it != nullptr; it = next) {
    next = it->Next;
    if (!VrennIsLive(it)) continue;
    // Things directly in Master's backpack are not passed to act, but the search still goes into
    // them. With a holster in the arm's inventory and a pistol in the holster's, act gets the
    // holster first and then the pistol. It may move an item but must not destroy it, because the
    // item is searched right afterwards.
    if (Part != Master) act(it);
    ForEachEquipped(Master, it, act);
  }
  for (VrennPtr sub = Part->SubCom, next = nullptr; sub != nullptr; sub = next) {
    next = sub->Next;
    if (VrennIsLive(sub)) ForEachEquipped(Master, sub, act);
  }
}

void Say(const char* key, VrennPtr Item) { DialogMsg(ReplaceHash(MsgString(key), VrennName(Item))); }

// Item leaves its parent's inventory for the receiver's.
void HandOver(VrennPtr Item, VrennPtr Receiver) {
  // Needs an Item that lies in its parent's inventory; both callers make sure of that with
  // IsInvCom.
  DelinkVrenn(Item->Parent->InvCom, Item);
  InsertInvCom(Receiver, Item);
}

// One item of a "hand over all": moved when the receiver may carry it.
void TradeOne(VrennPtr Item, VrennPtr Receiver) {
  // An item that may not be transferred is passed over without a word; one the receiver cannot
  // take is reported below.
  if (!IsInvCom(Item) || CheckAlongPath_DisallowTransfering(Item)) return;
  if (IsLegalSlot(Receiver, Item)) {
    HandOver(Item, Receiver);
    Report("TradeAllFrontend", "ItemTraded", Item);
  } else {
    Report("TradeAllFrontend", "NotTraded", Item);
  }
}

// The menu of the places in PC that may take Item as a sub-component; the
// tree number of the one chosen (0 is PC itself), -1 for none. Info, when
// given, is said before each question; an information line is refused
// with the section's own words and the question asked again.
int32_t SelectPlace(VrennPtr PC, VrennPtr Item, bool Multiplicity, bool ShowSub, const char* Section,
                    const char* NoneKey, const std::string& Info) {
  for (;;) {
    RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
    BuildSubMenu(menu, PC, Item, Multiplicity, ShowSub);
    // With no place to offer, the menu still opens with one line that says so; its value -1 reads
    // as no choice.
    if (menu->FirstItem == nullptr) {
      AddRPGMenuItem(menu, ReplaceHash(I18N_MsgString(Section, NoneKey), VrennName(Item)), -1);
    }
    if (!Info.empty()) DialogMsg(Info);
    const int32_t r = SelectMenu(menu, &MiscProcRedraw);
    DisposeRPGMenu(menu);
    // An answer of -1 or more goes back to the caller; -2 or less is an information line and leads
    // to another round with a newly built menu.
    if (r >= -1) return r;
    DialogMsg(I18N_MsgString(Section, "You can not install to it"));
  }
}

// The player's team and the lancemates count as one side; any other team matches only itself.
bool SameSide(int32_t a, int32_t b) {
  auto side = [](int32_t t) { return t == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : t; };
  if (a == NAV_DEFPLAYERTEAM || a == NAV_LANCEMATETEAM) return side(a) == side(b);
  return a == b;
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
    // Below -1 is an information line, so the question is put again; -1 leaves without equipping;
    // 0 or more is a tree number in PC, resolved before EquipItem moves anything.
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
  // Only an item in its parent's inventory can be dropped; an installed part or an item without a
  // parent is left where it is, with no message.
  if (root == nullptr || parent == nullptr || !IsFoundAlongTrack(parent->InvCom, Item)) return;
  DelinkVrenn(parent->InvCom, Item);
  // The item takes the root's coordinates, so it lies where its carrier stands.
  SetNAtt(Item->NA, NAG_LOCATION, NAS_X, NAttValue(root->NA, NAG_LOCATION, NAS_X));
  SetNAtt(Item->NA, NAG_LOCATION, NAS_Y, NAttValue(root->NA, NAG_LOCATION, NAS_Y));
  // Off the map the place says nothing about whose it is, so the item is put on the player's team.
  if (!OnTheMap(root)) SetNAtt(Item->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  // Linked in right behind the root, which needs no list head. Dropping A and then B gives root,
  // B, A.
  Item->Next = root->Next;
  root->Next = Item;
  Report("DropFrontEnd", "You drop", Item);
}

void DropAllFrontend(GameBoardPtr, VrennPtr, VrennPtr PC, VrennPtr First) {
  for (VrennPtr it = First, next = nullptr; it != nullptr; it = next) {
    // DropFrontend overwrites Next; read afterwards, it would lead the loop into the list the root
    // stands in.
    next = it->Next;
    if (VrennIsLive(it) && !CheckAlongPath_DisallowDropping(it)) DropFrontend(PC, it);
  }
}

void DropEqpAllFrontend(GameBoardPtr, VrennPtr, VrennPtr PC, VrennPtr Master) {
  if (!VrennIsLive(PC) || !VrennIsLive(Master)) return;
  // An item that may not be dropped stays, yet what it holds is still tried, because the walk goes
  // into it either way.
  ForEachEquipped(Master, Master, [&](VrennPtr it) {
    if (!CheckAlongPath_DisallowDropping(it)) DropFrontend(PC, it);
  });
}

void ExtractFrontend(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr PC, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item)) return;
  // PC is the one being worked on here and must not be active; TruePC is the one who does the
  // work.
  if (VrennActive(PC)) {
    DialogMsg(MsgString("EXTRACT_NOTACTIVE"));
    return;
  }
  // Copied beforehand, because a wrecked item may not be there to give its name.
  const std::string name = VrennName(Item);
  const PartWork r = ExtractItem(GB, LList, TruePC, PC, Item);
  const char* key = r == PartWork::Done ? "EXTRACT_OK" : r == PartWork::Wrecked ? "EXTRACT_WRECK" : "EXTRACT_FAIL";
  DialogMsg(ReplaceHash(MsgString(key), name));
}

void InstallFrontend(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr PC, VrennPtr Item) {
  // Unlike extraction, this insists on a live TruePC.
  if (!VrennIsLive(TruePC) || !VrennIsLive(PC) || !VrennIsLive(Item)) {
    DialogMsg(I18N_MsgString("InstallFrontend", "You can not install to it"));
    return;
  }
  if (VrennActive(PC)) {
    DialogMsg(MsgString("INSTALL_NOTACTIVE"));
    return;
  }
  const std::string info =
      VrennName(Item) + " cmx:" + std::to_string(ComponentComplexity(Item)) + ". " + MsgString("BACKPACK_InstallInfo");
  const int32_t r = SelectPlace(PC, Item, true, Cheat_Install_ShowSubItem, "InstallFrontend", "cannot install", info);
  if (r < 0) return;
  const std::string name = VrennName(Item);
  const PartWork w = InstallItem(GB, LList, TruePC, LocateVrennByNumber(PC, r), Item);
  // A failure that leaves Item set has spared it; a null Item after the call means it was wrecked.
  const char* key = w == PartWork::Done ? "INSTALL_OK" : Item != nullptr ? "INSTALL_FAIL" : "INSTALL_WRECK";
  DialogMsg(ReplaceHash(MsgString(key), name));
}

void InstallAmmoFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Ammo) {
  if (!VrennIsLive(PC) || !VrennIsLive(Ammo)) return;
  const int32_t r = SelectPlace(PC, Ammo, false, Cheat_InstallAmmo_ShowSubItem, "InstallAmmoFrontend", "no weapon", "");
  // 0 is a valid answer and stands for PC itself, so only negative ones cancel.
  if (r < 0) return;
  VrennPtr gun = LocateVrennByNumber(PC, r);
  DialogMsg(ReplaceHash(I18N_MsgString("InstallAmmoFrontend", "You load"), VrennName(gun), VrennName(Ammo)));
  InstallAmmo(GB, PC, gun, Ammo);
}

VrennPtr TradeFrontend_GetDest(GameBoardPtr GB, VrennPtr PC, VrennPtr LList) {
  if (!VrennIsLive(PC)) return nullptr;
  if (GB != nullptr && !IsSafeArea(GB)) {
    if (!Cheat_Trade_NotSafeArea) {
      DialogMsg(MsgString("TRANSFER_NOTHERE"));
      return nullptr;
    }
    // The time is spent before the menu opens, so cancelling does not save it, and a hand-over of
    // many items costs it once.
    WaitAMinute(GB, PC, ReactionTime(PC));
  }
  const int32_t team = NAttValue(PC->NA, NAG_LOCATION, NAS_TEAM);
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
  int32_t n = 0;
  for (VrennPtr m = LList; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m)) continue;
    // Counted ahead of the filter: with PC first, a stranger second and a lancemate third, the
    // single line has the value 3, as RetrieveVrennSib counts from the head of LList.
    ++n;
    if (m == PC || !IsMasterVrenn(m) || !SameSide(team, NAttValue(m->NA, NAG_LOCATION, NAS_TEAM))) continue;
    AddRPGMenuItem(menu, VrennName(m), n, FormatDescString(m));
  }
  if (menu->FirstItem == nullptr) {
    AddRPGMenuItem(menu, I18N_MsgString("TradeFrontEnd", "CannotTrade"), -1);
  } else {
    AlphaKeyMenu(menu);
  }
  backpack::SetListContext(menu, LList);
  const int32_t r = SelectMenu(menu, &MiscProcRedraw);
  // Cleared while the menu still exists, so the redraw context is not left pointing at a disposed
  // one.
  backpack::SetListContext(nullptr, nullptr);
  DisposeRPGMenu(menu);
  return r >= 1 ? RetrieveVrennSib(LList, r) : nullptr;
}

void TradeFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Item, VrennPtr LList) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item)) return;
  VrennPtr dest = TradeFrontend_GetDest(GB, PC, LList);
  // HandOver reads Item's parent, so an item outside any inventory stops here.
  if (dest == nullptr || !IsInvCom(Item)) return;
  if (IsLegalSlot(dest, Item)) {
    HandOver(Item, dest);
    Say("BACKPACK_ItemTraded", Item);
  } else {
    Say("BACKPACK_NotTraded", Item);
  }
}

void TradeAllFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr First, VrennPtr LList) {
  if (!VrennIsLive(PC)) return;
  // Asked once for the whole lot; each item is then judged on its own, and a refusal does not stop
  // the rest.
  VrennPtr dest = TradeFrontend_GetDest(GB, PC, LList);
  if (dest == nullptr) return;
  for (VrennPtr it = First, next = nullptr; it != nullptr; it = next) {
    next = it->Next;
    if (VrennIsLive(it)) TradeOne(it, dest);
  }
}

void TradeEqpAllFrontend(GameBoardPtr GB, VrennPtr PC, VrennPtr Master, VrennPtr LList) {
  if (!VrennIsLive(PC) || !VrennIsLive(Master)) return;
  VrennPtr dest = TradeFrontend_GetDest(GB, PC, LList);
  if (dest == nullptr) return;
  ForEachEquipped(Master, Master, [&](VrennPtr it) { TradeOne(it, dest); });
}
