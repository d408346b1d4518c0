// Stand-ins for foundation services that other units of the game provide
// (options, key map, colours, messages, string lists, text helpers), kept
// in one header so the graphical front-end builds and tests while those
// units are being written. Everything lives in its own namespace so that it
// can never collide with the real definitions; when they arrive this header
// shrinks to includes of theirs and nothing else in frontend/sdl changes.
#pragma once

#include <cstdint>
#include <string>

namespace sdlpending {

// --- Key codes -------------------------------------------------------------
constexpr unsigned char RPK_DOWNRIGHT = 129;
constexpr unsigned char RPK_DOWN = 130;
constexpr unsigned char RPK_DOWNLEFT = 131;
constexpr unsigned char RPK_LEFT = 132;
constexpr unsigned char RPK_RIGHT = 134;
constexpr unsigned char RPK_UPLEFT = 135;
constexpr unsigned char RPK_UP = 136;
constexpr unsigned char RPK_UPRIGHT = 137;
constexpr unsigned char RPK_MOUSEBUTTON = 144;
constexpr unsigned char RPK_TIMEEVENT = 145;
constexpr unsigned char RPK_RIGHTBUTTON = 146;
constexpr unsigned char RPK_MOUSEBUTTONRELEASE = 147;
constexpr unsigned char RPK_MOUSEMOTION = 148;

// --- Key map ----------------------------------------------------------------
constexpr int NUMMAPPEDKEYS = 72;
constexpr int KMC_NORTHWEST = 11, KMC_SOUTHEAST = 8, KMC_SOUTHWEST = 6, KMC_NORTHEAST = 13;
constexpr int KMC_NORTH = 12, KMC_EAST = 10, KMC_WEST = 9, KMC_SOUTH = 7;
constexpr int KMC_TOGGLEDRAWWALL = 49;
constexpr int KMC_BUTTONMIDDLE = 54, KMC_BUTTONWUP = 55, KMC_BUTTONWDOWN = 56;
constexpr int KMC_BUTTONWLEFT = 57, KMC_BUTTONWRIGHT = 58;
constexpr int KMC_MENUUP = 59, KMC_MENUDOWN = 60, KMC_MENULEFT = 61, KMC_MENURIGHT = 62;
constexpr int KMC_PAGEUP = 63, KMC_PAGEDOWN = 64, KMC_SCROLLUP = 65, KMC_SCROLLDOWN = 66;

struct KeyMapDesc {
  std::string CmdName;
  std::string CmdDesc;
  unsigned char KCode = 0;
};
// Checked accessor, 1..NUMMAPPEDKEYS; out of range gives a dummy entry.
KeyMapDesc& KeyMap(int kmc);

// --- Colours ----------------------------------------------------------------
struct TSDL_Color {
  uint8_t R = 0, G = 0, B = 0, Unused = 0;
};

// --- Fonts --------------------------------------------------------------------
struct FontSearchNameDesc {
  std::string FontFile;
  int16_t FontFace = 0;
  int16_t FontSize = 0;
};
constexpr int MAXFONTSEARCHDIRNUM = 6;
constexpr int MAXFONTSEARCHNAMENUM = 6;
// 1-based, checked.
FontSearchNameDesc& FontSearchName_Big(int i);
FontSearchNameDesc& FontSearchName_Small(int i);
std::string& FontSearchDir(int i);

// --- Options ------------------------------------------------------------------
extern bool SDL_Mini, DoFullScreen, FrameSkip, SDL_NoTimeEvent, SkipAnim, Cheat_Display,
    Cheat_Display_SW, UseAdvancedColoring, SDL_AAFont, SDL_AAFont_Shaded,
    SDL_Show_MenuScrollBar, Show_MenuScrollBar, Show_MenuPage, Mouse_Active,
    SelectMenu_Scroll_By_Edge, Debug_TraceMacro, Cheat_Restore_AddMenuKey, Terminal_BidiRTL,
    KeyBind_RogueMove;
extern bool SelectMenu_UpDown_By_MouseWheel_UD, SelectMenu_UpDown_By_MouseWheel_UD_Reverse,
    SelectMenu_UpDown_By_MouseWheel_LR, SelectMenu_UpDown_By_MouseWheel_LR_Reverse,
    SelectMenu_Scroll_By_MouseWheel_UD, SelectMenu_Scroll_By_MouseWheel_UD_Reverse,
    SelectMenu_Scroll_By_MouseWheel_LR, SelectMenu_Scroll_By_MouseWheel_LR_Reverse,
    SelectMenu_ScrollPage_By_MouseWheel_UD, SelectMenu_ScrollPage_By_MouseWheel_UD_Reverse,
    SelectMenu_ScrollPage_By_MouseWheel_LR, SelectMenu_ScrollPage_By_MouseWheel_LR_Reverse;
extern int16_t ScreenSize_Width, ScreenSize_Height, ScreenPos_X, ScreenPos_Y, FontSize_Big,
    FontSize_Small, FrameInterval, KeySamplingInterval, SleepGranularity, DrawWallMode, Pad_Left,
    Pad_Top, SDL_ScrollBar_Size;
extern uint8_t Alpha_Level;
extern std::string ProhibitationHead, ProhibitationTrail;

// Puts every option, key and colour above back to its compiled-in default.
void ResetPendingDefaults();

// --- Messages -----------------------------------------------------------------
std::string I18N_MsgString(const std::string& section, const std::string& key);
std::string I18N_Settings(const std::string& key, const std::string& def);

// --- String lists -------------------------------------------------------------
}  // namespace sdlpending

struct SAtt {
  std::string Info;
  SAtt* Next = nullptr;
};
using SAttPtr = SAtt*;
SAttPtr StoreSAtt(SAttPtr& list, const std::string& line);
void RemoveSAtt(SAttPtr& list, SAttPtr node);
void PurgeSAtt(SAttPtr& list);
void DisposeSAtt(SAttPtr& list);
int16_t NumSAtts(SAttPtr list);
SAttPtr RetrieveSAtt(SAttPtr list, int n);
std::string SAttValue(SAttPtr list, const std::string& label);
SAttPtr LoadStringList(const std::string& name);

namespace sdlpending {

// --- Text helpers (UTF-8 system encoding) -----------------------------------
int LengthMBChar(unsigned char c);  // 0 single byte, 1 trail, n lead of n bytes
bool IsMBCharLeadByte(unsigned char c);
bool DeleteWhiteSpace(std::string& s);
std::string ExtractWord(std::string& s);
std::string ExtractWord(std::string& s, bool& space_deleted, bool& word_is_i18n);
int32_t ExtractValue(std::string& s);
std::string TailMBChar(const std::string& s);
std::string TextDecode(const std::string& s);
bool TextISO646_AllowableCheck(unsigned char c);
std::string CutShortString(const std::string& s);  // at most 255 bytes, whole characters

// --- Encodings ----------------------------------------------------------------
// System-encoding text to UTF-16 code units (no terminator).
std::u16string Conv_ToUni16(const std::string& s);
std::string Conv_BidiRTL(const std::string& s);

}  // namespace sdlpending

using namespace sdlpending;
