// The mecha commands of the player: ejection, rest, and the menus of the
// forms and separation modes. The changes themselves are the rules'
// (rules/mechacontrol.h), which the computer players share.
#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/vrennutil.h"
#include "game/player/pcaction.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/mechacontrol.h"
#include "world/clock/clock.h"

// Asks first, then empties the mecha of its pilots one by one and puts each on the same board.
// What is left of the mecha depends on IsSafeArea: on safe ground it keeps its team and only its
// PILOT entry is blanked, elsewhere its team becomes 0.
void DoEjection(GameBoardPtr GB, VrennPtr Mek) {
  // The pilots need a board to stand on.
  if (GB == nullptr || !VrennIsLive(Mek) || Mek->G != VG_MECHA) return;
  DialogMsg(MsgString("EJECT_Prompt"));
  RPGMenu* menu = CreateRPGMenu(TeamColor(GB, Mek), StdWhite, ZONE_MENU2);
  AddRPGMenuItem(menu, MsgString("EJECT_Yes"), 1);
  AddRPGMenuItem(menu, MsgString("EJECT_No"), -1);
  // The cursor starts on the second entry, the refusal, so confirming without moving ejects
  // nobody.
  SetItemByPosition(menu, 2);
  const int32_t r = SelectMenu(menu, &PCActionRedraw);
  DisposeRPGMenu(menu);
  if (r == -1) return;
  // The trigger name needs the team the mecha still has; the unsafe branch at the end sets it to
  // 0. A mecha of team 1 gives "NU1".
  SetTrigger(GB, "NU" + std::to_string(NAttValue(Mek->NA, NAG_LOCATION, NAS_TEAM)));
  SetTrigger(GB, "TD" + std::to_string(NAttValue(Mek->NA, NAG_EPISODEDATA, NAS_UID)));
  const Point p = VrennCurrentLocation(Mek);
  const bool safe = IsSafeArea(GB);
  // ExtractPilot is asked again until it returns nil, so a mecha with several pilots is emptied
  // completely.
  for (VrennPtr pilot = ExtractPilot(Mek); pilot != nullptr; pilot = ExtractPilot(Mek)) {
    DialogMsg(ReplaceHash(I18N_MsgString("DoEjection", "EJECT_Message"), VrennName(pilot), VrennName(Mek)));
    // Tested afresh for each pilot, because one deployed in an earlier round may now block the
    // tile. A blocked pilot takes the same path as one in an unsafe area.
    if (safe && !IsBlocked(pilot, GB, p.X, p.Y)) {
      SetNAtt(pilot->NA, NAG_LOCATION, NAS_X, p.X);
      SetNAtt(pilot->NA, NAG_LOCATION, NAS_Y, p.Y);
      DeployMek(GB, pilot, true);
    } else {
      DeployMek(GB, pilot, false);
    }
  }
  if (safe) {
    SetSAtt(Mek->SA, "PILOT <>");
  } else {
    SetNAtt(Mek->NA, NAG_LOCATION, NAS_TEAM, 0);
  }
}

void DoRest(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  VrennPtr pilot = LocatePilot(PC);
  // A mecha is judged by its pilot's hunger, and without a pilot 0 counts. At 70 the PC may still
  // rest, at 71 it may not.
  const int32_t hunger = pilot != nullptr ? NAttValue(pilot->NA, NAG_CONDITION, NAS_HUNGER) : 0;
  if (hunger > 70) {
    DialogMsg(MsgString("REST_TooHungry"));
  } else if (IsSafeArea(GB)) {
    DialogMsg(MsgString("REST_OK"));
    QuickTime(GB, 3600);
    WaitAMinute(GB, PC, 1);
  } else {
    DialogMsg(MsgString("REST_NotHere"));
  }
}

void UserTransformation(GameBoardPtr GB, VrennPtr Mek, bool AllForms) {
  if (!VrennIsLive(Mek)) return;
  const int32_t n = SAttValueToInt(Mek->SA, SATT_TRANSFORMABLE);
  const int32_t c = SAttValueToInt(Mek->SA, SATT_TRANSFORM_CURRENT);
  // Forms are numbered from 1, so a count or a current form of 0 or less means there is nothing to
  // choose, and the command ends without a message.
  if (n <= 0 || c <= 0) return;
  DialogMsg(I18N_MsgString("Transformation", "Select Form"));
  if (!CheckConversionSystem(Mek, AllForms)) {
    DialogMsg(I18N_MsgString("Transformation", "Can not transform"));
    return;
  }
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AttachMenuDesc(menu, ZONE_MENU1);
  for (int32_t t = 1; t <= n; ++t) {
    const int32_t w = SAttValueToInt(Mek->SA, TransformWaitKey(c, t));
    // The wait value belongs to the step from c to t: 0 hides the form, a negative one shows it
    // only with AllForms. The current form is listed regardless, which gives SetItemByValue an
    // entry to stand on.
    if (t == c || (w != 0 && (AllForms || w > 0))) {
      AddRPGMenuItem(menu, VrennSAttValue(Mek, TransformKey(SATT_TRANSFORM_NAME, t)), t);
    }
  }
  AddRPGMenuItem(menu, I18N_MsgString("Transformation", "Cancel"), -1);
  SetItemByValue(menu, c);
  // SelectMenu is given the redraw callback but no mek, so this global has to be set before the
  // call.
  PCACTIONRD_PC = Mek;
  const int32_t r = SelectMenu(menu, &PCActionRedraw);
  DisposeRPGMenu(menu);
  ClrZone(ZONE_MENU);
  if (c <= n && r >= 1 && r <= n) {
    DialogMsg(VrennSAttValue(Mek, TransformKey(SATT_TRANSFORM_NAME, r)));
    DoTransformation(GB, Mek, static_cast<int16_t>(r));
  } else {
    DialogMsg(I18N_MsgString("Transformation", "Cancelled"));
  }
}

void UserPurgeParts(GameBoardPtr GB, VrennPtr Mek) {
  if (!VrennIsLive(Mek)) return;
  const int32_t n = SAttValueToInt(Mek->SA, SATT_SEPARABLE);
  if (n <= 0) return;
  DialogMsg(I18N_MsgString("PurgeParts", "Select Mode"));
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AttachMenuDesc(menu, ZONE_MENU1);
  // Unlike the forms above, a wait of 0 is offered here and only a negative one hides the mode.
  auto offered = [&](int32_t t) { return SAttValueToInt(Mek->SA, TransformKey(SATT_SEPARATE_WAIT, t)) >= 0; };
  for (int32_t t = 1; t <= n; ++t) {
    if (offered(t)) AddRPGMenuItem(menu, VrennSAttValue(Mek, TransformKey(SATT_SEPARATE_NAME, t)), t);
  }
  AddRPGMenuItem(menu, I18N_MsgString("PurgeParts", "Cancel"), -1);
  SetItemByValue(menu, -1);
  PCACTIONRD_PC = Mek;
  const int32_t r = SelectMenu(menu, &PCActionRedraw);
  DisposeRPGMenu(menu);
  ClrZone(ZONE_MENU);
  // The menu's own test is repeated before parts are purged; Cancel returns -1 and fails the range
  // check.
  if (r >= 1 && r <= n && offered(r)) {
    DialogMsg(VrennSAttValue(Mek, TransformKey(SATT_SEPARATE_NAME, r)));
    DoPurgeParts(GB, Mek, static_cast<int16_t>(r));
  } else {
    DialogMsg(I18N_MsgString("PurgeParts", "Cancelled"));
  }
}
