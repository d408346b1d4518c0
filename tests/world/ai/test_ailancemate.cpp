// Lancemates between fights: repairs, flirting, chatting and keeping near.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "rules/skilluse.h"
#include "tests/world/ai/ai_support.h"
#include "world/upcalls.h"

namespace {

using boardkit::Part;

// Drives the decisions a lancemate takes outside combat. The tests place a lancemate and the
// people or mecha it may react to, call LancemateUsefulAction or one of the social functions
// directly, and read the outcome back from attributes, action and dialog. The task is a number on
// the model: a repair is stored as the negated skill, a social task as a code such as CORD_CHAT,
// and 0 means no task. The target is remembered by its UID, so a target needs its id before a task
// can point at it. Scripted draws decide the skill rolls.
constexpr int MECHA_REPAIR = 15;

class AILancemateTest : public ai_test::AITest {
protected:
  // The character id must not be 0: SelectSocialTarget finds nobody for a lancemate without one.
  VrennPtr Lancemate(int x, int y, int d = 0) {
    VrennPtr pc = Person(NAV_LANCEMATETEAM, x, y, d);
    SetNAtt(pc->NA, NAG_PERSONAL, NAS_CID, 77);
    return pc;
  }
  // The tool goes into the holder's inventory, where the repair code finds it. Its points are what
  // a repair uses up, so 0 makes a tool that is already spent.
  static VrennPtr Tool(VrennPtr holder, int skill, int points) {
    VrennPtr t = Part(nullptr, VG_REPAIRFUEL, static_cast<int16_t>(skill), static_cast<int16_t>(points), 0);
    InsertInvCom(holder, t);
    return t;
  }
  // A mecha of the player's team with a dented arm.
  attackkit::ArmedMecha DentedFriend(int x, int y) {
    attackkit::ArmedMecha a = Mecha(NAV_DEFPLAYERTEAM, x, y);
    SetNAtt(a.arm->NA, NAG_DAMAGE, 0, 3);
    return a;
  }
  static int32_t Task(VrennPtr m) { return NAttValue(m->NA, NAG_EPISODEDATA, NAS_CONTINUOUSORDERS); }
  // Copies the target's UID as it is at this moment, so GiveId has to come first; an id given
  // later would not reach the task.
  static void SetTask(VrennPtr m, int32_t task, VrennPtr target) {
    SetNAtt(m->NA, NAG_EPISODEDATA, NAS_CONTINUOUSORDERS, task);
    SetNAtt(m->NA, NAG_EPISODEDATA, NAS_ATARGET, NAttValue(target->NA, NAG_EPISODEDATA, NAS_UID));
  }
  static void GiveId(VrennPtr m, int32_t uid) { SetNAtt(m->NA, NAG_EPISODEDATA, NAS_UID, uid); }
};

TEST_F(AILancemateTest, WithNothingToDoItKeepsItsDistanceFromThePlayersTeam) {
  struct Case {
    const char* what;
    int friendX;
    int32_t action;
  } cases[] = {
      {"too close backs away", 24, NAV_REVERSE},   // 4 steps of open ground: 8
      {"far off approaches", 30, NAV_NORMSPEED},  // 10 steps: 20
  };
  for (const Case& c : cases) {
    // The two cases put the friend on different squares, so distances worked out for the first
    // must not serve the second.
    ClearHotMaps();
    VrennPtr lm = Lancemate(20, 20, 0);
    // Facing 0 looks along growing x, straight at the friend. The lancemate can therefore back off
    // or advance at once, and no turn hides the choice.
    VrennPtr pc = Person(NAV_DEFPLAYERTEAM, c.friendX, 20);
    LancemateUsefulAction(lm, gb);
    EXPECT_EQ(Task(lm), 0) << c.what;
    EXPECT_EQ(Action(lm), c.action) << c.what;
    for (VrennPtr v : {lm, pc}) Mark_VG_DisposeVrenn(v);
    Purge_VG_DisposeVrenn(gb->Meks);
  }
}

// The requirements are added one at a time: skill alone gives no task, skill and tool together
// give one, and a mecha carrying both through its pilot and inventory still gets none.
TEST_F(AILancemateTest, ARepairNeedsSkillToolAndMentalPointsOfTheModelItself) {
  attackkit::ArmedMecha hurt = DentedFriend(30, 30);
  GiveId(hurt.mek, 501);
  // Without damage this skill can mend, the checks for no task below would pass for the wrong
  // reason.
  ASSERT_GT(TotalRepairableDamage(hurt.mek, MECHA_REPAIR), 0);

  VrennPtr lm = Lancemate(20, 20);
  attackkit::Skill(lm, MECHA_REPAIR, 3);
  LancemateUsefulAction(lm, gb);
  EXPECT_EQ(Task(lm), 0);  // no tool yet
  Tool(lm, MECHA_REPAIR, 20);
  LancemateUsefulAction(lm, gb);
  // Skill 15 is stored as -15, which keeps repairs apart from the social tasks.
  EXPECT_EQ(Task(lm), -MECHA_REPAIR);
  EXPECT_EQ(NAttValue(lm->NA, NAG_EPISODEDATA, NAS_ATARGET), 501);

  // The same pilot in a mecha: the mecha has no mental points of its own.
  attackkit::ArmedMecha lance = Mecha(NAV_LANCEMATETEAM, 10, 10);
  attackkit::Skill(lance.pilot, MECHA_REPAIR, 3);
  Tool(lance.mek, MECHA_REPAIR, 20);
  LancemateUsefulAction(lance.mek, gb);
  EXPECT_EQ(Task(lance.mek), 0);
}

// Position 0,0 cannot be walked to, so the work is done from where the lancemate stands. The
// second call shows that a task whose tool has gone is cleared and not kept for later.
TEST_F(AILancemateTest, AFarTargetOffTheMapIsRepairedAtOnceAndAnEmptyToolIsThrownAway) {
  attackkit::ArmedMecha hurt = DentedFriend(0, 0);  // off the map
  GiveId(hurt.mek, 502);
  VrennPtr lm = Lancemate(20, 20);
  attackkit::Skill(lm, MECHA_REPAIR, 3);
  VrennPtr tool = Tool(lm, MECHA_REPAIR, 0);
  // The task is set by hand, so the call carries it out and does not first have to pick the
  // target.
  SetTask(lm, -MECHA_REPAIR, hurt.mek);
  LancemateUsefulAction(lm, gb);
  EXPECT_TRUE(DialogSaid(" works on ")) << testing::PrintToString(Dialog());
  EXPECT_EQ(lm->InvCom, nullptr);  // the spent tool is gone
  (void)tool;
  LancemateUsefulAction(lm, gb);
  EXPECT_EQ(Task(lm), 0);  // no tool: the task ends
}

TEST_F(AILancemateTest, ASocialTargetThatLeftTheMapEndsTheTask) {
  VrennPtr lm = Lancemate(20, 20);
  VrennPtr other = Person(5, 22, 20);
  GiveId(other, 600);
  SetTask(lm, CORD_CHAT, other);
  // Map columns start at 1, so x = 0 takes the target off the board while it still exists and
  // still answers to its UID.
  SetNAtt(other->NA, NAG_LOCATION, NAS_X, 0);
  LancemateUsefulAction(lm, gb);
  EXPECT_EQ(Task(lm), 0);
}

TEST_F(AILancemateTest, SocialTargetsAreNeverOfThePlayersOrTheirOwnTeam) {
  VrennPtr lm = Lancemate(20, 20);
  Person(NAV_DEFPLAYERTEAM, 21, 20);
  Person(NAV_LANCEMATETEAM, 22, 20);
  VrennPtr stranger = Person(5, 23, 20);
  // If the two team members counted as candidates, draws 0, 1 and 2 would pick three different
  // people. Getting the stranger each time shows that they were left out before the draw.
  for (int32_t k = 0; k < 3; ++k) {
    ScriptedRandom draws({k});
    EXPECT_EQ(SelectSocialTarget(gb, lm, false), stranger);
  }
  // Whether one is attractive is the conversation rules' to say.
  EXPECT_EQ(SelectSocialTarget(gb, lm, true), nullptr);
  UpcallGuard<WorldUpcalls> guard(WorldUp());
  // With the hook answering yes, the stranger passes the stricter search that found nobody just
  // above.
  WorldUp().IsSexy = [](VrennPtr, VrennPtr) { return true; };
  EXPECT_EQ(SelectSocialTarget(gb, lm, true), stranger);
  SetNAtt(lm->NA, NAG_PERSONAL, NAS_CID, 0);
  EXPECT_EQ(SelectSocialTarget(gb, lm, false), nullptr);
}

TEST_F(AILancemateTest, AGoodFlirtWarmsThePlayersSideToTheTarget) {
  VrennPtr lm = Lancemate(20, 20);
  attackkit::ArmedMecha player = Mecha(NAV_DEFPLAYERTEAM, 10, 10);
  VrennPtr other = Person(5, 21, 20);
  SetNAtt(other->NA, NAG_PERSONAL, NAS_CID, 88);
  {
    // High opening draws win the attempt, while the script of twelve zeros further down loses it.
    ScriptedRandom draws({99, 99, 99, 99, 0, 0, 0, 0, 0, 0, 0, 0, 2});
    NPC_Flirtation(gb, lm, other);
  }
  // The liking is kept on the player's pilot, not on the mecha, under the target's character id.
  // That is why the target was given 88.
  const int32_t liking = NAttValue(player.pilot->NA, NAG_REACTIONSCORE, 88);
  EXPECT_GE(liking, 1);
  EXPECT_LE(liking, 3);
  EXPECT_TRUE(DialogSaid("clearly enjoys"));
  {
    ScriptedRandom draws(std::vector<int32_t>(12, 0));
    NPC_Flirtation(gb, lm, other);
  }
  EXPECT_TRUE(DialogSaid("coldly rebuffed"));
  // A rebuff costs nothing: the score stays at what the first attempt earned.
  EXPECT_EQ(NAttValue(player.pilot->NA, NAG_REACTIONSCORE, 88), liking);
}

TEST_F(AILancemateTest, ChattingPassesOnARumourWhenThereIsOne) {
  VrennPtr lm = Lancemate(20, 20);
  VrennPtr other = Person(5, 21, 20);
  UpcallGuard<WorldUpcalls> guard(WorldUp());
  // The list holds a single line, so whichever rumour is drawn has to be this one.
  WorldUp().CreateRumorList = [](GameBoardPtr, VrennPtr, VrennPtr) {
    SAttPtr list = nullptr;
    StoreSAtt(list, "The mill on the ridge pays in scrap.");
    return list;
  };
  {
    ScriptedRandom draws({99, 99, 99, 99, 0, 0, 0, 0, 0, 0, 0, 0});
    NPC_Chatting(gb, lm, other);
  }
  EXPECT_TRUE(DialogSaid("pays in scrap")) << testing::PrintToString(Dialog());
  {
    ScriptedRandom draws(std::vector<int32_t>(12, 0));
    NPC_Chatting(gb, lm, other);
  }
  EXPECT_TRUE(DialogSaid("chats with"));
  // Positions count from 1. Position 5 still gives a number, while 6 gives 0.
  EXPECT_EQ(AI_Repair_List(1), 16);
  EXPECT_EQ(AI_Repair_List(5), 22);
  EXPECT_EQ(AI_Repair_List(6), 0);
}

}  // namespace
