// Playback of the attack report on the isometric map (shots, hits, armour,
// parries, dodges, backlash and area markers), the dialog history viewer,
// the screen side of one movement step, and the title screen: a random map
// with mecha on it over which the view glides along a closed path.
//
// The choice of frames and the stepping of each animation are plain
// functions of an animation's record, so they can be checked without a
// window; the drawing goes through the overlay layer OVERLAY_IMAGE and the
// map renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "rules/boardplay.h"
#include "rules/locale.h"

// Steps of a point animation.
inline constexpr int16_t MAXANIMATION = 10;

// A map facing (0 east, then clockwise) as the facing the sheets are drawn
// in: (D + 9) mod 8, for any D.
int MapDirToScreenDir(int D);

// The facing (-4..4) of a flight along (DX, DY): eight times its angle in
// turns, rounded to the nearest, halves to even.
int ShotDirection(int DX, int DY);

// Which sheet a step of an animation is drawn from.
enum class AnimSheet : int8_t {
  None,            // nothing drawn
  PointAnimation,  // the point-animation sheet (named by the attack, or the default)
  StrongHit,       // "blast64.png"
  WeakHit,         // "nodamage64.png"
  Parry,           // "misc_parry.png"
  Miss,            // "misc_miss.png"
};

// One step of a shot: where the projectile is drawn and with which frame.
struct ShotStep {
  bool Arrived = false;  // the shot is at its end: remove it, draw nothing
  Point P;               // the tile and altitude of this step
  int16_t V = 0;         // the step counter after this step
  int Frame = 0;         // frame of the point-animation sheet
};
// The next step of a shot record (S = GS_SHOT, V its step, Stat[1..3] the
// start, Stat[4..6] the end). The end points are taken onto the board
// first, so a record from a damaged report still arrives within the width
// of the board.
ShotStep NextShotStep(const Vrenn& Shot, bool Skip);

// One step of a point animation.
struct PointStep {
  bool Finished = false;  // the animation is over: remove it, draw nothing
  AnimSheet Sheet = AnimSheet::None;
  int Frame = 0;
  int16_t V = 0;  // the step counter after this step
};
// The next step of a point animation of kind 2..7 at step V. With
// PointSheet the frames come from the point-animation sheet (ten per kind),
// otherwise from the four classic sheets.
PointStep NextPointStep(int16_t Kind, int16_t V, bool PointSheet, bool Skip);
// The classic sheet and frame of the same step, used where a
// point-animation sheet lacks the frame it should have.
PointStep ClassicPointStep(int16_t Kind, int16_t V, bool Skip);

// Reads round N of the attack report into a list of animation vrenns and
// marks the lines read as played. True when the report held any.
bool ReadRoundAnimations(SAttPtr History, int N, VrennPtr& List);

// One step of a shot or of a point animation of the playback AnimList,
// drawn into layer OVERLAY_IMAGE; true when the step is on the screen. A
// finished animation is taken out of the list and disposed, and AnimOb
// becomes nil. DisplayEffectAnimations (frontend.h) reads a round of the
// attack report and plays it with ProcessAnimations.
bool ProcessShotAnimation(GameBoardPtr GB, VrennPtr& AnimList, VrennPtr& AnimOb);
bool ProcessPointAnimation(GameBoardPtr GB, VrennPtr& AnimList, VrennPtr& AnimOb);
// Plays the list to its end, one step of every animation per frame (a
// frame nobody would see is neither shown nor waited for), then empties
// the layer and shows the map. The list is empty afterwards.
void ProcessAnimations(GameBoardPtr GB, VrennPtr& AnimList);

// ---------------------------------------------------------------------------
// The title screen.

inline constexpr int NUMFORMPAT = 9;
inline constexpr int NUMCOLORPAT = 9;
inline constexpr int NUMLEG = 6;
inline constexpr int NUMOPENINGMECHA = 25;

// File patterns of the mecha images, searched in "Image\" (1..9).
const char* FormPat(int I);
// Recolouring strings of the title mecha (1..9).
const char* ColorPat(int I);
// The two ends of leg L (1..NUMLEG) of the camera's closed path.
struct LegEnds {
  Point A, B;
};
LegEnds Leg_Points(int L);

// Airborne forms stand at altitude 5 on the title map.
bool OpeningFlies(const std::string& File);

// The image files the title mecha are drawn from: every match of the form
// patterns in "Image\". The hover fighters' images are named "hvf_", while
// the table's pattern says "hov_"; both are searched.
SAttPtr OpeningImageFiles();

// One mecha of the title screen.
struct OpeningMecha {
  std::string File;
  std::string Colors;
  int16_t X = 0, Y = 0;  // tile
  int16_t Z = 0;         // altitude it is drawn at
  int16_t Ground = 0;    // altitude of its tile's terrain (its shadow)
  int16_t Frame = 0;
};
// Where the title mecha stand: up to 25, one in each 10 x 10 block of the
// board. Usable(file, colours) loads the image and says whether it is
// there; a missing one leaves its block empty. Random draws in this order
// per block: the file, the colours, X, Y, the frame.
int PlanOpeningMecha(GameBoardPtr GB, SAttPtr Files,
                     const std::function<bool(const std::string&, const std::string&)>& Usable,
                     OpeningMecha (&Out)[NUMOPENINGMECHA]);

// The camera of the title screen: the leg it is on and its step along it.
struct OpeningCamera {
  int16_t Phase = 1;  // leg 1..NUMLEG
  int16_t Count = 0;  // pixels along the leg
};
struct PixelPos {
  int32_t X = 0, Y = 0;
};
// Moves the camera two pixels along the leg from origin (X0, Y0) to (X1,
// Y1) and returns the origin there; at the leg's end (or past it) the
// origin is the leg's end and the next leg begins, after the last the
// first.
PixelPos AdvanceOpeningCamera(OpeningCamera& Cam, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1);

// The title screen's state: the leg of the camera path, the step along it
// and the animation clock when the view last moved.
extern int16_t Opening_Phase;
extern int16_t Opening_Count;
extern int32_t Opening_Last_Anim_Phase;

// Builds the title picture in the overlay map: the random map, every tile
// seen, and up to 25 mecha with their shadows. The picture stays after the
// board is gone, until the map is next rebuilt.
void PrepOpening();
// Draws one frame of the title screen (not presented): the borders and the
// map with the view one step further along its path whenever the
// animation clock moved. The redraw procedure of the menus over it.
void RedrawOpening();
