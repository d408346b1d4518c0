#include "core/base/ui4qm.h"

#include <utility>

#include "core/base/program.h"

#include "platform/files.h"

// Scalar options: type, variable, compiled-in default. The same list makes
// the definitions and ResetUI4QMDefaults, so the two cannot drift apart.
#define UI4QM_SCALAR_OPTIONS(X)                                   \
  X(int16_t, FrameDelay, 50)                                      \
  X(uint8_t, ControlMethod, MENUBASEDINPUT)                        \
  X(uint8_t, CharacterMethod, RLBASEDINPUT)                       \
  X(uint8_t, WorldMapMethod, RLBASEDINPUT)                        \
  X(uint8_t, DefMissileBV, BV_QUARTER)                            \
  X(uint8_t, DefBallisticBV, BV_MAX)                              \
  X(uint8_t, DefBeamGunBV, BV_MAX)                                \
  X(bool, Direct_Skill_Learning, false)                           \
  X(bool, DoAutoSave, true)                                       \
  X(bool, Always_Save_Character, false)                           \
  X(bool, No_Combat_Taunts, false)                                \
  X(bool, Use_Alpha_Blending, true)                               \
  X(uint8_t, Alpha_Level, 135)                                    \
  X(uint8_t, Max_Plots_Per_Adventure, 50)                         \
  X(bool, Load_Plots_At_Start, false)                             \
  X(bool, Display_Mini_Map, false)                                \
  X(uint8_t, ScreenRows, 25)                                      \
  X(uint8_t, ScreenColumns, 80)                                   \
  X(bool, DoFullScreen, false)                                    \
  X(bool, Mouse_Active, true)                                     \
  X(bool, Names_Above_Heads, false)                               \
  X(bool, Pillage_On, true)                                       \
  X(bool, UseTacticsMode, false)                                  \
  X(bool, UseAdvancedColoring, false)                             \
  X(bool, I18N_UseNameOrg, false)                                 \
  X(int16_t, FontSize_Big, 0)                                     \
  X(int16_t, FontSize_Small, 0)                                   \
  X(int16_t, MSWinGUI_FontWeight, 0)                              \
  X(int16_t, MSWinGUI_FontSize, 15)                               \
  X(int16_t, Pad_Left, 0)                                         \
  X(int16_t, Pad_Top, 0)                                          \
  X(bool, SkipAnim, false)                                        \
  X(int16_t, DrawWallMode, 1)                                     \
  X(bool, SDL_NoTimeEvent, false)                                 \
  X(bool, FrameSkip, true)                                        \
  X(int16_t, FrameInterval, 33)                                   \
  X(int16_t, SleepGranularity, 0)                                 \
  X(int16_t, KeySamplingInterval, 11)                             \
  X(bool, SDL_Mini, false)                                        \
  X(int16_t, ScreenPos_X, -1)                                     \
  X(int16_t, ScreenPos_Y, -1)                                     \
  X(int16_t, ScreenSize_Width, 0)                                 \
  X(int16_t, ScreenSize_Height, 0)                                \
  X(bool, SDL_AAFont, false)                                      \
  X(bool, SDL_AAFont_Shaded, false)                               \
  X(bool, Enable_ZorvaMode, false)                                \
  X(bool, Enable_EditMap, false)                                  \
  X(bool, Enable_PointAnimation, false)                           \
  X(bool, KeyBind_RogueMove, false)                               \
  X(bool, SelectMenu_Scroll_By_Edge, true)                        \
  X(bool, Show_MenuScrollBar, false)                              \
  X(bool, SDL_Show_MenuScrollBar, false)                          \
  X(int16_t, SDL_ScrollBar_Size, 12)                              \
  X(bool, Show_MenuPage, false)                                   \
  X(bool, SelectMenu_UpDown_By_MouseWheel_UD, false)              \
  X(bool, SelectMenu_UpDown_By_MouseWheel_UD_Reverse, false)      \
  X(bool, SelectMenu_UpDown_By_MouseWheel_LR, false)              \
  X(bool, SelectMenu_UpDown_By_MouseWheel_LR_Reverse, false)      \
  X(bool, SelectMenu_Scroll_By_MouseWheel_UD, true)               \
  X(bool, SelectMenu_Scroll_By_MouseWheel_UD_Reverse, false)      \
  X(bool, SelectMenu_Scroll_By_MouseWheel_LR, false)              \
  X(bool, SelectMenu_Scroll_By_MouseWheel_LR_Reverse, false)      \
  X(bool, SelectMenu_ScrollPage_By_MouseWheel_UD, false)          \
  X(bool, SelectMenu_ScrollPage_By_MouseWheel_UD_Reverse, false)  \
  X(bool, SelectMenu_ScrollPage_By_MouseWheel_LR, true)           \
  X(bool, SelectMenu_ScrollPage_By_MouseWheel_LR_Reverse, false)  \
  X(bool, Backport_Caliber, false)                                \
  X(bool, Backport_Caliber_QM1Compatible, true)                   \
  X(int16_t, TacticsRoundLength, 60)                              \
  X(bool, PC_Should_Run, false)                                   \
  X(bool, Cheat_Display_SW, false)

#define UI4QM_STRING_OPTIONS(X)                  \
  X(MSWinGUI_FontName, "Terminal")               \
  X(ProhibitationTrail, "( < [ {")               \
  X(ProhibitationHead, "! ) , . > ? ] }")

#define UI4QM_COLORS(X)                 \
  X(Avocado, 136, 141, 101)             \
  X(Bacardi, 121, 105, 137)             \
  X(Jade, 66, 121, 119)                 \
  X(BrightJade, 100, 200, 180)          \
  X(StdBlack, 0, 0, 0)                  \
  X(StdWhite, 255, 255, 255)            \
  X(MenuItem, 66, 121, 119)             \
  X(MenuSelect, 100, 200, 180)          \
  X(TerrainGreen, 100, 210, 0)          \
  X(PlayerBlue, 0, 141, 211)            \
  X(AllyPurple, 236, 0, 211)            \
  X(EnemyRed, 230, 0, 0)                \
  X(NeutralGrey, 150, 150, 150)         \
  X(DarkGrey, 100, 100, 100)            \
  X(InfoGreen, 0, 141, 0)               \
  X(InfoHiLight, 0, 210, 0)             \
  X(TextboxGrey, 130, 120, 125)         \
  X(NeutralBrown, 240, 201, 20)         \
  X(BorderBlue, 0, 101, 151)            \
  X(BrightYellow, 255, 201, 0)          \
  X(StatusPerfect, 0, 255, 65)          \
  X(StatusOK, 30, 190, 10)              \
  X(StatusFair, 220, 190, 0)            \
  X(StatusBad, 220, 50, 0)              \
  X(StatusCritical, 150, 0, 0)          \
  X(StatusKO, 75, 75, 75)

// The two Enemies strings have two blanks after their third number.
#define UI4QM_SDL_COLORS(X)                                                        \
  X(TeamColor_Character_DefPlayerTeam, "66 121 179 255 212 195 205 25 0")          \
  X(TeamColor_Character_Enemies, "180 10 120  255 212 195 170 205 75")             \
  X(TeamColor_Character_Allies, "66 121 119 255 212 195 0 205 0")                  \
  X(TeamColor_Character_Others, "175 175 171 255 212 195 0 200 200")               \
  X(TeamColor_Mecha_DefPlayerTeam, "66 121 179 210 215 80 205 25 0")               \
  X(TeamColor_Mecha_Enemies, "180 10 120  125 125 125 170 205 75")                 \
  X(TeamColor_Mecha_Allies, "66 121 119 190 190 190 0 205 0")                      \
  X(TeamColor_Mecha_Others, "175 175 171 100 100 120 0 200 200")                   \
  X(RobotCreate, "80 80 85 170 155 230 6 42 120")                                  \
  X(CharacterCreate, "49 91 161 252 212 195 150 112 89")

#define UI4QM_DEFINE_SCALAR(type, var, def) type var = def;
UI4QM_SCALAR_OPTIONS(UI4QM_DEFINE_SCALAR)
#undef UI4QM_DEFINE_SCALAR

#define UI4QM_DEFINE_STRING(var, def) std::string var = def;
UI4QM_STRING_OPTIONS(UI4QM_DEFINE_STRING)
#undef UI4QM_DEFINE_STRING

#define UI4QM_DEFINE_SWITCH(keyword, var, def) bool var = def;
ZORVA_CHEAT_SWITCHES(UI4QM_DEFINE_SWITCH)
ZORVA_DEBUG_SWITCHES(UI4QM_DEFINE_SWITCH)
#undef UI4QM_DEFINE_SWITCH

#define UI4QM_DEFINE_COLOR(name, r, g, b) TSDL_Color name{r, g, b, 0};
UI4QM_COLORS(UI4QM_DEFINE_COLOR)
#undef UI4QM_DEFINE_COLOR

#define UI4QM_DEFINE_SDL_COLOR(name, text) std::string SDL_Colors_##name = text;
UI4QM_SDL_COLORS(UI4QM_DEFINE_SDL_COLOR)
#undef UI4QM_DEFINE_SDL_COLOR

IndexedTable<T_ColorTable, 1, COLORTABLE_NUM> ColorTable = {{{
#define UI4QM_COLOR_ENTRY(name, r, g, b) T_ColorTable{#name, &name},
    UI4QM_COLORS(UI4QM_COLOR_ENTRY)
#undef UI4QM_COLOR_ENTRY
}}};

IndexedTable<T_SDLColorTable, 1, SDLCOLORTABLE_NUM> SDLColorTable = {{{
#define UI4QM_SDL_COLOR_ENTRY(name, text) T_SDLColorTable{#name, &SDL_Colors_##name},
    UI4QM_SDL_COLORS(UI4QM_SDL_COLOR_ENTRY)
#undef UI4QM_SDL_COLOR_ENTRY
}}};

SAttPtr I18N_Help_Keymap_Name = nullptr;
SAttPtr I18N_Help_Keymap_Desc = nullptr;

namespace {

struct KeyMapDefault {
  const char* name;
  const char* desc;
  unsigned char key;
};

// The descriptions are the game's own English help texts, kept as written.
constexpr KeyMapDefault kKeyMapDefaults[NUMMAPPEDKEYS] = {
      {"NormSpeed", "Travel foreword at normal speed.", '='},  // 1
      {"FullSpeed", "Travel foreword at maximum speed", '+'},  // 2
      {"TurnLeft", "Turn to the left.", '['},  // 3
      {"TurnRight", "Turn to the right.", ']'},  // 4
      {"Stop", "Stop moving, wait in place.", '5'},  // 5
      {"Dir-SouthWest", "Move southwest.", RPK_LEFT},  // 6
      {"Dir-South", "Move south.", RPK_DOWNLEFT},  // 7
      {"Dir-SouthEast", "Move southeast.", RPK_DOWN},  // 8
      {"Dir-West", "Move west.", RPK_UPLEFT},  // 9
      {"Dir-East", "Move east.", RPK_DOWNRIGHT},  // 10
      {"Dir-NorthWest", "Move northwest.", RPK_UP},  // 11
      {"Dir-North", "Move north.", RPK_UPRIGHT},  // 12
      {"Dir-NorthEast", "Move northeast.", RPK_RIGHT},  // 13
      {"ShiftGears", "Change movement mode.", '.'},  // 14
      {"Look", "Look around the map.", 'l'},  // 15
      {"AttackMenu", "Access the attack menu.", 'A'},  // 16
      {"QuitGame", "Exit the game.", 'Q'},  // 17
      {"Talk", "Initiate conversation with a NPC.", 't'},  // 18
      {"Help", "View these helpful messages.", 'h'},  // 19
      {"SwitchWeapon", "Change the active weapon while selecting a target.", '.'},  // 20
      {"CalledShot", "Toggle the Called Shot option while selecting a target.", '/'},  // 21
      {"Recenter", "Recenter the display on the currently active character.", 'R'},  // 22
      {"Get", "Pick up an item lying on the ground.", ','},  // 23
      {"Inventory", "Access all carried items.", 'i'},  // 24
      {"Equipment", "Access all equipped items.", 'e'},  // 25
      {"Enter", "Use a stairway or portal.", '>'},  // 26
      {"PartBrowser", "Examine the individual components of your PC.", 'B'},  // 27
      {"LearnSkills", "Spend accumulated experience points.", 'L'},  // 28
      {"Attack", "Perform an attack.", 'a'},  // 29
      {"SelectMecha", "Choose the mecha that will be used by this PC in combat.", 'M'},  // 30
      {"UseScenery", "Activate a stationary item, such as a door or a computer.", 'u'},  // 31
      {"Messages", "Review all current adventure memos, email, and news.", 'm'},  // 32
      {"SaveGame", "Write the game data to disk, so you can come back and waste time later.", 'X'},  // 33
      {"Enter2", "Use a stairway or portal.", '<'},  // 34
      {"CharInfo", "View detailed information about your character, access option menus.", 'C'},  // 35
      {"FirstAid", "Use the first aid skill to restore health points.", 'F'},  // 36
      {"ApplySkill", "Select and use a skill that the PC knows.", 's'},  // 37
      {"Eject", "Eject from your mecha and abandon it on the field.", 'E'},  // 38
      {"Rest", "Take a break for one hour of game time.", 'Z'},  // 39
      {"History", "Display past messages.", 'V'},  // 40
      {"FieldHQ", "Examine and edit your personal wargear.", 'H'},  // 41
      {"Search", "Check the area for enemies and secrets.", 'S'},  // 42
      {"Telephone", "Place a telephone call to a local NPC.", 'T'},  // 43
      {"SwitchBV", "Switch the Burst Fire option while selecting a target.", '>'},  // 44
      {"Reverse", "Travel backward at normal speed.", '-'},  // 45
      {"SwitchTarget", "Switch to next visible enemy when selecting a target.", ';'},  // 46
      {"RunToggle", "Toggle running on or off.", 'r'},  // 47
      {"AddressBook", "Use AddressBook.", 'b'},  // 48
      {"ToggleDrawWall", "Toggle Draw Wall.", '0'},  // 49
      {"ForcePlot", "", 'P'},  // 50
      {"MechaPartBrowser", "", '!'},  // 51
      {"ShowRep", "", '@'},  // 52
      {"DirectScript", "", '#'},  // 53
      {"WheelClick", "Do the key event when a mouse wheel is clicked.", '5'},  // 54
      {"WheelUp", "Do the key event when a mouse wheel is rolled to up.", '['},  // 55
      {"WheelDown", "Do the key event when a mouse wheel is rolled to down.", ']'},  // 56
      {"WheelLeft", "Do the key event when a mouse wheel is rolled to left.", '-'},  // 57
      {"WheelRight", "Do the key event when a mouse wheel is rolled to right.", '='},  // 58
      {"Menu-Up", "Move up.", RPK_UP},  // 59
      {"Menu-Down", "Move down.", RPK_DOWN},  // 60
      {"Menu-Left", "Move left.", RPK_LEFT},  // 61
      {"Menu-Right", "Move right.", RPK_RIGHT},  // 62
      {"Menu-PageUp", "Page up.", RPK_UPRIGHT},  // 63
      {"Menu-PageDown", "Page down.", RPK_DOWNRIGHT},  // 64
      {"Menu-ScrollUp", "Scroll Up.", RPK_UPLEFT},  // 65
      {"Menu-ScrollDown", "Scroll down.", RPK_DOWNLEFT},  // 66
      {"SelectPortrait", "", '/'},  // 67
      {"RenameMecha", "", '@'},  // 68
      {"EditMenuOrder", "", '\\'},  // 69
      {"Transformation", "Change form mode.", '*'},  // 70
      {"PurgeParts", "Purge parts form mecha.", '*'},  // 71
      {"CanSeeAll", "", '~'},  // 72
};

IndexedTable<KeyMapDesc, 1, NUMMAPPEDKEYS> DefaultKeyMap() {
  IndexedTable<KeyMapDesc, 1, NUMMAPPEDKEYS> map;
  for (int i = 1; i <= NUMMAPPEDKEYS; ++i) {
    const KeyMapDefault& d = kKeyMapDefaults[i - 1];
    map[i] = KeyMapDesc{d.name, d.desc, d.key};
  }
  // The text programs move with the digits of the numeric keypad, which
  // their front-end also delivers for the cursor keys.
  if (Program_Kind != ProgramKind::Graphical) {
    const std::pair<int, unsigned char> text_keys[] = {
        {KMC_SOUTHWEST, '1'}, {KMC_SOUTH, '2'},   {KMC_SOUTHEAST, '3'},  {KMC_WEST, '4'},
        {KMC_EAST, '6'},      {KMC_NORTHWEST, '7'}, {KMC_NORTH, '8'},    {KMC_NORTHEAST, '9'},
        {KMC_MENUUP, '8'},    {KMC_MENUDOWN, '2'}, {KMC_PAGEUP, '9'},    {KMC_PAGEDOWN, '3'},
        {KMC_SCROLLUP, '7'},  {KMC_SCROLLDOWN, '1'}};
    for (const auto& [kmc, key] : text_keys) map[kmc].KCode = key;
  }
  return map;
}

// Screen-direction names accepted in zorva.cfg for the compass commands;
// the last entry is empty.
IndexedTable<KeyMapAliasDesc, 1, KEYMAPALIASMAX> DefaultKeyMapAlias() {
  return {{{
      {"Dir-UpLeft", "Dir-West"},
      {"Dir-Up", "Dir-NorthWest"},
      {"Dir-UpRight", "Dir-North"},
      {"Dir-Left", "Dir-SouthWest"},
      {"Dir-Right", "Dir-NorthEast"},
      {"Dir-DownLeft", "Dir-South"},
      {"Dir-Down", "Dir-SouthEast"},
      {"Dir-DownRight", "Dir-East"},
      {"", ""},
  }}};
}

IndexedTable<std::string, 1, MAXFONTSEARCHDIRNUM> DefaultFontSearchDir() {
  return {{{"", "Image", "", "", "C:\\WINDOWS\\Fonts", "C:\\WINNT\\Fonts"}}};
}

IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM> DefaultFontNames(bool big) {
  const int16_t size = big ? 15 : 13;
  const int16_t own = big ? 14 : 11;
  return {{{
      {"", 0, size},
      {"", 0, own},
      {"meiryo.ttc", 0, size},
      {"msgothic.ttc", 0, size},
      {"msmincho.ttc", 0, size},
      {big ? "VeraBd.ttf" : "VeraMoBd.ttf", 0, own},
  }}};
}

}  // namespace

IndexedTable<KeyMapDesc, 1, NUMMAPPEDKEYS> KeyMap = DefaultKeyMap();
IndexedTable<KeyMapAliasDesc, 1, KEYMAPALIASMAX> KeyMapAlias = DefaultKeyMapAlias();
IndexedTable<std::string, 1, MAXFONTSEARCHDIRNUM> FontSearchDir = DefaultFontSearchDir();
IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM> FontSearchName_Big = DefaultFontNames(true);
IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM> FontSearchName_Small =
    DefaultFontNames(false);
IndexedTable<std::string, 0, 1> ControlTypeName = {{{"Menu", "Roguelike"}}};
IndexedTable<std::string, 1, 4> BVTypeName = {{{"Off", "1/4", "1/2", "Max"}}};

void ResetUI4QMDefaults() {
#define UI4QM_RESET_SCALAR(type, var, def) var = def;
  UI4QM_SCALAR_OPTIONS(UI4QM_RESET_SCALAR)
#undef UI4QM_RESET_SCALAR
#define UI4QM_RESET_STRING(var, def) var = def;
  UI4QM_STRING_OPTIONS(UI4QM_RESET_STRING)
#undef UI4QM_RESET_STRING
#define UI4QM_RESET_SWITCH(keyword, var, def) var = def;
  ZORVA_CHEAT_SWITCHES(UI4QM_RESET_SWITCH)
  ZORVA_DEBUG_SWITCHES(UI4QM_RESET_SWITCH)
#undef UI4QM_RESET_SWITCH
#define UI4QM_RESET_COLOR(name, r, g, b) name = TSDL_Color{r, g, b, 0};
  UI4QM_COLORS(UI4QM_RESET_COLOR)
#undef UI4QM_RESET_COLOR
#define UI4QM_RESET_SDL_COLOR(name, text) SDL_Colors_##name = text;
  UI4QM_SDL_COLORS(UI4QM_RESET_SDL_COLOR)
#undef UI4QM_RESET_SDL_COLOR
  KeyMap = DefaultKeyMap();
  KeyMapAlias = DefaultKeyMapAlias();
  FontSearchDir = DefaultFontSearchDir();
  FontSearchName_Big = DefaultFontNames(true);
  FontSearchName_Small = DefaultFontNames(false);
  ControlTypeName = {{{"Menu", "Roguelike"}}};
  BVTypeName = {{{"Off", "1/4", "1/2", "Max"}}};
}

std::string SystemFontDirectory() {
  std::string root = plat::GetEnv("SystemRoot");
  if (root.empty()) root = plat::GetEnv("windir");
  if (!root.empty()) return root + "\\" + "Fonts";
  // Linux keeps its fonts in a tree; the DejaVu directory holds the faces
  // the interface looks for first, the others are wider fallbacks.
  static const char* const kLinuxFontDirs[] = {
      "/usr/share/fonts/truetype/dejavu",
      "/usr/share/fonts/truetype",
      "/usr/share/fonts",
      "/usr/local/share/fonts",
  };
  for (const char* dir : kLinuxFontDirs) {
    if (plat::DirectoryExists(dir)) return dir;
  }
  return "";
}
