// The map routines of the front-end interface on the graphical screen: the
// map shown and presented, tiles marked, the mouse over the map, sight
// after a move, the tactical screen in its three strengths, a direction
// read from keys or mouse, and a unit's turn announced. Deciding what
// changes (sight, deployment, the clock text) is rules/boardplay's work;
// here the overlay map is only marked and drawn.
#include <vector>

#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "frontend/sdl/sdlmap.h"
#include "rules/ability.h"
#include "rules/boardplay.h"

namespace {

bool Live(VrennPtr v) { return VrennIsLive(v); }

}  // namespace

void DisplayMap(GameBoard* GB) {
  NFDisplayMap(GB);
  QMFlip();
}

void RedrawTile(GameBoard*, int X, int Y) {
  for (int z = LOWALT; z <= HIALT; ++z) {
    Overlay_Description* e = OverlayAt(X, Y, z, OVERLAY_IMAGE);
    if (e) {
      e->Sprite = nullptr;
      e->SubIcon = 0;
      e->UseAlpha = false;
      e->Name.clear();
    }
  }
}

void RedrawTile(GameBoard* GB, Vrenn* Mek) {
  if (!Live(Mek)) return;
  Point p = VrennCurrentLocation(Mek);
  RedrawTile(GB, p.X, p.Y);
}

void IndicateTile(GameBoardPtr GB, int X, int Y, int Z, bool Primary) {
  if (!OnTheMap(X, Y)) return;
  if (Z < LOWALT || Z > HIALT) Z = 0;
  AddInstantOverlay(X, Y, Z, OVERLAY_IMAGE, 0, Targeting_Sprite);
  if (Primary) {
    RecenterDisplay(X, Y);
    DisplayMap(GB);
  }
}

void IndicateTile(GameBoardPtr GB, VrennPtr Mek, bool Primary) {
  if (GB == nullptr || !Live(Mek) || !MekVisible(GB, Mek)) return;
  if (!OnTheScreen(Mek) && NAttValue(Mek->NA, NAG_LOCATION, NAS_TEAM) != NAV_DEFPLAYERTEAM) return;
  Point p = VrennCurrentLocation(Mek);
  IndicateTile(GB, p.X, p.Y, MekAltitude(GB, Mek), Primary);
}

void MouseAtTile(GameBoardPtr, int X, int Y) {
  ClearOverlayLayer(OVERLAY_IMAGE);
  if (OnTheMap(X, Y)) AddInstantOverlay(X, Y, 0, OVERLAY_IMAGE, 1, Targeting_Sprite);
}

bool FrontendHasMouse() { return true; }

bool IsMouseOnMap() {
  return Zone_Map.x <= Mouse_X && Mouse_X <= Zone_Map.x + Zone_Map.w && Zone_Map.y <= Mouse_Y &&
         Mouse_Y <= Zone_Map.y + Zone_Map.h;
}

Point MouseMapPos() { return ScreenToMap(Mouse_X, Mouse_Y); }

void RevealMek(GameBoard*, Vrenn* Mek, Vrenn* Spotter) { MarkMekSpotted(Mek, Spotter); }

void CheckVisibleArea(GameBoardPtr GB, VrennPtr Mek) {
  std::vector<Point> mapped;
  CheckVisibleAreaTiles(GB, Mek, mapped);
}

// The picture changes at the next map display; nothing is redrawn here.
void VisionCheck(GameBoard* GB, Vrenn* Mek) {
  SightChanges changes;
  CheckVision(GB, Mek, changes);
}

void HoldMapDrawing(GameBoard*) {}
void ReleaseMapDrawing(GameBoard*) {}

void UpdateCombatDisplay(GameBoard* GB) {
  if (GB == nullptr) return;
  NFCMessage(TimeString(GB->ComTime), Zone_Clock, NeutralGrey);
}

// The map clears its own zone: the borders leave its inside alone, so that
// no pixel of the frame is filled twice.
void BasicCombatDisplay(GameBoardPtr GB) {
  SetupCombatDisplayAroundMap();
  NFDisplayMap(GB);
  UpdateCombatDisplay(GB);
  RedrawConsole();
}

void QuickCombatDisplay(GameBoardPtr GB) {
  SetupCombatDisplayAroundMap();
  RenderMap();
  UpdateCombatDisplay(GB);
  RedrawConsole();
}

bool FrontendRedrawsMap() { return true; }

void GFCombatDisplay(GameBoard* GB) {
  BasicCombatDisplay(GB);
  QMFlip();
}

void FocusOnMek(GameBoard* GB, Vrenn* Mek) {
  if (GB == nullptr || !Live(Mek)) return;
  Point p = VrennCurrentLocation(Mek);
  RecenterDisplay(p.X, p.Y);
  DisplayMap(GB);
}

std::int16_t DirKey(const Point& P, RedrawProcedureType Redrawer) {
  static constexpr int kDirCommands[8] = {KMC_EAST, KMC_SOUTHEAST, KMC_SOUTH, KMC_SOUTHWEST,
                                          KMC_WEST, KMC_NORTHWEST, KMC_NORTH, KMC_NORTHEAST};
  for (;;) {
    const unsigned char k = RPGKey();
    for (int d = 0; d < 8; ++d)
      if (k == KeyMap[kDirCommands[d]].KCode) return d;
    if (k == KeyMap[KMC_ENTER].KCode || k == KeyMap[KMC_ENTER2].KCode || k == ' ') return 8;
    if (k == 27 || k == KeyMap[KMC_QUITGAME].KCode || k == KeyMap[KMC_EJECT].KCode) return -1;
    if (k == RPK_MOUSEMOTION || k == RPK_TIMEEVENT || k == RPK_MOUSEBUTTONRELEASE) {
      if (Redrawer) Redrawer();
      continue;
    }
    if (k == RPK_RIGHTBUTTON) return -1;
    if (k == RPK_MOUSEBUTTON) {
      const Point m = MouseMapPos();
      for (int d = 0; d <= 8; ++d)
        if (P.X + DirKeyAngDir[d].dX == m.X && P.Y + DirKeyAngDir[d].dY == m.Y) return d;
      continue;  // a click away from P leaves the prompt open
    }
    return 8;
  }
}

void BeginTurn(GameBoard*, Vrenn* M) {
  if (!Live(M)) return;
  SetupMemoDisplay();
  CMessage("Begin " + PilotName(M) + " turn", Zone_MemoText, InfoHiLight);
  QMFlip();
  EndOfGameMoreKey();
}
