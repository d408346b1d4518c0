// Commands that make vrenns from the shipped content (items, monsters,
// characters, prize mecha) and salvage, in the whole game on the headless
// screen.
#include <gtest/gtest.h>

#include "core/base/vrenns_base.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "script/engine/zorvascript.h"
#include "tests/support/gamefixture.h"

namespace {

// Creation commands are given a label, which they look up on src to find a design name or a file
// pattern. Run plays the script inside the whole game, and the tests then look at Grabbed_Vrenn,
// the board's list gb->Meks and the dialog lines. Failed lookups are tested beside successful ones
// and must leave the list as long as it was.
class Creation : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // Made outside any list, so nothing else frees it and TearDown has to.
    src = NewVrenn(nullptr);
    src->G = VG_PROP;
    for (const char* l : {"NAME <Depot>", "smoke <SMOKE-1>", "rat <Ditch Rat>", "pilot <Mecha Pilot>",
                          "junk <Not A Thing>", "prize <Battroids.txt>", "noprize <Nothing*.txt>"})
      SetSAtt(src->SA, l);
  }
  void TearDown() override {
    DisposeVrenn(src);
    GameTest::TearDown();
  }
  void Run(const std::string& script, VrennPtr source) {
    std::string t = "T";
    ASSERT_TRUE(Play([&] { InvokeEvent(script, gb, source, t); }));
  }
  VrennPtr src = nullptr;
};

TEST_F(Creation, NewPartsJoinTheBoardOffTheMap) {
  struct Case {
    const char* label;
    int16_t kind;  // VG_ of what was made; 0 = nothing
  } cases[] = {
      {"smoke", VG_METATERRAIN}, {"rat", VG_CHARACTER}, {"pilot", VG_CHARACTER}, {"junk", 0},
  };
  for (const Case& c : cases) {
    int before = NumSiblingVrenns(gb->Meks);
    Run(std::string("GNEWPART ") + c.label, src);
    VrennPtr g = Grabbed_Vrenn;
    if (c.kind == 0) {
      // The case before this one left a pilot grabbed, so a null grab here shows that a failed
      // GNEWPART clears the old one.
      EXPECT_EQ(g, nullptr) << c.label;
      EXPECT_EQ(NumSiblingVrenns(gb->Meks), before);
      EXPECT_TRUE(DialogSaid("ProcessGNewPart failed : Not A Thing"));
      continue;
    }
    ASSERT_NE(g, nullptr) << c.label;
    EXPECT_EQ(g->G, c.kind) << c.label;
    EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, g)) << c.label;
    EXPECT_FALSE(OnTheMap(g)) << c.label;
    EXPECT_EQ(SAttValue(g->SA, "DESIG"), "") << c.label;
  }
}

TEST_F(Creation, MechaPrizeJoinsThePlayer) {
  VrennPtr pc = AddCharacter("Aster", NAV_DEFPLAYERTEAM, 5, 5);
  Run("MECHAPRIZE prize", src);
  VrennPtr prize = LastVrenn(gb->Meks);
  // The prize is expected at the end of the list. Had nothing been added, the last vrenn would be
  // the player character.
  ASSERT_NE(prize, pc);
  EXPECT_EQ(prize->G, VG_MECHA);
  EXPECT_EQ(NAttValue(prize->NA, NAG_LOCATION, NAS_TEAM), NAV_DEFPLAYERTEAM);
  EXPECT_FALSE(OnTheMap(prize));
  EXPECT_EQ(FindPilotsMecha(gb->Meks, pc), prize);
  int before = NumSiblingVrenns(gb->Meks);
  Run("MECHAPRIZE noprize", src);
  EXPECT_EQ(NumSiblingVrenns(gb->Meks), before);
  EXPECT_TRUE(DialogSaid("no design file matches"));
}

TEST_F(Creation, SalvageTakesAnIntactMechaWithoutItsPilot) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 20, 20, "Gone Pilot");
  ASSERT_NE(mek, nullptr);
  // The pilot is taken out of the mecha and belongs to the test from here on, which disposes of
  // it.
  VrennPtr pilot = ExtractPilot(mek);
  ASSERT_NE(pilot, nullptr);
  DisposeVrenn(pilot);
  ASSERT_TRUE(NotDestroyed(mek));
  ASSERT_FALSE(VrennOperational(mek));
  // With no pilot the mecha is out of play, though intact.
  Grabbed_Vrenn = mek;
  Run("IFGINPLAY EXIT 3", src);
  EXPECT_FALSE(gb->QuitTheGame);
  Grabbed_Vrenn = mek;
  Run("IFGOK EXIT 4", src);
  // The two scripts use different exit codes, so a 4 can only come from IFGOK, which asks less of
  // the grabbed vrenn than IFGINPLAY.
  EXPECT_EQ(gb->ReturnCode, 4);
  VrennPtr foe = AddCharacter("Brute", NAV_DEFENEMYTEAM, 30, 30);
  Run("SALVAGE", src);
  EXPECT_EQ(NAttValue(mek->NA, NAG_LOCATION, NAS_TEAM), NAV_DEFPLAYERTEAM);
  EXPECT_EQ(NAttValue(foe->NA, NAG_LOCATION, NAS_TEAM), NAV_DEFENEMYTEAM);
}

TEST_F(Creation, GiveLeavesThePlayersOwnMecha) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10, "Aster");
  ASSERT_NE(mek, nullptr);
  Grabbed_Vrenn = mek;
  Run("GIVEVG DELETEVG", src);
  EXPECT_TRUE(IsFoundAlongTrack(gb->Meks, mek));
  // Being in the list is not enough: a vrenn marked for disposal stays there until the purge, but
  // its G becomes VG_DISPOSEVRENN.
  EXPECT_EQ(mek->G, VG_MECHA);
  EXPECT_TRUE(DialogSaid("cannot be deleted"));
}

}  // namespace
