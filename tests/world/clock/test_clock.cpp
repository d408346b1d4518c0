// The game clock: what falls due at which second, and the upkeep it drives
// (overload, healing, stamina, hunger, cyberware, status effects).
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/boardplay.h"
#include "rules/effects.h"
#include "tests/support/gamefixture.h"
#include "world/clock/clock.h"

namespace {

// A status with no effect string and resistance target 0: it only counts
// down.
constexpr int kStone = 4;

// Moves the clock or calls one upkeep check directly, then looks at what changed: queued triggers,
// condition and status values, and dialog lines. A ScriptedRandom doubles as a recorder, since the
// ranges of its draws show which checks rolled and when. Values written with SetCond and SetStatus
// are numeric attributes, and one that is absent reads as 0.
class ClockTest : public gamefixture::GameTest {
protected:
  // Skips entries that are no longer live and keeps the list order, which the trigger test
  // compares as well as the names.
  std::vector<std::string> Triggers() const {
    std::vector<std::string> out;
    for (SAttPtr a = gb->Trig; a != nullptr; a = a->Next)
      if (SAttIsLive(a)) out.push_back(a->Info);
    return out;
  }
  // Without this the triggers of one table row would still be queued when the next row is
  // compared.
  void ClearTriggers() { DisposeSAtt(gb->Trig); }

  // A character of the enemy side (so none of the player's upkeep runs),
  // unhurt, standing on the board.
  VrennPtr Npc(const std::string& name = "Bandit") { return AddCharacter(name, NAV_DEFENEMYTEAM, 20, 20); }
  // A player character with one strong implant and every stat at 1, so that
  // its cybertech roll throws a single die.
  VrennPtr Implanted() {
    VrennPtr pc = AddCharacter("Vessa", NAV_DEFPLAYERTEAM, 5, 5);
    VrennPtr implant = NewVrenn(nullptr);
    implant->G = VG_MODIFIER;
    implant->V = 40;
    InsertSubCom(pc, implant);
    for (int i = 1; i <= 8; ++i) pc->Stat[i] = 1;
    return pc;
  }
  static int32_t Cond(VrennPtr p, int slot) { return NAttValue(p->NA, NAG_CONDITION, static_cast<int16_t>(slot)); }
  static void SetCond(VrennPtr p, int slot, int32_t v) { SetNAtt(p->NA, NAG_CONDITION, static_cast<int16_t>(slot), v); }
  static int32_t Status(VrennPtr p, int s) { return NAttValue(p->NA, NAG_STATUSEFFECT, static_cast<int16_t>(s)); }
  static void SetStatus(VrennPtr p, int s, int32_t v) { SetNAtt(p->NA, NAG_STATUSEFFECT, static_cast<int16_t>(s), v); }
};

// The clock is set to one second before the moment of interest and ticked once. 3599 becomes 3600,
// a multiple of 300, 1800 and 3600, so three triggers queue; 21600 is a multiple of six hours too
// and adds QUARTER. 3600 becomes 3601, which is a multiple of none of them.
TEST_F(ClockTest, TimedTriggersQueueInTheTablesOrder) {
  struct Row {
    int32_t before;
    std::vector<std::string> queued;
  };
  const Row rows[] = {
      {3599, {"5MIN", "HALFHOUR", "HOUR"}},
      {21599, {"5MIN", "HALFHOUR", "HOUR", "QUARTER"}},
      {299, {"5MIN"}},
      {1799, {"5MIN", "HALFHOUR"}},
      {3600, {}},
      {1000, {}},
  };
  for (const Row& r : rows) {
    ClearTriggers();
    gb->ComTime = r.before;
    AdvanceGameClock(gb);
    EXPECT_EQ(gb->ComTime, r.before + 1);
    EXPECT_EQ(Triggers(), r.queued) << "at " << r.before + 1;
  }
}

TEST_F(ClockTest, StatusEffectsAreCheckedAt97PastEveryThreeMinutes) {
  // A long-lasting status with no effect: every check rolls resistance, so
  // the seconds at which dice are thrown are the seconds of the checks.
  VrennPtr npc = Npc();
  SetStatus(npc, kStone, 30000);
  std::vector<int32_t> checked;
  for (int t = 1; t <= 1800; ++t) {
    // A fresh recorder for each second, so that a recorded range can only come from the tick just
    // made.
    ScriptedRandom watch;
    AdvanceGameClock(gb);
    if (!watch.Ranges().empty()) checked.push_back(gb->ComTime);
  }
  ASSERT_GE(checked.size(), 3u);
  EXPECT_EQ(checked[0], 97);
  EXPECT_EQ(checked[1], 277);
  EXPECT_EQ(checked[2], 457);
  // The last check within 1800 seconds is at 97 + 9 x 180 = 1717, and the next would be at 1897,
  // hence ten checks.
  EXPECT_EQ(checked.size(), 10u);
  for (int32_t t : checked) {
    EXPECT_EQ(t % 180, 97);
    // Every check falls 37 seconds past a full minute (97, 277, 457), so it can never meet a
    // multiple of 300.
    EXPECT_NE(t % 300, 0) << "a status check fell on the 5-minute trigger at " << t;
  }
  // Each check takes one off the status; 30000 is large enough that it cannot run out during the
  // test.
  EXPECT_EQ(Status(npc, kStone), 30000 - 10);
}

TEST_F(ClockTest, RegenerationRunsAtMultiplesOf600) {
  VrennPtr npc = Npc();
  // Five points outlast the three checks, as a check heals one point at most, so there is still
  // something to roll for at 1800.
  SetNAtt(npc->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 5);
  std::vector<int32_t> healed_at;
  for (int t = 1; t <= 1800; ++t) {
    ScriptedRandom watch;
    AdvanceGameClock(gb);
    // The healing roll is recognised by its range of 200; draws with other ranges are ignored.
    for (int32_t n : watch.Ranges())
      if (n == 200) healed_at.push_back(gb->ComTime);
  }
  EXPECT_EQ(healed_at, (std::vector<int32_t>{600, 1200, 1800}));
}

// Nine ticks leave the overload at 3 and the tenth takes it to 2. It reaches 0 at second 30, and
// the ticks on to 60 show that it does not go below.
TEST_F(ClockTest, OverloadFallsEveryTenSeconds) {
  VrennPtr mek = AddMecha("Tessel Warden", NAV_DEFENEMYTEAM, 10, 10);
  ASSERT_NE(mek, nullptr);
  SetCond(mek, NAS_OVERLOAD, 3);
  for (int t = 1; t <= 9; ++t) AdvanceGameClock(gb);
  EXPECT_EQ(Cond(mek, NAS_OVERLOAD), 3);
  AdvanceGameClock(gb);
  EXPECT_EQ(Cond(mek, NAS_OVERLOAD), 2);
  for (int t = 11; t <= 60; ++t) AdvanceGameClock(gb);
  EXPECT_EQ(Cond(mek, NAS_OVERLOAD), 0);
}

TEST_F(ClockTest, QuickTimeOfNothingOnlyRefreshesTheClockPanel) {
  // One second before a full hour: if either call ticked even once, the clock would change and
  // three triggers would queue.
  gb->ComTime = 3599;
  for (int32_t span : {0, -20}) {
    // Cleared before each call, so the time found on the screen must have been drawn by that call.
    ClrScreen();
    QuickTime(gb, span);
    EXPECT_EQ(gb->ComTime, 3599);
    EXPECT_TRUE(Triggers().empty());
    EXPECT_NE(Screen().find(TimeString(3599)), std::string::npos) << Screen();
  }
  QuickTime(gb, 1);
  EXPECT_EQ(gb->ComTime, 3600);
  EXPECT_EQ(Triggers().size(), 3u);
  EXPECT_NE(Screen().find(TimeString(3600)), std::string::npos);
}

TEST_F(ClockTest, APermanentStatusActsEveryCheckAndNeverCountsDown) {
  VrennPtr npc = Npc("Marek");
  SetStatus(npc, 1, -1);  // poison, for good
  SetStatus(npc, kStone, 2);
  // The counting status goes from 2 to 1 to 0 in two checks, and the third finds it gone. Its
  // attribute is removed and not left at 0, while the value -1 marks a status that is never
  // counted down.
  for (int i = 0; i < 3; ++i) StatusEffectCheck(gb);
  EXPECT_EQ(Status(npc, 1), -1);
  EXPECT_EQ(Status(npc, kStone), 0) << "a counting status wears off";
  EXPECT_EQ(FindNAtt(npc->NA, NAG_STATUSEFFECT, kStone), nullptr);
  // The poison was applied with its own report text.
  EXPECT_TRUE(DialogSaid("Poison works through Marek")) << ::testing::PrintToString(Dialog());
}

TEST_F(ClockTest, AnExtropianWithEnoughSkillNeverGainsTrauma) {
  VrennPtr pc = Implanted();
  SetNAtt(pc->NA, NAG_TALENT, NAS_EXTROPIAN, 1);

  // The skill has to be strictly above three times the number of implants. With one implant 4 is
  // enough and 3 is not, which the second half of the test shows.
  SetNAtt(pc->NA, NAG_SKILL, 24, 4);  // above 3 x one implant
  {
    // Zeros are draws that fail the roll, so any roll made here would show up as trauma too.
    ScriptedRandom lows(std::vector<int32_t>(40, 0));
    for (int i = 0; i < 20; ++i) CyberneticsCheck(pc);
    EXPECT_TRUE(lows.Ranges().empty()) << "no roll is even made";
  }
  EXPECT_EQ(Cond(pc, NAS_CYBERTRAUMA), 0);

  SetNAtt(pc->NA, NAG_SKILL, 24, 3);  // only three times the count: at risk
  // With more than one die, the single scripted 0 would no longer decide the whole roll.
  ASSERT_LE(SkillValue(pc, 24), 5) << "one die for the roll";
  {
    ScriptedRandom lows({0});
    CyberneticsCheck(pc);
  }
  EXPECT_EQ(Cond(pc, NAS_CYBERTRAUMA), 1);
}

TEST_F(ClockTest, HighTraumaBringsADisfunction) {
  VrennPtr pc = Implanted();
  ASSERT_LE(SkillValue(pc, 24), 5);
  SetCond(pc, NAS_CYBERTRAUMA, 80);
  {
    // The roll fails, then disfunction 1 (status 6) against a trauma roll
    // of 80, above its threshold of 30.
    ScriptedRandom draws({0, 0, 80});
    CyberneticsCheck(pc);
    ASSERT_EQ(draws.Ranges().size(), 3u);
    EXPECT_EQ(draws.Ranges()[1], NUM_DISFUNCTION);
    EXPECT_EQ(draws.Ranges()[2], 81);
  }
  // The disfunction is set as a permanent status, and getting it brings the trauma down from 80 to
  // 40.
  EXPECT_EQ(Status(pc, DIS_INDEX(1)), -1);
  EXPECT_EQ(Cond(pc, NAS_CYBERTRAUMA), 40);
  EXPECT_TRUE(DialogSaid("Vessa's implants have begun to show")) << ::testing::PrintToString(Dialog());
}

TEST_F(ClockTest, TheDisfunctionTablesAndTheirMessages) {
  // The tables count from 1 and these arrays from 0. They hold twelve entries and must grow
  // together with NUM_DISFUNCTION, or the loop reads past their end.
  const int index[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  const int cost[] = {30, 35, 45, 50, 55, 60, 65, 70, 80, 85, 90, 95};
  for (int i = 1; i <= NUM_DISFUNCTION; ++i) {
    EXPECT_EQ(DIS_INDEX(i), index[i - 1]);
    EXPECT_EQ(DIS_COST(i), cost[i - 1]);
    EXPECT_NE(MsgString("Disfunction_" + std::to_string(i)), "") << i;
  }
  // Numbers outside the tables, one below and one above, give 0.
  EXPECT_EQ(DIS_INDEX(0), 0);
  EXPECT_EQ(DIS_COST(13), 0);
  for (int s = 1; s <= NUM_STATUS_FX; ++s) EXPECT_NE(MsgString("Status_FXDesc" + std::to_string(s)), "") << s;
  EXPECT_NE(MsgString("REGEN_Hunger"), "");
}

TEST_F(ClockTest, MetalNeverRegenerates) {
  for (int32_t material : {int32_t{NAV_METAL}, int32_t{7}, int32_t{-1}}) {
    VrennPtr crate = NewVrenn(nullptr);
    crate->G = VG_SWAG;
    crate->V = 10;
    SetNAtt(crate->NA, NAG_VRENNOPS, NAS_MATERIAL, material);
    SetNAtt(crate->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 3);
    {
      // A 0 is the draw that heals, as the flesh case below shows. Having no draws at all proves
      // that the material is checked before any dice are thrown.
      ScriptedRandom lows(std::vector<int32_t>(50, 0));
      for (int i = 0; i < 50; ++i) RegenerationCheck(crate);
      EXPECT_TRUE(lows.Ranges().empty()) << "material " << material;
    }
    EXPECT_EQ(NAttValue(crate->NA, NAG_DAMAGE, NAS_STRUCDAMAGE), 3) << "material " << material;
    // The crate was never put on a board or into another part, so the test has to free it.
    DisposeVrenn(crate);
  }
  VrennPtr npc = Npc();
  SetNAtt(npc->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 3);
  {
    ScriptedRandom lows({0});
    RegenerationCheck(npc);
  }
  EXPECT_EQ(NAttValue(npc->NA, NAG_DAMAGE, NAS_STRUCDAMAGE), 2) << "flesh heals";
}

TEST_F(ClockTest, StaminaBelowThirtyReturnsWithChanceSPlusOneIn30) {
  VrennPtr npc = Npc();
  const int32_t S = CharStamina(npc);
  // The row S + 1 must still be a possible draw: the range is 30, so the highest is 29 and S may
  // be 28 at most.
  ASSERT_LT(S, 29) << "the test needs a small stamina pool";
  struct Row {
    int32_t draw;
    int32_t regained;
  };
  // Draws from 0 up to and including S give one point back, which makes S + 1 lucky draws out of
  // 30. The rows test both ends of the range and both sides of the border.
  for (Row r : {Row{0, 1}, Row{S, 1}, Row{S + 1, 0}, Row{29, 0}}) {
    // Set again for each row, because a lucky draw leaves it at 3.
    SetCond(npc, NAS_STAMINADOWN, 4);
    {
      ScriptedRandom draws({r.draw});
      RegenerationCheck(npc);
      EXPECT_EQ(draws.Ranges(), (std::vector<int32_t>{STAMINA_CHANCE}));
    }
    EXPECT_EQ(Cond(npc, NAS_STAMINADOWN), 4 - r.regained) << "draw " << r.draw;
  }
  SetStatus(npc, NAS_ANEMIA, -1);
  {
    ScriptedRandom draws({0});
    RegenerationCheck(npc);
    EXPECT_TRUE(draws.Ranges().empty()) << "anemia stops it";
  }
  EXPECT_EQ(Cond(npc, NAS_STAMINADOWN), 4);
}

// Each regeneration check makes a player character one point hungrier. Starting exactly at the
// threshold, this one check takes the hunger past it and brings the message.
TEST_F(ClockTest, AHungryPlayerCharacterIsTold) {
  VrennPtr pc = AddCharacter("Ilsa", NAV_DEFPLAYERTEAM, 5, 5);
  SetCond(pc, NAS_HUNGER, HUNGER_PENALTY_STARTS);
  RegenerationCheck(pc);
  EXPECT_EQ(Cond(pc, NAS_HUNGER), HUNGER_PENALTY_STARTS + 1);
  EXPECT_TRUE(DialogSaid("Ilsa is hungry")) << ::testing::PrintToString(Dialog());
}

}  // namespace
