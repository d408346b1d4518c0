/*
 * Moves a cursor over the map so the player can look at squares or aim a weapon. LookAround and
 * SelectTarget place the origin and weapon in the LOOKER_ globals and call TrueLooker, which
 * draws, reads a key and acts on it until a key confirms or cancels. The chosen square and vrenn
 * are left in the same globals, and SelectTarget copies the weapon and shot settings back to its
 * caller. The state is global because the menu redraw callback, GFLRedraw, takes no arguments.
 */
#include "game/player/gflooker.h"

#include "core/base/i18nmsg.h"
#include "core/base/ui4qm.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "game/inventory/menuvrenn.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/damage.h"

// The square where the cursor ended. TrueLooker writes it only after its key loop, so during the
// loop it still holds the previous result; the tile menu that follows depends on it.
int16_t LOOKER_X = 0;
int16_t LOOKER_Y = 0;
// Follows the square shown in the info zone while the cursor moves, and holds the chosen vrenn
// once TrueLooker returns. It is null over a square with none or several.
SmartPointer<Vrenn> LOOKER_Vrenn;
// Where FindNextTarget resumes its walk through the board's list.
SmartPointer<Vrenn> LOOKER_LastVrennSelected;
SmartPointer<Vrenn> LOOKER_Origin;
SmartPointer<Vrenn> LOOKER_Weapon;
bool LOOKER_CallShot = false;
// Carried through only: SelectTarget stores it and hands it back, and the cursor loop has no key
// that changes it.
int16_t LOOKER_RapidFire = 0;
SmartPointer<GameBoard> LOOKER_GB;

namespace {

constexpr unsigned char KEY_ESC = 27;
constexpr unsigned char KEY_SPACE = ' ';
constexpr unsigned char KEY_LF = 10;
constexpr unsigned char KEY_CR = 13;
constexpr unsigned char KEY_BACKSPACE = 8;

// Read from the key map at each use, so a changed key binding applies at once.
unsigned char KeyOf(int kmc) { return KeyMap[kmc].KCode; }

VrennPtr LiveOrNil(VrennPtr v) { return VrennIsLive(v) ? v : nullptr; }

// Reads through v directly, so callers must have ruled out null.
int32_t NA(VrennPtr v, int16_t g, int16_t s) { return NAttValue(v->NA, g, s); }

Point PositionOf(VrennPtr v) { return VrennCurrentLocation(v); }

// The range line of the clock zone, from the origin to the vrenn under the
// cursor or, without one, to the cursor square.
void RangeLine(GameBoardPtr GB, int X, int Y) {
  VrennPtr origin = LiveOrNil(LOOKER_Origin);
  if (origin == nullptr || !OnTheMap(origin)) return;
  VrennPtr seen = LiveOrNil(LOOKER_Vrenn);
  std::string range = "Range: ";
  std::string cover = "   Cover: ";
  FrontColor color = InfoGreen;
  if (seen != nullptr) {
    VrennPtr root = FindRoot(seen);
    if (Cheat_Range_Colored && root != nullptr && !MekCanSeeTarget(GB, root, origin)) {
      range = "Range* ";
      cover = "   Cover* ";
      color = InfoHiLight;
    }
    CMessage(range + std::to_string(ScaleRange(Range(GB, origin, seen), GB->Scale)) + cover +
                 CoverDesc(CalcObscurement(origin, seen, GB)),
             ZONE_CLOCK, color);
  } else {
    CMessage(range + std::to_string(ScaleRange(Range(origin, X, Y), GB->Scale)) + cover +
                 CoverDesc(CalcObscurement(origin, X, Y, GB)),
             ZONE_CLOCK, color);
  }
}

// The key of a direction command and the facing it moves the cursor in.
struct CursorKey {
  int kmc;
  int dir;
};
// Facings run clockwise from 0 in the east: 2 is south, 4 west and 6 north, with the odd numbers
// between them as diagonals.
constexpr CursorKey kCursorKeys[] = {
    {KMC_NORTH, 6}, {KMC_SOUTH, 2},     {KMC_WEST, 4},      {KMC_EAST, 0},
    {KMC_NORTHEAST, 7}, {KMC_SOUTHWEST, 3}, {KMC_NORTHWEST, 5}, {KMC_SOUTHEAST, 1},
};

// The loop's state: the cursor and, in the graphical program, the square
// under the mouse pointer.
struct Cursor {
  GameBoardPtr GB;
  int X, Y;
  // The square the info zone describes. It equals X,Y except while the mouse hovers over a
  // different square.
  int PX, PY;
  bool Mouse = false;

  // The old square is redrawn first to wipe the cursor mark. A step off the map then leaves the
  // position alone, and the next loop round draws the mark again.
  void Move(int dir) {
    RedrawTile(GB, X, Y);
    const DirStep& d = AngDirOf(dir);
    if (!OnTheMap(X + d.dX, Y + d.dY)) return;
    X += d.dX;
    Y += d.dY;
    // Wipes the mark left at the pointer's square, unless the cursor has just moved there and will
    // be drawn on it anyway.
    if (PX != X || PY != Y) RedrawTile(GB, PX, PY);
    PX = X;
    PY = Y;
    Mouse = false;
  }
};

// Picks a vrenn of the tile menu, with the look-info browse loop when it
// is switched on. Returns the item's value, -1 when cancelled.
int32_t ChooseFromTile(RPGMenu* menu) {
  const bool plain = !Cheat_LookInfo || (LOOKER_CallShot && Cheat_CallShot && Cheat_CallShot_OmitLookInfo);
  if (plain) return SelectMenu(menu, &GFLRedraw);
  for (;;) {
    // The value is a 1-based index into the vrenns on LOOKER_X, LOOKER_Y, so those must be set
    // before this runs.
    const int32_t v = SelectMenu(menu, &GFLRedraw);
    if (v == -1) return -1;
    VrennPtr it = FindVisibleVrenn(LOOKER_GB, LOOKER_X, LOOKER_Y, v);
    if (it != nullptr) DisplayVrennInfo(it, LOOKER_GB, ZONE_INFO);
    // Waits over the info panel for a decision: a confirming key returns the vrenn shown, a
    // leaving key goes back to the menu, and other keys are ignored.
    for (;;) {
      const unsigned char k = RPGKey();
      if (k == RPK_TIMEEVENT || k == RPK_MOUSEMOTION) continue;
      if (k == KEY_SPACE || k == KEY_LF || k == KEY_CR || k == KeyOf(KMC_ATTACK)) return v;
      if (k == KEY_ESC || k == KEY_BACKSPACE || k == KeyOf(KMC_EXAMINEMAP)) break;
    }
  }
}

}  // namespace

// The weapon's own preference wins if it lies within BV_OFF..BV_MAX; otherwise the default for its
// kind applies, and BV_OFF for anything else. The result is always within the range, which
// WeaponDisplay relies on when it indexes BVTypeName.
int16_t WeaponBVSetting(VrennPtr Weapon) {
  if (!VrennIsLive(Weapon)) return BV_OFF;
  const int32_t pref = NA(Weapon, NAG_PREFRENCES, NAS_DEFATOP);
  if (pref >= BV_OFF && pref <= BV_MAX) return static_cast<int16_t>(pref);
  if (Weapon->G != VG_WEAPON) return BV_OFF;
  int setting = BV_OFF;
  if (Weapon->S == GS_BALLISTIC) setting = DefBallisticBV;
  if (Weapon->S == GS_BEAMGUN) setting = DefBeamGunBV;
  if (Weapon->S == GS_MISSILE) setting = DefMissileBV;
  // The settings come from the configuration file: a value past the four
  // settings means "off" rather than an index past the names.
  return static_cast<int16_t>(setting >= BV_OFF && setting <= BV_MAX ? setting : BV_OFF);
}

// Starts from the setting in effect, which may be the configured default, and stores the result on
// the weapon. From then on the weapon no longer follows the default.
void DoSwitchBV() {
  VrennPtr w = LiveOrNil(LOOKER_Weapon);
  if (w == nullptr || w->G != VG_WEAPON) return;
  const int16_t b = WeaponBVSetting(w);
  int16_t n = b;
  if (w->S == GS_MISSILE) {
    n = static_cast<int16_t>(b >= BV_MAX ? BV_OFF : b + 1);
  } else if (w->S == GS_BALLISTIC || w->S == GS_BEAMGUN) {
    // Mirrors the setting within 1..4: 1 becomes 4 and 4 becomes 1, while 2 and 3 change places.
    n = static_cast<int16_t>(5 - b);
  } else {
    return;
  }
  SetNAtt(w->NA, NAG_PREFRENCES, NAS_DEFATOP, n);
}

// Steps through the visible, working enemies in board order and wraps at the end. With A, B, C, D
// on the board, B selected last and C out of sight, the result is D; the next call gives A. A lone
// candidate is returned again each time, and null means there is none.
VrennPtr FindNextTarget(GameBoardPtr GB, VrennPtr Origin) {
  // With no earlier selection the walk resumes after the vrenn under the cursor, so the first
  // press moves on from what the player is looking at.
  if (!VrennIsLive(LOOKER_LastVrennSelected)) LOOKER_LastVrennSelected = LiveOrNil(LOOKER_Vrenn);
  if (GB == nullptr || !VrennIsLive(Origin)) return nullptr;
  auto candidate = [&](VrennPtr v) {
    return VrennIsLive(v) && OnTheMap(v) && AreEnemies(GB, Origin, v) && VrennOperational(v) &&
           MekCanSeeTarget(GB, Origin, v);
  };
  VrennPtr first = nullptr;
  VrennPtr after = nullptr;
  bool passed = false;
  for (VrennPtr v = GB->Meks; v != nullptr; v = v->Next) {
    if (candidate(v)) {
      if (first == nullptr) first = v;
      if (passed && after == nullptr) after = v;
    }
    // Tested after the candidate check, so the last selection is not taken as its own successor.
    // It need not be a candidate itself: one that has been destroyed still marks the place in the
    // list.
    if (v == LOOKER_LastVrennSelected) passed = true;
  }
  VrennPtr result = after != nullptr ? after : first;
  LOOKER_LastVrennSelected = result;
  return result;
}

std::string CoverDesc(int C) { return C < 0 ? std::string("X") : std::to_string(C); }

RPGMenu* CreateTileMechaMenu(GameBoardPtr GB, int X, int Y, bool ShowAll) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INFO);
  const int n = NumVisibleVrenns(GB, X, Y);
  for (int i = 1; i <= n; ++i) {
    VrennPtr v = FindVisibleVrenn(GB, X, Y, i);
    if (v == nullptr) continue;
    std::string text = VrennName(v);
    const std::string pilot = PilotName(v);
    // The pilot is added only when the name differs, which avoids printing the same name twice.
    if (pilot != text) text += " - " + pilot;
    const bool working = VrennOperational(v);
    if (!working) {
      const bool gutted = NA(v, NAG_EPISODEDATA, NAS_GUTTED) == 1;
      const bool flayed = NA(v, NAG_EPISODEDATA, NAS_FLAYED) == 1;
      const char* mark = gutted && flayed ? "stripped" : gutted ? "gutted" : flayed ? "flayed" : "X";
      text += I18N_MsgString("CreateTileMechaMenu", mark);
      if (NA(v, NAG_EPISODEDATA, NAS_RANSACKED) == 1) text += I18N_MsgString("CreateTileMechaMenu", "looted");
      // Vrenns out of action are listed only on request; an aiming player does not get them as
      // choices.
      if (!ShowAll) continue;
    }
    // The value is the index on the tile, not the menu row, so skipped entries leave gaps: with
    // the second of three left out, the values are 1 and 3, and FindVisibleVrenn still finds the
    // right one.
    AddRPGMenuItem(menu, text, i);
  }
  return menu;
}

void DisplayTileInfo(GameBoardPtr GB, int X, int Y) {
  // Cleared first and set again only for a lone vrenn, so RangeLine and the editing keys never act
  // on one from an earlier square.
  LOOKER_Vrenn = nullptr;
  if (GB == nullptr || !OnTheMap(X, Y)) {
    CMessage(I18N_MsgString("DisplayTileInfo", "Off The Map"), ZONE_INFO, StdWhite);
    return;
  }
  const int n = NumVisibleVrenns(GB, X, Y);
  if (n == 1) {
    VrennPtr v = FindVisibleVrenn(GB, X, Y, 1);
    DisplayVrennInfo(v, GB);
    LOOKER_Vrenn = v;
    return;
  }
  if (n > 1) {
    RPGMenu* menu = CreateTileMechaMenu(GB, X, Y, true);
    // Only draws the list; the choice is made in TrueLooker once the player confirms the square.
    DisplayMenu(menu, nullptr);
    DisposeRPGMenu(menu);
    return;
  }
  std::string text;
  if (GB->Map(X, Y).Visible) {
    VrennPtr scene = GB->Scene;
    if (VrennIsLive(scene)) {
      // A scene can describe a single square through a text named after its position, such as
      // LOOKER12%7 for X 12 and Y 7. Without one, the terrain name is shown.
      text = VrennSAttValue(scene, "LOOKER" + std::to_string(X) + "%" + std::to_string(Y));
    }
    if (text.empty()) text = I18N_Name("TerrMan", TerrMan(GB->Map(X, Y).Terr).Name);
  } else {
    // A square not visible gives away neither its terrain nor the scene's text for it.
    text = I18N_MsgString("DisplayTileInfo", "UNKNOWN");
  }
  CMessage(text, ZONE_INFO, TerrainGreen);
}

void WeaponDisplay() {
  auto line = [](const char* key, int kmc) {
    std::string msg = I18N_MsgString("WeaponDisplay_KeyMap", key);
    const std::size_t at = msg.find('#');
    // The first # in the translated text is a placeholder for the key currently bound to the
    // command.
    if (at != std::string::npos) msg.replace(at, 1, std::string(1, static_cast<char>(KeyOf(kmc))));
    return msg;
  };
  const int bv = WeaponBVSetting(LOOKER_Weapon);
  std::string text = line("SwitchWeapon", KMC_SWITCHWEAPON) + "\r " + line("CalledShot", KMC_CALLEDSHOT) +
                     I18N_MsgString("WeaponDisplay_KeyMap", LOOKER_CallShot ? "CalledShot_On" : "CalledShot_Off") +
                     "\r " + line("SwitchBV", KMC_SWITCHBV) + BVTypeName[bv] + "\r " +
                     line("SwitchTarget", KMC_SWITCHTARGET);
  GameMsg(text, ZONE_MENU2, NeutralGrey);
  QuickWeaponInfo(LOOKER_Weapon);
}

void GFLRedraw() {
  if (LOOKER_GB != nullptr) BasicCombatDisplay(LOOKER_GB);
  if (VrennIsLive(LOOKER_Weapon)) WeaponDisplay();
  // Blanks the range line. In the cursor loop RangeLine runs after this redraw and writes it
  // again.
  CMessage("", ZONE_CLOCK, InfoHiLight);
}

// Returns true when the square was confirmed and false on cancel. An off-map start is a request to
// choose one: first the next target, then the origin's square, then 1,1, so the cursor begins on a
// usable square.
bool TrueLooker(GameBoardPtr GB, int X, int Y) {
  if (GB == nullptr) return false;
  if (!OnTheMap(X, Y)) {
    LOOKER_Vrenn = FindNextTarget(GB, LOOKER_Origin);
    if (LOOKER_Vrenn != nullptr) {
      const Point p = PositionOf(LOOKER_Vrenn);
      X = p.X;
      Y = p.Y;
    }
  }
  if (!OnTheMap(X, Y) && VrennIsLive(LOOKER_Origin)) {
    const Point p = PositionOf(LOOKER_Origin);
    X = p.X;
    Y = p.Y;
  }
  if (!OnTheMap(X, Y)) {
    X = 1;
    Y = 1;
  }
  // Forgets the earlier selection so that target switching starts from the vrenn under the cursor.
  LOOKER_LastVrennSelected = nullptr;
  LOOKER_Origin = LiveOrNil(LOOKER_Origin);
  LOOKER_Vrenn = LiveOrNil(LOOKER_Vrenn);
  LOOKER_Weapon = LiveOrNil(LOOKER_Weapon);
  LOOKER_GB = GB;
  Cursor c{GB, X, Y, X, Y};
  const bool graphical = FrontendRedrawsMap();
  unsigned char key = 0;
  for (;;) {
    if (graphical && !Cheat_Display_SW) GFLRedraw();
    // Must come before RangeLine, because it sets the LOOKER_Vrenn that the range is measured to.
    // While the mouse hovers, that is the vrenn under the pointer rather than the one at the
    // cursor.
    DisplayTileInfo(GB, c.PX, c.PY);
    if (c.Mouse && (c.PX != c.X || c.PY != c.Y)) {
      MouseAtTile(GB, c.PX, c.PY);
    } else if (FrontendHasMouse()) {
      MouseAtTile(GB, -1, -1);
    }
    RangeLine(GB, c.X, c.Y);
    if (LOOKER_Weapon != nullptr) WeaponDisplay();
    if (LOOKER_Origin != nullptr) IndicateTile(GB, LOOKER_Origin, false);
    // Drawn after the map and the origin's mark so that the cursor stays on top.
    IndicateTile(GB, c.X, c.Y, TerrMan(GB->Map(c.X, c.Y).Terr).Altitude, true);
    key = RPGKey();
    bool done = false;
    bool moved = false;
    for (const CursorKey& k : kCursorKeys) {
      if (key == KeyOf(k.kmc)) {
        c.Move(k.dir);
        moved = true;
        break;
      }
    }
    if (moved) continue;
    // The aiming keys need a weapon and a mek that aims it.
    const bool aim = LOOKER_Weapon != nullptr && LOOKER_Origin != nullptr;
    if (key == KeyOf(KMC_SWITCHWEAPON) && aim) {
      // The range to the cursor square is passed along, so the choice of the next weapon can
      // depend on where the player is aiming.
      LOOKER_Weapon = FindNextWeapon(GB, LOOKER_Origin, LOOKER_Weapon, Range(LOOKER_Origin, c.X, c.Y));
    } else if (key == KeyOf(KMC_SWITCHTARGET) && aim) {
      RedrawTile(GB, c.X, c.Y);
      // LOOKER_Vrenn serves here only to find the square; the next round sets it again from what
      // stands there.
      LOOKER_Vrenn = FindNextTarget(GB, LOOKER_Origin);
      if (LOOKER_Vrenn != nullptr) {
        const Point p = PositionOf(LOOKER_Vrenn);
        if (OnTheMap(p.X, p.Y)) {
          c.X = p.X;
          c.Y = p.Y;
          RedrawTile(GB, c.PX, c.PY);
          c.PX = c.X;
          c.PY = c.Y;
        }
      }
      c.Mouse = false;
    } else if (key == KeyOf(KMC_SWITCHBV) && aim) {
      DoSwitchBV();
    } else if (key == KeyOf(KMC_CALLEDSHOT) && aim) {
      LOOKER_CallShot = !LOOKER_CallShot;
    } else if (key == KeyOf(KMC_EXAMINEMAP)) {
      // Leaving keys are turned into ESC and confirming keys into SPACE, so the exit test and the
      // return value need to know only a few codes.
      key = KEY_ESC;
    } else if (key == KeyOf(KMC_ATTACK)) {
      key = KEY_SPACE;
    } else if (key == KeyOf(KMC_SELECTPORTRAIT) && Cheat_NPC_Edit && VrennIsLive(LOOKER_Vrenn) &&
               LOOKER_Vrenn->G == VG_CHARACTER) {
      PlayerCommands().SelectPortrait(LOOKER_Vrenn);
      ClrZone(ZONE_MENU);
    } else if (key == KeyOf(KMC_RENAMEMECHA) && Cheat_NPC_Edit && VrennIsLive(LOOKER_Vrenn)) {
      PlayerCommands().RenameMecha(GB, LOOKER_Vrenn);
    } else if (key == KeyOf(KMC_EDITMENUORDER) && Cheat_NPC_Edit && Cheat_MenuOrder_Edit) {
      // Only the vrenn under the cursor is browsed: the board's own list is
      // never handed to the browser, which may reorder or delete what it
      // shows while the board still walks it.
      if (VrennIsLive(LOOKER_Vrenn)) PlayerCommands().PartBrowser(LOOKER_Vrenn);
      ClrZone(ZONE_MENU);
    } else if (key == KEY_BACKSPACE) {
      key = KEY_ESC;
    } else if (key == KEY_CR) {
      key = KEY_SPACE;
    } else if (key == RPK_MOUSEBUTTON && IsMouseOnMap() && !IsMenuActive) {
      // A click moves the cursor to the square but does not confirm it; a confirming key is still
      // needed.
      c.Mouse = true;
      RedrawTile(GB, c.X, c.Y);
      const Point m = MouseMapPos();
      if (OnTheMap(m.X, m.Y)) {
        c.X = c.PX = m.X;
        c.Y = c.PY = m.Y;
      }
    } else if (key == RPK_RIGHTBUTTON) {
      key = KEY_ESC;
    } else if (key == RPK_MOUSEMOTION && IsMouseOnMap() && !IsMenuActive) {
      // Mouse movement changes only the pointer's square: the info zone follows it while the aim
      // stays at X,Y.
      c.Mouse = true;
      RedrawTile(GB, c.PX, c.PY);
      const Point m = MouseMapPos();
      if (OnTheMap(m.X, m.Y)) {
        c.PX = m.X;
        c.PY = m.Y;
      }
    }
    done = key == KEY_SPACE || key == KEY_ESC || key == KEY_LF;
    if (done) break;
  }
  // Removes the marks of the cursor, the pointer and the origin before the result is worked out.
  RedrawTile(GB, c.X, c.Y);
  if (c.PX != c.X || c.PY != c.Y) RedrawTile(GB, c.PX, c.PY);
  if (LOOKER_Origin != nullptr) RedrawTile(GB, LOOKER_Origin);
  UpdateCombatDisplay(GB);
  // Has to precede the tile menu, since ChooseFromTile looks up vrenns by these coordinates.
  LOOKER_X = static_cast<int16_t>(c.X);
  LOOKER_Y = static_cast<int16_t>(c.Y);

  const int n = NumVisibleVrenns(GB, c.X, c.Y);
  // A lone vrenn is stored even after a cancel, so callers must check the return value before
  // using LOOKER_Vrenn.
  if (n == 1) {
    LOOKER_Vrenn = FindVisibleVrenn(GB, c.X, c.Y, 1);
  } else if (n > 1 && key == KEY_SPACE) {
    // Without a weapon the player is only looking, so wrecks are listed too.
    RPGMenu* menu = CreateTileMechaMenu(GB, c.X, c.Y, LOOKER_Weapon == nullptr);
    int32_t v = -1;
    if (menu->NumItem > 1) {
      v = ChooseFromTile(menu);
      // Cancelling the menu cancels the whole look, so the function returns false.
      if (v == -1) key = KEY_ESC;
    } else if (menu->NumItem == 1) {
      v = menu->FirstItem->Value;
    }
    DisposeRPGMenu(menu);
    LOOKER_Vrenn = v >= 1 ? FindVisibleVrenn(GB, c.X, c.Y, v) : nullptr;
  } else {
    LOOKER_Vrenn = nullptr;
  }
  return key == KEY_SPACE || key == KEY_LF;
}

bool LookAround(GameBoardPtr GB, VrennPtr Mek) {
  LOOKER_Origin = LiveOrNil(Mek);
  LOOKER_Weapon = nullptr;
  if (LOOKER_Origin == nullptr) return TrueLooker(GB, 1, 1);
  const Point p = PositionOf(LOOKER_Origin);
  return TrueLooker(GB, p.X, p.Y);
}

bool SelectTarget(GameBoardPtr GB, VrennPtr Mek, VrennPtr& Wpn, bool& CallShot, int16_t& RapidFire) {
  // On this early exit the caller's weapon and shot settings are left untouched.
  if (GB == nullptr || !VrennIsLive(Mek) || !VrennIsLive(Wpn)) return false;
  LOOKER_Origin = Mek;
  LOOKER_Weapon = Wpn;
  LOOKER_CallShot = CallShot;
  LOOKER_RapidFire = RapidFire;
  // The mek's last target is remembered by UID, with 0 for none. It is used as the start only if
  // it is still visible and working; otherwise SeekTarget may pick one when LOOKER_AutoSelect is
  // on, and failing that the cursor starts on the mek itself.
  const int32_t uid = NA(Mek, NAG_EPISODEDATA, NAS_TARGET);
  VrennPtr start = uid != 0 ? LocateMekByUID(GB, uid) : nullptr;
  if (start != nullptr && !(MekCanSeeTarget(GB, Mek, start) && VrennOperational(start))) start = nullptr;
  if (start == nullptr && LOOKER_AutoSelect) start = SeekTarget(GB, Mek);
  const Point p = PositionOf(start != nullptr ? start : Mek);
  const bool ok = TrueLooker(GB, p.X, p.Y);
  VrennPtr target = LiveOrNil(LOOKER_Vrenn);
  // The mek's own square can be confirmed too, but the mek or a part of it is not recorded as its
  // target.
  if (ok && target != nullptr && FindRoot(target) != Mek) {
    SetNAtt(Mek->NA, NAG_EPISODEDATA, NAS_TARGET, NA(target, NAG_EPISODEDATA, NAS_UID));
  }
  // Copied back after a cancel as well, so a weapon or called-shot switch made with the cursor is
  // kept.
  Wpn = LOOKER_Weapon;
  CallShot = LOOKER_CallShot;
  RapidFire = LOOKER_RapidFire;
  return ok;
}

void ResetLooker() {
  LOOKER_X = 0;
  LOOKER_Y = 0;
  LOOKER_Vrenn = nullptr;
  LOOKER_LastVrennSelected = nullptr;
  LOOKER_Origin = nullptr;
  LOOKER_Weapon = nullptr;
  LOOKER_CallShot = false;
  LOOKER_RapidFire = 0;
  LOOKER_GB = nullptr;
}

void InitGFLooker() {
  // Clears the globals first, so the pointers are empty when they are attached.
  ResetLooker();
  Attach_SmartPointer("LOOKER_Vrenn: VrennPtr", &LOOKER_Vrenn);
  Attach_SmartPointer("LOOKER_LastVrennSelected: VrennPtr", &LOOKER_LastVrennSelected);
  Attach_SmartPointer("LOOKER_Origin: VrennPtr", &LOOKER_Origin);
  Attach_SmartPointer("LOOKER_Weapon: VrennPtr", &LOOKER_Weapon);
  Attach_SmartPointer("LOOKER_GB: GameBoardPtr", &LOOKER_GB);
}

void DoneGFLooker() { ResetLooker(); }
