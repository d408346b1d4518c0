// MONKEYMAZE and MONKEYHOUSE: a solid block with a grid of nodes five tiles
// apart, joined by straight corridors into one maze, with rooms laid over
// some of the nodes; the house also breaks entrances through its outer
// wall.
#include <algorithm>

#include "core/base/rnd.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "world/mapgen/randmaps.h"
#include "world/mapgen/randmaps_int.h"

namespace {

struct Step {
  int dX, dY;
};
// Keypad directions; only 2, 4, 6 and 8 are used by the corridors.
constexpr Step VecDir[10] = {{0, 0},  {-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                             {0, 0},  {1, 0},  {-1, -1}, {0, -1}, {1, -1}};

// Rounds of corridor digging before the maze is taken as it is.
constexpr int MAZE_ROUNDS = 500;
// Picks of a random node before a room is given up.
constexpr int NODE_PICKS = 500;

struct Maze {
  GameBoardPtr GB;
  VrennPtr MF;
  int X0, Y0, W, H;
  int Floor, Wall;
  VrennPtr DoorPrototype;
  int NXMax, NYMax;
  // Indexed 1..MAZE_MAX_NODES through Clear(); the grid sizes are capped
  // to that, so no index from the data can reach outside it.
  bool NodeClear[MAZE_MAX_NODES][MAZE_MAX_NODES] = {};
  SAttPtr Cells = nullptr;

  bool& Clear(int NX, int NY) {
    static bool sink;
    if (NX < 1 || NX > MAZE_MAX_NODES || NY < 1 || NY > MAZE_MAX_NODES) {
      sink = false;
      return sink;
    }
    return NodeClear[NX - 1][NY - 1];
  }

  int NodeX(int NX) const { return X0 + 5 * NX - 3; }
  int NodeY(int NY) const { return Y0 + 5 * NY - 3; }

  int GetTerrain(int X, int Y) const { return OnTheMap(X, Y) ? GB->Map(X, Y).Terr : 1; }
  bool InRect(int X, int Y) const {
    return X >= X0 && X < X0 + W && Y >= Y0 && Y < Y0 + H;
  }

  // A span of node positions along one axis from node N; both ends are
  // tile coordinates on that axis.
  void ChooseSpan(int N, int Max, bool xaxis, int& from, int& to) {
    const int node = xaxis ? NodeX(N) : NodeY(N);
    bool backwards = false;
    if (N > 1) {
      if (Random(2) == 1)
        backwards = true;
      else
        backwards = (N == Max);
    }
    if (backwards) {
      const int k = Random(N - 1);
      from = node - 5 * (k + 1);
      to = node;
    } else {
      const int k = Random(Max - N);
      from = node;
      to = node + 5 * (k + 1);
    }
  }

  // Draws from the first tile to the last; after the first, stops at the
  // first tile that already is floor.
  void DrawSpan(int from, int to, int fixed, bool xaxis) {
    for (int p = from; p <= to; ++p) {
      const int X = xaxis ? p : fixed;
      const int Y = xaxis ? fixed : p;
      if (p != from && GetTerrain(X, Y) == Floor) break;
      DrawTerrain(GB, X, Y, Floor, 0);
    }
  }

  void DrawANL(int NX, int NY) {
    int xf, xt, yf, yt;
    ChooseSpan(NX, NXMax, true, xf, xt);
    ChooseSpan(NY, NYMax, false, yf, yt);
    DrawSpan(xf, xt, NodeY(NY), true);
    DrawSpan(yf, yt, NodeX(NX), false);
  }

  void DrawOneLine(int NX, int NY) {
    int f, t;
    if (Random(2) == 1) {
      ChooseSpan(NX, NXMax, true, f, t);
      DrawSpan(f, t, NodeY(NY), true);
    } else {
      ChooseSpan(NY, NYMax, false, f, t);
      DrawSpan(f, t, NodeX(NX), false);
    }
  }

  // Digs from the node in one direction, but only when the probe shows
  // that the corridor will meet floor inside the rectangle.
  void CarveALine(int NX, int NY) {
    const int r = Random(4);
    const Step d = VecDir[r * 2 + 2];
    int X = NodeX(NX), Y = NodeY(NY);
    bool found = false;
    for (;;) {
      X += d.dX;
      Y += d.dY;
      if (!InRect(X, Y)) break;
      if (GetTerrain(X, Y) == Floor) {
        found = true;
        break;
      }
    }
    if (!found) return;
    X = NodeX(NX);
    Y = NodeY(NY);
    // The probe met floor inside the rectangle, so the dig stops there at
    // the latest; the count is a second guard.
    for (int n = 0; n <= W + H; ++n) {
      X += d.dX;
      Y += d.dY;
      if (!OnTheMap(X, Y) || GetTerrain(X, Y) == Floor) break;
      DrawTerrain(GB, X, Y, Floor, 0);
    }
  }

  bool AllNodesConnected() const {
    for (int nx = 1; nx <= NXMax; ++nx)
      for (int ny = 1; ny <= NYMax; ++ny)
        if (GetTerrain(NodeX(nx), NodeY(ny)) == Wall) return false;
    return true;
  }

  void DrawTheMaze() {
    const int sx = Random(NXMax - 2) + 2;
    const int sy = Random(NYMax - 2) + 2;
    DrawANL(sx, sy);
    int Tries = MAZE_ROUNDS;
    do {
      for (int nx = 1; nx <= NXMax; ++nx)
        for (int ny = 1; ny <= NYMax; ++ny)
          if (GetTerrain(NodeX(nx), NodeY(ny)) == Floor) {
            if (Random(12) == 1)
              DrawOneLine(nx, ny);
            else
              CarveALine(nx, ny);
          }
      --Tries;
    } while (!AllNodesConnected() && Tries >= 1);
  }

  void MaybeAddDoor(int X, int Y) {
    if (Random(4) == 1) return;  // an open doorway
    if (!OnTheMap(X, Y)) return;
    GB->Map(X, Y).Terr = TERRAIN_THRESHOLD;
    AddDoor(GB, MF, DoorPrototype, X, Y);
  }

  void RoomRenderer(int X1, int Y1, int RW, int RH) {
    RectFill(GB, Floor, 0, X1, Y1, RW, RH);
    for (int X = X1; X < X1 + RW; ++X) {
      if (OnTheMap(X, Y1 - 1) && GetTerrain(X, Y1 - 1) == Floor) MaybeAddDoor(X, Y1 - 1);
      if (OnTheMap(X, Y1 + RH) && GetTerrain(X, Y1 + RH) == Floor) MaybeAddDoor(X, Y1 + RH);
    }
    for (int Y = Y1; Y < Y1 + RH; ++Y) {
      if (OnTheMap(X1 - 1, Y) && GetTerrain(X1 - 1, Y) == Floor) MaybeAddDoor(X1 - 1, Y);
      if (OnTheMap(X1 + RW, Y) && GetTerrain(X1 + RW, Y) == Floor) MaybeAddDoor(X1 + RW, Y);
    }
    StoreSAtt(Cells, std::to_string(X1) + " " + std::to_string(Y1) + " " + std::to_string(RW) +
                         " " + std::to_string(RH));
  }

  void DrawRoom(int NX, int NY) {
    const int RX = NodeX(NX) - 1, RY = NodeY(NY) - 1;
    int NW = 1, NH = 1, RW = 3, RH = 3;
    if (NX < NXMax && NY < NYMax && Random(5) == 1) {
      if (Clear(NX + 1, NY) && Clear(NX + 1, NY + 1) && Clear(NX, NY + 1)) {
        NW = NH = 2;
        RW = RH = 8;
      }
    } else if (NX < NXMax && Random(4) == 1) {
      int T = Random(3) + 1;
      while (T > 0 && NX + NW <= NXMax) {
        if (Clear(NX + NW, NY)) {
          ++NW;
          RW += 5;
          --T;
        } else {
          T = 0;
        }
      }
    } else if (NY < NYMax && Random(4) == 1) {
      int T = Random(3) + 1;
      while (T > 0 && NY + NH <= NYMax) {
        if (Clear(NX, NY + NH)) {
          ++NH;
          RH += 5;
          --T;
        } else {
          T = 0;
        }
      }
    }
    RoomRenderer(RX, RY, RW, RH);
    for (int nx = NX; nx < NX + NW; ++nx)
      for (int ny = NY; ny < NY + NH; ++ny) Clear(nx, ny) = false;
  }

  void FillDungeon() {
    for (int nx = 1; nx <= NXMax; ++nx)
      for (int ny = 1; ny <= NYMax; ++ny)
        Clear(nx, ny) = GetTerrain(NodeX(nx), NodeY(ny)) == Floor;
    const int NumRooms = std::max(1, NXMax * NYMax / 3);
    for (int i = 0; i < NumRooms; ++i) {
      int px = 1, py = 1;
      for (int t = 0; t < NODE_PICKS; ++t) {
        px = Random(NXMax) + 1;
        py = Random(NYMax) + 1;
        if (Clear(px, py)) break;
      }
      if (Clear(px, py)) DrawRoom(px, py);
    }
  }

  bool IsGoodEntrance(int X, int Y, int D) const {
    if (GetTerrain(X, Y) != Wall) return false;
    const DirStep s = AngDirOf(D);
    for (;;) {
      X += s.dX;
      Y += s.dY;
      if (!InRect(X, Y)) return false;
      if (GetTerrain(X, Y) == Floor) return true;
    }
  }

  void RenderEntrance(int X, int Y, int D) {
    if (OnTheMap(X, Y)) {
      GB->Map(X, Y).Terr = TERRAIN_THRESHOLD;
      AddDoor(GB, MF, DoorPrototype, X, Y);
    }
    const DirStep s = AngDirOf(D);
    for (;;) {
      X += s.dX;
      Y += s.dY;
      // A doorway met on the way is floor enough: digging on through it
      // would leave its door standing on bare floor.
      const int t = GetTerrain(X, Y);
      if (!InRect(X, Y) || t == Floor || t == TERRAIN_THRESHOLD) break;
      if (OnTheMap(X, Y) && IsLegalTerrain(Floor)) GB->Map(X, Y).Terr = static_cast<int16_t>(Floor);
    }
  }

  // Each entrance costs 11 to 60 tries and each miss one, so the loop ends
  // after at most 50 rounds.
  void AddWayOut() {
    int Tries = 50;
    while (Tries > 0) {
      const int side = Random(4);
      int X = 0, Y = 0, D = 0;
      if (side == 0) {
        X = X0 + 2 + Random(W - 2);
        Y = Y0;
        D = 2;
      } else if (side == 1) {
        X = X0 + 2 + Random(W - 2);
        Y = Y0 + H - 1;
        D = 6;
      } else if (side == 2) {
        X = X0;
        Y = Y0 + 2 + Random(H - 2);
        D = 0;
      } else {
        X = X0 + W - 1;
        Y = Y0 + 2 + Random(H - 2);
        D = 4;
      }
      if (IsGoodEntrance(X, Y, D)) {
        RenderEntrance(X, Y, D);
        const int cost = Random(50);
        Tries -= cost + 10;
      }
      --Tries;
    }
  }
};

}  // namespace

SAttPtr ProcessMonkeyMaze(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W,
                          int H, bool MakeExternalDoor) {
  const int Floor = DecideTerrainType(MF, CS, STAT_MFFLOOR);
  const int Wall = DecideTerrainType(MF, CS, STAT_MFBORDER);
  if (GB == nullptr) return nullptr;
  Maze m{GB, MF, X0, Y0, W, H, Floor, Wall,
         SeekCurrentLevelVrenn(MF, VG_METATERRAIN, GS_METADOOR),
         // A feature wider than the board still gets a grid that fits it.
         std::clamp(W / 5, 0, MAZE_MAX_NODES), std::clamp(H / 5, 0, MAZE_MAX_NODES)};
  RectFill(GB, Wall, 0, X0, Y0, W, H);
  if (m.NXMax > 0 && m.NYMax > 0) {
    m.DrawTheMaze();
    m.FillDungeon();
    if (MakeExternalDoor) m.AddWayOut();
  }
  return m.Cells;
}
