// Repairs and reloads for money: the shop's repair entry per skill, the
// repair of one mecha, and the two reload entries.
#include <algorithm>

#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmweapon.h"
#include "game/services/services.h"
#include "game/services/services_internal.h"
#include "rules/ability.h"
#include "rules/skilluse.h"
#include "world/clock/clock.h"

using sat::i64;
using namespace services;

namespace {

// Counts both the player's own team and the lancemates.
bool OnPlayersSide(VrennPtr m) {
  const int32_t t = TeamOfV(m);
  return t == NAV_DEFPLAYERTEAM || t == NAV_LANCEMATETEAM;
}

// The player's side as the repair entries count it: a mecha only when a
// pilot is assigned to it.
bool RepairCounts(VrennPtr m) {
  if (!VrennIsLive(m) || !OnPlayersSide(m)) return false;
  return m->G != VG_MECHA || !SAttValue(m->SA, "PILOT").empty();
}

bool ReloadCountsChar(VrennPtr m) { return VrennIsLive(m) && m->G == VG_CHARACTER && OnPlayersSide(m); }
// Narrower than RepairCounts on teams, as lancemates' mecha are left out, but wider on pilots, as
// an unassigned mecha is included.
bool ReloadCountsMecha(VrennPtr m) {
  return VrennIsLive(m) && m->G == VG_MECHA && TeamOfV(m) == NAV_DEFPLAYERTEAM;
}

// Adds up the reload cost of the units on the board that the predicate accepts. ReloadPaid takes
// the same predicate, which keeps the price and the work on the same units.
template <class Counts>
i64 ReloadSum(GameBoardPtr GB, Counts counts) {
  i64 sum = 0;
  if (GB == nullptr) return 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (counts(m)) sum = sat::SatAdd(sum, ReloadMasterCost(m));
  }
  return sum;
}

// Reloads the accepted units and then takes the money. The cost is passed in ready-made because it
// must be worked out while the spent rounds are still recorded.
template <class Counts>
void ReloadPaid(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, Counts counts, i64 cost, const char* done_key) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return;
  // Having exactly the price is enough here, whereas the repair entries want more cash than the
  // cost.
  if (Credits(PC) < cost) {
    SetChatMessage(MsgString("SERVICES_RALousyBum"));
    return;
  }
  if (GB != nullptr) {
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
      if (counts(m)) DoReloadMaster(m);
    }
  }
  AddCredits(PC, -cost);
  SetChatMessage(MsgString(done_key));
}

}  // namespace

int32_t RepairMasterCost(VrennPtr Master, int Skill) {
  if (!VrennIsLive(Master)) return 0;
  i64 c = sat::SatMul(TotalRepairableDamage(Master, Skill), CREDSPERDP);
  // First aid is half price, but any damage at all costs at least 1: a cost of 1 would halve to 0
  // and is put back to 1, while 0 stays 0.
  if (Skill == SKILL_FIRSTAID && c > 0) c = std::max<i64>(c / 2, 1);
  return static_cast<int32_t>(sat::Clamp(c, 0, sat::kI32Max));
}

int32_t RepairAllCost(GameBoardPtr GB, int Skill) {
  if (GB == nullptr) return 0;
  i64 sum = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (RepairCounts(m)) sum = sat::SatAdd(sum, RepairMasterCost(m, Skill));
  }
  return static_cast<int32_t>(sat::Clamp(sum, 0, sat::kI32Max));
}

// Repairs everything the skill can repair, then spends 60 plus a roll less the repairer's skill on
// the clock. A roll of 12 and a skill of 15 take 57 seconds; with a skill of 80 the result is -8
// and no time passes.
void DoRepairMaster(GameBoardPtr GB, VrennPtr Master, VrennPtr Repairer, int Skill) {
  if (!VrennIsLive(Master) || !VrennIsLive(Repairer)) return;
  int32_t rp = TotalRepairableDamage(Master, Skill);
  ApplyRepairPoints(Master, Skill, rp);
  const i64 roll = RollStep(12);
  const i64 t = roll + 60 - SkillValue(Repairer, Skill);
  // A master repairer may need no time at all; the clock never runs back.
  if (GB != nullptr && t > 0) QuickTime(GB, sat::Sat32(t));
}

// Repairs the units one after another, so each adds its own time to the clock.
void DoRepairAll(GameBoardPtr GB, VrennPtr NPC, int Skill) {
  if (GB == nullptr) return;
  VrennPtr m = GB->Meks;
  while (m != nullptr) {
    // Fetched before the repair, so the walk does not depend on m once the repair and its clock
    // time are done.
    VrennPtr next = m->Next;
    if (RepairCounts(m)) DoRepairMaster(GB, m, NPC, Skill);
    m = next;
  }
}

void RepairAllFrontEnd(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, int Skill) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return;
  i64 cost = ScalePrice(PC, NPC, RepairAllCost(GB, Skill));
  const i64 cash = Credits(PC);
  const i64 r = ServiceReaction(nullptr, PC, NPC);
  std::string line;
  const int32_t luck = Random(150);
  // The better the reaction, the likelier a free repair. With draws of 0 to 149, a reaction of 60
  // succeeds on 0 to 49, one time in three; at 10 or less it cannot happen.
  if (luck + 10 < r) {
    line = MsgString("SERVICES_RAFree");
    cost = 0;
  } else if (cash < cost && r > static_cast<i64>(NPC->Stat[STAT_EGO]) + 10) {
    line = MsgString("SERVICES_RACantPay");
    const int32_t drop = Random(10);
    // Charity strains the relation by 0 to 9 points, and it is open only to a customer whose
    // reaction beats the repairer's ego by more than 10.
    AddRelation(PC, NPC, -drop);
    cost = 0;
  }
  // Even a free repair asks that the customer has some money on him.
  if (cost < cash) {
    DoRepairAll(GB, NPC, Skill);
    AddCredits(PC, -cost);
    // Still empty means the customer is paying the normal price; the free and charity lines are
    // kept.
    if (line.empty()) line = Variant("SERVICES_RADoRA", 5);
  } else {
    line = MsgString("SERVICES_RALousyBum");
  }
  SetChatMessage(line);
}

// Follows RepairAllFrontEnd for a single unit, on easier terms: the luck draw is out of 90, so a
// reaction of 60 is free in 50 cases of 90, charity needs only a reaction above 10, and it costs
// at most 4 points of relation.
void RepairOneFrontEnd(GameBoardPtr GB, VrennPtr Part, VrennPtr PC, VrennPtr NPC, int Skill) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC) || !VrennIsLive(Part)) return;
  i64 cost = ScalePrice(PC, NPC, RepairMasterCost(Part, Skill));
  const i64 cash = Credits(PC);
  const i64 r = ServiceReaction(nullptr, PC, NPC);
  const int32_t luck = Random(90);
  if (luck + 10 < r) {
    GameMsg(MsgString("SERVICES_RAFree"), ZONE_INTERACTMSG, InfoHiLight);
    cost = 0;
  } else if (cash < cost && r > 10) {
    GameMsg(MsgString("SERVICES_RACantPay"), ZONE_INTERACTMSG, InfoHiLight);
    const int32_t drop = Random(5);
    AddRelation(PC, NPC, -drop);
    cost = 0;
  }
  // Checked after the free and charity cases have set the cost to 0, so a customer with no cash at
  // all is still turned away.
  if (cost >= cash) {
    GameMsg(MsgString("SERVICES_RALousyBum"), ZONE_INTERACTMSG, InfoHiLight);
    return;
  }
  DoRepairMaster(GB, Part, NPC, Skill);
  AddCredits(PC, -cost);
  SetChatMessage(Variant("SERVICES_RADoRA", 5));
}

// Charges the fired share of the magazine's value. With a value of 100 and 3 of 10 rounds spent
// the cost is 30; multiplying before dividing keeps the fraction from being lost.
int32_t ReloadMagazineCost(VrennPtr Mag) {
  if (!VrennIsLive(Mag) || Mag->G != VG_AMMO) return 0;
  const i64 spent = NAttValue(Mag->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT);
  if (spent <= 0) return 0;
  const i64 load = Mag->Stat[STAT_AMMOPRESENT];
  // A magazine of no rounds cannot be priced by the round: it costs its
  // whole value, like one that was fired empty.
  i64 c = load > 0 ? sat::SatMul(BaseAmmoValue(Mag), spent) / load : BaseAmmoValue(Mag);
  // Rounding down may reach 0, as with a value of 2 and 1 of 10 rounds spent; a used magazine
  // still costs at least 1.
  if (c < 1) c = 1;
  return sat::Sat32(c);
}

// Walks the whole tree below M, both built-in parts and carried items, so magazines inside weapons
// or packs are priced too. Anything but ammunition adds nothing itself.
int32_t ReloadMasterCost(VrennPtr M) {
  if (!VrennIsLive(M)) return 0;
  i64 sum = ReloadMagazineCost(M);
  for (VrennPtr l : {M->SubCom, M->InvCom}) {
    for (VrennPtr p = l; p != nullptr; p = p->Next) sum = sat::SatAdd(sum, ReloadMasterCost(p));
  }
  return sat::Sat32(sum);
}

// Visits the same tree as ReloadMasterCost, so what was priced is what gets refilled. The two
// walks must be changed together.
void DoReloadMaster(VrennPtr M) {
  if (!VrennIsLive(M)) return;
  if (M->G == VG_AMMO) SetNAtt(M->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 0);
  for (VrennPtr l : {M->SubCom, M->InvCom}) {
    for (VrennPtr p = l; p != nullptr; p = p->Next) DoReloadMaster(p);
  }
}

int32_t ReloadCharsCost(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return 0;
  const i64 sum = ReloadSum(GB, ReloadCountsChar);
  // ScalePrice is asked only when there is something to reload; otherwise the price is plainly 0.
  return sum > 0 ? ScalePrice(PC, NPC, sum) : 0;
}

int32_t ReloadMechaCost(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return 0;
  const i64 sum = ReloadSum(GB, ReloadCountsMecha);
  return sum > 0 ? ScalePrice(PC, NPC, sum) : 0;
}

void DoReloadChars(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  // The price is worked out as an argument, before ReloadPaid clears the spent rounds; afterwards
  // it would come to 0.
  ReloadPaid(GB, PC, NPC, ReloadCountsChar, ReloadCharsCost(GB, PC, NPC), "SERVICES_ReloadChars");
}

void DoReloadMecha(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  ReloadPaid(GB, PC, NPC, ReloadCountsMecha, ReloadMechaCost(GB, PC, NPC), "SERVICES_ReloadMeks");
}
