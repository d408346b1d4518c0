// Starting a campaign (the character chosen or made, the adventure chosen
// or taken, the character file removed only once the campaign is saved)
// and the design browser, through the main menu's entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "frontend/frontend.h"
#include "game/campaign/startcampaign.h"
#include "game/chargen/randchar.h"
#include "game/mainmenu.h"
#include "tests/game/campaign/campaign_support.h"
#include "tests/support/stateguard.h"

namespace {

using campaign_test::CampaignTest;

// Two scenes: the first goes on to the second after five minutes, the
// second ends the campaign after five more.
constexpr const char* kAdventure =
    "Adventure\n"
    "Name <The Test Road>\n"
    "SUB\n"
    "\tScene 1 2\n"
    "\tName <Dustbowl>\n"
    "\t5MIN <EXIT 2>\n"
    "\tScene 2 2\n"
    "\tName <Far Camp>\n"
    "\t5MIN <EXIT 0>\n";

class StartCampaign : public CampaignTest {
protected:
  void SetUp() override {
    CampaignTest::SetUp();
    // Only the adventures a test writes.
    for (const auto& e : std::filesystem::directory_iterator(DataFile("Series")))
      if (e.path().filename().string().rfind("ADV_", 0) == 0) std::filesystem::remove(e.path());
  }
  void Adventure(const std::string& leaf) { testsupport::WriteFile(DataFile("Series/" + leaf), kAdventure); }
  // A character file of a pilot on foot.
  void CharacterFile(const std::string& name) {
    VrennPtr pc = SidePilot(name, NAV_CTPRIMARY);
    ASSERT_TRUE(SaveChar(pc));
    DisposeVrenn(pc);
  }
  bool Asked(const std::string& part) const {
    for (const std::string& t : player.Transcript())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(StartCampaign, WithoutCharacterFilesTheCreatorOpens) {
  Adventure("ADV_Road.txt");
  player.Cancel();  // at the creator's first question
  ASSERT_TRUE(Play([] { MainMenuDispatch(MM_STARTCAMPAIGN); }));
  EXPECT_TRUE(Asked(MsgString("RANDCHAR_SMOp0"))) << "the creator's first menu was shown";
  EXPECT_TRUE(SaveGameFiles().empty());
}

TEST_F(StartCampaign, TheOnlyAdventureIsTakenAndTheCharacterFileGoesOnceSaved) {
  Adventure("ADV_Road.txt");
  CharacterFile("Ilsa Varn");
  ASSERT_EQ(SaveGameFiles().count("CHAIlsa%20Varn.txt"), 1u);
  player.Choose("CHAIlsa Varn.txt");
  ASSERT_TRUE(Play([] { MainMenuDispatch(MM_STARTCAMPAIGN); }));
  EXPECT_EQ(player.Transcript().size(), 1u) << "one menu only: no adventure menu";
  EXPECT_TRUE(LogSaid("StartRPGCampaign: \"CHAIlsa Varn.txt\"."));
  auto files = SaveGameFiles();
  EXPECT_EQ(files.count("CHAIlsa%20Varn.txt"), 0u) << "the first autosave stands in its place";
  ASSERT_EQ(files.count("RPGIlsa%20Varn.txt"), 1u);
  EXPECT_NE(files["RPGIlsa%20Varn.txt"].find("VERSION_START <"), std::string::npos);
  EXPECT_NE(files["RPGIlsa%20Varn.txt"].find("Far Camp"), std::string::npos) << "the second scene was played";
}

TEST_F(StartCampaign, WithoutAnySaveTheCharacterFileIsKept) {
  testsupport::SavedState<bool> autosave(DoAutoSave);
  DoAutoSave = false;
  Adventure("ADV_Road.txt");
  CharacterFile("Ilsa Varn");
  player.Choose("CHAIlsa Varn.txt");
  ASSERT_TRUE(Play([] { StartRPGCampaign(); }));
  auto files = SaveGameFiles();
  EXPECT_EQ(files.count("CHAIlsa%20Varn.txt"), 1u);
  EXPECT_EQ(files.size(), 1u);
}

TEST_F(StartCampaign, SeveralAdventuresAreOfferedAndNoneSaysSo) {
  Adventure("ADV_Road.txt");
  Adventure("ADV_Another%20Road.txt");
  CharacterFile("Ilsa Varn");
  player.Choose("CHAIlsa Varn.txt").Choose("ADV_Another Road.txt");
  ASSERT_TRUE(Play([] { StartRPGCampaign(); }));
  EXPECT_TRUE(DialogSaid(MsgString("SelectCampaignFile")));
  EXPECT_EQ(SaveGameFiles().count("RPGIlsa%20Varn.txt"), 1u);
  // No adventure at all: one line and a key; the character stays.
  std::filesystem::remove(DataFile("Series/ADV_Road.txt"));
  std::filesystem::remove(DataFile("Series/ADV_Another%20Road.txt"));
  CharacterFile("Tomas Reyl");
  player.Choose("CHATomas Reyl.txt").More();
  ASSERT_TRUE(Play([] { StartRPGCampaign(); }));
  EXPECT_TRUE(DialogSaid("No adventure was found"));
  EXPECT_EQ(SaveGameFiles().count("CHATomas%20Reyl.txt"), 1u);
}

TEST_F(StartCampaign, TheNewCharacterItemAndCancelling) {
  Adventure("ADV_Road.txt");
  CharacterFile("Ilsa Varn");
  player.Choose(MsgString("STARTRPG_NewChar")).Cancel();
  ASSERT_TRUE(Play([] { StartRPGCampaign(); }));
  EXPECT_TRUE(Asked(MsgString("RANDCHAR_SMOp0")));
  player.Cancel();
  ASSERT_TRUE(Play([] { StartRPGCampaign(); }));
  EXPECT_EQ(SaveGameFiles().count("CHAIlsa%20Varn.txt"), 1u);
}

TEST_F(StartCampaign, TheDesignBrowserShowsADesignsTexts) {
  // A file of several designs goes through their menu; the mecha shows
  // its own description, then its technical one.
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(DataFile("Design"))) {
    const std::string text = testsupport::ReadFile(e.path().string());
    if (text.find("Tessel Warden") != std::string::npos) file = e.path().filename().string();
  }
  ASSERT_FALSE(file.empty());
  player.Choose(file).Choose("Tessel Warden").More().More().Cancel().Choose("  Exit");
  ASSERT_TRUE(Play([] { MainMenuDispatch(MM_DESIGNFILES); }));
  EXPECT_EQ(player.Left(), 0u);
}

}  // namespace
