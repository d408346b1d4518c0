#include "core/base/rnd.h"

#include <random>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"

namespace {

// The general generator in its seed-0 state. std::mt19937 is the standard
// MT19937 with the standard initialisation of its seed, so its output
// sequence is fixed for every library.
std::mt19937& Generator() {
  static std::mt19937 gen(0u);
  return gen;
}

ScriptedRandom* g_script = nullptr;

}  // namespace

// One draw of 0..n-1 for 0 < n <= 2^32: the test seam's next queued draw
// while one is alive, else one output of the generator scaled to n.
int64_t DrawBelow(int64_t n) {
  if (ScriptedRandom* s = g_script) {
    s->ranges_.push_back(n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n));
    if (s->next_ < s->draws_.size()) {
      int64_t v = s->draws_[s->next_++];
      if (v < 0) v = 0;
      if (v > n - 1) v = n - 1;
      return v;
    }
  }
  const uint64_t r = static_cast<uint32_t>(Generator()());
  return static_cast<int64_t>((r * static_cast<uint64_t>(n)) >> 32);
}

int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>(DrawBelow(n));
}

int64_t RandomWide(int64_t n) {
  if (n <= 0) return 0;
  if (n > (int64_t{1} << 32)) n = int64_t{1} << 32;
  return DrawBelow(n);
}

void ResetRandomGenerator() { Generator().seed(0u); }

void SeedRandomGenerator(uint32_t Seed) { Generator().seed(Seed); }

ScriptedRandom::ScriptedRandom(std::initializer_list<int32_t> draws)
    : draws_(draws), outer_(g_script) {
  g_script = this;
}

ScriptedRandom::ScriptedRandom(const std::vector<int32_t>& draws)
    : draws_(draws), outer_(g_script) {
  g_script = this;
}

ScriptedRandom::~ScriptedRandom() { g_script = outer_; }

void ScriptedRandom::Push(std::initializer_list<int32_t> draws) {
  draws_.insert(draws_.end(), draws.begin(), draws.end());
}

uint32_t RndWork = 8049;

void Set_RndX(uint32_t Seed) {
  RndWork = Seed;
  if (Build_Debug) ErrorMessage_Fork("DEBUG: set_rndx:" + std::to_string(Seed));
}

void Init_RndX() { Set_RndX(8049); }

uint16_t RndX(int32_t Range) {
  if (Range <= 0) return 0;
  if (Range > 65535) Range = 65535;
  const uint32_t range = static_cast<uint32_t>(Range);
  const uint32_t limit = (65536u / range) * range;
  uint32_t r;
  do {
    RndWork = 5u * RndWork + 839988595u;  // modulo 2^32 by unsigned wrap
    r = (RndWork & 0xFFFFu) ^ (RndWork >> 16);
  } while (r >= limit);
  if (Build_Debug) ErrorMessage_Fork("DEBUG: rndx:" + std::to_string(r));
  return static_cast<uint16_t>(r % range);
}

void InitRnd() {
  UnitStartLine("rnd.pp");
  Init_RndX();
}

void DoneRnd() { UnitDoneLine("rnd.pp"); }
