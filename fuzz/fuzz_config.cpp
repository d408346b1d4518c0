// links: zorva_base
// The configuration reader with arbitrary file contents: every line is
// either applied, ignored or reported, never a crash or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/ui4qm.h"

namespace {
char g_dir[] = "/tmp/zorva-fuzz-config-XXXXXX";
void Quiet(const std::string&) {}
void RemoveDir() {
  std::remove((std::string(g_dir) + "/zorva.cfg").c_str());
  ::rmdir(g_dir);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader looks for "zorva.cfg" in the working directory; corpus
  // paths given on the command line must therefore be absolute.
  if (!::mkdtemp(g_dir) || ::chdir(g_dir) != 0) std::abort();
  std::atexit(RemoveDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetLogLineProc(&Quiet);
  if (size > 0) {
    Build_Debug = data[0] & 1;
    Program_Kind = (data[0] & 2) ? ProgramKind::Graphical : ProgramKind::Console;
  }
  std::FILE* f = std::fopen("zorva.cfg", "wb");
  if (!f) return 0;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  ResetUI4QMDefaults();
  LoadConfig();
  return 0;
}
