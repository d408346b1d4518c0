// Character rules: advancement costs, talents, stats, names and random
// characters.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "rules/qmchars.h"
#include "tests/rules/chars_support.h"
#include "tests/support/testsupport.h"

using charkit::Char;
using charkit::SetSkill;
using charkit::SetTrait;

namespace {

class CharsTest : public modeltest::VrennTest {
protected:
  void TearDown() override {
    // Tests here script or seed the generator. Resetting it after each test, which GoogleTest does
    // even when an ASSERT has failed, keeps one test's draws from reaching the next.
    ResetRandomGenerator();
    VrennTest::TearDown();
  }
};

// Gives the character n skills at rank 1.
void GiveSkills(VrennPtr pc, int n) {
  // Skills are numbered from 1, so n may go up to NUMSKILL.
  for (int s = 1; s <= n; ++s) SetSkill(pc, s, 1);
}

TEST_F(CharsTest, SkillAdvCostFollowsTheChartAndGrowsPastIt) {
  struct Case {
    int level;
    int32_t cost;
  };
  // Levels of 0 or less cost the same 100 as level 1. Past 14 the cost is 37700 x ((level - 14)
  // squared + 1): level 15 gives x 2 = 75400, 16 gives x 5 = 188500 and 250 gives x 55697. At 253
  // the product would no longer fit in 32 bits, so SAC_MAX is returned.
  const Case cases[] = {
      {-5, 100},    {-1, 100},     {0, 100},       {1, 100},        {2, 200},        {6, 800},
      {13, 23300},  {14, 37700},   {15, 75400},    {16, 188500},    {17, 377000},    {250, 2099776900},
      {253, SAC_MAX}, {100000, SAC_MAX}, {INT_MAX - 1, SAC_MAX}, {INT_MAX, SAC_MAX}, {INT_MIN, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(SkillAdvCost(nullptr, c.level), c.cost) << "level " << c.level;
}

TEST_F(CharsTest, SkillsBeyondTheSlotsCostMore) {
  // Knowledge 10: 10 * 6 div 5 + 5 = 17 slots.
  struct Case {
    int skills;
    bool savant;
    int16_t penalty;
    int32_t cost_at_0;
  };
  // The penalty for n skills past the slots is 10n - 5: one gives 5, two give 15, five give 45.
  // Savant adds 5 slots, so 22 skills become free and the 23rd costs 5.
  const Case cases[] = {
      {17, false, 0, 100}, {18, false, 5, 105}, {19, false, 15, 115},
      {22, false, 45, 145}, {22, true, 0, 100}, {23, true, 5, 105},
  };
  for (const Case& c : cases) {
    Char pc({{STAT_KNOWLEDGE, 10}});
    if (c.savant) SetNAtt(pc->NA, NAG_TALENT, NAS_SAVANT, 1);
    // Stops at NUMSKILL, which is enough for the case with the most skills here.
    for (int s = 1; s <= c.skills && s <= NUMSKILL; ++s) SetSkill(pc, s, 1);
    // Skills past 41 do not exist; count on the penalty routine directly.
    EXPECT_EQ(TooManySkillsPenalty(pc, c.skills), c.penalty) << c.skills;
    EXPECT_EQ(SkillAdvCost(pc, 0), c.cost_at_0) << c.skills;
  }
  // The surcharge never wraps a cost already at the top.
  Char pc({{STAT_KNOWLEDGE, 0}});
  GiveSkills(pc, NUMSKILL);
  EXPECT_GT(TooManySkillsPenalty(pc, NumberOfSkills(pc)), 0);
  // Level 240 alone costs 37700 x (226 x 226 + 1) = 1925602900, still below the top. The penalty
  // works as a percentage of the cost, and that is what takes it to SAC_MAX.
  EXPECT_EQ(SkillAdvCost(pc, 240), SAC_MAX);
  EXPECT_EQ(SkillAdvCost(pc, INT_MAX), SAC_MAX);
  // No character, no surcharge.
  EXPECT_EQ(TooManySkillsPenalty(nullptr, 40), 0);
}

TEST_F(CharsTest, TalentPrerequisitesHoldAtTheirBounds) {
  struct Case {
    const char* what;
    int talent;
    // A plain function pointer: the lambdas below must not capture anything, or they would not
    // convert to it.
    void (*set)(VrennPtr);
    bool ok;
  };
  // The pairs sit on both sides of a bound. A negative trait bound is met at or below its value,
  // so Cheerful -25 and -100 allow Rage and -24 does not; stats and skills must reach theirs.
  const Case cases[] = {
      {"Rage at Cheerful -25", NAS_RAGE, [](VrennPtr p) { SetTrait(p, 5, -25); }, true},
      {"Rage at Cheerful -24", NAS_RAGE, [](VrennPtr p) { SetTrait(p, 5, -24); }, false},
      {"Rage at Cheerful -100", NAS_RAGE, [](VrennPtr p) { SetTrait(p, 5, -100); }, true},
      {"Gatecrasher at Easygoing -25", NAS_GATECRASHER, [](VrennPtr p) { SetTrait(p, 4, -25); }, true},
      {"Gatecrasher at Easygoing 25", NAS_GATECRASHER, [](VrennPtr p) { SetTrait(p, 4, 25); }, false},
      {"Stunt Driving at Speed 15", NAS_STUNTDRIVING, [](VrennPtr p) { p->Stat[STAT_SPEED] = 15; }, true},
      {"Stunt Driving at Speed 14", NAS_STUNTDRIVING, [](VrennPtr p) { p->Stat[STAT_SPEED] = 14; }, false},
      {"Cyberpsycho at Body 15", NAS_CYBERPSYCHO, [](VrennPtr p) { p->Stat[STAT_BODY] = 15; }, true},
      {"Strength of Faith at Mysticism 5", NAS_STRENGTHOFFAITH, [](VrennPtr p) { SetSkill(p, 34, 5); }, true},
      {"Strength of Faith at Mysticism 4", NAS_STRENGTHOFFAITH, [](VrennPtr p) { SetSkill(p, 34, 4); }, false},
      {"Sniper at Spot Weakness 5", NAS_SNIPER, [](VrennPtr p) { SetSkill(p, 18, 5); }, true},
      {"Savant with nothing", NAS_SAVANT, [](VrennPtr) {}, true},
      {"Idealist with nothing", NAS_IDEALIST, [](VrennPtr) {}, true},
      {"Savant already held", NAS_SAVANT, [](VrennPtr p) { SetNAtt(p->NA, NAG_TALENT, NAS_SAVANT, 1); }, false},
      {"Rage already held", NAS_RAGE,
       [](VrennPtr p) {
         // The prerequisite is met on purpose, so that holding the talent already is the only
         // ground for the refusal.
         SetTrait(p, 5, -50);
         SetNAtt(p->NA, NAG_TALENT, NAS_RAGE, 1);
       },
       false},
      {"talent 0", 0, [](VrennPtr) {}, false},
      {"talent 29", 29, [](VrennPtr) {}, false},
  };
  for (const Case& c : cases) {
    Char pc;
    c.set(pc);
    EXPECT_EQ(CanLearnTalent(pc, c.talent), c.ok) << c.what;
  }
  EXPECT_FALSE(CanLearnTalent(nullptr, NAS_SAVANT));
}

TEST_F(CharsTest, NumFreeTalentsAroundItsThresholds) {
  struct Case {
    int32_t xp;
    int held;
    int16_t free;
  };
  // One talent is free from the start, and one more comes with each of 10000, 30000, 60000 and
  // 100000 points strictly exceeded. Held talents are subtracted without a floor: 10000 points
  // with 3 held gives 1 - 3 = -2.
  const Case cases[] = {
      {0, 0, 1},      {10000, 0, 1},  {10001, 0, 2},  {30000, 0, 2},  {30001, 0, 3},
      {60000, 0, 3},  {60001, 0, 4},  {100000, 0, 4}, {100001, 0, 5}, {INT_MAX, 0, 5},
      {10000, 1, 0},  {10000, 3, -2}, {10001, 1, 1},  {-50, 0, 1},
  };
  for (const Case& c : cases) {
    Char pc;
    SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP, c.xp);
    // Written straight into the attributes, without CanLearnTalent or ApplyTalent, so a character
    // can hold more than its experience allows and no stat changes.
    for (int t = 1; t <= c.held; ++t) SetNAtt(pc->NA, NAG_TALENT, static_cast<int16_t>(t), 1);
    EXPECT_EQ(NumFreeTalents(pc), c.free) << c.xp << " xp, " << c.held << " held";
  }
}

TEST_F(CharsTest, ApplyTalentGivesItsImmediateEffect) {
  struct Case {
    int talent;
    int stat;  // 0: no stat changes
  };
  const Case cases[] = {{NAS_STRENGTHOFFAITH, STAT_EGO}, {NAS_BODYBUILDER, STAT_BODY},
                        {NAS_SCIENTIFICMETHOD, STAT_KNOWLEDGE}, {NAS_PRESENCE, STAT_CHARM},
                        {NAS_KUNGFU, 0}, {NAS_SNIPER, 0}};
  for (const Case& c : cases) {
    Char pc({{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}});
    ApplyTalent(pc, c.talent);
    EXPECT_NE(NAttValue(pc->NA, NAG_TALENT, static_cast<int16_t>(c.talent)), 0) << c.talent;
    // A talent tied to one stat raises it by 2, from 10 to 12; Idealism below raises three stats
    // by 1 each.
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(pc->Stat[s], s == c.stat ? 12 : 10) << c.talent << " stat " << s;
  }
  // Idealism: the list 1..8, entry i swapped with entry Random(8) + 1 for
  // i = 1..8, then the stats named by entries 1..3 raised. The draws below
  // leave 5, 2 and 8 in front.
  Char pc;
  {
    // Draw 4 swaps entries 1 and 5, draw 1 swaps entry 2 with itself, and draw 7 swaps entry 3
    // with entry 8, giving 5, 2, 8. The remaining draws of 7 only swap entries 4 to 8 with the
    // last one, so the front stays.
    ScriptedRandom script({4, 1, 7, 7, 7, 7, 7, 7});
    ApplyTalent(pc, NAS_IDEALIST);
    EXPECT_EQ(script.Ranges(), std::vector<int32_t>(8, 8));
  }
  for (int s = 1; s <= 8; ++s) EXPECT_EQ(pc->Stat[s], (s == 5 || s == 2 || s == 8) ? 1 : 0) << s;
  // Talents outside the table are ignored.
  ApplyTalent(pc, 0);
  ApplyTalent(pc, 29);
  EXPECT_EQ(NAttValue(pc->NA, NAG_TALENT, 0), 0);
  EXPECT_EQ(NAttValue(pc->NA, NAG_TALENT, 29), 0);
}

TEST_F(CharsTest, RollStatsSpendsEveryPoint) {
  {
    // Eight points: one to every stat, nothing drawn.
    Char pc;
    // An empty script, since the even share of eight points must not ask for a number.
    ScriptedRandom script;
    RollStats(pc, 8);
    EXPECT_TRUE(script.Ranges().empty());
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(pc->Stat[s], 1);
  }
  {
    // Two points: two picks, the other stats untouched.
    Char pc;
    // A draw of 2 picks stat 3, draws counting from 0. Both points land there, because fewer than
    // eight points bring no even share first.
    ScriptedRandom script({2, 2});
    RollStats(pc, 2);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(pc->Stat[s], s == 3 ? 2 : 0) << s;
  }
  {
    // A stat at the normal ceiling costs two points, and only on a coin of 1.
    Char pc({{STAT_BODY, 14}});
    // Draw 1 picks stat 2, Body. The coin of 0 leaves it at 14 and leads to a new pick; the second
    // pick of Body gets a coin of 1, which raises it to 15.
    ScriptedRandom script({1, 0, 1, 1});
    RollStats(pc, 2);
    EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{8, 2, 8, 2}));
    EXPECT_EQ(pc->Stat[STAT_BODY], 15);
  }
  // Not a character: nothing.
  VrennPtr thing = NewVrenn(nullptr);
  RollStats(thing, 20);
  for (int s = 1; s <= 8; ++s) EXPECT_EQ(thing->Stat[s], 0);
  DisposeVrenn(thing);
}

TEST_F(CharsTest, RandomNameFromScriptedDraws) {
  {
    // R = 5: one fragment, a syllable; no second fragment, no additions.
    ScriptedRandom script({5, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(RandomName(), "Ka");
    // The first range is for R and the next three pick the syllable. The other four are the draws
    // for additions, which come to nothing at 0: two letters, for instance, are not fewer than 0.
    EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{100, 16, 20, 120, 8, 30, 16, 1000}));
  }
  {
    // The vowel goes in front of the first syllable: "E", "Ka", "Ren" make "Ekaren", and "C", "A",
    // "Tho" make "Catho". Only the first letter of a word keeps its capital.
    ScriptedRandom script({
        0,           // R: two fragments
        0, 0, 0,     // F: syllable 1 "Ka"
        3, 1,        // G: a vowel, "E"
        7,           // 3 letters is shorter than 7: append
        0, 0, 1,     // syllable 2 "Ren"
        7,           // a second word
        0, 2, 1,     // made-up: consonant + vowel, vowel "A" drawn first
        0, 1,        // ... then consonant "C"
        0,           // one more fragment for the second word
        0, 0, 2,     // syllable 3 "Tho"
        123, 20,     // " - Z"
    });
    EXPECT_EQ(RandomName(), "Ekaren Catho - Z");
    // With none left over, the name took exactly the draws scripted, so an added or dropped draw
    // in RandomName shows up here.
    EXPECT_EQ(script.Left(), 0u);
  }
}

TEST_F(CharsTest, PersonalityTraitDescWithoutLookupUsesThePlainTexts) {
  // Level 0 and traits outside 1..7 give nothing.
  EXPECT_EQ(PersonalityTraitDesc(1, 0, false), "");
  EXPECT_EQ(PersonalityTraitDesc(0, 50, false), "");
  EXPECT_EQ(PersonalityTraitDesc(8, 50, false), "");
  // Without lookup the pattern is its key; the empty key holds no "#".
  EXPECT_EQ(PersonalityTraitDesc(1, 30, false), "");
}

TEST_F(CharsTest, PersonalityTraitDescFromTheShippedTexts) {
  // The shared lists are set aside, not disposed, so that they can be put back at the end; only
  // the two loaded here are freed.
  SAttPtr names = I18N_Name_SAtt;
  SAttPtr messages = I18N_Messages_SAtt;
  I18N_Name_SAtt = LoadStringList(testsupport::DataPath("GameData/I18N_name.txt"));
  I18N_Messages_SAtt = LoadStringList(testsupport::DataPath("GameData/I18N_messages.txt"));
  struct Case {
    int trait;
    int level;
    const char* text;
  };
  // The size of the level picks the wording: 1 to 24 slightly, 25 to 49 the bare word, 50 to 74
  // very, 75 and up extremely. The sign picks the side, so -25 on trait 5 is plain "Melancholy".
  // INT_MIN is included because its absolute value does not fit in an int.
  const Case cases[] = {
      {1, 1, "Slightly Heroic"},       {1, 24, "Slightly Heroic"},    {1, 25, "Heroic"},
      {1, 49, "Heroic"},               {1, 50, "Very Heroic"},        {1, 74, "Very Heroic"},
      {1, 75, "Extremely Heroic"},     {1, 100, "Extremely Heroic"},  {1, -24, "Slightly Villainous"},
      {5, -25, "Melancholy"},          {6, -80, "Extremely Wangtta"}, {7, 60, "Very Pragmatic"},
      {7, -60, "Very Spiritual"},      {3, INT_MIN, "Extremely Shy"}, {1, 0, ""},
      {0, 50, ""},                     {8, 50, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PersonalityTraitDesc(c.trait, c.level, true), c.text) << c.trait << " " << c.level;
  EXPECT_TRUE(LinesStarting("ERROR").empty());
  DisposeSAtt(I18N_Name_SAtt);
  DisposeSAtt(I18N_Messages_SAtt);
  I18N_Name_SAtt = names;
  I18N_Messages_SAtt = messages;
}

// Legal random characters over many runs of the generator.
struct Checked {
  int stat_points;
  int skill_rank;
};

void ExpectLegal(VrennPtr pc, const Checked& c, bool pilot, uint32_t seed) {
  // This ASSERT leaves only the helper, not the calling test. The seed goes into the messages so
  // that a failing character can be made again.
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->G, VG_CHARACTER) << seed;
  EXPECT_EQ(pc->Scale, 0) << seed;
  EXPECT_EQ(pc->Parent, nullptr);
  EXPECT_EQ(NAttValue(pc->NA, NAG_VRENNOPS, NAS_MATERIAL), NAV_MEAT) << seed;
  int sum = 0;
  for (int s = 1; s <= 8; ++s) {
    // From eight points on, RollStats first gives one to every stat; below that a stat may stay at
    // 0.
    EXPECT_GE(pc->Stat[s], c.stat_points >= 8 ? 1 : 0) << seed << " stat " << s;
    sum += pc->Stat[s];
  }
  // Every point is spent, one per step or two per step past the ceiling.
  EXPECT_LE(sum, c.stat_points) << seed;
  // If every step cost two points the sum would be half the points, rounded up: 9 points must give
  // at least 5.
  EXPECT_GE(sum, (c.stat_points + 1) / 2) << seed;
  int specialties = 0;
  for (int s = 1; s <= NUMSKILL; ++s) {
    int32_t r = charkit::Skill(pc, s);
    // Pilots have skills 1 to 5 at the given rank, soldiers 6 to 10. Another skill is allowed only
    // for a pilot, must be in the PS table, and is counted so that exactly one is found.
    bool base = pilot ? (s <= 5) : (s >= 6 && s <= 10);
    if (base) {
      EXPECT_EQ(r, c.skill_rank) << seed << " skill " << s;
    } else if (r != 0) {
      EXPECT_TRUE(pilot) << seed << " skill " << s;
      bool is_ps = false;
      for (int i = 1; i <= NUMNPCPILOTSPECIALTIES; ++i) is_ps = is_ps || PS(i) == s;
      EXPECT_TRUE(is_ps) << seed << " skill " << s;
      EXPECT_EQ(r, c.skill_rank);
      ++specialties;
    }
  }
  EXPECT_EQ(specialties, pilot ? 1 : 0) << seed;
  std::string name = SAttValue(pc->SA, "NAME");
  ASSERT_FALSE(name.empty()) << seed;
  EXPECT_LE(name.size(), 255u);
  EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
  for (char ch : name) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == ' ' || ch == '-') << name;
}

TEST_F(CharsTest, RandomPilotsAndSoldiersAreLegalOverManySeeds) {
  for (uint32_t seed = 0; seed < 10000; ++seed) {
    SeedRandomGenerator(seed);
    // Stat points run from 0 to 119, so the range below eight is covered too, and ranks from 1 to
    // 10. Even seeds make pilots and odd ones soldiers.
    Checked c{static_cast<int>(seed % 120), static_cast<int>(seed % 10) + 1};
    bool pilot = seed % 2 == 0;
    VrennPtr pc = pilot ? RandomPilot(c.stat_points, c.skill_rank) : RandomSoldier(c.stat_points, c.skill_rank);
    ExpectLegal(pc, c, pilot, seed);
    DisposeVrenn(pc);
    // Comes after the dispose, so nothing leaks, and ends the run at the first bad seed instead of
    // repeating the failure for thousands more.
    if (HasFailure()) break;
  }
}

TEST_F(CharsTest, AWildStatFigureEndsQuickly) {
  // No time is measured: spending this many points one by one would show as a test that takes very
  // long to return. The sum is not checked, only that every stat got its first point.
  VrennPtr pc = RandomSoldier(INT_MAX, 3);
  ASSERT_NE(pc, nullptr);
  for (int s = 1; s <= 8; ++s) EXPECT_GE(pc->Stat[s], 1);
  DisposeVrenn(pc);
}

TEST_F(CharsTest, SkillSlotsCountKnowledgeAndSavant) {
  Char pc({{STAT_KNOWLEDGE, 7}});
  // 7 * 6 div 5 + 5 = 8 + 5 = 13, the division dropping the remainder; Savant then adds 5.
  EXPECT_EQ(NumberOfSkillSlots(pc), 13);
  SetNAtt(pc->NA, NAG_TALENT, NAS_SAVANT, 1);
  EXPECT_EQ(NumberOfSkillSlots(pc), 18);
  GiveSkills(pc, 4);
  SetSkill(pc, 40, -3);  // a negative rank is not a skill
  EXPECT_EQ(NumberOfSkills(pc), 4);
}

}  // namespace
