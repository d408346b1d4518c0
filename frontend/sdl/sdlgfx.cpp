// Window, video mode, fonts, zones, borders and the frame presenter.
#include "frontend/sdl/sdlgfx.h"

#include <SDL/SDL_image.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "frontend/common/videodriver.h"
#include "frontend/sdl/sdlgfx_internal.h"
#include "platform/console.h"
#include "platform/files.h"

// The size the zones are laid out for. Preset_Size may replace it, and InitSdlgfx then opens the
// window with it, so zones and screen size must change together.
int16_t ScreenWidth = DEFAULT_SCREENWIDTH;
int16_t ScreenHeight = DEFAULT_SCREENHEIGHT;
int16_t Right_Column_Width = DEFAULT_RIGHT_COLUMN_WIDTH;
int16_t Dialog_Area_Height = DEFAULT_DIALOG_AREA_HEIGHT;

namespace {
struct R {
  int16_t x, y;
  uint16_t w, h;
};
// The two layouts, in the order of Zone_Table.
constexpr R kDefaultLayout[NUM_ZONES] = {
    {10, 10, 550, 470},  {570, 460, 220, 20}, {570, 10, 220, 150},  {570, 170, 220, 280},
    {570, 170, 220, 130}, {570, 310, 220, 140}, {10, 490, 780, 100}, {20, 10, 200, 400},
    {240, 10, 200, 400}, {570, 190, 220, 370}, {570, 570, 220, 20}, {10, 490, 550, 100},
    {570, 10, 220, 170}, {35, 58, 395, 40},    {35, 148, 395, 110}, {435, 58, 100, 199},
    {35, 103, 395, 40},  {35, 263, 500, 120},  {30, 53, 510, 335},  {50, 50, 380, 100},
    {50, 160, 380, 245}, {40, 40, 400, 375},   {100, 115, 370, 280}, {110, 335, 350, 50},
    {500, 190, 130, 170}, {50, 155, 380, 245}, {10, 10, 780, 550},  {10, 560, 780, 30},
    {110, 125, 350, 200}, {110, 335, 350, 50},
};
// Rows pair up with kDefaultLayout by position, here for a 640x480 screen: the map ends at 10 +
// 430 = 440, the right column runs from 450 to 630, and 10 pixels stay free at the edge.
constexpr R kSmallLayout[NUM_ZONES] = {
    {10, 10, 430, 370},  {450, 360, 180, 20}, {450, 10, 180, 150},  {450, 170, 180, 180},
    {450, 170, 180, 100}, {450, 280, 180, 70}, {10, 390, 620, 80},  {20, 10, 200, 400},
    {240, 10, 200, 400}, {450, 190, 180, 250}, {450, 450, 180, 20}, {10, 390, 430, 80},
    {450, 10, 180, 170}, {25, 48, 295, 30},    {25, 118, 295, 90},  {325, 48, 100, 160},
    {25, 83, 295, 30},   {25, 218, 400, 115},  {20, 43, 410, 295},  {50, 50, 280, 75},
    {50, 135, 280, 180}, {40, 40, 300, 285},   {100, 115, 250, 280}, {110, 335, 230, 50},
    {500, 190, 130, 170}, {50, 155, 380, 245}, {10, 10, 620, 430},  {10, 440, 620, 30},
    {110, 125, 230, 200}, {110, 335, 230, 50},
};

// The index is a row of the layout tables. It has to be the same row the zone holds in Zone_Table,
// or the first ApplyLayout would move the zone to another one's place.
constexpr TSDL_Rect Z(int i) {
  return TSDL_Rect{kDefaultLayout[i].x, kDefaultLayout[i].y, kDefaultLayout[i].w,
                   kDefaultLayout[i].h};
}
}  // namespace

// The zones hold the default layout from the start.
TSDL_Rect Zone_Map = Z(0);
TSDL_Rect Zone_Clock = Z(1);
TSDL_Rect Zone_Info = Z(2);
TSDL_Rect Zone_Menu = Z(3);
TSDL_Rect Zone_Menu1 = Z(4);
TSDL_Rect Zone_Menu2 = Z(5);
TSDL_Rect Zone_Dialog = Z(6);
TSDL_Rect Zone_HQPilots = Z(7);
TSDL_Rect Zone_HQMecha = Z(8);
TSDL_Rect Zone_CharGenMenu = Z(9);
TSDL_Rect Zone_CharGenCaption = Z(10);
TSDL_Rect Zone_CharGenDesc = Z(11);
TSDL_Rect Zone_CharGenPrompt = Z(12);
TSDL_Rect Zone_InteractStatus = Z(13);
TSDL_Rect Zone_InteractMsg = Z(14);
TSDL_Rect Zone_InteractPhoto = Z(15);
TSDL_Rect Zone_InteractInfo = Z(16);
TSDL_Rect Zone_InteractMenu = Z(17);
TSDL_Rect Zone_InteractTotal = Z(18);
TSDL_Rect Zone_EqpMenu = Z(19);
TSDL_Rect Zone_InvMenu = Z(20);
TSDL_Rect Zone_SuperBP = Z(21);
TSDL_Rect Zone_YesNoTotal = Z(22);
TSDL_Rect Zone_YesNoMenu = Z(23);
TSDL_Rect Zone_UsagePrompt = Z(24);
TSDL_Rect Zone_UsageMenu = Z(25);
TSDL_Rect Zone_MoreText = Z(26);
TSDL_Rect Zone_MorePrompt = Z(27);
TSDL_Rect Zone_MemoText = Z(28);
TSDL_Rect Zone_MemoMenu = Z(29);

// Row i here takes row i of either layout. A new zone therefore needs its entry at the same
// position in this table and in both layouts, and the matching number in its Z() call.
const ZoneEntry Zone_Table[NUM_ZONES] = {
    {"Zone_Map", &Zone_Map},
    {"Zone_Clock", &Zone_Clock},
    {"Zone_Info", &Zone_Info},
    {"Zone_Menu", &Zone_Menu},
    {"Zone_Menu1", &Zone_Menu1},
    {"Zone_Menu2", &Zone_Menu2},
    {"Zone_Dialog", &Zone_Dialog},
    {"Zone_HQPilots", &Zone_HQPilots},
    {"Zone_HQMecha", &Zone_HQMecha},
    {"Zone_CharGenMenu", &Zone_CharGenMenu},
    {"Zone_CharGenCaption", &Zone_CharGenCaption},
    {"Zone_CharGenDesc", &Zone_CharGenDesc},
    {"Zone_CharGenPrompt", &Zone_CharGenPrompt},
    {"Zone_InteractStatus", &Zone_InteractStatus},
    {"Zone_InteractMsg", &Zone_InteractMsg},
    {"Zone_InteractPhoto", &Zone_InteractPhoto},
    {"Zone_InteractInfo", &Zone_InteractInfo},
    {"Zone_InteractMenu", &Zone_InteractMenu},
    {"Zone_InteractTotal", &Zone_InteractTotal},
    {"Zone_EqpMenu", &Zone_EqpMenu},
    {"Zone_InvMenu", &Zone_InvMenu},
    {"Zone_SuperBP", &Zone_SuperBP},
    {"Zone_YesNoTotal", &Zone_YesNoTotal},
    {"Zone_YesNoMenu", &Zone_YesNoMenu},
    {"Zone_UsagePrompt", &Zone_UsagePrompt},
    {"Zone_UsageMenu", &Zone_UsageMenu},
    {"Zone_MoreText", &Zone_MoreText},
    {"Zone_MorePrompt", &Zone_MorePrompt},
    {"Zone_MemoText", &Zone_MemoText},
    {"Zone_MemoMenu", &Zone_MemoMenu},
};

// Drawing goes to Game_Screen, an off-screen frame that DoneSdlgfx frees. QMFlip copies it to
// Actual_Screen, the surface SDL shows, so nothing drawn is seen before the next flip.
SDL_Surface* Game_Screen = nullptr;
SDL_Surface* Actual_Screen = nullptr;
SDL_Surface* Mouse_Pointer = nullptr;
TTF_Font* Game_Font = nullptr;
TTF_Font* Info_Font = nullptr;
SensibleSpritePtr Game_Sprites = nullptr;
SensibleSpritePtr Cursor_Sprite = nullptr;
SAttPtr Text_Messages = nullptr;
SAttPtr Console_History = nullptr;
SAttPtr MasterColorList = nullptr;
int32_t Mouse_X = 0, Mouse_Y = 0;
int16_t Animation_Phase = 0;
uint32_t Last_Clock_Update = 0;
bool FrameDrawDone = false;
std::string RPGKey_LastEvent;
std::string I18N_Width_Of_One_Character = "M";
const char* const WindowName = "Quellmark Zorva SDL Version";
const char* const IconName = "Quellmark";


namespace {
// Writes through the table's pointers into the global zones, so their addresses stay valid while
// any earlier scaling is overwritten.
void ApplyLayout(const R* layout) {
  for (int i = 0; i < NUM_ZONES; ++i) {
    TSDL_Rect& z = *Zone_Table[i].zone;
    z.x = layout[i].x;
    z.y = layout[i].y;
    z.w = layout[i].w;
    z.h = layout[i].h;
  }
}

std::vector<std::string> g_system_font_dirs = {
    "/usr/share/fonts", "/usr/local/share/fonts", "~/.local/share/fonts", "~/.fonts"};

// Only a leading "~/" is replaced: with HOME set to /home/user, "~/.fonts" becomes
// "/home/user/.fonts", as substr(1) keeps the slash. Without HOME the result is empty, which
// FindSystemFont skips.
std::string ExpandHome(const std::string& dir) {
  if (dir.rfind("~/", 0) != 0) return dir;
  std::string home = plat::GetEnv("HOME");
  if (home.empty()) return "";
  return home + dir.substr(1);
}

// Folds only the ASCII letters, whatever the locale; other bytes, such as those of UTF-8 letters,
// must match exactly.
bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

// A font file by name anywhere below the system's font directories.
std::string FindSystemFont(const std::string& file) {
  // The walk below compares single file names, so a name holding a path could not match and would
  // cost a search of whole directory trees.
  if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos)
    return "";
  namespace fs = std::filesystem;
  for (const std::string& d : g_system_font_dirs) {
    std::string dir = ExpandHome(d);
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) continue;
    // The error_code forms keep an unreadable or vanished directory from throwing. An error while
    // opening or advancing ends the walk of this directory and the search goes on with the next
    // one.
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && SameNameNoCase(it->path().filename().string(), file))
        return it->path().string();
    }
  }
  return "";
}

// Measures how far SDL_Delay overshoots, but only when SleepGranularity is negative; a value of 0
// or more is kept. The delays 0, 2, ... 38 add up to 380 ms, so measuring holds up start-up for at
// least about that long.
void CheckSleepGranularity() {
  if (SleepGranularity >= 0) return;
  // The setting is overwritten below, so its old value is kept: -1 measures silently, anything
  // lower also reports the result.
  int16_t found = SleepGranularity;
  uint32_t start = SDL_GetTicks();
  uint32_t requested = 0;
  for (uint32_t d = 0; d < 40; d += 2) {
    SDL_Delay(d);
    requested += d;
  }
  long over = static_cast<long>(SDL_GetTicks() - start) - static_cast<long>(requested);
  double q = static_cast<double>(over) / 40.0;
  // The integer division drops the fraction that the report keeps: 60 ms too long stores 1 and
  // prints 1.500.
  SleepGranularity = static_cast<int16_t>(over / 40);
  if (found < -1) {
    long milli = static_cast<long>(q * 1000.0);
    long ip = milli / 1000, fp = milli % 1000;
    if (fp < 0) fp = -fp;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld.%03ld", ip, fp);
    ErrorMessage(std::string("Granularity of SDL_Delay is ") + buf + " [ms] .");
  }
}

// These record which libraries are really running, so that DoneSdlgfx shuts down just those, even
// after a start that broke off halfway or on a second call.
bool g_sdl_started = false;
bool g_ttf_started = false;

}  // namespace

void SetSystemFontDirs(const std::vector<std::string>& dirs) { g_system_font_dirs = dirs; }

// Sizes and zones go back as one, because Set_SDLRect uses the current screen size as the base of
// its ratio. The configured ScreenSize values are left alone.
void ResetZonesToDefault() {
  ScreenWidth = DEFAULT_SCREENWIDTH;
  ScreenHeight = DEFAULT_SCREENHEIGHT;
  Right_Column_Width = DEFAULT_RIGHT_COLUMN_WIDTH;
  Dialog_Area_Height = DEFAULT_DIALOG_AREA_HEIGHT;
  ApplyLayout(kDefaultLayout);
}

void Set_SDLRect(TSDL_Rect& zone) {
  // Widths and heights of the layouts are never 0, but a configured size
  // must not divide by one that is.
  if (ScreenSize_Width > 0 && ScreenWidth > 0) {
    // Multiplies before dividing, in 32 bits, since the product outgrows 16: from 800 to 1024
    // wide, x = 570 gives 583680 / 800 = 729. Fractions are cut off, so scaled edges can fall a
    // pixel short.
    zone.x = static_cast<int16_t>(int32_t{zone.x} * ScreenSize_Width / ScreenWidth);
    zone.w = static_cast<uint16_t>(int32_t{zone.w} * ScreenSize_Width / ScreenWidth);
  }
  if (ScreenSize_Height > 0 && ScreenHeight > 0) {
    // The height has a ratio of its own, so a screen of another shape stretches the zones instead
    // of keeping their proportions.
    zone.y = static_cast<int16_t>(int32_t{zone.y} * ScreenSize_Height / ScreenHeight);
    zone.h = static_cast<uint16_t>(int32_t{zone.h} * ScreenSize_Height / ScreenHeight);
  }
}

// Picks the base layout first and scales it second, so a configured size also works on top of the
// small layout. It has to run before the video mode is set, which takes its size from here.
void Preset_Size() {
  if (SDL_Mini) {
    ScreenWidth = 640;
    ScreenHeight = 480;
    Right_Column_Width = 180;
    Dialog_Area_Height = 90;
    ApplyLayout(kSmallLayout);
  }
  if (ScreenSize_Width > 0 || ScreenSize_Height > 0) {
    // All zones are scaled before the screen size changes. Setting the size first would turn each
    // ratio into 1 and leave the zones as they were.
    for (const ZoneEntry& e : Zone_Table) Set_SDLRect(*e.zone);
    ScreenWidth = ScreenSize_Width;
    ScreenHeight = ScreenSize_Height;
  }
}

SDL_Color ToSDLColor(FrontColor c) { return SDL_Color{c.R, c.G, c.B, 0}; }

// The result is a pixel value in this surface's own format and must not be used on a surface with
// a different one.
Uint32 MapColor(SDL_Surface* surface, FrontColor c) {
  return SDL_MapRGB(surface->format, c.R, c.G, c.B);
}

// Turns an id into a copy of the zone's present rectangle, so a copy kept across Preset_Size or
// ResetZonesToDefault goes stale. Several ids share one zone: ZONE_BIOGRAPHY and ZONE_SKILLGENDESC
// both give Zone_CharGenDesc, and drawing in one overwrites the other.
TSDL_Rect ZoneRect(ZoneId zone) {
  switch (zone) {
    case ZONE_MAP: return Zone_Map;
    case ZONE_CLOCK: return Zone_Clock;
    case ZONE_INFO: return Zone_Info;
    case ZONE_MENU: return Zone_Menu;
    case ZONE_MENU1: return Zone_Menu1;
    case ZONE_MENU2: return Zone_Menu2;
    case ZONE_DIALOG: return Zone_Dialog;
    case ZONE_HQPILOTS: return Zone_HQPilots;
    case ZONE_HQMECHA: return Zone_HQMecha;
    case ZONE_CHARGENMENU: return Zone_CharGenMenu;
    case ZONE_CHARGENDESC: return Zone_CharGenDesc;
    case ZONE_INTERACTSTATUS: return Zone_InteractStatus;
    case ZONE_INTERACTMENU: return Zone_InteractMenu;
    case ZONE_INTERACTMSG: return Zone_InteractMsg;
    case ZONE_INTERACTTOTAL: return Zone_InteractTotal;
    case ZONE_TEXTINPUT: return Zone_MorePrompt;  // text entry has its own box here
    case ZONE_EQPMENU: return Zone_EqpMenu;
    case ZONE_INVMENU: return Zone_InvMenu;
    case ZONE_CHARGENPROMPT: return Zone_CharGenPrompt;
    case ZONE_BIOGRAPHY: return Zone_CharGenDesc;
    case ZONE_SKILLGENMENU: return Zone_CharGenMenu;
    case ZONE_SKILLGENDESC: return Zone_CharGenDesc;
    case ZONE_SUBINFO: return Zone_Info;
    case ZONE_FACTORY_CAPTION: return Zone_CharGenCaption;
    case ZONE_FACTORY_PARTS: return Zone_Menu;
    case ZONE_YESNOTOTAL: return Zone_YesNoTotal;
    case ZONE_MEMOTEXT: return Zone_MemoText;  // also the yes/no prompt
    case ZONE_MEMOMENU: return Zone_MemoMenu;  // also the yes/no menu
    case ZONE_USAGEPROMPT: return Zone_UsagePrompt;
    case ZONE_USAGEMENU: return Zone_UsageMenu;
    case ZONE_MORETEXT: return Zone_MoreText;
    case ZONE_CHARGENCAPTION: return Zone_CharGenCaption;
    case ZONE_INTERACTPHOTO: return Zone_InteractPhoto;
    case ZONE_INTERACTINFO: return Zone_InteractInfo;
    case ZONE_SUPERBP: return Zone_SuperBP;
    case ZONE_MOREPROMPT: return Zone_MorePrompt;
  }
  // An id from nowhere: the whole screen.
  return TSDL_Rect{0, 0, static_cast<Uint16>(ScreenWidth), static_cast<Uint16>(ScreenHeight)};
}

TTF_Font* SearchAndOpenFont(const IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM>& candidates,
                            int size) {
  // The name counts before the place: each candidate is tried in the listed directories and then
  // in the system's before the next one gets its turn. A first choice found only in the system
  // thus beats a second choice in a listed directory. The caller owns the font returned, and
  // nullptr means that none could be opened.
  for (int n = 1; n <= MAXFONTSEARCHNAMENUM; ++n) {
    const FontSearchNameDesc& cand = candidates[n];
    // An empty slot is passed over and does not end the list, so gaps between names do no harm.
    if (cand.FontFile.empty()) continue;
    // A positive size from the caller overrides the candidate's own; the result is raised to at
    // least 1.
    int pt = size > 0 ? size : cand.FontSize;
    if (pt < 1) pt = 1;
    for (int d = 1; d <= MAXFONTSEARCHDIRNUM; ++d) {
      const std::string& dir = FontSearchDir[d];
      std::string path = dir.empty() ? cand.FontFile : dir + "\\" + cand.FontFile;
      // Logged before the file is looked for, so the failed tries show up as well. Names are
      // counted from 0 here and directories from 1.
      if (Build_Debug)
        ErrorMessage_Fork("[Name:" + std::to_string(n - 1) + ";Dir:" + std::to_string(d) +
                          "]=" + path);
      std::string native = plat::NativePath(path);
      if (!plat::FileExists(path)) continue;
      TTF_Font* f = TTF_OpenFontIndex(native.c_str(), pt, cand.FontFace);
      // A file that exists but cannot be opened as a font is no error; the search just moves on.
      if (f) return f;
    }
    // The system's own font directories come after the listed ones.
    std::string found = FindSystemFont(cand.FontFile);
    if (!found.empty()) {
      if (Build_Debug)
        ErrorMessage_Fork("[Name:" + std::to_string(n - 1) + ";Dir:system]=" + found);
      TTF_Font* f = TTF_OpenFontIndex(found.c_str(), pt, cand.FontFace);
      if (f) return f;
    }
  }
  return nullptr;
}

// Brings things up in the order they depend on each other: zones and screen size, SDL, the video
// mode, the frame in that mode's format, then fonts and lists. A failure of SDL, the screen, the
// fonts or the messages ends the program through HaltProgram; a missing pointer image does not.
// DoneSdlgfx is the counterpart.
void InitSdlgfx() {
  UnitStartLine("sdlgfx.pp");
  Preset_Size();
  I18N_Width_Of_One_Character = I18N_Settings("SDLGFX_I18N_WIDTH_OF_ONE_CHARACTER", "M");

  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
    ErrorMessage("SDL_SetVideoMode() failed.");
    HaltProgram(255);
  }
  g_sdl_started = true;
  {
    // The buffer starts out empty, so a failed query hands an empty driver name to the check. An
    // empty answer from the check means the driver can be used.
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    std::string refused = UnusableVideoDriver("zorva-sdl", driver, plat::GetEnv("SDL_VIDEODRIVER"));
    if (!refused.empty()) {
      // Such a driver has taken the terminal over already; the line is
      // said once it has given it back.
      SDL_Quit();
      g_sdl_started = false;
      std::fprintf(stderr, "%s\n", refused.c_str());
      HaltProgram(255);
    }
  }
  // SDL turns an interrupt or a termination signal into a close request of
  // the window, which the game ignores; a player's Ctrl-C in the terminal
  // or the system's kill must still end the program.
  std::signal(SIGINT, SIG_DFL);
  // Both resets have to come after SDL_Init, which installs SDL's own handlers.
  std::signal(SIGTERM, SIG_DFL);

  // A -1 in either coordinate leaves the placing of the window to the system.
  if (ScreenPos_X != -1 && ScreenPos_Y != -1) {
    // SDL places its window where this variable says when it opens it.
    std::string pos = std::to_string(ScreenPos_X) + "," + std::to_string(ScreenPos_Y);
    // The 1 replaces a value already in the environment. This only has an effect before
    // SDL_SetVideoMode opens the window.
    setenv("SDL_VIDEO_WINDOW_POS", pos.c_str(), 1);
  }

  // Recolouring and alpha blending need true colour; a display that offers
  // fewer than 16 bits (the headless driver reports 8) gets a 32-bit screen
  // that SDL converts for it.
  int depth = 0;
  // Before the first SDL_SetVideoMode this describes the display itself. A 24-bit display keeps
  // depth 0, which asks SDL for the current depth; one with 8 bits, or no information at all,
  // gives 32.
  const SDL_VideoInfo* vi = SDL_GetVideoInfo();
  if (!vi || !vi->vfmt || vi->vfmt->BitsPerPixel < 16) depth = 32;
  Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
  if (DoFullScreen) flags |= SDL_FULLSCREEN;
  Actual_Screen = SDL_SetVideoMode(ScreenWidth, ScreenHeight, depth, flags);
  if (!Actual_Screen) {
    ErrorMessage("SDL_SetVideoMode() failed.");
    HaltProgram(255);
  }
  if (DoFullScreen) {
    // Only full screen draws a pointer of its own, with pure blue as its transparent colour. If
    // the image does not load, the pointer stays null and QMFlip leaves it out.
    Mouse_Pointer = IMG_Load(plat::NativePath("Image\\cosplay_pointer.png").c_str());
    if (Mouse_Pointer)
      SDL_SetColorKey(Mouse_Pointer, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                      SDL_MapRGB(Mouse_Pointer->format, 0, 0, 255));
  }

  // Converting to the screen's own format spares each blit in QMFlip a pixel conversion. The
  // copied content does not matter, as the frame is blackened right after.
  Game_Screen = SDL_ConvertSurface(Actual_Screen, Actual_Screen->format, SDL_HWSURFACE);
  if (!Game_Screen) {
    ErrorMessage("SDL_ConvertSurface() failed.");
    HaltProgram(255);
  }
  SDL_FillRect(Game_Screen, nullptr, 0);

  // SDL 1.2 fills in the character of a key event only when this is switched on.
  SDL_EnableUNICODE(1);
  SDL_EnableKeyRepeat(QM_REPEAT_DELAY, QM_REPEAT_INTERVAL);

  Game_Sprites = nullptr;
  Cursor_Sprite = ConfirmSprite("cursor.png", "", 8, 16);

  // A failure is not reported here: SDL_ttf then opens no font, and the start ends at the
  // missing-fonts message below.
  if (TTF_Init() == 0) g_ttf_started = true;
  ClearTextCache();
  Game_Font = SearchAndOpenFont(FontSearchName_Big, FontSize_Big);
  Info_Font = SearchAndOpenFont(FontSearchName_Small, FontSize_Small);

  Text_Messages = LoadStringList("GameData\\messages.txt");
  Console_History = nullptr;

  // Without fonts no box can be drawn: the message goes where log lines
  // go, once.
  if (!Game_Font || !Info_Font) {
    ErrorMessage("No fonts were found.");
    HaltProgram(1);
  }

  // From here on errors can be shown in the window.
  plat::SetErrorBoxProc(SdlErrorBox);
  // Loaded above but tested only here, so that this message can already appear in the window,
  // which the one about fonts cannot.
  if (!Text_Messages) {
    ErrorMessage("Standard_Message_File was not found.");
    HaltProgram(1);
  }

  SDL_WM_SetCaption(WindowName, IconName);
  Animation_Phase = 0;
  CheckSleepGranularity();
  Last_Clock_Update = 0;
  MasterColorList = LoadStringList("GameData\\sdl_colors.txt");
}

// Takes things down in reverse dependency: cached text before its fonts, fonts before TTF_Quit,
// surfaces before SDL_Quit. Fonts, surfaces and libraries are tested first and reset afterwards,
// so a partial start or a second call closes none of them twice.
void DoneSdlgfx() {
  UnitDoneLine("sdlgfx.pp");
  // Removes only the handler InitSdlgfx put in; one that has replaced it since stays.
  if (plat::GetErrorBoxProc() == SdlErrorBox) plat::SetErrorBoxProc(nullptr);
  DisposeSpriteList(Game_Sprites);
  Cursor_Sprite = nullptr;
  ClearTextCache();  // its lines and widths belong to the fonts
  if (Game_Font) TTF_CloseFont(Game_Font);
  if (Info_Font) TTF_CloseFont(Info_Font);
  Game_Font = Info_Font = nullptr;
  if (g_ttf_started) TTF_Quit();
  g_ttf_started = false;
  if (Mouse_Pointer) SDL_FreeSurface(Mouse_Pointer);
  if (Game_Screen) SDL_FreeSurface(Game_Screen);
  // The video surface belongs to SDL and goes with SDL_Quit.
  Mouse_Pointer = Game_Screen = Actual_Screen = nullptr;
  if (g_sdl_started) SDL_Quit();
  g_sdl_started = false;
  DisposeSAtt(Text_Messages);
  DisposeSAtt(Console_History);
  DisposeSAtt(MasterColorList);
  RPGKey_LastEvent.clear();
  Last_Clock_Update = 0;
}

// Shows the finished frame: reads the mouse, copies Game_Screen to the video surface, lays the
// pointer on top and flips. Without both surfaces it returns early and leaves FrameDrawDone
// untouched.
void QMFlip() {
  if (!Actual_Screen || !Game_Screen) return;
  // SDL_GetMouseState only reports what has been pumped, so without this the pointer would lag
  // behind.
  SDL_PumpEvents();
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  Mouse_X = mx;
  Mouse_Y = my;
  // An opaque frame as large as the video surface covers all of it; only
  // a smaller or see-through one needs black under it.
  const SDL_Rect& clip = Actual_Screen->clip_rect;
  // Spares a fill of the whole screen in the usual case. Alpha or a colour key would let the
  // previous picture show through, so either flag calls for the black ground.
  const bool covers = Game_Screen->w >= Actual_Screen->w && Game_Screen->h >= Actual_Screen->h &&
                      (Game_Screen->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) == 0 && clip.x == 0 &&
                      clip.y == 0 && clip.w == Actual_Screen->w && clip.h == Actual_Screen->h;
  if (!covers) SDL_FillRect(Actual_Screen, nullptr, SDL_MapRGB(Actual_Screen->format, 0, 0, 0));
  SDL_BlitSurface(Game_Screen, nullptr, Actual_Screen, nullptr);
  if (Mouse_Pointer) {
    // The pointer goes onto the video surface and not into Game_Screen, so the next frame needs no
    // erasing where it stood. SDL ignores the width and height of a blit's target.
    SDL_Rect at{static_cast<Sint16>(Mouse_X), static_cast<Sint16>(Mouse_Y), 0, 0};
    SDL_BlitSurface(Mouse_Pointer, nullptr, Actual_Screen, &at);
  }
  FrameDrawDone = true;
  SDL_Flip(Actual_Screen);
}

// Blackens the inside of the zone and one pixel around it: Zone_Clock at 570,460 with 220x20
// clears 222x22 pixels from 569,459.
void ClearExtendedBorder(const TSDL_Rect& zone) {
  if (!Game_Screen) return;
  SDL_Rect r{static_cast<Sint16>(zone.x - 1), static_cast<Sint16>(zone.y - 1),
             static_cast<Uint16>(zone.w + 2), static_cast<Uint16>(zone.h + 2)};
  SDL_FillRect(Game_Screen, &r, SDL_MapRGB(Game_Screen->format, 0, 0, 0));
}

namespace {
void FillZone(const TSDL_Rect* zone, FrontColor c) {
  if (!Game_Screen) return;
  SDL_Rect r;
  // SDL_FillRect may write the clipped rectangle back into its argument, so it gets a copy and the
  // global zone stays whole. A null zone fills the entire frame.
  if (zone) r = *zone;
  SDL_FillRect(Game_Screen, zone ? &r : nullptr, MapColor(Game_Screen, c));
}

struct Box {
  int x0, y0, x1, y1;  // x1 and y1 one past the last pixel
};

// Needs x1 >= x0 and y1 >= y0, since a negative extent would wrap to a huge unsigned size.
SDL_Rect ToSDL(const Box& b) {
  return SDL_Rect{static_cast<Sint16>(b.x0), static_cast<Sint16>(b.y0), static_cast<Uint16>(b.x1 - b.x0),
                  static_cast<Uint16>(b.y1 - b.y0)};
}

// The same area ClearExtendedBorder fills, as a box: Zone_Clock becomes 569,459 to 791,481. The
// two must agree, or gaps or doubly painted pixels appear around the zones.
Box Extended(const TSDL_Rect& z) { return Box{z.x - 1, z.y - 1, z.x + z.w + 1, z.y + z.h + 1}; }

// The screen in colour c with the zones and their one-pixel edges black,
// each pixel written once: the picture of a fill of the whole screen and a
// ClearExtendedBorder of every zone. The inside of `keep` (one of the
// zones, or none) is left as it is, for a caller that clears it itself.
void FillAroundZones(FrontColor c, std::initializer_list<const TSDL_Rect*> zones,
                     const TSDL_Rect* keep = nullptr) {
  if (!Game_Screen) return;
  // The part of the screen no zone has claimed yet, as boxes that never overlap. It starts as the
  // full frame, and each zone is cut out of it in turn.
  std::vector<Box> outside{Box{0, 0, Game_Screen->w, Game_Screen->h}}, next;
  for (const TSDL_Rect* z : zones) {
    const Box h = Extended(*z);
    next.clear();
    for (const Box& b : outside) {
      // Boxes that merely touch count as apart, because the end coordinates are exclusive; such a
      // box is kept uncut.
      if (h.x1 <= b.x0 || b.x1 <= h.x0 || h.y1 <= b.y0 || b.y1 <= h.y0) {
        next.push_back(b);
        continue;
      }
      // What is left of a cut box is up to four pieces. The strips above and below take its full
      // width, the side pieces only the rows between, so no corner is covered twice. On an 800x600
      // frame Zone_Info, extended to 569,9 - 791,161, leaves 0,0 - 800,9 above, 0,161 - 800,600
      // below, 0,9 - 569,161 on the left and 791,9 - 800,161 on the right.
      const int top = std::max(b.y0, h.y0), bottom = std::min(b.y1, h.y1);
      if (b.y0 < top) next.push_back(Box{b.x0, b.y0, b.x1, top});
      if (bottom < b.y1) next.push_back(Box{b.x0, bottom, b.x1, b.y1});
      if (b.x0 < h.x0) next.push_back(Box{b.x0, top, h.x0, bottom});
      if (h.x1 < b.x1) next.push_back(Box{h.x1, top, b.x1, bottom});
    }
    outside.swap(next);
  }
  const Uint32 colour = MapColor(Game_Screen, c), black = SDL_MapRGB(Game_Screen->format, 0, 0, 0);
  for (const Box& b : outside) {
    SDL_Rect r = ToSDL(b);
    SDL_FillRect(Game_Screen, &r, colour);
  }
  for (const TSDL_Rect* z : zones) {
    // Compares addresses, not contents: keep has to point at the very zone in the list, and a copy
    // with equal numbers would be cleared like the rest.
    if (z != keep) {
      ClearExtendedBorder(*z);
      continue;
    }
    // Only the edge: the four one-pixel sides.
    const Box e = Extended(*z);
    // The top and bottom sides include the corners, so the left and right ones begin a row lower
    // and end a row higher. For a zone of height 0 these two are empty and get skipped.
    for (const Box& side : {Box{e.x0, e.y0, e.x1, e.y0 + 1}, Box{e.x0, e.y1 - 1, e.x1, e.y1},
                            Box{e.x0, e.y0 + 1, e.x0 + 1, e.y1 - 1}, Box{e.x1 - 1, e.y0 + 1, e.x1, e.y1 - 1}}) {
      if (side.x1 <= side.x0 || side.y1 <= side.y0) continue;
      SDL_Rect r = ToSDL(side);
      SDL_FillRect(Game_Screen, &r, black);
    }
  }
}

}  // namespace

// The blue panel has to come first, as both menus lie inside it and are cut out in black. In the
// default layout 9 blue pixels remain at the left, from 40 to 49. The screen around the panel is
// not touched.
void DrawBPBorder() {
  ClearExtendedBorder(Zone_SuperBP);
  FillZone(&Zone_SuperBP, BorderBlue);
  ClearExtendedBorder(Zone_EqpMenu);
  ClearExtendedBorder(Zone_InvMenu);
}

void DrawCharGenBorder() {
  FillAroundZones(BorderBlue, {&Zone_Map, &Zone_CharGenMenu, &Zone_CharGenDesc, &Zone_CharGenPrompt,
                               &Zone_CharGenCaption});
}

void SetupCombatDisplay() {
  FillAroundZones(BorderBlue, {&Zone_Map, &Zone_Info, &Zone_Menu, &Zone_Dialog, &Zone_Clock});
}

// Gives the picture of SetupCombatDisplay, except that the inside of Zone_Map keeps its old
// pixels. The caller must then paint every pixel of the map, or remains of the last frame stay
// visible.
void SetupCombatDisplayAroundMap() {
  FillAroundZones(BorderBlue, {&Zone_Map, &Zone_Info, &Zone_Menu, &Zone_Dialog, &Zone_Clock}, &Zone_Map);
}

// Zone_Map is not in the list, so its area turns blue too. The console is redrawn last because
// Zone_Dialog has just been blackened.
void SetupHQDisplay() {
  FillAroundZones(BorderBlue, {&Zone_Info, &Zone_Dialog, &Zone_Clock});
  RedrawConsole();
}

void SetupMemoDisplay() {
  ClearExtendedBorder(Zone_YesNoTotal);
  FillZone(&Zone_YesNoTotal, BorderBlue);
  ClearExtendedBorder(Zone_MemoText);
  ClearExtendedBorder(Zone_MemoMenu);
}

// Differs from SetupMemoDisplay only in the menu zone it clears. Both layouts give Zone_YesNoMenu
// and Zone_MemoMenu the same rectangle, so the two pictures match as long as that holds.
void SetupYesNoDisplay() {
  ClearExtendedBorder(Zone_YesNoTotal);
  FillZone(&Zone_YesNoTotal, BorderBlue);
  ClearExtendedBorder(Zone_MemoText);
  ClearExtendedBorder(Zone_YesNoMenu);
}

// The panel is painted before its five windows, which would otherwise be covered. In the default
// layout Zone_InteractStatus and Zone_InteractInfo are 5 pixels apart, and 3 rows of the colour
// remain between their black edges.
void SetupInteractDisplay(FrontColor colour) {
  ClearExtendedBorder(Zone_InteractTotal);
  FillZone(&Zone_InteractTotal, colour);
  for (const TSDL_Rect* z : {&Zone_InteractStatus, &Zone_InteractMsg, &Zone_InteractMenu,
                             &Zone_InteractPhoto, &Zone_InteractInfo})
    ClearExtendedBorder(*z);
}
