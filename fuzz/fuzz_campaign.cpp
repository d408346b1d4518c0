// links: zorva_game zorva_frontend_text
//
// Feeds arbitrary bytes to the campaign reader, plain and through zlib. A
// read either gives a whole campaign (a board on a scene of the adventure)
// or nil; whatever it gives is freed without leaks, and what it accepts,
// once written and read again, is written the same way for ever after.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/textlines.h"
#include "fuzz/fuzzsupport.h"
#include "game/campaign/campaignfile.h"
#include "game/campaign/gzlines.h"
#include "rules/locale.h"

namespace {

void Quiet(const std::string&) {}

// Reads text; on success writes the campaign into out and frees it.
bool Cycle(const std::string& text, std::string& out) {
  StringTextIn in(text);
  std::string why;
  CampaignPtr c = ReadCampaign(in, &why);
  if (c == nullptr) {
    if (why.empty()) std::abort();  // a refusal always says why
    return false;
  }
  if (c->GB == nullptr || c->GB->Scene == nullptr || c->GB->Scene->G != VG_SCENE) std::abort();
  out.clear();
  StringTextOut o(out);
  if (!WriteCampaign(c, o)) std::abort();
  DisposeCampaign(c);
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
  const fuzzsupport::LiveCounts start;
  std::string text(reinterpret_cast<const char*>(data), size);
  // Input that looks compressed goes through zlib as a compressed save does.
  if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
    std::FILE* f = ::fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (f == nullptr) return 0;
    GzTextIn in(f);
    std::string why;
    CampaignPtr c = ReadCampaign(in, &why);
    std::fclose(f);
    if (c == nullptr && why.empty()) std::abort();
    DisposeCampaign(c);
    fuzzsupport::AbortOnLeak(start);
    return 0;
  }
  std::string w1, w2, w3;
  if (Cycle(text, w1)) {
    // The first pass may still normalise the save text of the vrenns;
    // after that the bytes must stay as they are.
    if (!Cycle(w1, w2) || !Cycle(w2, w3) || w3 != w2) std::abort();
  }
  fuzzsupport::AbortOnLeak(start);
  return 0;
}
