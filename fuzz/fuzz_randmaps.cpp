// links: zorva_world
//
// Feeds the map generator a scene whose feature has stats, a command
// string and a selector made of arbitrary bytes: every run must end, write
// only legal terrain and free everything it made.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/base/rnd.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "fuzz/fuzzsupport.h"
#include "rules/locale.h"
#include "world/mapgen/randmaps.h"

namespace {

// Command words and numbers the bytes are spelled with, so that most
// inputs say something the generator understands.
const char* const kWords[] = {"FILL",  "WALL",       "OWALL",       "DWALL", "CARVE",  "SCATTER",
                              "ELLIPSE", "LATTICE",  "MITOSE",      "MONKEYMAZE",
                              "MONKEYHOUSE", "0",    "1",           "19",    "23",     "42",
                              "43",    "-1",         "99999",       "x"};

std::string Spell(const uint8_t* data, size_t size) { return fuzzsupport::SpellWords(kWords, data, size); }

int16_t Stat(const uint8_t* data, size_t size, size_t i) {
  if (i * 2 + 1 >= size) return 0;
  return static_cast<int16_t>(data[i * 2] | (data[i * 2 + 1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Debug_MemoryLeak = false;
  const fuzzsupport::LiveCounts live;
  SeedRandomGenerator(size > 0 ? data[0] : 0);

  VrennPtr scene = NewVrenn(nullptr);
  scene->G = VG_SCENE;
  scene->Stat[STAT_MAPGENERATOR] = static_cast<int16_t>(size > 1 ? data[1] % 4 : 0);
  VrennPtr f = NewVrenn(nullptr);
  f->G = VG_MAPFEATURE;
  for (int i = 1; i <= 8; ++i) {
    // Keep positions and sizes mostly near the board, sometimes anything.
    const int16_t v = Stat(data, size, static_cast<size_t>(i));
    f->Stat[i] = (i <= 4 && (v & 0x100) == 0) ? static_cast<int16_t>(v % 64) : v;
  }
  InsertSubCom(scene, f);
  VrennPtr sub = NewVrenn(nullptr);
  sub->G = VG_MAPFEATURE;
  sub->Stat[STAT_MFWIDTH] = Stat(data, size, 9);
  sub->Stat[STAT_MFHEIGHT] = Stat(data, size, 10);
  InsertSubCom(f, sub);

  const size_t head = size < 24 ? size : 24;
  const size_t rest = size - head;
  SetSAtt(f->SA, "PARAM <" + Spell(data + head, rest / 2) + ">");
  SetSAtt(f->SA, "SELECTOR <" + Spell(data + head + rest / 2, rest - rest / 2 < 3 ? rest - rest / 2 : 3) + ">");
  SetSAtt(f->SA, "GAPFILL <" + std::to_string(Stat(data, size, 11)) + " 5>");
  SetSAtt(f->SA, "SPECIAL <STARTHERE SHOWALL CELL>");

  GameBoardPtr GB = RandomMap(scene);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (!IsLegalTerrain(GB->Map(x, y).Terr)) std::abort();
  DisposeMap(GB);
  fuzzsupport::AbortOnLeak(live);
  return 0;
}
