/*
 * Checks the interface unit's tables and options: first the values that ResetUI4QMDefaults leaves,
 * then what a configuration file changes when the units start, then what the message and settings
 * files supply. The settings are globals shared by the tests, so ConfigGuard restores the build
 * flag, the program kind and the defaults, while UnitsWith starts and stops the units in a
 * temporary directory. A test that uses both declares the guard first, so that it is destroyed
 * last, after the units are done.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/ui4qm.h"
#include "tests/base/log_capture.h"
#include "tests/support/testsupport.h"

TEST(KeyMapTable, DefaultsOfSelectedCommands) {
  // The graphical program's defaults (the text programs move with digits).
  Program_Kind = ProgramKind::Graphical;
  // The reset reads the program kind, so the kind has to be set before this call. Setting it back
  // to Console afterwards does not touch the table that is already filled.
  ResetUI4QMDefaults();
  Program_Kind = ProgramKind::Console;
  struct Case {
    int index;
    const char* name;
    unsigned char key;
  };
  // KMC_SOUTHWEST and KMC_LEFT expect the same name and key. Since names are unique across the
  // table, the two constants must be the same index.
  const Case cases[] = {
      {KMC_NORMSPEED, "NormSpeed", '='},       {KMC_SOUTHWEST, "Dir-SouthWest", RPK_LEFT},
      {KMC_LEFT, "Dir-SouthWest", RPK_LEFT},   {KMC_NORTHEAST, "Dir-NorthEast", RPK_RIGHT},
      {KMC_ATTACK, "Attack", 'a'},             {KMC_RUNTOGGLE, "RunToggle", 'r'},
      {KMC_ADDRESSBOOK, "AddressBook", 'b'},   {KMC_TOGGLEDRAWWALL, "ToggleDrawWall", '0'},
      {KMC_MENUUP, "Menu-Up", RPK_UP},         {KMC_SCROLLDOWN, "Menu-ScrollDown", RPK_DOWNLEFT},
      {KMC_EDITMENUORDER, "EditMenuOrder", '\\'}, {KMC_CANSEEALL, "CanSeeAll", '~'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyMap[c.index].CmdName, c.name);
    EXPECT_EQ(KeyMap[c.index].KCode, c.key);
  }
  EXPECT_EQ(KeyMap[KMC_NORMSPEED].CmdDesc, "Travel foreword at normal speed.");
  EXPECT_EQ(KeyMap[KMC_FORCEPLOT].CmdDesc, "");
}

TEST(KeyMapTable, CommandNamesAreUniqueAndGroupsLineUp) {
  std::set<std::string> names;
  for (int i = 1; i <= NUMMAPPEDKEYS; ++i) {
    EXPECT_FALSE(KeyMap[i].CmdName.empty()) << i;
    // insert gives false in second when the name is already in the set, so a duplicate fails here
    // and is printed.
    EXPECT_TRUE(names.insert(KeyMap[i].CmdName).second) << KeyMap[i].CmdName;
  }
  // A _NEXT constant stands one past the last command of its group, so the entry before it must be
  // the group's last command. A command added without moving these constants shows up here, and
  // the debug group has to end exactly at the end of the table.
  EXPECT_EQ(KeyMap[KMC_ADDRESSBOOK_NEXT - 1].CmdName, "AddressBook");
  EXPECT_EQ(KeyMap[KMC_PATCH_QM_NEXT - 1].CmdName, "Menu-ScrollDown");
  EXPECT_EQ(KMC_DEBUG_NEXT, NUMMAPPEDKEYS + 1);
  // A stray command number reads an empty entry rather than throwing.
  EXPECT_TRUE(KeyMap[0].CmdName.empty());
  EXPECT_EQ(KeyMap[NUMMAPPEDKEYS + 1].KCode, 0);
}

TEST(KeyMapTable, AliasesNameRealCommands) {
  // The slot at KEYMAPALIASMAX is an empty end mark, so the loop stops before it and the check
  // after the loop pins it.
  for (int i = 1; i < KEYMAPALIASMAX; ++i) {
    bool found = false;
    for (int k = 1; k <= NUMMAPPEDKEYS; ++k) found = found || KeyMap[k].CmdName == KeyMapAlias[i].CmdName;
    EXPECT_TRUE(found) << KeyMapAlias[i].CmdAlias;
  }
  EXPECT_EQ(KeyMapAlias[KEYMAPALIASMAX].CmdAlias, "");
}

TEST(InterfaceDefaults, ColoursAndFontTables) {
  ResetUI4QMDefaults();
  EXPECT_STREQ(ColorTable[1].Name, "Avocado");
  // The entry points at the global itself, so a colour set through the table is the colour the
  // variable holds.
  EXPECT_EQ(ColorTable[1].DataPtr, &Avocado);
  EXPECT_STREQ(ColorTable[COLORTABLE_NUM].Name, "StatusKO");
  EXPECT_EQ(StatusKO.R, 75);
  EXPECT_EQ(NeutralBrown.G, 201);
  EXPECT_STREQ(SDLColorTable[2].Name, "TeamColor_Character_Enemies");
  // This setting is kept as text and compared exactly, so the two blanks after 120 count.
  EXPECT_EQ(*SDLColorTable[2].DataPtr, "180 10 120  255 212 195 170 205 75");
  EXPECT_EQ(SDLColorTable[9].DataPtr, &SDL_Colors_RobotCreate);
  EXPECT_EQ(FontSearchDir[2], "Image");
  EXPECT_EQ(FontSearchDir[6], "C:\\WINNT\\Fonts");
  EXPECT_EQ(FontSearchName_Big[2].FontSize, 14);
  EXPECT_EQ(FontSearchName_Small[6].FontFile, "VeraMoBd.ttf");
  EXPECT_EQ(FontSearchName_Small[6].FontSize, 11);
  EXPECT_EQ(BVTypeName[4], "Max");
  EXPECT_EQ(ControlTypeName[1], "Roguelike");
  EXPECT_EQ(ProhibitationHead, "! ) , . > ? ] }");
  EXPECT_TRUE(Cheat_FindNextWeapon);
  EXPECT_TRUE(Cheat_DoNotRunWhenMouseClicked);
  EXPECT_FALSE(Cheat_Display);
  EXPECT_TRUE(Debug_MemoryLeak);
  EXPECT_FALSE(Debug_CanSeeAll);
}

namespace {

// Saves the build flag and the program kind when it is built. The destructor puts both back before
// it resets the defaults, because the reset depends on the program kind; in the other order the
// next test would start with another program's tables.
struct ConfigGuard {
  bool debug = Build_Debug;
  ProgramKind kind = Program_Kind;
  ~ConfigGuard() {
    Build_Debug = debug;
    Program_Kind = kind;
    ResetUI4QMDefaults();
  }
};

// A working directory with the given zorva.cfg (empty: none) and, when
// asked, the shipped message and settings files; then the units start as
// the programs start them.
class UnitsWith {
public:
  UnitsWith(const std::string& cfg, bool shipped_messages) {
    // Start from the defaults, so that nothing an earlier zorva.cfg set is left in the globals.
    ResetUI4QMDefaults();
    std::filesystem::create_directory(tmp_.File("GameData"));
    if (shipped_messages) {
      for (const char* f : {"I18N_messages.txt", "I18N_settings.txt", "I18N_name.txt",
                            "i18n_keymap_name.txt", "i18n_keymap_desc.txt"}) {
        std::filesystem::copy_file(testsupport::DataPath(std::string("GameData/") + f),
                                   tmp_.File(std::string("GameData/") + f));
      }
    }
    if (!cfg.empty()) testsupport::WriteFile(tmp_.File("zorva.cfg"), cfg);
    // The files must be in place before the units start, since they are looked up from the working
    // directory. InitI18nMsg comes before InitUI4QM because the burst names and font defaults come
    // from the message and settings files, and the burst keywords in zorva.cfg are matched against
    // those names.
    tmp_.ChangeInto();
    InitI18nMsg();
    InitUI4QM();
  }
  ~UnitsWith() {
    // The units stop in the reverse order of their start. tmp_ is a member, so its destructor runs
    // only after this body, when both units are done.
    DoneUI4QM();
    DoneI18nMsg();
  }

private:
  testsupport::TempDir tmp_;
};

std::vector<std::string> UnknownOptionLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const std::string& l : log.lines()) {
    // rfind with position 0 can only match at the start of the line, which makes this a prefix
    // test. Lines keep their log order and repeats are kept, so callers can compare the whole
    // vector.
    if (l.rfind("Unknown option : ", 0) == 0) out.push_back(l);
  }
  return out;
}

}  // namespace

TEST(ConfigFile, HandEditedFixtureInEveryProgram) {
  const std::string cfg = testsupport::ReadFile(testsupport::FixturePath("config/zorva.cfg"));
  // UnitsWith writes no file for an empty text, so without this stop an empty fixture would be
  // tested as if there were no configuration at all.
  ASSERT_FALSE(cfg.empty());
  struct Case {
    ProgramKind kind;
    bool debug;
  };
  const Case cases[] = {{ProgramKind::Graphical, true},
                        {ProgramKind::Graphical, false},
                        {ProgramKind::TextWindow, true},
                        {ProgramKind::Console, false}};
  for (const Case& c : cases) {
    // Packs both settings into one number for the failure message: a kind of value 1 with debug on
    // prints 11, with debug off 10.
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.debug);
    ConfigGuard guard;
    // Both values are set after the guard has saved the old ones and before UnitsWith is built,
    // because its constructor is where the configuration is read. The log capture also has to
    // exist by then to catch the unknown options.
    Program_Kind = c.kind;
    Build_Debug = c.debug;
    LogCapture log;
    UnitsWith units(cfg, true);
    const bool gfx = c.kind == ProgramKind::Graphical;

    // Keywords in any case, clamps at both ends, the last of two lines wins.
    EXPECT_TRUE(DoFullScreen);
    EXPECT_EQ(Alpha_Level, 255);
    EXPECT_EQ(Max_Plots_Per_Adventure, 0);
    EXPECT_EQ(ScreenColumns, 80);
    EXPECT_EQ(ScreenRows, 24);
    EXPECT_EQ(DrawWallMode, 4);
    EXPECT_EQ(FontSize_Big, 1);
    EXPECT_EQ(FontSearchName_Big[1].FontFile, "MyFont.ttc");
    EXPECT_EQ(FontSearchName_Big[1].FontFace, 0);
    EXPECT_EQ(FontSearchName_Big[1].FontSize, 15);
    EXPECT_EQ(FrameDelay, 0);  // a number too big for 32 bits reads 0
    // Negative padding is kept as it is, unlike the values above that are held at their lower
    // limit.
    EXPECT_EQ(Pad_Left, -7);
    // Switches: alone true, "no" and "maybe" false.
    EXPECT_TRUE(SkipAnim);
    EXPECT_FALSE(FrameSkip);
    EXPECT_FALSE(SDL_Mini);
    // Control letters and burst names.
    EXPECT_EQ(ControlMethod, RLBASEDINPUT);
    EXPECT_EQ(CharacterMethod, RLBASEDINPUT);
    EXPECT_EQ(DefMissileBV, BV_MAX);
    EXPECT_EQ(DefBeamGunBV, BV_MAX);
    EXPECT_EQ(ProhibitationHead, " ! ? .");
    // Key bindings in both forms, through an alias, and the ones that change nothing.
    EXPECT_EQ(KeyMap[KMC_SOUTHWEST].KCode, RPK_UPRIGHT);
    EXPECT_EQ(KeyMap[KMC_ATTACK].KCode, 'x');
    EXPECT_EQ(KeyMap[KMC_TALK].KCode, RPK_LEFT);
    EXPECT_EQ(KeyMap[KMC_EXAMINEMAP].KCode, 'l');
    EXPECT_EQ(KeyMap[KMC_HELP].KCode, 'h');
    EXPECT_EQ(KeyMap[KMC_INVENTORY].KCode, 'i');
    EXPECT_EQ(KeyMap[KMC_EQUIPMENT].KCode, 'e');
    EXPECT_EQ(KeyMap[KMC_GET].KCode, ',');
    // Cheats; CHEAT_DISPLAY also sets the display switch.
    EXPECT_TRUE(Cheat_Display);
    EXPECT_TRUE(Cheat_Display_SW);
    EXPECT_FALSE(Cheat_FindNextWeapon);
    EXPECT_TRUE(I18N_UseOriginalName);
    // Graphical-only keywords: read by the graphical program, accepted and
    // ignored by the text programs, which read CUI_SCREENSIZE instead.
    EXPECT_EQ(ScreenSize_Width, gfx ? 3 : 100);
    EXPECT_EQ(ScreenSize_Height, 3);
    EXPECT_EQ(ScreenPos_X, gfx ? -20 : -1);
    EXPECT_EQ(ScreenPos_Y, gfx ? 40 : -1);
    EXPECT_EQ(EnemyRed.R, gfx ? 1 : 230);
    EXPECT_EQ(EnemyRed.B, gfx ? 255 : 0);
    EXPECT_EQ(SDL_Colors_RobotCreate, gfx ? "1 2 3 4 5 6 7 8 9" : "80 80 85 170 155 230 6 42 120");
    // The DEBUG_ switches exist only in the debug configuration.
    EXPECT_EQ(Debug_CanSeeAll, c.debug);
    EXPECT_EQ(Debug_MemoryLeak, !c.debug);

    std::vector<std::string> want = {"Unknown option : %KEYBOARD", "Unknown option : NOSUCHOPTION"};
    // Without debug the two DEBUG_ keywords are unknown as well. The vectors are compared in
    // order, so these lines must come after the other two, as they do in the log.
    if (!c.debug) {
      want.push_back("Unknown option : DEBUG_CANSEEALL");
      want.push_back("Unknown option : DEBUG_MEMORYLEAK");
    }
    EXPECT_EQ(UnknownOptionLines(log), want);
  }
}

TEST(ConfigFile, ShippedFileSetsExactlyTheDefaults) {
  const std::string shipped = testsupport::ReadFile(testsupport::DataPath("zorva.cfg"));
  ASSERT_FALSE(shipped.empty());
  for (ProgramKind kind : {ProgramKind::Graphical, ProgramKind::TextWindow, ProgramKind::Console}) {
    for (bool debug : {true, false}) {
      ConfigGuard guard;
      Program_Kind = kind;
      Build_Debug = debug;
      std::string without, with;
      {
        // The run without zorva.cfg gives the reference. Its own scope shuts the units down before
        // the second run starts.
        UnitsWith units("", true);
        without = DescribeUI4QMState();
      }
      LogCapture log;
      {
        UnitsWith units(shipped, true);
        with = DescribeUI4QMState();
      }
      // The two runs are compared with each other, not with fixed values, so changing a default
      // calls for a change in the shipped file and not in this test. The capture began after the
      // reference run, so the log holds only what reading the shipped file reported.
      EXPECT_EQ(with, without);
      EXPECT_EQ(log.Messages(), std::vector<std::string>{});
    }
  }
}

TEST(ConfigFile, NoFileKeepsDefaultsAndStillFindsTheFontDirectory) {
  ConfigGuard guard;
  struct SavedVar {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<SavedVar> saved;
  for (const char* name : {"SystemRoot", "windir"}) {
    const char* v = std::getenv(name);
    // The value is copied before unsetenv, which may invalidate the pointer from getenv. The flag
    // tells an unset variable from one set to an empty text, so the loop at the end can restore
    // either.
    saved.push_back({name, v ? v : "", v != nullptr});
    ::unsetenv(name);
  }
  // Linux: the first system font directory there is.
  const std::string linux_dir = SystemFontDirectory();
  // An empty result is accepted on a machine without font directories; only where /usr/share/fonts
  // exists must something be found.
  EXPECT_TRUE(linux_dir.empty() || std::filesystem::is_directory(linux_dir)) << linux_dir;
  if (std::filesystem::is_directory("/usr/share/fonts")) {
    EXPECT_FALSE(linux_dir.empty());
  }

  ::setenv("windir", "C:\\WIN", 1);
  {
    LogCapture log;
    UnitsWith units("", true);
    // The directory is the value of windir with \Fonts added, so C:\WIN gives C:\WIN\Fonts.
    // SystemRoot is still unset here, which leaves windir as the source.
    EXPECT_EQ(FontSearchDir[4], "C:\\WIN\\Fonts");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{});
    EXPECT_TRUE(DoAutoSave);
    EXPECT_EQ(FrameInterval, 33);
  }
  // The environment belongs to the whole process, so it is put back for later tests. The checks
  // above are EXPECTs, which let the test run on to this loop even when they fail.
  for (const SavedVar& v : saved) {
    if (v.set) {
      ::setenv(v.name, v.value.c_str(), 1);
    } else {
      ::unsetenv(v.name);
    }
  }
}

TEST(LanguageDefaults, FromTheMessageAndSettingsFiles) {
  ConfigGuard guard;
  {
    // No message or settings file: the keys themselves, and the burst
    // keyword must name them.
    UnitsWith units("MISSILEBV max\nBALLISTICBV bvtypename1\n", false);
    EXPECT_EQ(BVTypeName[1], "BVTypeName1");
    EXPECT_EQ(BVTypeName[4], "BVTypeName4");
    EXPECT_EQ(ControlTypeName[0], "Menu");
    // Without messages the names are BVTypeName1 and so on, so "max" matches none and the missile
    // setting stays at BV_QUARTER. "bvtypename1" matches the first name in another case and gives
    // BV_OFF.
    EXPECT_EQ(DefMissileBV, BV_QUARTER);
    EXPECT_EQ(DefBallisticBV, BV_OFF);
    EXPECT_EQ(FontSearchName_Big[2].FontFile, "");
    EXPECT_EQ(FontSearchName_Big[2].FontFace, 0);
    EXPECT_EQ(FontSearchName_Big[2].FontSize, 14);
    EXPECT_EQ(MSWinGUI_FontName, "Terminal");
    EXPECT_EQ(I18N_Help_Keymap_Desc_String("Attack"), "");
  }
  {
    UnitsWith units("", true);
    EXPECT_EQ(BVTypeName[2], "1/4");
    EXPECT_EQ(ControlTypeName[1], "Roguelike");
    EXPECT_EQ(FontSearchName_Small[2].FontFile, "DejaVuSansMono-Bold.ttf");
    EXPECT_EQ(FontSearchName_Small[2].FontSize, 11);
    EXPECT_FALSE(I18N_Help_Keymap_Name_String("Attack").empty());
    EXPECT_FALSE(I18N_Help_Keymap_Desc_String("dir-left").empty());
    // A command without help reads as an empty text and not as an error, which is why the help
    // test below looks for empty texts.
    EXPECT_EQ(I18N_Help_Keymap_Desc_String("NoSuchCommand"), "");
  }
}

TEST(LanguageDefaults, NumbersThatAreNoIntegersKeepTheDefault) {
  ConfigGuard guard;
  testsupport::TempDir tmp;
  std::filesystem::create_directory(tmp.File("GameData"));
  testsupport::WriteFile(tmp.File("GameData/I18N_settings.txt"),
                         "h\nDefault_FontSizeBig <huge>\nDefault_FontFaceBig <99999>\n"
                         "MSWIN_Default_FontSizeOther <20>\n");
  tmp.ChangeInto();
  // UnitsWith cannot supply a settings file of its own making, so the steps are done by hand.
  // Load_I18N_Default comes last because it overwrites the defaults with the settings that
  // InitI18nMsg has loaded.
  ResetUI4QMDefaults();
  InitI18nMsg();
  Load_I18N_Default();
  EXPECT_EQ(FontSearchName_Big[2].FontSize, 14);
  EXPECT_EQ(FontSearchName_Big[2].FontFace, 0);
  // The valid <20> is taken, which proves that the file was read and that the two defaults above
  // were kept in spite of it.
  EXPECT_EQ(MSWinGUI_FontSize, 20);
  DoneI18nMsg();
}

TEST(KeyMapHelp, EveryCommandAndAliasHasShippedHelp) {
  ConfigGuard guard;
  UnitsWith units("", true);
  for (int i = 1; i <= NUMMAPPEDKEYS; ++i) {
    EXPECT_FALSE(I18N_Help_Keymap_Name_String(KeyMap[i].CmdName).empty()) << KeyMap[i].CmdName;
    EXPECT_FALSE(I18N_Help_Keymap_Desc_String(KeyMap[i].CmdName).empty()) << KeyMap[i].CmdName;
  }
  // Aliases must have a name text; their descriptions are not checked here.
  for (int i = 1; i < KEYMAPALIASMAX; ++i) {
    EXPECT_FALSE(I18N_Help_Keymap_Name_String(KeyMapAlias[i].CmdAlias).empty());
  }
}
