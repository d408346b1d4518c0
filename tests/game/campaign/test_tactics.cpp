// The turn-based rounds: a unit's share of a round, a decision that takes no
// time, time a command spends itself, a unit wrecked in its own turn, the
// restock every ten rounds, and which start trigger a restored scene plays.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/model/vrennutil.h"
#include "game/campaign/arenaplay.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "tests/game/campaign/arena_support.h"
#include "tests/support/stateguard.h"
#include "world/clock/clock.h"

namespace {

using arena_test::ArenaTest;

int32_t RoundStart(VrennPtr scene) { return NAttValue(scene->NA, NAG_SCENEDATA, NAS_TACTICSTURNSTART); }

using arena_test::Wreck;

// What the player's hooks do with each decision, and what they saw.
enum class Decide { Nothing, Act, RestAnHour, WreckSelf };
struct Desk {
  std::map<VrennPtr, Decide> how;
  std::map<VrennPtr, int> decisions;
  std::vector<int32_t> clock_seen;
};
Desk* g_desk = nullptr;

void DeskDecides(VrennPtr Mek, CampaignPtr Camp) {
  GameBoardPtr gb = Camp->GB;
  ++g_desk->decisions[Mek];
  g_desk->clock_seen.push_back(gb->ComTime);
  switch (g_desk->how[Mek]) {
    case Decide::Nothing:
      break;
    case Decide::Act:
      SetNAtt(Mek->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime + 10);
      break;
    case Decide::RestAnHour:
      g_desk->how[Mek] = Decide::Act;
      QuickTime(gb, AP_HOUR);
      SetNAtt(Mek->NA, NAG_ACTION, NAS_CALLTIME, gb->ComTime + 10);
      break;
    case Decide::WreckSelf:
      Wreck(Mek);
      break;
  }
}

class Tactics : public ArenaTest {
protected:
  void SetUp() override {
    ArenaTest::SetUp();
    g_desk = &desk;
    Scene_Hooks.PlayerInput = &DeskDecides;
    Scene_Hooks.ComputerInput = [](VrennPtr Mek, GameBoardPtr GB) {
      SetNAtt(Mek->NA, NAG_ACTION, NAS_CALLTIME, GB->ComTime + 30);
    };
  }
  void TearDown() override {
    g_desk = nullptr;
    ArenaTest::TearDown();
  }
  // The round begins at Start, and so does the board's clock.
  void RoundAt(int32_t start) {
    SetNAtt(scene->NA, NAG_SCENEDATA, NAS_TACTICSTURNSTART, start);
    camp->GB->ComTime = start;
  }
  Desk desk;
};

TEST_F(Tactics, AUnitsShareOfARound) {
  const int32_t R = TacticsRoundLength;
  ASSERT_EQ(R, 60);
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10, "Ilsa Varn");
  HandOverBoard();
  struct Case {
    const char* what;
    int32_t call_offset;  // the unit's call time, from the round's start
    Decide how;
    int decisions;        // how many times the unit was asked
    int32_t clock_after;  // the clock after the turn, from the round's start
  } cases[] = {
      {"call time beyond the window: the clock only ticks to its end", R + 200, Decide::Act, 0, 0},
      {"call time just past the window's last second", R - 1, Decide::Act, 0, 0},
      {"a decision every ten seconds", 0, Decide::Act, 6, 0},
      {"a decision that takes no time still costs a second", 0, Decide::Nothing, R - 1, 0},
      {"a rest of an hour inside the turn stays spent", 5, Decide::RestAnHour, 6, AP_HOUR},
      {"a unit wrecked by its own decision ends its turn at once", 0, Decide::WreckSelf, 1, 0},
  };
  int32_t start = 1200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundAt(start);
    desk = Desk{};
    desk.how[mek] = c.how;
    SetNAtt(mek->NA, NAG_ACTION, NAS_CALLTIME, start + c.call_offset);
    SetNAtt(mek->NA, NAG_ACTION, NAS_MOVEETA, start + 100000);
    ASSERT_TRUE(Play([&] { TacticsTurn(camp, mek, true); }));
    EXPECT_EQ(desk.decisions[mek], c.decisions);
    EXPECT_EQ(camp->GB->ComTime, start + c.clock_after) << "only the turn's own seconds are taken back";
    EXPECT_EQ(RoundStart(scene), start + c.clock_after) << "the round's window moves with time spent";
    for (int32_t t : desk.clock_seen) EXPECT_LT(t, start + c.clock_after + R) << "every decision inside the window";
    start = camp->GB->ComTime + 10 * R;
  }
  EXPECT_TRUE(Destroyed(mek));
}

// Rounds where the lancemate's mecha, first on the board, is wrecked in its
// first decision: the player's own mecha plays its share after it as
// before, the enemy its own, and the clock moves on by whole rounds.
TEST_F(Tactics, TheRoundGoesOnWhenAUnitIsWreckedInItsTurn) {
  VrennPtr wrecked = AddMecha("Corvane Pike", NAV_LANCEMATETEAM, 12, 10, "Tomas Reyl");
  VrennPtr mine = AddMecha("Tessel Warden", NAV_DEFPLAYERTEAM, 10, 10, "Ilsa Varn");
  VrennPtr foe = AddMecha("Rask Prowler", NAV_DEFENEMYTEAM, 40, 40);
  HandOverBoard();
  desk.how[wrecked] = Decide::WreckSelf;
  desk.how[mine] = Decide::Act;
  SetSAtt(scene->SA, "5MIN <EXIT 3>");
  int16_t code = 0;
  ASSERT_TRUE(Play([&] { code = TacticsMain(camp); }));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(desk.decisions[wrecked], 1);
  EXPECT_EQ(desk.decisions[mine], 5 * 6) << "six decisions a round for five rounds";
  EXPECT_TRUE(Destroyed(wrecked));
  EXPECT_TRUE(VrennActive(mine));
  EXPECT_TRUE(VrennActive(foe));
  EXPECT_EQ(camp->GB->ComTime, 300) << "five whole rounds";
}

// The wanderers come back after every tenth round (clock a multiple of 600
// with rounds of 60), the periodic events of those rounds having run first.
TEST_F(Tactics, RestockAfterEveryTenthRound) {
  scene->V = 0;
  gb->Scale = 0;
  VrennPtr pc = AddCharacter("Ilsa Varn", NAV_DEFPLAYERTEAM, 2, 2);
  arena_test::AddWanderingTeam(scene);
  HandOverBoard();
  desk.how[pc] = Decide::Act;
  GameBoardPtr b = camp->GB;
  // Counted on the first second of each round's clock advance, so an
  // arrival belongs to the round that ended just before; the wanderers are
  // sent away halfway between restocks, so the team has room again.
  std::vector<int32_t> arrivals;
  int last = -1;
  SeedRandomGenerator(3);
  arena_test::TickGuard tick([&](GameBoardPtr g) {
    if (g != b) return;
    int32_t t = g->ComTime;
    if ((t - 1) % TacticsRoundLength == 0) {
      int n = arena_test::Wanderers(b);
      if (last >= 0 && n > last) arrivals.push_back(t - 1);
      last = n;
    }
    if (t % 600 == 300) {
      arena_test::SendWanderersAway(b);
      last = 0;
    }
    if (t >= 3000) g->QuitTheGame = true;
  });
  ASSERT_TRUE(Play([&] { TacticsMain(camp); }));
  // A restock draws how many come (none, now and then).
  ASSERT_FALSE(arrivals.empty()) << "the wanderers came back";
  for (int32_t t : arrivals) EXPECT_EQ(t % 600, 0) << t;
}

// A restored scene plays "Start" again when its save was the one written
// as the scene began, "Restore_Start" when it was a save made during play.
TEST_F(ArenaTest, ARestoredSceneStartsAgainOnlyFromItsAutosave) {
  testsupport::SavedState<bool> autosave(DoAutoSave);
  DoAutoSave = false;
  struct Case {
    const char* what;
    bool restoring;
    const char* flag;
    int16_t code;
  } cases[] = {
      {"a fresh start", false, "false", 3},
      {"restored from the scene-start autosave", true, "true", 3},
      {"restored from a save made during play", true, "false", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisposeCampaign(camp);
    camp = NewCampaign();
    VrennPtr s = BattleScene(5, "");
    SetSAtt(s->SA, "START <EXIT 3>");
    SetSAtt(s->SA, "RESTORE_START <EXIT 4>");
    VrennPtr pc = SidePilot("Ilsa Varn", NAV_CTPRIMARY);
    SetSAtt(pc->SA, std::string(SATT_AUTOSAVE_LABEL) + " <" + c.flag + ">");
    VrennPtr forces = pc;
    int16_t code = 0;
    ASSERT_TRUE(Play([&] { code = ScenePlayer(camp, s, forces, c.restoring); }));
    EXPECT_EQ(code, c.code);
    ASSERT_NE(forces, nullptr);
    EXPECT_EQ(SAttValue(forces->SA, SATT_AUTOSAVE_LABEL), "false");
    DisposeVrenn(forces);
  }
}

}  // namespace
