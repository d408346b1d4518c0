// Lines, obscurement, the shadow map, arcs, ranges, obstacles, move costs,
// cover and spotting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "boardkit.h"
#include "core/base/rnd.h"
#include "core/model/qmweapon.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/locale_internal.h"

using namespace boardkit;

namespace {

struct LineCase {
  int x1, y1, x2, y2, n, ex, ey;
};

TEST(SolveLine, PlanarSteps) {
  const std::vector<LineCase> cases = {
      {1, 1, 4, 2, 1, 2, 1}, {1, 1, 4, 2, 2, 3, 2}, {1, 1, 4, 2, 3, 4, 2},
      {5, 5, 1, 3, 1, 4, 5}, {5, 5, 1, 3, 2, 3, 4}, {5, 5, 1, 3, 3, 2, 4},
      {5, 5, 1, 3, 4, 1, 3}, {5, 5, 5, 5, 3, 5, 5}, {3, 3, 6, 6, 2, 5, 5},
      {1, 1, 0, 0, 1, 0, 0},  // off the map: rounds toward minus infinity
  };
  for (const LineCase& c : cases) {
    Point p = SolveLine(c.x1, c.y1, c.x2, c.y2, c.n);
    EXPECT_EQ(p.X, c.ex) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " step " << c.n;
    EXPECT_EQ(p.Y, c.ey) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " step " << c.n;
  }
}

TEST(SolveLine, HeightChangesEvenly) {
  std::vector<int> z;
  for (int n = 1; n <= 5; ++n) z.push_back(SolveLine(1, 1, 5, 6, 1, 0, n).Z);
  EXPECT_EQ(z, (std::vector<int>{4, 3, 2, 1, 0}));
}

// The obscurement walk, step by step as the rule reads, over SolveLine.
int16_t ReferenceObscurement(GameBoardPtr gb, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (!OnTheMap(x2, y2)) return -1;
  int L = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  int o = 0;
  bool blocked = false;
  for (int t = 1; t <= L; ++t) {
    Point p = SolveLine(x1, y1, z1, x2, y2, z2, t);
    int terr = OnTheMap(p.X, p.Y) ? gb->Map(p.X, p.Y).Terr : 1;
    if (TerrMan(terr).Altitude == p.Z) {
      o += TerrMan(terr).Obscurement;
      if (ShadowMapCell(p.X, p.Y, p.Z) > 0) o += ShadowMapCell(p.X, p.Y, p.Z);
    }
    if (TileBlocksLOS(gb, p.X, p.Y, p.Z) && (t < L || blocked)) blocked = true;
  }
  return blocked ? -1 : o;
}

// Terrain drawn from the twelve kinds, and Pieces of smoke and walls (one
// in WallOneIn) scattered over it, Heights levels high from Lowest, each of
// obscurement below Obscuring.
struct Scatter {
  int16_t kinds[12];
  int pieces, lowest, heights, obscuring, wallOneIn;
};

void ScatterOver(Board& b, std::mt19937& rng, const Scatter& s) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) b->Map(x, y).Terr = s.kinds[rng() % 12];
  for (int i = 0; i < s.pieces; ++i) {
    VrennPtr m = OnBoard(b, Part(nullptr, VG_METATERRAIN, GS_METACLOUD, 0, 2));
    m->Stat[STAT_ALTITUDE] = static_cast<int16_t>(static_cast<int>(rng() % static_cast<uint32_t>(s.heights)) + s.lowest);
    m->Stat[STAT_OBSCUREMENT] = static_cast<int16_t>(rng() % static_cast<uint32_t>(s.obscuring));
    m->Stat[STAT_PASS] = static_cast<int16_t>(rng() % static_cast<uint32_t>(s.wallOneIn) == 0 ? -100 : 0);
    Place(m, 1 + rng() % 50, 1 + rng() % 50);
  }
}

TEST(SightSweep, MatchesTheStepByStepRule) {
  Board b;
  InvalidateShadowMap();
  std::mt19937 rng(99);
  ScatterOver(b, rng, {{1, 1, 1, 2, 3, 4, 8, 9, 10, 12, 15, 21}, 40, 0, 7, 4, 5});
  for (int i = 0; i < 20000; ++i) {
    int x1 = static_cast<int>(rng() % 56) - 2, y1 = static_cast<int>(rng() % 56) - 2;
    int x2 = static_cast<int>(rng() % 52), y2 = static_cast<int>(rng() % 52);
    int z1 = static_cast<int>(rng() % 12) - 4, z2 = static_cast<int>(rng() % 12) - 4;
    ASSERT_EQ(CalcObscurement(x1, y1, z1, x2, y2, z2, b), ReferenceObscurement(b, x1, y1, z1, x2, y2, z2))
        << x1 << "," << y1 << "," << z1 << " -> " << x2 << "," << y2 << "," << z2;
  }
}

// A line walked in pieces, stopping wherever what it gathered reaches a
// budget and going on from there, reads the squares from the board or from
// the cells of a sweep and ends where one walk to the end does: for lines
// steep and flat, up and down, at heights beyond the cells' levels, and
// between squares anywhere on the map.
TEST(SightSweep, ALineWalkedInPiecesEndsAsTheStepByStepRule) {
  Board b;
  InvalidateShadowMap();
  std::mt19937 rng(7);
  ScatterOver(b, rng, {{1, 1, 2, 3, 4, 8, 9, 10, 12, 15, 21, 5}, 60, -2, 9, 5, 6});
  UpdateShadowMap(b);
  auto cells = std::make_unique<locale_detail::SightCells>();
  cells->Build(b);
  int stopped = 0;
  for (int i = 0; i < 20000; ++i) {
    const int x1 = 1 + static_cast<int>(rng() % 50), y1 = 1 + static_cast<int>(rng() % 50);
    const int x2 = 1 + static_cast<int>(rng() % 50), y2 = 1 + static_cast<int>(rng() % 50);
    // Mostly near the ground, some far above or below it.
    const int span = i % 5 == 0 ? 121 : 13;
    const int z1 = static_cast<int>(rng() % span) - span / 2, z2 = static_cast<int>(rng() % span) - span / 2;
    const int16_t want = ReferenceObscurement(b, x1, y1, z1, x2, y2, z2);
    for (const locale_detail::SightCells* c : {static_cast<const locale_detail::SightCells*>(nullptr),
                                               static_cast<const locale_detail::SightCells*>(cells.get())}) {
      locale_detail::SightLine line(b, x1, y1, z1, x2, y2, z2, c);
      for (int32_t budget = 1; !line.Done(); budget += 1 + static_cast<int32_t>(rng() % 3)) {
        line.WalkUntil(budget);
        if (!line.Done()) {
          ASSERT_GE(line.Gathered(), budget);
          ++stopped;
        }
      }
      ASSERT_EQ(line.Obscurement(), want) << x1 << "," << y1 << "," << z1 << " -> " << x2 << "," << y2 << "," << z2
                                          << (c != nullptr ? " from the cells" : " from the board");
    }
  }
  EXPECT_GT(stopped, 1000);
}

struct SightBoard : ::testing::Test {
  Board b;
  void SetUp() override { InvalidateShadowMap(); }
};

TEST_F(SightBoard, ForestCollectsAtItsOwnHeightOnly) {
  b.Fill(1, 10, 1, 10, 2);  // origin square: not counted
  b.Fill(3, 10, 5, 10, 2);
  b.Fill(6, 10, 6, 10, 2);  // target square: counted
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, b), 8);
  EXPECT_EQ(CalcObscurement(1, 10, 1, 6, 10, 1, b), 0);
  EXPECT_EQ(CalcObscurement(1, 10, -1, 6, 10, -1, b), -1);  // under the ground
  EXPECT_EQ(CalcObscurement(4, 4, 0, 4, 4, 0, b), 0);
  EXPECT_EQ(CalcObscurement(1, 10, 0, 51, 10, 0, b), -1);
}

TEST_F(SightBoard, WallBlocksExceptOnTheLastSquare) {
  b.Fill(6, 10, 6, 10, 15);
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, b), 0);
  EXPECT_EQ(CalcObscurement(1, 10, 0, 8, 10, 0, b), -1);
  EXPECT_TRUE(TileBlocksLOS(b, 6, 10, 5));
  EXPECT_FALSE(TileBlocksLOS(b, 7, 10, 0));
  EXPECT_TRUE(TileBlocksLOS(b, 6, 10, 99));  // height clamped to the top level
}

TEST_F(SightBoard, MetaTerrainThroughTheShadowMap) {
  VrennPtr smoke = OnBoard(b, Part(nullptr, VG_METATERRAIN, GS_METACLOUD, 0, 2));
  smoke->Stat[STAT_ALTITUDE] = 1;
  smoke->Stat[STAT_OBSCUREMENT] = 3;
  Place(smoke, 3, 10);
  VrennPtr block = OnBoard(b, Part(nullptr, VG_METATERRAIN, GS_METADOOR, 0, 2));
  block->Stat[STAT_ALTITUDE] = 5;
  block->Stat[STAT_PASS] = -100;
  Place(block, 3, 20);
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, b), 3);
  EXPECT_EQ(ShadowMapCell(3, 10, -3), 3);
  EXPECT_EQ(ShadowMapCell(3, 10, 2), 0);
  EXPECT_EQ(CalcObscurement(1, 20, 0, 6, 20, 0, b), -1);
  EXPECT_EQ(ShadowMapCell(99, 10, 0), 0);
}

TEST_F(SightBoard, ShadowMapFollowsTheBoardAndTheClock) {
  Board other;
  VrennPtr smoke = OnBoard(b, Part(nullptr, VG_METATERRAIN, GS_METACLOUD, 0, 2));
  smoke->Stat[STAT_ALTITUDE] = 1;
  smoke->Stat[STAT_OBSCUREMENT] = 3;
  Place(smoke, 3, 10);
  b->ComTime = 10;
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, b), 3);
  // Another board at the same second has no smoke.
  other->ComTime = 10;
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, other), 0);
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, b), 3);
  // Within one second a change is seen only after an invalidation...
  Place(smoke, 3, 11);
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, b), 3);
  // ...or once the clock moves, backwards too.
  b->ComTime = 5;
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, b), 0);
  Place(smoke, 3, 10);
  InvalidateShadowMap();
  EXPECT_EQ(CalcObscurement(1, 10, 0, 6, 10, 0, b), 3);
}

// The shadow map as a build from nothing makes it: every working piece of
// meta-terrain on the map adds its obscurement to its square's cells from
// the lowest level up to its height, a wall marks them -1.
std::vector<int16_t> ReferenceShadows(GameBoardPtr gb) {
  std::vector<int16_t> cells(static_cast<size_t>(XMAX) * YMAX * (HISHADOW - LOWSHADOW + 1), 0);
  auto at = [&](int x, int y, int z) -> int16_t& {
    return cells[(static_cast<size_t>(x - 1) * YMAX + (y - 1)) * (HISHADOW - LOWSHADOW + 1) + (z - LOWSHADOW)];
  };
  for (VrennPtr m = gb->Meks; m != nullptr; m = m->Next) {
    if (m->G != VG_METATERRAIN || !NotDestroyed(m)) continue;
    const int x = NAttValue(m->NA, NAG_LOCATION, NAS_X);
    const int y = NAttValue(m->NA, NAG_LOCATION, NAS_Y);
    if (!OnTheMap(x, y)) continue;
    for (int z = LOWSHADOW; z <= std::min<int>(m->Stat[STAT_ALTITUDE], HISHADOW); ++z) {
      int16_t& c = at(x, y, z);
      if (m->Stat[STAT_PASS] < -99) c = -1;
      else if (c >= 0) c = static_cast<int16_t>(std::min(32767, c + m->Stat[STAT_OBSCUREMENT]));
    }
  }
  return cells;
}

std::vector<int16_t> BuiltShadows(GameBoardPtr gb) {
  UpdateShadowMap(gb);
  std::vector<int16_t> cells;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      for (int z = LOWSHADOW; z <= HISHADOW; ++z) cells.push_back(ShadowMapCell(x, y, z));
  return cells;
}

// A build clears only the squares the build before wrote: whatever those
// were (moved away, wrecked, taken off, more than the list of squares
// holds, another board, none), the map is the one a build from nothing
// makes.
TEST_F(SightBoard, EachShadowMapBuildStartsFromNothing) {
  auto piece = [&](int x, int y, int alt, int obs, bool wall) {
    VrennPtr m = OnBoard(b, Part(nullptr, VG_METATERRAIN, wall ? GS_METADOOR : GS_METACLOUD, 5, 2));
    m->Stat[STAT_ALTITUDE] = static_cast<int16_t>(alt);
    m->Stat[STAT_OBSCUREMENT] = static_cast<int16_t>(obs);
    if (wall) m->Stat[STAT_PASS] = -100;
    Place(m, x, y);
    return m;
  };
  VrennPtr smoke = piece(3, 10, 1, 3, false);
  VrennPtr thick = piece(3, 10, 9, 30000, false);  // the same square, above the top, held to 32767
  VrennPtr door = piece(50, 50, 5, 0, true);
  VrennPtr low = piece(7, 7, -9, 4, false);  // below the lowest level: writes nothing
  piece(1, 1, 0, 2, false);
  EXPECT_EQ(BuiltShadows(b), ReferenceShadows(b)) << "first build";
  Place(smoke, 20, 21);
  Place(door, 0, 5);  // off the map
  low->Stat[STAT_ALTITUDE] = 2;
  EXPECT_EQ(BuiltShadows(b), ReferenceShadows(b)) << "moved";
  SetNAtt(thick->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
  EXPECT_EQ(NotDestroyed(thick), false);
  EXPECT_EQ(BuiltShadows(b), ReferenceShadows(b)) << "wrecked";
  RemoveVrenn(b->Meks, smoke);
  EXPECT_EQ(BuiltShadows(b), ReferenceShadows(b)) << "taken off";
  Board other;
  EXPECT_EQ(BuiltShadows(other), ReferenceShadows(other)) << "another board";
  UpdateShadowMap(nullptr);
  EXPECT_EQ(BuiltShadows(b), ReferenceShadows(b)) << "after no board";
  for (int i = 0; i < XMAX * YMAX + 10; ++i) piece(1 + i % XMAX, 1 + (i / XMAX) % YMAX, i % 3, 1, i % 7 == 0);
  EXPECT_EQ(BuiltShadows(b), ReferenceShadows(b)) << "more squares than the list holds";
  EXPECT_EQ(BuiltShadows(other), ReferenceShadows(other)) << "then a board with none";
  EXPECT_EQ(BuiltShadows(b), ReferenceShadows(b)) << "and back";
}

TEST(Arcs, OctantsAndDiagonals) {
  for (int a = 0; a < 8; ++a) EXPECT_TRUE(CheckArc(5, 5, 5, 5, a)) << a;
  std::vector<bool> diag;
  for (int a = 0; a < 8; ++a) diag.push_back(CheckArc(5, 5, 8, 8, a));
  EXPECT_EQ(diag, (std::vector<bool>{true, true, false, false, false, false, false, false}));
  struct Case {
    int dx, dy;
    std::vector<int> octants;
  };
  const std::vector<Case> cases = {
      {3, 0, {0, 7}}, {3, 1, {0}},   {1, 3, {1}},  {0, 3, {1, 2}}, {-1, 3, {2}},
      {-3, 1, {3}},   {-3, 0, {3, 4}}, {-3, -3, {4, 5}}, {0, -3, {5, 6}}, {3, -1, {7}},
  };
  for (const Case& c : cases) {
    for (int a = 0; a < 8; ++a) {
      bool want = false;
      for (int o : c.octants) want = want || o == a;
      EXPECT_EQ(CheckArc(10, 10, 10 + c.dx, 10 + c.dy, a), want) << c.dx << "," << c.dy << " octant " << a;
    }
  }
  EXPECT_FALSE(CheckArc(1, 1, 1, 1, 8));
  EXPECT_FALSE(CheckArc(1, 1, 1, 1, -1));
}

TEST(Ranges, PlanarAndThreeDimensional) {
  EXPECT_EQ(Range(1, 1, 4, 5), 5);
  EXPECT_EQ(Range(1, 1, 1, 1), 0);
  EXPECT_EQ(Range(1, 1, 2, 2), 1);
  EXPECT_EQ(Range(1, 1, 3, 3), 3);
  EXPECT_EQ(Range(nullptr, 1, 1), -1);
  EXPECT_EQ(Range(-32768, -32768, 32767, 32767), 32767);
}

TEST(Ranges, FlierAboveTank) {
  Board b;
  Mecha f = MakeMecha(GS_AEROFIGHTER, false);
  Part(f.mek, VG_MOVESYS, GS_FLIGHTJETS, 10, 2);
  SetMass(f.mek, 20);
  SetMode(f.mek, MM_FLY);
  SetAction(f.mek, NAV_NORMSPEED);
  Place(f.mek, 5, 5);
  VrennPtr tank = Walker(60);
  Place(tank, 5, 5);
  OnBoard(b, f.mek);
  OnBoard(b, tank);
  ASSERT_GT(BaseMoveRate(f.mek, MM_FLY), 0);
  EXPECT_EQ(MekAltitude(b, f.mek), 5);
  EXPECT_EQ(Range(b, f.mek, tank), 5);
  SetAction(f.mek, NAV_STOP);
  EXPECT_EQ(MekAltitude(b, f.mek), 0);  // a stopped flier sits on the ground
  SetAction(f.mek, NAV_HOVER);
  EXPECT_EQ(MekAltitude(b, f.mek), 5);
  // The action is read only for a flyer: on the ground it says nothing,
  // and back in the air a stop again brings it down.
  SetAction(f.mek, NAV_STOP);
  SetMode(f.mek, MM_WALK);
  EXPECT_EQ(MekAltitude(b, f.mek), 0);
  SetMode(f.mek, MM_FLY);
  EXPECT_EQ(MekAltitude(b, f.mek), 0);
  SetAction(f.mek, NAV_NORMSPEED);
  EXPECT_EQ(MekAltitude(b, f.mek), 5);
}

TEST(Ranges, Weapons) {
  Board b;
  VrennPtr gun = Part(nullptr, VG_WEAPON, GS_BALLISTIC, 5, 2);
  gun->Stat[STAT_RANGE] = 4;
  VrennPtr addon = Part(nullptr, VG_WEAPONADDON, 0, 1, 2);
  addon->Stat[STAT_RANGE] = 1;
  InsertInvCom(gun, addon);
  EXPECT_EQ(WeaponRange(b, gun), 15);
  SetSAtt(gun->SA, "TYPE <LINE>");
  EXPECT_EQ(WeaponRange(b, gun), 10);
  b->Scale = 1;
  EXPECT_EQ(WeaponRange(b, gun), 20);
  SetSAtt(gun->SA, "TYPE <>");
  EXPECT_EQ(WeaponRange(b, gun), 30);
  b->Scale = 4;
  EXPECT_EQ(WeaponRange(b, gun), 3);  // 15 halved twice
  EXPECT_EQ(WeaponRange(nullptr, gun), 15);

  VrennPtr sword = Part(nullptr, VG_WEAPON, GS_MELEE, 5, 2);
  EXPECT_EQ(WeaponRange(b, sword), 1);  // a range of 1 is never scaled
  SetSAtt(sword->SA, "TYPE <EXTEND>");
  b->Scale = 2;
  EXPECT_EQ(WeaponRange(b, sword), 2);
  VrennPtr rock = Part(nullptr, VG_SWAG, 0, 1, 0);
  EXPECT_EQ(WeaponRange(b, rock), 1);
  EXPECT_EQ(WeaponRange(b, nullptr), 0);
  DisposeVrenn(gun);
  DisposeVrenn(sword);
  DisposeVrenn(rock);
}

TEST(Ranges, Throwing) {
  Board b;
  VrennPtr pc = Character();
  VrennPtr knife = Part(nullptr, VG_WEAPON, GS_MELEE, 1, 0);
  SetSAtt(knife->SA, "TYPE <THROWN>");
  VrennPtr grenade = Part(nullptr, VG_AMMO, GS_GRENADE, 1, 0);
  VrennPtr sword = Part(nullptr, VG_WEAPON, GS_MELEE, 1, 0);
  const int size = MasterSize(pc);
  b->Scale = 0;
  EXPECT_EQ(ThrowingRange(b, pc, knife), size + 2);
  EXPECT_EQ(ThrowingRange(b, pc, grenade), 2 * size + 1);
  EXPECT_EQ(ThrowingRange(b, pc, sword), 0);
  EXPECT_EQ(ThrowingRange(b, nullptr, knife), 0);
  b->Scale = 1;  // the knife is a step smaller than the board
  EXPECT_EQ(ThrowingRange(b, pc, knife), std::max(1, (size + 2) / 2));
  for (VrennPtr v : {pc, knife, grenade, sword}) DisposeVrenn(v);
}

TEST(Spotting, HidingInCover) {
  Board b;
  InvalidateShadowMap();
  b->Scale = 0;
  b.Fill(10, 1, 10, 1, 2);  // the target stands in light forest: 2 on the line
  VrennPtr watcher = OnBoard(b, Character());
  VrennPtr target = OnBoard(b, Character());
  SetMode(watcher, MM_WALK);
  SetMode(target, MM_WALK);
  Place(watcher, 1, 1);
  Place(target, 10, 1);
  // Stats of 10 add 4 to a skill value.
  SetNAtt(watcher->NA, NAG_SKILL, 11, 6);  // Awareness 10: a d10 and a d12
  SetNAtt(target->NA, NAG_SKILL, 25, 1);   // Stealth 5, rolled at 10
  ASSERT_EQ(MechaStealthRating(target), 15);
  ASSERT_EQ(CalcObscurement(watcher, target, b), 2);
  {
    ScriptedRandom s({0, 0});  // 2 - 2 is no better than the stealth rating
    EXPECT_FALSE(CheckLOS(b, watcher, target));
    EXPECT_EQ(s.Ranges().size(), 2u);  // the hider never rolled
  }
  {
    ScriptedRandom s({8, 10, 8, 10});  // 20 - 2 = 18 spots; the hider's 20 beats it
    EXPECT_FALSE(CheckLOS(b, watcher, target));
    EXPECT_EQ(s.Left(), 0u);
  }
  {
    ScriptedRandom s({8, 10, 0, 0});  // the hider's 2 does not
    EXPECT_TRUE(CheckLOS(b, watcher, target));
  }
  SetAction(target, NAV_FULLSPEED);  // running, it cannot hide
  {
    ScriptedRandom s({8, 10, 8, 10});
    EXPECT_TRUE(CheckLOS(b, watcher, target));
    EXPECT_EQ(s.Left(), 2u);
  }
}

TEST(Obstacles, TerrainByModeAndSize) {
  Board b;
  VrennPtr mek = Walker(60);
  Place(mek, 10, 10);
  VrennPtr pc = Character();
  SetMode(pc, MM_WALK);
  Place(pc, 10, 10);
  b->Scale = 2;
  EXPECT_FALSE(IsObstacle(b, mek, 4));  // a walking mecha may wade
  EXPECT_TRUE(IsObstacle(b, pc, 4));    // a walking person may not
  EXPECT_TRUE(IsObstacle(b, mek, 12));  // low wall at height 0
  EXPECT_FALSE(IsObstacle(b, mek, 8));  // one level up
  EXPECT_TRUE(IsObstacle(b, mek, 9));   // two levels up
  SetMode(mek, MM_ROLL);
  EXPECT_TRUE(IsObstacle(b, mek, 2));   // wheels and forests
  SetMode(mek, MM_WALK);

  Mecha f = MakeMecha(GS_AEROFIGHTER, false);
  Part(f.mek, VG_MOVESYS, GS_FLIGHTJETS, 10, 2);
  SetMass(f.mek, 20);
  SetMode(f.mek, MM_FLY);
  SetAction(f.mek, NAV_NORMSPEED);
  Place(f.mek, 10, 10);
  OnBoard(b, f.mek);
  EXPECT_FALSE(IsObstacle(b, f.mek, 12));
  EXPECT_TRUE(IsObstacle(b, f.mek, 15));

  // Leaving the map is free unless the scene closes its edge.
  EXPECT_FALSE(IsBlocked(mek, b, 0, 10));
  b->Scene = Part(nullptr, VG_SCENE, 1, 0, 2);
  SetSAtt(b->Scene->SA, "SPECIAL <noexit>");
  EXPECT_TRUE(IsBlocked(mek, b, 0, 10));
  EXPECT_FALSE(IsBlocked(mek, b, 10, 10));  // its own square
  DisposeVrenn(mek);
  DisposeVrenn(pc);
}

TEST(MoveCosts, DiagonalFullSpeedAndPavement) {
  Board b;
  // Mass 120 walks at 40, which at full speed is 60: ten seconds a square.
  VrennPtr slow = OnBoard(b, Walker(120));
  Place(slow, 10, 10, 1);
  SetAction(slow, NAV_FULLSPEED);
  ASSERT_EQ(CPHMoveRate(slow, b->Scale), 10);
  b.Fill(11, 11, 11, 11, 11);  // rough ground
  EXPECT_EQ(CalcTerrainMod(slow, b), 50);
  EXPECT_EQ(CalcMoveTime(slow, b), 21);
  // Mass 30 walks at 60 after the soft cap: ten seconds a square.
  VrennPtr walker = OnBoard(b, Walker(30));
  Place(walker, 20, 20, 0);
  SetAction(walker, NAV_NORMSPEED);
  ASSERT_EQ(CPHMoveRate(walker, b->Scale), 10);
  b.Fill(21, 20, 21, 20, 6);
  EXPECT_EQ(CalcMoveTime(walker, b), 9);
  EXPECT_EQ(CalcRelativeSpeed(walker, b), 63);  // 60 x 100 div 95
  Place(walker, 50, 20, 0);
  EXPECT_EQ(CalcTerrainMod(walker, b), 200);  // the next square is off the map
  SetAction(walker, NAV_STOP);
  EXPECT_EQ(CalcMoveTime(walker, b), 10);  // standing costs the plain rate
  EXPECT_EQ(CalcRelativeSpeed(walker, b), 0);
}

TEST(Cover, ForestWaterAndHeight) {
  Board b;
  InvalidateShadowMap();
  b.Fill(5, 5, 5, 5, 2);
  b.Fill(6, 6, 6, 6, 4);
  VrennPtr pc = OnBoard(b, Character());
  SetMode(pc, MM_WALK);
  Place(pc, 5, 5);
  EXPECT_TRUE(IsInCover(b, pc));
  Place(pc, 6, 6);
  EXPECT_EQ(MekAltitude(b, pc), -1);
  EXPECT_TRUE(IsInCover(b, pc));
  Place(pc, 7, 7);
  EXPECT_FALSE(IsInCover(b, pc));
  EXPECT_FALSE(IsInCover(b, nullptr));

  // A skimmer rides on the water and a flier passes over the forest.
  Mecha s = MakeMecha(GS_BATTROID);
  Part(s.mek, VG_MOVESYS, GS_HOVERJETS, 4, 2);
  SetMass(s.mek, 20);
  SetMode(s.mek, MM_SKIM);
  Place(s.mek, 6, 6);
  OnBoard(b, s.mek);
  ASSERT_GT(BaseMoveRate(s.mek, MM_SKIM), 0);
  EXPECT_EQ(MekAltitude(b, s.mek), 0);
  EXPECT_FALSE(IsInCover(b, s.mek));
  Mecha f = MakeMecha(GS_AEROFIGHTER, false);
  Part(f.mek, VG_MOVESYS, GS_FLIGHTJETS, 10, 2);
  SetMass(f.mek, 20);
  SetMode(f.mek, MM_FLY);
  SetAction(f.mek, NAV_NORMSPEED);
  Place(f.mek, 5, 5);
  OnBoard(b, f.mek);
  EXPECT_FALSE(IsInCover(b, f.mek));
  SetAction(f.mek, NAV_STOP);  // landed in the trees
  EXPECT_TRUE(IsInCover(b, f.mek));
  // Smoke gives cover on open ground at the heights it covers.
  VrennPtr smoke = OnBoard(b, Part(nullptr, VG_METATERRAIN, GS_METACLOUD, 0, 2));
  smoke->Stat[STAT_ALTITUDE] = 0;
  smoke->Stat[STAT_OBSCUREMENT] = 2;
  Place(smoke, 7, 7);
  InvalidateShadowMap();
  EXPECT_TRUE(IsInCover(b, pc));
}

TEST(Spotting, PlainViewNeedsNoRoll) {
  Board b;
  VrennPtr a = OnBoard(b, Character());
  VrennPtr t = OnBoard(b, Character());
  Place(a, 1, 1);
  Place(t, 10, 1);
  ScriptedRandom script;
  EXPECT_TRUE(CheckLOS(b, a, t));
  EXPECT_TRUE(script.Ranges().empty());
  // Behind a wall the roll is still made, then fails.
  b.Fill(5, 1, 5, 1, 15);
  EXPECT_FALSE(CheckLOS(b, a, t));
  EXPECT_FALSE(CheckLOS(b, nullptr, t));
}

}  // namespace
