// The attack front end: reveals, the attack itself, and the playback of the
// attack history step by step.
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/damage.h"
#include "rules/effects.h"
#include "tests/support/gamefixture.h"
#include "world/clock/attackfe.h"

namespace {

// Drives the attack front end on a small board and checks the traces it leaves: entries in the
// attack history, dialog lines, who can see whom, and the screen. The history is a global list
// that outlives a single call, so SetUp and TearDown both empty it around the base fixture's own
// work. Announce plants history entries by hand, so playback can be tested without an attack,
// while Duel sets up a real one from a shooter the enemy cannot see yet. Tests that expect nothing
// to happen compare these traces before and after the calls.
class AttackFrontTest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    gamefixture::GameTest::SetUp();
    ClearAttackHistory();
    gb->ComTime = 1000;  // weapons are ready once their first second has passed
  }
  void TearDown() override {
    ClearAttackHistory();
    gamefixture::GameTest::TearDown();
  }
  // The underscore after the number closes the label, so that "ANNOUNCE_1_" is no prefix of
  // "ANNOUNCE_10_". Two calls with the same step add two entries, and both are played.
  static void Announce(int step, const std::string& text) {
    AddSAtt(ATTACK_History.Var(), "ANNOUNCE_" + std::to_string(step) + "_", text);
  }
  // Copies the texts, so a result taken before a call can still be compared after the list has
  // changed.
  static std::vector<std::string> History() {
    std::vector<std::string> out;
    for (SAttPtr a = ATTACK_History.Var(); a != nullptr; a = a->Next) out.push_back(a->Info);
    return out;
  }
  // A mecha of the player's side at 10,10 with its rifle, unseen by the
  // enemy mecha at X,10.
  struct Shot {
    VrennPtr shooter, rifle, target;
  };
  // The rifle stays null when the shooter could not be made, and the target may be null as well,
  // so callers assert all three before using them.
  Shot Duel(int X) {
    Shot s{AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10), nullptr,
           AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, X, 10)};
    if (s.shooter != nullptr) {
      s.rifle = SeekVrennByName(s.shooter, "Warden Rifle");
      Hide(s.shooter, NAV_DEFENEMYTEAM);
    }
    return s;
  }
  // Visibility is kept on the mecha being seen, under the number of the team that sees it. One
  // entry therefore holds for that whole team, and Hide overwrites what Spot wrote.
  static void Spot(VrennPtr mek, int32_t team) {
    SetNAtt(mek->NA, NAG_VISIBILITY, static_cast<int16_t>(team), NAV_SPOTTED);
  }
  static void Hide(VrennPtr mek, int32_t team) {
    SetNAtt(mek->NA, NAG_VISIBILITY, static_cast<int16_t>(team), NAV_HIDDEN);
  }
};

TEST_F(AttackFrontTest, AnEmptyHistoryStopsAtStepZero) {
  const std::size_t said = Dialog().size();
  EXPECT_EQ(Display_Effect_History(gb), 0);
  EXPECT_FALSE(DisplayAnnouncements(0));
  EXPECT_EQ(Dialog().size(), said);
}

// The return value is the first step with nothing to say. Step 0 has two entries and step 1 has
// none, so the result is 1 and steps 2 and 10 stay unplayed.
TEST_F(AttackFrontTest, PlaybackStopsAtTheFirstSilentStep) {
  Announce(0, "The rifle barks.");
  Announce(0, "The shot goes wide.");
  Announce(2, "Never reached.");
  Announce(10, "Nor this.");
  EXPECT_EQ(Display_Effect_History(gb), 1);
  EXPECT_TRUE(DialogSaid("The rifle barks."));
  EXPECT_TRUE(DialogSaid("The shot goes wide."));
  EXPECT_FALSE(DialogSaid("Never reached."));
  EXPECT_FALSE(DialogSaid("Nor this."));
  // Step 1 only matches its own entries, not those of step 10.
  EXPECT_FALSE(DisplayAnnouncements(1));
  // Asked for directly, step 10 does play; only the playback loop stops at a gap.
  EXPECT_TRUE(DisplayAnnouncements(10));
}

TEST_F(AttackFrontTest, TheShotGivesTheShooterAwayOnlyToThoseWhoMissedIt) {
  VrennPtr shooter = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10);
  VrennPtr near = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 14, 10);
  VrennPtr far = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 30, 30);
  // Stands closer to the shooter than any enemy, yet must not be among those told, because it is
  // on the shooter's own side.
  VrennPtr friendly = AddCharacter("Tomas", NAV_DEFPLAYERTEAM, 9, 9);
  ASSERT_TRUE(shooter && near && far && friendly);

  Spot(shooter, NAV_DEFENEMYTEAM);  // the enemy already sees it
  EXPECT_TRUE(RevealAttacker(gb, shooter).empty());

  Hide(shooter, NAV_DEFENEMYTEAM);
  ASSERT_FALSE(MekCanSeeTarget(gb, near, shooter));
  std::vector<VrennPtr> told = RevealAttacker(gb, shooter);
  // Once the first enemy is told, its whole side sees the shooter.
  EXPECT_EQ(told, (std::vector<VrennPtr>{near}));
  EXPECT_TRUE(MekCanSeeTarget(gb, far, shooter));
}

TEST_F(AttackFrontTest, NoWeaponOrAMarkedAttackerDoesNothing) {
  auto [shooter, rifle, target] = Duel(12);
  ASSERT_TRUE(shooter && rifle && target);
  // An old entry makes both kinds of damage visible: a call that clears the history changes the
  // list, and one that plays it back adds to the dialog.
  Announce(0, "An old report.");
  ClrScreen();
  const std::string screen = Screen();
  const std::vector<std::string> history = History();
  const std::size_t said = Dialog().size();

  AttackerFrontend(gb, shooter, nullptr, target, 0);
  AttackerFrontend(gb, shooter, nullptr, 12, 10, 0, 0);
  AttackerFrontend(gb, nullptr, rifle, target, 0);
  AttackerFrontend(gb, shooter, rifle, nullptr, 0);
  EffectFrontend(gb, shooter, nullptr, "0 1 0 12", "");

  EXPECT_EQ(Screen(), screen) << "nothing is redrawn";
  EXPECT_EQ(History(), history);
  EXPECT_EQ(Dialog().size(), said);
  EXPECT_FALSE(MekCanSeeTarget(gb, target, shooter));

  // Here all the pointers are valid and it is the target that carries the mark; the attack must
  // still leave the history as it was.
  Mark_VG_DisposeVrenn(target);
  AttackerFrontend(gb, shooter, rifle, target, 0);
  EXPECT_EQ(History(), history);
}

TEST_F(AttackFrontTest, AnAttackIsRevealedResolvedAndPlayedBack) {
  auto [shooter, rifle, target] = Duel(13);
  ASSERT_TRUE(shooter && rifle && target);
  // Starts from a blank screen, so that the last check can tell a redrawn map from 25 bare line
  // ends.
  ClrScreen();
  const std::size_t said = Dialog().size();
  AttackerFrontend(gb, shooter, rifle, target, 0);
  EXPECT_TRUE(MekCanSeeTarget(gb, target, shooter));
  EXPECT_GT(Dialog().size(), said) << "the report was played";
  EXPECT_FALSE(History().empty());
  // The map was drawn again afterwards (the text program only then).
  EXPECT_NE(Screen(), std::string(static_cast<std::size_t>(25), '\n'));
}

TEST_F(AttackFrontTest, AnEffectIsAppliedAndReported) {
  VrennPtr target = AddCharacter("Marek", NAV_DEFENEMYTEAM, 20, 20);
  ASSERT_NE(target, nullptr);
  // There is no originator here. The first # becomes the target's name; the check stops at "for"
  // because the amount that follows is not fixed by the test.
  EffectFrontend(gb, nullptr, target, "0 3 0 12 ARMORIGNORE", "Sparks burn # for # damage.");
  EXPECT_TRUE(DialogSaid("Sparks burn Marek for")) << ::testing::PrintToString(Dialog());
}

TEST_F(AttackFrontTest, ARandomExplosionDrawsItsTileFirst) {
  VrennPtr target = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 10, 12);
  ASSERT_NE(target, nullptr);
  {
    // Each draw is out of 50, giving 0 to 49, and tiles count from 1: draws of 9 and 11 hit 10,12,
    // where the target stands. Any later draws belong to the blast itself.
    ScriptedRandom draws({9, 11});
    RandomExplosion(gb);
    ASSERT_GE(draws.Ranges().size(), 2u);
    EXPECT_EQ(draws.Ranges()[0], 50);
    EXPECT_EQ(draws.Ranges()[1], 50);
  }
  EXPECT_FALSE(History().empty()) << "the blast at 10,12 was recorded";
}

}  // namespace

namespace {

class AttackFrontNoBoardTest : public gamefixture::GameTest {};

// The fixture still has its own board to place the mecha on; the null board is passed by hand. An
// unused ScriptedRandom shows that each call returned before throwing any dice.
TEST_F(AttackFrontNoBoardTest, WithoutABoardNothingHappens) {
  VrennPtr shooter = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10);
  ASSERT_NE(shooter, nullptr);
  VrennPtr rifle = SeekVrennByName(shooter, "Warden Rifle");
  ScriptedRandom none;
  AttackerFrontend(nullptr, shooter, rifle, shooter, 0);
  AttackerFrontend(nullptr, shooter, rifle, 10, 11, 0, 0);
  RandomExplosion(nullptr);
  EXPECT_TRUE(none.Ranges().empty());
}

}  // namespace
