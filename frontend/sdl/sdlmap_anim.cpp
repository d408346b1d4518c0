#include "frontend/sdl/sdlmap_anim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "frontend/frontend.h"
#include "frontend/sdl/sdlgfx.h"
#include "frontend/sdl/sdlmap.h"
#include "frontend/upcalls.h"
#include "rules/effects.h"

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
  // The step is kept within the length of the flight, so a record that was
  // already past its end (or comes with a counter from nowhere) arrives on
  // this step instead of flying on beyond its target.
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

// ---------------------------------------------------------------------------
// Drawing the animations.

namespace {

// Whole frames a sheet holds; 0 for a missing sheet.
int SheetFrames(SensibleSpritePtr s) {
  if (s == nullptr || s->Img == nullptr || s->W < 1 || s->H < 1) return 0;
  int w = std::min<int>(s->W, s->Img->w);
  if (w < 1) return 0;
  return (s->Img->w / w) * (s->Img->h / s->H);
}

bool HasFrame(SensibleSpritePtr s, int f) { return f >= 0 && f < SheetFrames(s); }


// The point-animation sheet of a playback: the one the attack names, or
// the default.
SensibleSpritePtr PlaybackSheet(VrennPtr Head) {
  std::string name = VrennIsLive(Head) ? SAttValue(Head->SA, "SDL_POINTANIMATION") : std::string();
  if (PlainImageName(name)) {
    SensibleSpritePtr s = ConfirmSprite(name, "", 64, 64);
    if (s != nullptr && s->Img != nullptr) return s;
  }
  return Default_PointAnimation_Sprite;
}

SensibleSpritePtr ClassicSheet(AnimSheet a) {
  switch (a) {
    case AnimSheet::StrongHit: return Strong_Hit_Sprite;
    case AnimSheet::WeakHit: return Weak_Hit_Sprite;
    case AnimSheet::Parry: return Parry_Sprite;
    case AnimSheet::Miss: return Miss_Sprite;
    default: return nullptr;
  }
}

int16_t OnAltitude(int z) { return static_cast<int16_t>(std::clamp(z, LOWALT, HIALT)); }

// Takes a finished animation out of the playback. The image of the
// playback is kept on the list's first vrenn, so it moves on to the next
// one when the first finishes before the others.
void RemoveAnimation(VrennPtr& List, VrennPtr& Anim) {
  if (Anim == List && Anim != nullptr && Anim->Next != nullptr) {
    std::string image = SAttValue(Anim->SA, "SDL_POINTANIMATION");
    if (!image.empty()) SetSAtt(Anim->Next->SA, "SDL_POINTANIMATION <" + image + ">");
  }
  RemoveVrenn(List, Anim);
  Anim = nullptr;
}

}  // namespace

bool ProcessShotAnimation(GameBoardPtr, VrennPtr& AnimList, VrennPtr& AnimOb) {
  if (!VrennIsLive(AnimList) || !VrennIsLive(AnimOb)) return false;
  ShotStep st = NextShotStep(*AnimOb, SkipAnim);
  AnimOb->V = st.V;
  if (st.Arrived) {
    RemoveAnimation(AnimList, AnimOb);
    return false;
  }
  const int16_t z = OnAltitude(st.P.Z);
  bool drawn = false;
  if (Enable_PointAnimation) {
    SensibleSpritePtr s = PlaybackSheet(AnimList);
    if (!HasFrame(s, st.Frame)) s = Default_PointAnimation_Sprite;
    if (HasFrame(s, st.Frame)) {
      AddInstantOverlay(st.P.X, st.P.Y, z, OVERLAY_IMAGE, st.Frame, s);
      drawn = true;
    }
  }
  if (!drawn) AddInstantOverlay(st.P.X, st.P.Y, z, OVERLAY_IMAGE, 1, Strong_Hit_Sprite);
  if (SkipAnim) {
    AddInstantOverlay(std::clamp<int>(AnimOb->Stat[4], 1, XMAX), std::clamp<int>(AnimOb->Stat[5], 1, YMAX),
                      OnAltitude(AnimOb->Stat[6]), OVERLAY_IMAGE, 2, Targeting_Sprite);
  }
  return OnTheScreen(st.P.X, st.P.Y);
}

bool ProcessPointAnimation(GameBoardPtr, VrennPtr& AnimList, VrennPtr& AnimOb) {
  if (!VrennIsLive(AnimList) || !VrennIsLive(AnimOb)) return false;
  const int x = AnimOb->Stat[1], y = AnimOb->Stat[2];
  const int16_t z = OnAltitude(AnimOb->Stat[3]);
  const int16_t v = AnimOb->V;
  PointStep st = NextPointStep(AnimOb->S, v, Enable_PointAnimation, SkipAnim);
  // A point off the board cannot be shown; it ends at once instead of
  // costing the frames of an empty picture.
  if (st.Finished || !OnTheMap(x, y)) {
    RemoveAnimation(AnimList, AnimOb);
    return false;
  }
  AnimOb->V = st.V;
  SensibleSpritePtr s = nullptr;
  int frame = st.Frame;
  if (st.Sheet == AnimSheet::PointAnimation) {
    s = PlaybackSheet(AnimList);
    if (!HasFrame(s, frame)) s = Default_PointAnimation_Sprite;
  } else {
    s = ClassicSheet(st.Sheet);
  }
  if (!HasFrame(s, frame)) {
    // A sheet without the frame this step needs: the classic picture.
    PointStep c = ClassicPointStep(AnimOb->S, v, SkipAnim);
    s = ClassicSheet(c.Sheet);
    frame = c.Frame;
  }
  if (HasFrame(s, frame)) AddInstantOverlay(x, y, z, OVERLAY_IMAGE, frame, s);
  return OnTheScreen(x, y);
}

void ProcessAnimations(GameBoardPtr GB, VrennPtr& AnimList) {
  // Every animation ends within the width of the board (a shot) or ten
  // steps (a point), so this loop ends; an animation marked for disposal is
  // taken out rather than skipped, since skipping it would keep the list
  // from ever emptying.
  while (AnimList != nullptr) {
    ClearOverlayLayer(OVERLAY_IMAGE);
    bool shown = false;
    for (VrennPtr a = AnimList; a != nullptr;) {
      VrennPtr next = a->Next;  // the step may remove it
      if (!VrennIsLive(a)) {
        RemoveAnimation(AnimList, a);
      } else if (a->S == GS_SHOT) {
        shown = ProcessShotAnimation(GB, AnimList, a) || shown;
      } else if (a->S >= GS_DAMAGINGHIT && a->S <= GS_AREAATTACK) {
        shown = ProcessPointAnimation(GB, AnimList, a) || shown;
      } else {
        RemoveAnimation(AnimList, a);
      }
      a = next;
    }
    if (shown) {
      QuickCombatDisplay(GB);
      QMFlip();
      if (FrameDelay > 0) SDL_Delay(static_cast<Uint32>(FrameDelay));
    }
  }
  ClearOverlayLayer(OVERLAY_IMAGE);
  DisplayMap(GB);
}

bool DisplayEffectAnimations(GameBoard* GB, int N) {
  VrennPtr list = nullptr;
  bool found = ReadRoundAnimations(ATTACK_History, N, list);
  ProcessAnimations(GB, list);
  DisposeVrenn(list);
  return found;
}

// ---------------------------------------------------------------------------
// One movement step.

bool ProcessMovement(GameBoard* GB, Vrenn* Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return false;
  const bool was_shown = MekVisible(GB, Mek) && OnTheScreen(Mek);
  MoveStepResult r = MovementStep(GB, Mek);
  if (r.Outcome > 0 && !r.LeftBoard) VisionCheck(GB, Mek);
  if (!r.Message.empty()) DialogMsg(r.Message);
  return r.Outcome != 0 && (was_shown || (OnTheScreen(Mek) && MekVisible(GB, Mek)));
}

// ---------------------------------------------------------------------------
// The title screen.

int16_t Opening_Phase = 1;
int16_t Opening_Count = 0;
int32_t Opening_Last_Anim_Phase = 0;

void PrepOpening() {
  CleanSpriteList();
  VrennPtr scene = NewVrenn(nullptr);
  GameBoardPtr gb = nullptr;
  if (scene != nullptr) {
    scene->G = VG_SCENE;
    scene->Stat[STAT_MAPGENERATOR] = 1;
    // The map generator lies above the screen units (frontend/upcalls.h).
    gb = FrontendUp().OpeningMap(scene);
  }
  if (gb == nullptr) {
    // No generator (or it failed): the mecha stand on open ground.
    DisposeVrenn(scene);
    gb = NewMap();
  }
  for (int l = 0; l <= NUMOVERLAYLAYERS; ++l) ClearOverlayLayer(l);
  if (gb != nullptr) {
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) gb->Map(x, y).Visible = true;
    NFDisplayMap(gb);
  }
  OriginX = DEFAULT_ORIGINX;
  OriginY = DEFAULT_ORIGINY;
  SAttPtr files = OpeningImageFiles();
  if (NumSAtts(files) < 1) {
    ErrorMessage("No sprite data was found.");
  } else if (gb != nullptr) {
    OpeningMecha mecha[NUMOPENINGMECHA];
    auto usable = [](const std::string& f, const std::string& c) {
      SensibleSpritePtr s = ConfirmSprite(f, c, 64, 64);
      return s != nullptr && s->Img != nullptr;
    };
    int n = PlanOpeningMecha(gb, files, usable, mecha);
    for (int i = 0; i < n; ++i) {
      const OpeningMecha& m = mecha[i];
      SensibleSpritePtr s = ConfirmSprite(m.File, m.Colors, 64, 64);
      int f = HasFrame(s, m.Frame) ? m.Frame : 0;
      AddInstantOverlay(m.X, m.Y, OnAltitude(m.Z), OVERLAY_MASTER, f, s);
      AddInstantOverlay(m.X, m.Y, OnAltitude(m.Ground), OVERLAY_SHADOW, DEFAULT_SHADOW, Items_Sprite);
    }
  }
  DisposeMap(gb);
  DisposeSAtt(files);
  Opening_Phase = 1;
  Opening_Count = 0;
  Opening_Last_Anim_Phase = Animation_Phase;
}

void RedrawOpening() {
  SetupCombatDisplayAroundMap();  // the map below clears its own zone
  if (Animation_Phase != Opening_Last_Anim_Phase) {
    Opening_Last_Anim_Phase = Animation_Phase;
    LegEnds leg = Leg_Points(Opening_Phase);
    const int32_t cx = Zone_Map.w / 2, cy = Zone_Map.h / 2;
    OpeningCamera cam{Opening_Phase, Opening_Count};
    PixelPos p = AdvanceOpeningCamera(cam, cx - RelativeX(leg.A.X, leg.A.Y), cy - RelativeY(leg.A.X, leg.A.Y),
                                      cx - RelativeX(leg.B.X, leg.B.Y), cy - RelativeY(leg.B.X, leg.B.Y));
    Opening_Phase = cam.Phase;
    Opening_Count = cam.Count;
    OriginX = p.X;
    OriginY = p.Y;
  }
  const bool alpha = Use_Alpha_Blending;
  Use_Alpha_Blending = false;
  RenderMap();
  Use_Alpha_Blending = alpha;
}
