// A whole game of team mode from the main menu, as the player plays it:
// a new unit buys two mecha, two characters made with the creator are hired
// and assigned, a seeded skirmish is fought to its end (the computer
// players steer the unit's mecha too), the unit is paid, its pilots gain
// experience, and it is saved on exit; loaded again it saves to the same
// bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennsave.h"
#include "core/model/vrennutil.h"
#include "game/campaign/arenaplay.h"
#include "game/chargen/randchar.h"
#include "game/hq/zorvahq.h"
#include "game/mainmenu.h"
#include "world/ai/aiplayer.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"

namespace {

std::string ReadAll(const std::string& path) { return testsupport::ReadFile(path); }

class TeamGame : public gamefixture::GameTest {};

TEST_F(TeamGame, AWholeGameFromTheMainMenu) {
  testsupport::ResetState hooks(&ResetScenePlayerHooks);
  Scene_Hooks.PlayerInput = [](VrennPtr Mek, CampaignPtr Camp) { GetAIInput(Mek, Camp->GB); };
  testsupport::SavedState<bool> zorva(Enable_ZorvaMode);
  Enable_ZorvaMode = true;
  SeedRandomGenerator(33);

  // The main menu's entry; the console is read before the menu would empty it.
  player.Type("Iron Wolves");
  // Two mecha from one design file.
  player.Choose("Purchase Hardware");
  player.Choose("Beasts.txt").Choose("Rask Prowler").Choose("Buy Rask Prowler");
  player.Choose("Beasts.txt").Choose("Grenfang Brute").Choose("Buy Grenfang Brute").Choose("Exit");
  // Two characters, each to a file of their own, then hired.
  player.Choose("Create New Character").Choose("Easy mode").Choose("Female");
  player.Type("Ilka Morrow");
  player.Choose("Create New Character").Choose("Easy mode").Choose("Male");
  player.Type("Oren Vask");
  player.Choose("Hire Character").Choose("CHAIlka Morrow.txt").Choose("Hire Character");
  player.Choose("CHAOren Vask.txt").Choose("Hire Character").Choose("Exit");
  // Each mecha gets its pilot.
  player.Choose("Examine Mecha").Choose("Rask Prowler").Choose("Assign Pilot").Choose("Ilka Morrow").Choose("Exit");
  player.Choose("Grenfang Brute").Choose("Assign Pilot").Choose("Oren Vask").Choose("Exit").Cancel();
  // The battle: both mecha go; the list runs out by itself.
  player.Choose("Enter Combat").Choose("Easy").Choose("Rask Prowler (Ilka Morrow)");
  player.Choose("Grenfang Brute (Oren Vask)").More();
  player.Choose("Exit");
  ASSERT_TRUE(Play([] { MainMenuDispatch(MM_NEWUNIT); }));

  EXPECT_FALSE(std::filesystem::exists(DataFile("SaveGame/CHAIlka%20Morrow.txt"))) << "hired";
  EXPECT_FALSE(std::filesystem::exists(DataFile("SaveGame/CHAOren%20Vask.txt"))) << "hired";
  bool won = DialogSaid("You won.");
  bool lost = DialogSaid("The enemy won.");
  bool draw = DialogSaid("A draw.");
  EXPECT_TRUE(won || lost || draw) << "the skirmish ended with its outcome";
  EXPECT_TRUE(DialogSaid("The unit earned $"));
  // Easy against two mecha worth 209647: a budget of 104823, a win pays 2096.
  EXPECT_TRUE(won) << "seeded: this battle is won";
  EXPECT_TRUE(DialogSaid("The unit earned $2096."));

  const std::string file = DataFile("SaveGame/QMUIron%20Wolves.txt");
  const std::string saved = ReadAll(file);
  ASSERT_FALSE(saved.empty());
  VrennPtr unit = ReadUnitFile(UnitFileName("Iron Wolves"));
  ASSERT_NE(unit, nullptr);
  int pilots = 0;
  for (VrennPtr p = unit->SubCom; p != nullptr; p = p->Next) {
    ++pilots;
    EXPECT_GT(NAttValue(p->NA, NAG_EXPERIENCE, NAS_TOTALXP), 0) << VrennName(p) << " gained experience";
  }
  EXPECT_GE(pilots, draw ? 0 : 1);
  const std::int32_t credits = NAttValue(unit->NA, NAG_EXPERIENCE, NAS_CREDITS);
  EXPECT_GT(credits, 0);
  EXPECT_LE(credits, 250000 - 106672 - 102975 + 2096) << "paid for two mecha, earned the easy pay";
  DisposeVrenn(unit);

  // Loaded again and left at once, the file is what it was, byte for byte.
  player.Choose("QMUIron Wolves.txt").Choose("Exit");
  ASSERT_TRUE(Play([] { MainMenuDispatch(MM_LOADUNIT); }));
  EXPECT_EQ(ReadAll(file), saved);
}

}  // namespace
