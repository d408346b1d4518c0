// What the graphical screen shows about people: the character panel of the
// information zone, portraits, the character sheet, the injury viewer, the
// weapon line of the targeting screen and the map editor's panel.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/sdl/sdlinfo.h"
#include "frontend/sdl/sdlinfo_internal.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/interact.h"
#include "rules/damage_desc.h"

std::string Chat_Message;
int16_t Chat_React = 0;
int16_t Chat_Endurance = 0;

using namespace sdlinfo;

namespace {

constexpr const char* PORTRAIT_MALE = "Image\\por_m_*.*";
constexpr const char* PORTRAIT_FEMALE = "Image\\por_f_*.*";

FrontColor StatCompareColor(int16_t current, int16_t base, FrontColor above, FrontColor equal) {
  if (current > base) return above;
  if (current < base) return StatusBad;
  return equal;
}

// The character a panel is about: a non-character stands for its pilot.
VrennPtr PersonOf(VrennPtr v) {
  if (!Live(v)) return nullptr;
  if (v->G != VG_CHARACTER) v = LocatePilot(v);
  return Live(v) ? v : nullptr;
}

// A portrait over its backdrop, 100 x 150, its top-left corner at (x, y).
void DrawPortrait(VrennPtr pc, const std::string& colors, int x, int y, const TSDL_Rect& clip) {
  DrawSpriteIn(Backdrop_Sprite, x, y, 0, clip);
  std::string name = PortraitName(pc);
  if (name.empty()) return;
  DrawSpriteIn(ConfirmSprite(name, colors, 100, 150), x, y, 0, clip);
}

}  // namespace

// ---- the character panel ---------------------------------------------------

void CharacterInfo(VrennPtr Part, GameBoardPtr GB) {
  if (!Live(Part)) return;
  AI_Title(VrennName(Part), NeutralGrey);
  DesignationLine(Part, true);
  DisplayModules(Part);
  LocationInfo(Part, GB);

  const int C = 13 * CZone.w / 16;
  auto pool = [&](const std::string& label, const std::string& value, FrontColor c) {
    AI_PrintFromLeft(label, C - 2, NeutralGrey);
    AI_PrintFromRight(value, C, c);
    AI_NextLine();
  };
  pool("HP:", BStr(VrennCurrentDamage(Part)) + "/" + BStr(VrennMaxDamage(Part)), HitsColor(Part));
  int st = CharStamina(Part), cst = CharCurrentStamina(Part);
  pool("St:", BStr(cst) + "/" + BStr(st), EnduranceColor(st, cst));
  int me = CharMental(Part), cme = CharCurrentMental(Part);
  pool("Me:", BStr(cme) + "/" + BStr(me), EnduranceColor(me, cme));

  if (Cheat_Display_SW && Cheat_Display_PV) {
    int32_t value = VrennValue(Part);
    std::string pv = BStr(CharacterPointValue(value, Part->Scale, Part->V));
    if (3 * CZone.w / 16 < TextLength(Info_Font, pv)) {
      AI_PrintFromLeft("PV:" + BStr(value), CZone.w, MenuItem);
    } else {
      AI_PrintFromLeft("PV:", C - 2, MenuItem);
      AI_PrintFromRight(pv, C, MenuItem);
    }
  }
  // The stat rows keep their place below the module diagram either way.
  AI_NextLine();

  const int CW = CZone.w / 4;
  for (int r = 1; r <= 2; ++r) {
    for (int k = 1; k <= 4; ++k) {
      int s = (r - 1) * 4 + k;
      AI_PrintFromRight(HeadMBChar(I18N_Name("StatName", StatName(s))) + ":", (k - 1) * CW + 1, NeutralGrey);
      int16_t v = CStat(Part, s);
      AI_PrintFromLeft(BStr(v), k * CW - 5, StatCompareColor(v, Part->Stat[s], StatusPerfect, StatusOK));
    }
    AI_NextLine();
  }
  DisplayStatusFX(Part);
}

// ---- portraits -----------------------------------------------------------------

std::string PortraitName(VrennPtr NPC) {
  if (!Live(NPC)) return std::string();
  std::string stored = SAttValue(NPC->SA, "SDL_PORTRAIT");
  // A stored name is used only when it is a plain file of the image
  // directory; anything else (a path, "..") is replaced by a fresh choice.
  if (!stored.empty() && PlainImageName(stored)) return stored;
  bool male = NA(NPC, NAG_CHARDESCRIPTION, NAS_GENDER) == 0;
  SAttPtr list = CreateFileList(male ? PORTRAIT_MALE : PORTRAIT_FEMALE);
  std::vector<std::string> names;
  for (SAttPtr s = list; s != nullptr; s = s->Next) {
    if (SAttIsLive(s) && PlainImageName(s->Info)) names.push_back(s->Info);
  }
  DisposeSAtt(list);
  if (names.empty()) return std::string();
  int32_t pick = Random(static_cast<int32_t>(names.size()));
  const std::string& name = names[static_cast<std::size_t>(std::clamp<int32_t>(pick, 0, int32_t(names.size()) - 1))];
  SetSAtt(NPC->SA, "SDL_PORTRAIT <" + name + ">");
  return name;
}

int GaugeSegments(int L, int32_t Value, int Per, int Room) {
  if (Per <= 0 || L <= 0 || Room <= 0) return 0;
  int64_t v = Value < 0 ? -int64_t{Value} : int64_t{Value};
  int64_t n = int64_t{L} * v / Per;
  return static_cast<int>(std::clamp<int64_t>(n, 0, Room));
}

// ---- the character sheet ---------------------------------------------------------

void CharacterDisplay(Vrenn* PC, GameBoard* GB) {
  PC = PersonOf(PC);
  if (PC == nullptr) return;
  SetInfoZone(Zone_Map, PlayerBlue);
  AI_Title(VrennName(PC), NeutralGrey);
  AI_Title(JobAgeGenderDesc(PC), InfoGreen);
  AI_NextLine();
  const int Y0 = CDest.y;
  const int skip = LineSkip(Game_Font);
  const TSDL_Rect& M = Zone_Map;
  auto text_at = [&](const std::string& t, int x, int y, FrontColor c) { BlitText(Game_Font, t, c, x, y, M); };
  auto text_to = [&](const std::string& t, int right, int y, FrontColor c) {
    BlitText(Game_Font, t, c, right - TextLength(Game_Font, t), y, M);
  };

  const int X1 = M.x + M.w / 3;
  for (int s = 1; s <= NumVrennStats; ++s) {
    int y = Y0 + (s - 1) * skip;
    text_at(I18N_Name("StatName", StatName(s)), M.x + 10, y, NeutralGrey);
    int16_t v = CStat(PC, s);
    text_to(BStr(v), X1 - 30, y, StatCompareColor(v, PC->Stat[s], InfoHiLight, InfoGreen));
  }

  const int X2 = M.x + 2 * M.w / 3 - 10;
  int y = Y0;
  auto row = [&](const std::string& label, const std::string& value) {
    text_at(label, X1, y, NeutralGrey);
    text_to(value, X2, y, InfoGreen);
    y += skip;
  };
  for (const SheetRow& r : ExperienceRows(PC)) row(MsgString(r.Key), r.Value);

  if (GB != nullptr) {
    VrennPtr mek = FindPilotsMecha(GB->Meks, PC);
    if (Live(mek)) {
      y += skip;
      text_at(MsgString("INFO_MekSelect"), X1, y, NeutralGrey);
      y += skip;
      text_to(FullVrennName(mek), X2, y, InfoGreen);
    }
    int32_t fid = NA(PC, NAG_PERSONAL, NAS_FACTIONID);
    if (fid != 0 && GB->Scene != nullptr) {
      VrennPtr fac = SeekFaction(GB->Scene, fid);
      if (Live(fac)) {
        y += skip;
        text_at(MsgString("INFO_Faction"), X1, y, NeutralGrey);
        y += skip;
        text_to(VrennName(fac), X2, y, InfoGreen);
      }
    }
  }

  DrawPortrait(PC, SAttValue(PC->SA, "SDL_COLORS"), M.x + 5 * M.w / 6 - 50, Y0, M);

  TSDL_Rect bio = Rect(long{M.x} + 49, long{Y0} + 10L * skip, long{M.w} - 98, 150);
  if (Game_Screen && bio.w > 2) {
    SDL_Rect fill = bio;
    SDL_FillRect(Game_Screen, &fill, MapColor(Game_Screen, BorderBlue));
    NFGameMsg(SAttValue(PC->SA, "BIO1"), Rect(long{bio.x} + 1, long{bio.y} + 1, long{bio.w} - 2, long{bio.h} - 2),
              InfoGreen);
  }
}

// ---- injuries ----------------------------------------------------------------------

namespace {

void InjuryLine(const std::string& key, FrontColor c) {
  AI_PrintFromRight(MsgString(key), 2, c);
  AI_NextLine();
}

void PartInjuries(VrennPtr list) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    if (!Live(p)) continue;
    int32_t max = VrennMaxDamage(p), cur = VrennCurrentDamage(p);
    std::string line;
    if (!PartActive(p)) {
      line = VrennName(p) + MsgString("INFO_IsDisabled");
    } else if (cur < max) {
      line = VrennName(p) + MsgString("INFO_IsHurt");
    }
    if (!line.empty()) {
      AI_PrintFromRight(line, 2, StatusColor(max, cur));
      AI_NextLine();
    }
    PartInjuries(p->SubCom);
  }
}

}  // namespace

void InjuryDisplay(VrennPtr PC) {
  PC = PersonOf(PC);
  if (PC == nullptr) return;
  SetInfoZone(Zone_Map, PlayerBlue);
  AI_Title(MsgString("INFO_InjuriesTitle"), StdWhite);
  int st = CharCurrentStamina(PC), me = CharCurrentMental(PC);
  if (st == 0 && me == 0) {
    InjuryLine("INFO_FullExhausted", StatusBad);
  } else if (st == 0 || me == 0) {
    InjuryLine("INFO_PartExhausted", StatusFair);
  }
  int64_t h = int64_t{NA(PC, NAG_CONDITION, NAS_HUNGER)} - 70;
  if (h > 24) {
    InjuryLine("INFO_ExtremeHunger", StatusBad);
  } else if (h > 16) {
    InjuryLine("INFO_Hunger", StatusFair);
  } else if (h > 0) {
    InjuryLine("INFO_MildHunger", StatusOK);
  }
  int32_t m = NA(PC, NAG_CONDITION, NAS_MORALEDAMAGE);
  if (m > 65) {
    InjuryLine("INFO_ExtremeMorale", StatusBad);
  } else if (m > 40) {
    InjuryLine("INFO_Morale", StatusFair);
  } else if (m > 20) {
    InjuryLine("INFO_MildMorale", StatusOK);
  }
  for (int t = 1; t <= NUM_STATUS_ICONS; ++t) {
    if (NA(PC, NAG_STATUSEFFECT, t) != 0) InjuryLine("INFO_Status" + BStr(t), StatusBad);
  }
  PartInjuries(PC->SubCom);
}

void InjuryViewer(Vrenn* PC) {
  for (;;) {
    SetupCombatDisplay();
    RedrawConsole();
    DisplayVrennInfo(PC);
    InjuryDisplay(PC);
    QMFlip();
    unsigned char k = RPGKey();
    if (k == ' ' || k == 27 || k == 8) break;
  }
}

// ---- small panels --------------------------------------------------------------------

void QuickWeaponInfo(Vrenn* Weapon) {
  if (!Live(Weapon)) return;
  NFVCMessage(VrennName(Weapon) + " " + WeaponDescription(Weapon), Zone_Menu1, InfoGreen);
}

void MapEditInfo(int Pen, int, int X, int Y) {
  SetInfoZone(Zone_Info, StdWhite);
  // A pen outside the terrain table names nothing.
  AI_Title(ValidTerrain(Pen) ? I18N_Name("TerrMan", TerrMan(Pen).Name) : std::string(), StdWhite);
  CMessage(BStr(X) + "," + BStr(Y), Zone_Clock, StdWhite);
}
