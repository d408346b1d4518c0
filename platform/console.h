// Operating-system services around the error output: the debugger channel,
// the error console of the windowed programs and the error message box.
#pragma once

#include <string>

namespace plat {

// Text for an attached debugger. Linux has no such channel; nothing happens.
void DebuggerOutput(const std::string& text);

// Makes sure the windowed programs have somewhere to write error lines. On
// Linux their standard error serves, so there is nothing to open or wait
// for; always true.
bool InitializeConsole();

// The modal error box. A front-end that can draw one installs its own
// routine; until then (and after it closes) the text goes to standard error.
using ErrorBoxProc = void (*)(const std::string& title, const std::string& text);
void SetErrorBoxProc(ErrorBoxProc proc);
ErrorBoxProc GetErrorBoxProc();
void ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace plat
