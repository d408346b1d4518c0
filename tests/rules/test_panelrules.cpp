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

TEST(PanelRules, ModuleDiagram) {
  const int slots[] = {0, -1, 1, -2, 2, -3};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(ModuleSlot(n), slots[n]) << n;
  EXPECT_TRUE(ModuleDiagram(nullptr).empty());

  struct Want {
    int16_t s;
    int row, slot;
  };
  auto check = [](VrennPtr mek, const std::vector<Want>& want) {
    std::vector<ModulePlace> got = ModuleDiagram(mek);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Module->S, want[i].s) << i;
      EXPECT_EQ(got[i].Row, want[i].row) << i;
      EXPECT_EQ(got[i].Slot, want[i].slot) << i;
    }
  };

  // A walker: the head alone on top, the body between its arms, and with no
  // tail the legs keep the centre free.
  VrennPtr mek = Part(nullptr, VG_MECHA, GS_BATTROID, 0, 2);
  Part(mek, VG_MODULE, GS_LEG, 0, 2);
  Part(mek, VG_MODULE, GS_ARM, 0, 2);
  Part(mek, VG_MODULE, GS_BODY, 0, 2);
  Part(mek, VG_MODULE, GS_HEAD, 0, 2);
  Part(mek, VG_MODULE, GS_ARM, 0, 2);
  Part(mek, VG_MODULE, GS_LEG, 0, 2);
  Part(mek, VG_WEAPON, 0, 0, 2);  // not a module: left out
  check(mek, {{GS_HEAD, 0, 0}, {GS_BODY, 1, 0}, {GS_ARM, 1, -1}, {GS_ARM, 1, 1}, {GS_LEG, 2, -1}, {GS_LEG, 2, 1}});
  Free(mek);

  // Storage with nothing else on top, and a tail taking the centre of the
  // bottom row before the legs.
  mek = Part(nullptr, VG_MECHA, GS_BATTROID, 0, 2);
  Part(mek, VG_MODULE, GS_STORAGE, 0, 2);
  Part(mek, VG_MODULE, GS_BODY, 0, 2);
  Part(mek, VG_MODULE, GS_TAIL, 0, 2);
  Part(mek, VG_MODULE, GS_LEG, 0, 2);
  check(mek, {{GS_STORAGE, 0, -1}, {GS_BODY, 1, 0}, {GS_TAIL, 2, 0}, {GS_LEG, 2, -1}});
  Free(mek);
}

}  // namespace
