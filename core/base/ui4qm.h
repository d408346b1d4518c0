// The user-interface vocabulary that the game logic and both front-ends
// share: the rebindable key commands and their key codes, the named
// interface colours, the font search tables, and every player option with
// its compiled-in default. "zorva.cfg" overrides the defaults at start-up;
// the program never writes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/base/checkedindex.h"

struct SAtt;
using SAttPtr = SAtt*;

// ---------------------------------------------------------------------------
// Key codes. A key is one byte: printable keys are their own character; the
// front-ends deliver these codes for arrows, mouse and timer events.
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

// Control styles.
constexpr uint8_t MENUBASEDINPUT = 0;
constexpr uint8_t RLBASEDINPUT = 1;

// Burst settings.
constexpr uint8_t BV_OFF = 1;
constexpr uint8_t BV_QUARTER = 2;
constexpr uint8_t BV_HALF = 3;
constexpr uint8_t BV_MAX = 4;

// The key map: 47 base commands and the groups added later.
constexpr int NUMMAPPEDKEYS_ADDRESSBOOK = 1;
constexpr int NUMMAPPEDKEYS_QZTSDL = 1;
constexpr int NUMMAPPEDKEYS_QM = 17;
constexpr int NUMMAPPEDKEYS_CHEAT = 5;
constexpr int NUMMAPPEDKEYS_DEBUG = 1;
constexpr int NUMMAPPEDKEYS = 47 + NUMMAPPEDKEYS_ADDRESSBOOK + NUMMAPPEDKEYS_QZTSDL +
                              NUMMAPPEDKEYS_QM + NUMMAPPEDKEYS_CHEAT + NUMMAPPEDKEYS_DEBUG;
static_assert(NUMMAPPEDKEYS == 72);
constexpr int KEYMAPALIASMAX = 9;
constexpr int MAXFONTSEARCHDIRNUM = 6;
constexpr int MAXFONTSEARCHNAMENUM = 6;
constexpr int COLORTABLE_NUM = 26;
constexpr int SDLCOLORTABLE_NUM = 10;
constexpr int MAXSDLCOLORS_STR = 64;  // characters of a colour string

// Indexes of the key map. The compass commands are rotated for the
// isometric map: the screen arrows move along the map diagonals, so each
// has a second name after the arrow that moves that way by default.
constexpr int KMC_NORMSPEED = 1;
constexpr int KMC_FULLSPEED = 2;
constexpr int KMC_TURNLEFT = 3;
constexpr int KMC_TURNRIGHT = 4;
constexpr int KMC_STOP = 5;
constexpr int KMC_SOUTHWEST = 6;
constexpr int KMC_LEFT = 6;
constexpr int KMC_SOUTH = 7;
constexpr int KMC_DOWNLEFT = 7;
constexpr int KMC_SOUTHEAST = 8;
constexpr int KMC_DOWN = 8;
constexpr int KMC_WEST = 9;
constexpr int KMC_UPLEFT = 9;
constexpr int KMC_EAST = 10;
constexpr int KMC_DOWNRIGHT = 10;
constexpr int KMC_NORTHWEST = 11;
constexpr int KMC_UP = 11;
constexpr int KMC_NORTH = 12;
constexpr int KMC_UPRIGHT = 12;
constexpr int KMC_NORTHEAST = 13;
constexpr int KMC_RIGHT = 13;
constexpr int KMC_SHIFTGEARS = 14;
constexpr int KMC_EXAMINEMAP = 15;
constexpr int KMC_ATTACKMENU = 16;
constexpr int KMC_QUITGAME = 17;
constexpr int KMC_TALK = 18;
constexpr int KMC_HELP = 19;
constexpr int KMC_SWITCHWEAPON = 20;
constexpr int KMC_CALLEDSHOT = 21;
constexpr int KMC_RECENTER = 22;
constexpr int KMC_GET = 23;
constexpr int KMC_INVENTORY = 24;
constexpr int KMC_EQUIPMENT = 25;
constexpr int KMC_ENTER = 26;
constexpr int KMC_PARTBROWSER = 27;
constexpr int KMC_LEARNSKILLS = 28;
constexpr int KMC_ATTACK = 29;
constexpr int KMC_SELECTMECHA = 30;
constexpr int KMC_USEPROP = 31;
constexpr int KMC_VIEWMEMO = 32;
constexpr int KMC_SAVEGAME = 33;
constexpr int KMC_ENTER2 = 34;
constexpr int KMC_CHARINFO = 35;
constexpr int KMC_FIRSTAID = 36;
constexpr int KMC_APPLYSKILL = 37;
constexpr int KMC_EJECT = 38;
constexpr int KMC_REST = 39;
constexpr int KMC_HISTORY = 40;
constexpr int KMC_FIELDHQ = 41;
constexpr int KMC_SEARCH = 42;
constexpr int KMC_TELEPHONE = 43;
constexpr int KMC_SWITCHBV = 44;
constexpr int KMC_REVERSE = 45;
constexpr int KMC_SWITCHTARGET = 46;
constexpr int KMC_RUNTOGGLE = 47;
constexpr int KMC_ADDRESSBOOK = 48;
constexpr int KMC_TOGGLEDRAWWALL = 49;
constexpr int KMC_FORCEPLOT = 50;
constexpr int KMC_MECHAPARTBROWSER = 51;
constexpr int KMC_SHOWREP = 52;
constexpr int KMC_DIRECTSCRIPT = 53;
constexpr int KMC_BUTTONMIDDLE = 54;
constexpr int KMC_BUTTONWUP = 55;
constexpr int KMC_BUTTONWDOWN = 56;
constexpr int KMC_BUTTONWLEFT = 57;
constexpr int KMC_BUTTONWRIGHT = 58;
constexpr int KMC_MENUUP = 59;
constexpr int KMC_MENUDOWN = 60;
constexpr int KMC_MENULEFT = 61;
constexpr int KMC_MENURIGHT = 62;
constexpr int KMC_PAGEUP = 63;
constexpr int KMC_PAGEDOWN = 64;
constexpr int KMC_SCROLLUP = 65;
constexpr int KMC_SCROLLDOWN = 66;
constexpr int KMC_SELECTPORTRAIT = 67;
constexpr int KMC_RENAMEMECHA = 68;
constexpr int KMC_EDITMENUORDER = 69;
constexpr int KMC_TRANSFORMATION = 70;
constexpr int KMC_PURGEPARTS = 71;
constexpr int KMC_CANSEEALL = 72;

// First index after each group of commands.
constexpr int KMC_ADDRESSBOOK_NEXT = 49;
constexpr int KMC_TOGGLEDRAWWALL_NEXT = 50;
constexpr int KMC_PATCH_QM_NEXT = 67;
constexpr int KMC_PATCH_CHEAT_NEXT = 72;
constexpr int KMC_DEBUG_NEXT = 73;

struct KeyMapDesc {
  std::string CmdName;  // name in zorva.cfg and label of the key help texts
  std::string CmdDesc;  // English help text; empty for unlisted commands
  unsigned char KCode = 0;
};

struct KeyMapAliasDesc {
  std::string CmdAlias;
  std::string CmdName;
};

struct FontSearchNameDesc {
  std::string FontFile;
  int16_t FontFace = 0;  // face index inside a font collection file
  int16_t FontSize = 0;
};
using PFontSearchNameDesc = FontSearchNameDesc*;

// An RGB colour as the graphical front-end uses it.
struct TSDL_Color {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t Unused = 0;
};

struct T_ColorTable {
  const char* Name;
  TSDL_Color* DataPtr;
};

// A colour string for sprite recolouring: three RGB triples, nine numbers.
// The text holds at most MAXSDLCOLORS_STR bytes.
struct T_SDLColorTable {
  const char* Name;
  std::string* DataPtr;
};

extern IndexedTable<KeyMapDesc, 1, NUMMAPPEDKEYS> KeyMap;
extern IndexedTable<KeyMapAliasDesc, 1, KEYMAPALIASMAX> KeyMapAlias;

// Named interface colours. The text programs draw with palette indexes and
// do not use them; they exist in every program so the core is built once.
extern TSDL_Color Avocado, Bacardi, Jade, BrightJade, StdBlack, StdWhite, MenuItem, MenuSelect,
    TerrainGreen, PlayerBlue, AllyPurple, EnemyRed, NeutralGrey, DarkGrey, InfoGreen, InfoHiLight,
    TextboxGrey, NeutralBrown, BorderBlue, BrightYellow, StatusPerfect, StatusOK, StatusFair,
    StatusBad, StatusCritical, StatusKO;
extern IndexedTable<T_ColorTable, 1, COLORTABLE_NUM> ColorTable;

extern std::string SDL_Colors_TeamColor_Character_DefPlayerTeam;
extern std::string SDL_Colors_TeamColor_Character_Enemies;
extern std::string SDL_Colors_TeamColor_Character_Allies;
extern std::string SDL_Colors_TeamColor_Character_Others;
extern std::string SDL_Colors_TeamColor_Mecha_DefPlayerTeam;
extern std::string SDL_Colors_TeamColor_Mecha_Enemies;
extern std::string SDL_Colors_TeamColor_Mecha_Allies;
extern std::string SDL_Colors_TeamColor_Mecha_Others;
extern std::string SDL_Colors_RobotCreate;
extern std::string SDL_Colors_CharacterCreate;
extern IndexedTable<T_SDLColorTable, 1, SDLCOLORTABLE_NUM> SDLColorTable;

// Where the graphical front-end looks for its TrueType fonts. Entry 4 is
// the system's font directory.
extern IndexedTable<std::string, 1, MAXFONTSEARCHDIRNUM> FontSearchDir;
extern IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM> FontSearchName_Big;
extern IndexedTable<FontSearchNameDesc, 1, MAXFONTSEARCHNAMENUM> FontSearchName_Small;

extern IndexedTable<std::string, 0, 1> ControlTypeName;  // "Menu", "Roguelike"
extern IndexedTable<std::string, 1, 4> BVTypeName;       // "Off", "1/4", "1/2", "Max"

// Localised key help: command (or alias) name -> display name / description.
extern SAttPtr I18N_Help_Keymap_Name;
extern SAttPtr I18N_Help_Keymap_Desc;

// ---------------------------------------------------------------------------
// Options (zorva.cfg keyword in the comment where it differs from the name).
extern int16_t FrameDelay;             // ANIMSPEED
extern uint8_t ControlMethod;          // MECHACONTROL
extern uint8_t CharacterMethod;        // CHARACONTROL
extern uint8_t WorldMapMethod;         // WORLDCONTROL
extern uint8_t DefMissileBV;           // MISSILEBV
extern uint8_t DefBallisticBV;         // BALLISTICBV
extern uint8_t DefBeamGunBV;           // BEAMGUNBV
extern bool Direct_Skill_Learning;     // DIRECTSKILLOK
extern bool DoAutoSave;                // NOAUTOSAVE
extern bool Always_Save_Character;
extern bool No_Combat_Taunts;
extern bool Use_Alpha_Blending;        // NOALPHA
extern uint8_t Alpha_Level;
extern uint8_t Max_Plots_Per_Adventure;  // NUMPLOTS
extern bool Load_Plots_At_Start;
extern bool Display_Mini_Map;          // MINIMAPON
extern uint8_t ScreenRows;             // SCREENHEIGHT
extern uint8_t ScreenColumns;          // SCREENWIDTH
extern bool DoFullScreen;              // WINDOW, FULLSCREEN
extern bool Mouse_Active;              // NOMOUSE
extern bool Names_Above_Heads;         // NAMESON
extern bool Pillage_On;                // NOPILLAGE
extern bool UseTacticsMode;
extern bool UseAdvancedColoring;       // ADVANCEDCOLORS
extern bool I18N_UseNameOrg;
extern int16_t FontSize_Big;
extern int16_t FontSize_Small;
extern std::string MSWinGUI_FontName;  // FONTNAMEOTHER (the text-entry window's font)
extern int16_t MSWinGUI_FontWeight;    // FONTWEIGHTOTHER
extern int16_t MSWinGUI_FontSize;      // FONTSIZEOTHER
extern std::string ProhibitationTrail;  // bytes a line may not end with
extern std::string ProhibitationHead;   // bytes a line may not begin with
extern int16_t Pad_Left;
extern int16_t Pad_Top;
extern bool SkipAnim;
extern int16_t DrawWallMode;  // 0..4
extern bool SDL_NoTimeEvent;
extern bool FrameSkip;
extern int16_t FrameInterval;
extern int16_t SleepGranularity;
extern int16_t KeySamplingInterval;
extern bool SDL_Mini;
extern int16_t ScreenPos_X;
extern int16_t ScreenPos_Y;
extern int16_t ScreenSize_Width;   // SDL_SCREENSIZE, or CUI_SCREENSIZE in the text programs
extern int16_t ScreenSize_Height;
extern bool SDL_AAFont;
extern bool SDL_AAFont_Shaded;
extern bool Enable_ZorvaMode;
extern bool Enable_EditMap;
extern bool Enable_PointAnimation;
extern bool KeyBind_RogueMove;
extern bool SelectMenu_Scroll_By_Edge;
extern bool Show_MenuScrollBar;
extern bool SDL_Show_MenuScrollBar;
extern int16_t SDL_ScrollBar_Size;
extern bool Show_MenuPage;
extern bool SelectMenu_UpDown_By_MouseWheel_UD;
extern bool SelectMenu_UpDown_By_MouseWheel_UD_Reverse;
extern bool SelectMenu_UpDown_By_MouseWheel_LR;
extern bool SelectMenu_UpDown_By_MouseWheel_LR_Reverse;
extern bool SelectMenu_Scroll_By_MouseWheel_UD;
extern bool SelectMenu_Scroll_By_MouseWheel_UD_Reverse;
extern bool SelectMenu_Scroll_By_MouseWheel_LR;
extern bool SelectMenu_Scroll_By_MouseWheel_LR_Reverse;
extern bool SelectMenu_ScrollPage_By_MouseWheel_UD;
extern bool SelectMenu_ScrollPage_By_MouseWheel_UD_Reverse;
extern bool SelectMenu_ScrollPage_By_MouseWheel_LR;
extern bool SelectMenu_ScrollPage_By_MouseWheel_LR_Reverse;
extern bool Backport_Caliber;
extern bool Backport_Caliber_QM1Compatible;

// No keyword: used by the combat loops and the player's turn.
extern int16_t TacticsRoundLength;
extern bool PC_Should_Run;

// The run-time display switch toggled by a key; CHEAT_DISPLAY sets it too.
extern bool Cheat_Display_SW;

// The CHEAT_ switches: keyword, variable, default.
#define ZORVA_CHEAT_SWITCHES(X) \
  X(CHEAT_DISPLAYVRENNINFO, Cheat_DisplayVrennInfo, false) \
  X(CHEAT_DISPLAY, Cheat_Display, false) \
  X(CHEAT_DISPLAY_DESIG, Cheat_Display_Desig, false) \
  X(CHEAT_DISPLAY_OVERLOAD, Cheat_Display_Overload, false) \
  X(CHEAT_DISPLAY_DAMAGEPERCENT, Cheat_Display_DamagePercent, false) \
  X(CHEAT_DISPLAY_SPEEDOMETER, Cheat_Display_Speedometer, false) \
  X(CHEAT_DISPLAY_PV, Cheat_Display_PV, false) \
  X(CHEAT_PRINT_TIMESTRING, Cheat_Print_TimeString, false) \
  X(CHEAT_PRINT_ATTEMPTDEFENSES, Cheat_Print_AttemptDefenses, false) \
  X(CHEAT_PRINT_AMMOEXPLOSION, Cheat_Print_AmmoExplosion, false) \
  X(CHEAT_PRINT_DOPILLAGE, Cheat_Print_DoPillage, false) \
  X(CHEAT_AUTOSAVE_TRACE, Cheat_AutoSave_Trace, false) \
  X(CHEAT_AUTOSAVE_WITH_TIMESTAMP, Cheat_AutoSave_With_Timestamp, false) \
  X(CHEAT_MAINMENU_ADDMENUKEY, Cheat_MainMenu_AddMenuKey, false) \
  X(CHEAT_RESTORE_ADDMENUKEY, Cheat_Restore_AddMenuKey, false) \
  X(CHEAT_CHAT, Cheat_Chat, false) \
  X(CHEAT_CHAT_REVERSESORT, Cheat_Chat_ReverseSort, false) \
  X(CHEAT_CALLSHOT, Cheat_CallShot, false) \
  X(CHEAT_CALLSHOT_CANCEL, Cheat_CallShot_Cancel, false) \
  X(CHEAT_CALLSHOT_OMITLOOKINFO, Cheat_CallShot_OmitLookInfo, false) \
  X(CHEAT_RANGE_COLORED, Cheat_Range_Colored, false) \
  X(CHEAT_FINDNEXTWEAPON, Cheat_FindNextWeapon, true) \
  X(CHEAT_MENUORDER_EDIT, Cheat_MenuOrder_Edit, false) \
  X(CHEAT_MECHAPARTBROWSER_DELETE, Cheat_MechaPartBrowser_Delete, false) \
  X(CHEAT_RENAMEBACKUP, Cheat_RenameBackup, false) \
  X(CHEAT_NPC_EDIT, Cheat_NPC_Edit, false) \
  X(CHEAT_LOOKINFO, Cheat_LookInfo, false) \
  X(CHEAT_ENABLE_LIMIT_SELLINGPRICE, Cheat_Enable_Limit_SellingPrice, false) \
  X(CHEAT_BUYSTUFF_SHOWSUBITEM, Cheat_BuyStuff_ShowSubItem, false) \
  X(CHEAT_BUYSTUFF_MECHA_SHOWSUBITEM, Cheat_BuyStuff_Mecha_ShowSubItem, false) \
  X(CHEAT_BUYSTUFF_SORT, Cheat_BuyStuff_Sort, true) \
  X(CHEAT_SELLSTUFF_SHOWSUBITEM, Cheat_SellStuff_ShowSubItem, false) \
  X(CHEAT_SELLSTUFF_SORT, Cheat_SellStuff_Sort, false) \
  X(CHEAT_SELLSTUFF_KEEPPOSITION, Cheat_SellStuff_KeepPosition, false) \
  X(CHEAT_EQPMENU_ADDMENUKEY, Cheat_EqpMenu_AddMenuKey, false) \
  X(CHEAT_EQPMENU_KEEPPOSITION, Cheat_EqpMenu_KeepPosition, false) \
  X(CHEAT_EQPMENU_SHOWSUBITEM, Cheat_EqpMenu_ShowSubItem, false) \
  X(CHEAT_EQPMENU_SHOWMASSMETER, Cheat_EqpMenu_ShowMassMeter, false) \
  X(CHEAT_EQPMENU_SHOWFULLVRENNNAME, Cheat_EqpMenu_ShowFullVrennName, false) \
  X(CHEAT_INVMENU_KEEPPOSITION, Cheat_InvMenu_KeepPosition, false) \
  X(CHEAT_INVMENU_SHOWSUBITEM, Cheat_InvMenu_ShowSubItem, false) \
  X(CHEAT_INVMENU_NOSORT, Cheat_InvMenu_NoSort, false) \
  X(CHEAT_MECHADESCRIPTION_SHOWMASSMETER, Cheat_MechaDescription_ShowMassMeter, false) \
  X(CHEAT_MECHAPARTEDITOR_ADDMENUKEY, Cheat_MechaPartEditor_AddMenuKey, true) \
  X(CHEAT_MECHAPARTEDITOR_KEEPPOSITION, Cheat_MechaPartEditor_KeepPosition, true) \
  X(CHEAT_PCVIEW_ADDMENUKEY, Cheat_PCView_AddMenuKey, false) \
  X(CHEAT_PCVIEW_KEEPPOSITION, Cheat_PCView_KeepPosition, false) \
  X(CHEAT_PCVIEW_TRAINING_ADDMENUKEY, Cheat_PCView_Training_AddMenuKey, false) \
  X(CHEAT_PCVIEW_TRAINING_KEEPPOSITION, Cheat_PCView_Training_KeepPosition, false) \
  X(CHEAT_FIELDHQ_MECHA_NOSORT, Cheat_FieldHQ_Mecha_NoSort, false) \
  X(CHEAT_FIELDHQ_MECHA_ADDMENUKEY, Cheat_FieldHQ_Mecha_AddMenuKey, false) \
  X(CHEAT_FIELDHQ_MECHA_KEEPPOSITION, Cheat_FieldHQ_Mecha_KeepPosition, false) \
  X(CHEAT_FIELDHQ_ADDMENUKEY, Cheat_FieldHQ_AddMenuKey, false) \
  X(CHEAT_INSTALLMISC_SHOWPARENTITEM, Cheat_InstallMisc_ShowParentItem, false) \
  X(CHEAT_EQUIPITEM_SHOWPARENTITEM, Cheat_EquipItem_ShowParentItem, false) \
  X(CHEAT_INSTALLMISC_SHOWINVSTR, Cheat_InstallMisc_ShowInvStr, false) \
  X(CHEAT_EQUIPITEM_SHOWINVSTR, Cheat_EquipItem_ShowInvStr, false) \
  X(CHEAT_INSTALLAMMO_SHOWSUBITEM, Cheat_InstallAmmo_ShowSubItem, false) \
  X(CHEAT_EQUIPITEM_SHOWSUBITEM, Cheat_EquipItem_ShowSubItem, false) \
  X(CHEAT_INSTALL_SHOWSUBITEM, Cheat_Install_ShowSubItem, false) \
  X(CHEAT_INSTALLCYBERWARE_SHOWSUBITEM, Cheat_InstallCyberware_ShowSubItem, false) \
  X(CHEAT_EXTENDEDDESCRIPTION_SHOWHIGHOUTPUT, Cheat_ExtendedDescription_ShowHighOutput, false) \
  X(CHEAT_VRENNNAME_ADDSCALENUMBER, Cheat_VrennName_AddScaleNumber, false) \
  X(CHEAT_VRENNNAME_ADDCLASSNUMBER_VGMODULE, Cheat_VrennName_AddClassNumber_VGModule, false) \
  X(CHEAT_VRENNNAME_ADDCLASSNUMBER_VGMECHA, Cheat_VrennName_AddClassNumber_VGMecha, false) \
  X(CHEAT_VRENNNAME_ADDCLASSNUMBER_VGHOLDER, Cheat_VrennName_AddClassNumber_VGHolder, false) \
  X(CHEAT_VRENNNAME_ADDCLASSNUMBER_VGSUPPORT, Cheat_VrennName_AddClassNumber_VGSupport, false) \
  X(CHEAT_VRENNNAME_ADDCLASSNUMBER_VGCONSUMABLE, Cheat_VrennName_AddClassNumber_VGConsumable, false) \
  X(CHEAT_MECHACUSTOMIZE_LIMITLESS, Cheat_MechaCustomize_Limitless, false) \
  X(CHEAT_MECHACUSTOMIZE_FREESUPPORT, Cheat_MechaCustomize_FreeSupport, false) \
  X(CHEAT_MECHACUSTOMIZE_FREECOCKPIT, Cheat_MechaCustomize_FreeCockpit, false) \
  X(CHEAT_MECHACUSTOMIZE_FREEMASTERVRENN, Cheat_MechaCustomize_FreeMasterVrenn, false) \
  X(CHEAT_MECHACUSTOMIZE_FREEPARENT, Cheat_MechaCustomize_FreeParent, false) \
  X(CHEAT_MECHACUSTOMIZE_FREESCALE, Cheat_MechaCustomize_FreeScale, false) \
  X(CHEAT_MECHACUSTOMIZE_FREEMODIFIER, Cheat_MechaCustomize_FreeModifier, false) \
  X(CHEAT_MECHACUSTOMIZE_FREEBODYMODULE, Cheat_MechaCustomize_FreeBodyModule, false) \
  X(CHEAT_TRADE_NOTSAFEAREA, Cheat_Trade_NotSafeArea, false) \
  X(CHEAT_ROGUELIKE_DEATH, Cheat_Roguelike_Death, false) \
  X(CHEAT_ZORVAMODE_MAINMENU_ADDMENUKEY, Cheat_ZorvaMode_MainMenu_AddMenuKey, false) \
  X(CHEAT_ZORVAMODE_PILOTSMENU_ADDMENUKEY, Cheat_ZorvaMode_PilotsMenu_AddMenuKey, false) \
  X(CHEAT_ZORVAMODE_MECHAMENU_ADDMENUKEY, Cheat_ZorvaMode_MechaMenu_AddMenuKey, false) \
  X(CHEAT_ZORVAMODE_PILOTSHQ_ADDMENUKEY, Cheat_ZorvaMode_PilotsHQ_AddMenuKey, false) \
  X(CHEAT_ZORVAMODE_MECHAHQ_ADDMENUKEY, Cheat_ZorvaMode_MechaHQ_AddMenuKey, false) \
  X(CHEAT_ZORVAMODE_ALLRECOVERYINHQ, Cheat_ZorvaMode_AllRecoveryInHQ, false) \
  X(CHEAT_ZORVAMODE_INVENTORYINHQ, Cheat_ZorvaMode_InventoryInHQ, false) \
  X(CHEAT_ZORVAMODE_FIELDHQINHQ, Cheat_ZorvaMode_FieldHQInHQ, false) \
  X(CHEAT_THISITEMWASSELECTED_ADDMENUKEY, Cheat_ThisItemWasSelected_AddMenuKey, false) \
  X(CHEAT_ENABLECOCKPITBARRIER, Cheat_EnableCockpitBarrier, true) \
  X(CHEAT_ENABLECOCKPITBARRIER_HAND, Cheat_EnableCockpitBarrier_Hand, true) \
  X(CHEAT_DONOTRUNWHENMOUSECLICKED, Cheat_DoNotRunWhenMouseClicked, true) \
  X(CHEAT_DEBUGKEYS, Cheat_DebugKeys, false)

// The DEBUG_ switches, known to zorva.cfg only in the debug configuration.
// They live here, below the vrenn units that read them, so that the reader
// of the configuration file needs nothing above its own layer.
#define ZORVA_DEBUG_SWITCHES(X) \
  X(DEBUG_MEMORYLEAK, Debug_MemoryLeak, true) \
  X(DEBUG_TRACEMACRO, Debug_TraceMacro, true) \
  X(DEBUG_GRABBED_VRENN, Debug_Grabbed_Vrenn, true) \
  X(DEBUG_SCRIPT_DYNAMICENCOUNTER, Debug_Script_DynamicEncounter, true) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_NEWVRENN, Debug_DoNot_Nil_Grabbed_Vrenn_When_NewVrenn, false) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_DISPOSEVRENN, Debug_DoNot_Nil_Grabbed_Vrenn_When_DisposeVrenn, false) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_DELEGEVG, Debug_DoNot_Nil_Grabbed_Vrenn_When_DelegeVG, false) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_ENDSTORY, Debug_DoNot_Nil_Grabbed_Vrenn_When_EndStory, false) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_CLEANUPSTORYPLOTS, Debug_DoNot_Nil_Grabbed_Vrenn_When_CleanupStoryPlots, false) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_PURGE_VG_ABSOLUTELYNOTHING, Debug_DoNot_Nil_Grabbed_Vrenn_When_Purge_VG_AbsolutelyNothing, false) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_MARK_VG_DISPOSEVRENN, Debug_DoNot_Nil_Grabbed_Vrenn_When_Mark_VG_DisposeVrenn, false) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_PURGE_VG_DISPOSEVRENN, Debug_DoNot_Nil_Grabbed_Vrenn_When_Purge_VG_DisposeVrenn, false) \
  X(DEBUG_DONOT_NIL_GRABBED_VRENN_WHEN_CHANGE_SCENE, Debug_DoNot_Nil_Grabbed_Vrenn_When_Change_Scene, false) \
  X(DEBUG_DONOT_NIL_SCRIPT_DYNAMICENCOUNTER, Debug_DoNot_Nil_Script_DynamicEncounter, false) \
  X(DEBUG_FORCE_EXEC_MACROUPDATE_WHEN_RESTORE, Debug_Force_Exec_MacroUpdate_When_Restore, false) \
  X(DEBUG_FORCE_EXEC_MACROSTART_WHEN_RESTORE, Debug_Force_Exec_MacroStart_When_Restore, false) \
  X(DEBUG_STOP_MACRORESTORESTART_WHEN_RESTORE, Debug_Stop_MacroRestoreStart_When_Restore, false) \
  X(DEBUG_FORCE_RESTOCKRANDOMMONSTERS_WHEN_RESTORE, Debug_Force_RestockRandomMonsters_When_Restore, false) \
  X(DEBUG_MAXCID, Debug_MaxCID, true) \
  X(DEBUG_MAXNID, Debug_MaxNID, true) \
  X(DEBUG_CANSEEALL, Debug_CanSeeAll, false)

#define ZORVA_DECLARE_SWITCH(keyword, var, def) extern bool var;
ZORVA_CHEAT_SWITCHES(ZORVA_DECLARE_SWITCH)
ZORVA_DEBUG_SWITCHES(ZORVA_DECLARE_SWITCH)
#undef ZORVA_DECLARE_SWITCH

// ---------------------------------------------------------------------------
// Routines.

// Value of an entry of the key-name / key-description list; empty when the
// command has none.
std::string I18N_Help_Keymap_Name_String(const std::string& MsgLabel);
std::string I18N_Help_Keymap_Desc_String(const std::string& MsgLabel);

// Fills the language-dependent defaults from the message and settings files.
void Load_I18N_Default();

// Reads "zorva.cfg" from the working directory, when there is one.
void LoadConfig();

// Reads a settings file ("zorva.cfg", "win.cfg") line by line, each line
// given to the routine. No file means the defaults, silently; anything
// else in its place (a directory, a FIFO, a device, a file that cannot be
// opened or read) gets one "WARNING: " line ending in the text given, as
// the player would otherwise wonder why the settings do nothing.
void ReadSettingsFile(const std::string& name, const std::string& defaults_used,
                      void (*line_proc)(const std::string& line, void* data), void* data);

// Puts every option, table and key binding back to its compiled-in default
// (start-up state; tests use it between cases).
void ResetUI4QMDefaults();

// Every option, table entry and key binding in effect, one "NAME value"
// per line, in a fixed order: for the debug log and for comparing states.
std::string DescribeUI4QMState();

// The system's font directory on this machine: "SystemRoot" or "windir"
// followed by "\Fonts" when either is set, else the first Linux font
// directory that exists; empty when there is none.
std::string SystemFontDirectory();

// Start-up: key help texts, language defaults, then the configuration file.
void InitUI4QM();
void DoneUI4QM();
