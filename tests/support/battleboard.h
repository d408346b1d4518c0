// A hand-drawn battle board for the front-end tests and benchmarks: a
// river with a ford, a forest, a building with a threshold, a ruined
// compound and a ridge; the player's mecha, three raiders, an ally on foot,
// a trader, a crate, a fire and drifting smoke. The caller disposes it
// (DisposeMap). Header only: it needs the rules layer and nothing above.
#pragma once

#include <string>

#include "core/model/chartables.h"
#include "core/model/qmmodule.h"
#include "core/model/qmprop.h"
#include "core/model/qmsupport.h"
#include "core/model/vrennutil.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "tests/support/vrennkit.h"

namespace battleboard {

namespace detail {

using vrennkit::Part;

inline void Put(GameBoardPtr gb, VrennPtr v, int x, int y, int team, int d = 0) {
  SetNAtt(v->NA, NAG_LOCATION, NAS_X, x);
  SetNAtt(v->NA, NAG_LOCATION, NAS_Y, y);
  SetNAtt(v->NA, NAG_LOCATION, NAS_D, d);
  SetNAtt(v->NA, NAG_LOCATION, NAS_TEAM, team);
  SetNAtt(v->NA, NAG_VISIBILITY, NAV_DEFPLAYERTEAM, NAV_SPOTTED);
  AppendVrenn(gb->Meks, v);
}

inline VrennPtr Pilot(const std::string& name) {
  VrennPtr c = Part(nullptr, VG_CHARACTER, 0, 0, 0);
  for (int i = 1; i <= 8; ++i) c->Stat[i] = 10;
  SetSAtt(c->SA, "NAME <" + name + ">");
  return c;
}

inline VrennPtr Mecha(const std::string& name, const std::string& pilot) {
  VrennPtr m = Part(nullptr, VG_MECHA, 0, 4, 2);
  SetSAtt(m->SA, "NAME <" + name + ">");
  VrennPtr body = Part(m, VG_MODULE, GS_BODY, 4, 2);
  Part(body, VG_SUPPORT, GS_ENGINE, 4, 2);
  Part(body, VG_SUPPORT, GS_GYRO, 1, 2);
  VrennPtr cockpit = Part(body, VG_COCKPIT, 0, 1, 2);
  InsertSubCom(cockpit, Pilot(pilot));
  Part(m, VG_MODULE, GS_HEAD, 3, 2);
  Part(m, VG_MODULE, GS_ARM, 3, 2);
  Part(m, VG_MODULE, GS_ARM, 3, 2);
  Part(m, VG_MODULE, GS_LEG, 4, 2);
  Part(m, VG_MODULE, GS_LEG, 4, 2);
  SetNAtt(m->NA, NAG_ACTION, NAS_MOVEMODE, MM_WALK);
  return m;
}

}  // namespace detail

inline GameBoardPtr MakeBattleBoard() {
  using namespace detail;
  GameBoardPtr gb = NewMap();
  if (gb == nullptr) return nullptr;
  gb->ComTime = 3700;
  for (int x = 1; x <= XMAX; ++x) {
    for (int y = 1; y <= YMAX; ++y) {
      int16_t t = 1;
      if ((x * 7 + y * 3) % 11 == 0) t = 2;
      if (x >= 30 && x <= 36 && y >= 3 && y <= 8) t = 3;
      if (y >= 12 && y <= 13 && x >= 5 && x <= 40) t = 4;
      if (x == 20 && y >= 12 && y <= 13) t = 6;  // a ford
      if (x >= 8 && x <= 14 && y >= 3 && y <= 7) t = (x == 8 || x == 14 || y == 3 || y == 7) ? 23 : 16;
      if (x == 11 && y == 7) t = TERRAIN_THRESHOLD;
      if (x >= 40 && y >= 15) t = 8;
      if (x >= 43 && y >= 19) t = 9;  // the ridge rises to the south-east
      // A ruined stone compound south of the river, its gate to the north.
      if (x >= 21 && x <= 26 && y >= 15 && y <= 19 && (x == 21 || x == 26 || y == 15 || y == 19) &&
          !(y == 15 && x == 23))
        t = 15;
      if (x >= 22 && x <= 25 && y >= 16 && y <= 18) t = 17;
      gb->Map(x, y).Terr = t;
      gb->Map(x, y).Visible = x <= 44;
    }
  }
  Put(gb, Mecha("Kestrel", "Ilsa Varn"), 18, 10, NAV_DEFPLAYERTEAM, 6);
  Put(gb, Mecha("Raider", "Bandit"), 26, 5, NAV_DEFENEMYTEAM, 3);
  Put(gb, Mecha("Marauder", "Bandit"), 34, 15, NAV_DEFENEMYTEAM, 4);
  VrennPtr ally = Pilot("Tomas");
  Put(gb, ally, 16, 11, 3);
  VrennPtr trader = Pilot("Nell");
  Put(gb, trader, 11, 5, NAV_DEFNEUTRALTEAM);
  VrennPtr crate = Part(nullptr, VG_SWAG, 0, 1, 0);
  SetSAtt(crate->SA, "NAME <Crate>");
  Put(gb, crate, 22, 9, 0);
  VrennPtr fire = Part(nullptr, VG_METATERRAIN, GS_METAFIRE, 1, 2);
  SetSAtt(fire->SA, "NAME <Fire>");
  SetSAtt(fire->SA, "ROGUECHAR <^>");
  SetNAtt(fire->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, 14);
  Put(gb, fire, 31, 9, 0);
  VrennPtr smoke = Part(nullptr, VG_METATERRAIN, GS_METACLOUD, 1, 2);
  SetSAtt(smoke->SA, "NAME <Smoke>");
  SetSAtt(smoke->SA, "ROGUECHAR <:>");
  SetNAtt(smoke->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, 2);
  Put(gb, smoke, 32, 10, 0);
  // Smoke drifting from the fire over the ford.
  for (int i = 0; i < 3; ++i) {
    VrennPtr drift = Part(nullptr, VG_METATERRAIN, GS_METACLOUD, 1, 2);
    SetSAtt(drift->SA, "NAME <Smoke>");
    SetSAtt(drift->SA, "ROGUECHAR <:>");
    SetNAtt(drift->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, 2);
    Put(gb, drift, 21 + i, 8 + i % 2, 0);
  }
  Put(gb, Mecha("Stalker", "Bandit"), 23, 16, NAV_DEFENEMYTEAM, 7);
  return gb;
}


}  // namespace battleboard
