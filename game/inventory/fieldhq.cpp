/*
 * Runs the headquarters menu for one mecha or loose item, and the pickers it opens.
 * FHQ_ThisWarVrennWasSelected builds the menu anew for each question, acts on the answer and asks
 * again until the answer is negative or M or PC is no longer live. The pickers number their lines
 * by place among the live members of a list and turn the answer back with RetrieveVrennSib, so the
 * list must not change between the two steps. What the redraw procedures show is set in the
 * backpack namespace before a menu opens.
 */
#include "game/inventory/fieldhq.h"

#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/inventory/appearance.h"
#include "game/inventory/backpack.h"
#include "game/inventory/parteditor.h"
#include "game/inventory/useitem.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"

namespace {

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

int32_t TeamOf(VrennPtr v) { return NAttValue(v->NA, NAG_LOCATION, NAS_TEAM); }

bool IsPerson(VrennPtr v) { return NAttValue(v->NA, NAG_PERSONAL, NAS_CID) != 0; }

// No board means the headquarters, which counts as safe, so IsSafeArea is not asked about a null
// board.
bool SafeHere(GameBoardPtr GB) { return GB == nullptr || IsSafeArea(GB); }

// A menu of the live members of the list that pass the test, valued by
// their position among all live members, sorted, with a last line.
RPGMenu* MemberMenu(VrennPtr List, bool (*pass)(VrennPtr, VrennPtr), VrennPtr about, const std::string& last) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  int32_t n = 0;
  for (VrennPtr m = List; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m)) continue;
    // Counted before the test, so a rejected member still uses up a number: if only the third live
    // member passes, its line has the value 3, which finds it again in the whole list.
    ++n;
    if (pass(m, about)) AddRPGMenuItem(menu, VrennName(m), n, FormatDescString(m));
  }
  // Sorted before the last line is added, so the way out stays at the bottom.
  RPMSortAlpha(menu);
  AddRPGMenuItem(menu, last, -1);
  return menu;
}

}  // namespace

// The sign of a value steers the caller's loop: a negative one closes the menu. The transfer is -3
// and so ends it, as a moved item is no longer loose in the list.
RPGMenu* BuildFHQMenu(GameBoardPtr GB, VrennPtr PC, VrennPtr M) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  menu->Mode = RPMNOCLEANUP;
  const bool safe = SafeHere(GB);
  const bool mecha = M->G == VG_MECHA;
  if (IsMasterVrenn(M)) {
    // On the map a master's backpack opens even where it is not safe; the transfer, the repairs
    // and the part editor need a safe place.
    if (safe || OnTheMap(M)) AddRPGMenuItem(menu, MsgString("FHQ_GoBackpack"), 1);
  } else if (safe) {
    AddRPGMenuItem(menu, MsgString("FHQ_Transfer"), -3);
  }
  if (safe) AddRepairOptions(menu, PC, M);
  if (mecha) {
    AddRPGMenuItem(menu, MsgString("FHQ_SelectMecha"), 2);
    AddRPGMenuItem(menu, MsgString("FHQ_Rename"), 6);
  }
  if (safe) AddRPGMenuItem(menu, MsgString("FHQ_PartEditor"), 4);
  if (mecha && Graphical()) AddRPGMenuItem(menu, MsgString("FHQ_EditColor"), 5);
  AddRPGMenuItem(menu, MsgString("FHQ_ReturnToMain"), -1);
  if (Cheat_FieldHQ_AddMenuKey) AlphaKeyMenu(menu);
  return menu;
}

void FHQ_ThisWarVrennWasSelected(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr M) {
  if (!VrennIsLive(PC) || !VrennIsLive(M)) return;
  int32_t n = 0;
  do {
    DisplayVrennInfo(M, GB);
    RPGMenu* menu = BuildFHQMenu(GB, PC, M);
    // The actions below write to the same redraw context, so it is set again before every
    // question.
    backpack::InfoGB = GB;
    backpack::InfoVrenn = M;
    n = SelectMenu(menu, &FHQRedraw);
    DisposeRPGMenu(menu);
    // Repair choices come back in the same number as the menu's own codes: 103 is passed on as
    // RepairSkillIndex(3).
    if (n >= 101 && n <= 106) {
      DoFieldRepair(GB, PC, M, RepairSkillIndex(n - 100));
    } else {
      switch (n) {
        case 1: RealBackpack(GB, LList, PC, M, false); break;
        case 2: FHQ_SelectPilotForMecha(GB, M); break;
        case 4: MechaPartEditor(GB, LList, PC, M); break;
        case 5: SelectColors(M, &FHQRedraw); break;
        case 6: Rename_Mecha(GB, M); break;
        case -3: FHQ_Transfer(LList, PC, M); break;
        default: break;
      }
    }
  } while (n >= 0 && VrennIsLive(M) && VrennIsLive(PC));
  if (Graphical()) CleanSpriteList();
  if (GB != nullptr) GFCombatDisplay(GB);
}

void FHQ_Transfer(VrennPtr& LList, VrennPtr PC, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item)) return;
  DisplayVrennInfo(Item);
  const int32_t team = TeamOf(PC);
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  int32_t n = 0;
  for (VrennPtr m = LList; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m)) continue;
    ++n;
    const int32_t t = TeamOf(m);
    if (IsMasterVrenn(m) && (t == team || t == NAV_LANCEMATETEAM) && IsLegalSlot(m, Item)) {
      AddRPGMenuItem(menu, VrennName(m), n, FormatDescString(m));
    }
  }
  RPMSortAlpha(menu);
  AddRPGMenuItem(menu, MsgString("FHQ_ReturnToMain"), -1);
  DialogMsg(MsgString("FHQ_SelectDestination"));
  backpack::InfoVrenn = Item;
  const int32_t r = SelectMenu(menu, &FHQRedraw);
  DisposeRPGMenu(menu);
  VrennPtr dest = r >= 1 ? RetrieveVrennSib(LList, r) : nullptr;
  // The exit gives -1 and so no destination. An Item that is not linked in LList is turned away
  // too, since that is the list it is unlinked from below.
  if (dest == nullptr || !IsFoundAlongTrack(LList, Item)) {
    DialogMsg(MsgString("Cancelled"));
    return;
  }
  // The same Next link chains the list and an inventory, so Item leaves the one before it enters
  // the other.
  DelinkVrenn(LList, Item);
  InsertInvCom(dest, Item);
  DialogMsg(MsgString("FHQ_ItemMoved"));
}

void FHQ_AssociatePilotMek(VrennPtr PC, VrennPtr M, VrennPtr LList) {
  AssociatePilotMek(LList, PC, M);
  DialogMsg(ReplaceHash(MsgString("FHQ_AssociatePM"), VrennName(PC)));
}

void FHQ_SelectPilotForMecha(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  RPGMenu* menu = MemberMenu(
      GB->Meks,
      [](VrennPtr m, VrennPtr) {
        if (m->G != VG_CHARACTER) return false;
        const int32_t t = TeamOf(m);
        // On the player's own team being a character is enough; a lancemate also needs a nonzero
        // NAS_CID.
        return t == NAV_DEFPLAYERTEAM || (t == NAV_LANCEMATETEAM && IsPerson(m));
      },
      Mek, MsgString("EXIT"));
  backpack::SetListContext(menu, GB->Meks);
  backpack::InfoVrenn = Mek;
  backpack::InfoGB = GB;
  const int32_t r = SelectMenu(menu, &PlainRedraw);
  // The context keeps a bare pointer to the menu, so it is cleared before the menu is disposed; a
  // later redraw would otherwise read a dead one.
  backpack::SetListContext(nullptr, nullptr);
  DisposeRPGMenu(menu);
  VrennPtr pilot = r >= 1 ? RetrieveVrennSib(GB->Meks, r) : nullptr;
  if (pilot != nullptr) FHQ_AssociatePilotMek(pilot, Mek, GB->Meks);
}

void FHQ_SelectMechaForPilot(GameBoardPtr GB, VrennPtr NPC) {
  if (!VrennIsLive(NPC)) return;
  backpack::InfoVrenn = nullptr;
  if (!IsPerson(NPC)) {
    DialogMsg(ReplaceHash(MsgString("FHQ_SMFP_NoPets"), VrennName(NPC)));
    return;
  }
  if (GB == nullptr) return;
  RPGMenu* menu = MemberMenu(
      GB->Meks, [](VrennPtr m, VrennPtr) { return m->G == VG_MECHA && TeamOf(m) == NAV_DEFPLAYERTEAM; }, NPC,
      MsgString("EXIT"));
  backpack::InfoVrenn = NPC;
  backpack::InfoGB = GB;
  const int32_t r = SelectMenu(menu, &PlainRedraw);
  DisposeRPGMenu(menu);
  VrennPtr mek = r >= 1 ? RetrieveVrennSib(GB->Meks, r) : nullptr;
  if (mek != nullptr) FHQ_AssociatePilotMek(NPC, mek, GB->Meks);
}

std::string RenameFault(const std::string& Name) {
  // Read as unsigned: bytes from 128 up, as in UTF-8 letters, would be negative in a signed char
  // and be taken for control characters. Angle brackets are refused because the name is stored
  // between a pair of them.
  for (unsigned char c : Name) {
    if (c < 32 || c == 127) return I18N_MsgString("Rename_Mecha", "Control");
    if (c == '<' || c == '>') return I18N_MsgString("Rename_Mecha", "Angle");
  }
  return std::string();
}

void Rename_Mecha(GameBoardPtr GB, VrennPtr V) {
  if (!VrennIsLive(V)) return;
  const std::string current = VrennName(V);
  backpack::InfoVrenn = V;
  backpack::InfoGB = GB;
  std::string answer = GetStringFromUser(ReplaceHash(MsgString("FHQ_Rename_Prompt"), current), &FHQRedraw, current);
  if (!Graphical() && GB != nullptr) GFCombatDisplay(GB);
  if (answer.empty()) return;
  const std::string fault = RenameFault(answer);
  if (!fault.empty()) {
    DialogMsg(fault);
    return;
  }
  // "Name <" and ">" around it must fit an attribute line.
  answer = CutShortString(answer, SHORT_STRING_MAX - 7);
  // Without the backup a lone "." is a name like any other.
  if (!Cheat_RenameBackup) {
    SetSAtt(V->SA, "name <" + answer + ">");
    return;
  }
  // NameDef is empty when no backup is held, "." when the vrenn had no Name of its own, and
  // otherwise the old name. Renamed from Rex to Ace and then to Bolt, it keeps Rex, since only an
  // empty NameDef is filled.
  const std::string backup = SAttValue(V->SA, "NameDef");
  if (answer == ".") {
    if (backup.empty()) return;
    if (backup == ".") {
      SetSAtt(V->SA, "Name <>");
    } else {
      SetSAtt(V->SA, "Name <" + backup + ">");
    }
    // Emptied so that the next renaming takes a fresh backup.
    SetSAtt(V->SA, "NameDef <>");
    return;
  }
  if (backup.empty()) {
    const std::string old = SAttValue(V->SA, "Name");
    SetSAtt(V->SA, "NameDef <" + (old.empty() ? std::string(".") : old) + ">");
  }
  SetSAtt(V->SA, "Name <" + answer + ">");
}

void InitFieldHQMenu() {
  PlayerCommands().RenameMecha = &Rename_Mecha;
}

void DoneFieldHQMenu() { PlayerCommands().RenameMecha = nullptr; }
