// Team mode: the unit file, creating and loading a unit, the headquarters
// menus, trading, hiring and repair, and the skirmish's figures and return.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/chargen/randchar.h"
#include "game/hq/hqcombat.h"
#include "game/hq/hqtrade.h"
#include "game/hq/zorvahq.h"
#include "game/mainmenu.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"

namespace {

std::string ReadAll(const std::string& path) { return testsupport::ReadFile(path); }

// Flattens a menu into one string per item, text and value together, in list order, so a single
// comparison checks wording, order and the number that a choice returns.
std::vector<std::string> Items(RPGMenu* m) {
  std::vector<std::string> out;
  for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next)
    out.push_back(it->Msg + " =" + std::to_string(it->Value));
  return out;
}

std::int32_t Credits(VrennPtr u) { return NAttValue(u->NA, NAG_EXPERIENCE, NAS_CREDITS); }

class HQTest : public gamefixture::GameTest {
protected:
  // The unit is this class's own to free, apart from the board that GameTest looks after, so
  // whatever unit points at when a test ends is disposed of here.
  void TearDown() override {
    DisposeVrenn(unit);
    GameTest::TearDown();
  }

  // Overwrites the unit pointer without freeing the old unit. A test that makes a second one must
  // dispose of the first or keep its pointer beforehand.
  VrennPtr NewUnit(const std::string& name, std::int32_t credits = NAV_STARTINGCASH) {
    unit = NewVrenn(nullptr);
    unit->G = VG_UNIT;
    SetSAtt(unit->SA, "name <" + name + ">");
    SetNAtt(unit->NA, NAG_EXPERIENCE, NAS_CREDITS, credits);
    return unit;
  }

  // A shipped design, taken off the fixture's board into the unit, its
  // pilot (when named) among the unit's pilots and assigned to it.
  VrennPtr UnitMecha(const std::string& design, const std::string& pilot = "") {
    // AddMecha places the mecha on the board, so it has to be unlinked from gb->Meks before it
    // goes into the unit. Otherwise it would hang in two lists with two owners.
    VrennPtr mek = AddMecha(design, NAV_DEFPLAYERTEAM, 5, 5, pilot);
    DelinkVrenn(gb->Meks, mek);
    VrennPtr p = ExtractPilot(mek);
    // These attributes belong to a mecha standing on a map. Left in place, they would end up in
    // the unit and in any unit file saved from it.
    for (std::int16_t g : {NAG_LOCATION, NAG_ACTION, NAG_VISIBILITY}) StripNAtt(mek, g);
    InsertInvCom(unit, mek);
    // A pilot is kept only if the caller named one. With an empty name, a pilot that came with the
    // mecha is dropped, so the mecha enters the unit unassigned.
    if (p != nullptr && !pilot.empty()) {
      StripNAtt(p, NAG_LOCATION);
      InsertSubCom(unit, p);
      // The whole hardware list is passed because an assignment concerns more than one mecha: a
      // pilot may hold only one, so an earlier assignment has to be found and cleared.
      AssociatePilotMek(unit->InvCom, p, mek);
    } else {
      DisposeVrenn(p);
    }
    return mek;
  }

  // Takes the name as it stands on disk, where a space is written %20. The menus show the same
  // file with a plain space, so the queued choices and these paths are spelled differently.
  std::string SaveFile(const std::string& bare) const { return DataFile("SaveGame/" + bare); }

  VrennPtr unit = nullptr;
};

// ---- prices and figures ------------------------------------------------------------

TEST(HQFigures, BuyingAndSellingPrices) {
  // Up to skill 10 the full value is paid. Each point above takes off 2 percent, so skill 11 pays
  // 980 of 1000 and skill 20 pays 800, and the discount stops at 40 percent, which skill 30
  // reaches. A worthless item still costs 1, and a value of 5000000000 is held at the largest
  // 32-bit price.
  struct Buy {
    int skill;
    std::int64_t value;
    std::int32_t price;
  } buys[] = {
      {0, 1000, 1000}, {10, 1000, 1000}, {11, 1000, 980}, {20, 1000, 800},
      {30, 1000, 600}, {40, 1000, 600},  {30, 0, 1},      {10, 5000000000LL, 2147483647},
  };
  for (const Buy& b : buys) EXPECT_EQ(HQPurchasePrice(b.value, b.skill), b.price) << b.skill << " " << b.value;
  // The percentage is taken of the value left after damage. The skilled rows fit skill plus 20: 11
  // gives 31 percent and 40 gives 60. Skill 0 does not follow that line and gets the whole damaged
  // value.
  struct Sell {
    int skill;
    std::int64_t value;
    int percent;
    bool destroyed;
    std::int32_t got;
  } sells[] = {
      {40, 1000, 100, false, 600},  // 60 percent
      {90, 1000, 100, false, 600},  // the skill counts as 40 at most
      {0, 900, 100, true, 300},     // a third of the damaged value
      {0, 1000, 50, false, 500},    // unskilled: the full damaged value
      {11, 1000, 100, false, 310},  // skill 11 leaves 31 percent
      {0, 0, 100, false, 1},        // at least 1
  };
  for (const Sell& s : sells)
    EXPECT_EQ(HQSaleValue(s.value, s.percent, s.destroyed, s.skill), s.got) << s.skill << " " << s.value;
}

TEST(HQFigures, SkirmishBudgetPayAndExperience) {
  // At hard the budget is three times what the unit brings: 100000 becomes 300000. The pay figures
  // below are worked out from this one budget.
  const std::int32_t B = SkirmishBudget(SKIRMISH_HARD, 100000);
  EXPECT_EQ(B, 300000);
  // A win pays 2 percent of the budget, 6000 of 300000, a loss a third of that and a draw nothing.
  // The same budget is used in each row, so the pay stays 6000 for an easy win while the
  // experience falls from 50 to 25.
  struct Case {
    int R, D;
    std::int32_t pay, xp;
  } cases[] = {
      {1, SKIRMISH_HARD, 6000, 50}, {-1, SKIRMISH_HARD, 2000, 25}, {0, SKIRMISH_HARD, 0, 0},
      {1, SKIRMISH_EASY, 6000, 25}, {-1, SKIRMISH_SUICIDAL, 2000, 37},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkirmishPay(c.R, B), c.pay) << c.R;
    EXPECT_EQ(SkirmishExperience(c.R, c.D), c.xp) << c.R << " " << c.D;
  }
  // The worth is built as a 64-bit number, four times the 32-bit limit, so the budget has to be
  // cut down before it is stored in 32 bits.
  EXPECT_EQ(SkirmishBudget(SKIRMISH_SUICIDAL, 2147483647LL * 4), 2147483647) << "clamped, not wrapped";
}

// ---- the unit file, creating and loading ----------------------------------------------

TEST_F(HQTest, ExitWritesTheUnitFileAndTheMenuCannotBeCancelled) {
  RPGMenu* m = CreateHQMainMenu();
  EXPECT_EQ(m->Mode, RPMNOCANCEL);
  DisposeRPGMenu(m);
  // Escape is no cancel here: it is the quit key, which is "Exit".
  player.Type("Red Fox").Choose("Display Log").Cancel().Cancel();
  // The answers are queued before the run because the dispatch returns only after the headquarters
  // have been left. The name is taken first, then the menu choices in order.
  ASSERT_TRUE(Play([] { MainMenuDispatch(MM_NEWUNIT); }));
  const std::string text = ReadAll(SaveFile("QMURed%20Fox.txt"));
  ASSERT_FALSE(text.empty()) << "Exit wrote the unit file";
  EXPECT_NE(text.find("name <Red Fox>"), std::string::npos);
  EXPECT_NE(text.find("VERSION_RUNNING <"), std::string::npos);
  EXPECT_NE(text.find("VERSION_GENERATE <"), std::string::npos);
  EXPECT_NE(text.find("0 4 2 250000"), std::string::npos) << "the starting credits\n" << text;
  EXPECT_TRUE(LogSaid("CreateNewUnit: \"Red Fox\""));
}

TEST_F(HQTest, NamesOfNewUnits) {
  // The typed names are offered one after another within a single call, so a refused name must
  // lead to another question and not to the end of the dialog.
  struct Case {
    std::vector<std::string> typed;
    const char* file;  // nullptr: no unit made
  } cases[] = {
      {{""}, nullptr},                             // empty: back to the main menu
      {{"../evil", "a/b", "  Gray  "}, "QMUGray.txt"},  // refused twice, then trimmed
  };
  for (const Case& c : cases) {
    for (const std::string& t : c.typed) player.Type(t);
    // The headquarters menu opens only when a unit was made, so the empty name needs no Exit in
    // the queue.
    if (c.file != nullptr) player.Choose("Exit");
    ASSERT_TRUE(Play([] { CreateNewUnit(); }));
    if (c.file != nullptr) {
      EXPECT_TRUE(std::filesystem::exists(SaveFile(c.file))) << c.file;
    }
  }
  // Counted after both cases: the one entry is Gray's file, which shows that neither the empty
  // name nor the two refused ones left anything in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataFile("SaveGame")), {}), 1);
}

TEST_F(HQTest, ANewUnitAsksBeforeItReplacesAnother) {
  // The planted text is not a unit at all, so any rewrite of the file shows at once. Declining
  // leads back to the name question, which is why a second name is queued.
  std::ofstream(SaveFile("QMUTaken.txt")) << "old\n";
  player.Type("Taken").Choose("Keep the old one").Type("Other").Choose("Exit");
  ASSERT_TRUE(Play([] { CreateNewUnit(); }));
  EXPECT_EQ(ReadAll(SaveFile("QMUTaken.txt")), "old\n");
  EXPECT_TRUE(std::filesystem::exists(SaveFile("QMUOther.txt")));
  player.Type("Taken").Choose("Replace the old unit").Choose("Exit");
  ASSERT_TRUE(Play([] { CreateNewUnit(); }));
  EXPECT_NE(ReadAll(SaveFile("QMUTaken.txt")).find("name <Taken>"), std::string::npos);
}

TEST_F(HQTest, LoadingWithoutUnitFilesCreatesOne) {
  // With no unit file to list, the first thing asked is a name, so the queue starts with typed
  // text and not with a file choice.
  player.Type("Blue Lance").Choose("Exit");
  ASSERT_TRUE(Play([] { MainMenuDispatch(MM_LOADUNIT); }));
  EXPECT_TRUE(std::filesystem::exists(SaveFile("QMUBlue%20Lance.txt")));
}

TEST_F(HQTest, ADamagedUnitFileOpensNoHeadquarters) {
  NewUnit("Whole");
  UnitMecha("Tessel Warden", "Ilsa Varn");
  ASSERT_TRUE(SaveUnit(unit));
  // Serves twice: as the source of the half-length and overlong texts below, and as the exact
  // bytes that the sound file must still have after a load and a save.
  const std::string good = ReadAll(SaveFile("QMUWhole.txt"));
  // Each text fails in a different way: the unit ends too early, a complete unit is followed by
  // more data, a record is of the wrong kind, or there is nothing to read.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"text after the unit", good + "0 0 0 0 0\n"},
      {"a character, not a unit", "0 2 0 0 0\n-1\nname <Nobody>\nZ\n-1\n-1\n-1\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadUnit reads the file. Binary mode keeps the line ends as they are in the text.
    std::ofstream(SaveFile("QMUBad.txt"), std::ios::binary) << c.text;
    // No Exit is queued on purpose. If a damaged file did open the headquarters, their menu would
    // ask for a choice that the script does not hold.
    player.Choose("QMUBad.txt").More();
    ASSERT_TRUE(Play([] { LoadUnit(); })) << "no headquarters menu was shown";
    EXPECT_TRUE(DialogSaid("damaged or cut short"));
  }
  // The good one loads and saves again to the very same file.
  player.Choose("QMUWhole.txt").Choose("Exit");
  ASSERT_TRUE(Play([] { LoadUnit(); }));
  EXPECT_EQ(ReadAll(SaveFile("QMUWhole.txt")), good);
}

TEST_F(HQTest, AFailedSaveSaysSoAndLeavesNothingBehind) {
  NewUnit("Keeper");
  // A directory where the file should go: the rename over it fails.
  std::filesystem::create_directories(SaveFile("QMUKeeper.txt/inside"));
  // The save must report failure both ways: false to the caller, who may be about to delete
  // something that relies on it, and a message to the player.
  EXPECT_FALSE(SaveUnit(unit));
  EXPECT_TRUE(DialogSaid("The unit Keeper could not be saved"));
  EXPECT_TRUE(std::filesystem::is_directory(SaveFile("QMUKeeper.txt/inside")));
  // The single entry is the directory planted above, so whatever was written on the way to the
  // failed rename has been removed again.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataFile("SaveGame")), {}), 1)
      << "no temporary file left";
  // A name that cannot be a file name is refused before anything is written.
  SetSAtt(unit->SA, "name <../Out>");
  EXPECT_FALSE(SaveUnit(unit));
  // An empty string is how UnitFileName refuses a name, so callers have to test for it before they
  // build a path.
  EXPECT_EQ(UnitFileName("../Out"), "");
  EXPECT_EQ(UnitFileName("a<b"), "");
  // %2F is the escaped slash. The check makes sure the refused name was not simply escaped and
  // written one folder up.
  EXPECT_FALSE(std::filesystem::exists(DataFile("QMU..%2FOut.txt")));
}

// ---- the side menus ----------------------------------------------------------

TEST_F(HQTest, MenusOfPilotsAndMecha) {
  NewUnit("Menus");
  VrennPtr a = UnitMecha("Tessel Warden", "Ilsa Varn");
  VrennPtr b = UnitMecha("Corvane Pike");
  // Points the mecha at a pilot the unit does not have, as could be left behind when a pilot is
  // gone.
  SetSAtt(b->SA, "pilot <Nobody Here>");
  VrennPtr junk = NewVrenn(nullptr);
  junk->G = VG_SWAG;
  SetSAtt(junk->SA, "name <Bent Strut>");
  InsertInvCom(unit, junk);
  RPGMenu* mm = CreateHQMechaMenu(unit);
  // The value is the place in the unit's hardware list, counted from 1, while anything that is not
  // a mecha gets -1 and so cannot be opened.
  EXPECT_EQ(Items(mm), (std::vector<std::string>{"Tessel Warden (Ilsa Varn) =1", "Corvane Pike =2",
                                                  "JUNK: Bent Strut =-1"}));
  DisposeRPGMenu(mm);
  // Building the menu changes the data: the stale name is erased from the mecha itself, not just
  // left out of the menu text.
  EXPECT_EQ(SAttValue(b->SA, "pilot"), "") << "a name that names nobody is forgotten";
  RPGMenu* pm = CreateHQPilotMenu(unit);
  EXPECT_EQ(Items(pm), (std::vector<std::string>{"Ilsa Varn + =1"}));
  DisposeRPGMenu(pm);
  // Picking the junk ends the selection.
  player.Choose("JUNK: Bent Strut");
  // No Cancel is queued after the junk item, so the call has to return by itself.
  ASSERT_TRUE(Play([&] { ExamineUnitMecha(unit); }));
  EXPECT_EQ(SAttValue(a->SA, "pilot"), "Ilsa Varn");
}

TEST_F(HQTest, AssigningPilotsBothWays) {
  NewUnit("Assign");
  UnitMecha("Tessel Warden", "Ilsa Varn");
  VrennPtr pike = UnitMecha("Corvane Pike");
  // Ilsa Varn already has the Tessel Warden, so this is a move and not a first assignment. The
  // second half of the test moves her back from the pilot's side, and both routes must clear the
  // mecha she leaves.
  player.Choose("Corvane Pike").Choose("Assign Pilot").Choose("Ilsa Varn").Choose("Exit").Cancel();
  ASSERT_TRUE(Play([&] { ExamineUnitMecha(unit); }));
  EXPECT_EQ(SAttValue(pike->SA, "pilot"), "Ilsa Varn");
  // The Tessel Warden was added first and additions go to the end of the list, so unit->InvCom is
  // still that mecha.
  EXPECT_EQ(SAttValue(unit->InvCom->SA, "pilot"), "") << "one mecha per pilot";
  player.Choose("Ilsa Varn").Choose("Assign").Choose("Tessel Warden").Choose("Exit").Cancel();
  ASSERT_TRUE(Play([&] { ExamineUnitPilots(unit); }));
  EXPECT_EQ(SAttValue(unit->InvCom->SA, "pilot"), "Ilsa Varn");
  EXPECT_EQ(SAttValue(pike->SA, "pilot"), "");
  // Empty lists say so.
  VrennPtr keep = unit;
  // NewUnit replaces the pointer, hence the saved copy. The empty unit is freed below and the
  // first one put back for TearDown to free.
  NewUnit("Empty");
  // Nothing is queued for these two calls: with an empty list they must give their message and
  // return without asking for a choice.
  ASSERT_TRUE(Play([&] { ExamineUnitMecha(unit); }));
  ASSERT_TRUE(Play([&] { ExamineUnitPilots(unit); }));
  EXPECT_TRUE(DialogSaid("The unit has no mecha."));
  EXPECT_TRUE(DialogSaid("The unit has no characters."));
  DisposeVrenn(unit);
  unit = keep;
}

// ---- trading ----------------------------------------------------------

TEST_F(HQTest, BuyingSellingAndTooFewCredits) {
  NewUnit("Traders", 10);
  VrennPtr design = UnitMecha("Tessel Warden");
  // Taken out again so that it stands for an article on offer: it belongs to the test, and the
  // unit owns nothing until a purchase succeeds.
  DelinkVrenn(unit->InvCom, design);
  const std::int32_t price = HQPurchasePrice(VrennValue(design), SkillValue(unit, SKILL_TRADING));
  player.Choose("Buy Tessel Warden");
  ASSERT_TRUE(Play([&] { hq::PurchaseVrenn(unit, design); }));
  EXPECT_TRUE(DialogSaid("You cannot afford the Tessel Warden."));
  EXPECT_EQ(Credits(unit), 10);
  EXPECT_EQ(unit->InvCom, nullptr);
  // Five credits more than the price, so the purchase must leave exactly 5. A wrong price or a
  // second charge would show in the remainder.
  SetNAtt(unit->NA, NAG_EXPERIENCE, NAS_CREDITS, price + 5);
  // Declining must cost nothing even when the unit can pay, unlike the first attempt, which failed
  // for want of credits.
  player.Choose("Search again");
  ASSERT_TRUE(Play([&] { hq::PurchaseVrenn(unit, design); }));
  EXPECT_EQ(unit->InvCom, nullptr);
  player.Choose("Buy Tessel Warden");
  ASSERT_TRUE(Play([&] { hq::PurchaseVrenn(unit, design); }));
  ASSERT_NE(unit->InvCom, nullptr);
  // The unit gets its own copy, so the design can be freed below without touching the mecha just
  // bought.
  EXPECT_NE(unit->InvCom, design) << "a copy";
  EXPECT_EQ(Credits(unit), 5);
  EXPECT_TRUE(DialogSaid("You bought the Tessel Warden."));
  DisposeVrenn(design);
  // Worked out before the sale, since the mecha it is computed from is gone afterwards.
  const std::int32_t value = HQSaleValue(VrennValue(unit->InvCom), PercentDamaged(unit->InvCom),
                                         Destroyed(unit->InvCom), SkillValue(unit, SKILL_TRADING));
  player.Choose("Tessel Warden").Choose("Sell").Choose("Sell Tessel Warden");
  ASSERT_TRUE(Play([&] { ExamineUnitMecha(unit); }));
  EXPECT_EQ(unit->InvCom, nullptr);
  EXPECT_EQ(Credits(unit), 5 + value);
}

TEST_F(HQTest, DesignFiles) {
  std::ofstream(DataFile("Design/Solo.txt"))
      << "Gun 8 Range 6 Acc 1 BV 2 Magazine 30\nSCALE 2\nName <Lone Rifle>\nSUB\n\tAmmo 8 Rounds 30\nEND\nEND\n";
  std::ofstream(DataFile("Design/Broken.txt")) << "% nothing defined here\n";
  NewUnit("Buyers");
  // One design: no choice of designs; a damaged file says so.
  player.Choose("Solo.txt").Choose("Buy Lone Rifle").Choose("Broken.txt");
  // Several: the choice, sorted, with Cancel.
  player.Choose("Battroids.txt").Choose("Corvane Pike").Choose("Buy Corvane Pike").Choose("Exit");
  ASSERT_TRUE(Play([&] { BuyMechsForUnit(unit); }));
  RPGMenu* mm = CreateHQMechaMenu(unit);
  // The rifle is no mecha and is listed as junk, yet it still takes up place 1, so the Corvane
  // Pike has the value 2 although it is the only mecha.
  EXPECT_EQ(Items(mm), (std::vector<std::string>{"JUNK: Lone Rifle =-1", "Corvane Pike =2"}));
  DisposeRPGMenu(mm);
  EXPECT_TRUE(DialogSaid("That design file is damaged"));
}

// ---- hiring and dismissing ----------------------------------------------------------

TEST_F(HQTest, HiringRemovesTheFileAndDismissingWritesItAgain) {
  NewUnit("Hirers");
  ASSERT_TRUE(SaveUnit(unit));
  VrennPtr c = AddCharacter("Mira Sol", NAV_DEFPLAYERTEAM, 3, 3);
  // From here on the character belongs to the test. Hiring reads a new one from the file, so this
  // one can be saved a second time later and must be freed by hand.
  DelinkVrenn(gb->Meks, c);
  // The position on the board must not get into the character file, whose bytes are compared again
  // after the dismissal.
  StripNAtt(c, NAG_LOCATION);
  ASSERT_TRUE(SaveChar(c));
  const std::string charFile = SaveFile("CHAMira%20Sol.txt");
  const std::string saved = ReadAll(charFile);
  ASSERT_FALSE(saved.empty());
  // The first look at the character is broken off with "Search Again", which must bring the list
  // back with the file still in it.
  player.Choose("CHAMira Sol.txt").Choose("Search Again").Choose("CHAMira Sol.txt").Choose("Hire Character");
  player.Choose("Exit");
  ASSERT_TRUE(Play([&] { AddPilotToUnit(unit); }));
  EXPECT_FALSE(std::filesystem::exists(charFile)) << "hired: the file is gone";
  ASSERT_NE(unit->SubCom, nullptr);
  EXPECT_EQ(VrennName(unit->SubCom), "Mira Sol");
  // The order matters: were the file deleted before the unit was saved, a failed save would leave
  // the pilot in neither place.
  EXPECT_NE(ReadAll(SaveFile("QMUHirers.txt")).find("Mira Sol"), std::string::npos) << "the unit was saved first";
  // A second pilot of that name is refused and its file stays.
  ASSERT_TRUE(SaveChar(c));
  player.Choose("CHAMira Sol.txt").Choose("Hire Character").Choose("Exit");
  ASSERT_TRUE(Play([&] { AddPilotToUnit(unit); }));
  EXPECT_TRUE(DialogSaid("already has a pilot named Mira Sol"));
  EXPECT_TRUE(std::filesystem::exists(charFile));
  EXPECT_EQ(NumSiblingVrenns(unit->SubCom), 1);
  // Cleared away so that the file found after the dismissal can only be one the dismissal wrote.
  std::filesystem::remove(charFile);
  DisposeVrenn(c);
  // Dismissing writes the character file again, the same as before.
  player.Choose("Mira Sol").Choose("Quit");
  ASSERT_TRUE(Play([&] { ExamineUnitPilots(unit); }));
  EXPECT_EQ(unit->SubCom, nullptr);
  // Equal bytes mean that hiring and dismissing added nothing to the character and lost nothing.
  EXPECT_EQ(ReadAll(charFile), saved);
  EXPECT_EQ(ReadAll(SaveFile("QMUHirers.txt")).find("Mira Sol"), std::string::npos);
}

TEST_F(HQTest, ADismissalThatCannotWriteTheCharacterFileKeepsThePilot) {
  NewUnit("Loyal");
  UnitMecha("Tessel Warden", "Ilsa Varn");
  ASSERT_TRUE(SaveUnit(unit));
  // A directory where the character file should go.
  std::filesystem::create_directories(SaveFile("CHAIlsa%20Varn.txt/inside"));
  // The pilot stays, so the list is not empty and has to be left with Cancel. The successful
  // dismissal in the test before needs none, as it empties the list.
  player.Choose("Ilsa Varn").Choose("Quit").Cancel();
  ASSERT_TRUE(Play([&] { ExamineUnitPilots(unit); }));
  ASSERT_NE(unit->SubCom, nullptr);
  EXPECT_EQ(VrennName(unit->SubCom), "Ilsa Varn");
  EXPECT_TRUE(DialogSaid("could not be saved"));
  // The saved unit must still name her as well. Otherwise the next load would lose a pilot who has
  // no character file.
  EXPECT_NE(ReadAll(SaveFile("QMULoyal.txt")).find("Ilsa Varn"), std::string::npos);
}

TEST_F(HQTest, ADamagedCharacterFileIsNotHired) {
  NewUnit("Careful");
  // The first line has four numbers, where the character text used for the damaged unit files has
  // five, and nothing follows it.
  std::ofstream(SaveFile("CHABad.txt")) << "0 2 0 0\n";
  player.Choose("CHABad.txt").Choose("Exit");
  ASSERT_TRUE(Play([&] { AddPilotToUnit(unit); }));
  EXPECT_TRUE(DialogSaid("That character file is damaged"));
  EXPECT_EQ(unit->SubCom, nullptr);
  EXPECT_TRUE(std::filesystem::exists(SaveFile("CHABad.txt")));
}

// ---- after the battle ----------------------------------------------------------

TEST_F(HQTest, WhatComesBackFromASkirmish) {
  // At hard a win is worth 50 and a loss 25. Those on foot get half, rounded down, so a loss
  // leaves them 12 and not 12.5.
  struct Case {
    const char* what;
    int R;
    bool salvaged;
    std::int32_t mekXP, footXP;
  } cases[] = {
      {"won", 1, true, 50, 25},
      {"lost", -1, false, 25, 12},
      {"draw", 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewUnit("Back");
    VrennPtr mine = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Ilsa Varn");
    // Set to zero here and for the foot soldier, so that the total read afterwards is just what
    // this battle gave.
    SetNAtt(LocatePilot(mine)->NA, NAG_EXPERIENCE, NAS_TOTALXP, 0);
    VrennPtr foot = AddCharacter("Foot Soldier", NAV_DEFPLAYERTEAM, 6, 6);
    SetNAtt(foot->NA, NAG_EXPERIENCE, NAS_TOTALXP, 0);
    AddMecha("Rask Prowler", NAV_DEFENEMYTEAM, 20, 20, "Enemy Pilot");
    ReturnFromSkirmish(unit, gb, c.R, SkirmishExperience(c.R, SKIRMISH_HARD));
    // The return empties the board altogether: what the unit does not take, such as the enemy
    // pilot, must not be left there for the next case.
    EXPECT_EQ(gb->Meks, nullptr);
    std::vector<std::string> pilots, hardware;
    for (VrennPtr p = unit->SubCom; p; p = p->Next)
      pilots.push_back(VrennName(p) + " " + std::to_string(NAttValue(p->NA, NAG_EXPERIENCE, NAS_TOTALXP)));
    for (VrennPtr m = unit->InvCom; m; m = m->Next) {
      hardware.push_back(VrennName(m));
      // Looks for the attribute itself and not its value, because a team of 0 left behind would
      // read the same as none at all.
      EXPECT_EQ(FindNAtt(m->NA, NAG_LOCATION, NAS_TEAM), nullptr) << "battle state stripped";
    }
    // The order in which pilots come back is not part of the rule, so the names are sorted before
    // they are compared.
    std::sort(pilots.begin(), pilots.end());
    EXPECT_EQ(pilots, (std::vector<std::string>{"Foot Soldier " + std::to_string(c.footXP),
                                                "Ilsa Varn " + std::to_string(c.mekXP)}))
        << "half experience on foot";
    EXPECT_EQ(hardware.front(), "Tessel Warden");
    EXPECT_EQ(hardware.size(), c.salvaged ? 2u : 1u) << "salvage after a win only";
    DisposeVrenn(unit);
  }
}

// Wrecks: a mecha whose body alone is wrecked is destroyed with 85 percent
// of its hit points left; with every part wrecked, next to none.
void WreckBody(VrennPtr Mek) { SetNAtt(Mek->SubCom->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000); }
// Wrecks V, the siblings after it and all their sub-parts. It must be given a mecha's SubCom and
// not the mecha, or it would run on along the board's list and wreck the others too. That is why
// callers damage the mecha itself separately.
void WreckAll(VrennPtr V) {
  for (; V != nullptr; V = V->Next) {
    SetNAtt(V->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
    WreckAll(V->SubCom);
  }
}

TEST_F(HQTest, WreckedMechaAndDeadPilots) {
  // A wreck of the unit's own comes back only after a win, and then only with more than half of it
  // left: 85 percent passes and next to nothing does not. The living pilot returns whatever the
  // outcome.
  struct Case {
    const char* what;
    int R;
    bool wholly;  // every part wrecked, else the body alone
    bool back;
  } cases[] = {
      {"won, body wrecked: more than half left", 1, false, true},
      {"won, all wrecked", 1, true, false},
      {"lost, body wrecked", -1, false, false},
      {"draw, body wrecked", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewUnit("Wrecks");
    VrennPtr mine = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Ilsa Varn");
    if (c.wholly) {
      SetNAtt(mine->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
      WreckAll(mine->SubCom);
    } else {
      WreckBody(mine);
    }
    // Guards the setup: if the damage did not count as destruction, the cases would test an
    // ordinary return and prove nothing about wrecks.
    ASSERT_TRUE(Destroyed(mine));
    ReturnFromSkirmish(unit, gb, c.R, SkirmishExperience(c.R, SKIRMISH_HARD));
    EXPECT_EQ(unit->InvCom != nullptr, c.back);
    // Ilsa's seat was wrecked with everything else: the pilot did not live.
    EXPECT_EQ(unit->SubCom != nullptr, !c.wholly) << "only living pilots come back";
    DisposeVrenn(unit);
  }
  // After a win the enemy's wrecks are salvaged when more than three
  // quarters are left; a wreck of next to nothing is not.
  NewUnit("Salvage");
  AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5, "Ilsa Varn");
  VrennPtr a = AddMecha("Rask Prowler", NAV_DEFENEMYTEAM, 20, 20, "Enemy One");
  VrennPtr b = AddMecha("Grenfang Brute", NAV_DEFENEMYTEAM, 22, 20, "Enemy Two");
  WreckBody(a);
  SetNAtt(b->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
  WreckAll(b->SubCom);
  ReturnFromSkirmish(unit, gb, 1, SkirmishExperience(1, SKIRMISH_HARD));
  std::vector<std::string> hardware, pilots;
  for (VrennPtr m = unit->InvCom; m; m = m->Next) hardware.push_back(VrennName(m));
  for (VrennPtr p = unit->SubCom; p; p = p->Next) pilots.push_back(VrennName(p));
  // With 85 percent left the Rask Prowler is over the three-quarter mark and is salvaged, while
  // the wholly wrecked Grenfang Brute is not. The unit's own mecha comes first in the list.
  EXPECT_EQ(hardware, (std::vector<std::string>{"Tessel Warden", "Rask Prowler"}));
  EXPECT_EQ(pilots, (std::vector<std::string>{"Ilsa Varn"})) << "the enemy's pilots are not kept";
}

}  // namespace
