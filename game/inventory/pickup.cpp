#include "game/inventory/pickup.h"

#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmholder.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/player/pccommands.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/items.h"

namespace pickup {
SmartPointer<Vrenn> InfoVrenn;
SmartPointer<GameBoard> InfoGB;
}  // namespace pickup

void GetItemRedraw() {
  GameBoardPtr gb = pickup::InfoGB;
  if (gb != nullptr) QuickCombatDisplay(gb);
  VrennPtr who = pickup::InfoVrenn;
  if (VrennIsLive(who)) DisplayVrennInfo(who, gb);
}

bool Handless(VrennPtr Mek) {
  if (!VrennIsLive(Mek)) return true;
  VrennPtr hand = SeekActiveIntrinsic(Mek, VG_HOLDER, GS_HAND, Cheat_EnableCockpitBarrier_Hand);
  return hand == nullptr || !InGoodModule(hand);
}

namespace {

// A wreck or a body (a master that no longer works), or a container that
// stands open: locked and intact keeps its contents.
bool Lootable(VrennPtr v) {
  if (IsMasterVrenn(v)) return !VrennOperational(v);
  if (v->G == VG_METATERRAIN) return v->Stat[STAT_LOCK] == 0 || !NotDestroyed(v);
  return false;
}

void Say(const std::string& key, const std::string& name) { DialogMsg(ReplaceHash(MsgString(key), name)); }

// Takes one item (or reports that there was none) and collects the money
// found with the first of them. Money goes to the pilot; a master without
// one keeps it itself rather than letting it vanish.
void TakeItem(GameBoardPtr GB, VrennPtr PC, VrennPtr Item, int32_t& Money) {
  const bool found_money = Money > 0;
  if (Item == nullptr) {
    if (!found_money) DialogMsg(I18N_MsgString("PCGetItem", "No item found"));
  } else if (IsLegalSlot(PC, Item)) {
    DelinkVrenn(GB->Meks, Item);
    StripNAtt(Item, NAG_LOCATION);
    if (NAttValue(Item->NA, NAG_PARALOCATION, NAS_ORIGINALHOME) < 0) StripNAtt(Item, NAG_PARALOCATION);
    InsertInvCom(PC, Item);
    SetSAtt(Item->SA, "HOME <>");
    Say("YOU_GET_?", VrennName(Item));
    const int32_t nid = NAttValue(Item->NA, NAG_NARRATIVE, NAS_NID);
    if (nid != 0) SetTrigger(GB, TRIGGER_GETITEM + std::to_string(nid));
  } else if (!found_money) {
    Say("CANT_GET_?", VrennName(Item));
  }
  if (found_money) {
    Say("YouFind$", std::to_string(Money));
    VrennPtr pilot = LocatePilot(PC);
    if (pilot == nullptr) pilot = PC;
    const int64_t credits = NAttValue(pilot->NA, NAG_EXPERIENCE, NAS_CREDITS);
    SetNAtt(pilot->NA, NAG_EXPERIENCE, NAS_CREDITS, sat::Sat32(sat::SatAdd(credits, Money)));
    Money = 0;
  }
  WaitAMinute(GB, PC, ReactionTime(PC));
}

}  // namespace

int32_t Ransack(GameBoardPtr GB, int X, int Y) {
  if (GB == nullptr) return 0;
  int64_t total = 0;
  // Shakedown pushes what it empties onto the front of the list, behind
  // this walk, so nothing is visited twice; the successor is taken first
  // all the same.
  for (VrennPtr v = GB->Meks, next = nullptr; v != nullptr; v = next) {
    next = v->Next;
    if (!VrennIsLive(v)) continue;
    const Point p = VrennCurrentLocation(v);
    if (p.X != X || p.Y != Y || !Lootable(v)) continue;
    total = sat::SatAdd(total, Shakedown(GB, v, X, Y));
  }
  return sat::Sat32(total);
}

VrennPtr SelectVisibleItem(GameBoardPtr GB, VrennPtr PC, int16_t X, int16_t Y, bool& FlagAll) {
  FlagAll = false;
  const int n = NumVisibleItemsAtSpot(GB, X, Y);
  if (n <= 0) return nullptr;
  if (n == 1) return FindVisibleItemAtSpot(GB, X, Y);
  DialogMsg(MsgString("GET_WHICH_ITEM?"));
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  for (int i = 1; i <= n; ++i) AddRPGMenuItem(menu, VrennName(GetVisibleItemAtSpot(GB, X, Y, i)), i);
  AddRPGMenuItem_Top(menu, I18N_MsgString("SelectVisibleItem", "PickUpAll"), -5);
  pickup::InfoVrenn = VrennIsLive(PC) ? PC : nullptr;
  pickup::InfoGB = GB;
  const int32_t r = SelectMenu(menu, &GetItemRedraw);
  DisposeRPGMenu(menu);
  if (r == -5) FlagAll = true;
  if (r < 1 || r > n) return nullptr;
  return GetVisibleItemAtSpot(GB, X, Y, r);
}

void PCGetItem(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr) return;
  if (!VrennIsLive(PC) || Handless(PC)) {
    DialogMsg(I18N_MsgString("PCGetItem", "you need hands"));
    return;
  }
  const Point p = VrennCurrentLocation(PC);
  int32_t money = Ransack(GB, p.X, p.Y);
  // What was emptied out must be seen before it can be offered.
  VisionCheck(GB, PC);
  bool all = false;
  VrennPtr item = SelectVisibleItem(GB, PC, static_cast<int16_t>(p.X), static_cast<int16_t>(p.Y), all);
  if (!all) {
    TakeItem(GB, PC, item, money);
    return;
  }
  LPattern here;
  here.X = static_cast<int16_t>(p.X);
  here.Y = static_cast<int16_t>(p.Y);
  here.Z = -10;
  here.Only_Visibles = true;
  here.Only_Masters = LP_MUSTNOTBEMASTER;
  // Each item taken leaves the board's list: its successor is read first.
  for (VrennPtr v = GB->Meks, next = nullptr; v != nullptr; v = next) {
    next = v->Next;
    if (VrennMatchesLPattern(GB, v, here)) TakeItem(GB, PC, v, money);
  }
}

void InitPickUp() {
  pickup::InfoVrenn = nullptr;
  pickup::InfoGB = nullptr;
  Attach_SmartPointer("pickup::InfoVrenn: VrennPtr", &pickup::InfoVrenn);
  Attach_SmartPointer("pickup::InfoGB: GameBoardPtr", &pickup::InfoGB);
  PlayerCommands().GetItem = &PCGetItem;
}

void DonePickUp() {
  PlayerCommands().GetItem = nullptr;
  pickup::InfoVrenn = nullptr;
  pickup::InfoGB = nullptr;
}
