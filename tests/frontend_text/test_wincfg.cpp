/*
 * Checks how the window settings are built up from their defaults, one line at a time through
 * ApplyWinCfgLine and as a whole through LoadWinCfg. LoadWinCfg is given no path and finds win.cfg
 * in the current directory, so the tests that call it first move into a temporary one. A refused
 * line or an unusable file must leave the earlier value or the defaults standing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/ui4qm.h"
#include "frontend/text/wincfg.h"
#include "tests/support/testsupport.h"

namespace {

TEST(WinCfg, Lines) {
  ResetUI4QMDefaults();
  WinConfig c = DefaultWinConfig();
  EXPECT_EQ(c.FontH, 15);
  EXPECT_EQ(c.FontW, 7);
  EXPECT_EQ(c.FontName, "Terminal");
  EXPECT_EQ(c.Win_X, -1);
  int r, g, b;
  ApplyWinCfgLine(c, "COLOR 4 0 0 255");  // blue, green, red: pure red
  PaletteRGB(c, 4, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  // Index 16 is one past the 16 colours, so the line must be dropped whole; entry 15, the last, is
  // compared to show that the index was not held to the range.
  std::uint32_t before = c.ColorTable[15];
  ApplyWinCfgLine(c, "COLOR 16 1 2 3");
  EXPECT_EQ(c.ColorTable[15], before);
  ApplyWinCfgLine(c, "color 1 300 -5 7\r");  // components held to 0..255
  PaletteRGB(c, 1, &r, &g, &b);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(r, 7);
  // Out of range the weight is refused, not held to a limit as colour components are, so it stays
  // 0.
  ApplyWinCfgLine(c, "FONTWEIGHT 901");
  EXPECT_EQ(c.FontWeight, 0);
  ApplyWinCfgLine(c, "FONTWEIGHT 700");
  EXPECT_EQ(c.FontWeight, 700);
  // The width follows the height at half, rounded down: 20 gives 10, as the default 15 goes with
  // 7.
  ApplyWinCfgLine(c, "FONTHEIGHT 20");
  EXPECT_EQ(c.FontH, 20);
  EXPECT_EQ(c.FontW, 10);
  ApplyWinCfgLine(c, "FONTHEIGHT many");  // not a number: 0, unchanged
  EXPECT_EQ(c.FontH, 20);
  ApplyWinCfgLine(c, "FONTHEIGHT 70000");
  EXPECT_EQ(c.FontH, 20);
  ApplyWinCfgLine(c, "FONTNAME DejaVu   Sans Mono");
  EXPECT_EQ(c.FontName, "DejaVu Sans Mono");
  ApplyWinCfgLine(c, "% FONTNAME Comment");
  EXPECT_EQ(c.FontName, "DejaVu Sans Mono");
  ApplyWinCfgLine(c, "FONTNAME");
  EXPECT_EQ(c.FontName, "");
  ApplyWinCfgLine(c, "WINPOS_X 0");
  EXPECT_EQ(c.Win_X, -1);
  ApplyWinCfgLine(c, "WINPOS_X 40");
  ApplyWinCfgLine(c, "WINPOS_Y 30");
  EXPECT_EQ(c.Win_X, 40);
  EXPECT_EQ(c.Win_Y, 30);
  ApplyWinCfgLine(c, "NOSUCHKEY 1 2 3");
  ApplyWinCfgLine(c, "");
}

TEST(WinCfg, FileLaterLinesWin) {
  testsupport::TempDir dir;
  dir.ChangeInto();
  testsupport::WriteFile(dir.File("win.cfg"), "% settings\nFONTHEIGHT 18\nFONTHEIGHT 22\r\n");
  WinConfig c = LoadWinCfg();
  EXPECT_EQ(c.FontH, 22);
  testsupport::TempDir empty;
  empty.ChangeInto();
  EXPECT_EQ(LoadWinCfg().FontH, 15);  // no file: defaults
}

}  // namespace

namespace {

// The shipped file names every keyword and repeats the default palette.
TEST(WinCfg, ShippedFileKeepsTheDefaultPalette) {
  ResetUI4QMDefaults();
  WinConfig defaults = DefaultWinConfig();
  testsupport::TempDir dir;
  // The shipped file is read before the change of directory, so even a relative data path would
  // resolve.
  testsupport::WriteFile(dir.File("win.cfg"), testsupport::ReadFile(testsupport::DataPath("win.cfg")));
  dir.ChangeInto();
  WinConfig c = LoadWinCfg();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.ColorTable[i], defaults.ColorTable[i]) << i;
  EXPECT_EQ(c.FontName, "DejaVu Sans Mono");
  EXPECT_EQ(c.FontH, 16);
  EXPECT_EQ(c.FontW, 8);
  EXPECT_EQ(c.Win_X, -1);
}

}  // namespace

namespace {

std::vector<std::string> g_log;
void KeepLine(const std::string& line) { g_log.push_back(line); }

// A directory, FIFO or device as win.cfg: the defaults, without blocking or
// reading for ever, and one line that says why.
TEST(WinCfg, NoFileInItsPlaceGivesOneLineAndTheDefaults) {
  ResetUI4QMDefaults();
  testsupport::TempDir dir;
  dir.ChangeInto();
  struct Case {
    const char* what;
    int (*make)();
    const char* line;
  } cases[] = {
      {"directory", [] { return ::mkdir("win.cfg", 0777); },
       "WARNING: \"win.cfg\" is not a regular file; the default window settings are used."},
      {"FIFO", [] { return ::mkfifo("win.cfg", 0666); },
       "WARNING: \"win.cfg\" is not a regular file; the default window settings are used."},
      {"/dev/zero", [] { return ::symlink("/dev/zero", "win.cfg"); },
       "WARNING: \"win.cfg\" is not a regular file; the default window settings are used."},
      {"link loop", [] { return ::symlink("win.cfg", "win.cfg"); },
       "WARNING: \"win.cfg\" can not be read; the default window settings are used."},
  };
  // The entry of the previous round has to go first: unlink takes a FIFO or a link (not its
  // target), rmdir a directory. The call that does not fit fails, so neither result is checked.
  for (const Case& c : cases) {
    ::unlink("win.cfg");
    ::rmdir("win.cfg");
    ASSERT_EQ(c.make(), 0) << c.what;
    g_log.clear();
    SetLogLineProc(&KeepLine);
    WinConfig cfg = LoadWinCfg();
    SetLogLineProc(nullptr);
    EXPECT_EQ(cfg.FontH, 15) << c.what;
    std::vector<std::string> lines;
    // Debug lines are left out; comparing the whole list then fails on a missing warning as well
    // as on a second one.
    for (const std::string& l : g_log)
      if (l.rfind("DEBUG: ", 0) != 0) lines.push_back(l);
    EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.what;
  }
}

}  // namespace
