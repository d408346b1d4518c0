/*
 * Runs an inventory screen of two menus, carried items and equipped ones, with an action menu for
 * the item picked. RealBackpack builds both and alternates between their loops until one is
 * cancelled, ForceQuit is set or the vrenn is gone. A pass opens one menu, hands the pick to
 * ThisItemWasSelected or a bulk action, then rebuilds both menus, because their values are numbers
 * in a tree the action may have altered. The redraw procedures take no arguments, so what they
 * show must be put in the shared variables before a menu opens.
 */
#include "game/inventory/backpack.h"

#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/inventory/itemops.h"
#include "game/inventory/menuvrenn.h"
#include "game/inventory/parteditor.h"
#include "game/inventory/useitem.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/damage_desc.h"
#include "rules/items.h"

namespace backpack {
bool ForceQuit = false;
RPGMenu* InvRPM = nullptr;
RPGMenu* EqpRPM = nullptr;
SmartPointer<Vrenn> InfoVrenn;
SmartPointer<GameBoard> InfoGB;
RedrawProcedureType MPB_Redraw = nullptr;
SmartPointer<Vrenn> MPB_Vrenn;
RPGMenu* MPR_InvMenu = nullptr;
SmartPointer<Vrenn> MPR_InvMenuLGBN;
SmartPointer<Vrenn> MPR_InvMenuRGS;

// Ties a menu to a list of siblings, so that ShownVrenn reads the highlighted value as a place in
// that list. A nil menu passes even with the cheat off, so a context can still be cleared after
// the cheat is switched off.
void SetListContext(RPGMenu* Menu, VrennPtr List) {
  if (Menu != nullptr && !Cheat_DisplayVrennInfo) return;
  MPR_InvMenu = Menu;
  MPR_InvMenuLGBN = nullptr;
  MPR_InvMenuRGS = List;
}

// The same for a tree: the highlighted value is a number within Master. Each of the two setters
// clears the other's pointer, because ShownVrenn tests the master first and a stale one would win
// over the list.
void SetTreeContext(RPGMenu* Menu, VrennPtr Master) {
  if (Menu != nullptr && !Cheat_DisplayVrennInfo) return;
  MPR_InvMenu = Menu;
  MPR_InvMenuLGBN = Master;
  MPR_InvMenuRGS = nullptr;
}

// Prefers the vrenn of the highlighted line and falls back on InfoVrenn when there is no menu
// context, the line has a negative value (TransferAll is -4) or the lookup finds nothing live.
VrennPtr ShownVrenn() {
  if (MPR_InvMenu != nullptr) {
    RPGMenuItem* line = RPMFindByPosition(MPR_InvMenu, MPR_InvMenu->SelectItem);
    VrennPtr v = nullptr;
    if (line != nullptr && line->Value >= 0) {
      if (VrennPtr master = MPR_InvMenuLGBN) {
        v = LocateVrennByNumber(master, line->Value);
      } else if (VrennPtr list = MPR_InvMenuRGS) {
        v = RetrieveVrennSib(list, line->Value);
      }
    }
    if (VrennIsLive(v)) return v;
  }
  VrennPtr v = InfoVrenn;
  return VrennIsLive(v) ? v : nullptr;
}
}  // namespace backpack

namespace {

using namespace backpack;

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

void Board() {
  GameBoardPtr gb = InfoGB;
  if (gb != nullptr) QuickCombatDisplay(gb);
}

void Panel() {
  VrennPtr v = ShownVrenn();
  if (v != nullptr) DisplayVrennInfo(v, static_cast<GameBoardPtr>(InfoGB));
}

// Where a menu loop stood when it was last left (the KEEPPOSITION switches).
struct Position {
  bool Known = false;
  int16_t Top = 1;
  int16_t Select = 1;
  void Restore(RPGMenu* menu) const {
    // Until a position has been remembered, the menu keeps the one it was created with.
    if (!Known || menu == nullptr) return;
    menu->TopItem = Top;
    menu->SelectItem = Select;
  }
  void Remember(const RPGMenu* menu) {
    Known = true;
    Top = menu->TopItem;
    Select = menu->SelectItem;
  }
};
Position InvPos, EqpPos;

void Directions() { GameMsg(MsgString("BACKPACK_Directions"), ZONE_MENU, MenuItem); }

void NewScreenMenu(RPGMenu*& menu, ZoneId zone) {
  // The caller's variable is replaced, so a copy of the old menu pointer is dangling after this
  // call.
  if (menu != nullptr) DisposeRPGMenu(menu);
  menu = CreateRPGMenu(MenuItem, MenuSelect, zone);
  menu->Mode = RPMNOCLEANUP;
  AttachMenuDesc(menu, ZONE_MENU2);
}

// TransferAll and DropAll at the top of a menu of more than one line.
void AllLines(RPGMenu* menu) {
  if (menu->NumItem <= 1) return;
  // Each line is put on top of the last, so TransferAll ends up above DropAll.
  AddRPGMenuItem_Top(menu, I18N_MsgString("ThisItemWasSelected", "DropAll"), -3);
  AddRPGMenuItem_Top(menu, I18N_MsgString("ThisItemWasSelected", "TransferAll"), -4);
}

std::string MassText(VrennPtr PC, int64_t mass) {
  // The 64-bit mass is held to the 32-bit range before the cast, so a huge sum shows as the limit
  // and does not wrap round.
  return MakeMassString(static_cast<int32_t>(mass < INT32_MIN ? INT32_MIN : mass > INT32_MAX ? INT32_MAX : mass),
                        PC->Scale);
}

void MassMeter(RPGMenu* menu, VrennPtr PC) {
  const int64_t I = IntrinsicMass(PC);
  const int64_t E = EquipmentMass(PC);
  const int64_t C = VrennEncumberance(PC);
  // A worked case: with C = 10 and a character's weight-lifting skill of 3, L = 19 + 3 = 22.
  // Equipment of 22 is within the limit, 23 to 32 gets the first warning, and from 33 on, above C
  // + L, the stronger one.
  int64_t L = 2 * C - 1;
  if (PC->G == VG_CHARACTER) L += NAttValue(PC->NA, NAG_SKILL, NAS_WEIGHTLIFTING);
  std::string limit = ReplaceHash(I18N_MsgString("CreateEqpMenu", "MassMeter_Limit"), MassText(PC, L));
  if (C + L < E) {
    limit += I18N_MsgString("CreateEqpMenu", "MassMeter_LimitOver2");
  } else if (L < E) {
    limit += I18N_MsgString("CreateEqpMenu", "MassMeter_LimitOver");
  }
  const std::string mass =
      ReplaceHash(I18N_MsgString("CreateEqpMenu", "MassMeter"), MassText(PC, I), MassText(PC, E));
  // The leading NUL makes SubItemLine treat the line as one without actions. Its value 0 matches
  // no action in RunScreenMenu, so choosing it only shows the menu again.
  AddRPGMenuItem_Top(menu, std::string(1, '\0') + mass, 0);
  AddRPGMenuItem_Top(menu, std::string(1, '\0') + limit, 0);
}

// A sub-item line (indented under its item): its action menu only shows.
bool SubItemLine(RPGMenu* menu) {
  RPGMenuItem* line = RPMFindByPosition(menu, menu->SelectItem);
  return line != nullptr && !line->Msg.empty() && (line->Msg[0] == ' ' || line->Msg[0] == '\0');
}

VrennPtr Live(VrennPtr v) { return VrennIsLive(v) ? v : nullptr; }

bool SAttAbove0(VrennPtr v, const char* key) { return SAttValueToInt(v->SA, key) > 0; }

void ToggleTag(VrennPtr Item, const char* tag, bool on) {
  SetSAtt(Item->SA, std::string(tag) + (on ? " <true>" : " <>"));
}

}  // namespace

namespace {

// The screen behind one of its menus: the other menu drawn inactive.
void ScreenBehind(RPGMenu* other) {
  Board();
  DrawBPBorder();
  Panel();
  if (other != nullptr) {
    DisplayMenu(other, nullptr);
    GameMsg(MsgString("BACKPACK_Directions"), ZONE_MENU, MenuItem);
  }
}

}  // namespace

// Serves the inventory menu and an item's action menu, so the equipment menu is the one drawn
// behind them.
void MiscProcRedraw() { ScreenBehind(EqpRPM); }

void EqpRedraw() { ScreenBehind(InvRPM); }

void PlainRedraw() {
  Board();
  Panel();
}

void RobotPartRedraw() {
  Board();
  DrawBPBorder();
  Panel();
  GameMsg(MsgString("SELECT_ROBOT_PARTS"), ZONE_EQPMENU, MenuItem);
}

void MPERedraw() {
  Board();
  DrawBPBorder();
  VrennPtr mek = Live(InfoVrenn);
  if (mek != nullptr) GameMsg(FullVrennName(mek) + " " + MechaDescription(mek), ZONE_EQPMENU, InfoGreen);
  Panel();
}

void PartBrowserRedraw() {
  // The underlying screen goes first, so that the panel of the shown part is drawn over it.
  if (MPB_Redraw != nullptr) MPB_Redraw();
  VrennPtr v = PartBrowserShown();
  if (v != nullptr) DisplayVrennInfo(v, PartBrowserDebugMode());
}

void FHQRedraw() {
  Board();
  Panel();
}

void CreateInvMenu(VrennPtr PC) {
  NewScreenMenu(InvRPM, ZONE_INVMENU);
  BuildInventoryMenu(InvRPM, PC, Cheat_InvMenu_ShowSubItem);
  if (!Cheat_InvMenu_NoSort) {
    if (Cheat_InvMenu_ShowSubItem) {
      // A plain sort would part the indented sub-item lines from the item they belong to.
      RPMSortAlpha_WithSubItem(InvRPM);
    } else {
      RPMSortAlpha(InvRPM);
    }
  }
  if (InvRPM->FirstItem == nullptr) {
    // The value -1 is also the cancel value, so choosing this line closes the whole screen.
    AddRPGMenuItem(InvRPM, I18N_MsgString("CreateInvMenu", "no inventory items"), -1);
  } else {
    AlphaKeyMenu(InvRPM);
  }
  // The value -2 ends the loop in ScreenLoop without counting as cancelled, which makes
  // RealBackpack switch to the other menu.
  AddRPGMenuKey(InvRPM, '/', -2);
  if (Cheat_MenuOrder_Edit) AddRPGMenuKey(InvRPM, KeyMap[KMC_EDITMENUORDER].KCode, -128);
  // Added after sorting and key assignment, so the two bulk lines stay on top and are not sorted
  // among the items.
  AllLines(InvRPM);
}

void CreateEqpMenu(VrennPtr PC) {
  NewScreenMenu(EqpRPM, ZONE_EQPMENU);
  BuildEquipmentMenu(EqpRPM, PC);
  if (EqpRPM->FirstItem == nullptr) {
    AddRPGMenuItem(EqpRPM, std::string(1, '\0') + I18N_MsgString("CreateEqpMenu", "no equipped items"), -1);
  }
  AddRPGMenuKey(EqpRPM, '/', -2);
  if (Cheat_EqpMenu_AddMenuKey) AlphaKeyMenu(EqpRPM);
  AllLines(EqpRPM);
  // The meter must come after AllLines: its two lines would otherwise count as items, and a single
  // equipped item would already bring up TransferAll and DropAll.
  if (Cheat_EqpMenu_ShowMassMeter && VrennIsLive(PC)) MassMeter(EqpRPM, PC);
}

void UpdateBackpack(VrennPtr PC) {
  CreateInvMenu(PC);
  CreateEqpMenu(PC);
  // The graphical program draws the menus through its redraw procedures; the text program has to
  // draw them here after each rebuild.
  if (!Graphical()) {
    DisplayMenu(InvRPM, nullptr);
    DisplayMenu(EqpRPM, nullptr);
  }
}

namespace {

// One pass of either loop of the screen; the value chosen.
int32_t RunScreenMenu(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M, bool Inventory) {
  // A reference to the global, because UpdateBackpack below disposes the menu and puts a new one
  // in its place.
  RPGMenu*& menu = Inventory ? InvRPM : EqpRPM;
  Position& pos = Inventory ? InvPos : EqpPos;
  const bool keep = Inventory ? Cheat_InvMenu_KeepPosition : Cheat_EqpMenu_KeepPosition;
  InfoVrenn = M;
  InfoGB = GB;
  SetTreeContext(menu, M);
  if (keep) pos.Restore(menu);
  const int32_t n = SelectMenu(menu, Inventory ? &MiscProcRedraw : &EqpRedraw);
  // Cleared before any action runs: the rebuild frees this menu, and ShownVrenn would otherwise
  // still read it through MPR_InvMenu.
  SetTreeContext(nullptr, nullptr);
  // Remember and SubItemLine both go by the highlighted line, so it is first set to the line whose
  // value was chosen.
  if (!Inventory && n > 0) SetItemByValue(menu, n);
  pos.Remember(menu);
  if (n > 0) {
    VrennPtr item = LocateVrennByNumber(M, n);
    ThisItemWasSelected(GB, LList, PC, M, item, SubItemLine(menu));
    UpdateBackpack(M);
    DisplayVrennInfo(M, GB);
  } else if (n == -3) {
    if (Inventory) {
      DropAllFrontend(GB, LList, M, M->InvCom);
    } else {
      DropEqpAllFrontend(GB, LList, M, M);
    }
    UpdateBackpack(M);
    DisplayVrennInfo(M, GB);
  } else if (n == -4) {
    if (Inventory) {
      TradeAllFrontend(GB, M, M->InvCom, LList);
    } else {
      TradeEqpAllFrontend(GB, M, M, LList);
    }
    UpdateBackpack(M);
  } else if (n == -128 && Inventory) {
    RPGMenuItem* line = RPMFindByPosition(menu, menu->SelectItem);
    // Only lines with a positive value stand for an item; the bulk lines and the empty notice are
    // left out of reordering.
    if (line != nullptr && line->Value > 0) SwapMenu(ZONE_INVMENU, LocateVrennByNumber(M, line->Value));
    UpdateBackpack(M);
    DisplayVrennInfo(M, GB);
  }
  return n;
}

// Repeats passes until a value ends the loop. True closes the screen, after a cancel or when M is
// gone; false, as after '/', asks for the other menu. A ForceQuit can also end in false, so
// RealBackpack tests that flag itself.
bool ScreenLoop(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M, bool Inventory) {
  if (!VrennIsLive(M)) return true;
  int32_t n = 0;
  do {
    n = RunScreenMenu(GB, LList, PC, M, Inventory);
    // The action may have destroyed M, so this is tested before another pass looks anything up in
    // it.
    if (!VrennIsLive(M)) return true;
  } while (!ForceQuit && (n >= 0 || n == -3 || n == -4 || n == -128));
  // Fetched only now, because the passes above have replaced the menu.
  RPGMenu* menu = Inventory ? InvRPM : EqpRPM;
  if (!Graphical() && menu != nullptr) DisplayMenu(menu, nullptr);
  return n == -1;
}

}  // namespace

bool DoInvMenu(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M) { return ScreenLoop(GB, LList, PC, M, true); }

bool DoEqpMenu(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M) { return ScreenLoop(GB, LList, PC, M, false); }

void RealBackpack(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M, bool StartWithInv) {
  if (!VrennIsLive(M)) return;
  DrawBPBorder();
  ForceQuit = false;
  // A previous run disposed its menus on leaving, so the pointers are cleared here to keep
  // NewScreenMenu from disposing them a second time.
  InvRPM = nullptr;
  EqpRPM = nullptr;
  UpdateBackpack(M);
  bool inventory = StartWithInv;
  for (;;) {
    if (!Graphical()) Directions();
    const bool cancelled = inventory ? DoInvMenu(GB, LList, PC, M) : DoEqpMenu(GB, LList, PC, M);
    if (cancelled || ForceQuit || !VrennIsLive(M)) break;
    inventory = !inventory;
  }
  if (InvRPM != nullptr) DisposeRPGMenu(InvRPM);
  if (EqpRPM != nullptr) DisposeRPGMenu(EqpRPM);
  // Keeps the panel from showing this vrenn once the screen is closed.
  InfoVrenn = nullptr;
}

void BackpackMenu(GameBoardPtr GB, VrennPtr PC, bool StartWithInv) {
  if (GB == nullptr) return;
  RealBackpack(GB, GB->Meks, PC, PC, StartWithInv);
  GFCombatDisplay(GB);
}

void LancemateBackpack(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  if (GB == nullptr) {
    // Without a board there is no Meks list. An empty one takes its place, and while it stays
    // empty BuildItemActionMenu offers no trade entry.
    VrennPtr none = nullptr;
    RealBackpack(GB, none, PC, NPC, true);
    return;
  }
  RealBackpack(GB, GB->Meks, PC, NPC, true);
}

// The values given here are the codes ThisItemWasSelected switches on, so both must change
// together. The sign matters too: after a negative code the menu closes, after zero or a positive
// one it is shown again. Lines with value 0 are mere notices of why an action is not offered.
RPGMenu* BuildItemActionMenu(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr PC, VrennPtr Item,
                             bool ShowOnly) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
  const std::string name = VrennName(Item);
  auto msg = [&](const char* key) { return ReplaceHash(MsgString(key), name); };
  auto i18n = [&](const char* section, const char* key) { return ReplaceHash(I18N_MsgString(section, key), name); };
  if (!ShowOnly) {
    const bool inv = IsInvCom(Item);
    const bool root = Item->Parent == nullptr;
    VrennPtr master = FindMaster(Item);
    const bool in_mecha = master != nullptr && master->G == VG_MECHA;
    const bool actor = VrennIsLive(TruePC);
    if (Item->G == VG_USABLE) AddRPGMenuItem(menu, msg("BACKPACK_UseItem"), -9);
    if (Item->G == VG_CONSUMABLE) AddRPGMenuItem(menu, msg("BACKPACK_EatItem"), -10);
    if (!SAttValue(Item->SA, "USE").empty()) AddRPGMenuItem(menu, msg("BACKPACK_UseItemScript"), -11);
    if (Item->G == VG_AMMO) AddRPGMenuItem(menu, MsgString("BACKPACK_LoadAmmo"), -5);
    // An inventory item directly under PC is carried and can be equipped. One with another parent,
    // such as a part of PC that holds it, counts as equipped and gets Unequip instead.
    if (inv && Item->Parent == PC) {
      AddRPGMenuItem(menu, i18n("ThisItemWasSelected", "Equip"), -2);
      if (in_mecha && actor) {
        AddRPGMenuItem(menu, i18n("BACKPACK", "Install"), -8);
        if (SAttAbove0(Item, SATT_TRANSFORMABLE)) AddRPGMenuItem(menu, i18n("BACKPACK", "Transformation"), -13);
      }
    }
    if (inv && Item->Parent != PC) AddRPGMenuItem(menu, i18n("ThisItemWasSelected", "Unequip"), -3);
    // Trading needs somebody in the list and a safe area; the area is not tested without a board
    // or with the cheat on.
    if (inv && LList != nullptr && (GB == nullptr || Cheat_Trade_NotSafeArea || IsSafeArea(GB))) {
      if (!CheckAlongPath_DisallowTransfering(Item)) {
        AddRPGMenuItem(menu, MsgString("BACKPACK_TradeItem"), -6);
      } else {
        AddRPGMenuItem(menu, I18N_MsgString("ThisItemWasSelected", "YouCannotTransferIt"), 0);
      }
    }
    if (inv) {
      if (!CheckAlongPath_DisallowDropping(Item)) {
        AddRPGMenuItem(menu, MsgString("BACKPACK_DropItem"), -4);
      } else {
        AddRPGMenuItem(menu, I18N_MsgString("ThisItemWasSelected", "YouCannotDropIt"), 0);
      }
    }
    // What is not an inventory item is built into its parent, so it is taken out by extraction and
    // not by unequipping.
    if (!inv && in_mecha && actor && CanBeExtracted(Item)) AddRPGMenuItem(menu, i18n("BACKPACK", "Remove"), -7);
    if (root && actor) {
      // An item here has no parent, so this does not repeat the Transformation entry above, which
      // is for items carried by PC.
      if (SAttAbove0(Item, SATT_TRANSFORMABLE)) AddRPGMenuItem(menu, i18n("BACKPACK", "Transformation"), -13);
      if (SAttAbove0(Item, SATT_SEPARABLE)) AddRPGMenuItem(menu, i18n("BACKPACK", "PurgeParts"), -14);
    }
    AddRepairOptions(menu, TruePC, Item);
    if (Item->G == VG_WEAPON || (Item->G == VG_AMMO && Item->S == GS_GRENADE)) {
      // The entry offers the opposite of the present state, as do the three tag entries below.
      // Among the tag codes, the even ones (6, 8, 10) set a tag and the odd ones (7, 9, 11) clear
      // it.
      const bool on = NAttValue(Item->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH) != 0;
      AddRPGMenuItem(menu, MsgString(on ? "BACKPACK_DisengageSafety" : "BACKPACK_EngageSafety"), -12);
    }
    AddRPGMenuItem(menu, MsgString("BACKPACK_UseSkillOnItem"), 1);
    if (DisallowSelling(Item)) {
      AddRPGMenuItem(menu, I18N_MsgString("ThisItemWasSelected", "AllowSelling"), 7);
    } else {
      AddRPGMenuItem(menu, I18N_MsgString("ThisItemWasSelected", "DisallowSelling"), 6);
    }
    if (DisallowDropping(Item)) {
      AddRPGMenuItem(menu, I18N_MsgString("ThisItemWasSelected", "AllowDropping"), 9);
    } else {
      AddRPGMenuItem(menu, I18N_MsgString("ThisItemWasSelected", "DisallowDropping"), 8);
    }
    if (DisallowTransfering(Item)) {
      AddRPGMenuItem(menu, I18N_MsgString("ThisItemWasSelected", "AllowTransfering"), 11);
    } else {
      AddRPGMenuItem(menu, I18N_MsgString("ThisItemWasSelected", "DisallowTransfering"), 10);
    }
  }
  // With ShowOnly this is the only line, so the player can look at the item but not act on it.
  AddRPGMenuItem(menu, MsgString("BACKPACK_ExitTIWS"), -1);
  if (Cheat_ThisItemWasSelected_AddMenuKey) AlphaKeyMenu(menu);
  return menu;
}

// Shows the item with its action menu, runs the choice and returns the last code, or -1 at once
// when the item or PC is not live. The menu is built anew each round because an action can change
// which entries apply, for example after a tag is toggled, so the highlighted and top lines are
// carried over by hand.
int16_t ThisItemWasSelected(GameBoardPtr GB, VrennPtr& LList, VrennPtr TruePC, VrennPtr PC, VrennPtr Item,
                            bool ShowOnly) {
  if (!VrennIsLive(Item) || !VrennIsLive(PC)) return -1;
  int16_t select = 1;
  int16_t top = 1;
  int32_t code = 0;
  do {
    DisplayVrennInfo(Item, GB);
    RPGMenu* menu = BuildItemActionMenu(GB, LList, TruePC, PC, Item, ShowOnly);
    menu->SelectItem = select;
    menu->TopItem = top;
    // MiscProcRedraw finds the item for its panel through InfoVrenn; RunScreenMenu points it back
    // at the owner on its next pass.
    InfoVrenn = Item;
    InfoGB = GB;
    code = SelectMenu(menu, &MiscProcRedraw);
    select = menu->SelectItem;
    top = menu->TopItem;
    // The menu is finished with before the action starts, since the action may open menus of its
    // own or destroy the item.
    DisposeRPGMenu(menu);
    switch (code) {
      case -9: StartContinuousUseItem(GB, TruePC, Item); break;
      case -10: EatItem(GB, PC, Item); break;
      case -11: UseScriptItem(GB, TruePC, Item, "USE"); break;
      case -5: InstallAmmoFrontend(GB, PC, Item); break;
      case -2: EquipItemFrontend(GB, PC, Item); break;
      case -8: InstallFrontend(GB, LList, TruePC, PC, Item); break;
      case -13: UserTransformation(GB, Item, true); break;
      case -3: UnequipFrontend(GB, PC, Item); break;
      case -6: TradeFrontend(GB, PC, Item, LList); break;
      case -4: DropFrontend(PC, Item); break;
      case -7: ExtractFrontend(GB, LList, TruePC, PC, Item); break;
      case -14: UserPurgeParts(GB, Item); break;
      case -12: {
        const int32_t old = NAttValue(Item->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH);
        // Swaps 0 and 1, which relies on the attribute holding no other value.
        SetNAtt(Item->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1 - old);
        break;
      }
      case 1: UseSkillOnItem(GB, LList, TruePC, Item); break;
      case 6: ToggleTag(Item, TAG_DISALLOWSELLING, true); break;
      case 7: ToggleTag(Item, TAG_DISALLOWSELLING, false); break;
      case 8: ToggleTag(Item, TAG_DISALLOWDROPPING, true); break;
      case 9: ToggleTag(Item, TAG_DISALLOWDROPPING, false); break;
      case 10: ToggleTag(Item, TAG_DISALLOWTRANSFERING, true); break;
      case 11: ToggleTag(Item, TAG_DISALLOWTRANSFERING, false); break;
      default:
        // The repair codes carry the option number above 100: code 103 passes 3 to
        // RepairSkillIndex.
        if (code >= 101 && code <= 106) DoFieldRepair(GB, TruePC, Item, RepairSkillIndex(code - 100));
        break;
    }
    // Whatever the action did to the item (wrecked, eaten up, handed on),
    // the menu is not shown for a vrenn that is gone.
  } while (code >= 0 && !ForceQuit && VrennIsLive(Item) && VrennIsLive(PC));
  return static_cast<int16_t>(code);
}

namespace {

// The command table passes a single vrenn, which BackpackMenu uses both as the one acting and as
// the owner of the items.
void PCBackpack(GameBoardPtr GB, VrennPtr Mek, bool Inventory) { BackpackMenu(GB, Mek, Inventory); }
void PCPartBrowser(VrennPtr Mek) { MechaPartBrowser(Mek, false); }
void AdventureBrowser(VrennPtr Root) { MechaPartBrowser(Root, true); }

}  // namespace

// Start-up: brings the shared state to nil, forgets the remembered menu positions, registers the
// smart pointers by address and fills the command table, through which other code can open these
// screens without calling them by name.
void InitBackpack() {
  ForceQuit = false;
  InvRPM = nullptr;
  EqpRPM = nullptr;
  InfoVrenn = nullptr;
  InfoGB = nullptr;
  MPB_Vrenn = nullptr;
  MPB_Redraw = nullptr;
  MPR_InvMenu = nullptr;
  MPR_InvMenuLGBN = nullptr;
  MPR_InvMenuRGS = nullptr;
  InvPos = Position{};
  EqpPos = Position{};
  Attach_SmartPointer("InfoVrenn: VrennPtr", &InfoVrenn);
  Attach_SmartPointer("InfoGB: GameBoardPtr", &InfoGB);
  Attach_SmartPointer("MPB_Vrenn: VrennPtr", &MPB_Vrenn);
  Attach_SmartPointer("MPR_InvMenuLGBN: VrennPtr", &MPR_InvMenuLGBN);
  Attach_SmartPointer("MPR_InvMenuRGS: VrennPtr", &MPR_InvMenuRGS);
  PlayerCommands().Backpack = &PCBackpack;
  PlayerCommands().PartBrowser = &PCPartBrowser;
  PlayerCommands().AdventureBrowser = &AdventureBrowser;
}

// Shut-down takes the entries out of the command table and lets go of the vrenns and the board.
// The two screen menus are not disposed here, because RealBackpack does that whenever it ends.
void DoneBackpack() {
  PlayerCommands().Backpack = nullptr;
  PlayerCommands().PartBrowser = nullptr;
  PlayerCommands().AdventureBrowser = nullptr;
  InfoVrenn = nullptr;
  InfoGB = nullptr;
  MPB_Vrenn = nullptr;
  MPR_InvMenuLGBN = nullptr;
  MPR_InvMenuRGS = nullptr;
  MPR_InvMenu = nullptr;
}
