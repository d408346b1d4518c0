// The character view, play options, help and records in the whole game,
// played by the scripted player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/program.h"
#include "core/base/ui4qm.h"
#include "core/base/upcall.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/player/charview.h"
#include "core/model/qmsensor.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"

namespace {

// Queues menu choices, typed text and cancels on the scripted player, runs a real screen function
// inside Play, then checks globals, dialog lines, screen text or attributes. The queue has to be
// filled before Play, because the screen takes its input from there while it runs. Menu builders
// are also called directly, with the linked list flattened by Values so that one comparison covers
// content and order. Settings, the program kind and the call table are shared by the whole
// program, so the tests that write them hold a guard. Menus and text lists that a test builds
// itself are disposed of by that test.
class CharViewTest : public gamefixture::GameTest {
protected:
  static std::vector<std::int32_t> Values(RPGMenu* m) {
    std::vector<std::int32_t> out;
    for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next) out.push_back(it->Value);
    return out;
  }
  // The pointer is passed by value, so walking it leaves the caller's head untouched for
  // DisposeSAtt. A null list gives an empty vector.
  static std::vector<std::string> Lines(SAttPtr l) {
    std::vector<std::string> out;
    for (; l != nullptr; l = l->Next) out.push_back(l->Info);
    return out;
  }
  // A personal communicator of the rating in the character's hands.
  static void GiveCommunicator(VrennPtr pc, int rating) {
    VrennPtr dev = NewVrenn(pc);
    dev->G = VG_ELECTRONICS;
    dev->S = GS_PCS;
    dev->V = static_cast<std::int16_t>(rating);
    // Runs after G, S and V are set, so the initialisation sees the finished kind and rating.
    InitVrenn(dev);
    InsertInvCom(pc, dev);
  }
};

TEST_F(CharViewTest, BurstSettingsStepAsTheyShould) {
  testsupport::SavedState<std::uint8_t> m(DefMissileBV), b(DefBallisticBV), e(DefBeamGunBV);
  DefMissileBV = BV_OFF;
  // Four picks in one visit go 1, 2, 3, 4 and back to 1. The menu stays open after a pick, so a
  // single Cancel ends it.
  for (int i = 0; i < 4; ++i) player.ChooseValue(4);
  player.Cancel();
  ASSERT_TRUE(Play([&] { SetPlayOptions(gb, nullptr); }));
  EXPECT_EQ(DefMissileBV, BV_OFF) << "four steps from 1 come back to 1";

  struct Case {
    std::uint8_t from, to;
  };
  // The round trip above would also pass if the entry did nothing, so here the steps are taken one
  // at a time, with a fresh visit for each starting value.
  for (const Case c : {Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, 1}}) {
    DefMissileBV = c.from;
    player.ChooseValue(4).Cancel();
    ASSERT_TRUE(Play([&] { SetPlayOptions(gb, nullptr); }));
    EXPECT_EQ(DefMissileBV, c.to) << int(c.from);
  }
  // Ballistic and beam weapons only switch between 1 and 4. The in-between values 2 and 3 both
  // fall to 1, so a setting of 3 needs two picks to reach 4.
  for (const Case c : {Case{2, 1}, Case{1, 4}, Case{4, 1}, Case{3, 1}}) {
    DefBallisticBV = c.from;
    DefBeamGunBV = c.from;
    player.ChooseValue(2).ChooseValue(3).Cancel();
    ASSERT_TRUE(Play([&] { SetPlayOptions(gb, nullptr); }));
    EXPECT_EQ(DefBallisticBV, c.to) << int(c.from);
    EXPECT_EQ(DefBeamGunBV, c.to) << int(c.from);
  }
}

TEST_F(CharViewTest, SwitchingTheControlStyleEndsTheTurn) {
  testsupport::SavedState<std::uint8_t> chara(CharacterMethod);
  VrennPtr pc = AddCharacter("Sela Brand", NAV_DEFPLAYERTEAM, 5, 5);
  CharacterMethod = RLBASEDINPUT;
  gb->ComTime = 100;
  // The entry's text carries the current style, so this choice matches only because the method was
  // set to RLBASEDINPUT above.
  player.Choose("Chara Control: Roguelike").Cancel();
  ASSERT_TRUE(Play([&] { SetPlayOptions(gb, pc); }));
  EXPECT_EQ(CharacterMethod, MENUBASEDINPUT);
  // The turn ends by moving the character's call time one past the clock: 100 + 1 = 101.
  EXPECT_EQ(NAttValue(pc->NA, NAG_ACTION, NAS_CALLTIME), 101);
}

TEST_F(CharViewTest, TheTextScreensShowNoDisplaySwitches) {
  // With no character and an immediate Cancel, the options must still draw their heading and
  // return.
  player.Cancel();
  ASSERT_TRUE(Play([&] { SetPlayOptions(gb, nullptr); }));
  EXPECT_NE(Screen().find("Preferences"), std::string::npos);
}

TEST_F(CharViewTest, TheViewOfAMechaOffersNoPortrait) {
  testsupport::SavedState<ProgramKind> kind(Program_Kind);
  VrennPtr pc = AddCharacter("Sela Brand", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10);
  ASSERT_NE(mek, nullptr);
  // Set after the character and the mecha are made, so only the menu building runs under the
  // changed kind.
  Program_Kind = ProgramKind::Graphical;
  RPGMenu* m = BuildCharViewMenu(pc);
  EXPECT_EQ(Values(m), (std::vector<std::int32_t>{1, 3, 2, 4, 5, 6, 7, 8, -1}));
  DisposeRPGMenu(m);
  m = BuildCharViewMenu(mek);
  // The same list as the character's without value 8. On the console below, 7 goes as well, even
  // for a character.
  EXPECT_EQ(Values(m), (std::vector<std::int32_t>{1, 3, 2, 4, 5, 6, 7, -1}));
  DisposeRPGMenu(m);
  Program_Kind = ProgramKind::Console;
  m = BuildCharViewMenu(pc);
  EXPECT_EQ(Values(m), (std::vector<std::int32_t>{1, 3, 2, 4, 5, 6, -1}));
  DisposeRPGMenu(m);
}

TEST_F(CharViewTest, TheViewLeadsToTrainingAndOptions) {
  VrennPtr pc = AddCharacter("Sela Brand", NAV_DEFPLAYERTEAM, 5, 5);
  // Cancel leaves the training and options screens and comes back to the view, where the next
  // choice is made. The injuries text is dismissed with More, and Done closes the view itself.
  player.Choose("Training").Cancel().Choose("Options").Cancel().Choose("Injuries and condition").More();
  player.Choose("Done");
  ASSERT_TRUE(Play([&] { PCViewChar(gb, pc); }));
}

TEST_F(CharViewTest, TheMemoCommandFollowsTheCommunicator) {
  // Static because the recording lambda captures nothing. It outlives the test body, hence the
  // clear before use.
  static std::vector<std::string> browsed;
  browsed.clear();
  UpcallGuard<CharViewTable> keep(CharViewCalls());
  CharViewCalls().BrowseMemoType = [](GameBoardPtr, const std::string& tag) { browsed.push_back(tag); };
  VrennPtr pc = AddCharacter("Sela Brand", NAV_DEFPLAYERTEAM, 5, 5);

  // No input is queued: without a communicator there is a message and no menu.
  ASSERT_TRUE(Play([&] { MemoBrowser(gb, pc); }));
  EXPECT_TRUE(DialogSaid("You have nothing to read messages on."));
  EXPECT_TRUE(browsed.empty());

  GiveCommunicator(pc, 1);
  ASSERT_TRUE(Play([&] { MemoBrowser(gb, pc); }));
  EXPECT_EQ(browsed, (std::vector<std::string>{"MEMO"})) << "a memo device opens the memos at once";

  browsed.clear();
  // The first device goes before the better one is given, so that the rating 3 alone decides what
  // is offered.
  DisposeVrenn(pc->InvCom);
  GiveCommunicator(pc, 3);
  player.Choose("Read e-mail").Choose("Read memos").Cancel();
  ASSERT_TRUE(Play([&] { MemoBrowser(gb, pc); }));
  EXPECT_EQ(browsed, (std::vector<std::string>{"EMAIL", "MEMO"}));

  RPGMenu* m = BuildMemoMenu(3);
  EXPECT_EQ(Values(m), (std::vector<std::int32_t>{1, 2})) << "a telephone reads no news";
  DisposeRPGMenu(m);
  // Rating 5 adds the entry with value 5 to the two that rating 3 already has.
  m = BuildMemoMenu(5);
  EXPECT_EQ(Values(m), (std::vector<std::int32_t>{1, 2, 5}));
  DisposeRPGMenu(m);
}

TEST_F(CharViewTest, TheKeyListLeavesOutCommandsWithoutADescription) {
  RPGMenu* m = BuildKeyMapMenu();
  int listed = 0;
  for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next) {
    if (it->Msg.find("Dir-Up") != std::string::npos || it->Msg.find("Dir-Down") != std::string::npos ||
        it->Msg.find("Dir-Left") != std::string::npos || it->Msg.find("Dir-Right") != std::string::npos)
      continue;  // the aliases
    ++listed;
    // An item's Value is its index in KeyMap, which ties the menu line back to its command.
    EXPECT_FALSE(KeyMap[it->Value].CmdDesc.empty()) << it->Msg;
  }
  int described = 0;
  for (int k = 1; k <= NUMMAPPEDKEYS; ++k)
    if (!KeyMap[k].CmdDesc.empty()) ++described;
  // Equal counts catch a described command missing from the menu. Aliases are skipped in the first
  // count but not in the second, so an alias given a description would break this too.
  EXPECT_EQ(listed, described);
  for (const char* hidden : {"ForcePlot", "MechaPartBrowser", "ShowRep", "DirectScript", "SelectPortrait",
                             "RenameMecha", "EditMenuOrder", "CanSeeAll"})
    for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next)
      EXPECT_EQ(it->Msg.find(std::string(" - ") + hidden + "("), std::string::npos) << it->Msg;
  // Each line begins with its key.
  bool look = false;
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // prefix test.
  for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next)
    look = look || it->Msg.rfind("l - Look(", 0) == 0;
  EXPECT_TRUE(look);
  DisposeRPGMenu(m);
}

TEST_F(CharViewTest, HelpShowsTheManuals) {
  // More than 20 lines shows that real text was loaded, not an empty list.
  for (const char* file : {MANUAL_CHARA, MANUAL_UMEK, MANUAL_MECHA}) {
    SAttPtr l = LoadStringList(file);
    EXPECT_GT(NumSAtts(l), 20) << file;
    DisposeSAtt(l);
  }
  player.Choose("Your character").Cancel().Choose("Keys").Cancel().Choose("Back");
  ASSERT_TRUE(Play([&] { PCRLHelp(gb); }));
  // A file that does not exist must let the browser return, with no input waiting for it.
  ASSERT_TRUE(Play([&] { BrowseTextFile(gb, "doc\\no_such_manual.txt"); }));
}

TEST_F(CharViewTest, PersonalHistoryTakesHistoryTextsInAnyCase) {
  EXPECT_EQ(PersonalHistoryList(gb), nullptr);
  ASSERT_TRUE(Play([&] { BrowsePersonalHistory(gb, nullptr); })) << "nothing is shown";
  // The history is read from the root above the current scene, so the texts are stored there.
  VrennPtr adv = FindRoot(gb->Scene);
  SetSAtt(adv->SA, "HISTORY1 <You left the river wards.>");
  // An unrelated attribute between the history texts, which the list must pass over. The last one
  // ends in a letter, so what follows the prefix need not be a number.
  SetSAtt(adv->SA, "NAME <Test Adventure>");
  SetSAtt(adv->SA, "history2 <You joined the militia.>");
  SetSAtt(adv->SA, "HiStOrYx <You bought a mecha.>");
  SAttPtr l = PersonalHistoryList(gb);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"You left the river wards.", "You joined the militia.",
                                                "You bought a mecha."}));
  DisposeSAtt(l);
}

TEST_F(CharViewTest, ShowRepPrintsOnlyTraitsThatAreThere) {
  VrennPtr pc = AddCharacter("Sela Brand", NAV_DEFPLAYERTEAM, 5, 5);
  // The traits sit under negative numbers, here -1 to -7. With all of them at zero nothing may be
  // printed, hence the comparison of the dialog's size.
  for (int t = 1; t <= 7; ++t) SetNAtt(pc->NA, NAG_CHARDESCRIPTION, static_cast<std::int16_t>(-t), 0);
  const std::size_t before = Dialog().size();
  ShowRep(pc);
  EXPECT_EQ(Dialog().size(), before);
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_CHEERFUL, -40);
  ShowRep(pc);
  // The value is printed without its sign: -40 appears as 40.
  EXPECT_TRUE(DialogSaid("(40)"));
}

TEST_F(CharViewTest, DirectScriptNeedsTheDebugKeys) {
  testsupport::SavedState<bool> keys(Cheat_DebugKeys);
  Cheat_DebugKeys = false;
  ASSERT_TRUE(Play([&] { DirectScript(gb); })) << "no prompt without the switch";
  Cheat_DebugKeys = true;
  // Queued only for the second run. The first has no answer waiting, so it can finish only if no
  // prompt opens.
  player.Type("");
  ASSERT_TRUE(Play([&] { DirectScript(gb); }));
}

}  // namespace
