// What the sources of the board unit share among themselves: the small
// readers of a thing's position and stance, and the hooks into the shadow
// map that sight keeps. Nothing outside rules/locale_*.cpp includes this
// (but the tests of those readers).
#pragma once

#include <cstdint>
#include <limits>

#include "core/model/kindmath.h"
#include "rules/locale.h"
#include "rules/movement.h"

namespace locale_detail {

using kinds::NAttOf;
using kinds::Sat16;

// A thing that is gone or marked for disposal takes part in nothing.
inline bool Marked(const Vrenn* v) { return v == nullptr || VrennIsMarked(v); }

// The master a part belongs to, or nil when it or the master is marked.
inline VrennPtr RootOf(VrennPtr v) {
  if (Marked(v)) return nullptr;
  while (v->Parent != nullptr) v = v->Parent;
  return Marked(v) ? nullptr : v;
}

// Where a vrenn stands, its team and how it moves, by its own list: X, Y,
// the team, the facing, the move mode and the move action as NAttValue
// reads them (the last node of a slot counts). The board's searches ask
// this of every thing on the board for every square they look at, and a
// list is some twenty nodes long, a third of them removed entries waiting
// for the purge; so the nodes that held them are remembered beside the
// list (the vrenn's Place) and read again directly while the memo still
// holds: the list's head and the layout epoch unchanged (nothing freed,
// moved or put in a new order, nothing new in front), and the node read
// still of its slot (not marked removed). A new node can only have come in
// front, where it does not count. Otherwise the list is walked and the
// memo filled afresh.
void RememberPlace(const Vrenn* v);
// The debug build checks every answer of the memo against a walk.
void CheckPlace(const Vrenn* v, int16_t g, int16_t s, int32_t value);

inline bool StillHolds(const NAtt* n, int16_t g, int16_t s) { return n == nullptr || (n->G == g && n->S == s); }
inline bool MemoCurrent(const Vrenn* v) {
  return v->Place != nullptr && v->Place->epoch == NAttLayoutEpoch() && v->Place->head == v->NA;
}

// One remembered slot of a vrenn that is not nil.
inline int32_t Remembered(const Vrenn* v, const NAtt* PlaceMemo::*slot, int16_t g, int16_t s) {
  if (!MemoCurrent(v) || !StillHolds(v->Place->*slot, g, s)) RememberPlace(v);
  const NAtt* n = v->Place->*slot;
  const int32_t value = n != nullptr ? n->V : 0;
#ifdef ZORVA_DEBUG
  CheckPlace(v, g, s, value);
#endif
  return value;
}

// Both slots under one test of the memo.
inline void PlaceOf(const Vrenn* v, int32_t& x, int32_t& y) {
  if (!MemoCurrent(v) || !StillHolds(v->Place->x, NAG_LOCATION, NAS_X) || !StillHolds(v->Place->y, NAG_LOCATION, NAS_Y))
    RememberPlace(v);
  const PlaceMemo& m = *v->Place;
  x = m.x != nullptr ? m.x->V : 0;
  y = m.y != nullptr ? m.y->V : 0;
#ifdef ZORVA_DEBUG
  CheckPlace(v, NAG_LOCATION, NAS_X, x);
  CheckPlace(v, NAG_LOCATION, NAS_Y, y);
#endif
}

inline int16_t PosX(const Vrenn* v) {
  return v == nullptr ? int16_t{0} : Sat16(Remembered(v, &PlaceMemo::x, NAG_LOCATION, NAS_X));
}
inline int16_t PosY(const Vrenn* v) {
  return v == nullptr ? int16_t{0} : Sat16(Remembered(v, &PlaceMemo::y, NAG_LOCATION, NAS_Y));
}
inline int32_t TeamOf(const Vrenn* v) {
  return v == nullptr ? 0 : Remembered(v, &PlaceMemo::team, NAG_LOCATION, NAS_TEAM);
}
inline int32_t MoveModeOf(const Vrenn* v) {
  return v == nullptr ? 0 : Remembered(v, &PlaceMemo::moveMode, NAG_ACTION, NAS_MOVEMODE);
}
inline int32_t MoveActionOf(const Vrenn* v) {
  return v == nullptr ? 0 : Remembered(v, &PlaceMemo::moveAction, NAG_ACTION, NAS_MOVEACTION);
}
inline int32_t FacingOf(const Vrenn* v) {
  return v == nullptr ? 0 : Remembered(v, &PlaceMemo::facing, NAG_LOCATION, NAS_D);
}

// Calls f(team) for each spotted mark of the vrenn (a visibility node with
// NAV_SPOTTED) in list order, until f says true; true when it did. While
// the memo holds, its visibility nodes are all the list has (a new one
// could only have come in front, changing the head); one marked removed
// since is no longer of the group and is passed over, as a walk would.
void CheckMarks(const Vrenn* v);
template <class F>
bool AnySpottedMark(const Vrenn* v, F&& f) {
  if (!MemoCurrent(v)) RememberPlace(v);
#ifdef ZORVA_DEBUG
  CheckMarks(v);
#endif
  const PlaceMemo& m = *v->Place;
  if (m.numMarks < 0) {
    for (const NAtt* a = v->NA; a != nullptr; a = a->Next)
      if (a->G == NAG_VISIBILITY && a->V == NAV_SPOTTED && f(a->S)) return true;
    return false;
  }
  for (int i = 0; i < m.numMarks; ++i) {
    const NAtt* a = m.marks[i];
    if (a->G == NAG_VISIBILITY && a->V == NAV_SPOTTED && f(a->S)) return true;
  }
  return false;
}

inline int32_t LancemateAsPlayer(int32_t t) { return t == NAV_LANCEMATETEAM ? NAV_DEFPLAYERTEAM : t; }

inline int16_t Slot(int32_t team) { return Sat16(team); }

inline const TerrDesc& TerrainAt(GameBoardPtr GB, int x, int y) { return TerrMan(GB->Map(x, y).Terr); }

// Position and movement attributes of a root, from the memo beside its
// list: sight sweeps ask for them for every pair of masters. The move
// action, which only a flyer's height depends on, is read only for a
// flyer (0 otherwise).
struct Stance {
  int32_t x = 0, y = 0, mm = 0, act = 0;
};

Stance StanceOf(const Vrenn* r);
int16_t AltitudeOf(GameBoardPtr GB, VrennPtr r, const Stance& st);
// The same with the speeds read through Rates (which must be of r).
int16_t AltitudeOf(GameBoardPtr GB, const Stance& st, MoveRates& Rates);

// A thing's height is the ground's where it stands unless its speed holds
// it up (skimming over water, flying), and telling that walks its whole
// tree: so the two heights it can have are known first, and the speed is
// asked only where they differ and the answer depends on it.
struct Heights {
  int16_t ground = 0;  // when its speed does not hold it up
  int16_t lifted = 0;  // when it does; the same as ground where that cannot matter
};
Heights HeightsOf(GameBoardPtr GB, const Stance& st);
// Whether the speed of the root standing so holds it up (Rates of it).
bool HeldUp(const Stance& st, MoveRates& Rates);

// Whether anything that could block the square (X, Y) stands there, at
// whatever height: where nothing does, FindBlockerXYZ finds nothing at any.
bool AnyBlockerAt(GameBoardPtr GB, int X, int Y);

// Rebuilds the shadow map when it does not describe this board at this
// second.
void ShadowMapDue(GameBoardPtr GB);

// A board that is freed may have its address reused by the next one.
void ForgetShadowMapOf(const GameBoard* gb);

// What each square of a board does to a line of sight at each height, in
// one compact array for sweeps that walk many lines over a board that does
// not change meanwhile: the obscurement the square adds to a line reaching
// it at that height (held to 32767, all a 16-bit answer can tell) and
// whether it blocks the line there. Heights below -4 read as -4, above 7
// as 7: no terrain or shadow differs beyond. Heights come outermost, as a
// line keeps to a few of them.
struct SightCells {
  static constexpr int kLow = -4;
  static constexpr int kLevels = 12;
  static constexpr uint16_t kBlocks = 0x8000;
  uint16_t cell[kLevels][XMAX][YMAX];

  // From the board's terrain and the shadow map, which must be current.
  void Build(GameBoardPtr GB);
  uint16_t At(int x, int y, int z) const {
    const int k = z < kLow ? 0 : (z >= kLow + kLevels ? kLevels - 1 : z - kLow);
    return cell[k][x - 1][y - 1];
  }
};

// The obscurement of a line between two squares of the map (heights within
// -1000..1000, the shadow map current), walked a square at a time so that
// a caller who needs only part of the answer can stop early: whether there
// is any at all, or whether it reaches what a roll allows. The origin
// square adds nothing, the target's own square adds but never blocks.
class SightLine {
public:
  // With Cells, the squares are read from them instead of the board.
  SightLine(GameBoardPtr GB, int X1, int Y1, int Z1, int X2, int Y2, int Z2, const SightCells* Cells = nullptr);
  // Walks on until the obscurement gathered is at least Enough, the line
  // is blocked or it ends.
  void WalkUntil(int32_t Enough);
  bool Done() const { return blocked_ || t_ >= L_; }
  bool Blocked() const { return blocked_; }
  // What was gathered so far (it only grows).
  int32_t Gathered() const { return O_; }
  // CalcObscurement's answer once Done: -1 when blocked.
  int16_t Obscurement() const { return blocked_ ? int16_t{-1} : Sat16(O_); }

private:
  template <bool kStopEarly, bool kCells, bool kXLong>
  void Walk(int32_t Enough);

  GameBoardPtr gb_;
  const SightCells* cells_;
  int L_ = 0, t_ = 0;
  bool blocked_ = false;
  // The long axis moves a square a step (l_, whether it is x: xl_); the
  // short axis (sv_) and the height (zv_) are kept in tenths, each growing
  // by its step and, when its remainder reaches its denominator, a carry.
  bool xl_ = false;
  int l_ = 0, lStep_ = 0;
  int sv_ = 0, sStep_ = 0, sCarry_ = 0, sIncR_ = 0, sr_ = 0, den_ = 1;
  int zv_ = 0, zStep_ = 0, zCarry_ = 0, zIncR_ = 0, zr_ = 0, zden_ = 1;
  int32_t O_ = 0;
};

// What a spotting roll reads of one side of it: the vrenn as asked and its
// root, where the root stands, and (read when first needed, then kept)
// the observer's Awareness and whether the target hides in cover. A sweep
// of sight checks keeps one for every thing on the board.
struct SightEye {
  VrennPtr v = nullptr;
  VrennPtr root = nullptr;
  bool onMap = false;  // the root stands on the map
  int32_t x = 0, y = 0;
  int16_t z = 0;        // MekAltitude of the root
  int32_t stealth = 0;  // the stealth rating, by the board's scale
  int16_t awareness = 0;
  bool awarenessRead = false;
  int8_t hides = -1;    // -1: not yet read
  int16_t hideStep = 0; // the step of its hiding roll
};

// While a sight sweep is open on GB (rules/boardplay.h), the things of the
// board's list that stand on the square (X, Y) of the map, in list order,
// from First up to Last; false when none is open or the square is off the
// map. Nothing else of the list can stand there.
bool SweptThingsAt(GameBoardPtr GB, int X, int Y, const VrennPtr*& First, const VrennPtr*& Last);

// The eye of a vrenn that is neither nil nor marked.
SightEye EyeOf(GameBoardPtr GB, VrennPtr v);

// CheckLOS between two eyes: the same dice, in the same order. Cells, when
// given, must describe the board as it stands.
bool SpottingRoll(GameBoardPtr GB, SightEye& Observer, SightEye& Target, const SightCells* Cells = nullptr);

}  // namespace locale_detail
