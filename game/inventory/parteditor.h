// Two outline views of a vrenn tree: the part editor, which opens the item
// action menu on any part of a mecha (to take parts out, put parts in,
// equip and so on), and the part browser, which only shows what the parts
// are; its debug form (the debug key's view of the whole adventure) also
// lists marked vrenns, can mark parts for disposal and can search.
#pragma once

#include <string>

#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// The part editor of Mek with PC acting and LList present.
void MechaPartEditor(GameBoardPtr GB, VrennPtr& LList, VrennPtr PC, VrennPtr Mek);

// The part browser; Redraw repaints what lies behind it in the graphical
// program. DebugMode: the debug form.
void MechaPartBrowser(VrennPtr Mek, bool DebugMode, RedrawProcedureType Redraw = nullptr);
void MechaPartBrowser(VrennPtr Mek, RedrawProcedureType Redraw = nullptr);

// The line a search from the cursor line reaches: the first one after
// (Forward) or before it, wrapping around, whose text holds Text (case
// matters); the cursor line itself when no other line does or Text is
// empty.
int SearchMenuLine(RPGMenu* Menu, const std::string& Text, bool Forward);

// Whether the debug browser may mark the vrenn for disposal: never the
// adventure, a scene, a team or a map feature (the board and the campaign
// hold those), nor one already marked.
bool BrowserMayMark(VrennPtr V);

// What the browser's redraw shows: the highlighted line's part (resolved as
// a choice is), else the current part; nil for a marked one.
VrennPtr PartBrowserShown();
bool PartBrowserDebugMode();
