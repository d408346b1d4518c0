// The shipped content: every definition file reads without a fault or a
// repair, every mecha design is a complete machine, and the names the rules
// ask for are there.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "core/model/qmmecha.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "core/base/texutil.h"
#include "platform/files.h"
#include "rules/qmparser.h"
#include "tests/model/modeltest.h"
#include "tests/support/testsupport.h"

namespace {

// Runs the real start-up on the shipped data directory and checks what it loaded. The fixture
// changes into that directory because the definition paths are relative, then calls InitQMProp and
// InitQMParser and keeps the reader's problems and the logged errors for the start-up test. The
// other tests read files afresh or walk the lists that start-up filled, and dispose only of what
// they loaded themselves. TearDown undoes the set-up in reverse order.
class ContentTest : public modeltest::VrennTest {
protected:
  void SetUp() override {
    modeltest::VrennTest::SetUp();
    old_ = std::filesystem::current_path().string();
    // A fatal failure leaves SetUp here, so nothing is loaded from the wrong directory and the
    // test body is skipped.
    ASSERT_EQ(::chdir(testsupport::DataPath("").c_str()), 0);
    InitQMProp();
    {
      // The messages are copied out because this log ends with the block, before a test opens a
      // log of its own.
      ParserProblemLog startup;
      InitQMParser();
      for (const ParserProblem& p : startup.Problems()) startup_problems_.push_back(p.message);
    }
    // Lines of the start-up besides the reader's (missing files).
    for (const std::string& l : LinesStarting("ERROR:")) startup_errors_.push_back(l);
  }
  void TearDown() override {
    DoneQMParser();
    DoneQMProp();
    if (::chdir(old_.c_str()) != 0) std::perror("chdir");
    modeltest::VrennTest::TearDown();
  }

  std::vector<std::string> startup_problems_, startup_errors_;

private:
  std::string old_;
};

// Puts the directory back in front of each bare name, giving for instance Design\a.txt. The MAP_
// test minds case and matches anywhere in the name; the job list must match in full, in either
// case.
std::vector<std::string> DefinitionFiles() {
  std::vector<std::string> out;
  for (const char* dir : {"Design\\", "Series\\"})
    for (const std::string& f : plat::ListFiles(std::string(dir) + "*.txt"))
      // Map records are not definitions, nor is the creator's job list (a
      // string list).
      if (f.find("MAP_") == std::string::npos && UpCase(f) != "RCJOBS.TXT") out.push_back(dir + f);
  return out;
}

TEST_F(ContentTest, StartUpLoadsEveryListWithoutAProblem) {
  // The [0] is evaluated only when the expectation fails, so an empty list is not indexed.
  EXPECT_TRUE(startup_errors_.empty()) << startup_errors_[0];
  EXPECT_TRUE(startup_problems_.empty()) << startup_problems_[0];
  EXPECT_NE(Parser_Macros, nullptr);
  EXPECT_NE(Archetypes_List, nullptr);
  EXPECT_NE(WMonList, nullptr);
  EXPECT_NE(Standard_Equipment_List, nullptr);
  EXPECT_NE(STC_Item_List, nullptr);
}

TEST_F(ContentTest, EveryDefinitionFileReadsCleanAndEveryDesignIsComplete) {
  std::vector<std::string> files = DefinitionFiles();
  ASSERT_FALSE(files.empty());
  std::set<int> forms;
  int designs = 0;
  for (const std::string& name : files) {
    // A fresh log for each file keeps one file's problems from being reported again under the
    // next.
    ParserProblemLog problems;
    VrennPtr list = ReadVrennFile(name);
    EXPECT_NE(list, nullptr) << name << " defines nothing";
    for (const ParserProblem& p : problems.Problems()) ADD_FAILURE() << p.message;
    // Only the top level is walked, so a mecha nested inside another entry would not count as a
    // design.
    for (VrennPtr v = list; v != nullptr; v = v->Next) {
      if (v->G != VG_MECHA) continue;
      ++designs;
      forms.insert(v->S);
      for (const std::string& fault : MechaDesignFaults(v))
        ADD_FAILURE() << name << ": " << VrennName(v) << ": " << fault;
      std::printf("  %-18s %-13s %8s %8d  %s\n", VrennName(v).c_str(), FORMNAME(v->S), MassString(v).c_str(),
                  VrennValue(v), name.c_str());
    }
    DisposeVrenn(list);
  }
  EXPECT_GE(designs, 12);
  // The set holds each form once, so two designs of one form do not make up for a form without
  // any.
  EXPECT_EQ(forms.size(), static_cast<std::size_t>(NUMFORM));
}

TEST_F(ContentTest, TheNamesTheRulesAskForAreThere) {
  for (const char* desig : {"SMOKE-1", "FIRE-1", "GAS-1", "DRONE-1", "SPAREPARTS-1"}) {
    VrennPtr it = LoadNewSTC(desig);
    EXPECT_NE(it, nullptr) << desig;
    DisposeVrenn(it);
  }
  VrennPtr pilot = LoadNewNPC("Mecha Pilot");
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(pilot->G, VG_CHARACTER);
  DisposeVrenn(pilot);
  // A dozen monsters at several threat levels.
  std::set<int> threats;
  int monsters = 0;
  // The list belongs to the start-up and is freed in TearDown, so it is only walked here.
  for (VrennPtr m = WMonList; m != nullptr; m = m->Next) {
    ++monsters;
    threats.insert(m->V);
    EXPECT_FALSE(SAttValue(m->SA, "TYPE").empty()) << VrennName(m);
  }
  EXPECT_GE(monsters, 12);
  EXPECT_GE(threats.size(), 6u);
  // Every key of the ability messages.
  SAttPtr ability = LoadStringList(ABILITY_MESSAGE_FILE);
  for (const char* key : {"EXPAND_Head", "EXPAND_Body", "EXPAND_Clothes", "EXPAND_RightArm", "EXPAND_RightHand",
                          "EXPAND_LeftArm", "EXPAND_LeftHand", "EXPAND_RightLeg", "EXPAND_LeftLeg", "MEKDESC_Hands",
                          "MEKDESC_Mounts", "MEKDESC_Jump", "MEKDESC_ENGINE0", "MEKDESC_ENGINE1", "MEKDESC_Immobile",
                          "MEKDESC_Destroyed", "MEKDESC_NoCockpit"})
    EXPECT_FALSE(SAttValue(ability, key).empty()) << key;
  DisposeSAtt(ability);
}

TEST_F(ContentTest, TheEquipmentListsCarryWeaponsArmourAndAmmunition) {
  for (const char* file : {PC_EQUIPMENT_FILE, MEK_EQUIPMENT_FILE}) {
    VrennPtr list = ReadVrennFile(file);
    std::set<int> kinds;
    for (VrennPtr v = list; v != nullptr; v = v->Next) kinds.insert(v->G);
    // A gun's own ammunition is a sub-part and does not count: each kind must stand at the top
    // level of both files.
    for (int g : {VG_WEAPON, VG_AMMO, VG_EXARMOR}) EXPECT_EQ(kinds.count(g), 1u) << file << " lacks kind " << g;
    DisposeVrenn(list);
  }
}

}  // namespace
