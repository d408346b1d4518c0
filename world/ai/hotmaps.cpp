#include "world/ai/hotmaps.h"

#include <algorithm>
#include <string>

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

// The cost of leaving each square in the row being filled, -1 where the
// square blocks; worked out once per fill so the sweeps only add. Static,
// so computing a field allocates nothing.
int16_t g_cost[XMAX][YMAX];

// With positive step costs every pass pair that changes something carries
// the fill at least one step further along some shortest path, and no path
// has more steps than the board has squares; the bound is never reached on
// a sound table and only keeps a bad one from spinning.
constexpr int MAX_FILL_PASSES = XMAX * YMAX + 2;

int32_t ValidUntil(int32_t clock, int32_t secs) {
  return sat::Sat32(static_cast<int64_t>(clock) + secs);
}

void Seed(HotMapSlot& s, int X, int Y) {
  if (OnTheMap(X, Y)) s.Hot[X - 1][Y - 1] = 0;
}

// Adds the obstacles a vrenn of the board's list stands for to the cold
// map: a working master, and meta-terrain that stops every mover.
void CountObstacle(HotMapSlot& s, VrennPtr M) {
  Point p = VrennCurrentLocation(M);
  if (!OnTheMap(p.X, p.Y)) return;
  int16_t& cell = s.Cold[p.X - 1][p.Y - 1];
  if (IsMasterVrenn(M) && VrennOperational(M)) cell = sat::Sat16(static_cast<int64_t>(cell) + 1);
  if (M->G == VG_METATERRAIN && M->Stat[STAT_PASS] <= -100 && NotDestroyed(M)) {
    cell = sat::Sat16(static_cast<int64_t>(cell) + 1);
  }
}

// A working master standing on the map: what enemy and team fields seek.
bool StandingMaster(VrennPtr M) { return IsMasterVrenn(M) && OnTheMap(M) && VrennOperational(M); }

int32_t TeamOfModel(VrennPtr M) { return NAttValue(M->NA, NAG_LOCATION, NAS_TEAM); }

// Seek-enemy fields (Key is the seeker's team) and team fields (Key is the
// team sought) differ only in which standing masters are goals; with no
// goal at all the field stays "no path" everywhere and is not filled.
void Calc_GoalMap(GameBoardPtr GB, int N, int32_t Key, int MM, bool Enemies) {
  HotMapSlot& s = SlotRef(N);
  bool seeded = false;
  for (VrennPtr M = GB->Meks; M != nullptr; M = M->Next) {
    if (!Live(M)) continue;
    CountObstacle(s, M);
    if (!StandingMaster(M)) continue;
    bool goal = Enemies ? (TeamCanSeeTarget(GB, Key, M) && AreEnemies(GB, Key, TeamOfModel(M)))
                        : TeamOfModel(M) == Key;
    if (goal) {
      Point p = VrennCurrentLocation(M);
      Seed(s, p.X, p.Y);
      seeded = true;
    }
  }
  if (seeded) HotMapFloodFill(GB, N, MM);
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

void HotMapFloodFill(GameBoardPtr GB, int N, int MM) {
  if (GB == nullptr || !ValidSlot(N) || !ValidRow(MM)) return;
  int16_t (&H)[XMAX][YMAX] = SlotRef(N).Hot;
  for (int x = INNER_LO; x <= INNER_HI_X; ++x) {
    for (int y = INNER_LO; y <= INNER_HI_Y; ++y) {
      g_cost[x - 1][y - 1] =
          HotTileBlocksLOS(GB, x, y, MM) ? int16_t{-1} : HotTerrCost(MM, GB->Map(x, y).Terr);
    }
  }
  // H and g_cost are indexed from 0: square (X, Y) is [X - 1][Y - 1].
  auto relax = [&](int x, int y, int a, int b, int c, int d) {
    int C = g_cost[x][y];
    if (C < 0) return false;
    int best = std::min({C + a, C + b, C + 1 + c, C + 1 + d});
    if (best < H[x][y]) {
      H[x][y] = static_cast<int16_t>(best);
      return true;
    }
    return false;
  };
  bool changed = true;
  for (int pass = 0; changed && pass < MAX_FILL_PASSES; ++pass) {
    changed = false;
    for (int y = INNER_LO - 1; y <= INNER_HI_Y - 1; ++y) {
      for (int x = INNER_LO - 1; x <= INNER_HI_X - 1; ++x) {
        changed |= relax(x, y, H[x - 1][y], H[x][y - 1], H[x - 1][y - 1], H[x + 1][y - 1]);
      }
    }
    for (int y = INNER_HI_Y - 1; y >= INNER_LO - 1; --y) {
      for (int x = INNER_HI_X - 1; x >= INNER_LO - 1; --x) {
        changed |= relax(x, y, H[x + 1][y], H[x][y + 1], H[x + 1][y + 1], H[x - 1][y + 1]);
      }
    }
  }
  if (changed) ErrorMessage_Fork("ERROR: HotMapFloodFill: the fill did not settle; the field is left as it stands");
}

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
          HotMapFloodFill(GB, N, MM);
        }
      }
      break;
    case ORD_SEEKSPOT:
      CountAllObstacles(GB, s);
      Seed(s, Team % 51, Team / 51);
      s.Update = ValidUntil(GB->ComTime, HOT_MAP_FIXED_VALIDITY);
      HotMapFloodFill(GB, N, MM);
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
      HotMapFloodFill(GB, N, MM);
      break;
    }
    case ORD_SEEKTEAM:
      Calc_GoalMap(GB, N, Team, MM, false);
      break;
    default:
      Calc_GoalMap(GB, N, Team, MM, true);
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
