// The definition-file reader: lines, commands, macros, nesting, the checks
// at the end of a file, and the faults it reports instead of building.
#include <string>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmsupport.h"
#include "core/model/vrennutil.h"
#include "tests/rules/defs/defs_support.h"

using defstest::Count;
using defstest::DefsTest;
using defstest::Find;

namespace {

constexpr const char* kMecha =
    "Battroid 5\n"
    "MOD Body\n"
    "SUB\n"
    "Cockpit\n"
    "END\n"
    "MOD Leg\n"
    "MOD Leg\n";

TEST_F(DefsTest, CommentsBlankLinesAndTabsMakeNothing) {
  VrennPtr f = Read("% a comment\n   \n\t\t% an indented comment\n\t \n");
  EXPECT_EQ(f, nullptr);
  f = Read("\t\tScene 4 2\n   % later\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->G, VG_SCENE);
  EXPECT_EQ(f->S, 4);
  EXPECT_EQ(f->V, 2);
  EXPECT_EQ(f->Next, nullptr);
  EXPECT_TRUE(Problems().empty());
}

TEST_F(DefsTest, AttributeLinesKeepTheFirstNameAsOrg) {
  VrennPtr f = Read("Scene 1\nName <Alpha>\nNAME <Beta>\nname <Gamma>\nDesc <first>\nDesc <second>\n"
                    "Caliber <9mm>\nCaliber <10mm>\nNameless <kept as written>\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(SAttValue(f->SA, "NAME"), "Gamma");
  EXPECT_EQ(SAttValue(f->SA, "NAME_ORG"), "Alpha");
  EXPECT_EQ(SAttValue(f->SA, "DESC_ORG"), "first");
  EXPECT_EQ(SAttValue(f->SA, "CALIBER_ORG"), "9mm");
  EXPECT_EQ(SAttValue(f->SA, "NAMELESS"), "kept as written");
  // An attribute line before any vrenn has nowhere to go.
  EXPECT_EQ(Read("Name <Orphan>\n"), nullptr);
}

// Each case lists the tree read, as G:S codes with children in brackets.
std::string Shape(const Vrenn* list) {
  std::string out;
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (!out.empty()) out += " ";
    out += std::to_string(p->S);
    if (p->SubCom) out += "(" + Shape(p->SubCom) + ")";
    if (p->InvCom) out += "[" + Shape(p->InvCom) + "]";
  }
  return out;
}

TEST_F(DefsTest, SubInvAndEndPlaceEachVrenn) {
  struct Case {
    const char* text;
    const char* shape;
  } cases[] = {
      {"Scene 1\nScene 2\n", "1 2"},
      {"Scene 1\nSUB\nScene 2\nScene 3\nEND\nScene 4\n", "1(2 3) 4"},
      {"Scene 1\nINV\nScene 2\nEND\nScene 3\n", "1[2] 3"},
      {"Scene 1\nSUB\nEND\nScene 2\n", "1 2"},  // END right after SUB only cancels it
      // Scene takes two numbers, so they are written before the next command.
      {"Scene 1 0 SUB Scene 2 0 SUB Scene 3 0 END END Scene 4\n", "1(2(3)) 4"},
      {"Scene 1\nSUB\nScene 2\nINV\nScene 3\nEND\nScene 4\n", "1(2[3] 4)"},
      {"SUB\nScene 1\nScene 2\n", "1(2)"},  // without a vrenn the SUB waits for the next one
      {"Scene 1\nEND\nEND\nScene 2\n", "1 2"},
  };
  for (const Case& c : cases) {
    VrennPtr f = Read(c.text);
    EXPECT_EQ(Shape(f), c.shape) << c.text;
  }
  EXPECT_TRUE(Problems().empty());
}

TEST_F(DefsTest, QuestionTokensTakeTheNextWordOrTheirDefault) {
  DisposeSAtt(Parser_Macros);
  StoreSAtt(Parser_Macros, "%%% header %%%");
  StoreSAtt(Parser_Macros, "TESTM <G -3 ?3 ?5>");
  StoreSAtt(Parser_Macros, "SPACED <G -3 ? 4 2>");
  StoreSAtt(Parser_Macros, "SETX <S 2 ?9>");
  struct Case {
    const char* text;
    int s, v, stat2;
  } cases[] = {
      {"TESTM 7\n", 7, 5, 0},      {"TESTM\n", 3, 5, 0},         {"TESTM 7 8\n", 7, 8, 0},
      {"SPACED\n", 4, 2, 0},       {"SPACED 6\n", 6, 2, 0},      {"TESTM SETX 4\n", 0, 4, 0},
      {"TESTM 1 1 SETX 4\n", 1, 1, 4}, {"TESTM 1 1 SETX\n", 1, 1, 9},
  };
  for (const Case& c : cases) {
    VrennPtr f = Read(c.text);
    ASSERT_NE(f, nullptr) << c.text;
    EXPECT_EQ(f->S, c.s) << c.text;
    EXPECT_EQ(f->V, c.v) << c.text;
    EXPECT_EQ(f->Stat[2], c.stat2) << c.text;
  }
  // "TESTM SETX 4": the first question mark took SETX, which is no number
  // and reads 0 (reported); the second one took the 4.
  lines_.clear();
  Read("TESTM SETX 4\n");
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_NE(Problems()[0].find("test.txt:1: TESTM: a number was expected"), std::string::npos);
}

// A word where a number belongs reads 0 and is reported; the commands
// around it still count.
TEST_F(DefsTest, AWordThatIsNoNumberReadsZero) {
  VrennPtr f = Read("Scene 1\nSIZE 7 STATLINE 5 5 5\nSIZE big STATLINE 7 x 7\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->V, 0);
  EXPECT_EQ(f->Stat[1], 7);
  EXPECT_EQ(f->Stat[2], 0);
  EXPECT_EQ(f->Stat[3], 7);
  ASSERT_EQ(Problems().size(), 2u);
  EXPECT_NE(Problems()[0].find("test.txt:3: SIZE: a number was expected; it reads 0"), std::string::npos);
  EXPECT_NE(Problems()[1].find("test.txt:3: STATLINE: a number was expected; it reads 0"), std::string::npos);
}

TEST_F(DefsTest, RoomSizesAreClamped) {
  struct Case {
    const char* text;
    std::initializer_list<int32_t> draws;
    int w, h;
  } cases[] = {
      {"ROOM 30 30\n", {0, 0, 0, 0}, 25, 15},
      {"ROOM 1 1\n", {0, 1, 0, 1}, 5, 5},
      {"ROOM 10 10\n", {1, 0, 0, 1}, 11, 9},
      {"ROOM\n", {1, 0, 1, 0}, 5, 5},
  };
  for (const Case& c : cases) {
    ScriptedRandom script(c.draws);
    VrennPtr f = Read(c.text);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->G, VG_MAPFEATURE);
    EXPECT_EQ(f->S, -1);
    EXPECT_EQ(f->Stat[3], c.w) << c.text;
    EXPECT_EQ(f->Stat[4], c.h) << c.text;
    EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{2, 2, 2, 2}));
  }
}

TEST_F(DefsTest, SizeScaleStatlineAndNumericAttributes) {
  VrennPtr f = Read("Scene 1\nSIZE 12 SCALE 3\nSTATLINE 1 2 3 4 5 6 7 8 9\nMetal Biotech Team 2\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->V, 12);
  EXPECT_EQ(f->Scale, 3);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(f->Stat[i], i);
  EXPECT_EQ(NAttValue(f->NA, NAG_VRENNOPS, NAS_MATERIAL), NAV_BIOTECH);
  EXPECT_EQ(NAttValue(f->NA, NAG_LOCATION, 4), 2);
  // The ninth STATLINE number was read as the command 9: unknown.
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_NE(Problems()[0].find("Unknown command 9"), std::string::npos);
}

TEST_F(DefsTest, SetAllyAndSetEnemyDependOnTheKind) {
  VrennPtr f = Read("Faction 3\nSETALLY 4 5\nSETENEMY 6\nSETENEMY 6\nScene 1\nSETALLY 2\nSETENEMY 7\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(NAttValue(f->NA, NAG_FACTIONSCORE, 4), 10);
  EXPECT_EQ(NAttValue(f->NA, NAG_FACTIONSCORE, 5), 10);
  EXPECT_EQ(NAttValue(f->NA, NAG_FACTIONSCORE, 6), -20);
  EXPECT_EQ(NAttValue(f->Next->NA, NAG_SIDEREACTION, 2), 1);
  EXPECT_EQ(NAttValue(f->Next->NA, NAG_SIDEREACTION, 7), -1);
}

TEST_F(DefsTest, ArchAndChardescDescribeACharacter) {
  ScriptedRandom script({5, 2, 0});
  VrennPtr f = Read("ARCH  Grey Wanderer\nCHARDESC Female Heroic Heroic Shy Young Unknownword\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->G, VG_CHARACTER);
  EXPECT_EQ(SAttValue(f->SA, "NAME"), "GREY WANDERER");
  EXPECT_EQ(NAttValue(f->NA, NAG_CHARDESCRIPTION, NAS_GENDER), NAV_FEMALE);
  EXPECT_EQ(NAttValue(f->NA, NAG_CHARDESCRIPTION, NAS_HEROIC), 35);
  EXPECT_EQ(NAttValue(f->NA, NAG_CHARDESCRIPTION, NAS_SOCIABLE), -25);
  // YOUNG draws once: 0 - (5 + 1) is already below 0.
  EXPECT_EQ(NAttValue(f->NA, NAG_CHARDESCRIPTION, NAS_DAGE), -6);
  EXPECT_EQ(script.Ranges(), (std::vector<int32_t>{6}));
}

TEST_F(DefsTest, ModulesTakeTheSizeOfTheirMaster) {
  VrennPtr f = Read("Battroid 6\nMOD body\nSUB\nCockpit\nEND\nMOD NoSuchModule\nMOD Arm\nSUB\nHand\nEND\nMOD Leg\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Shape(f->SubCom), "1(0 2 1) 8 3(0) 4");  // body: cockpit, then the engine and gyroscope added
  for (const Vrenn* m = f->SubCom; m != nullptr; m = m->Next) {
    EXPECT_EQ(m->G, VG_MODULE);
    EXPECT_EQ(m->V, 6);
    EXPECT_EQ(m->Scale, 2);
  }
  EXPECT_TRUE(Problems().empty());
}

TEST_F(DefsTest, MechaWithoutOneBodyAndOneCockpitIsDropped) {
  const std::string out = "END\nEND\nEND\nEND\nScene 1\n";
  struct Case {
    const char* text;
    bool kept;
    const char* why;
  } cases[] = {
      {"Battroid 5\nMOD Leg\nSUB\nCockpit\n", false, "has 0 body modules"},
      {"Battroid 5\nMOD Body\nSUB\nCockpit\nCockpit\n", false, "has 2 cockpits"},
      {"Battroid 5\nMOD Body\n", false, "has 0 cockpits"},
      // The second body breaks the limit of one and is taken out by the
      // range repair; the mecha itself stays.
      {"Battroid 5\nMOD Body\nSUB\nCockpit\nEND\nMOD Body\n", true, "may not be installed"},
      {kMecha, true, nullptr},
  };
  for (const Case& c : cases) {
    lines_.clear();
    VrennPtr f = Read(c.text + out);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->G == VG_MECHA, c.kept) << c.text;
    EXPECT_EQ(Count(f), c.kept ? 2 : 1) << c.text;
    if (c.why == nullptr) {
      EXPECT_TRUE(Problems().empty()) << c.text;
      continue;
    }
    ASSERT_EQ(Problems().size(), 1u) << c.text;
    EXPECT_NE(Problems()[0].find(c.why), std::string::npos) << Problems()[0];
    if (!c.kept) {
      EXPECT_EQ(Problems()[0].rfind("ERROR: test.txt:1: mecha", 0), 0u) << Problems()[0];
    }
  }
}

TEST_F(DefsTest, EngineAndGyroscopeAreAddedUnlessTheSwitchesSayOtherwise) {
  struct Case {
    const char* extra;
    bool free_support;
    bool engine, gyro;
  } cases[] = {
      {"", false, true, true},
      {"Custom_Engine <yes>\n", false, false, true},
      {"", true, false, false},
  };
  for (const Case& c : cases) {
    Cheat_MechaCustomize_FreeSupport = c.free_support;
    std::string text = std::string("Battroid 5\n") + c.extra + "MOD Body\nSUB\nCockpit\n";
    VrennPtr f = Read(text);
    ASSERT_NE(f, nullptr);
    const Vrenn* body = Find(f->SubCom, VG_MODULE, GS_BODY);
    ASSERT_NE(body, nullptr);
    const Vrenn* engine = Find(body->SubCom, VG_SUPPORT, GS_ENGINE);
    const Vrenn* gyro = Find(body->SubCom, VG_SUPPORT, GS_GYRO);
    EXPECT_EQ(engine != nullptr, c.engine) << c.extra << c.free_support;
    EXPECT_EQ(gyro != nullptr, c.gyro) << c.extra << c.free_support;
    if (engine) {
      EXPECT_EQ(engine->V, 5);
      EXPECT_EQ(engine->Scale, 2);
    }
    if (gyro) {
      EXPECT_EQ(gyro->V, 1);
    }
  }
  // A design that brings its own gets no second one.
  Cheat_MechaCustomize_FreeSupport = false;
  VrennPtr f = Read("Battroid 5\nMOD Body\nSUB\nCockpit\nEngine 5\nGyro 2\n");
  const Vrenn* body = Find(f->SubCom, VG_MODULE, GS_BODY);
  EXPECT_EQ(Count(body->SubCom), 3);
  EXPECT_EQ(Find(body->SubCom, VG_SUPPORT, GS_GYRO)->V, 2);
}

TEST_F(DefsTest, RangeRepairsAndRemovedPartsAreReported) {
  VrennPtr f = Read("Gun 40\nSUB\nAmmo 40\nMelee 3\nEND\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->V, 25);
  std::vector<std::string> p = Problems();
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p[0].rfind("WARNING: test.txt:1: kind 4/2 out of range, repaired: V 40 -> 25", 0), 0u) << p[0];
  bool removed = false;
  for (const std::string& l : p) removed = removed || l.find("test.txt:4:") != std::string::npos;
  EXPECT_TRUE(removed);  // the melee weapon is no ammunition
  // A sensor is kept at scale 0 inside a mecha; that is no fault of the file.
  lines_.clear();
  Read("Battroid 5\nMOD Body\nSUB\nCockpit\nSensor 3\nEND\nMOD Leg\nMOD Leg\n");
  EXPECT_TRUE(Problems().empty());
}

TEST_F(DefsTest, FaultsAreReportedWithFileAndLineAndSkipped) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"Scene 1\n" + std::string(255, 'X') + "\n", "test.txt:2: Line is too long"},
      {"Scene 1\nSIZE 70000\n", "test.txt:2: SIZE: number out of range"},
      {"Scene 1\nSIZE 99999999999\n", "test.txt:2: SIZE: number out of range"},
      {"Scene 1\nSIZE big\n", "test.txt:2: SIZE: a number was expected"},
      {"Scene 1\nFROBNICATE\n", "test.txt:2: Unknown command FROBNICATE"},
      {"Scene 1\nSkill 70000 3\n", "test.txt:2: SKILL: number out of range"},
  };
  for (const Case& c : cases) {
    lines_.clear();
    VrennPtr f = Read(c.text);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->V, 0) << c.text;
    EXPECT_EQ(f->NA, nullptr) << c.text;
    ASSERT_EQ(Problems().size(), 1u) << c.text;
    EXPECT_NE(Problems()[0].find(c.message), std::string::npos) << Problems()[0];
  }
  // A stat index outside 1..8 from a macro.
  StoreSAtt(Parser_Macros, "BADSTAT <S ?9 1>");
  for (const char* text : {"Scene 1\nBADSTAT\n", "Scene 1\nBADSTAT 0\n", "Scene 1\nBADSTAT -40000\n"}) {
    lines_.clear();
    VrennPtr f = Read(text);
    ASSERT_EQ(Problems().size(), 1u) << text;
    EXPECT_NE(Problems()[0].find("test.txt:2: BADSTAT"), std::string::npos);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(f->Stat[i], 0);
  }
  // A line just short of the limit is read.
  lines_.clear();
  VrennPtr f = Read("Scene 1\nName <" + std::string(240, 'n') + ">\n");
  EXPECT_EQ(SAttValue(f->SA, "NAME").size(), 240u);
  EXPECT_TRUE(Problems().empty());
}

TEST_F(DefsTest, NestingBeyondTheLimitIsLeftOut) {
  std::string text = "Scene 0\n";
  for (int i = 1; i <= DEFINITION_MAX_DEPTH + 10; ++i) text += "SUB\nScene " + std::to_string(i) + "\n";
  text += "Name <deep>\n";
  for (int i = 0; i < 12; ++i) text += "END\n";
  text += "Scene 99\n";
  VrennPtr f = Read(text);
  ASSERT_NE(f, nullptr);
  int depth = 0;
  const Vrenn* p = f;
  while (p->SubCom) {
    p = p->SubCom;
    ++depth;
  }
  EXPECT_EQ(depth, DEFINITION_MAX_DEPTH);
  // The name went with the parts left out, not onto the deepest part kept;
  // climbing back out of them lands in the tree where they were written.
  EXPECT_EQ(SAttValue(p->SA, "NAME"), "");
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_NE(Problems()[0].find("test.txt:103: parts nested deeper than 50"), std::string::npos) << Problems()[0];
  // Ten ENDs climb the parts left out and land on the deepest part kept;
  // two more reach Scene 48, whose sibling the last scene becomes.
  const Vrenn* s48 = p->Parent->Parent;
  EXPECT_EQ(s48->S, 48);
  ASSERT_NE(s48->Next, nullptr);
  EXPECT_EQ(s48->Next->S, 99);
}

TEST_F(DefsTest, CopyCommandsBeforeAnyVrennReadTheWordsAsCommands) {
  VrennPtr f = Read("NPC SCENE 4\nMONSTER SCENE 5\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->S, 4);
  EXPECT_EQ(f->Next->S, 5);
  // The monster is nowhere, so its words were read as commands too.
  EXPECT_EQ(dialogs_, (std::vector<std::string>{"ERROR: LoadNewMonster failed : SCENE 5"}));
}

TEST_F(DefsTest, ADamagedFileGivesNothing) {
  // A reader that fails part way: nothing of the file is used.
  struct Failing : TextIn {
    int n = 0;
    bool RawLine(std::string& line) override {
      if (n++ < 2) {
        line = "Scene 1";
        return true;
      }
      failed_ = true;
      return false;
    }
  } in;
  EXPECT_EQ(ReadVrenn(in, "broken.txt"), nullptr);
  EXPECT_EQ(LinesStarting("ERROR: ReadVrenn(): can not read broken.txt").size(), 1u);
}

TEST_F(DefsTest, TheProblemLogCollectsRepairsByTopVrenn) {
  ParserProblemLog log;
  VrennPtr f = Read("Gun 40\nGun 5\n");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(log.Repaired(f));
  EXPECT_FALSE(log.Repaired(f->Next));
  EXPECT_EQ(log.Count(), 1u);
}

}  // namespace

// A corrupt file reports its first problems and then one line with how
// many more there were, however many lines are broken; the rest of the
// file is still read.
TEST_F(DefsTest, ManyProblemsOfOneFileEndInOneCountLine) {
  std::string text = "Scene 1\n";
  for (int i = 0; i < 5000; ++i) text += "FROBNICATE" + std::to_string(i) + "\n";
  text += "SIZE 12\n";
  lines_.clear();
  VrennPtr f = Read(text);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->V, 12);
  ASSERT_EQ(Problems().size(), static_cast<std::size_t>(FILE_PROBLEM_LIMIT));
  EXPECT_NE(Problems()[0].find("test.txt:2: Unknown command FROBNICATE0"), std::string::npos);
  int counts = 0;
  for (const std::string& l : lines_) {
    if (l == "NOTICE: test.txt: " + std::to_string(5000 - FILE_PROBLEM_LIMIT) + " more problems skipped.") ++counts;
  }
  EXPECT_EQ(counts, 1);
  // The next file starts with a clean count.
  lines_.clear();
  Read("Scene 1\nFROBNICATE\n");
  EXPECT_EQ(Problems().size(), 1u);
}
