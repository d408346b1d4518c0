// links: zorva_rules zorva_frontend_text
//
// Feeds arbitrary bytes to the map-record reader. It must end, never write
// outside the map, leave only legal terrain, and whatever it accepts must
// come back the same after writing and reading it again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "rules/locale.h"

namespace {

void Quiet(const std::string&) {}

bool ReadFrom(const void* data, size_t size, Location& map) {
  if (size == 0) {
    std::FILE* f = std::tmpfile();
    if (!f) std::abort();
    bool ok = ReadMap(f, map);
    std::fclose(f);
    return ok;
  }
  std::FILE* f = ::fmemopen(const_cast<void*>(data), size, "rb");
  if (!f) std::abort();
  bool ok = ReadMap(f, map);
  std::fclose(f);
  return ok;
}

void CheckLegal(const Location& map) {
  for (int x = 0; x < XMAX; ++x)
    for (int y = 0; y < YMAX; ++y)
      if (map.Cells[x][y].Terr < 1 || map.Cells[x][y].Terr > NUMTERR) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    SetLogLineProc(&Quiet);
    return true;
  }();
  (void)init;

  static Location map;
  map = Location();
  bool ok = ReadFrom(data, size, map);
  CheckLegal(map);
  if (!ok) return 0;

  char* buf = nullptr;
  size_t len = 0;
  std::FILE* out = ::open_memstream(&buf, &len);
  if (!out || !WriteMap(map, out)) std::abort();
  std::fclose(out);

  static Location again;
  again = Location();
  if (!ReadFrom(buf, len, again)) std::abort();
  for (int x = 0; x < XMAX; ++x)
    for (int y = 0; y < YMAX; ++y)
      if (map.Cells[x][y].Terr != again.Cells[x][y].Terr ||
          map.Cells[x][y].Visible != again.Cells[x][y].Visible)
        std::abort();
  std::free(buf);
  return 0;
}
