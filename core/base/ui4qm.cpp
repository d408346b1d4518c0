/*
 * Holds the player's options as global variables with compiled-in defaults, fills them at start-up
 * and turns configuration lines into changes to them. Macro lists name the options once and are
 * expanded again for the definitions, the reset, the state dump and, for the cheat and debug
 * switches, the configuration keywords. InitUI4QM sets the layers in order: key map for the
 * running program, key help lists, language defaults, then the configuration file, so a later
 * layer overrides an earlier one. LoadConfig passes lines through ReadSettingsFile to
 * ReadConfigLine, which resolves key aliases, binds keys and looks the keyword up in kOptions. The
 * handlers there cut their own arguments from the rest of the line and write straight to the
 * globals.
 */
#include "core/base/saturate.h"
#include "core/base/ui4qm.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <utility>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "core/base/textlines.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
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
  X(bool, Enable_ZorvaMode, true)                                 \
  X(bool, Enable_EditMap, true)                                   \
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

// A row here yields the definition, the reset and the dump line of a string option. The
// configuration keyword is not generated: it needs its own entry in kOptions, as the scalar
// options do.
#define UI4QM_STRING_OPTIONS(X)                  \
  X(MSWinGUI_FontName, "Terminal")               \
  X(ProhibitationTrail, "( < [ {")               \
  X(ProhibitationHead, "! ) , . > ? ] }")

// The row order fixes the index of a colour in ColorTable. The loops over that table run from 1 to
// COLORTABLE_NUM and follow DataPtr in every entry, so the number of rows has to equal
// COLORTABLE_NUM; change both together. The same goes for the sprite colour list and
// SDLCOLORTABLE_NUM.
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

// Turns a row into a plain global: the first one becomes "int16_t FrameDelay = 50;". The helper
// macro is undefined right after use, and the ones below follow the same pattern.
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

// As in ColorTable, an entry holds the address of the variable and not a copy, so a write through
// DataPtr changes the global itself. The name comes from the row by stringizing: RobotCreate is
// found under the text "RobotCreate" and stored in SDL_Colors_RobotCreate.
IndexedTable<T_SDLColorTable, 1, SDLCOLORTABLE_NUM> SDLColorTable = {{{
#define UI4QM_SDL_COLOR_ENTRY(name, text) T_SDLColorTable{#name, &SDL_Colors_##name},
    UI4QM_SDL_COLORS(UI4QM_SDL_COLOR_ENTRY)
#undef UI4QM_SDL_COLOR_ENTRY
}}};

// Both help lists are loaded by InitUI4QM and released by DoneUI4QM. They are null before start-up
// and stay null when their file is not found.
SAttPtr I18N_Help_Keymap_Name = nullptr;
SAttPtr I18N_Help_Keymap_Desc = nullptr;

namespace {

// Plain pointers and a byte, so that the table below can be a compile-time constant; DefaultKeyMap
// converts the rows into KeyMapDesc entries. The position of a row is the command number: code
// elsewhere indexes KeyMap by KMC_ constants, so inserting or moving a row shifts the commands
// after it away from their constants.
struct KeyMapDefault {
  // The command name as the configuration file writes it, compared without regard to ASCII case.
  // The names differ from one another, which ReadConfigLine relies on to bind a single command per
  // line.
  const char* name;
  const char* desc;
  // The starting value of KCode. A text program may replace it in DefaultKeyMap, and a
  // configuration line may replace it after that through BindKey.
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

// Builds a fresh key map in two passes: first the graphical defaults for every command, then, in a
// text program, digits over the compass and some menu commands. The result depends on Program_Kind
// at the time of the call, so a map built before that is settled has to be built again.
IndexedTable<KeyMapDesc, 1, NUMMAPPEDKEYS> DefaultKeyMap() {
  IndexedTable<KeyMapDesc, 1, NUMMAPPEDKEYS> map;
  for (int i = 1; i <= NUMMAPPEDKEYS; ++i) {
    const KeyMapDefault& d = kKeyMapDefaults[i - 1];
    // The map counts from 1 and the C array from 0, so command 1, "NormSpeed", comes from element
    // 0.
    map[i] = KeyMapDesc{d.name, d.desc, d.key};
  }
  // The text programs move with the digits of the numeric keypad, which
  // their front-end also delivers for the cursor keys. The graphical
  // defaults cannot serve them: the text window's keyboard gives the cursor
  // block and the keypad as the digits themselves, so no key would match a
  // compass command bound to an arrow code; and the console turns an arrow
  // into the key of its compass command, which with those defaults is the
  // code of a menu's page or scroll command (the up arrow would page a menu
  // up, the down arrow scroll it). With digits an arrow is the same key on
  // the map and in a menu in both text programs.
  if (Program_Kind != ProgramKind::Graphical) {
    // The digits follow the layout of a keypad: 8 is north and menu up, 2 is south and menu down,
    // 9 is northeast and page up. Digit 5 needs no pair because "Stop" already has it in the table
    // above.
    const std::pair<int, unsigned char> text_keys[] = {
        {KMC_SOUTHWEST, '1'}, {KMC_SOUTH, '2'},   {KMC_SOUTHEAST, '3'},  {KMC_WEST, '4'},
        {KMC_EAST, '6'},      {KMC_NORTHWEST, '7'}, {KMC_NORTH, '8'},    {KMC_NORTHEAST, '9'},
        {KMC_MENUUP, '8'},    {KMC_MENUDOWN, '2'}, {KMC_PAGEUP, '9'},    {KMC_PAGEDOWN, '3'},
        {KMC_SCROLLUP, '7'},  {KMC_SCROLLDOWN, '1'}};
    // Replaces the key code alone; the command name and the help text from the first pass stay, so
    // configuration lines find the command under the same name in every program.
    for (const auto& [kmc, key] : text_keys) map[kmc].KCode = key;
  }
  return map;
}

// Screen-direction names accepted in zorva.cfg for the compass commands;
// the last entry is empty.
IndexedTable<KeyMapAliasDesc, 1, KEYMAPALIASMAX> DefaultKeyMapAlias() {
  // The screen directions are turned by an eighth against the compass, in step with the graphical
  // defaults: "Dir-Up" stands for "Dir-NorthWest", whose default key is RPK_UP. The second name of
  // a pair has to be a command name from the key table, since ReadConfigLine puts it in place of
  // the alias before searching KeyMap. The empty last pair can not match, because a line without a
  // keyword is dropped before the aliases are tried.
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
  // Positions matter here: LoadConfig writes the directory found by SystemFontDirectory into slot
  // 4, so a new entry in front of it would move the wrong slot into its path.
  return {{{"", "Image", "", "", "C:\\WINDOWS\\Fonts", "C:\\WINNT\\Fonts"}}};
}

// Builds the font candidates for the big or the small face. Slot 1 belongs to the FONTFILEBIG and
// FONTFILESMALL keywords and slot 2 to the language settings in Load_I18N_Default; the rest are
// fixed names. Keep the first two places when adding fonts, because both writers address them by
// number.
IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM> DefaultFontNames(bool big) {
  const int16_t size = big ? 15 : 13;
  // The Vera fonts and the language's font start from a smaller size than the others: 14 against
  // 15 for the big face, 11 against 13 for the small one.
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

// This first value is computed during static initialization, before the program kind is settled;
// InitUI4QM builds the map again. ResetUI4QMDefaults uses the same function.
IndexedTable<KeyMapDesc, 1, NUMMAPPEDKEYS> KeyMap = DefaultKeyMap();
IndexedTable<KeyMapAliasDesc, 1, KEYMAPALIASMAX> KeyMapAlias = DefaultKeyMapAlias();
IndexedTable<std::string, 1, MAXFONTSEARCHDIRNUM> FontSearchDir = DefaultFontSearchDir();
IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM> FontSearchName_Big = DefaultFontNames(true);
IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM> FontSearchName_Small =
    DefaultFontNames(false);
// Counted from 0, unlike most tables here: index 0 is the menu name and index 1 the roguelike
// name. Load_I18N_Default replaces both with translated texts.
IndexedTable<std::string, 0, 1> ControlTypeName = {{{"Menu", "Roguelike"}}};
// The index of a name is the value kept in DefMissileBV, DefBallisticBV and DefBeamGunBV, since
// BurstName stores the index of the name it matched. Reordering the names would change the meaning
// of the stored numbers.
IndexedTable<std::string, 1, 4> BVTypeName = {{{"Off", "1/4", "1/2", "Max"}}};

// Puts the options back to their compiled-in values by assigning to the existing variables, so the
// addresses in ColorTable and SDLColorTable stay good. It also undoes what the language settings
// and the configuration file put in place, including translated names and font slots;
// Load_I18N_Default and LoadConfig have to run again to restore those. The key help lists are left
// as they are.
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
  // This also drops the system font directory from slot 4 until LoadConfig runs again.
  FontSearchDir = DefaultFontSearchDir();
  FontSearchName_Big = DefaultFontNames(true);
  FontSearchName_Small = DefaultFontNames(false);
  ControlTypeName = {{{"Menu", "Roguelike"}}};
  BVTypeName = {{{"Off", "1/4", "1/2", "Max"}}};
  // This switch is not in the option lists above, so it needs its own line here and in
  // DescribeUI4QMState.
  I18N_UseOriginalName = false;
}

// Writes the current settings as text, one "name value" line per item, such as "FrameDelay 50".
// The order comes from the macro lists and tables, so two dumps can be compared line by line.
// Strings stand in square brackets, which makes an empty value or a trailing blank visible.
std::string DescribeUI4QMState() {
  std::string out;
  auto line = [&out](const std::string& name, const std::string& value) {
    out += name + " " + value + "\n";
  };
// The cast prints the byte options as numbers and the bool options as 0 or 1.
#define UI4QM_DESCRIBE_SCALAR(type, var, def) line(#var, std::to_string(static_cast<int>(var)));
  UI4QM_SCALAR_OPTIONS(UI4QM_DESCRIBE_SCALAR)
#undef UI4QM_DESCRIBE_SCALAR
#define UI4QM_DESCRIBE_STRING(var, def) line(#var, "[" + var + "]");
  UI4QM_STRING_OPTIONS(UI4QM_DESCRIBE_STRING)
#undef UI4QM_DESCRIBE_STRING
#define UI4QM_DESCRIBE_SWITCH(keyword, var, def) line(#var, var ? "1" : "0");
  ZORVA_CHEAT_SWITCHES(UI4QM_DESCRIBE_SWITCH)
  ZORVA_DEBUG_SWITCHES(UI4QM_DESCRIBE_SWITCH)
#undef UI4QM_DESCRIBE_SWITCH
  for (int i = 1; i <= COLORTABLE_NUM; ++i) {
    // Reads through the table's pointer, so the dump shows the variable as it is now and not its
    // default. The fourth component of the colour is not printed.
    const TSDL_Color& c = *ColorTable[i].DataPtr;
    line(ColorTable[i].Name, std::to_string(c.R) + " " + std::to_string(c.G) + " " + std::to_string(c.B));
  }
  for (int i = 1; i <= SDLCOLORTABLE_NUM; ++i) {
    line(std::string("SDL_Colors_") + SDLColorTable[i].Name, "[" + *SDLColorTable[i].DataPtr + "]");
  }
  // The key code is printed as a number because it need not be a printable character: 'A' gives
  // "Key AttackMenu 65".
  for (int i = 1; i <= NUMMAPPEDKEYS; ++i) line("Key " + KeyMap[i].CmdName, std::to_string(KeyMap[i].KCode));
  for (int i = 1; i <= MAXFONTSEARCHDIRNUM; ++i) line("FontSearchDir" + std::to_string(i), "[" + FontSearchDir[i] + "]");
  for (int i = 1; i <= MAXFONTSEARCHNAMENUM; ++i) {
    // The big and small entries of a slot come one after the other. The address of the table tells
    // which label to print, so slot 3 gives "FontBig3 [meiryo.ttc] 0 15" and then "FontSmall3
    // [meiryo.ttc] 0 13" with the defaults.
    for (const auto* table : {&FontSearchName_Big, &FontSearchName_Small}) {
      const FontSearchNameDesc& f = (*table)[i];
      line(std::string(table == &FontSearchName_Big ? "FontBig" : "FontSmall") + std::to_string(i),
           "[" + f.FontFile + "] " + std::to_string(f.FontFace) + " " + std::to_string(f.FontSize));
    }
  }
  line("ControlTypeName", "[" + ControlTypeName[0] + "] [" + ControlTypeName[1] + "]");
  for (int i = 1; i <= 4; ++i) line("BVTypeName" + std::to_string(i), "[" + BVTypeName[i] + "]");
  line("I18N_UseOriginalName", I18N_UseOriginalName ? "1" : "0");
  return out;
}

// Finds the system's font directory, trying the Windows environment first and then the fixed Linux
// places. An empty result means none was found, and LoadConfig then leaves its search slot alone.
// The Windows path is built from the variable without looking whether the directory exists, while
// a Linux path is returned after such a test.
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
  // The first existing directory wins, so the narrow ones must come before their parents: with
  // "/usr/share/fonts" in front, the two directories below it would not be reached.
  for (const char* dir : kLinuxFontDirs) {
    if (plat::DirectoryExists(dir)) return dir;
  }
  return "";
}

// ---------------------------------------------------------------------------
// Key help texts and language defaults.

std::string I18N_Help_Keymap_Name_String(const std::string& MsgLabel) {
  // MsgLabel is looked up in the list as it was loaded at start-up. Before InitUI4QM, or when the
  // help file was not found, the list handed over is null.
  return SAttValue(I18N_Help_Keymap_Name, MsgLabel);
}

std::string I18N_Help_Keymap_Desc_String(const std::string& MsgLabel) {
  // The counterpart of the name look-up, on the separate list of descriptions.
  return SAttValue(I18N_Help_Keymap_Desc, MsgLabel);
}

namespace {

// A numeric setting read with the variable's current value as default. A
// value that is no integer or does not fit 16 bits leaves the variable as
// it was.
void SettingNumber(const char* label, int16_t& var) {
  // The current value goes in as text, so a label without a setting comes back as the same number
  // and the variable keeps it. The string must live until the parse is done, because the two
  // pointers below point into it.
  const std::string text = I18N_Settings(label, std::to_string(var));
  int32_t v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, v);
  // The whole text has to be a number: "15pt" stops the parse at 'p', before the end, and is
  // refused. So are an empty text, a leading blank and a leading '+'. The range test comes before
  // the cast, so 40000, which fits 32 bits but not 16, leaves the variable alone instead of
  // wrapping to a negative size.
  if (ec == std::errc() && end == last && v >= INT16_MIN && v <= INT16_MAX) {
    var = static_cast<int16_t>(v);
  }
}

// Offers the current text as the default, as SettingNumber does, but takes whatever comes back
// without a check.
void SettingText(const char* label, std::string& var) { var = I18N_Settings(label, var); }

}  // namespace

// Replaces the built-in names and defaults with those of the current language. It has to run
// before LoadConfig: the configuration file must be able to override these values, and BurstName
// compares the player's words with the BVTypeName texts set here.
void Load_I18N_Default() {
  ControlTypeName[0] = I18N_MsgString("ui4qm_ControlTypeName", "Menu");
  ControlTypeName[1] = I18N_MsgString("ui4qm_ControlTypeName", "Roguelike");
  BVTypeName[1] = I18N_MsgString("ui4qm", "BVTypeName1");
  BVTypeName[2] = I18N_MsgString("ui4qm", "BVTypeName2");
  BVTypeName[3] = I18N_MsgString("ui4qm", "BVTypeName3");
  BVTypeName[4] = I18N_MsgString("ui4qm", "BVTypeName4");
  SettingText("ProhibitationHead", ProhibitationHead);
  SettingText("ProhibitationTrail", ProhibitationTrail);
  // The language's own font goes into slot 2 of both tables, leaving slot 1 for the player's
  // choice from the configuration file. Since the present value serves as default, a language that
  // sets just a font name keeps the built-in face 0 and size 14, or 11 for the small font.
  SettingText("Default_FontFileBig", FontSearchName_Big[2].FontFile);
  SettingNumber("Default_FontFaceBig", FontSearchName_Big[2].FontFace);
  SettingNumber("Default_FontSizeBig", FontSearchName_Big[2].FontSize);
  SettingText("Default_FontFileSmall", FontSearchName_Small[2].FontFile);
  SettingNumber("Default_FontFaceSmall", FontSearchName_Small[2].FontFace);
  SettingNumber("Default_FontSizeSmall", FontSearchName_Small[2].FontSize);
  SettingText("MSWIN_Default_FontNameOther", MSWinGUI_FontName);
  SettingNumber("MSWIN_Default_FontWeightOther", MSWinGUI_FontWeight);
  SettingNumber("MSWIN_Default_FontSizeOther", MSWinGUI_FontSize);
}

// ---------------------------------------------------------------------------
// The configuration file.

namespace {

// Which programs know a keyword.
enum class Known {
  // Applied in every program and build.
  Everywhere,
  GraphicalOnly,  // the text programs accept the keyword and ignore it
  DebugOnly,      // unknown outside the debug configuration
};

using OptionProc = void (*)(std::string& rest);

// A keyword with the action it triggers. The action is a plain function pointer, so the lambdas in
// kOptions can not capture and work on the globals directly. It receives the line without its
// keyword and cuts its arguments from the front.
struct OptionDef {
  // Must be written in upper case, because ApplyOption compares it exactly with a keyword that was
  // upper-cased first.
  const char* keyword;
  OptionProc apply;
  Known known;
};

// Reads the next word as a number and clamps it into lo..hi before narrowing, so 70000 with an
// upper limit of 32767 becomes 32767 and does not wrap. ExtractValue gives 0 for a missing or
// malformed word, which is clamped as well: "SCREENHEIGHT abc" sets 24 rows. Both limits must fit
// 16 bits.
int16_t Num(std::string& rest, int32_t lo, int32_t hi) {
  const int32_t v = ExtractValue(rest);
  return static_cast<int16_t>(v < lo ? lo : (v > hi ? hi : v));
}

// The limits must lie within 0..255, or the second narrowing would cut the clamped value.
uint8_t Num8(std::string& rest, int32_t lo, int32_t hi) {
  return static_cast<uint8_t>(Num(rest, lo, hi));
}

// The limits widened to 32 bits, the type in which Num compares.
constexpr int32_t kMin16 = static_cast<int32_t>(sat::kI16Min);
constexpr int32_t kMax16 = static_cast<int32_t>(sat::kI16Max);

// The first letter decides, in either case, so "menu", "M" and "Menu" mean the same. Another
// letter or a missing word keeps the setting. The letters are fixed and do not follow the
// translated ControlTypeName texts.
void ControlLetter(std::string& rest, uint8_t& var) {
  const std::string word = UpCase(ExtractWord(rest));
  if (word.empty()) return;
  if (word[0] == 'M') var = MENUBASEDINPUT;
  if (word[0] == 'R') var = RLBASEDINPUT;
}

// The whole word must equal one of the BVTypeName texts, apart from ASCII case. With the built-in
// names, "MISSILEBV 1/2" matches the third one and stores 3. Once a language has replaced the
// names, the translated word is the one that matches; an unknown word keeps the setting.
void BurstName(std::string& rest, uint8_t& var) {
  const std::string word = UpCase(ExtractWord(rest));
  if (word.empty()) return;
  for (int i = BVTypeName.first(); i <= BVTypeName.last(); ++i) {
    if (word == UpCase(BVTypeName[i])) {
      var = static_cast<uint8_t>(i);
      return;
    }
  }
}

// Takes a font name and an optional face number; a missing number gives face 0. The name ends at
// the first blank, so a file name containing one can not be given here. The size of the slot is
// left as it was.
void FontFile(std::string& rest, FontSearchNameDesc& entry) {
  entry.FontFile = ExtractWord(rest);
  entry.FontFace = Num(rest, 0, kMax16);
}

// Handles "COLOR name r g b". The numbers are read in separate statements because each read cuts a
// word from the line, and the order must be red, green, blue. "COLOR Jade 10 300 20" gives 10,
// 255, 20, and a missing number counts as 0. An unknown name changes nothing.
void NamedColor(std::string& rest) {
  const std::string name = UpCase(ExtractWord(rest));
  const uint8_t r = Num8(rest, 0, 255);
  const uint8_t g = Num8(rest, 0, 255);
  const uint8_t b = Num8(rest, 0, 255);
  for (int i = 1; i <= COLORTABLE_NUM; ++i) {
    if (name == UpCase(ColorTable[i].Name)) {
      // Writes through the pointer into the named global, so code using the variable directly sees
      // the new colour. The fourth component is not touched.
      ColorTable[i].DataPtr->R = r;
      ColorTable[i].DataPtr->G = g;
      ColorTable[i].DataPtr->B = b;
      return;
    }
  }
}

// Handles a line with a sprite colour name and a text value. The value is kept as text, cut to
// MAXSDLCOLORS_STR bytes, and its numbers are not interpreted here. An unknown name leaves the
// table as it is.
void SpriteColors(std::string& rest) {
  const std::string name = UpCase(ExtractWord(rest));
  for (int i = 1; i <= SDLCOLORTABLE_NUM; ++i) {
    if (name == UpCase(SDLColorTable[i].Name)) {
      *SDLColorTable[i].DataPtr = CutShortString(RetrieveAString(rest), MAXSDLCOLORS_STR);
      return;
    }
  }
}

// Shared by CUI_SCREENSIZE and SDL_SCREENSIZE, width first. Both write the same two variables, so
// the conditions on the two keywords make sure a program reacts to its own one. A missing number
// is read as 0 and raised to 3.
void ScreenSize(std::string& rest) {
  ScreenSize_Width = Num(rest, 3, kMax16);
  ScreenSize_Height = Num(rest, 3, kMax16);
}

// Every keyword other than the key commands, in the order they are tested.
const OptionDef kOptions[] = {
    {"ANIMSPEED", [](std::string& r) { FrameDelay = Num(r, 0, kMax16); }, Known::Everywhere},
    {"MECHACONTROL", [](std::string& r) { ControlLetter(r, ControlMethod); }, Known::Everywhere},
    {"CHARACONTROL", [](std::string& r) { ControlLetter(r, CharacterMethod); }, Known::Everywhere},
    {"WORLDCONTROL", [](std::string& r) { ControlLetter(r, WorldMapMethod); }, Known::Everywhere},
    {"MISSILEBV", [](std::string& r) { BurstName(r, DefMissileBV); }, Known::Everywhere},
    {"BALLISTICBV", [](std::string& r) { BurstName(r, DefBallisticBV); }, Known::Everywhere},
    {"BEAMGUNBV", [](std::string& r) { BurstName(r, DefBeamGunBV); }, Known::Everywhere},
    {"DIRECTSKILLOK", [](std::string&) { Direct_Skill_Learning = true; }, Known::Everywhere},
    {"NOAUTOSAVE", [](std::string&) { DoAutoSave = false; }, Known::Everywhere},
    {"ALWAYSSAVECHARACTER", [](std::string&) { Always_Save_Character = true; }, Known::Everywhere},
    {"NOCOMBATTAUNTS", [](std::string&) { No_Combat_Taunts = true; }, Known::Everywhere},
    {"NOALPHA", [](std::string&) { Use_Alpha_Blending = false; }, Known::Everywhere},
    {"ALPHALEVEL", [](std::string& r) { Alpha_Level = Num8(r, 0, 255); }, Known::Everywhere},
    {"NUMPLOTS", [](std::string& r) { Max_Plots_Per_Adventure = Num8(r, 0, 255); }, Known::Everywhere},
    {"LOADPLOTSATSTART", [](std::string&) { Load_Plots_At_Start = true; }, Known::Everywhere},
    {"MINIMAPON", [](std::string&) { Display_Mini_Map = true; }, Known::Everywhere},
    {"SCREENHEIGHT", [](std::string& r) { ScreenRows = Num8(r, 24, 255); }, Known::Everywhere},
    {"SCREENWIDTH", [](std::string& r) { ScreenColumns = Num8(r, 80, 255); }, Known::Everywhere},
    {"WINDOW", [](std::string&) { DoFullScreen = false; }, Known::Everywhere},
    {"FULLSCREEN", [](std::string&) { DoFullScreen = true; }, Known::Everywhere},
    {"NOMOUSE", [](std::string&) { Mouse_Active = false; }, Known::Everywhere},
    {"NAMESON", [](std::string&) { Names_Above_Heads = true; }, Known::Everywhere},
    {"NOPILLAGE", [](std::string&) { Pillage_On = false; }, Known::Everywhere},
    {"USETACTICSMODE", [](std::string&) { UseTacticsMode = true; }, Known::Everywhere},
    {"ADVANCEDCOLORS", [](std::string&) { UseAdvancedColoring = true; }, Known::Everywhere},
    {"I18N_USEORIGINALNAME", [](std::string& r) { I18N_UseOriginalName = ExtractTF(r); }, Known::Everywhere},
    {"I18N_USENAMEORG", [](std::string& r) { I18N_UseNameOrg = ExtractTF(r); }, Known::Everywhere},
    {"FONTFILEBIG", [](std::string& r) { FontFile(r, FontSearchName_Big[1]); }, Known::Everywhere},
    {"FONTFILESMALL", [](std::string& r) { FontFile(r, FontSearchName_Small[1]); }, Known::Everywhere},
    {"FONTSIZEBIG", [](std::string& r) { FontSize_Big = Num(r, 1, kMax16); }, Known::Everywhere},
    {"FONTSIZESMALL", [](std::string& r) { FontSize_Small = Num(r, 1, kMax16); }, Known::Everywhere},
    {"FONTNAMEOTHER", [](std::string& r) { MSWinGUI_FontName = r; }, Known::Everywhere},
    {"FONTWEIGHTOTHER", [](std::string& r) { MSWinGUI_FontWeight = Num(r, 0, kMax16); }, Known::Everywhere},
    {"FONTSIZEOTHER", [](std::string& r) { MSWinGUI_FontSize = Num(r, 1, kMax16); }, Known::Everywhere},
    {"PROHIBITATIONTRAIL", [](std::string& r) { ProhibitationTrail = r; }, Known::Everywhere},
    {"PROHIBITATIONHEAD", [](std::string& r) { ProhibitationHead = r; }, Known::Everywhere},
    {"PADLEFT", [](std::string& r) { Pad_Left = Num(r, kMin16, kMax16); }, Known::Everywhere},
    {"PADTOP", [](std::string& r) { Pad_Top = Num(r, kMin16, kMax16); }, Known::Everywhere},
    {"SKIPANIM", [](std::string& r) { SkipAnim = ExtractTF(r); }, Known::Everywhere},
    {"DRAWWALLMODE", [](std::string& r) { DrawWallMode = Num(r, 0, 4); }, Known::Everywhere},
    {"SDL_NOTIMEEVENT", [](std::string& r) { SDL_NoTimeEvent = ExtractTF(r); }, Known::Everywhere},
    {"FRAMESKIP", [](std::string& r) { FrameSkip = ExtractTF(r); }, Known::Everywhere},
    {"FRAMEINTERVAL", [](std::string& r) { FrameInterval = Num(r, 0, kMax16); }, Known::Everywhere},
    {"SLEEPGRANULARITY", [](std::string& r) { SleepGranularity = Num(r, 0, kMax16); }, Known::Everywhere},
    {"KEYSAMPLINGINTERVAL", [](std::string& r) { KeySamplingInterval = Num(r, 0, kMax16); }, Known::Everywhere},
    {"COLOR", NamedColor, Known::GraphicalOnly},
    {"SDL_COLORS", SpriteColors, Known::GraphicalOnly},
    {"SDL_MINI", [](std::string& r) { SDL_Mini = ExtractTF(r); }, Known::Everywhere},
    {"CUI_SCREENSIZE",
     [](std::string& r) {
       // The Known values can not say "text programs only", so the test stands in the handler. The
       // graphical program still recognizes the keyword and does not report it, and one
       // configuration file can serve both kinds of program.
       if (Program_Kind != ProgramKind::Graphical) ScreenSize(r);
     },
     Known::Everywhere},
    {"SDL_SCREENPOS",
     [](std::string& r) {
       // Negative positions are allowed, and -1 is the built-in default of both. The horizontal
       // position comes first.
       ScreenPos_X = Num(r, kMin16, kMax16);
       ScreenPos_Y = Num(r, kMin16, kMax16);
     },
     Known::GraphicalOnly},
    {"SDL_SCREENSIZE", ScreenSize, Known::GraphicalOnly},
    {"SDL_AAFONT", [](std::string& r) { SDL_AAFont = ExtractTF(r); }, Known::GraphicalOnly},
    {"SDL_AAFONT_SHADED", [](std::string& r) { SDL_AAFont_Shaded = ExtractTF(r); }, Known::GraphicalOnly},
    {"ENABLE_ZORVAMODE", [](std::string& r) { Enable_ZorvaMode = ExtractTF(r); }, Known::Everywhere},
    {"ENABLE_EDITMAP", [](std::string& r) { Enable_EditMap = ExtractTF(r); }, Known::Everywhere},
    {"ENABLE_POINTANIMATION", [](std::string& r) { Enable_PointAnimation = ExtractTF(r); }, Known::Everywhere},
    {"KEYBIND_ROGUEMOVE", [](std::string& r) { KeyBind_RogueMove = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLL_BY_EDGE", [](std::string& r) { SelectMenu_Scroll_By_Edge = ExtractTF(r); }, Known::Everywhere},
    {"SHOW_MENUSCROLLBAR", [](std::string& r) { Show_MenuScrollBar = ExtractTF(r); }, Known::Everywhere},
    {"SDL_SHOW_MENUSCROLLBAR", [](std::string& r) { SDL_Show_MenuScrollBar = ExtractTF(r); }, Known::GraphicalOnly},
    {"SDL_SCROLLBAR_SIZE", [](std::string& r) { SDL_ScrollBar_Size = Num(r, 3, kMax16); }, Known::GraphicalOnly},
    {"SHOW_MENUPAGE", [](std::string& r) { Show_MenuPage = ExtractTF(r); }, Known::Everywhere},
    // The mouse-wheel switches are read into variables of the same name.
    {"SELECTMENU_UPDOWN_BY_MOUSEWHEEL_UD", [](std::string& r) { SelectMenu_UpDown_By_MouseWheel_UD = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_UPDOWN_BY_MOUSEWHEEL_UD_REVERSE", [](std::string& r) { SelectMenu_UpDown_By_MouseWheel_UD_Reverse = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_UPDOWN_BY_MOUSEWHEEL_LR", [](std::string& r) { SelectMenu_UpDown_By_MouseWheel_LR = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_UPDOWN_BY_MOUSEWHEEL_LR_REVERSE", [](std::string& r) { SelectMenu_UpDown_By_MouseWheel_LR_Reverse = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLL_BY_MOUSEWHEEL_UD", [](std::string& r) { SelectMenu_Scroll_By_MouseWheel_UD = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLL_BY_MOUSEWHEEL_UD_REVERSE", [](std::string& r) { SelectMenu_Scroll_By_MouseWheel_UD_Reverse = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLL_BY_MOUSEWHEEL_LR", [](std::string& r) { SelectMenu_Scroll_By_MouseWheel_LR = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLL_BY_MOUSEWHEEL_LR_REVERSE", [](std::string& r) { SelectMenu_Scroll_By_MouseWheel_LR_Reverse = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLLPAGE_BY_MOUSEWHEEL_UD", [](std::string& r) { SelectMenu_ScrollPage_By_MouseWheel_UD = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLLPAGE_BY_MOUSEWHEEL_UD_REVERSE", [](std::string& r) { SelectMenu_ScrollPage_By_MouseWheel_UD_Reverse = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLLPAGE_BY_MOUSEWHEEL_LR", [](std::string& r) { SelectMenu_ScrollPage_By_MouseWheel_LR = ExtractTF(r); }, Known::Everywhere},
    {"SELECTMENU_SCROLLPAGE_BY_MOUSEWHEEL_LR_REVERSE", [](std::string& r) { SelectMenu_ScrollPage_By_MouseWheel_LR_Reverse = ExtractTF(r); }, Known::Everywhere},
    // CHEAT_DISPLAY also sets the display switch that a key toggles in play.
#define UI4QM_CHEAT_OPTION(keyword, var, def)               \
  {#keyword,                                                \
   [](std::string& r) {                                     \
     var = ExtractTF(r);                                    \
     if (&var == &Cheat_Display) Cheat_Display_SW = var;    \
   },                                                       \
   Known::Everywhere},
    ZORVA_CHEAT_SWITCHES(UI4QM_CHEAT_OPTION)
#undef UI4QM_CHEAT_OPTION
    {"BACKPORT_CALIBER", [](std::string& r) { Backport_Caliber = ExtractTF(r); }, Known::Everywhere},
    {"BACKPORT_CALIBER_QM1COMPATIBLE", [](std::string& r) { Backport_Caliber_QM1Compatible = ExtractTF(r); }, Known::Everywhere},
#define UI4QM_DEBUG_OPTION(keyword, var, def) \
  {#keyword, [](std::string& r) { var = ExtractTF(r); }, Known::DebugOnly},
    ZORVA_DEBUG_SWITCHES(UI4QM_DEBUG_OPTION)
#undef UI4QM_DEBUG_OPTION
};

// True when the line named an option (and it was applied or, in this
// program, accepted and ignored).
bool ApplyOption(const std::string& keyword, std::string& rest) {
  // Searches the table in order and stops at the first entry with the keyword, so a second entry
  // of the same name would have no effect. The comparison is exact; ReadConfigLine has already
  // upper-cased the keyword.
  for (const OptionDef& opt : kOptions) {
    if (keyword != opt.keyword) continue;
    // Answers false as if the keyword did not exist, so ReadConfigLine reports it as unknown
    // outside a debug build.
    if (opt.known == Known::DebugOnly && !Build_Debug) return false;
    // Answers true without running the handler, which keeps a text program from complaining about
    // settings meant for the graphical one.
    if (opt.known == Known::GraphicalOnly && Program_Kind != ProgramKind::Graphical) return true;
    opt.apply(rest);
    return true;
  }
  return false;
}

// "Cmd k" binds the byte k; "Cmd #n" binds the code n modulo 256 unless
// that is 0. Anything else leaves the binding alone.
void BindKey(KeyMapDesc& entry, const std::string& key) {
  // This test comes before the one for '#', so a lone "#" binds the '#' key itself. The byte is
  // taken as written: 'a' and 'A' are different keys.
  if (key.size() == 1) {
    entry.KCode = static_cast<unsigned char>(key[0]);
    return;
  }
  // Also catches a line with a command but no key, where the word is empty.
  if (key.size() < 2 || key[0] != '#') return;
  unsigned code = 0;
  for (std::size_t i = 1; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    // The binding is written after the loop, so a stray character anywhere in the number leaves
    // the old key in place.
    if (c < '0' || c > '9') return;
    // Reducing at every digit gives the same remainder as reducing once at the end and keeps a
    // long number from overflowing. "#321" goes 3, 32, 321 % 256 = 65, which is 'A'; "#256" ends
    // at 0 and changes nothing.
    code = (code * 10 + (c - '0')) % 256;
  }
  if (code != 0) entry.KCode = static_cast<unsigned char>(code);
}

// Handles one line: the first word is the keyword, and the rest is left for whoever recognizes it.
// The line is copied because ExtractWord shortens its argument. A blank line ends here without a
// message.
void ReadConfigLine(const std::string& line) {
  std::string rest = line;
  std::string keyword = UpCase(ExtractWord(rest));
  if (keyword.empty()) return;

  // Runs before the search of KeyMap, so "Dir-Up w" is treated as "DIR-NORTHWEST" from here on and
  // binds 'w' to that command.
  for (int i = 1; i <= KEYMAPALIASMAX; ++i) {
    if (keyword == UpCase(KeyMapAlias[i].CmdAlias)) {
      keyword = UpCase(KeyMapAlias[i].CmdName);
      break;
    }
  }

  // Remembers that the keyword was a key command, so that it is not reported as unknown below. It
  // is set even when BindKey refuses the key, since the command itself was recognized.
  bool binding = false;
  for (int i = 1; i <= NUMMAPPEDKEYS; ++i) {
    if (keyword != UpCase(KeyMap[i].CmdName)) continue;
    binding = true;
    // Cuts the key from the line as it binds. Command names are unique, so going on through the
    // table finds no second match that would take a further word.
    BindKey(KeyMap[i], ExtractWord(rest));
  }

  if (ApplyOption(keyword, rest)) return;
  // A lone "%" as first word marks a comment line. It needs a blank after it: "%note" is read as
  // one word and reported as an unknown option.
  if (keyword != "%" && !binding) FileProblemMessage(CONFIG_FILE, "Unknown option : " + keyword);
}

}  // namespace

// Needs the language defaults in place, as the lines read here override them and the burst names
// are matched against them. Values not mentioned in the file keep what they had.
void LoadConfig() {
  const std::string font_dir = SystemFontDirectory();
  // Fills the slot reserved in DefaultFontSearchDir; without a directory the slot keeps its
  // present value.
  if (!font_dir.empty()) FontSearchDir[4] = font_dir;

  // Lives until the function returns, so it covers the messages of all lines read below. It must
  // be created before the reading starts.
  FileProblemCap cap(CONFIG_FILE);
  // The line is cut to a short string before it is parsed, so what stands beyond 255 bytes is
  // ignored. The lambda has no captures, as the callback is a plain function pointer, and the null
  // data argument goes with that.
  ReadSettingsFile(CONFIG_FILE, "the default settings are used",
                   [](const std::string& line, void*) { ReadConfigLine(CutShortString(line)); }, nullptr);
}

// Opens a text file and hands its lines to line_proc in order, with `data` passed through
// unchanged for the callback's own use. It returns after the last line, so `data` need not outlive
// the call. The text in defaults_used completes the warning when the file can not be opened.
void ReadSettingsFile(const std::string& name, const std::string& defaults_used,
                      void (*line_proc)(const std::string& line, void* data), void* data) {
  plat::OpenError why = plat::OpenError::None;
  std::FILE* fp = plat::OpenFile(name, "r", &why);
  if (!fp) {
    // A missing file is a normal case and stays silent; the caller's present values simply remain.
    // Other reasons are reported, because the player has a file that is not taking effect.
    if (why != plat::OpenError::Missing)
      ErrorMessage_Fork("WARNING: \"" + name + "\" " + plat::DescribeOpenError(why) + "; " + defaults_used + ".");
    return;
  }
  FileTextIn in(fp);
  std::string line;
  while (in.ReadLine(line)) line_proc(line, data);
  // The loop ends both at the end of the file and on a read error, so the difference has to be
  // asked for afterwards. Lines delivered before the error stay applied, and the message names how
  // far the reading came.
  if (in.Failed())
    ErrorMessage_Fork("WARNING: \"" + name + "\" can not be read after line " + std::to_string(in.LineNumber()) +
                      ".");
  std::fclose(fp);
}

namespace {
// A missing help file leaves the key help empty; one line says why.
SAttPtr LoadHelpList(const char* name) {
  // Tested first so that a missing file gets its own warning and a null list. Otherwise the loaded
  // list goes to the caller, which InitUI4QM keeps until DoneUI4QM.
  if (!plat::FileExists(name)) {
    ErrorMessage_Fork(std::string("WARNING: \"") + name + "\" is not found.");
    return nullptr;
  }
  return LoadStringList(name);
}
}  // namespace

// Start-up of the unit; the order of the steps matters. Rebuilding the key map must come before
// LoadConfig, or it would wipe out the player's bindings. Apart from the key map, the options are
// not reset here, so a second start without ResetUI4QMDefaults would begin from the values of the
// first.
void InitUI4QM() {
  UnitStartLine("ui4qm.pp");
  // The key defaults depend on the program, which is known only now.
  KeyMap = DefaultKeyMap();
  I18N_Help_Keymap_Name = LoadHelpList(I18N_HELP_KEYMAP_NAME_FILE);
  I18N_Help_Keymap_Desc = LoadHelpList(I18N_HELP_KEYMAP_DESC_FILE);
  // The message texts must be available by now, because the names and defaults are fetched through
  // them. The configuration file comes last and so has the final word.
  Load_I18N_Default();
  LoadConfig();
}

// Releases the two help lists, the things InitUI4QM loaded that need freeing. The options, key map
// and font tables keep their values.
void DoneUI4QM() {
  UnitDoneLine("ui4qm.pp");
  DisposeSAtt(I18N_Help_Keymap_Desc);
  DisposeSAtt(I18N_Help_Keymap_Name);
}
