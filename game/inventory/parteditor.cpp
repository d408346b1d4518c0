/*
 * Runs two interactive outlines over BuildVrennMenu: an editor that passes the chosen part to
 * ThisItemWasSelected, and a browser that only changes which part is shown. Both turn a menu value
 * back into a part by tree number, so a menu is good only while the tree keeps its shape and is
 * rebuilt after a change. Negative values are commands, not parts. The redraw side learns what is
 * open through the file's Browser record and the backpack globals, which are set before a menu is
 * selected.
 */
#include "game/inventory/parteditor.h"

#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/inventory/backpack.h"
#include "game/inventory/menuvrenn.h"
#include "rules/damage_desc.h"

namespace {

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

// The browser that is open (for its redraw).
struct BrowserState {
  RPGMenu* Menu = nullptr;
  VrennPtr Master = nullptr;
  bool DebugMode = false;
};
// Menu is nil while no browser is open. MechaPartBrowser fills the record for each menu it builds,
// and PartBrowserShown reads it.
BrowserState Browser;

// The part under the cursor without a choice being made, for keys that act on the current line.
// The exit line has a negative value and gives nil; debug must match the mode the menu was built
// with, or the number means another vrenn.
VrennPtr Highlighted(RPGMenu* menu, VrennPtr master, bool debug) {
  RPGMenuItem* line = RPMFindByPosition(menu, menu->SelectItem);
  if (line == nullptr || line->Value < 0) return nullptr;
  return LocateVrennByNumber(master, line->Value, debug);
}

void BrowserBackdrop() {
  GameBoardPtr gb = backpack::InfoGB;
  if (gb != nullptr) QuickCombatDisplay(gb);
}

}  // namespace

VrennPtr PartBrowserShown() {
  VrennPtr v = nullptr;
  if (Browser.Menu != nullptr && Cheat_DisplayVrennInfo) v = Highlighted(Browser.Menu, Browser.Master, Browser.DebugMode);
  // Reached when the cursor is on the exit line, when the display option is off or when no browser
  // menu is open.
  if (v == nullptr) v = backpack::MPB_Vrenn;
  if (v == nullptr || v->G <= VG_DISPOSEVRENN) return nullptr;
  return v;
}

bool PartBrowserDebugMode() { return Browser.DebugMode; }

// Each round builds a fresh menu, because the action on the previous part may have changed the
// tree and with it the numbers. The loop ends on the exit line, when ForceQuit is set during a
// round, or when Mek itself is no longer live.
void MechaPartEditor(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr Mek) {
  if (!VrennIsLive(Mek)) return;
  DrawBPBorder();
  backpack::ForceQuit = false;
  bool known = false;
  int16_t top = 1;
  int16_t select = 1;
  int32_t n = 0;
  do {
    RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
    BuildVrennMenu(menu, Mek);
    if (Cheat_MechaPartEditor_KeepPosition && known) {
      menu->TopItem = top;
      menu->SelectItem = select;
    }
    AddRPGMenuItem(menu, I18N_MsgString("MechaPartEditor", "Exit Editor"), -1);
    if (Cheat_MenuOrder_Edit) AddRPGMenuKey(menu, KeyMap[KMC_EDITMENUORDER].KCode, -128);
    if (Cheat_MechaPartEditor_AddMenuKey) AlphaKeyMenu(menu);
    DisplayVrennInfo(Mek, GB);
    if (Graphical()) {
      backpack::InfoVrenn = Mek;
      backpack::InfoGB = GB;
      backpack::SetTreeContext(menu, Mek);
      n = SelectMenu(menu, &MPERedraw);
      // Cleared before the menu is disposed, so the context does not keep a pointer to it.
      backpack::SetTreeContext(nullptr, nullptr);
    } else {
      GameMsg(FullVrennName(Mek) + " " + MechaDescription(Mek), ZONE_EQPMENU, InfoGreen);
      n = SelectMenu(menu);
    }
    top = menu->TopItem;
    if (n > 0) SetItemByValue(menu, n);
    select = menu->SelectItem;
    known = true;
    if (n == -128) {
      VrennPtr part = Highlighted(menu, Mek, false);
      backpack::InfoVrenn = part;
      // The result can be ignored, since the next round rebuilds the menu anyway.
      if (part != nullptr) SwapMenu(ZONE_INVMENU, part);
    }
    DisposeRPGMenu(menu);
    // Value 0 is Mek itself and is a valid choice; only negative values are commands.
    if (n >= 0) {
      VrennPtr part = LocateVrennByNumber(Mek, n);
      if (part != nullptr) ThisItemWasSelected(GB, LList, PC, Mek, part);
    }
  } while (n != -1 && !backpack::ForceQuit && VrennIsLive(Mek));
}

int SearchMenuLine(RPGMenu* Menu, const std::string& Text, bool Forward) {
  if (Menu == nullptr) return 0;
  const int count = Menu->NumItem;
  const int start = Menu->SelectItem;
  if (Text.empty() || count < 1) return start;
  int at = start;
  for (int step = 1; step < count; ++step) {
    at = Forward ? (at >= count ? 1 : at + 1) : (at <= 1 ? count : at - 1);
    if (at == start) break;
    RPGMenuItem* line = RPMFindByPosition(Menu, at);
    if (line != nullptr && line->Msg.find(Text) != std::string::npos) return at;
  }
  return start;
}

bool BrowserMayMark(VrennPtr V) {
  if (V == nullptr || V->G <= VG_DISPOSEVRENN) return false;
  switch (V->G) {
    case VG_ADVENTURE:
    case VG_SCENE:
    case VG_TEAM:
    case VG_MAPFEATURE: return false;
    default: return true;
  }
}

// The outer loop builds a menu, the inner one selects on it until the player leaves or something
// makes its lines out of date. Cursor and current part are carried into the next menu.
void MechaPartBrowser(VrennPtr Mek, bool DebugMode, RedrawProcedureType Redraw) {
  if (!DebugMode && !VrennIsLive(Mek)) return;
  if (Mek == nullptr) return;
  std::string search;
  bool known = false;
  int16_t top = 1;
  int16_t select = 1;
  VrennPtr current = VrennIsLive(Mek) || DebugMode ? Mek : nullptr;
  // The record of a browser already open around this one, put back whenever this one gives up a
  // menu.
  const BrowserState outer = Browser;
  for (;;) {
    backpack::MPB_Redraw = Redraw != nullptr ? Redraw : &BrowserBackdrop;
    backpack::MPB_Vrenn = current;
    RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
    BuildVrennMenu(menu, Mek, DebugMode);
    AddRPGMenuItem(menu, I18N_MsgString("MechaPartBrowser", "Exit Browser"), -1);
    if (Cheat_MenuOrder_Edit) AddRPGMenuKey(menu, KeyMap[KMC_EDITMENUORDER].KCode, -128);
    if (DebugMode && Cheat_MechaPartBrowser_Delete) AddRPGMenuKey(menu, KeyMap[KMC_STOP].KCode, -3);
    if (DebugMode) {
      AddRPGMenuKey(menu, KeyMap[KMC_EXAMINEMAP].KCode, -4);
      AddRPGMenuKey(menu, KeyMap[KMC_SEARCH].KCode, -5);
    }
    if (known) {
      menu->TopItem = top;
      menu->SelectItem = select;
    }
    Browser = BrowserState{menu, Mek, DebugMode};
    bool rebuild = false;
    int32_t n = 0;
    do {
      current = backpack::MPB_Vrenn;
      if (current != nullptr && current->G > VG_DISPOSEVRENN) DisplayVrennInfo(current, DebugMode);
      n = SelectMenu(menu, &PartBrowserRedraw);
      if (n >= 0) {
        // Choosing a part only changes what is shown, so the same menu goes on.
        backpack::MPB_Vrenn = LocateVrennByNumber(Mek, n, DebugMode);
      } else if (n == -128) {
        VrennPtr part = Highlighted(menu, Mek, DebugMode);
        if (part != nullptr) {
          backpack::MPB_Vrenn = part;
          rebuild = SwapMenu(ZONE_MENU, part);
        }
      } else if (n == -3) {
        VrennPtr part = Highlighted(menu, Mek, DebugMode);
        if (BrowserMayMark(part)) {
          backpack::MPB_Vrenn = part;
          Mark_VG_DisposeVrenn(part);
          // The lines were made before the mark, so their state column has to be built anew.
          rebuild = true;
        } else if (part != nullptr) {
          DialogMsg(ReplaceHash(I18N_MsgString("MechaPartBrowser", "Cannot be marked"), VrennName(part, true)));
        }
      } else if (n == -4 || n == -5) {
        const bool forward = n == -4;
        search = GetStringFromUser(forward ? "Search String Forward" : "Search String Backward", &PartBrowserRedraw,
                                   search);
        // The cursor set here reaches the new menu through select below. The search text lives
        // outside the loops, so the next prompt is handed the last one.
        menu->SelectItem = static_cast<int16_t>(SearchMenuLine(menu, search, forward));
        rebuild = true;
      }
    } while (n != -1 && !rebuild);
    top = menu->TopItem;
    select = menu->SelectItem;
    known = true;
    current = backpack::MPB_Vrenn;
    // Done before the disposal, so a redraw cannot reach the freed menu through Browser.
    Browser = outer;
    DisposeRPGMenu(menu);
    if (!rebuild) break;
  }
  backpack::MPB_Vrenn = nullptr;
  backpack::MPB_Redraw = nullptr;
}

void MechaPartBrowser(VrennPtr Mek, RedrawProcedureType Redraw) { MechaPartBrowser(Mek, false, Redraw); }
