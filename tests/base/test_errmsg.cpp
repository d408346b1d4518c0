/*
 * Checks where log lines go and how the version label is built. The log tests set the global build
 * switch and program kind, then write lines either between InitErrmsg and DoneErrmsg or without
 * them, and compare debug.log or a captured stream. Tests that touch files first change into a
 * temporary directory, because debug.log and txt_stamp.txt are opened by relative name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/version.h"
#include "tests/support/testsupport.h"

using testsupport::ReadFile;
using testsupport::TempDir;

namespace {
// Copies both globals when constructed and writes them back in the destructor, so they are
// restored even when a failed ASSERT leaves the test early.
struct ConfigGuard {
  bool debug = Build_Debug;
  ProgramKind kind = Program_Kind;
  ~ConfigGuard() {
    Build_Debug = debug;
    Program_Kind = kind;
  }
};
}  // namespace

TEST(Errmsg, DebugLogIsAppendedAcrossRuns) {
  ConfigGuard guard;
  TempDir tmp;
  tmp.ChangeInto();
  Build_Debug = true;
  for (int run = 0; run < 2; ++run) {
    InitErrmsg();
    ErrorMessage_Fork("ERROR: line " + std::to_string(run));
    DoneErrmsg();
  }
  EXPECT_EQ(ReadFile("debug.log"),
            "DEBUG: errmsg.pp\nERROR: line 0\nDEBUG: errmsg.pp(finalization)\n"
            "DEBUG: errmsg.pp\nERROR: line 1\nDEBUG: errmsg.pp(finalization)\n");
}

TEST(Errmsg, StandardConfigurationWritesNoLog) {
  ConfigGuard guard;
  TempDir tmp;
  tmp.ChangeInto();
  Build_Debug = false;
  Program_Kind = ProgramKind::Console;
  testing::internal::CaptureStdout();
  InitErrmsg();
  ErrorMessage_Fork("NOTICE: hello");
  DoneErrmsg();
  // The exact match also shows that the unit's start and end lines are not printed in this
  // configuration.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "NOTICE: hello\n");
  EXPECT_FALSE(std::ifstream("debug.log").good());
}

TEST(Errmsg, WindowedStandardBuildsWriteToStandardErrorOnce) {
  ConfigGuard guard;
  Build_Debug = false;
  Program_Kind = ProgramKind::Graphical;
  testing::internal::CaptureStderr();
  ErrorMessage("ERROR: boom");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: boom\n");
}

// The debug switch is on, but InitErrmsg has not run, so there is no open log to take the line.
TEST(Errmsg, LinesBeforeTheLogOpensGoToStandardOutput) {
  ConfigGuard guard;
  Build_Debug = true;
  Program_Kind = ProgramKind::Console;
  testing::internal::CaptureStdout();
  ErrorMessage_Fork("early");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "early\n");
}

TEST(Errmsg, UnwritableLogDoesNotStopTheProgram) {
  ConfigGuard guard;
  TempDir tmp;
  tmp.ChangeInto();
  Build_Debug = true;
  Program_Kind = ProgramKind::Console;
  ASSERT_EQ(::mkdir("debug.log", 0777), 0);  // a directory cannot be opened for append
  testing::internal::CaptureStdout();
  InitErrmsg();
  EXPECT_FALSE(FP_Ready);
  ErrorMessage_Fork("still here");
  DoneErrmsg();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("still here"), std::string::npos);
}

TEST(Version, LabelFromStampFile) {
  TempDir tmp;
  tmp.ChangeInto();
  Load_Version();
  EXPECT_EQ(Version_All, "1.100 BIN: I18N 2016031801 MSG:");
  // The stamp is the first line without its carriage return; the second line must not reach the
  // label.
  testsupport::WriteFile("txt_stamp.txt", "2026-12-21\r\nsecond line\n");
  Load_Version();
  EXPECT_EQ(Version_Txt, "2026-12-21");
  EXPECT_EQ(Version_All, "1.100 BIN: I18N 2016031801 MSG:2026-12-21");
}
