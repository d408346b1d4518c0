#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/program.h"
#include "core/base/ui4qm.h"

TEST(KeyMapTable, DefaultsOfSelectedCommands) {
  // The graphical program's defaults (the text programs move with digits).
  Program_Kind = ProgramKind::Graphical;
  ResetUI4QMDefaults();
  Program_Kind = ProgramKind::Console;
  struct Case {
    int index;
    const char* name;
    unsigned char key;
  };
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
    EXPECT_TRUE(names.insert(KeyMap[i].CmdName).second) << KeyMap[i].CmdName;
  }
  EXPECT_EQ(KeyMap[KMC_ADDRESSBOOK_NEXT - 1].CmdName, "AddressBook");
  EXPECT_EQ(KeyMap[KMC_PATCH_QM_NEXT - 1].CmdName, "Menu-ScrollDown");
  EXPECT_EQ(KMC_DEBUG_NEXT, NUMMAPPEDKEYS + 1);
  EXPECT_THROW(KeyMap[0], std::out_of_range);
  EXPECT_THROW(KeyMap[NUMMAPPEDKEYS + 1], std::out_of_range);
}

TEST(KeyMapTable, AliasesNameRealCommands) {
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
  EXPECT_EQ(ColorTable[1].DataPtr, &Avocado);
  EXPECT_STREQ(ColorTable[COLORTABLE_NUM].Name, "StatusKO");
  EXPECT_EQ(StatusKO.R, 75);
  EXPECT_EQ(NeutralBrown.G, 201);
  EXPECT_STREQ(SDLColorTable[2].Name, "TeamColor_Character_Enemies");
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
