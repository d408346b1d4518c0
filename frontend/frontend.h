// The front-end interface: the display and input routines the game logic
// calls. The graphical front-end (frontend/sdl) and the text front-end
// (frontend/text) each define all of them; every program links exactly one.
//
// The rule that keeps the game logic compiled once: every declaration here
// is the same for both front-ends. Where the two screens really differ, the
// difference is hidden behind a small value the logic only passes along:
//   - ZoneId: a symbolic screen zone. The text front-end reads it as its
//     zone number (the values below are its table's), the graphical one maps
//     each id to its pixel rectangle.
//   - FrontColor: a colour as core/base/ui4qm.h names them (StdWhite,
//     MenuItem, ..., RGB values). The graphical front-end draws the RGB; in
//     the text programs the text front-end sets the named colours to its
//     palette's RGB values at start-up and maps every colour it is given to
//     the palette entry of that RGB (the nearest one for any other value).
//   - RedrawProcedureType: the graphical front-end's modal loops call it to
//     repaint what lies behind them; the text front-end ignores it, so the
//     logic always passes what the graphical side needs (or nullptr).
// A routine that only one screen needs is still declared here and defined by
// both; the other one makes it do nothing (or the nearest sensible thing).
// Menus share one record and its list routines: frontend/common/rpgmenu.h;
// what draws and runs them is declared here.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/ui4qm.h"
#include "frontend/common/rpgmenu.h"

struct SAtt;  // a string list (core/base)
struct Point;  // a board position (rules/locale.h)
struct Vrenn;
struct GameBoard;

// Screen zones. ZONE_MEMOTEXT and ZONE_MEMOMENU reuse the yes/no zones.
enum ZoneId : int {
  ZONE_MAP = 1,
  ZONE_CLOCK = 2,
  ZONE_INFO = 3,
  ZONE_MENU = 4,
  ZONE_MENU1 = 5,
  ZONE_MENU2 = 6,
  ZONE_DIALOG = 7,
  ZONE_HQPILOTS = 8,
  ZONE_HQMECHA = 9,
  ZONE_CHARGENMENU = 10,
  ZONE_CHARGENDESC = 11,
  ZONE_INTERACTSTATUS = 12,
  ZONE_INTERACTMENU = 13,
  ZONE_INTERACTMSG = 14,
  ZONE_INTERACTTOTAL = 15,
  ZONE_TEXTINPUT = 16,
  ZONE_EQPMENU = 17,
  ZONE_INVMENU = 18,
  ZONE_CHARGENPROMPT = 19,
  ZONE_BIOGRAPHY = 20,
  ZONE_SKILLGENMENU = 21,
  ZONE_SKILLGENDESC = 22,
  ZONE_SUBINFO = 23,
  ZONE_FACTORY_CAPTION = 24,
  ZONE_FACTORY_PARTS = 25,
  ZONE_YESNOTOTAL = 26,
  ZONE_YESNOPROMPT = 27,
  ZONE_YESNOMENU = 28,
  ZONE_USAGEPROMPT = 29,
  ZONE_USAGEMENU = 30,
  ZONE_MORETEXT = 31,
  ZONE_MEMOTEXT = 27,
  ZONE_MEMOMENU = 28,
  // Ids above 31 are zones only the graphical screen has; the text
  // front-end shows them in the whole screen.
  ZONE_CHARGENCAPTION = 32,
  ZONE_INTERACTPHOTO = 33,
  ZONE_INTERACTINFO = 34,
  ZONE_SUPERBP = 35,
  ZONE_MOREPROMPT = 36,
};

// ---- keys -----------------------------------------------------------------

// Waits for and returns the next key. Direction keys arrive as the key map's
// codes (RPK_ and the key map of core/base/ui4qm.h, all unsigned char);
// Escape arrives as 27. Enter arrives as a blank in the text programs, as
// 13 (keypad Enter 10) in the graphical one; Backspace as 27 in the text
// programs, as 8 in the graphical one. Logic that waits for "go on" or
// "back" accepts every form.
unsigned char RPGKey();

// Shows "Hit space bar" in the dialog console and waits for a blank or
// Escape, which it returns.
unsigned char EndOfGameMoreKey();

// Asks for a direction from Origin: 0..7 (east, south-east, south,
// south-west, west, north-west, north, north-east), 8 for "here", -1 for
// cancel. The graphical program also takes a click on a square next to
// Origin and repaints with Redraw while it waits; the text programs read
// keys only.
std::int16_t DirKey(const Point& Origin, RedrawProcedureType Redraw = nullptr);

// ---- the mouse ---------------------------------------------------------------
// The text programs have no mouse: there it is never on the map, points at
// no square (0, 0, off the board) and has no marker to draw.

// Whether this program has a mouse at all.
bool FrontendHasMouse();
// The pointer lies inside the map zone.
bool IsMouseOnMap();
// The board square under the pointer.
Point MouseMapPos();
// The mouse marker on a square; one off the board (-1, -1) hides it.
void MouseAtTile(GameBoard* GB, int X, int Y);

// ---- menus ----------------------------------------------------------------
// The record and the routines that only change its lists are shared
// (frontend/common/rpgmenu.h); these draw and run it.

// A new empty menu whose box is the zone.
RPGMenu* CreateRPGMenu(FrontColor item_color, FrontColor select_color, ZoneId zone);
// The zone in which the selected item's description is shown.
void AttachMenuDesc(RPGMenu* menu, ZoneId zone);
// Draws the menu as SelectMenu would, without waiting.
void DisplayMenu(RPGMenu* menu, RedrawProcedureType redraw = nullptr);
// Runs the menu: the chosen item's value, a hot key's value, or -1 for
// cancel. A menu without items returns -1 at once.
std::int32_t SelectMenu(RPGMenu* menu, RedrawProcedureType redraw = nullptr);
// Selects the first item with the value (nullptr and no change when none).
RPGMenuItem* SetItemByValue(RPGMenu* menu, std::int32_t value);
void SetItemByPosition(RPGMenu* menu, int n);
// A menu line of a name and its price, the prices of a list lined up in
// one column: the graphical program pads the name with blanks while the
// whole line stays 50 pixels short of the zone's width, the text programs
// pad it (with one blank at least) to the zone's width in cells less 12.
std::string PriceMenuLine(ZoneId zone, const std::string& Name, const std::string& Price);
// Runs a file menu; the chosen file name, empty on cancel.
std::string SelectFile(RPGMenu* menu, RedrawProcedureType redraw = nullptr);
// True while any SelectMenu runs (the command loop and the looker read it).
extern bool IsMenuActive;
// Frees the menu with its items and keys; the pointer becomes nullptr. A
// nil menu is reported; the text programs then wait for a key so that the
// player sees it.
void DisposeRPGMenu(RPGMenu*& menu);
// The n-th item (n <= 1 gives the first). Past the end: nullptr; the text
// programs report it and wait for a key.
RPGMenuItem* RPMLocateByPosition(RPGMenu* menu, int n);

// ---- messages -------------------------------------------------------------

// Shows one message in the dialog area: leading blanks removed, word-wrapped
// to the area's width, a carriage return forcing a line break. The lines are
// kept in Console_History (at most CONSOLE_HISTORY_LENGTH).
void DialogMsg(const std::string& msg);
constexpr int CONSOLE_HISTORY_LENGTH = 240;
extern SAtt* Console_History;
void RedrawConsole();

// Clears the zone and writes the message centred in it.
void CMessage(const std::string& msg, ZoneId zone, FrontColor color);
// Clears the zone and writes the message word-wrapped, left-aligned; a
// carriage return at the end of a word forces a line break.
void GameMsg(const std::string& msg, ZoneId zone, FrontColor color);
// The same without presenting the frame (the graphical program shows them
// with the next QMFlip; the text screen shows everything at once, so there
// they are CMessage and GameMsg). NFVCMessage centres horizontally only and
// writes from the top of the zone.
void NFCMessage(const std::string& msg, ZoneId zone, FrontColor color);
void NFVCMessage(const std::string& msg, ZoneId zone, FrontColor color);
void NFGameMsg(const std::string& msg, ZoneId zone, FrontColor color);
// Presents the frame drawn so far; nothing in the text programs.
void QMFlip();

// The text stored under the key in "GameData\messages.txt"; empty when
// missing.
std::string MsgString(const std::string& key);

// Full-screen viewer of a string list from line `first` (1-based).
void MoreText(SAtt* list, int first);
// The first line that shows the end of the list.
int MoreHighFirstLine(SAtt* list);

// One-line text entry under a prompt, starting with `initial`. Returns the
// typed text (at most 255 bytes, whole characters), empty when cancelled.
std::string GetStringFromUser(const std::string& prompt, RedrawProcedureType redraw = nullptr,
                              const std::string& initial = "");

// ---- screen ---------------------------------------------------------------

void ClrScreen();
void ClrZone(ZoneId zone);
void SetupHQDisplay();
void SetupMemoDisplay();
void SetupYesNoDisplay();
void SetupInteractDisplay(FrontColor team_color);
void DrawBPBorder();
void DrawCharGenBorder();
// The frame of the tactical screen; the text screen's frame is drawn with
// the map and its panels, so there it does nothing.
void SetupCombatDisplay();
// Drops the recoloured variants from the sprite cache; nothing in the text
// programs, which have no sprites.
void CleanSpriteList();
// The animated backdrop of the title menu: prepared once, then one frame
// per call of the menu's redraw procedure. The text title has no backdrop,
// so both do nothing there.
void PrepOpening();
void RedrawOpening();

// ---- the map and the information displays ----------------------------------
// What they show is decided below the front-ends (rules/boardplay.h: sight,
// deployment, movement steps, glyphs, the clock text); these only draw.
// A nil vrenn, or one marked for disposal, makes each of them do nothing.
// The whole tactical map, and the view recentred on a unit first.
void DisplayMap(GameBoard* GB);
void FocusOnMek(GameBoard* GB, Vrenn* Mek);
// One tile again; for a unit of the player's side the view follows it.
void RedrawTile(GameBoard* GB, int X, int Y);
void RedrawTile(GameBoard* GB, Vrenn* Mek);
// Marks a tile at altitude Z until it is next redrawn (the text map has
// no heights and ignores Z; the graphical one marks altitude 0 for a Z out
// of its range). With Recentre the view is brought onto it first (the text
// map only when the tile is near its edge). A unit is marked at its own
// square and altitude, when it can be seen and is on the screen or of the
// player's side.
void IndicateTile(GameBoard* GB, int X, int Y, int Z, bool Recentre);
void IndicateTile(GameBoard* GB, Vrenn* Mek, bool Recentre);
// The tile lies inside the visible part of the map (the graphical one with
// a margin of one tile's picture); a unit by its square, false for a nil or
// disposed one.
bool OnTheScreen(int X, int Y);
bool OnTheScreen(Vrenn* Mek);
// The colour of a unit's side, for its panel border, its label and the
// conversation frame.
FrontColor TeamColor(GameBoard* GB, Vrenn* Mek);
// Spotter's team sees Mek now.
void RevealMek(GameBoard* GB, Vrenn* Mek, Vrenn* Spotter);
// Sight after Mek moved, with its tile and what it revealed redrawn.
void VisionCheck(GameBoard* GB, Vrenn* Mek);
// A run of map changes shown as one picture, as when every master looks
// about at once: between Hold and Release the text map draws a whole map
// it owes only once, at the release, with the view where the run left it
// (the screen afterwards is the one drawing each change would have left;
// only sight may change the board meanwhile).
// Holds nest; the outermost release draws. The graphical map draws at its
// next display anyway, so there both do nothing.
void HoldMapDrawing(GameBoard* GB);
void ReleaseMapDrawing(GameBoard* GB);
struct MapDrawingHeld {
  explicit MapDrawingHeld(GameBoard* GB) : gb(GB) { HoldMapDrawing(gb); }
  ~MapDrawingHeld() { ReleaseMapDrawing(gb); }
  MapDrawingHeld(const MapDrawingHeld&) = delete;
  MapDrawingHeld& operator=(const MapDrawingHeld&) = delete;
  GameBoard* gb;
};
// The clock, and the whole combat screen (map and clock).
void UpdateCombatDisplay(GameBoard* GB);
void GFCombatDisplay(GameBoard* GB);
// The tactical screen without presenting it: the graphical program rebuilds
// the map (Basic) or draws the built one again (Quick) with its frame,
// clock and console; the text programs redraw map and clock, as
// GFCombatDisplay does.
void BasicCombatDisplay(GameBoard* GB);
void QuickCombatDisplay(GameBoard* GB);
// Whether this program repaints the whole map around an attack or an
// effect and at the other points where only the graphical screen needs it:
// true in the graphical program, false in the text programs (their map is
// redrawn tile by tile as things change). Logic asks this instead of
// compiling two ways.
bool FrontendRedrawsMap();
// Plays the animations of attack round N from the attack report; true when
// the report held any.
bool DisplayEffectAnimations(GameBoard* GB, int N);
// Pages through the dialog history, then shows the combat screen again.
void DisplayConsoleHistory(GameBoard* GB);
// One movement step of Mek and what the player sees of it; true when the
// step changed what the screen should show.
bool ProcessMovement(GameBoard* GB, Vrenn* Mek);
// Announces Mek's turn and waits for a key.
void BeginTurn(GameBoard* GB, Vrenn* Mek);

// The panel of one vrenn in the information zone (or the given zone, with
// the border in its team's colour and its position marks).
void DisplayVrennInfo(Vrenn* Part, bool DebugMode = false);
void DisplayVrennInfo(Vrenn* Part, GameBoard* GB);
void DisplayVrennInfo(Vrenn* Part, GameBoard* GB, ZoneId Zone);
// The full character sheet and the injury report over the map area.
void CharacterDisplay(Vrenn* PC, GameBoard* GB);
void InjuryViewer(Vrenn* PC);
// The header of a conversation: who, the reaction and the patience left.
// It also keeps React and Endurance as the ones last shown (ChatReact,
// ChatEndurance).
void DisplayInteractStatus(GameBoard* GB, Vrenn* NPC, int React, int Endurance);
// The lines the conversation and service screens show. The NPC's current
// line: the graphical program keeps it and draws it at the next repaint of
// the conversation screen; the text programs write it at once into the
// conversation's message zone (and keep it too). Cut to 255 bytes.
void SetChatMessage(const std::string& Line);
const std::string& ChatMessage();
// The reaction and patience shown in the header, held to 16 bits; the
// logic sets them before a repaint and passes them back to
// DisplayInteractStatus.
void SetChatReact(int React);
int ChatReact();
void SetChatEndurance(int Endurance);
int ChatEndurance();
// The character's portrait file: the stored "SDL_PORTRAIT" when it names a
// plain file of the image directory, otherwise the graphical program picks
// one of the male or female portraits at random and stores it. The text
// programs show no portraits: they give the stored name and choose none.
// Empty when there is none.
std::string PortraitName(Vrenn* NPC);
// One line naming a weapon and what it does.
void QuickWeaponInfo(Vrenn* Weapon);
// The map editor's pen and cursor position.
void MapEditInfo(int Pen, int Palette, int X, int Y);
