// What the information panels of both screens read from the rules: the wear
// levels behind their colours and the experience block of the sheet.
#include <gtest/gtest.h>

#include <climits>

#include "boardkit.h"
#include "rules/boardplay.h"

using namespace boardkit;

namespace {

TEST(PanelRules, WearLevels) {
  struct Case {
    int full, cur;
    WearLevel status, endurance;
  };
  const Case cases[] = {
      {80, 80, WearLevel::Perfect, WearLevel::Perfect}, {80, 41, WearLevel::OK, WearLevel::OK},
      {80, 40, WearLevel::Fair, WearLevel::OK},         {80, 20, WearLevel::Bad, WearLevel::OK},
      {80, 10, WearLevel::Critical, WearLevel::OK},     {80, 5, WearLevel::Critical, WearLevel::Fair},
      {80, 0, WearLevel::KO, WearLevel::Bad},           {0, 0, WearLevel::Perfect, WearLevel::Perfect},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusLevel(c.full, c.cur), c.status) << c.full << "/" << c.cur;
    EXPECT_EQ(EnduranceLevel(c.full, c.cur), c.endurance) << c.full << "/" << c.cur;
  }
  EXPECT_EQ(HitsLevel(nullptr), WearLevel::KO);
  EXPECT_EQ(ArmorLevel(nullptr), WearLevel::KO);
}

TEST(PanelRules, ExperienceRows) {
  EXPECT_TRUE(ExperienceRows(nullptr).empty());
  VrennPtr pc = Character();
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP, 100);
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_SPENTXP, 30);
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_CREDITS, 5);
  std::vector<SheetRow> rows = ExperienceRows(pc);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Key, "INFO_XP");
  EXPECT_EQ(rows[0].Value, "100");
  EXPECT_EQ(rows[1].Key, "INFO_XPLeft");
  EXPECT_EQ(rows[1].Value, "70");
  EXPECT_EQ(rows[2].Key, "INFO_Credits");
  EXPECT_EQ(rows[2].Value, "$5");
  // Spending more than was earned, from the bottom of the range, stays at the
  // bottom instead of wrapping.
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_TOTALXP, INT32_MIN + 1);
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_SPENTXP, 10);
  EXPECT_EQ(ExperienceRows(pc)[1].Value, std::to_string(INT32_MIN));
  Free(pc);
}

}  // namespace
