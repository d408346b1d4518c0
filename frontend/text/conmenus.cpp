// Text menus: the shared menu record laid out in character cells.
#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "frontend/text/congfx.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"
#include "frontend/text/waits.h"

// Draws list menus in character cells and runs their key loop. A menu record holds a linked item
// list, a selected position and the position of its top row; both positions count from 1.
// SelectMenu places the page, marks the menu active, draws it through DisplayMenu, then turns keys
// into moves until an item is chosen or the menu is cancelled. The moving helpers change only the
// two positions, except the single step, which also draws. Drawing narrows the clip window to the
// menu and widens it again before the description box is refreshed.
bool IsMenuActive = false;

// A menu error in the text programs also waits for a key: the report goes
// to the log, and the pause keeps the screen that led to it in view.
void DisposeRPGMenu(RPGMenu*& menu) {
  if (!DisposeRPGMenuRecord(menu)) RPGKey();
}

// A null menu gives null silently. A position with no item is logged, waits for a key and still
// gives null, so callers must keep positions within 1 to NumItem or test the result.
RPGMenuItem* RPMLocateByPosition(RPGMenu* menu, int n) {
  RPGMenuItem* it = RPMFindByPosition(menu, n);
  if (!it && menu) {
    ErrorMessage("ERROR: RPMLocateByPosition asked to find a message that doesnt exist.");
    RPGKey();
  }
  return it;
}

namespace {

const char kMoreMark[] = "*";
const char kCurrentPageMark[] = "-";

// The corners are inclusive, so X1=1 and X2=20 give 20 columns, or 19 when the scroll bar takes
// the last one. The result is at least 1 even for a degenerate box. MenuHeight does the same with
// the page line.
int MenuWidth(const RPGMenu* m) { return std::max(1, m->X2 - m->X1 + (Show_MenuScrollBar ? 0 : 1)); }
int MenuHeight(const RPGMenu* m) { return std::max(1, m->Y2 - m->Y1 + (Show_MenuPage ? 0 : 1)); }

void SetMenuClipZone(const RPGMenu* m) { crt::Window(m->X1, m->Y1, m->X2, m->Y2); }

// Runs before any lookup by position, because an out-of-range position would raise the error and
// stop for a key. An empty list counts as one item here, so the clamp range stays valid.
void ClampPositions(RPGMenu* m) {
  int n = std::max<int>(m->NumItem, 1);
  m->SelectItem = static_cast<std::int16_t>(std::clamp<int>(m->SelectItem, 1, n));
  m->TopItem = static_cast<std::int16_t>(std::clamp<int>(m->TopItem, 1, n));
}

void RPMRefreshDesc(RPGMenu* m) {
  // DX1 of 0 means that no description box is attached.
  if (m->DX1 == 0 || m->NumItem <= 0) return;
  RPGMenuItem* it = RPMLocateByPosition(m, m->SelectItem);
  GameMsg(it ? it->Desc : std::string(), m->DX1, m->DY1, m->DX2, m->DY2, PaletteIndex(m->DTexColor));
}

// Writes item i (the row it stands on must be visible) in the given colour.
void DrawRow(RPGMenu* m, int i, const RPGMenuItem* it, std::uint8_t color) {
  const int w = MenuWidth(m), h = MenuHeight(m);
  int row = i - m->TopItem + 1;
  // The last row is cut one cell short, which keeps text out of the bottom right corner, where
  // writing can scroll a console window.
  int width = row == h ? w - 1 : w;
  std::string text = it->Msg;
  // A leading NUL is not part of the visible text and would otherwise count towards the trimmed
  // width.
  if (!text.empty() && text[0] == '\0') text.erase(0, 1);
  crt::TextColor(color);
  crt::GotoXY(1, row);
  WriteMBCharStr(text.substr(0, MBCharTrimedLength(text, width)), 0);
}

// Brings the selection back onto the page after it has left it. With 5 rows and 12 items, stepping
// from 5 to 6 makes 6 the top row, wrapping up from 1 to 12 sets the top to 8, and wrapping down
// to 1 sets it to 1.
void RPMReposition(RPGMenu* m) {
  const int h = MenuHeight(m);
  if (m->SelectItem < m->TopItem)
    m->TopItem = static_cast<std::int16_t>(std::max(1, m->SelectItem - h + 1));
  else if (m->SelectItem + h - 1 > m->NumItem)
    m->TopItem = static_cast<std::int16_t>(std::max(1, m->NumItem - h + 1));
  else
    m->TopItem = m->SelectItem;
}

// Centres only when TopItem is below 1: with 5 rows and selection 10 the top becomes 8. A valid
// top that already shows the selection is kept, so a menu opened again stays on the same page.
void RPMReposition_Center(RPGMenu* m) {
  const int h = MenuHeight(m);
  m->SelectItem = static_cast<std::int16_t>(std::clamp<int>(m->SelectItem, 1, std::max<int>(m->NumItem, 1)));
  if (m->TopItem < 1)
    m->TopItem = static_cast<std::int16_t>(std::max(1, m->SelectItem - h / 2));
  else if (m->TopItem > m->NumItem || m->SelectItem < m->TopItem)
    m->TopItem = static_cast<std::int16_t>(std::max(1, m->SelectItem - h + 1));
  else if (m->SelectItem >= m->TopItem + h)
    m->TopItem = m->SelectItem;
}

bool Visible(const RPGMenu* m, int i) { return i >= m->TopItem && i < m->TopItem + MenuHeight(m); }

// One step up or down, wrapping at the ends; only the two rows are redrawn
// while the selection stays on the page.
void StepSelection(RPGMenu* m, int delta) {
  int old = m->SelectItem;
  int next = old + delta;
  if (next < 1) next = m->NumItem;
  if (next > m->NumItem) next = 1;
  SetMenuClipZone(m);
  if (Visible(m, old)) DrawRow(m, old, RPMLocateByPosition(m, old), PaletteIndex(m->ItemColor));
  m->SelectItem = static_cast<std::int16_t>(next);
  if (Visible(m, next)) {
    DrawRow(m, next, RPMLocateByPosition(m, next), PaletteIndex(m->SelColor));
    // The description box lies outside the menu window, so the clip must be widened first. The
    // other branch needs no refresh of its own, since DisplayMenu ends with one.
    MaxClipZone();
    RPMRefreshDesc(m);
  } else {
    MaxClipZone();
    RPMReposition(m);
    DisplayMenu(m);
  }
}

// The top moves by whole pages, so the selection keeps its row unless it hits item 1. With 5 rows,
// top 6 and selection 8 become 1 and 3.
void PageUp(RPGMenu* m) {
  const int h = MenuHeight(m);
  m->SelectItem = static_cast<std::int16_t>(std::max(1, m->SelectItem - h));
  while (m->SelectItem < m->TopItem) m->TopItem = static_cast<std::int16_t>(std::max(1, m->TopItem - h));
}

// The last page may be part full: with 5 rows and 12 items, top 6 and selection 8 become 11 and
// 12.
void PageDown(RPGMenu* m) {
  const int h = MenuHeight(m);
  m->SelectItem = static_cast<std::int16_t>(std::min<int>(m->NumItem, m->SelectItem + h));
  while (m->SelectItem >= m->TopItem + h) m->TopItem = static_cast<std::int16_t>(m->TopItem + h);
  if (m->TopItem > m->NumItem) m->TopItem = m->NumItem;
}

// Selection and top move together, so the highlight stays on its row until the top reaches 1;
// after that only the selection moves.
void ScrollUp(RPGMenu* m) {
  m->SelectItem = static_cast<std::int16_t>(std::max(1, m->SelectItem - 1));
  m->TopItem = static_cast<std::int16_t>(std::max(1, m->TopItem - 1));
}

void ScrollDown(RPGMenu* m) {
  const int h = MenuHeight(m);
  m->SelectItem = static_cast<std::int16_t>(std::min<int>(m->NumItem, m->SelectItem + 1));
  m->TopItem = static_cast<std::int16_t>(m->TopItem + 1);
  // Scrolling stops once the last item is on the bottom row, at top 8 for 12 items and 5 rows. A
  // list that fits the page stays at top 1.
  if (h < m->NumItem)
    m->TopItem = static_cast<std::int16_t>(std::min(m->TopItem, static_cast<std::int16_t>(m->NumItem - h + 1)));
  else
    m->TopItem = 1;
}

unsigned char K(int kmc) { return KeyMap[kmc].KCode; }

// The wheel keys of one group: up/down or left/right to a pair of results.
unsigned char Wheel(unsigned char k, int a, int b, bool on, bool reverse, char ra, char rb) {
  if (!on && !reverse) return k;
  if (reverse) std::swap(ra, rb);
  if (k == K(a)) return static_cast<unsigned char>(ra);
  if (k == K(b)) return static_cast<unsigned char>(rb);
  return k;
}

}  // namespace

RPGMenu* CreateRPGMenu(FrontColor item_color, FrontColor select_color, int x1, int y1, int x2,
                       int y2) {
  RPGMenu* m = NewRPGMenuRecord(item_color, select_color);
  m->X1 = x1, m->Y1 = y1, m->X2 = x2, m->Y2 = y2;
  return m;
}

RPGMenu* CreateRPGMenu(FrontColor item_color, FrontColor select_color, ZoneId zone) {
  ZoneRect r = ZoneOf(zone);
  return CreateRPGMenu(item_color, select_color, r.x1, r.y1, r.x2, r.y2);
}

void AttachMenuDesc(RPGMenu* menu, ZoneId zone) {
  if (!menu) return;
  ZoneRect r = ZoneOf(zone);
  menu->DX1 = r.x1, menu->DY1 = r.y1, menu->DX2 = r.x2, menu->DY2 = r.y2;
}

// An empty menu returns before the clear, leaving the screen as it was. The selected row is
// highlighted only while the menu is active.
void DisplayMenu(RPGMenu* m, RedrawProcedureType) {
  if (!m || m->NumItem <= 0) return;
  ClampPositions(m);
  SetMenuClipZone(m);
  crt::ClrScr();
  const int w = MenuWidth(m), h = MenuHeight(m);
  RPGMenuItem* it = RPMLocateByPosition(m, m->TopItem);
  for (int r = 1; r <= h && it; ++r, it = it->Next) {
    int i = m->TopItem + r - 1;
    bool sel = i == m->SelectItem && m->Active;
    DrawRow(m, i, it, PaletteIndex(sel ? m->SelColor : m->ItemColor));
    if (Show_MenuScrollBar) {
      crt::TextColor(PaletteIndex(m->SelColor));
      if (r == 1 && m->TopItem > 1) {
        crt::GotoXY(w + 1, r);
        crt::W32Write(kMoreMark);
      }
      if (r == h && m->TopItem + h - 1 < m->NumItem) {
        crt::GotoXY(w + 1, r);
        crt::W32Write(kMoreMark);
      }
    }
  }
  if (Show_MenuScrollBar && m->NumItem > h) {
    // Maps the middle of the page onto rows 2 to h-1, leaving the first and last rows to the marks
    // for more items. With 10 rows, 50 items and top 21 this gives 25 * 8 / 50 + 2 = 6. The first
    // and last pages are pinned to the two ends.
    int p = ((m->TopItem + h / 2 - 1) * (h - 2)) / m->NumItem + 2;
    if (m->TopItem <= 1) p = 2;
    if (m->TopItem + h - 1 >= m->NumItem) p = h - 1;
    crt::TextColor(PaletteIndex(m->SelColor));
    crt::GotoXY(w + 1, p);
    crt::W32Write(kCurrentPageMark);
  }
  if (Show_MenuPage) {
    // With top 11, 5 rows and 12 items the line reads (11-12/12). It stands on the row that
    // MenuHeight held back.
    int last = std::min<int>(m->TopItem + h - 1, m->NumItem);
    std::string ind = "(" + std::to_string(m->TopItem) + "-" + std::to_string(last) + "/" +
                      std::to_string(m->NumItem) + ")";
    crt::TextColor(PaletteIndex(m->ItemColor));
    crt::GotoXY(1, h + 1);
    crt::W32Write(ind.substr(0, MBCharTrimedLength(ind, w - 1)));
  }
  MaxClipZone();
  RPMRefreshDesc(m);
}

std::int32_t SelectMenu(RPGMenu* m, RedrawProcedureType) {
  // An empty menu has nothing to choose: it counts as cancelled.
  if (!m || m->NumItem <= 0) return -1;
  crt::WaitScope wait(crt::WaitKind::Menu, m, "");
  RPMReposition_Center(m);
  // Must be set before DisplayMenu, or the selected row would be drawn in the plain colour.
  m->Active = true;
  IsMenuActive = true;
  DisplayMenu(m);
  // Keys still waiting from before the menu appeared are dropped next, so they cannot choose an
  // item.
  crt::Flush();
  while (crt::KeyPressed()) crt::ReadKey();
  unsigned char k = 0;
  std::int32_t hot = 0;
  bool hot_hit = false;
  do {
    k = RPGKey();
    // Bound keys become digits, which the switch below turns into moves. Typed digits work the
    // same way, so an item hot key on one of these six digits is never reached.
    if (k == K(KMC_MENUUP)) k = '8';
    else if (k == K(KMC_MENUDOWN)) k = '2';
    else if (k == K(KMC_PAGEUP)) k = '9';
    else if (k == K(KMC_PAGEDOWN)) k = '3';
    else if (k == K(KMC_SCROLLUP)) k = '7';
    else if (k == K(KMC_SCROLLDOWN)) k = '1';
    // The first enabled wheel group wins: it replaces the wheel key with a digit, which later
    // groups no longer match unless a wheel key is itself bound to that digit.
    k = Wheel(k, KMC_BUTTONWUP, KMC_BUTTONWDOWN, SelectMenu_UpDown_By_MouseWheel_UD,
              SelectMenu_UpDown_By_MouseWheel_UD_Reverse, '8', '2');
    k = Wheel(k, KMC_BUTTONWLEFT, KMC_BUTTONWRIGHT, SelectMenu_UpDown_By_MouseWheel_LR,
              SelectMenu_UpDown_By_MouseWheel_LR_Reverse, '8', '2');
    k = Wheel(k, KMC_BUTTONWUP, KMC_BUTTONWDOWN, SelectMenu_Scroll_By_MouseWheel_UD,
              SelectMenu_Scroll_By_MouseWheel_UD_Reverse, '7', '1');
    k = Wheel(k, KMC_BUTTONWLEFT, KMC_BUTTONWRIGHT, SelectMenu_Scroll_By_MouseWheel_LR,
              SelectMenu_Scroll_By_MouseWheel_LR_Reverse, '7', '1');
    k = Wheel(k, KMC_BUTTONWUP, KMC_BUTTONWDOWN, SelectMenu_ScrollPage_By_MouseWheel_UD,
              SelectMenu_ScrollPage_By_MouseWheel_UD_Reverse, '9', '3');
    k = Wheel(k, KMC_BUTTONWLEFT, KMC_BUTTONWRIGHT, SelectMenu_ScrollPage_By_MouseWheel_LR,
              SelectMenu_ScrollPage_By_MouseWheel_LR_Reverse, '9', '3');
    // Escape must not end a menu without cancel. It goes on as Q, which ends the loop only if
    // MenuKeyValue accepts it.
    if (k == 27 && m->Mode == RPMNOCANCEL) k = 'Q';
    switch (k) {
      case '8': StepSelection(m, -1); k = 0; break;
      case '2': StepSelection(m, 1); k = 0; break;
      case '9': PageUp(m); DisplayMenu(m); k = 0; break;
      case '3': PageDown(m); DisplayMenu(m); k = 0; break;
      case '7': ScrollUp(m); DisplayMenu(m); k = 0; break;
      case '1': ScrollDown(m); DisplayMenu(m); k = 0; break;
      default: break;
    }
    // Moves have set k to 0, which skips the hot key lookup and keeps the loop running.
    if (k != 0) hot_hit = MenuKeyValue(m, k, &hot);
  } while (k != ' ' && k != 27 && !hot_hit);
  m->Active = false;
  IsMenuActive = false;
  std::int32_t result = -1;
  // A hot key match is tested first, so it wins even when the key was space or Escape. Cancelling
  // gives -1, so an item whose value is -1 cannot be told apart from it.
  if (hot_hit) {
    result = hot;
  } else if (k == ' ') {
    RPGMenuItem* it = RPMLocateByPosition(m, m->SelectItem);
    result = it ? it->Value : -1;
  }
  if (m->Mode != RPMNOCLEANUP) {
    SetMenuClipZone(m);
    // ClrScr fills with the current background colour, so it is set to 0 first.
    crt::TextBackground(0);
    crt::ClrScr();
    if (m->DX1 != 0) {
      crt::Window(m->DX1, m->DY1, m->DX2, m->DY2);
      crt::ClrScr();
    }
  }
  MaxClipZone();
  return result;
}

// Out-of-range positions are clamped, and the page moves only if the new selection is not on it.
void SetItemByPosition(RPGMenu* m, int n) {
  if (!m) return;
  m->SelectItem = static_cast<std::int16_t>(std::clamp(n, 1, std::max<int>(m->NumItem, 1)));
  m->TopItem = static_cast<std::int16_t>(std::clamp<int>(m->TopItem, 1, std::max<int>(m->NumItem, 1)));
  if (!Visible(m, m->SelectItem)) RPMReposition(m);
}

// The first item with the value wins. Without a match the result is null and the selection is
// unchanged.
RPGMenuItem* SetItemByValue(RPGMenu* m, std::int32_t value) {
  if (!m) return nullptr;
  int i = 1;
  for (RPGMenuItem* it = m->FirstItem; it; it = it->Next, ++i) {
    if (it->Value == value) {
      m->SelectItem = static_cast<std::int16_t>(i);
      if (!Visible(m, i)) RPMReposition(m);
      return it;
    }
  }
  return nullptr;
}

std::string SelectFile(RPGMenu* m, RedrawProcedureType) {
  if (!m || m->NumItem <= 0) return "";
  // Only the first item is checked for a space, because the result is later cut at the first
  // space: "b foo bar" gives "foo bar".
  bool keys = Cheat_Restore_AddMenuKey && m->FirstItem->Msg.find(' ') == std::string::npos;
  if (keys) AlphaKeyMenu(m);
  std::int32_t v = SelectMenu(m);
  if (v == -1) return "";
  // The text is found again through the value, so items sharing a value all return the text of the
  // first.
  RPGMenuItem* it = SetItemByValue(m, v);
  if (!it) return "";
  if (!keys) return it->Msg;
  std::size_t sp = it->Msg.find(' ');
  return sp == std::string::npos ? it->Msg : it->Msg.substr(sp + 1);
}

void InitConmenus() { UnitStartLine("conmenus.pp"); }
void DoneConmenus() { UnitDoneLine("conmenus.pp"); }

std::string PriceMenuLine(ZoneId zone, const std::string& Name, const std::string& Price) {
  const ZoneRect r = ZoneOf(zone);
  // Leaves 12 columns for the dollar sign and price: a zone 40 columns wide pads the name to 28. A
  // longer name still gets one space, and the length limit also ends the padding.
  const int width = r.x2 - r.x1 + 1 - 12;
  std::string text = Name;
  do text += ' ';
  while (WidthMBCharStr(text) < width && text.size() < SHORT_STRING_MAX);
  return text + "$" + Price;
}
