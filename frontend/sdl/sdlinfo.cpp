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
#include "frontend/common/panelrows.h"
#include "frontend/sdl/sdlinfo_internal.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/damage_desc.h"

// Draws the description of one vrenn into a rectangle of Game_Screen. VrennInfo stores and clears
// the rectangle through SetInfoZone, then picks a panel by the vrenn's kind; the panel fetches
// finished rows from the shared row functions and prints them with the AI_ helpers. Those helpers
// take no rectangle: they read CZone for the edges and CDest for the line, so SetInfoZone must
// come before them, and text moves down the panel as CDest.y grows. Pictures and gauges go through
// DrawSpriteIn with CZone as the clip, using sheets that InitSdlinfo has to load first.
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

// Held to the 16-bit range because a plain cast would wrap: 40000 becomes 32767 here instead of
// -25536.
Sint16 S16(long v) { return static_cast<Sint16>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX)); }
Uint16 U16(long v) { return static_cast<Uint16>(std::clamp<long>(v, 0, USHRT_MAX)); }

// Puts the clip rectangle in place for one drawing and back afterwards, so
// that a caller's own clipping is never lost.
class ClipGuard {
public:
  // The new rectangle replaces the caller's clip rather than being intersected with it.
  // Game_Screen is used unchecked, so test it before making a guard, as both users here do.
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
  // A frame of -1, which the module image functions return for a type they do not know, ends here,
  // as does a sheet that is not loaded.
  if (!Game_Screen || !spr || !spr->Img || frame < 0 || clip.w == 0 || clip.h == 0) return;
  ClipGuard guard(clip);
  DrawSprite(spr, Rect(x, y, 0, 0), frame);
}

// Returns the full width of the rendered text even when part or all of it was clipped. The surface
// comes from CachedText and is not freed here.
int BlitText(TTF_Font* font, const std::string& text, FrontColor c, int x, int y,
             const TSDL_Rect& clip) {
  if (!Game_Screen) return 0;
  SDL_Surface* s = CachedText(font, text, c);
  if (!s) return 0;
  if (clip.w > 0 && clip.h > 0) {
    ClipGuard guard(clip);
    SDL_Rect at = Rect(x, y, 0, 0);
    SDL_BlitSurface(s, nullptr, Game_Screen, &at);
  }
  return s->w;
}

bool Live(VrennPtr v) { return VrennIsLive(v); }

int32_t NA(VrennPtr v, int g, int s) {
  if (v == nullptr) return 0;
  return NAttValue(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s));
}

void DesignationLine(VrennPtr Part, bool half) {
  PanelRow desig;
  if (!DesignationRow(Part, desig)) return;
  AI_PrintFromRight(desig.Text, CZone.w / 2 - 19, RowFrontColor(desig.Color, MenuItem));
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

// Centres the text and moves on to the next line itself, by the skip of the font used. A text
// wider than the zone starts left of it: 140 pixels in a zone of 100 give an offset of -20, so 20
// pixels are cut at either end.
void Title(TTF_Font* font, const std::string& Msg, FrontColor C) {
  int w = TextLength(font, Msg);
  CDest.x = S16(long{CZone.x} + (long{CZone.w} - w) / 2);
  BlitText(font, Msg, C, CDest.x, CDest.y, CZone);
  CDest.y = S16(long{CDest.y} + LineSkip(font));
}

}  // namespace

void AI_Title(const std::string& Msg, FrontColor C) { Title(Game_Font, Msg, C); }
void AI_SmallTitle(const std::string& Msg, FrontColor C) { Title(Info_Font, Msg, C); }

// Tab is the distance from the zone's left edge to the text's left edge. CDest.y is left alone, so
// several items can share a line until AI_NextLine.
void AI_PrintFromRight(const std::string& Msg, int Tab, FrontColor C) {
  CDest.x = S16(long{CZone.x} + Tab);
  BlitText(Info_Font, Msg, C, CDest.x, CDest.y, CZone);
}

// Here Tab marks where the text ends: a text 30 pixels wide with Tab 90 starts at 60. This lines
// up figures on their right side.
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

FrontColor RowFrontColor(RowColor C, FrontColor Plain) {
  switch (C) {
    case RowColor::Plain: break;
    case RowColor::Perfect:
    case RowColor::Raised: return StatusPerfect;
    case RowColor::OK: return StatusOK;
    case RowColor::Fair: return StatusFair;
    case RowColor::Bad:
    case RowColor::Lowered: return StatusBad;
    case RowColor::Critical: return StatusCritical;
    case RowColor::KO: return StatusKO;
    case RowColor::Cheat: return MenuItem;
    case RowColor::Alarm: return EnemyRed;
  }
  return Plain;
}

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
  // For type 3 with a maximum of 20, 20 points give frame 30 - 2 - 8 = 20, 10 points give 24 and 1
  // point gives 28, so a part with points left does not show 29, the destroyed frame. The 64-bit c
  // keeps c * 8 from overflowing.
  return static_cast<int>(S * 10 - 2 - c * 8 / Max);
}

int PartArmorImage(int S, int32_t Current, int32_t Max) {
  if (S < 1 || S > MAXMODULE) return -1;
  // The armour rows follow the nine structure rows of ten frames, so type 1 uses 90 to 99 and type
  // 9 ends at 179, just before the arrows.
  if (Current < 1 || Max < 1) return S * 10 + 89;
  int64_t c = std::min<int64_t>(Current, Max);
  return static_cast<int>(S * 10 + 88 - c * 8 / Max);
}

int FacingArrowFrame(int32_t Facing) {
  // The sum is 64-bit so that the largest facing does not overflow, and % keeps the sign, hence
  // the correction: facing -3 gives -2, then 6, frame 186.
  int64_t f = (int64_t{Facing} + 1) % 8;
  if (f < 0) f += 8;
  return 180 + static_cast<int>(f);
}

int AltimeterFrame(int32_t Altitude) {
  // Altitudes -3 to 5 map to frames 0 to 8; anything lower or higher stays at the end of the
  // scale.
  return static_cast<int>(std::clamp<int64_t>(int64_t{Altitude} + 3, 0, 8));
}

int SpeedometerFrame(int32_t MoveAction, int16_t BaseRate, int Phase) {
  if (Phase < 0) Phase = 0;
  // Full speed runs through frames 6 to 9, one step every two phases; other movement through 2 to
  // 5, one every three. Phase 7 gives 9 here and 4 there.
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
    // Without this test a part that has no armour at all would get the destroyed armour frame, as
    // PartArmorImage returns that for a maximum of 0.
    if (max_armor != 0)
      DrawSpriteIn(Module_Sprite, x, Y, PartArmorImage(m->S, CurrentTArmor(m), max_armor), CZone);
  }
  // Moves one line, not past the diagram: the rows that follow are printed beside it, at the tabs
  // their panel chooses.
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
  const StatusMarks marks = PanelStatusMarks(Part);
  // Hunger and overload use pairs of frames that P switches every five phases; the two morale
  // icons have one frame each and stay still. The order of these blocks decides which icons are
  // lost first on a narrow panel.
  switch (marks.Hunger) {
    case HungerLevel::Extreme: icon(OtherFX_Sprite, 4 + P); break;
    case HungerLevel::Hungry: icon(OtherFX_Sprite, 2 + P); break;
    case HungerLevel::Mild: icon(OtherFX_Sprite, 0 + P); break;
    case HungerLevel::None: break;
  }
  // One icon for low spirits, however low.
  if (marks.Morale == MoraleLevel::High) {
    icon(OtherFX_Sprite, 12);
  } else if (marks.Morale != MoraleLevel::Normal) {
    icon(OtherFX_Sprite, 13);
  }
  switch (marks.Overload) {
    case OverloadLevel::Extreme: icon(OtherFX_Sprite, 10 + P); break;
    case OverloadLevel::Heavy: icon(OtherFX_Sprite, 8 + P); break;
    case OverloadLevel::Over: icon(OtherFX_Sprite, 6 + P); break;
    case OverloadLevel::None: break;
  }
  // Effects count from 1 and own two frames each: effect 3 uses 4 and 5.
  for (int t : marks.Effects) icon(StatusFX_Sprite, (t - 1) * 2 + P);
}

// ---- location gauges ---------------------------------------------------------------

void LocationInfo(VrennPtr Part, GameBoardPtr GB) {
  if (!Live(Part)) return;
  const int G8 = CZone.x + CZone.w / 8;
  // The gauges need a board and a master, not a prop, that stands on it. In other cases, such as a
  // call without a board, the stored picture is shown instead.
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
  for (const PanelRow& r : MekRatingRows(Mek)) {
    AI_PrintFromRight(r.Text, tab, NeutralGrey);
    AI_NextLine();
  }
  PanelRow overload;
  // The line is used up with or without an overload text, so the pilot's row does not jump when
  // the load changes.
  if (MekOverloadRow(Mek, overload)) AI_PrintFromRight(overload.Text, tab, RowFrontColor(overload.Color, NeutralGrey));
  AI_NextLine();

  PilotRows pilot;
  if (MekPilotRows(Mek, pilot)) {
    AI_PrintFromRight(pilot.Name.Text, 2, RowFrontColor(pilot.Name.Color, NeutralGrey));
    AI_PrintFromLeft(pilot.Hits.Text, tab, RowFrontColor(pilot.Hits.Color, NeutralGrey));
    AI_NextLine();
  }

  AI_SmallTitle(MekSummaryRow(Mek).Text, NeutralGrey);
  AI_SmallTitle(MoveModeRow(Mek).Text, NeutralGrey);
  for (const PanelRow& r : MekFormRows(Mek)) AI_SmallTitle(r.Text, NeutralGrey);
  DisplayStatusFX(Mek);
}

void MiscInfo(VrennPtr Part, bool DebugMode) {
  if (Part == nullptr || (!Live(Part) && !DebugMode)) return;
  AI_Title(VrennName(Part, DebugMode), NeutralGrey);
  DesignationLine(Part, false);
  const ItemRows rows = MiscItemRows(Part);
  AI_PrintFromRight(rows.Armor.Text, 1, RowFrontColor(rows.Armor.Color, NeutralGrey));
  AI_PrintFromRight(rows.Damage.Text, CZone.w / 2, RowFrontColor(rows.Damage.Color, NeutralGrey));
  if (!rows.Mass.empty()) AI_PrintFromLeft(rows.Mass, CZone.w - 1, NeutralGrey);
  if (!rows.KindCodes.empty()) {
    AI_NextLine();
    AI_PrintFromRight(rows.KindCodes, CZone.w / 2, StdWhite);
  }
  const int skip = LineSkip(Info_Font);
  // What is left below the next text line, less a margin of 10 above and below. With a zone 200
  // high at y 100, CDest.y at 150 and a skip of 12, h is 200 - 50 - 20 - 12 = 118; the box then
  // runs from 172 to 290, 10 short of the edge.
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
  std::string mass = PanelMassText(Part);
  if (!mass.empty()) AI_PrintFromLeft(mass, CZone.w - 1, NeutralGrey);
  AI_NextLine();
  const FuelRows rows = RepairFuelRows(Part);
  if (!rows.Skill.empty()) AI_SmallTitle(rows.Skill, BrightYellow);
  AI_SmallTitle(rows.Points, InfoGreen);
}

void VrennInfo(VrennPtr Part, const TSDL_Rect& Z, FrontColor BorColor, GameBoardPtr GB, bool DebugMode) {
  // Comes before the tests, so that a null or dead vrenn leaves an empty panel and not the picture
  // of the last one.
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

// With no board passed on, LocationInfo draws the vrenn's picture rather than the gauges.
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
