// The scene player and the real-time loop: deployment of the player's
// side, the loop's schedule, how a scene and a skirmish end, freezing, and
// whole battles played headless to their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/campaign/arenaplay.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/qmchars.h"
#include "script/engine/zorvascript.h"
#include "tests/game/campaign/arena_support.h"
#include "tests/support/stateguard.h"
#include "world/clock/clock.h"

namespace {

using arena_test::ArenaTest;

int32_t TeamOf(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_TEAM); }

// ---- a whole battle ----------------------------------------------------------

using arena_test::BattleEnd;

class Battle : public ArenaTest {
protected:
  // The battle ends; played again with the same seed it ends the same way
  // and leaves the same forces, scene and frozen map behind.
  BattleEnd FightTwice(uint32_t seed, bool tactics) {
    // A campaign of its own: an earlier battle's frozen map would be thawed.
    DisposeCampaign(camp);
    camp = NewCampaign();
    BattleEnd a = Fight(seed, tactics);
    // The outcome itself is not pinned, since either result is a proper end of the battle. What
    // matters is that the second run below repeats it.
    EXPECT_TRUE(a.code == 1 || a.code == 0) << a.code;
    EXPECT_GT(a.clock, 0);
    EXPECT_LT(a.clock, 86400) << "a battle of six mecha takes hours, not a day";
    EXPECT_FALSE(a.map.empty()) << "the named scene of the adventure is frozen";
    EXPECT_FALSE(a.forces.empty()) << "the player's side comes back";
    // The first fight left its frozen map in this campaign, so the repeat needs a new one too. On
    // the old campaign it would start from the thawed map, and the two results could differ
    // although the seed is the same.
    DisposeCampaign(camp);
    camp = NewCampaign();
    BattleEnd b = Fight(seed, tactics);
    // The parts are compared one by one, so a failure shows whether the clock, the forces, the
    // scene or the map went its own way first.
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.clock, b.clock);
    EXPECT_EQ(a.forces, b.forces);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.map, b.map);
    return a;
  }
};

TEST_F(Battle, RealTimeBattleEndsAndRepeatsWithTheSeed) {
  for (uint32_t seed : {11u, 12u}) FightTwice(seed, false);
}

TEST_F(Battle, TacticsBattleEndsAndRepeatsWithTheSeed) {
  BattleEnd a = FightTwice(23, true);
  EXPECT_EQ(a.clock % TacticsRoundLength, 0) << "the clock moves by whole rounds";
}

// A fingerprint of everything a battle left behind (result, clock, the
// save text of the forces and of the scene, the frozen map).
uint64_t Print(const BattleEnd& e) {
  // The start value and the multiplier below are part of each recorded print: changing either
  // changes every pin, even if the battles stay the same. The multiplication wraps at 64 bits,
  // which is well defined for an unsigned type.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& s) {
    // The bytes are taken as unsigned char. Where plain char is signed, a byte above 127 would be
    // extended with ones and spoil the upper bits of the hash, so the prints would differ between
    // platforms.
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // A closing byte after each string marks where it ends. Without it, text moved from the end of
    // the forces to the start of the scene would give the same print.
    h ^= 0xff;
    h *= 1099511628211ull;
  };
  // The space keeps the two numbers apart: code 1 with clock 23 gives "1 23", while code 12 with
  // clock 3 gives "12 3".
  mix(std::to_string(e.code) + " " + std::to_string(e.clock));
  mix(e.forces);
  mix(e.scene);
  mix(e.map);
  return h;
}

// The seeded battles above, pinned to what they left behind when they were
// first recorded: work meant only to make the loop, the computer players or
// the damage checks faster must leave every battle as it was. A change of
// the rules or of the shipped designs that is meant to change battles
// records the new prints here.
TEST_F(Battle, SeededBattlesLeaveWhatTheyAlwaysLeft) {
  struct Pin {
    uint32_t seed;
    bool tactics;
    uint64_t print;
  };
  for (Pin p : {Pin{11, false, 0xccdd29f375a920c2ull}, Pin{12, false, 0x6ef735be14b2682eull},
                 Pin{23, true, 0xea15929a9c8410caull}}) {
    // Each pin starts from a campaign without frozen maps, so its print doesn't depend on the rows
    // before it and a row can be added or moved freely.
    DisposeCampaign(camp);
    camp = NewCampaign();
    BattleEnd e = Fight(p.seed, p.tactics);
    // A battle that was not played through has no meaningful print, so the test stops here rather
    // than offer one for recording.
    ASSERT_TRUE(e.played) << p.seed;
    // The message gives the new print in hexadecimal, in the form the table above uses, ready to
    // be copied there after an intended change.
    EXPECT_EQ(Print(e), p.print) << "seed " << p.seed << std::hex << ": 0x" << Print(e);
  }
}

TEST_F(Battle, SkirmishWithoutSceneEndsWithTheOutcome) {
  SeedRandomGenerator(5);
  AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10, "Ilsa Varn", 7);
  AddMecha("Rask Prowler", NAV_DEFENEMYTEAM, 20, 12, "", 2);
  VrennPtr s = gb->Scene;
  // The scene is taken off the board before it is freed, and the fixture's own pointer is cleared
  // afterwards, so that neither still points at freed memory when the board is handed over.
  gb->Scene = nullptr;
  DisposeVrenn(s);
  scene = nullptr;
  HandOverBoard();
  VrennPtr forces = nullptr;
  // 9 is no valid outcome, so a run that never assigns the code fails the check below.
  int16_t code = 9;
  ASSERT_TRUE(Play([&] { code = ScenePlayer(camp, nullptr, forces, false); }));
  EXPECT_TRUE(code == 1 || code == -1) << code;
  EXPECT_TRUE(DialogSaid(code == 1 ? "You won" : "The enemy won"));
  EXPECT_EQ(camp->GB, nullptr);
  DisposeVrenn(forces);
}

// ---- how play goes on and ends -------------------------------------------------

TEST_F(ArenaTest, KeepPlayingAndOutcome) {
  VrennPtr mine = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 5, 5);
  VrennPtr theirs = AddMecha("Rask Prowler", NAV_DEFENEMYTEAM, 30, 30);
  VrennPtr fixture_scene = gb->Scene;
  // Without a scene the outcome follows from who still stands: 1 for the player, -1 for the enemy,
  // 0 for neither. With a scene it is the board's ReturnCode, whoever stands.
  struct Case {
    const char* what;
    bool with_scene, mine_on, theirs_on, quit;
    bool keep;
    int16_t outcome;
  } cases[] = {
      {"skirmish, both sides standing", false, true, true, false, true, 0},
      {"skirmish, the enemy beaten", false, true, false, false, false, 1},
      {"skirmish, the player beaten", false, false, true, false, false, -1},
      {"skirmish, nobody left", false, false, false, false, false, 0},
      {"skirmish, quit", false, true, true, true, false, 0},
      {"scene, the enemy beaten: only a script ends it", true, true, false, false, true, 4},
      {"scene, a script quits", true, true, true, true, false, 4},
      {"scene, the player's team beaten: it ends", true, false, true, false, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gb->Scene = c.with_scene ? fixture_scene : nullptr;
    gb->QuitTheGame = c.quit;
    // 4 is none of the skirmish outcomes, so an outcome of 4 can only have come from this field.
    gb->ReturnCode = 4;
    // Column 0 lies off the map, whose columns start at 1. This takes a side out of play without
    // damaging or freeing its mecha, so the next row can simply put it back.
    SetNAtt(mine->NA, NAG_LOCATION, NAS_X, c.mine_on ? 5 : 0);
    SetNAtt(theirs->NA, NAG_LOCATION, NAS_X, c.theirs_on ? 30 : 0);
    EXPECT_EQ(KeepPlayingSC(gb), c.keep);
    // A skirmish that goes on has no outcome yet, so the 0 in the first row is only a filler and
    // is not checked.
    if (!c.keep || c.with_scene) {
      EXPECT_EQ(DecideCombatOutcome(gb), c.outcome);
    }
  }
  // The board gets its scene back whichever row came last, so that it is freed with the fixture.
  gb->Scene = fixture_scene;
  gb->QuitTheGame = false;
}

TEST_F(ArenaTest, ASceneRunsUntilItsScriptEndsIt) {
  AddCharacter("Ilsa Varn", NAV_DEFPLAYERTEAM, 5, 5);
  SetSAtt(scene->SA, "HALFHOUR <EXIT 6>");
  HandOverBoard();
  int16_t code = 0;
  ASSERT_TRUE(Play([&] { code = CombatMain(camp); }));
  EXPECT_EQ(code, 6);
  // The clock counts seconds: the half-hour trigger fires at 30 * 60 = 1800, and its EXIT supplies
  // the code 6.
  EXPECT_EQ(camp->GB->ComTime, 1800) << "no enemy on the board, yet the scene goes on until the script";
}

TEST_F(ArenaTest, RestockComesAt233PastEachTenMinutes) {
  scene->V = 0;
  gb->Scale = 0;
  AddCharacter("Ilsa Varn", NAV_DEFPLAYERTEAM, 2, 2);
  arena_test::AddWanderingTeam(scene);
  HandOverBoard();
  GameBoardPtr b = camp->GB;
  std::vector<int32_t> arrivals;
  // -1 means that nothing has been counted yet, so wanderers already present at the first tick are
  // not taken for arrivals.
  int last = -1;
  SeedRandomGenerator(3);
  arena_test::TickGuard tick([&](GameBoardPtr g) {
    if (g != b) return;
    int n = arena_test::Wanderers(b);
    // The clock has already moved on by one when the new wanderers are seen here, so the tick that
    // brought them is one less. Seen at 834, they are recorded as 833, and 833 % 600 is 233.
    if (last >= 0 && n > last) arrivals.push_back(g->ComTime - 1);
    last = n;
    // Twice the wanderers are sent away, so the team has room again.
    if (g->ComTime == 500 || g->ComTime == 1100 || g->ComTime == 1700) {
      arena_test::SendWanderersAway(b);
      // The count is set to 0 by hand because it was taken before the wanderers left. With the old
      // number kept, a smaller group coming back would not register as an increase.
      last = 0;
    }
    // Wanderers alone don't end a scene, so the test stops the loop itself after four periods of
    // 600.
    if (g->ComTime >= 2400) g->QuitTheGame = true;
  });
  ASSERT_TRUE(Play([&] { CombatMain(camp); }));
  ASSERT_FALSE(arrivals.empty()) << "the wanderers came back";
  for (int32_t t : arrivals) {
    EXPECT_EQ(t % 600, 233) << t;
    EXPECT_NE(t % 600, 0) << "never with the regeneration tick";
  }
}

// ---- deployment -----------------------------------------------------------------

TEST_F(ArenaTest, OutOfActionLancemateJoinsOnlyInTowns) {
  struct Case {
    const char* type;
    bool on_map;
  } cases[] = {{"WILDERNESS", false}, {"TOWN", true}, {"WORLD", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each row deploys into a new campaign, so no board or map of the previous scene type affects
    // it.
    DisposeCampaign(camp);
    camp = NewCampaign();
    VrennPtr s = BattleScene(3, "");
    s->V = 0;
    SetSAtt(s->SA, std::string("TYPE <") + c.type + ">");
    VrennPtr pc = RandomSoldier(80, 5);
    SetSAtt(pc->SA, "NAME <Ilsa Varn>");
    VrennPtr lm = RandomSoldier(80, 5);
    SetSAtt(lm->SA, "NAME <Tomas Reyl>");
    SetNAtt(lm->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    SetNAtt(lm->NA, NAG_DAMAGE, NAS_OUTOFACTION, 1);
    VrennPtr forces = pc;
    AppendVrenn(forces, lm);
    DeployJJang(camp, s, forces);
    ASSERT_NE(camp->GB, nullptr);
    // Deployment takes over the whole list, including a lancemate who gets no place on the map.
    // That is why pc and lm can still be read below although forces is empty.
    EXPECT_EQ(forces, nullptr);
    EXPECT_EQ(OnTheMap(lm), c.on_map);
    // The town clears the flag as it places the lancemate; elsewhere it stays at 1. The team is
    // set in both cases.
    EXPECT_EQ(NAttValue(lm->NA, NAG_DAMAGE, NAS_OUTOFACTION), c.on_map ? 0 : 1);
    EXPECT_EQ(TeamOf(lm), NAV_LANCEMATETEAM);
    EXPECT_TRUE(OnTheMap(pc));
    DisposeMap(camp->GB);
  }
}

TEST_F(ArenaTest, PilotsBoardTheirMechaUnlessTheyCannotMove) {
  VrennPtr walker = Design("Tessel Warden");
  ASSERT_NE(walker, nullptr);
  // The mecha names its pilot by text, so this must match the NAME of the character made below.
  SetSAtt(walker->SA, "PILOT <Ilsa Varn>");
  VrennPtr pc = arena_test::ArenaTest::SidePilot("Ilsa Varn", NAV_CTPRIMARY);
  VrennPtr forces = walker;
  AppendVrenn(forces, pc);
  PreparePCForces(2, forces);
  EXPECT_EQ(forces, walker) << "the pilot left the list for the cockpit";
  EXPECT_EQ(walker->Next, nullptr);
  EXPECT_EQ(LocatePilot(walker), pc);
  // The pilot now sits inside the mecha, so freeing the list frees both.
  DisposeVrenn(forces);

  // A mecha without legs or wheels stays behind; its pilot goes on foot.
  VrennPtr wreck = NewVrenn(nullptr);
  wreck->G = VG_MECHA;
  wreck->Scale = 2;
  SetSAtt(wreck->SA, "NAME <Hulk>");
  SetSAtt(wreck->SA, "PILOT <Tomas Reyl>");
  // This checks the premise: the bare hull has no parts to move it, so the pilot staying outside
  // is due to that.
  ASSERT_FALSE(HasAtLeastOneValidMoveMode(wreck));
  VrennPtr lm = arena_test::ArenaTest::SidePilot("Tomas Reyl", NAV_CTLANCEMATE);
  forces = wreck;
  AppendVrenn(forces, lm);
  PreparePCForces(2, forces);
  EXPECT_EQ(forces, wreck);
  EXPECT_EQ(wreck->Next, lm) << "the pilot stays in the list, on foot";
  EXPECT_EQ(TeamOf(lm), NAV_LANCEMATETEAM);
  DisposeVrenn(forces);
}

// ---- freezing ----------------------------------------------------------------------

TEST_F(ArenaTest, NamedScenesAreFrozenEachUnderItsOwnId) {
  testsupport::SavedState<bool> autosave(DoAutoSave);
  VrennPtr adv = NewVrenn(nullptr);
  adv->G = VG_ADVENTURE;
  camp->Source = adv;
  VrennPtr a = BattleScene(1, "Depot");
  VrennPtr b = BattleScene(2, "Depot");
  VrennPtr unnamed = BattleScene(3, "");
  for (VrennPtr s : {a, b, unnamed}) {
    InsertSubCom(adv, s);
    // The start trigger ends each scene at once, so playing it amounts to deploying, freezing and
    // returning.
    SetSAtt(s->SA, "START <EXIT 0>");
  }
  auto play = [&](VrennPtr s) {
    VrennPtr forces = RandomSoldier(80, 5);
    SetSAtt(forces->SA, "NAME <Ilsa Varn>");
    ASSERT_TRUE(Play([&] { ScenePlayer(camp, s, forces, false); }));
    DisposeVrenn(forces);
  };
  play(a);
  ASSERT_NE(camp->Maps, nullptr);
  camp->Maps->Map(1, 1).Terr = 5;  // a mark to know the map again
  // This scene has the same name but another id. If maps were looked up by name alone, it would
  // thaw the marked map of the first scene instead of getting its own.
  play(b);
  int maps = 0;
  for (FrozenLocationPtr f = camp->Maps; f != nullptr; f = f->Next) ++maps;
  EXPECT_EQ(maps, 2) << "two scenes of one name keep two maps";
  play(unnamed);
  maps = 0;
  for (FrozenLocationPtr f = camp->Maps; f != nullptr; f = f->Next) ++maps;
  EXPECT_EQ(maps, 2) << "a scene without a name is not frozen";
  FrozenLocationPtr fa = FindFrozenLocation("Depot", 1, camp->Maps);
  ASSERT_NE(fa, nullptr);
  EXPECT_EQ(fa->Map(1, 1).Terr, 5);
  // The scene is lent to the board for play and must return to its parent afterwards, or the
  // adventure would lose it.
  EXPECT_EQ(a->Parent, adv) << "the scene stays in the adventure";
}

TEST_F(ArenaTest, AutoSaveFlagIsWrittenFalseWithoutAutosave) {
  testsupport::SavedState<bool> autosave(DoAutoSave);
  DoAutoSave = false;
  VrennPtr s = BattleScene(4, "Yard");
  SetSAtt(s->SA, "START <EXIT 2>");
  VrennPtr pc = RandomSoldier(80, 5);
  SetSAtt(pc->SA, "NAME <Ilsa Varn>");
  VrennPtr forces = pc;
  int16_t code = 0;
  ASSERT_TRUE(Play([&] { code = ScenePlayer(camp, s, forces, false); }));
  EXPECT_EQ(code, 2);
  ASSERT_NE(forces, nullptr);
  // The label must be present with the word "false"; a missing label would not pass.
  EXPECT_EQ(SAttValue(forces->SA, SATT_AUTOSAVE_LABEL), "false");
  DisposeVrenn(forces);
}

}  // namespace
