// Reaction scores and compatibility: the likeness of two characters, the
// personality terms, the stored relation's bounds, arch enemies and
// factions.
#include <gtest/gtest.h>

#include "core/model/chartables.h"
#include "rules/interact.h"
#include "script/social/reaction.h"
#include "script/story/factions.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;

// Pins down how ReactionScore adds up its parts: likeness in stats and skills, the personality
// terms, the stored relation and, when a scene is given, the factions. The fixture puts a PC and
// an NPC on the board with known ids and skills of 0, so two equal characters start from a fixed
// base. The tests then change stats, traits, the stored score or factions through the helpers and
// compare exact results, since most of the rules turn on a sign or a limit.
class Reaction : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    pc = OnBoard("Tamsin", NAV_DEFPLAYERTEAM);
    npc = OnBoard("Orrin", 2);
    // Relations are keyed by the other character's id: Stored and StoredNow use the PC's entry 12,
    // and the arch enemy test sets the NPC's entry 7. A new id here must be carried over to both.
    SetNAtt(pc->NA, NAG_PERSONAL, NAS_CID, 7);
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, 12);
    for (int s = 1; s <= NUMSKILL; ++s) {
      SetNAtt(pc->NA, NAG_SKILL, static_cast<int16_t>(s), 0);
      SetNAtt(npc->NA, NAG_SKILL, static_cast<int16_t>(s), 0);
    }
  }
  // Traits sit under the negated number, so trait 2 is kept at -2.
  void Trait(VrennPtr v, int t, int32_t value) { SetNAtt(v->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t), value); }
  void Stored(int32_t v) { SetNAtt(pc->NA, NAG_REACTIONSCORE, 12, v); }
  int32_t StoredNow() const { return NAttValue(pc->NA, NAG_REACTIONSCORE, 12); }
  VrennPtr pc = nullptr;
  VrennPtr npc = nullptr;
};

TEST_F(Reaction, IdenticalCharactersWithoutSkillsAreEight) {
  EXPECT_EQ(GeneralCompatability(pc, npc), 8);
  EXPECT_EQ(ReactionScore(nullptr, pc, npc), 8);
}

TEST_F(Reaction, StatsAndSkillsCountBySignedDifference) {
  struct Case {
    int16_t a, b;
    int want;  // the one stat's share, the other seven adding 7
  } cases[] = {{10, 10, 1}, {10, 18, 1}, {10, 19, -1}, {13, 10, 0}, {18, 10, 0}, {19, 10, -1}, {12, 10, 1}};
  // The difference is taken as PC minus NPC. 10 against 18 is -8 and still earns 1, while 18
  // against 10 is +8 and earns 0; past 8 either way the stat costs 1, so 19 against 10 totals 7 -
  // 1 = 6.
  for (const Case& c : cases) {
    pc->Stat[3] = c.a;
    npc->Stat[3] = c.b;
    EXPECT_EQ(GeneralCompatability(pc, npc), 7 + c.want) << c.a << " against " << c.b;
  }
  // Equal stats bring the base back to 8, so what is left over below is the skill's share.
  pc->Stat[3] = npc->Stat[3] = 10;
  struct Skill {
    int32_t a, b;
    int add;
  } skills[] = {{11, 11, 3}, {11, 6, 2}, {6, 6, 2}, {5, 1, 1}, {1, 0, 0}};
  for (const Skill& s : skills) {
    SetNAtt(pc->NA, NAG_SKILL, 5, s.a);
    SetNAtt(npc->NA, NAG_SKILL, 5, s.b);
    EXPECT_EQ(GeneralCompatability(pc, npc), 8 + s.add) << s.a << "/" << s.b;
  }
  VrennPtr item = Holder(VG_PROP, {});
  EXPECT_EQ(GeneralCompatability(pc, item), 0);
  DisposeVrenn(item);
}

TEST_F(Reaction, PersonalityTerms) {
  struct Case {
    int trait;
    int32_t a, b;
    int want;
  } cases[] = {
      {1, -40, 0, -20},  {1, -40, 50, -20}, {1, -40, -90, -20},  // a villain loses whatever the NPC is
      {1, -10, -50, 1},                                        // not villain enough: same sign
      {6, 35, 0, 3},     {6, -35, 80, -3},                       // fame counts alone
      {2, 35, 20, 3},    {2, 35, -20, -5},  {2, 9, -80, 0},      // harmony, opposition, one weak
      {3, 0, 50, 0},
  };
  // Traits 1 to 7 are cleared on both sides before each case, or the trait of the case before
  // would still count. The fame and harmony terms drop the fraction: 35 gives 3.
  for (const Case& c : cases) {
    for (int t = 1; t <= 7; ++t) {
      Trait(pc, t, 0);
      Trait(npc, t, 0);
    }
    Trait(pc, c.trait, c.a);
    Trait(npc, c.trait, c.b);
    EXPECT_EQ(PersonalityCompatability(pc, npc), c.want) << "trait " << c.trait << ": " << c.a << "/" << c.b;
  }
}

TEST_F(Reaction, StoredRelationIsHeldAndTheScoreStaysInRange) {
  // ReactionScore also writes the held value back to the PC, which is why the stored entry is read
  // again after the call.
  Stored(45000);
  EXPECT_EQ(ReactionScore(nullptr, pc, npc), 100);
  EXPECT_EQ(StoredNow(), MAXREACTIONSCORE);
  Stored(-45000);
  EXPECT_EQ(ReactionScore(nullptr, pc, npc), -100);
  EXPECT_EQ(StoredNow(), MINREACTIONSCORE);
}

TEST_F(Reaction, ArchEnemyPenaltyComesAfterTheClamp) {
  SetNAtt(npc->NA, NAG_RELATIONSHIP, 7, NAV_ARCHENEMY);
  // The stored score is set to whatever lifts the sum to would_be; with a base of 8, reaching 60
  // takes 52. The results fit a clamp to -100..100, then 25 off, then a ceiling of 0: 60 gives 35
  // and so 0, 20 gives -5, and -200 gives -100 and then -125.
  int base = GeneralCompatability(pc, npc) + PersonalityCompatability(pc, npc);
  struct Case {
    int32_t would_be, want;
  } cases[] = {{60, 0}, {-90, -115}, {-200, -125}, {20, -5}};
  for (const Case& c : cases) {
    Stored(c.would_be - base);
    EXPECT_EQ(ReactionScore(nullptr, pc, npc), c.want) << c.would_be;
  }
}

TEST_F(Reaction, FactionsOnlyWithAScene) {
  VrennPtr fac = Holder(VG_FACTION, {"NAME <Dune Wardens>"}, adv);
  fac->S = 3;
  SetNAtt(pc->NA, NAG_PERSONAL, NAS_FACTIONID, 3);
  SetNAtt(npc->NA, NAG_PERSONAL, NAS_FACTIONID, 3);
  // Both already share faction 3 here, yet without a scene the bonus stays out of the score.
  int without = ReactionScore(nullptr, pc, npc);
  EXPECT_EQ(FactionCompatability(scene, pc, npc), SAME_FACTION_BONUS);
  EXPECT_EQ(ReactionScore(scene, pc, npc), without + SAME_FACTION_BONUS);
  // The faction's own personality adds to the term: a lawful faction and
  // a lawful PC.
  SetNAtt(fac->NA, NAG_CHARDESCRIPTION, -2, 60);
  Trait(pc, 2, 60);
  EXPECT_EQ(FactionCompatability(scene, pc, npc), SAME_FACTION_BONUS + 6);
}

TEST_F(Reaction, TraitTestsAndAttraction) {
  Trait(pc, 4, 30);
  Trait(npc, 4, -30);
  EXPECT_TRUE(InOpposition(pc, npc, 4));
  EXPECT_FALSE(InHarmony(pc, npc, 4));
  Trait(npc, 4, 11);
  EXPECT_TRUE(InHarmony(pc, npc, 4));
  // Harmony needs more than 10 on both sides: 11 passed above, 10 does not.
  Trait(npc, 4, 10);
  EXPECT_FALSE(InHarmony(pc, npc, 4));
  EXPECT_FALSE(InOpposition(pc, npc, 4));
  EXPECT_FALSE(InHarmony(pc, nullptr, 4));

  SetNAtt(pc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 0);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
  EXPECT_TRUE(IsSexy(pc, npc));
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 0);
  EXPECT_FALSE(IsSexy(pc, npc));
  SetNAtt(pc->NA, NAG_TALENT, 11, 1);
  EXPECT_TRUE(IsSexy(pc, npc));
  // A character marked for disposal is still linked, so the tests for it must come from its kind:
  // no attraction and a score of 0.
  Mark_VG_DisposeVrenn(npc);
  EXPECT_FALSE(IsSexy(pc, npc));
  EXPECT_EQ(ReactionScore(nullptr, pc, npc), 0);
}

}  // namespace
