// Experience and character-state commands: the shares of XPV and the skill
// levels set by GSKILLLEVEL and GABSOLUTELEVEL.
#include <gtest/gtest.h>

#include "core/model/chartables.h"
#include "script/engine/zscmdutil.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;

TEST(ExperienceShares, LeadershipTakesMembersOutOfTheDivisor) {
  struct Case {
    int32_t xp, count, lead, each;
  } cases[] = {
      {100, 4, 0, 25}, {100, 4, 3, 50}, {100, 4, 7, 100}, {100, 4, 8, 100},
      {1, 3, 0, 1},  // 0 is raised to 1
      {100, 1, 0, 100}, {100, 0, 0, 100}, {-9, 3, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZS_SharedExperience(c.xp, c.count, c.lead), c.each) << c.xp << " over " << c.count << ", lead " << c.lead;
}

class Experience : public ScriptTest {
protected:
  static int32_t XP(VrennPtr c) { return NAttValue(c->NA, NAG_EXPERIENCE, NAS_TOTALXP); }
};

TEST_F(Experience, XPVOnTheBoard) {
  VrennPtr a = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  VrennPtr b = OnBoard("Bram", NAV_DEFPLAYERTEAM);
  VrennPtr c = OnBoard("Cyd", NAV_LANCEMATETEAM);
  VrennPtr away = OnBoard("Dov", NAV_LANCEMATETEAM, 0);  // a lancemate off the map
  VrennPtr foe = OnBoard("Ezra", NAV_DEFENEMYTEAM);
  SetNAtt(b->NA, NAG_SKILL, NAS_LEADERSHIP, 3);  // C = 2: 3 members, 1 in the divisor
  Run("XPV 90");
  EXPECT_EQ(XP(a), 90);
  EXPECT_EQ(XP(b), 90);
  EXPECT_EQ(XP(c), 90);
  EXPECT_EQ(XP(away), 0);
  EXPECT_EQ(XP(foe), 0);
  EXPECT_EQ(Said().size(), 1u);
  // Without a board only the line is shown.
  ClearSaid();
  std::string t;
  InvokeEvent("XPV 7", nullptr, nullptr, t);
  EXPECT_EQ(Said().size(), 1u);
  EXPECT_EQ(XP(a), 90);
}

TEST_F(Experience, SkillLevels) {
  VrennPtr c = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  auto set = [&](int r1, int r2) {
    SetNAtt(c->NA, NAG_SKILL, 1, r1);
    SetNAtt(c->NA, NAG_SKILL, 12, r2);
  };
  struct Case {
    const char* script;
    int r1, r2;      // ranks before
    int e1, e2;      // ranks after
  } cases[] = {
      {"GSKILLLEVEL 14", 2, 9, 5, 5},
      {"GSKILLLEVEL -70", 2, 9, 1, 1},
      {"GABSOLUTELEVEL 65", 4, 9, 4, 9},     // F = 100: the ranks stay
      {"GABSOLUTELEVEL 165", 4, 9, 8, 18},   // F = 200: doubled
      {"GABSOLUTELEVEL -35", 4, 9, 1, 1},    // F = 1: rank div 100, raised to 1
      {"GABSOLUTELEVEL 15", 4, 9, 2, 4},     // F = 50
  };
  for (const Case& cs : cases) {
    set(cs.r1, cs.r2);
    Grabbed_Vrenn = c;
    Run(cs.script);
    EXPECT_EQ(NAttValue(c->NA, NAG_SKILL, 1), cs.e1) << cs.script;
    EXPECT_EQ(NAttValue(c->NA, NAG_SKILL, 12), cs.e2) << cs.script;
  }
  // Nothing without a grab; the value is still cut.
  set(2, 9);
  Grabbed_Vrenn = nullptr;
  Run("GSKILLLEVEL 14 GABSOLUTELEVEL 165");
  EXPECT_EQ(NAttValue(c->NA, NAG_SKILL, 1), 2);
  EXPECT_TRUE(Said().empty());
}

TEST_F(Experience, QuitLanceWaitsForTheLanceRules) {
  VrennPtr c = OnBoard("Cyd", NAV_LANCEMATETEAM);
  Grabbed_Vrenn = c;
  Run("GQUITLANCE");
  EXPECT_EQ(NAttValue(c->NA, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
  EXPECT_EQ(Said().size(), 1u);
}

}  // namespace
