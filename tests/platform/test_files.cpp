#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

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

// Lookups keep a directory's listing while it is unchanged: a listing
// follows the directory's changes, whoever makes them; the game's own writes
// and ForgetDirListings drop it even where the change kept the directory's
// time (as within one tick of a coarse clock).
TEST(PlatformFiles, KeptListingsFollowTheDirectory) {
  TempDir tmp;
  tmp.ChangeInto();
  ASSERT_EQ(::mkdir("Design", 0777), 0);
  struct timespec hour_ago;
  ::clock_gettime(CLOCK_REALTIME, &hour_ago);
  hour_ago.tv_sec -= 3600;
  auto age = [&] {  // the directory last changed an hour ago, always the same moment
    struct timespec t[2] = {hour_ago, hour_ago};
    ASSERT_EQ(::utimensat(AT_FDCWD, "Design", t, 0), 0);
  };
  auto outside = [](const char* path) {  // a writer that is not the game's
    std::FILE* f = std::fopen(path, "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  };
  outside("Design/A.txt");
  age();
  EXPECT_EQ(plat::NativePath("design\\a.TXT"), "Design/A.txt");  // now kept
  outside("Design/B.txt");  // the directory's time moves
  EXPECT_EQ(plat::NativePath("DESIGN\\b.txt"), "Design/B.txt");
  age();
  EXPECT_EQ(plat::NativePath("design\\b.txt"), "Design/B.txt");
  ASSERT_EQ(std::rename("Design/B.txt", "Design/C.txt"), 0);
  age();  // a change the directory's time does not show
  EXPECT_EQ(plat::NativePath("design\\c.txt"), "Design/c.txt") << "the kept listing, until it is forgotten";
  plat::ForgetDirListings();
  EXPECT_EQ(plat::NativePath("design\\c.txt"), "Design/C.txt");
  age();
  std::FILE* f = plat::OpenFile("Design\\D.txt", "w");  // the game's own write
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  age();
  EXPECT_EQ(plat::NativePath("design\\d.TXT"), "Design/D.txt");
  // Just changed: not kept, so a file made in the same tick still shows.
  outside("Design/E.txt");
  EXPECT_EQ(plat::NativePath("design\\e.txt"), "Design/E.txt");
  outside("Design/F.txt");
  EXPECT_EQ(plat::NativePath("design\\f.txt"), "Design/F.txt");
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

TEST(PlatformFiles, SafeFileGathersWritesAndKeepsTheirOrderWithTheStream) {
  TempDir tmp;
  std::string target = tmp.File("big.txt");
  plat::SafeFile f;
  ASSERT_TRUE(f.Open(target));
  std::string expect;
  for (int i = 0; i < 30000; ++i) {
    const std::string line = "line " + std::to_string(i);
    ASSERT_TRUE(f.WriteLine(line));
    expect += line + "\n";
    if (i % 7000 == 0) {
      std::fputs("stream\n", f.Stream());
      expect += "stream\n";
    }
  }
  ASSERT_TRUE(f.Write("tail"));
  expect += "tail";
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(testsupport::ReadFile(target), expect);
}

TEST(PlatformFiles, SafeFileWritesPiecesOfEverySizeInOrder) {
  // Around the size gathered, far beyond it, and beyond the step at which
  // the disk writes are started; each piece by Write, a line after it,
  // and the stream after every odd one.
  const std::size_t sizes[] = {1, 65535, 65536, 65537, 3, 200000, (1u << 20) + 5, 0, 70000, 2};
  TempDir tmp;
  plat::SafeFile out;
  ASSERT_TRUE(out.Open(tmp.File("pieces.txt")));
  std::string want;
  for (std::size_t k = 0; k < std::size(sizes); ++k) {
    const std::string piece(sizes[k], static_cast<char>('a' + k));
    EXPECT_TRUE(out.Write(piece) && out.WriteLine("|"));
    want += piece + "|\n";
    if (sizes[k] % 2 == 0) continue;
    std::fputs("stream\n", out.Stream());
    want += "stream\n";
  }
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(testsupport::ReadFile(tmp.File("pieces.txt")), want);
}

// A large file is written beside the making of its text; a write that
// fails there (here: past the file size a process may write) still fails
// the file, and the old one stays.
TEST(PlatformFiles, ALargeFileThatCannotBeWrittenToItsEndLeavesTheOldOne) {
  TempDir tmp;
  const std::string target = tmp.File("big.txt");
  testsupport::WriteFile(target, "old\n");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit cap = {3u << 20, 3u << 20};
    if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(2);
    plat::SafeFile f;
    if (!f.Open(target)) ::_exit(3);
    const std::string piece(60000, 'x');
    bool wrote = true;
    for (int i = 0; i < 200 && wrote; ++i) wrote = f.Write(piece);
    ::_exit(f.Commit() ? 4 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the commit of a file cut short failed";
  EXPECT_EQ(testsupport::ReadFile(target), "old\n");
  EXPECT_EQ(plat::ListFiles(tmp.File("*")), (std::vector<std::string>{"big.txt"}));
}

TEST(PlatformFiles, TwoSafeFilesTakeTheirPlacesTogether) {
  TempDir tmp;
  const std::string a = tmp.File("a.txt"), b = tmp.File("b.txt");
  testsupport::WriteFile(a, "old a");
  testsupport::WriteFile(b, "old b");
  {
    plat::SafeFile fa, fb;
    ASSERT_TRUE(fa.Open(a));
    ASSERT_TRUE(fb.Open(b));
    fa.Write("new a");
    fb.Write("new b");
    ASSERT_TRUE(plat::CommitTogether(fa, fb));
  }
  EXPECT_EQ(testsupport::ReadFile(a), "new a");
  EXPECT_EQ(testsupport::ReadFile(b), "new b");
  // The second cannot take its place (a directory stands there now): the
  // first goes back to what it was.
  std::remove(b.c_str());
  ASSERT_EQ(::mkdir(b.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((b + "/x").c_str(), 0755), 0);
  {
    plat::SafeFile fa, fb;
    ASSERT_TRUE(fa.Open(a));
    ASSERT_TRUE(fb.Open(b));
    fa.Write("newer a");
    fb.Write("newer b");
    EXPECT_FALSE(plat::CommitTogether(fa, fb));
  }
  EXPECT_EQ(testsupport::ReadFile(a), "new a");
  std::vector<std::string> left;
  for (const std::string& n : plat::ListFiles(tmp.File("*"))) left.push_back(n);
  EXPECT_EQ(left, (std::vector<std::string>{"a.txt"})) << "no temporary or backup file stays";
}

TEST(PlatformFiles, APairWithoutOldFilesLeavesNeitherWhenOneCannotBePlaced) {
  TempDir tmp;
  // A directory that is not empty stands where the second file would go.
  ASSERT_EQ(::mkdir(tmp.File("b.txt").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(tmp.File("b.txt/x").c_str(), 0755), 0);
  plat::SafeFile pair[2];
  const char* names[] = {"a.txt", "b.txt"};
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(pair[i].Open(tmp.File(names[i])) && pair[i].Write("new"));
  EXPECT_FALSE(plat::CommitTogether(pair[0], pair[1]));
  EXPECT_TRUE(plat::ListFiles(tmp.File("*")).empty()) << "neither the first file nor a temporary stays";
}

// ---------------------------------------------------------------------------
// Hostile and broken files.

namespace {
// The matching rules tried the slow way: every split of every star. Small
// cases only; it is the yardstick for the fast matcher.
bool SlowMatch(const std::string& pat, size_t pi, const std::string& name, size_t ni) {
  if (pi == pat.size()) return ni == name.size();
  if (pat[pi] == '*') {
    for (size_t k = ni; k <= name.size(); ++k)
      if (SlowMatch(pat, pi + 1, name, k)) return true;
    return false;
  }
  if (ni == name.size()) return false;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  if (pat[pi] != '?' && up(pat[pi]) != up(name[ni])) return false;
  return SlowMatch(pat, pi + 1, name, ni + 1);
}

bool SlowWildcard(const std::string& pat, const std::string& name) {
  if (SlowMatch(pat, 0, name, 0)) return true;
  return pat.size() >= 2 && pat.compare(pat.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos &&
         SlowMatch(pat.substr(0, pat.size() - 2), 0, name, 0);
}

void AllStrings(const std::string& alphabet, size_t max_len, std::vector<std::string>& out) {
  out.push_back("");
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i].size() == max_len) continue;
    for (char c : alphabet) out.push_back(out[i] + c);
  }
}
}  // namespace

TEST(PlatformFiles, WildcardMatchingGivesTheResultsOfTryingEverySplit) {
  std::vector<std::string> patterns, names;
  AllStrings("a*?.B", 4, patterns);
  AllStrings("aAb.", 5, names);
  long checked = 0;
  for (const std::string& p : patterns)
    for (const std::string& n : names) {
      ASSERT_EQ(plat::WildcardMatch(p, n), SlowWildcard(p, n)) << "\"" << p << "\" / \"" << n << "\"";
      ++checked;
    }
  EXPECT_GT(checked, 500000);
}

TEST(PlatformFiles, PathologicalWildcardTakesFewSteps) {
  // Trying every split of these stars took over a minute on a 60-character
  // name; one-star backtracking needs at most (pattern x name) steps.
  const std::string pattern = "*a*a*a*a*a*a*a*a*b";
  const std::string name(60, 'a');
  unsigned long long steps = 0;
  EXPECT_FALSE(plat::WildcardMatchCounted(pattern, name, steps));
  EXPECT_LE(steps, (pattern.size() + 1) * (name.size() + 1));
  steps = 0;
  const std::string long_name(4000, 'a');
  EXPECT_TRUE(plat::WildcardMatchCounted("*a*a*a*a*a*a*a*a*", long_name, steps));
  EXPECT_LE(steps, 2 * (long_name.size() + 1));
}

TEST(PlatformFiles, ReadersOpenRegularFilesOnly) {
  TempDir tmp;
  tmp.ChangeInto();
  testsupport::WriteFile("plain.txt", "x\n");
  ASSERT_EQ(::mkfifo("fifo.txt", 0666), 0);
  ASSERT_EQ(::symlink("/dev/zero", "zero.txt"), 0);
  ASSERT_EQ(::mkdir("dir.txt", 0777), 0);
  ASSERT_EQ(::symlink("loop.txt", "loop.txt"), 0);
  struct Case { const char* name; plat::OpenError why; };
  const Case cases[] = {
      {"PLAIN.TXT", plat::OpenError::None},          {"missing.txt", plat::OpenError::Missing},
      {"nodir\\x.txt", plat::OpenError::Missing},    {"fifo.txt", plat::OpenError::NotRegular},
      {"zero.txt", plat::OpenError::NotRegular},     {"dir.txt", plat::OpenError::NotRegular},
      {"loop.txt", plat::OpenError::Unreadable},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"r", "rb"}) {
      plat::OpenError why = plat::OpenError::Unreadable;
      std::FILE* f = plat::OpenFile(c.name, mode, &why);  // a FIFO would block here
      EXPECT_EQ(why, c.why) << c.name << " " << mode;
      EXPECT_EQ(f != nullptr, c.why == plat::OpenError::None) << c.name;
      if (f) {
        EXPECT_EQ(std::fgetc(f), 'x');
        std::fclose(f);
      }
    }
  }
  EXPECT_EQ(plat::DescribeOpenError(plat::OpenError::NotRegular), "is not a regular file");
}

TEST(PlatformFiles, ConfinedPaths) {
  struct Case { const char* name; bool ok; };
  const Case cases[] = {
      {"list.txt", true},           {"SaveGame\\PHONE.txt", true}, {"Series/MAP_a.txt", true},
      {"", false},                  {"/etc/passwd", false},        {"\\abs.txt", false},
      {"SaveGame\\..\\..\\x", false}, {"..", false},               {"a\\\\b", false},
      {"SaveGame\\a\x1b.txt", false}, {"SaveGame\\<x>", false},    {"C:\\x.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::IsConfinedPath(c.name), c.ok) << c.name;
}

TEST(PlatformFiles, SafeFileCannotBeRedirectedByAPlantedLink) {
  TempDir tmp;
  tmp.ChangeInto();
  testsupport::WriteFile("victim.txt", "precious\n");
  testsupport::WriteFile("save.txt", "old\n");
  // The names a temporary file had before, and what a guess would plant.
  const std::string pid = std::to_string(static_cast<long>(::getpid()));
  for (const std::string& n : {"save.txt.tmp" + pid, "save.txt.tmp-" + pid + "-0", "save.txt.tmp-" + pid})
    ASSERT_EQ(::symlink("victim.txt", n.c_str()), 0);

  plat::SafeFile a, b;
  ASSERT_TRUE(a.Open("save.txt"));
  ASSERT_TRUE(b.Open("save.txt"));
  EXPECT_NE(a.TempPath(), b.TempPath()) << "each temporary file has a name of its own";
  struct stat st;
  ASSERT_EQ(::lstat(a.TempPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  b.Abort();
  a.WriteLine("new");
  ASSERT_TRUE(a.Commit());
  EXPECT_TRUE(a.DirectorySynced());
  EXPECT_EQ(testsupport::ReadFile("save.txt"), "new\n");
  EXPECT_EQ(testsupport::ReadFile("victim.txt"), "precious\n");
}

TEST(PlatformFiles, SafeFileKeepsTheModeOfTheFileItReplaces) {
  TempDir tmp;
  tmp.ChangeInto();
  testsupport::WriteFile("save.txt", "old\n");
  ASSERT_EQ(::chmod("save.txt", 0640), 0);
  plat::SafeFile f;
  ASSERT_TRUE(f.Open("save.txt"));
  f.WriteLine("new");
  ASSERT_TRUE(f.Commit());
  struct stat st;
  ASSERT_EQ(::stat("save.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(PlatformFiles, StaleTemporariesOfTheTargetGoOnTheNextSave) {
  TempDir tmp;
  tmp.ChangeInto();
  // A process that has ended: its temporary files can only be leftovers.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(static_cast<long>(child));
  const std::string alive = std::to_string(static_cast<long>(::getppid()));
  const std::vector<std::string> stale = {"save.txt.tmp-" + dead + "-1f3a", "save.txt.tmp" + dead};
  const std::vector<std::string> kept = {"save.txt.tmp-" + alive + "-2b",  // still being written
                                         "other.txt.tmp-" + dead + "-1",  // another target's
                                         "save.txt.tmp-" + dead + "-notours", "save.txt"};
  for (const std::string& n : stale) testsupport::WriteFile(n, "half");
  for (const std::string& n : kept) testsupport::WriteFile(n, "x");
  plat::SafeFile f;
  ASSERT_TRUE(f.Open("save.txt"));
  f.WriteLine("new");
  ASSERT_TRUE(f.Commit());
  for (const std::string& n : stale) EXPECT_FALSE(plat::FileExists(n)) << n;
  for (const std::string& n : kept) EXPECT_TRUE(plat::FileExists(n)) << n;
}
