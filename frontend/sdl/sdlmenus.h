// List menus on the graphical screen: drawing, view movement, the modal
// selection with keys, wheel and mouse, and the file chooser. The record and
// its list routines are shared with the text front-end (frontend/common/rpgmenu.h);
// here a menu's box is in pixels: X1, Y1 its top-left corner, X2, Y2 its
// bottom-right pixel (inclusive).
#pragma once

#include <string>

#include "frontend/common/rpgmenu.h"
#include "frontend/frontend.h"
#include "frontend/sdl/sdlgfx.h"

using RPGMenuPtr = RPGMenu*;

extern const char* const MoreMark;         // "*"
extern const char* const CurrentPageMark;  // "-"

// The menu SelectMenu is showing; nil when none (the program tests read it,
// see the key reader).
extern RPGMenu* Open_Menu;

void InitSdlmenus();
void DoneSdlmenus();

// The pixel forms of the zone routines.
RPGMenu* CreateRPGMenu(FrontColor item_color, FrontColor select_color, const TSDL_Rect& zone);
void AttachMenuDesc(RPGMenu* menu, const TSDL_Rect& zone);
TSDL_Rect MenuZone(const RPGMenu* menu);
TSDL_Rect MenuDescZone(const RPGMenu* menu);

// Visible lines of the menu (at least 1).
int MenuHeight(const RPGMenu* menu);

void RPMReposition(RPGMenu* menu, bool full_scroll);
void RPMReposition(RPGMenu* menu);
void RPMReposition_Center(RPGMenu* menu);
void RPMUpKey(RPGMenu* menu, bool full_scroll);
void RPMDownKey(RPGMenu* menu, bool full_scroll);
void RPMPgUpKey(RPGMenu* menu);
void RPMPgDownKey(RPGMenu* menu);
void RPMScrollUpKey(RPGMenu* menu);
void RPMScrollDownKey(RPGMenu* menu);
void RPMRefreshDesc(RPGMenu* menu);

// BuildFileMenu and AlphaKeyMenu are shared with the text front-end
// (frontend/common/rpgmenu.h).
