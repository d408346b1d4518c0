// The map editor on the headless text screen: the cursor, the pen, the
// keys of the loop, the names a player may type, saving (atomic, asking
// before a file is replaced) and loading (strict), and a saved map read
// back by the random-map builder as the same board.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "frontend/text/conmap.h"
#include "game/mapedit/mapedit.h"
#include "rules/locale.h"
#include "tests/frontend_text/textsupport.h"
#include "tests/support/testsupport.h"
#include "world/mapgen/randmaps.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

std::vector<std::string>* g_log = nullptr;
void CaptureLog(const std::string& line) {
  if (g_log != nullptr) g_log->push_back(line);
}

std::string K(int kmc) { return std::string(1, static_cast<char>(KeyMap[kmc].KCode)); }

// The headless front-end in a fresh game directory with an empty "Series"
// and the shipped messages, and an editor on a board of Open Ground.
class MapEditTest : public texttest::FrontEndTest {
protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    std::filesystem::create_directory(dir_.File("Series"));
    dir_.ChangeInto();
    I18N_Messages_SAtt = LoadStringList(testsupport::DataPath("GameData/I18N_messages.txt"));
    I18N_Name_SAtt = LoadStringList(testsupport::DataPath("GameData/I18N_name.txt"));
    g_log = &log_;
    SetLogLineProc(&CaptureLog);
    E.GB = NewMap();
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) E.GB->Map(x, y).Visible = true;
    OriginX = OriginY = 1;
  }
  void TearDown() override {
    DisposeMap(E.GB);
    SetLogLineProc(nullptr);
    g_log = nullptr;
    DisposeSAtt(I18N_Messages_SAtt);
    DisposeSAtt(I18N_Name_SAtt);
    DisposeSAtt(Console_History);
    FrontEndTest::TearDown();
  }
  // Types the keys and runs the loop until 'Q'.
  void Run(const std::string& keys) {
    presenter.Type(keys);
    RunMapEditor(E);
    EXPECT_EQ(presenter.pending(), 0u) << "every key was read";
  }
  std::string Series(const std::string& name) const { return dir_.File("Series/" + name); }
  // The last message of the dialog console, its wrapped lines joined.
  static std::string LastMessage() {
    std::string last;
    for (SAttPtr s = Console_History; s != nullptr; s = s->Next) {
      if (s->Info.rfind("> ", 0) == 0)
        last = s->Info.substr(2);
      else
        last += " " + s->Info;
    }
    return last;
  }
  // A pattern of three terrains over the board.
  static int16_t Pattern(int x, int y) { return static_cast<int16_t>(1 + (x * 3 + y * 7) % 3 * 5); }

  // Log lines written since the last call that begin with the prefix.
  int TakeLogLines(const std::string& prefix) {
    int n = 0;
    for (const std::string& l : log_) n += l.rfind(prefix, 0) == 0;
    log_.clear();
    return n;
  }

  TempDir dir_;
  MapEditor E;
  std::vector<std::string> log_;
};

TEST_F(MapEditTest, CursorStaysOnTheMap) {
  Run(K(KMC_WEST) + K(KMC_NORTH) + K(KMC_NORTHWEST) + "Q");
  EXPECT_EQ(E.X, 1);
  EXPECT_EQ(E.Y, 1);
  Run(K(KMC_EAST) + K(KMC_SOUTHEAST) + K(KMC_SOUTH) + "Q");
  EXPECT_EQ(E.X, 3);
  EXPECT_EQ(E.Y, 3);
  Run(K(KMC_SOUTHWEST) + K(KMC_NORTHEAST) + K(KMC_NORTHEAST) + K(KMC_NORTHEAST) +
      K(KMC_NORTHEAST) + "Q");
  EXPECT_EQ(E.X, 5);
  EXPECT_EQ(E.Y, 1) << "the last step north-east would leave the map and is ignored";
  E.X = XMAX;
  E.Y = YMAX;
  Run(K(KMC_EAST) + K(KMC_SOUTH) + K(KMC_SOUTHEAST) + "Q");
  EXPECT_EQ(E.X, XMAX);
  EXPECT_EQ(E.Y, YMAX);
}

TEST_F(MapEditTest, PenWrapsBothWays) {
  Run("[Q");
  EXPECT_EQ(E.Pen, NUMTERR);
  Run("]Q");
  EXPECT_EQ(E.Pen, 1);
  Run("]]]Q");
  EXPECT_EQ(E.Pen, 4);
}

TEST_F(MapEditTest, BlankPaintsThePenAndThePanelShowsIt) {
  Run("]]]" + K(KMC_EAST) + " " + K(KMC_SOUTH) + "Q");
  EXPECT_EQ(E.GB->Map(2, 1).Terr, 4);
  EXPECT_EQ(E.GB->Map(1, 1).Terr, 1);
  EXPECT_EQ(E.GB->Map(2, 2).Terr, 1);
  // The panel names the pen and the clock zone holds the cursor.
  bool pen = false, pos = false;
  for (int row = 1; row <= 25; ++row) {
    pen = pen || Row(row).find(I18N_Name("TerrMan", TerrMan(4).Name)) != std::string::npos;
    pos = pos || Row(row).find("2,2") != std::string::npos;
  }
  EXPECT_TRUE(pen);
  EXPECT_TRUE(pos);
}

TEST_F(MapEditTest, OnlyUpperCaseLettersAreCommands) {
  presenter.Type("qslc");
  EXPECT_THROW(RunMapEditor(E), crt::InputExhausted) << "a lower-case q does not leave";
  EXPECT_TRUE(std::filesystem::is_empty(dir_.File("Series")));
  Run("Q");
}

TEST_F(MapEditTest, ClearFillsTheWholeMapWithThePen) {
  Run("]] C" + K(KMC_EAST) + "[ Q");
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (x != 2 || y != 1) {
        ASSERT_EQ(E.GB->Map(x, y).Terr, 3) << x << "," << y;
      }
  EXPECT_EQ(E.GB->Map(2, 1).Terr, 2);
  // The whole map is shown filled, not only the cursor's tile.
  EXPECT_EQ(crt::CellAt(ScreenX(30) - 1, ScreenY(15) - 1).b[0], TerrGlyph(3));
}

TEST_F(MapEditTest, PaintSaveClearLoadGivesThePattern) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) E.GB->Map(x, y).Terr = Pattern(x, y);
  // A few strokes by key on top of the pattern.
  Run("]]]] " + K(KMC_EAST) + " " + K(KMC_SOUTH) + " Q");
  Location want = E.GB->Map;
  Run("Spattern\r]C Q");
  EXPECT_EQ(LastMessage(), "Map saved as MAP_pattern.txt.");
  EXPECT_EQ(E.GB->Map(30, 30).Terr, 6);
  Run("L Q");  // the only file in the menu
  EXPECT_EQ(LastMessage(), "MAP_pattern.txt loaded.");
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) {
      ASSERT_EQ(E.GB->Map(x, y).Terr, want(x, y).Terr) << x << "," << y;
      ASSERT_TRUE(E.GB->Map(x, y).Visible);
    }
  // The record itself keeps no visibility.
  Location read;
  ASSERT_TRUE(ReadMapFile("Series\\MAP_pattern.txt", read));
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) ASSERT_FALSE(read(x, y).Visible);
}

TEST_F(MapEditTest, SavedMapIsTheBoardOfASceneThatNamesIt) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) E.GB->Map(x, y).Terr = Pattern(x, y);
  Run("Sridge\rQ");
  VrennPtr scene = NewVrenn(nullptr);
  scene->G = VG_SCENE;
  SetSAtt(scene->SA, "MAP <MAP_ridge.txt>");
  GameBoardPtr built = RandomMap(scene);
  ASSERT_NE(built, nullptr);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) ASSERT_EQ(built->Map(x, y).Terr, Pattern(x, y)) << x << "," << y;
  DisposeMap(built);
}

TEST_F(MapEditTest, TypedNames) {
  struct Case {
    const char* typed;
    const char* file;
  } cases[] = {
      {"pond", "MAP_pond.txt"},
      {"MAP_pond", "MAP_pond.txt"},
      {"pond.txt", "MAP_pond.txt"},
      {"MAP_pond.txt", "MAP_pond.txt"},
      {"old_map_2.TXT", "old_map_2.TXT"},  // the file menu matches either case
      {"  Red Ridge  ", "MAP_Red Ridge.txt"},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    std::string why = "x";
    EXPECT_EQ(MapFileName(c.typed, &why), c.file) << c.typed;
    EXPECT_EQ(why, "") << c.typed;
  }
  for (const char* bad : {"../x", "a/b", "<x>", "..", "a\\b", "C:x", "a\tb", "x%20y", "MAP_>.txt", ".", "x."}) {
    std::string why;
    EXPECT_EQ(MapFileName(bad, &why), "") << bad;
    EXPECT_NE(why, "") << bad;
  }
}

TEST_F(MapEditTest, LongNamesAreCutOnACharacterBoundary) {
  // 130 two-byte characters: the name is cut to whole characters and still
  // ends in ".txt".
  std::string typed;
  for (int i = 0; i < 130; ++i) typed += "\xC3\xA9";
  const std::string file = MapFileName(typed);
  ASSERT_LE(file.size(), SHORT_STRING_MAX);
  EXPECT_EQ(file.rfind("MAP_", 0), 0u);
  EXPECT_EQ(file.substr(file.size() - 4), ".txt");
  const std::string body = file.substr(4, file.size() - 8);
  EXPECT_EQ(body.size() % 2, 0u);
  EXPECT_EQ(body.size(), SHORT_STRING_MAX - 8 - 1) << "the largest even length that fits";
  const std::string ascii = MapFileName(std::string(300, 'a'));
  EXPECT_EQ(ascii.size(), SHORT_STRING_MAX);
  EXPECT_EQ(ascii.substr(ascii.size() - 4), ".txt");
}

TEST_F(MapEditTest, RefusedNamesWriteNothing) {
  std::filesystem::create_directory(dir_.File("Series/a"));
  for (const char* bad : {"../x", "a/b"}) {
    SCOPED_TRACE(bad);
    Run(std::string("S") + bad + "\rQ");
    EXPECT_EQ(LastMessage().rfind("Nothing saved: a map name cannot hold ", 0), 0u) << LastMessage();
  }
  // Nothing beside Series, in it or below it.
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path()))
    files += e.is_regular_file();
  EXPECT_EQ(files, 0);
  // The text entry never takes the angle brackets; what is left is a plain
  // name, and the brackets reach no file name.
  Run("S<x>\rQ");
  EXPECT_TRUE(std::filesystem::exists(Series("MAP_x.txt")));
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().filename().string().find_first_of("<>"), std::string::npos);
}

TEST_F(MapEditTest, EmptyNameWritesNothingButRedraws) {
  crt::GotoXY(ScreenX(5), ScreenY(5));
  crt::W32Write("#");
  Run("S\rQ");
  EXPECT_TRUE(std::filesystem::is_empty(dir_.File("Series")));
  EXPECT_EQ(crt::CellAt(ScreenX(5) - 1, ScreenY(5) - 1).b[0], TerrGlyph(1)) << "the map was redrawn";
}

TEST_F(MapEditTest, ReplacingAFileIsAskedFirst) {
  WriteFile(Series("MAP_old.txt"), "the old map\n");
  E.GB->Map(1, 1).Terr = 5;
  Run("Sold\r" "2 Q");  // "Keep the old map"
  EXPECT_EQ(ReadFile(Series("MAP_old.txt")), "the old map\n");
  EXPECT_EQ(LastMessage(), "Nothing saved; MAP_old.txt is as it was.");
  Run("Sold\r\x1bQ");  // Escape keeps it too
  EXPECT_EQ(ReadFile(Series("MAP_old.txt")), "the old map\n");
  Run("SMAP_OLD.TXT\r Q");  // any letter case names the same file: replace it
  EXPECT_EQ(LastMessage(), "Map saved as MAP_OLD.TXT.");
  Location read;
  ASSERT_TRUE(ReadMapFile("Series\\MAP_old.txt", read));
  EXPECT_EQ(read(1, 1).Terr, 5);
  EXPECT_FALSE(std::filesystem::exists(Series("MAP_OLD.TXT")));
}

TEST_F(MapEditTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  WriteFile(Series("MAP_old.txt"), "the old map\n");
  {
    // The disk fills up while the map is written.
    testsupport::FullDisk full;
    Run("Sold\r Q");
  }
  EXPECT_EQ(LastMessage(), "The map could not be saved as MAP_old.txt; the old file is as it was.");
  EXPECT_EQ(TakeLogLines("ERROR: SaveMap: "), 1);
  EXPECT_EQ(ReadFile(Series("MAP_old.txt")), "the old map\n");
  // A target that is a directory: the rename over it fails and is reported.
  std::filesystem::create_directory(Series("MAP_dir.txt"));
  Run("Sdir\rQ");
  EXPECT_EQ(LastMessage(), "The map could not be saved as MAP_dir.txt; the old file is as it was.");
  EXPECT_TRUE(std::filesystem::is_directory(Series("MAP_dir.txt")));
}

TEST_F(MapEditTest, BadMapFilesAreReportedAndNothingIsReplaced) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) E.GB->Map(x, y).Terr = Pattern(x, y);
  const Location before = E.GB->Map;
  struct Case {
    const char* file;
    const char* text;
  } cases[] = {
      {"MAP_cut.txt", "*** Quellmark Location Record ***\n50\n50\n1200\n17\n"},
      {"MAP_terrain.txt", "*** Quellmark Location Record ***\n50\n50\n2500\n43\n***\n2500\n"},
      {"MAP_words.txt", "*** Quellmark Location Record ***\n50\n50\nmany\n17\n"},
      {"MAP_empty.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(dir_.File("Series"));
    std::filesystem::create_directory(dir_.File("Series"));
    WriteFile(Series(c.file), c.text);
    TakeLogLines("");
    Run("L Q");
    EXPECT_EQ(LastMessage(), std::string(c.file) + " could not be read; the map is as it was.");
    EXPECT_EQ(TakeLogLines("ERROR: ReadMap: "), 1) << "the fault is logged";
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) ASSERT_EQ(E.GB->Map(x, y).Terr, before(x, y).Terr);
  }
}

TEST_F(MapEditTest, LoadingWithoutFilesOrCancelledKeepsTheMap) {
  E.GB->Map(3, 3).Terr = 9;
  Run("LQ");
  EXPECT_EQ(LastMessage(), "There are no map files in Series.");
  WriteFile(Series("MAP_other.txt"), "*** Quellmark Location Record ***\n50\n50\n2500\n2\n***\n2500\n");
  E.GB->Map(4, 4).Visible = false;
  Run("L\x1bQ");
  EXPECT_EQ(E.GB->Map(3, 3).Terr, 9);
  EXPECT_TRUE(E.GB->Map(4, 4).Visible) << "everything is visible again after a cancelled menu";
}

TEST_F(MapEditTest, EditMapStartsOnOpenGroundAndLeavesOnQ) {
  presenter.Type("]]] Q");
  EditMap();
  EXPECT_EQ(presenter.pending(), 0u);
  EXPECT_EQ(LastMessage().rfind("Map editor: ", 0), 0u) << "the keys are told";
}

}  // namespace
