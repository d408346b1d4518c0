// The sight check after a move, and sweeps of them: every other thing on
// the board looked at from the one that moved and back. A sweep reads what
// sight needs of each thing once (where it stands, its height, its team,
// whether it is a master and still works, who has spotted it) and answers
// the team questions from a table, so that a sweep over every master costs
// the lines and the dice and little else.
#include "core/base/saturate.h"
#include "rules/boardplay.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/ability.h"
#include "rules/locale_internal.h"

using namespace locale_detail;

struct SightSweep::State {
  struct Thing {
    VrennPtr v = nullptr;
    bool listed = false;       // not marked, and on the map
    bool master = false;
    bool operational = false;  // of a master
    int team = 0;              // index of its team
    int mark = 0;              // index of the team its spotting marks name
    SightEye eye;
    std::vector<int> spotters;  // the teams of its spotted marks
  };

  explicit State(GameBoardPtr GB) : gb(GB) {
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) things.push_back(Make(m));
  }

  GameBoardPtr gb;
  std::vector<Thing> things;  // the board's list, in order
  std::vector<int32_t> teams;
  std::vector<int8_t> allies;  // width x width, -1 not yet asked
  size_t width = 0;
  State* outer = nullptr;

  int TeamIndex(int32_t t) {
    for (size_t i = 0; i < teams.size(); ++i)
      if (teams[i] == t) return static_cast<int>(i);
    if (teams.size() == width) {
      const size_t w = 2 * width + 8;
      std::vector<int8_t> grown(w * w, -1);
      for (size_t a = 0; a < width; ++a)
        for (size_t b = 0; b < width; ++b) grown[a * w + b] = allies[a * width + b];
      allies.swap(grown);
      width = w;
    }
    teams.push_back(t);
    return static_cast<int>(teams.size() - 1);
  }

  // AreAllies, read from a's side.
  bool Allies(int a, int b) {
    int8_t& r = allies[static_cast<size_t>(a) * width + static_cast<size_t>(b)];
    if (r < 0) r = AreAllies(gb, teams[static_cast<size_t>(a)], teams[static_cast<size_t>(b)]) ? 1 : 0;
    return r > 0;
  }

  Thing Make(VrennPtr v) {
    Thing t;
    t.v = v;
    if (!VrennIsLive(v) || !OnTheMap(v)) return t;
    t.listed = true;
    t.master = IsMasterVrenn(v);
    t.operational = t.master && VrennOperational(v);
    const int32_t team = TeamOf(v);
    t.team = TeamIndex(team);
    t.mark = TeamIndex(Sat16(team));
    t.eye = EyeOf(gb, v);
    if (t.master) {
      for (NAttPtr a = v->NA; a != nullptr; a = a->Next)
        if (a->G == NAG_VISIBILITY && a->V == NAV_SPOTTED) t.spotters.push_back(TeamIndex(a->S));
    }
    return t;
  }

  // TeamCanSeeTarget for a master: its own side and its allies see it, and
  // so does every team allied to one that spotted it.
  bool CanSee(int team, const Thing& target) {
    if (Allies(team, target.team)) return true;
    for (int s : target.spotters)
      if (Allies(s, team)) return true;
    return false;
  }

  void Check(VrennPtr Mek, SightChanges& Changes) {
    StripNAtt(Mek, NAG_VISIBILITY);
    Thing* me = nullptr;
    for (Thing& t : things)
      if (t.v == Mek) me = &t;
    Thing loose;
    if (me == nullptr) {
      // Not on the board's list (a pilot aboard, say): read afresh.
      loose = Make(Mek);
      me = &loose;
    }
    me->spotters.clear();
    for (Thing& p : things) {
      if (p.v == Mek || !p.listed || !p.master) continue;
      if (!CanSee(me->team, p) && SpottingRoll(gb, me->eye, p.eye)) {
        MarkMekSpotted(p.v, Mek);
        p.spotters.push_back(me->mark);
        Changes.Revealed.push_back(p.v);
      }
      if (!p.operational) continue;
      const bool seen = me->master ? CanSee(p.team, *me) : MekCanSeeTarget(gb, p.v, Mek);
      if (!seen && SpottingRoll(gb, p.eye, me->eye)) {
        MarkMekSpotted(Mek, p.v);
        me->spotters.push_back(p.mark);
        Changes.Revealed.push_back(Mek);
      }
    }
    if (TeamOf(Mek) == NAV_DEFPLAYERTEAM) CheckVisibleAreaTiles(gb, Mek, Changes.Mapped);
  }
};

namespace {

SightSweep::State* g_open = nullptr;  // the innermost open sweep

}  // namespace

SightSweep::SightSweep(GameBoardPtr GB) : state_(nullptr) {
  if (GB == nullptr) return;
  state_ = new State(GB);
  state_->outer = g_open;
  g_open = state_;
}

SightSweep::~SightSweep() {
  if (state_ == nullptr) return;
  // Sweeps close in the reverse order they opened.
  g_open = state_->outer;
  delete state_;
}

void CheckVision(GameBoardPtr GB, VrennPtr Mek, SightChanges& Changes) {
  if (GB == nullptr || !VrennOperational(Mek) || !OnTheMap(Mek)) return;
  for (SightSweep::State* s = g_open; s != nullptr; s = s->outer) {
    if (s->gb == GB) {
      s->Check(Mek, Changes);
      return;
    }
  }
  SightSweep::State once(GB);
  once.Check(Mek, Changes);
}
