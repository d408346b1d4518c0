#include "world/ai/hotmaps.h"

#include <algorithm>
#include <string>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "core/base/saturate.h"
#include "core/model/kindmath.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "world/ai/ai_internal.h"

HotMapState AIHotMaps;

// Terrain codes 1..42 down, cost rows 0 (on foot), walk, roll, skim, fly
// across: the cost of leaving a square of that terrain.
const int16_t Hot_Terr[NUMHOTROWS][NUMTERR] = {
    // on foot
    {2, 3, 4, -1, 2, 2, 3, 3, 4, 5, 3, -1, -1, 2, -1, 2, 2, -1, 2, 2, -1,
     -1, -1, -1, 2, 2, -1, 2, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1, 2, 4, 2, -1},
    // walk
    {2, 3, 4, 5, 2, 2, 3, 3, 4, 5, 3, -1, -1, 2, -1, 2, 2, -1, 2, 2, 5,
     5, -1, -1, 2, 2, -1, 2, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1, 2, 4, 2, -1},
    // roll
    {2, -1, -1, -1, 3, 1, 4, 3, 4, 5, 4, -1, -1, 2, -1, 2, 2, -1, 2, 2, 5,
     5, -1, -1, 2, 2, -1, 2, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1, 2, -1, 2, -1},
    // skim
    {2, 3, 4, 2, 2, 2, 3, 3, 4, 5, 2, -1, -1, 2, -1, 2, 2, -1, 2, 2, 2,
     2, -1, -1, 2, 2, -1, 2, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1, 2, 4, 2, -1},
    // fly
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, -1, 2, -1, 2, 2, -1, 2, 2, 2,
     2, -1, -1, 2, 2, -1, 2, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1, 2, 2, 2, -1},
};

namespace {

using kinds::Live;

constexpr bool ValidRow(int MM) { return MM >= 0 && MM < NUMHOTROWS; }
constexpr bool ValidSlot(int N) { return N >= 1 && N <= NumFFMap; }

HotMapSlot& SlotRef(int N) { return AIHotMaps.Slots[N - 1]; }

// The interior of the board is relaxed; the outermost ring keeps its seed.
constexpr int INNER_LO = 2;
constexpr int INNER_HI_X = XMAX - 1;
constexpr int INNER_HI_Y = YMAX - 1;

// The fill works on a copy of the board framed by one square on every
// side, so that every square has eight neighbours in the arrays and no
// step needs a bounds test. Padded square (X, Y), X and Y from 0 to
// XMAX + 1, is index X * PAD_Y + Y. Static, so computing a field
// allocates nothing once the queue has grown to its size.
constexpr int PAD_X = XMAX + 2;
constexpr int PAD_Y = YMAX + 2;
constexpr int PadIndex(int X, int Y) { return X * PAD_Y + Y; }

// The arrays of the framed board end with a few squares more, which read
// as frame: a square's neighbours are read four at a time, the last of
// them beyond the corner of the frame.
constexpr int PADDED = PAD_X * PAD_Y + 4;
// The values of the fill so far; the frame reads "no path".
int16_t g_dist[PADDED];
// A square that keeps the value it has (it blocks, it is on the outermost
// ring, or it is the frame) costs KEEP to leave, more than any value a
// square can hold, so no step ever lowers it and the steps need no test of
// their own.
constexpr int16_t KEEP = 2 * HOTMAP_NOPATH;

int32_t ValidUntil(int32_t clock, int32_t secs) {
  return sat::Sat32(static_cast<int64_t>(clock) + secs);
}

void Seed(HotMapSlot& s, int X, int Y) {
  if (OnTheMap(X, Y)) s.Hot[X - 1][Y - 1] = 0;
}

// Adds the obstacles a vrenn of the board's list standing at p stands for
// to the cold map: a working master (Working tells whether it is one), and
// meta-terrain that stops every mover.
void CountObstacle(HotMapSlot& s, VrennPtr M, Point p, bool Working) {
  int16_t& cell = s.Cold[p.X - 1][p.Y - 1];
  if (Working) cell = sat::Sat16(static_cast<int64_t>(cell) + 1);
  if (M->G == VG_METATERRAIN && M->Stat[STAT_PASS] <= -100 && NotDestroyed(M)) {
    cell = sat::Sat16(static_cast<int64_t>(cell) + 1);
  }
}

// A working master: an obstacle, and what enemy and team fields seek when
// it stands on the map. Telling whether it works reads its whole tree, so
// it is asked once for each vrenn on the map.
bool WorkingMaster(VrennPtr M) { return IsMasterVrenn(M) && VrennOperational(M); }

void CountObstacle(HotMapSlot& s, VrennPtr M) {
  Point p = VrennCurrentLocation(M);
  if (OnTheMap(p.X, p.Y)) CountObstacle(s, M, p, WorkingMaster(M));
}

// HotMapFloodFill; Walls false promises that the shadow map is current and
// holds no wall, so that the fill need not read it square by square.
void Fill(GameBoardPtr GB, int N, int MM, bool Walls);

// The shadow map holds what the meta-terrain of the board's list adds to
// its squares and nothing else: made from a list without any, it holds no
// wall.
bool AnyMetaTerrain(GameBoardPtr GB) {
  for (VrennPtr M = GB->Meks; M != nullptr; M = M->Next) {
    if (M->G == VG_METATERRAIN) return true;
  }
  return false;
}

// Seek-enemy fields (Key is the seeker's team) and team fields (Key is the
// team sought) differ only in which standing masters are goals; with no
// goal at all the field stays "no path" everywhere and is not filled.
void Calc_GoalMap(GameBoardPtr GB, int N, int32_t Key, int MM, bool Enemies, bool Walls) {
  HotMapSlot& s = SlotRef(N);
  ai_detail::EnemyTeams enemies(GB, Key);
  bool seeded = false;
  for (VrennPtr M = GB->Meks; M != nullptr; M = M->Next) {
    if (!Live(M)) continue;
    const Point p = VrennCurrentLocation(M);
    if (!OnTheMap(p.X, p.Y)) continue;
    const bool working = WorkingMaster(M);
    CountObstacle(s, M, p, working);
    if (!working) continue;
    // Whether the seeker's side sees a master is asked only of an enemy:
    // the answer of the team, kept for the call, settles most masters.
    bool goal = Enemies ? (enemies.Enemies(VrennTeam(M)) && TeamCanSeeTarget(GB, Key, M))
                        : VrennTeam(M) == Key;
    if (goal) {
      Seed(s, p.X, p.Y);
      seeded = true;
    }
  }
  if (seeded) Fill(GB, N, MM, Walls);
}

void CountAllObstacles(GameBoardPtr GB, HotMapSlot& s) {
  for (VrennPtr M = GB->Meks; M != nullptr; M = M->Next) {
    if (Live(M)) CountObstacle(s, M);
  }
}

}  // namespace

int16_t HotTerrCost(int MM, int Terr) {
  if (!ValidRow(MM)) return -1;
  return Hot_Terr[MM][ValidTerrain(Terr) ? Terr - 1 : 0];
}

void ClearHotMaps() {
  for (HotMapSlot& s : AIHotMaps.Slots) s.Update = -1;
}

int16_t HotMoveMode(VrennPtr Mek) {
  if (!Live(Mek)) return -1;
  int32_t mm = NAttValue(Mek->NA, NAG_ACTION, NAS_MOVEMODE);
  if (Mek->G == VG_CHARACTER && mm == MM_WALK) return HOTROW_FOOT;
  if (!ValidRow(mm)) return -1;
  return static_cast<int16_t>(mm);
}

int16_t HotMap(int Slot, int X, int Y) {
  if (!ValidSlot(Slot) || !OnTheMap(X, Y)) return HOTMAP_NOPATH;
  return SlotRef(Slot).Hot[X - 1][Y - 1];
}

int16_t ColdMap(int Slot, int X, int Y) {
  if (!ValidSlot(Slot) || !OnTheMap(X, Y)) return 0;
  return SlotRef(Slot).Cold[X - 1][Y - 1];
}

const HotMapSlot* HotMapSlotOf(int Slot) { return ValidSlot(Slot) ? &SlotRef(Slot) : nullptr; }

bool HotTileBlocksLOS(GameBoardPtr GB, int X, int Y, int MM) {
  if (GB == nullptr || !OnTheMap(X, Y)) return true;
  return TileBlocksLOS(GB, X, Y, HISHADOW) || HotTerrCost(MM, GB->Map(X, Y).Terr) < 0;
}

namespace {
// HotTileBlocksLOS's answer folded into the cost: the table first, which
// is cheap, and the sight test only for a square the row can cross.
int16_t FillCost(GameBoardPtr GB, int X, int Y, int MM) {
  const int16_t c = HotTerrCost(MM, GB->Map(X, Y).Terr);
  if (c < 0 || TileBlocksLOS(GB, X, Y, HISHADOW)) return -1;
  return c;
}

// FillCost for every square of one fill. The sight test at the height of
// walls asks two things: whether the shadow map holds a wall there, and
// whether the terrain stands higher. The second depends on the terrain
// code alone, so it is answered once per code with the row's cost; only
// the shadow map is read square by square. A stray terrain code takes
// FillCost's way, so that it is reported as every sight test reports it.
class FillCosts {
public:
  FillCosts(GameBoardPtr GB, int MM, bool Walls) : gb_(GB), mm_(MM), walls_(Walls) {
    for (int t = 1; t <= NUMTERR; ++t) {
      const int16_t c = HotTerrCost(MM, t);
      by_terrain_[t - 1] = (c < 0 || HISHADOW < TerrMan(t).Altitude) ? int16_t{-1} : c;
    }
  }
  int16_t At(int X, int Y) const {
    const int t = gb_->Map(X, Y).Terr;
    if (!ValidTerrain(t)) return FillCost(gb_, X, Y, mm_);
    const int16_t c = by_terrain_[t - 1];
    if (c < 0 || (walls_ && ShadowMapCell(X, Y, HISHADOW) < 0)) return -1;
    return c;
  }

private:
  GameBoardPtr gb_;
  int mm_;
  bool walls_;
  int16_t by_terrain_[NUMTERR];
};

// The cost of leaving each square of the framed board in one row: KEEP for
// the frame, the outermost ring and the squares that block. A battle fills
// hundreds of fields over a board whose terrain hardly ever changes, so
// each row's costs are kept and made again only when what they are made
// of may differ. Without walls that is the terrain alone, and it is
// compared code by code with the codes the costs were made from, which is
// much cheaper than working the costs out. With walls the costs are worked
// out for every fill. A board holding a stray terrain code has its costs
// worked out every time as well, so that every fill reports the code as
// it always did.
struct CostLayer {
  int16_t cost[PADDED];
  int16_t terr[XMAX][YMAX];  // the codes of the interior the costs were made from
  bool made = false;
  bool walls = false;  // made reading the shadow map
  bool stray = false;  // a code outside the terrain table was met
  // Changes whenever the costs do (and only then): what a field was
  // filled with is known by it. Unique across the rows.
  uint64_t id = 0;
};
CostLayer g_layers[NUMHOTROWS];
uint64_t g_last_layer_id = 0;

bool SameInterior(const CostLayer& L, GameBoardPtr GB) {
  int diff = 0;
  for (int x = INNER_LO; x <= INNER_HI_X; ++x) {
    const Tile* col = GB->Map.Cells[x - 1];
    const int16_t* was = L.terr[x - 1];
    for (int y = INNER_LO; y <= INNER_HI_Y; ++y) diff |= col[y - 1].Terr ^ was[y - 1];
  }
  return diff == 0;
}

void MakeCosts(GameBoardPtr GB, int MM, bool Walls, int16_t (&out)[PADDED], CostLayer& L) {
  std::fill(std::begin(out), std::end(out), KEEP);
  const FillCosts costs(GB, MM, Walls);
  L.stray = false;
  for (int x = INNER_LO; x <= INNER_HI_X; ++x) {
    for (int y = INNER_LO; y <= INNER_HI_Y; ++y) {
      const int16_t t = GB->Map.Cells[x - 1][y - 1].Terr;
      L.terr[x - 1][y - 1] = t;
      if (!ValidTerrain(t)) L.stray = true;
      const int16_t c = costs.At(x, y);
      out[PadIndex(x, y)] = c < 0 ? KEEP : c;
    }
  }
}

// The row's costs for a fill now.
const CostLayer& CostsFor(GameBoardPtr GB, int MM, bool Walls) {
  // The sight test brings the shadow map up to date first: asked once
  // here, it is current for every square read below, and it is brought up
  // to date as a fill always did, whether or not it is read.
  (void)TileBlocksLOS(GB, 1, 1, HISHADOW);
  CostLayer& L = g_layers[MM];
  const bool kept = L.made && !L.walls && !Walls && !L.stray && SameInterior(L, GB);
#ifdef ZORVA_DEBUG
  constexpr bool kCheck = true;
#else
  constexpr bool kCheck = false;
#endif
  if (kept && !kCheck) return L;
  static int16_t fresh[PADDED];
  MakeCosts(GB, MM, Walls, fresh, L);
  const bool same = L.made && std::equal(std::begin(fresh), std::end(fresh), std::begin(L.cost));
  if (kept && !same) {
    // The terrain the costs were made from is the board's, yet they differ.
    FatalMessage("FATAL: the kept costs of a hot-map row are not the board's.");
  }
  if (!same) {
    std::copy(std::begin(fresh), std::end(fresh), std::begin(L.cost));
    L.id = ++g_last_layer_id;
  }
  L.made = true;
  L.walls = Walls;
  return L;
}

// A step's cost is the cost of the square left, one more on a diagonal: at
// least 1 and at most this.
constexpr int MAX_STEP = 6;
// Squares waiting to be settled, by distance modulo BUCKETS: while the
// nearest waits at distance d, every other waits at most MAX_STEP beyond
// it, so a ring of buckets longer than that never mixes two distances.
constexpr int BUCKETS = 8;
static_assert(BUCKETS > MAX_STEP);
// A square is queued at a distance only when that distance lowers its
// value, so it waits at most once in a bucket: each holds up to one entry
// per square. The counts are the fill's own (locals of another type than
// the entries), so that writing an entry is not taken to change one.
static_assert(PAD_X * PAD_Y <= INT16_MAX);
int16_t g_bucket[BUCKETS][PAD_X * PAD_Y];
constexpr uint32_t BucketOf(int32_t D) { return static_cast<uint32_t>(D) % BUCKETS; }

// A square holding a value when the fill starts: its value and where.
struct Start {
  int16_t value;
  int16_t at;  // padded index
  bool operator==(const Start&) const = default;
};

// Queues square j at distance v, lower than the value it holds.
inline void Lower(int32_t (&count)[BUCKETS], int32_t j, int32_t v) {
  g_dist[j] = static_cast<int16_t>(v);
  const uint32_t b = BucketOf(v);
  g_bucket[b][count[b]++] = static_cast<int16_t>(j);
}

struct Neighbour {
  int32_t offset;
  int16_t extra;  // the diagonal's extra cost
};
constexpr Neighbour kNeighbours[8] = {
    {-PAD_Y, 0}, {PAD_Y, 0}, {-1, 0}, {1, 0}, {-PAD_Y - 1, 1}, {-PAD_Y + 1, 1}, {PAD_Y - 1, 1}, {PAD_Y + 1, 1},
};

// Settles square i at distance d: every neighbour that a step from it
// lowers is queued. The number queued.
int32_t SettleSquare(const int16_t* cost, int32_t (&count)[BUCKETS], int32_t i, int32_t d) {
  int32_t queued = 0;
  for (const Neighbour& nb : kNeighbours) {
    const int32_t j = i + nb.offset;
    const int32_t v = d + cost[j] + nb.extra;
    if (v < g_dist[j]) {
      Lower(count, j, v);
      ++queued;
    }
  }
  return queued;
}

// Where many squares wait at one distance (open ground), up to kBlock of
// them are settled together: the steps of all are worked out first and
// taken afterwards. Taken one square at a time, a value just lowered is
// often read again at once, and the read waits for the write. Read before
// the writes, a value may be one that is lowered meanwhile, so each step
// is tested again when it is taken; a value only falls, so no step that
// lowers is missed. A narrow passage, where a distance has only a few
// squares, is settled one square at a time.
constexpr int32_t kBlock = 16;
constexpr int32_t kFewSquares = 4;

#if defined(__SSE2__)
// The eight neighbours of square i are three squares of the column before
// it, two of its own column and three of the column after. They are read
// four at a time, from the square before i's row on each column: lanes
// 0..3 on the column before, 4..7 on the column after, 8..11 on its own.
// The last lane of each four and i itself are no neighbours.
constexpr int32_t kLaneOffset[12] = {
    -PAD_Y - 1, -PAD_Y, -PAD_Y + 1, -PAD_Y + 2, PAD_Y - 1, PAD_Y, PAD_Y + 1, PAD_Y + 2, -1, 0, 1, 2,
};
// A compare gives two bits per lane; the low bit of each neighbour's.
constexpr uint32_t kNeighbourBits = 0x1515u | (0x11u << 16);

// Settles the squares of the list still at distance d. The number queued.
int32_t SettleBlock(const int16_t* cost, int32_t (&count)[BUCKETS], const int16_t* squares, int32_t n, int32_t d) {
  alignas(16) int16_t v[kBlock][16];
  uint32_t lower[kBlock];
  int32_t at[kBlock];
  int32_t m = 0;
  // A sum beyond 16 bits is held at the largest value, which lowers
  // nothing, as the sum itself would not.
  const __m128i dd = _mm_set1_epi16(static_cast<int16_t>(d));
  const __m128i diagonal = _mm_setr_epi16(1, 0, 1, 0, 1, 0, 1, 0);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = squares[k];
    if (g_dist[i] != d) continue;  // lowered since it was queued
    const __m128i sides_d = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g_dist + i - PAD_Y - 1)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(g_dist + i + PAD_Y - 1)));
    const __m128i sides_c = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cost + i - PAD_Y - 1)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cost + i + PAD_Y - 1)));
    const __m128i own_d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(g_dist + i - 1));
    const __m128i own_c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cost + i - 1));
    const __m128i sides_v = _mm_adds_epi16(_mm_adds_epi16(sides_c, dd), diagonal);
    const __m128i own_v = _mm_adds_epi16(own_c, dd);
    uint32_t bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi16(sides_v, sides_d))) |
                    (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi16(own_v, own_d))) << 16);
    bits &= kNeighbourBits;
    if (bits == 0) continue;
    _mm_store_si128(reinterpret_cast<__m128i*>(v[m]), sides_v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v[m] + 8), own_v);
    lower[m] = bits;
    at[m] = i;
    ++m;
  }
  int32_t queued = 0;
  for (int32_t k = 0; k < m; ++k) {
    uint32_t bits = lower[k];
    do {
      const int lane = __builtin_ctz(bits) / 2;
      bits &= bits - 1;
      const int32_t j = at[k] + kLaneOffset[lane];
      if (v[k][lane] < g_dist[j]) {
        Lower(count, j, v[k][lane]);
        ++queued;
      }
    } while (bits != 0);
  }
  return queued;
}
#else
int32_t SettleBlock(const int16_t* cost, int32_t (&count)[BUCKETS], const int16_t* squares, int32_t n, int32_t d) {
  int32_t queued = 0;
  for (int32_t k = 0; k < n; ++k) {
    if (g_dist[squares[k]] == d) queued += SettleSquare(cost, count, squares[k], d);
  }
  return queued;
}
#endif

// The fill itself, over g_dist, from the starts in the order of their
// values.
void Relax(const int16_t* cost, const std::vector<Start>& starts) {
  int32_t count[BUCKETS] = {};
  size_t next_start = 0;
  int64_t waiting = 0;
  for (int32_t d = starts.empty() ? 0 : starts.front().value; next_start < starts.size() || waiting > 0; ++d) {
    const uint32_t h = BucketOf(d);
    int16_t* here = g_bucket[h];
    while (next_start < starts.size() && starts[next_start].value == d) {
      here[count[h]++] = starts[next_start].at;
      ++waiting;
      ++next_start;
    }
    // A square settled here queues its neighbours at least one further on,
    // in other buckets: this one does not grow while it is walked.
    const int32_t settling = count[h];
    if (settling >= kFewSquares) {
      for (int32_t k = 0; k < settling; k += kBlock) {
        waiting += SettleBlock(cost, count, here + k, std::min(kBlock, settling - k), d);
      }
    } else {
      for (int32_t k = 0; k < settling; ++k) {
        const int32_t i = here[k];
        if (g_dist[i] == d) waiting += SettleSquare(cost, count, i, d);  // else lowered since it was queued
      }
    }
    waiting -= settling;
    count[h] = 0;
  }
}

// Fields filled lately, by what they were filled from: the costs (by their
// id) and the starts, when every other square held "no path". The same
// request comes again and again in a battle while nothing moved (a field
// runs out, or is pushed out of the cache, and is asked for anew), and a
// field depends on nothing else, so it is handed back as it was filled.
constexpr size_t kMemoStarts = 128;
constexpr int kMemos = 12;
struct FillMemo {
  uint64_t layer = 0;  // 0: empty
  size_t count = 0;
  Start starts[kMemoStarts];
  int16_t field[XMAX][YMAX];
};
FillMemo g_memos[kMemos];
int g_next_memo = 0;

const FillMemo* FindMemo(uint64_t layer, const std::vector<Start>& starts) {
  for (const FillMemo& m : g_memos) {
    if (m.layer == layer && m.count == starts.size() && std::equal(starts.begin(), starts.end(), m.starts)) return &m;
  }
  return nullptr;
}

void Remember(uint64_t layer, const std::vector<Start>& starts, const int16_t (&field)[XMAX][YMAX]) {
  FillMemo& m = g_memos[g_next_memo];
  g_next_memo = (g_next_memo + 1) % kMemos;
  m.layer = layer;
  m.count = starts.size();
  std::copy(starts.begin(), starts.end(), m.starts);
  std::copy(&field[0][0], &field[0][0] + XMAX * YMAX, &m.field[0][0]);
}
}  // namespace

// The field is the one repeated sweeps would settle on: each square of the
// interior that does not block ends at the least of its value and, over
// its eight neighbours, the neighbour's value plus the cost of leaving the
// square (one more on a diagonal); squares of the outermost ring and
// blocking squares keep their value, and no square takes a value of
// HOTMAP_NOPATH or more. With positive step costs that is the shortest
// distance from the squares already holding a value, so it is worked out
// outwards from them, nearest first, each square settled once.
void HotMapFloodFill(GameBoardPtr GB, int N, int MM) { Fill(GB, N, MM, true); }

namespace {
void Fill(GameBoardPtr GB, int N, int MM, bool Walls) {
  if (GB == nullptr || !ValidSlot(N) || !ValidRow(MM)) return;
  int16_t (&H)[XMAX][YMAX] = SlotRef(N).Hot;
  const CostLayer& layer = CostsFor(GB, MM, Walls);
  // The squares already holding a value start the fill; nearly always
  // they are goals, all at 0.
  static std::vector<Start> starts;
  starts.clear();
  bool plain = true;  // every other square holds "no path"
  std::fill(std::begin(g_dist), std::end(g_dist), HOTMAP_NOPATH);
  for (int x = 1; x <= XMAX; ++x) {
    const int16_t* col = H[x - 1];
    std::copy(col, col + YMAX, g_dist + PadIndex(x, 1));
    for (int y = 1; y <= YMAX; ++y) {
      const int16_t v = col[y - 1];
      if (v == HOTMAP_NOPATH) [[likely]] continue;
      if (v < HOTMAP_NOPATH) starts.push_back(Start{v, static_cast<int16_t>(PadIndex(x, y))});
      else plain = false;
    }
  }
  // Sorted, the starts still tell the squares and values they were read
  // from: they are the key of a remembered field as well.
  std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.value < b.value; });
  const bool memoised = plain && starts.size() <= kMemoStarts;
  const FillMemo* memo = memoised ? FindMemo(layer.id, starts) : nullptr;
#ifdef ZORVA_DEBUG
  constexpr bool kCheck = true;
#else
  constexpr bool kCheck = false;
#endif
  if (memo != nullptr && !kCheck) {
    std::copy(&memo->field[0][0], &memo->field[0][0] + XMAX * YMAX, &H[0][0]);
    return;
  }
  Relax(layer.cost, starts);
  for (int x = 1; x <= XMAX; ++x) {
    for (int y = 1; y <= YMAX; ++y) H[x - 1][y - 1] = g_dist[PadIndex(x, y)];
  }
  if (memo != nullptr && !std::equal(&H[0][0], &H[0][0] + XMAX * YMAX, &memo->field[0][0])) {
    FatalMessage("FATAL: a remembered hot map is not the field its fill gives.");
  }
  if (memoised && memo == nullptr) Remember(layer.id, starts, H);
}
}  // namespace

void CalculateHotMap(GameBoardPtr GB, int N, int32_t Team, int MM, int O) {
  if (GB == nullptr || !ValidSlot(N) || !ValidRow(MM)) return;
  HotMapSlot& s = SlotRef(N);
  s.Update = ValidUntil(GB->ComTime, HOT_MAP_VALIDITY);
  s.Team = Team;
  s.Order = O;
  s.MoveMode = MM;
  for (auto& col : s.Hot) std::fill(std::begin(col), std::end(col), HOTMAP_NOPATH);
  for (auto& col : s.Cold) std::fill(std::begin(col), std::end(col), int16_t{0});
  UpdateShadowMap(GB);
  const bool walls = AnyMetaTerrain(GB);

  switch (O) {
    case ORD_SEEKSINGLEMODEL:
      // Each model with that id is a goal; the fill runs as soon as one is
      // seeded.
      for (VrennPtr M = GB->Meks; M != nullptr; M = M->Next) {
        if (!Live(M)) continue;
        CountObstacle(s, M);
        if (NAttValue(M->NA, NAG_EPISODEDATA, NAS_UID) == Team && OnTheMap(M)) {
          Point p = VrennCurrentLocation(M);
          Seed(s, p.X, p.Y);
          Fill(GB, N, MM, walls);
        }
      }
      break;
    case ORD_SEEKSPOT:
      CountAllObstacles(GB, s);
      Seed(s, Team % 51, Team / 51);
      s.Update = ValidUntil(GB->ComTime, HOT_MAP_FIXED_VALIDITY);
      Fill(GB, N, MM, walls);
      break;
    case ORD_SEEKEDGE: {
      CountAllObstacles(GB, s);
      const DirStep& d = AngDirOf(Team);
      for (int i = 1; i <= XMAX; ++i) {
        if (d.dY == -1) Seed(s, i, 1);
        if (d.dY == 1) Seed(s, i, YMAX);
      }
      for (int i = 1; i <= YMAX; ++i) {
        if (d.dX == -1) Seed(s, 1, i);
        if (d.dX == 1) Seed(s, XMAX, i);
      }
      s.Update = ValidUntil(GB->ComTime, HOT_MAP_FIXED_VALIDITY);
      Fill(GB, N, MM, walls);
      break;
    }
    case ORD_SEEKTEAM:
      Calc_GoalMap(GB, N, Team, MM, false, walls);
      break;
    default:
      Calc_GoalMap(GB, N, Team, MM, true, walls);
      break;
  }
}

int16_t GetHotMap(GameBoardPtr GB, int32_t Team, int MM, int O) {
  if (MM < 0 || GB == nullptr) return 0;
  if (!ValidRow(MM)) {
    ErrorMessage_Fork("ERROR: GetHotMap: no cost row " + std::to_string(MM) + "; no field made");
    return 0;
  }
  int found = 0;
  int oldest = 1;
  for (int n = 1; n <= NumFFMap; ++n) {
    const HotMapSlot& s = SlotRef(n);
    if (s.Update >= 0 && s.Update >= GB->ComTime && s.Team == Team && s.MoveMode == MM && s.Order == O) found = n;
    if (s.Update < SlotRef(oldest).Update) oldest = n;
  }
  if (found != 0) return static_cast<int16_t>(found);
  CalculateHotMap(GB, oldest, Team, MM, O);
  return static_cast<int16_t>(oldest);
}

void InitHotMaps() {
  if (Build_Debug) UnitStartLine("aibrain.pp");
  ClearHotMaps();
}

void DoneHotMaps() {
  if (Build_Debug) UnitDoneLine("aibrain.pp");
}
