#include "frontend/text/conmap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "frontend/text/congfx.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"
#include "rules/boardplay.h"
#include "rules/effects.h"
#include "rules/ability.h"
#include "rules/damage.h"

std::int16_t OriginX = 1, OriginY = 1;

namespace {

struct TerrGlyphDesc {
  char glyph;
  std::uint8_t color;
};

const TerrGlyphDesc TerrGfx[NUMTERR] = {
    {'.', 2},  {'=', 10}, {'#', 10}, {'=', 9},  {'%', 8},  {'.', 7},  {'.', 3},  {'^', 8},
    {'^', 7},  {'^', 15}, {'.', 8},  {'#', 7},  {'#', 7},  {'.', 8},  {'#', 8},  {'.', 7},
    {'.', 6},  {'#', 4},  {'+', 3},  {'.', 9},  {'=', 1},  {'-', 1},  {'#', 15}, {'#', 14},
    {'.', 4},  {'_', 6},  {'#', 6},  {'.', 1},  {'#', 3},  {'.', 7},  {'#', 6},  {'$', 10},
    {'#', 5},  {'#', 11}, {'#', 1},  {'$', 13}, {'$', 6},  {'$', 3},  {'.', 14}, {'=', 6},
    {'-', 5},  {'#', 13},
};

constexpr std::uint8_t BlastColor[8] = {4, 12, 12, 13, 14, 15, 12, 14};

bool Live(VrennPtr v) { return VrennIsLive(v); }
int32_t TeamOf(VrennPtr v) { return NAttValue(v->NA, NAG_LOCATION, NAS_TEAM); }

// Where board tile (x, y) lies on the screen, the map zone read once.
struct ScreenCell {
  int x = 0, y = 0;
  bool on = false;
};
ScreenCell CellOf(int x, int y) {
  const ZoneRect r = ZoneOf(ZONE_MAP);
  ScreenCell c{x - OriginX + r.x1, y - OriginY + r.y1, false};
  c.on = c.x >= r.x1 && c.x <= r.x2 && c.y >= r.y1 && c.y <= r.y2;
  return c;
}

void DrawMapImage(char glyph, int x, int y, std::uint8_t color) {
  const ScreenCell c = CellOf(x, y);
  if (!c.on) return;
  crt::GotoXY(c.x, c.y);
  crt::TextColor(color);
  crt::TextBackground(PAL_StdBlack);
  crt::W32WriteByte(static_cast<unsigned char>(glyph));
}

void DrawRvsImage(char glyph, int x, int y, std::uint8_t color) {
  const ScreenCell c = CellOf(x, y);
  if (!c.on) return;
  crt::GotoXY(c.x, c.y);
  crt::TextColor(PAL_StdBlack);
  crt::TextBackground(color == 0 || color == 8 ? 1 : color);
  crt::W32WriteByte(static_cast<unsigned char>(glyph));
  crt::TextBackground(PAL_StdBlack);
}

bool TileVisible(GameBoardPtr GB, int x, int y) { return Debug_CanSeeAll || GB->Map(x, y).Visible; }

// What stands where on the board, taken once while nothing on it moves
// (a sight sweep, the redraws after a step, an attack's animations): a tile
// nothing stands on is drawn as its terrain without searching the board's
// list for a unit or an item there. Scopes nest; the outermost one for the
// board serves.
struct StillBoard {
  GameBoardPtr gb = nullptr;
  bool read = false;
  std::array<std::uint8_t, XMAX * YMAX> taken{};
  // The board's list by the square each thing stands on, in list order,
  // read with `taken`; and the things of one square, for a search there.
  std::vector<std::pair<int, VrennPtr>> standing;
  std::vector<VrennPtr> here;
  // MekMapGlyph's count of the player's active masters: nothing is hit or
  // repaired either.
  int playerMasters = -1;
  StillBoard* outer = nullptr;
};
StillBoard* Still = nullptr;

bool PushStill(StillBoard& s, GameBoardPtr GB) {
  if (GB == nullptr) return false;
  for (StillBoard* o = Still; o != nullptr; o = o->outer)
    if (o->gb == GB) return false;
  s.gb = GB;
  s.outer = Still;
  Still = &s;
  return true;
}
void PopStill(StillBoard& s) {
  if (Still == &s) Still = s.outer;
}

class BoardStill {
public:
  explicit BoardStill(GameBoardPtr GB) : pushed_(PushStill(own_, GB)) {}
  ~BoardStill() {
    if (pushed_) PopStill(own_);
  }
  BoardStill(const BoardStill&) = delete;
  BoardStill& operator=(const BoardStill&) = delete;

private:
  StillBoard own_;
  bool pushed_;
};

// Whether it is known that nothing of the board's list stands on (x, y):
// the spot searches read each thing's place as VrennCurrentLocation does,
// and so does this, marked things and all.
StillBoard* StillFor(GameBoardPtr GB) {
  StillBoard* s = Still;
  while (s != nullptr && s->gb != GB) s = s->outer;
  return s;
}

bool KnownEmpty(StillBoard* s, GameBoardPtr GB, int x, int y) {
  if (s == nullptr || !OnTheMap(x, y)) return false;
  if (!s->read) {
    // Counted first, so that the list is read into room made once.
    std::size_t n = 0;
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) ++n;
    s->standing.reserve(n);
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
      const Point p = VrennCurrentLocation(m);
      if (!OnTheMap(p.X, p.Y)) continue;
      const int k = (p.X - 1) * YMAX + (p.Y - 1);
      s->taken[static_cast<std::size_t>(k)] = 1;
      s->standing.emplace_back(k, m);
    }
    s->read = true;
  }
  return s->taken[static_cast<std::size_t>((x - 1) * YMAX + (y - 1))] == 0;
}

// The things of the board's list standing on (x, y), once KnownEmpty has
// read where they stand; false when it has not.
bool ThingsOn(StillBoard* s, int x, int y) {
  if (s == nullptr || !s->read) return false;
  const int k = (x - 1) * YMAX + (y - 1);
  s->here.clear();
  for (const auto& [square, m] : s->standing)
    if (square == k) s->here.push_back(m);
  return true;
}

// A held run of map changes (HoldMapDrawing). While a whole map is owed,
// the tiles redrawn plainly are left to it: it draws each of them as the
// run leaves it, which is what the last redraw of each would have shown.
struct MapHold {
  int depth = 0;
  GameBoardPtr gb = nullptr;
  bool holding = false;  // the outermost hold took effect
  bool owed = false;     // a whole map is to be drawn at the release
  StillBoard still;      // only sight changes the board meanwhile
  bool still_pushed = false;
};
MapHold Hold;

bool Holding(GameBoardPtr GB) { return Hold.holding && Hold.gb == GB; }
bool WholeMapOwed(GameBoardPtr GB) { return Holding(GB) && Hold.owed; }

// Flames take a colour from the game's dice each time they are drawn, so a
// board with fire on it is drawn change by change, as it always was: the
// dice, and with them the rest of the game, stay as they were.
bool FireOnBoard(GameBoardPtr GB) {
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (m->G == VG_METATERRAIN && m->S == GS_METAFIRE && Live(m)) return true;
  }
  return false;
}

void DrawWholeMap(GameBoardPtr GB);

// Draws an owed whole map now: for drawing that must land on top of it.
void SettleMap(GameBoardPtr GB) {
  if (!WholeMapOwed(GB)) return;
  Hold.owed = false;
  DrawWholeMap(GB);
}

}  // namespace

void HoldMapDrawing(GameBoard* GB) {
  if (Hold.depth++ > 0) return;
  Hold.gb = GB;
  Hold.holding = GB != nullptr && !FireOnBoard(GB);
  Hold.owed = false;
  Hold.still = StillBoard{};
  Hold.still_pushed = PushStill(Hold.still, GB);
}

void ReleaseMapDrawing(GameBoard* GB) {
  if (Hold.depth == 0 || --Hold.depth > 0) return;
  const bool owed = WholeMapOwed(GB);
  Hold.holding = false;
  Hold.owed = false;
  if (owed) DrawWholeMap(GB);
  if (Hold.still_pushed) PopStill(Hold.still);
  Hold.still_pushed = false;
  Hold.gb = nullptr;
}

int MapDisplayWidth() {
  ZoneRect r = ZoneOf(ZONE_MAP);
  return std::min(r.x2 - r.x1 + 1, XMAX);
}
int MapDisplayHeight() {
  ZoneRect r = ZoneOf(ZONE_MAP);
  return std::min(r.y2 - r.y1 + 1, YMAX);
}
int ScreenX(int x) { return x - OriginX + ZoneOf(ZONE_MAP).x1; }
int ScreenY(int y) { return y - OriginY + ZoneOf(ZONE_MAP).y1; }

bool OnTheScreen(int x, int y) { return CellOf(x, y).on; }

bool OnTheScreen(VrennPtr Mek) {
  if (!Live(Mek)) return false;
  return OnTheScreen(NAttValue(Mek->NA, NAG_LOCATION, NAS_X), NAttValue(Mek->NA, NAG_LOCATION, NAS_Y));
}

void RecenterDisplay(int x, int y) {
  int w = MapDisplayWidth(), h = MapDisplayHeight();
  int ox = x - w / 2, oy = y - h / 2;
  if (ox <= 0) ox = 1;
  if (ox > XMAX - w) ox = XMAX + 1 - w;
  if (oy <= 0) oy = 1;
  if (oy > YMAX - h) oy = YMAX + 1 - h;
  OriginX = static_cast<std::int16_t>(ox);
  OriginY = static_cast<std::int16_t>(oy);
}

bool NeedsRecentering(int x, int y) {
  int w = MapDisplayWidth(), h = MapDisplayHeight();
  if (ScreenX(x) < 4 && OriginX > 1) return true;
  if (ScreenX(x) >= w - 3 && OriginX < XMAX + 1 - w) return true;
  if (ScreenY(y) < 4 && OriginY > 1) return true;
  if (ScreenY(y) >= h - 3 && OriginY < YMAX + 1 - h) return true;
  return false;
}

char TerrGlyph(int t) { return ValidTerrain(t) ? TerrGfx[t - 1].glyph : '?'; }
std::uint8_t TerrColorOf(int t) { return ValidTerrain(t) ? TerrGfx[t - 1].color : PAL_StdWhite; }

namespace {
std::uint8_t PaletteOf(TeamRelation r) {
  switch (r) {
    case TeamRelation::None: return PAL_NeutralGrey;
    case TeamRelation::Inactive: return 8;
    case TeamRelation::Player: return PAL_PlayerBlue;
    case TeamRelation::Enemy: return PAL_EnemyRed;
    case TeamRelation::Ally: return PAL_AllyPurple;
    case TeamRelation::Neutral: break;
  }
  return PAL_NeutralBrown;
}
}  // namespace

std::uint8_t TeamPalette(GameBoardPtr GB, VrennPtr Mek) { return PaletteOf(TeamRelationOf(GB, Mek)); }

void PlotTerrainX(GameBoardPtr GB, int x, int y, bool hilight) {
  if (GB == nullptr || !OnTheMap(x, y) || !OnTheScreen(x, y)) return;
  if (!TileVisible(GB, x, y)) {
    if (hilight) {
      DrawRvsImage('?', x, y, 1);
    } else {
      DrawMapImage(' ', x, y, 0);
    }
    return;
  }
  int t = GB->Map(x, y).Terr;
  if (hilight) {
    DrawRvsImage(TerrGlyph(t), x, y, TerrColorOf(t));
  } else {
    DrawMapImage(TerrGlyph(t), x, y, TerrColorOf(t));
  }
}

namespace {

// DrawMekX of a live vrenn standing on tile P of the map and the screen.
// PlayerMasters: MekMapGlyph's count, kept over a whole-map drawing.
void DrawMekAt(GameBoardPtr GB, VrennPtr Mek, Point p, bool hilight, int& PlayerMasters) {
  if (!Debug_CanSeeAll && !MekVisible(GB, Mek)) return;
  char glyph;
  std::uint8_t color;
  if (!IsMasterVrenn(Mek) && Mek->G != VG_METATERRAIN) {
    glyph = '-';
    color = PAL_NeutralGrey;
  } else if (Destroyed(Mek)) {
    glyph = '%';
    color = PAL_NeutralGrey;
  } else {
    glyph = MekMapGlyph(GB, Mek, PlayerMasters);
    if (Mek->G == VG_METATERRAIN) {
      if (Mek->S == GS_METACLOUD) {
        color = SAttValue(Mek->SA, "EFFECT").empty() ? 7 : 10;
      } else if (Mek->S == GS_METAFIRE) {
        // Flames flicker: drawn anew at every redraw.
        int32_t r = Random(3);
        color = r < 2 ? 12 : 14;
      } else {
        color = 14;
      }
    } else {
      color = PaletteOf(TeamRelationOfStanding(GB, Mek));  // not destroyed, as found above
    }
  }
  if (hilight) color = PAL_StdWhite;
  DrawMapImage(glyph, p.X, p.Y, color);
}

}  // namespace

void DrawMekX(GameBoardPtr GB, VrennPtr Mek, bool hilight) {
  if (GB == nullptr || !Live(Mek) || !OnTheMap(Mek) || !OnTheScreen(Mek)) return;
  int count = -1;
  DrawMekAt(GB, Mek, VrennCurrentLocation(Mek), hilight, count);
}

void RedrawTileX(GameBoardPtr GB, int x, int y, bool hilight) {
  if (GB == nullptr || !OnTheMap(x, y) || !OnTheScreen(x, y)) return;
  StillBoard* still = StillFor(GB);
  if (KnownEmpty(still, GB, x, y)) {
    PlotTerrainX(GB, x, y, hilight);
    return;
  }
  int count = -1;
  int& playerMasters = still != nullptr ? still->playerMasters : count;
  // What the searches found stands here, on the map and the screen: a
  // thing of the board's list is drawn where it stands without reading
  // its place again.
  auto draw = [&](VrennPtr m) {
    if (m->Parent == nullptr) {
      DrawMekAt(GB, m, Point{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}, hilight, playerMasters);
    } else if (OnTheMap(m) && OnTheScreen(m)) {
      DrawMekAt(GB, m, VrennCurrentLocation(m), hilight, playerMasters);
    }
  };
  // With the board still, the searches look only at what stands here.
  const bool known = ThingsOn(still, x, y);
  const VrennPtr* first = known ? still->here.data() : nullptr;
  const VrennPtr* last = known ? first + still->here.size() : nullptr;
  VrennPtr b = known ? FindVisibleBlockerAmong(GB, x, y, first, last) : FindVisibleBlockerAtSpot(GB, x, y);
  if (b != nullptr) {
    draw(b);
    return;
  }
  if (TileVisible(GB, x, y)) {
    VrennPtr item = known ? FindVisibleItemAmong(GB, x, y, first, last) : FindVisibleItemAtSpot(GB, x, y);
    if (item != nullptr) {
      draw(item);
      return;
    }
  }
  PlotTerrainX(GB, x, y, hilight);
}

void RedrawTile(GameBoard* GB, int X, int Y) {
  if (WholeMapOwed(GB)) return;
  RedrawTileX(GB, X, Y, false);
}

namespace {

// Whether RedrawTile of the unit would move the view onto it.
bool FollowsView(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !Live(Mek)) return false;
  Point p = VrennCurrentLocation(Mek);
  return TeamOf(Mek) == NAV_DEFPLAYERTEAM && OnTheMap(p.X, p.Y) && NeedsRecentering(p.X, p.Y);
}

}  // namespace

void RedrawTile(GameBoard* GB, Vrenn* Mek) {
  if (GB == nullptr || !Live(Mek)) return;
  Point p = VrennCurrentLocation(Mek);
  if (FollowsView(GB, Mek)) {
    RecenterDisplay(p.X, p.Y);
    DisplayMap(GB);
  } else {
    RedrawTile(GB, p.X, p.Y);
  }
}

FrontColor TeamColor(GameBoard* GB, Vrenn* Mek) { return PaletteColor(TeamPalette(GB, Mek)); }

// The text map has no heights: Z is not used.
void IndicateTile(GameBoard* GB, int X, int Y, int, bool Recentre) {
  if (GB == nullptr || !OnTheMap(X, Y)) return;
  SettleMap(GB);
  if (Recentre && NeedsRecentering(X, Y)) {
    RecenterDisplay(X, Y);
    DisplayMap(GB);
  }
  RedrawTileX(GB, X, Y, true);
}

void IndicateTile(GameBoard* GB, Vrenn* Mek, bool Recentre) {
  if (GB == nullptr || !Live(Mek) || !MekVisible(GB, Mek)) return;
  if (!OnTheScreen(Mek) && TeamOf(Mek) != NAV_DEFPLAYERTEAM) return;
  Point p = VrennCurrentLocation(Mek);
  IndicateTile(GB, p.X, p.Y, 0, Recentre);
}

void DisplayMap(GameBoard* GB) {
  if (GB == nullptr) return;
  if (Holding(GB)) {
    Hold.owed = true;
    return;
  }
  DrawWholeMap(GB);
}

namespace {

void DrawWholeMap(GameBoardPtr GB) {
  int w = MapDisplayWidth(), h = MapDisplayHeight();
  DrawMapBorder(OriginY > 1, OriginX <= XMAX - w, OriginY <= YMAX - h, OriginX > 1);
  // The terrain cell by cell, as PlotTerrainX draws it, with the map zone
  // read once. A column at a time is put straight into the screen; the
  // last cell is written again the usual way, so that the cursor and the
  // colours are left as the cell by cell writes leave them.
  const ZoneRect r = ZoneOf(ZONE_MAP);
  // Whether every glyph the terrain is drawn with is a plain character of
  // the terminal's encoding; if one is not, each column goes the usual way.
  bool plain = crt::ByteClass(' ') < 2 && crt::ByteClass('?') < 2;
  for (const TerrGlyphDesc& g : TerrGfx) plain = plain && crt::ByteClass(static_cast<unsigned char>(g.glyph)) < 2;
  auto write = [](int sx, int sy, unsigned char b, std::uint8_t fg) {
    crt::GotoXY(sx, sy);
    crt::TextColor(fg);
    crt::TextBackground(PAL_StdBlack);
    crt::W32WriteByte(b);
  };
  std::array<unsigned char, YMAX> glyphs;
  std::array<std::uint8_t, YMAX> colours;
  struct {
    int sx, sy;
    unsigned char b;
    std::uint8_t fg;
    bool put;
  } last{0, 0, 0, 0, false};
  // The rows of the board shown: on the map, in the view and in the zone.
  const int ylo = std::max<int>(OriginY, 1);
  const int yhi = std::min({OriginY + h - 1, static_cast<int>(YMAX), OriginY + r.y2 - r.y1});
  for (int x = OriginX; x < OriginX + w; ++x) {
    const int sx = x - OriginX + r.x1;
    if (sx < r.x1 || sx > r.x2 || x < 1 || x > XMAX || ylo > yhi) continue;
    const Tile* column = GB->Map.Cells[x - 1];
    const int top = ylo - OriginY + r.y1;
    const int n = yhi - ylo + 1;
    for (int i = 0; i < n; ++i) {
      const Tile& tile = column[ylo - 1 + i];
      unsigned char b = ' ';
      std::uint8_t fg = 0;
      if (Debug_CanSeeAll || tile.Visible) {
        fg = TerrColorOf(tile.Terr);
        b = static_cast<unsigned char>(TerrGlyph(tile.Terr));
      }
      glyphs[static_cast<std::size_t>(i)] = b;
      colours[static_cast<std::size_t>(i)] = fg;
    }
    const bool put = plain && crt::PutColumn(sx, top, glyphs.data(), colours.data(), n, PAL_StdBlack);
    if (!put) {
      for (int i = 0; i < n; ++i)
        write(sx, top + i, glyphs[static_cast<std::size_t>(i)], colours[static_cast<std::size_t>(i)]);
    }
    last = {sx, top + n - 1, glyphs[static_cast<std::size_t>(n - 1)], colours[static_cast<std::size_t>(n - 1)], put};
  }
  if (last.put) write(last.sx, last.sy, last.b, last.fg);
  // Each thing's place read once; the units' glyphs count the player's
  // masters once.
  int count = -1;
  auto draw = [&](VrennPtr m, bool items) {
    if (m->Parent != nullptr) {
      // Not a root: its own place and its root's may differ; the checks
      // of DrawMekX as they stand.
      if (items) {
        if (!OnTheMap(m)) return;
        const Point p = VrennCurrentLocation(m);
        if (!TileVisible(GB, p.X, p.Y)) return;
      }
      DrawMekX(GB, m, false);
      return;
    }
    const Point p = VrennCurrentLocation(m);
    if (!OnTheMap(p.X, p.Y)) return;
    if (items && !TileVisible(GB, p.X, p.Y)) return;
    if (!OnTheScreen(p.X, p.Y)) return;
    DrawMekAt(GB, m, p, false, count);
  };
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (Live(m) && !IsMasterVrenn(m)) draw(m, true);
  }
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (Live(m) && IsMasterVrenn(m)) draw(m, false);
  }
  UpdateShadowMap(GB);
  crt::TextColor(PAL_StdWhite);
  crt::TextBackground(PAL_StdBlack);
}

}  // namespace

void FocusOnMek(GameBoard* GB, Vrenn* Mek) {
  if (GB == nullptr || !Live(Mek)) return;
  Point p = VrennCurrentLocation(Mek);
  RecenterDisplay(p.X, p.Y);
  DisplayMap(GB);
}

void RevealMek(GameBoard* GB, Vrenn* Mek, Vrenn* Spotter) {
  if (!Live(Mek) || !Live(Spotter)) return;
  MarkMekSpotted(Mek, Spotter);
  RedrawTile(GB, Mek);
}

void VisionCheck(GameBoard* GB, Vrenn* Mek) {
  if (GB == nullptr || !Live(Mek)) return;
  SightChanges c;
  CheckVision(GB, Mek, c);
  BoardStill still(GB);
  for (VrennPtr v : c.Revealed) RedrawTile(GB, v);
  for (const Point& p : c.Mapped) RedrawTile(GB, p.X, p.Y);
  RedrawTile(GB, Mek);
}

// ---- clock, animations, movement -------------------------------------------

void UpdateCombatDisplay(GameBoard* GB) {
  if (GB == nullptr) return;
  CMessage(TimeString(GB->ComTime), ZONE_CLOCK, StdWhite);
}

bool FrontendRedrawsMap() { return false; }

void GFCombatDisplay(GameBoard* GB) {
  DisplayMap(GB);
  UpdateCombatDisplay(GB);
}

// The text screen shows what is drawn at once, and its map is cheap to
// draw again: both forms are the whole combat display.
void BasicCombatDisplay(GameBoard* GB) { GFCombatDisplay(GB); }
void QuickCombatDisplay(GameBoard* GB) { GFCombatDisplay(GB); }

namespace {

// Returns whether the shot's point is on the screen; the shot removes
// itself from the list when it arrives.
bool ProcessShotAnimation(GameBoardPtr GB, VrennPtr& List, VrennPtr A) {
  Point p = SolveLine(A->Stat[1], A->Stat[2], A->Stat[4], A->Stat[5], A->V);
  RedrawTile(GB, p.X, p.Y);
  A->V = static_cast<int16_t>(A->V + 1);
  p = SolveLine(A->Stat[1], A->Stat[2], A->Stat[4], A->Stat[5], A->V);
  if (SkipAnim && A->V > 1) p = Point{A->Stat[4], A->Stat[5], 0};
  bool at_end = p.X == A->Stat[4] && p.Y == A->Stat[5];
  // A line that never arrives (a stray stat, a changed line rule) must not
  // keep the playback going for ever.
  if (at_end || A->V >= MAX_SHOT_STEPS) {
    RemoveVrenn(List, A);
    return false;
  }
  DrawMapImage('+', p.X, p.Y, 12);
  if (SkipAnim) DrawMapImage('+', A->Stat[4], A->Stat[5], 12);
  return OnTheScreen(p.X, p.Y);
}

bool ProcessPointAnimation(GameBoardPtr GB, VrennPtr& List, VrennPtr A) {
  int x = A->Stat[1], y = A->Stat[2];
  if (A->V >= 3) {
    RedrawTile(GB, x, y);
    RemoveVrenn(List, A);
    return false;
  }
  switch (A->S) {
    case GS_DAMAGINGHIT: DrawMapImage('*', x, y, 12); break;
    case GS_ARMORDEFHIT: DrawMapImage('*', x, y, 8); break;
    case GS_PARRY: DrawMapImage('!', x, y, 8); break;
    case GS_DODGE: DrawMapImage('-', x, y, 8); break;
    case GS_BACKLASH: DrawMapImage('*', x, y, 14); break;
    default: {
      int32_t c = Random(8);
      DrawMapImage('*', x, y, BlastColor[c]);
      break;
    }
  }
  A->V = SkipAnim ? 10 : static_cast<int16_t>(A->V + 1);
  return OnTheScreen(x, y);
}

}  // namespace

void ProcessAnimations(GameBoardPtr GB, VrennPtr& List) {
  if (List != nullptr) SettleMap(GB);
  BoardStill still(GB);  // the playback only draws
  while (List != nullptr) {
    bool on_screen = false;
    for (VrennPtr a = List; a != nullptr;) {
      VrennPtr next = a->Next;  // the animation may remove itself
      if (Live(a)) {
        if (a->S == GS_SHOT) {
          on_screen = ProcessShotAnimation(GB, List, a) || on_screen;
        } else if (a->S >= GS_DAMAGINGHIT && a->S <= GS_AREAATTACK) {
          on_screen = ProcessPointAnimation(GB, List, a) || on_screen;
        } else {
          RemoveVrenn(List, a);
        }
      } else {
        RemoveVrenn(List, a);
      }
      a = next;
    }
    if (FrameDelay > 0 && on_screen) crt::Delay(FrameDelay);
  }
  crt::TextColor(PAL_StdWhite);
}

bool PlayEffectAnimations(GameBoardPtr GB, SAttPtr History, int N) {
  VrennPtr list = nullptr;
  bool any = ReadEffectAnimations(History, N, list);
  ProcessAnimations(GB, list);
  DisposeVrenn(list);
  return any;
}

// Plays round N of the latest attack's report.
bool DisplayEffectAnimations(GameBoard* GB, int N) { return PlayEffectAnimations(GB, ATTACK_History, N); }

void DisplayConsoleHistory(GameBoard* GB) {
  MoreText(Console_History, MoreHighFirstLine(Console_History));
  GFCombatDisplay(GB);
  RedrawConsole();
}

bool ProcessMovement(GameBoard* GB, Vrenn* Mek) {
  if (GB == nullptr || !Live(Mek)) return false;
  MoveStepResult r = MovementStep(GB, Mek);
  if (r.Outcome > 0 || r.Outcome == -1) {
    BoardStill still(GB);  // the step is taken: only sight follows
    const bool looks = r.Outcome > 0 && !r.LeftBoard && Live(Mek);
    RedrawTile(GB, r.From.X, r.From.Y);
    // The sight check ends by drawing the unit's tile again, from what it
    // then is, and whatever it draws before covers that cell or the whole
    // map; so a plain redraw of the tile now would only be drawn over.
    // One that moves the view is made (the view moves in the order it
    // always did), and so is one on a burning board (the flames' colours
    // draw the game's dice).
    if (!looks || FollowsView(GB, Mek) || FireOnBoard(GB)) RedrawTile(GB, Mek);
    if (looks) VisionCheck(GB, Mek);
  }
  if (!r.Message.empty()) DialogMsg(r.Message);
  return r.Outcome != 0;
}

void BeginTurn(GameBoard*, Vrenn* Mek) {
  if (!Live(Mek)) return;
  SetupMemoDisplay();
  GameMsg("Begin " + PilotName(Mek) + " turn", ZONE_MEMOTEXT, InfoHiLight);
  EndOfGameMoreKey();
}

void InitConmap() { UnitStartLine("conmap.pp"); }
void DoneConmap() { UnitDoneLine("conmap.pp"); }
