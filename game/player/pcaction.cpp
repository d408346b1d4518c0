/*
 * Draws what stands behind the player's menus and prompts, from four globals that callers set
 * beforehand. InitPCAction clears them and registers the three smart pointers. PCActionRedraw and
 * PCSRedraw then read them on each call and skip whatever is nil.
 */
#include "game/player/pcaction.h"

#include "core/base/errmsg.h"
#include "core/base/ui4qm.h"

SmartPointer<Vrenn> PCACTIONRD_PC;
SmartPointer<GameBoard> PCACTIONRD_GB;
RPGMenu* PCACTIONRD_MENU = nullptr;
SmartPointer<Vrenn> PCACTIONRD_MENUMEK;

void ShowMouseMarker(GameBoardPtr GB) {
  if (GB == nullptr || !Mouse_Active || !FrontendHasMouse()) return;
  const Point m = MouseMapPos();
  if (IsMouseOnMap() && !IsMenuActive && OnTheMap(m.X, m.Y)) {
    MouseAtTile(GB, m.X, m.Y);
  } else {
    MouseAtTile(GB, -1, -1);
  }
}

void PCActionRedraw() {
  GameBoardPtr gb = PCACTIONRD_GB;
  if (gb != nullptr && Mouse_Active && FrontendHasMouse()) {
    ShowMouseMarker(gb);
    DisplayMap(gb);
  }
  if (gb != nullptr) QuickCombatDisplay(gb);
  VrennPtr show = PCACTIONRD_PC;
  if (PCACTIONRD_MENU != nullptr) {
    // While a list is up the panel belongs to its highlighted line alone; a negative value such as
    // EXIT shows no panel instead of falling back to PCACTIONRD_PC.
    show = nullptr;
    RPGMenuItem* it = RPMFindByPosition(PCACTIONRD_MENU, PCACTIONRD_MENU->SelectItem);
    if (it != nullptr && it->Value >= 0) show = RetrieveVrennSib(PCACTIONRD_MENUMEK, it->Value);
  }
  if (VrennIsLive(show)) DisplayVrennInfo(show, gb);
}

void PCSRedraw() {
  GameBoardPtr gb = PCACTIONRD_GB;
  if (gb != nullptr) QuickCombatDisplay(gb);
  if (VrennIsLive(PCACTIONRD_PC)) DisplayVrennInfo(PCACTIONRD_PC, gb);
  SetupMemoDisplay();
}

void InitPCAction() {
  PCACTIONRD_PC = nullptr;
  PCACTIONRD_GB = nullptr;
  PCACTIONRD_MENU = nullptr;
  PCACTIONRD_MENUMEK = nullptr;
  Attach_SmartPointer("PCACTIONRD_PC: VrennPtr", &PCACTIONRD_PC);
  Attach_SmartPointer("PCACTIONRD_GB: GameBoardPtr", &PCACTIONRD_GB);
  Attach_SmartPointer("PCACTIONRD_MENUMEK: VrennPtr", &PCACTIONRD_MENUMEK);
}

void DonePCAction() {
  // The menu is not owned here, so it is only forgotten, not disposed.
  PCACTIONRD_MENU = nullptr;
}
