// The information panels on the headless screen: colour scales, the module
// diagram's placement, status marks, the conversation header and the
// position marks.
#include <gtest/gtest.h>

#include "core/base/i18nmsg.h"
#include "core/base/ui4qm.h"
#include "frontend/frontend.h"
#include "frontend/text/coninfo.h"
#include "frontend/text/congfx.h"
#include "frontend/text/conmap.h"
#include "frontend/text/context.h"
#include "rules/boardplay.h"
#include "rules/interact.h"
#include "tests/frontend_text/textsupport.h"
#include "tests/rules/boardkit.h"

using namespace boardkit;

namespace {

// The colour steps down at a half, a quarter and an eighth of full, and a value right on a limit
// takes the lower step: of 40, 21 gives 2 but 20 gives 14, 10 gives 12 and 5 gives 4. Nothing left
// gives 8, yet 0 of 0 counts as full and gives 10, so a zero maximum must not fall into the zero
// case.
TEST(InfoScales, StatusColor) {
  struct Case {
    int full, cur, color;
  } cases[] = {{40, 40, 10}, {40, 21, 2}, {40, 20, 14}, {40, 11, 14}, {40, 10, 12},
               {40, 6, 12},  {40, 5, 4},  {40, 1, 4},   {40, 0, 8},   {0, 0, 10}, {1, 0, 8}};
  for (const Case& c : cases) EXPECT_EQ(StatusColor(c.full, c.cur), c.color) << c.full << "/" << c.cur;
}

// The limit here lies at a quarter: of 20, 6 gives 2 while 5 and 1 give 14. Spent endurance gives
// 12, where StatusColor gives 8 for zero, and 0 of 0 is full here too.
TEST(InfoScales, EnduranceColor) {
  struct Case {
    int full, cur, color;
  } cases[] = {{20, 20, 10}, {20, 6, 2}, {20, 5, 14}, {20, 1, 14}, {20, 0, 12}, {0, 0, 10}};
  for (const Case& c : cases) EXPECT_EQ(EnduranceColor(c.full, c.cur), c.color) << c.full << "/" << c.cur;
}

// Null and "no armour" are different answers: 8 for no part at all, 5 for a part that carries
// none. MaxTArmor must take null as well and count it as 0.
TEST(InfoScales, ArmorDamageColor) {
  EXPECT_EQ(ArmorDamageColor(nullptr), 8);
  VrennPtr bare = Part(nullptr, VG_SWAG, 0, 1, 0);  // no armour at all
  EXPECT_EQ(ArmorDamageColor(bare), 5);
  EXPECT_EQ(MaxTArmor(nullptr), 0);
  Free(bare);
}

TEST(InfoScales, ModuleColumns) {
  // Around centre 10: the first glyph at the centre, then left, right, ...
  int want[] = {10, 9, 11, 8, 12, 7, 13};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(ModuleColumn(10, n), want[n]) << n;
}

// The rows for 0 and 26 lie just outside the effect numbers and must give a blank in colour 0. 'R'
// stands for both 3 and 18, so there only the colour tells them apart.
TEST(InfoScales, StatusEffectMarks) {
  struct Case {
    int n;
    char c;
    int color;
  } cases[] = {{1, 'P', 5}, {2, 'B', 12}, {3, 'R', 10}, {5, 'H', 14}, {18, 'R', 4},
               {19, 'S', 14}, {20, 'I', 5}, {25, '@', 4}, {0, ' ', 0}, {26, ' ', 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(StatusEffectChar(c.n), c.c) << c.n;
    EXPECT_EQ(StatusEffectColor(c.n), c.color) << c.n;
  }
}

// The product replaces a smaller first argument and is not added to it: 10 becomes 1050, not 1060.
// The last row multiplies far past 32 bits and must stop at INT32_MAX instead of wrapping to a
// negative value.
TEST(InfoScales, PointValueIsHeldTo32Bits) {
  EXPECT_EQ(CharacterPointValue(1000, 0, 0), 1000);
  EXPECT_EQ(CharacterPointValue(10, 0, 3), 1050);  // 1 x 3 x (450 - 100)
  EXPECT_EQ(CharacterPointValue(INT32_MAX, 2, 0), INT32_MAX);
  EXPECT_EQ(CharacterPointValue(0, 32767, 32767), INT32_MAX);
}

// The search starts from a scene but must climb to the adventure above it, since faction 3 hangs
// directly under that root and faction 4 one level down, inside the story. Id 0, a null start, an
// id nobody has and one too large for 16 bits all give null.
TEST(InfoFaction, FoundInTheRootOrDeeper) {
  VrennPtr adv = Part(nullptr, VG_ADVENTURE, 0, 0, 0);
  VrennPtr scene = Part(adv, VG_SCENE, 1, 0, 0);
  VrennPtr top = NewVrenn(nullptr);
  top->G = VG_FACTION;
  top->S = 3;
  InsertInvCom(adv, top);
  VrennPtr story = NewVrenn(nullptr);
  story->G = VG_STORY;
  InsertInvCom(adv, story);
  VrennPtr deep = Part(story, VG_FACTION, 4, 0, 0);
  EXPECT_EQ(SeekFaction(scene, 3), top);
  EXPECT_EQ(SeekFaction(scene, 4), deep);
  EXPECT_EQ(SeekFaction(scene, 0), nullptr);
  EXPECT_EQ(SeekFaction(nullptr, 3), nullptr);
  EXPECT_EQ(SeekFaction(scene, 9), nullptr);
  EXPECT_EQ(SeekFaction(scene, 70000), nullptr);
  Free(adv);
}

class PanelTest : public texttest::FrontEndTest {
protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    OriginX = OriginY = 1;
  }
  // Takes the one-based columns and rows that ZX1, ZY1 and Cut use, while CellAt counts from zero:
  // At(10, 11) reads CellAt(9, 10).
  static const crt::Cell& At(int x, int y) { return crt::CellAt(x - 1, y - 1); }
  Board b;
};

TEST_F(PanelTest, ModuleDiagramPlacement) {
  // A mecha with no head, turret or conversion: its storage still starts
  // one column left of the centre; no tail: its legs likewise.
  VrennPtr m = Walker(30);
  // Storage goes on the first row, the body with its two arms on the second and the legs on the
  // third. Side by side they follow ModuleColumn, so the body takes the centre, the first arm the
  // cell to its left and the second the cell to its right.
  Part(m, VG_MODULE, GS_STORAGE, 1, 2);
  Part(m, VG_MODULE, GS_ARM, 1, 2);
  Part(m, VG_MODULE, GS_ARM, 1, 2);
  SetSAtt(m->SA, "NAME <Test Mek>");
  DisplayVrennInfo(m);
  ZoneRect info = ZoneOf(ZONE_INFO);
  // ZX1 and ZX2 are read after the call, when they hold the inside of the panel. With 51 and 78,
  // for example, c is 27 / 2 + 2 = 15 and sx is 51 + 15 - 1 = 65.
  int c = (ZX2 - ZX1) / 2 + 2;  // the centre inside the panel
  int sx = ZX1 + c - 1;         // ... on the screen
  EXPECT_EQ(info.x1 + 1, ZX1);
  int row1 = ZY1 + 1, row2 = ZY1 + 2, row3 = ZY1 + 3;
  EXPECT_EQ(At(sx - 1, row1).b[0], 'x');
  EXPECT_EQ(At(sx, row2).b[0], 'B');
  EXPECT_EQ(At(sx - 1, row2).b[0], '+');
  EXPECT_EQ(At(sx + 1, row2).b[0], '+');
  EXPECT_EQ(At(sx - 1, row3).b[0], 'l');
  EXPECT_EQ(At(sx + 1, row3).b[0], 'l');
  // Undamaged parts without armour: green on magenta.
  EXPECT_EQ(At(sx, row2).fg, 10);
  // 5 is what ArmorDamageColor gives a part without armour, as the 10 before it is what
  // StatusColor gives an intact one: the glyph shows the part's state and the background its
  // armour.
  EXPECT_EQ(At(sx, row2).bg, 5);
  Free(m);
}

// Rows 2 to 20 are asked for, but ten rows from 2 end at 11. The border takes rows 2 and 11, which
// leaves 10 as the last row inside, and it is drawn even when there is nothing to describe.
TEST_F(PanelTest, TallPanelIsCutToTenRowsAndNilLeavesItEmpty) {
  VrennInfo(nullptr, 10, 2, 30, 20, 7);
  EXPECT_EQ(ZY2, 2 + 9 - 1);
  EXPECT_EQ(At(10, 11).b[0], '+');  // the bottom-left corner
  // The panel leaves the clip zone narrowed to its own inside, so it is widened again here.
  MaxClipZone();
}

// Hunger shows from 71 on and changes colour by 95. Morale damage has its sign turned round: -21
// shows as "+" and 21 as "-", with another colour by 66. The values sit close to the limits, so a
// shifted comparison shows up here.
TEST_F(PanelTest, CharacterStatusMarks) {
  struct Case {
    int hunger, morale;
    std::string marks;
    int first_color;
  } cases[] = {{95, 0, "H", 12}, {71, 0, "H", 2}, {70, 0, "", 0}, {0, -21, "+", 10}, {0, 21, "-", 2}, {0, 66, "-", 12}};
  for (const Case& c : cases) {
    VrennPtr pc = Character(10, "Ada");
    SetNAtt(pc->NA, NAG_CONDITION, NAS_HUNGER, c.hunger);
    SetNAtt(pc->NA, NAG_CONDITION, NAS_MORALEDAMAGE, c.morale);
    DisplayVrennInfo(pc);
    // The status line is the last row written: after name, diagram, three
    // value rows, the point-value row and two stat rows.
    int row = ZY1 + 7;
    // Cut drops trailing blanks, so a lone "H" from three cells also proves that no second mark
    // stands beside it.
    std::string got = Cut(row, ZX1 + 1, ZX1 + 3);
    EXPECT_EQ(got, c.marks) << c.hunger << "/" << c.morale;
    if (!c.marks.empty()) {
      EXPECT_EQ(At(ZX1 + 1, row).fg, c.first_color) << c.hunger << "/" << c.morale;
    }
    Free(pc);
  }
}

// The reaction meter repeats one sign after the four cells of the face: "~" at 0, "+" above and
// "-" below. Endurance is drawn as one ">" a point and stops at ten, so 12 shows 10 and 0 shows
// none.
TEST_F(PanelTest, InteractStatusMeters) {
  struct Case {
    int react, endurance;
    std::string meter;
    int patience;
  } cases[] = {{0, 5, "~~~", 5}, {7, 12, "++", 10}, {-8, 0, "---", 0}};
  for (const Case& c : cases) {
    VrennPtr npc = Character(10, "Vex");
    DisplayInteractStatus(b, npc, c.react, c.endurance);
    ZoneRect z = ZoneOf(ZONE_INTERACTSTATUS);
    std::string row = Cut(z.y1 + 2, z.x1, z.x2);
    EXPECT_EQ(row.substr(0, 4), "[:)]");
    EXPECT_EQ(row.substr(4, c.meter.size()), c.meter) << c.react;
    std::size_t gt = row.find('>');
    std::size_t count = 0;
    for (char ch : row) count += ch == '>';
    EXPECT_EQ(count, static_cast<std::size_t>(c.patience)) << c.endurance;
    if (c.patience > 0) {
      // The patience marks start at a fixed column whatever their number, and ten of them end
      // exactly on the zone's last column. find counts from zero, hence the + 1; with no marks it
      // finds nothing, which is why this is checked only above 0.
      EXPECT_EQ(static_cast<int>(gt) + 1, z.x2 - z.x1 - 8);
    }
    Free(npc);
  }
}

// The marks stand around a centre cell: with the mecha facing east, the bright "+" is to the right
// and "=" behind it to the left. The two cells at the panel's left edge show the speed, and at
// rest the upper one is dim.
TEST_F(PanelTest, LocationMarksShowFacingAndSpeed) {
  VrennPtr m = OnBoard(b, Walker(30));
  Place(m, 10, 10, 0);  // facing east
  SetTeam(m, 1);
  DisplayVrennInfo(m, b);
  int cx = ZX1 + 3, cy = ZY1 + 2;
  EXPECT_EQ(At(cx, cy).b[0], '0');
  EXPECT_EQ(At(cx + 1, cy).b[0], '+');
  EXPECT_EQ(At(cx + 1, cy).fg, 15);
  EXPECT_EQ(At(cx - 1, cy).b[0], '=');
  EXPECT_EQ(At(ZX1, cy).b[0], 'G');
  EXPECT_EQ(At(ZX1, cy).fg, 8);  // standing still
  EXPECT_EQ(At(ZX1, cy + 1).fg, 3);
  EXPECT_EQ(ZoneOf(ZONE_INFO).x1, ZX1 - 1);
  EXPECT_EQ(At(ZX1 - 1, ZY1 - 1).fg, PAL_PlayerBlue);  // the border in the team colour
}

// The pen's glyph stands between brackets, so its colour is read one cell after the "[". A pen
// number with no table entry must give "?" and not read past the table.
TEST_F(PanelTest, MapEditInfoShowsThePen) {
  MapEditInfo(15, 0, 12, 34);
  ZoneRect z = ZoneOf(ZONE_INFO);
  EXPECT_EQ(Cut(z.y1 + 1, z.x1 + 1, z.x1 + 3), "[#]");
  EXPECT_EQ(At(z.x1 + 2, z.y1 + 1).fg, 8);
  EXPECT_NE(Row(20).find("12,34"), std::string::npos);
  MapEditInfo(77, 0, 1, 1);  // a pen outside the table
  EXPECT_EQ(Cut(z.y1 + 1, z.x1 + 1, z.x1 + 3), "[?]");
}

TEST_F(PanelTest, InjuryReportListsHurtParts) {
  VrennPtr pc = Character(10, "Ada");
  VrennPtr arm = Part(pc, VG_MODULE, GS_ARM, 1, 0);
  SetSAtt(arm->SA, "NAME <Left Arm>");
  SetNAtt(arm->NA, NAG_DAMAGE, 0, 1);
  SetNAtt(pc->NA, NAG_STATUSEFFECT, 2, 5);
  // The words are set here so that the search below knows them. The effect's number is part of the
  // name looked up, INFO_Status2 for effect 2, and the blank that opens "< is hurt.>" parts it
  // from the name before it.
  SetSAtt(Text_Messages.Var(), "INFO_InjuriesTitle <Injuries>");
  SetSAtt(Text_Messages.Var(), "INFO_Status2 <Burning.>");
  SetSAtt(Text_Messages.Var(), "INFO_IsHurt < is hurt.>");
  InjuryViewer(pc);
  std::string all;
  for (int r = 1; r <= 25; ++r) all += Row(r) + "\n";
  EXPECT_NE(all.find("Injuries"), std::string::npos) << all;
  EXPECT_NE(all.find("Burning."), std::string::npos) << all;
  EXPECT_NE(all.find("Left Arm is hurt."), std::string::npos) << all;
  Free(pc);
}

}  // namespace

namespace {

class SheetTest : public texttest::FrontEndTest {
protected:
  // Each row ends in a newline, so a phrase is found only when it stands whole on one row.
  std::string Screen() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += Row(r) + "\n";
    return all;
  }
  Board b;
};

TEST_F(SheetTest, CharacterSheetNamesMechaAndFaction) {
  VrennPtr adv = AdventureWithFaction(b, 6, "Iron Guild");
  Mecha m = MakeMecha(GS_BATTROID);
  SetSAtt(m.mek->SA, "NAME <Kestrel>");
  OnBoard(b, m.mek);
  AssociatePilotMek(b->Meks, m.pilot, m.mek);  // the mecha it is assigned to
  SetNAtt(m.pilot->NA, NAG_PERSONAL, NAS_FACTIONID, 6);
  SetNAtt(m.pilot->NA, NAG_EXPERIENCE, NAS_CREDITS, 1200);
  CharacterDisplay(m.mek, b);  // a mecha shows its pilot's sheet
  std::string s = Screen();
  EXPECT_NE(s.find("Mek Pilot"), std::string::npos) << s;
  EXPECT_NE(s.find("$1200"), std::string::npos) << s;
  EXPECT_NE(s.find("Kestrel"), std::string::npos) << s;
  EXPECT_NE(s.find("Iron Guild"), std::string::npos) << s;
  // The board must let go of the scene before the adventure that holds it is freed, or it would
  // keep a dangling pointer.
  b->Scene = nullptr;
  Free(adv);
}

// A biography longer than its zone is read from its first word: it reaches
// up into the free rows of the sheet.
TEST_F(SheetTest, BiographyIsShownWhole) {
  VrennPtr pc = Character(10, "Ada");
  SetSAtt(Text_Messages.Var(), "INFO_BioMore <-- more -->");
  std::string seven;
  // Seven sentences of 36 characters make 252, more than the zone holds. Looking for both the
  // first and the last shows that neither end is cut, and the missing "-- more --" that the text
  // was not split into pages.
  for (int i = 1; i <= 7; ++i) seven += "Line" + std::to_string(i) + " of the text that fills a row. ";
  SetSAtt(pc->SA, "BIO1 <" + seven + ">");
  CharacterDisplay(pc, nullptr);
  std::string s = Screen();
  EXPECT_NE(s.find("Line1 of"), std::string::npos) << s;
  EXPECT_NE(s.find("Line7 of"), std::string::npos) << s;
  EXPECT_EQ(s.find("-- more --"), std::string::npos) << s;

  Free(pc);

  // A pilot with a mecha and a faction has fewer free rows on the sheet.
  VrennPtr adv = AdventureWithFaction(b, 6, "Iron Guild");
  Mecha m = MakeMecha(GS_BATTROID);
  SetSAtt(m.mek->SA, "NAME <Kestrel>");
  OnBoard(b, m.mek);
  AssociatePilotMek(b->Meks, m.pilot, m.mek);
  SetNAtt(m.pilot->NA, NAG_PERSONAL, NAS_FACTIONID, 6);
  std::string parts;
  for (int i = 1; i <= 9; ++i) parts += "Part" + std::to_string(i) + " of the text, a row. ";
  SetSAtt(m.pilot->SA, "BIO1 <" + parts + ">");
  CharacterDisplay(m.mek, b);
  s = Screen();
  EXPECT_NE(s.find("Part1 of"), std::string::npos) << s;
  EXPECT_NE(s.find("Part9 of"), std::string::npos) << s;
  // The biography may grow only into free rows: the faction's name must still be readable.
  EXPECT_NE(s.find("Iron Guild"), std::string::npos) << s;
  EXPECT_EQ(s.find("-- more --"), std::string::npos) << s;
  b->Scene = nullptr;
  Free(adv);
}

TEST_F(SheetTest, BeginTurnAnnouncesAndWaits) {
  VrennPtr pc = Character(10, "Ada");
  // The key must be queued first, because BeginTurn waits for one. An empty queue afterwards
  // proves that it read it.
  presenter.Type(" ");
  BeginTurn(b, pc);
  EXPECT_NE(Screen().find("Begin Ada turn"), std::string::npos);
  EXPECT_EQ(presenter.pending(), 0u);
  Free(pc);
}

// Both the mecha and the extra character join team 2, but each gets a UID of its own. The mecha's
// must be above 0 and must lead LocateMekByUID back to the same mecha.
TEST_F(SheetTest, DeployAPilotIntoItsMecha) {
  Mecha m = MakeMecha(GS_BATTROID);
  VrennPtr extra = Character(10, "Second");
  DeployMek(b, m.mek, extra, 2);
  EXPECT_EQ(NAttValue(m.mek->NA, NAG_LOCATION, NAS_TEAM), 2);
  EXPECT_EQ(NAttValue(extra->NA, NAG_LOCATION, NAS_TEAM), 2);
  EXPECT_TRUE(OnTheMap(m.mek));
  EXPECT_GT(NAttValue(m.mek->NA, NAG_EPISODEDATA, NAS_UID), 0);
  EXPECT_NE(NAttValue(extra->NA, NAG_EPISODEDATA, NAS_UID), NAttValue(m.mek->NA, NAG_EPISODEDATA, NAS_UID));
  EXPECT_EQ(LocateMekByUID(b, NAttValue(m.mek->NA, NAG_EPISODEDATA, NAS_UID)), m.mek);
}

}  // namespace
