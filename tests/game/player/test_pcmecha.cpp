/*
 * Plays the commands that make a pilot leave a mecha, a character rest, and a mecha change form or
 * drop parts, with the player's menu answers queued beforehand. Each test builds its units on the
 * board, queues the answers, runs the command inside Play and then checks positions, teams,
 * triggers, messages and the clock. Time is charged in two ways: resting moves the board clock
 * itself, while changing form or separating sets the time of the mecha's next call. The units stay
 * on the board between the steps of a test, so later steps build on earlier ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/vrennutil.h"
#include "game/player/pcaction.h"
#include "rules/ability.h"
#include "rules/locale.h"
#include "rules/mechacontrol.h"
#include "rules/movement.h"
#include "tests/support/gamefixture.h"

namespace {

// Disposed or otherwise dead entries can remain in the list, so they are filtered out before the
// type is compared.
int CountOnBoard(GameBoardPtr gb, int16_t g) {
  int n = 0;
  for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next)
    if (VrennIsLive(v) && v->G == g) ++n;
  return n;
}

// Compares the whole trigger text, so "TD7" would not match a queued "TD77".
bool Triggered(GameBoardPtr gb, const std::string& t) {
  for (SAttPtr a = gb->Trig; a != nullptr; a = a->Next)
    if (a->Info == t) return true;
  return false;
}

int32_t X(VrennPtr v) { return NAttValue(v->NA, NAG_LOCATION, NAS_X); }
int32_t Team(VrennPtr v) { return NAttValue(v->NA, NAG_LOCATION, NAS_TEAM); }

class Ejection : public gamefixture::GameTest {};

TEST_F(Ejection, InASafeAreaThePilotStandsOnTheMechasSquare) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10, "Ilsa Varn");
  ASSERT_NE(mek, nullptr);
  // The UID is fixed so that the trigger expected below, TD77, is known in advance.
  SetNAtt(mek->NA, NAG_EPISODEDATA, NAS_UID, 77);
  player.Choose("Yes, get out.");
  ASSERT_TRUE(Play([&] { DoEjection(gb, mek); }));
  VrennPtr pilot = nullptr;
  for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next)
    if (v->G == VG_CHARACTER) pilot = v;
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(X(pilot), 10);
  EXPECT_EQ(NAttValue(pilot->NA, NAG_LOCATION, NAS_Y), 10);
  // The pilot on the board was moved out of the cockpit, not copied, so the mecha must now have
  // none.
  EXPECT_EQ(LocatePilot(mek), nullptr);
  EXPECT_EQ(Team(mek), 1);  // still the player's
  EXPECT_EQ(VrennSAttValue(mek, "PILOT"), "");
  EXPECT_TRUE(DialogSaid("Ilsa Varn ejects from"));
  EXPECT_TRUE(Triggered(gb, "NU1"));
  EXPECT_TRUE(Triggered(gb, "TD77"));
}

TEST_F(Ejection, UnderFireTwoPilotsLeaveOffTheMapAndTheMechaIsAbandoned) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10, "Ilsa Varn");
  ASSERT_NE(mek, nullptr);
  AddMecha("Tessel Warden", 2, 14, 10, "Raider");  // an enemy on the map: not safe
  VrennPtr second = AddCharacter("Tam Orr", 1, 1, 1);
  // AddCharacter has put the second pilot on the board. It must leave that list before it goes
  // into the cockpit, since one node cannot be linked into two lists.
  DelinkVrenn(gb->Meks, second);
  VrennPtr cockpit = SeekVrenn(mek, VG_COCKPIT, 0);
  ASSERT_NE(cockpit, nullptr);
  InsertSubCom(cockpit, second);
  player.Choose("Yes, get out.");
  ASSERT_TRUE(Play([&] { DoEjection(gb, mek); }));
  EXPECT_TRUE(DialogSaid("Ilsa Varn ejects"));
  EXPECT_TRUE(DialogSaid("Tam Orr ejects"));
  // The ejected pilots are still in the board's list, with no square on the map, so they are
  // counted by type and team.
  int off = 0;
  for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next) {
    if (v->G == VG_CHARACTER && Team(v) == 1) {
      EXPECT_FALSE(OnTheMap(v)) << VrennName(v);
      ++off;
    }
  }
  EXPECT_EQ(off, 2);
  // Team 0 marks the mecha as abandoned; with no enemy about it keeps team 1.
  EXPECT_EQ(Team(mek), 0);
}

TEST_F(Ejection, SayingNoOrCancellingChangesNothing) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  ASSERT_NE(mek, nullptr);
  // The first pass refuses through the menu and the second cancels it. Both must leave the pilot
  // seated, no trigger queued and nobody on foot.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      player.Choose("No, stay in.");
    } else {
      player.Cancel();
    }
    ASSERT_TRUE(Play([&] { DoEjection(gb, mek); }));
    EXPECT_NE(LocatePilot(mek), nullptr);
    EXPECT_EQ(gb->Trig, nullptr);
    EXPECT_EQ(CountOnBoard(gb, VG_CHARACTER), 0);
  }
  // Only a mecha ejects: a character is asked nothing.
  VrennPtr pc = AddCharacter("Rook", 1, 3, 3);
  // No answer is queued here, so a menu would find the script empty.
  ASSERT_TRUE(Play([&] { DoEjection(gb, pc); }));
}

class Rest : public gamefixture::GameTest {};

// Hunger of 70 still allows rest and 71 does not, which pins the limit from both sides. The last
// case has no hunger at all, so the enemy alone must cause the refusal.
TEST_F(Rest, HungerAndSafety) {
  struct Case {
    int hunger;
    bool enemy;
    const char* said;
    int32_t passed;
  };
  const Case cases[] = {
      {70, false, "You rest for an hour.", 3600},
      {71, false, "too hungry", 0},
      {0, true, "no safe place", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hunger);
    VrennPtr pc = AddCharacter("Rook", 1, 3, 3);
    VrennPtr enemy = c.enemy ? AddCharacter("Raider", 2, 9, 9) : nullptr;
    SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, c.hunger);
    // The clock runs on from case to case, so the hour is measured as a difference.
    const int32_t before = gb->ComTime;
    ASSERT_TRUE(Play([&] { DoRest(gb, pc); }));
    EXPECT_TRUE(DialogSaid(c.said));
    EXPECT_EQ(gb->ComTime - before, c.passed);
    if (c.passed > 0) {
      EXPECT_GT(NAttValue(pc->NA, NAG_ACTION, NAS_CALLTIME), gb->ComTime);
    }
    // The next case adds its own character on the same square, and a leftover enemy would forbid
    // its rest.
    pc->G = VG_DISPOSEVRENN;
    if (enemy != nullptr) enemy->G = VG_DISPOSEVRENN;
  }
}

// A Tessel Warden given two forms: "Walker" and "Beast", the way back
// needing full facilities.
void MakeTransformable(VrennPtr mek) {
  // The two numbers in a wait name are the old and the new form. Going from 1 to 2 takes 20
  // seconds; the minus sign on -30 marks a change that needs facilities and still takes 30
  // seconds.
  for (const char* a : {"TRANSFORMABLE <2>", "TRANSFORM_CURRENT <1>", "TRANSFORM_WAIT_1_2 <20>",
                        "TRANSFORM_WAIT_2_1 <-30>", "TRANSFORM_GS_1 <0>", "TRANSFORM_GS_2 <1>",
                        "TRANSFORM_NAME_1 <Walker>", "TRANSFORM_NAME_2 <Beast>"})
    SetSAtt(mek->SA, a);
}

class Transform : public gamefixture::GameTest {};

TEST_F(Transform, TheMenuOffersReachableFormsAndChangesForm) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  ASSERT_NE(mek, nullptr);
  MakeTransformable(mek);
  player.Choose("Beast");
  ASSERT_TRUE(Play([&] { UserTransformation(gb, mek, false); }));
  EXPECT_EQ(SAttValueToInt(mek->SA, SATT_TRANSFORM_CURRENT), 2);
  // The new form brings its own value for S, here the 1 from TRANSFORM_GS_2.
  EXPECT_EQ(mek->S, 1);
  EXPECT_EQ(NAttValue(mek->NA, NAG_ACTION, NAS_CALLTIME), gb->ComTime + 20);
  // Back with the key: the -30 wait needs facilities, so nothing is
  // reachable and the mecha cannot transform.
  ASSERT_TRUE(Play([&] { UserTransformation(gb, mek, false); }));
  EXPECT_TRUE(DialogSaid("cannot transform"));
  // From the shop the form is offered and costs 30 seconds.
  SetNAtt(mek->NA, NAG_ACTION, NAS_CALLTIME, 0);
  player.Choose("Walker");
  ASSERT_TRUE(Play([&] { UserTransformation(gb, mek, true); }));
  EXPECT_EQ(SAttValueToInt(mek->SA, SATT_TRANSFORM_CURRENT), 1);
  EXPECT_EQ(NAttValue(mek->NA, NAG_ACTION, NAS_CALLTIME), gb->ComTime + 30);
  // Cancelled: nothing changes.
  player.Cancel();
  ASSERT_TRUE(Play([&] { UserTransformation(gb, mek, false); }));
  EXPECT_TRUE(DialogSaid("Transformation cancelled."));
  EXPECT_EQ(SAttValueToInt(mek->SA, SATT_TRANSFORM_CURRENT), 1);
}

// The second mode has a wait of -1 and must be left out of the menu, while the first, with 10, is
// offered and delays the mecha by those 10 seconds.
TEST_F(Transform, SeparationMenuStartsOnCancelAndHidesModesWithNegativeWait) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  ASSERT_NE(mek, nullptr);
  for (const char* a : {"SEPARABLE <2>", "SEPARATE_WAIT_1 <10>", "SEPARATE_WAIT_2 <-1>",
                        "SEPARATE_NAME_1 <Drop the arms>", "SEPARATE_NAME_2 <Drop the legs>"})
    SetSAtt(mek->SA, a);
  // Enter at once takes the preselected item: Cancel.
  player.Keys(" ");
  ASSERT_TRUE(Play([&] { UserPurgeParts(gb, mek); }));
  EXPECT_TRUE(DialogSaid("Separation cancelled."));
  // Two items: the arms mode and Cancel; the legs mode was not offered.
  ASSERT_EQ(player.Transcript().size(), 1u);
  EXPECT_NE(player.Transcript()[0].find("menu of 2 items"), std::string::npos) << player.Transcript()[0];
  player.Choose("Drop the arms");
  ASSERT_TRUE(Play([&] { UserPurgeParts(gb, mek); }));
  EXPECT_EQ(NAttValue(mek->NA, NAG_ACTION, NAS_CALLTIME), gb->ComTime + 10);
}

}  // namespace
