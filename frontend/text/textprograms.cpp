/*
 * Runs the text screen on a real terminal and lists the units that start after it. InitConScreen
 * opens the terminal, diverts log lines into a bounded queue and hands crt a presenter;
 * DoneConScreen takes the presenter back, closes the terminal and only then prints the queue.
 */
#include "frontend/text/textprograms.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/iconv.h"
#include "core/base/startup.h"
#include "frontend/text/congfx.h"
#include "frontend/text/coninfo.h"
#include "frontend/text/conmap.h"
#include "frontend/text/conscreen.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"
#include "frontend/text/textenc.h"
#include "platform/terminal.h"

namespace {

std::unique_ptr<conscreen::TerminalPresenter> g_con;
bool g_utf8 = true;

// While the terminal shows the game, log lines wait here and are written
// once the terminal is given back.
std::deque<std::string> g_held_lines;
constexpr std::size_t kMaxHeldLines = 2000;

// At 2000 waiting lines the oldest is dropped, so the newest messages are the ones that survive a
// long game.
void HoldLogLine(const std::string& line) {
  if (g_held_lines.size() >= kMaxHeldLines) g_held_lines.pop_front();
  g_held_lines.push_back(line);
}

void ReleaseLogLines() {
  // Unhooked before the loop, or the replayed lines would be routed back into the queue being
  // walked.
  SetLogLineProc(nullptr);
  for (const std::string& l : g_held_lines) ErrorMessage_Fork(l);
  g_held_lines.clear();
}

}  // namespace

bool ScreenIsUtf8() { return g_utf8; }

void InitConScreen() {
  UnitStartLine("conscreen.pp");
  g_utf8 = TEnc == UTF8;
  textenc::UseTerminalEncoding();
  if (!plat::TerminalOpen()) {
    std::fputs("zorva-con needs a terminal: standard input and output must be one.\n", stderr);
    HaltProgram(2);
  }
  // Hooked only once the terminal is open, so the failure message above still reaches stderr
  // directly.
  SetLogLineProc(HoldLogLine);
  g_con = std::make_unique<conscreen::TerminalPresenter>(plat::TerminalIsUtf8(), g_utf8);
  int cols = 0, rows = 0;
  if (plat::TerminalSize(&cols, &rows)) g_con->SetTerminalSize(cols, rows);
  crt::SetPresenter(g_con.get());
}

void DoneConScreen() {
  UnitDoneLine("conscreen.pp");
  // crt has only a raw pointer, so it must let go before the presenter is destroyed.
  crt::SetPresenter(nullptr);
  g_con.reset();
  plat::TerminalClose();
  ReleaseLogLines();
}

namespace {
const UnitEntry kScreen[] = {
    // After the configuration (screen size, key map) and the choice of
    // encodings, which the screen reads when it opens.
    {"congfx", InitCongfx, DoneCongfx},
    {"conmenus", InitConmenus, DoneConmenus},
    {"context", InitContext, DoneContext},
    {"messages", RequireTextMessages, nullptr},
};
const UnitEntry kDisplay[] = {
    {"conmap", InitConmap, DoneConmap},
    {"coninfo", InitConinfo, DoneConinfo},
};
}  // namespace

const std::span<const UnitEntry> kTextScreenUnits{kScreen};
const std::span<const UnitEntry> kTextDisplayUnits{kDisplay};
