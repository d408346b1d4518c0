/*
 * Applies a player's choice about an item to the game state and reports refusals in the dialog
 * console. Clue skills end in UseScriptItem, which runs a script stored on the item, while eating
 * and field repair use up a stock and free it through RemoveFromParent once it is spent.
 * Continuous use, scripts and eating set backpack::ForceQuit so that the screen closes. The menus
 * here leave their context in backpack::InfoVrenn and InfoGB before opening, since the redraw
 * callback is passed without arguments.
 */
#include "game/inventory/useitem.h"

#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmswag.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/inventory/backpack.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/items.h"
#include "rules/skilluse.h"
#include "script/engine/zstriggers.h"
#include "world/clock/attackfe.h"

namespace {

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

void Say(const std::string& key, VrennPtr Item) { DialogMsg(ReplaceHash(MsgString(key), VrennName(Item))); }

// Takes the vrenn out of whichever list of its parent holds it and frees it.
void RemoveFromParent(VrennPtr Part) {
  // A vrenn without a parent is neither unlinked nor freed, so one lying loose on the board stays
  // there.
  if (Part->Parent == nullptr) return;
  UnlinkFromParent(Part);
  DisposeVrenn(Part);
}

// For repair fuel, S holds the number of the skill it serves, so it is compared with
// RepairSkillIndex; fuel for the other repair skills is not offered.
bool RobotPart(VrennPtr v) {
  switch (v->G) {
    case VG_WEAPON:
    case VG_SHIELD:
    case VG_EXARMOR:
    case VG_SENSOR:
    case VG_ELECTRONICS: return true;
    case VG_REPAIRFUEL: return v->S == RepairSkillIndex(1) || v->S == RepairSkillIndex(5);  // mecha or general repair
    default: return false;
  }
}

}  // namespace

void StartContinuousUseItem(GameBoardPtr GB, VrennPtr TruePC, VrennPtr Item) {
  if (!VrennIsLive(TruePC) || !VrennIsLive(Item)) return;
  // The item is remembered by its number in TruePC's tree instead of by pointer; zero or less
  // means that it was not found there.
  const int32_t n = FindVrennIndex(TruePC, Item);
  if (n <= 0) {
    DialogMsg(MsgString("BACKPACK_CantUse"));
    return;
  }
  WaitAMinute(GB, TruePC, 1);
  SetNAtt(TruePC->NA, NAG_LOCATION, NAS_SMARTACTION, NAV_USEITEM);
  SetNAtt(TruePC->NA, NAG_LOCATION, NAS_SMARTWEAPON, n);
  SetNAtt(TruePC->NA, NAG_LOCATION, NAS_SMARTCOUNT, 3);
  backpack::ForceQuit = true;
}

void UseScriptItem(GameBoardPtr GB, VrennPtr TruePC, VrennPtr Item, const std::string& T) {
  if (!VrennIsLive(Item)) return;
  if (SAttValue(Item->SA, T).empty()) {
    Say("BACKPACK_CannotUseScript", Item);
    return;
  }
  Say("BACKPACK_Script_" + T, Item);
  // Without a live TruePC no time is charged, but the script still runs.
  if (VrennIsLive(TruePC)) WaitAMinute(GB, TruePC, ReactionTime(TruePC));
  backpack::ForceQuit = true;
  if (GB != nullptr) GFCombatDisplay(GB);
  std::string label = T;
  TriggerVrennScript(GB, Item, label);
}

void UseSkillOnItem(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr Item) {
  if (!VrennIsLive(Item)) return;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
  // A character with this talent is offered each clue skill, even those that nobody on the side
  // has.
  const bool jack = VrennIsLive(TruePC) && HasTalent(TruePC, NAS_JACKOFALL);
  for (int skill = 1; skill <= NUMSKILL; ++skill) {
    if (SkillMan(skill).Usage != USAGE_CLUE) continue;
    if (!(TeamHasSkill(GB, NAV_DEFPLAYERTEAM, skill) || TeamHasSkill(LList, skill) || jack)) continue;
    AddRPGMenuItem(menu,
                   ReplaceHash(I18N_MsgString("BACKPACK", "ClueSkillPrompt"), I18N_Name("SkillMan", SkillMan(skill).Name),
                               VrennName(Item)),
                   skill);
  }
  AddRPGMenuItem(menu, MsgString("BACKPACK_CancelSkillUse"), -1);
  backpack::InfoVrenn = VrennIsLive(TruePC) ? TruePC : nullptr;
  backpack::InfoGB = GB;
  const int32_t r = SelectMenu(menu, &MiscProcRedraw);
  DisposeRPGMenu(menu);
  // The menu value is the skill number, so choosing skill 5 runs "CLUE5". Whether Item has such a
  // script is only tested in UseScriptItem, which reports a missing one.
  if (r != -1) UseScriptItem(GB, TruePC, Item, "CLUE" + std::to_string(r));
}

void EatItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item)) return;
  VrennPtr eater = LocatePilot(PC);
  if (!VrennIsLive(eater)) {
    Say("BACKPACK_CantBeEaten", Item);
    return;
  }
  const int32_t hunger = NAttValue(eater->NA, NAG_CONDITION, NAS_HUNGER);
  // Food is refused unless hunger exceeds half its value: with V = 10, hunger 5 is refused and
  // hunger 6 is accepted. Food with V = 0 skips the test and can be eaten at any time.
  if (Item->V != 0 && Item->V / 2 >= hunger) {
    DialogMsg(MsgString("BACKPACK_NotHungry"));
    return;
  }
  DialogMsg(ReplaceHash(I18N_MsgString("BACKPACK", "YouAreEating"), VrennName(eater), VrennName(Item)));
  // The product is formed in 64 bits and the added 1 makes even weightless food take time. A total
  // of 70000 is spent as 32767, 32767 and a final 4466.
  int64_t t = static_cast<int64_t>(ReactionTime(eater)) * VrennMass(Item) + 1;
  while (t > EAT_TIME_STEP) {
    WaitAMinute(GB, eater, static_cast<int32_t>(EAT_TIME_STEP));
    t -= EAT_TIME_STEP;
  }
  WaitAMinute(GB, eater, static_cast<int32_t>(t));
  backpack::ForceQuit = true;
  // Hunger may drop below zero: hunger 6 less a value of 10 leaves -4, so the next meal is refused
  // sooner.
  SetNAtt(eater->NA, NAG_CONDITION, NAS_HUNGER, static_cast<int32_t>(static_cast<int64_t>(hunger) - Item->V));
  // Negative morale damage raises morale, so a positive boost on the food cheers the eater.
  AddMoraleDmg(eater, -FOOD_MORALE_FACTOR * static_cast<int32_t>(Item->Stat[STAT_MORALEBOOST]));
  const std::string effect = SAttValue(Item->SA, "EFFECT");
  if (!effect.empty()) {
    if (GB != nullptr) GFCombatDisplay(GB);
    EffectFrontend(GB, Item, eater, effect, "");
    // The effect may have done away with the food itself (or the eater):
    // a marked item is left to the purge and no portion is counted.
    if (!VrennIsLive(Item)) return;
  }
  Item->Stat[STAT_FOODQUANTITY] = static_cast<int16_t>(Item->Stat[STAT_FOODQUANTITY] - 1);
  // The last portion takes the count from 1 to 0 and frees the food, so Item must not be used
  // after this call.
  if (Item->Stat[STAT_FOODQUANTITY] <= 0) RemoveFromParent(Item);
}

void AddRepairOptions(RPGMenu* Menu, VrennPtr PC, VrennPtr Item) {
  if (Menu == nullptr || !VrennIsLive(PC) || !VrennIsLive(Item)) return;
  VrennPtr pilot = LocatePilot(PC);
  if (!VrennIsLive(pilot)) return;
  for (int i = 1; i <= 6; ++i) {
    const int skill = RepairSkillIndex(i);
    if (NAttValue(pilot->NA, NAG_SKILL, static_cast<int16_t>(skill)) <= 0) continue;
    if (TotalRepairableDamage(Item, skill) <= 0) continue;
    // The value carries i, not the skill number; 103 therefore stands for RepairSkillIndex(3).
    AddRPGMenuItem(Menu, ReplaceHash(I18N_MsgString("BACKPACK_Repair"), I18N_Name("SkillMan", SkillMan(skill).Name)),
                   100 + i);
  }
}

void DoFieldRepair(GameBoardPtr GB, VrennPtr PC, VrennPtr Item, int Skill) {
  if (!VrennIsLive(PC)) {
    DialogMsg(MsgString("PCREPAIR_NoRepairFuel"));
    return;
  }
  if (!VrennIsLive(Item) || TotalRepairableDamage(Item, Skill) <= 0) {
    DialogMsg(MsgString("PCREPAIR_NoDamageDone"));
    return;
  }
  // Fuel is looked up before the repair is tried, so without any nothing is repaired and no skill
  // is used.
  VrennPtr fuel = SeekVrenn(PC, VG_REPAIRFUEL, Skill);
  if (fuel == nullptr) {
    DialogMsg(MsgString("PCREPAIR_NoRepairFuel"));
    return;
  }
  const int32_t points = UseRepairSkill(GB, PC, Item, Skill);
  std::string report = ReplaceHash(MsgString("PCREPAIR_UseSkill" + std::to_string(Skill)), VrennName(Item));
  VrennPtr root = FindRoot(Item);
  // When the repaired thing belongs to a character who is already destroyed, the attempt adds 30
  // structural damage to the root, capped at the 32-bit maximum, and the report speaks of the
  // death instead of the points.
  if (root != nullptr && root->G == VG_CHARACTER && !NotDestroyed(root)) {
    const int64_t dmg = static_cast<int64_t>(NAttValue(root->NA, NAG_DAMAGE, NAS_STRUCDAMAGE)) + 30;
    SetNAtt(root->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, dmg > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dmg));
    report += ReplaceHash(MsgString("PCREPAIR_DEAD"), VrennName(root));
  } else if (points > 0) {
    report += std::to_string(points) + MsgString("PCREPAIR_Success" + std::to_string(Skill));
  } else {
    report += MsgString("PCREPAIR_Failure" + std::to_string(Skill));
  }
  DialogMsg(report);
  // Fuel pays for the points after the repair, so the last of it may cover more than it held: 20
  // units against 25 points leave -5, and the fuel is removed. Zero points cost nothing.
  const int64_t left = static_cast<int64_t>(fuel->V) - points;
  fuel->V = static_cast<int16_t>(left < INT16_MIN ? INT16_MIN : left);
  if (left <= 0) {
    // The message needs the fuel's name, so it has to come before the fuel is freed.
    DialogMsg(ReplaceHash(MsgString("PCREPAIR_FuelUsedUp"), VrennName(fuel)));
    RemoveFromParent(fuel);
  }
}

VrennPtr SelectRobotParts(GameBoardPtr GB, VrennPtr PC) {
  if (!VrennIsLive(PC)) return nullptr;
  if (Graphical()) {
    backpack::InfoGB = GB;
    backpack::InfoVrenn = PC;
  } else {
    DrawBPBorder();
    GameMsg(MsgString("SELECT_ROBOT_PARTS"), ZONE_EQPMENU, MenuItem);
  }
  VrennPtr parts = nullptr;
  for (;;) {
    // The menu is rebuilt on each pass because taking a part out shifts the positions of those
    // behind it.
    RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INVMENU);
    menu->Mode = RPMNOCLEANUP;
    int32_t n = 0;
    for (VrennPtr v = PC->InvCom; v != nullptr; v = v->Next) {
      if (!VrennIsLive(v)) continue;
      // Items that are no robot parts are counted too, because the value is used as a position in
      // the whole inventory: a weapon behind one other live item gets 2, not 1.
      ++n;
      if (RobotPart(v)) AddRPGMenuItem(menu, FullVrennName(v), n, FormatDescString(v));
    }
    RPMSortAlpha(menu);
    AlphaKeyMenu(menu);
    // Added after the sorting and the letter keys, so the exit line stays last and takes no
    // letter.
    AddRPGMenuItem(menu, MsgString("EXIT"), -1);
    const int32_t r = SelectMenu(menu, &RobotPartRedraw);
    DisposeRPGMenu(menu);
    if (r == -1) break;
    VrennPtr part = r >= 1 ? RetrieveVrennSib(PC->InvCom, r) : nullptr;
    if (part != nullptr) {
      DelinkVrenn(PC->InvCom, part);
      // What the part carried stays with the builder; take each successor
      // before the move.
      for (VrennPtr c = part->InvCom, next = nullptr; c != nullptr; c = next) {
        next = c->Next;
        DelinkVrenn(part->InvCom, c);
        InsertInvCom(PC, c);
      }
      AppendVrenn(parts, part);
    }
    // The test follows each addition, so the tenth part ends the choice without a further menu.
    if (NumSiblingVrenns(parts) > 9) break;
  }
  return parts;
}
