// Output commands and the script engine's own menus, in the whole game on
// the headless screen with a scripted player: alerts and yes/no questions,
// the memo browser, the mecha choice, long texts and the victory report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zsmenus.h"
#include "tests/support/gamefixture.h"

namespace {

namespace fs = std::filesystem;

// Runs script commands and menus inside the playing game, with queued player choices to answer
// them, and checks the dialog, memo text, attributes and files they leave. SetUp hangs a new
// adventure above the scene and gives it a prop, src, whose numbered messages the commands name by
// index. Run fires a script with src as its source, and Ran does the same inside Play. Choices
// have to be queued on player before the Ran or Play that uses them.
class Output : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    adv = NewVrenn(nullptr);
    adv->G = VG_ADVENTURE;
    SetSAtt(adv->SA, "NAME <Test Run>");
    InsertSubCom(adv, scene);
    src = NewVrenn(nullptr);
    src->G = VG_PROP;
    for (const char* l : {"NAME <Console>", "msg1 <Raiders at the gate!>", "msg2 <Stay>", "msg3 <Leave>",
                          "msg4 <The pass is closed.>", "msg5 <after>"})
      SetSAtt(src->SA, l);
    InsertInvCom(adv, src);
  }
  void TearDown() override {
    gb->Scene = nullptr;  // the scene belongs to the adventure
    // Frees the scene and src along with it, since both hang in the adventure, so neither is
    // disposed separately.
    DisposeVrenn(adv);
    GameTest::TearDown();
  }
  void Run(const std::string& script) {
    std::string t = "T";
    InvokeEvent(script, gb, src, t);
  }
  bool Ran(const std::string& script) {
    return Play([&] { Run(script); });
  }
  VrennPtr adv = nullptr;
  VrennPtr src = nullptr;
};

// Each alert with a text uses up one queued choice, and the script goes on whether its value is 1
// or -1. Message 99 does not exist, so nothing is queued for it.
TEST_F(Output, AlertWaitsForEitherChoice) {
  player.ChooseValue(1);
  ASSERT_TRUE(Ran("ALERT 1 PRINT 5"));
  EXPECT_EQ(player.Left(), 0u);
  EXPECT_EQ(ZSRD_MemoMessage, "Raiders at the gate!");
  EXPECT_TRUE(DialogSaid("after"));
  player.ChooseValue(-1);
  ASSERT_TRUE(Ran("ALERT 1"));
  ASSERT_TRUE(Ran("ALERT 99"));  // no message: nothing to wait for
}

// The numbers are the question, the yes answer and the no answer. A cancel only brings the
// question back, so the real choice queued after it decides: "Leave" skips PRINT 4, "Stay" runs
// it.
TEST_F(Output, YesNoCannotBeEscaped) {
  player.Cancel().Choose("Leave");
  ASSERT_TRUE(Ran("IFYESNO 1 2 3 PRINT 4"));
  EXPECT_FALSE(DialogSaid("The pass is closed."));
  player.Cancel().Cancel().Choose("Stay");
  ASSERT_TRUE(Ran("IFYESNO 1 2 3 PRINT 4"));
  EXPECT_TRUE(DialogSaid("The pass is closed."));
}

// The list runs second (scene), third (far, inside the scene), first (src), and wraps at both
// ends. So one Previous from second lands on first, and three Next come round to second again.
TEST_F(Output, MemoBrowserWrapsBothWays) {
  SetSAtt(src->SA, "MEMO <first>");
  SetSAtt(scene->SA, "MEMO <second>");
  VrennPtr far = NewVrenn(nullptr);
  far->G = VG_PROP;
  SetSAtt(far->SA, "memo <third>");
  InsertInvCom(scene, far);
  SAttPtr list = CreateMemoList(gb, "MEMO");
  ASSERT_EQ(NumSAtts(list), 3);
  DisposeSAtt(list);
  struct Case {
    std::vector<const char*> steps;
    const char* last;  // the page shown when the player leaves
  } cases[] = {
      {{}, "second"},  // the scene comes before the adventure's inventory
      {{"Next"}, "third"},
      {{"Next", "Next"}, "first"},
      {{"Next", "Next", "Next"}, "second"},
      {{"Previous"}, "first"},
      {{"Previous", "Previous"}, "third"},
  };
  for (const Case& c : cases) {
    for (const char* s : c.steps) player.Choose(s);
    player.Cancel();
    ASSERT_TRUE(Play([&] { BrowseMemoType(gb, "memo"); }));
    EXPECT_EQ(ZSRD_MemoMessage, c.last) << c.steps.size() << " steps";
  }
  // Numbered keys are not found by their head, and an empty search says
  // what it looked for.
  SetSAtt(adv->SA, "HISTORY1 <founded>");
  list = CreateMemoList(gb, "NEWS");
  ASSERT_EQ(NumSAtts(list), 1);
  EXPECT_EQ(list->Info, "There is no news to read.");
  DisposeSAtt(list);
  list = CreateMemoList(gb, "HISTORY");
  EXPECT_EQ(list->Info, "There is no history to read.");
  DisposeSAtt(list);
  player.Cancel();
  ASSERT_TRUE(Ran("MOREMEMO NEWS"));
}

// MEMO, NEWS and EMAIL write to the source, while HISTORY adds to the adventure under the next
// free number: message 4 becomes HISTORY1 and message 1 HISTORY2. The empty message 99 uses up no
// number, so HISTORY3 stays unset.
TEST_F(Output, StoredTexts) {
  ASSERT_TRUE(Ran("MEMO 1 NEWS 4 EMAIL 1 NEWS 99 HISTORY 4 HISTORY 1 HISTORY 99"));
  EXPECT_EQ(SAttValue(src->SA, "MEMO"), "Raiders at the gate!");
  EXPECT_EQ(SAttValue(src->SA, "NEWS"), "The pass is closed.");  // an empty message is not stored
  EXPECT_EQ(SAttValue(src->SA, "EMAIL"), "Raiders at the gate!");
  EXPECT_EQ(SAttValue(adv->SA, "HISTORY1"), "The pass is closed.");
  EXPECT_EQ(SAttValue(adv->SA, "HISTORY2"), "Raiders at the gate!");
  EXPECT_EQ(SAttValue(adv->SA, "HISTORY3"), "");
  ASSERT_TRUE(Ran("MEMO 99"));  // an empty memo removes it
  EXPECT_EQ(SAttValue(src->SA, "MEMO"), "");
  // VMSG fills the first "#" only.
  ASSERT_TRUE(Ran("VMSG MEMO_Next 3 VMSG TIMESTRING 5"));
  EXPECT_TRUE(DialogSaid("Next"));
  // The 5 replaces only the sign of "#1" and leaves its digit, which is why the day reads 51.
  EXPECT_TRUE(DialogSaid("Day 51, #2:#3:#4"));
}

TEST_F(Output, EmailReturnsTheConversationToItsNPC) {
  VrennPtr first = AddCharacter("Orla", 0, 12, 12);
  VrennPtr second = AddCharacter("Pell", 0, 13, 12);
  I_NPC = second;
  I_NPC_Org = first;
  ASSERT_TRUE(Ran("EMAIL 1"));
  EXPECT_EQ(I_NPC.get(), first);
  EXPECT_EQ(I_NPC_Org.get(), nullptr);
  // This global outlives the test, so it must not go on pointing at a character of the finished
  // board.
  I_NPC = nullptr;
}

TEST_F(Output, MechaChoiceCountsLiveVrenns) {
  VrennPtr pc = AddCharacter("Aster", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr gone = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 8, 8, "Old Pilot");
  VrennPtr spare = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 9, 9, "Nobody");
  ASSERT_NE(gone, nullptr);
  ASSERT_NE(spare, nullptr);
  // The list starts with the one marked for disposal.
  DelinkVrenn(gb->Meks, gone);
  // Unlinking comes first: putting gone at the head while an older link still led to it would
  // close the list into a ring.
  gone->Next = gb->Meks;
  gb->Meks = gone;
  Mark_VG_DisposeVrenn(gone);
  player.Choose(FullVrennName(spare));
  ASSERT_TRUE(Play([&] { MechaSelectionMenu(gb, gb->Meks, pc, ZONE_USAGEMENU); }));
  // The pilot must land on spare. Counting gone while matching the choice to the list would hit
  // the wrong mecha.
  EXPECT_EQ(FindPilotsMecha(gb->Meks, pc), spare);
  EXPECT_TRUE(DialogSaid("You will pilot"));
  // Nothing to choose from: said so, no menu.
  VrennPtr none = nullptr;
  ASSERT_TRUE(Play([&] { MechaSelectionMenu(gb, none, pc, ZONE_USAGEMENU); }));
  EXPECT_TRUE(DialogSaid("There is no mecha here"));
}

TEST_F(Output, MoreTextReadsOnlyPlainNamesOfTheSeries) {
  {
    // The inner block closes the stream, so the text is written out before the script reads it.
    std::ofstream f(DataFile("Series/tale.txt"));
    f << "header\nOnce upon a time.\n\nThe end.\n";
  }
  SetSAtt(src->SA, "story <tale.txt>");
  player.Cancel();
  ASSERT_TRUE(Ran("MORETEXT story"));
  EXPECT_EQ(player.Left(), 0u);
  SetSAtt(src->SA, "story <nosuch.txt>");
  ASSERT_TRUE(Ran("MORETEXT story"));
  EXPECT_TRUE(DialogSaid("\"nosuch.txt\" is not found"));
  const char* hostile[] = {"../zorva.cfg", "..\\zorva.cfg", "/etc/passwd", "GameData/messages.txt",
                           "GameData\\messages.txt", "C:tale.txt", "tale.txt\x07", "..", "x<y"};
  for (const char* name : hostile) {
    SetSAtt(src->SA, std::string("story <") + name + ">");
    ASSERT_TRUE(Ran("MORETEXT story")) << name;  // no wait: nothing was shown
    EXPECT_TRUE(DialogSaid("is not a plain file name")) << name;
  }
}

TEST_F(Output, VictoryReportInTheSaveDirectory) {
  VrennPtr pc = AddCharacter("Ilsa/../../Varn", NAV_DEFPLAYERTEAM, 5, 5);
  ASSERT_NE(pc, nullptr);
  pc->Stat[1] = 20;
  pc->Stat[2] = 1;
  SetSAtt(adv->SA, "HISTORY1 <The gate fell.>");
  player.More().Cancel();
  ASSERT_TRUE(Ran("VICTORY"));
  EXPECT_EQ(adv->S, 1);
  std::string file = ZS_VictoryFileName("Ilsa/../../Varn");
  EXPECT_EQ(file.rfind("SaveGame\\Victory_", 0), 0u);
  EXPECT_EQ(file.find('/'), std::string::npos);
  // "SaveGame\" is nine characters long, so substr(9) leaves the bare file name, which is then
  // joined in the platform's own way.
  fs::path path = fs::path("SaveGame") / file.substr(9);
  ASSERT_TRUE(fs::exists(path)) << path;
  std::ifstream in(path);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("20  (Heroic)"), std::string::npos) << all;
  EXPECT_NE(all.find("1  (Poor)"), std::string::npos) << all;
  EXPECT_NE(all.find("The gate fell."), std::string::npos);
  EXPECT_NE(all.find("Ilsa/../../Varn"), std::string::npos);
  // Nothing else was written outside SaveGame.
  for (const auto& e : fs::directory_iterator("SaveGame")) EXPECT_EQ(e.path(), path);
  // A report that cannot be written is said so and shown anyway.
  fs::remove(path);
  // A directory under the report's name makes opening it for writing fail.
  fs::create_directory(path);
  player.More().Cancel();
  ASSERT_TRUE(Ran("VICTORY"));
  EXPECT_TRUE(DialogSaid("could not be written"));
  EXPECT_TRUE(fs::is_directory(path));
}

}  // namespace
