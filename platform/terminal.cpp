/*
 * Switches the controlling terminal between its normal state and a raw, full-screen one, and
 * carries keys and text while it is raw. TerminalOpen saves the settings in g_saved before it
 * changes anything and sets g_open; the normal close, the exit hook and the fatal-signal handler
 * then all lead to Restore, which puts them back once. The resize handler only raises a flag,
 * which cuts a waiting TerminalRead short and is taken down by TerminalResized.
 */
#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace plat {

namespace {

struct termios g_saved;
// Set only once the raw settings are in force. Restore clears it before doing its work, so a
// second way out finds nothing left to do. Signal handlers touch it, hence the type.
volatile sig_atomic_t g_open = 0;
volatile sig_atomic_t g_resized = 0;

void OnResize(int) { g_resized = 1; }
bool g_atexit = false;

// Leaves the alternate screen, resets colours and shows the cursor.
const char kRestore[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// The terminal may take fewer bytes than offered, so the rest is sent again. Errors other than an
// interruption end it silently, as Restore has nobody to report to.
void RawWrite(const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(STDOUT_FILENO, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void Restore() {
  if (!g_open) return;
  g_open = 0;
  RawWrite(kRestore, sizeof kRestore - 1);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

const int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE,
                             SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Only async-signal-safe calls: restore, then die of the same signal so the
// parent sees how the program ended.
void OnFatalSignal(int sig) {
  // The signal stays blocked while its own handler runs, so the raise below takes effect when this
  // function returns, by then with the default action.
  Restore();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void AtExit() { Restore(); }

}  // namespace

bool TerminalIsTty() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

bool TerminalOpen() {
  if (g_open) return true;
  if (!TerminalIsTty()) return false;
  if (::tcgetattr(STDIN_FILENO, &g_saved) != 0) return false;
  struct termios raw = g_saved;
  // No line editing, no echo, no signals from the keyboard, no flow
  // control, no carriage-return translation: every key reaches the game.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  // With output processing off, "\n" moves down without returning to the first column; text
  // written later has to send "\r" or place the cursor itself.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // With both at 0 a read returns at once with whatever is there; the waiting is left to poll in
  // TerminalRead.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return false;
  g_open = 1;
  // Opening again after a close must not register the exit hook twice.
  if (!g_atexit) {
    std::atexit(AtExit);
    g_atexit = true;
  }
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFatalSignals) ::sigaction(sig, &sa, nullptr);
  struct sigaction wa {};
  wa.sa_handler = OnResize;
  sigemptyset(&wa.sa_mask);
  ::sigaction(SIGWINCH, &wa, nullptr);
  // The user's locale tells the terminal's character set; the code points
  // are then measured with the C library's UTF-8 tables.
  TerminalIsUtf8();
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
  static const char kEnter[] = "\x1b[?1049h\x1b[0m\x1b[2J\x1b[H";
  RawWrite(kEnter, sizeof kEnter - 1);
  return true;
}

void TerminalClose() {
  Restore();
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFatalSignals) ::sigaction(sig, &sa, nullptr);
  ::sigaction(SIGWINCH, &sa, nullptr);
}

bool TerminalResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool TerminalIsOpen() { return g_open != 0; }

int TerminalRead(unsigned char* buf, int size, int timeout_ms) {
  struct pollfd p {};
  p.fd = STDIN_FILENO;
  p.events = POLLIN;
  for (;;) {
    int r = ::poll(&p, 1, timeout_ms < 0 ? -1 : timeout_ms);
    if (r < 0) {
      if (errno == EINTR) {
        // The flag stays set here, so the caller can still learn of the resize from
        // TerminalResized.
        if (g_resized) return 0;
        continue;
      }
      return -1;
    }
    if (r == 0) return 0;
    // Tested before the hang-up flags, so keys that arrived ahead of a hang-up are still
    // delivered.
    if (p.revents & POLLIN) {
      ssize_t n = ::read(STDIN_FILENO, buf, static_cast<std::size_t>(size));
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // Zero bytes after poll said readable: the end of the input.
      return n > 0 ? static_cast<int>(n) : -1;
    }
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return -1;
  }
}

bool TerminalWrite(const std::string& text) {
  const char* p = text.data();
  std::size_t n = text.size();
  while (n > 0) {
    ssize_t w = ::write(STDOUT_FILENO, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool TerminalSize(int* cols, int* rows) {
  struct winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  *cols = ws.ws_col;
  *rows = ws.ws_row;
  return true;
}

int TerminalCharWidth(unsigned int code_point) {
  int w = ::wcwidth(static_cast<wchar_t>(code_point));
  return w > 2 ? 2 : w;
}

bool TerminalIsUtf8() {
  static int known = -1;
  if (known < 0) {
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    // Copied because the next setlocale call may overwrite the string it returned.
    std::string saved = old ? old : "C";
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    known = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0) ? 1 : 0;
    std::setlocale(LC_CTYPE, saved.c_str());
  }
  return known == 1;
}

void SleepMs(int ms) {
  if (ms <= 0) return;
  struct timespec ts {};
  ts.tv_sec = ms / 1000;
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  // nanosleep stores the time left back into ts, so an interrupted sleep goes on instead of
  // starting over.
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace plat
