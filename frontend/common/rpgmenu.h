// List menus, shared by both front-ends. The record, its items and hot keys
// and the routines that only change the lists are the same on both sides
// (frontend/common/rpgmenu.cpp); drawing, selecting and anything that depends
// on the size of a row is defined by each front-end (frontend/frontend.h).
// The box fields are the front-end's own: cells (1-based, inclusive) in the
// text programs, pixels in the graphical one.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/ui4qm.h"

using FrontColor = TSDL_Color;
using RedrawProcedureType = void (*)();

constexpr std::uint8_t RPMNORMAL = 0;
constexpr std::uint8_t RPMNOCANCEL = 1;   // Escape does not cancel
constexpr std::uint8_t RPMNOCLEANUP = 2;  // the menu stays drawn after a choice

struct RPGMenuItem {
  std::string Msg;  // shown text; a leading NUL marks a sub-item / information line
  std::int32_t Value = 0;
  std::string Desc;
  RPGMenuItem* Next = nullptr;
};

struct RPGMenuKey {
  unsigned char K = 0;
  std::int16_t Value = 0;
  RPGMenuKey* Next = nullptr;
};

struct RPGMenu {
  bool Active = false;  // true while SelectMenu runs
  FrontColor ItemColor{};
  FrontColor SelColor{};
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // the menu box
  FrontColor DTexColor{};
  int DX1 = 0, DY1 = 0, DX2 = 0, DY2 = 0;  // the description box; DX1 = 0: none
  std::uint8_t Mode = RPMNORMAL;
  std::int16_t TopItem = 1;
  std::int16_t SelectItem = 1;
  std::int16_t NumItem = 0;
  RPGMenuItem* FirstItem = nullptr;
  RPGMenuKey* FirstKey = nullptr;
};

// ---- shared (frontend/common/rpgmenu.cpp) ----------------------------------

// The record of a new menu with no box yet (the front-ends' CreateRPGMenu
// fills the box).
RPGMenu* NewRPGMenuRecord(FrontColor item_color, FrontColor select_color);

// The item is appended; the text and description are cut to 255 bytes.
RPGMenuItem* AddRPGMenuItem(RPGMenu* menu, const std::string& msg, std::int32_t value,
                            const std::string& desc = "");
// Both insert the item at the front of the list.
RPGMenuItem* AddRPGMenuItem_Top(RPGMenu* menu, const std::string& msg, std::int32_t value,
                                const std::string& desc = "");
RPGMenuItem* PushRPGMenuItemFront(RPGMenu* menu, const std::string& msg, std::int32_t value,
                                  const std::string& desc = "");
// A hot key; pushed at the front of the key list, but when several keys
// share a character the one added first wins (see MenuKeyValue).
void AddRPGMenuKey(RPGMenu* menu, unsigned char key, std::int16_t value);
// The value of the first-added hot key for the character; false when none.
bool MenuKeyValue(const RPGMenu* menu, unsigned char key, std::int32_t* value);
// Unlinks and frees the item; an item not in the menu is reported and
// nothing changes. The pointer is set to nullptr when removed.
void RemoveRPGMenuItem(RPGMenu* menu, RPGMenuItem*& item);
// Frees all items (hot keys stay); counts and positions reset.
void ClearMenu(RPGMenu* menu);
// Frees the menu with its items and keys; the pointer becomes nullptr. A
// nil menu is reported and false returned (the front-ends' DisposeRPGMenu
// decides whether the player is also made to see it).
bool DisposeRPGMenuRecord(RPGMenu*& menu);
// The n-th item (n <= 1 gives the first); nullptr past the end or for a nil
// menu, without a report (the front-ends' RPMLocateByPosition reports).
RPGMenuItem* RPMFindByPosition(RPGMenu* menu, int n);
// Sorts by upper-cased text, equal texts keeping their order.
void RPMSortAlpha(RPGMenu* menu);
// Sorts groups (an item and the NUL-led lines after it) by their first
// line's bytes, equal ones keeping their order.
void RPMSortAlpha_WithSubItem(RPGMenu* menu);
// The number of the item in the list (1-based), 0 when it is not there.
int RPMItemNumber(const RPGMenu* menu, const RPGMenuItem* item);

// Letter keys for the items: "a) ", "b) ", ... then "A) " .. "Z) ", then
// "*) " without a key. NUL-led lines get three blanks and no key. Keys the
// key map binds to moving (compass, menu and wheel commands) are skipped,
// and with KEYBIND_ROGUEMOVE the roguelike movement letters too. Both
// front-ends' file menus use it, so it lives with the menu record.
void AlphaKeyMenu(RPGMenu* menu);

// One item per file matching the pattern (names decoded from their
// file-name form, in sorted order), values counted from `first`; returns
// the next free value.
std::int32_t BuildFileMenu(RPGMenu* menu, const std::string& pattern, std::int32_t first = 1);
