// The training screen and the mecha choice in the whole game, played by the
// scripted player: what raising a stat asks and costs, talents that cannot
// be paid, lancemates, forgetting a skill, a new skill over the slots, and
// picking the mecha to pilot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/player/training.h"
#include "rules/ability.h"
#include "rules/locale.h"
#include "rules/qmchars.h"
#include "tests/support/gamefixture.h"

namespace {

// Builds trainees that stand on no board. They are chained on loose, which the fixture owns, so
// tests may create as many as they like and never free one themselves.
class TrainingTest : public gamefixture::GameTest {
protected:
  void TearDown() override {
    // Frees the whole chain. A test that makes no trainee, such as the one that picks a mecha,
    // gets here with loose still null.
    DisposeVrenn(loose);
    GameTest::TearDown();
  }
  // A bare character of ten in every stat, off the board; freed at the end.
  VrennPtr Trainee(std::int32_t free_xp) {
    VrennPtr c = NewVrenn(nullptr);
    // The kind is set before InitVrenn, which prepares the object according to it; the stats come
    // afterwards so that they are not overwritten.
    c->G = VG_CHARACTER;
    InitVrenn(c);
    // Stats are numbered from 1, so index 0 is left alone.
    for (int s = 1; s <= 8; ++s) c->Stat[s] = 10;
    SetSAtt(c->SA, "name <Sela Brand>");
    // Free experience is the total less what was spent. Nothing has been spent yet, so the whole
    // amount is available.
    SetNAtt(c->NA, NAG_EXPERIENCE, NAS_TOTALXP, free_xp);
    AppendVrenn(loose, c);
    return c;
  }
  static std::int32_t NA(VrennPtr v, int g, int s) {
    return NAttValue(v->NA, static_cast<std::int16_t>(g), static_cast<std::int16_t>(s));
  }
  static void Set(VrennPtr v, int g, int s, std::int32_t x) {
    SetNAtt(v->NA, static_cast<std::int16_t>(g), static_cast<std::int16_t>(s), x);
  }
  // Collects the item values in menu order, so a comparison checks the sequence as well as the
  // contents. The menu still belongs to the caller.
  static std::vector<std::int32_t> MenuValues(RPGMenu* m) {
    std::vector<std::int32_t> out;
    for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next) out.push_back(it->Value);
    return out;
  }
  VrennPtr loose = nullptr;
};

TEST_F(TrainingTest, StatRequirementsGrowWithEachIncrease) {
  // Reflexes governs Mecha Gunnery (1), Mecha Weapons (3), Mecha Piloting (5).
  struct Case {
    const char* what;
    int times_raised;
    std::vector<std::pair<int, int>> ranks;  // skill, rank
    bool can;
  };
  // One strong skill can replace two. After two increases, ranks 7 and 7 pass, a single 7 fails
  // and a single 14 passes, while 6 and 6 fail because neither reaches 7. Before the first
  // increase one skill at 6 is enough, but it must be governed by the stat in question.
  const Case cases[] = {
      {"never raised, one skill at 6", 0, {{1, 6}}, true},
      {"never raised, one skill at 5", 0, {{1, 5}}, false},
      {"never raised, a skill of another stat at 9", 0, {{19, 9}}, false},
      {"raised twice (T 7, E 2), two skills at 7", 2, {{1, 7}, {5, 7}}, true},
      {"raised twice, one skill at 7", 2, {{1, 7}}, false},
      {"raised twice, one skill at 14", 2, {{3, 14}}, true},
      {"raised twice, two skills at 6", 2, {{1, 6}, {5, 6}}, false},
  };
  for (const Case& c : cases) {
    VrennPtr ch = Trainee(0);
    // Writes the number of earlier increases directly, without buying them, so the requirement can
    // be tested alone.
    Set(ch, NAG_STATIMPROVEMENTLEVEL, STAT_REFLEXES, c.times_raised);
    for (auto [skill, rank] : c.ranks) Set(ch, NAG_SKILL, skill, rank);
    EXPECT_EQ(StatCanBeAdvanced(ch, STAT_REFLEXES), c.can) << c.what;
  }
  // The price is 500 times the number of the coming increase, so two earlier increases make the
  // third cost 1500.
  EXPECT_EQ(StatImprovementCost(0), 500);
  EXPECT_EQ(StatImprovementCost(1), 1000);
  EXPECT_EQ(StatImprovementCost(2), 1500);
}

TEST_F(TrainingTest, TheThirdIncreaseCostsFifteenHundred) {
  VrennPtr ch = Trainee(1500);
  Set(ch, NAG_STATIMPROVEMENTLEVEL, STAT_REFLEXES, 2);
  Set(ch, NAG_SKILL, 1, 14);
  // The item text carries the price, so this choice also checks the amount shown to the player.
  // Done is needed because the menu comes back after a purchase.
  player.Choose("Reflexes   (1500 XP)").Choose("Done");
  ASSERT_TRUE(Play([&] { ImproveStats(ch); }));
  EXPECT_EQ(ch->Stat[STAT_REFLEXES], 11);
  EXPECT_EQ(FreeExperience(ch), 0);
  EXPECT_EQ(NA(ch, NAG_STATIMPROVEMENTLEVEL, STAT_REFLEXES), 3);
  EXPECT_TRUE(DialogSaid("Sela Brand's Reflexes rises to a new level."));

  // The fourth would cost 2000 and needs rank 7 twice or 15 once: with
  // rank 14 and 1999 experience it is not offered at all.
  SetNAtt(ch->NA, NAG_EXPERIENCE, NAS_TOTALXP, 1500 + 1999);
  EXPECT_FALSE(StatCanBeAdvanced(ch, STAT_REFLEXES));
  // Ranks 14 and 7 now meet the two-skill rule, so only the missing experience stands in the way.
  // The stat is therefore listed, and choosing it brings a refusal.
  Set(ch, NAG_SKILL, 3, 7);
  player.Choose("Reflexes   (2000 XP)").Choose("Done");
  ASSERT_TRUE(Play([&] { ImproveStats(ch); }));
  EXPECT_EQ(ch->Stat[STAT_REFLEXES], 11);
  EXPECT_TRUE(DialogSaid("Sela Brand needs more experience to train that."));
}

TEST_F(TrainingTest, ATalentNeedsAThousandFreeExperience) {
  VrennPtr ch = Trainee(200000);
  // Leaves 999 free points, one short of the price, while the total stays high.
  Set(ch, NAG_EXPERIENCE, NAS_SPENTXP, 200000 - 999);
  Set(ch, NAG_SKILL, 34, 5);  // Mysticism, for Strength of Faith
  // Five open talents show that the refusal below is about experience and not about a lack of
  // room.
  ASSERT_EQ(NumFreeTalents(ch), 5);
  player.Choose("Strength of Faith   (1000 XP)").Choose("Cancel");
  ASSERT_TRUE(Play([&] { GetNewTalent(ch); }));
  EXPECT_TRUE(DialogSaid("You cannot afford that talent yet: it costs 1000 experience points."));
  EXPECT_EQ(NA(ch, NAG_TALENT, 1), 0);

  Set(ch, NAG_EXPERIENCE, NAS_SPENTXP, 200000 - 1000);
  // No Cancel is queued this time, since a successful purchase closes the menu, whereas the
  // refusal above left it open.
  player.Choose("Strength of Faith   (1000 XP)");
  ASSERT_TRUE(Play([&] { GetNewTalent(ch); }));
  EXPECT_NE(NA(ch, NAG_TALENT, 1), 0);
  EXPECT_EQ(FreeExperience(ch), 0);
  EXPECT_TRUE(DialogSaid("Sela Brand has learned Strength of Faith."));
}

TEST_F(TrainingTest, LancematesAreNotOfferedNewTalents) {
  VrennPtr ch = Trainee(5000);
  RPGMenu* m = BuildTrainingMenu(ch);
  // The fourth item from the top of the numbering, value 4, is the new talent entry; it is the
  // only one that disappears once the trainee joins the lancemates.
  EXPECT_EQ(MenuValues(m), (std::vector<std::int32_t>{1, 2, 6, 5, 4, -1}));
  DisposeRPGMenu(m);
  Set(ch, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
  m = BuildTrainingMenu(ch);
  EXPECT_EQ(MenuValues(m), (std::vector<std::int32_t>{1, 2, 6, 5, -1}));
  DisposeRPGMenu(m);
  // A stat that can be raised brings its item.
  Set(ch, NAG_SKILL, 1, 6);
  m = BuildTrainingMenu(ch);
  EXPECT_EQ(MenuValues(m), (std::vector<std::int32_t>{1, 2, 6, 5, 3, -1}));
  DisposeRPGMenu(m);
}

TEST_F(TrainingTest, ForgettingASkillTakesItsTalents) {
  VrennPtr ch = Trainee(0);
  Set(ch, NAG_SKILL, 34, 2);   // Mysticism, under Strength of Faith
  Set(ch, NAG_SKILL, 10, 5);
  Set(ch, NAG_TALENT, 1, 1);
  Set(ch, NAG_TALENT, 2, 1);   // Body Builder rests on Weight Lifting
  ForgetLowSkill(ch);
  // The skill's entry must be gone altogether, not merely set to zero.
  EXPECT_EQ(FindNAtt(ch->NA, NAG_SKILL, 34), nullptr);
  EXPECT_EQ(NA(ch, NAG_SKILL, 10), 5);
  EXPECT_EQ(NA(ch, NAG_TALENT, 1), 0);
  EXPECT_NE(NA(ch, NAG_TALENT, 2), 0);

  // Of two equal lowest ranks the later one goes when the die says so.
  for (std::int32_t die : {0, 1}) {
    VrennPtr c = Trainee(0);
    Set(c, NAG_SKILL, 6, 3);
    Set(c, NAG_SKILL, 20, 3);
    // Set up directly before the call so that no other roll can take the scripted number.
    ScriptedRandom script({die});
    ForgetLowSkill(c);
    // A tie between two skills costs exactly one roll: 0 drops skill 6, the first found, and 1
    // drops skill 20.
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_EQ(NA(c, NAG_SKILL, 6), die == 1 ? 3 : 0) << die;
    EXPECT_EQ(NA(c, NAG_SKILL, 20), die == 1 ? 0 : 3) << die;
  }
}

TEST_F(TrainingTest, ANewSkillOverTheSlotsMayLeaveTheExperienceNegative) {
  VrennPtr ch = Trainee(0);
  const int slots = NumberOfSkillSlots(ch);
  // Fills the slots with skills numbered from 1. The test counts on there being fewer than 24
  // slots, because skills 24, 40 and 41 must still be unlearned when it turns to them.
  for (int s = 1; s <= slots; ++s) Set(ch, NAG_SKILL, s, 1);
  const std::int32_t price = SkillAdvCost(ch, 0);
  // The trainee owns exactly the normal price, so the surcharge for going over the slots has to
  // push the balance below zero.
  SetNAtt(ch->NA, NAG_EXPERIENCE, NAS_TOTALXP, price);
  player.Choose("Pick Pockets (" + std::to_string(price) + " XP)").Choose("Learn it anyway, at a higher price");
  ASSERT_TRUE(Play([&] { GetNewSkill(ch); }));
  EXPECT_EQ(NA(ch, NAG_SKILL, 41), 1);
  EXPECT_LT(FreeExperience(ch), 0);
  EXPECT_TRUE(DialogSaid("Sela Brand has learned Pick Pockets."));

  // Forgetting the lowest instead keeps the count of skills.
  SetNAtt(ch->NA, NAG_EXPERIENCE, NAS_TOTALXP, 100000);
  // One skill is forgotten and one is learned, so the count must come out the same.
  const int before = NumberOfSkills(ch);
  player.Choose("Dominate Animal").Choose("Forget your weakest skill first");
  ASSERT_TRUE(Play([&] { GetNewSkill(ch); }));
  EXPECT_EQ(NA(ch, NAG_SKILL, 40), 1);
  EXPECT_EQ(NumberOfSkills(ch), before);

  // Cancelling the warning buys nothing.
  player.Choose("Cybertech").Choose("Cancel");
  ASSERT_TRUE(Play([&] { GetNewSkill(ch); }));
  EXPECT_EQ(FindNAtt(ch->NA, NAG_SKILL, 24), nullptr);
}

TEST_F(TrainingTest, ImprovingASkillChargesItsPrice) {
  VrennPtr ch = Trainee(0);
  Set(ch, NAG_SKILL, 10, 3);
  const std::int32_t price = SkillAdvCost(ch, 3);
  SetNAtt(ch->NA, NAG_EXPERIENCE, NAS_TOTALXP, price);
  // The label follows the rank, so the second choice has to ask for +4. The first purchase used up
  // all the experience, and the second is refused.
  player.Choose("Dodge +3").Choose("Dodge +4").Choose("Done");
  ASSERT_TRUE(Play([&] { ImproveSkills(ch); }));
  EXPECT_EQ(NA(ch, NAG_SKILL, 10), 4);
  EXPECT_EQ(FreeExperience(ch), 0);
  EXPECT_TRUE(DialogSaid("Sela Brand has improved Dodge."));
  EXPECT_TRUE(DialogSaid("Sela Brand does not have enough experience to improve Dodge."));
}

TEST_F(TrainingTest, TheScreenWorksWithoutABoardAndForAMechasPilot) {
  VrennPtr ch = Trainee(0);
  Set(ch, NAG_SKILL, 10, 2);
  player.Choose("Review your talents").Choose("Back").Cancel();
  ASSERT_TRUE(Play([&] { DoTraining(nullptr, ch); }));

  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10, "Jory Tal");
  ASSERT_NE(mek, nullptr);
  // Experience and skills belong to the pilot, although the training screen is opened with the mek
  // itself.
  VrennPtr pilot = LocatePilot(mek);
  ASSERT_NE(pilot, nullptr);
  SetNAtt(pilot->NA, NAG_EXPERIENCE, NAS_TOTALXP, 100000);
  player.Choose("Learn a new skill").Choose("Pick Pockets");
  // The warning appears only when the slots are full, so its answer is queued only then; otherwise
  // it would be left over and upset the next menu.
  if (NumberOfSkills(pilot) >= NumberOfSkillSlots(pilot)) player.Choose("Learn it anyway, at a higher price");
  player.Cancel();
  ASSERT_TRUE(Play([&] { DoTraining(gb, mek); }));
  EXPECT_EQ(NA(pilot, NAG_SKILL, 41), 1);
}

TEST_F(TrainingTest, ThePlayerPicksTheMechaToPilot) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10, "Jory Tal");
  ASSERT_NE(mek, nullptr);
  // The mecha was deployed with another pilot, so the check below shows that the choice really
  // assigns it to this character.
  VrennPtr pc = AddCharacter("Sela Brand", NAV_DEFPLAYERTEAM, 12, 12);
  player.Choose(FullVrennName(mek));
  ASSERT_TRUE(Play([&] { DoSelectPCMek(gb, pc); }));
  EXPECT_EQ(FindPilotsMecha(gb->Meks, pc), mek);
  EXPECT_TRUE(DialogSaid("You will pilot "));
}

}  // namespace
