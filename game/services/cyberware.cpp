// The cyberware clinic: an implant the PC carries goes into the body for a
// fee, two hours, stamina and mental strain, and a trauma roll.
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/inventory/menuvrenn.h"
#include "game/services/services.h"
#include "game/services/services_internal.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/qmchars.h"
#include "world/clock/clock.h"

using sat::i64;
using namespace services;

// Twice the price of advancing the cybertech skill from the surgeon's own rank, computed without
// reference to any character, so the customer's skills do not enter into it.
int64_t CyberwareFee(VrennPtr NPC) {
  if (!VrennIsLive(NPC)) return 0;
  const int32_t rank = NAttValue(NPC->NA, NAG_SKILL, SKILL_CYBERTECH);
  return sat::SatMul(2, SkillAdvCost(nullptr, rank));
}

// Removes every other live part directly under Slot that names the same CYBERSLOT, ignoring case.
// The displaced implants are not moved to the inventory.
void ClearCyberSlot(VrennPtr Slot, VrennPtr Item) {
  if (!VrennIsLive(Slot) || !VrennIsLive(Item)) return;
  const std::string slot = SAttValue(Item->SA, "CYBERSLOT");
  // An item that names no slot displaces nothing; without this test it would match all parts that
  // name none either.
  if (slot.empty()) return;
  VrennPtr p = Slot->SubCom;
  while (p != nullptr) {
    // Fetched first, since p may be removed before the walk moves on.
    VrennPtr next = p->Next;
    if (p != Item && VrennIsLive(p) && EqualsNoCase(SAttValue(p->SA, "CYBERSLOT"), slot)) {
      RemoveVrenn(Slot->SubCom, p);
    }
    p = next;
  }
}

// A positive trait scales the trauma down and a negative one adds half its size. A trauma of 20
// becomes 15 at P = 100 (20 * 300 / 400) and 45 at P = -50 (20 + 25).
int64_t TraumaAfterTrait(int64_t V, int64_t P) {
  if (P > 0) return V * (400 - P) / 400;
  if (P < 0) return V + (-P) / 2;
  return V;
}

// Takes off the amount by which the roll beats the trauma, down to 1 at least, and grades the
// result. From 20, a sum of 25 leaves 15 and grade 1, 32 leaves 8 and grade 2, and 39 or more
// leaves 1 and grade 3.
int TraumaAfterRoll(int64_t& V, int64_t Sum) {
  const i64 orig = V;
  if (V < Sum) {
    V -= Sum - V;
    if (V < 1) V = 1;
  }
  // Tested before the halving check, which a value of 1 would often pass as well.
  if (V == 1) return 3;
  if (V < orig / 2) return 2;
  return 1;
}

// Rolls the surgeon's skill three times against the trauma and writes the reduced value back into
// the item. An item that is no modifier, or has no trauma, is left alone and gets the middle
// grade.
int ReduceTrauma(VrennPtr PC, VrennPtr NPC, VrennPtr Item) {
  if (!VrennIsLive(Item) || Item->G != VG_MODIFIER || Item->V <= 0) return 2;
  i64 v = Item->V;
  const i64 p = VrennIsLive(PC) ? NAttValue(PC->NA, NAG_CHARDESCRIPTION, NAS_PRAGMATIC) : 0;
  v = TraumaAfterTrait(v, p);
  const int16_t skill = SkillValue(NPC, SKILL_CYBERTECH);
  i64 sum = 0;
  for (int i = 0; i < 3; ++i) {
    const int16_t r = RollStep(skill);
    sum += r;
  }
  const int digit = TraumaAfterRoll(v, sum);
  Item->V = sat::Sat16(v);
  return digit;
}

namespace {

// The state of one visit. PC pays and is the root for item numbers, while Pilot is the one whose
// inventory is searched.
struct Clinic {
  GameBoardPtr GB;
  VrennPtr PC, NPC, Pilot;

  RPGMenu* CreateCyberMenu() {
    RPGMenu* menu = InteractMenu();
    if (!VrennIsLive(Pilot)) return menu;
    for (VrennPtr it = Pilot->InvCom; it != nullptr; it = it->Next) {
      if (!VrennIsLive(it) || !AStringHasBString(SAttValue(it->SA, "TYPE"), "CYBER")) continue;
      // Numbered within PC's tree rather than Pilot's, because InstallCyberware looks the choice
      // up from PC.
      AddRPGMenuItem(menu, VrennName(it), FindVrennIndex(PC, it));
    }
    return menu;
  }

  bool WillingToPay() {
    const i64 fee = CyberwareFee(NPC);
    RPGMenu* menu = InteractMenu();
    AddRPGMenuItem(menu, MsgString("SERVICES_Cyber_Pay_Yes"), 1);
    AddRPGMenuItem(menu, MsgString("SERVICES_Cyber_Pay_No"), -1);
    SetChatMessage(ReplaceHash(MsgString("SERVICES_Cyber_Pay"), Num(fee)));
    const int32_t n = Select(menu);
    DisposeRPGMenu(menu);
    // Agreeing without enough credits counts as a refusal. On success the fee is taken here, so
    // the installation must follow.
    if (n != 1 || Credits(PC) < fee) return false;
    AddCredits(PC, -fee);
    return true;
  }

  void PerformInstallation(VrennPtr Slot, VrennPtr Item) {
    RPGMenu* wait = InteractMenu();
    AddRPGMenuItem(wait, MsgString("SERVICES_Cyber_WaitPrompt"), -1);
    ClearCyberSlot(Slot, Item);
    // The item has to leave the inventory before InsertSubCom links it into the body, or it would
    // hang in two lists.
    if (Item->Parent != nullptr) DelinkVrenn(Item->Parent->InvCom, Item);
    const int t = ReduceTrauma(PC, NPC, Item);
    InsertSubCom(Slot, Item);
    if (GB != nullptr) QuickTime(GB, 7200);
    // With draws of 0 to 7, this gives a strain of 3 to 24. Stamina and mental strain are rolled
    // separately.
    int strain = 3;
    for (int i = 0; i < 3; ++i) {
      const int32_t r = Random(8);
      strain += r;
    }
    AddStaminaDown(PC, strain);
    strain = 3;
    for (int i = 0; i < 3; ++i) {
      const int32_t r = Random(8);
      strain += r;
    }
    AddMentalDown(PC, strain);
    AddReputation(PC, 7, 3);
    ApplyCyberware(LocatePilot(PC), Item);
    SetChatMessage(MsgString("SERVICES_Cyber_Wait"));
    Select(wait);
    DisposeRPGMenu(wait);
    // The grade from ReduceTrauma, 1 to 3, completes the message key.
    SetChatMessage(MsgString("SERVICES_Cyber_Done" + std::to_string(t)));
    DialogMsg(ReplaceHash(MsgString("SERVICES_Cyber_Confirmation"), VrennName(Item)));
  }
};

}  // namespace

void InstallCyberware(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return;
  Clinic c{GB, PC, NPC, LocatePilot(PC)};
  if (c.Pilot == nullptr) c.Pilot = PC;
  RPGMenu* menu = c.CreateCyberMenu();
  if (menu->NumItem == 0) {
    DisposeRPGMenu(menu);
    SetChatMessage(MsgString("SERVICES_Cyber_NoPart"));
    return;
  }
  SetChatMessage(MsgString("SERVICES_Cyber_SelectPart"));
  const int32_t pick = Select(menu);
  DisposeRPGMenu(menu);
  if (pick > 0) {
    VrennPtr item = LocateVrennByNumber(PC, pick);
    if (!VrennIsLive(item)) return;
    RPGMenu* slots = InteractMenu();
    BuildSubMenu(slots, PC, item, false, Cheat_InstallCyberware_ShowSubItem);
    VrennPtr slot = nullptr;
    // A single possible slot is taken without asking.
    if (slots->NumItem == 1) {
      slot = LocateVrennByNumber(PC, slots->FirstItem->Value);
    } else if (slots->NumItem > 1) {
      for (;;) {
        SetChatMessage(MsgString("SERVICES_Cyber_SelectSlot"));
        const int32_t n = Select(slots);
        // Values below -1 mark entries that cannot take the implant, so the player is asked again;
        // -1 itself cancels and leaves slot nil.
        if (n < -1) {
          DialogMsg(I18N_MsgString("InstallCyberware", "You can not install to it"));
          continue;
        }
        if (n >= 0) slot = LocateVrennByNumber(PC, n);
        break;
      }
    }
    DisposeRPGMenu(slots);
    // Payment comes last, once a live slot is known, so that backing out earlier costs nothing.
    if (VrennIsLive(slot) && c.WillingToPay()) {
      c.PerformInstallation(slot, item);
      return;
    }
  }
  SetChatMessage(MsgString("SERVICES_Cyber_Cancel"));
}
