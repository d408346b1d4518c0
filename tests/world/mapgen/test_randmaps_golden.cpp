// The shipped map styles give exactly the maps they gave when this table
// was taken: a change meant only to make the generator faster must leave
// every map, and every draw, as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/rnd.h"
#include "tests/world/mapgen/mapgen_support.h"

namespace {

using mapgen_test::ParamList;

// FNV-1a over the terrain of every square, the things left in the scene
// and the next draw of the generator.
uint64_t Fingerprint(int style, uint32_t seed) {
  SeedRandomGenerator(seed);
  VrennPtr scene = NewVrenn(nullptr);
  scene->G = VG_SCENE;
  scene->Stat[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
  GameBoardPtr GB = RandomMap(scene);
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) mix(GB->Map(x, y).Terr);
  for (VrennPtr v = scene->InvCom; v != nullptr; v = v->Next) {
    mix(v->G);
    mix(v->S);
    mix(v->V);
    mix(NAttValue(v->NA, NAG_LOCATION, NAS_X));
    mix(NAttValue(v->NA, NAG_LOCATION, NAS_Y));
  }
  mix(Random(1000000));
  DisposeMap(GB);  // the scene goes with its board
  return h;
}

class RandomMapGolden : public mapgen_test::LeakFree {};

TEST_F(RandomMapGolden, ShippedStylesGiveTheMapsTheyGave) {
  ParamList params(ParamList::Shipped());
  // Twenty seeds a style in the suite; ZORVA_MAPGEN_SEEDS=1000 widens the
  // run before a change to the generator lands (the figures of that run
  // are the second column).
  struct Style {
    uint64_t twenty, thousand;
  } styles[] = {
      {0x7d7fb85b32a9c783ull, 0xf0e86c3901041a44ull}, {0x2df31848ca7d72beull, 0xcea42ebde97b2fccull},
      {0x928d0987e7935560ull, 0xc7c071f424d6dd97ull}, {0xcdad809bcfd297b8ull, 0x0fded7226e11aee5ull},
      {0xa6e97699ce65dcb6ull, 0x25feaf0e44b5c445ull}, {0x3d71dd71b71c065full, 0x9a7e956722d3be49ull},
      {0x19c8c6b72225bb35ull, 0x5b3e7348a4df039bull}, {0xb2dab38c7d3fd7ccull, 0x5c7878e4c101b19dull},
      {0xf4ab22d5c3dd03c5ull, 0x841de0e0863a1915ull},
  };
  const char* env = std::getenv("ZORVA_MAPGEN_SEEDS");
  const uint32_t seeds = env != nullptr && std::atoi(env) == 1000 ? 1000 : 20;
  for (int style = 0; style <= 8; ++style) {
    uint64_t all = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) all = all * 31 + Fingerprint(style, seed);
    EXPECT_EQ(all, seeds == 1000 ? styles[style].thousand : styles[style].twenty) << "style " << style;
  }
}

}  // namespace
