// Pieces the computer-player sources share.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

namespace ai_detail {

// Every live part below List (sub-components, then inventory, depth
// first, each part before what it holds). The successor is read after the
// visit, so a visit may move a later magazine into the part it visits.
template <typename Visit>
void WalkParts(VrennPtr List, Visit&& visit) {
  for (VrennPtr p = List; p != nullptr; p = p->Next) {
    if (!VrennIsLive(p)) continue;
    visit(p);
    WalkParts(p->SubCom, visit);
    WalkParts(p->InvCom, visit);
  }
}

// Loads a spare into Part when it takes ammunition and is empty, telling
// the player what was loaded.
void ReloadIfNeeded(GameBoardPtr GB, VrennPtr Mek, VrennPtr Part);

// A numeric attribute of the model's episode data.
int32_t Episode(VrennPtr Mek, int16_t Slot);
void SetEpisode(VrennPtr Mek, int16_t Slot, int32_t V);

int32_t X(VrennPtr Mek);
int32_t Y(VrennPtr Mek);
// The facing, taken mod 8 whatever the data says.
int Facing(VrennPtr Mek);
int32_t TeamOf(VrennPtr Mek);

// The direction 0..7 of the neighbour of (X0, Y0) on the map whose
// Value(x, y) lies strictly beyond V, lowest (Lowest) or highest, among
// those that pass Ok(x, y); the lower direction wins ties; -1 when none.
//
// Value and Ok only look, and Ok may be dear (a blocking test searches the
// board): the neighbours beyond V are tried best first, the lower
// direction first among equals, and the first that passes is the answer.
// That is the answer of a walk of the eight in direction order that keeps
// the best so far, and Ok is asked of no square such a walk would not ask
// of.
template <typename ValueOf, typename Filter>
int BestNeighbour(int X0, int Y0, int16_t V, bool Lowest, ValueOf&& Value, Filter&& Ok) {
  struct Candidate {
    int16_t h;
    int t, x, y;
  };
  Candidate c[8];
  int k = 0;
  for (int t = 0; t < 8; ++t) {
    const DirStep& s = AngDirOf(t);
    const int x = X0 + s.dX;
    const int y = Y0 + s.dY;
    if (!OnTheMap(x, y)) continue;
    const int16_t h = Value(x, y);
    if (Lowest ? h >= V : h <= V) continue;
    // Into place behind every better one and every equal one of a lower
    // direction.
    int i = k++;
    for (; i > 0 && (Lowest ? c[i - 1].h > h : c[i - 1].h < h); --i) c[i] = c[i - 1];
    c[i] = {h, t, x, y};
  }
  for (int i = 0; i < k; ++i) {
    if (Ok(c[i].x, c[i].y)) return c[i].t;
  }
  return -1;
}

// Whether one team is the enemy of the teams of the models a scan meets:
// each team met is looked up in the scene once (the board has a handful).
// Only for one scan over the board in which no relation changes.
class EnemyTeams {
public:
  EnemyTeams(GameBoardPtr GB, int32_t Own) : gb_(GB), own_(Own) {}
  // AreEnemies(GB, Own, Team).
  bool Enemies(int32_t Team) {
    for (int i = 0; i < count_; ++i) {
      if (seen_[i].Team == Team) return seen_[i].Enemies;
    }
    const bool e = AreEnemies(gb_, own_, Team);
    if (count_ < kKept) seen_[count_++] = {Team, e};
    return e;
  }

private:
  struct Seen {
    int32_t Team;
    bool Enemies;
  };
  static constexpr int kKept = 8;
  GameBoardPtr gb_;
  int32_t own_;
  Seen seen_[kKept] = {};
  int count_ = 0;
};

}  // namespace ai_detail
