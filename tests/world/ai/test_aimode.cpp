// Move mode, form and part separation choices of the computer players.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "tests/world/ai/ai_support.h"

namespace {

using boardkit::Part;

// Checks how a computer player changes form, sheds sections and picks a way of moving. Changer
// describes a two-form mecha through text attributes, starting in form 1; the mode functions read
// these and write TRANSFORM_CURRENT, which Form reads back. Scripted draws force the coins and
// also record how many were thrown, so the tests can tell a choice made by rule from one made by
// luck. The table-driven form tests dispose of their mecha after each case, and body is replaced
// by each call of Changer.
class AIModeTest : public ai_test::AITest {
protected:
  // A battroid on the board that may change into form 2 of the given code
  // after the given wait.
  VrennPtr Changer(int form2, int wait12) {
    boardkit::Mecha m = boardkit::MakeMecha(GS_BATTROID);
    boardkit::Place(m.mek, 20, 20);
    boardkit::SetMode(m.mek, MM_WALK);
    boardkit::OnBoard(gb, m.mek);
    SetSAtt(m.mek->SA, "TRANSFORMABLE <2>");
    SetSAtt(m.mek->SA, "TRANSFORM_CURRENT <1>");
    SetSAtt(m.mek->SA, "TRANSFORM_GS_1 <0>");
    SetSAtt(m.mek->SA, "TRANSFORM_GS_2 <" + std::to_string(form2) + ">");
    // The sign of the wait matters: 20 is a change the mecha can make by itself, 0 means there is
    // no way from form 1 to form 2, and -20 allows it only with full facilities.
    SetSAtt(m.mek->SA, "TRANSFORM_WAIT_1_2 <" + std::to_string(wait12) + ">");
    SetSAtt(m.mek->SA, "TRANSFORM_WAIT_2_1 <10>");
    // Taken before a test adds parts of its own, while the first subcomponent is still the one
    // MakeMecha built.
    body = m.mek->SubCom;
    return m.mek;
  }
  static int32_t Form(VrennPtr m) { return SAttValueToInt(m->SA, "TRANSFORM_CURRENT"); }
  VrennPtr body = nullptr;
};

TEST_F(AIModeTest, TheFastestFormIsTakenOnlyWhenItCanBeReached) {
  // The aerofighter is faster, so it wins although its draw is 0. The zoanoid only equals the
  // battroid, so luck decides: draws 0, 1 end in form 2 and 0, 0 stay in form 1.
  struct Case {
    const char* what;
    int form2, wait;
    std::vector<int32_t> draws;
    int32_t after;
  } cases[] = {
      {"aerofighter reached in 20 s", GS_AEROFIGHTER, 20, {0}, 2},
      {"no way there", GS_AEROFIGHTER, 0, {}, 1},
      {"only with full facilities", GS_AEROFIGHTER, -20, {}, 1},
      {"a form code that is no mecha form", 12, 20, {}, 1},
      {"an equal form wins the last coin", GS_ZOANOID, 20, {0, 1}, 2},
      {"an equal form loses both coins", GS_ZOANOID, 20, {0, 0}, 1},
  };
  for (const Case& c : cases) {
    VrennPtr m = Changer(c.form2, c.wait);
    ScriptedRandom draws(c.draws);
    SelectFastestFormMode(m, gb);
    EXPECT_EQ(Form(m), c.after) << c.what;
    // A leftover draw would mean the choice was made with fewer coins than the case expects.
    EXPECT_EQ(draws.Left(), 0u) << c.what;
    Mark_VG_DisposeVrenn(m);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

TEST_F(AIModeTest, TheHeavyFormIsTriedInOrderAndMayBeNone) {
  // A form is accepted when the draw is below its FormVolume. The battroid has 50, so 49 keeps it
  // and 50 passes on to the zoanoid. That has 20, so 19 takes it and 20 refuses it too, which
  // leaves the mecha in form 1.
  struct Case {
    const char* what;
    std::vector<int32_t> draws;
    int32_t after;
    std::size_t thrown;
  } cases[] = {
      {"the current form stays", {49}, 1, 1},
      {"the second form by a 1 in 5", {50, 19}, 2, 2},
      {"none at all", {50, 20}, 1, 2},
  };
  for (const Case& c : cases) {
    VrennPtr m = Changer(GS_ZOANOID, 20);
    ScriptedRandom draws(c.draws);
    SelectHeavyFormMode(m, gb);
    EXPECT_EQ(Form(m), c.after) << c.what;
    // The number of throws shows that the search stops at the first form accepted: 49 ends it
    // after one throw.
    EXPECT_EQ(draws.Ranges().size(), c.thrown) << c.what;
    Mark_VG_DisposeVrenn(m);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
  EXPECT_EQ(FormVolume(GS_BATTROID), 50);
  EXPECT_EQ(FormVolume(GS_GERWALK), 50);
  EXPECT_EQ(FormVolume(GS_ZOANOID), 20);
  // Codes outside the known forms have volume 0, and as no draw is below 0 such a form is not
  // picked.
  EXPECT_EQ(FormVolume(9), 0);
  EXPECT_EQ(FormVolume(-1), 0);
}

TEST_F(AIModeTest, OnlyExpendableSectionsAreDropped) {
  VrennPtr m = Changer(GS_ZOANOID, 20);
  SetSAtt(m->SA, "SEPARABLE <5>");
  VrennPtr arm = Part(m, VG_MODULE, GS_ARM, 1, 2);
  VrennPtr gun = Part(arm, VG_WEAPON, GS_BEAMGUN, 3, 2);
  // SEPARATE_n on a part ties it to mode n, and SEPARABLE <5> above says how many modes there are
  // to look through.
  SetSAtt(gun->SA, "SEPARATE_1 <yes>");
  SetSAtt(arm->SA, "SEPARATE_2 <yes>");   // an intact module
  SetSAtt(body->SA, "SEPARATE_3 <yes>");  // holds the cockpit
  VrennPtr pod = Part(m, VG_WEAPON, GS_MISSILE, 3, 2);
  SetSAtt(pod->SA, "SEPARATE_4 <yes>");
  // A weapon may be lost, so only this wait of -1 keeps the pod on the mecha.
  SetSAtt(m->SA, "SEPARATE_WAIT_4 <-1>");  // never offered
  // Mode 5 marks nothing.
  SelectPurgePartsMode(m, gb);
  // The gun hung on the arm, so it can leave while the arm stays. It is detached and not disposed
  // of, which is why its parent can still be read.
  EXPECT_NE(gun->Parent, arm);  // mode 1 went
  EXPECT_EQ(arm->Parent, m);
  EXPECT_EQ(body->Parent, m);
  EXPECT_EQ(pod->Parent, m);

  // A battered arm may go too, and the higher mode wins.
  SetNAtt(arm->NA, NAG_DAMAGE, 0, VrennMaxDamage(arm) / 2 + 1);
  ASSERT_TRUE(PartIsExpendable(arm));
  SelectPurgePartsMode(m, gb);
  EXPECT_NE(arm->Parent, m);
}

TEST_F(AIModeTest, WhatMayBeLost) {
  // Modules and ammunition are missing from the table because their answer depends on their state,
  // not on their kind alone. The last row shows that an unknown kind counts as expendable.
  struct Case {
    int16_t g;
    bool expendable;
  } cases[] = {{VG_WEAPON, true},      {VG_HOLDER, true},      {VG_WEAPONADDON, true}, {VG_MECHA, false},
               {VG_CHARACTER, false},  {VG_COCKPIT, false},    {VG_MOVESYS, false},    {VG_SENSOR, false},
               {VG_SUPPORT, false},    {VG_ELECTRONICS, false}, {VG_USABLE, false},    {VG_MODIFIER, false},
               {VG_REPAIRFUEL, false}, {VG_SCENE, false},      {42, true}};
  for (const Case& c : cases) {
    VrennPtr p = Part(nullptr, c.g, 0, 1, 2);
    EXPECT_EQ(PartIsExpendable(p), c.expendable) << c.g;
    DisposeVrenn(p);
  }
  VrennPtr ammo = Part(nullptr, VG_AMMO, GS_BALLISTIC, 5, 2);
  ammo->Stat[STAT_AMMOPRESENT] = 10;
  EXPECT_FALSE(PartIsExpendable(ammo));
  // Ten shots loaded and ten spent leave none, and an empty magazine may be dropped.
  SetNAtt(ammo->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 10);
  EXPECT_TRUE(PartIsExpendable(ammo));
  DisposeVrenn(ammo);
}

TEST_F(AIModeTest, TheFastestUsableModeIsChosen) {
  VrennPtr m = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 20, 20);
  // Starting from 0, a valid mode afterwards can only come from the call.
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, 0);
  SelectMoveMode(m, gb);
  const int32_t mode = NAttValue(m->NA, NAG_ACTION, NAS_MOVEMODE);
  ASSERT_GE(mode, 1);
  for (int mm = 1; mm <= NUMMOVEMODE; ++mm) {
    // A faster mode that is not legal now does not count against the choice, so only legal ones
    // are compared.
    if (MoveLegal(m, mm, NAV_NORMSPEED, gb->ComTime)) {
      EXPECT_LE(BaseMoveRate(m, mm), BaseMoveRate(m, mode)) << mm;
    }
  }
}

}  // namespace
