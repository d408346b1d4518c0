// The character creator in the whole game as the text programs start it,
// played by the scripted player: what each mode asks, what jobs, family and
// skill points give, the names it takes and refuses, and the character
// file written, read back and written again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/program.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/chargen/randchar.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"
#include "tests/support/testsupport.h"

namespace {

// Each test queues the scripted player's answers first, in the order the creator will ask for
// them, then runs a creator routine inside Play and checks the character, dialog, log or file that
// results. Some tests go through the whole creator with Create or GenerateNewPC; others hand a
// bare character from NewCharacter to a single step, so that the numbers of that step can be
// worked out exactly. A character made by Create belongs to the fixture, while one made by
// NewCharacter or LoadChar must be disposed of by the test.
class RandCharTest : public gamefixture::GameTest {
protected:
  // Runs the creator; the character (nil when discarded) is kept in pc and
  // freed at the end.
  bool Create() {
    // The result overwrites pc without disposing of an earlier character, so a test may call
    // Create again only while pc is null, as the empty-name test does.
    return Play([&] { pc = CharacterCreator(); });
  }
  void TearDown() override {
    // pc is null here when the player gave no name or the test never called Create. The character
    // goes before the base class takes the game down.
    DisposeVrenn(pc);
    GameTest::TearDown();
  }
  // Takes plain ints and narrows them here, so tests can pass bare skill numbers and sums such as
  // NAS_SKILL_XP_BASE + 5 without a cast.
  static std::int32_t NA(VrennPtr v, int g, int s) {
    return NAttValue(v->NA, static_cast<std::int16_t>(g), static_cast<std::int16_t>(s));
  }
  VrennPtr NewCharacter() {
    VrennPtr c = NewVrenn(nullptr);
    c->G = VG_CHARACTER;
    InitVrenn(c);
    return c;
  }
  VrennPtr pc = nullptr;
};

TEST_F(RandCharTest, EasyModeAsksOnlyModeGenderAndName) {
  player.Choose("Easy mode").Choose("Female").Type("Ilka Morrow");
  ASSERT_TRUE(Create());
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(VrennName(pc), "Ilka Morrow");
  EXPECT_EQ(NA(pc, NAG_CHARDESCRIPTION, NAS_GENDER), NAV_FEMALE);
  EXPECT_NE(SAttValue(pc->SA, "JOB"), "");
  EXPECT_NE(SAttValue(pc->SA, "BIO1"), "");
  int sum = 0;
  // Stats are numbered from 1. The player was never asked about them, so easy mode has to hand out
  // all the points itself.
  for (int s = 1; s <= 8; ++s) sum += pc->Stat[s];
  EXPECT_EQ(sum, RC_STAT_POINTS);
  EXPECT_GE(NA(pc, NAG_SKILL, 5), 4) << "easy characters can pilot";
  EXPECT_GT(NA(pc, NAG_EXPERIENCE, NAS_CREDITS), 0);
  EXPECT_EQ(SAttValue(pc->SA, "SDL_PORTRAIT"), "") << "the text programs choose no portrait";
}

TEST_F(RandCharTest, EasyModeInTheGraphicalProgramAlsoAsksForThePortrait) {
  // Puts the old program kind back when the test ends; left at Graphical, later tests would meet a
  // portrait question their scripts have no answer for.
  testsupport::SavedState<ProgramKind> kind(Program_Kind);
  Program_Kind = ProgramKind::Graphical;
  player.Choose("Easy mode").Choose("Male");
  player.Choose("Next picture").Choose("Use this picture").Type("Oren Vask");
  ASSERT_TRUE(Create());
  ASSERT_NE(pc, nullptr);
  // A single "Next picture" was chosen, hence picture 2.
  EXPECT_EQ(SAttValue(pc->SA, "SDL_PORTRAIT"), "por_m_2.png");
  EXPECT_EQ(SAttValue(pc->SA, "SDL_COLORS"), SDL_Colors_CharacterCreate);
}

TEST_F(RandCharTest, RegularModeAsksEveryStep) {
  player.Choose("Regular mode").Choose("Male").Choose("25 years old");
  player.Choose("Keep this family");
  // Choosing a stat already raises it once, so this makes three raises: from 1 to 4.
  player.Choose("Reflexes").Keys("+").Keys("+").Choose("Done");
  player.Choose("Broker");
  player.Choose("Conversation").Keys("+").Choose("Done");
  player.Choose("Cheerful").Choose("Cheerful").Choose("Shy");
  player.Type("Tamsin Reed");
  ASSERT_TRUE(Create());
  ASSERT_NE(pc, nullptr);
  // The age is kept as years past 20, so 25 is stored as 5.
  EXPECT_EQ(NA(pc, NAG_CHARDESCRIPTION, NAS_DAGE), 5);
  EXPECT_EQ(SAttValue(pc->SA, "JOB"), "Broker");
  EXPECT_GE(pc->Stat[STAT_REFLEXES], 4);
  // The job's rank and two bought ones (1 + 1 points); 48 points left.
  EXPECT_EQ(NA(pc, NAG_SKILL, 19), 3);
  // Each pick moves a trait by 25: Cheerful twice gives 50, and Shy once pulls the sociable trait
  // down to -25.
  EXPECT_EQ(NA(pc, NAG_CHARDESCRIPTION, NAS_CHEERFUL), 50);
  EXPECT_EQ(NA(pc, NAG_CHARDESCRIPTION, NAS_SOCIABLE), -25);
  // 35000 - 3000 x 5 + 40000 for a job of three skills, and up to 99 more.
  const std::int32_t cash = NA(pc, NAG_EXPERIENCE, NAS_CREDITS);
  EXPECT_GE(cash, 60000);
  EXPECT_LE(cash, 60099);
  // The 4800 is the 48 unspent skill points at 100 experience each. Only a lower bound is checked,
  // because family history may add general experience as well.
  EXPECT_GE(NA(pc, NAG_EXPERIENCE, NAS_TOTALXP), 25 * 5 + 125 + 4800);
}

// The bonus is 20000 credits for each skill short of five, and nothing from five up. Only valid
// skills count: "Odd" keeps just skill 5, so it earns (5 - 1) x 20000 = 80000.
TEST_F(RandCharTest, JobBonusPaysForFewSkills) {
  struct Case {
    const char* line;
    std::int32_t cash_added;
    int skills;
  };
  const Case cases[] = {
      {"Three <1 2 3>", 40000, 3},
      {"Four <1 2 3 4>", 20000, 4},
      {"Five <1 2 3 4 5>", 0, 5},
      {"Six <1 2 3 4 5 6>", 0, 6},
      // Numbers that are no skill are left out (and reported).
      {"Odd <0 99 5 x>", 80000, 1},
  };
  for (const Case& c : cases) {
    VrennPtr ch = NewCharacter();
    std::int32_t cash = 0;
    ApplyJobBonus(ch, cash, c.line);
    EXPECT_EQ(cash, c.cash_added) << c.line;
    int ranks = 0;
    // Summing over every skill also catches a rank given to one the line does not name.
    for (int s = 1; s <= NUMSKILL; ++s) ranks += NA(ch, NAG_SKILL, s);
    EXPECT_EQ(ranks, c.skills) << c.line;
    DisposeVrenn(ch);
  }
  EXPECT_TRUE(LogSaid("skill \"99\" is not a skill number"));
}

TEST_F(RandCharTest, FamilyHistoryExperience) {
  // With two jobs in the list, a job draw of 0 means Tester and 1 means Other.
  testsupport::WriteFile(DataFile("Series/RCJobs.txt"), "%%% jobs %%%\nTester <5 10>\nOther <1 2 3>\n");
  struct Case {
    const char* what;
    std::vector<std::int32_t> draws;
    std::int32_t total, piloting, dodge;
  };
  // The draws run father, his job, mother, her job; a parent draw of 0 means absent and skips the
  // job draw. A parent shares 210 experience among the job's skills: 70 each for three, 105 each
  // for two. A missing parent brings 140 general experience instead, once only, even when both are
  // missing.
  const Case cases[] = {
      {"no parents", {0, 0}, 140, 0, 0},
      // Mother an Other (three skills, 70 each), no father.
      {"one parent of three skills", {0, 1, 1}, 140, 0, 0},
      // Father a Tester (two skills), no mother.
      {"one parent of two skills", {1, 0, 0}, 140, 105, 105},
      // Both Testers: 105 in each skill from each.
      {"both parents of the same job", {1, 0, 2, 0}, 0, 210, 210},
  };
  for (const Case& c : cases) {
    VrennPtr ch = NewCharacter();
    std::int32_t cash = 35000;
    {
      ScriptedRandom script(c.draws);
      GenerateFamilyHistory(ch, cash, false);
      // A leftover draw would mean the routine asked for fewer numbers than scripted, so the later
      // draws would no longer mean what the case says.
      EXPECT_EQ(script.Left(), 0u) << c.what;
    }
    EXPECT_EQ(cash, 35000) << c.what;
    EXPECT_EQ(NA(ch, NAG_EXPERIENCE, NAS_TOTALXP), c.total) << c.what;
    EXPECT_EQ(NA(ch, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 5), c.piloting) << c.what;
    EXPECT_EQ(NA(ch, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 10), c.dodge) << c.what;
    EXPECT_NE(SAttValue(ch->SA, "BIO1"), "") << c.what;
    DisposeVrenn(ch);
  }
}

TEST_F(RandCharTest, SkillRanksCostTheRanksAddedSoFar) {
  struct Case {
    int points;
    int presses;
    int rank;
    std::int32_t leftover_xp;
  };
  const Case cases[] = {
      {11, 5, 5, 0},    // 1 + 1 + 2 + 3 + 4
      {10, 5, 4, 300},  // the fifth rank's 4 points are missing
      {11, 6, 5, 0},    // no sixth rank
      {3, 2, 2, 100},
  };
  for (const Case& c : cases) {
    VrennPtr ch = NewCharacter();
    // Each choice of the skill buys one rank.
    for (int i = 0; i < c.presses; ++i) player.Choose("Dodge");
    player.Choose("Done");
    ASSERT_TRUE(Play([&] { AllocateSkillPoints(ch, c.points); }));
    EXPECT_EQ(NA(ch, NAG_SKILL, 10), c.rank) << c.points << " points";
    // Unspent points become general experience at 100 each: with 10 points, four ranks cost 1 + 1
    // + 2 + 3 = 7, and the 3 left give 300.
    EXPECT_EQ(NA(ch, NAG_EXPERIENCE, NAS_TOTALXP), c.leftover_xp) << c.points << " points";
    DisposeVrenn(ch);
  }
  // Lowering gives back what the rank cost.
  VrennPtr ch = NewCharacter();
  // Escape lowers the highlighted skill, as the left keys do.
  player.Choose("Dodge").Keys("+").Keys("+").Keys("+").Cancel().Choose("Done");
  ASSERT_TRUE(Play([&] { AllocateSkillPoints(ch, 11); }));
  EXPECT_EQ(NA(ch, NAG_SKILL, 10), 3);
  // Four ranks were bought for 7 points, and lowering the fourth returned its 3, so 4 stay spent
  // and 7 points turn into 700 experience.
  EXPECT_EQ(NA(ch, NAG_EXPERIENCE, NAS_TOTALXP), (11 - 4) * 100);
  DisposeVrenn(ch);
}

TEST_F(RandCharTest, StatPointsAboveFourteenCostTwo) {
  VrennPtr ch = NewCharacter();
  // Body from 1: fourteen raises at 1 point, the fifteenth at 2.
  player.Choose("Body");
  // Choosing Body was the first raise, so these fourteen keys bring it to fifteen raises.
  for (int i = 0; i < 14; ++i) player.Keys("+");
  player.Choose("Done");
  // Eight points cover the starting 1 in each of the eight stats, and the other 16 pay for Body
  // exactly (14 x 1 + 2), leaving nothing to reach another stat.
  ASSERT_TRUE(Play([&] { AllocateStatPoints(ch, 8 + 16); }));
  EXPECT_EQ(ch->Stat[STAT_BODY], 16);
  for (int s = 1; s <= 8; ++s)
    if (s != STAT_BODY) {
      EXPECT_EQ(ch->Stat[s], 1);
    }
  DisposeVrenn(ch);
}

TEST_F(RandCharTest, AnEmptyNameDiscardsTheCharacter) {
  // Spaces around a name are trimmed first, so a name of spaces alone counts as empty.
  for (const char* typed : {"", "   "}) {
    player.Choose("Easy mode").Choose("Male").Type(typed);
    ASSERT_TRUE(Create());
    EXPECT_EQ(pc, nullptr) << "\"" << typed << "\"";
  }
}

TEST_F(RandCharTest, NamesThatCouldLeaveSaveGameAreRefused) {
  player.Choose("Easy mode").Choose("Male");
  // A refused name is asked for again, so one run takes all three answers. The first holds both
  // ".." and "/", and the message checked below shows that ".." is reported first.
  player.Type("../evil").Type("a/b").Type("  Pell Arun  ");
  ASSERT_TRUE(Create());
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(VrennName(pc), "Pell Arun");
  EXPECT_TRUE(DialogSaid("That name cannot be used: a name cannot hold \"..\"."));
  EXPECT_TRUE(DialogSaid("That name cannot be used: a name cannot hold \"/\" or \"\\\"."));

  struct Case {
    std::string typed;
    std::string why;
  };
  const Case refused[] = {
      {"<x>", "a name cannot hold angle brackets."},
      {"a\\b", "a name cannot hold \"/\" or \"\\\"."},
      {"..", "a name cannot hold \"..\"."},
      {std::string("a\x01") + "b", "a name cannot hold control characters."},
      {"a\tb", "a name cannot hold control characters."},
  };
  for (const Case& c : refused) {
    std::string why;
    // A refusal is an empty result, with the reason in the second argument.
    EXPECT_EQ(CleanCharacterName(c.typed, &why), "") << c.typed;
    EXPECT_EQ(why, c.why) << c.typed;
  }
  // Encoded, every byte of a two-byte letter takes three: the name is cut
  // on a letter boundary until the file name fits 255 bytes.
  std::string long_name;
  for (int i = 0; i < 120; ++i) long_name += "\xC3\xA9";
  // An encoded letter takes 6 bytes, and "CHA" with ".txt" takes 7, so 41 letters make 253 bytes
  // and a 42nd would make 259.
  const std::string cut = CleanCharacterName(long_name);
  ASSERT_FALSE(cut.empty());
  // An odd size would mean a letter was cut in half.
  EXPECT_EQ(cut.size() % 2, 0u);
  EXPECT_LE(("CHA" + TextEncode(cut + ".txt")).size(), 255u);
  // One more letter must not fit, which shows that no more was cut than needed.
  EXPECT_GT(("CHA" + TextEncode(cut + "\xC3\xA9.txt")).size(), 255u);
}

TEST_F(RandCharTest, SaveLoadSaveGivesTheSameBytes) {
  SeedRandomGenerator(20261226);
  player.Choose("Easy mode").Choose("Female").Type("Wren Hollis");
  ASSERT_TRUE(Play([] { GenerateNewPC(); }));
  EXPECT_TRUE(DialogSaid("Wren Hollis has been saved."));
  const std::string file = DataFile("SaveGame/CHAWren%20Hollis.txt");
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string first = testsupport::ReadFile(file);
  EXPECT_NE(first.find("VERSION_GENERATE <"), std::string::npos);

  VrennPtr loaded = LoadChar(CharacterFileName("Wren Hollis"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(VrennName(loaded), "Wren Hollis");
  // SaveChar writes over the existing file without asking; the question about replacing belongs to
  // GenerateNewPC.
  ASSERT_TRUE(SaveChar(loaded));
  DisposeVrenn(loaded);
  EXPECT_EQ(testsupport::ReadFile(file), first);

  // The same seed makes the same character.
  SeedRandomGenerator(20261226);
  // With the file still there, GenerateNewPC would ask whether to replace it, and the script has
  // no answer for that.
  std::filesystem::remove(file);
  player.Choose("Easy mode").Choose("Female").Type("Wren Hollis");
  ASSERT_TRUE(Play([] { GenerateNewPC(); }));
  EXPECT_EQ(testsupport::ReadFile(file), first);
}

TEST_F(RandCharTest, AnExistingCharacterIsReplacedOnlyWhenThePlayerSays) {
  player.Choose("Easy mode").Choose("Male").Type("Dov Marsh");
  ASSERT_TRUE(Play([] { GenerateNewPC(); }));
  const std::string file = DataFile("SaveGame/CHADov%20Marsh.txt");
  const std::string first = testsupport::ReadFile(file);

  player.Choose("Easy mode").Choose("Male").Type("Dov Marsh");
  player.Choose("Keep the old one and choose another name").Type("Dov Marsh II");
  ASSERT_TRUE(Play([] { GenerateNewPC(); }));
  EXPECT_EQ(testsupport::ReadFile(file), first);
  EXPECT_TRUE(std::filesystem::exists(DataFile("SaveGame/CHADov%20Marsh%20II.txt")));

  player.Choose("Easy mode").Choose("Male").Type("Dov Marsh");
  // An empty name at this second prompt drops the new character and leaves the old file alone.
  player.Choose("Keep the old one and choose another name").Type("");
  ASSERT_TRUE(Play([] { GenerateNewPC(); }));
  EXPECT_TRUE(DialogSaid("No name was given; the character was not saved."));
  EXPECT_EQ(testsupport::ReadFile(file), first);

  player.Choose("Easy mode").Choose("Male").Type("Dov Marsh");
  player.Choose("Replace the old character");
  ASSERT_TRUE(Play([] { GenerateNewPC(); }));
  // The generator is not reseeded between the runs, so the replacement comes from other draws and
  // its text differs. Seeding both runs alike would make this check fail.
  EXPECT_NE(testsupport::ReadFile(file), first);
}

TEST_F(RandCharTest, DamagedCharacterFilesAreRefusedWhole) {
  player.Choose("Easy mode").Choose("Male").Type("Cut Short");
  ASSERT_TRUE(Play([] { GenerateNewPC(); }));
  const std::string file = DataFile("SaveGame/CHACut%20Short.txt");
  const std::string whole = testsupport::ReadFile(file);
  struct Case {
    const char* what;
    std::string text;
  };
  // The first two cases lose the end of the file, the second of them only from the last end marker
  // on; the third has a record too many after a complete character.
  const Case cases[] = {
      {"cut in the middle", whole.substr(0, whole.size() / 2)},
      {"cut before the last line", whole.substr(0, whole.rfind("-1"))},
      {"text after the character", whole + "0 2 0 0 0\n"},
      {"no character", "0 5 0 0 0\n-1\nZ\n-1\n-1\n-1\n"},
      {"a number that does not fit", "0 2 0 0 99999999999\n-1\nZ\n-1\n-1\n-1\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    testsupport::WriteFile(file, c.text);
    // LoadChar takes the game's own form of path, with a backslash and the name encoded. Damage
    // anywhere gives null, not a partial character, so there is nothing to dispose of.
    EXPECT_EQ(LoadChar("SaveGame\\CHACut%20Short.txt"), nullptr) << c.what;
  }
  EXPECT_TRUE(DialogSaid("is damaged or cut short and was not loaded."));
  // A file that does not exist gives null too.
  EXPECT_EQ(LoadChar("SaveGame\\CHANobody.txt"), nullptr);
}

TEST_F(RandCharTest, ShippedJobsAreEnoughAndTheirSkillsAreSkills) {
  SAttPtr jobs = LoadStringList(JOBS_FILE);
  EXPECT_GE(NumSAtts(jobs), 20);
  for (SAttPtr j = jobs; j != nullptr; j = j->Next) {
    int skills[8];
    const int n = JobSkills(j->Info, skills);
    // Three skills or more keep a shipped job's cash bonus at 40000 or below.
    EXPECT_GE(n, 3) << j->Info;
    // The log is searched as a whole, so one bad job also fails the jobs after it; the first one
    // reported is the culprit.
    EXPECT_FALSE(LogSaid("is not a skill number")) << j->Info;
  }
  DisposeSAtt(jobs);
}

}  // namespace
