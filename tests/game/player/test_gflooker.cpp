#include <gtest/gtest.h>

#include <string>

#include "core/base/ui4qm.h"
#include "core/base/upcall.h"
#include "core/model/qmweapon.h"
#include "core/model/vrennutil.h"
#include "game/player/gflooker.h"
#include "game/player/pccommands.h"
#include "rules/boardplay.h"
#include "rules/locale.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"

namespace {

class Looker : public gamefixture::GameTest {
protected:
  // Each case starts from a fresh looker and leaves none of its results.
  testsupport::ResetState fresh_{&ResetLooker};

  // The player's side sees every master on the board.
  void SeeAll(VrennPtr spotter) {
    for (VrennPtr v = gb->Meks; v != nullptr; v = v->Next)
      if (VrennIsLive(v) && v != spotter) RevealMek(gb, v, spotter);
  }
  // A mecha left without its pilot: a wreck.
  void Wreck(VrennPtr mek) {
    VrennPtr pilot = ExtractPilot(mek);
    ASSERT_NE(pilot, nullptr);
    DisposeVrenn(pilot);
  }
  static VrennPtr AnyWeapon(VrennPtr part) {
    for (VrennPtr p = part; p != nullptr; p = p->Next) {
      if (VrennIsLive(p) && p->G == VG_WEAPON) return p;
      if (VrennPtr w = AnyWeapon(p->SubCom)) return w;
      if (VrennPtr w = AnyWeapon(p->InvCom)) return w;
    }
    return nullptr;
  }
};

TEST_F(Looker, BurstSettingsSwitchByWeaponClass) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  VrennPtr w = AnyWeapon(mek->SubCom);
  ASSERT_NE(w, nullptr);
  struct Case {
    int16_t sub;
    int32_t from;
    int16_t to;
  };
  const Case cases[] = {
      {GS_BALLISTIC, BV_QUARTER, BV_HALF}, {GS_BALLISTIC, BV_HALF, BV_QUARTER},
      {GS_BEAMGUN, BV_OFF, BV_MAX},        {GS_BEAMGUN, BV_MAX, BV_OFF},
      {GS_MISSILE, BV_MAX, BV_OFF},        {GS_MISSILE, BV_QUARTER, BV_HALF},
      {GS_MELEE, BV_OFF, BV_OFF},
  };
  const int16_t saved_sub = w->S;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub) + " from " + std::to_string(c.from));
    w->S = c.sub;
    SetNAtt(w->NA, NAG_PREFRENCES, NAS_DEFATOP, c.from);
    LOOKER_Weapon = w;
    DoSwitchBV();
    EXPECT_EQ(WeaponBVSetting(w), c.to);
  }
  // Without a preference the class default holds; a vrenn that is no
  // weapon and nil are off.
  SetNAtt(w->NA, NAG_PREFRENCES, NAS_DEFATOP, 0);
  w->S = GS_MISSILE;
  EXPECT_EQ(WeaponBVSetting(w), DefMissileBV);
  w->S = GS_BALLISTIC;
  EXPECT_EQ(WeaponBVSetting(w), DefBallisticBV);
  w->S = saved_sub;
  EXPECT_EQ(WeaponBVSetting(mek), BV_OFF);
  EXPECT_EQ(WeaponBVSetting(nullptr), BV_OFF);
  LOOKER_Weapon = nullptr;
}

TEST_F(Looker, LookWithoutOriginStartsAtTheCornerAndStopsAtTheEdge) {
  player.Press("Dir-West").Press("Dir-North").Keys(" ");
  bool ok = false;
  ASSERT_TRUE(Play([&] { ok = LookAround(gb, nullptr); }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(LOOKER_X, 1);
  EXPECT_EQ(LOOKER_Y, 1);
  EXPECT_EQ(LOOKER_Vrenn, nullptr);
  EXPECT_EQ(Screen().find("Range:"), std::string::npos);
}

TEST_F(Looker, LookModeMovesTheCursorAndIgnoresTheAimingKeys) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  VrennPtr enemy = AddMecha("Tessel Warden", 2, 12, 10, "Raider");
  SeeAll(mek);
  LOOKER_CallShot = false;
  player.Press("CalledShot").Press("SwitchTarget").Press("Dir-East").Press("Dir-East").Keys(" ");
  bool ok = false;
  ASSERT_TRUE(Play([&] { ok = LookAround(gb, mek); }));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(LOOKER_CallShot);
  EXPECT_EQ(LOOKER_X, 12);
  EXPECT_EQ(LOOKER_Y, 10);
  EXPECT_EQ(LOOKER_Vrenn, enemy);
  // Escape cancels; the look key does too.
  player.Press("Look");
  ASSERT_TRUE(Play([&] { ok = LookAround(gb, mek); }));
  EXPECT_FALSE(ok);
}

TEST_F(Looker, TargetCyclingWrapsAndANewLookForgetsTheLastTarget) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  VrennPtr a = AddMecha("Tessel Warden", 2, 14, 10, "Raider A");
  VrennPtr b = AddMecha("Tessel Warden", 2, 16, 12, "Raider B");
  SeeAll(mek);
  LOOKER_Vrenn = nullptr;
  LOOKER_LastVrennSelected = nullptr;
  EXPECT_EQ(FindNextTarget(gb, mek), a);
  EXPECT_EQ(FindNextTarget(gb, mek), b);
  EXPECT_EQ(FindNextTarget(gb, mek), a);  // wraps from the end of the list
  EXPECT_EQ(FindNextTarget(gb, nullptr), nullptr);
  Wreck(b);
  EXPECT_EQ(FindNextTarget(gb, mek), a);  // one candidate: always it
  EXPECT_EQ(FindNextTarget(gb, mek), a);
}

TEST_F(Looker, AimingStartsOnTheNearestEnemyAndRemembersIt) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  VrennPtr far = AddMecha("Tessel Warden", 2, 20, 10, "Far Raider");
  VrennPtr near = AddMecha("Tessel Warden", 2, 13, 10, "Near Raider");
  SeeAll(mek);
  VrennPtr w = AnyWeapon(mek->SubCom);
  ASSERT_NE(w, nullptr);
  bool call = false;
  int16_t rapid = 3;
  bool ok = false;
  player.Keys(" ");
  ASSERT_TRUE(Play([&] { ok = SelectTarget(gb, mek, w, call, rapid); }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(LOOKER_Vrenn, near);
  EXPECT_EQ(rapid, 3);
  const int32_t near_id = NAttValue(near->NA, NAG_EPISODEDATA, NAS_UID);
  EXPECT_EQ(NAttValue(mek->NA, NAG_EPISODEDATA, NAS_TARGET), near_id);
  // The next aim starts on the remembered target; the target key moves on
  // to the other enemy, the called-shot key toggles the option.
  player.Press("SwitchTarget").Press("CalledShot").Keys(" ");
  ASSERT_TRUE(Play([&] { ok = SelectTarget(gb, mek, w, call, rapid); }));
  EXPECT_EQ(LOOKER_Vrenn, far);
  EXPECT_TRUE(call);
  // Confirming the mek's own square leaves the remembered target alone.
  const int32_t far_id = NAttValue(far->NA, NAG_EPISODEDATA, NAS_UID);
  ASSERT_EQ(NAttValue(mek->NA, NAG_EPISODEDATA, NAS_TARGET), far_id);
  player.Press("Dir-West").Press("Dir-West").Press("Dir-West").Press("Dir-West").Press("Dir-West");
  player.Press("Dir-West").Press("Dir-West").Press("Dir-West").Press("Dir-West").Press("Dir-West").Keys(" ");
  ASSERT_TRUE(Play([&] { ok = SelectTarget(gb, mek, w, call, rapid); }));
  EXPECT_EQ(LOOKER_X, 10);
  EXPECT_EQ(LOOKER_Vrenn, mek);
  EXPECT_EQ(NAttValue(mek->NA, NAG_EPISODEDATA, NAS_TARGET), far_id);
}

TEST_F(Looker, TwoWrecksOnATileWhenAiming) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  VrennPtr a = AddMecha("Tessel Warden", 2, 12, 10, "Raider A");
  VrennPtr b = AddMecha("Tessel Warden", 2, 12, 10, "Raider B");
  // Both stand on one square (the second was deployed beside the first).
  for (VrennPtr v : {a, b}) {
    SetNAtt(v->NA, NAG_LOCATION, NAS_X, 12);
    SetNAtt(v->NA, NAG_LOCATION, NAS_Y, 10);
  }
  SeeAll(mek);
  Wreck(a);
  ASSERT_EQ(NumVisibleVrenns(gb, 12, 10), 2);
  VrennPtr w = AnyWeapon(mek->SubCom);
  bool call = false;
  int16_t rapid = 0;
  bool ok = false;
  // One operational: chosen without a menu.
  player.Keys(" ");
  ASSERT_TRUE(Play([&] { ok = SelectTarget(gb, mek, w, call, rapid); }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(LOOKER_Vrenn, b);
  // Both wrecks: nothing chosen, still confirmed.
  Wreck(b);
  player.Keys(" ");
  ASSERT_TRUE(Play([&] { ok = TrueLooker(gb, 12, 10); }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(LOOKER_Vrenn, nullptr);
  // Looking (no weapon) lists the wrecks, marked, in a menu.
  LOOKER_Weapon = nullptr;
  LOOKER_Origin = nullptr;
  player.Keys(" ").ChooseValue(1);
  ASSERT_TRUE(Play([&] { ok = TrueLooker(gb, 12, 10); }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(LOOKER_Vrenn, a);
  EXPECT_NE(player.Transcript().back().find("menu of 2 items"), std::string::npos) << player.Transcript().back();
}

// What the part browser was handed, by the stand-in below.
VrennPtr browsed = nullptr;
int browsings = 0;
void RecordBrowse(VrennPtr v) {
  browsed = v;
  ++browsings;
}

TEST_F(Looker, TheMenuOrderKeyBrowsesOnlyTheVrennUnderTheCursor) {
  VrennPtr mek = AddMecha("Tessel Warden", 1, 10, 10);
  VrennPtr enemy = AddMecha("Tessel Warden", 2, 12, 10, "Raider");
  SeeAll(mek);
  UpcallGuard<PlayerCommandTable> keep(PlayerCommands());
  PlayerCommands().PartBrowser = &RecordBrowse;
  const bool saved_edit = Cheat_NPC_Edit, saved_order = Cheat_MenuOrder_Edit;
  VrennPtr const list = gb->Meks;
  struct Case {
    bool cheats;
    int x;  // the cursor's column
    int browsings;
  };
  const Case cases[] = {
      {false, 12, 0},  // the switches off: the key does nothing
      {true, 11, 0},   // an empty square: the board's list is not handed out
      {true, 12, 1},   // the enemy under the cursor: it alone is browsed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cheats) + " at " + std::to_string(c.x));
    Cheat_NPC_Edit = Cheat_MenuOrder_Edit = c.cheats;
    browsed = nullptr;
    browsings = 0;
    player.Press("EditMenuOrder").Cancel();
    ASSERT_TRUE(Play([&] { TrueLooker(gb, c.x, 10); }));
    EXPECT_EQ(browsings, c.browsings);
    EXPECT_EQ(browsed, c.browsings > 0 ? enemy : nullptr);
    EXPECT_EQ(gb->Meks, list);
  }
  Cheat_NPC_Edit = saved_edit;
  Cheat_MenuOrder_Edit = saved_order;
}

}  // namespace
