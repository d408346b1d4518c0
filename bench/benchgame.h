// The whole game started once for a benchmark, headless, in a scratch copy
// of data/ (start-up makes SaveGame, which the source tree must not get).
// Header only; a benchmark that includes it links zorva_game and
// zorva_frontend_text.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "core/model/vrenns.h"
#include "frontend/text/headless.h"
#include "frontend/text/screen.h"
#include "frontend/text/textenc.h"
#include "frontend/text/textprograms.h"
#include "game/coreunits.h"

namespace benchgame {

inline std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/..";
}

inline void Quiet(const std::string&) {}

inline crt::HeadlessPresenter g_screen;
inline std::string g_scratch;  // the scratch copy of data/, removed at exit

inline void InitScreen() {
  textenc::UseTerminalEncoding();
  crt::SetPresenter(&g_screen);
}
inline void DoneScreen() { crt::SetPresenter(nullptr); }
inline const UnitEntry kHeadless[] = {{"headless", InitScreen, DoneScreen}};

inline bool StartGame() {
  static int started = 0;
  if (started != 0) return started > 0;
  started = -1;
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "zorva-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return false;
  g_scratch = dir;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
  });
  fs::copy(SourceDir() + "/data", dir, fs::copy_options::recursive);
  if (::chdir(dir.c_str()) != 0) return false;
  SetLogLineProc(&Quiet);
  Program_Kind = ProgramKind::TextWindow;
  ResetUI4QMDefaults();
  for (std::span<const UnitEntry> units :
       {kCoreUnits, std::span<const UnitEntry>(kHeadless), kTextScreenUnits, kRulesUnits, kTextDisplayUnits})
    StartUnits(units.data(), units.size());
  Debug_MemoryLeak = false;  // the allocation trace is not what is measured
  started = 1;
  return true;
}

}  // namespace benchgame
