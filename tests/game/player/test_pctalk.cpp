// Talking, the telephone and the address book, in the whole game with a
// scripted player.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/qmsensor.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/campaign/pcsave.h"
#include "game/player/pctalk.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "script/social/reaction.h"
#include "script/social/conversation.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"
#include "tests/support/testsupport.h"

namespace {

// Sets a player character and an NPC four squares apart and gives access to the global phone list
// and the stored redial name.
class Talking : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    pc = AddCharacter("Tamsin", NAV_DEFPLAYERTEAM, 10, 10);
    npc = AddCharacter("Orrin Vale", 0, 14, 10);
    SetNAtt(pc->NA, NAG_PERSONAL, NAS_CID, 7);
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 12);
    // Reaction scores are filed under the other person's character id, so 12 here is the NPC's.
    // The high score of 300 keeps dislike from being the reason for a refusal in the tests that
    // use this pair.
    SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, 300);
    gb->ComTime = 100;
  }
  void TearDown() override {
    // The phone list is global and would carry its entries into the next test.
    DisposeSAtt(PHONE_Name_List.Var());
    GameTest::TearDown();
  }
  // The phone is an electronics device put in the character's own inventory; without it the
  // telephone command refuses.
  static void GivePhone(VrennPtr who) {
    VrennPtr dev = NewVrenn(who);
    dev->G = VG_ELECTRONICS;
    dev->S = GS_PCS;
    dev->V = 3;
    InitVrenn(dev);
    InsertInvCom(who, dev);
  }
  static void Book(std::initializer_list<const char*> entries) {
    // Book replaces the list instead of adding to it, so a test can call it again to start over,
    // or with no entries to empty it.
    DisposeSAtt(PHONE_Name_List.Var());
    for (const char* e : entries) StoreSAtt(PHONE_Name_List.Var(), e);
  }
  // Copies the texts in list order, so a comparison also checks that adding and deleting keep the
  // order.
  static std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (SAttPtr s = PHONE_Name_List; s != nullptr; s = s->Next) out.push_back(s->Info);
    return out;
  }
  std::string Redial() const { return SAttValue(pc->SA, "REDIAL"); }
  VrennPtr pc = nullptr;
  VrennPtr npc = nullptr;
};

// The NPC stands at x 14 against the player's 10, a distance of exactly 4, and is heard. At 15 the
// distance is 5 and the talk is refused, unless it goes by telephone.
TEST_F(Talking, RangeOfFourSquares) {
  player.Choose("Goodbye");
  ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, pc, npc, false); }));
  EXPECT_TRUE(DialogSaid("You start a conversation with Orrin Vale."));
  EXPECT_EQ(Redial(), "Orrin Vale");
  SetNAtt(npc->NA, NAG_LOCATION, NAS_X, 15);
  ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, pc, npc, false); }));
  EXPECT_TRUE(DialogSaid("Orrin Vale is too far away to talk to."));
  // The telephone reaches any distance.
  player.Choose("Goodbye");
  ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, pc, npc, true); }));
  // The opening message was already said in the first talk, so it proves nothing here. That both
  // goodbyes were used up shows that the telephone call really opened a conversation.
  EXPECT_EQ(player.Left(), 0u);
}

// The calls go by telephone, so distance cannot be what stops them. An id of 0 gives silence, and
// a null NPC is accepted and gets a message of its own.
TEST_F(Talking, WithoutACharacterIdNobodyAnswers) {
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 0);
  ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, pc, npc, true); }));
  EXPECT_TRUE(DialogSaid("Orrin Vale does not respond."));
  ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, pc, nullptr, true); }));
  EXPECT_TRUE(DialogSaid("There is nobody there to talk to."));
}

TEST_F(Talking, AnEnemyRefusesForTwentyFiveMinutes) {
  SetNAtt(npc->NA, NAG_LOCATION, NAS_TEAM, 2);
  gb->ComTime = 4000;
  ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, pc, npc, false); }));
  EXPECT_TRUE(DialogSaid("Orrin Vale does not want to talk to you."));
  // The refusal is stored as a time: 4000 plus 25 minutes of 60 seconds, or 1500, gives 5500. The
  // liking of 300 does not help against an enemy team.
  EXPECT_EQ(NAttValue(npc->NA, NAG_PERSONAL, NAS_RETALK), 5500);
}

TEST_F(Talking, BeforeItsTimeOnlyLuckOrAPersonaMakesItTalk) {
  // A PC whose intimidation is one four-sided die, and a cool reaction.
  VrennPtr me = NewVrenn(nullptr);
  me->G = VG_CHARACTER;
  for (int i = 1; i <= 8; ++i) me->Stat[i] = 1;
  SetSAtt(me->SA, "NAME <Wren>");
  ExpandCharacter(me);
  SetNAtt(me->NA, NAG_LOCATION, NAS_X, 12);
  SetNAtt(me->NA, NAG_LOCATION, NAS_Y, 11);
  SetNAtt(me->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  DeployMek(gb, me, true);
  // The starting reaction depends on the characters, so it is measured first and then offset. With
  // a base of 5, for instance, the stored score becomes -25 and the total -20; the assert confirms
  // the sum.
  int32_t base = ReactionScore(gb->Scene, me, npc);
  SetNAtt(me->NA, NAG_REACTIONSCORE, 12, -20 - base);
  ASSERT_EQ(ReactionScore(gb->Scene, me, npc), -20);
  // The NPC will not talk again before 5500 and the clock is set to 4000, so this talk comes too
  // early.
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_RETALK, 5500);
  gb->ComTime = 4000;
  {
    // The die shows 3, no refusal (119), and the luck draw is 0: not
    // below a reaction of -20 + 20.
    ScriptedRandom draws({2, 119, 0});
    ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, me, npc, false); }));
    EXPECT_TRUE(DialogSaid("Orrin Vale has nothing to say to you right now."));
  }
  VrennPtr persona = NewVrenn(nullptr);
  persona->G = VG_PERSONA;
  // The persona is tied to the NPC by number: its S equals the NPC's character id, 12.
  persona->S = 12;
  SetSAtt(persona->SA, "GREETING <NEWCHAT>");
  InsertSubCom(gb->Scene, persona);
  {
    // The draws are the same as in the refused talk, so the persona is the one thing that can have
    // changed the outcome.
    ScriptedRandom draws({2, 119, 0});
    player.Choose("Goodbye");
    ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, me, npc, false); }));
    EXPECT_TRUE(DialogSaid("You start a conversation with Orrin Vale."));
  }
}

TEST_F(Talking, TelephoneByNameRedialAndJob) {
  // No phone has been handed out yet, so the command must end with a message before it prompts for
  // a name.
  Play([&] { PCTelephone(gb, pc); });
  EXPECT_TRUE(DialogSaid("You have no phone."));
  GivePhone(pc);
  player.Type("Orrin Vale").Choose("Goodbye");
  ASSERT_TRUE(Play([&] { PCTelephone(gb, pc); }));
  EXPECT_EQ(Redial(), "Orrin Vale");
  // "*" redials the last name (the prompt starts with it; the player
  // rubs it out first).
  player.Type(std::string(12, '\b') + "*").Choose("Goodbye");
  // The name left in the prompt is ten characters long, so twelve backspaces clear it with two to
  // spare.
  ASSERT_TRUE(Play([&] { PCTelephone(gb, pc); }));
  EXPECT_EQ(player.Left(), 0u);
  // A job keyword reaches a character of that job.
  SetSAtt(npc->SA, "JOB <Mechanic>");
  // REDIAL is blanked so that the name found there afterwards can only come from this call. It
  // also leaves no old text in the prompt ahead of the typed word.
  SetSAtt(pc->SA, "REDIAL <>");
  player.Type("Mechanic").Choose("Goodbye");
  ASSERT_TRUE(Play([&] { PCTelephone(gb, pc); }));
  EXPECT_EQ(Redial(), "Orrin Vale");  // who answered
  SetSAtt(pc->SA, "REDIAL <>");
  player.Type("Nobody Here");
  ASSERT_TRUE(Play([&] { PCTelephone(gb, pc); }));
  EXPECT_TRUE(DialogSaid("Nobody called Nobody Here answers."));
  // With nothing to redial, "*" does nothing.
  SetSAtt(pc->SA, "REDIAL <>");
  player.Type("*");
  ASSERT_TRUE(Play([&] { PCTelephone(gb, pc); }));
}

TEST_F(Talking, AddressBookCallAddDeleteRedial) {
  GivePhone(pc);
  SetSAtt(npc->SA, "JOB <Mechanic>");
  Book({"Mechanic shop <fixes anything>"});
  // A job word in the book reaches a mechanic.
  player.Choose("Call").Choose("Mechanic shop").Choose("Goodbye").Cancel();
  // The entry's name is "Mechanic shop", and nobody is called that; its first word matches the
  // NPC's job, so the call reaches him.
  ASSERT_TRUE(Play([&] { PCAddressBook(gb, pc); }));
  EXPECT_TRUE(DialogSaid("You start a conversation with Orrin Vale."));
  // One who gives no answer leaves the job word to redial, and the book's
  // redial looks for a character of that name only.
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 0);
  player.Choose("Call").Choose("Mechanic shop").Cancel();
  ASSERT_TRUE(Play([&] { PCAddressBook(gb, pc); }));
  // A call that is answered stores the name of the person; this unanswered one stores the word
  // that was dialled.
  EXPECT_EQ(Redial(), "Mechanic");
  player.Choose("Redial").Cancel();
  ASSERT_TRUE(Play([&] { PCAddressBook(gb, pc); }));
  EXPECT_TRUE(DialogSaid("Nobody called Mechanic answers."));

  SetSAtt(pc->SA, "REDIAL <>");
  // Two prompts follow each other, first the name and then the description. They are joined into
  // one entry in the form "name <description>".
  player.Choose("Add a name").Type("Mira Voss").Type("runs the depot").Cancel();
  ASSERT_TRUE(Play([&] { PCAddressBook(gb, pc); }));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Mechanic shop <fixes anything>", "Mira Voss <runs the depot>"}));

  Book({"Ann <first>", "Bo <second>", "Cy <third>"});
  player.Choose("Delete a name").Choose("Bo").Cancel();
  ASSERT_TRUE(Play([&] { PCAddressBook(gb, pc); }));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Ann <first>", "Cy <third>"}));
  // Positions count from 1, so after Bo is removed Cy moves up from third place to second.
  EXPECT_EQ(RetrieveSAtt(PHONE_Name_List, 2)->Info, "Cy <third>");
}

// Angle brackets would break the "name <description>" form and are refused, as are control
// characters such as a tab or 0x7F. The bytes of an accented UTF-8 letter are accepted.
TEST_F(Talking, TypedNamesMustBeSound) {
  struct Case {
    const char* name;
    bool sound;
  } cases[] = {{"Mira Voss", true}, {"", false}, {"a<b", false}, {"a>b", false}, {"tab\there", false},
               {"caf\xC3\xA9", true}, {"del\x7F", false}};
  for (const Case& c : cases) EXPECT_EQ(PhoneNameIsSound(c.name), c.sound) << c.name;
  // A sound line has a name that is not blank, then one opening bracket and one closing bracket
  // that ends the line. The description between them may be empty.
  struct Line {
    const char* line;
    bool sound;
  } lines[] = {{"Bo <x>", true}, {"Bo <>", true}, {"Bo <x", false}, {"<x>", false}, {" <x>", false},
               {"Bo <x<y>", false}, {"B>o <x>", false}, {"Bo x>", false}, {"Bo <x>y", false}};
  for (const Line& l : lines) EXPECT_EQ(AddressBookLineIsSound(l.line), l.sound) << l.line;
  // An empty name is refused with a word to the player.
  player.Type("");
  ASSERT_TRUE(Play([&] { PCAddressBookAdd(gb, pc); }));
  EXPECT_TRUE(DialogSaid("A name cannot be empty."));
  // The refused name must leave no entry behind, not even an empty one.
  EXPECT_EQ(PHONE_Name_List.get(), nullptr);
}

TEST_F(Talking, AddressBookFileRoundTrips) {
  // The book's file name is derived from the save's by turning the RPG prefix into PHONE, with the
  // rest kept as it is, including %20. A name with another prefix has no book and gives an empty
  // string.
  EXPECT_EQ(AddressBookFileName("SaveGame\\RPGRed%20Fox.txt"), "SaveGame\\PHONERed%20Fox.txt");
  EXPECT_EQ(AddressBookFileName("SaveGame\\QMUx.txt"), "");
  // The entries include an empty description and a non-ASCII name, the two kinds most easily lost
  // in a round trip.
  Book({"Mira Voss <runs the depot>", "Orrin Vale <>", "Caf\xC3\xA9 owner <sells noodles>"});
  ASSERT_TRUE(SaveAddressBook("SaveGame\\PHONETest.txt"));
  std::string first = testsupport::ReadFile(DataFile("SaveGame/PHONETest.txt"));
  EXPECT_EQ(first.rfind("%%% File saved by SaveStringList %%%\n", 0), 0u);
  // The return value is the number of lines skipped as damaged, so 0 means that the whole file was
  // read.
  EXPECT_EQ(LoadAddressBook("SaveGame\\PHONETest.txt"), 0);
  ASSERT_TRUE(SaveAddressBook("SaveGame\\PHONEAgain.txt"));
  // Saving, loading and saving again must give the same bytes, which shows that nothing was lost
  // or altered on the way.
  EXPECT_EQ(testsupport::ReadFile(DataFile("SaveGame/PHONEAgain.txt")), first);
  // An empty book is the header alone.
  Book({});
  ASSERT_TRUE(SaveAddressBook("SaveGame\\PHONEEmpty.txt"));
  EXPECT_EQ(testsupport::ReadFile(DataFile("SaveGame/PHONEEmpty.txt")), "%%% File saved by SaveStringList %%%\n");
  // The campaign save's link: what it writes, and a book a restore read.
  SAttPtr read = nullptr;
  StoreSAtt(read, "Good <one>");
  StoreSAtt(read, "Bad <one");
  // Entries from a restored campaign pass the same check as those from a file: the one without its
  // closing bracket is dropped.
  ReplaceCampaignAddressBook(read);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Good <one>"}));
  EXPECT_EQ(Campaign_AddressBook.Current(), PHONE_Name_List.get());
  // A missing book is an empty one.
  Book({"Old <entry>"});
  // The old entry is put in first to show that a missing file empties the list and does not merely
  // leave it alone.
  EXPECT_EQ(LoadAddressBook("SaveGame\\PHONENone.txt"), 0);
  EXPECT_EQ(PHONE_Name_List.get(), nullptr);
}

TEST_F(Talking, DamagedAddressBookKeepsWhatIsSound) {
  testsupport::WriteFile(DataFile("SaveGame/PHONEBad.txt"),
                         "%%% File saved by SaveStringList %%%\n"
                         "Mira Voss <runs the depot>\n"
                         "\x01\x02garbage\n"
                         "Orrin <half a li\n"
                         "Cy <third>\n"
                         "Ann <a>b>\n"
                         "Dee <last, cut off");
  Book({"Old <entry>"});
  EXPECT_EQ(LoadAddressBook("SaveGame\\PHONEBad.txt"), 4);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Mira Voss <runs the depot>", "Cy <third>"}));
  EXPECT_TRUE(DialogSaid("The address book has a damaged line 3 that was skipped."));
  EXPECT_TRUE(DialogSaid("The address book has a damaged line 7 that was skipped."));
}

// With CHEAT_NPC_EDIT the conversation's editing keys open the portrait
// chooser and the renaming prompt for the NPC, and the talk goes on.
TEST_F(Talking, NPCEditKeysReachThePortraitAndTheName) {
  // The guard restores the global flag when the test ends, also if an assert leaves it early.
  testsupport::SavedState<bool> cheat(Cheat_NPC_Edit);
  Cheat_NPC_Edit = true;
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_FEMALE);
  // Forty backspaces are more than the old name needs, so the new one is typed into an empty
  // prompt.
  const std::string rub(40, '\b');
  player.Press("SelectPortrait").Choose("por_f_1.png");
  player.Press("RenameMecha").Keys(rub).Type("Orla Vale").Choose("Goodbye");
  ASSERT_TRUE(Play([&] { DoTalkingWithNPC(gb, pc, npc, false); }));
  // An empty queue shows that both editing screens opened in turn and that the talk then went on
  // to its goodbye.
  EXPECT_EQ(player.Left(), 0u);
  EXPECT_EQ(SAttValue(npc->SA, "SDL_PORTRAIT"), "por_f_1.png");
  EXPECT_EQ(SAttValue(npc->SA, "NAME"), "Orla Vale");
}

// The command first asks for a target in the looker. Cancelling there ends it with a message and
// no conversation, so no goodbye is queued.
TEST_F(Talking, TalkCommandThroughTheLooker) {
  player.Cancel();
  ASSERT_TRUE(Play([&] { PCTalk(gb, pc); }));
  EXPECT_TRUE(DialogSaid("Talking cancelled."));
}

}  // namespace
