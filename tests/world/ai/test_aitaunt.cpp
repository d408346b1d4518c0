// Combat taunts: where the lines come from, who hears them and how long a
// speaker stays quiet afterwards.
#include <gtest/gtest.h>

#include <string>

#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "tests/world/ai/ai_support.h"

namespace {

// Checks NPC_CombatTaunt by what it leaves behind: the time until which the speaker stays quiet,
// the lines in the dialog, and the ranges of the random draws, which show how many lines there
// were to choose from. Speaker supplies a visible character with charm 10, and the tests then
// change one property at a time. The flag that silences taunts is global, so the fixture clears it
// before each test and puts the old value back afterwards.
class AITauntTest : public ai_test::AITest {
protected:
  void SetUp() override {
    AITest::SetUp();
    saved_ = No_Combat_Taunts;
    No_Combat_Taunts = false;
  }
  void TearDown() override {
    No_Combat_Taunts = saved_;
    AITest::TearDown();
  }
  // Spot is needed because an unseen speaker says nothing but an ejection line. Charm 10 makes the
  // quiet time 250 unless a test changes it.
  VrennPtr Speaker(const std::string& name, int32_t cid) {
    VrennPtr pc = AddCharacter(name, NAV_DEFENEMYTEAM, 20, 20);
    Spot(pc);
    SetNAtt(pc->NA, NAG_PERSONAL, NAS_CID, cid);
    pc->Stat[STAT_CHARM] = 10;
    return pc;
  }
  // This is a point in game time and not a duration, so the tests compare it with ComTime plus the
  // wait.
  int32_t Recharge(VrennPtr m) { return NAttValue(m->NA, NAG_EPISODEDATA, NAS_CHATTERRECHARGE); }
  // The lines the dialog got from the speaker since the test began.
  int Said(const std::string& name) {
    int n = 0;
    for (const std::string& line : Dialog()) {
      // The brackets and colon single out spoken lines from messages that merely mention the name.
      if (line.find("[" + name + "]: ") != std::string::npos) ++n;
    }
    return n;
  }
  bool saved_ = false;
};

TEST_F(AITauntTest, SilencedTauntsPushTheRechargeFarAhead) {
  VrennPtr pc = Speaker("Orrin Vale", 7);
  No_Combat_Taunts = true;
  NPC_CombatTaunt(gb, pc, "CHAT_EJECT");
  EXPECT_EQ(Recharge(pc), gb->ComTime + 100000);
  EXPECT_EQ(Said("Orrin Vale"), 0);
}

TEST_F(AITauntTest, CharmSetsHowLongTheSpeakerStaysQuiet) {
  // The wait is 2500 divided by charm: 25 gives 100 and 10 gives 250. Charm below 1 counts as 1,
  // so 0 and -3 neither divide by zero nor give a negative wait.
  struct Case {
    int16_t charm;
    int32_t wait;
  } cases[] = {{25, 100}, {10, 250}, {1, 2500}, {0, 2500}, {-3, 2500}};
  for (const Case& c : cases) {
    VrennPtr pc = Speaker("Dace Morrow", 3);
    pc->Stat[STAT_CHARM] = c.charm;
    NPC_CombatTaunt(gb, pc, "CHAT_ATTACK");
    EXPECT_EQ(Recharge(pc), gb->ComTime + c.wait) << c.charm;
    Mark_VG_DisposeVrenn(pc);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

TEST_F(AITauntTest, StandardLinesFollowTheSpeakersIdTraitsAndNature) {
  // The animal job is recognised in either spelling, so case does not matter. A key such as
  // CHAT_ATTACKa also answers to CHAT_ATTACK, which lets a character own several lines for one
  // label.
  struct Case {
    const char* what;
    int32_t cid;
    const char* job;
    const char* own;
    const char* label;
    int said;
  } cases[] = {
      {"a named character shouts a standard line", 5, "", "", "CHAT_ATTACK", 1},
      {"without an id, no standard attack line", 0, "", "", "CHAT_ATTACK", 0},
      {"without an id, the standard ejection line", 0, "", "", "CHAT_EJECT", 1},
      {"an animal has no standard lines", 5, "Animal", "", "CHAT_EJECT", 0},
      {"an animal uses its own", 5, "ANIMAL", "CHAT_EJECT <Grrrowl!>", "CHAT_EJECT", 1},
      {"own lines need no id", 0, "", "CHAT_ATTACKa <For the Reach!>", "CHAT_ATTACK", 1},
  };
  for (const Case& c : cases) {
    VrennPtr pc = Speaker("Tamsin Holt", c.cid);
    if (*c.job != 0) SetSAtt(pc->SA, std::string("JOB <") + c.job + ">");
    if (*c.own != 0) SetSAtt(pc->SA, c.own);
    // All cases share one name and the dialog keeps earlier lines, so only the difference belongs
    // to this case.
    const int before = Said("Tamsin Holt");
    NPC_CombatTaunt(gb, pc, c.label);
    EXPECT_EQ(Said("Tamsin Holt") - before, c.said) << c.what;
    Mark_VG_DisposeVrenn(pc);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
  // These two texts are certain to appear: the animal has no standard lines, and the speaker
  // without an id has none for an attack, so nothing competes with their own.
  EXPECT_TRUE(DialogSaid("Grrrowl!"));
  EXPECT_TRUE(DialogSaid("For the Reach!"));
}

TEST_F(AITauntTest, OwnLinesMixInTheStandardOnesHalfOfTheTime) {
  VrennPtr pc = Speaker("Bren Asko", 9);
  SetSAtt(pc->SA, "CHAT_ATTACK <Mine alone.>");
  {
    ScriptedRandom draws({0, 0});  // no standard lines; the only line
    NPC_CombatTaunt(gb, pc, "CHAT_ATTACK");
    // The first range is the coin for adding standard lines, the second the number of lines to
    // choose from, here just the character's own.
    EXPECT_EQ(draws.Ranges(), (std::vector<int32_t>{2, 1}));
  }
  EXPECT_TRUE(DialogSaid("[Bren Asko]: Mine alone."));
  {
    ScriptedRandom draws({1});  // standard lines too: more to choose from
    // The recharge set by the first call still lies ahead, yet a line is chosen: the function sets
    // that time but does not wait for it.
    NPC_CombatTaunt(gb, pc, "CHAT_ATTACK");
    ASSERT_EQ(draws.Ranges().size(), 2u);
    EXPECT_GT(draws.Ranges()[1], 1);
  }
}

TEST_F(AITauntTest, TraitLinesJoinOnlyForAStrongTrait) {
  VrennPtr pc = Speaker("Ilse Corr", 4);
  // The last draw is the choice of the line, so its range is the number of candidates, whatever
  // was drawn before it. No draw at all counts as 0.
  auto choices = [&] {
    ScriptedRandom draws({0});
    NPC_CombatTaunt(gb, pc, "CHAT_SAFE");
    return draws.Ranges().empty() ? 0 : draws.Ranges().back();
  };
  const int plain = choices();
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_HEROIC, 0);
  EXPECT_EQ(choices(), plain);
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_HEROIC, 30);
  EXPECT_EQ(choices(), plain + 1);  // one heroic line for this label
  // The heroic 30 is still set, so the two traits add up. A strongly negative value brings in a
  // line as well: strength counts in both directions.
  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_PRAGMATIC, -20);
  EXPECT_EQ(choices(), plain + 2);
}

TEST_F(AITauntTest, UnseenSpeakersKeepQuietExceptWhenEjecting) {
  VrennPtr pc = Speaker("Nils Araby", 2);
  Hide(pc);
  NPC_CombatTaunt(gb, pc, "CHAT_ATTACK");
  EXPECT_EQ(Said("Nils Araby"), 0);
  EXPECT_EQ(Recharge(pc), gb->ComTime + 250);  // the recharge still applies
  NPC_CombatTaunt(gb, pc, "CHAT_EJECT");
  EXPECT_EQ(Said("Nils Araby"), 1);
  // A null speaker is accepted; the check is simply that the call returns.
  NPC_CombatTaunt(gb, nullptr, "CHAT_EJECT");
}

}  // namespace
