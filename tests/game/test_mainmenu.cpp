// The main menu: its items by the configuration, the version lines, the
// console emptied at every return, and where each entry leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/ui4qm.h"
#include "core/base/version.h"
#include "frontend/frontend.h"
#include "core/base/rnd.h"
#include "game/campaign/arenaplay.h"
#include "game/mainmenu.h"
#include "world/ai/aiplayer.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"

namespace {

// Drives the main menu with scripted answers and checks where each entry leads. A test queues
// answers on player, runs MainMenu inside Play, then reads what was left behind: the transcript of
// prompts, the screen or the console. The item list is tested without input, by building the menu
// and walking its items. The switches that decide the items are globals, so a test takes a
// SavedState on a switch before it assigns it.
class MainMenuTest : public gamefixture::GameTest {};

// Walks the linked items from FirstItem, so the result keeps menu order. The texts are copied and
// stay valid after DisposeRPGMenu. A menu without items gives an empty vector.
std::vector<std::string> Items(RPGMenu* m) {
  std::vector<std::string> out;
  for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next) out.push_back(it->Msg);
  return out;
}

TEST_F(MainMenuTest, ItemsFollowTheSwitches) {
  testsupport::SavedState<bool> zorva(Enable_ZorvaMode);
  testsupport::SavedState<bool> edit(Enable_EditMap);
  testsupport::SavedState<bool> keys(Cheat_MainMenu_AddMenuKey);
  // With letter keys on, the texts would carry prefixes such as "a) " and miss the plain lists
  // below.
  Cheat_MainMenu_AddMenuKey = false;
  const std::string msg = "(MSG: " + Version_Txt + ")";
  struct Case {
    bool zorva, edit;
    std::vector<std::string> items;
  } cases[] = {
      {false, false,
       {"Start RPG Campaign", "Load RPG Campaign", "Create Character", "View Design Files", "(1.100)",
        "(BIN: I18N 2016031801)", msg, "Quit Game"}},
      {true, true,
       {"Start RPG Campaign", "Load RPG Campaign", "New Zorva Unit", "Load Zorva Unit", "Create Character",
        "Edit Map", "View Design Files", "(1.100)", "(BIN: I18N 2016031801)", msg, "Quit Game"}},
  };
  for (const Case& c : cases) {
    // Both switches must be set before CreateMainMenu, which picks the items. Turning both on adds
    // two Zorva entries and "Edit Map", so 8 items become 11.
    Enable_ZorvaMode = c.zorva;
    Enable_EditMap = c.edit;
    RPGMenu* m = CreateMainMenu();
    EXPECT_EQ(Items(m), c.items);
    DisposeRPGMenu(m);
  }
  Cheat_MainMenu_AddMenuKey = true;
  RPGMenu* m = CreateMainMenu();
  EXPECT_EQ(Items(m).front(), "a) Start RPG Campaign") << "letter keys";
  DisposeRPGMenu(m);
}

TEST_F(MainMenuTest, VersionLinesChangeNothingAndTheConsoleIsEmptyAtEveryReturn) {
  testsupport::SavedState<bool> zorva(Enable_ZorvaMode);
  Enable_ZorvaMode = false;
  // Gives the console something to lose; otherwise the emptiness check could pass without any
  // clearing.
  DialogMsg("a line from before");
  // With no saves "Load RPG Campaign" says so and waits for a key.
  player.Choose("(1.100)").Choose("(BIN: I18N 2016031801)").Choose("Load RPG Campaign").More().Choose("Quit Game");
  ASSERT_TRUE(Play([] { MainMenu(); }));
  EXPECT_TRUE(Dialog().empty()) << "the last return to the menu emptied the console";
  EXPECT_NE(Screen().find("Quellmark Zorva 1.100 BIN: I18N 2016031801, MSG: "), std::string::npos) << Screen();
}

TEST_F(MainMenuTest, VersionLinesAndUnknownValuesDoNothing) {
  // Calls the dispatcher directly with no answers queued, so a value that opened a prompt would
  // find nothing scripted for it.
  for (int32_t v : {MM_VERSION, 0, 99}) ASSERT_TRUE(Play([&] { MainMenuDispatch(v); }));
}

TEST_F(MainMenuTest, ANewUnitOpensTheHeadquarters) {
  testsupport::SavedState<bool> zorva(Enable_ZorvaMode);
  Enable_ZorvaMode = true;
  player.Choose("New Zorva Unit").Type("Menu Test").Choose("Exit").Choose("Quit Game");
  ASSERT_TRUE(Play([] { MainMenu(); }));
  const std::vector<std::string>& t = player.Transcript();
  // Four answers mean four prompts. The size is asserted before indexing, and t[2] is the prompt
  // that "Exit" answered.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_NE(t[2].find("(first \"Examine Characters\")"), std::string::npos) << t[2];
}

TEST_F(MainMenuTest, CreateCharacterOpensTheCreatorAndComesBack) {
  // The cancel answers the creator's first question, so the third prompt is the menu again.
  player.Choose("Create Character").Cancel().Choose("Quit Game");
  ASSERT_TRUE(Play([] { MainMenu(); }));
  const std::vector<std::string>& t = player.Transcript();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NE(t[1].find("(first \"Easy mode\")"), std::string::npos) << "the creator asked for its mode: " << t[1];
  EXPECT_NE(t[2].find("(first \"Start RPG Campaign\")"), std::string::npos) << "and the menu came back";
}

TEST_F(MainMenuTest, EscapeLeaves) {
  // No "Quit Game" is queued: the cancel alone must end MainMenu.
  player.Cancel();
  ASSERT_TRUE(Play([] { MainMenu(); }));
}

}  // namespace
