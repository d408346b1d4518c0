// The script files we ship: the two macro files read as macros, and the
// lancemate persona reads as a persona with its conversation scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/texutil.h"
#include "core/model/qmprop.h"
#include "rules/qmparser.h"
#include "tests/script/scriptkit.h"
#include "tests/support/testsupport.h"

namespace {

using scriptkit::ScriptTest;
using vrennkit::Part;

class Shipped : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(testsupport::DataPath(""));
    DoneZorvaScript();
    Parser_Macros = LoadStringList(PARSER_MACRO_FILE);  // the kind words of definition files
    InitZorvaScript();  // now with the shipped files
    DisposeSAtt(Parser_Macros);
    SetZSSayListener(&scriptkit::Hear);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    ScriptTest::TearDown();
  }
  std::filesystem::path old_;
};

TEST_F(Shipped, MacroFilesHoldMacros) {
  for (SAttPtr list : {SCRIPT_Macros.get(), Value_Macros.get()}) {
    ASSERT_GT(NumSAtts(list), 0);
    for (SAttPtr m = list; m != nullptr; m = m->Next) {
      EXPECT_FALSE(RetrieveAPreamble(m->Info).empty()) << m->Info;
      EXPECT_FALSE(RetrieveAString(m->Info).empty()) << m->Info;
      EXPECT_EQ(m->Info.find('\r'), std::string::npos);
    }
  }
  VrennPtr src = Part(nullptr, VG_PROP, 0, 0, 0);
  SetNAtt(src->NA, NAG_SCRIPTVAR, 3, 41);
  EXPECT_EQ(Value("V3", src), 41);  // a letter prefix takes the rest of the word
  EXPECT_EQ(Value("HOURS 2"), 7200);
  EXPECT_EQ(Value("DAYS 1"), 86400);
  VrennPtr pc = OnBoard("Hero", NAV_DEFPLAYERTEAM);
  SetNAtt(pc->NA, NAG_EXPERIENCE, NAS_CREDITS, 900);
  EXPECT_EQ(Value("PCCREDITS", nullptr, gb), 900);
  EXPECT_TRUE(Said().empty());
  DisposeVrenn(src);
}

TEST_F(Shipped, LancemateTacticsPersona) {
  ASSERT_NE(Lancemate_Tactics_Persona.get(), nullptr);
  EXPECT_EQ(Lancemate_Tactics_Persona->G, VG_PERSONA);
  for (const char* label : {"GREETING", "RESULT1", "RESULT2", "RESULT3", "PROMPT1", "PROMPT2", "PROMPT3"}) {
    EXPECT_FALSE(ZS_GetString(Lancemate_Tactics_Persona, label).empty()) << label;
  }
}

TEST_F(Shipped, MetaTerrainFallsBackOnItsStandardList) {
  LoadMetaScripts();
  VrennPtr door = Part(nullptr, VG_METATERRAIN, 1, 0, 0);
  EXPECT_EQ(ZS_GetString(door, "name"), "Door");
  SetSAtt(door->SA, "NAME <Gate>");
  EXPECT_EQ(ZS_GetString(door, "NAME"), "Gate");  // its own attribute first
  door->S = 0;
  SetSAtt(door->SA, "NAME <>");
  EXPECT_EQ(ZS_GetString(door, "NAME"), "");  // subtype 0 has no standard list
  door->S = 15;
  EXPECT_EQ(ZS_GetString(door, "NAME"), "");
  ClearMetaScripts();
  DisposeVrenn(door);
}

}  // namespace
