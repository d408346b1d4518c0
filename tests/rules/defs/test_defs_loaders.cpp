// The content loaders: files by name and pattern, plot files by story
// codes, named copies, the content lists, and the individualising and
// equipping of characters.
#include <filesystem>
#include <string>

#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/vrennutil.h"
#include "rules/qmchars.h"
#include "tests/rules/defs/defs_support.h"

using defstest::Count;
using defstest::DefsTest;

namespace {

// A data directory of its own, made the working directory for the test.
class LoaderTest : public DefsTest {
protected:
  void SetUp() override {
    DefsTest::SetUp();
    dir_.ChangeInto();
    for (const char* d : {"Design", "Series", "GameData"}) std::filesystem::create_directory(dir_.File(d));
  }
  void TearDown() override {
    DisposeVrenn(Archetypes_List.Var());
    DisposeVrenn(WMonList.Var());
    DisposeVrenn(Standard_Equipment_List.Var());
    DisposeVrenn(STC_Item_List.Var());
    DefsTest::TearDown();
  }
  void Write(const std::string& name, const std::string& text) { testsupport::WriteFile(dir_.File(name), text); }

  testsupport::TempDir dir_;
};

TEST_F(LoaderTest, LoadFileSearchesTheDirectoriesInOrder) {
  Write("Design/a.txt", "Scene 1\n");
  Write("Series/a.txt", "Scene 2\n");
  Write("Series/b.txt", "Scene 3\n");
  struct Case {
    const char* name;
    const char* dirs;
    int s;  // -1: nothing found
  } cases[] = {
      {"a.txt", "Design\\;Series\\", 1}, {"a.txt", "Series\\;Design\\", 2}, {"B.TXT", "Design\\;Series\\", 3},
      {"c.txt", "Design\\;Series\\", -1}, {"a.txt", "", -1},
  };
  for (const Case& c : cases) {
    VrennPtr f = LoadFile(c.name, c.dirs);
    EXPECT_EQ(f ? f->S : -1, c.s) << c.name << " in " << c.dirs;
    DisposeVrenn(f);
  }
}

TEST_F(LoaderTest, PatternsDrawOneFile) {
  Write("Design/m1.txt", "Scene 1\n");
  Write("Design/m2.txt", "Scene 2\nScene 3\n");
  {
    ScriptedRandom script({1, 1});
    VrennPtr one = LoadSingleMecha("m*.txt", "Design\\");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->S, 3);
    EXPECT_EQ(one->Next, nullptr);
    EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{2, 2}));  // the file, then the vrenn
    DisposeVrenn(one);
  }
  EXPECT_EQ(LoadVrennPattern("", "Design\\"), nullptr);
  EXPECT_EQ(LoadVrennPattern("x*.txt", "Design\\"), nullptr);
  // A file whose only mecha fails the mecha check gives nothing.
  Write("Design/bad.txt", "Battroid 5\nMOD Body\n");
  EXPECT_EQ(LoadSingleMecha("bad.txt", "Design\\"), nullptr);
}

TEST_F(LoaderTest, PlotFilesArePooledByStoryCodes) {
  for (const char* f : {"PLOT_C--.txt", "PLOT_---.txt", "PLOT_U--.txt", "PLOT_CR-.txt"})
    Write(std::string("Series/") + f, std::string("Scene ") + std::to_string(f[5]) + "\n");
  struct Case {
    int e, m, b;
    std::vector<int32_t> ranges;  // the pool size, drawn once
    int pick;                     // the S of the file drawn with 0
  } cases[] = {
      {1, 0, 0, {3}, '-'},  // ---, C--, CR-
      {5, 0, 0, {2}, '-'},  // an enemy code out of range reads as U: ---, U--
      {0, 9, 9, {2}, '-'},
      {2, 3, 3, {1}, '-'},
  };
  for (const Case& c : cases) {
    ScriptedRandom script({0});
    VrennPtr f = LoadXRanPlot("PLOT_###.txt", "Series\\", c.e, c.m, c.b);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->S, c.pick);
    EXPECT_EQ(script.Ranges(), c.ranges) << c.e << c.m << c.b;
    DisposeVrenn(f);
  }
  EXPECT_EQ(LoadXRanPlot("", "Series\\", 0, 0, 0), nullptr);
  EXPECT_EQ(LoadXRanPlot("NONE_###.txt", "Series\\", 0, 0, 0), nullptr);
}

TEST_F(LoaderTest, MissingMonsterNpcAndItemAreLoggedAndShown) {
  Write("Series/WMONdefault.txt", "Chara 2\nName <Mud Toad>\n");
  Write("Series/ANPCdefault.txt", "ARCH Porter\n");
  Write("Series/STCdefault.txt", "Scene 1\nDesig <THING-1>\n");
  LoadArchetypes();
  struct Case {
    VrennPtr (*load)(const std::string&);
    const char* name;
    const char* error;
  } cases[] = {
      {&LoadNewMonster, "Sky Whale", "ERROR: LoadNewMonster failed : Sky Whale"},
      {&LoadNewNPC, "Astronomer", "ERROR: LoadNewNPC failed : Astronomer"},
      {&LoadNewSTC, "THING-2", "ERROR: LoadNewSTC failed : THING-2"},
  };
  for (const Case& c : cases) {
    lines_.clear();
    dialogs_.clear();
    EXPECT_EQ(c.load(c.name), nullptr);
    EXPECT_EQ(LinesStarting("ERROR: Load"), (std::vector<std::string>{c.error}));
    EXPECT_EQ(dialogs_, (std::vector<std::string>{c.error}));
  }
  // The silent forms and the ones that find something say nothing.
  lines_.clear();
  dialogs_.clear();
  EXPECT_EQ(LoadNewMonster_WithoutErrorCheck("Sky Whale"), nullptr);
  VrennPtr toad = LoadNewMonster("mud toad");
  ASSERT_NE(toad, nullptr);
  EXPECT_EQ(SAttValue(toad->SA, "JOB"), "ANIMAL");
  VrennPtr thing = LoadNewSTC("thing-1");
  ASSERT_NE(thing, nullptr);
  EXPECT_TRUE(dialogs_.empty());
  EXPECT_TRUE(LinesStarting("ERROR:").empty());
  DisposeVrenn(toad);
  DisposeVrenn(thing);
}

TEST_F(LoaderTest, ListsBeforeTheyAreLoadedAreReadFromTheirFiles) {
  Write("Series/WMONdefault.txt", "Chara 2\nName <Mud Toad>\n");
  Write("Series/STCdefault.txt", "Scene 1\nName <Lamp>\nDesig <LAMP-1>\n");
  VrennPtr toad = LoadNewMonster("Mud Toad");
  ASSERT_NE(toad, nullptr);
  EXPECT_EQ(toad->V, 2);
  // Without the list the standard item file is searched by name.
  VrennPtr lamp = LoadNewSTC_WithoutErrorCheck("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(LoadNewSTC_WithoutErrorCheck("LAMP-1"), nullptr);
  DisposeVrenn(toad);
  DisposeVrenn(lamp);
}

TEST_F(LoaderTest, AListThatNamesItsOwnEntriesStops) {
  Write("Series/ANPCdefault.txt", "ARCH Porter\nNPC Porter\nSUB\nNPC Porter\n");
  Write("Series/WMONdefault.txt", "Chara 1\nName <Imp>\nSUB\nMONSTER Imp\n");
  // Two files asking for each other's entries while both are being read.
  Write("Series/STCdefault.txt", "Scene 1\nName <Ping>\nNPC Pong\n");
  LoadArchetypes();
  ASSERT_NE(Archetypes_List, nullptr);
  EXPECT_EQ(Count(Archetypes_List), 1);
  EXPECT_EQ(Count(WMonList), 1);
  std::vector<std::string> refused = LinesStarting("ERROR: Series\\ANPCdefault.txt asks for");
  EXPECT_EQ(refused.size(), 2u);
  EXPECT_EQ(LinesStarting("ERROR: Series\\WMONdefault.txt asks for").size(), 1u);
  EXPECT_EQ(dialogs_.size(), 4u);  // two porters, one imp, one pong
}

TEST_F(LoaderTest, ListsThatAreMissingStayEmpty) {
  LoadArchetypes();
  EXPECT_EQ(Archetypes_List, nullptr);
  EXPECT_EQ(LinesStarting("ERROR: Series\\ANPCdefault.txt is missing").size(), 1u);
  EXPECT_EQ(LinesStarting("ERROR: Design\\PC_Equipment.txt is missing").size(), 1u);
  EXPECT_EQ(LoadNamedVrenn("Series\\nothing.txt", "x"), nullptr);
}

TEST_F(LoaderTest, IndividualizeDrawsInItsOrder) {
  Write("Series/ANPCdefault.txt", "ARCH Porter\nSTATLINE 10 10 10 10 10 10 1 2\n");
  LoadArchetypes();
  // The name first: one syllable (a plain one, the first of the list) and
  // no further pieces. Then gender 1; age 4 + 1 - 2 + RollStep(1): one d4
  // showing 3 (draw 2); two trait moves: down trait 3 by RollStep(8) (d8 5,
  // d10 7), up trait 7 by (d8 1, d10 2); then two draws per stat.
  ScriptedRandom script({5, 0, 0, 0, 0, 0, 0, 0,                             // name
                         1, 4, 2, 2, 1, 1, 2, 4, 6, 0, 6, 0, 1,              // traits
                         0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3});  // stats
  VrennPtr pc = LoadNewNPC("porter");
  ASSERT_NE(pc, nullptr);
  std::vector<int32_t> ranges = {100, 16, 20, NUMSYLLABLES, 8, 30, 16, 1000};
  for (int32_t r : {2, 10, 10, 4, 5, 3, 7, 8, 10, 3, 7, 8, 10}) ranges.push_back(r);
  ranges.insert(ranges.end(), 16, 4);
  EXPECT_EQ(script.Ranges(), ranges);
  EXPECT_EQ(SAttValue(pc->SA, "NAME"), SyllableList(1));
  EXPECT_EQ(SAttValue(pc->SA, "JOB"), "porter");
  // The bare archetype got the standard body.
  ASSERT_NE(pc->SubCom, nullptr);
  EXPECT_EQ(pc->SubCom->S, GS_HEAD);
  EXPECT_EQ(SAttValue(pc->SubCom->SA, "NAME"), "Head");
  EXPECT_EQ(NAttValue(pc->NA, NAG_CHARDESCRIPTION, NAS_GENDER), 1);
  EXPECT_EQ(NAttValue(pc->NA, NAG_CHARDESCRIPTION, NAS_DAGE), 6);
  EXPECT_EQ(NAttValue(pc->NA, NAG_CHARDESCRIPTION, -3), -12);
  EXPECT_EQ(NAttValue(pc->NA, NAG_CHARDESCRIPTION, -7), 3);
  EXPECT_EQ(NAttValue(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE), 0);
  int expect[9] = {0, 10, 11, 10, 10, 10, 10, 1, 1};  // stat 7: 1 + 0 - 3, stat 8: 2 - 3
  for (int s = 1; s <= 8; ++s) EXPECT_EQ(pc->Stat[s], expect[s]) << s;
  DisposeVrenn(pc);
}

TEST_F(LoaderTest, ACharacterWithABodyKeepsIt) {
  Write("Series/ANPCdefault.txt", "ARCH Porter\nMOD Body\nName <Trunk>\n");
  LoadArchetypes();
  VrennPtr pc = LoadNewNPC("Porter");
  ASSERT_NE(pc, nullptr);
  ASSERT_NE(pc->SubCom, nullptr);
  EXPECT_EQ(SAttValue(pc->SubCom->SA, "NAME"), "Trunk");
  EXPECT_EQ(pc->SubCom->Next, nullptr);
  DisposeVrenn(pc);
}

TEST_F(LoaderTest, IndividualizedStatsAreNeverBelowOne) {
  Write("Series/ANPCdefault.txt", "ARCH Porter\n");
  LoadArchetypes();
  for (int i = 0; i < 50; ++i) {
    VrennPtr pc = LoadNewNPC("Porter");
    ASSERT_NE(pc, nullptr);
    for (int s = 1; s <= 8; ++s) EXPECT_GE(pc->Stat[s], 1);
    DisposeVrenn(pc);
  }
}

class EquipTest : public LoaderTest {
protected:
  void SetUp() override {
    LoaderTest::SetUp();
    equipment_ = Read(
        "Gun 3 Range 4 Magazine 12\nName <Pistol>\nSUB\nAmmo 3 Rounds 12\nEND\nEND\n"
        "Melee 2\nName <Knife>\nEND\n"
        "BodyArmor 2\nName <Jacket>\nEND\n"
        "ArmArmor 2\nName <Bracer>\nEND\n");
    forest_ = nullptr;  // kept by the test
    pc_ = Read(
        "ARCH Porter\nMOD Body\nMOD Arm\nSUB\nHand\nName <Right Hand>\nEND\nMOD Arm\nSUB\nHand\nName <Left Hand>\n");
    forest_ = nullptr;
    ASSERT_NE(pc_, nullptr);
  }
  void TearDown() override {
    DisposeVrenn(equipment_);
    DisposeVrenn(pc_);
    LoaderTest::TearDown();
  }
  static const Vrenn* Held(const Vrenn* pc, const std::string& hand) {
    const Vrenn* h = SeekVrennByName(pc->SubCom, hand);
    return h ? h->InvCom : nullptr;
  }
  VrennPtr equipment_ = nullptr;
  VrennPtr pc_ = nullptr;
};

TEST_F(EquipTest, ABudgetOfNothingBuysNothing) {
  ScriptedRandom script({0, 0, 0, 0});
  SelectCombatEquipment(pc_, equipment_, 0);
  // Right hand: the knife (worth 28) is not affordable either: no draw.
  EXPECT_EQ(Held(pc_, "Right Hand"), nullptr);
  EXPECT_EQ(Held(pc_, "Left Hand"), nullptr);
  EXPECT_EQ(NAttValue(pc_->NA, NAG_EXPERIENCE, NAS_CREDITS), 0);
  // One Random(100) per module and one for the left hand, none beating a
  // budget of 0.
  EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{100, 100, 100, 100}));
}

TEST_F(EquipTest, ABudgetBelowEveryWeaponBecomesMoney) {
  ScriptedRandom script({5, 0, 5, 5, 5});
  SelectCombatEquipment(pc_, equipment_, 20);
  EXPECT_EQ(Held(pc_, "Right Hand"), nullptr);
  EXPECT_EQ(NAttValue(pc_->NA, NAG_EXPERIENCE, NAS_CREDITS), 20);
}

TEST_F(EquipTest, WeaponsGoToTheHandsAndArmourToTheModules) {
  // Right hand: 2 candidates, pick the pistol (0); body: 5 < budget, 0 <> 1,
  // one armour fits (0); each arm: 5 < budget but 1 skips it; left hand:
  // 1 < budget, two weapons still affordable, pick the knife (1).
  ScriptedRandom script({0, 5, 0, 0, 5, 1, 5, 1, 1, 1});
  SelectCombatEquipment(pc_, equipment_, 500);
  const Vrenn* right = Held(pc_, "Right Hand");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(SAttValue(right->SA, "NAME"), "Pistol");
  const Vrenn* body = pc_->SubCom;
  ASSERT_NE(body->InvCom, nullptr);
  EXPECT_EQ(SAttValue(body->InvCom->SA, "NAME"), "Jacket");
  const Vrenn* left = Held(pc_, "Left Hand");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(SAttValue(left->SA, "NAME"), "Knife");
  EXPECT_EQ(pc_->SubCom->Next->InvCom, nullptr);  // no bracer
  EXPECT_EQ(script.Left(), 0u);
  int32_t spent = VrennValue(right) + VrennValue(body->InvCom) + VrennValue(left);
  EXPECT_EQ(NAttValue(pc_->NA, NAG_EXPERIENCE, NAS_CREDITS), 500 - spent);
}

}  // namespace
