/*
 * Handles what a unit buys, sells, hires and repairs, all paid through the credits attribute on
 * the unit itself. The menus read design or character files into temporary lists, and what the
 * player accepts is copied or moved into the unit while the rest is freed. Hiring also keeps the
 * disk in step: the unit is saved before the character's file is deleted, and the hire is undone
 * if that save fails. Repairs walk the part tree and learn their cost by comparing credits before
 * and after.
 */
#include "game/hq/hqtrade.h"

#include <algorithm>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/chargen/randchar.h"
#include "game/hq/zorvahq.h"
#include "platform/files.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/qmparser.h"

namespace {

std::string Msg(const char* Section, const char* Key) { return I18N_MsgString(Section, Key); }

std::int32_t Credits(VrennPtr Unit) { return NAttValue(Unit->NA, NAG_EXPERIENCE, NAS_CREDITS); }

// Takes a 64-bit sum so that callers can add or subtract without overflow; the result is clamped
// to 32 bits here.
void SetCredits(VrennPtr Unit, std::int64_t C) {
  SetNAtt(Unit->NA, NAG_EXPERIENCE, NAS_CREDITS, sat::Sat32(C));
}

void Caption(const std::string& Text) {
  ClrZone(ZONE_MENU1);
  CMessage(Text, ZONE_MENU1, InfoHiLight);
}

// The two-line question of the trade screens: the offer (1) or not (-1).
bool Confirm(const std::string& Offer, const std::string& Decline) {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AddRPGMenuItem(RPM, Offer, 1);
  AddRPGMenuItem(RPM, Decline, -1);
  const std::int32_t N = SelectMenu(RPM);
  DisposeRPGMenu(RPM);
  return N == 1;
}

// Mecha refer to their pilots by name alone, so two pilots with one name in a unit could not be
// told apart.
bool HasPilotNamed(VrennPtr Unit, const std::string& Name) {
  for (VrennPtr p = Unit->SubCom; p != nullptr; p = p->Next)
    if (VrennIsLive(p) && p->G == VG_CHARACTER && VrennName(p) == Name) return true;
  return false;
}

}  // namespace

// A value of 1000 costs 1000 up to skill 10, 900 at skill 15 and 600 from skill 30 on. Negative
// values count as 0 and so end at the minimum of 1.
std::int32_t HQPurchasePrice(std::int64_t Value, int Skill) {
  std::int64_t price = std::max<std::int64_t>(Value, 0);
  if (Skill > 10) {
    const std::int64_t D = std::min<std::int64_t>(2 * static_cast<std::int64_t>(Skill) - 20, 40);
    price = sat::SatMul(price, 100 - D) / 100;
  }
  return sat::Sat32(std::max<std::int64_t>(price, 1));
}

std::int32_t HQSaleValue(std::int64_t Value, int Percent, bool IsDestroyed, int Skill) {
  // The condition is applied first and the destroyed third afterwards, each with integer division.
  // A value of 1000 at 50 percent gives 500, or 166 when destroyed.
  std::int64_t value = sat::SatMul(std::max<std::int64_t>(Value, 0), std::max(Percent, 0)) / 100;
  if (IsDestroyed) value /= 3;
  if (Skill > 10) {
    const std::int64_t S = std::min(Skill, 40);
    value = sat::SatMul(value, S + 20) / 100;
  }
  return sat::Sat32(std::max<std::int64_t>(value, 1));
}

namespace hq {

void PurchaseVrenn(VrennPtr Unit, VrennPtr Item) {
  if (!VrennIsLive(Unit) || !VrennIsLive(Item)) return;
  const std::int32_t price = HQPurchasePrice(VrennValue(Item), SkillValue(Unit, SKILL_TRADING));
  const std::string name = VrennName(Item);
  Caption("COST: " + BStr(price));
  if (!Confirm(ReplaceHash(I18N_MsgString("PURCHASEVRENN_BUY"), name, BStr(price)),
               Msg("PurchaseVrenn", "Search Again")))
    return;
  std::string said;
  // Credits are checked only after the player accepts, and before anything is copied, so a refused
  // purchase changes nothing and the balance cannot go below zero here.
  if (Credits(Unit) < price) {
    said = Msg("PurchaseVrenn", "Donot Purchased");
  } else {
    // The unit gets a clone because Item sits in the list read from the file, which
    // BuyMechsForUnit frees afterwards.
    InsertInvCom(Unit, CloneVrenn(Item));
    SetCredits(Unit, static_cast<std::int64_t>(Credits(Unit)) - price);
    UpdateHQDisplay(Unit);
    said = Msg("PurchaseVrenn", "Purchased");
  }
  DialogMsg(ReplaceHash(said, name));
}

void SellVrenn(VrennPtr Unit, VrennPtr Item) {
  if (!VrennIsLive(Unit) || !VrennIsLive(Item)) return;
  const std::int32_t value =
      HQSaleValue(VrennValue(Item), PercentDamaged(Item), Destroyed(Item), SkillValue(Unit, SKILL_TRADING));
  // Name and value are taken now because the closing message is built from them and the item
  // itself is about to be freed.
  const std::string name = VrennName(Item);
  Caption("VALUE: " + BStr(value));
  if (!Confirm(ReplaceHash(Msg("SellVrenn", "Sell"), name, BStr(value)), Msg("PurchaseVrenn", "Search Again")))
    return;
  SetCredits(Unit, static_cast<std::int64_t>(Credits(Unit)) + value);
  UpdateHQDisplay(Unit);
  DialogMsg(ReplaceHash(Msg("SellVrenn", "Sold"), name, BStr(value)));
  // An item with a parent is taken to be in that parent's InvCom and is removed from there. After
  // either branch the caller's pointer is dead, which is why the examine screen leaves its action
  // loop after this choice.
  VrennPtr parent = Item->Parent;
  if (parent != nullptr)
    RemoveVrenn(parent->InvCom, Item);
  else
    DisposeVrenn(Item);
}

}  // namespace hq

VrennPtr SelectOneVrenn(VrennPtr List) {
  ClrZone(ZONE_MENU);
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  std::int32_t n = 0;
  for (VrennPtr v = List; v != nullptr; v = v->Next) {
    if (!VrennIsLive(v)) continue;
    // The number is the position among live siblings and travels with the row as its value, so
    // sorting the menu does not change which vrenn is picked.
    ++n;
    const std::string desig = SAttValue(v->SA, "DESIG");
    AddRPGMenuItem(RPM, desig.empty() ? VrennName(v) : desig + " " + VrennName(v), n);
  }
  RPMSortAlpha(RPM);
  // Added after the sort so that it stays at the bottom.
  AddRPGMenuItem(RPM, Msg("SelectOneVrenn", "Cancel"), -1);
  const std::int32_t N = SelectMenu(RPM);
  DisposeRPGMenu(RPM);
  return N > 0 ? RetrieveVrennSib(List, N) : nullptr;
}

void BuyMechsForUnit(VrennPtr Unit) {
  if (!VrennIsLive(Unit)) return;
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  BuildFileMenu(RPM, std::string(DESIGN_DIRECTORY) + "*.txt");
  RPMSortAlpha(RPM);
  AddRPGMenuItem(RPM, Msg("BuyMechsForUnit", "Exit"), -1);
  DialogMsg(Msg("BuyMechsForUnit", "Select Design"));
  std::string name;
  do {
    ClrZone(ZONE_MENU);
    name = SelectFile(RPM);
    if (name.empty()) break;
    // The name is joined to the design directory only when it is a plain file name; anything else
    // is reported like an unreadable file.
    VrennPtr read = plat::IsPlainFileName(name) ? ReadVrennFile(DESIGN_DIRECTORY + name) : nullptr;
    if (read == nullptr) {
      DialogMsg(Msg("BuyMechsForUnit", "Corrupt File"));
      // In a do-while loop this jumps to the condition, and the name is not empty, so the menu
      // comes up again.
      continue;
    }
    // A file with a single design is used directly, while several bring up a second menu. The item
    // still points into the list read, so that list may be freed only after the purchase.
    VrennPtr item = read->Next != nullptr ? SelectOneVrenn(read) : read;
    if (VrennIsLive(item)) {
      DisplayVrennInfo(item);
      hq::PurchaseVrenn(Unit, item);
    }
    UpdateHQDisplay(Unit);
    DisposeVrenn(read);
  } while (!name.empty());
  DisposeRPGMenu(RPM);
}

void AddPilotToUnit(VrennPtr Unit) {
  if (!VrennIsLive(Unit)) return;
  DialogMsg(Msg("AddPilotToUnit", "Select Character"));
  std::string name;
  do {
    // Rebuilt on each pass, since a successful hire removes a file from the directory.
    RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
    BuildFileMenu(RPM, std::string(SAVE_GAME_DIRECTORY) + "CHA*.txt");
    RPMSortAlpha(RPM);
    AddRPGMenuItem(RPM, Msg("AddPilotToUnit", "Exit"), -1);
    name = SelectFile(RPM);
    DisposeRPGMenu(RPM);
    if (name.empty()) break;
    const std::string file = PlayerFileName(SAVE_GAME_DIRECTORY, TextEncode(name));
    std::string why;
    VrennPtr read = file.empty() ? nullptr : ReadSaveForest(file, &why);
    if (!VrennIsLive(read)) {
      ErrorMessage_Fork("ERROR: AddPilotToUnit: " + name + ": " + (why.empty() ? "nothing in it" : why));
      DialogMsg(Msg("AddPilotToUnit", "Corrupt File"));
      DisposeVrenn(read);
      continue;
    }
    DisplayVrennInfo(read);
    bool hired = false;
    if (Confirm(Msg("AddPilotToUnit", "Hire Character"), Msg("AddPilotToUnit", "Search Again"))) {
      // Every character in the file is checked before any is moved, so a single clash refuses the
      // whole file.
      std::string clash;
      for (VrennPtr v = read; v != nullptr && clash.empty(); v = v->Next)
        if (v->G == VG_CHARACTER && HasPilotNamed(Unit, VrennName(v))) clash = VrennName(v);
      if (!clash.empty()) {
        DialogMsg(ReplaceHash(Msg("AddPilotToUnit", "Same Name"), clash));
      } else {
        // Where each one went, to take them back if the unit cannot be saved.
        VrennPtr lastPilot = LastVrenn(Unit->SubCom);
        // These tails mark where the old members end. The undo below counts on newcomers being
        // added behind them.
        VrennPtr lastItem = LastVrenn(Unit->InvCom);
        // Moves the whole list, characters to SubCom and everything else to InvCom, and leaves
        // read null.
        DetachMekChar(Unit, read);
        if (SaveUnit(Unit)) {
          // Deleted only after the unit is on disk, so an interruption in between leaves the
          // character in two files instead of none. A failed deletion is logged and the hire
          // stands.
          if (!plat::RemoveFile(file))
            ErrorMessage_Fork("WARNING: AddPilotToUnit: " + file + " could not be removed");
          hired = true;
          UpdateHQDisplay(Unit);
        } else {
          // The character file still holds them; the unit forgets them.
          if (lastPilot != nullptr)
            DisposeVrenn(lastPilot->Next);
          else
            DisposeVrenn(Unit->SubCom);
          // With no earlier item the whole inventory is new, so it is freed from its head.
          if (lastItem != nullptr)
            DisposeVrenn(lastItem->Next);
          else
            DisposeVrenn(Unit->InvCom);
        }
      }
    }
    // After a refusal read still holds the characters. After an undone hire it is already null,
    // because DetachMekChar emptied it.
    if (!hired) DisposeVrenn(read);
    ClrZone(ZONE_INFO);
  } while (!name.empty());
}

std::int16_t RecurseFix(VrennPtr Unit, VrennPtr Part) {
  // The largest useful result, so a skipped part never lowers the minimum taken by the callers.
  if (!VrennIsLive(Unit) || !VrennIsLive(Part)) return 32766;
  // The part itself is repaired before what is below it. If it returns 5 and its children -1 and
  // 3, the result is -1.
  std::int16_t worst = PitFix(Part, Unit);
  for (VrennPtr s = Part->SubCom; s != nullptr; s = s->Next) worst = std::min(worst, RecurseFix(Unit, s));
  for (VrennPtr s = Part->InvCom; s != nullptr; s = s->Next) worst = std::min(worst, RecurseFix(Unit, s));
  return worst;
}

void FixEntireUnit(VrennPtr Unit) {
  if (!VrennIsLive(Unit)) return;
  const std::int32_t before = Credits(Unit);
  // Starts above zero so that a unit with nothing to repair does not report problems.
  std::int16_t worst = 10;
  for (VrennPtr p = Unit->SubCom; p != nullptr; p = p->Next)
    if (VrennIsLive(p)) worst = std::min(worst, RecurseFix(Unit, p));
  for (VrennPtr m = Unit->InvCom; m != nullptr; m = m->Next)
    if (VrennIsLive(m) && FindMechasPilot(Unit, m) != nullptr) worst = std::min(worst, RecurseFix(Unit, m));
  // The repair calls return a result and not a price, so the cost is taken from the drop in
  // credits.
  const std::int64_t spent = static_cast<std::int64_t>(before) - Credits(Unit);
  if (spent > 0) DialogMsg(ReplaceHash(Msg("FixEntireUnit", "Recovery"), BStr(sat::Sat32(spent))));
  if (worst <= 0) DialogMsg(Msg("FixEntireUnit", "Some Problems"));
}

void FixSingleVrenn(VrennPtr Unit, VrennPtr Part) {
  if (!VrennIsLive(Unit) || !VrennIsLive(Part)) return;
  const std::int32_t before = Credits(Unit);
  const std::int16_t result = RecurseFix(Unit, Part);
  // Shown after the repair so that the panel has the new condition.
  DisplayVrennInfo(Part);
  const std::int64_t spent = static_cast<std::int64_t>(before) - Credits(Unit);
  if (spent > 0)
    DialogMsg(ReplaceHash(Msg("FixSingleVrenn", "Restoring"), VrennName(Part), BStr(sat::Sat32(spent))));
  if (result <= 0) DialogMsg(Msg("FixSingleVrenn", "Some Problems"));
}
