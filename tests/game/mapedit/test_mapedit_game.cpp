// The map editor in the whole game as the text programs start it, played
// by the scripted player: a pattern painted, saved, the board cleared and
// the pattern loaded back; names that would leave "Series\" refused; a
// truncated map file reported with the board kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/mapedit/mapedit.h"
#include "rules/locale.h"
#include "tests/support/gamefixture.h"
#include "tests/support/testsupport.h"

namespace {

class MapEditGameTest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    E.GB = gb;
  }
  bool RunEditor() {
    return Play([&] { RunMapEditor(E); });
  }
  // Every tile's terrain, for comparing boards.
  static std::string Terrain(const Location& map) {
    std::string s;
    for (int y = 1; y <= YMAX; ++y)
      for (int x = 1; x <= XMAX; ++x) s += static_cast<char>('@' + map(x, y).Terr);
    return s;
  }
  MapEditor E;
};

TEST_F(MapEditGameTest, PaintSaveClearLoadGivesThePattern) {
  // A short river of water (pen 4) bending south, and a tree (pen 2).
  player.Keys("]]] ").Press("Dir-East").Keys(" ").Press("Dir-SouthEast").Keys(" ");
  player.Press("Dir-South").Keys(" [[ ").Press("Dir-West").Keys(" ");
  player.Keys("S").Type("river").Keys("Q");
  ASSERT_TRUE(RunEditor());
  const std::string pattern = Terrain(gb->Map);
  EXPECT_EQ(gb->Map(1, 1).Terr, 4);
  EXPECT_EQ(gb->Map(2, 1).Terr, 4);
  EXPECT_EQ(gb->Map(3, 2).Terr, 4);
  EXPECT_EQ(gb->Map(3, 3).Terr, 2);
  EXPECT_EQ(gb->Map(2, 3).Terr, 2);
  EXPECT_TRUE(DialogSaid("Map saved as MAP_river.txt."));
  EXPECT_TRUE(std::filesystem::exists(DataFile("Series/MAP_river.txt")));

  // Fill with the pen (terrain 2), then load the saved map.
  player.Keys("C").Keys("L").Choose("MAP_river.txt").Keys("Q");
  ASSERT_TRUE(RunEditor());
  EXPECT_TRUE(DialogSaid("MAP_river.txt loaded."));
  EXPECT_EQ(Terrain(gb->Map), pattern);
}

TEST_F(MapEditGameTest, NamesThatLeaveSeriesAreRefused) {
  player.Keys("S").Type("../x").Keys("S").Type("a/b").Keys("Q");
  ASSERT_TRUE(RunEditor());
  EXPECT_TRUE(DialogSaid("Nothing saved: a map name cannot hold \"..\"."));
  EXPECT_TRUE(DialogSaid("Nothing saved: a map name cannot hold \"/\", \"\\\" or \":\"."));
  EXPECT_FALSE(std::filesystem::exists(DataFile("x")));
  EXPECT_FALSE(std::filesystem::exists(DataFile("MAP_x.txt")));
  EXPECT_FALSE(std::filesystem::exists(DataFile("Series/a")));
  // The text entry never takes "<" or ">", and the name check refuses them
  // should any screen pass them on.
  player.Keys("S").Type("<x>").Keys("Q");
  ASSERT_TRUE(RunEditor());
  for (const auto& e : std::filesystem::recursive_directory_iterator(DataFile("")))
    EXPECT_EQ(e.path().filename().string().find_first_of("<>"), std::string::npos) << e.path();
  std::string why;
  EXPECT_EQ(MapFileName("<x>", &why), "");
  EXPECT_EQ(why, "a map name cannot hold angle brackets.");
}

TEST_F(MapEditGameTest, TruncatedMapIsReportedAndNothingReplaced) {
  testsupport::WriteFile(DataFile("Series/MAP_cut.txt"),
                         "*** Quellmark Location Record ***\n50\n50\n1200\n17\n");
  player.Keys("]]] ").Keys("L").Choose("MAP_cut.txt").Keys("Q");
  ASSERT_TRUE(RunEditor());
  EXPECT_TRUE(DialogSaid("MAP_cut.txt could not be read; the map is as it was."));
  EXPECT_EQ(gb->Map(1, 1).Terr, 4);
  EXPECT_EQ(gb->Map(2, 1).Terr, 1) << "nothing of the cut record reached the board";
  EXPECT_EQ(gb->Map(50, 50).Terr, 1);
}

}  // namespace
