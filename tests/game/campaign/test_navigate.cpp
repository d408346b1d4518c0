// The campaign navigator (scene after scene, dynamic encounters, the end of
// a campaign) and the restore of saves: the menu, plain and compressed
// saves read as they are, the address book beside them, damaged saves
// refused with a message and nothing written, the character written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "game/campaign/arenaplay.h"
#include "game/campaign/navigate.h"
#include "game/campaign/pcsave.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/interact.h"
#include "script/engine/zorvascript.h"
#include "tests/game/campaign/campaign_support.h"
#include "tests/support/stateguard.h"
#include "world/ai/aiplayer.h"

namespace {

using campaign_test::CampaignTest;

using campaign_test::g_book;

// The earliest board clock the player's side was asked to act at.
int32_t g_first_turn = -1;
// Stands in for the player. It notes the board clock at its first call only, as -1 means not
// called yet, and then lets the AI choose the move so that a scene runs without input.
void RecordingSteer(VrennPtr Mek, CampaignPtr Camp) {
  if (g_first_turn < 0) g_first_turn = Camp->GB->ComTime;
  GetAIInput(Mek, Camp->GB);
}

class Navigate : public CampaignTest {
protected:
  // The base goes first, so the hook set here is the one in force when the test starts.
  void SetUp() override {
    CampaignTest::SetUp();
    book_ = std::make_unique<campaign_test::TestAddressBook>();
    g_first_turn = -1;
    Scene_Hooks.PlayerInput = &RecordingSteer;
  }
  // The dynamic encounter is a global, so it is cleared here to keep one test's encounter out of
  // the next.
  void TearDown() override {
    book_.reset();
    SCRIPT_DynamicEncounter = nullptr;
    CampaignTest::TearDown();
  }

  // A scene that ends itself after five minutes with the return code.
  static VrennPtr EndingScene(int16_t id, const std::string& name, int code) {
    // The code is the number of the scene to play next, and 0 ends the campaign. Five minutes are
    // 300 on the campaign clock, which is where the tests' 300 and 600 come from.
    VrennPtr s = BattleScene(id, name);
    SetSAtt(s->SA, "5MIN <EXIT " + std::to_string(code) + ">");
    return s;
  }
  // The player's own character on foot, alone.
  static VrennPtr Hero() { return SidePilot("Ilsa Varn", NAV_CTPRIMARY); }

  // Sorted, so the tests do not depend on the order in which the maps were frozen.
  static std::vector<std::string> FrozenNames(CampaignPtr c) {
    std::vector<std::string> out;
    for (FrozenLocationPtr f = c->Maps; f != nullptr; f = f->Next) out.push_back(f->Name);
    std::sort(out.begin(), out.end());
    return out;
  }

private:
  std::unique_ptr<campaign_test::TestAddressBook> book_;
};

TEST_F(Navigate, NoLivingPlayersCountsOnlyTheLivingPrimaryCharacter) {
  EXPECT_TRUE(NoLivingPlayers(nullptr));
  VrennPtr mate = SidePilot("Tomas Reyl", NAV_CTLANCEMATE);
  EXPECT_TRUE(NoLivingPlayers(mate)) << "a lancemate alone";
  VrennPtr hero = Hero();
  AppendVrenn(mate, hero);
  EXPECT_FALSE(NoLivingPlayers(mate));
  // Only G changes here and is put back two lines on, so the same hero is counted, then not
  // counted.
  hero->G = VG_DISPOSEVRENN;
  EXPECT_TRUE(NoLivingPlayers(mate)) << "one marked for disposal";
  hero->G = VG_CHARACTER;
  VrennPtr mek = Design("Tessel Warden");
  // The mek gets the primary type as well, which leaves its kind as the only reason for not
  // counting it.
  SetNAtt(mek->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTPRIMARY);
  EXPECT_TRUE(NoLivingPlayers(mek)) << "only characters count";
  DisposeVrenn(mek);
  DisposeVrenn(mate);
}

// Dustbowl exits with 2, which is the number of Far Camp, and Far Camp exits with 0, which ends
// the run.
TEST_F(Navigate, ScenesArePlayedInTheOrderTheirScriptsSay) {
  VrennPtr first = EndingScene(1, "Dustbowl", 2);
  Adventure(first);
  InsertSubCom(camp->Source, EndingScene(2, "Far Camp", 0));
  VrennPtr forces = Hero();
  ASSERT_TRUE(Play([&] { Navigator(camp, first, forces); }));
  EXPECT_GE(camp->ComTime, 600) << "two scenes of five minutes";
  EXPECT_EQ(FrozenNames(camp), (std::vector<std::string>{"Dustbowl", "Far Camp"}));
  EXPECT_FALSE(NoLivingPlayers(forces)) << "the hero comes back";
  // Each scene's start was saved (the autosave is on by default).
  EXPECT_EQ(SaveGameFiles().count("RPGIlsa%20Varn.txt"), 1u);
  DisposeVrenn(forces);
}

// The start scene is null, so the pending encounter is the only thing that can be played first. It
// exits with 2 and so leads on to scene 2, giving 300 + 300 on the clock.
TEST_F(Navigate, ADynamicEncounterIsPlayedNextAndRemovedAfterwards) {
  Adventure(EndingScene(2, "Far Camp", 0));
  VrennPtr encounter = EndingScene(-5, "Ambush", 2);
  SCRIPT_DynamicEncounter = encounter;
  VrennPtr forces = Hero();
  ASSERT_TRUE(Play([&] { Navigator(camp, nullptr, forces); }));
  EXPECT_EQ(SCRIPT_DynamicEncounter.get(), nullptr);
  // The encounter must not stay behind in the adventure's inventory, or it would still be there as
  // a scene after it was played.
  for (VrennPtr v = camp->Source->InvCom; v != nullptr; v = v->Next) EXPECT_NE(v->G, VG_SCENE);
  EXPECT_GE(camp->ComTime, 600) << "the encounter, then scene 2";
  DisposeVrenn(forces);
}

// Three ways to have nothing to play: no scene at all, a scene marked for disposal, and no scene
// with no living player. A clock still at 0 shows that neither of the first two played anything.
TEST_F(Navigate, NothingToPlayEndsAtOnceAndNobodyLeftWaitsForAKey) {
  Adventure(EndingScene(2, "Far Camp", 0));
  VrennPtr forces = Hero();
  ASSERT_TRUE(Play([&] { Navigator(camp, nullptr, forces); }));
  EXPECT_EQ(camp->ComTime, 0);
  VrennPtr marked = EndingScene(3, "Gone", 0);
  marked->G = VG_DISPOSEVRENN;
  ASSERT_TRUE(Play([&] { Navigator(camp, marked, forces); }));
  EXPECT_EQ(camp->ComTime, 0);
  // This scene was never put into the adventure, so the test has to dispose of it.
  DisposeVrenn(marked);
  DisposeVrenn(forces);
  // No living player: the end of the game waits for a key.
  player.More();
  VrennPtr none = nullptr;
  ASSERT_TRUE(Play([&] { Navigator(camp, nullptr, none); }));
  // Nothing left in the queue proves that the key was really asked for.
  EXPECT_EQ(player.Left(), 0u);
}

// Dustbowl exits with 7 and the adventure has no scene 7. The one scene still runs its full 300
// before the campaign ends.
TEST_F(Navigate, ASceneNumberNoSceneCarriesEndsTheCampaignQuietly) {
  VrennPtr first = EndingScene(1, "Dustbowl", 7);
  Adventure(first);
  VrennPtr forces = Hero();
  ASSERT_TRUE(Play([&] { Navigator(camp, first, forces); }));
  EXPECT_GE(camp->ComTime, 300);
  DisposeVrenn(forces);
}

// ---- restoring ----------------------------------------------------------------

class Restore : public Navigate {
protected:
  // A save of a campaign that ends five minutes after it is resumed.
  void SaveEndingCampaign(const std::string& Pilot = "Red Fox") {
    BuildCampaign(Pilot, false);
    // Set before the save, so that the trigger is in the file and ends the campaign once it is
    // restored.
    SetSAtt(scene->SA, "5MIN <EXIT 0>");
    ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  }
  // The bytes as they are on disk; a compressed save stays compressed.
  std::string RawSave(const std::string& leaf) { return testsupport::ReadFile(SaveGamePath(leaf)); }
};

TEST_F(Restore, NoSavesSaySo) {
  player.More();
  ASSERT_TRUE(Play([] { RestoreCampaign(); }));
  EXPECT_TRUE(DialogSaid("There are no saved campaigns."));
}

TEST_F(Restore, AManualSaveResumesOnItsBoardWithItsBookAndWritesTheCharacterBack) {
  // The book is filled before the save and emptied after it, so the entry found at the end can
  // only have come from the file.
  StoreSAtt(g_book, "Mira Col <CID 12>");
  SaveEndingCampaign();
  DisposeSAtt(g_book);
  DisposeCampaign(camp);
  // An empty campaign takes the place of the saved one, so what is played afterwards must come
  // from the disk.
  camp = NewCampaign();
  // The menu shows the decoded name, with a blank where the file has %20.
  player.Choose("RPGRed Fox.txt");
  ASSERT_TRUE(Play([] { RestoreCampaign(); }));
  EXPECT_TRUE(LogSaid("RestoreCampaign: \"RPGRed Fox.txt\"."));
  // If the player's side had never been asked to act, this would still be -1 and fail too.
  EXPECT_GE(g_first_turn, 4000) << "play went on at the saved clock";
  ASSERT_NE(g_book, nullptr) << "the address book beside the save was loaded";
  EXPECT_EQ(g_book->Info, "Mira Col <CID 12>");
  EXPECT_EQ(SaveGameFiles().count("CHARed%20Fox.txt"), 1u) << "the adventure's S is 1: the character is written back";
}

TEST_F(Restore, ACompressedSaveIsReadThroughZlibAndNothingIsWritten) {
  testsupport::SavedState<bool> always(Always_Save_Character);
  // Both causes of a write-back are switched off, this flag and the adventure's S, since the file
  // comparison at the end allows no new file.
  Always_Save_Character = false;
  SaveEndingCampaign();
  camp->Source->S = 0;  // no write-back at the end
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  // Only the trace save gets this clock. The manual save was written before it, so the first turn
  // tells which of the two was loaded.
  camp->GB->ComTime = 8000;
  ASSERT_TRUE(PCSaveCampaign_For_Trace(camp, pc_mek));
  // Stored after both saves, so it stands for a book left over from another game.
  StoreSAtt(g_book, "from another game <1>");
  const auto before = SaveGameFiles();
  std::string packed;
  for (const auto& f : before)
    if (IsCompressedSaveName(f.first)) packed = f.first;
  ASSERT_FALSE(packed.empty());
  DisposeCampaign(camp);
  camp = NewCampaign();
  // The file name is escaped, while the menu offers it decoded.
  player.Choose(TextDecode(packed));
  ASSERT_TRUE(Play([] { RestoreCampaign(); }));
  EXPECT_GE(g_first_turn, 8000) << "the trace's own campaign was played, not the manual save";
  EXPECT_EQ(SaveGameFiles(), before) << "nothing unpacked, nothing written";
  EXPECT_EQ(g_book, nullptr) << "a trace save has no address book; the old one is gone";
}

// The same packed bytes are stored under two names, so the name alone decides how they are read.
// "RPG.txt.gz" has nothing between prefix and extension and is not taken as compressed; one more
// letter makes it so.
TEST_F(Restore, TenAndElevenCharacterNamesEndingInGz) {
  SaveEndingCampaign();
  ASSERT_TRUE(PCSaveCampaign_For_Trace(camp, pc_mek));
  std::string packed;
  // Looks for the extension by hand, because IsCompressedSaveName is itself under test here.
  for (const auto& f : SaveGameFiles())
    if (f.first.size() > 3 && f.first.substr(f.first.size() - 3) == ".gz") packed = RawSave(f.first);
  ASSERT_FALSE(packed.empty());
  EXPECT_FALSE(IsCompressedSaveName("RPG.txt.gz"));
  EXPECT_TRUE(IsCompressedSaveName("RPGa.txt.gz"));
  testsupport::WriteFile(SaveGamePath("RPG.txt.gz"), packed);
  testsupport::WriteFile(SaveGamePath("RPGa.txt.gz"), packed);
  std::string why;
  CampaignPtr as_text = LoadCampaignSave("RPG.txt.gz", &why);
  EXPECT_EQ(as_text, nullptr) << "ten characters: read as plain text, which it is not";
  EXPECT_FALSE(why.empty());
  CampaignPtr unpacked = LoadCampaignSave("RPGa.txt.gz", &why);
  ASSERT_NE(unpacked, nullptr) << why;
  EXPECT_EQ(Written(unpacked), Written(camp));
  DisposeCampaign(unpacked);
}

// The book's name is the save's name with PHONE in place of RPG, time stamp included. A compressed
// save has none, and the empty name says so.
TEST_F(Restore, EachNameHasOneBook) {
  EXPECT_EQ(AddressBookOfSave("RPGDr.%20Vey.txt"), "SaveGame\\PHONEDr.%20Vey.txt");
  EXPECT_EQ(AddressBookOfSave("RPGRed%20Fox_Day_1__01_00_00.txt"), "SaveGame\\PHONERed%20Fox_Day_1__01_00_00.txt");
  EXPECT_EQ(AddressBookOfSave("RPGDr.%20Vey.Day_1__01_00_00.txt.gz"), "");
  // Saved and listed, "Dr. Vey" is one save and one book.
  SaveEndingCampaign("Dr. Vey");
  auto files = SaveGameFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files.count("RPGDr.%20Vey.txt"), 1u);
  EXPECT_EQ(files.count("PHONEDr.%20Vey.txt"), 1u);
}

// Feeds LoadCampaignSave shortened and altered copies under names of their own. Each refusal must
// come with a reason. The original files are compared with the snapshot at the end, after the
// copies are removed.
TEST_F(Restore, ADamagedSaveIsRefusedWithAMessageAndChangesNoFile) {
  SaveEndingCampaign();
  ASSERT_TRUE(PCSaveCampaign_For_Trace(camp, pc_mek));
  const std::string plain = RawSave("RPGRed%20Fox.txt");
  std::string packed_name;
  for (const auto& f : SaveGameFiles())
    if (IsCompressedSaveName(f.first)) packed_name = f.first;
  const std::string packed = RawSave(packed_name);
  const auto before = SaveGameFiles();
  const std::string cut = "RPGcut.txt";
  const std::string cut_gz = "RPGcut.txt.gz";
  // The plain save cut at every line boundary.
  int cuts = 0;
  // Each copy ends in a whole line, and the bound leaves out the last line end, which would give
  // the complete file. So even a save that lacks only its last line has to be refused.
  for (std::size_t at = plain.find('\n'); at != std::string::npos && at + 1 < plain.size(); at = plain.find('\n', at + 1)) {
    testsupport::WriteFile(SaveGamePath(cut), plain.substr(0, at + 1));
    std::string why;
    CampaignPtr c = LoadCampaignSave(cut, &why);
    ASSERT_EQ(c, nullptr) << "cut after byte " << at;
    ASSERT_FALSE(why.empty());
    ++cuts;
  }
  // Shows that the loop really ran over a save of some length.
  EXPECT_GT(cuts, 100);
  // The compressed one cut anywhere, and with bytes flipped.
  for (std::size_t at = 0; at < packed.size(); at += 1 + packed.size() / 97) {
    testsupport::WriteFile(SaveGamePath(cut_gz), packed.substr(0, at));
    std::string why;
    CampaignPtr c = LoadCampaignSave(cut_gz, &why);
    ASSERT_EQ(c, nullptr) << "cut at " << at;
    ASSERT_FALSE(why.empty());
  }
  for (uint32_t seed = 0; seed < 200; ++seed) {
    // Seeded anew on each turn, so a seed named in a failure can be repeated on its own.
    std::mt19937 rng(seed);
    std::string bad = packed;
    // Flips exactly one bit of one byte: a bit number of 3, for instance, changes the byte by 8.
    bad[rng() % bad.size()] ^= static_cast<char>(1u << (rng() % 8));
    testsupport::WriteFile(SaveGamePath(cut_gz), bad);
    std::string why;
    CampaignPtr c = LoadCampaignSave(cut_gz, &why);
    // Loading may succeed here, as a flipped bit can fall in a part of the gzip header that does
    // not affect the data. Only a refusal without a reason is an error.
    if (c == nullptr) {
      EXPECT_FALSE(why.empty()) << seed;
    }
    DisposeCampaign(c);
  }
  std::remove(SaveGamePath(cut_gz).c_str());
  // Through the menu: one line, a key, and back.
  testsupport::WriteFile(SaveGamePath(cut), plain.substr(0, plain.size() / 2));
  // The first input picks the damaged save, the second is the key that dismisses the message.
  player.Choose("RPGcut.txt").More();
  ASSERT_TRUE(Play([] { RestoreCampaign(); }));
  EXPECT_TRUE(DialogSaid("The save RPGcut.txt cannot be restored:"));
  std::remove(SaveGamePath(cut).c_str());
  EXPECT_EQ(SaveGameFiles(), before) << "no file in SaveGame changed";
}

// The hero is second in the list on purpose: WriteBackCharacter has to drop the lancemate at its
// head and move forces on to the hero. Team, reaction score and faction belong to the campaign and
// read 0 afterwards, while the credits stay at 1234.
TEST_F(Restore, TheCharacterWrittenBackLeavesTheCampaignBehind) {
  VrennPtr hero = Hero();
  SetNAtt(hero->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  SetNAtt(hero->NA, NAG_REACTIONSCORE, 7, 40);
  SetNAtt(hero->NA, NAG_PERSONAL, NAS_FACTIONID, 3);
  SetNAtt(hero->NA, NAG_EXPERIENCE, NAS_CREDITS, 1234);
  VrennPtr forces = SidePilot("Tomas Reyl", NAV_CTLANCEMATE);
  AppendVrenn(forces, hero);
  WriteBackCharacter(forces);
  ASSERT_EQ(forces, hero) << "the lancemate left the list";
  EXPECT_EQ(NAttValue(hero->NA, NAG_LOCATION, NAS_TEAM), 0);
  EXPECT_EQ(NAttValue(hero->NA, NAG_REACTIONSCORE, 7), 0);
  EXPECT_EQ(NAttValue(hero->NA, NAG_PERSONAL, NAS_FACTIONID), 0);
  EXPECT_EQ(NAttValue(hero->NA, NAG_EXPERIENCE, NAS_CREDITS), 1234) << "money stays";
  EXPECT_EQ(SaveGameFiles().count("CHAIlsa%20Varn.txt"), 1u);
  DisposeVrenn(forces);
}

}  // namespace
