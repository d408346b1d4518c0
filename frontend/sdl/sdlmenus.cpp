/*
 * Runs the list menus of the graphical screen: it lays a menu over a zone, draws it with its marks
 * or scroll bar, and turns keys and mouse into a choice. SelectMenu is the centre: each round it
 * draws through DisplayMenu, reads one key, maps it with TranslateMenuKey and hands it to a
 * movement routine. Those routines share two 1-based positions in the menu record, SelectItem and
 * TopItem, and MenuHeight tells how many rows lie between top and bottom. SelectFile wraps
 * SelectMenu and returns the text of the chosen item instead of its value.
 */
#include "frontend/sdl/sdlmenus.h"

#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "platform/files.h"

bool IsMenuActive = false;
// The menu whose SelectMenu loop runs innermost. SelectMenu saves the former value on entry and
// puts it back on leaving, so nested menus unwind in order.
RPGMenu* Open_Menu = nullptr;

// On the graphical screen the error report is a box of its own, so nothing
// more waits here; a position past the end is simply no item.
void DisposeRPGMenu(RPGMenu*& menu) { DisposeRPGMenuRecord(menu); }

RPGMenuItem* RPMLocateByPosition(RPGMenu* menu, int n) { return RPMFindByPosition(menu, n); }
const char* const MoreMark = "*";
const char* const CurrentPageMark = "-";

namespace {

// Walks the linked list from the first item, so the cost grows with the position. A position below
// 1 gives the first item, one past NumItem gives null.
RPGMenuItem* ItemAt(const RPGMenu* menu, int pos) {
  if (!menu || pos > menu->NumItem) return nullptr;
  RPGMenuItem* it = menu->FirstItem;
  for (int i = 2; i <= pos && it; ++i) it = it->Next;
  return it;
}

// Corners are inclusive: x 10 with width 20 is stored as 10 to 29. BoxRect adds the 1 back, and
// the two must stay each other's inverse.
void SetBox(int& x1, int& y1, int& x2, int& y2, const TSDL_Rect& z) {
  x1 = z.x;
  y1 = z.y;
  x2 = z.x + int{z.w} - 1;
  y2 = z.y + int{z.h} - 1;
}

TSDL_Rect BoxRect(int x1, int y1, int x2, int y2) {
  int w = std::max(0, x2 - x1 + 1), h = std::max(0, y2 - y1 + 1);
  return TSDL_Rect{static_cast<Sint16>(x1), static_cast<Sint16>(y1), static_cast<Uint16>(w),
                   static_cast<Uint16>(h)};
}

// Limits v to 1..hi; with hi at 0 the result is still 1, so an empty menu keeps valid 1-based
// positions.
int Clamp1(int v, int hi) { return std::max(1, std::min(v, std::max(1, hi))); }

void ClampView(RPGMenu* m) {
  m->SelectItem = static_cast<int16_t>(Clamp1(m->SelectItem, m->NumItem));
  m->TopItem = static_cast<int16_t>(Clamp1(m->TopItem, m->NumItem));
}

// True when the selected item lies on one of the rows TopItem to TopItem + height - 1. The
// movement routines scroll only when this fails.
bool Visible(const RPGMenu* m) {
  int h = MenuHeight(m);
  return m->TopItem <= m->SelectItem && m->SelectItem <= m->TopItem + h - 1;
}

void FillRect(int x, int y, int w, int h, FrontColor c) {
  // Sizes must be tested before the casts below, since a width of -2 would become 65534 as a
  // Uint16.
  if (!Game_Screen || w <= 0 || h <= 0) return;
  SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
             static_cast<Uint16>(h)};
  SDL_FillRect(Game_Screen, &r, MapColor(Game_Screen, c));
}

void DrawLine(const std::string& text, int left, int right, int y, FrontColor c, bool align_right) {
  SDL_Surface* r = CachedText(Game_Font, text, c);
  if (!r) return;
  // For right alignment the text ends at the right edge, so its start follows from the width of
  // the rendered surface; a text wider than the zone starts left of it and is cut by the clip.
  int x = align_right ? right - r->w : left;
  SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(r, nullptr, Game_Screen, &at);
}

// Geometry of the graphic scroll bar. K, the track height, may come out at 0
// or below for a zone lower than two bar widths; every division below is by
// the item count, and positions are kept inside the zone.
struct Bar {
  // B is both the bar's width and the height set aside for each end button, R the x just past the
  // zone's right edge, top the y where the track begins.
  int B, R, top, K;
};
Bar BarOf(const RPGMenu* m) {
  TSDL_Rect z = MenuZone(m);
  Bar b;
  // At least 3, because the buttons are drawn B - 2 pixels wide and high and would otherwise
  // vanish.
  b.B = std::max<int>(3, SDL_ScrollBar_Size);
  b.R = z.x + z.w;
  b.top = z.y + b.B;
  b.K = std::max(0, int{z.h} - 2 * b.B);
  return b;
}

}  // namespace

void InitSdlmenus() {
  UnitStartLine("sdlmenus.pp");
  IsMenuActive = false;
}

void DoneSdlmenus() { UnitDoneLine("sdlmenus.pp"); }

RPGMenu* CreateRPGMenu(FrontColor item_color, FrontColor select_color, const TSDL_Rect& zone) {
  RPGMenu* m = NewRPGMenuRecord(item_color, select_color);
  if (!m) return nullptr;
  SetBox(m->X1, m->Y1, m->X2, m->Y2, zone);
  // All zeros mean that no description zone is attached; MenuDescZone and RPMRefreshDesc rely on
  // this.
  m->DX1 = m->DY1 = m->DX2 = m->DY2 = 0;
  return m;
}

RPGMenu* CreateRPGMenu(FrontColor item_color, FrontColor select_color, ZoneId zone) {
  return CreateRPGMenu(item_color, select_color, ZoneRect(zone));
}

void AttachMenuDesc(RPGMenu* menu, const TSDL_Rect& zone) {
  if (!menu) return;
  SetBox(menu->DX1, menu->DY1, menu->DX2, menu->DY2, zone);
}

void AttachMenuDesc(RPGMenu* menu, ZoneId zone) { AttachMenuDesc(menu, ZoneRect(zone)); }

TSDL_Rect MenuZone(const RPGMenu* m) { return BoxRect(m->X1, m->Y1, m->X2, m->Y2); }

TSDL_Rect MenuDescZone(const RPGMenu* m) {
  if (m->DX1 == 0 && m->DX2 == 0) return TSDL_Rect{0, 0, 0, 0};
  return BoxRect(m->DX1, m->DY1, m->DX2, m->DY2);
}

// Rows of items that fit the zone, never below 1, so page steps always move. A zone 100 high with
// a line skip of 20 holds 5 rows, or 4 when the page line takes the last one.
int MenuHeight(const RPGMenu* menu) {
  if (!menu) return 1;
  int h = MenuZone(menu).h / LineSkip(Game_Font);
  if (Show_MenuPage) --h;
  return std::max(1, h);
}

// Scrolls after the selection has left the window; callers test Visible first, as with a visible
// selection this could still move the top. A full scroll moves by as much as a page, otherwise the
// top goes one row down or straight up to the selection.
void RPMReposition(RPGMenu* m, bool full_scroll) {
  const int H = MenuHeight(m), S = m->SelectItem, N = m->NumItem;
  int T = m->TopItem;
  if (S >= T) {
    if (!full_scroll) {
      if (T + H - 1 < N) ++T;
    } else {
      // The selection becomes the top row unless that would leave blank rows at the end. With 5
      // rows and 12 items, selection 6 gives top 6, but selection 10 gives top 8, the last full
      // page.
      T = (N >= S + H - 1) ? S : N - H + 1;
    }
  } else {
    T = full_scroll ? S - H + 1 : S;
  }
  m->TopItem = static_cast<int16_t>(std::max(1, T));
}

// Moves the top just far enough to show the selection, after forcing the selection into range.
// With 5 rows, top 3 and selection 9, the top becomes 5 and the selection sits on the last row.
void RPMReposition(RPGMenu* m) {
  const int H = MenuHeight(m), N = m->NumItem;
  int S = Clamp1(m->SelectItem, N), T = m->TopItem;
  if (S < T) T = std::max(1, S);
  if (S >= T + H) T = std::min(S - H + 1, N);
  m->SelectItem = static_cast<int16_t>(S);
  m->TopItem = static_cast<int16_t>(std::max(1, T));
}

// Settles the view before a menu opens. A top of 0 or less asks for centring: selection 10 with 6
// rows gives top 7. A usable top is kept if it shows the selection; one beyond the selection or
// the list is replaced so that the selection is on the last row where possible.
void RPMReposition_Center(RPGMenu* m) {
  const int H = MenuHeight(m), N = m->NumItem;
  int S = Clamp1(m->SelectItem, N), T = m->TopItem;
  if (T <= 0) {
    T = std::max(1, S - H / 2);
  } else if (T <= N && T <= S) {
    if (!(S <= T + H - 1)) T = S;
  } else {
    T = std::max(1, S - H + 1);
  }
  m->SelectItem = static_cast<int16_t>(S);
  m->TopItem = static_cast<int16_t>(T);
}

void RPMUpKey(RPGMenu* m, bool full_scroll) {
  if (m->NumItem < 1) return;
  int S = m->SelectItem - 1;
  // Moving up from the first item wraps to the last; callers that must not wrap check the position
  // first.
  if (S < 1) S = m->NumItem;
  m->SelectItem = static_cast<int16_t>(S);
  if (!Visible(m)) RPMReposition(m, full_scroll);
}

void RPMDownKey(RPGMenu* m, bool full_scroll) {
  if (m->NumItem < 1) return;
  int S = m->SelectItem + 1;
  if (S > m->NumItem) S = 1;
  m->SelectItem = static_cast<int16_t>(S);
  if (!Visible(m)) RPMReposition(m, full_scroll);
}

// Selection and top move by the same number of rows, so the highlight keeps its place on the
// screen until one of them stops at 1.
void RPMPgUpKey(RPGMenu* m) {
  const int H = MenuHeight(m);
  m->SelectItem = static_cast<int16_t>(std::max(1, m->SelectItem - H));
  m->TopItem = static_cast<int16_t>(std::max(1, m->TopItem - H));
}

namespace {
void LimitTop(RPGMenu* m, int T) {
  const int H = MenuHeight(m), N = m->NumItem;
  // The top may go no further than the last full page: 12 items in 5 rows stop at top 8. A list
  // that fits entirely stays at top 1.
  T = (H >= N) ? 1 : std::min(T, N - H + 1);
  m->TopItem = static_cast<int16_t>(std::max(1, T));
}
}  // namespace

void RPMPgDownKey(RPGMenu* m) {
  const int H = MenuHeight(m);
  m->SelectItem = static_cast<int16_t>(std::min<int>(m->NumItem, m->SelectItem + H));
  LimitTop(m, m->TopItem + H);
}

void RPMScrollUpKey(RPGMenu* m) {
  m->SelectItem = static_cast<int16_t>(std::max(1, m->SelectItem - 1));
  m->TopItem = static_cast<int16_t>(std::max(1, m->TopItem - 1));
}

void RPMScrollDownKey(RPGMenu* m) {
  m->SelectItem = static_cast<int16_t>(std::min<int>(m->NumItem, m->SelectItem + 1));
  LimitTop(m, m->TopItem + 1);
}

void RPMRefreshDesc(RPGMenu* m) {
  TSDL_Rect dz = MenuDescZone(m);
  // Zero width is how MenuDescZone reports that no description is attached.
  if (dz.w == 0) return;
  RPGMenuItem* it = ItemAt(m, m->SelectItem);
  NFVCMessage(it ? it->Desc : std::string(), dz, m->DTexColor);
}

void DisplayMenu(RPGMenu* m, RedrawProcedureType redraw) {
  if (!m || m->NumItem < 1 || !m->FirstItem) return;
  ClampView(m);
  // The background must come first, since it may cover the menu's zone, which is then cleared and
  // filled on top of it.
  if (redraw) redraw();
  if (!Game_Screen) return;
  const TSDL_Rect z = MenuZone(m);
  ClrZone(z);
  SDL_Rect clip = z;
  SDL_SetClipRect(Game_Screen, &clip);
  const int skip = LineSkip(Game_Font);
  const int H = MenuHeight(m), N = m->NumItem, T = m->TopItem, S = m->SelectItem;
  const int left = z.x + Pad_Left;
  const int right = z.x + z.w;
  RPGMenuItem* it = ItemAt(m, T);
  for (int line = 1; line <= H && it; ++line, it = it->Next) {
    int y = z.y + (line - 1) * skip;
    std::string text = it->Msg;
    if (!text.empty() && text[0] == '\0') text.erase(0, 1);
    // Only an active menu shows its selection, so a menu drawn outside SelectMenu has no highlight
    // unless the caller sets Active.
    bool sel = (T + line - 1 == S) && m->Active;
    DrawLine(text, left, right, y, sel ? m->SelColor : m->ItemColor, Terminal_BidiRTL);
  }
  if (Show_MenuScrollBar && !SDL_Show_MenuScrollBar) {
    bool rtl = Terminal_BidiRTL;
    // The marks go to the edge opposite the text, hence the negated direction.
    if (T > 1) DrawLine(MoreMark, left, right, z.y, m->SelColor, !rtl);
    if (T + H - 1 < N) DrawLine(MoreMark, left, right, z.y + (H - 1) * skip, m->SelColor, !rtl);
    if (N > H) {
      // Spreads the selection over the rows: the first item lands on the first row, the last on
      // the last. With 5 rows of 20 pixels and item 5 of 9, the offset is 80 * 4 / 8 = 40, the
      // third row.
      int y = z.y + (H * skip - skip) * (S - 1) / std::max(1, N - 1);
      DrawLine(CurrentPageMark, left, right, y, m->SelColor, !rtl);
    }
  }
  if (SDL_Show_MenuScrollBar) {
    const Bar b = BarOf(m);
    FillRect(b.R - b.B + 1, z.y, b.B - 2, b.B - 2, T > 1 ? MenuSelect : MenuItem);
    FillRect(b.R - b.B + 1, z.y + z.h - b.B + 2, b.B - 2, b.B - 2,
             N - T >= H ? MenuSelect : MenuItem);
    FillRect(b.R - b.B, b.top, b.B, b.K, MenuItem);
    if (b.K > 0) {
      // The track stands for the whole list. With a track of 100, 20 items, 5 rows and top 11, the
      // thumb starts 50 below the track's top and is 25 high. NumItem is at least 1 here thanks to
      // the test at the start.
      int thumb_y = b.top + (T - 1) * b.K / N;
      int thumb_h = std::clamp(H * b.K / N, 1, b.K);
      FillRect(b.R - b.B, thumb_y, b.B, thumb_h, MenuSelect);
      int sel_y = b.top + (S - 1) * b.K / N;
      FillRect(b.R - b.B / 2, sel_y, 1, std::max(1, b.K / N), BorderBlue);
    }
  }
  if (Show_MenuPage) {
    int L = std::min(T + H - 1, N);
    std::string page = "(" + std::to_string(T) + "-" + std::to_string(S) + "-" +
                       std::to_string(L) + "/" + std::to_string(N) + ")";
    // Uses the row that MenuHeight held back from the items.
    DrawLine(page, left, right, z.y + H * skip, m->ItemColor, Terminal_BidiRTL);
  }
  // The clip must be lifted before the description is written, as that has a zone of its own.
  SDL_SetClipRect(Game_Screen, nullptr);
  RPMRefreshDesc(m);
}

namespace {

// Maps configured keys and wheel turns to the fixed codes SelectMenu switches on; other keys pass
// unchanged. Configured keys are tried before the wheel, and the first matching row wins, so when
// several wheel options share an axis, selecting beats scrolling and scrolling beats paging.
unsigned char TranslateMenuKey(unsigned char k) {
  const struct {
    int kmc;
    unsigned char to;
  } nav[] = {{KMC_MENUUP, RPK_UP},        {KMC_MENUDOWN, RPK_DOWN},
             {KMC_PAGEUP, RPK_UPRIGHT},   {KMC_PAGEDOWN, RPK_DOWNRIGHT},
             {KMC_SCROLLUP, RPK_UPLEFT},  {KMC_SCROLLDOWN, RPK_DOWNLEFT}};
  for (const auto& n : nav)
    if (k == KeyMap[n.kmc].KCode) return n.to;

  const unsigned char up = KeyMap[KMC_BUTTONWUP].KCode, down = KeyMap[KMC_BUTTONWDOWN].KCode;
  const unsigned char left = KeyMap[KMC_BUTTONWLEFT].KCode,
                      right = KeyMap[KMC_BUTTONWRIGHT].KCode;
  const struct {
    bool normal, reverse;
    unsigned char a, b, to_a, to_b;
  } wheel[] = {
      {SelectMenu_UpDown_By_MouseWheel_UD, SelectMenu_UpDown_By_MouseWheel_UD_Reverse, up, down,
       RPK_UP, RPK_DOWN},
      {SelectMenu_UpDown_By_MouseWheel_LR, SelectMenu_UpDown_By_MouseWheel_LR_Reverse, left, right,
       RPK_UP, RPK_DOWN},
      {SelectMenu_Scroll_By_MouseWheel_UD, SelectMenu_Scroll_By_MouseWheel_UD_Reverse, up, down,
       RPK_UPLEFT, RPK_DOWNLEFT},
      {SelectMenu_Scroll_By_MouseWheel_LR, SelectMenu_Scroll_By_MouseWheel_LR_Reverse, left, right,
       RPK_UPLEFT, RPK_DOWNLEFT},
      {SelectMenu_ScrollPage_By_MouseWheel_UD, SelectMenu_ScrollPage_By_MouseWheel_UD_Reverse, up,
       down, RPK_UPRIGHT, RPK_DOWNRIGHT},
      {SelectMenu_ScrollPage_By_MouseWheel_LR, SelectMenu_ScrollPage_By_MouseWheel_LR_Reverse,
       left, right, RPK_UPRIGHT, RPK_DOWNRIGHT},
  };
  for (const auto& w : wheel) {
    // The reverse option takes precedence when both it and the normal one are set.
    if (w.reverse) {
      if (k == w.a) return w.to_b;
      if (k == w.b) return w.to_a;
    } else if (w.normal) {
      if (k == w.a) return w.to_a;
      if (k == w.b) return w.to_b;
    }
  }
  return k;
}

void DragTo(RPGMenu* m, int mouse_y) {
  const Bar b = BarOf(m);
  if (b.K <= 0) return;  // no track to drag on
  // Inverse of the bar's drawing: 50 pixels down a track of 100 with 20 items selects item 11.
  // Positions beyond the track give numbers outside the list, which RPMReposition brings back into
  // range.
  m->SelectItem = static_cast<int16_t>((mouse_y - b.top) * m->NumItem / b.K + 1);
  RPMReposition(m);
}

}  // namespace

// Returns the Value of the chosen item or of the matching hot key, and -1 for a cancel, so an item
// with Value -1 cannot be told from a cancel.
int32_t SelectMenu(RPGMenu* m, RedrawProcedureType redraw) {
  // Nothing to choose from: the same answer as a cancel.
  if (!m || m->NumItem < 1 || !m->FirstItem) return -1;
  RPMReposition_Center(m);
  m->Active = true;
  DisplayMenu(m, redraw);
  QMFlip();
  // Last pointer position that chose an item. Motion reports at the same spot are ignored, so a
  // resting pointer does not take the selection back from the keyboard.
  int32_t last_x = Mouse_X, last_y = Mouse_Y;
  bool drag = false;
  IsMenuActive = true;
  RPGMenu* outer = Open_Menu;  // a menu opened from another's redraw
  Open_Menu = m;

  enum { kNone, kChoose, kCancel, kHotKey } outcome = kNone;
  int32_t hot_value = -1;
  while (outcome == kNone) {
    DisplayMenu(m, redraw);
    QMFlip();
    unsigned char k = TranslateMenuKey(RPGKey());
    const TSDL_Rect z = MenuZone(m);
    const Bar b = BarOf(m);
    const bool bar = SDL_Show_MenuScrollBar;
    const int H = MenuHeight(m), N = m->NumItem, T = m->TopItem;
    switch (k) {
      // Setting k to 0 marks the key as used, which keeps it from the hot key search after the
      // switch.
      case RPK_UP: RPMUpKey(m, true); k = 0; break;
      case RPK_DOWN: RPMDownKey(m, true); k = 0; break;
      case RPK_UPRIGHT: RPMPgUpKey(m); k = 0; break;
      case RPK_DOWNRIGHT: RPMPgDownKey(m); k = 0; break;
      case RPK_UPLEFT: RPMScrollUpKey(m); k = 0; break;
      case RPK_DOWNLEFT: RPMScrollDownKey(m); k = 0; break;
      case 10:
      case 13:
      case ' ': outcome = kChoose; k = ' '; break;
      case 27:
        // A menu that cannot be cancelled treats Escape as the key Q, which then goes through the
        // hot key search and does nothing if no item answers to it.
        if (m->Mode == RPMNOCANCEL)
          k = 'Q';
        else
          outcome = kCancel;
        break;
      case 8:
        if (m->Mode != RPMNOCANCEL) outcome = kCancel;
        k = 0;
        break;
      case RPK_RIGHTBUTTON:
        if (Mouse_Active && m->Mode != RPMNOCANCEL) outcome = kCancel;
        k = 0;
        break;
      case RPK_MOUSEBUTTON:
        if (Mouse_Active) {
          const int mx = Mouse_X, my = Mouse_Y;
          const bool inside = mx >= z.x && mx <= z.x + z.w && my >= z.y && my <= z.y + z.h;
          if (inside) {
            if (bar && mx >= b.R - b.B) {
              // The same proportions as in DisplayMenu, so a click is judged against the thumb as
              // drawn: above it pages up, below it pages down, on it starts a drag.
              const int thumb_top = b.top + (T - 1) * b.K / N;
              const int thumb_bottom = b.top + (T - 1 + H) * b.K / N;
              if (my <= z.y + b.B)
                RPMScrollUpKey(m);
              else if (my >= z.y + z.h - b.B)
                RPMScrollDownKey(m);
              else if (my < thumb_top)
                RPMPgUpKey(m);
              else if (my > thumb_bottom)
                RPMPgDownKey(m);
              else
                drag = true;
            } else {
              // The pointer may have jumped onto another item since the last
              // motion was handled: the click chooses the item under it.
              const int line = (my - z.y) / LineSkip(Game_Font);
              // A click on a blank row below the last item leaves the selection alone, and the
              // item already selected is chosen.
              if (line >= 0 && line < H && T + line <= N) SetItemByPosition(m, T + line);
              outcome = kChoose;
            }
          } else {
            // A click outside cancels, or confirms the current selection where cancelling is not
            // allowed.
            outcome = m->Mode == RPMNOCANCEL ? kChoose : kCancel;
          }
        }
        k = 0;
        break;
      case RPK_MOUSEBUTTONRELEASE:
        if (Mouse_Active) {
          // Applies the final position only if the button is let go within the zone's height; the
          // drag ends either way.
          if (drag && bar && Mouse_Y >= z.y && Mouse_Y <= z.y + z.h) DragTo(m, Mouse_Y);
          drag = false;
        }
        k = 0;
        break;
      case RPK_MOUSEMOTION:
        if (Mouse_Active) {
          const int mx = Mouse_X, my = Mouse_Y;
          if (drag && bar) {
            DragTo(m, my);
          } else if (mx >= z.x && mx <= z.x + z.w && (mx != last_x || my != last_y)) {
            if (bar && mx >= b.R - b.B) {
              // over the scroll bar: nothing
            } else if (my < z.y) {
              // The test against the first item stops RPMUpKey from wrapping to the end while the
              // pointer rests above the menu.
              if (SelectMenu_Scroll_By_Edge && m->SelectItem > 1) RPMUpKey(m, false);
            } else if (my > z.y + z.h) {
              if (SelectMenu_Scroll_By_Edge && m->SelectItem - m->TopItem < H &&
                  m->SelectItem < N)
                RPMDownKey(m, false);
            } else {
              const int line = (my - z.y) / LineSkip(Game_Font);
              if (line >= 0 && line < H) {
                // Rows count from 0 at the top item: 45 pixels down with a skip of 20 is row 2,
                // item 6 when the top is 4. Past the end this selects the last item, unlike a
                // click there.
                SetItemByPosition(m, T + line);
                last_x = mx;
                last_y = my;
              }
            }
          }
        }
        k = 0;
        break;
      default: break;
    }
    // Hot keys come last, so a key the switch has used up or that ended the menu never reaches
    // them.
    if (outcome == kNone && k != 0) {
      int32_t v = 0;
      if (MenuKeyValue(m, k, &v)) {
        outcome = kHotKey;
        hot_value = v;
      }
    }
  }
  IsMenuActive = false;
  Open_Menu = outer;
  m->Active = false;
  if (outcome == kChoose) {
    RPGMenuItem* it = ItemAt(m, m->SelectItem);
    return it ? it->Value : -1;
  }
  if (outcome == kHotKey) return hot_value;
  return -1;
}

// Selects the first item with this value; later duplicates cannot be reached this way. When
// nothing matches, the selection stays as it was and null is returned.
RPGMenuItem* SetItemByValue(RPGMenu* m, int32_t value) {
  if (!m) return nullptr;
  int pos = 1;
  for (RPGMenuItem* it = m->FirstItem; it; it = it->Next, ++pos) {
    if (it->Value == value) {
      m->SelectItem = static_cast<int16_t>(pos);
      if (!Visible(m)) RPMReposition(m, true);
      return it;
    }
  }
  return nullptr;
}

void SetItemByPosition(RPGMenu* m, int n) {
  if (!m || m->NumItem < 1) return;
  m->SelectItem = static_cast<int16_t>(Clamp1(n, m->NumItem));
  m->TopItem = static_cast<int16_t>(Clamp1(m->TopItem, m->NumItem));
  if (!Visible(m)) RPMReposition(m, true);
}

std::string SelectFile(RPGMenu* m, RedrawProcedureType redraw) {
  if (!m) return "";
  // Key letters are added only if the first item has no blank, because the blank later serves to
  // cut the prefix off the name.
  const bool letters = Cheat_Restore_AddMenuKey && m->FirstItem &&
                       m->FirstItem->Msg.find(' ') == std::string::npos;
  if (letters) AlphaKeyMenu(m);
  int32_t v = SelectMenu(m, redraw);
  if (v == -1) return "";
  // Goes back from value to item, so the values in a file menu must differ or the first namesake's
  // text is returned.
  RPGMenuItem* it = SetItemByValue(m, v);
  if (!it) return "";
  std::string name = it->Msg;
  if (letters) {
    std::size_t sp = name.find(' ');
    if (sp != std::string::npos) name.erase(0, sp + 1);
  }
  return name;
}

// Pads the name with blanks so that prices end near a common column 50 pixels short of the zone's
// width. With 10-pixel characters, a zone of 250 and price 500, the name grows to 14 characters
// and the line to 190 pixels. A name already too long is neither padded nor cut.
std::string PriceMenuLine(ZoneId zone, const std::string& Name, const std::string& Price) {
  const TSDL_Rect r = ZoneRect(zone);
  const std::string tail = " $" + Price;
  std::string text = Name;
  // Without a font nothing can be measured; one blank keeps the line
  // readable.
  if (Game_Font == nullptr) return text + tail;
  while (text.size() < SHORT_STRING_MAX && TextLength(Game_Font, text + " " + tail) < r.w - 50) text += ' ';
  return text + tail;
}
