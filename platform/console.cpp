/*
 * Passes error text to the installed box routine if there is one, and otherwise writes it to
 * standard error with a newline and flushes it at once.
 */
#include "platform/console.h"

#include <cstdio>

namespace plat {

namespace {
ErrorBoxProc g_box_proc = nullptr;
}

void DebuggerOutput(const std::string&) {}

bool InitializeConsole() { return true; }

void SetErrorBoxProc(ErrorBoxProc proc) { g_box_proc = proc; }
ErrorBoxProc GetErrorBoxProc() { return g_box_proc; }

void ShowErrorBox(const std::string& title, const std::string& text) {
  if (g_box_proc) {
    g_box_proc(title, text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace plat
