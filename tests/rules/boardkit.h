// Builders the board tests share: boards, vrenns placed on them, mecha and
// characters with the parts the movement rules count.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/chartables.h"
#include "core/model/qmmecha.h"
#include "core/model/qmmodule.h"
#include "core/model/qmmovers.h"
#include "core/model/qmprop.h"
#include "core/model/qmsupport.h"
#include "core/model/vrenns.h"
#include "core/model/vrennutil.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "tests/support/vrennkit.h"

namespace boardkit {

// A board freed at the end of the test.
struct Board {
  GameBoardPtr gb = NewMap();
  Board() {}
  ~Board() { DisposeMap(gb); }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;
  GameBoard* operator->() { return gb; }
  operator GameBoardPtr() { return gb; }
  void Fill(int x1, int y1, int x2, int y2, int16_t terr) {
    for (int x = x1; x <= x2; ++x)
      for (int y = y1; y <= y2; ++y) gb->Map(x, y).Terr = terr;
  }
};

using vrennkit::Part;

inline void Place(VrennPtr m, int x, int y, int d = 0) {
  SetNAtt(m->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(m->NA, NAG_LOCATION, NAS_Y, y);
  SetNAtt(m->NA, NAG_LOCATION, NAS_D, d);
}

inline void SetTeam(VrennPtr m, int32_t team) { SetNAtt(m->NA, NAG_LOCATION, NAS_TEAM, team); }
inline void SetMode(VrennPtr m, int32_t mm) { SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, mm); }
inline void SetAction(VrennPtr m, int32_t a) { SetNAtt(m->NA, NAG_ACTION, NAS_MOVEACTION, a); }
inline int32_t Act(VrennPtr m, int16_t s) { return NAttValue(m->NA, NAG_ACTION, s); }
inline void Destroy(VrennPtr part) { SetNAtt(part->NA, NAG_DAMAGE, 0, 30000); }

// Puts a loose vrenn on the board's mek list.
inline VrennPtr OnBoard(GameBoardPtr gb, VrennPtr m) {
  AppendVrenn(gb->Meks, m);
  return m;
}

inline VrennPtr Character(int speed = 10, const std::string& name = "Pilot") {
  VrennPtr c = Part(nullptr, VG_CHARACTER, 0, 0, 0);
  for (int i = 1; i <= 8; ++i) c->Stat[i] = 10;
  c->Stat[STAT_SPEED] = static_cast<int16_t>(speed);
  SetSAtt(c->SA, "NAME <" + name + ">");
  return c;
}

// Fixes a tree's total mass by the mass correction of its root.
inline void SetMass(VrennPtr m, int32_t mass) {
  SetNAtt(m->NA, NAG_VRENNOPS, NAS_MASSADJUST, 0);
  int32_t base = VrennMass(m);
  ASSERT_LE(base, mass) << "the parts alone weigh more than the mass asked for";
  SetNAtt(m->NA, NAG_VRENNOPS, NAS_MASSADJUST, mass - base);
  ASSERT_EQ(VrennMass(m), mass);
}

struct Mecha {
  VrennPtr mek = nullptr;
  VrennPtr body = nullptr;
  VrennPtr gyro = nullptr;
  VrennPtr pilot = nullptr;
  VrennPtr legs[2] = {nullptr, nullptr};
};

// A working mecha of the form: a body with engine, gyroscope and a piloted
// cockpit, and two legs when the form walks. Size 1 so that two legs are
// enough.
inline Mecha MakeMecha(int16_t form, bool withLegs = true) {
  Mecha m;
  m.mek = Part(nullptr, VG_MECHA, form, 1, 2);
  m.body = Part(m.mek, VG_MODULE, GS_BODY, 1, 2);
  Part(m.body, VG_SUPPORT, GS_ENGINE, 1, 2);
  m.gyro = Part(m.body, VG_SUPPORT, GS_GYRO, 1, 2);
  VrennPtr cockpit = Part(m.body, VG_COCKPIT, 0, 1, 2);
  m.pilot = Character(10, "Mek Pilot");
  InsertSubCom(cockpit, m.pilot);
  if (withLegs) {
    m.legs[0] = Part(m.mek, VG_MODULE, GS_LEG, 1, 2);
    m.legs[1] = Part(m.mek, VG_MODULE, GS_LEG, 1, 2);
  }
  return m;
}

// A walking mecha of that mass, in walk mode.
inline VrennPtr Walker(int32_t mass, int16_t form = GS_BATTROID) {
  Mecha m = MakeMecha(form);
  SetMass(m.mek, mass);
  SetMode(m.mek, MM_WALK);
  return m.mek;
}

// An aerofighter with flight jets, in the air with that move action.
inline Mecha Aloft(int16_t action) {
  Mecha f = MakeMecha(GS_AEROFIGHTER, false);
  Part(f.mek, VG_MOVESYS, GS_FLIGHTJETS, 10, 2);
  SetMass(f.mek, 20);
  SetMode(f.mek, MM_FLY);
  SetAction(f.mek, action);
  return f;
}

inline void Free(VrennPtr& v) { DisposeVrenn(v); }

// Gives the board a scene inside an adventure that holds a faction of that
// id and name. The caller frees the adventure returned, after clearing the
// board's scene.
inline VrennPtr AdventureWithFaction(GameBoardPtr gb, int16_t id, const std::string& name) {
  VrennPtr adv = Part(nullptr, VG_ADVENTURE, 0, 0, 0);
  gb->Scene = Part(adv, VG_SCENE, 1, 0, 0);
  VrennPtr fac = NewVrenn(nullptr);
  fac->G = VG_FACTION;
  fac->S = id;
  SetSAtt(fac->SA, "NAME <" + name + ">");
  InsertInvCom(adv, fac);
  return adv;
}

}  // namespace boardkit

namespace boardkit {

// The debug configuration traces every allocation; the board tests make
// thousands, so the trace is off while they run.
class QuietAllocations : public ::testing::Environment {
public:
  void SetUp() override {
    saved_ = Debug_MemoryLeak;
    Debug_MemoryLeak = false;
  }
  void TearDown() override { Debug_MemoryLeak = saved_; }

private:
  bool saved_ = false;
};

}  // namespace boardkit
