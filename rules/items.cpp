/*
 * Moves parts between inventories, subcomponent lists and the board: loading ammunition, emptying
 * a wreck or body, changing equipment, and taking mecha parts out or putting them in by a skill
 * roll. A part is taken off its old list before it joins a new one, and GivePartToPC is the common
 * end for parts handed to a character. Passing a nil board is allowed; the actions then cost no
 * time and nothing is dropped on the ground.
 */
#include "rules/items.h"

#include "core/base/i18nmsg.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/treenumber.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/locale.h"

// Part must not be nil. The list is found by looking, as a parent may hold the part as a
// subcomponent or in its inventory; a part on neither is left alone.
void UnlinkFromParent(VrennPtr Part) {
  VrennPtr parent = Part->Parent;
  if (parent == nullptr) return;
  if (IsFoundAlongTrack(parent->SubCom, Part)) {
    DelinkVrenn(parent->SubCom, Part);
  } else if (IsFoundAlongTrack(parent->InvCom, Part)) {
    DelinkVrenn(parent->InvCom, Part);
  }
}

// Part must already be off its old list, as nothing here unlinks it. Without a board there is no
// ground to put it on, so it goes into the inventory even where the slot is not legal.
void GivePartToPC(GameBoardPtr GB, VrennPtr Part, VrennPtr PC) {
  if (!VrennIsLive(Part) || !VrennIsLive(PC)) return;
  if (GB == nullptr || IsLegalSlot(PC, Part)) {
    InsertInvCom(PC, Part);
    return;
  }
  VrennPtr root = FindRoot(PC);
  int32_t team = NAttValue(PC->NA, NAG_LOCATION, NAS_TEAM);
  // The team of the root, where there is one, outranks that of PC; a part dropped by a lancemate
  // goes to the player's team.
  if (root != nullptr) team = NAttValue(root->NA, NAG_LOCATION, NAS_TEAM);
  if (team == NAV_LANCEMATETEAM) team = NAV_DEFPLAYERTEAM;
  SetNAtt(Part->NA, NAG_LOCATION, NAS_TEAM, team);
  DeployMek(GB, Part, false);
  // Left at 0,0 the part would be lost to the player: it lands at the feet
  // of whoever could not hold it.
  if (root != nullptr && OnTheMap(root)) {
    SetNAtt(Part->NA, NAG_LOCATION, NAS_X, NAttValue(root->NA, NAG_LOCATION, NAS_X));
    SetNAtt(Part->NA, NAG_LOCATION, NAS_Y, NAttValue(root->NA, NAG_LOCATION, NAS_Y));
  }
}

bool NeedAmmo(VrennPtr Weapon) {
  return VrennIsLive(Weapon) && Weapon->G == VG_WEAPON && (Weapon->S == GS_BALLISTIC || Weapon->S == GS_MISSILE);
}

void InstallAmmo(GameBoardPtr GB, VrennPtr PC, VrennPtr Gun, VrennPtr Ammo) {
  if (!VrennIsLive(PC) || !VrennIsLive(Gun) || !VrennIsLive(Ammo)) return;
  // The old magazines leave first; take each successor before moving one.
  VrennPtr mag = Gun->SubCom;
  while (mag != nullptr) {
    VrennPtr next = mag->Next;
    // Ammo may already sit in this gun; it is passed over here and relinked below.
    if (VrennIsLive(mag) && mag->G == VG_AMMO && mag != Ammo) {
      DelinkVrenn(Gun->SubCom, mag);
      InsertInvCom(PC, mag);
    }
    mag = next;
  }
  UnlinkFromParent(Ammo);
  InsertSubCom(Gun, Ammo);
  if (GB != nullptr) WaitAMinute_Part(GB, PC, ReactionTime(PC));
}

// A weapon that still has good ammunition is left as it is and counts as success. Report is
// written only when a spare was found, so the caller's text is otherwise unchanged.
bool ReloadAmmo(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon, std::string* Report) {
  if (!VrennIsLive(User) || !NeedAmmo(Weapon)) return false;
  if (LocateGoodAmmo(Weapon) != nullptr) return true;
  VrennPtr spare = SearchGoodAmmo(User, Weapon);
  if (spare != nullptr) {
    if (Report != nullptr) {
      *Report = ReplaceHash(I18N_MsgString("ReloadAmmo", "Ammo loaded"), VrennName(LocatePilot(User)),
                            VrennName(Weapon), VrennName(spare));
    }
    InstallAmmo(GB, User, Weapon, spare);
  }
  return LocateGoodAmmo(Weapon) != nullptr;
}

// Returns the credits of Part and its live subcomponents, skipping cockpits and all below them.
// Credits are set to 0 as they are counted, so a second call does not pay them again. With no
// board they are still collected, but the items stay where they are.
int32_t Shakedown(GameBoardPtr GB, VrennPtr Part, int X, int Y) {
  if (!VrennIsLive(Part)) return 0;
  int64_t total = NAttValue(Part->NA, NAG_EXPERIENCE, NAS_CREDITS);
  SetNAtt(Part->NA, NAG_EXPERIENCE, NAS_CREDITS, 0);
  SetNAtt(Part->NA, NAG_EPISODEDATA, NAS_RANSACKED, 1);
  if (GB != nullptr) {
    // Takes the head of the list until it is empty. Each item is unlinked first, because its Next
    // is then used to put it at the front of the board's list.
    while (Part->InvCom != nullptr) {
      VrennPtr item = Part->InvCom;
      DelinkVrenn(Part->InvCom, item);
      if (VrennIsLive(item) && NotDestroyed(item)) {
        SetNAtt(item->NA, NAG_LOCATION, NAS_X, X);
        SetNAtt(item->NA, NAG_LOCATION, NAS_Y, Y);
        item->Next = GB->Meks;
        GB->Meks = item;
      } else {
        DisposeVrenn(item);
      }
    }
  }
  for (VrennPtr sub = Part->SubCom; sub != nullptr; sub = sub->Next) {
    if (VrennIsLive(sub) && sub->G != VG_COCKPIT) total = sat::SatAdd(total, Shakedown(GB, sub, X, Y));
  }
  return sat::Sat32(total);
}

namespace {

bool InAnInventory(VrennPtr Item) {
  return Item->Parent != nullptr && IsFoundAlongTrack(Item->Parent->InvCom, Item);
}

// Slot is Item or lies below it.
bool WithinTree(VrennPtr Item, VrennPtr Slot) {
  for (VrennPtr p = Slot; p != nullptr; p = p->Parent)
    if (p == Item) return true;
  return false;
}

}  // namespace

// An item that is not in an inventory, such as an installed subcomponent, is refused without cost.
void UnequipItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Item) || !InAnInventory(Item)) return;
  DelinkVrenn(Item->Parent->InvCom, Item);
  GivePartToPC(GB, Item, PC);
  if (GB != nullptr) WaitAMinute(GB, PC, ReactionTime(PC));
}

void EquipItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Slot, VrennPtr Item) {
  if (!VrennIsLive(PC) || !VrennIsLive(Slot) || !VrennIsLive(Item) || !InAnInventory(Item)) return;
  // Putting an item into itself or a part below it would close the tree into a loop.
  if (WithinTree(Item, Slot)) return;
  // Unequipping moves the old item out of this list: its successor is
  // read first, and marked vrenns are left for the purge.
  for (VrennPtr old = Slot->InvCom, next = nullptr; old != nullptr; old = next) {
    next = old->Next;
    // Only items of the same G make room for the new one. Each of them costs its own wait, on top
    // of the one for equipping.
    if (VrennIsLive(old) && old != Item && old->G == Item->G) UnequipItem(GB, PC, old);
  }
  DelinkVrenn(Item->Parent->InvCom, Item);
  InsertInvCom(Slot, Item);
  if (GB != nullptr) WaitAMinute(GB, PC, ReactionTime(PC));
}

namespace {

constexpr int kMechaEngineering = 31;


}  // namespace

// The first test that matches decides and the later ones are not asked: a support is judged by its
// own switch alone, whatever the scale of its parent.
bool CanBeExtracted(VrennPtr Item) {
  if (!VrennIsLive(Item)) return false;
  if (Cheat_MechaCustomize_Limitless) return true;
  if (Item->G == VG_SUPPORT) return Cheat_MechaCustomize_FreeSupport;
  if (Item->G == VG_COCKPIT) return Cheat_MechaCustomize_FreeCockpit;
  if (IsMasterVrenn(Item)) return Cheat_MechaCustomize_FreeMasterVrenn;
  if (Item->Parent == nullptr) return Cheat_MechaCustomize_FreeParent;
  if (Item->Parent->Scale == 0) return Cheat_MechaCustomize_FreeScale;
  if (Item->G == VG_MODIFIER) return Cheat_MechaCustomize_FreeModifier;
  if (Item->G == VG_MODULE && Item->S == GS_BODY) return Cheat_MechaCustomize_FreeBodyModule;
  return true;
}

int16_t MechaEngineeringRoll(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC) {
  int16_t skill = 0;
  // The team's skill comes from the board if there is one, else from LList; TruePC's own skill is
  // used only when both are nil.
  if (GB != nullptr) {
    skill = TeamSkill(GB, NAV_DEFPLAYERTEAM, kMechaEngineering);
  } else if (LList != nullptr) {
    skill = TeamSkill(LList, kMechaEngineering);
  } else {
    skill = SkillValue(TruePC, kMechaEngineering);
  }
  return RollStep(skill);
}

PartWork ExtractItem(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr PC, VrennPtr& Item) {
  if (!VrennIsLive(TruePC) || !VrennIsLive(PC) || !VrennIsLive(Item)) return PartWork::Refused;
  VrennPtr parent = Item->Parent;
  if (parent == nullptr || !IsFoundAlongTrack(parent->SubCom, Item)) return PartWork::Refused;
  // Two thresholds split the roll. A module of complexity 4 and V 3 has base 6 and target 6 + 8 -
  // 3 = 11: a roll of 12 or more frees it, 7 to 11 wrecks it, 6 or less leaves it in place.
  const int32_t base = ComponentComplexity(Item) + 2;
  int32_t target = 0;
  if (Item->G == VG_MODULE) {
    target = base + 8 - Item->V;
  } else if (Item->Scale < parent->Scale) {
    target = base + 5;
  } else {
    target = base + 10 - UnscaledMaxDamage(Item);
  }
  // Sturdy parts could push the target below base: complexity 4 and damage 13 give 3, which is
  // raised to 7, so only a roll of 7 wrecks the part.
  if (target < base) target = base + 1;
  const int16_t roll = MechaEngineeringRoll(GB, LList, TruePC);
  // Practice, mental strain and time are charged whatever the roll brings.
  DoleSkillExperience(TruePC, kMechaEngineering, 1);
  AddMentalDown(TruePC, 1);
  if (GB != nullptr) WaitAMinute(GB, TruePC, 5 * static_cast<int32_t>(ReactionTime(TruePC)));
  if (roll > target) {
    DelinkVrenn(parent->SubCom, Item);
    GivePartToPC(GB, Item, PC);
    DoleSkillExperience(TruePC, kMechaEngineering, 2);
    DoleExperience(TruePC, 1);
    return PartWork::Done;
  }
  if (roll > base) {
    RemoveVrenn(parent->SubCom, Item);
    // The part is gone, so the caller's pointer is cleared along with it.
    Item = nullptr;
    return PartWork::Wrecked;
  }
  return PartWork::Failed;
}

// All refusals come before the wait and the roll, so a refused attempt costs nothing.
PartWork InstallItem(GameBoardPtr GB, VrennPtr LList, VrennPtr TruePC, VrennPtr Slot, VrennPtr& Item) {
  if (!VrennIsLive(TruePC) || !VrennIsLive(Slot) || !VrennIsLive(Item)) return PartWork::Refused;
  if (FindVrennIndex(Item, Slot) != -1 || WithinTree(Item, Slot)) return PartWork::Refused;
  if (CurrentMental(TruePC) < 1) return PartWork::Refused;
  if (Slot->Scale == 0 && !Cheat_MechaCustomize_FreeScale) return PartWork::Refused;
  VrennPtr parent = Item->Parent;
  if (parent == nullptr || !IsFoundAlongTrack(parent->InvCom, Item)) return PartWork::Refused;
  int32_t difficulty = 20;
  switch (Item->G) {
    case VG_MODULE: difficulty = 15; break;
    case VG_WEAPON:
    case VG_MOVESYS: difficulty = 10; break;
    case VG_SENSOR: difficulty = 30; break;
    case VG_MODIFIER: difficulty = 25; break;
    default: break;
  }
  const bool smaller = Item->Scale < Slot->Scale;
  if (smaller) difficulty /= 2;
  int32_t wreck = 7;
  if (Item->G == VG_MODULE) {
    wreck = 8 - Item->V;
  } else if (UnscaledMaxDamage(Item) >= 1 && !smaller) {
    wreck = 10 - UnscaledMaxDamage(Item);
  }
  // With this floor a roll below 3 wrecks the part however sturdy it is.
  if (wreck < 3) wreck = 3;
  const int32_t sum = static_cast<int32_t>(ComponentComplexity(Item)) + SubComComplexity(Slot);
  // Overfilling a slot makes the work harder: an item of 5 joining parts of 8 in a slot of 10
  // makes 13, which adds 3 + 5 = 8. A master slot is exempt.
  if (sum > ComponentComplexity(Slot) && !IsMasterVrenn(Slot)) {
    difficulty += sum - ComponentComplexity(Slot) + 5;
  }
  if (GB != nullptr) WaitAMinute(GB, TruePC, 5 * static_cast<int32_t>(ReactionTime(TruePC)));
  const int16_t roll = MechaEngineeringRoll(GB, LList, TruePC);
  PartWork result = PartWork::Failed;
  // Success is tested first because the two ranges can overlap. A smaller weapon in a roomy slot
  // has difficulty 5 and wreck 7: a roll of 6 installs it, 5 or less destroys it.
  if (roll > difficulty) {
    DoleSkillExperience(TruePC, kMechaEngineering, 5);
    DoleExperience(TruePC, 10);
    DelinkVrenn(parent->InvCom, Item);
    InsertSubCom(Slot, Item);
    result = PartWork::Done;
  } else if (roll < wreck) {
    RemoveVrenn(parent->InvCom, Item);
    Item = nullptr;
    result = PartWork::Wrecked;
  }
  AddMentalDown(TruePC, 1);
  DoleSkillExperience(TruePC, kMechaEngineering, 1);
  return result;
}
