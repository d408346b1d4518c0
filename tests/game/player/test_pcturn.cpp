/*
 * Plays a player's turn with scripted keys and menu answers, then checks what it leaves behind:
 * attribute values on the mek, dialog lines and the attack history. Input is queued on player
 * first, and the input routine then runs inside Play; other tests call the walker, smart action or
 * click handler directly. An order that spans several passes lives in the NAG_LOCATION values,
 * where zero in NAS_SMARTACTION means nothing is pending. NAS_CALLTIME is compared with the board
 * clock, so tests set it back to gb->ComTime before asking a mek to act again.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/ui4qm.h"
#include "core/base/upcall.h"
#include "core/model/chartables.h"
#include "core/model/qmmovers.h"
#include "core/model/qmswag.h"
#include "core/model/qmweapon.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/player/gflooker.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/effects.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "tests/support/gamefixture.h"

namespace {

int32_t Act(VrennPtr m, int16_t s) { return NAttValue(m->NA, NAG_ACTION, s); }
int32_t Loc(VrennPtr m, int16_t s) { return NAttValue(m->NA, NAG_LOCATION, s); }
// Facings run clockwise in eight steps: 0 is east, 2 south, 4 west and 6 north. RLWalker takes
// keypad digits instead, so west is facing 4 and also digit 4, but east is facing 0 and digit 6.
void Face(VrennPtr m, int d) { SetNAtt(m->NA, NAG_LOCATION, NAS_D, d); }

// Holds the state shared by the turn tests. The control methods, debug switches, running flag and
// attack history are globals that outlive a test, so SetUp and TearDown must put them in a known
// state, or the outcome of a test would depend on which one ran before it.
class PlayerTurn : public gamefixture::GameTest {
protected:
  void SetUp() override {
    gamefixture::GameTest::SetUp();
    gb->ComTime = 1000;  // weapons are ready once their first second has passed
    // Key commands receive the campaign while the movement rules receive the board, so both must
    // lead to the same board.
    camp.GB = gb;
    // The old settings have to be stored before the two assignments below overwrite them.
    saved_control_ = ControlMethod;
    saved_chara_ = CharacterMethod;
    ControlMethod = RLBASEDINPUT;
    CharacterMethod = RLBASEDINPUT;
    ClearAttackHistory();
  }
  void TearDown() override {
    ControlMethod = saved_control_;
    CharacterMethod = saved_chara_;
    Cheat_DebugKeys = false;
    Debug_CanSeeAll = false;
    PC_Should_Run = false;
    ClearAttackHistory();
    // Cleared before the base fixture tears down, so that camp does not keep a pointer to a board
    // that is going away.
    camp.GB = nullptr;
    gamefixture::GameTest::TearDown();
  }
  // Reveals the other live meks to the spotter. Bumping, attacking and clicking tests need this,
  // because the walker looks for visible blockers.
  void SeeAll(VrennPtr spotter) {
    for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next)
      if (VrennIsLive(v) && v != spotter) RevealMek(gb, v, spotter);
  }
  // Places a player mek that is due to act at once: its call time equals the present clock. Facing
  // is set after deployment, so the requested direction is the one that counts.
  VrennPtr Mek(int x = 10, int y = 10, int facing = 0) {
    VrennPtr m = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, x, y, "Ilsa Varn");
    Face(m, facing);
    SetNAtt(m->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime);
    return m;
  }
  Campaign camp;

private:
  uint8_t saved_control_ = 0, saved_chara_ = 0;
};

TEST_F(PlayerTurn, AttackOptionsFromBurstSettings) {
  VrennPtr m = Mek();
  VrennPtr gun = SeekVrennByName(m, "Warden Rifle");
  ASSERT_NE(gun, nullptr);
  struct Case {
    int16_t sub;
    int16_t stat;  // burst value or magazine
    int bv;
    int16_t atop;
  };
  // With a burst value of 3, setting 4 gives 3, settings 3 and 2 give 1, and setting 1 gives 0. A
  // beam gun of 8 at setting 3 gives 4, while a missile magazine of 8 gives 3. A burst value of 0,
  // a magazine of 1 and a melee weapon give 0 even at setting 4.
  const Case cases[] = {
      {GS_BALLISTIC, 3, 4, 3}, {GS_BALLISTIC, 3, 3, 1}, {GS_BALLISTIC, 3, 2, 1}, {GS_BALLISTIC, 3, 1, 0},
      {GS_BEAMGUN, 8, 3, 4},   {GS_BALLISTIC, 0, 4, 0}, {GS_MISSILE, 1, 4, 0},   {GS_MISSILE, 8, 3, 3},
      {GS_MISSILE, 8, 2, 1},   {GS_MISSILE, 8, 1, 0},   {GS_MELEE, 5, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub) + "/" + std::to_string(c.stat) + "/" + std::to_string(c.bv));
    gun->S = c.sub;
    // Missiles get a burst value of 0, so their result can only come from the magazine. The other
    // weapons get a magazine of 30, well above the burst values tested, so it cannot be what
    // limits them.
    gun->Stat[STAT_BURSTVALUE] = c.sub == GS_MISSILE ? 0 : c.stat;
    gun->Stat[STAT_MAGAZINE] = c.sub == GS_MISSILE ? c.stat : 30;
    SetNAtt(gun->NA, NAG_PREFRENCES, NAS_DEFATOP, c.bv);
    EXPECT_EQ(DefaultAtOp(gun), c.atop);
  }
  // Something that is not a weapon, and no item at all, both fall back to 0.
  EXPECT_EQ(DefaultAtOp(m), 0);
  EXPECT_EQ(DefaultAtOp(nullptr), 0);
}

TEST_F(PlayerTurn, TheForwardKeyTakesOneStepAndEndsTheTurn) {
  VrennPtr m = Mek(10, 10, 0);
  player.Press("NormSpeed");
  ASSERT_TRUE(Play([&] { RLPlayerInput(m, &camp); }));
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_NORMSPEED);
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 0);
  // The single queued key was consumed and no second one was asked for, so the move itself ended
  // the input loop.
  EXPECT_EQ(player.Left(), 0u);
}

TEST_F(PlayerTurn, QuitEndsTheLoopAndMenusLeaveTheTurnGoing) {
  VrennPtr m = Mek();
  // Cancel answers the look prompt. If looking ended the turn, QuitGame would stay unread and the
  // quit flag below would still be false.
  player.Press("Look").Cancel().Press("QuitGame");
  ASSERT_TRUE(Play([&] { RLPlayerInput(m, &camp); }));
  EXPECT_TRUE(gb->QuitTheGame);
}

TEST_F(PlayerTurn, AKeyBoundTwiceRunsTheFirstCommand) {
  VrennPtr m = Mek();
  // The test means something only while both commands share a key, so a change of the default
  // bindings stops it here.
  ASSERT_EQ(KeyMap[KMC_TRANSFORMATION].KCode, KeyMap[KMC_PURGEPARTS].KCode);
  // The mek can both transform and drop its arms, so either command would have something to do and
  // the result shows which one ran. It starts in form 1, and choosing Beast must lead to form 2.
  for (const char* a : {"TRANSFORMABLE <2>", "TRANSFORM_CURRENT <1>", "TRANSFORM_WAIT_1_2 <20>",
                        "TRANSFORM_GS_2 <1>", "TRANSFORM_GS_1 <0>", "TRANSFORM_NAME_1 <Walker>",
                        "TRANSFORM_NAME_2 <Beast>", "SEPARABLE <1>", "SEPARATE_WAIT_1 <5>",
                        "SEPARATE_NAME_1 <Drop the arms>"})
    SetSAtt(m->SA, a);
  player.Press("Transformation").Choose("Beast");
  ASSERT_TRUE(Play([&] { RLPlayerInput(m, &camp); }));
  EXPECT_EQ(SAttValueToInt(m->SA, "TRANSFORM_CURRENT"), 2);
  // This prompt belongs to the other command on the same key.
  EXPECT_FALSE(DialogSaid("Select which parts to drop."));
}

TEST_F(PlayerTurn, TheDeadlineMessageShowsTheTimeLeftEitherWay) {
  VrennPtr m = Mek();
  // The limit lies between the two clocks: at 100 there are 120 - 100 = 20 seconds to go, and at
  // 130 the limit passed 10 seconds ago. The message shows the size of the difference without a
  // sign.
  SetNAtt(m->NA, NAG_ACTION, NAS_TIMELIMIT, 120);
  for (int32_t clock : {100, 130}) {
    gb->ComTime = clock;
    // The first pass leaves the quit flag set, so it is cleared before the second turn begins.
    gb->QuitTheGame = false;
    SetNAtt(m->NA, NAG_ACTION, NAS_CALLTIME, clock);
    player.Press("QuitGame");
    ASSERT_TRUE(Play([&] { GetPlayerInput(m, &camp); }));
  }
  EXPECT_TRUE(DialogSaid("Time left: 20 seconds."));
  EXPECT_TRUE(DialogSaid("Time left: 10 seconds."));
}

TEST_F(PlayerTurn, APendingSmartActionRunsWithoutAKey) {
  VrennPtr m = Mek(10, 10, 0);
  SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTACTION, 4);  // a step west, still to turn for
  // No key is queued, so the turn must come entirely from the pending action.
  ASSERT_TRUE(Play([&] { RLPlayerInput(m, &camp); }));
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_TURNRIGHT);
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 4);  // the step waits until the mek faces west
  // In a move mode it cannot move in, the pending step waits and keys are
  // read.
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
  // Confirms that this mek has no flying speed, which is what makes the pending step impossible.
  ASSERT_EQ(BaseMoveRate(m), 0);
  // Wipes the right turn recorded above; otherwise the later check for 0 could not show that no
  // move was started.
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEACTION, 0);
  SetNAtt(m->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime);
  player.Press("QuitGame");
  ASSERT_TRUE(Play([&] { RLPlayerInput(m, &camp); }));
  EXPECT_TRUE(gb->QuitTheGame);
  EXPECT_EQ(Act(m, NAS_MOVEACTION), 0);
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 4);
}

TEST_F(PlayerTurn, TurningFromEastToWestGoesRightAndStepsWhenFacingWest) {
  VrennPtr m = Mek(10, 10, 0);
  // East to west is half a circle either way, and the tie goes to the right. The digit stays
  // stored as the smart action, so later passes can go on turning and then step.
  RLWalker(gb, m, 4);
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_TURNRIGHT);
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 4);
  struct Case {
    int facing;
    int digit;
    int32_t action;
  };
  // The shorter way round decides the turn. From east (0), north (6) is two steps to the left and
  // south (2) two steps to the right; from north (6), north-east is one step to the right.
  const Case cases[] = {
      {0, 8, NAV_TURNLEFT},   // east, north: a left turn
      {0, 2, NAV_TURNRIGHT},  // east, south
      {6, 9, NAV_TURNRIGHT},  // north, north-east
      {4, 4, NAV_NORMSPEED},  // facing west already: the step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.facing) + " " + std::to_string(c.digit));
    Face(m, c.facing);
    // Without this reset, a call that did nothing could pass on the action left by the previous
    // case.
    SetNAtt(m->NA, NAG_ACTION, NAS_MOVEACTION, 0);
    RLWalker(gb, m, c.digit);
    EXPECT_EQ(Act(m, NAS_MOVEACTION), c.action);
  }
}

TEST_F(PlayerTurn, AnEnemyBesideTheMekIsHitWithoutTurning) {
  VrennPtr m = Mek(10, 10, 6);  // facing north
  // Square (11, 9) is north-east of (10, 10), because y grows towards the south. The mek faces
  // north, so the enemy is one facing step off its front.
  VrennPtr enemy = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 11, 9, "Raider");
  SeeAll(m);
  // The attack depends on the blocker being visible; an unseen enemy would make this a different
  // test.
  ASSERT_EQ(FindVisibleBlockerAtSpot(gb, 11, 9), enemy);
  RLWalker(gb, m, 9);  // north-east
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 0);
  EXPECT_NE(Act(m, NAS_MOVEACTION), NAV_TURNRIGHT);
  EXPECT_EQ(Loc(m, NAS_D), 6);
  // SetUp emptied the history, so an entry can only come from this step.
  EXPECT_NE(ATTACK_History.get(), nullptr) << "an attack was made";
  // With nothing that reaches it (everything on safety) the mek turns right
  // once, toward the step, and the step stays.
  ClearAttackHistory();
  SeekVrennByName(m, "Warden Rifle")->Stat[STAT_RANGE] = 0;
  for (VrennPtr p : {SeekVrennByName(m, "Warden Rifle"), SeekVrennByName(m, "War Pick")})
    SetNAtt(p->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
  // Parts directly under the mek are put on safety too, not just the two named weapons, so that
  // none of them is left to strike with.
  for (VrennPtr p = m->SubCom; p != nullptr; p = p->Next) SetNAtt(p->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEACTION, 0);
  SetNAtt(m->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime);
  RLWalker(gb, m, 9);
  EXPECT_EQ(ATTACK_History.get(), nullptr);
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_TURNRIGHT);
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 9);
}

// Kept at file scope because RecordTalk is a plain function and has nowhere else to store its
// count.
int talks = 0;
void RecordTalk(GameBoardPtr, VrennPtr, VrennPtr, bool) { ++talks; }

TEST_F(PlayerTurn, WalkingIntoALancemateChangesPlacesOrTalks) {
  // Created before the handler is replaced, while the table still holds its usual entries, so that
  // the replacement stays limited to this test.
  UpcallGuard<PlayerCommandTable> keep(PlayerCommands());
  PlayerCommands().TalkWithNPC = &RecordTalk;
  struct Case {
    int16_t terrain;  // under the lancemate
    bool swaps;
  };
  const Case cases[] = {
      {1, true},    // open ground: the two change places
      {13, false},  // a wall the character cannot enter: a conversation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terrain);
    // The terrain under the lancemate decides between swapping and talking, so it is set before
    // the walk is tried.
    gb->Map(11, 10).Terr = c.terrain;
    talks = 0;
    VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 10, 10);
    VrennPtr mate = AddCharacter("Tam Orr", NAV_LANCEMATETEAM, 11, 10);
    SetNAtt(mate->NA, NAG_LOCATION, NAS_X, 11);  // wherever the deployment put it
    SetNAtt(mate->NA, NAG_LOCATION, NAS_Y, 10);
    SeeAll(pc);
    Face(pc, 0);
    RLWalker(gb, pc, 6);
    // On open ground the two x positions trade, 10 for 11. At the wall both stay put and exactly
    // one conversation starts.
    EXPECT_EQ(Loc(pc, NAS_X), c.swaps ? 11 : 10);
    EXPECT_EQ(Loc(mate, NAS_X), c.swaps ? 10 : 11);
    EXPECT_EQ(talks, c.swaps ? 0 : 1);
    EXPECT_EQ(Loc(pc, NAS_SMARTACTION), 0);
    if (c.swaps) {
      // Changing places costs time for both characters, not only for the one who walked.
      EXPECT_GT(Act(pc, NAS_CALLTIME), gb->ComTime);
      EXPECT_GT(Act(mate, NAS_CALLTIME), gb->ComTime);
    }
    // Marks the pair as discarded, so they no longer count as live pieces. The next case deploys a
    // new pair on the same squares and would otherwise run into them.
    pc->G = VG_DISPOSEVRENN;
    mate->G = VG_DISPOSEVRENN;
  }
}

TEST_F(PlayerTurn, RunningWithoutStaminaWalksAndStopsRunning) {
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 10, 10);
  Face(pc, 0);
  PC_Should_Run = true;
  SetNAtt(pc->NA, NAG_CONDITION, NAS_STAMINADOWN, 30000);
  // The size of the dialog is noted first, so the last check can show that falling back to a walk
  // adds no message.
  const std::size_t said = Dialog().size();
  RLWalker(gb, pc, 6);
  EXPECT_EQ(Act(pc, NAS_MOVEACTION), NAV_NORMSPEED);
  EXPECT_FALSE(PC_Should_Run);
  EXPECT_EQ(Dialog().size(), said);
}

TEST_F(PlayerTurn, TheSmartAttackGivesUpOnTheSixthPass) {
  VrennPtr m = Mek(10, 10, 0);  // facing east
  VrennPtr enemy = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 4, 10, "Raider");  // behind it
  SeeAll(m);
  VrennPtr gun = SeekVrennByName(m, "Warden Rifle");
  // Smart attacks remember the target by its unique ID and the weapon by its index in the mek's
  // parts tree, not by pointer, so both must be turned into numbers here.
  SetNAtt(m->NA, NAG_EPISODEDATA, NAS_TARGET, NAttValue(enemy->NA, NAG_EPISODEDATA, NAS_UID));
  SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTACTION, NAV_SMARTATTACK);
  SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTCOUNT, 0);
  SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTWEAPON, FindVrennIndex(m, gun));
  // The enemy lies west while the mek is turned back east before each pass, so the target never
  // enters the arc. Starting from a count of 0, five passes keep the order alive and the sixth
  // drops it with a message.
  for (int pass = 1; pass <= 5; ++pass) {
    // Keep it facing east: the turns never come through.
    Face(m, 0);
    RLSmartAction(gb, m);
    ASSERT_EQ(Loc(m, NAS_SMARTACTION), NAV_SMARTATTACK) << pass;
  }
  RLSmartAction(gb, m);
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 0);
  EXPECT_TRUE(DialogSaid("give up the attack"));
}

TEST_F(PlayerTurn, WaitingForARechargeStopsAtTheFirstOneOrAfter61Seconds) {
  VrennPtr m = Mek();
  // Both weapons are made to recharge far beyond the 61 second limit, so the first wait is cut off
  // by the limit.
  for (VrennPtr p : {SeekVrennByName(m, "Warden Rifle"), SeekVrennByName(m, "War Pick")}) {
    ASSERT_NE(p, nullptr);
    SetNAtt(p->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE, gb->ComTime + 500);
  }
  WaitOnRecharge(gb, m);
  EXPECT_EQ(Act(m, NAS_CALLTIME), gb->ComTime + 61);
  // Now the pick is ready in 12 seconds and the rifle still in 500, so the wait is the smallest of
  // 12, 500 and 61. The call time drops from 61 to 12 seconds ahead, which shows that it is
  // counted from the clock and not added to the earlier wait.
  SetNAtt(SeekVrennByName(m, "War Pick")->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE, gb->ComTime + 12);
  WaitOnRecharge(gb, m);
  EXPECT_EQ(Act(m, NAS_CALLTIME), gb->ComTime + 12);
}

// What the debug commands were asked to do, by the stand-ins below.
std::string debug_ran;
void RecordScript(GameBoardPtr) { debug_ran += "script "; }
void RecordPlot(GameBoardPtr, VrennPtr) { debug_ran += "plot "; }
// Records a different word when the root is missing or is not a scene, so passing the wrong tree
// makes the comparison fail instead of going unnoticed.
void RecordBrowser(VrennPtr root) { debug_ran += root != nullptr && root->G == VG_SCENE ? "browser " : "browser? "; }

TEST_F(PlayerTurn, DebugKeysNeedTheirSwitch) {
  VrennPtr m = Mek();
  UpcallGuard<PlayerCommandTable> keep(PlayerCommands());
  PlayerCommands().DirectScript = &RecordScript;
  PlayerCommands().ForcePlot = &RecordPlot;
  PlayerCommands().AdventureBrowser = &RecordBrowser;
  struct Case {
    const char* command;
    unsigned char key;  // the default binding: a plain key, easily hit
    const char* ran;
  };
  const Case cases[] = {
      {"DirectScript", '#', "script "},
      {"ForcePlot", 'P', "plot "},
      {"MechaPartBrowser", '!', "browser "},
      {"CanSeeAll", '~', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Ties the literal key to the command, so the dispatch below really exercises the command
    // named in the trace.
    ASSERT_EQ(gamefixture::Player::CommandKey(c.command), c.key);
    for (bool cheat : {false, true}) {
      Cheat_DebugKeys = cheat;
      Debug_CanSeeAll = false;
      debug_ran.clear();
      bool walked = false;
      // The key is taken either way: it never falls through to another command.
      EXPECT_TRUE(DispatchPlayerKey(c.key, m, &camp, walked));
      EXPECT_FALSE(walked);
      EXPECT_EQ(debug_ran, cheat ? c.ran : "");
      // CanSeeAll has no recorder; its effect is the flag itself, which may turn on only for its
      // own key and only with the switch on.
      EXPECT_EQ(Debug_CanSeeAll, cheat && c.key == '~');
    }
  }
  bool walked = false;
  // An unbound key returns false, unlike a debug key whose switch is off, which still counts as
  // handled.
  EXPECT_FALSE(DispatchPlayerKey(0xFF, m, &camp, walked));
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the mouse tests a suite name of their own.
class Clicks : public PlayerTurn {};

TEST_F(Clicks, OwnAdjacentAndDistantSquares) {
  VrennPtr m = Mek(10, 10, 0);
  VrennPtr enemy = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 16, 10, "Raider");
  SeeAll(m);
  // Its own square: stop (and use the exit, which this board has none of).
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
  PCClickOn(gb, m, Point{10, 10, 0});
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_STOP);
  // A neighbour: the step toward it (east, already faced).
  SetNAtt(m->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime);
  PCClickOn(gb, m, Point{11, 10, 0});
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_NORMSPEED);
  // A distant enemy: a smart attack with a fresh pass counter, made at once.
  SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTCOUNT, 4);
  SetNAtt(m->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime);
  // The enemy stands six squares due east, the way the mek faces, so the first pass can fire
  // without a turn and the order is finished right away.
  PCClickOn(gb, m, Point{16, 10, 0});
  EXPECT_EQ(NAttValue(m->NA, NAG_EPISODEDATA, NAS_TARGET), NAttValue(enemy->NA, NAG_EPISODEDATA, NAS_UID));
  EXPECT_NE(ATTACK_History.get(), nullptr) << "the target lay in the arc: fired at the first pass";
  EXPECT_EQ(Loc(m, NAS_SMARTACTION), 0);
  // An empty distant square: a walk there with 25 passes.
  ClearAttackHistory();
  PCClickOn(gb, m, Point{10, 20, 0});
  // The goal is stored as a square of its own, since a digit could only name a direction.
  EXPECT_EQ(Loc(m, NAS_SMARTX), 10);
  EXPECT_EQ(Loc(m, NAS_SMARTY), 20);
  EXPECT_EQ(Loc(m, NAS_SMARTCOUNT), 24);  // the first pass is made at once
}

}  // namespace

namespace {

class MenuControl : public PlayerTurn {
protected:
  void SetUp() override {
    PlayerTurn::SetUp();
    // Has to follow the base SetUp, which saves the earlier control method and then selects key
    // input. The base TearDown restores the saved value, so no extra clean-up is needed here.
    ControlMethod = MENUBASEDINPUT;
  }
};

TEST_F(MenuControl, AMoveModeTakesEffectAtOnceAndTheMekActsASecondLater) {
  VrennPtr m = Mek();
  VrennPtr wheels = NewVrenn(nullptr);
  wheels->G = VG_MOVESYS;
  wheels->S = GS_WHEELS;
  wheels->V = 20;
  wheels->Scale = m->Scale;
  // The kind, type and size are filled in first, because initialising a part depends on what it
  // is.
  InitVrenn(wheels);
  // From here on the wheels belong to the mek's tree and are not freed separately.
  InsertSubCom(m, wheels);
  ASSERT_GT(BaseMoveRate(m, MM_ROLL), 0);
  // Picks the menu item by value: move modes are offered as 100 plus the mode number, and the same
  // number is remembered below as the last menu item.
  player.ChooseValue(100 + MM_ROLL);
  ASSERT_TRUE(Play([&] { GetPlayerInput(m, &camp); }));
  EXPECT_EQ(Act(m, NAS_MOVEMODE), MM_ROLL);
  EXPECT_EQ(Act(m, NAS_MOVEACTION), 0);
  EXPECT_EQ(Act(m, NAS_CALLTIME), gb->ComTime + 1);
  EXPECT_EQ(Loc(m, NAS_LASTMENUITEM), 100 + MM_ROLL);
}

TEST_F(MenuControl, ACancelledMenuStopsOrWaits) {
  VrennPtr m = Mek();
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
  // Cancelling means stop only because the mek is moving; the action set above makes that the
  // case.
  player.Cancel();
  ASSERT_TRUE(Play([&] { MenuPlayerInput(m, gb); }));
  EXPECT_EQ(Act(m, NAS_MOVEACTION), NAV_STOP);
  EXPECT_GT(Act(m, NAS_CALLTIME), gb->ComTime);
  // Standing already: "Wait" passes the time.
  SetNAtt(m->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime);
  player.Choose("Wait");
  ASSERT_TRUE(Play([&] { MenuPlayerInput(m, gb); }));
  EXPECT_GT(Act(m, NAS_CALLTIME), gb->ComTime);
}

}  // namespace

namespace {

// Another bare alias of the fixture, for commands that do not fit the turn loop or the mouse.
class MoreCommands : public PlayerTurn {};

TEST_F(MoreCommands, TheOptionMenuQuitsAndTheRunToggleSpeaks) {
  VrennPtr m = Mek();
  player.Choose("Quit the game");
  ASSERT_TRUE(Play([&] { GameOptionMenu(m, gb); }));
  EXPECT_TRUE(gb->QuitTheGame);
  PC_Should_Run = false;
  PCRunToggle();
  EXPECT_TRUE(PC_Should_Run);
  EXPECT_TRUE(DialogSaid("You start running."));
  PCRunToggle();
  EXPECT_FALSE(PC_Should_Run);
  EXPECT_TRUE(DialogSaid("You stop running."));
}

TEST_F(MoreCommands, SearchingCostsAReactionTimeAndFindsTheUnseen) {
  VrennPtr m = Mek();
  VrennPtr hidden = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 12, 10, "Lurker");
  SetNAtt(hidden->NA, NAG_VISIBILITY, NAV_DEFPLAYERTEAM, 0);
  const int32_t before = Act(m, NAS_CALLTIME);
  // Spotting depends on dice, so the search is repeated up to 40 times and ends as soon as the
  // target is seen. The call time is reset before each try so the mek is free to search again.
  for (int i = 0; i < 40 && !MekCanSeeTarget(gb, m, hidden); ++i) {
    SetNAtt(m->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime);
    ASSERT_TRUE(Play([&] { PCSearch(gb, m); }));
  }
  EXPECT_TRUE(MekCanSeeTarget(gb, m, hidden));
  EXPECT_GE(Act(m, NAS_CALLTIME), before);
}

TEST_F(MoreCommands, ContinuedItemUseEndsWhenTheItemIsGone) {
  VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 10, 10);
  VrennPtr lute = NewVrenn(nullptr);
  lute->G = VG_USABLE;
  lute->S = GS_INSTRUMENT;
  lute->V = 1;
  InitVrenn(lute);
  SetSAtt(lute->SA, "NAME <Lute>");
  InsertInvCom(pc, lute);
  SetNAtt(pc->NA, NAG_LOCATION, NAS_SMARTACTION, NAV_USEITEM);
  // The item in use is remembered by its index among the character's belongings, so the second
  // half of the test can take the item away behind the stored number.
  SetNAtt(pc->NA, NAG_LOCATION, NAS_SMARTWEAPON, FindVrennIndex(pc, lute));
  SetNAtt(pc->NA, NAG_LOCATION, NAS_SMARTCOUNT, 3);
  ASSERT_TRUE(Play([&] { RLSmartAction(gb, pc); }));
  EXPECT_TRUE(DialogSaid("You play the Lute."));
  EXPECT_EQ(Loc(pc, NAS_SMARTACTION), NAV_USEITEM);
  // One pass plays the instrument once and uses up one of the three passes.
  EXPECT_EQ(Loc(pc, NAS_SMARTCOUNT), 2);
  // Dropped: the next pass ends the use.
  DelinkVrenn(pc->InvCom, lute);
  ASSERT_TRUE(Play([&] { RLSmartAction(gb, pc); }));
  EXPECT_EQ(Loc(pc, NAS_SMARTACTION), 0);
  DisposeVrenn(lute);
}

}  // namespace

namespace {

TEST_F(MoreCommands, StoredNumbersBelowOneNameTheMekItselfAndEndTheAction) {
  VrennPtr m = Mek(10, 10, 0);
  VrennPtr enemy = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 14, 10, "Raider");
  SeeAll(m);
  // Zero and a negative index are both treated as the mek itself, not as one of its parts.
  for (int32_t n : {0, -5}) {
    SCOPED_TRACE(n);
    // A smart attack "with" the mek itself: no weapon, given up silently.
    SetNAtt(m->NA, NAG_EPISODEDATA, NAS_TARGET, NAttValue(enemy->NA, NAG_EPISODEDATA, NAS_UID));
    SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTACTION, NAV_SMARTATTACK);
    // The pass counter starts at 0, so the order cannot be ending because of the limit on passes.
    SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTCOUNT, 0);
    SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTWEAPON, n);
    RLSmartAction(gb, m);
    EXPECT_EQ(Loc(m, NAS_SMARTACTION), 0);
    EXPECT_EQ(ATTACK_History.get(), nullptr);
    // Continued use of the mek itself: not a usable item, ended.
    SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTACTION, NAV_USEITEM);
    SetNAtt(m->NA, NAG_LOCATION, NAS_SMARTCOUNT, 3);
    // NAS_SMARTWEAPON is not set again, so the same odd number now stands for the item in use.
    RLSmartAction(gb, m);
    EXPECT_EQ(Loc(m, NAS_SMARTACTION), 0);
  }
}

}  // namespace
