// The painting commands of the map language: FILL, the three walls,
// CARVE, SCATTER, ELLIPSE, LATTICE and MITOSE, and the primitives they
// share. Random draws happen only for tiles on the board, one per
// statement, in the order the commands have always made them.
#include <algorithm>
#include <cstdlib>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "world/mapgen/randmaps.h"
#include "world/mapgen/randmaps_int.h"

using namespace randmaps_int;

namespace {

// The one place a command writes a terrain code.
inline void SetTerr(GameBoardPtr GB, int X, int Y, int T) {
  if (OnTheMap(X, Y) && IsLegalTerrain(T)) GB->Map(X, Y).Terr = static_cast<int16_t>(T);
}

// A cave carver can only lower the wall share when it has a floor to lay
// that differs from the wall.
bool CanCarve(int Floor1, int Floor2, int Wall) {
  return (IsLegalTerrain(Floor1) && Floor1 != Wall) ||
         (IsLegalTerrain(Floor2) && Floor2 != Wall);
}

// Enough tries for any cave on the board: a carve of a full 50 x 50 area
// usually needs a few hundred.
constexpr int CARVE_MAX_TRIES = 10000;

void CarveANL(GameBoardPtr GB, int X, int Y, int Floor1, int Floor2) {
  int X1, X2, Y1, Y2;
  if (Random(2) == 1) {
    const int d = Random(15);
    X1 = X - 3 - d;
    X2 = X;
  } else {
    const int d = Random(15);
    X1 = X;
    X2 = X + 3 + d;
  }
  if (Random(2) == 1) {
    const int d = Random(10);
    Y1 = Y - 2 - d;
    Y2 = Y;
  } else {
    const int d = Random(10);
    Y1 = Y;
    Y2 = Y + 2 + d;
  }
  for (int xt = X1; xt <= X2; ++xt) DrawTerrain(GB, xt, Y, Floor1, Floor2);
  for (int yt = Y1; yt <= Y2; ++yt) DrawTerrain(GB, X, yt, Floor1, Floor2);
}

// Recursive division of an area into rooms.
struct Mitosis {
  GameBoardPtr GB;
  int Wall;
  VrennPtr DoorPrototype;
  SAttPtr Cells = nullptr;

  bool IsGoodWallAnchor(int X, int Y) const {
    return OnTheMap(X, Y) && GB->Map(X, Y).Terr != TERRAIN_THRESHOLD;
  }

  void AddRoom(int CX, int CY, int CW, int CH) {
    // An area with no floor left is no room for anything to stand in.
    if (CW < 1 || CH < 1) return;
    StoreSAtt(Cells, std::to_string(CX) + " " + std::to_string(CY) + " " + std::to_string(CW) +
                         " " + std::to_string(CH));
  }

  void SplitSideBySide(int CX, int CY, int CW, int CH) {
    for (int t = 0; t < 6; ++t) {
      const int Offset = Random(CW - 2) + 1;
      if (IsGoodWallAnchor(CX + Offset, CY - 1) && IsGoodWallAnchor(CX + Offset, CY + CH)) {
        DrawWall(GB, CX + Offset, CY, CH, DW_VERTICAL, Wall, DoorPrototype);
        Divide(CX, CY, Offset, CH);
        Divide(CX + Offset + 1, CY, CW - Offset - 1, CH);
        return;
      }
    }
    AddRoom(CX, CY, CW, CH);
  }

  void SplitTopAndBottom(int CX, int CY, int CW, int CH) {
    for (int t = 0; t < 6; ++t) {
      const int Offset = Random(CH - 2) + 1;
      if (IsGoodWallAnchor(CX - 1, CY + Offset) && IsGoodWallAnchor(CX + CW, CY + Offset)) {
        DrawWall(GB, CX, CY + Offset, CW, DW_HORIZONTAL, Wall, DoorPrototype);
        Divide(CX, CY, CW, Offset);
        Divide(CX, CY + Offset + 1, CW, CH - Offset - 1);
        return;
      }
    }
    AddRoom(CX, CY, CW, CH);
  }

  // Every split leaves two strictly smaller areas, so the recursion ends.
  void Divide(int CX, int CY, int CW, int CH) {
    if (CW > 6 && CH > 1 && Random(2) == 1) {
      SplitSideBySide(CX, CY, CW, CH);
    } else if (CH > 6 && CW > 1 && Random(2) == 1) {
      SplitTopAndBottom(CX, CY, CW, CH);
    } else if (CW > CH && CW > 4 && CH > 1) {
      SplitSideBySide(CX, CY, CW, CH);
    } else if (CH > 4 && CW > 1) {
      SplitTopAndBottom(CX, CY, CW, CH);
    } else {
      AddRoom(CX, CY, CW, CH);
    }
  }
};

}  // namespace

void DrawTerrain(GameBoardPtr GB, int X, int Y, int T1, int T2) {
  if (GB == nullptr || !OnTheMap(X, Y)) return;
  const int r = Random(3);
  const int T = (r == 1 && T2 != 0) ? T2 : T1;
  SetTerr(GB, X, Y, T);
}

void RectFill(GameBoardPtr GB, int T1, int T2, int X0, int Y0, int W, int H) {
  if (GB == nullptr) return;
  // Only on-board tiles draw, so the loops run over the clipped part.
  const int x1 = std::max(X0, 1), x2 = std::min(X0 + W - 1, static_cast<int>(XMAX));
  const int y1 = std::max(Y0, 1), y2 = std::min(Y0 + H - 1, static_cast<int>(YMAX));
  for (int x = x1; x <= x2; ++x)
    for (int y = y1; y <= y2; ++y) DrawTerrain(GB, x, y, T1, T2);
}

int WallCoverage(GameBoardPtr GB, int X0, int Y0, int W, int H, int WallType) {
  if (GB == nullptr) return 0;
  const int x1 = std::max(X0, 1), x2 = std::min(X0 + W - 1, static_cast<int>(XMAX));
  const int y1 = std::max(Y0, 1), y2 = std::min(Y0 + H - 1, static_cast<int>(YMAX));
  int tiles = 0, walls = 0;
  for (int x = x1; x <= x2; ++x)
    for (int y = y1; y <= y2; ++y) {
      ++tiles;
      if (GB->Map(x, y).Terr == WallType) ++walls;
    }
  return tiles > 0 ? walls * 100 / tiles : 0;
}

void DrawWall(GameBoardPtr GB, int X, int Y, int L, int Style, int WallType,
              VrennPtr DoorPrototype) {
  if (GB == nullptr) return;
  const int DoorAt = Random(L - 2) + 2;
  for (int T = 1; T <= L; ++T) {
    if (!OnTheMap(X, Y)) break;
    if (T == DoorAt) {
      SetTerr(GB, X, Y, TERRAIN_THRESHOLD);
      AddDoor(GB, nullptr, DoorPrototype, X, Y);
    } else {
      SetTerr(GB, X, Y, WallType);
    }
    if (Style == DW_HORIZONTAL)
      ++X;
    else
      ++Y;
  }
}

void ProcessFill(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H) {
  const int Floor = DecideTerrainType(MF, CS, STAT_MFFLOOR);
  const int Marble = DecideTerrainType(MF, CS, STAT_MFMARBLE);
  RectFill(GB, Floor, Marble, X0, Y0, W, H);
}

void ProcessWall(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H,
                 bool AddGaps, bool AddDoors) {
  const int Border = DecideTerrainType(MF, CS, STAT_MFBORDER);
  if (GB == nullptr) return;
  const bool gaps = AddGaps && MF != nullptr;
  VrennPtr proto = nullptr;
  if (gaps && AddDoors) proto = SeekCurrentLevelVrenn(MF->SubCom, VG_METATERRAIN, GS_METADOOR);

  // A gap is only cut where no later side draws over it again: on a side
  // too short to have a middle, or on a rectangle one tile thin, the
  // opening would be walled up and its door left standing in the wall.
  auto side = [&](int GX, int GY, bool may_gap, int XA, int YA, int dx, int dy, int len) {
    int X = XA, Y = YA;
    for (int i = 0; i < len; ++i, X += dx, Y += dy) {
      if (!OnTheMap(X, Y)) continue;
      if (gaps && may_gap && X == GX && Y == GY) {
        if (AddDoors) {
          SetTerr(GB, X, Y, TERRAIN_THRESHOLD);
          AddDoor(GB, MF, proto, X, Y);
        } else {
          SetTerr(GB, X, Y, 1);
        }
      } else {
        SetTerr(GB, X, Y, Border);
      }
    }
  };
  int GX = X0 + 1 + Random(W - 2);
  side(GX, Y0, W >= 3 && H >= 2, X0, Y0, 1, 0, W);
  GX = X0 + 1 + Random(W - 2);
  side(GX, Y0 + H - 1, W >= 3, X0, Y0 + H - 1, 1, 0, W);
  int GY = Y0 + 1 + Random(H - 2);
  side(X0 + W - 1, GY, H >= 3 && W >= 2, X0 + W - 1, Y0, 0, 1, H);
  GY = Y0 + 1 + Random(H - 2);
  side(X0, GY, H >= 3, X0, Y0, 0, 1, H);
}

void ProcessCarve(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W, int H) {
  const int Floor1 = DecideTerrainType(MF, CS, STAT_MFFLOOR);
  const int Floor2 = DecideTerrainType(MF, CS, STAT_MFMARBLE);
  const int Wall = DecideTerrainType(MF, CS, STAT_MFBORDER);
  if (GB == nullptr) return;
  RectFill(GB, Wall, 0, X0, Y0, W, H);
  CarveANL(GB, X0 + W / 2, Y0 + H / 2, Floor1, Floor2);
  if (!CanCarve(Floor1, Floor2, Wall)) return;
  // New passages grow only from floor already carved, so the caves stay
  // connected. The share of wall changes only when a passage is drawn.
  int coverage = WallCoverage(GB, X0, Y0, W, H, Wall);
  for (int tries = 0; coverage > 50 && tries < CARVE_MAX_TRIES; ++tries) {
    const int px = X0 + 1 + Random(W - 2);
    const int py = Y0 + 1 + Random(H - 2);
    if (OnTheMap(px, py) && GB->Map(px, py).Terr != Wall) {
      CarveANL(GB, px, py, Floor1, Floor2);
      coverage = WallCoverage(GB, X0, Y0, W, H, Wall);
    }
  }
}

void ProcessScatter(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W,
                    int H) {
  const int T1 = DecideTerrainType(MF, CS, STAT_MFFLOOR);
  const int T2 = DecideTerrainType(MF, CS, STAT_MFMARBLE);
  const int T3 = DecideTerrainType(MF, CS, STAT_MFSPECIAL);
  if (GB == nullptr || W <= 0 || H <= 0) return;
  const int n = (W * H) / 2;
  for (int i = 0; i < n; ++i) {
    const int xa = Random((W + 1) / 2);
    const int xb = Random((W + 1) / 2);
    const int ya = Random((H + 1) / 2);
    const int yb = Random((H + 1) / 2);
    const int X = X0 + W / 2 + xa - xb;
    const int Y = Y0 + H / 2 + ya - yb;
    if (!OnTheMap(X, Y)) continue;
    const int t = GB->Map(X, Y).Terr;
    if (t == T1 && IsLegalTerrain(T2))
      SetTerr(GB, X, Y, T2);
    else if (t == T2 && IsLegalTerrain(T3))
      SetTerr(GB, X, Y, T3);
    else if (t != T3 && IsLegalTerrain(T1))
      SetTerr(GB, X, Y, T1);
  }
}

void ProcessEllipse(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W,
                    int H) {
  const int T1 = DecideTerrainType(MF, CS, STAT_MFFLOOR);
  const int T2 = DecideTerrainType(MF, CS, STAT_MFMARBLE);
  const int T3 = DecideTerrainType(MF, CS, STAT_MFSPECIAL);
  if (GB == nullptr || W <= 0 || H <= 0) return;
  const int MX = X0 + (W - 1) / 2, MY = Y0 + (H - 1) / 2;
  const int x1 = std::max(X0, 1), x2 = std::min(X0 + W - 1, static_cast<int>(XMAX));
  const int y1 = std::max(Y0, 1), y2 = std::min(Y0 + H - 1, static_cast<int>(YMAX));
  for (int X = x1; X <= x2; ++X)
    for (int Y = y1; Y <= y2; ++Y) {
      const int SX = std::abs(X - MX) * 100 / W;
      const int SY = std::abs(Y - MY) * 100 / H;
      const int SR = Range(0, 0, SX, SY);
      if (SR <= 17 && IsLegalTerrain(T3))
        SetTerr(GB, X, Y, T3);
      else if (SR <= 33 && IsLegalTerrain(T2))
        SetTerr(GB, X, Y, T2);
      else if (SR <= 50 && IsLegalTerrain(T1))
        SetTerr(GB, X, Y, T1);
    }
}

void ProcessLattice(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W,
                    int H) {
  const int Field = DecideTerrainType(MF, CS, STAT_MFFLOOR);
  const int Line = DecideTerrainType(MF, CS, STAT_MFSPECIAL);
  if (GB == nullptr) return;
  RectFill(GB, Field, 0, X0, Y0, W, H);
  // Each band start moves at least 8 tiles on, so both loops end.
  int P = X0;
  while (X0 + W > P) {
    P += 8 + std::max(0, static_cast<int>(RollStep(10)));
    for (int X = P; X <= P + 3 && X < X0 + W; ++X)
      for (int Y = Y0; Y < Y0 + H; ++Y) SetTerr(GB, X, Y, Line);
  }
  P = Y0;
  while (Y0 + H > P) {
    P += 8 + std::max(0, static_cast<int>(RollStep(10)));
    for (int Y = P; Y <= P + 3 && Y < Y0 + H; ++Y)
      for (int X = X0; X < X0 + W; ++X) SetTerr(GB, X, Y, Line);
  }
}

SAttPtr ProcessMitose(GameBoardPtr GB, VrennPtr MF, std::string& CS, int X0, int Y0, int W,
                      int H) {
  const int Floor = DecideTerrainType(MF, CS, STAT_MFFLOOR);
  const int Wall = DecideTerrainType(MF, CS, STAT_MFBORDER);
  if (GB == nullptr) return nullptr;
  Mitosis m{GB, Wall, SeekCurrentLevelVrenn(MF, VG_METATERRAIN, GS_METADOOR)};
  RectFill(GB, Floor, 0, X0 + 1, Y0 + 1, W - 2, H - 2);
  m.Divide(X0 + 1, Y0 + 1, W - 2, H - 2);
  return m.Cells;
}
