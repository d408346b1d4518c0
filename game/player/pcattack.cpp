// The player's attacks: the attack menu, aiming with the looker, the smart
// attack that turns until the target lies in the arc, the quick and bump
// attacks and waiting for a recharge. Every attack is carried out by the
// attack front end (world/clock/attackfe.h).
#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "game/inventory/menuvrenn.h"
#include "game/player/gflooker.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/damage_desc.h"
#include "rules/effects_checks.h"
#include "rules/movement.h"
#include "world/clock/attackfe.h"

namespace {

// A pending smart attack is kept in the mek's own attributes, so it lasts from one pass to the
// next. Only the target's uid lies elsewhere, under NAG_EPISODEDATA.
int32_t Smart(VrennPtr m, int16_t slot) { return NAttValue(m->NA, NAG_LOCATION, slot); }
void SetSmart(VrennPtr m, int16_t slot, int32_t v) { SetNAtt(m->NA, NAG_LOCATION, slot, v); }

// Clears the action and the weapon only. The called part stays readable, which RLSmartAttack
// relies on, and the pass count is reset by the next StartSmartAttack.
void EndSmartAttack(VrennPtr Mek) {
  SetSmart(Mek, NAS_SMARTACTION, 0);
  SetSmart(Mek, NAS_SMARTWEAPON, 0);
}

int16_t SquareAltitude(GameBoardPtr GB, int X, int Y) {
  // The map is indexed only for a square on it; any other square counts as altitude 0.
  return OnTheMap(X, Y) ? TerrMan(GB->Map(X, Y).Terr).Altitude : 0;
}

// Turns the mek one step toward the target: right, unless the target lies
// in one of the three wedges on the left beyond the front (a later wedge
// overriding an earlier one).
template <class InOctant>
void TurnToward(GameBoardPtr GB, VrennPtr Mek, InOctant in_octant) {
  // Brings any stored facing into 0..7, negative ones too: -3 becomes 5.
  const int d = ((NAttValue(Mek->NA, NAG_LOCATION, NAS_D) % 8) + 8) % 8;
  int action = NAV_TURNRIGHT;
  // Facing 0, the rounds test wedges 1, 2, 3 on the right and 6, 5, 4 on the left. Wedges 0 and 7
  // are not tested and leave the turn to the right. A target only in wedge 6 gives a left turn.
  for (int i = 1; i <= 3; ++i) {
    if (in_octant((d + i) % 8)) {
      action = NAV_TURNRIGHT;
    } else if (in_octant((d + 7 - i) % 8)) {
      action = NAV_TURNLEFT;
    }
  }
  PrepAction(GB, Mek, action);
}

// Calls visit for every live vrenn of the list and of the trees below it.
template <class Visit>
void EachPart(VrennPtr list, Visit visit) {
  for (VrennPtr p = list; p != nullptr; p = p->Next) {
    // A vrenn that is not live is skipped with its whole tree. Parents are visited before their
    // parts, which decides ties in the weapon searches below.
    if (!VrennIsLive(p)) continue;
    visit(p);
    EachPart(p->SubCom, visit);
    EachPart(p->InvCom, visit);
  }
}

bool CloseWeaponKind(VrennPtr v) { return v->G == VG_MODULE || v->G == VG_WEAPON; }

// The called-shot menu of the target's modules; the part's tree number, or
// -1 when cancelled.
int32_t CalledShotMenu(GameBoardPtr GB, VrennPtr Target, bool show_target) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  BuildVrennMenu(menu, Target, VG_MODULE);
  // The panel's vrenn is put back after the menu; otherwise later redraws would go on showing the
  // target instead of the attacker.
  VrennPtr saved = PCACTIONRD_PC;
  if (show_target && Cheat_CallShot) PCACTIONRD_PC = Target;
  if (!FrontendRedrawsMap()) DisplayVrennInfo(Target, GB);
  const int32_t c = SelectMenu(menu, &PCActionRedraw);
  PCACTIONRD_PC = saved;
  DisposeRPGMenu(menu);
  return c;
}

// The caller must have set the target first, either the uid or the square, and the called part,
// because the first pass runs at once from here.
void StartSmartAttack(GameBoardPtr GB, VrennPtr Mek, VrennPtr Weapon) {
  SetSmart(Mek, NAS_SMARTACTION, NAV_SMARTATTACK);
  SetSmart(Mek, NAS_SMARTCOUNT, 0);
  // The weapon is kept as its number in the mek's tree, not as a pointer; each pass looks it up
  // again and copes with finding none.
  SetSmart(Mek, NAS_SMARTWEAPON, FindVrennIndex(Mek, Weapon));
  RLSmartAttack(GB, Mek);
}

}  // namespace

int16_t DefaultAtOp(VrennPtr Weapon) {
  if (!VrennIsLive(Weapon) || Weapon->G != VG_WEAPON) return 0;
  const int b = WeaponBVSetting(Weapon);
  if (Weapon->S == GS_BALLISTIC || Weapon->S == GS_BEAMGUN) {
    const int v = Weapon->Stat[STAT_BURSTVALUE];
    if (v <= 0) return 0;
    // The result counts shots beyond the first. A burst value of 5 gives 5, 2 or 1 for max, half
    // and quarter; a value of 1 still gives 1 for the two smaller settings, as they never fall
    // below one extra shot.
    switch (b) {
      case BV_MAX: return static_cast<int16_t>(v);
      case BV_HALF: return static_cast<int16_t>(std::max(1, v / 2));
      case BV_QUARTER: return static_cast<int16_t>(std::max(1, v / 4));
      default: return 0;
    }
  }
  if (Weapon->S == GS_MISSILE) {
    const int m = Weapon->Stat[STAT_MAGAZINE];
    int r = 0;
    // One missile is the shot itself, hence the -1. A magazine of 20 gives 19, 9 or 4 extra
    // missiles; a magazine of 3 at a quarter comes to -1 and is raised to 0.
    switch (b) {
      case BV_MAX: r = m - 1; break;
      case BV_HALF: r = m / 2 - 1; break;
      case BV_QUARTER: r = m / 4 - 1; break;
      default: r = 0; break;
    }
    return static_cast<int16_t>(std::max(0, r));
  }
  return 0;
}

void DoPlayerAttack(VrennPtr Mek, GameBoardPtr GB) {
  if (!VrennIsLive(Mek) || !IsMasterVrenn(Mek)) return;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AttachMenuDesc(menu, ZONE_MENU1);
  menu->DTexColor = InfoGreen;
  BuildVrennMenu(menu, Mek, VG_WEAPON);
  BuildVrennMenu(menu, Mek, VG_MODULE);
  BuildVrennMenu(menu, Mek, VG_AMMO);
  AlphaKeyMenu(menu);
  for (RPGMenuItem* it = menu->FirstItem; it != nullptr;) {
    // Fetched before the item may be removed, since its Next cannot be read afterwards.
    RPGMenuItem* next = it->Next;
    VrennPtr w = LocateVrennByNumber(Mek, it->Value);
    if (!ReadyToFire(GB, Mek, w)) {
      RemoveRPGMenuItem(menu, it);
    } else {
      it->Desc = VrennName(w) + " " + WeaponDescription(w);
    }
    it = next;
  }
  // The command lines follow the filter above, because their negative values are no tree numbers.
  // The item is kept so that its text can be switched in place.
  RPGMenuItem* called = AddRPGMenuItem(menu, I18N_MsgString("DoPlayerAttack", "Called Off"), -4);
  AddRPGMenuKey(menu, '/', -4);
  AddRPGMenuItem(menu, I18N_MsgString("DoPlayerAttack", "Wait for recharge"), -3);
  AddRPGMenuKey(menu, '.', -3);
  AddRPGMenuItem(menu, I18N_MsgString("DoPlayerAttack", "Options"), -2);
  AddRPGMenuKey(menu, '?', -2);
  AddRPGMenuItem(menu, I18N_MsgString("DoPlayerAttack", "Cancel"), -1);
  bool call_shot = false;
  PCACTIONRD_PC = Mek;
  int32_t v = 0;
  // Options and the called-shot switch return to the same menu; a weapon, waiting or cancelling
  // leaves it.
  do {
    v = SelectMenu(menu, &PCActionRedraw);
    if (v == -2) {
      PlayerCommands().PlayOptions();
    } else if (v == -4) {
      call_shot = !call_shot;
      called->Msg = I18N_MsgString("DoPlayerAttack", call_shot ? "Called On" : "Called Off");
    }
  } while (v == -2 || v == -4);
  DisposeRPGMenu(menu);
  if (v >= 0) {
    AimThatAttack(Mek, LocateVrennByNumber(Mek, v), call_shot, GB);
  } else if (v == -3) {
    WaitOnRecharge(GB, Mek);
  }
  ClrZone(ZONE_MENU);
}

void AimThatAttack(VrennPtr Mek, VrennPtr Weapon, bool CallShot, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek) || !VrennIsLive(Weapon)) return;
  if (!ReadyToFire(GB, Mek, Weapon)) {
    DialogMsg(ReplaceHash(MsgString("ATA_NotReady"), VrennName(Weapon)));
    return;
  }
  int16_t at_op = DefaultAtOp(Weapon);
  if (!SelectTarget(GB, Mek, Weapon, CallShot, at_op)) return;
  // The player may have switched weapons while aiming. SelectTarget hands the choice back through
  // Weapon, so it is checked again and its burst worked out afresh.
  if (!VrennIsLive(Weapon)) return;
  at_op = DefaultAtOp(Weapon);
  VrennPtr target = VrennIsLive(LOOKER_Vrenn) ? static_cast<VrennPtr>(LOOKER_Vrenn) : nullptr;
  // The looker's globals are copied at once, since they hold only until the next look.
  const int x = LOOKER_X;
  const int y = LOOKER_Y;
  const bool menu_control = InterfaceType(GB, Mek) == MENUBASEDINPUT;
  if (target == nullptr) {
    const int z = SquareAltitude(GB, x, y);
    if (RangeArcCheck(GB, Mek, Weapon, x, y, z)) {
      AttackerFrontend(GB, Mek, Weapon, x, y, z, at_op);
    } else if (Range(Mek, x, y) > WeaponRange(GB, Weapon) && Range(Mek, x, y) > ThrowingRange(GB, Mek, Weapon)) {
      DialogMsg(MsgString("PCATTACK_OutOfRange"));
    } else if (menu_control) {
      DialogMsg(MsgString("PCATTACK_OutOfArc"));
    } else {
      // A uid of -1 tells RLSmartAttack to aim at the stored square. The part is set to 0 because
      // a square has none to call.
      SetNAtt(Mek->NA, NAG_EPISODEDATA, NAS_TARGET, -1);
      SetSmart(Mek, NAS_SMARTX, x);
      SetSmart(Mek, NAS_SMARTY, y);
      SetSmart(Mek, NAS_SMARTTARGET, 0);
      StartSmartAttack(GB, Mek, Weapon);
    }
    return;
  }
  // Compares whole trees, so picking one's own part or carried item cancels as well.
  if (FindRoot(target) == FindRoot(Mek)) {
    DialogMsg(I18N_MsgString("AimThatAttack", "cancelled"));
    return;
  }
  if (RangeArcCheck(GB, Mek, Weapon, target)) {
    DisplayVrennInfo(target, GB);
    // -2 means no part was asked for, -1 that the menu was cancelled, and 0 or more is a part's
    // tree number.
    int32_t c = -2;
    if (CallShot && target->SubCom != nullptr) {
      c = CalledShotMenu(GB, target, true);
      if (c != -1) target = LocateVrennByNumber(target, c);
      // A called shot gives up the burst. This also holds when the menu was cancelled but the
      // configuration lets the attack go on: it then strikes the whole target with a single shot.
      at_op = 0;
    }
    if (c == -1 && Cheat_CallShot_Cancel) return;
    if (VrennIsLive(target)) AttackerFrontend(GB, Mek, Weapon, target, at_op);
  } else if (ArcCheck(GB, Mek, Weapon, target)) {
    DialogMsg(MsgString("PCATTACK_OutOfRange"));
  } else if (menu_control) {
    DialogMsg(MsgString("PCATTACK_OutOfArc"));
  } else {
    int32_t c = -2;
    if (CallShot && target->SubCom != nullptr) c = CalledShotMenu(GB, target, false);
    if (c == -1 && Cheat_CallShot_Cancel) return;
    // Without a chosen part 0 is stored, which RLSmartAttack reads as the whole target. The uid is
    // not written here: the passes use the one the aiming left on the mek.
    SetSmart(Mek, NAS_SMARTTARGET, c > -1 ? c : 0);
    StartSmartAttack(GB, Mek, Weapon);
  }
}

void RLSmartAttack(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int32_t uid = NAttValue(Mek->NA, NAG_EPISODEDATA, NAS_TARGET);
  VrennPtr target = uid == -1 ? nullptr : LocateMekByUID(GB, uid);
  const int x = Smart(Mek, NAS_SMARTX);
  const int y = Smart(Mek, NAS_SMARTY);
  const int32_t count = Smart(Mek, NAS_SMARTCOUNT) + 1;
  SetSmart(Mek, NAS_SMARTCOUNT, count);
  // The count has already gone up, so passes 1 to 5 act and the sixth gives up.
  if (count > 5) {
    EndSmartAttack(Mek);
    DialogMsg(MsgString("PCATTACK_OutOfSmartAttack"));
    return;
  }
  VrennPtr weapon = LocateVrennByNumber(Mek, Smart(Mek, NAS_SMARTWEAPON));
  if (uid == -1 && OnTheMap(x, y)) {
    if (weapon != nullptr && ArcCheck(GB, Mek, weapon, x, y)) {
      // Ended before the attack is made, so the mek has no smart action pending while the attack
      // is carried out. The weapon was looked up earlier, as this clears its number.
      EndSmartAttack(Mek);
      const int z = SquareAltitude(GB, x, y);
      if (RangeArcCheck(GB, Mek, weapon, x, y, z)) {
        AttackerFrontend(GB, Mek, weapon, x, y, z, DefaultAtOp(weapon));
      } else {
        DialogMsg(MsgString("PCATTACK_OutOfRange"));
      }
    } else if (weapon != nullptr) {
      TurnToward(GB, Mek, [&](int a) { return CheckArc(Mek, x, y, a); });
    } else {
      EndSmartAttack(Mek);
    }
    return;
  }
  // The target is looked up by uid on each pass, so one that has left the board, been put out of
  // action or dropped out of sight ends the attack quietly. A uid of -1 with a square off the map
  // ends here too.
  if (target == nullptr || !VrennOperational(target) || !MekVisible(GB, target) || weapon == nullptr ||
      !ReadyToFire(GB, Mek, weapon)) {
    EndSmartAttack(Mek);
    return;
  }
  if (ArcCheck(GB, Mek, weapon, target)) {
    EndSmartAttack(Mek);
    const int32_t part = Smart(Mek, NAS_SMARTTARGET);
    VrennPtr aim = target;
    int16_t at_op = DefaultAtOp(weapon);
    if (part > 0) {
      VrennPtr p = LocateVrennByNumber(target, part);
      // If the called part can no longer be found, the shot goes at the whole target, still
      // without a burst.
      if (p != nullptr) aim = p;
      at_op = 0;
    }
    // Range and arc are measured to the target itself, even when the shot is aimed at one of its
    // parts.
    if (RangeArcCheck(GB, Mek, weapon, target)) {
      AttackerFrontend(GB, Mek, weapon, aim, at_op);
    } else {
      DialogMsg(MsgString("PCATTACK_OutOfRange"));
    }
    return;
  }
  TurnToward(GB, Mek, [&](int a) { return CheckArc(Mek, target, a); });
}

void RLQuickAttack(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  VrennPtr best = nullptr;
  int best_reach = 0;
  int best_dc = 0;
  auto consider = [&](VrennPtr it) {
    if (!ReadyToFire(GB, Mek, it)) return;
    const int reach = std::max<int>(WeaponRange(GB, it), ThrowingRange(GB, Mek, it));
    const int dc = WeaponDC(it, 0);
    // A longer reach wins whatever the damage. With equal reach only higher damage replaces the
    // best, so of two equal weapons the one visited first stays.
    if (best == nullptr || reach > best_reach || (reach == best_reach && dc > best_dc)) {
      best = it;
      best_reach = reach;
      best_dc = dc;
    }
  };
  EachPart(Mek->SubCom, consider);
  // Carried things are considered as well, because the reach counts throwing.
  EachPart(Mek->InvCom, consider);
  if (best != nullptr) {
    AimThatAttack(Mek, best, false, GB);
    return;
  }
  DialogMsg(I18N_MsgString("RLQuickAttack", "dont have a weapon"));
  WaitOnRecharge(GB, Mek);
}

bool CoreBumpAttack(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target) {
  if (GB == nullptr || !VrennIsLive(Mek) || !VrennIsLive(Target)) return false;
  VrennPtr best = nullptr;
  EachPart(Mek->SubCom, [&](VrennPtr it) {
    if (!CloseWeaponKind(it) || !ReadyToFire(GB, Mek, it) || !RangeArcCheck(GB, Mek, it, Target)) return;
    if (best == nullptr) {
      best = it;
      return;
    }
    const int nr = WeaponRange(nullptr, it);
    const int orr = WeaponRange(nullptr, best);
    // Close-combat weapons first; otherwise only a harder hit in the same
    // band of ranges wins.
    if (nr <= 2 && orr > 2) {
      best = it;
    } else if (nr / 3 == orr / 3 && WeaponDC(it, 0) > WeaponDC(best, 0)) {
      best = it;
    }
  });
  if (best == nullptr) return false;
  AttackerFrontend(GB, Mek, best, Target, 0);
  // A made bump attack also drops whatever smart action was pending.
  SetSmart(Mek, NAS_SMARTACTION, 0);
  return true;
}

void RLBumpAttack(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target) {
  if (GB == nullptr || !VrennIsLive(Mek) || !VrennIsLive(Target)) return;
  if (CoreBumpAttack(GB, Mek, Target)) return;
  DialogMsg(I18N_MsgString("RLBumpAttack", "dont have a weapon"));
  WaitOnRecharge(GB, Mek);
  SetSmart(Mek, NAS_SMARTACTION, 0);
}

// Nil when nothing is ready. Unlike RLQuickAttack it looks only at weapons and modules of the
// body's own tree, neither at carried items nor at throwing.
VrennPtr ClickAttackWeapon(GameBoardPtr GB, VrennPtr Mek) {
  if (!VrennIsLive(Mek)) return nullptr;
  VrennPtr best = nullptr;
  EachPart(Mek->SubCom, [&](VrennPtr it) {
    if (!CloseWeaponKind(it) || !ReadyToFire(GB, Mek, it)) return;
    if (best == nullptr) {
      best = it;
      return;
    }
    const int nr = WeaponRange(nullptr, it);
    const int orr = WeaponRange(nullptr, best);
    if (nr > orr || (nr == orr && WeaponDC(it, 0) > WeaponDC(best, 0))) best = it;
  });
  return best;
}

void WaitOnRecharge(GameBoardPtr GB, VrennPtr Mek) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  const int64_t clock = GB->ComTime;
  // The longest wait, which stands if nothing recharges sooner. At clock 1000 with recharge times
  // 990, 1012 and 1030, the 990 is already past and the wait ends at 1012; without any it ends at
  // 1061.
  int64_t t = clock + 61;
  // A destroyed part and everything below it cannot recharge anything.
  struct Walk {
    int64_t clock;
    int64_t* t;
    void Run(VrennPtr list) {
      for (VrennPtr p = list; p != nullptr; p = p->Next) {
        if (!VrennIsLive(p) || !NotDestroyed(p)) continue;
        if (CloseWeaponKind(p)) {
          const int64_t r = NAttValue(p->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE);
          if (clock < r && r < *t) *t = r;
        }
        Run(p->SubCom);
        Run(p->InvCom);
      }
    }
  } walk{clock, &t};
  walk.Run(Mek->SubCom);
  // Game time is 64 bits wide but the attribute holds 32, so the time is capped before the cast
  // instead of wrapping.
  SetNAtt(Mek->NA, NAG_ACTION, NAS_CALLTIME, static_cast<int32_t>(std::min<int64_t>(t, V_MAX)));
}
