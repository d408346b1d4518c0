/*
 * Runs two menu-driven flows: starting a new campaign and paging through design files.
 * StartRPGCampaign settles on a character and passes it to EnterCampaign, which picks an
 * adventure, plays it through Navigator and disposes both campaign and characters at the end. The
 * design flow goes from DesignDirBrowser to BrowseDesignFile to ViewMechaDesign, with the loaded
 * list owned by the outermost of them. The menus carry vector indexes as item values, with
 * negative numbers for the extra entries.
 */
#include "game/campaign/startcampaign.h"

#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/campaign/navigate.h"
#include "game/campaign/pcsave.h"
#include "game/chargen/randchar.h"
#include "platform/files.h"
#include "rules/ability.h"
#include "rules/damage_desc.h"
#include "rules/qmparser.h"

namespace {

// Plain file names of the pattern, as they are on disk, in sorted order.
std::vector<std::string> Files(const std::string& Pattern) {
  std::vector<std::string> out;
  for (const std::string& f : plat::ListFiles(Pattern))
    if (plat::IsPlainFileName(f)) out.push_back(f);
  return out;
}

// A sorted menu of the files (shown decoded), each item's value its place
// in the list; the choice, or -1.
int32_t ChooseFile(const std::vector<std::string>& List, const std::string& Prompt, RedrawProcedureType Redraw,
                   const std::string& Extra = "", int32_t ExtraValue = -2) {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  for (std::size_t i = 0; i < List.size(); ++i) AddRPGMenuItem(RPM, TextDecode(List[i]), static_cast<int32_t>(i));
  RPMSortAlpha(RPM);
  // Added after sorting, so it stays at the bottom. Its value must differ from the list indexes
  // and from -1, the result for no choice.
  if (!Extra.empty()) AddRPGMenuItem(RPM, Extra, ExtraValue);
  if (!Prompt.empty()) DialogMsg(Prompt);
  const int32_t pick = SelectMenu(RPM, Redraw);
  DisposeRPGMenu(RPM);
  return pick;
}

void Say(const std::string& Msg) {
  DialogMsg(Msg);
  EndOfGameMoreKey();
}

}  // namespace

void EnterCampaign(VrennPtr PC, const std::string& CharFile) {
  CampaignPtr camp = NewCampaign();
  const std::vector<std::string> advs = Files(std::string(ADVENTURE_FILE_BASE) + "*.txt");
  std::string name;
  // A single adventure is taken without asking. With none, or with the menu left, name stays empty
  // and no adventure is read.
  if (advs.size() == 1) {
    name = advs[0];
  } else if (advs.size() > 1) {
    const int32_t pick = ChooseFile(advs, MsgString("SelectCampaignFile"), nullptr);
    if (pick >= 0 && pick < static_cast<int32_t>(advs.size())) name = advs[pick];
  }
  if (!name.empty()) camp->Source = ReadVrennFile(std::string(SERIES_DIRECTORY) + name);
  if (PC != nullptr && VrennIsLive(camp->Source)) {
    // Characters that have no subcomponents yet are expanded before play; those that already have
    // some are left as they are.
    for (VrennPtr c = PC; c != nullptr; c = c->Next)
      if (c->G == VG_CHARACTER && c->SubCom == nullptr) ExpandCharacter(c);
    // The file goes once the campaign's first save stands in its place.
    Campaign_PendingCharacterFile = CharFile;
    Navigator(camp, camp->Source->SubCom, PC);
    // PCSaveCampaign clears this name after its first successful commit, so if it is still set
    // here, no such save took place.
    if (!Campaign_PendingCharacterFile.empty())
      ErrorMessage_Fork("NOTICE: EnterCampaign: no save was made; the character file \"" + CharFile + "\" is kept.");
    // Cleared in any case, so that a save in a later campaign cannot remove this character's file.
    Campaign_PendingCharacterFile.clear();
  } else if (PC != nullptr) {
    Say(name.empty() ? I18N_MsgString("EnterCampaign", "No adventure")
                     : ReplaceHash(I18N_MsgString("EnterCampaign", "Bad adventure"), name));
  }
  DisposeCampaign(camp);
  // Navigator may have changed the list through its reference, so what PC points to now is
  // disposed, on every path. The caller must not use its own pointer after this call.
  DisposeVrenn(PC);
}

void StartRPGCampaign() {
  const std::vector<std::string> chars = Files(std::string(SAVE_CHARACTER_BASE) + "*.txt");
  if (chars.empty()) {
    // No character file means nothing to choose, so the creator opens at once. If it returns null,
    // EnterCampaign plays nothing and shows no message.
    EnterCampaign(CharacterCreator());
    return;
  }
  const std::string new_char = MsgString("STARTRPG_NewChar");
  const int32_t pick = ChooseFile(chars, I18N_MsgString("StartRPGCampaign", "Select"), nullptr, new_char, -2);
  // -2 is the value given to the new-character entry; it must be tested before the range check
  // below, which treats every negative value as leaving the menu.
  if (pick == -2) {
    ErrorMessage_Fork("StartRPGCampaign: \"" + new_char + "\".");
    EnterCampaign(CharacterCreator());
    return;
  }
  if (pick < 0 || pick >= static_cast<int32_t>(chars.size())) return;
  ErrorMessage_Fork("StartRPGCampaign: \"" + TextDecode(chars[pick]) + "\".");
  // The listing gives bare names, so the directory is put back. The same path serves to load the
  // character now and to remove the file after the first save.
  const std::string file = std::string(SAVE_GAME_DIRECTORY) + chars[pick];
  VrennPtr PC = LoadChar(file);
  if (PC == nullptr) {
    EndOfGameMoreKey();  // LoadChar said why
    return;
  }
  // Set before play, so the version the character started with is carried into the saves.
  SetSAtt(PC->SA, "VERSION_START <" + Version_All + ">");
  EnterCampaign(PC, file);
}

// ---- the design browser -----------------------------------------------------

namespace {

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

// One text of a design: the graphical program draws it over the title
// backdrop with the design's panel and waits for a key; the text programs
// draw the panel once and page the texts in the menu zone.
void ShowDesignText(VrennPtr Item, const std::string& Text, bool& First) {
  if (Graphical()) {
    RedrawOpening();
    DisplayVrennInfo(Item);
    NFVCMessage(Text, ZONE_MENU, InfoGreen);
    QMFlip();
    RPGKey();
    return;
  }
  if (First) DisplayVrennInfo(Item);
  // First belongs to the caller and is shared by all texts of one design, so the second text does
  // not draw the panel again.
  First = false;
  GameMsg(Text, ZONE_MENU, InfoGreen);
  EndOfGameMoreKey();
}

}  // namespace

void ViewMechaDesign(VrennPtr Item) {
  if (!VrennIsLive(Item)) return;
  bool first = true;
  const std::string desc = FormatDescString(Item);
  // A mecha with no description skips this page, as its technical text follows anyway. Anything
  // else gets the page even when it is empty, so choosing it always shows something.
  if (!desc.empty() || Item->G != VG_MECHA) ShowDesignText(Item, desc, first);
  if (Item->G == VG_MECHA) ShowDesignText(Item, MechaDescription(Item), first);
  if (!Graphical()) {
    ClrZone(ZONE_MENU);
    ClrZone(ZONE_INFO);
  }
}

void BrowseDesignFile(VrennPtr List) {
  std::vector<VrennPtr> designs;
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  for (VrennPtr d = List; d != nullptr; d = d->Next) {
    if (!VrennIsLive(d)) continue;
    // The value is the place in designs, not in List, because entries that are not live are
    // skipped: in a list of A, a dead entry and C, C gets 1 and is found at designs[1].
    AddRPGMenuItem(RPM, FullVrennName(d), static_cast<int32_t>(designs.size()));
    designs.push_back(d);
  }
  RPMSortAlpha(RPM);
  AddRPGMenuItem(RPM, "  Cancel", -1);
  int32_t pick = 0;
  do {
    // The menu comes back after each design until Cancel returns -1. The designs are only
    // borrowed; the caller disposes List.
    pick = SelectMenu(RPM, Graphical() ? &RedrawOpening : nullptr);
    if (pick >= 0 && pick < static_cast<int32_t>(designs.size())) ViewMechaDesign(designs[pick]);
  } while (pick != -1);
  DisposeRPGMenu(RPM);
}

void DesignDirBrowser() {
  const std::vector<std::string> files = Files(std::string(DESIGN_DIRECTORY) + "*.txt");
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  for (std::size_t i = 0; i < files.size(); ++i) AddRPGMenuItem(RPM, TextDecode(files[i]), static_cast<int32_t>(i));
  RPMSortAlpha(RPM);
  AddRPGMenuItem(RPM, "  Exit", -1);
  int32_t pick = 0;
  do {
    pick = SelectMenu(RPM, Graphical() ? &RedrawOpening : nullptr);
    if (pick < 0 || pick >= static_cast<int32_t>(files.size())) break;
    VrennPtr list = LoadFile(files[pick], DESIGN_DIRECTORY);
    // A file with a single design is shown directly, without a menu of one entry.
    if (list != nullptr && list->Next != nullptr) {
      BrowseDesignFile(list);
    } else if (list != nullptr) {
      ViewMechaDesign(list);
    }
    // Each list is freed before the next file is chosen, so just one design file is held at a
    // time.
    DisposeVrenn(list);
  } while (pick != -1);
  DisposeRPGMenu(RPM);
}
