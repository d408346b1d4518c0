/*
 * Plays the player's attack, walking and searching commands on a game board with queued key
 * presses and menu choices, then reads the result from attributes on the mecha and its weapons. A
 * test places its mecha, reveals them to each other where a target must be seen, queues the
 * answers and then runs the command, usually inside Play. Evidence of a shot is a recharge time
 * later than the board clock, or an attack history that is no longer empty. The control method and
 * the attack history are global, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/ui4qm.h"
#include "core/model/qmprop.h"
#include "core/model/qmweapon.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/player/gflooker.h"
#include "game/player/pcaction.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/effects.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "tests/support/gamefixture.h"

namespace {

int32_t Act(VrennPtr m, int16_t s) { return NAttValue(m->NA, NAG_ACTION, s); }
int32_t Loc(VrennPtr m, int16_t s) { return NAttValue(m->NA, NAG_LOCATION, s); }
void Face(VrennPtr m, int d) { SetNAtt(m->NA, NAG_LOCATION, NAS_D, d); }
// Holds a point in time, not a duration: a value above gb->ComTime means the weapon has fired and
// is still recharging.
int32_t Recharge(VrennPtr w) { return NAttValue(w->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE); }

class Attacks : public gamefixture::GameTest {
protected:
  void SetUp() override {
    gamefixture::GameTest::SetUp();
    // A clock well above zero lets a weapon with no recharge time set count as ready.
    gb->ComTime = 1000;
    saved_control_ = ControlMethod;
    ControlMethod = RLBASEDINPUT;
    ClearAttackHistory();
  }
  // Globals outlive the fixture, so they are put back here for whatever test runs next.
  void TearDown() override {
    ControlMethod = saved_control_;
    ClearAttackHistory();
    gamefixture::GameTest::TearDown();
  }
  // Walks the ordered pairs, so sight goes both ways. Call it after the last mecha is placed: one
  // added later stays unseen.
  void SeeAll() {
    for (VrennPtr s = gb->Meks; s != nullptr; s = s->Next)
      for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next)
        if (VrennIsLive(v) && VrennIsLive(s) && v != s) RevealMek(gb, v, s);
  }
  VrennPtr Mek(int x, int y, int facing) {
    VrennPtr m = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, x, y, "Ilsa Varn");
    Face(m, facing);
    return m;
  }

private:
  uint8_t saved_control_ = 0;
};

// The asserts on range come first because the test means nothing unless the rifle reaches beyond 2
// and the pick does not. With the enemy on the next square both could hit, so the recharge times
// show which one was chosen.
TEST_F(Attacks, TheBumpAttackPrefersTheCloseWeapon) {
  VrennPtr m = Mek(10, 10, 0);
  VrennPtr enemy = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 11, 10, "Raider");
  SeeAll();
  VrennPtr rifle = SeekVrennByName(m, "Warden Rifle");
  VrennPtr pick = SeekVrennByName(m, "War Pick");
  ASSERT_TRUE(rifle && pick);
  ASSERT_GT(WeaponRange(nullptr, rifle), 2);
  ASSERT_LE(WeaponRange(nullptr, pick), 2);
  ASSERT_TRUE(CoreBumpAttack(gb, m, enemy));
  EXPECT_GT(Recharge(pick), gb->ComTime);
  EXPECT_LE(Recharge(rifle), gb->ComTime);
}

TEST_F(Attacks, TheBumpAttackTakesTheHarderGunOnlyInTheSameBandOfRanges) {
  // Limbs and the pick locked: two guns on the mount are left to choose from.
  struct Case {
    // The first gun is the one already mounted, the second its clone. A harder second gun wins if
    // both ranges fall in one band: 6 and 6 do, 3 and 4 do, 3 and 6 do not.
    int16_t first_range, first_dc;
    const char* second_type;
    int16_t second_range, second_dc;
    bool second_fires;
  };
  const Case cases[] = {
      {2, 8, "", 2, 12, true},       // 6 and 6: the harder second gun
      {2, 12, "", 2, 8, false},      // 6 and 6: the first, harder already
      {1, 8, "", 2, 12, false},      // 3 and 6: bands 1 and 2, the first stays
      {1, 8, "LINE", 2, 12, true},   // 3 and 4 (a line attack doubles): both band 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_range) + "/" + std::to_string(c.second_range) + c.second_type);
    VrennPtr m = Mek(10, 10, 0);
    VrennPtr enemy = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 11, 10, "Raider");
    SeeAll();
    // This loop reaches the direct parts of the mecha and no deeper, which is why the pick is
    // looked up and locked separately.
    for (VrennPtr p = m->SubCom; p != nullptr; p = p->Next) SetNAtt(p->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
    SetNAtt(SeekVrennByName(m, "War Pick")->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
    VrennPtr first = SeekVrennByName(m, "Warden Rifle");
    ASSERT_NE(first, nullptr);
    VrennPtr second = CloneVrenn(first);
    // The clone joins the same parent as the original, so the two guns differ in nothing but the
    // values set below.
    InsertInvCom(first->Parent, second);
    first->Stat[STAT_RANGE] = c.first_range;
    first->V = c.first_dc;
    second->Stat[STAT_RANGE] = c.second_range;
    second->V = c.second_dc;
    // The rounds carry the damage class too: they match their gun.
    first->SubCom->V = c.first_dc;
    second->SubCom->V = c.second_dc;
    // Just the clone's type is replaced. As a LINE weapon its range of 2 counts as 4 instead of 6,
    // which brings it down to band 1 beside a first gun of range 1.
    SetSAtt(second->SA, std::string("TYPE <") + c.second_type + ">");
    ASSERT_TRUE(CoreBumpAttack(gb, m, enemy));
    // The two checks together demand that exactly one gun fired, so a volley from both would fail
    // as well.
    EXPECT_EQ(Recharge(second) > gb->ComTime, c.second_fires);
    EXPECT_EQ(Recharge(first) > gb->ComTime, !c.second_fires);
    // The next case puts new mecha on these same squares, so the old pair is marked for disposal
    // first.
    m->G = VG_DISPOSEVRENN;
    enemy->G = VG_DISPOSEVRENN;
  }
}

// An empty attack history is the proof that confirming the mecha's own square fired nothing.
TEST_F(Attacks, AimingAtOnesOwnMechaOnlyCancels) {
  VrennPtr m = Mek(10, 10, 0);
  VrennPtr rifle = SeekVrennByName(m, "Warden Rifle");
  player.Keys(" ");  // no enemy: the looker starts on the mek's own square
  ASSERT_TRUE(Play([&] { AimThatAttack(m, rifle, false, gb); }));
  EXPECT_TRUE(DialogSaid("Attack cancelled."));
  EXPECT_EQ(ATTACK_History.get(), nullptr);
}

// The same shot is tried twice with the enemy four squares behind. Menu control just reports the
// arc problem; key control also stores a smart attack and begins to turn. The menu pass comes
// first, so that the smart action is still 0 when it is checked.
TEST_F(Attacks, OutOfArcStartsASmartAttackUnderKeyControlOnly) {
  VrennPtr m = Mek(10, 10, 0);  // facing east
  VrennPtr enemy = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 6, 10, "Raider");  // behind
  SeeAll();
  VrennPtr rifle = SeekVrennByName(m, "Warden Rifle");
  ControlMethod = MENUBASEDINPUT;
  player.Keys(" ");
  ASSERT_TRUE(Play([&] { AimThatAttack(m, rifle, false, gb); }));
  EXPECT_EQ(LOOKER_Vrenn, enemy);
  EXPECT_TRUE(DialogSaid("outside the weapon's arc"));
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 0);
  ControlMethod = RLBASEDINPUT;
  player.Keys(" ");
  ASSERT_TRUE(Play([&] { AimThatAttack(m, rifle, false, gb); }));
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), NAV_SMARTATTACK);
  EXPECT_EQ(Loc(m, NAS_SMARTCOUNT), 1);
  // The weapon is remembered by its index within the mecha, not by pointer, so the expected value
  // is worked out with FindVrennIndex.
  EXPECT_EQ(Loc(m, NAS_SMARTWEAPON), FindVrennIndex(m, rifle));
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_TURNRIGHT);
}

// The label shows the present state, so choosing "off" turns the called shot on. The queued
// choices go off, on, off; finding "off" again after the options screen shows that the menu came
// back with its state kept.
TEST_F(Attacks, TheAttackMenuTogglesTheCalledShotAndComesBackFromOptions) {
  VrennPtr m = Mek(10, 10, 0);
  // The options screen opens and is left with Escape.
  player.Choose("Called shot: off").Choose("Called shot: on").Choose("Options").Cancel().Choose("Called shot: off");
  // This last cancel leaves the attack menu itself, with the called shot switched on and no weapon
  // chosen.
  player.Cancel();
  ASSERT_TRUE(Play([&] { DoPlayerAttack(m, gb); }));
  EXPECT_EQ(ATTACK_History.get(), nullptr);
}

TEST_F(Attacks, AMenuAttackFiresAndReports) {
  VrennPtr m = Mek(10, 10, 0);
  VrennPtr enemy = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 14, 10, "Raider");
  SeeAll();
  player.Choose("Warden Rifle").Keys(" ");
  ASSERT_TRUE(Play([&] { DoPlayerAttack(m, gb); }));
  EXPECT_EQ(LOOKER_Vrenn, enemy);
  EXPECT_NE(ATTACK_History.get(), nullptr);
  // The target is stored as the enemy's UID, so it is compared with that number and not with a
  // pointer.
  EXPECT_EQ(NAttValue(m->NA, NAG_EPISODEDATA, NAS_TARGET), NAttValue(enemy->NA, NAG_EPISODEDATA, NAS_UID));
}

// Locks the weapons and limbs, then gives the pick a recharge time. The mecha must wait for that
// time instead of acting again at once: with the clock at 1000, its next call comes at 1012.
TEST_F(Attacks, TheQuickAttackWithoutAReadyWeaponWaits) {
  VrennPtr m = Mek(10, 10, 0);
  for (const char* n : {"Warden Rifle", "War Pick"}) {
    SetNAtt(SeekVrennByName(m, n)->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
  }
  // Limbs are close weapons too: lock them as well.
  for (VrennPtr p = m->SubCom; p != nullptr; p = p->Next) SetNAtt(p->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
  SetNAtt(SeekVrennByName(m, "War Pick")->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE, gb->ComTime + 12);
  ASSERT_TRUE(Play([&] { RLQuickAttack(gb, m); }));
  EXPECT_TRUE(DialogSaid("No weapon is ready to fire."));
  EXPECT_EQ(Act(m, NAS_CALLTIME), gb->ComTime + 12);
}

// Inherits the key control, the clock and the Mek and SeeAll helpers, and adds features that must
// be searched for.
class Doors : public Attacks {
protected:
  // A hidden feature (hidden rating 1) at (x, y), with its
  // "REVEAL" script and its first message.
  VrennPtr Hatch(int x, int y, const std::string& script, const std::string& text) {
    VrennPtr h = NewVrenn(nullptr);
    h->G = VG_METATERRAIN;
    h->S = 1;
    h->V = 1;
    // G, S and V are filled in before InitVrenn; the hidden rating and the scripts follow it, so
    // initialising cannot overwrite them.
    InitVrenn(h);
    h->Stat[STAT_METAVISIBILITY] = 1;
    SetSAtt(h->SA, "REVEAL <" + script + ">");
    SetSAtt(h->SA, "msg1 <" + text + ">");
    SetNAtt(h->NA, NAG_LOCATION, NAS_X, x);
    SetNAtt(h->NA, NAG_LOCATION, NAS_Y, y);
    DeployMek(gb, h, true);
    return h;
  }
};

TEST_F(Doors, WalkingIntoADoorRunsItsUseScript) {
  VrennPtr m = Mek(10, 10, 0);
  VrennPtr door = NewVrenn(nullptr);
  door->G = VG_PROP;
  door->S = 1;
  door->V = 5;
  InitVrenn(door);
  SetSAtt(door->SA, "NAME <Vault Door>");
  SetSAtt(door->SA, "USE <PRINT 1>");
  SetSAtt(door->SA, "msg1 <The vault door is locked.>");
  SetNAtt(door->NA, NAG_LOCATION, NAS_X, 11);
  SetNAtt(door->NA, NAG_LOCATION, NAS_Y, 10);
  DeployMek(gb, door, true);
  SeeAll();
  // The door has to count as a visible blocker before the walk, otherwise the step would test
  // plain movement and not the bump.
  ASSERT_EQ(FindVisibleBlockerAtSpot(gb, 11, 10), door);
  ASSERT_TRUE(Play([&] { RLWalker(gb, m, 6); }));
  EXPECT_TRUE(DialogSaid("The vault door is locked."));
  // The bump is used up by the script: no smart action is left pending and the mecha stands still.
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 0);
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_STOP);
}

// Finding a feature lowers its rating from 1 to 0. The far hatch, two squares away, must keep its
// 1 however often the search is repeated.
TEST_F(Doors, HiddenFeaturesAreFoundOnlyBesideTheMek) {
  VrennPtr m = Mek(10, 10, 0);
  VrennPtr near = Hatch(11, 10, "PRINT 1", "A hatch beside you.");
  VrennPtr far = Hatch(12, 10, "PRINT 1", "A hatch further off.");
  // Each search is a dice roll that may fail, so it is repeated until the near hatch is found,
  // with 60 tries as the limit that keeps the test from hanging.
  for (int i = 0; i < 60 && near->Stat[STAT_METAVISIBILITY] > 0; ++i) {
    ASSERT_TRUE(Play([&] { CheckHiddenMetaTerrain(gb, m); }));
  }
  EXPECT_EQ(near->Stat[STAT_METAVISIBILITY], 0);
  EXPECT_TRUE(DialogSaid("A hatch beside you."));
  EXPECT_EQ(far->Stat[STAT_METAVISIBILITY], 1);
  EXPECT_FALSE(DialogSaid("A hatch further off."));
}

// A found feature whose script moves it off the board (into another scene)
// does not cut the search short: the feature after it is still found.
TEST_F(Doors, AFeatureThatMovesAwayLeavesTheSearchGoingOn) {
  VrennPtr m = Mek(10, 10, 0);
  // Enough dice that every roll beats a hidden rating of 1.
  SetNAtt(LocatePilot(m)->NA, NAG_SKILL, 37, 30);
  // The scene numbered 2 is the destination that MOVEVG 2 in the first hatch's script names, so it
  // must exist before the search.
  VrennPtr below = NewVrenn(nullptr);
  below->G = VG_SCENE;
  below->S = 2;
  InsertSubCom(scene, below);
  VrennPtr first = Hatch(11, 9, "PRINT 1 GRABSOURCE MOVEVG 2", "The first hatch sinks out of sight.");
  VrennPtr second = Hatch(11, 11, "PRINT 1", "The second hatch creaks open.");
  // One call has to find both hatches, although the first leaves the board list while that list is
  // being searched.
  ASSERT_TRUE(Play([&] { CheckHiddenMetaTerrain(gb, m); }));
  EXPECT_TRUE(DialogSaid("The first hatch sinks out of sight."));
  bool on_board = false;
  for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next) on_board = on_board || v == first;
  EXPECT_FALSE(on_board);
  EXPECT_EQ(below->InvCom, first);
  EXPECT_EQ(second->Stat[STAT_METAVISIBILITY], 0);
  EXPECT_TRUE(DialogSaid("The second hatch creaks open."));
}

}  // namespace

namespace {

TEST_F(Attacks, CancellingTheCalledShotMenuStillAttacksUnlessSwitchedOff) {
  VrennPtr m = Mek(10, 10, 0);
  AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 14, 10, "Raider");
  SeeAll();
  VrennPtr rifle = SeekVrennByName(m, "Warden Rifle");
  const bool saved = Cheat_CallShot_Cancel;
  // The called-off pass must come first: it expects an empty history, and the attack in the second
  // pass fills it.
  Cheat_CallShot_Cancel = true;
  // The key confirms the target in the looker; the cancel then answers the called shot menu that
  // follows.
  player.Keys(" ").Cancel();
  ASSERT_TRUE(Play([&] { AimThatAttack(m, rifle, true, gb); }));
  EXPECT_EQ(ATTACK_History.get(), nullptr) << "called off";
  Cheat_CallShot_Cancel = false;
  player.Keys(" ").Cancel();
  ASSERT_TRUE(Play([&] { AimThatAttack(m, rifle, true, gb); }));
  EXPECT_NE(ATTACK_History.get(), nullptr) << "the whole target is attacked";
  Cheat_CallShot_Cancel = saved;
}

}  // namespace
