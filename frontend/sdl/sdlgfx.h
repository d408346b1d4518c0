// The graphical screen: window and video mode, the off-screen surface every
// routine draws on, fonts, the screen zones, the key and mouse reader with
// its frame clock, the sprite cache with its recolouring, and text output
// with the dialog console. Nothing is drawn on the video surface except by
// QMFlip, which presents Game_Screen.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/conv.h"
#include "core/base/iconv.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"

using TSDL_Rect = SDL_Rect;

// --- Layout ------------------------------------------------------------------
constexpr int DEFAULT_SCREENWIDTH = 800;
constexpr int DEFAULT_SCREENHEIGHT = 600;
constexpr int DEFAULT_RIGHT_COLUMN_WIDTH = 220;
constexpr int DEFAULT_DIALOG_AREA_HEIGHT = 110;
constexpr int QM_REPEAT_DELAY = 200;
constexpr int QM_REPEAT_INTERVAL = 50;

extern int16_t ScreenWidth, ScreenHeight, Right_Column_Width, Dialog_Area_Height;

extern TSDL_Rect Zone_Map, Zone_Clock, Zone_Info, Zone_Menu, Zone_Menu1, Zone_Menu2, Zone_Dialog,
    Zone_HQPilots, Zone_HQMecha, Zone_CharGenMenu, Zone_CharGenCaption, Zone_CharGenDesc,
    Zone_CharGenPrompt, Zone_InteractStatus, Zone_InteractMsg, Zone_InteractPhoto,
    Zone_InteractInfo, Zone_InteractMenu, Zone_InteractTotal, Zone_EqpMenu, Zone_InvMenu,
    Zone_SuperBP, Zone_YesNoTotal, Zone_YesNoMenu, Zone_UsagePrompt, Zone_UsageMenu,
    Zone_MoreText, Zone_MorePrompt, Zone_MemoText, Zone_MemoMenu;

// The rectangle of a zone the game logic names.
TSDL_Rect ZoneRect(ZoneId zone);

// Every zone, in table order, with its name (for tests and tools).
struct ZoneEntry {
  const char* name;
  TSDL_Rect* zone;
};
constexpr int NUM_ZONES = 30;
extern const ZoneEntry Zone_Table[NUM_ZONES];

// Puts screen size and zones back to the default layout (the values the
// program starts with), then applies SDL_Mini and the configured size.
void ResetZonesToDefault();
void Preset_Size();
void Set_SDLRect(TSDL_Rect& zone);

// --- Shared state ---------------------------------------------------------------
struct SensibleSprite;
using SensibleSpritePtr = SensibleSprite*;

extern SDL_Surface* Game_Screen;

// What the program tests read (ZORVA_SCREENTEXT, ZORVA_SCREENSHOT; see the
// key reader): a wait for a key begins, a key was taken. Every reader of
// keys calls them; the key reader does so itself.
void WriteWaitState();
void CountKeyTaken();
// The map zone was painted: the wait states until the next key list the
// masters on it.
void NoteMapDrawn();
extern SDL_Surface* Actual_Screen;
extern SDL_Surface* Mouse_Pointer;
extern TTF_Font* Game_Font;
extern TTF_Font* Info_Font;
extern SensibleSpritePtr Game_Sprites;
extern SensibleSpritePtr Cursor_Sprite;
extern SAttPtr Text_Messages;
extern SAttPtr MasterColorList;
extern int32_t Mouse_X, Mouse_Y;
extern int16_t Animation_Phase;
extern uint32_t Last_Clock_Update;
extern bool FrameDrawDone;
extern std::string RPGKey_LastEvent;
extern std::string I18N_Width_Of_One_Character;
extern const char* const WindowName;
extern const char* const IconName;

// Unit start-up and shut-down. Start-up stops the program (HaltProgram) when
// the window, the off-screen surface, the fonts or the message file cannot
// be had, with the messages and exit codes the player is told about.
void InitSdlgfx();
void DoneSdlgfx();

// The font search: every candidate in order, every search directory in
// order; nil when nothing opens.
TTF_Font* SearchAndOpenFont(const IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM>& candidates,
                            int size);

constexpr FrontColor RGBColor(int r, int g, int b) {
  return FrontColor{uint8_t(r & 255), uint8_t(g & 255), uint8_t(b & 255), 0};
}
SDL_Color ToSDLColor(FrontColor c);
Uint32 MapColor(SDL_Surface* surface, FrontColor c);


void QMFlip();
void ClearExtendedBorder(const TSDL_Rect& zone);
void DrawBPBorder();
void DrawCharGenBorder();
void SetupCombatDisplay();
// The same borders with the map zone's inside left as it is, for a caller
// that clears and draws the map next.
void SetupCombatDisplayAroundMap();
void SetupHQDisplay();
void SetupMemoDisplay();
void SetupInteractDisplay(FrontColor colour);

// Draws the error box over the current screen and waits for a key or a
// click; installed as the program's error box while the window is open.
void SdlErrorBox(const std::string& title, const std::string& text);

// True on SDL's headless video driver, where nobody sees the window.
bool SdlHeadless();

// --- Keys and the frame clock ---------------------------------------------------
// Time source of the key reader. Tests replace it to make the clock run as
// they please; nullptr restores SDL's own.
struct RPGKeyClock {
  uint32_t (*ticks)();
  void (*delay)(uint32_t ms);
};
void SetRPGKeyClock(const RPGKeyClock* clock);

// RPGKey() (frontend.h) is RPGKey(wch, false). With allow_wide, a typed
// character of 128 or more comes back as code 128 with its UTF-16 value in
// wch.
unsigned char RPGKey(uint16_t& wch, bool allow_wide);

// --- Sprites ------------------------------------------------------------------
struct SensibleSprite {
  std::string Name;
  std::string Color;
  int16_t W = 1, H = 1;
  bool Alpha_Blending = false;
  SDL_Surface* Img = nullptr;
  SensibleSprite* Next = nullptr;
};

SensibleSpritePtr LocateSpriteByNameColor(const std::string& name, const std::string& color);
SensibleSpritePtr NewSprite();
SensibleSpritePtr AddSprite(const std::string& name, const std::string& color, int w, int h);
SensibleSpritePtr ConfirmSprite(const std::string& name, const std::string& color, int w, int h);
// A name a vrenn's attribute gives for an image of "Image\": a plain file
// name only (no directories, no "..", no control bytes, no "<" or ">").
bool PlainImageName(const std::string& name);
void RemoveSprite(SensibleSpritePtr& spr);
void DisposeSpriteList(SensibleSpritePtr& list);
void CleanSpriteList();
void DrawAnimImage(SDL_Surface* image, int w, int h, const TSDL_Rect& dest, int frame);
void DrawAnimImageRGBA(SDL_Surface* image, int w, int h, const TSDL_Rect& dest, int frame);
void DrawSprite(SensibleSpritePtr spr, const TSDL_Rect& dest, int frame);
void DrawAlphaSprite(SensibleSpritePtr spr, const TSDL_Rect& dest, int frame);
void GenerateColor(std::string& text, TSDL_Color& colour);
uint8_t ScaleColorValue(int value, int level);
SDL_Surface* MakeSwapBitmap(SDL_Surface* img, const TSDL_Color& c1, const TSDL_Color& c2,
                            const TSDL_Color& c3);
void RedefinePalette(SDL_Surface* img, const TSDL_Color& c1, const TSDL_Color& c2,
                     const TSDL_Color& c3);
SDL_Surface* MakeSwapBitmapRYGA(SDL_Surface* img, const TSDL_Color& c1, const TSDL_Color& c2,
                                const TSDL_Color& c3);
SDL_Surface* MakeSwapBitmapHSVA(SDL_Surface* img, const TSDL_Color& c1, const TSDL_Color& c2,
                                const TSDL_Color& c3);
SDL_Surface* MakeSwapBitmapBA(SDL_Surface* img);

// --- Text ---------------------------------------------------------------------------

void ClrZone(const TSDL_Rect& zone);
void ClrScreen();
int TextLength(TTF_Font* font, const std::string& text);
int LineSkip(TTF_Font* font);
// A new surface of the line, the caller's to free.
SDL_Surface* I18N_TTF_RenderText(TTF_Font* font, const std::string& text, FrontColor c);
// The same line from the text cache, kept while the text, the font, the
// colour and the font settings stay the same: the cache's surface, not to
// be freed, and good until the next text is rendered. Meant for drawing
// on Game_Screen (a blit remembers its destination).
SDL_Surface* CachedText(TTF_Font* font, const std::string& text, FrontColor c);
// Empties the text cache (the fonts' closing does it too).
void ClearTextCache();
// How many lines the cache holds (at most kTextCacheLines unless set
// otherwise; 0 keeps only the line just rendered).
constexpr std::size_t kTextCacheLines = 1024;
std::size_t CachedTextCount();
void SetTextCacheSize(std::size_t max_lines);
SDL_Surface* PrettyPrint(const std::string& text, int width, FrontColor c, bool center);
void GetNextLine(std::string& line, std::string& text, std::string& next_word, int width);
void QuickText(const std::string& text, const TSDL_Rect& at, FrontColor c);
void QuickTinyText(const std::string& text, const TSDL_Rect& at, FrontColor c);
void CMessage(const std::string& text, const TSDL_Rect& zone, FrontColor c);
void NFCMessage(const std::string& text, const TSDL_Rect& zone, FrontColor c);
void NFVCMessage(const std::string& text, const TSDL_Rect& zone, FrontColor c);
void GameMsg(const std::string& text, const TSDL_Rect& zone, FrontColor c);
void NFGameMsg(const std::string& text, const TSDL_Rect& zone, FrontColor c);
void InsertDialogLine(const std::string& line);
void RedrawConsole();
void DialogMsg(const std::string& text);

// The screenshot key (F1): the screen as "Demo.bmp", written through a
// temporary file; a failure keeps the old picture and says so in the
// console. True when the picture was written.
extern const char* const SCREENSHOT_FILE;
bool SaveScreenshot();
// EndOfGameMoreKey, GetStringFromUser, MsgString, MoreText and
// MoreHighFirstLine: frontend.h.

// The zone forms of the message routines (frontend.h has the ZoneId forms).
void ClrZone(ZoneId zone);
void CMessage(const std::string& text, ZoneId zone, FrontColor c);
void GameMsg(const std::string& text, ZoneId zone, FrontColor c);
