// The game board unit: lines across the board, the shadow map of
// meta-terrain, obscurement, arcs, ranges and weapon reach.
#include "core/base/saturate.h"
#include "rules/locale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/ui4qm.h"
#include "core/model/qmprop.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/locale_internal.h"

using namespace locale_detail;

// ---------------------------------------------------------------------------
// The shadow map: what meta-terrain adds to each cell of the board, so that
// a line of sight reads an array instead of searching the mek list at every
// step. It describes one board at one second of its clock.

namespace {

constexpr int kShadowLevels = HISHADOW - LOWSHADOW + 1;
int16_t Shadow_Map[XMAX][YMAX][kShadowLevels];
int32_t Shadow_Map_Update = -1;
const GameBoard* Shadow_Map_Board = nullptr;

inline int16_t& ShadowCell(int x, int y, int z) {
  return Shadow_Map[x - 1][y - 1][z - LOWSHADOW];
}

bool ShadowInRange(int x, int y, int z) { return OnTheMap(x, y) && z >= LOWSHADOW && z <= HISHADOW; }

// The squares whose cells the last build wrote, in the order it wrote
// them (a square may be there more than once); every other cell of the map
// is 0. The map is built again every second that something looks, and most
// boards hold little or no meta-terrain: a build clears only these squares
// rather than the whole array. Shadow_Written_Overflow says more squares
// were written than the list holds, and the next build clears everything.
constexpr int kShadowSquares = XMAX * YMAX;
struct ShadowSquare {
  uint8_t x, y;
};
ShadowSquare Shadow_Written[kShadowSquares];
int Shadow_Written_Count = 0;
bool Shadow_Written_Overflow = false;

void ClearShadowMap() {
  if (Shadow_Written_Overflow) {
    std::memset(Shadow_Map, 0, sizeof(Shadow_Map));
  } else {
    for (int i = 0; i < Shadow_Written_Count; ++i) {
      const ShadowSquare& q = Shadow_Written[i];
      std::memset(Shadow_Map[q.x - 1][q.y - 1], 0, sizeof(Shadow_Map[0][0]));
    }
  }
  Shadow_Written_Count = 0;
  Shadow_Written_Overflow = false;
}

void NoteShadowSquare(int x, int y) {
  if (Shadow_Written_Count < kShadowSquares) {
    Shadow_Written[Shadow_Written_Count++] = ShadowSquare{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
  } else {
    Shadow_Written_Overflow = true;
  }
}

}  // namespace

void locale_detail::ShadowMapDue(GameBoardPtr GB) {
  if (GB == nullptr) return;
  if (Shadow_Map_Board != GB || Shadow_Map_Update != GB->ComTime) UpdateShadowMap(GB);
}

void locale_detail::ForgetShadowMapOf(const GameBoard* gb) {
  if (Shadow_Map_Board == gb) InvalidateShadowMap();
}

void InvalidateShadowMap() {
  Shadow_Map_Board = nullptr;
  Shadow_Map_Update = -1;
}

int16_t ShadowMapCell(int X, int Y, int Z) { return ShadowInRange(X, Y, Z) ? ShadowCell(X, Y, Z) : 0; }

// ---------------------------------------------------------------------------
// Lines, the shadow map and obscurement.

Point SolveLine(int X1, int Y1, int X2, int Y2, int N) {
  if (X1 == X2 && Y1 == Y2) return Point{Sat16(X1), Sat16(Y1), 0};
  int64_t x0 = 10LL * X1 + 5;
  int64_t y0 = 10LL * Y1 + 5;
  int64_t dX = static_cast<int64_t>(X2) - X1;
  int64_t dY = static_cast<int64_t>(Y2) - Y1;
  int64_t s = 10LL * N;
  int64_t adX = dX < 0 ? -dX : dX;
  int64_t adY = dY < 0 ? -dY : dY;
  int64_t x;
  int64_t y;
  if (adX > adY) {
    x = dX > 0 ? x0 + s : x0 - s;
    y = y0 + (s * dY) / adX;
  } else {
    y = dY > 0 ? y0 + s : y0 - s;
    x = x0 + (s * dX) / adY;
  }
  if (x < 0) x -= 10;
  if (y < 0) y -= 10;
  return Point{Sat16(x / 10), Sat16(y / 10), 0};
}

Point SolveLine(int X1, int Y1, int Z1, int X2, int Y2, int Z2, int N) {
  int dx = X2 - X1;
  int dy = Y2 - Y1;
  int L = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  Point p = SolveLine(X1, Y1, X2, Y2, N);
  p.Z = SolveLine(0, Z1, L, Z2, N).Y;
  return p;
}

void UpdateShadowMap(GameBoardPtr GB) {
  ClearShadowMap();
  if (GB == nullptr) {
    InvalidateShadowMap();
    return;
  }
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (Marked(m) || m->G != VG_METATERRAIN || !NotDestroyed(m)) continue;
    int32_t x = NAttOf(m, NAG_LOCATION, NAS_X);
    int32_t y = NAttOf(m, NAG_LOCATION, NAS_Y);
    if (!OnTheMap(x, y)) continue;
    int top = std::min<int>(m->Stat[STAT_ALTITUDE], HISHADOW);
    bool wall = m->Stat[STAT_PASS] < -99;
    int16_t obs = m->Stat[STAT_OBSCUREMENT];
    if (top >= LOWSHADOW) NoteShadowSquare(x, y);
    for (int z = LOWSHADOW; z <= top; ++z) {
      int16_t& c = ShadowCell(x, y, z);
      if (wall) {
        c = -1;
      } else if (c >= 0) {
        c = Sat16(static_cast<int32_t>(c) + obs);
      }
    }
  }
  Shadow_Map_Board = GB;
  Shadow_Map_Update = GB->ComTime;
}

namespace {

int ClampZ(int z) { return z < LOWSHADOW ? LOWSHADOW : (z > HISHADOW ? HISHADOW : z); }

// The sight test of one cell, the shadow map already current.
bool CellBlocks(GameBoardPtr GB, int x, int y, int z) {
  z = ClampZ(z);
  if (!OnTheMap(x, y)) return z < TerrMan(1).Altitude;  // beyond the edge lies open ground
  if (ShadowCell(x, y, z) < 0) return true;
  return z < TerrainAt(GB, x, y).Altitude;
}

}  // namespace

namespace {

// TileBlocksLOS when the shadow map is due: kept out of line so that the
// common case, a map already current, saves and restores nothing.
[[gnu::noinline]] bool BlocksOnNewShadowMap(GameBoardPtr GB, int X, int Y, int Z) {
  UpdateShadowMap(GB);
  return CellBlocks(GB, X, Y, Z);
}

}  // namespace

// The hot maps ask this of every square of the board for every fill.
bool TileBlocksLOS(GameBoardPtr GB, int X, int Y, int Z) {
  if (GB == nullptr) return false;
  if (Shadow_Map_Board != GB || Shadow_Map_Update != GB->ComTime) [[unlikely]] {
    return BlocksOnNewShadowMap(GB, X, Y, Z);
  }
  return CellBlocks(GB, X, Y, Z);
}

namespace {

// The points SolveLine gives for N = 1, 2, 3, ... of one line, without a
// division per step: the short-axis offset (s dShort) div |dLong| grows by
// a fixed quotient and remainder each step. Sight sweeps spend most of
// their time here.
struct LineStepper {
  int64_t baseLong = 0, baseShort = 0;  // tenths, centre of the start square
  int longSign = 0, shortSign = 0;
  int64_t den = 1, incQ = 0, incR = 0, q = 0, r = 0, s = 0;
  bool xLong = false;
  bool same = false;
  int64_t fixedX = 0, fixedY = 0;

  LineStepper(int X1, int Y1, int X2, int Y2) {
    const int64_t dX = static_cast<int64_t>(X2) - X1;
    const int64_t dY = static_cast<int64_t>(Y2) - Y1;
    same = dX == 0 && dY == 0;
    fixedX = X1;
    fixedY = Y1;
    const int64_t adX = dX < 0 ? -dX : dX;
    const int64_t adY = dY < 0 ? -dY : dY;
    xLong = adX > adY;
    const int64_t dLong = xLong ? dX : dY;
    const int64_t dShort = xLong ? dY : dX;
    baseLong = 10 * static_cast<int64_t>(xLong ? X1 : Y1) + 5;
    baseShort = 10 * static_cast<int64_t>(xLong ? Y1 : X1) + 5;
    longSign = dLong > 0 ? 1 : -1;
    shortSign = dShort < 0 ? -1 : 1;
    den = dLong < 0 ? -dLong : dLong;
    if (den == 0) den = 1;
    const int64_t step = 10 * (dShort < 0 ? -dShort : dShort);
    incQ = step / den;
    incR = step % den;
  }

  static int16_t Tenths(int64_t v) { return Sat16((v < 0 ? v - 10 : v) / 10); }

  // The next point: step N after N calls.
  void Next(int16_t& x, int16_t& y) {
    if (same) {
      x = Sat16(fixedX);
      y = Sat16(fixedY);
      return;
    }
    s += 10;
    q += incQ;
    r += incR;
    if (r >= den) {
      ++q;
      r -= den;
    }
    const int16_t l = Tenths(baseLong + longSign * s);
    const int16_t h = Tenths(baseShort + shortSign * q);
    x = xLong ? l : h;
    y = xLong ? h : l;
  }
};

}  // namespace

// The long axis moves one square a step, the short axis and the height by
// a running quotient and remainder: plain int arithmetic, as every point
// lies on the map and all values are small.
void SightCells::Build(GameBoardPtr GB) {
  for (int k = 0; k < kLevels; ++k) {
    const int z = kLow + k;
    const int zc = ClampZ(z);
    for (int x = 1; x <= XMAX; ++x) {
      for (int y = 1; y <= YMAX; ++y) {
        const TerrDesc& terr = TerrMan(GB->Map.Cells[x - 1][y - 1].Terr);
        const int shadow = ShadowCell(x, y, zc);
        int32_t add = 0;
        if (terr.Altitude == z) add = terr.Obscurement + (zc == z && shadow > 0 ? shadow : 0);
        uint16_t c = static_cast<uint16_t>(std::min<int32_t>(add, INT16_MAX));
        if (shadow < 0 || zc < terr.Altitude) c |= kBlocks;
        cell[k][x - 1][y - 1] = c;
      }
    }
  }
}

SightLine::SightLine(GameBoardPtr GB, int X1, int Y1, int Z1, int X2, int Y2, int Z2, const SightCells* Cells)
    : gb_(GB), cells_(Cells) {
  const int dx = X2 - X1;
  const int dy = Y2 - Y1;
  L_ = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  if (L_ <= 0) return;
  const bool xl = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy);
  const int dLong = xl ? dx : dy;
  const int dShort = xl ? dy : dx;
  const int ssign = dShort < 0 ? -1 : 1;
  den_ = dLong < 0 ? -dLong : dLong;
  const int sstep = 10 * (dShort < 0 ? -dShort : dShort);
  sStep_ = ssign * (sstep / den_);
  sCarry_ = ssign;
  sIncR_ = sstep % den_;
  sv_ = 10 * (xl ? Y1 : X1) + 5;
  xl_ = xl;
  l_ = xl ? X1 : Y1;
  lStep_ = dLong > 0 ? 1 : -1;
  // Height: the line from (0, Z1) to (L, Z2); one that climbs or falls a
  // square a step or more moves a whole square each step.
  const int dz = Z2 - Z1;
  const int adz = dz < 0 ? -dz : dz;
  zv_ = 10 * Z1 + 5;
  if (L_ > adz) {
    const int zsign = dz < 0 ? -1 : 1;
    zden_ = L_;
    zStep_ = zsign * ((10 * adz) / L_);
    zCarry_ = zsign;
    zIncR_ = (10 * adz) % L_;
  } else {
    zStep_ = dz > 0 ? 10 : -10;
  }
}

void SightLine::WalkUntil(int32_t Enough) {
  if (Done() || O_ >= Enough) return;
  // A walk to the end (every CalcObscurement) leaves out the test of what
  // was gathered at every step.
  const bool all = Enough == std::numeric_limits<int32_t>::max();
  if (cells_ != nullptr) {
    if (xl_) {
      all ? Walk<false, true, true>(Enough) : Walk<true, true, true>(Enough);
    } else {
      all ? Walk<false, true, false>(Enough) : Walk<true, true, false>(Enough);
    }
  } else if (xl_) {
    all ? Walk<false, false, true>(Enough) : Walk<true, false, true>(Enough);
  } else {
    all ? Walk<false, false, false>(Enough) : Walk<true, false, false>(Enough);
  }
}

template <bool kStopEarly, bool kCells, bool kXLong>
void SightLine::Walk(int32_t Enough) {
  // Everything in locals: the terrain lookup may log, and the compiler
  // would read the members again after every step.
  [[maybe_unused]] const GameBoard* gb = gb_;
  [[maybe_unused]] const SightCells* cells = cells_;
  const int L = L_, den = den_, sStep = sStep_, sCarry = sCarry_, sIncR = sIncR_, lStep = lStep_;
  const int zden = zden_, zStep = zStep_, zCarry = zCarry_, zIncR = zIncR_;
  int t = t_, l = l_, sv = sv_, sr = sr_, zv = zv_, zr = zr_;
  int32_t O = O_;
  bool blocked = false;
  while (t < L) {
    ++t;
    l += lStep;
    sv += sStep;
    sr += sIncR;
    if (sr >= den) {
      sv += sCarry;
      sr -= den;
    }
    zv += zStep;
    zr += zIncR;
    if (zr >= zden) {
      zv += zCarry;
      zr -= zden;
    }
    // sv stays above 0 (every point lies on the map), the height may not.
    const int h = sv / 10;
    const int px = kXLong ? l : h;
    const int py = kXLong ? h : l;
    const int pz = (zv < 0 ? zv - 10 : zv) / 10;
    bool blocks;
    if constexpr (kCells) {
      const uint16_t c = cells->At(px, py, pz);
      O += c & ~SightCells::kBlocks;
      blocks = (c & SightCells::kBlocks) != 0;
    } else {
      const TerrDesc& terr = TerrMan(gb->Map.Cells[px - 1][py - 1].Terr);
      const int alt = terr.Altitude;
      const int zc = ClampZ(pz);
      const int shadow = ShadowCell(px, py, zc);
      // Branch-free: the terrain varies from square to square.
      const int atSurface = alt == pz;
      O += atSurface * (terr.Obscurement + (zc == pz) * (shadow > 0) * shadow);
      blocks = (shadow < 0) | (zc < alt);
    }
    // Only the target's own square may block without ending the line.
    if (blocks & (t < L)) {
      blocked = true;
      break;
    }
    if (kStopEarly && O >= Enough) break;
  }
  t_ = t;
  sv_ = sv;
  sr_ = sr;
  zv_ = zv;
  zr_ = zr;
  l_ = l;
  O_ = O;
  blocked_ = blocked;
}

int16_t CalcObscurement(int X1, int Y1, int Z1, int X2, int Y2, int Z2, GameBoardPtr GB) {
  if (GB == nullptr) return -1;
  ShadowMapDue(GB);
  if (!OnTheMap(X2, Y2)) return -1;
  int dx = X2 - X1;
  int dy = Y2 - Y1;
  int L = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  int32_t O = 0;
  bool blocked = false;
  if (OnTheMap(X1, Y1) && Z1 >= -1000 && Z1 <= 1000 && Z2 >= -1000 && Z2 <= 1000) {
    SightLine line(GB, X1, Y1, Z1, X2, Y2, Z2);
    line.WalkUntil(std::numeric_limits<int32_t>::max());
    return line.Obscurement();
  }
  LineStepper plane(X1, Y1, X2, Y2);
  LineStepper height(0, Z1, L, Z2);
  for (int t = 1; t <= L; ++t) {
    int16_t px, py, pz, unused;
    plane.Next(px, py);
    height.Next(unused, pz);
    const bool on = OnTheMap(px, py);
    const TerrDesc& terr = TerrMan(on ? GB->Map.Cells[px - 1][py - 1].Terr : 1);
    const int zc = ClampZ(pz);
    const int16_t shadow = on ? ShadowCell(px, py, zc) : 0;
    if (terr.Altitude == pz) {
      O += terr.Obscurement;
      if (zc == pz && shadow > 0) O += shadow;
    }
    // Only the target's own square may block without ending the line.
    if ((shadow < 0 || zc < terr.Altitude) && t < L) {
      blocked = true;
      break;
    }
  }
  return blocked ? int16_t{-1} : Sat16(O);
}

int16_t CalcObscurement(VrennPtr M1, int X2, int Y2, GameBoardPtr GB) {
  VrennPtr r = RootOf(M1);
  if (r == nullptr || GB == nullptr) return -1;
  Point a = VrennCurrentLocation(r);
  if (!OnTheMap(a.X, a.Y) || !OnTheMap(X2, Y2)) return -1;
  return CalcObscurement(a.X, a.Y, MekAltitude(GB, r), X2, Y2, TerrainAt(GB, X2, Y2).Altitude, GB);
}

int16_t CalcObscurement(VrennPtr M1, VrennPtr M2, GameBoardPtr GB) {
  VrennPtr r1 = RootOf(M1);
  VrennPtr r2 = RootOf(M2);
  if (r1 == nullptr || r2 == nullptr || GB == nullptr) return -1;
  const Stance a = StanceOf(r1);
  const Stance b = StanceOf(r2);
  if (!OnTheMap(a.x, a.y) || !OnTheMap(b.x, b.y)) return -1;
  return CalcObscurement(a.x, a.y, AltitudeOf(GB, r1, a), b.x, b.y, AltitudeOf(GB, r2, b), GB);
}

// ---------------------------------------------------------------------------
// Arcs and ranges.

bool CheckArc(int OX, int OY, int TX, int TY, int A) {
  const int64_t dX = static_cast<int64_t>(TX) - OX;
  const int64_t dY = static_cast<int64_t>(TY) - OY;
  switch (A) {
    case 0: return dX >= 0 && dY >= 0 && dY <= dX;
    case 1: return dX >= 0 && dY >= 0 && dX <= dY;
    case 2: return dY >= 0 && dX <= 0 && -dX <= dY;
    case 3: return dX <= 0 && dY >= 0 && dY <= -dX;
    case 4: return dX <= 0 && dY <= 0 && dY >= dX;
    case 5: return dX <= 0 && dY <= 0 && dX >= dY;
    case 6: return dY <= 0 && dX >= 0 && dX <= -dY;
    case 7: return dX >= 0 && dY <= 0 && -dX <= dY;
    default: return false;
  }
}

bool CheckArc(VrennPtr M1, int X2, int Y2, int A) {
  if (Marked(M1)) return false;
  return CheckArc(PosX(M1), PosY(M1), X2, Y2, A);
}

bool CheckArc(VrennPtr M1, VrennPtr M2, int A) {
  if (Marked(M1) || Marked(M2)) return false;
  return CheckArc(PosX(M1), PosY(M1), PosX(M2), PosY(M2), A);
}

namespace {

int16_t RoundedRoot(int64_t sq) { return Sat16(std::llround(std::sqrt(static_cast<double>(sq)))); }

}  // namespace

int16_t Range(int X1, int Y1, int X2, int Y2) {
  int64_t dx = static_cast<int64_t>(X2) - X1;
  int64_t dy = static_cast<int64_t>(Y2) - Y1;
  return RoundedRoot(dx * dx + dy * dy);
}

int16_t Range(VrennPtr M1, int X2, int Y2) {
  if (Marked(M1)) return -1;
  return Range(PosX(M1), PosY(M1), X2, Y2);
}

int16_t Range(int X1, int Y1, int Z1, int X2, int Y2, int Z2) {
  int64_t dx = static_cast<int64_t>(X2) - X1;
  int64_t dy = static_cast<int64_t>(Y2) - Y1;
  int64_t dz = static_cast<int64_t>(Z2) - Z1;
  return RoundedRoot(dx * dx + dy * dy + dz * dz);
}

int16_t Range(GameBoardPtr GB, VrennPtr M1, VrennPtr M2) {
  if (Marked(M1) || Marked(M2)) return -1;
  return Range(PosX(M1), PosY(M1), MekAltitude(GB, M1), PosX(M2), PosY(M2), MekAltitude(GB, M2));
}

namespace {

// Doubles the range once per scale step the thing is larger than the
// board and halves it once per step it is smaller, never below 1.
int32_t ScaleToBoard(GameBoardPtr GB, int32_t R, int16_t scale) {
  if (GB == nullptr || R <= 1 || scale == GB->Scale) return R;
  int steps = scale - GB->Scale;
  if (steps > 0) R = static_cast<int32_t>(sat::TimesPow(R, 2, steps, sat::kI16Min, sat::kI16Max));
  for (; steps < 0 && R > 0; ++steps) R /= 2;
  if (R < 1) R = 1;
  return std::min(R, static_cast<int32_t>(sat::kI16Max));
}

}  // namespace

int16_t WeaponRange(GameBoardPtr GB, VrennPtr Weapon) {
  if (Marked(Weapon)) return 0;
  if (Weapon->G != VG_WEAPON) return 1;
  int32_t R;
  const std::string atat = WeaponAttackAttributes(Weapon);
  if (Weapon->S == GS_BALLISTIC || Weapon->S == GS_BEAMGUN || Weapon->S == GS_MISSILE) {
    bool caliber = Backport_Caliber ||
                   (Backport_Caliber_QM1Compatible &&
                    (!SAttValue(Weapon->SA, SATT_CALIBER).empty() || !SAttValue(Weapon->SA, SATT_CALIBERORG).empty()));
    R = Weapon->Stat[STAT_RANGE];
    if (caliber && Weapon->S == GS_MISSILE) {
      VrennPtr ammo = LocateGoodAmmo(Weapon);
      if (ammo != nullptr && ammo->Stat[STAT_RANGE] >= 1) R = ammo->Stat[STAT_RANGE];
    }
    for (VrennPtr a = Weapon->InvCom; a != nullptr; a = a->Next) {
      if (a->G == VG_WEAPONADDON && NotDestroyed(a)) R += a->Stat[STAT_RANGE];
    }
    R *= HasAttackAttribute(atat, AA_LINEATTACK) ? 2 : 3;
  } else {
    R = HasAttackAttribute(atat, AA_EXTENDED) ? 2 : 1;
  }
  return Sat16(ScaleToBoard(GB, R, Weapon->Scale));
}

int16_t ThrowingRange(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon) {
  if (Marked(User) || Marked(Weapon)) return 0;
  int32_t R = 0;
  if (Weapon->G == VG_WEAPON && HasAttackAttribute(WeaponAttackAttributes(Weapon), AA_THROWN)) {
    R = MasterSize(User) + 2;
  } else if (Weapon->G == VG_AMMO && Weapon->S == GS_GRENADE) {
    R = 2 * MasterSize(User) + 1;
  }
  return Sat16(ScaleToBoard(GB, R, Weapon->Scale));
}
