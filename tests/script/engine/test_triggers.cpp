// Trigger handling: the order of the adventure's walk, BLOCK, triggers
// without a scene, "!TALK", stories that end inside their own script.
#include <gtest/gtest.h>

#include "core/base/texutil.h"
#include "script/engine/zstriggers.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

// Every script of these tests says who it is.
void ProcessTestSay(ScriptRun& R) { scriptkit::Hear(ExtractWord(R.Event)); }

// Queues triggers and checks which scripts answer them and in what order. Scripts hang as labelled
// attributes on the adventure, its contents, the scene or board vrenns; SetTrigger adds a label to
// the queue and HandleTriggers works it off. TESTSAY notes the word after it, so Said() lists the
// scripts in the order they ran. The tests that need other commands or the talk hook register them
// before they handle triggers.
class Triggers : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    RegisterScriptCommand("TESTSAY", &ProcessTestSay);
  }
};

TEST_F(Triggers, WalkOrderAndBlock) {
  VrennPtr plot1 = Holder(VG_PLOT, {"5MIN <TESTSAY plot1>"}, adv);
  VrennPtr story = Holder(VG_STORY, {"5MIN <TESTSAY story>"}, adv);
  Holder(VG_PLOT, {"5MIN <TESTSAY inner>"}, story);
  VrennPtr fac = Holder(VG_FACTION, {"5MIN <TESTSAY faction>"}, adv);
  Holder(VG_PLOT, {"5MIN <TESTSAY facplot>"}, fac);
  Holder(VG_CHARACTER, {"5MIN <TESTSAY character>"}, adv);  // not a kind that takes part
  Holder(VG_PLOT, {"5MIN <TESTSAY plotinplot>"}, plot1);     // plots inside plots are not visited
  SetSAtt(adv->SA, "5MIN <TESTSAY adventure>");
  SetSAtt(scene->SA, "5min <TESTSAY scene>");  // a lower-case label matches
  SetTrigger(gb, "5MIN");
  HandleTriggers(gb);
  // A story or faction runs the plots inside it before its own script, so inner precedes story and
  // facplot precedes faction. The adventure follows its contents, and the scene comes last.
  EXPECT_EQ(Said(), (std::vector<std::string>{"plot1", "inner", "story", "facplot", "faction", "adventure", "scene"}));
  EXPECT_EQ(gb->Trig, nullptr);
  // A plot that blocks hides the trigger from all after it, the scene too.
  ClearSaid();
  SetSAtt(plot1->SA, "5MIN <TESTSAY plot1 BLOCK>");
  SetTrigger(gb, "5MIN");
  HandleTriggers(gb);
  EXPECT_EQ(Said(), (std::vector<std::string>{"plot1"}));
}

TEST_F(Triggers, StartMatchesAnyCase) {
  SetSAtt(scene->SA, "start <TESTSAY started>");
  SetTrigger(gb, "Start");
  HandleTriggers(gb);
  EXPECT_EQ(Said(), (std::vector<std::string>{"started"}));
}

TEST_F(Triggers, NoSceneMeansTheQueueWaits) {
  SetSAtt(scene->SA, "NU2 <TESTSAY counted>");
  gb->Scene = nullptr;
  SetTrigger(gb, "NU2");
  HandleTriggers(gb);
  // Without a scene the pass must leave the queue as it is, so that NU2 can still run once the
  // scene is back.
  ASSERT_NE(gb->Trig, nullptr);
  EXPECT_EQ(gb->Trig->Info, "NU2");
  EXPECT_TRUE(Said().empty());
  gb->Scene = scene;
  HandleTriggers(gb);
  EXPECT_EQ(Said(), (std::vector<std::string>{"counted"}));
  EXPECT_EQ(gb->Trig, nullptr);
}

void ProcessTestQueue(ScriptRun& R) { SetTrigger(R.GB, ExtractWord(R.Event)); }

TEST_F(Triggers, QueuedDuringAPassRunInTheNext) {
  RegisterScriptCommand("TESTQUEUE", &ProcessTestQueue);
  // C is queued while B is still waiting, so it goes behind B even though A asks for it before
  // saying a.
  SetSAtt(scene->SA, "A <TESTQUEUE C TESTSAY a>");
  SetSAtt(scene->SA, "B <TESTSAY b>");
  SetSAtt(scene->SA, "C <TESTSAY c>");
  SetTrigger(gb, "A");
  SetTrigger(gb, "B");
  HandleTriggers(gb);
  EXPECT_EQ(Said(), (std::vector<std::string>{"a", "b", "c"}));
}

int32_t g_talked = -1;
void TestForceInteract(GameBoardPtr, int32_t cid) { g_talked = cid; }

TEST_F(Triggers, TalkRequests) {
  ScriptHooks hooks;
  hooks.ForceInteract = &TestForceInteract;
  SetScriptHooks(hooks);
  SetSAtt(scene->SA, "!TALK <TESTSAY script>");  // never run as a script
  struct Case {
    const char* trigger;
    int32_t cid;
  } cases[] = {{"!TALK 12", 12}, {"!talk 7", 7}, {"!TALK 0", -1}, {"!WAVE 5", -1}, {"!TALK", -1}};
  for (const Case& c : cases) {
    // -1 means the hook was not called, so it is reset for each case; "!TALK 0", "!TALK" without a
    // number and "!WAVE 5" must leave it so.
    g_talked = -1;
    SetTrigger(gb, c.trigger);
    HandleTriggers(gb);
    EXPECT_EQ(g_talked, c.cid) << c.trigger;
  }
  EXPECT_TRUE(Said().empty());
}

// Stands for ending the story that runs the script.
void ProcessTestEnd(ScriptRun& R) {
  if (R.Source != nullptr) R.Source->G = VG_ABSOLUTELYNOTHING;
}

// TESTEND marks the story alone, so the marks on plot and part come from the handler. The walk
// must also get past the ended story to the next plot.
TEST_F(Triggers, StoryEndingInItsOwnScript) {
  RegisterScriptCommand("TESTEND", &ProcessTestEnd);
  VrennPtr story = Holder(VG_STORY, {"HOUR <TESTSAY story TESTEND>"}, adv);
  VrennPtr plot = Holder(VG_PLOT, {}, story);
  VrennPtr part = Part(plot, VG_PROP, 0, 0, 0);
  Holder(VG_PLOT, {"HOUR <TESTSAY next>"}, adv);
  // Cleared first, so that finding it true at the end proves this pass set it.
  Require_GFCombatDisplay = false;
  SetTrigger(gb, "HOUR");
  HandleTriggers(gb);
  EXPECT_EQ(Said(), (std::vector<std::string>{"story", "next"}));
  EXPECT_EQ(story->G, VG_ABSOLUTELYNOTHING);
  EXPECT_EQ(plot->G, VG_ABSOLUTELYNOTHING);
  EXPECT_EQ(part->G, VG_ABSOLUTELYNOTHING);
  EXPECT_TRUE(Require_GFCombatDisplay);
}

TEST_F(Triggers, CheckAllRunsEveryVrennOfTheList) {
  VrennPtr a = OnBoard("A", 2);
  VrennPtr b = OnBoard("B", 2);
  SetSAtt(a->SA, "UPDATE <TESTSAY a>");
  SetSAtt(b->SA, "UPDATE <TESTSAY b>");
  std::string t = "UPDATE";
  // The true argument lets every vrenn of the list answer; with false, these same characters leave
  // the trigger unanswered.
  EXPECT_TRUE(CheckTriggerAlongPath(t, gb, gb->Meks, true));
  EXPECT_EQ(Said(), (std::vector<std::string>{"a", "b"}));
  t = "UPDATE";
  EXPECT_FALSE(CheckTriggerAlongPath(t, gb, gb->Meks, false));
  t = "UPDATE";
  EXPECT_FALSE(TriggerVrennScript(gb, nullptr, t));
}

}  // namespace
