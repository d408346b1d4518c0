// Saving a campaign: the names of the files, the manual save, the autosave
// with and without time stamps, the compressed trace saves, and saves that
// cannot be written (no scene, a full disk, a read-only SaveGame, a save
// interrupted before its files took their places).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"
#include "game/campaign/campaignfile.h"
#include "game/campaign/gzlines.h"
#include "game/campaign/pcsave.h"
#include "platform/files.h"
#include "rules/boardplay.h"
#include "tests/game/campaign/campaign_support.h"
#include "tests/support/stateguard.h"

namespace {

using campaign_test::CampaignTest;

using campaign_test::g_book;

// Builds a campaign, saves it through PCSaveCampaign or PCSaveCampaign_For_Trace, and judges the
// result by the full contents of SaveGame. Tests of a failing save first make a good one, take a
// snapshot, change the clock or the book, and expect the snapshot to be unchanged. SavedText
// checks the other direction by loading a file and writing it out again, to be compared with
// Written(camp). The address book is a global filled with one entry before each test, and the
// commit hook is cleared after it.
class PCSave : public CampaignTest {
protected:
  void SetUp() override {
    CampaignTest::SetUp();
    book_ = std::make_unique<campaign_test::TestAddressBook>();
    StoreSAtt(g_book, "Mira Col <CID 12>");
  }
  void TearDown() override {
    book_.reset();
    PCSave_BeforeCommit = nullptr;
    CampaignTest::TearDown();
  }

  // The campaign read back from a file of SaveGame (compressed or not).
  std::string SavedText(const std::string& leaf, bool packed) {
    std::FILE* f = std::fopen(SaveGamePath(leaf).c_str(), "rb");
    // The check records the failure and the return below leaves, since ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_NE(f, nullptr) << leaf;
    if (f == nullptr) return "";
    std::string why;
    CampaignPtr c = nullptr;
    // The caller says which reader to use; the name of the file is not consulted.
    if (packed) {
      GzTextIn in(f);
      c = ReadCampaign(in, &why);
    } else {
      FileTextIn in(f);
      c = ReadCampaign(in, &why);
    }
    std::fclose(f);
    EXPECT_NE(c, nullptr) << leaf << ": " << why;
    if (c == nullptr) return "";
    std::string text = Written(c);
    DisposeCampaign(c);
    return text;
  }

private:
  std::unique_ptr<campaign_test::TestAddressBook> book_;
};

TEST_F(PCSave, ABlankInTheNameIsEscapedInBothFiles) {
  BuildCampaign("Red Fox");
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  auto files = SaveGameFiles();
  ASSERT_EQ(files.size(), 2u);
  ASSERT_EQ(files.count("RPGRed%20Fox.txt"), 1u);
  ASSERT_EQ(files.count("PHONERed%20Fox.txt"), 1u);
  // The whole book, byte for byte: the header line, then one entry to a line, the last one ended
  // too.
  EXPECT_EQ(files["PHONERed%20Fox.txt"], std::string(STRING_LIST_HEADER) + "\nMira Col <CID 12>\n");
  // Written(camp) is taken after the save, so it includes the version that the save stamps on the
  // unit.
  EXPECT_EQ(SavedText("RPGRed%20Fox.txt", false), Written(camp));
  EXPECT_TRUE(DialogSaid("Game saved.")) << "a manual save says so";
  EXPECT_TRUE(LogSaid("SaveCampaign: \"SaveGame\\PHONERed%20Fox.txt\"."));
  // The running version is stamped on the player's unit.
  EXPECT_FALSE(SAttValue(pc_mek->SA, "VERSION_RUNNING").empty());
}

TEST_F(PCSave, NamesThatWouldNotMakeAFileStillSaveOnceEach) {
  // A single dot stays, but the second of two neighbours becomes %2E. That includes the dot of the
  // extension: "Odd." and ".txt" give "Odd.%2Etxt". Slashes and angle brackets are replaced by
  // their hex codes, so "/" is %2F.
  struct Case {
    std::string pilot, campaign, book;
  } cases[] = {
      {"Dr. Vey", "RPGDr.%20Vey.txt", "PHONEDr.%20Vey.txt"},
      {"Mr..Odd.", "RPGMr.%2EOdd.%2Etxt", "PHONEMr.%2EOdd.%2Etxt"},
      {"a/b\\c<d>", "RPGa%2Fb%5Cc%3Cd%3E.txt", "PHONEa%2Fb%5Cc%3Cd%3E.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pilot);
    EXPECT_EQ(CampaignFileName(c.pilot), "SaveGame\\" + c.campaign);
    EXPECT_EQ(AddressBookFileName(CampaignFileName(c.pilot)), "SaveGame\\" + c.book);
  }
  // A very long name is cut before an escape, and still saves.
  const std::string longname(300, '%');
  // Each % takes three characters once escaped, so 300 of them would need 900. The name is cut
  // below 200, and its last seven characters show that the final escape is still whole.
  const std::string name = CampaignFileName(longname);
  ASSERT_FALSE(name.empty());
  EXPECT_LT(name.size(), 200u);
  EXPECT_EQ(name.substr(name.size() - 7), "%25.txt");
  BuildCampaign(longname);
  EXPECT_TRUE(PCSaveCampaign(camp, pc_mek, false));
  EXPECT_EQ(SaveGameFiles().size(), 2u);
}

// Three saves of two files each make six. The autosaves at 0 and 3600 carry their time in both
// names, while the manual save has none even with the flag on.
TEST_F(PCSave, ManualAndTimeStampedAutosavesLiveSideBySide) {
  testsupport::SavedState<bool> stamp(Cheat_AutoSave_With_Timestamp);
  Cheat_AutoSave_With_Timestamp = true;
  BuildCampaign("Red Fox");
  camp->GB->ComTime = 0;
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, false));
  camp->GB->ComTime = 3600;
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, false));
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  const std::string t0 = TextEncode_(TimeString(0));
  const std::string t1 = TextEncode_(TimeString(3600));
  // Blanks, colons and commas of the time text must not reach the file name.
  EXPECT_EQ(t0.find_first_of(" :,"), std::string::npos) << t0;
  EXPECT_NE(t0, t1);
  auto files = SaveGameFiles();
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.first);
  EXPECT_EQ(names, (std::vector<std::string>{"PHONERed%20Fox.txt", "PHONERed%20Fox_" + t0 + ".txt",
                                             "PHONERed%20Fox_" + t1 + ".txt", "RPGRed%20Fox.txt",
                                             "RPGRed%20Fox_" + t0 + ".txt", "RPGRed%20Fox_" + t1 + ".txt"}));
  int said = 0;
  // Each matching line adds 1, so a message from either autosave would raise the count.
  for (const std::string& line : Dialog()) said += line.find("Game saved.") != std::string::npos;
  EXPECT_EQ(said, 1) << "only the manual save speaks";
}

TEST_F(PCSave, ThreeTraceTurnsLeaveThreeCompressedFilesAndNoPlainOne) {
  BuildCampaign("Red Fox");
  std::vector<std::string> texts;
  for (int turn = 0; turn < 3; ++turn) {
    // Clocks of 100, 161 and 222: more than a minute apart, so the three names differ.
    camp->GB->ComTime = 100 + turn * 61;
    ASSERT_TRUE(PCSaveCampaign_For_Trace(camp, pc_mek));
    texts.push_back(Written(camp));
  }
  auto files = SaveGameFiles();
  ASSERT_EQ(files.size(), 3u);
  // The files come sorted by name, which here is also the order of the turns, so the index pairs
  // each file with its text.
  int i = 0;
  for (const auto& f : files) {
    SCOPED_TRACE(f.first);
    EXPECT_EQ(f.first.substr(f.first.size() - 7), ".txt.gz");
    // A search that may match only at position 0, which makes it a test of the beginning.
    EXPECT_EQ(f.first.rfind("RPGRed%20Fox.", 0), 0u);
    EXPECT_EQ(SavedText(f.first, true), texts[i++]);
  }
  EXPECT_TRUE(LogSaid(".txt.gz\"."));
}

TEST_F(PCSave, WithoutASceneNothingIsWritten) {
  BuildCampaign("Red Fox");
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  const auto before = SaveGameFiles();
  // Kept aside because the board's pointer is the one being cleared; it is put back before the
  // test ends.
  VrennPtr s = camp->GB->Scene;
  camp->GB->Scene = nullptr;
  EXPECT_FALSE(PCSaveCampaign(camp, pc_mek, true));
  EXPECT_FALSE(PCSaveCampaign_For_Trace(camp, pc_mek));
  camp->GB->Scene = s;
  EXPECT_TRUE(DialogSaid("There is no scene to save here"));
  EXPECT_EQ(SaveGameFiles(), before);
  CampaignPtr none = nullptr;
  // With no campaign at all the save also returns false and touches no file.
  EXPECT_FALSE(PCSaveCampaign(none, nullptr, true));
  EXPECT_EQ(SaveGameFiles(), before);
}

TEST_F(PCSave, ABookThatCannotBeWrittenKeepsTheCampaignAsItWasToo) {
  BuildCampaign("Red Fox");
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  const auto before = SaveGameFiles();
  camp->GB->ComTime = 9999;
  // The book is stored one entry to a line, so an entry with a line break cannot be written. The
  // campaign itself is fine and has a new clock, so replacing it alone would show up in the
  // comparison.
  StoreSAtt(g_book, "broken\nentry");
  EXPECT_FALSE(PCSaveCampaign(camp, pc_mek, true));
  EXPECT_EQ(SaveGameFiles(), before) << "campaign and book are replaced together or not at all";
  EXPECT_TRUE(DialogSaid("The game was NOT saved"));
}

TEST_F(PCSave, AFullDiskLeavesThePreviousSaveReadable) {
  BuildCampaign("Red Fox");
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  const auto before = SaveGameFiles();
  camp->GB->ComTime = 7777;
  {
    testsupport::FullDisk full;
    EXPECT_FALSE(PCSaveCampaign(camp, pc_mek, true));
    EXPECT_FALSE(PCSaveCampaign_For_Trace(camp, pc_mek));
  }
  EXPECT_EQ(SaveGameFiles(), before);
  EXPECT_TRUE(DialogSaid("The game was NOT saved"));
  EXPECT_FALSE(SavedText("RPGRed%20Fox.txt", false).empty());
}

// A small file system mounted over SaveGame (root only): first nearly full,
// then read-only.
class MountedSaveGame {
public:
  // Does not fail the test itself: it records the reason, and the caller skips. mounted_ is set
  // only after a successful mount, so the destructor undoes nothing that was not done here.
  explicit MountedSaveGame(const std::string& dir) : dir_(dir) {
    if (::geteuid() != 0) {
      why_ = "not running as root";
      return;
    }
    if (::mount("zorva-test", dir_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      why_ = "tmpfs could not be mounted here";
      return;
    }
    mounted_ = true;
  }
  ~MountedSaveGame() {
    // A lazy unmount, which succeeds even if a file below the directory is still open.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  // Changes the existing mount in place, so the files saved on it remain and can still be
  // compared.
  bool ReadOnly() { return ::mount("zorva-test", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0; }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }

private:
  std::string dir_;
  std::string why_;
  bool mounted_ = false;
};

TEST_F(PCSave, ATinyDiskAndThenAReadOnlySaveGameKeepThePreviousSave) {
  // Mounted before anything is saved, so all the files below land in the small file system and
  // vanish with it.
  MountedSaveGame fs(DataFile("SaveGame"));
  if (!fs.Mounted()) GTEST_SKIP() << "no tmpfs over SaveGame (" << fs.Why() << ")";
  BuildCampaign("Red Fox");
  // Small enough for 64 KiB: a board with nobody on it and an adventure
  // of two scenes.
  DisposeVrenn(camp->GB->Meks);
  DisposeFrozenLocation(camp->Maps);
  ASSERT_TRUE(PCSaveCampaign(camp, nullptr, true));
  const auto before = SaveGameFiles();
  ASSERT_EQ(before.size(), 2u);
  // The disk fills: a big address book does not fit beside the old files.
  for (int i = 0; i < 4000; ++i) StoreSAtt(g_book, "Entry " + std::to_string(i) + " <a long line of padding>");
  // 4000 entries of at least 33 bytes come to more than 130000, twice what the 65536 bytes can
  // hold.
  EXPECT_FALSE(PCSaveCampaign(camp, nullptr, true));
  EXPECT_EQ(SaveGameFiles(), before);
  // The big book goes first, so that the next failures are due to the read-only mount and not to
  // its size.
  DisposeSAtt(g_book);
  ASSERT_TRUE(fs.ReadOnly());
  camp->GB->ComTime = 5;
  EXPECT_FALSE(PCSaveCampaign(camp, nullptr, true));
  EXPECT_FALSE(PCSaveCampaign_For_Trace(camp, nullptr));
  EXPECT_EQ(SaveGameFiles(), before);
  EXPECT_TRUE(DialogSaid("The game was NOT saved"));
}

TEST_F(PCSave, ASaveInterruptedBeforeItsFilesTakeTheirPlacesLeavesTheOldOne) {
  BuildCampaign("Red Fox");
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  const auto before = SaveGameFiles();
  camp->GB->ComTime = 123456;
  // Output still in the buffers would be copied by fork and could be written by both processes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The process dies with both new files written and neither in place.
    PCSave_BeforeCommit = [] { ::_exit(7); };
    // Should never return: the hook ends the child with 7. If the hook is not reached, the child
    // exits with 0 and the parent's check fails. Either way _exit keeps the child out of the
    // remaining tests and the teardown.
    PCSaveCampaign(camp, pc_mek, true);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 7) << "the save was cut short where it should be";
  auto after = SaveGameFiles();
  EXPECT_EQ(after["RPGRed%20Fox.txt"], before.at("RPGRed%20Fox.txt"));
  EXPECT_EQ(after["PHONERed%20Fox.txt"], before.at("PHONERed%20Fox.txt"));
  EXPECT_GT(after.size(), before.size()) << "the dead save's temporary files are still there";
  // The next save clears them away and takes its place.
  ASSERT_TRUE(PCSaveCampaign(camp, pc_mek, true));
  after = SaveGameFiles();
  EXPECT_EQ(after.size(), 2u);
  // The clock of 123456 was set before the fork, so the file now holds the state that the child
  // did not get to save.
  EXPECT_EQ(SavedText("RPGRed%20Fox.txt", false), Written(camp));
}

}  // namespace
