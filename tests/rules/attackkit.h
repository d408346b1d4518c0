// Builders the attack tests share: armed mecha and characters on a board,
// weapons with their stats, ammunition, shields and the option switches
// the attack rules read, put back after each test.
#pragma once

#include <gtest/gtest.h>

#include "boardkit.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/qmguard.h"
#include "core/model/qmholder.h"
#include "core/model/qmweapon.h"
#include "rules/ability.h"
#include "rules/effects.h"

namespace attackkit {

using boardkit::Part;

inline VrennPtr Weapon(VrennPtr parent, int16_t sub, int16_t dc, int range = 0, int acc = 0, int recharge = 1,
                       int burst = 0) {
  VrennPtr w = Part(parent, VG_WEAPON, sub, dc, parent != nullptr ? parent->Scale : 2);
  w->Stat[STAT_RANGE] = static_cast<int16_t>(range);
  w->Stat[STAT_ACCURACY] = static_cast<int16_t>(acc);
  w->Stat[STAT_RECHARGE] = static_cast<int16_t>(recharge);
  w->Stat[STAT_BURSTVALUE] = static_cast<int16_t>(burst);
  if (sub == GS_BALLISTIC || sub == GS_MISSILE) w->Stat[STAT_MAGAZINE] = 10;
  return w;
}

// Ammunition that feeds the weapon, loaded in it.
inline VrennPtr Ammo(VrennPtr weapon, int rounds) {
  VrennPtr a = Part(weapon, VG_AMMO, weapon->S, weapon->V, weapon->Scale);
  a->Stat[STAT_AMMOPRESENT] = static_cast<int16_t>(rounds);
  return a;
}

inline int32_t Spent(VrennPtr ammo) { return NAttValue(ammo->NA, NAG_WEAPONMODIFIER, NAS_AMMOSPENT); }
inline int32_t RechargeAt(VrennPtr part) { return NAttValue(part->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE); }

// A shield carried on the module (in its inventory list).
inline VrennPtr Shield(VrennPtr module, int16_t sub, int16_t size, int bonus) {
  VrennPtr s = NewVrenn(nullptr);
  s->G = VG_SHIELD;
  s->S = sub;
  s->V = size;
  s->Scale = module->Scale;
  s->Stat[STAT_SHIELDBONUS] = static_cast<int16_t>(bonus);
  InsertInvCom(module, s);
  return s;
}

// A walking mecha with an arm; its pilot has every skill at rank 5.
struct ArmedMecha {
  VrennPtr mek = nullptr;
  VrennPtr arm = nullptr;
  VrennPtr pilot = nullptr;
};

inline ArmedMecha MakeArmedMecha(GameBoardPtr gb, int x, int y, int d = 0) {
  boardkit::Mecha m = boardkit::MakeMecha(GS_BATTROID);
  ArmedMecha a;
  a.mek = m.mek;
  a.pilot = m.pilot;
  a.arm = Part(m.mek, VG_MODULE, GS_ARM, 1, 2);
  boardkit::SetMode(m.mek, MM_WALK);
  boardkit::Place(m.mek, x, y, d);
  boardkit::OnBoard(gb, m.mek);
  return a;
}

// A terrain no line of fire passes: impassable and at least as high as a
// flyer. The last of the terrain table's such codes.
inline int16_t WallTerrain() {
  int16_t wall = 0;
  for (int i = 1; i <= NUMTERR; ++i) {
    if (TerrMan(i).Pass <= -100 && TerrMan(i).Altitude >= 5) wall = static_cast<int16_t>(i);
  }
  EXPECT_NE(wall, 0) << "the terrain table has no wall";
  return wall;
}

inline void Skill(VrennPtr pc, int skill, int rank) { SetNAtt(pc->NA, NAG_SKILL, skill, rank); }

// A character with the standard body, standing on the board; returns its
// right hand.
inline VrennPtr Hand(VrennPtr pc) {
  for (VrennPtr m = pc->SubCom; m != nullptr; m = m->Next) {
    if (m->G == VG_MODULE && m->S == GS_ARM && m->SubCom != nullptr) return m->SubCom;
  }
  return nullptr;
}

inline VrennPtr Person(GameBoardPtr gb, int x, int y, int d = 0) {
  VrennPtr pc = boardkit::Character(10, "Fighter");
  ExpandCharacter(pc);
  boardkit::SetMode(pc, MM_WALK);
  boardkit::Place(pc, x, y, d);
  boardkit::OnBoard(gb, pc);
  return pc;
}

// Keeps the option switches the attack rules read and puts them back.
class AttackTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetAttackState();
    ClearAttackHistory();
    b_->ComTime = 1000;
  }
  void TearDown() override {
    Backport_Caliber = caliber_;
    Backport_Caliber_QM1Compatible = caliber1_;
    Cheat_Print_AttemptDefenses = defenses_;
    ResetAttackState();
    ClearAttackHistory();
  }
  boardkit::Board b_;

private:
  bool caliber_ = Backport_Caliber;
  bool caliber1_ = Backport_Caliber_QM1Compatible;
  bool defenses_ = Cheat_Print_AttemptDefenses;
};

}  // namespace attackkit
