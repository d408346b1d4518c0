/*
 * Draws the text screen's information panels into a window of character cells. SetInfoZone frames
 * a rectangle, stores its interior in ZX1..ZY2, puts CX and CY at 1 and narrows the crt window;
 * the small AI_ printers then write at row CY, in columns counted from the window's left edge.
 * Texts and colour classes come ready from the row builders, and here they only get columns and
 * palette numbers. MaxClipZone ends a drawn panel by giving the window back, which matters because
 * the position gauges and the biography are placed in absolute screen cells afterwards.
 */
#include "frontend/text/coninfo.h"

#include <algorithm>

#include "core/base/i18nmsg.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/vrennutil.h"
#include "frontend/common/panelrows.h"
#include "frontend/frontend.h"
#include "frontend/text/congfx.h"
#include "frontend/text/conmap.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"
#include "rules/interact.h"
#include "rules/movement.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/damage_desc.h"

std::uint8_t CX = 1, CY = 1, ZX1 = 1, ZY1 = 1, ZX2 = 1, ZY2 = 1;

namespace {

// Offset of the compass centre from the interior's top left cell: the compass covers interior
// columns 3 to 5 and rows 2 to 4.
constexpr int OX = 3, OY = 2;
// Indexed by effect number less one. The string must keep at least NUM_STATUS_EFFECTS characters,
// in step with SX_Color, since the compiler does not check a string's length against that count.
constexpr const char* SX_Char = "PBRSHVTDRPAGLNZXSRSI@@@@@";
constexpr std::uint8_t SX_Color[NUM_STATUS_EFFECTS] = {5, 12, 10, 5, 14, 3, 3, 3, 3, 3, 3, 3, 3,
                                                       3, 3, 3, 3, 4, 14, 5, 4, 4, 4, 4, 4};
// Indexed directly by a module's S, so entry 0 is a blank filler.
constexpr char ModuleGlyph[NUMMODULE + 1] = {' ', 'B', 'o', '+', 'l', 'W', 't', '=', 'x', 'O'};

bool Live(VrennPtr v) { return VrennIsLive(v); }

// Saturates instead of wrapping, so a coordinate of -1 becomes 0 and not 255.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
// One less than the number of interior columns: an interior from column 11 to 30 has 20 columns
// and a Width of 19. The column sums below count on this.
int Width() { return ZX2 - ZX1; }

// Palette indexes of the wear levels.
std::uint8_t WearColor(WearLevel L) {
  // KO falls through to 8, the grey that DrawDiagramPart tests for.
  switch (L) {
    case WearLevel::Perfect: return 10;
    case WearLevel::OK: return 2;
    case WearLevel::Fair: return 14;
    case WearLevel::Bad: return 12;
    case WearLevel::Critical: return 4;
    case WearLevel::KO: break;
  }
  return 8;
}

// The palette index of a row class; Plain gives the place's own colour.
std::uint8_t RowPalette(RowColor C, std::uint8_t Plain) {
  // Cheat and Alarm are named RGB colours shared with the front end, so they are looked up in the
  // palette instead of being given as numbers.
  switch (C) {
    case RowColor::Plain: break;
    case RowColor::Perfect:
    case RowColor::Raised: return WearColor(WearLevel::Perfect);
    case RowColor::OK: return WearColor(WearLevel::OK);
    case RowColor::Fair: return WearColor(WearLevel::Fair);
    case RowColor::Bad:
    case RowColor::Lowered: return WearColor(WearLevel::Bad);
    case RowColor::Critical: return WearColor(WearLevel::Critical);
    case RowColor::KO: return WearColor(WearLevel::KO);
    case RowColor::Cheat: return PaletteIndex(MenuItem);
    case RowColor::Alarm: return PaletteIndex(EnemyRed);
  }
  return Plain;
}

// Centres msg on row CY and moves on one row. With Width 19, a text 5 columns wide starts at 9 - 2
// + 1 = 8; one too wide for the panel starts at column 1.
void AI_Title(const std::string& msg, std::uint8_t c) {
  int x = std::max(Width() / 2 - WidthMBCharStr(msg) / 2 + 1, 1);
  crt::GotoXY(x, CY);
  crt::TextColor(c);
  WriteMBCharStr(msg, 0);
  CX = 1;
  CY = Byte(CY + 1);
}

// Despite the name, the text starts at tab and runs to the right. CY stays, so several pieces can
// share a row, and CX is left where the text ended so that a caller can continue there.
void AI_PrintFromRight(const std::string& msg, int tab, std::uint8_t c) {
  crt::GotoXY(tab, CY);
  crt::TextColor(c);
  WriteMBCharStr(msg, 0);
  CX = Byte(crt::WhereX());
}

// Right-aligns: tab is the column just after the text, so "100" with tab 20 fills columns 17 to
// 19. A text too long for that starts at column 1 and runs past tab.
void AI_PrintFromLeft(const std::string& msg, int tab, std::uint8_t c) {
  AI_PrintFromRight(msg, std::max(tab - WidthMBCharStr(msg), 1), c);
}

// Writes at the crt cursor and not at CX, CY, so the caller must place the cursor first. Marks
// that would reach column Width() - 1 are dropped, which keeps a long run of them off the border.
void AI_PrintChar(char ch, std::uint8_t c) {
  if (crt::WhereX() >= Width() - 1) return;
  crt::TextColor(c);
  crt::W32Write(std::string(1, ch));
  CX = Byte(crt::WhereX());
}

// Moves the row number alone; the crt cursor follows at the next GotoXY.
void AI_NextLine() { CY = Byte(CY + 1); }

int32_t NA(VrennPtr v, int g, int s) { return NAttValue(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s)); }

void DrawDiagramPart(VrennPtr m, int Column, bool gutted, bool flayed) {
  // The glyph's colour shows the module's hits and its background the armour lost.
  std::uint8_t fg = HitsColor(m), bg = ArmorDamageColor(m);
  // Grey on a coloured background would be hard to read, so it turns black there.
  if (fg == 8 && bg != 0) fg = 0;
  // Flaying marks each module, gutting just the body. If both hold, the whole diagram takes the
  // gutted foreground 15.
  if (flayed || (gutted && m->S == GS_BODY)) {
    bg = 4;
    fg = gutted ? 15 : 13;
  }
  crt::GotoXY(Column, CY);
  crt::TextColor(fg);
  crt::TextBackground(bg);
  crt::W32Write(std::string(1, ModuleGlyph[m->S]));
  crt::TextBackground(0);
}

// One row of marks in a fixed order: hunger, morale, overload, effects, ransacked. On a narrow
// panel AI_PrintChar cuts the row, so the later marks are lost first.
void ShowStatus(VrennPtr part) {
  crt::GotoXY(2, CY);
  const StatusMarks marks = PanelStatusMarks(part);
  switch (marks.Hunger) {
    case HungerLevel::Extreme: AI_PrintChar('H', 12); break;
    case HungerLevel::Hungry: AI_PrintChar('H', 14); break;
    case HungerLevel::Mild: AI_PrintChar('H', 2); break;
    case HungerLevel::None: break;
  }
  switch (marks.Morale) {
    case MoraleLevel::High: AI_PrintChar('+', 10); break;
    case MoraleLevel::Extreme: AI_PrintChar('-', 12); break;
    case MoraleLevel::Low: AI_PrintChar('-', 14); break;
    case MoraleLevel::Mild: AI_PrintChar('-', 2); break;
    case MoraleLevel::Normal: break;
  }
  // Two shades are enough here: over the limit, and far over it.
  switch (marks.Overload) {
    case OverloadLevel::Extreme:
    case OverloadLevel::Heavy: AI_PrintChar('O', 12); break;
    case OverloadLevel::Over: AI_PrintChar('O', 8); break;
    case OverloadLevel::None: break;
  }
  for (int n : marks.Effects) AI_PrintChar(StatusEffectChar(n), StatusEffectColor(n));
  if (marks.Ransacked) AI_PrintChar('$', 8);
}

void MekStatDisplay(VrennPtr mek, SpeedReading& speed) {
  // A mecha with a designation shares the first row between its name on the left and the
  // designation on the right; without one the name is centred.
  PanelRow desig;
  if (DesignationRow(mek, desig)) {
    AI_PrintFromRight(VrennName(mek), 1, 15);
    AI_PrintFromLeft(desig.Text, Width() - 1, RowPalette(desig.Color, 7));
    AI_NextLine();
  } else {
    AI_Title(VrennName(mek), 15);
  }
  // Leaves CY where it was, so the ratings that follow are printed beside the diagram and not
  // below it.
  DisplayModules(mek);
  int col = Width() - 5;
  for (const PanelRow& r : MekRatingRows(mek)) {
    AI_PrintFromRight(r.Text, col, 7);
    AI_NextLine();
  }
  PanelRow overload;
  if (MekOverloadRow(mek, overload)) {
    AI_PrintFromRight(overload.Text, col, RowPalette(overload.Color, 7));
    AI_NextLine();
  }
  PilotRows pilot;
  if (MekPilotRows(mek, pilot)) {
    AI_PrintFromRight(pilot.Name.Text, 2, RowPalette(pilot.Name.Color, 7));
    AI_PrintFromLeft(pilot.Hits.Text, Width() - 1, RowPalette(pilot.Hits.Color, 7));
    AI_NextLine();
  }
  AI_Title(MekSummaryRow(mek).Text, 8);
  AI_Title(MoveModeRow(mek, speed).Text, 8);
  AI_NextLine();
  ShowStatus(mek);
}

void CharacterInfo(VrennPtr pc) {
  AI_Title(VrennName(pc), 15);
  DisplayModules(pc);
  // Values end at column Width() - 3 and labels at Width(), so a two-letter label such as "PV" has
  // one blank column before it.
  int vcol = Width() - 2, lcol = Width() + 1;
  for (const PoolRow& r : CharacterPoolRows(pc)) {
    AI_PrintFromLeft(r.Value.Text, vcol, RowPalette(r.Value.Color, 7));
    AI_PrintFromLeft(r.Label, lcol, 7);
    AI_NextLine();
  }
  PanelRow pv;
  if (PointValueRow(pc, pv)) {
    AI_PrintFromLeft(pv.Text, vcol, RowPalette(pv.Color, 7));
    AI_PrintFromLeft("PV", lcol, RowPalette(pv.Color, 7));
  }
  // Outside the condition, so the stat grid starts on the same row whether or not a point value is
  // shown.
  AI_NextLine();
  // Four cells to a row. With Width 30, w is 7: labels start at columns 1, 8, 15 and 22, and
  // values end at 5, 12, 19 and 26.
  int w = Width() / 4;
  const std::vector<StatCell> cells = CharacterStatCells(pc);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int c = static_cast<int>(i % 4) + 1;
    AI_PrintFromRight(cells[i].Label, (c - 1) * w + 1, 7);
    AI_PrintFromLeft(cells[i].Value.Text, (c - 1) * w + 6, RowPalette(cells[i].Value.Color, 2));
    // The row advances after a fourth cell only, so ShowStatus gets a fresh row when the number of
    // cells is a multiple of four.
    if (c == 4) AI_NextLine();
  }
  ShowStatus(pc);
}

void MiscInfo(VrennPtr part, bool debug) {
  AI_Title(VrennName(part, debug), 15);
  const ItemRows rows = MiscItemRows(part);
  AI_PrintFromRight(rows.Armor.Text, 1, RowPalette(rows.Armor.Color, 7));
  // CX is where the armour text ended, so the damage follows it directly.
  AI_PrintFromRight(rows.Damage.Text, CX, RowPalette(rows.Damage.Color, 7));
  // Width() + 2 puts the last character in the last interior column, as Width() is one less than
  // the column count.
  if (!rows.Mass.empty()) AI_PrintFromLeft(rows.Mass, Width() + 2, 7);
  if (!rows.KindCodes.empty()) {
    AI_NextLine();
    AI_PrintFromRight(rows.KindCodes, CX, 7);
  }
  // GameMsg is given screen cells, not window columns. The text starts on the fourth interior row,
  // below the title, the armour row and the kind codes.
  GameMsg(ExtendedDescription(part), ZX1, ZY1 + 3, ZX2, ZY2, 7);
}

void RepairFuelInfo(VrennPtr part) {
  AI_Title(VrennName(part), 15);
  std::string mass = PanelMassText(part);
  if (!mass.empty()) AI_PrintFromLeft(mass, Width() + 2, 7);
  AI_NextLine();
  const FuelRows rows = RepairFuelRows(part);
  if (!rows.Skill.empty()) AI_Title(rows.Skill, 14);
  AI_Title(rows.Points, 2);
}

void PanelRect(int x1, int y1, int x2, int y2, std::uint8_t color) {
  SetInfoZone(x1, y1, x2, y2, color);
}

// Replaces the caller's pointer with the person PanelPerson finds. When that is null nothing is
// drawn, so callers must test pc again before printing.
void CharacterPanel(VrennPtr& pc) {
  pc = PanelPerson(pc);
  if (pc == nullptr) return;
  ZoneRect m = ZoneOf(ZONE_MAP);
  // One cell wider than the map zone on each side, so that SetInfoZone's interior is exactly the
  // map zone and the frame lies around it.
  PanelRect(m.x1 - 1, m.y1 - 1, m.x2 + 1, m.y2 + 1, PAL_PlayerBlue);
}

}  // namespace

std::uint8_t StatusColor(int Full, int Current) { return WearColor(StatusLevel(Full, Current)); }
std::uint8_t EnduranceColor(int Full, int Current) { return WearColor(EnduranceLevel(Full, Current)); }
std::uint8_t HitsColor(VrennPtr Part) { return WearColor(HitsLevel(Part)); }
std::uint8_t ArmorColor(VrennPtr Part) { return WearColor(ArmorLevel(Part)); }

// Background for a module by armour left. With a maximum of 40, 30 or more gives 0, 11 to 29 gives
// 1, and 10 or less gives 7.
std::uint8_t ArmorDamageColor(VrennPtr Part) {
  if (!Live(Part)) return 8;
  int64_t max = MaxTArmor(Part), cur = CurrentTArmor(Part);
  // Tested first: without any armour, 0 >= 0 below would pass for undamaged.
  if (max == 0) return 5;
  if (cur >= max * 3 / 4) return 0;
  if (max / 4 < cur) return 1;
  return 7;
}

int ModuleColumn(int C, int N) { return C + ModuleSlot(N); }

char StatusEffectChar(int n) { return n >= 1 && n <= NUM_STATUS_EFFECTS ? SX_Char[n - 1] : ' '; }
std::uint8_t StatusEffectColor(int n) { return n >= 1 && n <= NUM_STATUS_EFFECTS ? SX_Color[n - 1] : 0; }

// Takes the border's cells and keeps the interior one cell in: 10, 5, 31, 15 gives columns 11 to
// 30 and rows 6 to 14. The window stays narrowed on return; the caller undoes it with MaxClipZone.
void SetInfoZone(int X1, int Y1, int X2, int Y2, std::uint8_t BorColor) {
  ZX1 = Byte(X1 + 1);
  ZY1 = Byte(Y1 + 1);
  ZX2 = Byte(X2 - 1);
  ZY2 = Byte(Y2 - 1);
  DrawZoneBorder(X1, Y1, X2, Y2, BorColor);
  CX = 1;
  CY = 1;
  crt::Window(ZX1, ZY1, ZX2, ZY2);
  // Set before ClrScr, which fills the window with the current background.
  crt::TextBackground(0);
  crt::ClrScr();
}

void DisplayModules(VrennPtr Mek) {
  bool gutted = false, flayed = false;
  // The gutted and flayed marks are read only for a vrenn that is no longer operational.
  if (!VrennOperational(Mek)) {
    gutted = NA(Mek, NAG_EPISODEDATA, NAS_GUTTED) == 1;
    flayed = NA(Mek, NAG_EPISODEDATA, NAS_FLAYED) == 1;
  }
  std::uint8_t entry = CY;
  int C = Width() / 2 + 2;
  int row = 0;
  for (const ModulePlace& p : ModuleDiagram(Mek)) {
    // Rows are only ever stepped forward, so ModuleDiagram must list its places in ascending row
    // order.
    for (; row < p.Row; ++row) AI_NextLine();
    DrawDiagramPart(p.Module, C + p.Slot, gutted, flayed);
  }
  for (; row < 3; ++row) AI_NextLine();
  crt::TextBackground(0);
  // Back to the entry row, so the caller can fill the space beside the diagram.
  CY = entry;
}

namespace {

void ShowVrennInfo(VrennPtr Part, int X1, int Y1, int X2, int Y2, std::uint8_t BorColor, bool DebugMode,
                   SpeedReading& speed) {
  // At most ten rows with the border, which leaves eight for text however tall the zone is.
  if (Y2 - Y1 > 9) Y2 = Y1 + 9;
  SetInfoZone(X1, Y1, X2, Y2, BorColor);
  // Comes after SetInfoZone, so a missing or dead part still clears the old panel and leaves an
  // empty frame.
  if (Part == nullptr || (!Live(Part) && !DebugMode)) return;
  // Debug mode alone gets here with a vrenn that is not live. Catching it before the tests of G
  // keeps the specialised panels to live ones.
  if (!Live(Part)) {
    MiscInfo(Part, DebugMode);
  } else if (Part->G == VG_MECHA) {
    MekStatDisplay(Part, speed);
  } else if (Part->G == VG_CHARACTER) {
    CharacterInfo(Part);
  } else if (Part->G == VG_METATERRAIN) {
    AI_Title(VrennName(Part), PaletteIndex(TerrainGreen));
  } else if (Part->G == VG_REPAIRFUEL) {
    RepairFuelInfo(Part);
  } else {
    MiscInfo(Part, DebugMode);
  }
  MaxClipZone();
}

// LocationInfo with the speedometer of Part read once with the panel's.
void ShowLocationInfo(VrennPtr Part, GameBoardPtr GB, SpeedReading& speed) {
  if (!Live(Part) || !OnTheMap(Part) || !IsMasterVrenn(Part) || Part->G == VG_PROP) return;
  // Screen cells taken from the panel last set up, so that panel must be this unit's and the
  // window must already be back to the full screen.
  int cx = ZX1 + OX, cy = ZY1 + OY;
  crt::TextBackground(0);
  for (int dy = -1; dy <= 1; ++dy) {
    crt::GotoXY(cx - 1, cy + dy);
    crt::W32Write(" ");
  }
  int z = MekAltitude(GB, Part);
  crt::GotoXY(cx, cy);
  // Colour carries the sign: altitude -2 is shown as a blue 2, altitude 2 as a grey one.
  crt::TextColor(z >= 0 ? PAL_NeutralGrey : PAL_PlayerBlue);
  crt::W32Write(BStr(z >= 0 ? z : -z));
  const DirStep& d = AngDirOf(NA(Part, NAG_LOCATION, NAS_D));
  // The plus marks the facing and the equals sign the opposite side: for a step of dX 1, dY 0 they
  // stand right and left of the altitude.
  crt::GotoXY(cx + d.dX, cy + d.dY);
  crt::TextColor(15);
  crt::W32Write("+");
  crt::GotoXY(cx - d.dX, cy - d.dY);
  crt::TextColor(8);
  crt::W32Write("=");
  // G is lit while the unit moves, brighter at full speed, and S while it stands; the other letter
  // is greyed.
  bool moving = speed() > 0;
  crt::GotoXY(ZX1, cy);
  crt::TextColor(moving ? (NA(Part, NAG_ACTION, NAS_MOVEACTION) == NAV_FULLSPEED ? 11 : 3) : 8);
  crt::W32Write("G");
  crt::GotoXY(ZX1, cy + 1);
  crt::TextColor(moving ? 8 : 3);
  crt::W32Write("S");
}

}  // namespace

void VrennInfo(VrennPtr Part, int X1, int Y1, int X2, int Y2, std::uint8_t BorColor, bool DebugMode) {
  SpeedReading speed(Part);
  ShowVrennInfo(Part, X1, Y1, X2, Y2, BorColor, DebugMode, speed);
}

// Draws into whatever panel ZX1 and ZY1 describe at the time, so it belongs after VrennInfo.
void LocationInfo(VrennPtr Part, GameBoardPtr GB) {
  SpeedReading speed(Part);
  ShowLocationInfo(Part, GB, speed);
}

// ---- the front-end routines ---------------------------------------------

void DisplayVrennInfo(Vrenn* Part, bool DebugMode) {
  ZoneRect r = ZoneOf(ZONE_INFO);
  VrennInfo(Part, r.x1, r.y1, r.x2, r.y2, PAL_NeutralGrey, DebugMode);
}

void DisplayVrennInfo(Vrenn* Part, GameBoard* GB, ZoneId Zone) {
  ZoneRect r = ZoneOf(Zone);
  // The mecha panel's move line and the gauges beside it show one
  // speedometer, read once.
  SpeedReading speed(Part);
  ShowVrennInfo(Part, r.x1, r.y1, r.x2, r.y2, TeamPalette(GB, Part), false, speed);
  // Must follow the panel, which sets ZX1 and ZY1 and clears the area these gauges are drawn on.
  ShowLocationInfo(Part, GB, speed);
}

void DisplayVrennInfo(Vrenn* Part, GameBoard* GB) { DisplayVrennInfo(Part, GB, ZONE_INFO); }

namespace {

// The biography in its zone. A text longer than the zone reaches up into
// the free rows of the panel above it (from `free_row` on), so that it is
// read from its first word and not scrolled past; one still longer than
// that is shown a page at a time, each page but the last ending with the
// pager's prompt and waiting for a key.
void ShowBiography(const std::string& bio, int free_row) {
  const ZoneRect z = ZoneOf(ZONE_BIOGRAPHY);
  const std::vector<std::string> lines = WrapMessage(bio, z.x2 - z.x1);
  const int need = static_cast<int>(lines.size());
  // Grows upward just as far as the text needs, but not above free_row. For a zone on rows 18 to
  // 22 and 9 lines, the top is 14 if free_row is 12; with free_row 16 it stays at 16, and 7 rows
  // are left for paging.
  const int top = std::max(std::min<int>(z.y1, z.y2 - need + 1), std::min<int>(free_row, z.y1));
  const int rows = z.y2 - top + 1;
  auto show = [&](std::size_t first, int count, bool more) {
    crt::Window(z.x1, top, z.x2, z.y2);
    crt::TextBackground(0);
    crt::ClrScr();
    crt::TextColor(2);
    for (int i = 0; i < count && first + i < lines.size(); ++i) {
      crt::GotoXY(1, i + 1);
      WriteMBCharStr(lines[first + i], z.x2 - z.x1);
    }
    if (more) {
      // The last row is free for the prompt because a page with more to come is given just rows -
      // 1 lines.
      crt::GotoXY(1, rows);
      crt::TextColor(7);
      WriteMBCharStr(MsgString("INFO_BioMore"), z.x2 - z.x1);
    }
    MaxClipZone();
  };
  // A single row cannot hold both text and prompt, and the loop below would advance by rows - 1 =
  // 0 without end, so it shows what fits and stops.
  if (need <= rows || rows < 2) {
    show(0, rows, false);
    return;
  }
  for (std::size_t first = 0; first < lines.size(); first += static_cast<std::size_t>(rows - 1)) {
    // The last page needs no prompt and may use each row. With 7 rows and 13 lines, the first page
    // shows 6 and the second the remaining 7.
    const bool last = first + static_cast<std::size_t>(rows) >= lines.size();
    show(first, last ? rows : rows - 1, !last);
    if (last) break;
    RPGKey();
  }
}

}  // namespace

void CharacterDisplay(Vrenn* PC, GameBoard* GB) {
  CharacterPanel(PC);
  if (!Live(PC)) return;
  AI_Title(VrennName(PC), 15);
  AI_Title(JobAgeGenderDesc(PC), PaletteIndex(InfoGreen));
  AI_NextLine();
  std::uint8_t r = CY;
  for (int n = 1; n <= 8; ++n) {
    int v = CStat(PC, n);
    // Three points to a rank: 1 to 3 give rank 1, 10 gives 4, and 19 or more stay at 7. Zero and
    // below give 0.
    int rank = std::clamp((v + 2) / 3, 0, 7);
    std::uint8_t c = RowPalette(StatRowColor(PC, n), 2);
    AI_PrintFromRight(I18N_Name("StatName", StatName(n)), 2, 7);
    AI_PrintFromLeft(BStr(v), 15, c);
    AI_PrintFromRight(MsgString("STATRANK" + BStr(rank)), 16, c);
    AI_NextLine();
  }
  const int below_stats = r + 8;
  // Back to the first stat row, to fill the right half of the sheet beside the stats.
  CY = r;
  int t = Width() / 2 + 3, vend = Width() + 1;
  auto row = [&](const std::string& label, const std::string& value) {
    AI_PrintFromRight(label, t, 7);
    AI_PrintFromLeft(value, vend, 2);
    AI_NextLine();
  };
  for (const SheetRow& r : ExperienceRows(PC)) row(MsgString(r.Key), r.Value);
  for (const SheetRow& r : SheetAffiliationRows(PC, GB)) {
    // The first step leaves a blank row after the experience rows; label and value then take a row
    // each, as both are set in the same half.
    AI_NextLine();
    AI_PrintFromRight(MsgString(r.Key), t, 7);
    AI_NextLine();
    AI_PrintFromLeft(r.Value, vend, 2);
  }
  std::string bio = SAttValue(PC->SA, "BIO1");
  // The first panel row below everything written above, on the screen.
  const int free_row = ZY1 + std::max<int>(below_stats, CY) - 1;
  MaxClipZone();
  if (!bio.empty()) ShowBiography(bio, free_row);
  MaxClipZone();
}

void InjuryViewer(Vrenn* PC) {
  CharacterPanel(PC);
  if (!Live(PC)) return;
  AI_Title(MsgString("INFO_InjuriesTitle"), 15);
  for (const PanelRow& r : InjuryRows(PC, MsgString)) {
    AI_PrintFromRight(r.Text, 2, RowPalette(r.Color, 7));
    AI_NextLine();
  }
  MaxClipZone();
}

void DisplayInteractStatus(GameBoard*, Vrenn* NPC, int React, int Endurance) {
  if (!Live(NPC)) return;
  SetChatReact(React);
  SetChatEndurance(Endurance);
  const InteractStatusView v = InteractStatusOf(NPC, React, Endurance);
  ZoneRect r = ZoneOf(ZONE_INTERACTSTATUS);
  // This zone has no border, so the shared panel fields are set to its full extent here;
  // SetInfoZone would draw a frame and lose a cell on each side.
  ZX1 = Byte(r.x1);
  ZY1 = Byte(r.y1);
  ZX2 = Byte(r.x2);
  ZY2 = Byte(r.y2);
  CX = CY = 1;
  crt::Window(ZX1, ZY1, ZX2, ZY2);
  crt::TextBackground(0);
  crt::ClrScr();
  AI_Title(v.Name, PaletteIndex(InfoHiLight));
  AI_Title(v.Desc, PaletteIndex(InfoGreen));
  AI_PrintFromRight("[:)]", 1, 2);
  switch (v.Mood) {
    case MoodClass::Pleased: AI_PrintFromRight(std::string(static_cast<std::size_t>(v.MoodMarks), '+'), 5, 10); break;
    case MoodClass::Displeased: AI_PrintFromRight(std::string(static_cast<std::size_t>(v.MoodMarks), '-'), 5, 12); break;
    case MoodClass::Indifferent: AI_PrintFromRight("~~~", 5, 14); break;
  }
  // The four characters fill columns Width() - 12 to Width() - 9, so the marks at Width() - 8
  // follow without a gap.
  AI_PrintFromRight("[Zz]", Width() - 12, 2);
  const int patience_colour = v.Patience == PatienceClass::Fresh ? 10 : v.Patience == PatienceClass::Tiring ? 14 : 12;
  if (v.PatienceMarks > 0)
    AI_PrintFromRight(std::string(static_cast<std::size_t>(v.PatienceMarks), '>'), Width() - 8, patience_colour);
  MaxClipZone();
}

void QuickWeaponInfo(Vrenn* Weapon) {
  if (!Live(Weapon)) return;
  GameMsg(WeaponInfoLine(Weapon), ZONE_MENU1, InfoGreen);
}

void MapEditInfo(int Pen, int, int X, int Y) {
  ZoneRect r = ZoneOf(ZONE_INFO);
  // The first cell inside the zone's border, given in screen cells, so the full-screen window must
  // be in force.
  crt::GotoXY(r.x1 + 1, r.y1 + 1);
  crt::TextBackground(0);
  crt::ClrEol();
  crt::TextColor(15);
  crt::W32Write("[");
  crt::TextColor(TerrColorOf(Pen));
  crt::W32Write(std::string(1, TerrGlyph(Pen)));
  crt::TextColor(15);
  // A pen outside the table is shown as "?" with no terrain name.
  WriteMBCharStr("] " + PenTerrainName(Pen), 0);
  CMessage(BStr(X) + "," + BStr(Y), ZONE_CLOCK, StdWhite);
}

void InitConinfo() { UnitStartLine("coninfo.pp"); }
void DoneConinfo() { UnitDoneLine("coninfo.pp"); }
