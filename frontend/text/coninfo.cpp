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

constexpr int OX = 3, OY = 2;
constexpr int NUM_STATUSEFFECT = 25;
constexpr const char* SX_Char = "PBRSHVTDRPAGLNZXSRSI@@@@@";
constexpr std::uint8_t SX_Color[NUM_STATUSEFFECT] = {5, 12, 10, 5, 14, 3, 3, 3, 3, 3, 3, 3, 3,
                                                     3, 3, 3, 3, 4, 14, 5, 4, 4, 4, 4, 4};
constexpr char ModuleGlyph[NUMMODULE + 1] = {' ', 'B', 'o', '+', 'l', 'W', 't', '=', 'x', 'O'};

bool Live(VrennPtr v) { return VrennIsLive(v); }

std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
int Width() { return ZX2 - ZX1; }

void AI_Title(const std::string& msg, std::uint8_t c) {
  int x = std::max(Width() / 2 - WidthMBCharStr(msg) / 2 + 1, 1);
  crt::GotoXY(x, CY);
  crt::TextColor(c);
  WriteMBCharStr(msg, 0);
  CX = 1;
  CY = Byte(CY + 1);
}

void AI_PrintFromRight(const std::string& msg, int tab, std::uint8_t c) {
  crt::GotoXY(tab, CY);
  crt::TextColor(c);
  WriteMBCharStr(msg, 0);
  CX = Byte(crt::WhereX());
}

void AI_PrintFromLeft(const std::string& msg, int tab, std::uint8_t c) {
  AI_PrintFromRight(msg, std::max(tab - WidthMBCharStr(msg), 1), c);
}

void AI_PrintChar(char ch, std::uint8_t c) {
  if (crt::WhereX() >= Width() - 1) return;
  crt::TextColor(c);
  crt::W32Write(std::string(1, ch));
  CX = Byte(crt::WhereX());
}

void AI_NextLine() { CY = Byte(CY + 1); }

int32_t NA(VrennPtr v, int g, int s) { return NAttValue(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s)); }

// A name from a table indexed by data: an index outside it gives "".
std::string TableName(const char* const* table, int size, int32_t i) {
  return i >= 0 && i < size && table[i] != nullptr ? table[i] : "";
}

void DrawDiagramPart(VrennPtr m, int Column, bool gutted, bool flayed) {
  std::uint8_t fg = HitsColor(m), bg = ArmorDamageColor(m);
  if (fg == 8 && bg != 0) fg = 0;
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

void ShowStatus(VrennPtr part) {
  crt::GotoXY(2, CY);
  if (part->G == VG_CHARACTER) {
    int32_t h = NA(part, NAG_CONDITION, NAS_HUNGER);
    if (h > 94) {
      AI_PrintChar('H', 12);
    } else if (h > 86) {
      AI_PrintChar('H', 14);
    } else if (h > 70) {
      AI_PrintChar('H', 2);
    }
    int32_t m = NA(part, NAG_CONDITION, NAS_MORALEDAMAGE);
    if (m < -20) {
      AI_PrintChar('+', 10);
    } else if (m > 65) {
      AI_PrintChar('-', 12);
    } else if (m > 40) {
      AI_PrintChar('-', 14);
    } else if (m > 20) {
      AI_PrintChar('-', 2);
    }
  } else if (part->G == VG_MECHA) {
    int64_t o = int64_t{NA(part, NAG_CONDITION, NAS_OVERLOAD)} - OverloadCapacity(part);
    if (o > 10) {
      AI_PrintChar('O', 12);
    } else if (o > 0) {
      AI_PrintChar('O', 8);
    }
  }
  for (int n = 1; n <= NUM_STATUSEFFECT; ++n) {
    if (NA(part, NAG_STATUSEFFECT, n) != 0) AI_PrintChar(StatusEffectChar(n), StatusEffectColor(n));
  }
  if (NA(part, NAG_EPISODEDATA, NAS_RANSACKED) == 1) AI_PrintChar('$', 8);
}

void MekStatDisplay(VrennPtr mek) {
  if (Cheat_Display_SW && Cheat_Display_Desig) {
    AI_PrintFromRight(VrennName(mek), 1, 15);
    AI_PrintFromLeft(SAttValue(mek->SA, "DESIG"), Width() - 1, PaletteIndex(MenuItem));
    AI_NextLine();
  } else {
    AI_Title(VrennName(mek), 15);
  }
  DisplayModules(mek);
  int col = Width() - 5;
  AI_PrintFromRight("MV:" + SgnStr(MechaManeuver(mek)), col, 7);
  AI_NextLine();
  AI_PrintFromRight("TR:" + SgnStr(MechaTargeting(mek)), col, 7);
  AI_NextLine();
  AI_PrintFromRight("SE:" + SgnStr(MechaSensorRating(mek)), col, 7);
  AI_NextLine();
  if (Cheat_Display_SW && Cheat_Display_Overload) {
    int64_t m = int64_t{OverloadCapacity(mek)} - NA(mek, NAG_CONDITION, NAS_OVERLOAD);
    int32_t m32 = static_cast<int32_t>(std::clamp<int64_t>(m, INT32_MIN, INT32_MAX));
    if (m32 < 0) {
      AI_PrintFromRight("OL:" + SgnStr(m32), col, PaletteIndex(EnemyRed));
    } else {
      AI_PrintFromRight("OC:" + BStr(m32), col, PaletteIndex(MenuItem));
    }
    AI_NextLine();
  }
  VrennPtr pilot = LocatePilot(mek);
  if (Live(pilot)) {
    int st = CharCurrentStamina(pilot), me = CharCurrentMental(pilot);
    std::uint8_t c = st == 0 && me == 0 ? 12 : (st == 0 || me == 0 ? 14 : 7);
    AI_PrintFromRight(VrennName(pilot), 2, c);
    AI_PrintFromLeft(BStr(VrennCurrentDamage(pilot)) + "HP", Width() - 1, HitsColor(pilot));
    AI_NextLine();
  }
  AI_Title(MassString(mek) + " " + FORMNAME(mek->S) + "  PV:" + BStr(VrennValue(mek)), 8);
  int32_t mm = NA(mek, NAG_ACTION, NAS_MOVEMODE);
  std::string l;
  if (mm > 0) {
    l = I18N_Name("MoveModeName", TableName(MoveModeName, NUMMOVEMODE + 1, mm));
    std::string broken = ReplaceHash(I18N_MsgString("MekStatDisplay", "Broken"), BStr(100 - PercentDamaged(mek)));
    int32_t act = NA(mek, NAG_ACTION, NAS_MOVEACTION);
    if (Cheat_Display_SW && Cheat_Display_DamagePercent) {
      l += broken;
    } else if (Cheat_Display_Speedometer) {
      if (Cheat_Display_SW && BaseMoveRate(mek) == 0) {
        l += broken;
      } else if (act == 3 || act == 4) {
        l += " (" + I18N_MsgString("MekStatDisplay", "Turn") + " " + BStr(NA(mek, NAG_ACTION, NAS_SPEEDOMETER)) + "dpr)";
      } else {
        l += " (" + BStr(NA(mek, NAG_ACTION, NAS_SPEEDOMETER)) + "dpr)";
      }
    } else {
      l += " (" + BStr(Speedometer(mek)) + "dpr)";
    }
  } else {
    l = I18N_MsgString("MekStatDisplay", "Immobile");
  }
  AI_Title(l, 8);
  AI_NextLine();
  ShowStatus(mek);
}

void CharacterInfo(VrennPtr pc) {
  AI_Title(VrennName(pc), 15);
  DisplayModules(pc);
  int vcol = Width() - 2, lcol = Width() + 1;
  AI_PrintFromLeft(BStr(VrennCurrentDamage(pc)) + "/" + BStr(VrennMaxDamage(pc)), vcol, HitsColor(pc));
  AI_PrintFromLeft("HP", lcol, 7);
  AI_NextLine();
  AI_PrintFromLeft(BStr(CharCurrentStamina(pc)) + "/" + BStr(CharStamina(pc)), vcol,
                   EnduranceColor(CharStamina(pc), CharCurrentStamina(pc)));
  AI_PrintFromLeft("St", lcol, 7);
  AI_NextLine();
  AI_PrintFromLeft(BStr(CharCurrentMental(pc)) + "/" + BStr(CharMental(pc)), vcol,
                   EnduranceColor(CharMental(pc), CharCurrentMental(pc)));
  AI_PrintFromLeft("Me", lcol, 7);
  AI_NextLine();
  if (Cheat_Display_SW && Cheat_Display_PV) {
    int32_t pv = CharacterPointValue(VrennValue(pc), pc->Scale, pc->V);
    AI_PrintFromLeft(BStr(pv), vcol, PaletteIndex(MenuItem));
    AI_PrintFromLeft("PV", lcol, PaletteIndex(MenuItem));
  }
  AI_NextLine();
  int w = Width() / 4;
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 4; ++c) {
      int n = 4 * (r - 1) + c;
      AI_PrintFromRight(HeadMBChar(I18N_Name("StatName", StatName(n))) + ":", (c - 1) * w + 1, 7);
      int cs = CStat(pc, n), base = pc->Stat[n];
      AI_PrintFromLeft(BStr(cs), (c - 1) * w + 6, base < cs ? 10 : (base > cs ? 12 : 2));
    }
    AI_NextLine();
  }
  ShowStatus(pc);
}

void MiscInfo(VrennPtr part, bool debug) {
  AI_Title(VrennName(part, debug), 15);
  int ca = VrennCurrentArmor(part);
  std::string a = ca > 0 ? "[" + BStr(ca) : "[-";
  AI_PrintFromRight(a + "] ", 1, ArmorColor(part));
  int cd = VrennCurrentDamage(part);
  AI_PrintFromRight((cd > 0 ? BStr(cd) : "-") + " DP", CX, HitsColor(part));
  if ((int64_t{VrennMass(part)} + 1) / 2 > 0) AI_PrintFromLeft(MassString(part), Width() + 2, 7);
  if (part->G < 0) {
    AI_NextLine();
    AI_PrintFromRight(BStr(part->G) + "," + BStr(part->S) + "," + BStr(part->V), CX, 7);
  }
  GameMsg(ExtendedDescription(part), ZX1, ZY1 + 3, ZX2, ZY2, 7);
}

void RepairFuelInfo(VrennPtr part) {
  AI_Title(VrennName(part), 15);
  if ((int64_t{VrennMass(part)} + 1) / 2 > 0) AI_PrintFromLeft(MassString(part), Width() + 2, 7);
  AI_NextLine();
  if (part->S >= 1 && part->S <= NUMSKILL) {
    AI_Title(I18N_Name("SkillMan", SkillMan(part->S).Name), 14);
    AI_Title(BStr(part->V) + " DP", 2);
  }
}

void PanelRect(int x1, int y1, int x2, int y2, std::uint8_t color) {
  SetInfoZone(x1, y1, x2, y2, color);
}

void CharacterPanel(VrennPtr& pc) {
  if (Live(pc) && pc->G != VG_CHARACTER) pc = LocatePilot(pc);
  if (!Live(pc)) return;
  ZoneRect m = ZoneOf(ZONE_MAP);
  PanelRect(m.x1 - 1, m.y1 - 1, m.x2 + 1, m.y2 + 1, PAL_PlayerBlue);
}

void ShowSubInjuries(VrennPtr list) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    std::string line;
    if (!PartActive(p)) {
      line = VrennName(p) + MsgString("INFO_IsDisabled");
    } else if (VrennCurrentDamage(p) < VrennMaxDamage(p)) {
      line = VrennName(p) + MsgString("INFO_IsHurt");
    }
    if (!line.empty()) {
      AI_PrintFromRight(line, 2, StatusColor(VrennMaxDamage(p), VrennCurrentDamage(p)));
      AI_NextLine();
    }
    ShowSubInjuries(p->SubCom);
  }
}

}  // namespace

namespace {

// Palette indexes of the wear levels.
std::uint8_t WearColor(WearLevel L) {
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

}  // namespace

std::uint8_t StatusColor(int Full, int Current) { return WearColor(StatusLevel(Full, Current)); }
std::uint8_t EnduranceColor(int Full, int Current) { return WearColor(EnduranceLevel(Full, Current)); }
std::uint8_t HitsColor(VrennPtr Part) { return WearColor(HitsLevel(Part)); }
std::uint8_t ArmorColor(VrennPtr Part) { return WearColor(ArmorLevel(Part)); }

std::uint8_t ArmorDamageColor(VrennPtr Part) {
  if (!Live(Part)) return 8;
  int64_t max = MaxTArmor(Part), cur = CurrentTArmor(Part);
  if (max == 0) return 5;
  if (cur >= max * 3 / 4) return 0;
  if (max / 4 < cur) return 1;
  return 7;
}

int ModuleColumn(int C, int N) { return C + ModuleSlot(N); }

char StatusEffectChar(int n) { return n >= 1 && n <= NUM_STATUSEFFECT ? SX_Char[n - 1] : ' '; }
std::uint8_t StatusEffectColor(int n) { return n >= 1 && n <= NUM_STATUSEFFECT ? SX_Color[n - 1] : 0; }

void SetInfoZone(int X1, int Y1, int X2, int Y2, std::uint8_t BorColor) {
  ZX1 = Byte(X1 + 1);
  ZY1 = Byte(Y1 + 1);
  ZX2 = Byte(X2 - 1);
  ZY2 = Byte(Y2 - 1);
  DrawZoneBorder(X1, Y1, X2, Y2, BorColor);
  CX = 1;
  CY = 1;
  crt::Window(ZX1, ZY1, ZX2, ZY2);
  crt::TextBackground(0);
  crt::ClrScr();
}

void DisplayModules(VrennPtr Mek) {
  bool gutted = false, flayed = false;
  if (!VrennOperational(Mek)) {
    gutted = NA(Mek, NAG_EPISODEDATA, NAS_GUTTED) == 1;
    flayed = NA(Mek, NAG_EPISODEDATA, NAS_FLAYED) == 1;
  }
  std::uint8_t entry = CY;
  int C = Width() / 2 + 2;
  int row = 0;
  for (const ModulePlace& p : ModuleDiagram(Mek)) {
    for (; row < p.Row; ++row) AI_NextLine();
    DrawDiagramPart(p.Module, C + p.Slot, gutted, flayed);
  }
  for (; row < 3; ++row) AI_NextLine();
  crt::TextBackground(0);
  CY = entry;
}

void VrennInfo(VrennPtr Part, int X1, int Y1, int X2, int Y2, std::uint8_t BorColor, bool DebugMode) {
  if (Y2 - Y1 > 9) Y2 = Y1 + 9;
  SetInfoZone(X1, Y1, X2, Y2, BorColor);
  if (Part == nullptr || (!Live(Part) && !DebugMode)) return;
  if (!Live(Part)) {
    MiscInfo(Part, DebugMode);
  } else if (Part->G == VG_MECHA) {
    MekStatDisplay(Part);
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

void LocationInfo(VrennPtr Part, GameBoardPtr GB) {
  if (!Live(Part) || !OnTheMap(Part) || !IsMasterVrenn(Part) || Part->G == VG_PROP) return;
  int cx = ZX1 + OX, cy = ZY1 + OY;
  crt::TextBackground(0);
  for (int dy = -1; dy <= 1; ++dy) {
    crt::GotoXY(cx - 1, cy + dy);
    crt::W32Write(" ");
  }
  int z = MekAltitude(GB, Part);
  crt::GotoXY(cx, cy);
  crt::TextColor(z >= 0 ? PAL_NeutralGrey : PAL_PlayerBlue);
  crt::W32Write(BStr(z >= 0 ? z : -z));
  const DirStep& d = AngDirOf(NA(Part, NAG_LOCATION, NAS_D));
  crt::GotoXY(cx + d.dX, cy + d.dY);
  crt::TextColor(15);
  crt::W32Write("+");
  crt::GotoXY(cx - d.dX, cy - d.dY);
  crt::TextColor(8);
  crt::W32Write("=");
  bool moving = Speedometer(Part) > 0;
  crt::GotoXY(ZX1, cy);
  crt::TextColor(moving ? (NA(Part, NAG_ACTION, NAS_MOVEACTION) == NAV_FULLSPEED ? 11 : 3) : 8);
  crt::W32Write("G");
  crt::GotoXY(ZX1, cy + 1);
  crt::TextColor(moving ? 8 : 3);
  crt::W32Write("S");
}

// ---- the front-end routines ---------------------------------------------

void DisplayVrennInfo(Vrenn* Part, bool DebugMode) {
  ZoneRect r = ZoneOf(ZONE_INFO);
  VrennInfo(Part, r.x1, r.y1, r.x2, r.y2, PAL_NeutralGrey, DebugMode);
}

void DisplayVrennInfo(Vrenn* Part, GameBoard* GB, ZoneId Zone) {
  ZoneRect r = ZoneOf(Zone);
  VrennInfo(Part, r.x1, r.y1, r.x2, r.y2, TeamColor(GB, Part), false);
  LocationInfo(Part, GB);
}

void DisplayVrennInfo(Vrenn* Part, GameBoard* GB) { DisplayVrennInfo(Part, GB, ZONE_INFO); }

void CharacterDisplay(Vrenn* PC, GameBoard* GB) {
  CharacterPanel(PC);
  if (!Live(PC)) return;
  AI_Title(VrennName(PC), 15);
  AI_Title(JobAgeGenderDesc(PC), PaletteIndex(InfoGreen));
  AI_NextLine();
  std::uint8_t r = CY;
  for (int n = 1; n <= 8; ++n) {
    int v = CStat(PC, n);
    int rank = std::clamp((v + 2) / 3, 0, 7);
    int base = PC->Stat[n];
    std::uint8_t c = base < v ? 10 : (base > v ? 12 : 2);
    AI_PrintFromRight(I18N_Name("StatName", StatName(n)), 2, 7);
    AI_PrintFromLeft(BStr(v), 15, c);
    AI_PrintFromRight(MsgString("STATRANK" + BStr(rank)), 16, c);
    AI_NextLine();
  }
  CY = r;
  int t = Width() / 2 + 3, vend = Width() + 1;
  auto row = [&](const std::string& label, const std::string& value) {
    AI_PrintFromRight(label, t, 7);
    AI_PrintFromLeft(value, vend, 2);
    AI_NextLine();
  };
  for (const SheetRow& r : ExperienceRows(PC)) row(MsgString(r.Key), r.Value);
  if (GB != nullptr) {
    VrennPtr mek = FindPilotsMecha(GB->Meks, PC);
    if (Live(mek)) {
      AI_NextLine();
      AI_PrintFromRight(MsgString("INFO_MekSelect"), t, 7);
      AI_NextLine();
      AI_PrintFromLeft(FullVrennName(mek), vend, 2);
    }
    int32_t f = NA(PC, NAG_PERSONAL, NAS_FACTIONID);
    VrennPtr fac = f != 0 && GB->Scene != nullptr ? SeekFaction(GB->Scene, f) : nullptr;
    if (Live(fac)) {
      AI_NextLine();
      AI_PrintFromRight(MsgString("INFO_Faction"), t, 7);
      AI_NextLine();
      AI_PrintFromLeft(VrennName(fac), vend, 2);
    }
  }
  std::string bio = SAttValue(PC->SA, "BIO1");
  MaxClipZone();
  if (!bio.empty()) GameMsg(bio, ZONE_BIOGRAPHY, PaletteColor(2));
  MaxClipZone();
}

void InjuryViewer(Vrenn* PC) {
  CharacterPanel(PC);
  if (!Live(PC)) return;
  AI_Title(MsgString("INFO_InjuriesTitle"), 15);
  auto line = [](const std::string& key, std::uint8_t c) {
    AI_PrintFromRight(MsgString(key), 2, c);
    AI_NextLine();
  };
  int st = CharCurrentStamina(PC), me = CharCurrentMental(PC);
  if (st == 0 && me == 0) {
    line("INFO_FullExhausted", 12);
  } else if (st == 0 || me == 0) {
    line("INFO_PartExhausted", 14);
  }
  int64_t h = int64_t{NA(PC, NAG_CONDITION, NAS_HUNGER)} - 70;
  if (h > 24) {
    line("INFO_ExtremeHunger", 12);
  } else if (h > 16) {
    line("INFO_Hunger", 14);
  } else if (h >= 1) {
    line("INFO_MildHunger", 2);
  }
  int32_t m = NA(PC, NAG_CONDITION, NAS_MORALEDAMAGE);
  if (m > 65) {
    line("INFO_ExtremeMorale", 12);
  } else if (m > 40) {
    line("INFO_Morale", 14);
  } else if (m > 20) {
    line("INFO_MildMorale", 2);
  }
  for (int n = 1; n <= NUM_STATUSEFFECT; ++n) {
    if (NA(PC, NAG_STATUSEFFECT, n) != 0) line("INFO_Status" + BStr(n), 12);
  }
  ShowSubInjuries(PC->SubCom);
  MaxClipZone();
}

void DisplayInteractStatus(GameBoard*, Vrenn* NPC, int React, int Endurance) {
  if (!Live(NPC)) return;
  ZoneRect r = ZoneOf(ZONE_INTERACTSTATUS);
  ZX1 = Byte(r.x1);
  ZY1 = Byte(r.y1);
  ZX2 = Byte(r.x2);
  ZY2 = Byte(r.y2);
  CX = CY = 1;
  crt::Window(ZX1, ZY1, ZX2, ZY2);
  crt::TextBackground(0);
  crt::ClrScr();
  AI_Title(VrennName(NPC), PaletteIndex(InfoHiLight));
  AI_Title(JobAgeGenderDesc(NPC), PaletteIndex(InfoGreen));
  AI_PrintFromRight("[:)]", 1, 2);
  if (React > 0) {
    AI_PrintFromRight(std::string(static_cast<std::size_t>(React / 4 + 1), '+'), 5, 10);
  } else if (React < 0) {
    AI_PrintFromRight(std::string(static_cast<std::size_t>(-(int64_t{React}) / 4 + 1), '-'), 5, 12);
  } else {
    AI_PrintFromRight("~~~", 5, 14);
  }
  AI_PrintFromRight("[Zz]", Width() - 12, 2);
  if (Endurance > 0) AI_PrintFromRight(std::string(static_cast<std::size_t>(std::min(Endurance, 10)), '>'), Width() - 8, 10);
  MaxClipZone();
}

void QuickWeaponInfo(Vrenn* Weapon) {
  if (!Live(Weapon)) return;
  GameMsg(VrennName(Weapon) + " " + WeaponDescription(Weapon), ZONE_MENU1, InfoGreen);
}

void MapEditInfo(int Pen, int, int X, int Y) {
  ZoneRect r = ZoneOf(ZONE_INFO);
  crt::GotoXY(r.x1 + 1, r.y1 + 1);
  crt::TextBackground(0);
  crt::ClrEol();
  crt::TextColor(15);
  crt::W32Write("[");
  crt::TextColor(TerrColorOf(Pen));
  crt::W32Write(std::string(1, TerrGlyph(Pen)));
  crt::TextColor(15);
  // A pen outside the table is shown as "?" with no terrain name.
  WriteMBCharStr("] " + (ValidTerrain(Pen) ? I18N_Name("TerrMan", TerrMan(Pen).Name) : std::string()), 0);
  CMessage(BStr(X) + "," + BStr(Y), ZONE_CLOCK, StdWhite);
}

void InitConinfo() { UnitStartLine("coninfo.pp"); }
void DoneConinfo() { UnitDoneLine("coninfo.pp"); }
