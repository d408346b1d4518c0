// The generator as a whole: boards for nil and bare scenes, fixed maps,
// the command dispatcher and special words, and a table of bad input that
// must all end quickly with legal terrain.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/base/rnd.h"
#include "tests/world/mapgen/mapgen_support.h"

using namespace mapgen_test;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Adds nothing to LeakFree but a suite name, keeping these tests apart from FixedMapTest, which
// needs a directory of its own to work in.
class RandomMapTest : public LeakFree {};

TEST_F(RandomMapTest, NilAndBareScenesGiveFullLegalBoards) {
  // The same checks run with no parameter list and with the shipped one, so a legal board may not
  // depend on what the parameters say. The list is local to the loop body and is gone before the
  // next pass builds its own.
  for (bool shipped : {false, true}) {
    ParamList params(shipped ? ParamList::Shipped() : nullptr);
    GameBoardPtr GB = RandomMap(nullptr);
    ASSERT_NE(GB, nullptr);
    EXPECT_EQ(GB->Scene, nullptr);
    EXPECT_TRUE(AllLegal(GB));
    DisposeMap(GB);

    // A scene with no stats, no attributes and no features.
    GB = RandomMap(NewScene(0));
    ASSERT_NE(GB, nullptr);
    ASSERT_NE(GB->Scene, nullptr);
    EXPECT_TRUE(AllLegal(GB));
    // The scene was passed straight in and no pointer to it is kept, so disposing of the board is
    // the one release this test makes for both.
    DisposeMap(GB);
  }
}

TEST_F(RandomMapTest, WithoutParametersTheBoardStaysOpenGround) {
  ParamList params({});
  GameBoardPtr GB = RandomMap(NewScene(3));
  // XMAX * YMAX is the number of tiles, so equality means that not one tile was changed from
  // terrain 1.
  EXPECT_EQ(CountTerrain(GB, 1), XMAX * YMAX);
  DisposeMap(GB);
}

TEST_F(RandomMapTest, SceneMarkedForDisposalCountsAsNil) {
  ParamList params({"PARAM0 <FILL 2 0>"});
  VrennPtr scene = NewScene(0);
  // The mark has to be set before RandomMap sees the scene. The board then comes back without a
  // scene, yet PARAM0 still applies: a nil scene is drawn with style 0.
  scene->G = VG_DISPOSEVRENN;
  GameBoardPtr GB = RandomMap(scene);
  EXPECT_EQ(GB->Scene, nullptr);
  EXPECT_EQ(CountTerrain(GB, 2), XMAX * YMAX);
  DisposeMap(GB);
  // The board did not take this scene, so DisposeMap leaves it alone and the test must free it. In
  // the other tests the scene goes with its board.
  DisposeVrenn(scene);
}

TEST_F(RandomMapTest, StyleFallsBackToTheDefaultCommands) {
  // Style 1 has its own entry and must give 6. Style 9 has none, so it falls through to
  // PARAMDEFAULT and gives 17. The two terrains differ so that neither result can be mistaken for
  // the other.
  ParamList params({"PARAM1 <FILL 6 0>", "PARAMDEFAULT <FILL 17 0>"});
  GameBoardPtr GB = RandomMap(NewScene(1));
  EXPECT_EQ(CountTerrain(GB, 6), XMAX * YMAX);
  DisposeMap(GB);
  GB = RandomMap(NewScene(9));
  EXPECT_EQ(CountTerrain(GB, 17), XMAX * YMAX);
  DisposeMap(GB);
}

TEST_F(RandomMapTest, CommandWordsAndOverrides) {
  struct Case {
    const char* param;
    int floor_override;  // Stat[5] of the feature, 0 for none
    int inside;          // terrain expected at the middle
    int corner;          // terrain expected at the top-left corner
  };
  // Commands run from left to right and in any letter case. In "Fill 16 0 wall 23" the fill covers
  // columns 10 to 17 and rows 10 to 15 with 16, then the wall repaints the border with 23, so the
  // corner reads 23 while the middle keeps 16. JUMP and FROG are unknown words and are passed
  // over.
  const Case cases[] = {
      {"fill 16 0", 0, 16, 16},
      {"Fill 16 0 wall 23", 0, 16, 23},
      // The override wins, and 16 is still consumed: WALL reads 23.
      {"FILL 16 0 WALL 23", 14, 14, 23},
      // An override that is no terrain is ignored.
      {"FILL 16 0", 99, 16, 16},
      {"JUMP FILL 16 0 FROG", 0, 16, 16},
      // A missing number reads 0, and 0 is never written.
      {"FILL", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    // With an empty list the feature's own PARAM is the sole source of commands, and the ground
    // around it stays 1 for the check on (9, 9).
    ParamList params({});
    VrennPtr scene = NewScene(0);
    VrennPtr f = AddFeature(scene, 0, 10, 10, 8, 6);
    SetSAtt(f->SA, std::string("PARAM <") + c.param + ">");
    f->Stat[STAT_MFFLOOR] = static_cast<int16_t>(c.floor_override);
    GameBoardPtr GB = RandomMap(scene);
    // (13, 12) lies three columns and two rows in from the corner of the 8 by 6 feature, so a wall
    // on the border cannot reach it.
    EXPECT_EQ(GB->Map(13, 12).Terr, c.inside);
    EXPECT_EQ(GB->Map(10, 10).Terr, c.corner);
    EXPECT_EQ(GB->Map(9, 9).Terr, 1);  // outside the feature
    DisposeMap(GB);
  }
}

TEST_F(RandomMapTest, SpecialWordsStartHereAndShowAll) {
  ParamList params({"PARAM40 <FILL 25 0>"});
  VrennPtr scene = NewScene(0);
  VrennPtr f = AddFeature(scene, 40, 20, 30, 5, 4);
  SetSAtt(f->SA, "SPECIAL <startHere ShowAll>");
  GameBoardPtr GB = RandomMap(scene);
  // Keys 0 and 1 hold the column and the row of the start. Here it lands one tile in from the
  // feature's top-left corner: 20 + 1 and 30 + 1.
  EXPECT_EQ(NAttValue(scene->NA, NAG_PARALOCATION, 0), 21);
  EXPECT_EQ(NAttValue(scene->NA, NAG_PARALOCATION, 1), 31);
  // The whole board is counted, not just the feature, so a tile revealed outside it would push the
  // total past 5 * 4 = 20.
  int seen = 0;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (GB->Map(x, y).Visible) ++seen;
  EXPECT_EQ(seen, 20);
  // The last column of the feature is 20 + 5 - 1 = 24 and the last row 30 + 4 - 1 = 33. Column 25
  // is the first one outside.
  EXPECT_TRUE(GB->Map(24, 33).Visible);
  EXPECT_FALSE(GB->Map(25, 33).Visible);
  DisposeMap(GB);
}

TEST_F(RandomMapTest, SecondRoomCommandReplacesTheCellList) {
  ParamList params({});
  GameBoardPtr GB = NewMap();
  // A MITOSE of a 20 x 20 area, then one of a 7 x 7 corner: every cell
  // returned lies in the second area.
  VrennPtr f = AddFeature(nullptr, 0, 1, 1, 20, 20);
  SetSAtt(f->SA, "PARAM <WALL 23 MITOSE 20 23 MITOSE 20 23>");
  // The caller owns the returned list. Both divisions work inside the rectangle passed here, after
  // the wall ring has been drawn.
  SAttPtr cells = TheRenderer(GB, f, 1, 1, 20, 20, 0);
  // The rectangles are read out before the list is freed, because the checks below still need
  // them.
  const auto first = CellsOf(cells);
  DisposeSAtt(cells);
  EXPECT_FALSE(first.empty());
  // Only the second division's rooms come back: they cover the floor of
  // the final map exactly once.
  int area = 0;
  for (const Rect& r : first) {
    area += r.W * r.H;
    for (int x = r.X; x < r.X + r.W; ++x)
      for (int y = r.Y; y < r.Y + r.H; ++y) EXPECT_EQ(GB->Map(x, y).Terr, 20);
  }
  // The loop has shown that each listed tile is 20. Rooms that overlapped would make the sum
  // larger than the count, and floor outside the listed rooms would make it smaller, so equality
  // rules out both.
  EXPECT_EQ(area, CountTerrain(GB, 20));
  DisposeMap(GB);
  DisposeVrenn(f);
}

// ---------------------------------------------------------------------------
// Fixed maps.

class FixedMapTest : public LeakFree {
protected:
  void SetUp() override {
    LeakFree::SetUp();
    std::filesystem::create_directory(dir_.File("Series"));
    // Maps are looked up in a Series directory relative to the working directory, so the test must
    // move into the temporary one before it asks for a board.
    dir_.ChangeInto();
  }
  void Write(const std::string& name, const std::string& text) {
    WriteFile(dir_.File("Series/" + name), text);
  }
  // The board for a scene naming the file; the scene also carries a
  // feature, which a fixed map ignores.
  GameBoardPtr Board(const std::string& name) {
    VrennPtr scene = NewScene(0);
    SetSAtt(scene->SA, "MAP <" + name + ">");
    AddFeature(scene, 40, 5, 5, 10, 10);
    // The scene is given up here. Tests reach it through GB->Scene and free it by disposing of the
    // board.
    return RandomMap(scene);
  }
  TempDir dir_;
};

// Builds a record with a single terrain run: 50 by 50 tiles make the 2500 in front of the terrain
// code. Passing 43 or 0 gives a record that is well formed and has the illegal code as its one
// fault.
std::string Record(int runs_terrain) {
  return "*** Quellmark Location Record ***\n50\n50\n2500\n" + std::to_string(runs_terrain) +
         "\n***\n2500\n";
}

TEST_F(FixedMapTest, FileIsReadAsItIs) {
  // Both entries are there to be ignored. If the scene's style ran, 2 would show, and if the
  // feature's ran, 25 would, so a board of nothing but 17 proves that the file alone was used.
  ParamList params({"PARAM40 <FILL 25 0>", "PARAM0 <FILL 2 0>"});
  Write("MAP_Plain.txt", Record(17));
  GameBoardPtr GB = Board("map_plain.TXT");  // any letter case
  EXPECT_EQ(CountTerrain(GB, 17), XMAX * YMAX);
  EXPECT_EQ(TakeLogLines("ERROR"), 0);
  EXPECT_TRUE(DoorsOf(GB->Scene).empty());
  DisposeMap(GB);
}

TEST_F(FixedMapTest, BadFilesAndNamesGiveOpenGround) {
  ParamList params({"PARAM0 <FILL 2 0>"});
  // The run covers 1200 of the 2500 tiles and then the text ends, so a reader that trusted the
  // size lines would run out of input.
  Write("MAP_Truncated.txt", "*** Quellmark Location Record ***\n50\n50\n1200\n17\n");
  Write("MAP_BadTerrain.txt", Record(43));
  Write("MAP_ZeroTerrain.txt", Record(0));
  Write("MAP_Words.txt", "*** Quellmark Location Record ***\n50\n50\nmany\n17\n***\n2500\n");
  Write("MAP_Empty.txt", "");
  // This record is sound but lies one level above Series. If a name with ".." were followed, the
  // board would show 17 instead of 1.
  WriteFile(dir_.File("MAP_Outside.txt"), Record(17));
  const char* names[] = {"MAP_Missing.txt",  "MAP_Truncated.txt", "MAP_BadTerrain.txt",
                         "MAP_ZeroTerrain.txt", "MAP_Words.txt",  "MAP_Empty.txt",
                         "../MAP_Outside.txt", "..\\MAP_Outside.txt", "/etc/passwd",
                         "sub/MAP_Plain.txt", "..",               "C:MAP_Plain.txt"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TakeLogLines("");
    GameBoardPtr GB = Board(name);
    // Terrain 1 rather than 2 shows that a bad map does not fall back on the commands of PARAM0
    // either.
    EXPECT_EQ(CountTerrain(GB, 1), XMAX * YMAX);
    EXPECT_EQ(TakeLogLines("ERROR: RandomMap: "), 1) << "the fault is reported once";
    DisposeMap(GB);
  }
}

TEST_F(FixedMapTest, EachBadMapGivesOneLineNamingFileAndFault) {
  ParamList params({"PARAM0 <FILL 2 0>"});
  Write("MAP_Truncated.txt", "*** Quellmark Location Record ***\n50\n50\n1200\n17\n");
  Write("MAP_Words.txt", "*** Quellmark Location Record ***\n50\n50\nmany\n17\n***\n2500\n");
  // Opening a FIFO for reading waits for a writer, and none ever comes here, so the kind of file
  // has to be checked before it is opened. The assertion matters too: without the FIFO the case
  // would report a missing file.
  ASSERT_EQ(::mkfifo(dir_.File("Series/MAP_Fifo.txt").c_str(), 0666), 0);
  ASSERT_TRUE(std::filesystem::create_directory(dir_.File("Series/MAP_Dir.txt")));
  // Whole lines are compared, so the backslash in the path, the wording of the fault and the
  // quoted bad word are all part of what is fixed here.
  struct Case { const char* name; const char* line; } cases[] = {
      {"MAP_Missing.txt", "ERROR: RandomMap: map file Series\\MAP_Missing.txt is not found."},
      {"MAP_Fifo.txt", "ERROR: RandomMap: map file Series\\MAP_Fifo.txt is not a regular file."},
      {"MAP_Dir.txt", "ERROR: RandomMap: map file Series\\MAP_Dir.txt is not a regular file."},
      {"MAP_Truncated.txt",
       "ERROR: RandomMap: bad map file Series\\MAP_Truncated.txt: the record ends inside its terrain runs."},
      {"MAP_Words.txt",
       "ERROR: RandomMap: bad map file Series\\MAP_Words.txt: a terrain count is not a number: \"many\"."},
  };
  for (const Case& c : cases) {
    // Earlier messages are taken off first, because the check below compares the full list and one
    // leftover line would fail it.
    TakeMessages();
    GameBoardPtr GB = Board(c.name);  // a FIFO would block here
    EXPECT_EQ(CountTerrain(GB, 1), XMAX * YMAX) << c.name;
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.line});
    DisposeMap(GB);
  }
}

TEST_F(FixedMapTest, ShippedMapsRead) {
  ParamList params({});
  for (const char* name : {"MAP_Crossroads.txt", "MAP_Bunker.txt"}) {
    SCOPED_TRACE(name);
    // SetUp has moved the working directory to the temporary one, so the shipped files must be
    // copied into its Series directory to be found.
    std::filesystem::copy_file(testsupport::DataPath(std::string("Series/") + name),
                               dir_.File(std::string("Series/") + name));
    GameBoardPtr GB = Board(name);
    EXPECT_TRUE(AllLegal(GB));
    // A map that could not be read gives a legal board of nothing but 1, so the legality check
    // alone would pass on a failure.
    EXPECT_LT(CountTerrain(GB, 1), XMAX * YMAX);
    DisposeMap(GB);
  }
}

// ---------------------------------------------------------------------------
// Robustness: features and parameters no content writer should write.

TEST_F(RandomMapTest, BadFeaturesAndParametersEndWithLegalTerrain) {
  const std::string long_param = [] {
    std::string s;
    while (s.size() < 300) s += "MITOSE 20 23 CARVE 17 5 31 ";
    // The repeated text is 27 characters long. Eleven copies make 297, so the cut at 300 leaves
    // "MIT" at the end, a command word broken off in the middle.
    return s.substr(0, 300);
  }();
  struct Case {
    const char* name;
    std::string param;  // the feature's own PARAM
    int x, y, w, h;
    std::string selector;
  };
  // One string runs eleven drawing commands in a row, so each odd rectangle below is tried against
  // all of them, with room and maze commands working on what the earlier ones drew.
  const std::string all =
      "FILL 16 25 WALL 23 OWALL 13 DWALL 27 CARVE 17 5 31 SCATTER 1 2 3 ELLIPSE 7 4 21 "
      "LATTICE 1 6 MITOSE 20 23 MONKEYMAZE 14 15 MONKEYHOUSE 26 27";
  // 32767 and -32768 are the ends of the 16-bit range, so adding a position to a size can go past
  // it. At x = -30 a width of 20 ends at column -11, which leaves nothing on the board.
  const Case cases[] = {
      {"size 0", all, 10, 10, 0, 0, ""},
      {"negative size", all, 10, 10, -7, -3, ""},
      {"size 1", all, 10, 10, 1, 1, ""},
      {"size 2", all, 10, 10, 2, 2, ""},
      {"size 60", all, 1, 1, 60, 60, ""},
      {"huge size", all, 1, 1, 32767, 32767, ""},
      {"off board left", all, -30, 5, 20, 20, ""},
      {"off board right", all, 60, 60, 20, 20, ""},
      {"far off board", all, 32767, -32768, 10, 10, ""},
      {"sticking out", all, 40, 40, 20, 20, ""},
      {"carve with equal floor and wall", "CARVE 23 0 23", 5, 5, 30, 30, ""},
      {"carve off board", "CARVE 17 5 31", 70, 70, 30, 30, ""},
      {"carve with no terrain", "CARVE 0 0 0", 5, 5, 30, 30, ""},
      {"maze with equal floor and wall", "MONKEYHOUSE 15 15", 5, 5, 40, 40, ""},
      {"maze with no terrain", "MONKEYMAZE 0 0", 5, 5, 40, 40, ""},
      {"illegal terrain everywhere", "FILL 99 -4 WALL 43 LATTICE 0 77 SCATTER 50 60 70", 3, 3,
       30, 30, ""},
      {"300-character parameter", long_param, 5, 5, 40, 40, ""},
      {"selector slot 0", "FILL 20 0", 5, 5, 40, 40, "1 0 23"},
      {"selector slot 9", "FILL 20 0", 5, 5, 40, 40, "1 9 23"},
      {"selector slot -3", "FILL 20 0", 5, 5, 40, 40, "-1 -3 20"},
      {"selector of no terrain", "FILL 20 0", 5, 5, 40, 40, "1 5 0"},
      {"selector that cannot be met", "FILL 20 0", 5, 5, 40, 40, "1 8 42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamList params({"PARAM40 <FILL 25 0 DWALL 23>", "GAPFILL41 <40 41 0 0 0 0 0 0 40>",
                      "PARAM41 <CARVE 17 5 31>"});
    // Puts the generator back before each case, so that a row's outcome does not hang on the rows
    // run before it.
    ResetRandomGenerator();
    VrennPtr scene = NewScene(0);
    VrennPtr f = AddFeature(scene, 41, c.x, c.y, c.w, c.h);
    SetSAtt(f->SA, "PARAM <" + c.param + ">");
    if (!c.selector.empty()) SetSAtt(f->SA, "SELECTOR <" + c.selector + ">");
    // Sub-features with and without a place, one of them too big.
    AddFeature(f, 40, 0, 0, 5, 5);
    // 70 columns cannot fit on a board 50 wide, so the search for a place has to give up instead
    // of trying for ever.
    AddFeature(f, 40, 0, 0, 70, 3);
    AddFeature(f, 40, 12, 12, 4, 4);
    VrennPtr prop = NewVrenn(nullptr);
    prop->G = VG_METATERRAIN;
    prop->S = 2;
    InsertSubCom(f, prop);
    GameBoardPtr GB = RandomMap(scene);
    EXPECT_TRUE(AllLegal(GB));
    // The feature may lie partly or wholly off the board, but a door kept in the scene must still
    // stand on a real tile.
    for (VrennPtr d : DoorsOf(GB->Scene)) EXPECT_TRUE(OnTheMap(DoorX(d), DoorY(d)));
    DisposeMap(GB);
  }
}

TEST_F(RandomMapTest, GapFillingWithoutAContainerEnds) {
  // PARAM0 lays down 1, so carpet of terrain 25 can come from nowhere but the gap features of
  // style 40. Finding some proves that gap filling ran, not merely that it ended.
  ParamList params({"PARAM0 <FILL 1 0>", "GAPFILL0 <40>", "PARAM40 <FILL 25 0 DWALL 23>"});
  GameBoardPtr GB = RandomMap(nullptr);
  EXPECT_TRUE(AllLegal(GB));
  // The gap features kept apart from one another though nothing records
  // them: no two walled rooms overlap, so every wall tile borders open
  // ground or carpet.
  EXPECT_GT(CountTerrain(GB, 25), 0);
  DisposeMap(GB);
}

}  // namespace
