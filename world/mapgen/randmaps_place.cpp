// The things of a generated map rather than its terrain: doors, the places
// of sub-features inside their container, the meta-terrain a feature
// carries, the CELL conversion of doors, and the random features that fill
// the empty parts of a large feature.
#include <algorithm>
#include <array>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/model/kindmath.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "world/mapgen/randmaps.h"
#include "world/mapgen/randmaps_int.h"

using namespace randmaps_int;

namespace {

constexpr int PLACEMENT_TRIES = 10000;
constexpr int PLACEMENT_STRICT_TRIES = 9000;  // the region test is dropped after these
constexpr int SPOT_TRIES = 100;
constexpr int GAPFILL_TRIES = 15000;

void SetPosition(VrennPtr V, int X, int Y) {
  SetNAtt(V->NA, NAG_LOCATION, NAS_X, X);
  SetNAtt(V->NA, NAG_LOCATION, NAS_Y, Y);
}

using kinds::Sat16;

// The terrain that hides a secret door: the first impassable orthogonal
// neighbour, else whatever the last neighbour looked at holds.
int LocalWall(GameBoardPtr GB, int X, int Y) {
  static constexpr int order[4] = {0, 2, 4, 6};
  int last = DEFAULT_WALL_TYPE;
  for (int d : order) {
    const int nx = X + AngDir[d].dX, ny = Y + AngDir[d].dY;
    if (!OnTheMap(nx, ny)) continue;
    const int t = GB->Map(nx, ny).Terr;
    if (TerrMan(t).Pass < -99) return t;
    last = t;
  }
  return last;
}

using RectList = std::vector<FeatureArea>;

bool OverlapsAny(const RectList& rects, int X0, int Y0, int W, int H) {
  for (const FeatureArea& r : rects)
    if (RectRectOverlap(X0 - 1, Y0 - 1, W + 2, H + 2, r.X, r.Y, r.W, r.H)) return true;
  return false;
}

// The placement test of PlacementPointIsGood for a run of many tries
// against one container: the squares the features placed so far cover are
// counted in an occupancy grid with running sums along each row, so a try
// asks a few rows instead of every feature; the tiles of the region terrain
// are held in a table of running sums, so each try costs a handful of
// comparisons instead of a walk of the tree and a scan of the region. Both
// are brought up to date whenever the board or the container changes.
// Features reaching past the grid (a container may lie far off the board)
// are kept in a plain list and compared one by one, so the answers are
// exactly those of comparing every feature.
class PlacementIndex {
public:
  PlacementIndex(GameBoardPtr GB, VrennPtr Container, int STerr) : GB_(GB), STerr_(STerr) {
    if (Container != nullptr)
      for (VrennPtr SF = Container->SubCom; SF != nullptr; SF = SF->Next) Add(SF);
    Recount();
  }

  void Add(VrennPtr SF) {
    if (SF->G != VG_MAPFEATURE) return;
    if (!OnTheMap(SF->Stat[STAT_XPOS], SF->Stat[STAT_YPOS])) return;
    AddRect({SF->Stat[STAT_XPOS], SF->Stat[STAT_YPOS], SF->Stat[STAT_MFWIDTH], SF->Stat[STAT_MFHEIGHT]});
  }
  void AddRect(const FeatureArea& r) {
    if (r.W <= 0 || r.H <= 0) return;  // an empty rectangle overlaps nothing
    if (r.X < kLo || r.Y < kLo || r.X + r.W - 1 > kHi || r.Y + r.H - 1 > kHi) {
      far_.push_back(r);
      return;
    }
    for (int y = r.Y; y < r.Y + r.H; ++y) {
      auto& row = covered_[y - kLo];
      for (int x = r.X; x < r.X + r.W; ++x) ++row[x - kLo];
      auto& sums = row_sums_[y - kLo];
      for (int i = 0; i < kSide; ++i) sums[i + 1] = sums[i] + (row[i] != 0 ? 1 : 0);
    }
  }

  void Recount() {
    for (int x = 0; x <= XMAX; ++x)
      for (int y = 0; y <= YMAX; ++y) {
        if (x == 0 || y == 0) {
          sum_[x][y] = 0;
          continue;
        }
        sum_[x][y] = sum_[x - 1][y] + sum_[x][y - 1] - sum_[x - 1][y - 1] +
                     (GB_ != nullptr && GB_->Map(x, y).Terr == STerr_ ? 1 : 0);
      }
  }

  // Whether the rectangle, grown by one square on every side, meets a
  // placed feature.
  bool Overlaps(int X0, int Y0, int W, int H) const {
    const int x1 = std::max(X0 - 1, kLo), x2 = std::min(X0 + W, kHi);
    const int y1 = std::max(Y0 - 1, kLo), y2 = std::min(Y0 + H, kHi);
    if (x1 <= x2)
      for (int y = y1; y <= y2; ++y) {
        const auto& sums = row_sums_[y - kLo];
        if (sums[x2 - kLo + 1] != sums[x1 - kLo]) return true;
      }
    return OverlapsAny(far_, X0, Y0, W, H);
  }

  bool Good(int SCheck, int X0, int Y0, int W, int H) const {
    if (Overlaps(X0, Y0, W, H)) return false;
    if (SCheck == 0 || GB_ == nullptr) return true;
    const int x1 = std::max(X0 - 1, 1), x2 = std::min(X0 + W, static_cast<int>(XMAX));
    const int y1 = std::max(Y0 - 1, 1), y2 = std::min(Y0 + H, static_cast<int>(YMAX));
    int n = 0;
    if (x1 <= x2 && y1 <= y2)
      n = sum_[x2][y2] - sum_[x1 - 1][y2] - sum_[x2][y1 - 1] + sum_[x1 - 1][y1 - 1];
    return SCheck > 0 ? n > 0 : n == 0;
  }

private:
  // The grid reaches well past the board on every side.
  static constexpr int kLo = -32, kHi = XMAX + 32, kSide = kHi - kLo + 1;
  GameBoardPtr GB_;
  int STerr_;
  RectList far_;
  // Held on the heap: an index lives on the stack of a feature's drawing,
  // which may nest.
  std::vector<std::array<uint16_t, kSide>> covered_ = std::vector<std::array<uint16_t, kSide>>(kSide);
  std::vector<std::array<uint16_t, kSide + 1>> row_sums_ = std::vector<std::array<uint16_t, kSide + 1>>(kSide);
  int sum_[XMAX + 1][YMAX + 1];
};

}  // namespace

bool RectPointOverlap(int X1, int Y1, int X2, int Y2, int PX, int PY) {
  return PX >= X1 && PX <= X2 && PY >= Y1 && PY <= Y2;
}

bool RectRectOverlap(int X1, int Y1, int W1, int H1, int X2, int Y2, int W2, int H2) {
  if (W1 <= 0 || H1 <= 0 || W2 <= 0 || H2 <= 0) return false;
  return X1 <= X2 + W2 - 1 && X2 <= X1 + W1 - 1 && Y1 <= Y2 + H2 - 1 && Y2 <= Y1 + H1 - 1;
}

void AddDoor(GameBoardPtr GB, VrennPtr MF, VrennPtr DoorPrototype, int X, int Y) {
  if (GB == nullptr) return;
  VrennPtr door = nullptr;
  if (DoorPrototype != nullptr) {
    door = CloneVrenn(DoorPrototype);
  } else {
    door = NewVrenn(nullptr);
    door->G = VG_METATERRAIN;
    door->S = GS_METADOOR;
    door->V = 5;
    InitVrenn(door);
  }
  SetPosition(door, X, Y);

  if (MF != nullptr) {
    const std::string name = VrennSAttValue(MF, "NAME");
    std::string name_org = VrennSAttValue(MF, "NAME_ORG");
    if (name_org.empty()) name_org = name;
    if (!name.empty()) {
      SetSAtt(door->SA,
              "NAME_ORG <" + ReplaceHash(I18N_MsgString("RANDMAPS_DoorSign_org"), name_org) + ">");
      SetSAtt(door->SA, "NAME <" + ReplaceHash(I18N_MsgString("RANDMAPS_DoorSign"), name) + ">");
    }
    const int32_t lock = NAttValue(MF->NA, NAG_NARRATIVE, NAS_LOCKEDDOORCHANCE);
    if (lock > 0) {
      const int roll = Random(100);
      if (roll < lock) door->Stat[STAT_LOCK] = static_cast<int16_t>(roll / 4 + 5);
    }
    const int32_t secret = NAttValue(MF->NA, NAG_NARRATIVE, NAS_SECRETDOORCHANCE);
    if (secret > 0) {
      const int roll = Random(100);
      if (roll < secret) {
        // Without a scene the door is not kept, so its doorway stays open.
        if (GB->Scene != nullptr) DrawTerrain(GB, X, Y, LocalWall(GB, X, Y), 0);
        door->Stat[STAT_METAVISIBILITY] = static_cast<int16_t>(roll / 4 + 5);
      }
    }
  }

  if (GB->Scene != nullptr)
    InsertInvCom(GB->Scene, door);
  else
    DisposeVrenn(door);
}

void ConvertDoors(GameBoardPtr GB, VrennPtr DoorPrototype, int X0, int Y0, int W, int H) {
  if (GB == nullptr || GB->Scene == nullptr || DoorPrototype == nullptr) return;
  bool converted[XMAX][YMAX] = {};
  VrennPtr scene = GB->Scene;
  VrennPtr D = scene->InvCom;
  while (D != nullptr) {
    VrennPtr next = D->Next;
    if (D->G == VG_METATERRAIN && D->S == GS_METADOOR) {
      const int32_t X = NAttValue(D->NA, NAG_LOCATION, NAS_X);
      const int32_t Y = NAttValue(D->NA, NAG_LOCATION, NAS_Y);
      if (OnTheMap(X, Y) && !converted[X - 1][Y - 1] &&
          RectPointOverlap(X0 - 1, Y0 - 1, X0 + W, Y0 + H, X, Y)) {
        VrennPtr copy = CloneVrenn(DoorPrototype);
        SetPosition(copy, X, Y);
        RemoveVrenn(scene->InvCom, D);
        InsertInvCom(scene, copy);
        converted[X - 1][Y - 1] = true;
      }
    }
    D = next;
  }
}

bool RegionClear(GameBoardPtr GB, int SCheck, int STerr, int X0, int Y0, int W, int H) {
  if (SCheck == 0 || GB == nullptr) return true;
  // Only on-board tiles count, so the scan runs over the clipped region.
  const int x1 = std::max(X0 - 1, 1), x2 = std::min(X0 + W, static_cast<int>(XMAX));
  const int y1 = std::max(Y0 - 1, 1), y2 = std::min(Y0 + H, static_cast<int>(YMAX));
  bool found = false;
  for (int x = x1; x <= x2 && !found; ++x)
    for (int y = y1; y <= y2; ++y)
      if (GB->Map(x, y).Terr == STerr) {
        found = true;
        break;
      }
  return SCheck > 0 ? found : !found;
}

Point RandomPointWithinBounds(VrennPtr Container, int W, int H) {
  Point p;
  if (Container == nullptr || Container->G == VG_SCENE) {
    const int rx = Random(47 - W);
    const int ry = Random(47 - H);
    p.X = Sat16(3 + rx);
    p.Y = Sat16(3 + ry);
    return p;
  }
  const int CX = Container->Stat[STAT_XPOS], CY = Container->Stat[STAT_YPOS];
  const int CW = Container->Stat[STAT_MFWIDTH], CH = Container->Stat[STAT_MFHEIGHT];
  int X = CX + 1;
  if (W < CW - 3) X += Random(CW - W - 4);
  int Y = CY + 1;
  if (H < CH - 3) Y += Random(CH - H - 4);
  p.X = Sat16(X);
  p.Y = Sat16(Y);
  return p;
}

bool PlacementPointIsGood(GameBoardPtr GB, VrennPtr Container, int SCheck, int STerr, int X0,
                          int Y0, int W, int H) {
  if (Container != nullptr) {
    for (VrennPtr SF = Container->SubCom; SF != nullptr; SF = SF->Next) {
      if (SF->G != VG_MAPFEATURE) continue;
      if (!OnTheMap(SF->Stat[STAT_XPOS], SF->Stat[STAT_YPOS])) continue;
      if (RectRectOverlap(X0 - 1, Y0 - 1, W + 2, H + 2, SF->Stat[STAT_XPOS], SF->Stat[STAT_YPOS],
                          SF->Stat[STAT_MFWIDTH], SF->Stat[STAT_MFHEIGHT]))
        return false;
    }
  }
  return RegionClear(GB, SCheck, STerr, X0, Y0, W, H);
}

void SelectPlacementPoint(GameBoardPtr GB, VrennPtr Container, VrennPtr MF, SAttPtr& Cells,
                          int SCheck, int STerr) {
  if (MF == nullptr) return;
  if (Cells != nullptr) {
    SAttPtr cell = SelectRandomSAtt(Cells);
    std::string text = cell->Info;
    MF->Stat[STAT_XPOS] = Sat16(ExtractValue(text));
    MF->Stat[STAT_YPOS] = Sat16(ExtractValue(text));
    MF->Stat[STAT_MFWIDTH] = Sat16(ExtractValue(text));
    MF->Stat[STAT_MFHEIGHT] = Sat16(ExtractValue(text));
    RemoveSAtt(Cells, cell);
    PurgeSAtt(Cells);
    return;
  }
  if (OnTheMap(MF->Stat[STAT_XPOS], MF->Stat[STAT_YPOS])) return;

  const int W = MF->Stat[STAT_MFWIDTH], H = MF->Stat[STAT_MFHEIGHT];
  const PlacementIndex index(GB, Container, STerr);
  Point P;
  for (int tries = 1; tries <= PLACEMENT_TRIES; ++tries) {
    P = RandomPointWithinBounds(Container, W, H);
    if (tries > PLACEMENT_STRICT_TRIES) SCheck = 0;
    if (index.Good(SCheck, P.X, P.Y, W, H)) break;
  }
  MF->Stat[STAT_XPOS] = P.X;
  MF->Stat[STAT_YPOS] = P.Y;
}

bool ThingInSpot(GameBoardPtr GB, int X, int Y) {
  if (GB == nullptr || GB->Scene == nullptr) return false;
  for (VrennPtr T = GB->Scene->InvCom; T != nullptr; T = T->Next) {
    if (!VrennIsLive(T)) continue;
    if (NAttValue(T->NA, NAG_LOCATION, NAS_X) == X && NAttValue(T->NA, NAG_LOCATION, NAS_Y) == Y)
      return true;
  }
  return false;
}

Point SelectSpotInFeature(GameBoardPtr GB, VrennPtr MF) {
  const FeatureArea a = AreaOf(MF);
  Point P;
  int T = SPOT_TRIES;
  do {
    int X, Y;
    if (a.W > 4 && a.H > 4) {
      const int rx = Random(a.W - 4);
      const int ry = Random(a.H - 4);
      X = a.X + 2 + rx;
      Y = a.Y + 2 + ry;
    } else if (a.W > 2 && a.H > 2 && T == SPOT_TRIES) {
      const int rx = Random(a.W - 2);
      const int ry = Random(a.H - 2);
      X = a.X + 1 + rx;
      Y = a.Y + 1 + ry;
    } else if (a.W > 1 && a.H > 1) {
      const int rx = Random(a.W);
      const int ry = Random(a.H);
      X = a.X + rx;
      Y = a.Y + ry;
    } else {
      X = a.X;
      Y = a.Y;
      T = 0;
    }
    P.X = Sat16(X);
    P.Y = Sat16(Y);
    --T;
  } while (ThingInSpot(GB, P.X, P.Y) && T >= 1);
  return P;
}

void PlaceMetaTerrain(GameBoardPtr GB, VrennPtr MF) {
  if (GB == nullptr || MF == nullptr) return;
  VrennPtr MT = MF->SubCom;
  while (MT != nullptr) {
    VrennPtr next = MT->Next;
    if (MT->G == VG_METATERRAIN) {
      DelinkVrenn(MF->SubCom, MT);
      if (MT->S == GS_METADOOR || GB->Scene == nullptr) {
        // A door here is the prototype of the feature's doors; without a
        // scene there is nowhere to keep anything.
        DisposeVrenn(MT);
      } else {
        const Point P = SelectSpotInFeature(GB, MF);
        SetPosition(MT, P.X, P.Y);
        MT->Scale = GB->Scene->V;
        InsertInvCom(GB->Scene, MT);
      }
    }
    MT = next;
  }
}

void DoGapFilling(GameBoardPtr GB, VrennPtr Container, int CX, int CY, int CW, int CH, int SCheck,
                  int STerr, const std::string& GapFill_String) {
  (void)CX;
  (void)CY;
  if (GB == nullptr || CW <= 12 || CH <= 12) return;
  int GFStyle[MAXGFSTYLE + 1];
  std::string list = GapFill_String;
  int N = 0;
  for (int& s : GFStyle) {
    s = static_cast<int>(Sat16(ExtractValue(list)));
    if (s != 0) ++N;
  }
  if (N == 0) return;

  PlacementIndex index(GB, Container, STerr);
  for (int t = 0; t < GAPFILL_TRIES; ++t) {
    const int W = 3 + Random(15);
    const int H = 3 + Random(15);
    const int pick = Random(N);
    const int Style = GFStyle[pick];
    const Point P = RandomPointWithinBounds(Container, W, H);
    // A container reaching far past the board would otherwise collect
    // thousands of features that draw nothing; only those that touch the
    // board are made.
    if (!RectRectOverlap(P.X, P.Y, W, H, 1, 1, XMAX, YMAX)) continue;
    if (!index.Good(SCheck, P.X, P.Y, W, H)) continue;
    VrennPtr MF = nullptr;
    if (Container != nullptr) {
      MF = NewVrenn(nullptr);
      InsertSubCom(Container, MF);
      MF->G = VG_MAPFEATURE;
      MF->S = static_cast<int16_t>(Style);
      InitVrenn(MF);
      MF->Stat[STAT_XPOS] = P.X;
      MF->Stat[STAT_YPOS] = P.Y;
      MF->Stat[STAT_MFWIDTH] = static_cast<int16_t>(W);
      MF->Stat[STAT_MFHEIGHT] = static_cast<int16_t>(H);
      index.Add(MF);
    } else {
      // Gap features drawn with no container are written into no tree;
      // they are remembered here for this run so that they still keep
      // apart from one another.
      index.AddRect({P.X, P.Y, W, H});
    }
    SAttPtr cells = TheRenderer(GB, MF, P.X, P.Y, W, H, Style);
    DisposeSAtt(cells);
    if (SCheck != 0) index.Recount();
  }
}
