// links: zorva_model zorva_frontend_text
//
// Feeds arbitrary bytes to the save-text reader. Whatever it reads must be
// freed without leaks, and what it accepts must settle: once written and
// read again, writing and reading more leaves the text as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "core/model/vrennsave.h"
#include "core/model/vrenns.h"

namespace {

void Quiet(const std::string&) {}

// Reads text; on success writes the tree back into out and frees it.
bool Cycle(const std::string& text, std::string& out) {
  StringTextIn in(text);
  bool ok = false;
  VrennPtr v = ReadCVrenns(in, &ok);
  if (!ok) {
    if (v) std::abort();  // a failed read must give nil
    return false;
  }
  out.clear();
  StringTextOut o(out);
  if (!WriteCVrenns(o, v)) std::abort();
  DisposeVrenn(v);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    SetLogLineProc(&Quiet);
    Debug_MemoryLeak = false;
    return true;
  }();
  (void)init;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string w1, w2, w3, w4;
  if (!Cycle(text, w1)) return 0;
  // The first passes may still normalise (duplicate labels merged, long
  // lines cut, stray carriage returns dropped); after that it must be
  // stable, and what the writer wrote must always read back.
  if (!Cycle(w1, w2) || !Cycle(w2, w3) || !Cycle(w3, w4)) std::abort();
  if (w4 != w2) std::abort();
  if (NumLiveVrennAllocations() != 0) std::abort();
  return 0;
}
