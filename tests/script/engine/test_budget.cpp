// Runaway scripts: every kind of endless run stops within its budget with
// one report, and the next run works as before.
#include <gtest/gtest.h>

#include "core/base/texutil.h"
#include "script/engine/zsmessage.h"
#include "script/engine/zstriggers.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;

class Budget : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    src = Holder(VG_PROP, {"NAME <Loop>", "msg1 <one>"});
  }
  void TearDown() override {
    DisposeVrenn(src);
    ScriptTest::TearDown();
  }
  // The reports of stopped runs among the console lines.
  int Reports() const {
    int n = 0;
    for (const std::string& l : Said())
      if (l.rfind("ERROR: ZSL run stopped", 0) == 0) ++n;
    return n;
  }
  VrennPtr src = nullptr;
};

TEST_F(Budget, EveryRunawayStopsWithOneReport) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;  // attributes of the source
    const char* script;
    ZSLimit limit;
  } cases[] = {
      {"GOTO cycle", {"a <GOTO b>", "b <GOTO a>"}, "GOTO a", ZSLimit::Jumps},
      {"ELSE cycle", {"a <IF= 1 2 ELSE a>"}, "GOTO a", ZSLimit::Jumps},
      {"self-expanding macro", {}, "SELF", ZSLimit::Macros},
      {"growing macro", {}, "GROW", ZSLimit::Macros},
      {"condition printing its own message", {"msg2 <two>", "Cmsg2 <PRINT 2>"}, "PRINT 2", ZSLimit::Nesting},
      {"value macro without end", {}, "PRINT FOREVER", ZSLimit::ValueDepth},
      {"value tree", {}, "PRINT T1", ZSLimit::Macros},
      {"deep value tree", {}, "PRINT TREE", ZSLimit::ValueDepth},
      {"broad condition tree", {}, "PRINT 3", ZSLimit::Words},
      {"unknown words in a loop", {"junk <FROB FROB GOTO junk>"}, "GOTO junk", ZSLimit::Reports},
  };
  Macro("SELF <SELF>");
  Macro("GROW <GROW GROW>");
  ValueMacro("FOREVER <FOREVER>");
  ValueMacro("TREE <* TREE TREE>");
  // A tree of values sixteen levels deep: 65536 leaves, far more words
  // than one run may take, though never deeper than the value limit.
  for (int i = 1; i < 16; ++i) {
    ValueMacro("T" + std::to_string(i) + " <* T" + std::to_string(i + 1) + " T" + std::to_string(i + 1) + ">");
  }
  ValueMacro("T16 <1>");
  // Conditions five levels deep, each running eight messages of the next.
  for (int m = 3; m <= 7; ++m) {
    std::string cond = "Cmsg" + std::to_string(m) + " <";
    for (int k = 0; k < 8; ++k) cond += "PRINT " + std::to_string(m + 1) + " ";
    SetSAtt(src->SA, cond + ">");
    SetSAtt(src->SA, "msg" + std::to_string(m) + " <x>");
  }
  SetSAtt(src->SA, "msg8 <y>");
  for (const Case& c : cases) {
    ClearSaid();
    for (const char* l : c.lines) SetSAtt(src->SA, l);
    Run(c.script, src);
    EXPECT_EQ(ZS_LastStop(), c.limit) << c.what;
    EXPECT_EQ(Reports(), 1) << c.what;
    EXPECT_EQ(NestLevel_Of_InvokeEvent, 0) << c.what;
    EXPECT_EQ(Old_Grabbed_Vrenn_StackLevel, 0) << c.what;
    EXPECT_FALSE(ZS_RunStopped()) << "the next run starts afresh after: " << c.what;
    // The game goes on: an ordinary script runs as usual.
    ClearSaid();
    Run("PRINT 1", src);
    EXPECT_EQ(Said(), (std::vector<std::string>{"one"})) << c.what;
    EXPECT_EQ(ZS_LastStop(), ZSLimit::None);
  }
}

TEST_F(Budget, TheReportNamesWhatRanOut) {
  SetSAtt(src->SA, "a <GOTO a>");
  Run("GOTO a", src);
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_EQ(Said()[0], "ERROR: ZSL run stopped: more than " + std::to_string(ZS_MAX_JUMPS) +
                           " jumps. In \"Loop\", ZSL:\"GOTO a\", in <GOTO a>");
}

// Stands for the command that queues a trigger.
void ProcessTestQueue(ScriptRun& R) { SetTrigger(R.GB, ExtractWord(R.Event)); }

TEST_F(Budget, TriggerThatQueuesItselfWaitsForTheNextCall) {
  ASSERT_TRUE(RegisterScriptCommand("TESTQUEUE", &ProcessTestQueue));
  SetSAtt(scene->SA, "again <TESTQUEUE again>");
  SetTrigger(gb, "again");
  HandleTriggers(gb);
  ASSERT_NE(gb->Trig, nullptr);  // still queued, for the next call
  EXPECT_EQ(gb->Trig->Info, "again");
  EXPECT_EQ(NumSAtts(gb->Trig), 1);
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_EQ(Said()[0].rfind("ERROR: HandleTriggers(): triggers still queued after 32 passes", 0), 0u);
  // The next call takes another round, without a second report.
  HandleTriggers(gb);
  EXPECT_EQ(Said().size(), 1u);
  SetSAtt(scene->SA, "again <>");
  HandleTriggers(gb);  // the script is gone: the queue drains
  EXPECT_EQ(gb->Trig, nullptr);
}

}  // namespace

namespace {

void ProcessTestSay(ScriptRun& R) { scriptkit::Hear(ExtractWord(R.Event)); }

class TriggerBudget : public ScriptTest {};

TEST_F(TriggerBudget, RunawayTriggerLeavesTheRestQueued) {
  RegisterScriptCommand("TESTSAY", &ProcessTestSay);
  SetSAtt(scene->SA, "loop <GOTO loop>");
  SetSAtt(scene->SA, "later <TESTSAY later>");
  SetTrigger(gb, "loop");
  SetTrigger(gb, "later");
  HandleTriggers(gb);
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_EQ(Said()[0].rfind("ERROR: ZSL run stopped: more than", 0), 0u);
  ASSERT_NE(gb->Trig, nullptr);
  EXPECT_EQ(gb->Trig->Info, "later");
  ClearSaid();
  HandleTriggers(gb);  // the next call handles it
  EXPECT_EQ(Said(), (std::vector<std::string>{"later"}));
  EXPECT_EQ(gb->Trig, nullptr);
}

void ProcessTestFlood(ScriptRun& R) {
  for (int i = 0; i < 3000; ++i) SetTrigger(R.GB, "nothing");
}

TEST_F(TriggerBudget, FloodedQueueIsCapped) {
  RegisterScriptCommand("TESTFLOOD", &ProcessTestFlood);
  SetSAtt(scene->SA, "flood <TESTFLOOD TESTFLOOD>");
  SetTrigger(gb, "flood");
  SetTrigger(gb, "flood");
  HandleTriggers(gb);  // 12000 queued in one pass, far more than one call may handle
  EXPECT_LE(NumSAtts(gb->Trig), ZS_MAX_QUEUED_TRIGGERS);
  while (gb->Trig != nullptr) HandleTriggers(gb);  // drains, a call at a time
}

}  // namespace
