// Shared pieces of the hot-map tests: a guard that gives each test an empty
// cache and puts the old one back, a reference shortest-path computation
// written independently of the unit, and board builders.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <queue>
#include <string>
#include <tuple>
#include <vector>

#include "core/model/vrenns.h"
#include "rules/locale.h"
#include "tests/rules/boardkit.h"
#include "tests/world/mapgen/mapgen_support.h"
#include "world/ai/hotmaps.h"

namespace hotmap_test {

// The cache is program-wide state; a test starts with it empty and leaves
// it as it found it.
class CacheGuard {
public:
  CacheGuard() : saved_(std::make_unique<HotMapState>(AIHotMaps)) { ClearHotMaps(); }
  ~CacheGuard() { AIHotMaps = *saved_; }
  CacheGuard(const CacheGuard&) = delete;
  CacheGuard& operator=(const CacheGuard&) = delete;

private:
  std::unique_ptr<HotMapState> saved_;
};

// Leak check and log capture of the map tests, with an empty cache.
class HotMapTest : public mapgen_test::LeakFree {
protected:
  void SetUp() override {
    LeakFree::SetUp();
    guard_ = std::make_unique<CacheGuard>();
  }
  void TearDown() override {
    guard_.reset();
    LeakFree::TearDown();
  }

private:
  std::unique_ptr<CacheGuard> guard_;
};

// The cost of leaving a square, by terrain: on foot, walk, roll, skim, fly
// (-1 impassable). Written out again here, terrain by terrain, so that a
// slip in the unit's table shows.
struct TerrCosts {
  int terr;
  int cost[5];
};
inline constexpr TerrCosts kCosts[NUMTERR] = {
    {1, {2, 2, 2, 2, 2}},      {2, {3, 3, -1, 3, 2}},     {3, {4, 4, -1, 4, 2}},
    {4, {-1, 5, -1, 2, 2}},    {5, {2, 2, 3, 2, 2}},      {6, {2, 2, 1, 2, 2}},
    {7, {3, 3, 4, 3, 2}},      {8, {3, 3, 3, 3, 2}},      {9, {4, 4, 4, 4, 2}},
    {10, {5, 5, 5, 5, 2}},     {11, {3, 3, 4, 2, 2}},     {12, {-1, -1, -1, -1, 2}},
    {13, {-1, -1, -1, -1, -1}}, {14, {2, 2, 2, 2, 2}},    {15, {-1, -1, -1, -1, -1}},
    {16, {2, 2, 2, 2, 2}},     {17, {2, 2, 2, 2, 2}},     {18, {-1, -1, -1, -1, -1}},
    {19, {2, 2, 2, 2, 2}},     {20, {2, 2, 2, 2, 2}},     {21, {-1, 5, 5, 2, 2}},
    {22, {-1, 5, 5, 2, 2}},    {23, {-1, -1, -1, -1, -1}}, {24, {-1, -1, -1, -1, -1}},
    {25, {2, 2, 2, 2, 2}},     {26, {2, 2, 2, 2, 2}},     {27, {-1, -1, -1, -1, -1}},
    {28, {2, 2, 2, 2, 2}},     {29, {-1, -1, -1, -1, -1}}, {30, {2, 2, 2, 2, 2}},
    {31, {-1, -1, -1, -1, -1}}, {32, {-1, -1, -1, -1, -1}}, {33, {-1, -1, -1, -1, -1}},
    {34, {-1, -1, -1, -1, -1}}, {35, {-1, -1, -1, -1, -1}}, {36, {-1, -1, -1, -1, -1}},
    {37, {-1, -1, -1, -1, -1}}, {38, {-1, -1, -1, -1, -1}}, {39, {2, 2, 2, 2, 2}},
    {40, {4, 4, -1, 4, 2}},    {41, {2, 2, 2, 2, 2}},     {42, {-1, -1, -1, -1, -1}},
};

inline int RefCost(int row, int terr) { return kCosts[terr - 1].cost[row]; }

using Field = std::array<std::array<int, YMAX + 1>, XMAX + 1>;  // [X][Y], from 1

struct Goal {
  int X, Y;
};

// Dijkstra from the goals. A goal holds 0 wherever it stands; a step into
// a square costs that square's terrain, one more on a diagonal; squares
// that block (a full-height wall or meta-terrain, or terrain the row
// cannot cross) and the outermost ring are never entered, though a goal
// there still leads into its neighbours. Values stop at 9999.
inline Field ReferenceField(GameBoardPtr GB, int row, const std::vector<Goal>& goals) {
  constexpr int INF = 1 << 30;
  Field d;
  for (auto& col : d) col.fill(INF);
  using Item = std::tuple<int, int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
  for (const Goal& g : goals) {
    if (!OnTheMap(g.X, g.Y)) continue;
    d[g.X][g.Y] = 0;
    q.push({0, g.X, g.Y});
  }
  auto enterable = [&](int x, int y) {
    if (x <= 1 || x >= XMAX || y <= 1 || y >= YMAX) return false;
    if (TileBlocksLOS(GB, x, y, 5)) return false;
    return RefCost(row, GB->Map(x, y).Terr) >= 0;
  };
  while (!q.empty()) {
    auto [dist, x, y] = q.top();
    q.pop();
    if (dist != d[x][y]) continue;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        int nx = x + dx, ny = y + dy;
        if (!enterable(nx, ny)) continue;
        int nd = dist + RefCost(row, GB->Map(nx, ny).Terr) + (dx != 0 && dy != 0 ? 1 : 0);
        if (nd < d[nx][ny]) {
          d[nx][ny] = nd;
          q.push({nd, nx, ny});
        }
      }
    }
  }
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      if (d[x][y] > HOTMAP_NOPATH) d[x][y] = HOTMAP_NOPATH;
  return d;
}

// The first square where the slot's field differs from the reference, as
// text; empty when they agree everywhere.
inline std::string FirstDifference(int slot, const Field& ref) {
  for (int y = 1; y <= YMAX; ++y)
    for (int x = 1; x <= XMAX; ++x)
      if (HotMap(slot, x, y) != ref[x][y])
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": field " +
               std::to_string(HotMap(slot, x, y)) + ", reference " + std::to_string(ref[x][y]);
  return "";
}

// The door meta-terrain the generator leaves in the scene's inventory goes
// onto the board, where the scene player would put it, so that closed
// doors block.
inline void DoorsOntoBoard(GameBoardPtr GB) {
  if (GB->Scene == nullptr) return;
  while (GB->Scene->InvCom != nullptr) {
    VrennPtr d = GB->Scene->InvCom;
    DelinkVrenn(GB->Scene->InvCom, d);
    AppendVrenn(GB->Meks, d);
  }
  InvalidateShadowMap();
}

// Squares of the interior that a walker may stand on, in a fixed order.
inline std::vector<Goal> OpenSquares(GameBoardPtr GB, int row) {
  std::vector<Goal> out;
  for (int x = 2; x < XMAX; ++x)
    for (int y = 2; y < YMAX; ++y)
      if (!HotTileBlocksLOS(GB, x, y, row)) out.push_back({x, y});
  return out;
}

// Meta-terrain on the board: a wall when Pass is -100 or less.
inline VrennPtr Meta(GameBoardPtr GB, int x, int y, int pass, int altitude) {
  VrennPtr m = boardkit::OnBoard(GB, vrennkit::Part(nullptr, VG_METATERRAIN, 0, 5, 0));
  m->Stat[STAT_PASS] = static_cast<int16_t>(pass);
  m->Stat[STAT_ALTITUDE] = static_cast<int16_t>(altitude);
  m->Stat[STAT_OBSCUREMENT] = 2;
  boardkit::Place(m, x, y);
  return m;
}

// A slot's field as it stands.
inline Field Snapshot(int slot) {
  Field f{};
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) f[x][y] = HotMap(slot, x, y);
  return f;
}

}  // namespace hotmap_test
