// Pieces of the scene-player tests: a campaign around the fixture, a
// battle of the player's mecha and a lancemate against four computer mecha
// on a generated map, and a fingerprint of what a battle left behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/rnd.h"
#include "core/base/textlines.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennsave.h"
#include "game/campaign/arenaplay.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"
#include "tests/support/gamefixture.h"
#include "tests/support/stateguard.h"
#include "world/ai/aiplayer.h"
#include "world/clock/clock.h"

namespace arena_test {

// The computer players steer the player's side too, and turns are not
// announced, so a battle runs to its end without a keyboard.
inline void ComputerSteersPlayer(VrennPtr Mek, CampaignPtr Camp) { GetAIInput(Mek, Camp->GB); }
inline void NoAnnouncement(GameBoardPtr, VrennPtr) {}

// Every part of the unit beyond repair of its structure (its siblings on
// the board left alone).
inline void WreckParts(VrennPtr v) {
  for (; v != nullptr; v = v->Next) {
    SetNAtt(v->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
    WreckParts(v->SubCom);
  }
}
inline void Wreck(VrennPtr unit) {
  SetNAtt(unit->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000);
  WreckParts(unit->SubCom);
}

// A wandering-monster team of animals (team 3) in the scene, and the count
// of its members on a board, and sending them all away.
inline void AddWanderingTeam(VrennPtr Scene) {
  VrennPtr team = NewVrenn(nullptr);
  team->G = VG_TEAM;
  team->S = 3;
  SetSAtt(team->SA, "TYPE <ANIMAL>");
  team->Stat[STAT_WANDERMON] = 12;
  InsertSubCom(Scene, team);
}
inline int Wanderers(GameBoardPtr b) {
  int n = 0;
  for (VrennPtr m = b->Meks; m != nullptr; m = m->Next)
    if (VrennIsLive(m) && NAttValue(m->NA, NAG_LOCATION, NAS_TEAM) == 3) ++n;
  return n;
}
inline void SendWanderersAway(GameBoardPtr b) {
  for (VrennPtr m = b->Meks; m != nullptr; m = m->Next)
    if (VrennIsLive(m) && NAttValue(m->NA, NAG_LOCATION, NAS_TEAM) == 3) Mark_VG_DisposeVrenn(m);
}

// A clock watch that also feeds the fixture's watchdog: the test sees each
// second the clock moves.
inline std::function<void(GameBoardPtr)> g_tick;
inline void TestTick(GameBoardPtr b) {
  gamefixture::ClockTick(b);
  if (g_tick) g_tick(b);
}
struct TickGuard {
  explicit TickGuard(std::function<void(GameBoardPtr)> f) {
    g_tick = std::move(f);
    SetClockWatch(TestTick);
  }
  ~TickGuard() {
    SetClockWatch(gamefixture::ClockTick);
    g_tick = nullptr;
  }
};

// What a battle left behind: its result, the clock, the save text of the
// player's forces and of the scene's contents, and the frozen map.
struct BattleEnd {
  bool played = false;  // false: the game was stopped (a watchdog, a wait)
  int16_t code = 0;
  int32_t clock = 0;
  std::string forces;
  std::string scene;
  std::string map;
};

class ArenaTest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    gamefixture::GameTest::SetUp();
    hooks_ = std::make_unique<testsupport::ResetState>(&ResetScenePlayerHooks);
    Scene_Hooks.PlayerInput = &ComputerSteersPlayer;
    Scene_Hooks.BeginTurn = &NoAnnouncement;
    camp = NewCampaign();
  }
  void TearDown() override {
    DisposeCampaign(camp);
    hooks_.reset();
    gamefixture::GameTest::TearDown();
  }

  // The campaign takes the fixture's board (and its scene) over.
  void HandOverBoard() {
    Unwatch(gb);
    camp->GB = gb;
    gb = nullptr;
  }

  // An adventure holding the scene, made the campaign's source.
  VrennPtr Adventure(VrennPtr Scene) {
    VrennPtr adv = NewVrenn(nullptr);
    adv->G = VG_ADVENTURE;
    InsertSubCom(adv, Scene);
    camp->Source = adv;
    return adv;
  }

  // A scene of mecha scale with a generated map and the two fixture teams.
  static VrennPtr BattleScene(int16_t id, const std::string& name, int style = 0) {
    VrennPtr s = NewVrenn(nullptr);
    s->G = VG_SCENE;
    s->S = id;
    s->V = 2;
    s->Stat[1] = static_cast<int16_t>(style);
    if (!name.empty()) SetSAtt(s->SA, "NAME <" + name + ">");
    for (int32_t t : {NAV_DEFPLAYERTEAM, NAV_DEFENEMYTEAM}) {
      VrennPtr team = NewVrenn(nullptr);
      team->G = VG_TEAM;
      team->S = static_cast<int16_t>(t);
      int32_t other = t == NAV_DEFPLAYERTEAM ? NAV_DEFENEMYTEAM : NAV_DEFPLAYERTEAM;
      SetNAtt(team->NA, NAG_SIDEREACTION, static_cast<int16_t>(other), NAV_AREENEMIES);
      SetNAtt(team->NA, NAG_SIDEREACTION, static_cast<int16_t>(NAV_LANCEMATETEAM), t == NAV_DEFPLAYERTEAM ? NAV_AREALLIES : NAV_AREENEMIES);
      InsertSubCom(s, team);
    }
    return s;
  }

  // A copy of a shipped mecha design; nil (and a failure) when missing.
  VrennPtr Design(const std::string& name) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(DataFile("Design"))) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
      VrennPtr m = LoadNamedVrenn(f, name);
      if (m != nullptr) return m;
    }
    ADD_FAILURE() << "no design " << name;
    return nullptr;
  }

  // A pilot of the player's side (type 0 the player, 1 a lancemate).
  static VrennPtr SidePilot(const std::string& name, int32_t chartype) {
    VrennPtr p = RandomPilot(90, 6);
    SetSAtt(p->SA, "NAME <" + name + ">");
    SetNAtt(p->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, chartype);
    return p;
  }

  // The player's forces between scenes: two mecha, each named for its
  // pilot, and the two pilots, all in one sibling list.
  VrennPtr PlayerForces() {
    VrennPtr forces = nullptr;
    struct Seat {
      const char* design;
      const char* pilot;
      int32_t type;
    };
    for (Seat s : {Seat{"Tessel Warden", "Ilsa Varn", NAV_CTPRIMARY}, Seat{"Corvane Pike", "Tomas Reyl", NAV_CTLANCEMATE}}) {
      VrennPtr mek = Design(s.design);
      if (mek == nullptr) continue;
      SetSAtt(mek->SA, std::string("PILOT <") + s.pilot + ">");
      AppendVrenn(forces, mek);
      AppendVrenn(forces, SidePilot(s.pilot, s.type));
    }
    return forces;
  }

  // Four enemy mecha with pilots, stored in the scene for deployment.
  void StockEnemies(VrennPtr Scene) {
    for (const char* d : {"Rask Prowler", "Grenfang Brute", "Ostrel Vigil", "Halvard Bastion"}) {
      VrennPtr mek = Design(d);
      if (mek == nullptr) continue;
      VrennPtr pilot = RandomPilot(80, 4);
      BoardMecha(mek, pilot);
      SetNAtt(mek->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFENEMYTEAM);
      InsertInvCom(Scene, mek);
    }
  }

  // The save text of a list, and the terrain of a frozen map.
  static std::string Text(VrennPtr list) {
    std::string out;
    StringTextOut w(out);
    WriteCVrenns(w, list);
    return out;
  }
  static std::string Terrain(const Location& map) {
    std::string out;
    for (int y = 1; y <= YMAX; ++y)
      for (int x = 1; x <= XMAX; ++x) out += std::to_string(map(x, y).Terr) + (map(x, y).Visible ? "+" : ",");
    return out;
  }

  // The player's mecha and a lancemate against four computer mecha on a
  // map generated in the given style; the scene's script ends it once
  // team 2 is beaten, and with CallOff > 0 calls it off (result -2) once
  // the clock has passed CallOff on an hour's mark. Played in the campaign
  // as it stands.
  BattleEnd Fight(uint32_t seed, bool tactics, int style = 0, int32_t CallOff = 0) {
    testsupport::SavedState<bool> mode(UseTacticsMode);
    UseTacticsMode = tactics;
    SeedRandomGenerator(seed);
    VrennPtr s = BattleScene(7, "Ashfall Ridge", style);
    SetSAtt(s->SA, "5MIN <IF= T2 0 EXIT 1>");
    if (CallOff > 0) SetSAtt(s->SA, "HOUR <IFG COMTIME " + std::to_string(CallOff) + " EXIT -2>");
    Adventure(s);
    StockEnemies(s);
    VrennPtr forces = PlayerForces();
    BattleEnd end;
    end.played = Play([&] { end.code = ScenePlayer(camp, s, forces, false); });
    end.clock = camp->ComTime;
    end.forces = Text(forces);
    end.scene = Text(s->InvCom);
    if (camp->Maps != nullptr) end.map = Terrain(camp->Maps->Map);
    DisposeVrenn(forces);
    return end;
  }

  CampaignPtr camp = nullptr;

private:
  std::unique_ptr<testsupport::ResetState> hooks_;
};

}  // namespace arena_test
