// Readers and writers against hostile and broken files: special files in
// place of data files, endless lines, control bytes, floods of problems,
// names that try to leave their directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/textlines.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"
#include "core/base/vrenns_base.h"
#include "platform/files.h"
#include "tests/base/log_capture.h"
#include "tests/support/stateguard.h"
#include "tests/support/testsupport.h"

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// The build switches a test changes, put back at its end.
struct ConfigGuard {
  testsupport::SavedState<bool> debug{Build_Debug};
  testsupport::SavedState<ProgramKind> kind{Program_Kind};
};

// Needs no knowledge of what stands there: unlink takes files, pipes and links (the link itself,
// not its target), rmdir takes an empty directory. The call that does not fit fails, and its
// result is ignored, as it is for a missing name.
void Clear(const std::string& name) {
  ::unlink(name.c_str());
  ::rmdir(name.c_str());
}

// The kinds of non-file found in place of a data file.
enum class Special { Fifo, DevZero, Directory, LinkLoop };
const Special kSpecials[] = {Special::Fifo, Special::DevZero, Special::Directory, Special::LinkLoop};

// Clears the name first, because the loops make one kind after another under the same name and
// each of these calls fails on an existing one. A failed ASSERT here leaves just this helper; the
// calling test goes on.
void Make(Special s, const std::string& name) {
  Clear(name);
  switch (s) {
    // A plain open for reading would block here until some writer opens the pipe.
    case Special::Fifo: ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); break;
    // This one opens at once and gives zero bytes without end, so a reader waiting for a line end
    // or the end of the file would not return.
    case Special::DevZero: ASSERT_EQ(::symlink("/dev/zero", name.c_str()), 0); break;
    case Special::Directory: ASSERT_EQ(::mkdir(name.c_str(), 0777), 0); break;
    // The link names itself, so following it fails with an error.
    case Special::LinkLoop: ASSERT_EQ(::symlink(name.c_str(), name.c_str()), 0); break;
  }
}

// The middle part of the expected log line. The link loop has its own wording because it can not
// be followed to anything whose type could be tested.
const char* What(Special s) {
  switch (s) {
    case Special::Fifo: return "is not a regular file";
    case Special::DevZero: return "is not a regular file";
    case Special::Directory: return "is not a regular file";
    case Special::LinkLoop: return "can not be read";
  }
  return "";
}

}  // namespace

TEST(HostileFiles, LogLinesShowControlBytesEscaped) {
  EXPECT_EQ(EscapeLogText("a\x1b]2;PWNED\x07z"), "a\\x1B]2;PWNED\\x07z");
  // The length 8 covers the escape byte through \x7f; the zero byte is appended separately. Each
  // control byte becomes \x and two upper-case hex digits, so a tab (9) gives \x09.
  EXPECT_EQ(EscapeLogText(std::string("\x1b[2J\t\r\n\x7f", 8) + std::string(1, '\0')),
            "\\x1B[2J\\x09\\x0D\\x0A\\x7F\\x00");
  // Multibyte text and the game's backslashed names pass unchanged.
  EXPECT_EQ(EscapeLogText("GameData\\messages.txt \xE3\x81\x82 \xC3\xA9"),
            "GameData\\messages.txt \xE3\x81\x82 \xC3\xA9");

  LogCapture log;
  // Both logging routines are tried, since each must escape the text before it reaches the line
  // procedure.
  ErrorMessage_Fork("Unknown option : \x1b]2;PWNED\x07");
  ErrorMessage("ERROR: \x1b[2J");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "Unknown option : \\x1B]2;PWNED\\x07");
  EXPECT_EQ(log.lines()[1], "ERROR: \\x1B[2J");
}

TEST(HostileFiles, DebugLogAndStandardStreamsGetEscapedLines) {
  ConfigGuard guard;
  TempDir tmp;
  tmp.ChangeInto();
  Build_Debug = true;
  Program_Kind = ProgramKind::Console;
  InitErrmsg();
  ErrorMessage_Fork("ERROR: \x1b[2Jwiped");
  DoneErrmsg();
  EXPECT_EQ(ReadFile("debug.log"),
            "DEBUG: errmsg.pp\nERROR: \\x1B[2Jwiped\nDEBUG: errmsg.pp(finalization)\n");

  // With the debug switch off the lines go to the standard streams instead, and the escaping must
  // hold there as well.
  Build_Debug = false;
  testing::internal::CaptureStdout();
  ErrorMessage_Fork("x\x1b]0;t\x07");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "x\\x1B]0;t\\x07\n");
  Program_Kind = ProgramKind::Graphical;
  testing::internal::CaptureStderr();
  ErrorMessage("y\x1b[2J");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "y\\x1B[2J\n");
}

TEST(HostileFiles, ProblemsOfOneFileAreCappedWithOneCountLine) {
  LogCapture log;
  {
    FileProblemCap cap("broken.txt");
    for (int i = 0; i < 1000; ++i) FileProblemMessage("broken.txt", "ERROR: problem " + std::to_string(i));
    // Another file's problems are not counted against this one.
    FileProblemMessage("other.txt", "ERROR: elsewhere");
    {
      // A cap may be nested in another. Its three lines stay below the limit, so it adds no count
      // line, and they do not change the outer cap's numbers.
      FileProblemCap inner("inner.txt");
      for (int i = 0; i < 3; ++i) FileProblemMessage("inner.txt", "ERROR: inner");
    }
    EXPECT_EQ(cap.Reported(), FILE_PROBLEM_LIMIT);
    EXPECT_EQ(cap.Skipped(), 1000 - FILE_PROBLEM_LIMIT);
  }
  const std::vector<std::string>& lines = log.lines();
  // The limit's worth of lines from broken.txt, one from other.txt, three from inner.txt and the
  // count line, which comes last because it is written when the outer cap ends.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(FILE_PROBLEM_LIMIT) + 1 + 3 + 1);
  EXPECT_EQ(lines.front(), "ERROR: problem 0");
  EXPECT_EQ(lines[FILE_PROBLEM_LIMIT - 1], "ERROR: problem " + std::to_string(FILE_PROBLEM_LIMIT - 1));
  EXPECT_EQ(lines.back(), "NOTICE: broken.txt: " + std::to_string(1000 - FILE_PROBLEM_LIMIT) +
                              " more problems skipped.");
  // Without a cap every line is logged.
  log.clear();
  for (int i = 0; i < 40; ++i) FileProblemMessage("broken.txt", "x");
  EXPECT_EQ(log.lines().size(), 40u);
}

TEST(HostileFiles, LinesAreReadInBoundedPieces) {
  TempDir tmp;
  tmp.ChangeInto();
  // An overlong line is cut to TEXT_LINE_LIMIT and its rest is dropped: the 2 * TEXT_LINE_LIMIT +
  // 17 bytes left over must not turn up as further lines.
  const std::string huge(3 * TEXT_LINE_LIMIT + 17, 'q');
  WriteFile("long.txt", "short\n" + huge + "\nafter\n" + huge);
  std::FILE* f = plat::OpenFile("long.txt", "rb");
  ASSERT_NE(f, nullptr);
  FileTextIn in(f);
  std::string line;
  std::vector<std::size_t> sizes;
  while (in.ReadLine(line)) sizes.push_back(line.size());
  std::fclose(f);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{5, TEXT_LINE_LIMIT, 5, TEXT_LINE_LIMIT}));
  // Four lines of the file, not pieces: the cut lines count once each, and the last counts
  // although no line end follows it.
  EXPECT_EQ(in.LineNumber(), 4);

  // The reader keeps a view of its text, so the text must outlive it.
  const std::string text = "short\n" + huge + "\nafter";
  StringTextIn s(text);
  sizes.clear();
  while (s.ReadLine(line)) sizes.push_back(line.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{5, TEXT_LINE_LIMIT, 5}));
}

TEST(HostileFiles, SpecialFilesInPlaceOfStringListsAndTheStamp) {
  TempDir tmp;
  tmp.ChangeInto();
  for (Special s : kSpecials) {
    Make(s, "list.txt");
    // Constructed anew in each turn, which empties the shared line store, so the comparison below
    // sees the lines of this kind alone.
    LogCapture log;
    EXPECT_EQ(LoadStringList("list.txt"), nullptr);  // neither blocks nor reads for ever
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{std::string("ERROR: LoadStringList(): \"list.txt\" ") + What(s) + "."});
    Make(s, "txt_stamp.txt");
    Load_Version();
    EXPECT_EQ(Version_Txt, "");
  }
  // The capture of the loop is gone by now. Two must not overlap, because they share one line
  // store and the end of either removes the line procedure.
  LogCapture log;
  EXPECT_EQ(LoadStringList("missing.txt"), nullptr);
  EXPECT_TRUE(log.lines().empty()) << "a missing list is the callers' business";
}

TEST(HostileFiles, ConfigThatIsNoFileGivesOneLineAndTheDefaults) {
  ConfigGuard guard;
  TempDir tmp;
  tmp.ChangeInto();
  for (Special s : kSpecials) {
    // Puts the settings back before each load, so that no turn starts from what an earlier one
    // left.
    ResetUI4QMDefaults();
    Make(s, "zorva.cfg");
    LogCapture log;
    LoadConfig();
    // Messages() leaves out the debug trace, so the exact comparison holds with the debug
    // configuration on or off.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{std::string("WARNING: \"zorva.cfg\" ") + What(s) +
                                                        "; the default settings are used."});
  }
  Clear("zorva.cfg");
  ResetUI4QMDefaults();
}

TEST(HostileFiles, ConfigLinesAreLoggedEscapedAndCapped) {
  ConfigGuard guard;
  TempDir tmp;
  tmp.ChangeInto();
  // Two lines with control bytes and the 500 below make 502 unknown options; those beyond
  // FILE_PROBLEM_LIMIT appear just as a number in the last line.
  std::string cfg = "\x1b]2;PWNED\x07\n\x1b[2J\n";
  for (int i = 0; i < 500; ++i) cfg += "NOSUCHOPTION" + std::to_string(i) + "\n";
  WriteFile("zorva.cfg", cfg);
  ResetUI4QMDefaults();
  LogCapture log;
  LoadConfig();
  const std::vector<std::string> lines = log.Messages();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(FILE_PROBLEM_LIMIT) + 1);
  EXPECT_EQ(lines[0], "Unknown option : \\x1B]2;PWNED\\x07");
  EXPECT_EQ(lines[1], "Unknown option : \\x1B[2J");
  EXPECT_EQ(lines.back(),
            "NOTICE: zorva.cfg: " + std::to_string(502 - FILE_PROBLEM_LIMIT) + " more problems skipped.");
  // Looks through the unfiltered lines, trace included, for a raw escape byte.
  for (const std::string& l : log.lines()) EXPECT_EQ(l.find('\x1b'), std::string::npos) << l;
  ResetUI4QMDefaults();
}

TEST(HostileFiles, PlayerFileNamesStayInTheirDirectory) {
  // An empty want means that the name is refused. Otherwise directory and name are joined by one
  // backslash, whether or not the directory already ends in one.
  struct Case { const char* dir; const char* name; const char* want; };
  const Case cases[] = {
      {"SaveGame\\", "CHAHero.txt", "SaveGame\\CHAHero.txt"},
      {"SaveGame", "RPGx.txt", "SaveGame\\RPGx.txt"},
      {"Series\\", "MAP_a b.txt", "Series\\MAP_a b.txt"},
      {"SaveGame\\", "..\\..\\escaped.txt", ""},
      {"SaveGame\\", "../x", ""},
      {"SaveGame\\", "/etc/passwd", ""},
      {"SaveGame\\", "..", ""},
      {"SaveGame\\", "", ""},
      {"SaveGame\\", "a\x1b[2J", ""},
      {"SaveGame\\", "a<b>", ""},
      {"SaveGame\\", "C:x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerFileName(c.dir, c.name), c.want) << c.name;
}

TEST(HostileFiles, SaveStringListRefusesEscapingNamesAndLineBreaks) {
  TempDir tmp;
  tmp.ChangeInto();
  ASSERT_TRUE(plat::MakeDirectory("SaveGame"));
  SAttPtr list = nullptr;
  StoreSAtt(list, "one");
  {
    LogCapture log;
    // The backslash counts as a separator here. The third name would end in the temporary
    // directory itself, yet it is refused too, since it climbs out of SaveGame.
    for (const char* name : {"SaveGame\\..\\..\\escaped.txt", "/tmp/zorva-escaped.txt", "SaveGame\\..\\up.txt"}) {
      EXPECT_FALSE(SaveStringList(name, list)) << name;
    }
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0],
              "ERROR: SaveStringList(): the file name \"SaveGame\\..\\..\\escaped.txt\" is refused; nothing is written.");
  }
  EXPECT_FALSE(plat::FileExists("up.txt"));
  EXPECT_FALSE(plat::FileExists("/tmp/zorva-escaped.txt"));

  WriteFile("SaveGame/PHONE.txt", "header\nold\n");
  for (const char* entry : {"two\nlines", "carriage\rreturn", "trailing\r"}) {
    SAttPtr bad = nullptr;
    StoreSAtt(bad, "fine");
    // The bad entry comes second, after one that could be written. The old file survives only if
    // the entries are checked before the file is replaced; the message counts entries from 1.
    StoreSAtt(bad, entry);
    LogCapture log;
    EXPECT_FALSE(SaveStringList("SaveGame\\PHONE.txt", bad)) << entry;
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ERROR: SaveStringList(): entry 2 of \"SaveGame\\PHONE.txt\" "
                                                    "holds a line break; the old file is kept."});
    EXPECT_EQ(ReadFile("SaveGame/PHONE.txt"), "header\nold\n");
    DisposeSAtt(bad);
  }
  // The good list still replaces the old file, under a name that PlayerFileName has built.
  EXPECT_TRUE(SaveStringList(PlayerFileName(SAVE_GAME_DIRECTORY, "PHONE.txt"), list));
  DisposeSAtt(list);
}
