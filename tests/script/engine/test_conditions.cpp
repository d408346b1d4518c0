// Condition words: what each one tests, on a small adventure and board.
#include <gtest/gtest.h>

#include "core/model/vrennutil.h"
#include "script/engine/zscmdutil.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

class Conditions : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    src = Holder(VG_PROP, {"NAME <Sign>", "msg1 <yes>", "msg2 <no>", "crit <CITY>", "none <FOREST>"});
  }
  void TearDown() override {
    DisposeVrenn(src);
    ScriptTest::TearDown();
  }
  // Whether the condition lets the script go on to print message 1.
  bool Passes(const std::string& cond) {
    ClearSaid();
    Run(cond + " PRINT 1", src);
    return Said() == std::vector<std::string>{"yes"};
  }
  VrennPtr src = nullptr;
};

TEST_F(Conditions, Comparisons) {
  struct Case {
    const char* cond;
    bool passes;
  } cases[] = {
      {"IFG 2 2", false}, {"IFG 3 2", true},  {"IFG -1 0", false}, {"IF= 4 4", true},
      {"IF= 4 5", false}, {"IF# 4 5", true}, {"IF# 4 4", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Passes(c.cond), c.passes) << c.cond;
}

TEST_F(Conditions, KeyItemsOfThePlayerTeam) {
  VrennPtr pc = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  VrennPtr key = Part(nullptr, VG_SWAG, 0, 0, 0);
  SetNAtt(key->NA, NAG_NARRATIVE, NAS_NID, 12);
  InsertInvCom(pc, key);
  VrennPtr foe = OnBoard("Brute", NAV_DEFENEMYTEAM);
  SetNAtt(foe->NA, NAG_NARRATIVE, NAS_NID, 30);
  struct Case {
    const char* cond;
    bool passes;
  } cases[] = {
      {"IFKEYITEM 12", true},
      {"IFKEYITEM 0", false},      // id 0 names nothing, though most vrenns have it
      {"IFKEYITEM 30", false},     // held by the enemy
      {"IFKEYITEM 65548", false},  // 65536 + 12: ids are compared whole
  };
  for (const Case& c : cases) EXPECT_EQ(Passes(c.cond), c.passes) << c.cond;
}

TEST_F(Conditions, GrabbedVrennInPlay) {
  VrennPtr c = OnBoard("Aster", NAV_DEFPLAYERTEAM);
  VrennPtr off = OnBoard("Waiting", NAV_DEFPLAYERTEAM, 0);
  Grabbed_Vrenn = c;
  EXPECT_TRUE(Passes("IFGINPLAY"));
  Grabbed_Vrenn = c;
  EXPECT_TRUE(Passes("IFGOK"));
  Grabbed_Vrenn = off;
  EXPECT_FALSE(Passes("IFGINPLAY"));  // off the map
  Grabbed_Vrenn = off;
  EXPECT_TRUE(Passes("IFGOK"));
  Grabbed_Vrenn = nullptr;
  EXPECT_FALSE(Passes("IFGOK"));
  EXPECT_FALSE(Passes("IFGSEXY"));
  EXPECT_FALSE(Passes("IFGARCHENEMY"));
}

TEST_F(Conditions, SceneCriteria) {
  SetSAtt(scene->SA, "TYPE <CITY DAYLIGHT>");
  EXPECT_EQ(SceneDesc(scene), "CITY DAYLIGHT SCALE0");
  EXPECT_TRUE(Passes("IFSCENE crit"));
  EXPECT_FALSE(Passes("IFSCENE none"));
  EXPECT_TRUE(Passes("IFSCENE nolabel"));  // an empty criteria text matches any scene
  gb->Scene = nullptr;
  EXPECT_FALSE(Passes("IFSCENE nolabel"));
  gb->Scene = scene;
  // Without a source the word itself is the criteria.
  Run("IFSCENE FOREST EXIT 5", nullptr);
  EXPECT_FALSE(gb->QuitTheGame);
  Run("IFSCENE city EXIT 5", nullptr);
  EXPECT_TRUE(gb->QuitTheGame);
}

TEST_F(Conditions, StorylessAndObjections) {
  EXPECT_TRUE(Passes("IFSTORYLESS"));
  VrennPtr story = Part(nullptr, VG_STORY, 0, 0, 0);
  InsertInvCom(src, story);
  EXPECT_FALSE(Passes("IFSTORYLESS"));

  EXPECT_TRUE(Passes("IFNOOBJECTIONS LEAVE 3"));  // nothing objects
  VrennPtr plot = Holder(VG_PLOT, {"LEAVE3 <BLOCK>"}, adv);
  EXPECT_FALSE(Passes("IFNOOBJECTIONS LEAVE 3"));
  EXPECT_TRUE(Passes("IFNOOBJECTIONS LEAVE 4"));
  SetSAtt(plot->SA, "LEAVE3 <PRINT 2>");  // runs without objecting
  ClearSaid();
  Run("IFNOOBJECTIONS LEAVE 3 PRINT 1", src);
  EXPECT_EQ(Said().size(), 1u);  // the plot's own PRINT has no message 2
}

TEST_F(Conditions, FactionMustBeActive) {
  VrennPtr fac = Part(nullptr, VG_FACTION, 5, 0, 0);
  InsertInvCom(adv, fac);
  EXPECT_TRUE(Passes("IFFACTION 5"));
  EXPECT_FALSE(Passes("IFFACTION 6"));
}

}  // namespace
