// The information panels on the headless screen: colour scales, frame
// choices as tables, the module diagram's placement, clipping to the
// panel, portraits, the injury viewer's keys and the character sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/rnd.h"
#include "frontend/sdl/sdlinfo.h"
#include "frontend/sdl/sdlmap.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "tests/support/frontend_routines.h"
#include "tests/frontend_sdl/sdlsupport.h"
#include "tests/rules/boardkit.h"

using namespace boardkit;

namespace {

bool SameColor(FrontColor a, FrontColor b) { return a.R == b.R && a.G == b.G && a.B == b.B; }

// ---- tables that need no screen ---------------------------------------------

TEST(InfoScale, StatusColor) {
  struct Case {
    int full, cur;
    FrontColor* want;
  } cases[] = {
      {100, 100, &StatusPerfect}, {100, 51, &StatusOK},    {100, 50, &StatusFair},
      {100, 26, &StatusFair},     {100, 25, &StatusBad},   {100, 13, &StatusBad},
      {100, 12, &StatusCritical}, {100, 1, &StatusCritical}, {100, 0, &StatusKO},
      {100, -5, &StatusKO},       {0, 0, &StatusPerfect},
      {7, 1, &StatusBad},  // 1 is above 7 div 8 = 0; 1 of 7 is more than an eighth
      {9, 1, &StatusCritical},  // 1 is not above 9 div 8 = 1
      {10, 11, &StatusOK},  // above the maximum is not "perfect", but still well
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameColor(StatusColor(c.full, c.cur), *c.want)) << c.full << "/" << c.cur;
}

TEST(InfoScale, EnduranceColor) {
  struct Case {
    int full, cur;
    FrontColor* want;
  } cases[] = {{3, 3, &StatusPerfect}, {20, 20, &StatusPerfect}, {20, 6, &StatusOK},
               {20, 5, &StatusFair},   {20, 1, &StatusFair},     {20, 0, &StatusBad},
               {20, -1, &StatusBad}};
  for (const Case& c : cases)
    EXPECT_TRUE(SameColor(EnduranceColor(c.full, c.cur), *c.want)) << c.full << "/" << c.cur;
}

TEST(InfoScale, ArmourOfNilIsNothing) {
  EXPECT_EQ(MaxTArmor(nullptr), 0);
  EXPECT_EQ(CurrentTArmor(nullptr), 0);
  EXPECT_TRUE(SameColor(ArmorColor(nullptr), StatusKO));
  EXPECT_TRUE(SameColor(HitsColor(nullptr), StatusKO));
}

TEST(InfoFrames, ModuleRows) {
  struct Case {
    int s, cur, max, structure, armour;
  } cases[] = {
      {1, 10, 10, 0, 90},    // intact: offset 0 of the type's rows
      {1, 1, 10, 8, 98},     // one point left: offset 8
      {1, 0, 10, 9, 99},     // destroyed
      {1, 5, 0, 9, 99},      // nothing to damage reads as destroyed
      {3, 5, 10, 24, 114},   // half: offset 4
      {9, 9, 10, 81, 171},
      {1, 15, 10, 0, 90},    // above the maximum stays in its own row
      {2, 32767, 1, 10, 100},
      {9, INT32_MAX, INT32_MAX, 80, 170},
      {0, 5, 10, -1, -1},    // no such module type
      {10, 5, 10, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PartStructImage(c.s, c.cur, c.max), c.structure) << c.s << " " << c.cur << "/" << c.max;
    EXPECT_EQ(PartArmorImage(c.s, c.cur, c.max), c.armour) << c.s << " " << c.cur << "/" << c.max;
  }
  // Whatever the values, a type's frames stay in its own two rows.
  const int32_t values[] = {INT32_MIN, -1, 0, 1, 2, 7, 8, 9, 10, 11, 100, 32767, INT32_MAX};
  for (int s = 1; s <= MAXMODULE; ++s)
    for (int32_t cur : values)
      for (int32_t max : values) {
        int f = PartStructImage(s, cur, max), a = PartArmorImage(s, cur, max);
        EXPECT_GE(f, (s - 1) * 10);
        EXPECT_LE(f, (s - 1) * 10 + 9);
        EXPECT_GE(a, 90 + (s - 1) * 10);
        EXPECT_LE(a, 90 + (s - 1) * 10 + 9);
      }
}

TEST(InfoFrames, GaugesAndArrows) {
  struct Facing {
    int32_t d;
    int frame;
  } facings[] = {{0, 181}, {6, 187}, {7, 180}, {-1, 180}, {-2, 187}, {15, 180},
                 {INT32_MAX, 180}, {INT32_MIN, 181}};
  for (const Facing& f : facings) EXPECT_EQ(FacingArrowFrame(f.d), f.frame) << f.d;

  struct Alt {
    int32_t z;
    int frame;
  } alts[] = {{-3, 0}, {0, 3}, {5, 8}, {-10, 0}, {40, 8}, {INT32_MAX, 8}, {INT32_MIN, 0}};
  for (const Alt& a : alts) EXPECT_EQ(AltimeterFrame(a.z), a.frame) << a.z;

  struct Speed {
    int32_t action;
    int16_t base;
    int phase, frame;
  } speeds[] = {{NAV_FULLSPEED, 5, 0, 6}, {NAV_FULLSPEED, 5, 7, 9}, {NAV_STOP, 5, 0, 1},
                {NAV_STOP, 0, 0, 0},      {NAV_HOVER, 3, 9, 1},     {1, 5, 0, 2},
                {1, 5, 11, 5},            {NAV_TURNLEFT, 0, 3, 3},  {99, 0, -4, 2}};
  for (const Speed& s : speeds)
    EXPECT_EQ(SpeedometerFrame(s.action, s.base, s.phase), s.frame) << s.action << " " << s.phase;
}

TEST(InfoFrames, ModuleDiagramAlternatesAroundTheCentre) {
  const int want[] = {100, 88, 112, 76, 124, 64};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(ModuleDiagramX(100, n), want[n]) << n;
}

TEST(InfoFrames, GaugeSegmentsStayInTheirRoom) {
  struct Case {
    int l;
    int32_t v;
    int per, room, want;
  } cases[] = {{371, 0, 400, 90, 0},   {371, 1, 400, 90, 0},    {371, 100, 400, 90, 90},
               {371, 40, 400, 90, 37}, {371, -40, 400, 90, 37}, {371, INT32_MIN, 400, 90, 90},
               {371, 10, 40, 200, 92}, {0, 10, 40, 90, 0},      {371, 10, 0, 90, 0},
               {-5, 10, 40, 90, 0}};
  for (const Case& c : cases) EXPECT_EQ(GaugeSegments(c.l, c.v, c.per, c.room), c.want) << c.v;
}

TEST(InfoFrames, CharacterPointValueIsHeldTo32Bits) {
  EXPECT_EQ(CharacterPointValue(1000, 0, 0), 1000);
  EXPECT_EQ(CharacterPointValue(10, 0, 3), 1050);  // 1 x 3 x (450 - 100)
  EXPECT_EQ(CharacterPointValue(INT32_MAX, 2, 0), INT32_MAX);
  EXPECT_EQ(CharacterPointValue(0, 32767, 32767), INT32_MAX);
}

// ---- on the screen ------------------------------------------------------------

const FrontColor Marker = RGBColor(255, 0, 255);

class InfoTest : public sdltest::SdlTest {
protected:
  void SetUp() override {
    SdlTest::SetUp();
    std::filesystem::create_directory_symlink(testsupport::DataPath("Image"), "Image");
    // The shipped interface texts, for the panels that print them.
    DisposeSAtt(Text_Messages);
    Text_Messages = LoadStringList(testsupport::DataPath("GameData/messages.txt"));
    InitSdlinfo();
  }
  void TearDown() override {
    DoneSdlinfo();
    SdlTest::TearDown();
  }

  static void FillScreen(FrontColor c) { SDL_FillRect(Game_Screen, nullptr, MapColor(Game_Screen, c)); }

  // Pixels of the rectangle that are not of the colour.
  static int CountNot(const TSDL_Rect& r, FrontColor c) {
    Uint32 want = MapColor(Game_Screen, c);
    SDL_LockSurface(Game_Screen);
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        if (x < 0 || y < 0 || x >= Game_Screen->w || y >= Game_Screen->h) continue;
        const Uint8* p = static_cast<const Uint8*>(Game_Screen->pixels) + y * Game_Screen->pitch +
                         x * Game_Screen->format->BytesPerPixel;
        Uint32 v = 0;
        std::memcpy(&v, p, Game_Screen->format->BytesPerPixel);
        if (Game_Screen->format->BytesPerPixel < 4) v &= (1u << (8 * Game_Screen->format->BytesPerPixel)) - 1;
        if (v != want) ++n;
      }
    SDL_UnlockSurface(Game_Screen);
    return n;
  }

  // Pixels outside the zone that are no longer the marker.
  static int PaintedOutside(const TSDL_Rect& z) {
    TSDL_Rect screen{0, 0, static_cast<Uint16>(Game_Screen->w), static_cast<Uint16>(Game_Screen->h)};
    int all = CountNot(screen, Marker);
    int inside = CountNot(z, Marker);
    return all - inside;
  }

  // The pixels of a 16 x 16 box, for comparing what was drawn.
  static std::vector<Uint32> Box(int x, int y, int w = 16, int h = 16) {
    std::vector<Uint32> out;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) out.push_back(sdltest::PixelAt(Game_Screen, x + i, y + j));
    return out;
  }

  // What one frame of a sheet looks like drawn on black.
  static std::vector<Uint32> Reference(SensibleSpritePtr spr, int frame, int w = 16, int h = 16) {
    TSDL_Rect scratch{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
    ClrZone(scratch);
    DrawSprite(spr, scratch, frame);
    std::vector<Uint32> out = Box(0, 0, w, h);
    ClrZone(scratch);
    return out;
  }

  Board b;
};

TEST_F(InfoTest, SheetsAreLoadedAtStartUp) {
  for (SensibleSpritePtr s : {Interact_Sprite, Module_Sprite, Backdrop_Sprite, Altimeter_Sprite,
                              Speedometer_Sprite, StatusFX_Sprite, OtherFX_Sprite}) {
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->Img, nullptr) << s->Name;
  }
  EXPECT_EQ(Module_Sprite->W, 16);
  EXPECT_EQ(Backdrop_Sprite->H, 150);
}

TEST_F(InfoTest, ModuleDiagramPlacesEachModuleWithItsFrame) {
  // Two arms and two legs, no head, no tail: arms right and left of the
  // body in row 2, legs in row 3 starting left of the centre.
  Mecha m = MakeMecha(GS_BATTROID);
  VrennPtr arm1 = Part(m.mek, VG_MODULE, GS_ARM, 1, 2);
  Part(m.mek, VG_MODULE, GS_ARM, 1, 2);
  SetNAtt(arm1->NA, NAG_DAMAGE, 0, VrennMaxDamage(arm1) - 1);  // one point left
  Destroy(m.legs[1]);

  SetInfoZone(Zone_Info, NeutralGrey);
  DisplayModules(m.mek);
  const int X0 = Zone_Info.x + Zone_Info.w / 2 - 7;
  const int Y1 = Zone_Info.y + 12, Y2 = Y1 + 17, Y3 = Y2 + 17;
  EXPECT_EQ(CDest.y, Zone_Info.y + LineSkip(Info_Font));
  std::vector<std::vector<Uint32>> seen = {Box(X0, Y2), Box(X0 - 12, Y2), Box(X0 + 12, Y2),
                                           Box(X0 - 12, Y3), Box(X0 + 12, Y3), Box(X0, Y1)};
  struct Want {
    int frame;
    const char* what;
  } want[] = {{PartStructImage(GS_BODY, 1, 1), "body, intact"},
              {PartStructImage(GS_ARM, 1, 10), "first arm, one point left"},
              {PartStructImage(GS_ARM, 1, 1), "second arm, intact"},
              {PartStructImage(GS_LEG, 1, 1), "first leg, intact"},
              {PartStructImage(GS_LEG, 0, 1), "second leg, destroyed"}};
  for (std::size_t i = 0; i < std::size(want); ++i)
    EXPECT_EQ(seen[i], Reference(Module_Sprite, want[i].frame)) << want[i].what;
  // Nothing in row 1 and nothing at the centre of row 3.
  EXPECT_EQ(CountNot(TSDL_Rect{static_cast<Sint16>(X0 - 30), static_cast<Sint16>(Y1), 76, 16}, StdBlack), 0);
  EXPECT_EQ(CountNot(TSDL_Rect{static_cast<Sint16>(X0), static_cast<Sint16>(Y3), 12, 16}, StdBlack), 0);
  Free(m.mek);
}

TEST_F(InfoTest, ArmourIsDrawnOverTheStructure) {
  VrennPtr mek = Part(nullptr, VG_MECHA, GS_BATTROID, 1, 2);
  VrennPtr body = Part(mek, VG_MODULE, GS_BODY, 1, 2);
  VrennPtr plate = Part(nullptr, VG_EXARMOR, 0, 4, 2);
  InsertInvCom(body, plate);
  ASSERT_GT(MaxTArmor(body), 0);
  EXPECT_EQ(MaxTArmor(body), VrennMaxArmor(body) + VrennMaxArmor(plate));
  SetInfoZone(Zone_Info, NeutralGrey);
  DisplayModules(mek);
  const int X0 = Zone_Info.x + Zone_Info.w / 2 - 7, Y2 = Zone_Info.y + 29;
  std::vector<Uint32> seen = Box(X0, Y2);
  // The structure frame alone would look different.
  EXPECT_NE(seen, Reference(Module_Sprite, PartStructImage(GS_BODY, 1, 1)));
  Free(mek);
}

TEST_F(InfoTest, StatusIconsAreCutAtThePanelEdge) {
  // Every status effect and an overloaded engine: 26 icons, far wider than
  // a panel.
  Mecha m = MakeMecha(GS_BATTROID);
  for (int t = 1; t <= NUM_STATUS_ICONS; ++t) SetNAtt(m.mek->NA, NAG_STATUSEFFECT, t, 1);
  SetNAtt(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD, OverloadCapacity(m.mek) + 30);
  for (TSDL_Rect z : {TSDL_Rect{300, 200, 120, 60}, TSDL_Rect{300, 200, 30, 30}, Zone_Info}) {
    FillScreen(Marker);
    SetInfoZone(z, NeutralGrey);
    DisplayStatusFX(m.mek);
    EXPECT_EQ(PaintedOutside(z), 0) << z.w << "x" << z.h;
    EXPECT_GT(CountNot(z, StdBlack), 0);
  }
  Free(m.mek);
}

TEST_F(InfoTest, EveryPanelStaysInsideItsZone) {
  Mecha m = MakeMecha(GS_BATTROID);
  SetSAtt(m.mek->SA, "NAME <A mecha with a name far longer than any panel could ever show>");
  SetSAtt(m.mek->SA, "SEPARABLE <3>");
  SetSAtt(m.mek->SA, "SEPARATE_NAME_2 <Pod>");
  SetMode(m.mek, MM_WALK);
  Place(m.mek, 10, 10, 3);
  OnBoard(b, m.mek);
  for (int t = 1; t <= NUM_STATUS_ICONS; ++t) SetNAtt(m.pilot->NA, NAG_STATUSEFFECT, t, 1);
  VrennPtr crate = Part(nullptr, VG_SWAG, 0, 1, 0);
  SetSAtt(crate->SA, "SDL_SPRITE <default_items.png>");
  VrennPtr marked = Part(nullptr, VG_SWAG, 0, 1, 0);
  Cheat_Display_SW = Cheat_Display_Desig = Cheat_Display_Overload = Cheat_Display_PV = true;
  SetSAtt(m.mek->SA, "DESIG <XK-7 designation that is rather long too>");
  marked->G = VG_DISPOSEVRENN;
  const TSDL_Rect zones[] = {Zone_Info, TSDL_Rect{100, 100, 90, 70}, TSDL_Rect{5, 5, 40, 30}};
  for (const TSDL_Rect& z : zones) {
    for (VrennPtr v : {m.mek, m.pilot, crate, marked}) {
      FillScreen(Marker);
      VrennInfo(v, z, NeutralGrey, b, true);
      EXPECT_EQ(PaintedOutside(z), 0) << VrennName(v) << " in " << z.w << "x" << z.h;
    }
  }
  // Drawing left the screen's own clipping alone.
  SDL_Rect clip;
  SDL_GetClipRect(Game_Screen, &clip);
  EXPECT_EQ(clip.w, Game_Screen->w);
  EXPECT_EQ(clip.h, Game_Screen->h);
  Free(crate);  // the mecha goes with the board
  marked->G = VG_SWAG;
  Free(marked);
}

TEST_F(InfoTest, NilAndMarkedVrenns) {
  // Nil clears the panel and draws nothing else.
  FillScreen(Marker);
  DisplayVrennInfo(nullptr);
  EXPECT_EQ(CountNot(Zone_Info, StdBlack), 0);
  // A marked vrenn: nothing, unless the debug view asks for it.
  VrennPtr v = Part(nullptr, VG_SWAG, 0, 1, 0);
  v->G = VG_DISPOSEVRENN;
  DisplayVrennInfo(v);
  EXPECT_EQ(CountNot(Zone_Info, StdBlack), 0);
  DisplayVrennInfo(v, true);
  EXPECT_GT(CountNot(Zone_Info, StdBlack), 0);
  v->G = VG_SWAG;
  Free(v);
}

TEST_F(InfoTest, OddNumbersFromDataAreRangeChecked) {
  // Move mode, facing, skill, status slots and the pen beyond their tables.
  Mecha m = MakeMecha(GS_BATTROID);
  SetMode(m.mek, 99);
  SetAction(m.mek, -7);
  Place(m.mek, 10, 10, -5);
  OnBoard(b, m.mek);
  m.mek->S = 12345;
  VrennPtr fuel = Part(nullptr, VG_REPAIRFUEL, 99, 10, 0);
  VrennPtr fuel2 = Part(nullptr, VG_REPAIRFUEL, -3, 10, 0);
  SetNAtt(m.pilot->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 77);
  SetNAtt(m.pilot->NA, NAG_CONDITION, NAS_HUNGER, INT32_MAX);
  SetNAtt(m.pilot->NA, NAG_CONDITION, NAS_MORALEDAMAGE, INT32_MIN);
  Cheat_Display_SW = Cheat_Display_Speedometer = Cheat_Display_DamagePercent = true;
  for (VrennPtr v : {m.mek, m.pilot, fuel, fuel2}) VrennInfo(v, Zone_Info, NeutralGrey, b);
  MapEditInfo(999, 0, 3, 4);
  MapEditInfo(-1, 0, 3, 4);
  EXPECT_FALSE(JobAgeGenderDesc(m.pilot).empty());
  Free(fuel);
  Free(fuel2);
}

TEST_F(InfoTest, PortraitIsChosenOnceAndStored) {
  VrennPtr man = Character(10, "Aren");
  std::string first;
  {
    ScriptedRandom pick({1});
    first = PortraitName(man);
    EXPECT_EQ(pick.Ranges(), (std::vector<int32_t>{4}));  // four male portraits shipped
  }
  EXPECT_EQ(first, "por_m_2.png");
  EXPECT_EQ(SAttValue(man->SA, "SDL_PORTRAIT"), first);
  {
    ScriptedRandom none;
    EXPECT_EQ(PortraitName(man), first);
    EXPECT_TRUE(none.Ranges().empty());
  }
  VrennPtr woman = Character(10, "Ilsa");
  SetNAtt(woman->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
  {
    ScriptedRandom pick({0});
    EXPECT_EQ(PortraitName(woman), "por_f_1.png");
  }
  EXPECT_EQ(PortraitName(nullptr), "");
  Free(man);
  Free(woman);
}

TEST_F(InfoTest, StoredPortraitMustBeAPlainFileName) {
  for (const char* bad : {"../../secret.png", "sub/por_m_1.png", "..\\por_m_1.png", "C:por.png"}) {
    VrennPtr pc = Character(10, "Aren");
    SetSAtt(pc->SA, std::string("SDL_PORTRAIT <") + bad + ">");
    ScriptedRandom pick({0});
    EXPECT_EQ(PortraitName(pc), "por_m_1.png") << bad;
    EXPECT_EQ(SAttValue(pc->SA, "SDL_PORTRAIT"), "por_m_1.png");
    Free(pc);
  }
}

TEST_F(InfoTest, NoPortraitFilesGiveNoPortrait) {
  // Only the male portraits in this image directory.
  std::filesystem::remove("Image");
  std::filesystem::create_directory("Image");
  std::filesystem::copy_file(testsupport::DataPath("Image/por_m_1.png"), "Image/por_m_1.png");
  VrennPtr woman = Character(10, "Ilsa");
  SetNAtt(woman->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
  EXPECT_EQ(PortraitName(woman), "");
  EXPECT_EQ(FindSAtt(woman->SA, "SDL_PORTRAIT"), nullptr);
  // The next call looks again and finds one that has arrived since.
  std::filesystem::copy_file(testsupport::DataPath("Image/por_f_2.png"), "Image/POR_F_2.png");
  EXPECT_EQ(PortraitName(woman), "POR_F_2.png");
  Free(woman);
}

TEST_F(InfoTest, InjuryViewerClosesOnlyOnItsKeys) {
  VrennPtr pc = Character(10, "Aren");
  SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, 90);
  for (SDLKey close : {SDLK_SPACE, SDLK_ESCAPE, SDLK_BACKSPACE}) {
    sdltest::DrainEvents();
    sdltest::PushChar('x');
    sdltest::PushKey(SDLK_RETURN, 13);
    sdltest::PushKey(close, static_cast<Uint16>(close));
    sdltest::PushChar('y');  // left for whoever reads next
    InjuryViewer(pc);
    EXPECT_EQ(RPGKey(), 'y') << close;
  }
  Free(pc);
}

TEST_F(InfoTest, InjuryReportListsConditionAndHurtParts) {
  // The report's lines are counted by the rows that carry text.
  VrennPtr pc = Character(10, "Aren");
  ExpandCharacter(pc);
  int hurt = 0;
  for (VrennPtr p = pc->SubCom; p != nullptr && hurt < 2; p = p->Next) {
    if (VrennMaxDamage(p) > 1) {
      SetNAtt(p->NA, NAG_DAMAGE, 0, 1);
      ++hurt;
    }
  }
  auto rows = [&] {
    InjuryDisplay(pc);
    int n = 0;
    const int skip = LineSkip(Info_Font);
    for (int y = Zone_Map.y + LineSkip(Game_Font); y + skip <= Zone_Map.y + Zone_Map.h; y += skip) {
      TSDL_Rect r{Zone_Map.x, static_cast<Sint16>(y), Zone_Map.w, static_cast<Uint16>(skip)};
      if (CountNot(r, StdBlack) > 0) ++n;
    }
    return n;
  };
  EXPECT_EQ(rows(), hurt);
  SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, 95);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 2, 3);
  EXPECT_EQ(rows(), hurt + 2);
  Free(pc);
}

TEST_F(InfoTest, CharacterSheetOfAMechaIsItsPilots) {
  Mecha m = MakeMecha(GS_BATTROID);
  FillScreen(Marker);
  CharacterDisplay(m.mek, b);
  EXPECT_EQ(PaintedOutside(Zone_Map), 0);
  EXPECT_GT(CountNot(Zone_Map, Marker), 0);
  EXPECT_FALSE(SAttValue(m.pilot->SA, "SDL_PORTRAIT").empty());  // chosen while drawing
  // Without a pilot there is no sheet at all.
  VrennPtr empty = Part(nullptr, VG_MECHA, GS_BATTROID, 1, 2);
  FillScreen(Marker);
  CharacterDisplay(empty, b);
  EXPECT_EQ(CountNot(Zone_Map, Marker), 0);
  Free(m.mek);
  Free(empty);
}

}  // namespace

namespace {

// The tactical screen with a mecha's panel in the information zone, its
// pilot's panel in the menu zone and the pilot's sheet over the map. Run
// with ZORVA_SCREENSHOT_DIR set (and a real display, e.g. under xvfb-run
// with SDL_VIDEODRIVER=x11) to keep the picture.
TEST_F(InfoTest, PanelsScreenshot) {
  Mecha m = MakeMecha(GS_BATTROID);
  SetSAtt(m.mek->SA, "NAME <Kestrel>");
  Part(m.mek, VG_MODULE, GS_HEAD, 1, 2);
  VrennPtr arm = Part(m.mek, VG_MODULE, GS_ARM, 1, 2);
  Part(m.mek, VG_MODULE, GS_ARM, 1, 2);
  InsertInvCom(m.body, Part(nullptr, VG_EXARMOR, 0, 3, 2));
  SetNAtt(arm->NA, NAG_DAMAGE, 0, VrennMaxDamage(arm) / 2);
  SetNAtt(m.legs[0]->NA, NAG_DAMAGE, 0, 30000);
  SetMode(m.mek, MM_WALK);
  SetAction(m.mek, NAV_FULLSPEED);
  Place(m.mek, 12, 14, 2);
  SetTeam(m.mek, 1);
  OnBoard(b, m.mek);
  SetNAtt(m.mek->NA, NAG_STATUSEFFECT, 2, 1);
  SetNAtt(m.mek->NA, NAG_CONDITION, NAS_OVERLOAD, OverloadCapacity(m.mek) + 12);
  SetSAtt(m.pilot->SA, "NAME <Ilsa Varn>");
  SetSAtt(m.pilot->SA, "JOB <Mecha Pilot>");
  SetSAtt(m.pilot->SA, "SDL_COLORS <49 91 161 252 212 195 150 112 89>");
  SetSAtt(m.pilot->SA,
          "BIO1 <Ilsa grew up among the repair cradles of a river convoy and left it at nineteen to sign on "
          "with a mercenary lance.>");
  SetNAtt(m.pilot->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
  SetNAtt(m.pilot->NA, NAG_EXPERIENCE, NAS_TOTALXP, 1450);
  SetNAtt(m.pilot->NA, NAG_EXPERIENCE, NAS_CREDITS, 3250);
  SetNAtt(m.pilot->NA, NAG_CONDITION, NAS_HUNGER, 90);
  m.pilot->Stat[STAT_REFLEXES] = 14;
  ExpandCharacter(m.pilot);

  SetupCombatDisplay();
  CharacterDisplay(m.pilot, b);
  VrennInfo(m.mek, Zone_Info, PlayerBlue, b);
  VrennInfo(m.pilot, Zone_Menu, NeutralGrey, b);
  DialogMsg("Kestrel holds the ford; its pilot's record is open.");
  QMFlip();
  EXPECT_GT(CountNot(Zone_Info, StdBlack), 500);
  EXPECT_GT(CountNot(Zone_Menu, StdBlack), 500);
  if (const char* out = std::getenv("ZORVA_SCREENSHOT_DIR")) {
    SDL_Surface* shown = SDL_GetVideoSurface();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(SDL_SaveBMP(shown, (std::string(out) + "/info_panels.bmp").c_str()), 0);
  }
}

}  // namespace

namespace {

TEST_F(InfoTest, PointValueTooWideGoesToTheRightEdge) {
  Cheat_Display_SW = Cheat_Display_PV = true;
  VrennPtr pc = Character(10, "Aren");
  const int row = Zone_Info.y + LineSkip(Game_Font) + 4 * LineSkip(Info_Font);
  const TSDL_Rect edge{static_cast<Sint16>(Zone_Info.x + Zone_Info.w - 4), static_cast<Sint16>(row), 4,
                       static_cast<Uint16>(LineSkip(Info_Font))};
  DisplayVrennInfo(pc);
  EXPECT_EQ(CountNot(edge, StdBlack), 0) << "a short value stands at the column";
  pc->V = 32767;  // a point value of ten digits
  DisplayVrennInfo(pc);
  EXPECT_GT(CountNot(edge, StdBlack), 0) << "a long one ends at the panel's edge";
  Free(pc);
}

}  // namespace

namespace {

class InteractTest : public InfoTest {
protected:
  // The gauge rows: where each begins and which frame sits at segment i.
  int X0() const { return Zone_InteractInfo.x + (Zone_InteractInfo.h - 32) / 4; }
  int ReactY() const { return Zone_InteractInfo.y + (Zone_InteractInfo.h - 32) / 4; }
  int PatienceY() const { return Zone_InteractInfo.y + Zone_InteractInfo.h / 2 + (Zone_InteractInfo.h - 32) / 4; }
  int L() const { return Zone_InteractInfo.w - Zone_InteractInfo.h + 16; }
  // The 4-pixel steps of a gauge row from X0 to the zone's edge, as drawn.
  std::vector<std::vector<Uint32>> Row(int y) {
    std::vector<std::vector<Uint32>> out;
    for (int x = X0(); x + 4 <= Zone_InteractInfo.x + Zone_InteractInfo.w; x += 4) out.push_back(Box(x, y, 4, 16));
    return out;
  }
  // The same as it should look: the cap, n segments of the frame, then
  // nothing. (Some frames of the sheet look alike, so frames are compared
  // by their pictures.)
  std::vector<std::vector<Uint32>> Expect(std::vector<int> cap, int frame, int n, std::size_t len) {
    std::vector<int> frames = cap;
    for (int i = 0; i < n; ++i) frames.push_back(frame);
    std::vector<std::vector<Uint32>> refs;
    for (int f : frames) refs.push_back(Reference(Interact_Sprite, f, 4, 16));
    refs.resize(len, std::vector<Uint32>(4 * 16, MapColor(Game_Screen, StdBlack)));
    return refs;
  }
  // The index of the first step that differs; -1 when none does.
  static int FirstDifference(const std::vector<std::vector<Uint32>>& a, const std::vector<std::vector<Uint32>>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i]) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
  }
};

TEST_F(InteractTest, ReactionAndPatienceGauges) {
  VrennPtr npc = Character(10, "Nell");
  OnBoard(b, npc);
  struct Case {
    int react, patience;
    int react_frame, react_n, patience_frame, patience_n;
  } cases[] = {
      {0, 0, 10, 1, 11, 0},                       // the neutral mark; patience shows its cap only
      {1, 10, 8, 1, 11, L() * 10 / 40},           // one positive segment already
      {-40, 4, 9, L() * 40 / 400 + 1, 12, L() * 4 / 40},
      {100, 1, 8, L() * 100 / 400 + 1, 13, L() / 40},
  };
  for (const Case& c : cases) {
    ClrScreen();
    DisplayInteractStatus(b, npc, c.react, c.patience);
    // Drawn first, so the references below do not cover what is checked.
    auto r = Row(ReactY());
    auto p = Row(PatienceY());
    EXPECT_EQ(FirstDifference(r, Expect({0, 1, 2, 3}, c.react_frame, c.react_n, r.size())), -1) << c.react;
    EXPECT_EQ(FirstDifference(p, Expect({4, 5, 6, 7}, c.patience_frame, c.patience_n, p.size())), -1)
        << c.patience;
    EXPECT_EQ(Chat_React, c.react);
    EXPECT_EQ(Chat_Endurance, c.patience);
  }
}

TEST_F(InteractTest, GaugesAndPortraitStayInTheirZones) {
  VrennPtr npc = Character(10, "Nell");
  SetSAtt(npc->SA, "NAME <Nell, who has a name far longer than the conversation header could hold>");
  OnBoard(b, npc);
  for (int v : {30000, -30000, INT32_MAX, INT32_MIN}) {
    FillScreen(Marker);
    DisplayInteractStatus(b, npc, v, v);
    TSDL_Rect screen{0, 0, static_cast<Uint16>(Game_Screen->w), static_cast<Uint16>(Game_Screen->h)};
    int outside = CountNot(screen, Marker) - CountNot(Zone_InteractStatus, Marker) -
                  CountNot(Zone_InteractInfo, Marker) - CountNot(Zone_InteractPhoto, Marker);
    EXPECT_EQ(outside, 0) << v;
    EXPECT_EQ(Chat_React, std::clamp(v, -32768, 32767));
  }
  EXPECT_GT(CountNot(Zone_InteractPhoto, Marker), 1000);  // backdrop and portrait
  EXPECT_FALSE(SAttValue(npc->SA, "SDL_PORTRAIT").empty());
}

TEST_F(InteractTest, UnitPanelTakesItsTeamColourAndPosition) {
  Mecha m = MakeMecha(GS_BATTROID);
  SetMode(m.mek, MM_WALK);
  Place(m.mek, 10, 10, 3);
  SetTeam(m.mek, 1);
  OnBoard(b, m.mek);
  FillScreen(Marker);
  DisplayVrennInfo(m.mek, b);
  EXPECT_EQ(PaintedOutside(Zone_Info), 0);
  // The facing arrow of facing 3 sits at an eighth of the panel.
  const int G8 = Zone_Info.x + Zone_Info.w / 8;
  const int y = Zone_Info.y + LineSkip(Game_Font) + LineSkip(Info_Font) + 12;
  EXPECT_EQ(Box(G8, y), Reference(Module_Sprite, FacingArrowFrame(3)));
  DisplayVrennInfo(m.mek, b, ZONE_MENU);
  EXPECT_GT(CountNot(Zone_Menu, StdBlack), 0);
}

}  // namespace

namespace {

// The conversation screen: header with portrait and gauges, the line said
// and the speaker's panel. Kept like PanelsScreenshot.
TEST_F(InteractTest, ConversationScreenshot) {
  VrennPtr npc = Character(10, "Nell Ardane");
  SetSAtt(npc->SA, "JOB <Trader>");
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
  SetNAtt(npc->NA, NAG_CHARDESCRIPTION, NAS_DAGE, 17);
  Place(npc, 5, 5, 1);
  SetTeam(npc, NAV_DEFNEUTRALTEAM);
  OnBoard(b, npc);
  ExpandCharacter(npc);
  SetupCombatDisplay();
  SetupInteractDisplay(TeamColor(b, npc));
  Chat_Message = "Fuel is dear since the bridge went down. I can spare two drums, no more.";
  DisplayInteractStatus(b, npc, 35, 7);
  NFGameMsg(Chat_Message, Zone_InteractMsg, InfoHiLight);
  DisplayVrennInfo(npc, b);
  QMFlip();
  EXPECT_GT(CountNot(Zone_InteractPhoto, StdBlack), 1000);
  if (const char* out = std::getenv("ZORVA_SCREENSHOT_DIR")) {
    SDL_Surface* shown = SDL_GetVideoSurface();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(SDL_SaveBMP(shown, (std::string(out) + "/conversation.bmp").c_str()), 0);
  }
}

}  // namespace

namespace {

// The graphical front-end defines the whole interface (or this would not
// link).
TEST(InterfaceComplete, GraphicalFrontEndDefinesEveryRoutine) { frontendcheck::ExpectAllDefined(); }

// The interface's conversation lines: kept for the next repaint, nothing
// drawn when they are set; the zone forms of the unpresented messages draw
// into their zone.
TEST_F(InfoTest, ChatLinesWaitForTheRepaint) {
  ClrScreen();
  SetChatMessage("Two drums, no more.");
  EXPECT_EQ(ChatMessage(), "Two drums, no more.");
  EXPECT_EQ(Chat_Message, "Two drums, no more.");
  EXPECT_EQ(CountNot(Zone_InteractMsg, StdBlack), 0);
  SetChatMessage(std::string(300, 'x'));
  EXPECT_EQ(ChatMessage().size(), 255u);
  SetChatReact(-40000);
  EXPECT_EQ(ChatReact(), -32768);
  SetChatEndurance(9);
  EXPECT_EQ(Chat_Endurance, 9);
  EXPECT_TRUE(FrontendHasMouse());

  NFGameMsg("Two drums, no more.", ZONE_INTERACTMSG, InfoHiLight);
  EXPECT_GT(CountNot(Zone_InteractMsg, StdBlack), 0);
  NFCMessage("12,34", ZONE_CLOCK, StdWhite);
  EXPECT_GT(CountNot(Zone_Clock, StdBlack), 0);
}

}  // namespace
