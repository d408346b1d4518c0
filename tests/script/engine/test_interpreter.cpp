// The interpreter: control flow, macros, the unknown-word report, exits,
// and the sources that disappear while their script runs.
#include <gtest/gtest.h>

#include "script/engine/zsmessage.h"
#include "tests/script/scriptkit.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

// Runs of blanks as one, for comparing expansions.
std::string OneBlank(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

class Interpreter : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    src = Holder(VG_PROP, {"NAME <Crate>", "msg1 <one>", "msg2 <two>", "msg5 <five>", "foo <PRINT 2>"});
  }
  void TearDown() override {
    DisposeVrenn(src);
    ScriptTest::TearDown();
  }
  VrennPtr src = nullptr;
};

TEST_F(Interpreter, ConditionsBranch) {
  struct Case {
    const char* script;
    std::vector<std::string> said;
  } cases[] = {
      {"IF= 1 2 ELSE foo", {"two"}},
      {"IF= 1 1 ELSE foo PRINT 1", {"one"}},
      {"IF= 1 2 PRINT 1", {}},
      {"IF= 1 1 PRINT 1", {"one"}},
      {"IF# 1 2 PRINT 1 IFG 2 2 PRINT 2", {"one"}},
      {"IFG 3 2 else FOO PRINT 5", {"five"}},  // ELSE in any case
      {"GOTO foo PRINT 1", {"two"}},            // a jump drops the rest
      {"GOTO nowhere PRINT 1", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    ClearSaid();
    Run(c.script, src);
    EXPECT_EQ(Said(), c.said) << c.script;
  }
  EXPECT_EQ(NestLevel_Of_InvokeEvent, 0);
}

TEST_F(Interpreter, MacroArguments) {
  struct Case {
    const char* proto;
    const char* event;
    const char* result;
  } cases[] = {
      {"GNATT ? ?", "1 2", " GNATT 1 2 "},
      {"GNATT ? ?", "GSTAT 3 4 PRINT 1", " GNATT GSTAT 3 4 PRINT 1"},
      {"PRINT ? PRINT !", "5", " PRINT 5 PRINT 5 "},
      {"X ? ?", "-GNATT 1 2 7", " X -GNATT 1 2 7 "},  // a leading minus takes the word's arguments
      {"A ? B", "", " A B "},                         // a missing argument is empty
  };
  for (const Case& c : cases) {
    std::string e = c.event;
    InitiateMacro(e, c.proto);
    EXPECT_EQ(OneBlank(e), c.result) << c.proto << " / " << c.event;
  }
  // Value macros count their question marks as arguments.
  ValueMacro("TWICE <* ? 2>");
  std::string e = "TWICE 4 9";
  InitiateMacro(e, "Y ?");
  EXPECT_EQ(OneBlank(e), " Y TWICE 4 9");
}

TEST_F(Interpreter, MacrosRunBeforeCommands) {
  Macro("M <PRINT ? PRINT !>");
  Run("M 5", src);
  EXPECT_EQ(Said(), (std::vector<std::string>{"five", "five"}));
  ClearSaid();
  Macro("PRINT <EXIT ?>");  // a macro hides the command of the same name
  Run("PRINT 9", src);
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(gb->ReturnCode, 9);
  EXPECT_EQ(OneBlank(Debug_Cmd_Org3), " EXIT 9 ");
  // A macro with an empty expansion is no macro.
  ClearSaid();
  gb->QuitTheGame = false;
  DisposeSAtt(SCRIPT_Macros.Var());
  StoreSAtt(SCRIPT_Macros.Var(), "IFG <>");
  Run("IFG 2 1 PRINT 1", src);
  EXPECT_EQ(Said(), (std::vector<std::string>{"one"}));
}

TEST_F(Interpreter, FirstExitWins) {
  Run("EXIT 3 EXIT 4 PRINT 1", src);
  EXPECT_TRUE(gb->QuitTheGame);
  EXPECT_EQ(gb->ReturnCode, 3);
  EXPECT_EQ(Script_Gate_To_Seek, scene->S);
  EXPECT_EQ(Said(), (std::vector<std::string>{"one"}));  // the script goes on
  // A code beyond a scene number is held, not wrapped.
  gb->QuitTheGame = false;
  Run("EXIT 70000", src);
  EXPECT_EQ(gb->ReturnCode, 32767);
}

TEST_F(Interpreter, ReturnLeavesOnlyATemporaryScene) {
  Run("RETURN", src);  // the scene is a sub-component: permanent
  EXPECT_FALSE(gb->QuitTheGame);
  VrennPtr temp = Part(nullptr, VG_SCENE, 7, 0, 2);
  InsertInvCom(adv, temp);
  gb->Scene = temp;
  Run("RETURN", src);
  EXPECT_TRUE(gb->QuitTheGame);
  EXPECT_EQ(gb->ReturnCode, 7);
  EXPECT_EQ(temp->S, 0);
  gb->QuitTheGame = false;
  Run("RETURN", src);  // S is 0 now: exit 0
  EXPECT_TRUE(gb->QuitTheGame);
  EXPECT_EQ(gb->ReturnCode, 0);
  gb->Scene = scene;
}

TEST_F(Interpreter, BlockAndAccept) {
  EXPECT_EQ(Run("BLOCK", src, "5MIN"), "");
  EXPECT_EQ(Run("ACCEPT", src, "null"), "ACCEPT");
  EXPECT_EQ(Run("ACCEPT BLOCK", src, "null"), "");
}

TEST_F(Interpreter, UnknownWordIsReportedAndSkipped) {
  Run("FROB 3 PRINT 1", src);
  std::vector<std::string> said = Said();
  ASSERT_EQ(said.size(), 9u);
  EXPECT_EQ(said[0], "ERROR: Unknown ZSL command. In \"Crate\", ZSL:\"FROB\", ");
  EXPECT_EQ(said[1], "CONTEXT: \" 3 PRINT 1\" ");
  EXPECT_EQ(said[2], "in <FROB 3 PRINT 1>");
  EXPECT_EQ(said[3], ".");
  // "3" is a word of its own: also unknown; then the script goes on.
  EXPECT_EQ(said[4], "ERROR: Unknown ZSL command. In \"Crate\", ZSL:\"3\", ");
  EXPECT_EQ(said[8], "one");
  // Reported lines of the jump target name it as the sub-context.
  ClearSaid();
  SetSAtt(src->SA, "bar <ZAP>");
  Macro("JMP <GOTO bar>");
  Run("JMP", src);
  said = Said();
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[1], "SUB-CONTEXT: ");
  EXPECT_EQ(said[2], "in <ZAP>");
  EXPECT_EQ(OneBlank(said[3]), " as < GOTO bar >.");
}

// Stands for the command that disposes the grabbed vrenn: when that is the
// script's own source, the run goes on without one.
void ProcessTestDispose(ScriptRun& R) {
  VrennPtr g = Grabbed_Vrenn;
  if (g == nullptr) return;
  Mark_VG_DisposeVrenn(g);
  if (g == R.Source) R.Source = nullptr;
}

TEST_F(Interpreter, ScriptThatDisposesItsOwnSource) {
  ASSERT_TRUE(RegisterScriptCommand("TESTDISPOSE", &ProcessTestDispose));
  SetSAtt(src->SA, "again <PRINT 1>");
  Run("GRABSOURCE TESTDISPOSE PRINT 1 GRABSOURCE GOTO again PRINT 2", src);
  EXPECT_TRUE(Said().empty());  // no source: no messages, and GOTO ends the run
  EXPECT_EQ(Grabbed_Vrenn.get(), nullptr);
  src->G = VG_PROP;  // unmarked again so the fixture frees it normally
  Mark_VG_DisposeVrenn(src);
  VrennPtr list = src;
  Purge_VG_DisposeVrenn(list);
  src = list;
}

TEST_F(Interpreter, RegistryRefusesDuplicates) {
  EXPECT_FALSE(RegisterScriptCommand("goto", &ProcessTestDispose));
  EXPECT_FALSE(RegisterScriptCommand("", &ProcessTestDispose));
  EXPECT_NE(FindScriptCommand("GOTO"), &ProcessTestDispose);
  std::vector<std::string> words = ScriptCommandWords();
  EXPECT_EQ(words.front(), "EXIT");
}

TEST_F(Interpreter, LabelsAndMetaTerrainFallback) {
  EXPECT_EQ(ZS_GetString(src, "MSG1"), "one");
  EXPECT_EQ(ZS_GetString(nullptr, "msg1"), "");
  src->G = VG_DISPOSEVRENN;
  EXPECT_EQ(ZS_GetString(src, "msg1"), "");
  src->G = VG_PROP;
}

TEST_F(Interpreter, OuterRunForgetsThePlotMasters) {
  VrennPtr plot = Holder(VG_PLOT, {}, adv);
  Current_PlotMaster = plot;
  Current_StoryMaster = plot;
  Run("", src);
  EXPECT_EQ(Current_PlotMaster.get(), nullptr);
  EXPECT_EQ(Current_StoryMaster.get(), nullptr);
}

TEST_F(Interpreter, FileNamesFromScriptsStayInTheirDirectory) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"story.txt", true},      {"Ending_2.txt", true},  {"", false},
      {"../zorva.cfg", false},  {"..", false},           {"a..b", false},
      {"Series/x.txt", false},  {"Series\\x.txt", false}, {"C:boot", false},
      {"/etc/passwd", false},   {"bad\tname", false},    {std::string("nul\0l", 5), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ZS_IsPlainFileName(c.name), c.ok) << c.name;
}

VrennPtr g_asked_for = nullptr;
int g_asked = 0;
void TestSelectMecha(GameBoardPtr, VrennPtr pc) {
  g_asked_for = pc;
  ++g_asked;
}

TEST_F(Interpreter, DynamicEncounterAsksForAMecha) {
  ScriptHooks hooks;
  hooks.SelectMechaForPC = &TestSelectMecha;
  SetScriptHooks(hooks);
  VrennPtr pc = OnBoard("Hero", NAV_DEFPLAYERTEAM);
  g_asked = 0;
  Run("PRINT 1", src);  // no dynamic encounter: nothing to ask
  EXPECT_EQ(g_asked, 0);
  SCRIPT_DynamicEncounter = Part(nullptr, VG_SCENE, 0, 1, 2);
  Run("PRINT 1", src);  // the team has no mecha
  EXPECT_EQ(g_asked, 0);
  VrennPtr mek = Part(nullptr, VG_MECHA, 0, 0, 2);
  SetNAtt(mek->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  AppendVrenn(gb->Meks, mek);
  Run("PRINT 1", src);
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(g_asked_for, pc);
  SetSAtt(mek->SA, "PILOT <Hero>");  // already assigned
  Run("PRINT 1", src);
  EXPECT_EQ(g_asked, 1);
  SCRIPT_DynamicEncounter->V = 0;  // not entered yet
  SetSAtt(mek->SA, "PILOT <>");
  Run("PRINT 1", src);
  EXPECT_EQ(g_asked, 1);
  Dispose_Script_DynamicEncounter();
  EXPECT_EQ(SCRIPT_DynamicEncounter.get(), nullptr);
}

}  // namespace
