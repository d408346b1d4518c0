/*
 * Runs the unit's headquarters, from choosing or creating a unit file to the main menu and the
 * screens that examine mecha and pilots. A campaign carries the unit as its Source, and HQMain
 * takes over that campaign and disposes it at the end. Menu values are positions among live
 * siblings, so menus are rebuilt whenever the lists may have changed. Pilots and mecha are tied
 * only by the name in the mecha's "pilot" attribute. The shared InfoVrenn and InfoMekMenu tell the
 * redraw routine what to show and are set only around a menu.
 */
#include "game/hq/zorvahq.h"

#include <cstdio>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/texutil.h"
#include "core/base/textlines.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennsave.h"
#include "core/model/vrennutil.h"
#include "game/askuser.h"
#include "game/chargen/randchar.h"
#include "game/hq/hqcombat.h"
#include "game/hq/hqtrade.h"
#include "game/inventory/appearance.h"
#include "game/inventory/backpack.h"
#include "game/inventory/fieldhq.h"
#include "game/inventory/menuvrenn.h"
#include "game/inventory/parteditor.h"
#include "game/player/training.h"
#include "platform/files.h"

namespace hq {
SmartPointer<Vrenn> InfoVrenn;
// When null, InfoVrenn itself is shown. Otherwise InfoVrenn is the head of a list and the
// highlighted row of this menu picks the one to show.
RPGMenu* InfoMekMenu = nullptr;
}  // namespace hq

namespace {

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

std::string Msg(const char* Section, const char* Key) { return I18N_MsgString(Section, Key); }

bool Live(VrennPtr V) { return VrennIsLive(V); }

// The redraw the graphical menus take: FHQRedraw when asked for, else none.
RedrawProcedureType InfoRedraw(bool Always) {
  if (!Graphical()) return nullptr;
  return (Always || Cheat_DisplayVrennInfo) ? &hq::FHQRedraw : nullptr;
}

// Both are set together, since a menu left over from another list would pick the wrong vrenn.
// Callers clear them right after SelectMenu, before the menu or the vrenn can be freed.
void SetInfo(VrennPtr List, RPGMenu* Menu) {
  hq::InfoVrenn = List;
  hq::InfoMekMenu = Menu;
}

void ClearInfo() { SetInfo(nullptr, nullptr); }

void Caption(const std::string& Text) {
  ClrZone(ZONE_MENU1);
  CMessage(Text, ZONE_MENU1, InfoHiLight);
}

// The value of the highlighted item, -1 when there is none.
std::int32_t HighlightedValue(RPGMenu* Menu) {
  RPGMenuItem* it = RPMFindByPosition(Menu, Menu->SelectItem);
  return it != nullptr ? it->Value : -1;
}

// The pilots, then the hardware, as one list taken out of the unit (or the
// hardware first); DetachMekChar puts them back.
VrennPtr TakeUnitList(VrennPtr Unit, bool PilotsFirst) {
  VrennPtr pilots = Unit->SubCom;
  VrennPtr hardware = Unit->InvCom;
  Unit->SubCom = nullptr;
  Unit->InvCom = nullptr;
  // Parents are cleared because the vrenns are now roots of a loose list; putting them back goes
  // through the insert calls again.
  for (VrennPtr v = pilots; v != nullptr; v = v->Next) v->Parent = nullptr;
  for (VrennPtr v = hardware; v != nullptr; v = v->Next) v->Parent = nullptr;
  VrennPtr first = PilotsFirst ? pilots : hardware;
  VrennPtr second = PilotsFirst ? hardware : pilots;
  // Handles an empty first list, which has no tail to join the second one to.
  if (first == nullptr) return second;
  if (second != nullptr) LastVrenn(first)->Next = second;
  return first;
}

void CallRealBackpack(VrennPtr Unit, VrennPtr PC, VrennPtr M, bool PilotsFirst) {
  VrennPtr list = TakeUnitList(Unit, PilotsFirst);
  // The unit has no pilots or hardware while this screen is open, so saving it in the meantime
  // would write it empty. For an unpiloted mecha PC is null.
  RealBackpack(nullptr, list, PC, M, PilotsFirst);
  DetachMekChar(Unit, list);
}

void CallMechaPartEditor(VrennPtr Unit, VrennPtr PC, VrennPtr M) {
  VrennPtr list = TakeUnitList(Unit, false);
  MechaPartEditor(nullptr, list, PC, M);
  DetachMekChar(Unit, list);
}

// Asks before another unit's file of that name is replaced.
bool AskToReplaceUnit(const std::string& Name) {
  return AskYesNo(ReplaceHash(Msg("CreateNewUnit", "Exists"), Name), Msg("CreateNewUnit", "Replace"),
                  Msg("CreateNewUnit", "Keep"));
}

// A typed unit name checked and cut the way character names are (the two
// file names have prefixes of one length); empty when nothing fit.
std::string AskUnitName() {
  for (;;) {
    const std::string typed = GetStringFromUser(Msg("CreateNewUnit", "Enter a Name"));
    std::string why;
    const std::string name = CleanCharacterName(typed, &why);
    // An empty name without a reason means the player entered nothing and ends the question; an
    // empty name with a reason was refused and is asked for again.
    if (!name.empty() || why.empty()) return name;
    DialogMsg(ReplaceHash(Msg("CharacterName", "Refused"), why));
  }
}

}  // namespace

// ---- the unit file ------------------------------------------------------------

std::string UnitFileName(const std::string& Name) {
  std::string why;
  const std::string clean = CleanCharacterName(Name, &why);
  // A name that cleaning would alter gets no file at all, so two different names cannot end up on
  // the same file.
  if (clean.empty() || clean != TrimmedName(Name)) return std::string();
  return PlayerFileName(SAVE_GAME_DIRECTORY, "QMU" + TextEncode(clean + ".txt"));
}

bool SaveUnit(VrennPtr Unit) {
  // With no live unit there is nothing to lose, so this counts as success and callers do not start
  // an undo.
  if (!Live(Unit)) return true;
  SetSAtt(Unit->SA, "VERSION_RUNNING <" + Version_All + ">");
  const std::string name = VrennName(Unit);
  const std::string file = UnitFileName(name);
  bool ok = !file.empty();
  if (ok) {
    // Only the unit: its siblings are none of the file's business.
    VrennPtr next = Unit->Next;
    Unit->Next = nullptr;
    ok = WriteSaveForest(file, Unit);
    // Restored whether or not the write succeeded, so that the caller's list stays whole.
    Unit->Next = next;
  }
  if (!ok) {
    ErrorMessage_Fork("ERROR: SaveUnit: the file of \"" + name + "\" could not be written");
    DialogMsg(ReplaceHash(Msg("SaveUnit", "Failed"), name));
  }
  return ok;
}

VrennPtr ReadUnitFile(const std::string& FName) {
  std::string why;
  VrennPtr list = ReadSaveForest(FName, &why);
  // Exactly one root of kind VG_UNIT is accepted. The report below depends on list being null once
  // it has been disposed.
  if (list != nullptr && (list->G != VG_UNIT || list->Next != nullptr)) {
    DisposeVrenn(list);
    why = "the file holds no unit";
  }
  if (list == nullptr) {
    if (why.empty()) why = "the file holds no unit";
    ErrorMessage_Fork("ERROR: LoadUnit: " + FName + ": " + why);
    DialogMsg(ReplaceHash(Msg("LoadUnit", "Damaged"), FName));
  }
  return list;
}

// The campaign holds the new unit from the start, so every early return has only the campaign to
// dispose.
void CreateNewUnit() {
  CampaignPtr camp = NewCampaign();
  VrennPtr unit = NewVrenn(nullptr);
  unit->G = VG_UNIT;
  camp->Source = unit;
  SetSAtt(unit->SA, "name <New Unit>");
  SetNAtt(unit->NA, NAG_EXPERIENCE, NAS_CREDITS, NAV_STARTINGCASH);
  SetSAtt(unit->SA, "VERSION_GENERATE <" + Version_All + ">");
  std::string name = AskUnitName();
  // Another unit of that name keeps its file unless the player says.
  while (!name.empty() && plat::FileExists(UnitFileName(name)) && !AskToReplaceUnit(name)) {
    ClrScreen();
    name = AskUnitName();
  }
  if (name.empty()) {
    DisposeCampaign(camp);
    return;
  }
  ErrorMessage_Fork("CreateNewUnit: \"" + name + "\"");
  SetSAtt(unit->SA, "name <" + name + ">");
  if (!SaveUnit(unit)) {
    // A unit that has no file yet would be lost at the first exit.
    EndOfGameMoreKey();
    DisposeCampaign(camp);
    return;
  }
  HQMain(camp);
}

void LoadUnit() {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  BuildFileMenu(menu, std::string(SAVE_GAME_DIRECTORY) + "QMU*.txt");
  // With no saved unit to choose from, loading turns into creating one.
  if (menu->NumItem < 1) {
    DisposeRPGMenu(menu);
    CreateNewUnit();
    return;
  }
  RPMSortAlpha(menu);
  DialogMsg(Msg("LoadUnit", "Select"));
  const std::string name = SelectFile(menu);
  DisposeRPGMenu(menu);
  if (name.empty()) return;
  ErrorMessage_Fork("LoadUnit: \"" + name + "\"");
  const std::string file = PlayerFileName(SAVE_GAME_DIRECTORY, TextEncode(name));
  VrennPtr unit = file.empty() ? nullptr : ReadUnitFile(file);
  if (unit == nullptr) {
    // ReadUnitFile reports its own failures, so this message covers only a name that gave no file
    // path.
    if (file.empty()) DialogMsg(ReplaceHash(Msg("LoadUnit", "Damaged"), name));
    EndOfGameMoreKey();
    return;
  }
  CampaignPtr camp = NewCampaign();
  camp->Source = unit;
  HQMain(camp);
}

// ---- the headquarters ------------------------------------------------------------

RPGMenu* CreateHQMainMenu() {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AddRPGMenuItem(RPM, Msg("HQMain", "Examine Characters"), HQ_EXAMINEPILOTS);
  AddRPGMenuItem(RPM, Msg("HQMain", "Examine Mecha"), HQ_EXAMINEMECHA);
  AddRPGMenuItem(RPM, Msg("HQMain", "Purchase Hardware"), HQ_PURCHASE);
  AddRPGMenuItem(RPM, Msg("HQMain", "Hire Character"), HQ_HIRE);
  AddRPGMenuItem(RPM, Msg("HQMain", "Create New Character"), HQ_NEWCHARACTER);
  AddRPGMenuItem(RPM, Msg("HQMain", "Enter Combat"), HQ_COMBAT);
  AddRPGMenuItem(RPM, Msg("HQMain", "Display Log"), HQ_LOG);
  AddRPGMenuItem(RPM, Msg("HQMain", "Exit"), HQ_EXIT);
  AddRPGMenuKey(RPM, KeyMap[KMC_HISTORY].KCode, HQ_LOG);
  AddRPGMenuKey(RPM, KeyMap[KMC_QUITGAME].KCode, HQ_EXIT);
  if (Cheat_ZorvaMode_MainMenu_AddMenuKey) AlphaKeyMenu(RPM);
  // Without a cancel the menu is left through HQ_EXIT, the choice that saves the unit.
  RPM->Mode = RPMNOCANCEL;
  return RPM;
}

void HQMain(CampaignPtr& Camp) {
  if (Camp == nullptr) return;
  VrennPtr unit = Camp->Source;
  RPGMenu* RPM = CreateHQMainMenu();
  // The frame has to be set up before the first update draws into its zones.
  SetupHQFrame();
  std::int32_t N = 0;
  do {
    UpdateHQDisplay(unit);
    N = SelectMenu(RPM);
    UpdateHQDisplay(unit);
    switch (N) {
      case HQ_EXIT: SaveUnit(unit); break;
      case HQ_EXAMINEMECHA: ExamineUnitMecha(unit); break;
      case HQ_PURCHASE: BuyMechsForUnit(unit); break;
      case HQ_HIRE: AddPilotToUnit(unit); break;
      case HQ_NEWCHARACTER: GenerateNewPC(); break;
      case HQ_EXAMINEPILOTS: ExamineUnitPilots(unit); break;
      case HQ_COMBAT: EnterCombat(Camp); break;
      case HQ_LOG: MoreText(Console_History, MoreHighFirstLine(Console_History)); break;
      default: break;
    }
    // The screens behind the choices draw over the same zones, so the frame and its contents are
    // both drawn anew. The loop ends on a value of zero or less, so HQ_EXIT must stay out of the
    // positive range.
    RedrawHQDisplay(unit);
  } while (N > 0);
  DisposeRPGMenu(RPM);
  // Cleared before the campaign goes, so that the redraw routine holds no pointer into a freed
  // unit.
  ClearInfo();
  DisposeCampaign(Camp);
}

void SetupHQFrame() { SetupHQDisplay(); }

void UpdateHQDisplay(VrennPtr Unit) {
  if (!Live(Unit)) return;
  // The menus are built only to be drawn here and are freed at once; the player chooses from
  // separate copies made by the examine screens.
  RPGMenu* pilots = CreateHQPilotMenu(Unit);
  if (pilots->NumItem > 0)
    DisplayMenu(pilots);
  else
    ClrZone(ZONE_HQPILOTS);
  DisposeRPGMenu(pilots);
  RPGMenu* mecha = CreateHQMechaMenu(Unit);
  if (mecha->NumItem > 0)
    DisplayMenu(mecha);
  else
    ClrZone(ZONE_HQMECHA);
  DisposeRPGMenu(mecha);
  ClrZone(ZONE_CLOCK);
  CMessage("$" + BStr(NAttValue(Unit->NA, NAG_EXPERIENCE, NAS_CREDITS)), ZONE_CLOCK, PlayerBlue);
  ClrZone(ZONE_MENU);
}

void RedrawHQDisplay(VrennPtr Unit) {
  SetupHQFrame();
  UpdateHQDisplay(Unit);
}

RPGMenu* CreateHQPilotMenu(VrennPtr Unit) {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_HQPILOTS);
  if (!Live(Unit)) return RPM;
  std::int32_t n = 0;
  for (VrennPtr p = Unit->SubCom; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    // Numbered before the row is added and only for live vrenns, the same count that
    // RetrieveVrennSib is given back later.
    ++n;
    std::string text = VrennName(p);
    // A plus sign marks a pilot who already has a mecha.
    if (FindPilotsMecha(Unit->InvCom, p) != nullptr) text += " +";
    AddRPGMenuItem(RPM, text, n);
  }
  // Returns -128 instead of a row's number, which the examine screens take as a request to reorder
  // the highlighted entry.
  if (Cheat_MenuOrder_Edit) AddRPGMenuKey(RPM, KeyMap[KMC_EDITMENUORDER].KCode, -128);
  if (Cheat_ZorvaMode_PilotsMenu_AddMenuKey) AlphaKeyMenu(RPM);
  return RPM;
}

RPGMenu* CreateHQMechaMenu(VrennPtr Unit) {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_HQMECHA);
  if (!Live(Unit)) return RPM;
  std::int32_t n = 0;
  for (VrennPtr m = Unit->InvCom; m != nullptr; m = m->Next) {
    if (!Live(m)) continue;
    ++n;
    if (m->G != VG_MECHA) {
      // Junk is listed but carries -1, so it cannot be picked as a mecha. It still uses up a
      // number: a mecha listed after one piece of junk gets 2.
      AddRPGMenuItem(RPM, "JUNK: " + VrennName(m), -1);
      continue;
    }
    std::string text = VrennName(m);
    VrennPtr pilot = FindMechasPilot(Unit, m);
    if (pilot != nullptr) text += " (" + VrennName(pilot) + ")";
    AddRPGMenuItem(RPM, text, n);
  }
  if (Cheat_MenuOrder_Edit) AddRPGMenuKey(RPM, KeyMap[KMC_EDITMENUORDER].KCode, -128);
  if (Cheat_ZorvaMode_MechaMenu_AddMenuKey) AlphaKeyMenu(RPM);
  return RPM;
}

// Looks for a live character of the unit whose name equals the mecha's "pilot" attribute. It also
// changes data, since a name that matches nobody is wiped. Calling it while the pilot is out of
// SubCom therefore loses the assignment.
VrennPtr FindMechasPilot(VrennPtr Unit, VrennPtr Mek) {
  if (!Live(Unit) || !Live(Mek)) return nullptr;
  const std::string name = SAttValue(Mek->SA, "pilot");
  if (!name.empty()) {
    for (VrennPtr p = Unit->SubCom; p != nullptr; p = p->Next)
      if (Live(p) && p->G == VG_CHARACTER && VrennName(p) == name) return p;
  }
  // Reached only when no pilot matched, for example after the pilot has died or left the unit.
  if (!name.empty()) SetSAtt(Mek->SA, "pilot <>");
  return nullptr;
}

// Sorts a loose list into the unit, characters to SubCom and the rest to InvCom. The list is taken
// by reference and is null afterwards. It serves both to put back borrowed lists and to add newly
// hired characters.
void DetachMekChar(VrennPtr Unit, VrennPtr& List) {
  while (List != nullptr) {
    VrennPtr v = List;
    DelinkVrenn(List, v);
    if (v->G == VG_CHARACTER)
      InsertSubCom(Unit, v);
    else
      InsertInvCom(Unit, v);
  }
}

// ---- the examine screens ------------------------------------------------------------

RPGMenu* CreateMechaActionMenu() {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  if (Cheat_ZorvaMode_FieldHQInHQ) {
    AddRPGMenuItem(RPM, MsgString("FHQ_GoBackpack"), 4);
    AddRPGMenuItem(RPM, MsgString("FHQ_Rename"), 5);
    AddRPGMenuItem(RPM, MsgString("FHQ_PartEditor"), 6);
    // Colours can be edited only in the graphical program.
    if (Graphical()) AddRPGMenuItem(RPM, MsgString("FHQ_EditColor"), 7);
  }
  AddRPGMenuItem(RPM, Msg("ExamineUnitMecha", "Assign Pilot"), 1);
  // Negative values end the action loop of ExamineUnitMecha. Selling needs that because the mecha
  // may no longer exist afterwards.
  AddRPGMenuItem(RPM, Msg("ExamineUnitMecha", "Sell"), -2);
  AddRPGMenuItem(RPM, Msg("ExamineUnitMecha", "Repair"), 3);
  AddRPGMenuItem(RPM, Msg("ExamineUnitMecha", "Exit"), -1);
  if (Cheat_ZorvaMode_MechaHQ_AddMenuKey) AlphaKeyMenu(RPM);
  return RPM;
}

RPGMenu* CreatePilotActionMenu() {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  if (Cheat_ZorvaMode_InventoryInHQ) AddRPGMenuItem(RPM, Msg("GameOptionMenu", "Inventory"), 4);
  AddRPGMenuItem(RPM, Msg("ExamineUnitPilots", "View Biography"), 3);
  AddRPGMenuItem(RPM, Msg("ExamineUnitPilots", "Assign"), 1);
  AddRPGMenuItem(RPM, Msg("ExamineUnitPilots", "Training"), 2);
  // Negative like the sale of a mecha, since QuitUnit may free the character.
  AddRPGMenuItem(RPM, Msg("ExamineUnitPilots", "Quit"), -2);
  AddRPGMenuItem(RPM, Msg("ExamineUnitPilots", "Exit"), -1);
  if (Cheat_ZorvaMode_PilotsHQ_AddMenuKey) AlphaKeyMenu(RPM);
  return RPM;
}

namespace {

// The sibling-order editor on the item highlighted in the menu.
void MoveHighlighted(VrennPtr List, RPGMenu* Menu) {
  // The menu returned -128 and not a row number, so the entry is taken from the highlight.
  VrennPtr v = RetrieveVrennSib(List, HighlightedValue(Menu));
  if (v != nullptr) SwapMenu(ZONE_MENU, v);
}

}  // namespace

void ExamineUnitMecha(VrennPtr Unit) {
  if (!Live(Unit)) return;
  RPGMenu* MM = CreateHQMechaMenu(Unit);
  RPGMenu* AM = CreateMechaActionMenu();
  if (MM->NumItem < 1) {
    DialogMsg(Msg("ExamineUnitMecha", "No Meks"));
    DisposeRPGMenu(MM);
    DisposeRPGMenu(AM);
    return;
  }
  std::int32_t N = 0;
  do {
    RedrawHQDisplay(Unit);
    Caption(Msg("ExamineUnitMecha", "SELECT MECHA TO EXAMINE"));
    // Puts the highlight back on the last choice, because the menu was rebuilt since then.
    if (N > 0) SetItemByValue(MM, N);
    SetInfo(Unit->InvCom, MM);
    N = SelectMenu(MM, InfoRedraw(false));
    ClearInfo();
    if (N >= 0) {
      VrennPtr M = RetrieveVrennSib(Unit->InvCom, N);
      // The first action (the inventory when it is offered) each time.
      if (SetItemByValue(AM, 4) == nullptr) SetItemByPosition(AM, 1);
      std::int32_t A = 0;
      while (Live(M)) {
        // Looked up on every round, as the previous action may have assigned another pilot.
        VrennPtr pilot = FindMechasPilot(Unit, M);
        RedrawHQDisplay(Unit);
        DisplayVrennInfo(M);
        Caption(VrennName(M));
        // With no menu given, the redraw shows M itself while the actions are chosen.
        SetInfo(M, nullptr);
        A = SelectMenu(AM, InfoRedraw(false));
        ClearInfo();
        switch (A) {
          case 1: GetPilotForMek(Unit, M); break;
          case 3: FixSingleVrenn(Unit, M); break;
          case 4: CallRealBackpack(Unit, pilot, M, false); break;
          case 5: Rename_Mecha(nullptr, M); break;
          case 6: CallMechaPartEditor(Unit, pilot, M); break;
          case 7: SelectColors(M, InfoRedraw(true)); break;
          case -2: hq::SellVrenn(Unit, M); break;
          default: break;
        }
        // Must come before the loop tests M again, because a sale has freed it.
        if (A < 0) break;
      }
      DisposeRPGMenu(MM);
      // Actions may have renamed, sold or reassigned the mecha, so both the row texts and the
      // numbers can be out of date.
      MM = CreateHQMechaMenu(Unit);
    } else if (N == -128) {
      // Reordering changes which sibling each number stands for, hence the new menu that follows.
      MoveHighlighted(Unit->InvCom, MM);
      DisposeRPGMenu(MM);
      MM = CreateHQMechaMenu(Unit);
    }
  } while (N != -1 && MM->NumItem > 0);
  UpdateHQDisplay(Unit);
  DisposeRPGMenu(MM);
  DisposeRPGMenu(AM);
}

void GetPilotForMek(VrennPtr Unit, VrennPtr M) {
  if (!Live(Unit) || !Live(M)) return;
  Caption(Msg("GetPilotForMek", "SELECT CHARACTER"));
  DialogMsg(ReplaceHash(Msg("GetPilotForMek", "Select a Pilot"), VrennName(M)));
  RPGMenu* RPM = CreateHQPilotMenu(Unit);
  if (RPM->NumItem > 0) {
    SetInfo(Unit->SubCom, RPM);
    const std::int32_t N = SelectMenu(RPM, InfoRedraw(false));
    ClearInfo();
    // Zero and negative values, such as a cancel, leave the present assignment as it is.
    VrennPtr pilot = N > 0 ? RetrieveVrennSib(Unit->SubCom, N) : nullptr;
    if (pilot != nullptr) AssociatePilotMek(Unit->InvCom, pilot, M);
  }
  DisposeRPGMenu(RPM);
  UpdateHQDisplay(Unit);
}

void GetMekForPilot(VrennPtr Unit, VrennPtr C) {
  if (!Live(Unit) || !Live(C)) return;
  Caption(Msg("GetMekForPilot", "SELECT MECHA"));
  DialogMsg(ReplaceHash(Msg("GetMekForPilot", "Select a Mecha"), VrennName(C)));
  RPGMenu* RPM = CreateHQMechaMenu(Unit);
  if (RPM->NumItem > 0) {
    SetInfo(Unit->InvCom, RPM);
    // Passes true so that the graphical program shows the highlighted mecha's panel even when
    // Cheat_DisplayVrennInfo is off.
    const std::int32_t N = SelectMenu(RPM, InfoRedraw(true));
    ClearInfo();
    VrennPtr mek = N > 0 ? RetrieveVrennSib(Unit->InvCom, N) : nullptr;
    // Other hardware shares the inventory with the mecha, so the kind is checked before a pilot is
    // assigned.
    if (mek != nullptr && mek->G == VG_MECHA) AssociatePilotMek(Unit->InvCom, C, mek);
  }
  DisposeRPGMenu(RPM);
  UpdateHQDisplay(Unit);
}

void ViewBiography(VrennPtr C) {
  if (!Live(C)) return;
  Caption(Msg("ViewBiography", "BIOGRAPHY"));
  GameMsg(SAttValue(C->SA, "Bio1"), ZONE_MENU2, InfoGreen);
  // Waits for a key, since the caller's loop redraws the screen as soon as this returns.
  EndOfGameMoreKey();
}

void QuitUnit(VrennPtr Unit, VrennPtr C) {
  // Only a direct member of this unit can leave it; the unlinking below works on the unit's own
  // SubCom.
  if (!Live(Unit) || !Live(C) || C->Parent != Unit) return;
  // Only a character of its own can have a character file to come back to.
  if (NAttValue(C->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE) != NAV_CTPRIMARY) {
    ErrorMessage_Fork("WARNING: QuitUnit: \"" + VrennName(C) + "\" has no character file of its own; kept");
    return;
  }
  // The pilot stays in the unit unless its own file is safely written.
  DelinkVrenn(Unit->SubCom, C);
  // Written first, while the unit file still names the pilot, so a failure between the two saves
  // leaves two copies and not none.
  const bool written = SaveChar(C);
  if (!written) {
    InsertSubCom(Unit, C);
    return;
  }
  // Saves the unit without the pilot, who has already been unlinked.
  if (!SaveUnit(Unit)) {
    // The unit file still names the pilot; keep it, so both files agree
    // with what the player sees once the unit is saved again.
    InsertSubCom(Unit, C);
    return;
  }
  // Freed only once both files are written. The action loop that called this ends on -2 and does
  // not touch C again.
  DisposeVrenn(C);
}

void ExamineUnitPilots(VrennPtr Unit) {
  if (!Live(Unit)) return;
  RPGMenu* PM = CreateHQPilotMenu(Unit);
  RPGMenu* AM = CreatePilotActionMenu();
  if (PM->NumItem < 1) {
    DialogMsg(Msg("ExamineUnitPilots", "No Characters"));
    DisposeRPGMenu(PM);
    DisposeRPGMenu(AM);
    return;
  }
  std::int32_t N = 0;
  do {
    RedrawHQDisplay(Unit);
    Caption(Msg("ExamineUnitPilots", "SELECT CHARACTER TO EXAMINE"));
    if (N > 0) SetItemByValue(PM, N);
    SetInfo(Unit->SubCom, PM);
    N = SelectMenu(PM, InfoRedraw(false));
    ClearInfo();
    if (N >= 0) {
      VrennPtr C = RetrieveVrennSib(Unit->SubCom, N);
      // Each newly chosen pilot starts with the first action highlighted.
      SetItemByPosition(AM, 1);
      std::int32_t A = 0;
      while (Live(C)) {
        RedrawHQDisplay(Unit);
        DisplayVrennInfo(C);
        CharacterDisplay(C, nullptr);
        Caption(VrennName(C));
        A = SelectMenu(AM);
        switch (A) {
          case 1: GetMekForPilot(Unit, C); break;
          case 2: DoTraining(nullptr, C); break;
          case 3: ViewBiography(C); break;
          // The pilot is both the character and the vrenn examined, and pilots come first in the
          // borrowed list.
          case 4: CallRealBackpack(Unit, C, C, true); break;
          case -2: QuitUnit(Unit, C); break;
          default: break;
        }
        // Leaves before C is tested again, since quitting the unit may have freed it.
        if (A < 0) break;
      }
      DisposeRPGMenu(PM);
      // Training, assignment or quitting can change names, marks and numbers, so the list is built
      // afresh.
      PM = CreateHQPilotMenu(Unit);
    } else if (N == -128) {
      MoveHighlighted(Unit->SubCom, PM);
      DisposeRPGMenu(PM);
      PM = CreateHQPilotMenu(Unit);
    }
  } while (N != -1 && PM->NumItem > 0);
  UpdateHQDisplay(Unit);
  DisposeRPGMenu(PM);
  DisposeRPGMenu(AM);
}

// ---- the graphical program's information redraw ------------------------------------

namespace hq {

VrennPtr FHQShown() {
  // Works on a local copy, so the shared pointer keeps the head of the list for the next redraw.
  VrennPtr V = InfoVrenn;
  if (V == nullptr) return nullptr;
  if (InfoMekMenu != nullptr) {
    const std::int32_t value = HighlightedValue(InfoMekMenu);
    // Rows without a positive number, such as junk with -1, show nothing.
    V = value > 0 ? RetrieveVrennSib(V, value) : nullptr;
  }
  return VrennIsLive(V) ? V : nullptr;
}

void FHQRedraw() {
  VrennPtr V = FHQShown();
  // With nothing valid to show, the panel is left undrawn.
  if (V != nullptr) DisplayVrennInfo(V);
}

}  // namespace hq

void ResetZorvaHQ() { ClearInfo(); }

void InitZorvaHQ() {
  // The pointer is registered before the reset assigns to it for the first time.
  Attach_SmartPointer("InfoVrenn: VrennPtr (zorvahq)", &hq::InfoVrenn);
  ResetZorvaHQ();
}

void DoneZorvaHQ() { ResetZorvaHQ(); }
