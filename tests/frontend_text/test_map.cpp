// The text map on the headless screen: the view, the glyph and colour of
// every kind of tile and unit, the clock text, animations and a step off
// the map.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/ui4qm.h"
#include "core/model/qmsensor.h"
#include "frontend/frontend.h"
#include "frontend/text/congfx.h"
#include "frontend/text/conmap.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/effects.h"
#include "tests/frontend_text/textsupport.h"
#include "tests/rules/boardkit.h"

using namespace boardkit;

namespace {

class MapTest : public texttest::FrontEndTest {
protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    OriginX = OriginY = 1;
    InvalidateShadowMap();
    SetSAtt(I18N_Messages_SAtt, "TIMESTRING <Day #1, #2:#3:#4>");
    SetSAtt(I18N_Messages_SAtt, "ProcessMovement_Left <#1 has left the area.>");
  }
  void TearDown() override {
    DisposeSAtt(I18N_Messages_SAtt);
    FrontEndTest::TearDown();
  }
  // The cell showing board tile (x, y) with the view at origin 1, 1.
  static const crt::Cell& TileCell(int x, int y) { return crt::CellAt(ScreenX(x) - 1, ScreenY(y) - 1); }
  static char Glyph(int x, int y) { return TileCell(x, y).b[0]; }
  VrennPtr Unit(int x, int y, int team, const std::string& name, int16_t g = VG_CHARACTER) {
    VrennPtr v = Part(nullptr, g, 0, 0, b->Scale);
    SetSAtt(v->SA, "NAME <" + name + ">");
    Place(v, x, y);
    SetTeam(v, team);
    SetNAtt(v->NA, NAG_VISIBILITY, NAV_DEFPLAYERTEAM, NAV_SPOTTED);
    return OnBoard(b, v);
  }
  Board b;
};

TEST_F(MapTest, ViewIsTheMapZone) {
  EXPECT_EQ(MapDisplayWidth(), 47);
  EXPECT_EQ(MapDisplayHeight(), 18);
  EXPECT_EQ(ScreenX(1), 2);
  EXPECT_EQ(ScreenY(1), 2);
  EXPECT_TRUE(OnTheScreen(47, 18));
  EXPECT_FALSE(OnTheScreen(48, 18));
  EXPECT_FALSE(OnTheScreen(nullptr));
}

TEST_F(MapTest, RecenteringCases) {
  struct Case {
    int x, y, ox, oy;
  } cases[] = {{1, 1, 1, 1}, {50, 50, 4, 33}, {25, 25, 2, 16}, {24, 10, 1, 1}, {30, 20, 4, 11}};
  for (const Case& c : cases) {
    RecenterDisplay(c.x, c.y);
    EXPECT_EQ(OriginX, c.ox) << c.x << "," << c.y;
    EXPECT_EQ(OriginY, c.oy) << c.x << "," << c.y;
  }
  struct Need {
    int ox, oy, x, y;
    bool need;
  } needs[] = {
      {1, 1, 2, 10, false},   // the west edge of the board: nothing to scroll to
      {4, 1, 5, 10, true},    // near the west edge of the view with board beyond
      {4, 1, 6, 10, false},   // screen column 4 is far enough in
      {1, 1, 43, 10, true},   // screen column 44 >= 47 - 3
      {4, 1, 46, 10, false},  // the view already shows the east edge
      {1, 1, 10, 14, true},   // screen row 15 >= 18 - 3
      {1, 33, 10, 49, false}, // south edge of the board
  };
  for (const Need& n : needs) {
    OriginX = static_cast<int16_t>(n.ox);
    OriginY = static_cast<int16_t>(n.oy);
    EXPECT_EQ(NeedsRecentering(n.x, n.y), n.need) << n.ox << "," << n.oy << " " << n.x << "," << n.y;
  }
}

TEST_F(MapTest, TerrainTableAndCodesOutsideIt) {
  struct Case {
    int t;
    char glyph;
    int color;
  } cases[] = {{1, '.', 2}, {3, '#', 10}, {4, '=', 9}, {10, '^', 15}, {19, '+', 3},
               {22, '-', 1}, {26, '_', 6}, {36, '$', 13}, {42, '#', 13}, {0, '?', 15}, {43, '?', 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(TerrGlyph(c.t), c.glyph) << c.t;
    EXPECT_EQ(TerrColorOf(c.t), c.color) << c.t;
  }
}

TEST_F(MapTest, FixtureBoardCellByCell) {
  // Row 2 of the board: terrain; row 4: units of each side; row 6: an item,
  // a cloud with and without an effect, fire.
  b->Map(1, 2).Terr = 1;
  b->Map(2, 2).Terr = 15;
  b->Map(3, 2).Terr = 4;
  b->Map(4, 2).Terr = 99;  // a code outside the table
  for (int x = 1; x <= 12; ++x)
    for (int y = 1; y <= 8; ++y) b->Map(x, y).Visible = true;
  b->Map(5, 2).Visible = false;
  Unit(1, 4, NAV_DEFPLAYERTEAM, "Hero");
  Unit(2, 4, NAV_DEFENEMYTEAM, "Raider");
  Unit(3, 4, 3, "Ally");
  Unit(4, 4, NAV_DEFNEUTRALTEAM, "Nomad");
  VrennPtr rogue = Unit(5, 4, NAV_DEFENEMYTEAM, "Wolf");
  SetSAtt(rogue->SA, "ROGUECHAR <w>");
  VrennPtr wreck = Unit(6, 4, NAV_DEFENEMYTEAM, "Wreck");
  Destroy(wreck);
  VrennPtr item = Part(nullptr, VG_SWAG, 0, 1, 0);
  Place(item, 1, 6);
  OnBoard(b, item);
  VrennPtr gas = Unit(2, 6, 0, "Gas", VG_METATERRAIN);
  gas->S = GS_METACLOUD;
  SetSAtt(gas->SA, "EFFECT <POISON>");
  VrennPtr smoke = Unit(3, 6, 0, "Smoke", VG_METATERRAIN);
  smoke->S = GS_METACLOUD;
  VrennPtr fire = Unit(4, 6, 0, "Fire", VG_METATERRAIN);
  fire->S = GS_METAFIRE;

  {
    ScriptedRandom draws({0});  // the fire's flicker: light red
    DisplayMap(b);
  }
  struct Want {
    int x, y;
    char glyph;
    int fg;
  } want[] = {
      {1, 2, '.', 2},  {2, 2, '#', 8},  {3, 2, '=', 9},  {4, 2, '?', 15}, {5, 2, ' ', 0},
      {1, 4, '@', 9},  {2, 4, 'R', 4},  {3, 4, 'A', 13}, {4, 4, 'N', 14}, {5, 4, 'w', 4},
      {6, 4, '%', 7},  {1, 6, '-', 7},  {2, 6, 'G', 10}, {3, 6, 'S', 7},  {4, 6, 'F', 12},
  };
  for (const Want& w : want) {
    EXPECT_EQ(Glyph(w.x, w.y), w.glyph) << w.x << "," << w.y;
    EXPECT_EQ(TileCell(w.x, w.y).fg, w.fg) << w.x << "," << w.y;
    EXPECT_EQ(TileCell(w.x, w.y).bg, 0) << w.x << "," << w.y;
  }
  {
    ScriptedRandom draws({2});  // and now yellow
    RedrawTile(b, 4, 6);
  }
  EXPECT_EQ(TileCell(4, 6).fg, 14);

  // A second active unit of the player's: both show their initials.
  Unit(7, 4, NAV_DEFPLAYERTEAM, "Scout");
  RedrawTile(b, 1, 4);
  RedrawTile(b, 7, 4);
  EXPECT_EQ(Glyph(1, 4), 'H');
  EXPECT_EQ(Glyph(7, 4), 'S');

  // Highlighting: terrain in reverse, units in white, an unseen tile "?" on blue.
  IndicateTile(b, 1, 2, 0, true);
  EXPECT_EQ(TileCell(1, 2).fg, 0);
  EXPECT_EQ(TileCell(1, 2).bg, 2);
  IndicateTile(b, 2, 4, 0, true);
  EXPECT_EQ(TileCell(2, 4).fg, 15);
  IndicateTile(b, 5, 2, 0, true);
  EXPECT_EQ(Glyph(5, 2), '?');
  EXPECT_EQ(TileCell(5, 2).bg, 1);
  RedrawTile(b, 5, 2);
  EXPECT_EQ(Glyph(5, 2), ' ');
}

TEST_F(MapTest, UnitGlyphRules) {
  b->Scale = 2;
  VrennPtr small = Unit(1, 1, 2, "Tiny");
  small->Scale = 1;
  EXPECT_EQ(MekMapGlyph(b, small), 'o');
  b->Scale = 5;
  EXPECT_EQ(MekMapGlyph(b, small), ',');  // three or more steps smaller
  b->Scale = 1;
  VrennPtr multi = Unit(2, 1, 2, "\xC3\x89lan");  // starts with a two-byte character
  EXPECT_EQ(MekMapGlyph(b, multi), '&');
  SetSAtt(multi->SA, "NAME_ORG <Elan>");
  EXPECT_EQ(MekMapGlyph(b, multi), 'E');
  VrennPtr rogue = Unit(3, 1, 2, "Beast");
  SetSAtt(rogue->SA, "ROGUECHAR <\xC3\xA9>");  // a multibyte map glyph
  EXPECT_EQ(MekMapGlyph(b, rogue), '&');
  VrennPtr control = Unit(4, 1, 2, "\x01Bot");  // a control byte would upset the cell
  EXPECT_EQ(MekMapGlyph(b, control), '&');
  EXPECT_EQ(InitialVrennName(nullptr), 0);
}

TEST_F(MapTest, TeamColours) {
  EXPECT_EQ(TeamPalette(b, nullptr), PAL_NeutralGrey);
  EXPECT_EQ(TeamPalette(b, Unit(1, 1, 1, "A")), PAL_PlayerBlue);
  EXPECT_EQ(TeamPalette(b, Unit(1, 1, 2, "B")), PAL_EnemyRed);
  EXPECT_EQ(TeamPalette(b, Unit(1, 1, 3, "C")), PAL_AllyPurple);
  EXPECT_EQ(TeamPalette(b, Unit(1, 1, 0, "D")), PAL_NeutralBrown);
  VrennPtr dead = Unit(1, 1, 2, "E");
  Destroy(dead);
  EXPECT_EQ(TeamPalette(b, dead), 8);
  EXPECT_EQ(TeamPalette(nullptr, dead), PAL_NeutralGrey);
  // The interface's colour is the palette entry's RGB, which maps back.
  for (VrennPtr v : {static_cast<VrennPtr>(nullptr), dead}) {
    EXPECT_EQ(PaletteIndex(TeamColor(b, v)), TeamPalette(b, v));
  }
  EXPECT_EQ(PaletteIndex(TeamColor(b, Unit(2, 2, 1, "F"))), PAL_PlayerBlue);
}

TEST_F(MapTest, ClockText) {
  EXPECT_EQ(TimeString(3700), "Day 0, 01:01:40");
  EXPECT_EQ(TimeString(90000), "Day 1, 01:00:00");
  EXPECT_EQ(TimeString(-5), "Day 0, 00:00:00");
  b->ComTime = 3700;
  UpdateCombatDisplay(b);
  EXPECT_NE(Row(20).find("Day 0, 01:01:40"), std::string::npos);
}

TEST_F(MapTest, DeployAndLocateByUID) {
  VrennPtr a = Unit(5, 5, 1, "Old");
  SetNAtt(a->NA, NAG_EPISODEDATA, NAS_UID, 7);
  VrennPtr c = Part(nullptr, VG_CHARACTER, 0, 0, 0);
  SetTeam(c, 1);
  DeployMek(b, c, false);
  EXPECT_EQ(NAttValue(c->NA, NAG_EPISODEDATA, NAS_UID), 8);
  EXPECT_EQ(NAttValue(c->NA, NAG_LOCATION, NAS_X), 0);
  EXPECT_EQ(LastVrenn(b->Meks), c);
  EXPECT_EQ(LocateMekByUID(b, 8), c);
  EXPECT_EQ(LocateMekByUID(b, 7), a);
  SetNAtt(a->NA, NAG_EPISODEDATA, NAS_UID, 0);
  EXPECT_EQ(LocateMekByUID(b, 0), nullptr);  // 0 is nobody, even when a vrenn holds it
  EXPECT_EQ(LocateMekByUID(b, 99), nullptr);
}

TEST_F(MapTest, ShotStepsAlongItsLineAndPointMarksLastThreeFrames) {
  for (int x = 1; x <= 10; ++x) b->Map(x, 3).Visible = true;
  VrennPtr list = nullptr;
  VrennPtr shot = AddVrenn(list, nullptr);
  shot->S = GS_SHOT;
  shot->Stat[1] = 1;
  shot->Stat[2] = 3;
  shot->Stat[4] = 4;
  shot->Stat[5] = 3;
  VrennPtr hit = AddVrenn(list, nullptr);
  hit->S = GS_DAMAGINGHIT;
  hit->Stat[1] = 8;
  hit->Stat[2] = 3;
  VrennPtr odd = AddVrenn(list, nullptr);
  odd->S = 42;  // unknown: dropped unplayed
  FrameDelay = 0;
  DisplayMap(b);
  ProcessAnimations(b, list);
  EXPECT_EQ(list, nullptr);
  // Everything drawn was redrawn behind it.
  for (int x = 1; x <= 10; ++x) EXPECT_EQ(Glyph(x, 3), '.') << x;
  EXPECT_EQ(presenter.slept(), 0);
}

TEST_F(MapTest, AShotThatNeverArrivesStops) {
  VrennPtr list = nullptr;
  VrennPtr shot = AddVrenn(list, nullptr);
  shot->S = GS_SHOT;
  shot->Stat[1] = 1;
  shot->Stat[2] = 1;
  shot->Stat[4] = 1;  // the end tile lies behind the start: step 1 is past it
  shot->Stat[5] = 1;
  shot->V = 1;
  ProcessAnimations(b, list);
  EXPECT_EQ(list, nullptr);
}

TEST_F(MapTest, AnimationsFromTheReport) {
  SAttPtr report = nullptr;
  StoreSAtt(report, "ANIM_2_1 <2 5 5>");
  StoreSAtt(report, "anim_2_2 <7 6 5>");
  StoreSAtt(report, "ANIM_3_1 <2 9 9>");
  VrennPtr list = nullptr;
  EXPECT_TRUE(ReadEffectAnimations(report, 2, list));
  ASSERT_EQ(NumSiblingVrenns(list), 2);
  EXPECT_EQ(list->S, GS_DAMAGINGHIT);
  EXPECT_EQ(list->Stat[1], 5);
  EXPECT_EQ(list->Next->S, GS_AREAATTACK);
  DisposeVrenn(list);
  FrameDelay = 5;
  for (int x = 1; x <= 10; ++x) b->Map(x, 5).Visible = true;
  EXPECT_TRUE(PlayEffectAnimations(b, report, 2));
  EXPECT_EQ(presenter.slept(), 15);  // three frames, each paused once
  EXPECT_FALSE(PlayEffectAnimations(b, report, 4));
  DisposeSAtt(report);
}

TEST_F(MapTest, DisplayEffectAnimationsPlaysTheLatestAttack) {
  ClearAttackHistory();
  const int round = EFFECTS_Event_Order;
  Add_Point_Animation(5, 5, 0, GS_DAMAGINGHIT, "");
  for (int x = 1; x <= 10; ++x) b->Map(x, 5).Visible = true;
  FrameDelay = 5;
  EXPECT_TRUE(DisplayEffectAnimations(b, round));
  EXPECT_GT(presenter.slept(), 0);
  EXPECT_FALSE(DisplayEffectAnimations(b, round + 1));
  ClearAttackHistory();
  EXPECT_FALSE(DisplayEffectAnimations(b, round));
}

// After a step, and after a shot across units, the map shows what drawing
// it whole would: the tiles left, entered, seen and crossed are redrawn
// from what stands on them.
TEST_F(MapTest, AStepAndAShotLeaveWhatAWholeRedrawShows) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) b->Map(x, y).Visible = true;
  auto rows = [] {
    std::vector<std::string> r;
    for (int row = 0; row < crt::MaxRow(); ++row) r.push_back(crt::RowText(row));
    return r;
  };
  for (int team : {2, 1}) {
    VrennPtr watcher = Unit(12, 6, 1, "Watcher");
    VrennPtr w = OnBoard(b, Walker(30));
    Part(w->SubCom, VG_SENSOR, GS_MAINSENSOR, 7, 2);
    Place(w, 10, 8, 0);  // facing east
    SetTeam(w, team);
    SetNAtt(w->NA, NAG_VISIBILITY, NAV_DEFPLAYERTEAM, NAV_SPOTTED);
    DisplayMap(b);
    PrepAction(b, w, NAV_NORMSPEED);
    b->ComTime = NAttValue(w->NA, NAG_ACTION, NAS_MOVEETA);
    EXPECT_TRUE(ProcessMovement(b, w));
    EXPECT_NE(VrennCurrentLocation(w).X, 10) << "team " << team;
    const std::vector<std::string> stepped = rows();
    DisplayMap(b);
    EXPECT_EQ(stepped, rows()) << "team " << team;

    VrennPtr list = nullptr;
    VrennPtr shot = AddVrenn(list, nullptr);
    shot->S = GS_SHOT;
    shot->Stat[1] = 8;
    shot->Stat[2] = 8;
    shot->Stat[4] = 14;
    shot->Stat[5] = 8;
    FrameDelay = 0;
    ProcessAnimations(b, list);
    EXPECT_EQ(stepped, rows()) << "team " << team;
    RemoveVrenn(b->Meks, w);
    RemoveVrenn(b->Meks, watcher);
  }
}

namespace {

// Every cell of the screen with its colours, the cursor and the current
// colours.
std::vector<std::string> ScreenState() {
  std::vector<std::string> out;
  for (int r = 0; r < crt::MaxRow(); ++r) {
    std::string row;
    for (int c = 0; c < crt::MaxCol(); ++c) {
      const crt::Cell& cell = crt::CellAt(c, r);
      row += std::string(cell.b, sizeof cell.b) + char('a' + cell.fg) + char('a' + cell.bg);
    }
    out.push_back(row);
  }
  out.push_back(std::to_string(crt::CursorX()) + "," + std::to_string(crt::CursorY()) + " " +
                std::to_string(crt::CurrFgC()) + "/" + std::to_string(crt::CurrBgC()));
  return out;
}

}  // namespace

// The whole map, its terrain put straight into the cells, leaves the screen,
// the cursor and the colours as its border, each tile drawn by itself and
// then the unit on it do: with the view at the board's corner, inside it
// and reaching past its edges, and with a clip window that cuts the map
// (its cells are then drawn the usual way, where the cursor is held inside
// the window).
TEST_F(MapTest, AWholeMapIsItsTilesOneByOne) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) {
      b->Map(x, y).Terr = static_cast<int16_t>(1 + (x * 7 + y * 3) % NUMTERR);
      b->Map(x, y).Visible = (x + 2 * y) % 5 != 0;
    }
  b->Map(3, 3).Terr = 99;
  VrennPtr u = Unit(9, 7, NAV_DEFENEMYTEAM, "Raider");
  struct Case {
    int ox, oy;
    bool clip;
  } cases[] = {{1, 1, false}, {3, 20, false}, {1, 1, true}, {10, 40, false}, {-2, -3, false}};
  for (const Case& c : cases) {
    OriginX = static_cast<int16_t>(c.ox);
    OriginY = static_cast<int16_t>(c.oy);
    if (c.clip) Place(u, 4, 4);
    auto start = [&] {
      crt::Window(1, 1, crt::MaxCol(), crt::MaxRow());
      crt::TextColor(7);
      crt::TextBackground(0);
      crt::ClrScr();
      if (c.clip) crt::Window(3, 2, 20, 9);
      crt::TextColor(5);
      crt::GotoXY(2, 2);
    };
    start();
    DisplayMap(b);
    const std::vector<std::string> whole = ScreenState();
    start();
    const int w = MapDisplayWidth(), h = MapDisplayHeight();
    DrawMapBorder(OriginY > 1, OriginX <= XMAX - w, OriginY <= YMAX - h, OriginX > 1);
    for (int x = OriginX; x < OriginX + w; ++x)
      for (int y = OriginY; y < OriginY + h; ++y) PlotTerrainX(b, x, y, false);
    DrawMekX(b, u, false);
    crt::TextColor(PAL_StdWhite);
    crt::TextBackground(PAL_StdBlack);
    const std::vector<std::string> walked = ScreenState();
    ASSERT_EQ(whole.size(), walked.size());
    for (std::size_t r = 0; r < whole.size(); ++r) {
      if (whole[r] == walked[r]) continue;
      std::size_t at = 0;
      while (at < whole[r].size() && at < walked[r].size() && whole[r][at] == walked[r][at]) ++at;
      ADD_FAILURE() << "row " << r << " cell " << at / 10 << " differs at " << c.ox << "," << c.oy
                    << (c.clip ? " clipped" : "") << ": " << whole[r].substr(at / 10 * 10, 10) << " / "
                    << walked[r].substr(at / 10 * 10, 10);
    }
  }
  crt::Window(1, 1, crt::MaxCol(), crt::MaxRow());
}

// A tile redrawn while the board is still (the searches then look only at
// what stands on it) shows what it shows redrawn at any other time: a unit
// over an item, an item alone, an item under a unit the player's side has
// not seen, a wreck, two units on one tile, a tile with nothing on it.
TEST_F(MapTest, ATileRedrawnOnAStillBoardIsTheTileRedrawn) {
  for (int x = 1; x <= 12; ++x)
    for (int y = 1; y <= 8; ++y) b->Map(x, y).Visible = true;
  auto item = [&](int x, int y) {
    VrennPtr i = Part(nullptr, VG_SWAG, 0, 1, 0);
    Place(i, x, y);
    return OnBoard(b, i);
  };
  item(2, 2);
  Unit(2, 2, NAV_DEFENEMYTEAM, "Raider");
  item(4, 2);
  item(6, 2);
  VrennPtr unseen = Unit(6, 2, NAV_DEFENEMYTEAM, "Lurker");
  StripNAtt(unseen, NAG_VISIBILITY);
  Destroy(Unit(8, 2, NAV_DEFENEMYTEAM, "Wreck"));
  Unit(10, 2, NAV_DEFENEMYTEAM, "Small")->Scale = 0;
  Unit(10, 2, 3, "Big");
  const int tiles[][2] = {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {3, 3}};
  auto cells = [&] {
    std::string out;
    for (const auto& t : tiles) {
      const crt::Cell& c = TileCell(t[0], t[1]);
      out += std::string(1, c.b[0]) + char('a' + c.fg) + ' ';
    }
    return out;
  };
  auto scribble = [&] {
    for (const auto& t : tiles) {
      crt::GotoXY(ScreenX(t[0]), ScreenY(t[1]));
      crt::W32Write("Z");
    }
  };
  DisplayMap(b);
  scribble();
  for (const auto& t : tiles) RedrawTileX(b, t[0], t[1], false);
  const std::string anytime = cells();
  scribble();
  {
    MapDrawingHeld still(b);
    for (const auto& t : tiles) RedrawTileX(b, t[0], t[1], false);
  }
  EXPECT_EQ(cells(), anytime);
  EXPECT_EQ(anytime.find('Z'), std::string::npos) << anytime;
}

TEST_F(MapTest, LeavingTheBoardQueuesTriggersAndSaysLeft) {
  VrennPtr w = OnBoard(b, Walker(30));
  Place(w, 1, 10, 4);  // facing west, on the west edge
  SetTeam(w, 2);
  SetNAtt(w->NA, NAG_EPISODEDATA, NAS_UID, 12);
  b->ComTime = 100;
  PrepAction(b, w, NAV_NORMSPEED);
  b->ComTime = NAttValue(w->NA, NAG_ACTION, NAS_MOVEETA);
  ProcessMovement(b, w);
  EXPECT_FALSE(OnTheMap(w));
  std::vector<std::string> trig;
  for (SAttPtr t = b->Trig; t != nullptr; t = t->Next) trig.push_back(t->Info);
  EXPECT_NE(std::find(trig.begin(), trig.end(), "NU2"), trig.end());
  EXPECT_NE(std::find(trig.begin(), trig.end(), "TD12"), trig.end());
  bool said = false;
  for (SAttPtr h = Console_History; h != nullptr; h = h->Next) {
    said = said || h->Info.find("Mek Pilot has left the area.") != std::string::npos;
  }
  EXPECT_TRUE(said) << (Console_History ? Console_History->Info : "no history");
}

TEST_F(MapTest, VisionMapsTerrainAroundThePlayersUnit) {
  VrennPtr w = OnBoard(b, Walker(30));
  // A main sensor of size 7 and the pilot's Perception 10 (3) map 10 tiles.
  Part(w->SubCom, VG_SENSOR, GS_MAINSENSOR, 7, 2);
  ASSERT_EQ(MappingRange(w, b->Scale), 10);
  Place(w, 10, 10);
  SetTeam(w, 1);
  VisionCheck(b, w);
  EXPECT_TRUE(b->Map(10, 10).Visible);
  EXPECT_TRUE(b->Map(15, 10).Visible);
  EXPECT_FALSE(b->Map(30, 10).Visible);
}

// A sweep of sight checks with the map held: the units of the player's side
// in the four corners each pull the view over to them, and what stays on
// the screen, the view and the dice are those of drawing every change.
class HeldMapTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    const int spots[][3] = {{45, 45, 1}, {5, 5, 1}, {44, 6, 1}, {6, 44, 1}, {40, 40, 2},
                            {8, 8, 2},   {25, 25, 2}, {30, 12, 2}, {12, 30, 3}};
    for (const auto& s : spots) {
      VrennPtr w = OnBoard(b, Walker(30));
      Part(w->SubCom, VG_SENSOR, GS_MAINSENSOR, 7, 2);
      Place(w, s[0], s[1]);
      SetTeam(w, s[2]);
      meks.push_back(w);
    }
    b.Fill(20, 20, 22, 30, 7);
  }
  struct Picture {
    std::vector<std::string> cells;
    int ox = 0, oy = 0;
    int32_t dice = 0;
    bool operator==(const Picture&) const = default;
  };
  static Picture Take() {
    Picture p;
    for (int r = 0; r < crt::MaxRow(); ++r) {
      std::string row;
      for (int c = 0; c < crt::MaxCol(); ++c) {
        const crt::Cell& cell = crt::CellAt(c, r);
        row += cell.b[0] == 0 ? ' ' : cell.b[0];
        row += static_cast<char>('a' + cell.fg);
        row += static_cast<char>('a' + cell.bg);
      }
      p.cells.push_back(row);
    }
    p.ox = OriginX;
    p.oy = OriginY;
    p.dice = Random(1000000);
    return p;
  }
  Picture Sweep(bool held) {
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) b->Map(x, y).Visible = false;
    for (VrennPtr m : meks) StripNAtt(m, NAG_VISIBILITY);
    OriginX = OriginY = 1;
    crt::Window(1, 1, crt::MaxCol(), crt::MaxRow());
    crt::TextColor(PAL_StdWhite);
    crt::TextBackground(PAL_StdBlack);
    crt::ClrScr();
    SeedRandomGenerator(5);
    DisplayMap(b);
    {
      std::optional<MapDrawingHeld> hold;
      if (held) hold.emplace(b);
      SightSweep sweep(b);
      for (VrennPtr m : meks) VisionCheck(b, m);
    }
    return Take();
  }
  std::vector<VrennPtr> meks;
};

TEST_F(HeldMapTest, ASweepLeavesTheScreenItsChangesWouldHave) {
  const Picture drawn = Sweep(false);
  const Picture held = Sweep(true);
  EXPECT_TRUE(drawn == held);
  EXPECT_NE(drawn.ox * 100 + drawn.oy, 101) << "the view never moved: the case tests nothing";
  EXPECT_EQ(drawn.cells, held.cells);
  EXPECT_EQ(drawn.ox, held.ox);
  EXPECT_EQ(drawn.oy, held.oy);
  EXPECT_EQ(drawn.dice, held.dice);
}

TEST_F(HeldMapTest, HeldUntilTheOutermostRelease) {
  VrennPtr far = meks[0];  // (45, 45): off the view at origin 1, 1
  {
    MapDrawingHeld outer(b);
    {
      MapDrawingHeld inner(b);
      RedrawTile(b, far);
    }
    EXPECT_EQ(OriginX, 4);  // the view follows at once ...
    EXPECT_NE(Glyph(45, 45), MekMapGlyph(b, far));  // ... the map is drawn later
  }
  EXPECT_EQ(Glyph(45, 45), MekMapGlyph(b, far));
}

TEST_F(HeldMapTest, AMarkOrAnAnimationLandsOnTheOwedMap) {
  VrennPtr far = meks[0];
  {
    MapDrawingHeld hold(b);
    RedrawTile(b, far);
    IndicateTile(b, far, false);
  }
  EXPECT_EQ(Glyph(45, 45), MekMapGlyph(b, far));
  EXPECT_EQ(TileCell(45, 45).fg, PAL_StdWhite);  // the mark survived the owed map
}

// The flames' colours come from the game's dice: a burning board is drawn
// change by change even when held.
TEST_F(HeldMapTest, ABurningBoardIsNotHeld) {
  VrennPtr fire = NewVrenn(nullptr);
  fire->G = VG_METATERRAIN;
  fire->S = GS_METAFIRE;
  fire->V = 1;
  Place(fire, 30, 30);
  OnBoard(b, fire);
  VrennPtr far = meks[0];
  MapDrawingHeld hold(b);
  RedrawTile(b, far);
  EXPECT_EQ(Glyph(45, 45), MekMapGlyph(b, far));
}

}  // namespace
