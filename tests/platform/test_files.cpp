#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files.h"
#include "tests/support/testsupport.h"

using testsupport::TempDir;

TEST(PlatformFiles, GameNamesResolveWhateverTheirCase) {
  TempDir tmp;
  tmp.ChangeInto();
  ASSERT_EQ(::mkdir("GameData", 0777), 0);
  testsupport::WriteFile("GameData/Messages.txt", "x");

  struct Case { const char* name; const char* native; };
  const Case cases[] = {
      {"GameData\\Messages.txt", "GameData/Messages.txt"},
      {"gamedata\\messages.TXT", "GameData/Messages.txt"},
      {"GAMEDATA/MESSAGES.txt", "GameData/Messages.txt"},
      {"GameData\\new.txt", "GameData/new.txt"},      // not there yet: kept as given
      {"nodir\\File.txt", "nodir/File.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::NativePath(c.name), c.native) << c.name;
  EXPECT_TRUE(plat::FileExists("gamedata\\MESSAGES.TXT"));
  EXPECT_TRUE(plat::DirectoryExists("gamedata"));
  EXPECT_FALSE(plat::FileExists("gamedata"));
}

TEST(PlatformFiles, WildcardRules) {
  struct Case { const char* pattern; const char* name; bool match; };
  const Case cases[] = {
      {"*.*", "README", true},     {"*.*", "a.b", true},        {"*", "anything", true},
      {"RPG*.txt", "rpgHero.TXT", true}, {"RPG*.txt", "RPG.txt.gz", false},
      {"CHA?.txt", "CHA1.txt", true},    {"CHA?.txt", "CHA12.txt", false},
      {"data.*", "data", true},    {"data.*", "database", false}, {"*.txt", ".gitkeep", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(PlatformFiles, ListFilesIsSortedAndCaseInsensitive) {
  TempDir tmp;
  tmp.ChangeInto();
  ASSERT_EQ(::mkdir("SaveGame", 0777), 0);
  for (const char* f : {"rpgZed.txt", "RPGalpha.TXT", "RPGbeta.txt.gz", "CHAhero.txt"})
    testsupport::WriteFile(std::string("SaveGame/") + f, "x");
  ASSERT_EQ(::mkdir("SaveGame/RPGdir.txt", 0777), 0);  // directories are not files

  std::vector<std::string> want = {"RPGalpha.TXT", "rpgZed.txt"};
  EXPECT_EQ(plat::ListFiles("savegame\\RPG*.txt"), want);
  EXPECT_TRUE(plat::ListFiles("Missing\\*.txt").empty());
}

TEST(PlatformFiles, SafeFileKeepsOldContentUntilCommit) {
  TempDir tmp;
  std::string target = tmp.File("save.txt");
  testsupport::WriteFile(target, "old");
  {
    plat::SafeFile f;
    ASSERT_TRUE(f.Open(target));
    EXPECT_TRUE(f.WriteLine("new"));
    EXPECT_EQ(testsupport::ReadFile(target), "old");
    // Going out of scope without Commit() abandons the write.
  }
  EXPECT_EQ(testsupport::ReadFile(target), "old");

  plat::SafeFile g;
  ASSERT_TRUE(g.Open(target));
  g.WriteLine("new");
  ASSERT_TRUE(g.Commit());
  EXPECT_EQ(testsupport::ReadFile(target), "new\n");

  plat::SafeFile bad;
  EXPECT_FALSE(bad.Open(tmp.File("no/such/dir/file.txt")));
  EXPECT_FALSE(bad.Commit());
}
