// The isometric map: projection and its inverse, the overlay map a board
// rebuilds into (walls, caps, hills, unseen tiles, units, clouds and fire,
// in every wall mode), the edge markers, the looks chosen for vrenns, and
// the map routines of the front-end interface.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <utility>

#include "frontend/frontend.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "tests/frontend_sdl/mapsupport.h"

namespace {

using sdltest::FixtureBoard;
using sdltest::MakeMecha;
using sdltest::MakeMeta;
using sdltest::MakePerson;
using MapTest = sdltest::SdlMapTest;

const Overlay_Description& At(int x, int y, int z, int l) {
  const Overlay_Description* e = OverlayAt(x, y, z, l);
  EXPECT_NE(e, nullptr) << x << "," << y << "," << z << "," << l;
  static const Overlay_Description empty;
  return e ? *e : empty;
}

// --- Start-up and projection ---------------------------------------------------------

TEST_F(MapTest, StartUpLoadsEveryShippedMapImage) {
  for (const std::string& line : sdltest::CapturedLog())
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  EXPECT_EQ(Default_PointAnimation_Sprite, nullptr);  // only when point animations are on
  SensibleSpritePtr sprites[] = {Terrain_Sprite, Meta_Terrain_Sprite, Terrain_Toupee_Sprite,
                                 Targeting_Sprite, Items_Sprite,
                                 Strong_Hit_Sprite, Weak_Hit_Sprite, Parry_Sprite, Miss_Sprite,
                                 Thin_Wall_Cap, Hill_1, Hill_2, Hill_3, Off_Map_Model_Sprite,
                                 Mini_Map_Sprite, Thin_Wall_Sprite(1), Thin_Wall_Sprite(2),
                                 Thin_Wall_Sprite(3), Thin_Wall_Sprite(4), Thin_Wall_Sprite(5)};
  for (SensibleSpritePtr s : sprites) {
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->Img, nullptr) << s->Name;
  }
  EXPECT_EQ(Thin_Wall_Sprite(0), nullptr);
  EXPECT_EQ(Thin_Wall_Sprite(6), nullptr);
  EXPECT_EQ(Terrain_Sprite->H, 96);
  EXPECT_EQ(Off_Map_Model_Sprite->W, 16);
  EXPECT_EQ(Map_Mid.x, Zone_Map.x + Zone_Map.w / 2);
  EXPECT_EQ(Map_Mid.y, Zone_Map.y + Zone_Map.h / 2);
  EXPECT_EQ(Map_Mid.w, Zone_Map.w / 6);
  EXPECT_EQ(Map_Mid.h, Zone_Map.h / 6);
}

TEST_F(MapTest, TileOneOneStartsAtTheDefaultOrigin) {
  EXPECT_EQ(ScreenX(1, 1), Zone_Map.x + 80);
  EXPECT_EQ(ScreenY(1, 1), Zone_Map.y - 260);
  EXPECT_EQ(ScreenX(2, 1) - ScreenX(1, 1), 32);
  EXPECT_EQ(ScreenY(1, 2) - ScreenY(1, 1), 16);
  RecenterDisplay(20, 30);
  EXPECT_EQ(ScreenX(20, 30), Zone_Map.x + Zone_Map.w / 2);
  EXPECT_EQ(ScreenY(20, 30), Zone_Map.y + Zone_Map.h / 2);
}

// Every tile whose ground diamond lies in the map zone is found again from
// the pixels of its diamond, wherever the view is centred.
TEST_F(MapTest, ScreenToMapInvertsTheProjectionForEveryTileOnScreen) {
  const Point centres[] = {{0, 0, 0}, {1, 1, 0}, {25, 25, 0}, {50, 50, 0}, {10, 40, 0}, {45, 3, 0}};
  // Offsets from the diamond's centre that lie well inside it.
  const int probes[][2] = {{0, 0}, {-20, 0}, {20, 0}, {0, -8}, {0, 8}, {-10, 4}, {10, -4}};
  int tested = 0;
  for (const Point& c : centres) {
    if (c.X == 0) {
      OriginX = DEFAULT_ORIGINX;
      OriginY = DEFAULT_ORIGINY;
    } else {
      RecenterDisplay(c.X, c.Y);
    }
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) {
        if (!OnTheScreen(x, y)) continue;
        const int cx = ScreenX(x, y) + 32, cy = ScreenY(x, y) + 48;
        for (const auto& p : probes) {
          const int px = cx + p[0], py = cy + p[1];
          if (px < Zone_Map.x || px > Zone_Map.x + Zone_Map.w || py < Zone_Map.y ||
              py > Zone_Map.y + Zone_Map.h)
            continue;
          const Point m = ScreenToMap(px, py);
          ASSERT_EQ(m.X, x) << "pixel " << px << "," << py << " centre " << c.X << "," << c.Y;
          ASSERT_EQ(m.Y, y) << "pixel " << px << "," << py << " centre " << c.X << "," << c.Y;
          EXPECT_EQ(m.Z, 0);
          ++tested;
        }
      }
  }
  EXPECT_GT(tested, 0);
}

TEST_F(MapTest, PixelsOutsideTheMapZoneCountAsItsEdge) {
  RecenterDisplay(25, 25);
  const int left = Zone_Map.x, top = Zone_Map.y;
  const int right = Zone_Map.x + Zone_Map.w, bottom = Zone_Map.y + Zone_Map.h;
  EXPECT_EQ(ScreenToMap(left - 9, 200), ScreenToMap(left, 200));
  EXPECT_EQ(ScreenToMap(300, top - 9), ScreenToMap(300, top));
  EXPECT_EQ(ScreenToMap(right + 30, 200), ScreenToMap(right, 200));
  EXPECT_EQ(ScreenToMap(300, bottom + 30), ScreenToMap(300, bottom));
  EXPECT_EQ(ScreenToMap(-5000, -5000), ScreenToMap(left, top));
}

TEST_F(MapTest, OnTheScreenIncludesTheMarginAndIgnoresDisposedVrenns) {
  OriginX = 0;
  OriginY = 0;
  // Tile (1,1) sits at the zone's corner; 64 pixels of margin are kept.
  EXPECT_TRUE(OnTheScreen(1, 1));
  OriginX = -64;
  EXPECT_TRUE(OnTheScreen(1, 1));
  OriginX = -65;
  EXPECT_FALSE(OnTheScreen(1, 1));
  OriginX = Zone_Map.w + 64;
  EXPECT_TRUE(OnTheScreen(1, 1));
  OriginX = Zone_Map.w + 65;
  EXPECT_FALSE(OnTheScreen(1, 1));
  OriginX = 0;
  VrennPtr v = MakePerson("Ada");
  SetNAtt(v->NA, NAG_LOCATION, NAS_X, 1);
  SetNAtt(v->NA, NAG_LOCATION, NAS_Y, 1);
  EXPECT_TRUE(OnTheScreen(v));
  v->G = VG_DISPOSEVRENN;
  EXPECT_FALSE(OnTheScreen(v));
  EXPECT_FALSE(OnTheScreen(static_cast<VrennPtr>(nullptr)));
  v->G = VG_CHARACTER;
  DisposeVrenn(v);
}

// --- The overlay map ---------------------------------------------------------------------

TEST_F(MapTest, AddRoutinesIgnoreEntriesOutOfRange) {
  for (int l = 0; l <= NUMOVERLAYLAYERS; ++l) ClearOverlayLayer(l);
  AddInstantOverlay(0, 5, 0, 0, 1, Items_Sprite);
  AddInstantOverlay(5, 51, 0, 0, 1, Items_Sprite);
  AddInstantOverlay(5, 5, 6, 0, 1, Items_Sprite);
  AddInstantOverlay(5, 5, -4, 0, 1, Items_Sprite);
  AddInstantOverlay(5, 5, 0, 8, 1, Items_Sprite);
  AddOverlay(5, 5, 0, -1, "default_items.png", "", "x", 64, 64, 1);
  EXPECT_EQ(OverlayAt(0, 5, 0, 0), nullptr);
  EXPECT_EQ(OverlayAt(5, 5, 6, 0), nullptr);
  EXPECT_EQ(OverlayAt(5, 5, 0, 8), nullptr);
  for (int z = LOWALT; z <= HIALT; ++z)
    for (int l = 0; l <= NUMOVERLAYLAYERS; ++l) EXPECT_EQ(At(5, 5, z, l).Sprite, nullptr);

  AddOverlayIfClear(5, 5, 2, 3, 4, Items_Sprite);
  AddOverlayIfClear(5, 5, 2, 3, 1, Meta_Terrain_Sprite);
  EXPECT_EQ(At(5, 5, 2, 3).Sprite, Items_Sprite);
  EXPECT_EQ(At(5, 5, 2, 3).F, 4);
  AddOverlay(5, 5, 2, 3, "default_items.png", "", "Crate", 64, 64, 2);
  EXPECT_EQ(At(5, 5, 2, 3).Sprite, Items_Sprite);  // the cached sheet
  EXPECT_EQ(At(5, 5, 2, 3).Name, "Crate");
  ClearOverlayLayer(3);
  EXPECT_EQ(At(5, 5, 2, 3).Sprite, nullptr);
  EXPECT_EQ(At(5, 5, 2, 3).Name, "");
  EXPECT_EQ(At(5, 5, 2, 3).F, 2);  // the frame is left as it was
}

// A walled yard with a thin stone wall, a block wall, hills, water, forest,
// a threshold and tiles not yet seen. X runs along the rows from 11, Y down
// the rows from 11.
FixtureBoard* Yard() {
  auto* b = new FixtureBoard;
  b->Draw(11, 11, {
                      "SSS....",  // Y 11
                      "SSS.hh.",  // Y 12
                      "SS+.hh.",  // Y 13
                      "..ww.f#",  // Y 14
                      "??.FF..",  // Y 15
                  });
  return b;
}

struct WallModeCase {
  int16_t mode;
  bool alpha;
  bool walls_drawn;    // wall tiles get their entries
  bool floor_alpha;    // the wall tile's ground is see-through
};

TEST_F(MapTest, WallsCapsAndHillsInEveryWallMode) {
  const WallModeCase cases[] = {
      {0, true, true, false},  {1, true, true, false},  {2, true, true, true},
      {3, true, false, false}, {4, true, false, false}, {0, false, true, false},
      {1, false, true, false}, {2, false, false, false}, {3, false, false, false},
      {4, false, false, false},
  };
  std::unique_ptr<FixtureBoard> b(Yard());
  for (const WallModeCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.alpha ? " alpha" : " no alpha"));
    DrawWallMode = c.mode;
    Use_Alpha_Blending = c.alpha;
    NFDisplayMap(b->gb);

    // The corner of the thin wall (11,11): walls east and south, the
    // corner between them closed; no floor next to it, so pavement.
    const Overlay_Description& floor = At(11, 11, 0, OVERLAY_TERRAIN);
    const Overlay_Description& wall = At(11, 11, 0, OVERLAY_THINWALL);
    const Overlay_Description& cap = At(11, 11, 0, OVERLAY_TOUPEE);
    if (c.walls_drawn) {
      EXPECT_EQ(floor.Sprite, Terrain_Sprite);
      EXPECT_EQ(floor.F, 5);
      EXPECT_EQ(floor.UseAlpha, c.floor_alpha);
      EXPECT_EQ(wall.Sprite, Thin_Wall_Sprite(THINWALL_STONE));
      EXPECT_EQ(wall.F, 4 + 8);
      EXPECT_TRUE(wall.UseAlpha);
      EXPECT_EQ(cap.Sprite, Thin_Wall_Cap);
      EXPECT_EQ(cap.F, 4);
      EXPECT_TRUE(cap.UseAlpha);
      // (11,13): walls north and east, the corner between them closed;
      // the open ground south of it is its floor.
      EXPECT_EQ(At(11, 13, 0, OVERLAY_THINWALL).F, 2 + 4);
      EXPECT_EQ(At(11, 13, 0, OVERLAY_TOUPEE).F, 2);
      EXPECT_EQ(At(11, 13, 0, OVERLAY_TERRAIN).F, 0);
      // (12,13): walls west and north, and the threshold east counts as
      // one; the water south-east is no floor, the open ground south is.
      EXPECT_EQ(At(12, 13, 0, OVERLAY_THINWALL).F, 1 + 2 + 4);
      EXPECT_EQ(At(12, 13, 0, OVERLAY_TERRAIN).F, 0);
      // (12,12) is walled in on every side and every corner.
      EXPECT_EQ(At(12, 12, 0, OVERLAY_THINWALL).F, 15);
      EXPECT_EQ(At(12, 12, 0, OVERLAY_TOUPEE).F, 15);
      // The block wall (17,14) is one ground image.
      EXPECT_EQ(At(17, 14, 0, OVERLAY_TERRAIN).Sprite, Terrain_Sprite);
      EXPECT_EQ(At(17, 14, 0, OVERLAY_TERRAIN).F, 22);
    } else {
      for (int l = 0; l <= NUMCONSTANTLAYERS; ++l) {
        EXPECT_EQ(At(11, 11, 0, l).Sprite, nullptr) << "layer " << l;
        EXPECT_EQ(At(17, 14, 0, l).Sprite, nullptr) << "layer " << l;
      }
    }
    // Walls stay on the mini map in every mode.
    EXPECT_EQ(MiniMapAt(11, 11), 15 + 9);
    EXPECT_EQ(MiniMapAt(17, 14), 23 + 9);

    // Hills: the block of four at (15..16, 12..13) sees higher-or-equal
    // ground only towards its own block and off nothing else.
    EXPECT_EQ(At(15, 12, 0, OVERLAY_TERRAIN).Sprite, Hill_1);
    EXPECT_EQ(At(15, 12, 0, OVERLAY_TERRAIN).F, 4 + 8);
    EXPECT_EQ(At(16, 13, 0, OVERLAY_TERRAIN).F, 1 + 2);
    EXPECT_TRUE(At(15, 12, 0, OVERLAY_TERRAIN).UseAlpha);

    // Forest, water and threshold carry their toupees; open ground none.
    EXPECT_EQ(At(16, 14, 0, OVERLAY_TOUPEE).Sprite, Terrain_Toupee_Sprite);
    EXPECT_EQ(At(16, 14, 0, OVERLAY_TOUPEE).F, 0);
    EXPECT_EQ(At(14, 15, 0, OVERLAY_TOUPEE).F, 1);
    EXPECT_EQ(At(13, 14, 0, OVERLAY_TOUPEE).F, 2);
    EXPECT_EQ(At(13, 14, 0, OVERLAY_TERRAIN).F, 3);
    EXPECT_EQ(At(13, 13, 0, OVERLAY_TOUPEE).F, 3);
    EXPECT_EQ(At(14, 12, 0, OVERLAY_TOUPEE).Sprite, nullptr);
  }
}

TEST_F(MapTest, HillFramesLookAtTheBoardEdgeAndHigherGround) {
  FixtureBoard b;
  b.Draw(1, 1, {"hH", "h."});
  NFDisplayMap(b.gb);
  // (1,1): off the board west and north count as hills; east is higher.
  EXPECT_EQ(At(1, 1, 0, OVERLAY_TERRAIN).F, 1 + 2 + 4 + 8);
  // (2,1) is altitude 2: only the board edge to the north is as high.
  EXPECT_EQ(At(2, 1, 0, OVERLAY_TERRAIN).Sprite, Hill_2);
  EXPECT_EQ(At(2, 1, 0, OVERLAY_TERRAIN).F, 2);
  // (1,2): west off the board, north a hill; east and south are low.
  EXPECT_EQ(At(1, 2, 0, OVERLAY_TERRAIN).F, 1 + 2);
}

TEST_F(MapTest, UnseenTilesShowTheUnknownFrameUnlessAllIsSeen) {
  std::unique_ptr<FixtureBoard> b(Yard());
  NFDisplayMap(b->gb);
  EXPECT_EQ(At(11, 15, 0, OVERLAY_TERRAIN).Sprite, Items_Sprite);
  EXPECT_EQ(At(11, 15, 0, OVERLAY_TERRAIN).F, DEFAULT_UNKNOWN);
  EXPECT_EQ(MiniMapAt(11, 15), 0);
  EXPECT_EQ(MiniMapAt(13, 15), 1 + 9);
  Debug_CanSeeAll = true;
  NFDisplayMap(b->gb);
  EXPECT_EQ(At(11, 15, 0, OVERLAY_TERRAIN).Sprite, Terrain_Sprite);
  EXPECT_EQ(At(11, 15, 0, OVERLAY_TERRAIN).F, 0);
  EXPECT_EQ(MiniMapAt(11, 15), 1 + 9);
}

TEST_F(MapTest, TerrainCodesOutsideTheTableDrawAsOpenGround) {
  FixtureBoard b;
  b.gb->Map(5, 5).Terr = 0;
  b.gb->Map(6, 5).Terr = 99;
  b.gb->Map(7, 5).Terr = -4;
  NFDisplayMap(b.gb);
  for (int x = 5; x <= 7; ++x) {
    EXPECT_EQ(At(x, 5, 0, OVERLAY_TERRAIN).Sprite, Terrain_Sprite);
    EXPECT_EQ(At(x, 5, 0, OVERLAY_TERRAIN).F, 0);
    EXPECT_EQ(MiniMapAt(x, 5), 1 + 9);
  }
  EXPECT_EQ(Terrain_Image(0), 1);
  EXPECT_EQ(Terrain_Image(13), -THINWALL_RESIDENTIAL);
  EXPECT_EQ(Terrain_Image(29), -THINWALL_RUSTYSTEEL);
  EXPECT_EQ(Terrain_Image(31), -THINWALL_EARTH);
  EXPECT_EQ(Terrain_Image(35), -THINWALL_INDUSTRIAL);
  EXPECT_EQ(Terrain_Toupee(40), 5);
  EXPECT_FALSE(Terrain_IsNotWall(42));
  EXPECT_TRUE(Terrain_IsNotWall(43));
}

// --- Units on the map -------------------------------------------------------------------

TEST_F(MapTest, MastersShowTheirFacingMarkerShadowAndName) {
  FixtureBoard b;
  b.Draw(20, 20, {"h"});
  VrennPtr mecha[8];
  for (int d = 0; d < 8; ++d) mecha[d] = b.Put(MakeMecha("M" + std::to_string(d), "Pilot" + std::to_string(d)), 10 + d, 10, 1, d);
  VrennPtr odd = b.Put(MakeMecha("Odd", "Wrong Way"), 10, 12, 1, -3);
  VrennPtr foe = b.Put(MakeMecha("Foe", "Raider"), 20, 20, 2, 0);
  VrennPtr friendly = b.Put(MakePerson("Tomas", 2), 22, 20, 3, 0);
  VrennPtr bystander = b.Put(MakePerson("Nell", 2), 24, 20, 0, 0);
  NFDisplayMap(b.gb);
  for (int d = 0; d < 8; ++d) {
    const Overlay_Description& e = At(10 + d, 10, 0, OVERLAY_MASTER);
    EXPECT_EQ(e.F, (d + 1) % 8) << "facing " << d;
    EXPECT_EQ(e.Name, "Pilot" + std::to_string(d));
    EXPECT_EQ(e.SubIcon, SI_ALLY);
    ASSERT_NE(e.Sprite, nullptr);
    EXPECT_EQ(e.Sprite->Name, "btr_default.png");
    EXPECT_EQ(e.Sprite->Color, SDL_Colors_TeamColor_Mecha_DefPlayerTeam);
    EXPECT_EQ(At(10 + d, 10, 0, OVERLAY_SHADOW).F, DEFAULT_SHADOW);
    EXPECT_EQ(MiniMapAt(10 + d, 10), 5);
  }
  EXPECT_EQ(SAttValue(mecha[0]->SA, "SDL_SPRITE"), "btr_default.png");
  EXPECT_EQ(SAttValue(mecha[0]->SA, "SDL_COLORS"), SDL_Colors_TeamColor_Mecha_DefPlayerTeam);
  EXPECT_EQ(At(10, 12, 0, OVERLAY_MASTER).F, 6);  // facing -3 is facing 5
  (void)odd;
  // The enemy stands on a hill: sprite and shadow at altitude 1, marker at 0.
  EXPECT_EQ(At(20, 20, 1, OVERLAY_MASTER).Sprite->Name, "btr_default.png");
  EXPECT_EQ(At(20, 20, 1, OVERLAY_MASTER).Sprite->Color, SDL_Colors_TeamColor_Mecha_Enemies);
  EXPECT_EQ(At(20, 20, 0, OVERLAY_MASTER).SubIcon, SI_ENEMY);
  EXPECT_EQ(At(20, 20, 1, OVERLAY_SHADOW).F, DEFAULT_SHADOW);
  EXPECT_EQ(MiniMapAt(20, 20), 1);
  EXPECT_EQ(At(22, 20, 0, OVERLAY_MASTER).Sprite->Color, SDL_Colors_TeamColor_Character_Allies);
  EXPECT_EQ(At(24, 20, 0, OVERLAY_MASTER).SubIcon, SI_NEUTRAL);
  EXPECT_EQ(At(24, 20, 0, OVERLAY_MASTER).Sprite->Color, SDL_Colors_TeamColor_Character_Others);
  EXPECT_EQ(MiniMapAt(24, 20), 3);
  (void)foe;
  (void)friendly;
  (void)bystander;
}

TEST_F(MapTest, UnseenMastersAreNotDrawn) {
  FixtureBoard b;
  VrennPtr foe = b.Put(MakeMecha("Foe", "Raider"), 20, 20, 2, 0);
  StripNAtt(foe, NAG_VISIBILITY);
  NFDisplayMap(b.gb);
  EXPECT_EQ(At(20, 20, 0, OVERLAY_MASTER).Sprite, nullptr);
  EXPECT_EQ(At(20, 20, 0, OVERLAY_MASTER).SubIcon, 0);
  EXPECT_EQ(At(20, 20, 0, OVERLAY_SHADOW).Sprite, nullptr);
  Debug_CanSeeAll = true;
  NFDisplayMap(b.gb);
  EXPECT_NE(At(20, 20, 0, OVERLAY_MASTER).Sprite, nullptr);
}

TEST_F(MapTest, WreckageBodiesAndItems) {
  FixtureBoard b;
  b.Draw(30, 30, {"hw"});
  VrennPtr wreck = sdltest::LoosePart(nullptr, VG_MECHA, 0, 4, 2);  // nothing left of it
  b.Put(wreck, 30, 30, 2);
  VrennPtr body = MakePerson("Gone", 2);
  b.Put(body, 31, 30, 2);
  ASSERT_FALSE(NotDestroyed(wreck));
  // A dead person: no hit points left.
  SetNAtt(body->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 1000);
  ASSERT_FALSE(NotDestroyed(body));
  VrennPtr crate = sdltest::LoosePart(nullptr, VG_SWAG, 0, 1, 0);
  SetNAtt(crate->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, 2);
  b.Put(crate, 32, 30, 0);
  VrennPtr hidden = sdltest::LoosePart(nullptr, VG_SWAG, 0, 1, 0);
  b.gb->Map(33, 30).Visible = false;
  b.Put(hidden, 33, 30, 0);
  NFDisplayMap(b.gb);
  EXPECT_EQ(At(30, 30, 1, OVERLAY_ITEM).Sprite, Items_Sprite);
  EXPECT_EQ(At(30, 30, 1, OVERLAY_ITEM).F, DEFAULT_WRECKAGE);
  EXPECT_EQ(At(30, 30, 1, OVERLAY_SHADOW).Sprite, nullptr);
  EXPECT_EQ(At(30, 30, 0, OVERLAY_MASTER).SubIcon, 0);
  EXPECT_EQ(At(31, 30, -1, OVERLAY_ITEM).F, DEFAULT_DEAD_THING);
  EXPECT_EQ(At(32, 30, 0, OVERLAY_ITEM).Sprite, Items_Sprite);
  EXPECT_EQ(At(32, 30, 0, OVERLAY_ITEM).F, 2);
  EXPECT_EQ(At(32, 30, 0, OVERLAY_ITEM).Name, "");
  EXPECT_EQ(At(33, 30, 0, OVERLAY_ITEM).Sprite, nullptr);
}

TEST_F(MapTest, CloudsFillUpwardsAndFireFillsToTheGround) {
  FixtureBoard b;
  b.Draw(5, 5, {"Hw.h"});
  b.Put(MakeMeta(GS_METADOOR, 0), 5, 5);     // altitude 2
  b.Put(MakeMeta(GS_METACLOUD, 2), 5, 5);
  b.Put(MakeMeta(GS_METAFIRE, 13), 6, 5);    // altitude -1
  b.Put(MakeMeta(GS_METACLOUD, 2), 7, 5);    // altitude 0
  b.Put(MakeMeta(GS_METAFIRE, 14), 8, 5);    // altitude 1
  NFDisplayMap(b.gb);
  EXPECT_EQ(At(5, 5, 2, OVERLAY_METATERRAIN).F, 0);  // the door stays
  for (int z = 3; z <= HIALT; ++z) EXPECT_EQ(At(5, 5, z, OVERLAY_METATERRAIN).F, 2) << z;
  EXPECT_EQ(At(5, 5, 1, OVERLAY_METATERRAIN).Sprite, nullptr);
  for (int z = -1; z <= 1; ++z) {
    EXPECT_EQ(At(6, 5, z, OVERLAY_METATERRAIN).Sprite, Meta_Terrain_Sprite) << z;
    EXPECT_EQ(At(6, 5, z, OVERLAY_METATERRAIN).F, 13) << z;
  }
  EXPECT_EQ(At(6, 5, 2, OVERLAY_METATERRAIN).Sprite, nullptr);
  for (int z = 0; z <= HIALT; ++z) EXPECT_EQ(At(7, 5, z, OVERLAY_METATERRAIN).F, 2) << z;
  EXPECT_EQ(At(8, 5, 1, OVERLAY_METATERRAIN).F, 14);
  EXPECT_EQ(At(8, 5, 2, OVERLAY_METATERRAIN).Sprite, nullptr);
  EXPECT_EQ(At(8, 5, 0, OVERLAY_METATERRAIN).Sprite, nullptr);
}

// Positions, facings and frames read from saves may hold anything: units
// off the board are left out, and the rest stays inside the sheets.
TEST_F(MapTest, OddValuesFromDataDrawNothingAmiss) {
  FixtureBoard b;
  VrennPtr spun = b.Put(MakeMecha("Spun", "Ilsa"), 10, 10, 1);
  SetNAtt(spun->NA, NAG_LOCATION, NAS_D, INT32_MIN);
  VrennPtr big = b.Put(MakeMeta(GS_METADOOR, 0), 11, 10);
  SetNAtt(big->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, 40000);
  VrennPtr low = b.Put(MakeMeta(GS_METADOOR, 0), 12, 10);
  SetNAtt(low->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, -40000);
  const int places[][2] = {{0, 0}, {51, 10}, {10, 51}, {-5, 3}, {INT32_MAX, INT32_MIN}};
  for (const auto& p : places) b.Put(MakeMecha("Away", "Nobody"), p[0], p[1], 2);
  RecenterDisplay(10, 10);
  Display_Mini_Map = true;
  Names_Above_Heads = true;
  DisplayMap(b.gb);
  EXPECT_EQ(At(10, 10, 0, OVERLAY_MASTER).F, ((static_cast<int64_t>(INT32_MIN) + 1) % 8 + 8) % 8);
  EXPECT_EQ(At(11, 10, 0, OVERLAY_METATERRAIN).F, INT16_MAX);
  EXPECT_EQ(At(12, 10, 0, OVERLAY_METATERRAIN).F, INT16_MIN);
  for (int q = 1; q <= 4; ++q)
    for (int n = 0; n <= NUMOMM; ++n) EXPECT_EQ(OffMapModelAt(q, n), 0);
  EXPECT_EQ(OffMapModelAt(0, 0), 0);
  EXPECT_EQ(OffMapModelAt(5, 0), 0);
  EXPECT_EQ(OffMapModelAt(1, 17), 0);
  EXPECT_EQ(MiniMapAt(0, 0), 0);
}

// --- Edge markers ------------------------------------------------------------------------

struct EdgeCase {
  int x, y;   // where the master stands, the view centred on (20, 20)
  int quad, slot;
};

TEST_F(MapTest, MastersOffScreenGetEdgeMarkers) {
  const EdgeCase cases[] = {
      {31, 31, 1, 8},   // straight below the centre
      {35, 25, 2, 16},  // on the diagonal DY = DX, right of the centre
      {5, 15, 4, 0},    // on the diagonal DY = DX, left of the centre
      {45, 10, 2, 9},   // right, a little below the middle
      {8, 38, 3, 8},    // left, a little below the middle
      {5, 5, 4, 8},     // straight above the centre
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    FixtureBoard b;
    b.Put(MakeMecha("Foe", "Raider"), c.x, c.y, 2);
    RecenterDisplay(20, 20);
    ASSERT_FALSE(OnTheScreen(c.x, c.y));
    NFDisplayMap(b.gb);
    EXPECT_EQ(OffMapModelAt(c.quad, c.slot), SI_ENEMY);
    int count = 0;
    for (int q = 1; q <= 4; ++q)
      for (int n = 0; n <= NUMOMM; ++n) count += OffMapModelAt(q, n) != 0;
    EXPECT_EQ(count, 1);
  }
}

TEST_F(MapTest, NoMarkerForMastersOnScreenOrDestroyed) {
  FixtureBoard b;
  b.Put(MakeMecha("Near", "Ilsa"), 20, 21, 1);
  b.Put(sdltest::LoosePart(nullptr, VG_MECHA, 0, 4, 2), 31, 31, 2);
  RecenterDisplay(20, 20);
  NFDisplayMap(b.gb);
  for (int q = 1; q <= 4; ++q)
    for (int n = 0; n <= NUMOMM; ++n) EXPECT_EQ(OffMapModelAt(q, n), 0);
}

// --- Rendering ---------------------------------------------------------------------------

bool ZoneHasPicture(int x, int y, int w, int h) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (sdltest::PixelAt(Game_Screen, xx, yy) != SDL_MapRGB(Game_Screen->format, 0, 0, 0)) return true;
  return false;
}

TEST_F(MapTest, WallModeFourHidesHillsWithAlphaBlending) {
  FixtureBoard b;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) b.gb->Map(x, y).Terr = 8;
  RecenterDisplay(25, 25);
  const int cx = ScreenX(25, 25) + 24, cy = ScreenY(25, 25) + 40;
  Use_Alpha_Blending = true;
  DrawWallMode = 0;
  NFDisplayMap(b.gb);
  EXPECT_TRUE(ZoneHasPicture(cx, cy, 16, 16));
  DrawWallMode = 4;
  NFDisplayMap(b.gb);
  EXPECT_FALSE(ZoneHasPicture(cx, cy, 16, 16));
  Use_Alpha_Blending = false;
  NFDisplayMap(b.gb);
  EXPECT_TRUE(ZoneHasPicture(cx, cy, 16, 16));
}

// Wall mode 1 makes walls see-through only near the middle of the view;
// mode 2 everywhere.
TEST_F(MapTest, WallModesOneAndTwoMakeWallsSeeThrough) {
  FixtureBoard b;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) b.gb->Map(x, y).Terr = (x + y) % 2 == 0 ? 15 : 1;
  RecenterDisplay(25, 25);
  Use_Alpha_Blending = true;
  // A point of the thin wall's picture on the tile at the centre, and on one
  // near the zone's corner.
  const int near_x = ScreenX(25, 25) + 32, near_y = ScreenY(25, 25) + 20;
  const int far_x = ScreenX(19, 21) + 32, far_y = ScreenY(19, 21) + 20;
  ASSERT_GT(far_y, Zone_Map.y);
  auto pixels = [&](int mode) {
    DrawWallMode = static_cast<int16_t>(mode);
    NFDisplayMap(b.gb);
    return std::make_pair(sdltest::PixelAt(Game_Screen, near_x, near_y),
                          sdltest::PixelAt(Game_Screen, far_x, far_y));
  };
  const auto solid = pixels(0);
  const auto one = pixels(1);
  const auto two = pixels(2);
  EXPECT_NE(one.first, solid.first);
  EXPECT_EQ(one.second, solid.second);
  EXPECT_NE(two.second, solid.second);
}

TEST_F(MapTest, RenderingStaysInsideTheMapZone) {
  FixtureBoard b;
  ClrScreen();
  RecenterDisplay(1, 1);
  Display_Mini_Map = true;
  NFDisplayMap(b.gb);
  EXPECT_TRUE(ZoneHasPicture(Zone_Map.x, Zone_Map.y, Zone_Map.w, Zone_Map.h));
  EXPECT_FALSE(ZoneHasPicture(0, 0, ScreenWidth, Zone_Map.y));
  EXPECT_FALSE(ZoneHasPicture(Zone_Map.x + Zone_Map.w, 0, ScreenWidth - Zone_Map.x - Zone_Map.w, ScreenHeight));
  EXPECT_FALSE(ZoneHasPicture(0, Zone_Map.y + Zone_Map.h, ScreenWidth, ScreenHeight - Zone_Map.y - Zone_Map.h));
}

bool ZoneHasColour(int x, int y, int w, int h, TSDL_Color c) {
  const Uint32 want = SDL_MapRGB(Game_Screen->format, c.R, c.G, c.B);
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (sdltest::PixelAt(Game_Screen, xx, yy) == want) return true;
  return false;
}

// Each edge's marker sits just inside its edge of the map zone.
TEST_F(MapTest, EdgeMarkersAreDrawnAlongTheirEdges) {
  struct Case {
    int x, y;  // where the enemy stands, the view centred on (20, 20)
    int left, top;
  };
  const int w = Zone_Map.w, h = Zone_Map.h, zx = Zone_Map.x, zy = Zone_Map.y;
  const Case cases[] = {
      {31, 31, zx + (w * 9) / 18, zy + h - 16},  // bottom, slot 8
      {35, 25, zx + w - 16, zy + (h * 17) / 18},  // right, slot 16
      {8, 38, zx + 8, zy + (h * 9) / 18},         // left, slot 8
      {5, 5, zx + (w * 9) / 18, zy + 8},          // top, slot 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    FixtureBoard b;
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) b.gb->Map(x, y).Visible = false;  // a black map
    b.Put(MakeMecha("Foe", "Raider"), c.x, c.y, 2);
    RecenterDisplay(20, 20);
    Debug_CanSeeAll = false;
    NFDisplayMap(b.gb);
    // The unknown-tile frame is drawn everywhere; the marker's box holds
    // the marker's own red.
    bool red = false;
    for (int yy = c.top; yy < c.top + 16 && !red; ++yy)
      for (int xx = c.left; xx < c.left + 16 && !red; ++xx) {
        sdltest::RGBA p = sdltest::ColourAt(Game_Screen, xx, yy);
        red = p.r > 150 && p.g < 80 && p.b < 80;
      }
    EXPECT_TRUE(red);
  }
}

TEST_F(MapTest, MiniMapAndNamesAreDrawnWhenSwitchedOn) {
  FixtureBoard b;
  VrennPtr me = b.Put(MakeMecha("Kestrel", "Ilsa Varn"), 25, 25, 1);
  RecenterDisplay(25, 25);
  const int lx = ScreenX(25, 25) + 32, ly = ScreenY(25, 25) - 10;
  Display_Mini_Map = false;
  Names_Above_Heads = false;
  NFDisplayMap(b.gb);
  EXPECT_FALSE(ZoneHasColour(lx - 20, ly, 40, 12, StdWhite));
  const int mx = Zone_Map.x + 8 + 3 * 25, my = Zone_Map.y + 8 + 3 * 25;
  const Uint32 unit_without = sdltest::PixelAt(Game_Screen, mx + 1, my + 1);
  Display_Mini_Map = true;
  Names_Above_Heads = true;
  NFDisplayMap(b.gb);
  EXPECT_TRUE(ZoneHasColour(lx - 20, ly, 40, 12, StdWhite));
  // The mini map: a frame per tile at 3 pixels a tile; the unit's tile
  // stands out from the open ground around it.
  const Uint32 unit = sdltest::PixelAt(Game_Screen, mx + 1, my + 1);
  EXPECT_NE(unit, unit_without);
  EXPECT_NE(unit, sdltest::PixelAt(Game_Screen, mx + 1 - 6, my + 1));
  (void)me;
}

TEST_F(MapTest, OnlyTheFullDisplaysPresentTheFrame) {
  FixtureBoard b;
  struct Case {
    const char* name;
    void (*show)(GameBoardPtr);
    bool presents;
  };
  const Case cases[] = {
      {"DisplayMap", [](GameBoardPtr gb) { DisplayMap(gb); }, true},
      {"BasicCombatDisplay", [](GameBoardPtr gb) { BasicCombatDisplay(gb); }, false},
      {"QuickCombatDisplay", [](GameBoardPtr gb) { QuickCombatDisplay(gb); }, false},
      {"GFCombatDisplay", [](GameBoardPtr gb) { GFCombatDisplay(gb); }, true},
  };
  for (const Case& c : cases) {
    FrameDrawDone = false;
    c.show(b.gb);
    EXPECT_EQ(FrameDrawDone, c.presents) << c.name;
  }
}

// --- Looks of vrenns ---------------------------------------------------------------------

TEST_F(MapTest, SpriteNamesAreChosenOnceAndStored) {
  FixtureBoard b;
  VrennPtr her = MakePerson("Ada", 2);
  SetNAtt(her->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
  SetSAtt(her->SA, "JOB <Smith>");
  EXPECT_EQ(VrennSpriteName(b.gb, her), "cha_f_citizen.png");
  EXPECT_EQ(SAttValue(her->SA, "SDL_SPRITE"), "cha_f_citizen.png");
  // A sheet for her job appearing later changes nothing: the look is kept.
  std::ofstream("Image/cha_f_Smith.png") << "x";
  EXPECT_EQ(VrennSpriteName(b.gb, her), "cha_f_citizen.png");
  DisposeVrenn(her);

  VrennPtr him = MakePerson("Bo", 2);
  SetSAtt(him->SA, "JOB <mechanic>");
  std::ofstream("Image/cha_m_Mechanic.png") << "x";
  std::ofstream("Image/cha_m_Mechanical.png") << "x";
  EXPECT_EQ(VrennSpriteName(b.gb, him), "cha_m_Mechanic.png");
  DisposeVrenn(him);

  // A pilot on a mecha-scale board: drawn as a pilot, nothing stored.
  VrennPtr small = MakePerson("Cy", 0);
  EXPECT_EQ(VrennSpriteName(b.gb, small), "cha_pilot.png");
  EXPECT_EQ(SAttValue(small->SA, "SDL_SPRITE"), "");
  DisposeVrenn(small);

  for (int form = -1; form <= 9; ++form) {
    VrennPtr m = sdltest::LoosePart(nullptr, VG_MECHA, static_cast<int16_t>(form), 4, 2);
    const std::string want = form >= 0 && form <= 8 ? Form_Default(form) : "default_items.png";
    EXPECT_EQ(VrennSpriteName(b.gb, m), want) << "form " << form;
    DisposeVrenn(m);
  }
  EXPECT_EQ(Form_Default(4), "aer_default.png");
  VrennPtr crate = sdltest::LoosePart(nullptr, VG_SWAG, 0, 1, 0);
  EXPECT_EQ(VrennSpriteName(b.gb, crate), "default_items.png");
  SetSAtt(crate->SA, "SDL_SPRITE <barrel.png>");
  EXPECT_EQ(VrennSpriteName(b.gb, crate), "barrel.png");
  EXPECT_EQ(VrennSpriteName(b.gb, nullptr), "");
  DisposeVrenn(crate);
}

// The job is a plain part of the file name: wildcard and directory
// characters in it match no file.
TEST_F(MapTest, JobTextInImageNamesIsMatchedLiterally) {
  FixtureBoard b;
  std::ofstream("Image/cha_m_Pilot.png") << "x";
  for (const char* job : {"*", "P*", "Pi?ot", "../Image/cha_m_Pilot", "Pil"}) {
    VrennPtr him = MakePerson("Bo", 2);
    SetSAtt(him->SA, std::string("JOB <") + job + ">");
    EXPECT_EQ(VrennSpriteName(b.gb, him), "cha_m_citizen.png") << job;
    DisposeVrenn(him);
  }
}

TEST_F(MapTest, ColourStringsComeFromTheVrennItsTeamOrTheSide) {
  FixtureBoard b;
  b.gb->Scene = sdltest::LoosePart(nullptr, VG_SCENE, 1, 0, 2);
  VrennPtr team4 = sdltest::LoosePart(b.gb->Scene, VG_TEAM, 4, 0, 0);
  SetSAtt(team4->SA, "SDL_COLORS <1 2 3 4 5 6 7 8 9>");

  VrennPtr own = MakeMecha("Own", "");
  SetSAtt(own->SA, "SDL_COLORS <9 9 9 9 9 9 9 9 9>");
  SetNAtt(own->NA, NAG_LOCATION, NAS_TEAM, 2);
  EXPECT_EQ(TeamColorString(b.gb, own), "9 9 9 9 9 9 9 9 9");

  VrennPtr member = MakeMecha("Member", "");
  SetNAtt(member->NA, NAG_LOCATION, NAS_TEAM, 4);
  EXPECT_EQ(TeamColorString(b.gb, member), "1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(SAttValue(member->SA, "SDL_COLORS"), "1 2 3 4 5 6 7 8 9");

  SDL_Colors_TeamColor_Character_Enemies = std::string(80, '7');
  VrennPtr foe = MakePerson("Foe", 2);
  SetNAtt(foe->NA, NAG_LOCATION, NAS_TEAM, 2);
  EXPECT_EQ(TeamColorString(b.gb, foe), std::string(64, '7'));
  EXPECT_EQ(SAttValue(foe->SA, "SDL_COLORS"), std::string(64, '7'));
  EXPECT_EQ(TeamColorString(b.gb, nullptr), "");
  for (VrennPtr v : {own, member, foe}) DisposeVrenn(v);
}

TEST_F(MapTest, TeamColoursBySide) {
  FixtureBoard b;
  VrennPtr mine = MakeMecha("Mine", "Ilsa");
  SetNAtt(mine->NA, NAG_LOCATION, NAS_TEAM, 1);
  VrennPtr foe = MakeMecha("Foe", "Raider");
  SetNAtt(foe->NA, NAG_LOCATION, NAS_TEAM, 2);
  VrennPtr ally = MakeMecha("Ally", "Tomas");
  SetNAtt(ally->NA, NAG_LOCATION, NAS_TEAM, 3);
  VrennPtr other = MakeMecha("Other", "Nell");
  VrennPtr wreck = sdltest::LoosePart(nullptr, VG_MECHA, 0, 4, 2);
  auto same = [](TSDL_Color a, TSDL_Color c) { return a.R == c.R && a.G == c.G && a.B == c.B; };
  EXPECT_TRUE(same(TeamColor(b.gb, mine), PlayerBlue));
  EXPECT_TRUE(same(TeamColor(b.gb, foe), EnemyRed));
  EXPECT_TRUE(same(TeamColor(b.gb, ally), AllyPurple));
  EXPECT_TRUE(same(TeamColor(b.gb, other), NeutralBrown));
  EXPECT_TRUE(same(TeamColor(b.gb, wreck), DarkGrey));
  EXPECT_TRUE(same(TeamColor(nullptr, mine), NeutralGrey));
  EXPECT_TRUE(same(TeamColor(b.gb, nullptr), NeutralGrey));
  for (VrennPtr v : {mine, foe, ally, other, wreck}) DisposeVrenn(v);
}

// --- The map routines of the interface ---------------------------------------------------------

TEST_F(MapTest, IndicationAndMouseCursorLiveInTheImageLayer) {
  FixtureBoard b;
  b.Draw(5, 5, {"h"});
  IndicateTile(b.gb, 7, 7, 9, false);
  EXPECT_EQ(At(7, 7, 0, OVERLAY_IMAGE).Sprite, Targeting_Sprite);
  EXPECT_EQ(At(7, 7, 0, OVERLAY_IMAGE).F, 0);
  IndicateTile(b.gb, 5, 5, TerrMan(b.gb->Map(5, 5).Terr).Altitude, true);  // the view follows
  EXPECT_EQ(At(5, 5, 1, OVERLAY_IMAGE).Sprite, Targeting_Sprite);
  EXPECT_EQ(ScreenX(5, 5), Zone_Map.x + Zone_Map.w / 2);
  // The image layer survives a rebuild; a redraw of the tile empties it.
  NFDisplayMap(b.gb);
  EXPECT_EQ(At(7, 7, 0, OVERLAY_IMAGE).Sprite, Targeting_Sprite);
  RedrawTile(b.gb, 7, 7);
  EXPECT_EQ(At(7, 7, 0, OVERLAY_IMAGE).Sprite, nullptr);
  EXPECT_EQ(At(5, 5, 1, OVERLAY_IMAGE).Sprite, Targeting_Sprite);
  MouseAtTile(b.gb, 9, 9);
  EXPECT_EQ(At(5, 5, 1, OVERLAY_IMAGE).Sprite, nullptr);
  EXPECT_EQ(At(9, 9, 0, OVERLAY_IMAGE).F, 1);
  MouseAtTile(b.gb, -1, -1);
  EXPECT_EQ(At(9, 9, 0, OVERLAY_IMAGE).Sprite, nullptr);
  IndicateTile(b.gb, 0, 3, 0, true);  // off the board: nothing at all

  // A unit is indicated where it stands; an unseen one is not.
  VrennPtr foe = b.Put(MakeMecha("Foe", "Raider"), 12, 12, 2);
  IndicateTile(b.gb, foe, true);
  EXPECT_EQ(At(12, 12, 0, OVERLAY_IMAGE).Sprite, Targeting_Sprite);
  RedrawTile(b.gb, foe);
  EXPECT_EQ(At(12, 12, 0, OVERLAY_IMAGE).Sprite, nullptr);
  StripNAtt(foe, NAG_VISIBILITY);
  IndicateTile(b.gb, foe, true);
  EXPECT_EQ(At(12, 12, 0, OVERLAY_IMAGE).Sprite, nullptr);
}

TEST_F(MapTest, MouseOverTheMap) {
  RecenterDisplay(25, 25);
  Mouse_X = ScreenX(25, 25) + 32;
  Mouse_Y = ScreenY(25, 25) + 48;
  EXPECT_TRUE(IsMouseOnMap());
  EXPECT_EQ(MouseMapPos(), (Point{25, 25, 0}));
  Mouse_X = Zone_Map.x + Zone_Map.w;
  EXPECT_TRUE(IsMouseOnMap());
  Mouse_X = Zone_Map.x + Zone_Map.w + 1;
  EXPECT_FALSE(IsMouseOnMap());
  Mouse_X = Zone_Map.x;
  Mouse_Y = Zone_Map.y - 1;
  EXPECT_FALSE(IsMouseOnMap());
}

int g_redraws = 0;
void CountRedraw() { ++g_redraws; }

TEST_F(MapTest, DirKeyReadsKeysAndClicksNextToThePoint) {
  RecenterDisplay(25, 25);
  const Point p{25, 25, 0};
  auto click_on = [](int x, int y, bool down = true) {
    sdltest::PushButtonAt(1, ScreenX(x, y) + 32, ScreenY(x, y) + 48, down);
  };
  // A click two tiles away is ignored; one on a neighbour gives its
  // direction. The pointer moves between the clicks while the prompt
  // redraws for the button's release; each click acts where it was made.
  click_on(27, 25);
  click_on(27, 25, false);
  click_on(26, 26);
  EXPECT_EQ(DirKey(p, [] {
              Mouse_X = ScreenX(26, 26) + 32;
              Mouse_Y = ScreenY(26, 26) + 48;
            }),
            1);
  click_on(25, 25);
  EXPECT_EQ(DirKey(p, CountRedraw), 8);
  sdltest::PushButton(3);
  EXPECT_EQ(DirKey(p, CountRedraw), -1);
  g_redraws = 0;
  sdltest::PushButton(1, false);
  sdltest::PushKey(SDLK_ESCAPE, 27);
  EXPECT_EQ(DirKey(p, CountRedraw), -1);
  EXPECT_EQ(g_redraws, 1);
  // Each direction command, by the key bound to it.
  const int commands[8] = {KMC_EAST, KMC_SOUTHEAST, KMC_SOUTH, KMC_SOUTHWEST,
                           KMC_WEST, KMC_NORTHWEST, KMC_NORTH, KMC_NORTHEAST};
  const std::pair<unsigned char, SDLKey> cursor_keys[] = {
      {RPK_UP, SDLK_UP},         {RPK_DOWN, SDLK_DOWN},      {RPK_LEFT, SDLK_LEFT},
      {RPK_RIGHT, SDLK_RIGHT},   {RPK_UPLEFT, SDLK_KP7},     {RPK_UPRIGHT, SDLK_KP9},
      {RPK_DOWNLEFT, SDLK_KP1},  {RPK_DOWNRIGHT, SDLK_KP3}};
  for (int d = 0; d < 8; ++d) {
    const unsigned char k = KeyMap[commands[d]].KCode;
    bool pushed = false;
    for (const auto& [code, sym] : cursor_keys)
      if (code == k) {
        sdltest::PushKey(sym);
        pushed = true;
      }
    if (!pushed) {
      ASSERT_LT(k, 128) << "direction " << d;
      sdltest::PushChar(static_cast<char>(k));
    }
    EXPECT_EQ(DirKey(p, nullptr), d);
  }
  sdltest::PushChar(' ');
  EXPECT_EQ(DirKey(p, nullptr), 8);
  sdltest::PushChar('Z');
  EXPECT_EQ(DirKey(p, nullptr), 8);
}

TEST_F(MapTest, FocusRecentresOnTheUnit) {
  FixtureBoard b;
  VrennPtr me = b.Put(MakeMecha("Kestrel", "Ilsa"), 40, 8, 1);
  FrameDrawDone = false;
  FocusOnMek(b.gb, me);
  EXPECT_EQ(ScreenX(40, 8), Zone_Map.x + Zone_Map.w / 2);
  EXPECT_EQ(ScreenY(40, 8), Zone_Map.y + Zone_Map.h / 2);
  EXPECT_TRUE(FrameDrawDone);
  FocusOnMek(b.gb, nullptr);
  FocusOnMek(nullptr, me);
}

TEST_F(MapTest, RevealAndVisionMarkWhoSeesWhom) {
  FixtureBoard b;
  VrennPtr me = b.Put(MakeMecha("Kestrel", "Ilsa"), 10, 10, 1);
  VrennPtr foe = b.Put(MakeMecha("Foe", "Raider"), 30, 30, 2);
  StripNAtt(foe, NAG_VISIBILITY);
  RevealMek(b.gb, foe, me);
  EXPECT_EQ(NAttValue(foe->NA, NAG_VISIBILITY, 1), NAV_SPOTTED);
  RevealMek(b.gb, foe, nullptr);
  RevealMek(b.gb, nullptr, me);
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) b.gb->Map(x, y).Visible = false;
  VisionCheck(b.gb, me);
  // The player's own unit maps the ground around it.
  EXPECT_TRUE(b.gb->Map(10, 10).Visible);
  EXPECT_TRUE(b.gb->Map(11, 10).Visible);
  EXPECT_FALSE(b.gb->Map(45, 45).Visible);
}

TEST_F(MapTest, ClockAndTurnAnnouncement) {
  FixtureBoard b;
  b.gb->ComTime = 90061;
  ClrScreen();
  UpdateCombatDisplay(b.gb);
  EXPECT_TRUE(ZoneHasPicture(Zone_Clock.x, Zone_Clock.y, Zone_Clock.w, Zone_Clock.h));
  VrennPtr me = b.Put(MakeMecha("Kestrel", "Ilsa"), 10, 10, 1);
  sdltest::PushChar(' ');
  BeginTurn(b.gb, me);
  EXPECT_TRUE(ZoneHasPicture(Zone_MemoText.x, Zone_MemoText.y, Zone_MemoText.w, Zone_MemoText.h));
}

}  // namespace
