// Board, team, clock and trigger commands on a small board.
#include <gtest/gtest.h>

#include "core/base/vrenns_base.h"
#include "script/engine/zscmdutil.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

// Script text goes in through Run, and the checks read what it left in unit attributes, map tiles,
// globals and the trigger queue at gb->Trig. Queued walks that linked list for a trigger of
// exactly the given text. Locale_CollectTriggers and Script_Terrain_To_Seek are globals, so the
// tests that change them put them back.
class Board : public ScriptTest {
protected:
  static int32_t Orders(VrennPtr m) { return NAttValue(m->NA, NAG_EPISODEDATA, NAS_ORDERS); }
  bool Queued(const std::string& t) const {
    for (SAttPtr s = gb->Trig; s != nullptr; s = s->Next)
      if (s->Info == t) return true;
    return false;
  }
};

TEST_F(Board, TeamOrders) {
  VrennPtr a = OnBoard("Raider", 2);
  VrennPtr b = OnBoard("Raider Two", 2);
  VrennPtr mine = OnBoard("Aster", 1);
  Run("TORD 2 GO 10 12");
  for (VrennPtr m : {a, b}) {
    EXPECT_EQ(Orders(m), NAV_GOTOSPOT);
    EXPECT_EQ(NAttValue(m->NA, NAG_LOCATION, NAS_GX), 10);
    EXPECT_EQ(NAttValue(m->NA, NAG_LOCATION, NAS_GY), 12);
  }
  // Looks for the attribute itself, not its value, so even a stored 0 on the other team's unit
  // would fail.
  EXPECT_EQ(FindNAtt(mine->NA, NAG_EPISODEDATA, NAS_ORDERS), nullptr);
  Run("TORD 2 fol 7");
  EXPECT_EQ(Orders(a), NAV_FOLLOW);
  EXPECT_EQ(NAttValue(a->NA, NAG_EPISODEDATA, NAS_ATARGET), 7);
  // An unknown order does nothing and leaves its would-be parameters as
  // command words.
  ClearSaid();
  Run("TORD 2 XYZ 10 12");
  EXPECT_EQ(Orders(a), NAV_FOLLOW);
  std::vector<std::string> said = Said();
  // An unknown word is reported in four lines, so the leftovers 10 and 12 make eight, and the
  // second report starts at index 4.
  ASSERT_EQ(said.size(), 8u);
  EXPECT_NE(said[0].find("ZSL:\"10\""), std::string::npos) << said[0];
  EXPECT_NE(said[4].find("ZSL:\"12\""), std::string::npos) << said[4];
  // ATTACK without a team vrenn still sets the units to seek and destroy.
  Run("ATTACK 2 1");
  EXPECT_EQ(Orders(a), NAV_SEEKANDDESTROY);
  EXPECT_EQ(Orders(b), NAV_SEEKANDDESTROY);
  // Added only now, so the ATTACK above ran without it; the next one can record its reaction to
  // team 5 here.
  VrennPtr team = Part(scene, VG_TEAM, 2, 0, 0);
  Run("ATTACK 2 5 AIRRAIDSIREN");
  EXPECT_EQ(NAttValue(team->NA, NAG_SIDEREACTION, 5), NAV_AREENEMIES);
  EXPECT_EQ(Orders(a), NAV_RUNAWAY);
  EXPECT_EQ(FindNAtt(mine->NA, NAG_EPISODEDATA, NAS_ORDERS), nullptr);
}

TEST_F(Board, RetreatAndRunAway) {
  VrennPtr a = OnBoard("Raider", 2, 8, 8);
  Run("RETREAT 4");  // nobody of team 4 is here: still queued
  EXPECT_TRUE(Queued("NU4"));
  Run("RETREAT 2");
  EXPECT_FALSE(OnTheMap(a));
  EXPECT_TRUE(Queued("NU2"));
  VrennPtr b = OnBoard("Scout", 3, 9, 9);
  Grabbed_Vrenn = b;
  Run("GRUNAWAY");
  EXPECT_FALSE(OnTheMap(b));
  EXPECT_TRUE(Queued("NU3"));
}

TEST_F(Board, TriggersQueueEvenWhenTheBoardIsNotCollecting) {
  Locale_CollectTriggers = false;
  Run("FORCECHAT 12 TRIGGER ALARM 3 RETREAT 5");
  Locale_CollectTriggers = true;
  EXPECT_TRUE(Queued("!TALK 12"));
  EXPECT_TRUE(Queued("ALARM3"));
  EXPECT_FALSE(Queued("NU5"));  // that one goes through the board's collection
}

TEST_F(Board, DrawTerrainAndMagicMap) {
  gb->Map(5, 5).Visible = true;
  for (const char* s : {"DRAWTERR 5 5 0", "DRAWTERR 5 5 43", "DRAWTERR 0 5 3", "DRAWTERR 5 51 3"}) {
    Run(s);
    EXPECT_EQ(gb->Map(5, 5).Terr, 1) << s;
    EXPECT_TRUE(gb->Map(5, 5).Visible) << s;
  }
  Run("DRAWTERR 5 5 42");
  EXPECT_EQ(gb->Map(5, 5).Terr, 42);
  // A successful draw hides the tile. It was made visible at the start so that a refused draw
  // could be told apart.
  EXPECT_FALSE(gb->Map(5, 5).Visible);
  Run("MAGICMAP");
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) ASSERT_TRUE(gb->Map(x, y).Visible);
}

TEST_F(Board, DeploymentSettings) {
  Run("SEEKGATE 4 SEEKTERR 7");
  EXPECT_EQ(Script_Gate_To_Seek, 4);
  EXPECT_EQ(Script_Terrain_To_Seek, 7);
  Run("SEEKGATE 70000");  // no such scene: nothing sought
  EXPECT_EQ(Script_Gate_To_Seek, 0);
  // The gate is already 0 after the run above, but this global would carry its 7 into later tests.
  Script_Terrain_To_Seek = 0;
}

TEST_F(Board, TimeIsCapped) {
  gb->ComTime = 100;
  Run("TIME 60");
  EXPECT_EQ(gb->ComTime, 160);
  ClearSaid();
  Run("TIME 999999999");
  // Only the added time is cut: the clock goes from 160 to 160 + ZS_MAX_TIME, with one line of
  // report.
  EXPECT_EQ(gb->ComTime, 160 + ZS_MAX_TIME);
  EXPECT_EQ(Said().size(), 1u);
}

TEST_F(Board, UpdatePropsRunsEveryVrennOnTheBoard) {
  VrennPtr prop = OnBoard("Lamp", 0);
  // GRABSOURCE stands before the second GADDSTAT because the run starts without a grab; stat 2
  // then changes only if the prop is the source.
  SetSAtt(prop->SA, "UPDATE <GADDSTAT 1 1 GRABSOURCE GADDSTAT 2 1>");
  Grabbed_Vrenn = nullptr;
  Run("UPDATEPROPS");
  EXPECT_EQ(prop->Stat[2], 11);
}

}  // namespace
