// The information panel of one vrenn: layout helpers, colour scales, armour
// totals, the module diagram, the status icons, the location gauges and the
// panels of mecha, repair fuel and everything else. The character panels
// are in sdlinfo_char.cpp.
#include "frontend/sdl/sdlinfo.h"

#include <algorithm>
#include <climits>

#include "core/base/i18nmsg.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/vrennutil.h"
#include "frontend/sdl/sdlinfo_internal.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/damage_desc.h"

TSDL_Rect CZone{0, 0, 0, 0};
TSDL_Rect CDest{0, 0, 0, 0};

SensibleSpritePtr Interact_Sprite = nullptr;
SensibleSpritePtr Module_Sprite = nullptr;
SensibleSpritePtr Backdrop_Sprite = nullptr;
SensibleSpritePtr Altimeter_Sprite = nullptr;
SensibleSpritePtr Speedometer_Sprite = nullptr;
SensibleSpritePtr StatusFX_Sprite = nullptr;
SensibleSpritePtr OtherFX_Sprite = nullptr;

namespace sdlinfo {

namespace {

Sint16 S16(long v) { return static_cast<Sint16>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX)); }
Uint16 U16(long v) { return static_cast<Uint16>(std::clamp<long>(v, 0, USHRT_MAX)); }

// Puts the clip rectangle in place for one drawing and back afterwards, so
// that a caller's own clipping is never lost.
class ClipGuard {
public:
  explicit ClipGuard(const TSDL_Rect& clip) {
    SDL_GetClipRect(Game_Screen, &old_);
    SDL_Rect c = clip;
    SDL_SetClipRect(Game_Screen, &c);
  }
  ~ClipGuard() { SDL_SetClipRect(Game_Screen, &old_); }
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

private:
  SDL_Rect old_{};
};

}  // namespace

TSDL_Rect Rect(long x, long y, long w, long h) { return TSDL_Rect{S16(x), S16(y), U16(w), U16(h)}; }

void DrawSpriteIn(SensibleSpritePtr spr, int x, int y, int frame, const TSDL_Rect& clip) {
  if (!Game_Screen || !spr || !spr->Img || frame < 0 || clip.w == 0 || clip.h == 0) return;
  ClipGuard guard(clip);
  DrawSprite(spr, Rect(x, y, 0, 0), frame);
}

int BlitText(TTF_Font* font, const std::string& text, FrontColor c, int x, int y,
             const TSDL_Rect& clip) {
  if (!Game_Screen) return 0;
  SDL_Surface* s = I18N_TTF_RenderText(font, text, c);
  if (!s) return 0;
  int w = s->w;
  if (clip.w > 0 && clip.h > 0) {
    ClipGuard guard(clip);
    SDL_Rect at = Rect(x, y, 0, 0);
    SDL_BlitSurface(s, nullptr, Game_Screen, &at);
  }
  SDL_FreeSurface(s);
  return w;
}

bool Live(VrennPtr v) { return VrennIsLive(v); }

int32_t NA(VrennPtr v, int g, int s) {
  if (v == nullptr) return 0;
  return NAttValue(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s));
}

void DesignationLine(VrennPtr Part, bool half) {
  if (!(Cheat_Display_SW && Cheat_Display_Desig)) return;
  AI_PrintFromRight(SAttValue(Part->SA, "DESIG"), CZone.w / 2 - 19, MenuItem);
  if (half) {
    CDest.y = S16(long{CDest.y} + LineSkip(Info_Font) / 2);
  } else {
    AI_NextLine();
  }
}

}  // namespace sdlinfo

using namespace sdlinfo;

// ---- layout helpers ------------------------------------------------------

void SetInfoZone(const TSDL_Rect& Z, FrontColor) {
  CZone = Z;
  CDest = Z;
  ClrZone(Z);
}

void AI_NextLine() { CDest.y = S16(long{CDest.y} + LineSkip(Info_Font)); }

namespace {

void Title(TTF_Font* font, const std::string& Msg, FrontColor C) {
  int w = TextLength(font, Msg);
  CDest.x = S16(long{CZone.x} + (long{CZone.w} - w) / 2);
  BlitText(font, Msg, C, CDest.x, CDest.y, CZone);
  CDest.y = S16(long{CDest.y} + LineSkip(font));
}

}  // namespace

void AI_Title(const std::string& Msg, FrontColor C) { Title(Game_Font, Msg, C); }
void AI_SmallTitle(const std::string& Msg, FrontColor C) { Title(Info_Font, Msg, C); }

void AI_PrintFromRight(const std::string& Msg, int Tab, FrontColor C) {
  CDest.x = S16(long{CZone.x} + Tab);
  BlitText(Info_Font, Msg, C, CDest.x, CDest.y, CZone);
}

void AI_PrintFromLeft(const std::string& Msg, int Tab, FrontColor C) {
  CDest.x = S16(long{CZone.x} + Tab - TextLength(Info_Font, Msg));
  BlitText(Info_Font, Msg, C, CDest.x, CDest.y, CZone);
}

// ---- colour scales and armour totals ---------------------------------------

namespace {

FrontColor WearColor(WearLevel L) {
  switch (L) {
    case WearLevel::Perfect: return StatusPerfect;
    case WearLevel::OK: return StatusOK;
    case WearLevel::Fair: return StatusFair;
    case WearLevel::Bad: return StatusBad;
    case WearLevel::Critical: return StatusCritical;
    case WearLevel::KO: break;
  }
  return StatusKO;
}

}  // namespace

FrontColor StatusColor(int Full, int Current) { return WearColor(StatusLevel(Full, Current)); }
FrontColor EnduranceColor(int Full, int Current) { return WearColor(EnduranceLevel(Full, Current)); }
FrontColor HitsColor(VrennPtr Part) { return WearColor(HitsLevel(Part)); }
FrontColor ArmorColor(VrennPtr Part) { return WearColor(ArmorLevel(Part)); }

// ---- frames --------------------------------------------------------------------

int PartStructImage(int S, int32_t Current, int32_t Max) {
  if (S < 1 || S > MAXMODULE) return -1;
  if (Current < 1 || Max < 1) return S * 10 - 1;
  // More points than the maximum (a repair overshoot, edited data) reads
  // as intact rather than reaching into the row of the type before.
  int64_t c = std::min<int64_t>(Current, Max);
  return static_cast<int>(S * 10 - 2 - c * 8 / Max);
}

int PartArmorImage(int S, int32_t Current, int32_t Max) {
  if (S < 1 || S > MAXMODULE) return -1;
  if (Current < 1 || Max < 1) return S * 10 + 89;
  int64_t c = std::min<int64_t>(Current, Max);
  return static_cast<int>(S * 10 + 88 - c * 8 / Max);
}

int FacingArrowFrame(int32_t Facing) {
  int64_t f = (int64_t{Facing} + 1) % 8;
  if (f < 0) f += 8;
  return 180 + static_cast<int>(f);
}

int AltimeterFrame(int32_t Altitude) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{Altitude} + 3, 0, 8));
}

int SpeedometerFrame(int32_t MoveAction, int16_t BaseRate, int Phase) {
  if (Phase < 0) Phase = 0;
  if (MoveAction == NAV_FULLSPEED) return 6 + (Phase / 2) % 4;
  if (MoveAction == NAV_STOP || MoveAction == NAV_HOVER) return BaseRate > 0 ? 1 : 0;
  return 2 + (Phase / 3) % 4;
}

int ModuleDiagramX(int X0, int N) { return X0 + ModuleSlot(N) * 12; }

// ---- module diagram ------------------------------------------------------------

void DisplayModules(VrennPtr Mek) {
  if (!Live(Mek)) return;
  const int Y0 = CDest.y + 12;
  const int X0 = CZone.x + CZone.w / 2 - 7;
  for (const ModulePlace& p : ModuleDiagram(Mek)) {
    VrennPtr m = p.Module;
    int x = X0 + p.Slot * 12, Y = Y0 + p.Row * 17;
    DrawSpriteIn(Module_Sprite, x, Y, PartStructImage(m->S, VrennCurrentDamage(m), VrennMaxDamage(m)), CZone);
    int32_t max_armor = MaxTArmor(m);
    if (max_armor != 0)
      DrawSpriteIn(Module_Sprite, x, Y, PartArmorImage(m->S, CurrentTArmor(m), max_armor), CZone);
  }
  AI_NextLine();
}

// ---- status icons ----------------------------------------------------------------

void DisplayStatusFX(VrennPtr Part) {
  if (!Live(Part)) return;
  int x = CZone.x + 8;
  const int y = CZone.y + CZone.h - 20;
  const int right = CZone.x + CZone.w;
  const int P = (Animation_Phase / 5) % 2;
  auto icon = [&](SensibleSpritePtr spr, int frame) {
    // Icons that would start beyond the panel's edge are not drawn at all;
    // the last one that starts inside is cut at the edge.
    if (x < right) DrawSpriteIn(spr, x, y, frame, CZone);
    x += 10;
  };
  if (Part->G == VG_CHARACTER) {
    int64_t h = int64_t{NA(Part, NAG_CONDITION, NAS_HUNGER)} - 70;
    if (h > 24) {
      icon(OtherFX_Sprite, 4 + P);
    } else if (h > 16) {
      icon(OtherFX_Sprite, 2 + P);
    } else if (h > 0) {
      icon(OtherFX_Sprite, 0 + P);
    }
    int32_t m = NA(Part, NAG_CONDITION, NAS_MORALEDAMAGE);
    if (m < -20) {
      icon(OtherFX_Sprite, 12);
    } else if (m > 20) {
      icon(OtherFX_Sprite, 13);
    }
  } else if (Part->G == VG_MECHA) {
    int64_t excess = int64_t{NA(Part, NAG_CONDITION, NAS_OVERLOAD)} - OverloadCapacity(Part);
    if (excess > 25) {
      icon(OtherFX_Sprite, 10 + P);
    } else if (excess > 10) {
      icon(OtherFX_Sprite, 8 + P);
    } else if (excess > 0) {
      icon(OtherFX_Sprite, 6 + P);
    }
  }
  for (int t = 1; t <= NUM_STATUS_ICONS; ++t) {
    if (NA(Part, NAG_STATUSEFFECT, t) != 0) icon(StatusFX_Sprite, (t - 1) * 2 + P);
  }
}

// ---- location gauges ---------------------------------------------------------------

void LocationInfo(VrennPtr Part, GameBoardPtr GB) {
  if (!Live(Part)) return;
  const int G8 = CZone.x + CZone.w / 8;
  if (GB != nullptr && OnTheMap(Part) && IsMasterVrenn(Part) && Part->G != VG_PROP) {
    DrawSpriteIn(Module_Sprite, G8, CDest.y + 12, FacingArrowFrame(NA(Part, NAG_LOCATION, NAS_D)),
                 CZone);
    DrawSpriteIn(Altimeter_Sprite, G8 + 15, CDest.y - 8, AltimeterFrame(MekAltitude(GB, Part)), CZone);
    DrawSpriteIn(Speedometer_Sprite, G8 - 24, CDest.y - 8,
                 SpeedometerFrame(NA(Part, NAG_ACTION, NAS_MOVEACTION), BaseMoveRate(Part),
                                  Animation_Phase),
                 CZone);
    return;
  }
  std::string sprite = SAttValue(Part->SA, "SDL_SPRITE");
  if (sprite.empty() || !PlainImageName(sprite)) return;
  SensibleSpritePtr spr = ConfirmSprite(sprite, SAttValue(Part->SA, "SDL_COLORS"), 64, 64);
  DrawSpriteIn(spr, G8 - 8, CDest.y - 12, (Animation_Phase / 10) % 8, CZone);
}

// ---- panels ------------------------------------------------------------------------

void MekStatDisplay(VrennPtr Mek, GameBoardPtr GB) {
  if (!Live(Mek)) return;
  AI_Title(VrennName(Mek), NeutralGrey);
  DesignationLine(Mek, true);
  DisplayModules(Mek);
  LocationInfo(Mek, GB);

  const int tab = 3 * CZone.w / 4;
  AI_PrintFromRight("MV:" + SgnStr(MechaManeuver(Mek)), tab, NeutralGrey);
  AI_NextLine();
  AI_PrintFromRight("TR:" + SgnStr(MechaTargeting(Mek)), tab, NeutralGrey);
  AI_NextLine();
  AI_PrintFromRight("SE:" + SgnStr(MechaSensorRating(Mek)), tab, NeutralGrey);
  AI_NextLine();
  if (Cheat_Display_SW && Cheat_Display_Overload) {
    int64_t spare = int64_t{OverloadCapacity(Mek)} - NA(Mek, NAG_CONDITION, NAS_OVERLOAD);
    int32_t s = static_cast<int32_t>(std::clamp<int64_t>(spare, INT32_MIN, INT32_MAX));
    if (s < 0) {
      AI_PrintFromRight("OL:" + SgnStr(s), tab, EnemyRed);
    } else {
      AI_PrintFromRight("OC:" + BStr(s), tab, MenuItem);
    }
  }
  AI_NextLine();

  VrennPtr pilot = LocatePilot(Mek);
  if (Live(pilot)) {
    int st = CharCurrentStamina(pilot), me = CharCurrentMental(pilot);
    FrontColor c = (st == 0 && me == 0) ? StatusBad : ((st == 0 || me == 0) ? StatusFair : NeutralGrey);
    AI_PrintFromRight(VrennName(pilot), 2, c);
    AI_PrintFromLeft(BStr(VrennCurrentDamage(pilot)) + "HP", tab, HitsColor(pilot));
    AI_NextLine();
  }

  AI_SmallTitle(MassString(Mek) + " " + FORMNAME(Mek->S) + "  PV:" + BStr(VrennValue(Mek)), NeutralGrey);

  int32_t mm = NA(Mek, NAG_ACTION, NAS_MOVEMODE);
  std::string line;
  if (mm <= 0) {
    line = I18N_MsgString("MekStatDisplay", "Immobile");
  } else {
    // A move mode beyond the table (edited data) has no name to show.
    if (mm <= NUMMOVEMODE) line = I18N_Name("MoveModeName", MoveModeName[mm]);
    auto broken = [&] {
      return ReplaceHash(I18N_MsgString("MekStatDisplay", "Broken"), BStr(100 - PercentDamaged(Mek)));
    };
    int32_t act = NA(Mek, NAG_ACTION, NAS_MOVEACTION);
    std::string speed = BStr(NA(Mek, NAG_ACTION, NAS_SPEEDOMETER));
    if (Cheat_Display_SW && Cheat_Display_DamagePercent) {
      line += broken();
    } else if (!Cheat_Display_Speedometer) {
      line += " (" + BStr(Speedometer(Mek)) + "dpr)";
    } else if (Cheat_Display_SW && BaseMoveRate(Mek) == 0) {
      line += broken();
    } else if (act == NAV_TURNLEFT || act == NAV_TURNRIGHT) {
      line += " (" + I18N_MsgString("MekStatDisplay", "Turn") + " " + speed + "dpr)";
    } else {
      line += " (" + speed + "dpr)";
    }
  }
  AI_SmallTitle(line, NeutralGrey);

  if (SAttValueToInt(Mek->SA, "TRANSFORMABLE") > 0) {
    std::string form = SAttValue(Mek->SA, "TRANSFORM_CURRENT");
    AI_SmallTitle("Form:" + SAttValue(Mek->SA, "TRANSFORM_NAME_" + form), NeutralGrey);
  }
  int16_t parts = SAttValueToInt(Mek->SA, "SEPARABLE");
  if (parts > 0) {
    std::string purge = " Purge Mode:";
    for (int t = 1; t <= parts && purge.size() < SATT_MAX_LEN; ++t) {
      if (!SAttValue(Mek->SA, "SEPARATE_NAME_" + BStr(t)).empty()) purge += BStr(t) + ".";
    }
    AI_SmallTitle(purge, NeutralGrey);
  }
  DisplayStatusFX(Mek);
}

void MiscInfo(VrennPtr Part, bool DebugMode) {
  if (Part == nullptr || (!Live(Part) && !DebugMode)) return;
  AI_Title(VrennName(Part, DebugMode), NeutralGrey);
  DesignationLine(Part, false);
  int ca = VrennCurrentArmor(Part);
  AI_PrintFromRight((ca > 0 ? "[" + BStr(ca) : std::string("[-")) + "] ", 1, ArmorColor(Part));
  int32_t cd = VrennCurrentDamage(Part);
  AI_PrintFromRight((cd > 0 ? BStr(cd) : std::string("-")) + " DP", CZone.w / 2, HitsColor(Part));
  if ((int64_t{VrennMass(Part)} + 1) / 2 > 0) AI_PrintFromLeft(MassString(Part), CZone.w - 1, NeutralGrey);
  if (Part->G < 0) {
    AI_NextLine();
    AI_PrintFromRight(BStr(Part->G) + "," + BStr(Part->S) + "," + BStr(Part->V), CZone.w / 2, StdWhite);
  }
  const int skip = LineSkip(Info_Font);
  long h = long{CZone.h} - (long{CDest.y} - CZone.y) - 20 - skip;
  long w = long{CZone.w} - 20;
  if (h < 1 || w < 1) return;
  TSDL_Rect box = Rect(long{CZone.x} + 10, long{CDest.y} + skip + 10, w, h);
  NFGameMsg(ExtendedDescription(Part), box, NeutralGrey);
}

void RepairFuelInfo(VrennPtr Part) {
  if (!Live(Part)) return;
  AI_Title(VrennName(Part), NeutralGrey);
  DesignationLine(Part, false);
  if (VrennMass(Part) > 0) AI_PrintFromLeft(MassString(Part), CZone.w - 1, NeutralGrey);
  AI_NextLine();
  // The skill number comes from data: one outside the table names nothing.
  if (Part->S >= 1 && Part->S <= NUMSKILL)
    AI_SmallTitle(I18N_Name("SkillMan", SkillMan(Part->S).Name), BrightYellow);
  AI_SmallTitle(BStr(Part->V) + " DP", InfoGreen);
}

void VrennInfo(VrennPtr Part, const TSDL_Rect& Z, FrontColor BorColor, GameBoardPtr GB, bool DebugMode) {
  SetInfoZone(Z, BorColor);
  if (Part == nullptr || (!Live(Part) && !DebugMode)) return;
  if (!Live(Part)) {
    MiscInfo(Part, DebugMode);  // a marked vrenn's kind is negative
  } else if (Part->G == VG_MECHA) {
    MekStatDisplay(Part, GB);
  } else if (Part->G == VG_CHARACTER) {
    CharacterInfo(Part, GB);
  } else if (Part->G == VG_REPAIRFUEL) {
    RepairFuelInfo(Part);
  } else {
    MiscInfo(Part, DebugMode);
  }
}

void DisplayVrennInfo(Vrenn* Part, bool DebugMode) {
  VrennInfo(Part, Zone_Info, NeutralGrey, nullptr, DebugMode);
}

// ---- start-up ----------------------------------------------------------------------

void InitSdlinfo() {
  UnitStartLine("sdlinfo.pp");
  Interact_Sprite = ConfirmSprite("interact.png", "", 4, 16);
  Module_Sprite = ConfirmSprite("modules.png", "", 16, 16);
  Backdrop_Sprite = ConfirmSprite("backdrops.png", "", 100, 150);
  Altimeter_Sprite = ConfirmSprite("altimeter.png", "", 26, 65);
  Speedometer_Sprite = ConfirmSprite("speedometer.png", "", 26, 65);
  StatusFX_Sprite = ConfirmSprite("statusfx.png", "", 10, 12);
  OtherFX_Sprite = ConfirmSprite("otherfx.png", "", 10, 12);
}

void DoneSdlinfo() {
  // The sheets belong to the sprite cache, which frees them.
  Interact_Sprite = Module_Sprite = Backdrop_Sprite = nullptr;
  Altimeter_Sprite = Speedometer_Sprite = StatusFX_Sprite = OtherFX_Sprite = nullptr;
  UnitDoneLine("sdlinfo.pp");
}
