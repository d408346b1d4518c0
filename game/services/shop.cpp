// The three doors a conversation opens: the shop (with its services and the
// mecha service), the school and the express delivery.
#include <algorithm>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "game/services/services.h"
#include "game/services/services_internal.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/skilluse.h"
#include "world/clock/clock.h"

using sat::i64;
using namespace services;

namespace {

// A skill the NPC lacks reads as 0 or less, so the menu lines that depend on it stay out.
bool Has(VrennPtr NPC, int skill) { return NAttValue(NPC->NA, NAG_SKILL, static_cast<int16_t>(skill)) > 0; }

std::string Bracket(i64 price) { return " [$" + Num(price) + "]"; }

// Restores the direct skill learning switch on every way out of a school.
struct DirectLearningOn {
  // Member initialisers run before the constructor's body, so this keeps the switch as it was
  // before it is turned on.
  bool saved = Direct_Skill_Learning;
  DirectLearningOn() { Direct_Skill_Learning = true; }
  ~DirectLearningOn() { Direct_Skill_Learning = saved; }
  // A copy would put the switch back when it died, possibly while the lesson is still open.
  DirectLearningOn(const DirectLearningOn&) = delete;
  DirectLearningOn& operator=(const DirectLearningOn&) = delete;
};

}  // namespace

// ---- the shop -------------------------------------------------------------------

RPGMenu* CreateShopMenu(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, const std::string& Stuff,
                        VrennPtr wares) {
  // Stuff serves twice: it is searched here for the words that open extra services, and
  // CreateWaresList takes it for the goods.
  const bool mecha = AStringHasBString(Stuff, "MECHA");
  const bool delivery = AStringHasBString(Stuff, "DELIVERY");
  RPGMenu* menu = InteractMenu();
  // The value of each line is the code OpenShop switches on, so the two must change together.
  // Without wares there is no browse line.
  if (NumSiblingVrenns(wares) > 0) AddRPGMenuItem(menu, I18N_MsgString("OpenShop", "Browse Wares"), 0);
  for (int i = 1; i <= NUMREPAIRSKILLS; ++i) {
    const int skill = RepairSkillIndex(i);
    // A repair line needs both the skill and something to repair. Its value is i, which OpenShop
    // turns back into the skill with the same RepairSkillIndex.
    if (!Has(NPC, skill)) continue;
    const i64 cost = RepairAllCost(GB, skill);
    if (cost <= 0) continue;
    AddRPGMenuItem(menu, MsgString("SERVICES_OSRSP" + std::to_string(i)) + Bracket(ScalePrice(PC, NPC, cost)),
                   i);
  }
  // The reload costs already take PC and NPC, so they are shown as returned, while the repair cost
  // above still goes through ScalePrice.
  const i64 chars = ReloadCharsCost(GB, PC, NPC);
  if (chars > 0 && Has(NPC, SKILL_GENERALREPAIR)) {
    AddRPGMenuItem(menu, MsgString("SERVICES_ReloadCharsPrompt") + Bracket(chars), -4);
  }
  const i64 meks = ReloadMechaCost(GB, PC, NPC);
  if (meks > 0 && Has(NPC, SKILL_MECHAREPAIR)) {
    AddRPGMenuItem(menu, MsgString("SERVICES_ReloadMeksPrompt") + Bracket(meks), -3);
  }
  if (delivery) AddRPGMenuItem(menu, MsgString("SERVICES_ExpressDelivery"), -8);
  if (Has(NPC, SKILL_CYBERTECH)) AddRPGMenuItem(menu, MsgString("SERVICES_CybInstall"), -7);
  AddRPGMenuItem(menu, MsgString("SERVICES_SellStuff"), -5);
  if (mecha) AddRPGMenuItem(menu, MsgString("SERVICES_MechaService"), -2);
  AddRPGMenuItem(menu, MsgString("SERVICES_Inventory"), -6);
  AddRPGMenuItem(menu, I18N_MsgString("OpenShop", "Exit Shop"), -1);
  return menu;
}

void OpenShop(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, const std::string& Stuff) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return;
  SetServiceContext(GB, PC, NPC);
  // Made once per visit, so every round browses the same list. Every exit from the loop passes the
  // DisposeVrenn at the end.
  VrennPtr wares = CreateWaresList(GB, NPC, Stuff);
  int32_t n;
  do {
    if (!VrennIsLive(PC) || !VrennIsLive(NPC)) break;
    // Built afresh each round, because a repair, reload or purchase changes which lines apply and
    // what they cost.
    RPGMenu* menu = CreateShopMenu(GB, PC, NPC, Stuff, wares);
    SERV_Info = PC;
    if (!FrontendRedrawsMap()) ClrZone(ZONE_MENU);
    n = Select(menu);
    DisposeRPGMenu(menu);
    switch (n) {
      case 0:
        BrowseWares(GB, PC, NPC, wares);
        break;
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
        RepairAllFrontEnd(GB, PC, NPC, RepairSkillIndex(n));
        break;
      case -4:
        DoReloadChars(GB, PC, NPC);
        break;
      case -3:
        DoReloadMecha(GB, PC, NPC);
        break;
      case -8:
        ExpressDelivery(GB, PC, NPC);
        break;
      case -7:
        InstallCyberware(GB, PC, NPC);
        break;
      case -5:
        // The first PC is the one whose belongings are sold and the second is the customer; the
        // mecha service passes the mecha in the first place.
        SellStuff(GB, PC, PC, NPC);
        break;
      case -2:
        BrowseMecha(GB, PC, NPC);
        break;
      case -6:
        PlayerCommands().Backpack(GB, PC, true);
        // A front-end that does not redraw the map itself needs the conversation zone cleared and
        // its status drawn again after the backpack.
        if (!FrontendRedrawsMap()) {
          ClrZone(ZONE_INTERACTTOTAL);
          DisplayInteractStatus(GB, NPC, ServiceReaction(GB != nullptr ? GB->Scene : nullptr, PC, NPC),
                                ChatEndurance());
        }
        break;
      default:
        break;
    }
  } while (n != -1);
  if (VrennIsLive(NPC)) DisplayVrennInfo(NPC, GB);
  if (VrennIsLive(PC)) DisplayVrennInfo(PC, GB, ZONE_MENU);
  DisposeVrenn(wares);
}

// ---- the mecha service ----------------------------------------------------------------

RPGMenu* CreateMechaMenu(GameBoardPtr GB) {
  RPGMenu* menu = InteractMenu();
  if (GB != nullptr) {
    int32_t pos = 0;
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
      if (!VrennIsLive(m)) continue;
      // Counts each live mecha, listed or not, so the value is a place in GB->Meks rather than in
      // the menu: if only the third live one is the player's, its line carries 3.
      ++pos;
      if (TeamOfV(m) == NAV_DEFPLAYERTEAM && !VrennActive(m)) AddRPGMenuItem(menu, FullVrennName(m), pos);
    }
  }
  // Sorting moves the lines but keeps their values. The exit line is added afterwards so that it
  // stays last.
  RPMSortAlpha(menu);
  AddRPGMenuItem(menu, MsgString("SERVICES_Exit"), -1);
  return menu;
}

void BrowseMecha(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC) || GB == nullptr) return;
  int32_t n;
  do {
    RPGMenu* menu = CreateMechaMenu(GB);
    WithMenuInfo(menu, nullptr, GB->Meks);
    n = Select(menu);
    // Ended before the menu is disposed, as the info panel follows that menu's highlighted line.
    ClearMenuInfo();
    DisposeRPGMenu(menu);
    if (n > 0) ThisMechaWasSelected(GB, n, PC, NPC);
  } while (n != -1);
}

// Returns -1 on every path, so the result tells the caller nothing about what was done.
int16_t ThisMechaWasSelected(GameBoardPtr GB, int MekNum, VrennPtr PC, VrennPtr NPC) {
  if (GB == nullptr || !VrennIsLive(PC) || !VrennIsLive(NPC)) return -1;
  VrennPtr mek = RetrieveVrennSib(GB->Meks, MekNum);
  if (!VrennIsLive(mek)) return -1;
  DisplayVrennInfo(mek, GB);
  int32_t n;
  do {
    RPGMenu* menu = InteractMenu();
    const std::string name = VrennName(mek);
    // A mecha standing on the map gets no sale line.
    if (!OnTheMap(mek)) AddRPGMenuItem(menu, ReplaceHash(I18N_MsgString("SERVICES", "Sell"), name), 1);
    if (TotalRepairableDamage(mek, SKILL_MECHAREPAIR) > 0) {
      AddRPGMenuItem(menu,
                     MsgString("SERVICES_OSRSP1") +
                         Bracket(ScalePrice(PC, NPC, RepairMasterCost(mek, SKILL_MECHAREPAIR))),
                     2);
    }
    AddRPGMenuItem(menu, MsgString("SERVICES_SellMekInv"), 4);
    if (mek->G == VG_MECHA && SAttValueToInt(mek->SA, "TRANSFORMABLE") > 0) {
      AddRPGMenuItem(menu, ReplaceHash(I18N_MsgString("BACKPACK", "Transformation"), name), 5);
    }
    AddRPGMenuItem(menu, MsgString("SERVICES_BrowseParts"), 3);
    AddRPGMenuItem(menu, MsgString("SERVICES_Exit"), -1);
    SERV_Info = mek;
    n = Select(menu);
    // Set back before the choice is carried out, so SERV_Info does not stay on a mecha that is
    // about to be sold.
    SERV_Info = PC;
    DisposeRPGMenu(menu);
    switch (n) {
      case 1:
        // A completed sale forces the exit code, since mek must not be used again after it.
        if (SellVrenn(GB->Meks, mek, PC, NPC, false)) n = -1;
        break;
      case 2:
        RepairOneFrontEnd(GB, mek, PC, NPC, SKILL_MECHAREPAIR);
        break;
      case 4:
        SellStuff(GB, mek, PC, NPC);
        break;
      case 5:
        UserTransformation(GB, mek, true);
        break;
      case 3:
        PlayerCommands().PartBrowser(mek);
        break;
      default:
        break;
    }
  } while (n != -1 && VrennIsLive(mek));
  return -1;
}

// ---- the school ----------------------------------------------------------------------

namespace {
// Ascending, so the prices a student can afford form an unbroken run from the first step.
constexpr int32_t kXPStep[NUM_XPSTEP] = {1,    2,    3,    4,    5,    6,     7,     8,     9,     10,
                                         12,   15,   20,   25,   50,   75,    100,   150,   200,   250,
                                         500,  750,  1000, 1500, 2000, 2500,  3000,  3500,  4000,  4500,
                                         5000, 6000, 7000, 8000, 9000, 10000, 12500, 15000, 20000, 25000};
}  // namespace

// Steps count from 1: XPSTEP(11) is 12. An index outside the table gives 0.
int32_t XPSTEP(int i) { return i >= 1 && i <= NUM_XPSTEP ? kXPStep[i - 1] : 0; }

int32_t LessonXP(int32_t Size, int32_t Reaction, int Knowledge) {
  // Reaction shifts the yield by 1/400 per point, rounded toward zero: Size 100 with Reaction 20
  // gives 100 * 420 / 400 = 105. The 64-bit product keeps large sizes from overflowing.
  i64 xp = static_cast<i64>(Size) * (static_cast<i64>(Reaction) + 400) / 400;
  if (Knowledge >= KNOWLEDGE_FIRST_BONUS) {
    // Five percent for each point above 13: in the bonus range, Knowledge 15 turns 105 into 105 *
    // 110 / 100 = 115.
    xp = xp * (100 + 5 * (static_cast<i64>(Knowledge) - 13)) / 100;
  } else if (Knowledge <= KNOWLEDGE_FIRST_PENALTY) {
    xp = xp * (100 - 10 * (9 - static_cast<i64>(Knowledge))) / 100;
    // A penalised small lesson would otherwise round down to nothing: 1 * 90 / 100 is 0.
    if (xp < 1) xp = 1;
  }
  return sat::Sat32(xp);
}

void OpenSchool(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, const std::string& Stuff) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return;
  SetServiceContext(GB, PC, NPC);
  DirectLearningOn direct;
  // This menu serves the whole visit, while the price menu is rebuilt per lesson because the
  // credits change.
  RPGMenu* skills = InteractMenu();
  for (int32_t n : WordValues(Stuff)) {
    // Words that are not numbers read as 0 and are dropped here with numbers outside the skill
    // range.
    if (n >= 1 && n <= NUMSKILL) AddRPGMenuItem(skills, I18N_Name("SkillMan", SkillMan(n).Name), n);
  }
  AddRPGMenuItem(skills, MsgString("SCHOOL_Exit"), -1);
  for (;;) {
    const int32_t skill = Select(skills);
    // Lessons let game time run, so both are checked again. Leaving by break still reaches the
    // disposal of the menu.
    if (skill == -1 || !VrennIsLive(PC) || !VrennIsLive(NPC)) break;
    if (skill < 1 || skill > NUMSKILL) continue;
    RPGMenu* costs = InteractMenu();
    for (int i = 1; i <= NUM_XPSTEP; ++i) {
      const i64 cost = XPSTEP(i) * COSTFACTOR;
      // Listing only what the PC can pay is the sole check of funds; the charge below relies on
      // it.
      if (Credits(PC) >= cost) AddRPGMenuItem(costs, "$" + Num(cost), i);
    }
    AddRPGMenuItem(costs, MsgString("SCHOOL_ExitCostSelector"), -1);
    SetChatMessage(MsgString("SCHOOL_HowMuch"));
    const int32_t lesson = Select(costs);
    DisposeRPGMenu(costs);
    // Leaving the price list returns to the skills without a charge.
    if (lesson < 1 || lesson > NUM_XPSTEP) continue;
    SetChatMessage(MsgString("SCHOOL_TeachingInProgress"));
    AddCredits(PC, -(XPSTEP(lesson) * COSTFACTOR));
    const int32_t react = ServiceReaction(GB != nullptr ? GB->Scene : nullptr, PC, NPC);
    VrennPtr pilot = LocatePilot(PC);
    // The pilot's Knowledge counts when one is found, otherwise the PC's own.
    const int32_t xp = LessonXP(XPSTEP(lesson), react, CStat(pilot != nullptr ? pilot : PC, STAT_KNOWLEDGE));
    if (DoleSkillExperience(PC, skill, xp)) DialogMsg(Variant("SCHOOL_Learn", 5));
    // Time follows the step's number, not its size: step 11 runs 11 rounds though its table value
    // is 12. The random draw happens even without a board.
    for (int i = 0; i < lesson; ++i) {
      const int32_t t = 100 + Random(100);
      if (GB != nullptr) QuickTime(GB, t);
    }
  }
  DisposeRPGMenu(skills);
}

// ---- express delivery ------------------------------------------------------------------

int32_t DeliveryCost(VrennPtr Mek) {
  if (!VrennIsLive(Mek)) return 0;
  // Mass times five to the power of the scale, so mass 10 at scale 2 costs 250 before ScalePrice;
  // huge results are clamped to 32 bits.
  return sat::Sat32(sat::TimesFivePow(VrennMass(Mek), Mek->Scale, sat::kI64Max));
}

void FillExpressMenu(GameBoardPtr GB, RPGMenu* RPM) {
  if (GB == nullptr || RPM == nullptr || GB->Scene == nullptr) return;
  VrennPtr root = FindRoot(GB->Scene);
  if (!VrennIsLive(root)) return;
  // Looks only at scenes directly under the root, and at the top level of their inventories. The
  // current scene is left out, as its mecha need no delivery.
  for (VrennPtr sc = root->SubCom; sc != nullptr; sc = sc->Next) {
    if (!VrennIsLive(sc) || sc->G != VG_SCENE || sc == GB->Scene) continue;
    for (VrennPtr it = sc->InvCom; it != nullptr; it = it->Next) {
      if (!VrennIsLive(it) || TeamOfV(it) != NAV_DEFPLAYERTEAM) continue;
      // The value is the item's number in the tree under root. ExpressDelivery looks it up from
      // the same root, so the tree must not change in between.
      AddRPGMenuItem(RPM, FullVrennName(it) + " (" + VrennName(sc) + ")", FindVrennIndex(root, it));
    }
  }
}

void ExpressDelivery(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return;
  SetServiceContext(GB, PC, NPC);
  VrennPtr root = GB != nullptr && GB->Scene != nullptr ? FindRoot(GB->Scene) : nullptr;
  for (;;) {
    RPGMenu* menu = InteractMenu();
    FillExpressMenu(GB, menu);
    RPMSortAlpha(menu);
    AddRPGMenuItem(menu, MsgString("EXIT"), -1);
    WithMenuInfo(menu, root, nullptr);
    const int32_t n = Select(menu);
    ClearMenuInfo();
    DisposeRPGMenu(menu);
    if (n == -1) break;
    if (n < 0 || root == nullptr) continue;
    VrennPtr item = LocateVrennByNumber(root, n);
    // The parent is needed below, where the item is taken out of its inventory.
    if (!VrennIsLive(item) || item == root || item->Parent == nullptr) continue;
    const i64 cost = ScalePrice(PC, NPC, DeliveryCost(item));
    RPGMenu* ask = InteractMenu();
    AddRPGMenuItem(ask, ReplaceHash(MsgString("SERVICES_MoveYes"), VrennName(item)), 1);
    AddRPGMenuItem(ask, MsgString("SERVICES_MoveNo"), -1);
    SetChatMessage(ReplaceHash(Variant("SERVICES_MovePrompt", 3), Num(cost)));
    const int32_t yes = Select(ask);
    DisposeRPGMenu(ask);
    if (yes != 1) continue;
    // Checked before anything moves, so a refusal leaves both money and mecha as they were.
    if (Credits(PC) < cost) {
      SetChatMessage(MsgString("SERVICES_MoveNoCash"));
      continue;
    }
    AddCredits(PC, -cost);
    // Must come before DeployMek: the item has to leave its old sibling list before it joins
    // another.
    DelinkVrenn(item->Parent->InvCom, item);
    DeployMek(GB, item, false);
    SetChatMessage(Variant("SERVICES_MoveDone", 3));
  }
}
