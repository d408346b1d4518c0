#include "frontend/sdl/sdlmap_anim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "frontend/frontend.h"

namespace {

int16_t OnBoardX(int v) { return static_cast<int16_t>(std::clamp(v, 1, XMAX)); }
int16_t OnBoardY(int v) { return static_cast<int16_t>(std::clamp(v, 1, YMAX)); }

}  // namespace

// ---------------------------------------------------------------------------
// Frames and steps.

int MapDirToScreenDir(int D) {
  int r = (D + 9) % 8;
  return r < 0 ? r + 8 : r;
}

int ShotDirection(int DX, int DY) {
  if (DX == 0 && DY == 0) return 0;
  double turns = std::atan2(static_cast<double>(DY), static_cast<double>(DX)) / (2.0 * std::numbers::pi);
  // nearbyint rounds halves to the even neighbour in the default mode.
  int r = static_cast<int>(std::nearbyint(8.0 * turns));
  return std::clamp(r, -4, 4);
}

ShotStep NextShotStep(const Vrenn& Shot, bool Skip) {
  ShotStep st;
  const int x0 = OnBoardX(Shot.Stat[1]), y0 = OnBoardY(Shot.Stat[2]), z0 = Shot.Stat[3];
  const int x1 = OnBoardX(Shot.Stat[4]), y1 = OnBoardY(Shot.Stat[5]), z1 = Shot.Stat[6];
  // The step counter only grows; it stops at the length of the flight so
  // that a record that was already past its end (or one replayed with a
  // huge counter) still arrives on this step.
  const int len = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  int v = std::clamp<int>(Shot.V, 0, std::max(len, 1)) + 1;
  if (v > len) v = std::max(len, 1);
  st.V = static_cast<int16_t>(v);
  st.P = SolveLine(x0, y0, z0, x1, y1, z1, v);
  if (Skip && v > 1) {
    st.Frame = 0;
    st.P.X = static_cast<int16_t>(x1);
    st.P.Y = static_cast<int16_t>(y1);
  } else {
    st.Frame = MapDirToScreenDir(ShotDirection(x1 - x0, y1 - y0)) + 1;
  }
  st.Arrived = (st.P.X == x1 && st.P.Y == y1) || v >= len;
  return st;
}

PointStep ClassicPointStep(int16_t Kind, int16_t V, bool Skip) {
  PointStep st;
  if (V >= MAXANIMATION || V < 0) {
    st.Finished = true;
    return st;
  }
  int v = Skip ? 2 : V;
  switch (Kind) {
    case GS_DAMAGINGHIT: st.Sheet = AnimSheet::StrongHit; st.Frame = v; break;
    case GS_ARMORDEFHIT: st.Sheet = AnimSheet::WeakHit; st.Frame = v; break;
    case GS_PARRY: st.Sheet = AnimSheet::Parry; st.Frame = (v + 1) / 2; ++v; break;
    case GS_DODGE: st.Sheet = AnimSheet::Miss; st.Frame = (v + 1) / 2; ++v; break;
    case GS_BACKLASH: st.Sheet = AnimSheet::StrongHit; st.Frame = v; break;
    case GS_AREAATTACK: st.Sheet = AnimSheet::StrongHit; st.Frame = v; break;
    default: st.Sheet = AnimSheet::None; break;
  }
  ++v;
  st.V = static_cast<int16_t>(Skip ? MAXANIMATION : v);
  return st;
}

PointStep NextPointStep(int16_t Kind, int16_t V, bool PointSheet, bool Skip) {
  PointStep st = ClassicPointStep(Kind, V, Skip);
  if (st.Finished || !PointSheet || st.Sheet == AnimSheet::None) return st;
  // Ten frames per kind on the point-animation sheet, the kind's row.
  int v = Skip ? 2 : V;
  st.Sheet = AnimSheet::PointAnimation;
  st.Frame = v + 10 * (Kind - 1);
  return st;
}

bool ReadRoundAnimations(SAttPtr History, int N, VrennPtr& List) {
  return ReadEffectAnimations(History, N, List, true);
}

// ---------------------------------------------------------------------------
// The title screen's tables.

namespace {

const char* const kFormPat[NUMFORMPAT] = {"btr_*", "zoa_*", "ghu_*", "ara_*", "aer_*",
                                          "orn_*", "ger_*", "hov_*", "gca_*"};

const char* const kColorPat[NUMCOLORPAT] = {
    "66 121 179 255 212 195 205 25 0",  "180 10 120  255 212 195 170 205 75",
    "66 121 119 255 212 195 0 205 0",   "122 88 193 208 34 51 0 200 0",
    "130 143 114 199 188 162 200 0 0",  "122 88 193 1 75 67 0 200 0",
    "201 203 229 234 180 88 200 0 0",   "36 46 22 80 80 85 200 200 0",
    "208 34 31 200 200 200 200 200 0"};

const LegEnds kLegs[NUMLEG] = {
    {{15, 15, 0}, {25, 15, 0}}, {{25, 15, 0}, {25, 35, 0}}, {{25, 35, 0}, {35, 35, 0}},
    {{35, 35, 0}, {35, 25, 0}}, {{35, 25, 0}, {15, 25, 0}}, {{15, 25, 0}, {15, 15, 0}}};

// The hover fighters' shipped images carry the prefix of their default
// sprite; the table's "hov_" would find none of them.
constexpr const char* kHoverImages = "hvf_*";

}  // namespace

const char* FormPat(int I) { return (I >= 1 && I <= NUMFORMPAT) ? kFormPat[I - 1] : ""; }
const char* ColorPat(int I) { return (I >= 1 && I <= NUMCOLORPAT) ? kColorPat[I - 1] : ""; }
LegEnds Leg_Points(int L) { return kLegs[(L >= 1 && L <= NUMLEG) ? L - 1 : 0]; }

bool OpeningFlies(const std::string& File) {
  std::string head = UpCase(File.substr(0, 3));
  return head == "GER" || head == "AER" || head == "ORN" || head == "HOV" || head == "HVF";
}

SAttPtr OpeningImageFiles() {
  SAttPtr files = nullptr;
  for (int i = 1; i <= NUMFORMPAT; ++i) ExpandFileList(files, std::string("Image\\") + FormPat(i));
  ExpandFileList(files, std::string("Image\\") + kHoverImages);
  return files;
}

int PlanOpeningMecha(GameBoardPtr GB, SAttPtr Files,
                     const std::function<bool(const std::string&, const std::string&)>& Usable,
                     OpeningMecha (&Out)[NUMOPENINGMECHA]) {
  int n = 0;
  if (GB == nullptr || NumSAtts(Files) < 1) return 0;
  for (int t = 0; t < NUMOPENINGMECHA; ++t) {
    SAttPtr pick = SelectRandomSAtt(Files);
    int32_t c = Random(NUMCOLORPAT);
    if (pick == nullptr) continue;
    OpeningMecha m;
    m.File = pick->Info;
    m.Colors = ColorPat(c + 1);
    if (!Usable || !Usable(m.File, m.Colors)) continue;
    int32_t rx = Random(10);
    int32_t ry = Random(10);
    m.X = static_cast<int16_t>((t % 5) * 10 + rx + 1);
    m.Y = static_cast<int16_t>((t / 5) * 10 + ry + 1);
    m.Ground = TerrMan(GB->Map(m.X, m.Y).Terr).Altitude;
    m.Z = OpeningFlies(m.File) ? 5 : m.Ground;
    int32_t f = Random(5);
    m.Frame = static_cast<int16_t>(f);
    Out[n] = m;
    ++n;
  }
  return n;
}

PixelPos AdvanceOpeningCamera(OpeningCamera& Cam, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1) {
  if (Cam.Phase < 1 || Cam.Phase > NUMLEG) Cam.Phase = 1;
  if (Cam.Count < 0) Cam.Count = 0;
  Cam.Count = static_cast<int16_t>(Cam.Count + 2);
  const int32_t len = std::max(std::abs(X1 - X0), std::abs(Y1 - Y0));
  PixelPos p;
  if (Cam.Count >= len) {
    // An odd length would step over the end; the end is where the leg stops.
    p.X = X1;
    p.Y = Y1;
  } else {
    Point q = SolveLine(X0, Y0, X1, Y1, Cam.Count);
    p.X = q.X;
    p.Y = q.Y;
  }
  if (p.X == X1 && p.Y == Y1) {
    Cam.Phase = static_cast<int16_t>(Cam.Phase % NUMLEG + 1);
    Cam.Count = 0;
  }
  return p;
}

// ---------------------------------------------------------------------------
// The dialog history.

void DisplayConsoleHistory(GameBoard* GB) {
  MoreText(Console_History, MoreHighFirstLine(Console_History));
  GFCombatDisplay(GB);
}
