// Shops and services in the whole game, played by the scripted player:
// prices and haggling, buying and selling (stolen goods, piloted mecha),
// the daily stock, repairs and reloads, the cyberware clinic, the shop's
// menu, the school and express delivery, and one whole visit whose money
// is counted to the credit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "game/inventory/menuvrenn.h"
#include "game/services/services.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/locale.h"
#include "rules/qmparser.h"
#include "rules/skilluse.h"
#include "script/engine/zshooks.h"
#include "script/social/conversation.h"
#include "tests/support/gamefixture.h"

namespace {

// The fake reaction score is a file-level variable because the hook is a plain function pointer
// and can carry no state. A test writes it just before the call it should influence; SetUp and
// TearDown reset it so no value leaks into the next test.
int32_t g_react = 0;
int32_t TestReaction(VrennPtr, VrennPtr, VrennPtr) { return g_react; }

int32_t NA(VrennPtr v, int g, int s) {
  return NAttValue(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s));
}
void Set(VrennPtr v, int g, int s, int32_t x) {
  SetNAtt(v->NA, static_cast<int16_t>(g), static_cast<int16_t>(s), x);
}

// Gives the vrenn exactly this Shopping value (or any other skill): the
// skill's stat at 1 adds 1, the rank the rest.
void SetSkillValue(VrennPtr v, int skill, int value) {
  // This overwrites the whole stat, so other skills resting on the same stat change too. A wanted
  // value of 12 is stored as stat 1 plus rank 11.
  v->Stat[SkillMan(skill).Stat] = 1;
  Set(v, NAG_SKILL, skill, value - 1);
}

// The result is a clone, so a test may damage or mark it without touching the shared equipment
// list. The caller must put it into some list that gets freed. An unknown name fails the test but
// does not stop it, and null comes back.
VrennPtr Shipped(const std::string& name) {
  VrennPtr src = SeekVrennByName(Standard_Equipment_List, name);
  EXPECT_NE(src, nullptr) << name;
  return src == nullptr ? nullptr : CloneVrenn(src);
}

// The recursion goes through the sub components because nested parts can hold inventories of their
// own. Tests that later compare InvCom with null or with an exact list of names depend on this
// clean start.
void EmptyInventories(VrennPtr v) {
  DisposeVrenn(v->InvCom);
  for (VrennPtr p = v->SubCom; p != nullptr; p = p->Next) EmptyInventories(p);
}

// The values come out in menu order, so one comparison checks both which entries exist and how
// they are sorted.
std::vector<int32_t> Values(RPGMenu* m) {
  std::vector<int32_t> out;
  for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next) out.push_back(it->Value);
  return out;
}

// Entries that are not live are skipped, so an expected list names just the vrenns that still
// count.
std::vector<std::string> Names(VrennPtr list) {
  std::vector<std::string> out;
  for (VrennPtr v = list; v != nullptr; v = v->Next)
    if (VrennIsLive(v)) out.push_back(FullVrennName(v));
  return out;
}

class Services : public gamefixture::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g_react = 0;
    // The hook goes in after the base set-up. From here on the reaction between customer and
    // shopkeeper is whatever g_react holds.
    ScriptHooks h;
    h.ReactionScore = &TestReaction;
    SetScriptHooks(h);
  }
  void TearDown() override {
    g_react = 0;
    // Freed before the base class takes the world down. A vrenn that is also linked into the board
    // or a scene must not be in this list at that moment, or it would be freed twice.
    DisposeVrenn(loose);
    GameTest::TearDown();
  }
  // The customer: a character with an empty backpack, no skills and the
  // credits given.
  VrennPtr Customer(int32_t credits, int shopping = 2) {
    // The name matters: tests write "PILOT <Rook>" on a mecha to make it this character's own.
    VrennPtr pc = AddCharacter("Rook", NAV_DEFPLAYERTEAM, 10, 10);
    ExpandCharacter(pc);
    EmptyInventories(pc);
    // Old skills are stripped before Shopping is set; the other way round the strip would wipe the
    // new rank.
    StripNAtt(pc, NAG_SKILL);
    SetSkillValue(pc, SKILL_SHOPPING, shopping);
    Set(pc, NAG_EXPERIENCE, NAS_CREDITS, credits);
    return pc;
  }
  // A shopkeeper of that ego with a character id.
  VrennPtr Keeper(int ego, int shopping = 2) {
    VrennPtr npc = AddCharacter("Mavis Treble", 0, 11, 10);
    EmptyInventories(npc);
    StripNAtt(npc, NAG_SKILL);
    npc->Stat[STAT_EGO] = static_cast<int16_t>(ego);
    // The character id is the key under which the customer's reaction score towards this
    // shopkeeper is stored. The stolen goods test reads it back as 77.
    Set(npc, NAG_PERSONAL, NAS_CID, 77);
    SetSkillValue(npc, SKILL_SHOPPING, shopping);
    return npc;
  }
  // The owner's inventory takes the item, and the returned pointer is merely borrowed: once the
  // item is sold it must not be used again.
  VrennPtr Give(VrennPtr owner, const std::string& name) {
    VrennPtr item = Shipped(name);
    if (item != nullptr) InsertInvCom(owner, item);
    return item;
  }
  // A bare mecha vrenn of the player's side on the board list, off the map.
  VrennPtr ParkedMecha(const std::string& name, int32_t team) {
    // AddMecha can return null, so callers assert the result before they use it. The new name
    // makes the mecha easy to tell apart in menus.
    VrennPtr mek = AddMecha("Tessel Warden", team, 20, 20);
    if (mek == nullptr) return nullptr;
    SetSAtt(mek->SA, "NAME <" + name + ">");
    return mek;
  }
  // Tests put structural damage on this first module rather than on the mecha itself, since the
  // repair totals are gathered from the parts.
  static VrennPtr BodyOf(VrennPtr mek) {
    for (VrennPtr p = mek->SubCom; p != nullptr; p = p->Next)
      if (p->G == VG_MODULE) return p;
    return nullptr;
  }
  // Owns the vrenns a test builds without attaching them to a character, the board or a scene.
  // TearDown frees the whole list, even after a failed assertion has ended the test early.
  VrennPtr loose = nullptr;
};

// ---- prices -----------------------------------------------------------------------

TEST_F(Services, ScalePriceByShoppingAgainstTheDifficulty) {
  // The rows fit two per cent off for each point of Shopping above the difficulty. 12 against 10
  // is 2 points, so 4 % and 960; 12 against 6 is 6 points, so 12 % and 880. 40 against 5 would
  // give 70 % and stops at 50 %.
  struct Case {
    const char* what;
    int shopping, ego, react;
    int64_t price;
    int32_t want;
  } const cases[] = {
      {"12 against ego 10: 4 % off", 12, 10, 0, 1000, 960},
      {"40 against ego 5: capped at 50 %", 40, 5, 0, 1000, 500},
      {"a price of 1 stays 1", 40, 5, 0, 1, 1},
      {"a price of 0 becomes 1", 2, 10, 0, 0, 1},
      {"equal to the difficulty: no discount", 10, 10, 0, 1000, 1000},
      {"reaction +20 lowers the difficulty to 6", 12, 10, 20, 1000, 880},
      {"reaction -20 raises it to 20", 12, 10, -20, 1000, 1000},
      {"a huge price saturates", 2, 10, 0, sat::kI64Max, INT32_MAX},
  };
  VrennPtr pc = Customer(0);
  VrennPtr npc = Keeper(10);
  for (const Case& c : cases) {
    SetSkillValue(pc, SKILL_SHOPPING, c.shopping);
    // The value is read back through the rules before the price is judged, so a wrong skill set-up
    // is not mistaken for a pricing error.
    ASSERT_EQ(SkillValue(pc, SKILL_SHOPPING), c.shopping) << c.what;
    npc->Stat[STAT_EGO] = static_cast<int16_t>(c.ego);
    g_react = c.react;
    EXPECT_EQ(ScalePrice(pc, npc, c.price), c.want) << c.what;
  }
  // The last case left the shopkeeper's ego at 10, and both results build on that. The scale is
  // lopsided: +20 lowers the difficulty by 4, while -20 raises it by 10.
  g_react = 20;
  EXPECT_EQ(ShopDifficulty(pc, npc), 6);
  g_react = -20;
  EXPECT_EQ(ShopDifficulty(pc, npc), 20);
  // A shop that is no character (a vending machine) haggles at 10.
  VrennPtr machine = NewVrenn(nullptr);
  // The prop has no ego set and no character id, so neither stat nor reaction can supply the
  // difficulty. g_react is still -20 here, and the result stays 10 all the same.
  machine->G = VG_PROP;
  AppendVrenn(loose, machine);
  EXPECT_EQ(ShopDifficulty(pc, machine), 10);
  // Shopping experience: ln(value) rounded, plus one.
  VrennPtr pistol = Shipped("Hollin Pistol");
  AppendVrenn(loose, pistol);
  EXPECT_EQ(ShoppingXPFor(pistol), std::lround(std::log(double(VrennValue(pistol)))) + 1);
}

TEST_F(Services, SellingPaysTwentyToSixtyPercentAndAThirdForWrecks) {
  VrennPtr pc = Customer(0, 10);
  VrennPtr npc = Keeper(10);
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  const int64_t base = BaseVrennValue(pistol);
  // The floor keeps the expected prices apart after integer division. With a base of 31 the intact
  // price is 31 * 20 / 100 = 6, and the wreck's is 10 * 20 / 100 = 2.
  ASSERT_GT(base, 30);
  // The difficulty is 10, and each point of Shopping above it adds one per cent to the basic 20.
  // Shopping 20 gives 30 %; Shopping 60 would give 70 % and is held at 60 %.
  struct Case {
    const char* what;
    int shopping;
    bool wrecked;
    int64_t want;
  } const cases[] = {
      {"shopping equal to the difficulty: 20 %", 10, false, base * 20 / 100},
      {"ten above: 30 %", 20, false, base * 30 / 100},
      {"far above: at most 60 %", 60, false, base * 60 / 100},
      {"destroyed: a third of that", 10, true, base / 3 * 20 / 100},
  };
  for (const Case& c : cases) {
    SetSkillValue(pc, SKILL_SHOPPING, c.shopping);
    // Damage is written afresh for each row, so the rows do not depend on their order. Five points
    // beyond the maximum make the pistol count as destroyed.
    Set(pistol, NAG_DAMAGE, NAS_STRUCDAMAGE, c.wrecked ? VrennMaxDamage(pistol) + 5 : 0);
    ASSERT_EQ(Destroyed(pistol), c.wrecked) << c.what;
    EXPECT_EQ(SellingPrice(pc, npc, pistol), c.want) << c.what;
  }
}

TEST_F(Services, StolenGoodsAreRefusedByHonestShopkeepers) {
  VrennPtr pc = Customer(0, 10);
  VrennPtr npc = Keeper(10);
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  MarkStolen(pistol);
  MarkStolen(pistol);  // once only
  EXPECT_EQ(SAttValue(pistol->SA, "TYPE"), "STOLEN");
  // The refusing row must come first: it leaves the pistol in the backpack for the second row,
  // which sells it. A refusal costs the customer one point of lawfulness, a completed sale five.
  struct Case {
    const char* what;
    int lawful, heroic;
    bool sold;
    int32_t lawful_after;
  } const cases[] = {
      {"lawful 0, heroic 0 refuses", 0, 0, false, -1},
      {"lawful -10, heroic +5 (W = -5) buys", -10, 5, true, -5},
  };
  for (const Case& c : cases) {
    Set(npc, NAG_CHARDESCRIPTION, NAS_LAWFUL, c.lawful);
    Set(npc, NAG_CHARDESCRIPTION, NAS_HEROIC, c.heroic);
    // The customer's lawfulness and reaction score are cleared for each row, so the expected
    // values are the changes made by that one attempt.
    Set(pc, NAG_CHARDESCRIPTION, NAS_LAWFUL, 0);
    Set(pc, NAG_REACTIONSCORE, 77, 0);
    const int64_t cash = Credits(pc);
    // The sale gets its own pointer variable, which leaves pistol unchanged for the comparison
    // after a refusal.
    VrennPtr item = pistol;
    bool sold = false;
    {
      // The refusal draws the renown chance, then the drop of 1..6.
      ScriptedRandom draws({199, 2});
      sold = SellVrenn(pc->InvCom, item, pc, npc, true);
    }
    EXPECT_EQ(sold, c.sold) << c.what;
    EXPECT_EQ(NA(pc, NAG_CHARDESCRIPTION, NAS_LAWFUL), c.lawful_after) << c.what;
    if (!c.sold) {
      EXPECT_EQ(Credits(pc), cash) << c.what;
      // The second scripted draw is 2, which stands for a drop of 3 on the scale of 1 to 6.
      EXPECT_EQ(NA(pc, NAG_REACTIONSCORE, 77), -3) << c.what;
      EXPECT_EQ(pc->InvCom, pistol) << c.what;
      EXPECT_TRUE(DialogSaid("refuses to buy them"));
    } else {
      EXPECT_GT(Credits(pc), cash) << c.what;
      EXPECT_EQ(pc->InvCom, nullptr) << c.what;
    }
  }
}

TEST_F(Services, TheStolenMarkIsCutOnACharacterBoundary) {
  VrennPtr v = NewVrenn(nullptr);
  AppendVrenn(loose, v);
  // The lengths are chosen to hit the middle of a character. Of 255 bytes, "TYPE <" takes 6, "
  // STOLEN" 7 and ">" 1, leaving 241 for the old text: 240 letters and half of the first two-byte
  // character. That half has to go too, so the line ends up 254 bytes long.
  std::string type(240, 'x');
  type += "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";  // five two-byte characters
  SetSAtt(v->SA, "TYPE <" + type + ">");
  MarkStolen(v);
  const std::string line = FindSAtt(v->SA, "TYPE")->Info;
  EXPECT_LE(line.size(), 255u);
  EXPECT_EQ(line.back(), '>');
  // The mark is kept whole, the old words give way to it, and no
  // character is split.
  EXPECT_TRUE(IsStolen(v));
  EXPECT_NE(line.find(" STOLEN>"), std::string::npos);
  const std::string value = SAttValue(v->SA, "TYPE");
  EXPECT_EQ(value, std::string(240, 'x') + " STOLEN");  // the half character dropped
  MarkStolen(v);
  EXPECT_EQ(SAttValue(v->SA, "TYPE"), value);  // once
}

TEST_F(Services, APilotedMechaIsNotSoldNotEvenBySellAll) {
  VrennPtr pc = Customer(0, 10);
  VrennPtr npc = Keeper(10);
  VrennPtr mek = NewVrenn(nullptr);
  // A bare mecha is enough here: the PILOT attribute is what keeps it from being sold.
  mek->G = VG_MECHA;
  SetSAtt(mek->SA, "NAME <Little Tin>");
  SetSAtt(mek->SA, "PILOT <Rook>");
  InsertInvCom(pc, mek);
  VrennPtr knife = Give(pc, "Field Knife");
  ASSERT_NE(knife, nullptr);
  // The price is taken before the sale, while the knife still exists. Selling everything must then
  // bring in exactly this amount, which shows that the mecha added nothing.
  const int64_t price = SellingPrice(pc, npc, knife);
  player.Choose("Sell everything").Choose("Done");
  ASSERT_TRUE(Play([&] { SellStuff(gb, pc, pc, npc); }));
  EXPECT_EQ(Names(pc->InvCom), (std::vector<std::string>{"Little Tin"}));
  EXPECT_EQ(Credits(pc), price);
}

// ---- buying -----------------------------------------------------------------------------

TEST_F(Services, BuyItWithoutTheMoneyTakesNothing) {
  VrennPtr pc = Customer(10);
  VrennPtr npc = Keeper(10);
  VrennPtr ware = Shipped("Longsword");
  AppendVrenn(loose, ware);
  const int32_t cost = PurchasePrice(pc, npc, ware);
  ASSERT_GT(cost, 10);
  // The script picks entries by their text, so the price shown in the menu is checked along with
  // the purchase. The line is offered even when the customer cannot pay; the refusal comes after
  // the choice.
  player.Choose("Buy Longsword ($" + std::to_string(cost) + ")");
  ASSERT_TRUE(Play([&] { PurchaseVrenn(gb, pc, npc, ware); }));
  EXPECT_EQ(Credits(pc), 10);
  EXPECT_EQ(pc->InvCom, nullptr);
  EXPECT_TRUE(DialogSaid("You do not have enough money to buy the Longsword."));

  // Cash equal to the price is enough for a purchase and leaves 0. Repairs differ: there the
  // customer must own more than the price.
  Set(pc, NAG_EXPERIENCE, NAS_CREDITS, cost);
  player.Choose("Buy Longsword ($" + std::to_string(cost) + ")");
  ASSERT_TRUE(Play([&] { PurchaseVrenn(gb, pc, npc, ware); }));
  EXPECT_EQ(Credits(pc), 0);
  EXPECT_EQ(Names(pc->InvCom), (std::vector<std::string>{"Longsword"}));
  EXPECT_NE(pc->InvCom, ware);  // a copy; the ware stays on the shelf
}

// ---- stock ------------------------------------------------------------------------------

TEST_F(Services, TheStockIsTheSameAllDayAndCutTo21) {
  // The string asks for many kinds and the shopkeeper's Shopping is high, so there are more
  // candidates than shelf places and the cut to MAXSHOPITEMS takes effect.
  VrennPtr npc = Keeper(10, 30);
  const std::string everything = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";
  {
    // First use: the seed over the whole 2^31 range, the offset 1..86400.
    ScriptedRandom draws({2000000000, 3599});
    // This first list is thrown away; building it is what stores the seed and the offset on the
    // shopkeeper. Draws of 2000000000 and 3599 become seed 2000000000 and offset 3600.
    VrennPtr w = CreateWaresList(gb, npc, everything);
    DisposeVrenn(w);
    EXPECT_EQ(draws.Ranges(), (std::vector<int32_t>{INT32_MAX, 86400}));
  }
  EXPECT_EQ(NA(npc, NAG_PERSONAL, NAS_RANDSEED), 2000000000);
  EXPECT_EQ(NA(npc, NAG_PERSONAL, NAS_RESTOCKTIME), 3600);

  gb->ComTime = 0;
  VrennPtr first = CreateWaresList(gb, npc, everything);
  EXPECT_EQ(NumSiblingVrenns(first), MAXSHOPITEMS);
  // The day turns at this shopkeeper's offset: 86400 - 3600 seconds in.
  gb->ComTime = 86400 - 3600 - 1;
  EXPECT_EQ(StockDay(gb, npc), 0);
  VrennPtr later = CreateWaresList(gb, npc, everything);
  EXPECT_EQ(Names(later), Names(first));
  gb->ComTime = 86400 - 3600;
  EXPECT_EQ(StockDay(gb, npc), 1);
  // Another shopkeeper with the same seed but its own offset is still on
  // its first day.
  VrennPtr other = Keeper(10, 30);
  Set(other, NAG_PERSONAL, NAS_RANDSEED, 2000000000);
  // With offset 1800 the same moment gives 82800 + 1800 = 84600, which is still day 0. Same seed
  // and same day must give the same goods as the first shopkeeper's list.
  Set(other, NAG_PERSONAL, NAS_RESTOCKTIME, 1800);
  EXPECT_EQ(StockDay(gb, other), 0);
  VrennPtr others = CreateWaresList(gb, other, everything);
  EXPECT_EQ(Names(others), Names(first));
  // CreateWaresList hands the list over to the caller, so each one built here has to be freed
  // here.
  DisposeVrenn(first);
  DisposeVrenn(later);
  DisposeVrenn(others);
}

TEST_F(Services, OnlyTheKindsOfTheWareStringAndRareGoodsThinOut) {
  VrennPtr keen = Keeper(10, 40);
  VrennPtr poor = Keeper(10, 1);
  // Both shopkeepers get the same seed and the same offset. Shopping, 40 against 1, is then the
  // one thing that can make their shelves differ.
  Set(keen, NAG_PERSONAL, NAS_RANDSEED, 5);
  Set(keen, NAG_PERSONAL, NAS_RESTOCKTIME, 1);
  Set(poor, NAG_PERSONAL, NAS_RANDSEED, 5);
  Set(poor, NAG_PERSONAL, NAS_RESTOCKTIME, 1);
  VrennPtr w = CreateWaresList(gb, keen, "4");
  ASSERT_NE(w, nullptr);
  for (VrennPtr v = w; v != nullptr; v = v->Next) EXPECT_EQ(v->G, VG_WEAPON) << FullVrennName(v);
  VrennPtr p = CreateWaresList(gb, poor, "4");
  EXPECT_LT(NumSiblingVrenns(p), NumSiblingVrenns(w));
  DisposeVrenn(w);
  DisposeVrenn(p);
}

TEST_F(Services, AMissingDesignFileGivesAnEmptyShopAndOneLogLine) {
  // The file has to be gone before the stock is built. The result is an empty list and a log line,
  // not a crash, so callers must accept null wares.
  std::filesystem::remove(DataFile("Design/PC_Equipment.txt"));
  VrennPtr npc = Keeper(10, 30);
  VrennPtr w = CreateWaresList(gb, npc, "4 5");
  EXPECT_EQ(w, nullptr);
  EXPECT_TRUE(LogSaid("shop stock without Design\\PC_Equipment.txt"));
}

// ---- repair and reload ----------------------------------------------------------------------

TEST_F(Services, ARepairCostingAllTheCashIsRefusedWhileAReloadIsPaid) {
  VrennPtr pc = Customer(0);
  VrennPtr npc = Keeper(10);
  Set(npc, NAG_SKILL, SKILL_MECHAREPAIR, 5);
  VrennPtr mek = ParkedMecha("Warden", NAV_DEFPLAYERTEAM);
  ASSERT_NE(mek, nullptr);
  SetSAtt(mek->SA, "PILOT <Rook>");
  Set(BodyOf(mek), NAG_DAMAGE, NAS_STRUCDAMAGE, 7);
  // This cost is not yet adjusted for haggling, so ScalePrice is applied before it is compared
  // with cash. For mecha repair it equals the damage points, which is why the check after the
  // refusal can compare damage with cost.
  const int32_t cost = RepairAllCost(gb, SKILL_MECHAREPAIR);
  ASSERT_GT(cost, 0);
  // The customer owns exactly the price. The repair asks for more cash than it costs, so this is
  // the highest amount that is still refused.
  Set(pc, NAG_EXPERIENCE, NAS_CREDITS, ScalePrice(pc, npc, cost));
  RepairAllFrontEnd(gb, pc, npc, SKILL_MECHAREPAIR);
  EXPECT_EQ(ChatMessage(), "\"No money, no work.\"");
  EXPECT_EQ(TotalRepairableDamage(mek, SKILL_MECHAREPAIR), cost);

  // A reload of the same price is paid.
  VrennPtr pistol = Give(pc, "Hollin Pistol");
  VrennPtr mag = pistol->SubCom;
  ASSERT_TRUE(mag != nullptr && mag->G == VG_AMMO);
  Set(mag, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 6);
  // Unlike RepairAllCost, this figure already includes the haggling, as the customer and
  // shopkeeper are passed in. It can be handed out as cash unchanged.
  const int32_t reload = ReloadCharsCost(gb, pc, npc);
  ASSERT_GT(reload, 0);
  // The price is the spent share of the full magazine's value, 6 rounds out of its capacity,
  // rounded down but never below 1.
  EXPECT_EQ(ReloadMagazineCost(mag),
            std::max<int64_t>(BaseAmmoValue(mag) * 6 / mag->Stat[STAT_AMMOPRESENT], 1));
  Set(pc, NAG_EXPERIENCE, NAS_CREDITS, reload);
  DoReloadChars(gb, pc, npc);
  EXPECT_EQ(Credits(pc), 0);
  EXPECT_EQ(NA(mag, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 0);
  EXPECT_EQ(ChatMessage(), "\"Your magazines are full again.\"");

  // One credit more and the repair is made.
  Set(pc, NAG_EXPERIENCE, NAS_CREDITS, ScalePrice(pc, npc, cost) + 1);
  RepairAllFrontEnd(gb, pc, npc, SKILL_MECHAREPAIR);
  EXPECT_EQ(Credits(pc), 1);
  EXPECT_EQ(TotalRepairableDamage(mek, SKILL_MECHAREPAIR), 0);
}

TEST_F(Services, AFreeRepairIsRefusedAtNoCredits) {
  VrennPtr pc = Customer(0);
  VrennPtr npc = Keeper(10);
  VrennPtr mek = ParkedMecha("Warden", NAV_DEFPLAYERTEAM);
  ASSERT_NE(mek, nullptr);
  SetSAtt(mek->SA, "PILOT <Rook>");
  Set(BodyOf(mek), NAG_DAMAGE, NAS_STRUCDAMAGE, 7);
  // With a reaction of 100 the shopkeeper may work for nothing, yet the cash check still applies:
  // 0 credits are not more than a price of 0.
  g_react = 100;
  {
    ScriptedRandom draws({0});  // 0 + 10 < 100: on the house
    RepairAllFrontEnd(gb, pc, npc, SKILL_MECHAREPAIR);
  }
  EXPECT_EQ(ChatMessage(), "\"No money, no work.\"");
  EXPECT_GT(TotalRepairableDamage(mek, SKILL_MECHAREPAIR), 0);
  // A single credit passes the check, and it is still there afterwards because the work is free.
  Set(pc, NAG_EXPERIENCE, NAS_CREDITS, 1);
  {
    ScriptedRandom draws({0});
    RepairAllFrontEnd(gb, pc, npc, SKILL_MECHAREPAIR);
  }
  EXPECT_EQ(ChatMessage(), "\"This one is on the house.\"");
  EXPECT_EQ(Credits(pc), 1);
  EXPECT_EQ(TotalRepairableDamage(mek, SKILL_MECHAREPAIR), 0);
}

TEST_F(Services, FirstAidCostsHalfTheDamageAtLeastOne) {
  VrennPtr pc = Customer(0);
  // The choice goes by the part's own repair skill, since parts of one body can need different
  // ones. The biggest damage capacity leaves room for the largest case below.
  VrennPtr body = nullptr;
  // The sturdiest part that first aid treats.
  for (VrennPtr p = pc->SubCom; p != nullptr; p = p->Next)
    if (RepairSkillNeeded(p) == SKILL_FIRSTAID &&
        (body == nullptr || VrennMaxDamage(p) > VrennMaxDamage(body)))
      body = p;
  ASSERT_NE(body, nullptr);
  // The heaviest case does 8 damage. The part has to survive it, because a destroyed limb becomes
  // work for Medicine and would drop out of the first aid total.
  ASSERT_GT(VrennMaxDamage(body), 8);
  // Half the damage is rounded down: 7 gives 3. One point would give 0 and is raised to 1, while
  // an unhurt patient stays free.
  struct Case {
    int32_t damage, want;
  } const cases[] = {{0, 0}, {1, 1}, {7, 3}, {8, 4}};
  for (const Case& c : cases) {
    Set(body, NAG_DAMAGE, NAS_STRUCDAMAGE, c.damage);
    ASSERT_EQ(TotalRepairableDamage(pc, SKILL_FIRSTAID), c.damage);
    EXPECT_EQ(RepairMasterCost(pc, SKILL_FIRSTAID), c.want) << c.damage;
  }
}

TEST_F(Services, WhoIsRepairedAndReloaded) {
  VrennPtr pc = Customer(100000);
  VrennPtr npc = Keeper(10);
  VrennPtr mine = ParkedMecha("Mine", NAV_DEFPLAYERTEAM);
  VrennPtr mates = ParkedMecha("Mates", NAV_LANCEMATETEAM);
  VrennPtr parked = ParkedMecha("Parked", NAV_DEFPLAYERTEAM);
  ASSERT_TRUE(mine && mates && parked);
  SetSAtt(mine->SA, "PILOT <Rook>");
  SetSAtt(mates->SA, "PILOT <Bell>");
  // Being on the player's team is not enough for the repair of all mecha; without a PILOT
  // attribute this one is passed over.
  RemoveSAtt(parked->SA, FindSAtt(parked->SA, "PILOT"));
  for (VrennPtr m : {mine, mates, parked}) Set(BodyOf(m), NAG_DAMAGE, NAS_STRUCDAMAGE, 5);
  const int32_t each = RepairMasterCost(mine, SKILL_MECHAREPAIR);
  // Repair all: the player's and the lancemate's piloted mecha, not the
  // parked one.
  EXPECT_EQ(RepairAllCost(gb, SKILL_MECHAREPAIR), 2 * each);
  // This call does the work without taking money; charging is the front end's task. The credit
  // check further down therefore expects a single payment, the one for the parked mecha.
  DoRepairAll(gb, npc, SKILL_MECHAREPAIR);
  EXPECT_EQ(TotalRepairableDamage(mine, SKILL_MECHAREPAIR), 0);
  EXPECT_EQ(TotalRepairableDamage(mates, SKILL_MECHAREPAIR), 0);
  EXPECT_EQ(TotalRepairableDamage(parked, SKILL_MECHAREPAIR), each);
  // The mecha service repairs the parked one by itself.
  g_react = 0;
  RepairOneFrontEnd(gb, parked, pc, npc, SKILL_MECHAREPAIR);
  EXPECT_EQ(TotalRepairableDamage(parked, SKILL_MECHAREPAIR), 0);
  EXPECT_EQ(Credits(pc), 100000 - ScalePrice(pc, npc, each));

  // Reloading: the lancemate's mecha is not reloaded by the mecha entry,
  // a lancemate on foot is reloaded by the character entry.
  auto spend = [&](VrennPtr owner) {
    VrennPtr gun = Give(owner, "Hollin Pistol");
    Set(gun->SubCom, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 4);
    return gun->SubCom;
  };
  VrennPtr mag_mine = spend(mine);
  VrennPtr mag_mates = spend(mates);
  VrennPtr friend_ = AddCharacter("Bell", NAV_LANCEMATETEAM, 12, 12);
  EmptyInventories(friend_);
  VrennPtr mag_friend = spend(friend_);
  // The cost of one owner's magazines before haggling. The mecha entry must come to exactly this
  // after scaling, which shows the lancemate's equal load is not counted.
  const int32_t one = ReloadMasterCost(mag_mine);
  EXPECT_EQ(ReloadMechaCost(gb, pc, npc), ScalePrice(pc, npc, one));
  DoReloadMecha(gb, pc, npc);
  EXPECT_EQ(NA(mag_mine, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 0);
  EXPECT_EQ(NA(mag_mates, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 4);
  DoReloadChars(gb, pc, npc);
  EXPECT_EQ(NA(mag_friend, NAG_WEAPONMODIFIER, NAS_AMMOSPENT), 0);
}

TEST_F(Services, AMasterRepairerTakesNoTimeAndTheClockNeverRunsBack) {
  VrennPtr npc = Keeper(10);
  // The skill is far beyond what the job needs. The working time has to stop at zero, because a
  // negative time would set the clock back below 1000.
  SetSkillValue(npc, SKILL_MECHAREPAIR, 200);
  VrennPtr mek = ParkedMecha("Warden", NAV_DEFPLAYERTEAM);
  ASSERT_NE(mek, nullptr);
  Set(BodyOf(mek), NAG_DAMAGE, NAS_STRUCDAMAGE, 5);
  gb->ComTime = 1000;
  DoRepairMaster(gb, mek, npc, SKILL_MECHAREPAIR);
  EXPECT_EQ(gb->ComTime, 1000);
  EXPECT_EQ(TotalRepairableDamage(mek, SKILL_MECHAREPAIR), 0);
  // A poor repairer takes a minute and more.
  SetSkillValue(npc, SKILL_MECHAREPAIR, 2);
  Set(BodyOf(mek), NAG_DAMAGE, NAS_STRUCDAMAGE, 5);
  DoRepairMaster(gb, mek, npc, SKILL_MECHAREPAIR);
  EXPECT_GE(gb->ComTime, 1000 + 58);
}

TEST_F(Services, ReloadCostNeverDividesByZero) {
  VrennPtr mag = NewVrenn(nullptr);
  mag->G = VG_AMMO;
  AppendVrenn(loose, mag);
  // The capacity is the divisor in the reload cost, so 3 spent rounds out of 0 is the dangerous
  // input. The answer must still be at least 1, whereas nothing spent costs 0 whatever the
  // capacity.
  mag->Stat[STAT_AMMOPRESENT] = 0;
  Set(mag, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 3);
  EXPECT_GE(ReloadMagazineCost(mag), 1);
  Set(mag, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 0);
  EXPECT_EQ(ReloadMagazineCost(mag), 0);
}

// ---- cyberware ----------------------------------------------------------------------------

TEST_F(Services, TheTraumaRoll) {
  // The digit fits the total divided by ten and rounded, at least 1: 16 gives 2 and 3 gives 1.
  // What the total has above 10 comes off the trauma: 16 leaves 10 - 6 = 4, while 25 would leave
  // -5 and stops at 1. Totals up to 10 remove nothing.
  struct Roll {
    int64_t v, sum, left;
    int digit;
  } const rolls[] = {{10, 25, 1, 3}, {10, 14, 6, 1}, {10, 16, 4, 2}, {10, 10, 10, 1}, {10, 3, 10, 1}};
  for (const Roll& r : rolls) {
    // The function changes its first argument in place, so each row works on a copy and checks
    // both the returned digit and what is left.
    int64_t v = r.v;
    EXPECT_EQ(TraumaAfterRoll(v, r.sum), r.digit) << r.sum;
    EXPECT_EQ(v, r.left) << r.sum;
  }
  EXPECT_EQ(TraumaAfterTrait(10, -20), 20);   // spiritual: +10
  EXPECT_EQ(TraumaAfterTrait(100, 100), 75);  // pragmatic: three quarters
  EXPECT_EQ(TraumaAfterTrait(10, 0), 10);
  VrennPtr plain = NewVrenn(nullptr);
  plain->G = VG_SWAG;
  AppendVrenn(loose, plain);
  // For a vrenn of this kind the result must come without looking at the two null arguments.
  EXPECT_EQ(ReduceTrauma(nullptr, nullptr, plain), 2);
}

TEST_F(Services, AnImplantReplacesTheOldOneOfItsSlot) {
  VrennPtr part = NewVrenn(nullptr);
  part->G = VG_MODULE;
  AppendVrenn(loose, part);
  auto implant = [](const std::string& name, const std::string& slot) {
    VrennPtr c = NewVrenn(nullptr);
    c->G = VG_MODIFIER;
    SetSAtt(c->SA, "NAME <" + name + ">");
    SetSAtt(c->SA, "CYBERSLOT <" + slot + ">");
    return c;
  };
  // The slot names differ in case on purpose. Clearing "Eye" must take out both "EYE" and "eye",
  // not just the first match, and must leave the ear alone.
  InsertSubCom(part, implant("Old Eye", "EYE"));
  InsertSubCom(part, implant("Ear", "EAR"));
  InsertSubCom(part, implant("Spare Eye", "eye"));
  VrennPtr fresh = implant("Hawk Eye", "Eye");
  // The new implant is not yet part of the body: ClearCyberSlot only makes room, and inserting is
  // a separate step. Until then the loose list owns it.
  AppendVrenn(loose, fresh);
  ClearCyberSlot(part, fresh);
  EXPECT_EQ(Names(part->SubCom), (std::vector<std::string>{"Ear"}));
}

TEST_F(Services, TheClinicInstallsForTheFeeInTwoHours) {
  VrennPtr pc = Customer(0);
  VrennPtr npc = Keeper(10);
  Set(npc, NAG_SKILL, SKILL_CYBERTECH, 3);
  VrennPtr eye = NewVrenn(nullptr);
  eye->G = VG_MODIFIER;
  eye->V = 10;
  SetSAtt(eye->SA, "NAME <Hawk Eye>");
  SetSAtt(eye->SA, "TYPE <CHARA CYBER>");
  SetSAtt(eye->SA, "CYBERSLOT <EYE>");
  InsertInvCom(pc, eye);
  const int64_t fee = CyberwareFee(npc);
  ASSERT_GT(fee, 0);

  // Choosing the implant, then going back from the slot menu: nothing paid.
  RPGMenu* probe = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INTERACTMENU);
  BuildSubMenu(probe, pc, eye, false, false);
  const bool asks_slot = probe->NumItem > 1;
  // The text is copied because the menu items are gone after the dispose.
  const std::string slot_text = probe->FirstItem != nullptr ? probe->FirstItem->Msg : "";
  DisposeRPGMenu(probe);
  ASSERT_FALSE(slot_text.empty());

  // The cash is exactly the fee. The clinic accepts that and leaves 0, and going back earlier must
  // leave it untouched.
  Set(pc, NAG_EXPERIENCE, NAS_CREDITS, static_cast<int32_t>(fee));
  player.Choose("Hawk Eye");
  if (asks_slot)
    player.Cancel();
  else
    player.Choose("Not now");
  ASSERT_TRUE(Play([&] { InstallCyberware(gb, pc, npc); }));
  EXPECT_EQ(ChatMessage(), "\"Come back when you have made up your mind.\"");
  EXPECT_EQ(Credits(pc), fee);

  // The clock starts at 0, so the operation's two hours read directly as 7200 seconds.
  gb->ComTime = 0;
  player.Choose("Hawk Eye");
  if (asks_slot) player.Choose(slot_text);
  player.Choose("Pay the fee").Choose("Wake up");
  ASSERT_TRUE(Play([&] { InstallCyberware(gb, pc, npc); }));
  EXPECT_EQ(Credits(pc), 0);
  EXPECT_GE(gb->ComTime, 7200);
  // The very same vrenn moves from the backpack into the body; it is not copied, so the old
  // pointer stays valid. Its trauma value started at 10 and may only have gone down.
  EXPECT_TRUE(eye->Parent != nullptr && IsSubCom(eye));
  EXPECT_LE(eye->V, 10);
  EXPECT_EQ(NA(pc, NAG_CHARDESCRIPTION, NAS_PRAGMATIC), 3);
  EXPECT_TRUE(DialogSaid("The Hawk Eye is now part of you."));
  EXPECT_NE(ChatMessage().find('"'), std::string::npos);

  // With nothing left to install the surgeon says so.
  InstallCyberware(gb, pc, npc);
  EXPECT_EQ(ChatMessage(), "\"You carry nothing I could install.\"");
}

// ---- the shop menu, school, delivery -------------------------------------------------------

TEST_F(Services, TheShopMenuInItsOrder) {
  VrennPtr pc = Customer(1000);
  VrennPtr npc = Keeper(10);
  Set(npc, NAG_SKILL, SKILL_MEDICINE, 3);
  Set(npc, NAG_SKILL, SKILL_MECHAREPAIR, 3);
  // Null wares stand for empty shelves, and the menu then has no entry for browsing.
  VrennPtr wares = nullptr;
  // Services have negative values: -5 sells, -6 opens the inventory, -1 leaves, -2 is the mecha
  // service and -8 the delivery. Repairs have positive ones and come first, but appear only when
  // there is damage to treat.
  struct Case {
    const char* what;
    std::string stuff;
    bool damage;
    std::vector<int32_t> want;
  } const cases[] = {
      {"no damage, no wares: only selling, inventory, leaving", "4", false, {-5, -6, -1}},
      {"MECHA adds the mecha service", "4 MECHA", false, {-5, -2, -6, -1}},
      {"DELIVERY adds express delivery before the sale", "DELIVERY", false, {-8, -5, -6, -1}},
      {"damage of both kinds: mecha repair (1) before medicine (2)", "4", true, {1, 2, -5, -6, -1}},
  };
  VrennPtr mek = ParkedMecha("Warden", NAV_DEFPLAYERTEAM);
  ASSERT_NE(mek, nullptr);
  SetSAtt(mek->SA, "PILOT <Rook>");
  VrennPtr body = nullptr;
  for (VrennPtr p = pc->SubCom; p != nullptr && body == nullptr; p = p->Next)
    if (p->G == VG_MODULE) body = p;
  for (const Case& c : cases) {
    // Damage is set or cleared for each row, so a row without damage is not affected by one before
    // it.
    Set(BodyOf(mek), NAG_DAMAGE, NAS_STRUCDAMAGE, c.damage ? 5 : 0);
    // A destroyed limb is Medicine's work.
    Set(body, NAG_DAMAGE, NAS_STRUCDAMAGE, c.damage ? VrennMaxDamage(body) + 2 : 0);
    RPGMenu* m = CreateShopMenu(gb, pc, npc, c.stuff, wares);
    EXPECT_EQ(Values(m), c.want) << c.what;
    DisposeRPGMenu(m);
  }
  Set(body, NAG_DAMAGE, NAS_STRUCDAMAGE, 0);
}

TEST_F(Services, SchoolLessonsAndWhatTheyTeach) {
  // Knowledge 10 is neutral. Below it the rows fall by ten per cent a point, 8 giving 90 and 3
  // giving 40. Reaction moves the result by up to a quarter either way. Both combine by
  // multiplying: knowledge 1 would stand at 20, and a quarter off makes 15.
  struct Case {
    int knowledge, react;
    int32_t want;
  } const cases[] = {{10, 0, 100},   {14, 0, 105},   {8, 0, 90},   {3, 0, 40},
                     {10, 100, 125}, {10, -100, 75}, {1, -100, 15}};
  for (const Case& c : cases)
    EXPECT_EQ(LessonXP(100, c.react, c.knowledge), c.want) << c.knowledge << " " << c.react;
  // The smallest lesson under the worst conditions would round down to nothing; it still teaches 1
  // point.
  EXPECT_EQ(LessonXP(1, -100, 1), 1);

  VrennPtr pc = Customer(1000);
  pc->Stat[STAT_KNOWLEDGE] = 10;
  VrennPtr npc = Keeper(10);
  // OpenSchool changes this global flag while it teaches and must put it back. It is therefore
  // checked after both lessons, the small one and the one that gives a rank.
  Direct_Skill_Learning = false;
  gb->ComTime = 0;
  // A skill the PC lacks, with direct learning off; 1000 credits pay the
  // lessons 1..4 only ("$1250" would stop the script).
  player.Choose(I18N_Name("SkillMan", SkillMan(29).Name)).Choose("$750").Choose("Leave the school");
  // Each draw is added to a base of 100 seconds, so 0, 0 and 99 make spans of 100, 100 and 199.
  ScriptedRandom draws({0, 0, 99});
  ASSERT_TRUE(Play([&] { OpenSchool(gb, pc, npc, "29 0 99 x"); }));
  EXPECT_FALSE(Direct_Skill_Learning);  // restored
  EXPECT_EQ(Credits(pc), 250);
  // Three spans of 100..199 seconds for the lesson of index 3.
  EXPECT_EQ(gb->ComTime, 100 + 100 + 199);
  // With knowledge 10 and reaction 0 the lesson is worth its full value, so index 3 gives exactly
  // 3 points.
  EXPECT_EQ(NA(pc, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + 29), 3);
  // Enough for a first rank: learnt although direct learning is off.
  Set(pc, NAG_EXPERIENCE, NAS_CREDITS, 1000000);
  player.Choose(I18N_Name("SkillMan", SkillMan(29).Name)).Choose("$250000").Choose("Leave the school");
  ASSERT_TRUE(Play([&] { OpenSchool(gb, pc, npc, "29"); }));
  EXPECT_GT(NA(pc, NAG_SKILL, 29), 0);
  EXPECT_FALSE(Direct_Skill_Learning);
}

TEST_F(Services, ExpressDeliveryBringsAMechaFromAnotherScene) {
  VrennPtr pc = Customer(100000);
  VrennPtr npc = Keeper(10);
  VrennPtr adventure = NewVrenn(nullptr);
  adventure->G = VG_ADVENTURE;
  // The scene is borrowed from the board so that the delivery can find other scenes under one
  // root. It has to be unlinked again before the root goes into the loose list, or it would be
  // freed twice.
  InsertSubCom(adventure, scene);
  VrennPtr far = NewVrenn(nullptr);
  far->G = VG_SCENE;
  far->S = 2;
  SetSAtt(far->SA, "NAME <Dockyard>");
  InsertSubCom(adventure, far);
  VrennPtr mek = LoadSingleMecha("Battroids.txt", "Design\\");
  ASSERT_NE(mek, nullptr);
  SetSAtt(mek->SA, "NAME <Far Warden>");
  Set(mek, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  InsertInvCom(far, mek);
  // A mecha of the same team in the current scene serves as the counterexample: it needs no
  // delivery, so the menu must hold one entry, not two.
  VrennPtr here = NewVrenn(nullptr);
  here->G = VG_MECHA;
  SetSAtt(here->SA, "NAME <Near Warden>");
  Set(here, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  InsertInvCom(scene, here);

  RPGMenu* m = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INTERACTMENU);
  FillExpressMenu(gb, m);
  ASSERT_EQ(m->NumItem, 1);
  EXPECT_EQ(m->FirstItem->Msg, FullVrennName(mek) + " (Dockyard)");
  DisposeRPGMenu(m);

  // The cost is computed before the delivery, from the same mass and scale the shop will use.
  const int64_t cost = ScalePrice(pc, npc, DeliveryCost(mek));
  EXPECT_EQ(DeliveryCost(mek), sat::TimesFivePow(VrennMass(mek), mek->Scale, sat::kI64Max));
  player.Choose(FullVrennName(mek) + " (Dockyard)").Choose("Bring the Far Warden here").Choose("Exit");
  ASSERT_TRUE(Play([&] { ExpressDelivery(gb, pc, npc); }));
  EXPECT_EQ(Credits(pc), 100000 - cost);
  // The mecha leaves the far inventory and the same pointer appears on the board list, so it is
  // moved, not cloned.
  EXPECT_EQ(far->InvCom, nullptr);
  bool on_board = false;
  for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next) on_board = on_board || v == mek;
  EXPECT_TRUE(on_board);
  // The scene goes with the board; the adventure root is ours to free.
  DelinkVrenn(adventure->SubCom, scene);
  AppendVrenn(loose, adventure);
}

TEST_F(Services, ADeliveryOfScaleTwoAndMassTenCostsTwoHundredFifty) {
  VrennPtr mek = NewVrenn(nullptr);
  mek->G = VG_MECHA;
  mek->Scale = 2;
  AppendVrenn(loose, mek);
  // The mass is read from the vrenn because a bare mecha's mass is set by the rules. The factor
  // for scale 2 is 5 * 5 = 25, and the 10 * 25 = 250 of the name is checked on the helper itself.
  const int64_t mass = VrennMass(mek);
  EXPECT_EQ(DeliveryCost(mek), mass * 25);
  EXPECT_EQ(sat::TimesFivePow(10, 2, sat::kI64Max), 250);
  EXPECT_EQ(DeliveryCost(nullptr), 0);
}

// ---- one whole visit -------------------------------------------------------------------------

TEST_F(Services, AVisitToTheShopAddsUp) {
  VrennPtr pc = Customer(20000);
  VrennPtr npc = Keeper(10, 40);
  Set(npc, NAG_SKILL, SKILL_MECHAREPAIR, 5);
  // A fixed seed and offset make the day's stock repeatable. Changing either can remove the rifle
  // the script wants to buy, and the assertion below then reports it.
  Set(npc, NAG_PERSONAL, NAS_RANDSEED, 11);
  Set(npc, NAG_PERSONAL, NAS_RESTOCKTIME, 100);
  VrennPtr knife = Give(pc, "Field Knife");
  VrennPtr mek = ParkedMecha("Warden", NAV_DEFPLAYERTEAM);
  ASSERT_TRUE(knife && mek);
  SetSAtt(mek->SA, "PILOT <Rook>");
  Set(BodyOf(mek), NAG_DAMAGE, NAS_STRUCDAMAGE, 9);

  // A preview of the shelf. The shop builds its own list later, but the same seed and day give the
  // same goods, so the price read here is the one the menu will show.
  VrennPtr stock = CreateWaresList(gb, npc, "4");
  VrennPtr rifle = SeekVrennByName(stock, "Marrow Rifle");
  ASSERT_NE(rifle, nullptr) << "the stock of the day lacks the rifle";
  const int64_t price = PurchasePrice(pc, npc, rifle);
  DisposeVrenn(stock);
  // Sale and repair are also priced before the visit, since the knife is gone and the damage
  // healed afterwards, and the script needs both amounts in its menu texts.
  const int64_t sale = SellingPrice(pc, npc, knife);
  const int64_t repair = ScalePrice(pc, npc, RepairAllCost(gb, SKILL_MECHAREPAIR));
  const std::string repair_line = "Repair mecha [$" + std::to_string(repair) + "]";

  // The shopkeeper's persona: the greeting offers the shop, its result
  // opens it with the wares stored under "Wares".
  VrennPtr persona = NewVrenn(nullptr);
  persona->G = VG_PERSONA;
  SetSAtt(persona->SA, "GREETING <NEWCHAT SAY 1 ADDCHAT 1>");
  // Choosing prompt 1 runs this result: SHOP looks up the attribute named after it, here "Wares"
  // with the value "4", and the chat goes on with message 2 once the shop is closed.
  SetSAtt(persona->SA, "RESULT1 <SHOP Wares NEWCHAT SAY 2 ADDCHAT 1>");
  SetSAtt(persona->SA, "Wares <4>");
  SetSAtt(persona->SA, "msg1 <Guns and blades, friend. Have a look.>");
  SetSAtt(persona->SA, "msg2 <Come again.>");
  SetSAtt(persona->SA, "PROMPT1 <Show me what you have.>");
  AppendVrenn(loose, persona);

  // The choices are used up in this order. The first Cancel leaves the list of wares and returns
  // to the shop menu; the last one ends the conversation.
  player.Choose("Show me what you have.")
      .Choose("Browse wares")
      .Choose("Marrow Rifle")
      .Choose("Buy Marrow Rifle ($" + std::to_string(price) + ")")
      .Cancel()
      .Choose("Sell items")
      .Choose("Field Knife")
      .Choose("Sell Field Knife for $" + std::to_string(sale))
      .Choose("Done")
      .Choose(repair_line)
      .Choose("Leave the shop")
      .Cancel();  // goodbye
  ASSERT_TRUE(Play([&] { HandleInteract(gb, pc, npc, persona); }));
  EXPECT_TRUE(DialogSaid("Guns and blades") || ChatMessage() == "Come again.");
  // One purchase, one sale and one repair, with nothing else allowed to touch the cash. A service
  // that charged twice or rounded differently from its menu text would show up here.
  EXPECT_EQ(Credits(pc), 20000 - price + sale - repair);
  EXPECT_EQ(Names(pc->InvCom), (std::vector<std::string>{"Marrow Rifle"}));
  EXPECT_EQ(TotalRepairableDamage(mek, SKILL_MECHAREPAIR), 0);
  EXPECT_TRUE(DialogSaid("You bought the Marrow Rifle."));
  EXPECT_TRUE(DialogSaid("You sold the Field Knife for " + std::to_string(sale) + " credits."));

  // Then a lesson of 250 at the school next door.
  const int64_t before = Credits(pc);
  player.Choose(I18N_Name("SkillMan", SkillMan(15).Name)).Choose("$250").Choose("Leave the school");
  ASSERT_TRUE(Play([&] { OpenSchool(gb, pc, npc, "15 16"); }));
  EXPECT_EQ(Credits(pc), before - 250);
  EXPECT_EQ(Credits(pc), 20000 - price + sale - repair - 250);
}

}  // namespace
