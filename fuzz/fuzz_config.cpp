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
#include "fuzz/fuzzsupport.h"

namespace {
void Quiet(const std::string&) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::EnterScratchDir("config");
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
