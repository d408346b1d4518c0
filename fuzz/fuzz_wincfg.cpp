// links: zorva_frontend_text
// The text window's settings file with arbitrary contents: every line is
// applied or ignored, and whatever it says, the settings stay in range.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/ui4qm.h"
#include "frontend/text/wincfg.h"
#include "fuzz/fuzzsupport.h"

namespace {
void Quiet(const std::string&) {}
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::EnterScratchDir("wincfg");
  ResetUI4QMDefaults();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetLogLineProc(&Quiet);
  std::FILE* f = std::fopen("win.cfg", "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  const WinConfig c = LoadWinCfg();
  Check(c.FontH > 0 && c.FontW >= 0 && c.FontH <= 32767);
  Check(c.FontWeight >= 0 && c.FontWeight <= 900);
  Check(c.FontName.size() <= 255);
  for (int i = 0; i < 16; ++i) Check(c.ColorTable[i] <= 0xFFFFFFu);
  int r = 0, g = 0, b = 0;
  PaletteRGB(c, size > 0 ? data[0] : 0, &r, &g, &b);
  Check(r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255);
  return 0;
}
