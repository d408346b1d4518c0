/*
 * Builds small vrenn trees by hand and checks the menus made from them, then the stepping between
 * weapons and the swapping of list members. The common thread is the tree number: a depth-first
 * count from 0 at the master, inventory before sub-components, which menu lines carry as their
 * value and LocateVrennByNumber turns back into a vrenn. A vrenn that a menu hides can still use
 * up a number, while marked ones are skipped by the normal count. The numbers hold only while the
 * tree stays unchanged between building a menu and resolving its values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/ui4qm.h"
#include "core/model/qmmodule.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "game/inventory/menuvrenn.h"
#include "tests/rules/boardkit.h"
#include "tests/support/gamefixture.h"

namespace {

// A null parent gives a free root that the caller must dispose of. Otherwise inv picks the list to
// insert into, and the lists keep the order of the calls, which the expected numbers rely on.
VrennPtr Add(VrennPtr parent, bool inv, int16_t g, const std::string& name, int16_t s = 0,
             int16_t v = 1) {
  VrennPtr n = NewVrenn(nullptr);
  n->G = g;
  n->S = s;
  n->V = v;
  n->Scale = 2;
  SetSAtt(n->SA, "NAME <" + name + ">");
  if (parent != nullptr) {
    if (inv) {
      InsertInvCom(parent, n);
    } else {
      InsertSubCom(parent, n);
    }
  }
  return n;
}
VrennPtr Sub(VrennPtr p, int16_t g, const std::string& name, int16_t s = 0) {
  return Add(p, false, g, name, s);
}
VrennPtr Inv(VrennPtr p, int16_t g, const std::string& name, int16_t s = 0) {
  return Add(p, true, g, name, s);
}

struct Line {
  std::string text;
  int32_t value;
};

// Copies text and value out, so handing out menu keys later does not alter the result.
std::vector<Line> Lines(RPGMenu* m) {
  std::vector<Line> out;
  for (RPGMenuItem* it = m->FirstItem; it != nullptr; it = it->Next) out.push_back({it->Msg, it->Value});
  return out;
}

// A menu record alone: the builders only append to it.
struct Menu {
  RPGMenu* m = NewRPGMenuRecord(MenuItem, MenuSelect);
  ~Menu() { DisposeRPGMenuRecord(m); }
  operator RPGMenu*() { return m; }
};

// Switches the builders read, put back after each test.
class MenuVrennTest : public ::testing::Test {
protected:
  void SetUp() override {
    trace_ = Debug_MemoryLeak;
    Debug_MemoryLeak = false;
    // mecha
    //   + crate             (inventory of the master: its backpack)
    //       + gem
    //   > arm
    //       + shield
    //       > gun
    //   > body
    //       > cockpit
    //           + manual
    //           > pilot
    //               + pistol
    //       > rubble        (a marked vrenn with a child)
    //           > lost gun
    //       > ghost         (kind "nothing": numbered, not listed)
    //   > leg
    //       > rocket
    mek = Add(nullptr, false, VG_MECHA, "Tessel");
    crate = Inv(mek, VG_SWAG, "Crate");
    gem = Inv(crate, VG_SWAG, "Gem");
    arm = Sub(mek, VG_MODULE, "Arm", GS_ARM);
    shield = Inv(arm, VG_SHIELD, "Shield");
    gun = Sub(arm, VG_WEAPON, "Gun", GS_BEAMGUN);
    body = Sub(mek, VG_MODULE, "Body", GS_BODY);
    cockpit = Sub(body, VG_COCKPIT, "Cockpit");
    manual = Inv(cockpit, VG_SWAG, "Manual");
    pilot = Sub(cockpit, VG_CHARACTER, "Pilot");
    pistol = Inv(pilot, VG_WEAPON, "Pistol", GS_BEAMGUN);
    rubble = Sub(body, VG_WEAPON, "Rubble");
    Sub(rubble, VG_WEAPON, "Lost Gun");
    // Marked only after the child is in place, and both stay linked in the tree. Neither takes a
    // normal tree number: the pistol is 10 and the ghost behind the rubble is 11, not 13.
    rubble->G = VG_DISPOSEVRENN;
    rubble->SubCom->G = VG_DISPOSEVRENN;
    ghost = Sub(body, VG_ABSOLUTELYNOTHING, "Ghost");
    leg = Sub(mek, VG_MODULE, "Leg", GS_LEG);
    rocket = Sub(leg, VG_WEAPON, "Rocket", GS_BEAMGUN);
  }
  void TearDown() override {
    DisposeVrenn(mek);
    Cheat_EqpMenu_ShowSubItem = sub_;
    Cheat_EnableCockpitBarrier = barrier_;
    Cheat_FindNextWeapon = next_;
    Cheat_EqpMenu_ShowFullVrennName = full_;
    Debug_MemoryLeak = trace_;
  }

  // Every item of a builder that carries a tree number names the vrenn
  // that number resolves to.
  void ExpectValuesResolve(RPGMenu* m) {
    for (const Line& l : Lines(m)) {
      if (l.value < 0) continue;
      VrennPtr v = LocateVrennByNumber(mek, l.value);
      ASSERT_NE(v, nullptr) << l.text;
      // Asks only that the name is contained, as the builders put numbers, indentation, marks or
      // holders around it.
      EXPECT_NE(l.text.find(VrennName(v)), std::string::npos) << l.text << " = " << l.value;
    }
  }

  VrennPtr mek, crate, gem, arm, shield, gun, body, cockpit, manual, pilot, pistol, rubble, ghost,
      leg, rocket;

private:
  // These are read when the fixture object is made, before a test body can change a switch, so
  // TearDown restores them even when a failed ASSERT ends the test early.
  bool sub_ = Cheat_EqpMenu_ShowSubItem;
  bool barrier_ = Cheat_EnableCockpitBarrier;
  bool next_ = Cheat_FindNextWeapon;
  bool full_ = Cheat_EqpMenu_ShowFullVrennName;
  bool trace_ = false;
};

TEST_F(MenuVrennTest, WeaponMenuLeavesOutThePilotsPistolButKeepsTreeNumbers) {
  Menu m;
  BuildVrennMenu(m, mek, VG_WEAPON);
  const std::vector<Line> lines = Lines(m);
  ASSERT_EQ(lines.size(), 2u);
  // Counting down the tree gives Tessel 0, Crate 1, Gem 2, Arm 3, Shield 4, Gun 5.
  EXPECT_EQ(lines[0].text, "5:Gun");
  EXPECT_EQ(lines[0].value, FindVrennIndex(mek, gun));
  // The count goes on with Body 6, Cockpit 7, Manual 8, Pilot 9, Pistol 10, Ghost 11, Leg 12,
  // Rocket 13. The pistol is not listed but keeps its number; otherwise the rocket's value would
  // resolve to another vrenn.
  EXPECT_EQ(lines[1].text, "13:Rocket");
  EXPECT_EQ(lines[1].value, FindVrennIndex(mek, rocket));
  EXPECT_EQ(LocateVrennByNumber(mek, 13), rocket);

  Menu self;
  BuildVrennMenu(self, mek, VG_MECHA);  // the master itself, plain name, value 0
  ASSERT_EQ(Lines(self).size(), 1u);
  EXPECT_EQ(Lines(self)[0].text, "Tessel");
  EXPECT_EQ(Lines(self)[0].value, 0);
}

TEST_F(MenuVrennTest, OutlineMarksListsAndHidesThePilot) {
  Menu m;
  BuildVrennMenu(m, mek);
  std::vector<std::string> texts;
  for (const Line& l : Lines(m)) texts.push_back(l.text);
  // Each level indents by three spaces, then + marks inventory and > a sub-component. The master
  // has neither.
  const std::vector<std::string> want = {
      "Tessel",       "   +Crate",      "      +Gem", "   >Arm",         "      +Shield",
      "      >Gun",   "   >Body",       "      >Cockpit", "         +Manual", "   >Leg",
      "      >Rocket"};
  EXPECT_EQ(texts, want);
  ExpectValuesResolve(m);

  Cheat_EnableCockpitBarrier = false;
  Menu open;
  BuildVrennMenu(open, mek);
  EXPECT_EQ(Lines(open).size(), want.size() + 2);  // the pilot and the pistol
  ExpectValuesResolve(open);
}

TEST_F(MenuVrennTest, DebugOutlineCountsMarkedVrennsAndMarksTheirState) {
  Menu m;
  BuildVrennMenu(m, mek, true);
  const std::vector<Line> lines = Lines(m);
  // Everything but what sits in the pilot (the cockpit barrier holds here
  // too): 16 vrenns less the pilot and the pistol.
  ASSERT_EQ(lines.size(), 14u);
  // Two counts lead the line: the normal one, then one that includes marked vrenns. They agree
  // until a marked vrenn has been passed.
  EXPECT_EQ(lines[0].text, "0:0: Tessel");
  bool saw_rubble = false;
  for (const Line& l : lines) {
    // The value is the second count, so it must be resolved with marked vrenns counted. Value 13
    // is the ghost that way, but the rocket in the normal count.
    VrennPtr v = LocateVrennByNumber(mek, l.value, true);
    ASSERT_NE(v, nullptr) << l.text;
    if (v == rubble) {
      saw_rubble = true;
      // Both counts stand at 11 when the rubble is reached. Only the second moves on for it and
      // its child, so the ghost shows 11 and 13. D stands for a marked vrenn, A for the kind
      // "nothing".
      EXPECT_EQ(l.text, "11:11:      D>Rubble");
    }
    if (v == ghost) {
      EXPECT_EQ(l.text, "11:13:      A>Ghost");
    }
  }
  EXPECT_TRUE(saw_rubble);
}

TEST_F(MenuVrennTest, EquipmentMenuListsWhatThePartsHold) {
  Inv(pistol, VG_AMMO, "Clip");
  Menu m;
  BuildEquipmentMenu(m, mek);
  std::vector<std::string> texts;
  for (const Line& l : Lines(m)) texts.push_back(l.text);
  // The backpack crate itself is not listed, what lies inside it is; a
  // pilot's pistol is named with the pilot, what lies in the pistol with
  // the pilot (a master inside something) and the pistol.
  const std::vector<std::string> want = {"Gem [Crate]", "Shield [Arm]", "Manual [Cockpit]",
                                         "[Pilot] Pistol", "Clip [Pilot:Pistol]"};
  EXPECT_EQ(texts, want);
  ExpectValuesResolve(m);

  // With this switch on, the cockpit barrier applies to this menu too: the pistol and its clip
  // drop out, and five lines become three.
  Cheat_EqpMenu_ShowSubItem = true;
  Menu sub;
  BuildEquipmentMenu(sub, mek);
  texts.clear();
  for (const Line& l : Lines(sub)) texts.push_back(l.text);
  const std::vector<std::string> with_barrier = {"Gem [Crate]", "Shield [Arm]", "Manual [Cockpit]"};
  EXPECT_EQ(texts, with_barrier);
  ExpectValuesResolve(sub);
}

TEST_F(MenuVrennTest, InventoryMenuNumbersStayTreeNumbersWithOrWithoutSubItems) {
  VrennPtr ammo = Inv(mek, VG_AMMO, "Clip", GS_BALLISTIC);
  // Eight rounds less three spent give the "(5/8a)" expected below.
  ammo->Stat[STAT_AMMOPRESENT] = 8;
  SetNAtt(ammo->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 3);
  for (bool show : {false, true}) {
    SCOPED_TRACE(show);
    Menu m;
    BuildInventoryMenu(m, mek, show);
    const std::vector<Line> lines = Lines(m);
    // The gem's line appears only when sub-items are shown, but the gem is number 2 either way, so
    // the clip is number 3 in both passes.
    ASSERT_EQ(lines.size(), show ? 3u : 2u);
    EXPECT_EQ(lines[0].value, FindVrennIndex(mek, crate));
    EXPECT_EQ(lines.back().value, FindVrennIndex(mek, ammo));
    EXPECT_NE(lines.back().text.find("(5/8a)"), std::string::npos) << lines.back().text;
    if (show) {
      // The NUL is built as a one-character string because inside a literal it would end the text
      // at once. The five characters compared are the NUL, three spaces and the plus.
      EXPECT_EQ(lines[1].text.substr(0, 5), std::string(1, '\0') + "   +");
      EXPECT_EQ(lines[1].value, FindVrennIndex(mek, gem));
    }
    ExpectValuesResolve(m);
    AlphaKeyMenu(m);
    std::int32_t v = 0;
    EXPECT_TRUE(MenuKeyValue(m, 'b', &v));
    EXPECT_EQ(v, FindVrennIndex(mek, ammo));  // the sub-item line took no key
  }
}

TEST_F(MenuVrennTest, MarkedAndForeignVrennsAndOddNumbers) {
  EXPECT_EQ(LocateVrennByNumber(mek, 0), mek);
  EXPECT_EQ(LocateVrennByNumber(mek, -5), mek);
  EXPECT_EQ(LocateVrennByNumber(mek, 99), nullptr);
  VrennPtr other = Add(nullptr, false, VG_MECHA, "Other");
  // The answer is -1 both for a vrenn of another tree and for a marked one that is still linked
  // into this tree.
  EXPECT_EQ(FindVrennIndex(mek, other), -1);
  EXPECT_EQ(FindVrennIndex(mek, rubble->SubCom), -1);
  DisposeVrenn(other);
  // One menu goes through all three builders with a null root, so a line added by any of them
  // would show in the final count.
  Menu none;
  BuildVrennMenu(none, nullptr, VG_WEAPON);
  BuildInventoryMenu(none, nullptr, true);
  BuildEquipmentMenu(none, nullptr);
  EXPECT_EQ(Lines(none).size(), 0u);
}

TEST_F(MenuVrennTest, SlotAndSubMenusOfferPlacesByTreeNumber) {
  // Any vrenn may take a swag item as a sub-component? Whatever the kind
  // rules say, the values are the places' tree numbers.
  VrennPtr item = Add(nullptr, false, VG_SHIELD, "Spare Shield");
  // The spare shield hangs in no tree, so TearDown does not reach it and the test disposes of it.
  Menu slots;
  BuildSlotMenu(slots, mek, item);
  ExpectValuesResolve(slots);
  for (const Line& l : Lines(slots)) EXPECT_NE(l.value, 0) << "the master is never a slot";
  Menu subs;
  BuildSubMenu(subs, mek, item, false, true);
  ExpectValuesResolve(subs);
  DisposeVrenn(item);
}

class FindNextWeaponTest : public ::testing::Test {
protected:
  void SetUp() override {
    trace_ = Debug_MemoryLeak;
    Debug_MemoryLeak = false;
  }
  void TearDown() override { Debug_MemoryLeak = trace_; }
  bool trace_ = false;
};

TEST_F(MenuVrennTest, SlotMenuInformationLinesBelongToTheirSlot) {
  // The fixture does not save these two switches, so the test puts them back itself.
  const bool saved = Cheat_EquipItem_ShowSubItem;
  const bool free_support = Cheat_MechaCustomize_FreeSupport;
  Cheat_EquipItem_ShowSubItem = true;
  Cheat_MechaCustomize_FreeSupport = true;  // the test mecha has no engine: its parts still work
  Sub(gun, VG_WEAPONADDON, "Scope");
  VrennPtr item = Add(nullptr, false, VG_SHIELD, "Spare Shield");
  Menu slots;
  BuildSlotMenu(slots, mek, item);
  const std::vector<Line> lines = Lines(slots);
  const int32_t arm_no = FindVrennIndex(mek, arm);
  bool saw_arm = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text != "Arm") continue;
    saw_arm = true;
    ASSERT_GE(lines.size(), i + 4);
    EXPECT_EQ(lines[i].value, arm_no);
    EXPECT_EQ(lines[i + 1].text.substr(0, 5), std::string(1, '\0') + "   +");  // the shield it holds
    // What the arm holds directly carries the arm's own number, 3, so choosing the shield or gun
    // line still picks the arm as the slot. The scope, one level deeper, carries -2 and names no
    // slot.
    EXPECT_EQ(lines[i + 1].value, arm_no);
    EXPECT_EQ(lines[i + 2].value, arm_no);                                    // the gun
    EXPECT_EQ(lines[i + 3].text.substr(0, 8), std::string(1, '\0') + "      >");  // the scope, deeper
    EXPECT_EQ(lines[i + 3].value, -2);
  }
  EXPECT_TRUE(saw_arm) << "the arm takes a shield";
  DisposeVrenn(item);
  Cheat_EquipItem_ShowSubItem = saved;
  Cheat_MechaCustomize_FreeSupport = free_support;
}

TEST_F(FindNextWeaponTest, StepsWrapsAndFallsBack) {
  bool saved = Cheat_FindNextWeapon;
  boardkit::Mecha m = boardkit::MakeMecha(GS_BATTROID, false);
  VrennPtr mek = m.mek;
  VrennPtr body = m.body;
  VrennPtr a = Sub(body, VG_WEAPON, "A", GS_BEAMGUN);
  VrennPtr b = Sub(body, VG_WEAPON, "B", GS_BEAMGUN);
  GameBoardPtr gb = NewMap();
  EXPECT_EQ(FindNextWeapon(gb, mek, nullptr, 0), a);
  EXPECT_EQ(FindNextWeapon(gb, mek, a, 0), b);
  EXPECT_EQ(FindNextWeapon(gb, mek, b, 0), a);  // wraps from the last
  // None ready (safety on): the current weapon stays, or nil with the
  // switch off.
  for (VrennPtr w : {a, b}) SetNAtt(w->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 1);
  Cheat_FindNextWeapon = true;
  EXPECT_EQ(FindNextWeapon(gb, mek, a, 0), a);
  Cheat_FindNextWeapon = false;
  EXPECT_EQ(FindNextWeapon(gb, mek, a, 0), nullptr);
  // Only A is usable now, so the search comes round to it again even with the switch still off.
  SetNAtt(a->NA, NAG_WEAPONMODIFIER, NAS_SAFETYSWITCH, 0);
  EXPECT_EQ(FindNextWeapon(gb, mek, a, 0), a);  // the only usable one
  EXPECT_EQ(FindNextWeapon(gb, nullptr, a, 0), nullptr);
  DisposeMap(gb);
  DisposeVrenn(mek);
  Cheat_FindNextWeapon = saved;
}

TEST_F(FindNextWeaponTest, SwapPartsExchangesNeighboursAndDistantMembers) {
  VrennPtr list = nullptr;
  std::vector<VrennPtr> v;
  for (const char* n : {"a", "b", "c", "d"}) {
    VrennPtr x = Add(nullptr, false, VG_SWAG, n);
    AppendVrenn(list, x);
    v.push_back(x);
  }
  auto order = [&] {
    std::string s;
    for (VrennPtr x = list; x != nullptr; x = x->Next) s += VrennName(x);
    return s;
  };
  // The vector keeps creation order whatever happens to the list, so v[1] stays b. Swapping the
  // first two turns abcd into bacd and moves the head, which list has to follow for order() and
  // the final dispose.
  SwapParts(list, v[1], v[0]);
  EXPECT_EQ(order(), "bacd");
  SwapParts(list, v[1], v[3]);
  EXPECT_EQ(order(), "dacb");
  SwapParts(list, v[2], v[1]);
  EXPECT_EQ(order(), "dabc");
  SwapParts(list, v[2], nullptr);
  EXPECT_EQ(order(), "dabc");
  DisposeVrenn(list);
}

class SwapMenuTest : public gamefixture::GameTest {};

TEST_F(SwapMenuTest, PickTwoToSwapPickOneTwiceToRelease) {
  VrennPtr pc = AddCharacter("Rook", 1, 5, 5);
  ASSERT_NE(pc, nullptr);
  VrennPtr a = Inv(pc, VG_SWAG, "Apple");
  Inv(pc, VG_SWAG, "Brick");
  Inv(pc, VG_SWAG, "Candle");
  (void)a;
  auto order = [&] {
    std::string s;
    for (VrennPtr x = pc->InvCom; x != nullptr; x = x->Next) s += VrennName(x).substr(0, 1);
    return s;
  };
  const std::string before = order();
  // Cancel at once: nothing changes.
  player.Cancel();
  // Preset to true, so the false expected below can only come from SwapMenu.
  bool changed = true;
  ASSERT_TRUE(Play([&] { changed = SwapMenu(ZONE_MENU, a); }));
  EXPECT_FALSE(changed);
  EXPECT_EQ(order(), before);
  // Apple is held at the start; choosing Candle swaps them; then Brick
  // twice only holds and releases it; then Exit.
  player.Choose("Candle").Choose("Brick").Choose("Brick").Choose("Exit");
  ASSERT_TRUE(Play([&] { changed = SwapMenu(ZONE_MENU, a); }));
  EXPECT_TRUE(changed);
  const std::string after = order();
  // Trading Apple for Candle turns ABC into CBA, and releasing Brick leaves that alone. Only part
  // of the string is matched, as this character was not emptied first and may carry more.
  EXPECT_NE(after.find("CBA"), std::string::npos) << after;
}

}  // namespace
