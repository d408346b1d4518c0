// The sight check after a move, and sweeps of them: every other thing on
// the board looked at from the one that moved and back. A sweep reads what
// sight needs of each thing once (where it stands, its height, its team,
// whether it is a master and still works, who has spotted it) and answers
// the team questions from a table, so that a sweep over every master costs
// the lines and the dice and little else.
#include "core/base/saturate.h"
#include "rules/boardplay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "rules/ability.h"
#include "rules/locale_internal.h"

using namespace locale_detail;

namespace {

// The tiles around Mek it can map: on the map, not yet seen, with an open
// line from Mek whose length and obscurement stay within its mapping range.
void MapTiles(GameBoardPtr GB, VrennPtr Mek, std::vector<Point>& Mapped, const SightCells* cells) {
  if (GB == nullptr || !VrennIsLive(Mek) || !OnTheMap(Mek)) return;
  const int r = MappingRange(Mek, GB->Scale);
  const int h = MekAltitude(GB, Mek);
  const Point p = VrennCurrentLocation(Mek);
  // Only the squares on the map, in the same order.
  for (int x = std::max(1, p.X - r); x <= std::min(static_cast<int>(XMAX), p.X + r); ++x) {
    for (int y = std::max(1, p.Y - r); y <= std::min(static_cast<int>(YMAX), p.Y + r); ++y) {
      if (GB->Map(x, y).Visible) continue;
      const int z = TerrMan(GB->Map(x, y).Terr).Altitude;
      int o;
      if (cells != nullptr) {
        SightLine line(GB, p.X, p.Y, h, x, y, z, cells);
        line.WalkUntil(std::numeric_limits<int32_t>::max());
        o = line.Obscurement();
      } else {
        o = CalcObscurement(p.X, p.Y, h, x, y, z, GB);
      }
      if (o != -1 && Range(p.X, p.Y, x, y) + o <= r) {
        GB->Map(x, y).Visible = true;
        Mapped.push_back(Point{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
      }
    }
  }
}

}  // namespace

void CheckVisibleAreaTiles(GameBoardPtr GB, VrennPtr Mek, std::vector<Point>& Mapped) {
  MapTiles(GB, Mek, Mapped, nullptr);
}

struct SightSweep::State {
  struct Thing {
    VrennPtr v = nullptr;
    bool listed = false;  // not marked, and on the map
    bool master = false;
    int8_t works = -1;    // VrennOperational; -1 not yet read
    bool eyeRead = false;
    int team = 0;         // index of its team
    int mark = 0;         // index of the team its spotting marks name
    SightEye eye;
    bool marksRead = false;
    std::vector<int> spotters;  // the teams of its spotted marks, once read
  };

  // A sweep lists the whole board at once and keeps the board's squares
  // in one array for its lines. A check outside a sweep lists nothing: it
  // meets the others one at a time down the board's list (see CheckAlone),
  // as it walks too few lines to pay for the array.
  State() = default;
  explicit State(GameBoardPtr GB) : gb(GB) {
    // The list is counted first, so that the things are not moved again
    // and again as the array grows.
    size_t n = 0;
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) ++n;
    things.resize(n);
    size_t i = 0;
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) Fill(things[i++], m, true);
    ShadowMapDue(GB);
    cells = std::make_unique<SightCells>();
    cells->Build(GB);
    IndexSquares();
  }

  // The things on each square, in list order: a sweep's redraws ask what
  // stands on a square once for every sighting.
  static int SquareOf(int x, int y) { return (x - 1) * YMAX + (y - 1); }
  void IndexSquares() {
    squareStart.assign(XMAX * YMAX + 1, 0);
    std::vector<int> square(things.size(), -1);
    for (size_t i = 0; i < things.size(); ++i) {
      if (!things[i].listed) continue;
      const Point p = VrennCurrentLocation(things[i].v);
      square[i] = SquareOf(p.X, p.Y);
      ++squareStart[static_cast<size_t>(square[i]) + 1];
    }
    for (size_t k = 1; k < squareStart.size(); ++k) squareStart[k] += squareStart[k - 1];
    bySquare.assign(static_cast<size_t>(squareStart.back()), nullptr);
    std::vector<int> fill(squareStart.begin(), squareStart.end() - 1);
    for (size_t i = 0; i < things.size(); ++i)
      if (square[i] >= 0) bySquare[static_cast<size_t>(fill[static_cast<size_t>(square[i])]++)] = things[i].v;
  }
  std::vector<int> squareStart;   // XMAX * YMAX + 1 offsets into bySquare
  std::vector<VrennPtr> bySquare;

  GameBoardPtr gb = nullptr;
  std::unique_ptr<SightCells> cells;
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

  // A sweep reads every master's spotted marks at once: what happens between
  // its checks (a redraw, a reveal) may write marks, and a sweep's answers
  // stand on the marks as they were when it opened, and on its own. A
  // single check reads them when first needed (a master of its own side
  // needs none), and nothing but the check itself writes them meanwhile.
  // Fills t afresh (keeping what its list of spotters holds in store).
  void Fill(Thing& t, VrennPtr v, bool allMarks) {
    t.v = v;
    t.listed = false;
    t.master = false;
    t.works = -1;
    t.eyeRead = false;
    t.team = t.mark = 0;
    t.marksRead = false;
    t.spotters.clear();
    if (!VrennIsLive(v) || !StandsOnTheMap(v)) return;
    const int32_t team = TeamOf(v);
    t.listed = true;
    t.master = IsMasterVrenn(v);
    t.team = TeamIndex(team);
    t.mark = TeamIndex(Sat16(team));
    if (t.master && allMarks) ReadSpotters(t);
  }
  // OnTheMap, read here: a check alone asks it of every master of another
  // side.
  static bool StandsOnTheMap(VrennPtr v) {
    const VrennPtr r = RootOf(v);
    if (r == nullptr) return false;
    int32_t x = 0, y = 0;
    PlaceOf(r, x, y);
    return OnTheMap(x, y);
  }
  void ReadSpotters(Thing& t) {
    t.marksRead = true;
    AnySpottedMark(t.v, [&](int16_t spotter) {
      t.spotters.push_back(TeamIndex(spotter));
      return false;
    });
  }
  std::vector<int>& Spotters(Thing& t) {
    if (!t.marksRead) ReadSpotters(t);
    return t.spotters;
  }

  // What only some checks need is read when first needed: a check of one
  // master alone reads it for few of the others.
  bool Operational(Thing& t) {
    if (t.works < 0) t.works = VrennOperational(t.v) ? 1 : 0;
    return t.works > 0;
  }
  SightEye& Eye(Thing& t) {
    if (!t.eyeRead) {
      t.eye = EyeOf(gb, t.v);
      t.eyeRead = true;
    }
    return t.eye;
  }

  // TeamCanSeeTarget for a master: its own side and its allies see it, and
  // so does every team allied to one that spotted it.
  bool CanSee(int team, Thing& target) {
    if (Allies(team, target.team)) return true;
    for (int s : Spotters(target))
      if (Allies(s, team)) return true;
    return false;
  }

  // CheckVision within a sweep: nothing when Mek does not work or is off
  // the map.
  void Check(VrennPtr Mek, SightChanges& Changes) {
    Thing* me = nullptr;
    for (Thing& t : things)
      if (t.v == Mek) me = &t;
    Thing loose;
    if (me == nullptr) {
      // Not on the board's list (a pilot aboard, say): read afresh.
      if (!VrennOperational(Mek) || !OnTheMap(Mek)) return;
      Fill(loose, Mek, true);
      me = &loose;
    } else if (!me->listed || !Operational(*me)) {
      return;
    }
    Begin(*me);
    for (Thing& p : things)
      if (p.v != Mek && p.listed && p.master) Look(*me, p, Changes);
    End(*me, Changes);
  }

  // CheckVision outside a sweep, for a Mek that works and stands on the
  // map. What a check learns of another master serves only the look
  // between the two, so the others are read one at a time into the same
  // Thing, in list order; a thing that is no master is passed over on its
  // kind alone, an ally on its team.
  void CheckAlone(VrennPtr Mek, SightChanges& Changes) {
    Fill(me_, Mek, false);
    me_.works = 1;
    Begin(me_);
    const int32_t myTeam = TeamOf(Mek);
    for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
      if (m == Mek || !IsMasterVrenn(m) || !VrennIsLive(m)) continue;
      // Two sides allied both ways see each other wherever they stand (a
      // look at the looker from another side starts with the alliance,
      // too): nothing to read or roll. A side is its own ally.
      const int32_t raw = TeamOf(m);
      if (raw == myTeam) continue;
      const int team = TeamIndex(raw);
      if (Allies(me_.team, team) && Allies(team, me_.team)) continue;
      Fill(other_, m, false);
      if (other_.listed) Look(me_, other_, Changes);
    }
    End(me_, Changes);
  }

  // Ready for another check alone, on GB.
  void Reset(GameBoardPtr GB) {
    gb = GB;
    teams.clear();
    std::fill(allies.begin(), allies.end(), int8_t{-1});
  }

  Thing me_, other_;  // a check alone's

  // The looker's marks go: the check finds afresh who sees it.
  void Begin(Thing& me) {
    StripNAtt(me.v, NAG_VISIBILITY);
    me.spotters.clear();
    me.marksRead = true;
  }

  // One look each way between the looker me and the master p: me's roll
  // to spot p, then p's to spot me.
  void Look(Thing& me, Thing& p, SightChanges& Changes) {
    if (!CanSee(me.team, p) && SpottingRoll(gb, Eye(me), Eye(p), cells.get())) {
      // CanSee read p's marks before it said no.
      MarkMekSpotted(p.v, me.v);
      p.spotters.push_back(me.mark);
      Changes.Revealed.push_back(p.v);
    }
    const bool seen = me.master ? CanSee(p.team, me) : MekCanSeeTarget(gb, p.v, me.v);
    if (!seen && Operational(p) && SpottingRoll(gb, Eye(p), Eye(me), cells.get())) {
      MarkMekSpotted(me.v, p.v);
      me.spotters.push_back(p.mark);
      Changes.Revealed.push_back(me.v);
    }
  }

  void End(Thing& me, SightChanges& Changes) {
    if (TeamOf(me.v) == NAV_DEFPLAYERTEAM) MapTiles(gb, me.v, Changes.Mapped, cells.get());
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

bool locale_detail::SweptThingsAt(GameBoardPtr GB, int X, int Y, const VrennPtr*& First, const VrennPtr*& Last) {
  if (GB == nullptr || !OnTheMap(X, Y)) return false;
  for (SightSweep::State* s = g_open; s != nullptr; s = s->outer) {
    if (s->gb != GB) continue;
    const size_t k = static_cast<size_t>(SightSweep::State::SquareOf(X, Y));
    const VrennPtr* base = s->bySquare.data();
    First = base + s->squareStart[k];
    Last = base + s->squareStart[k + 1];
    return true;
  }
  return false;
}

void CheckVision(GameBoardPtr GB, VrennPtr Mek, SightChanges& Changes) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  for (SightSweep::State* s = g_open; s != nullptr; s = s->outer) {
    if (s->gb == GB) {
      s->Check(Mek, Changes);
      return;
    }
  }
  if (!VrennOperational(Mek) || !OnTheMap(Mek)) return;
  // Every move is followed by one: its buffers are kept from one to the
  // next. Nothing a check calls comes back here, but should it ever, the
  // inner check gets buffers of its own.
  static SightSweep::State alone;
  static bool busy = false;
  if (busy) {
    SightSweep::State once;
    once.Reset(GB);
    once.CheckAlone(Mek, Changes);
    return;
  }
  busy = true;
  alone.Reset(GB);
  alone.CheckAlone(Mek, Changes);
  busy = false;
}
