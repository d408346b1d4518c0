// Shared pieces of the computer-player tests: a board of the game fixture
// with an empty hot-map cache, armed models built part by part, sight
// between teams, and a headless loop that runs the clock, the movement
// steps and the decisions of every model on the board.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/model/vrenns.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/movement.h"
#include "tests/rules/attackkit.h"
#include "tests/support/gamefixture.h"
#include "tests/world/ai/hotmap_support.h"
#include "world/ai/aiplayer.h"
#include "world/clock/clock.h"

namespace ai_test {

class AITest : public gamefixture::GameTest {
protected:
  void SetUp() override {
    gamefixture::GameTest::SetUp();
    cache_ = std::make_unique<hotmap_test::CacheGuard>();
    gb->ComTime = 1000;
  }
  void TearDown() override {
    cache_.reset();
    gamefixture::GameTest::TearDown();
  }

  // A walking mecha with an arm at (x, y), facing d, for the team; spotted
  // by both fixture teams.
  attackkit::ArmedMecha Mecha(int32_t team, int x, int y, int d = 0) {
    attackkit::ArmedMecha a = attackkit::MakeArmedMecha(gb, x, y, d);
    boardkit::SetTeam(a.mek, team);
    Spot(a.mek);
    return a;
  }
  VrennPtr Person(int32_t team, int x, int y, int d = 0) {
    VrennPtr pc = attackkit::Person(gb, x, y, d);
    boardkit::SetTeam(pc, team);
    Spot(pc);
    return pc;
  }
  static void Spot(VrennPtr m) {
    for (int16_t t : {int16_t{1}, int16_t{2}}) SetNAtt(m->NA, NAG_VISIBILITY, t, NAV_SPOTTED);
  }
  static void Hide(VrennPtr m) {
    for (int16_t t : {int16_t{1}, int16_t{2}}) SetNAtt(m->NA, NAG_VISIBILITY, t, NAV_HIDDEN);
  }
  static int32_t X(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_X); }
  static int32_t Y(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_Y); }
  static int32_t Action(VrennPtr m) { return NAttValue(m->NA, NAG_ACTION, NAS_MOVEACTION); }
  static int32_t CallTime(VrennPtr m) { return NAttValue(m->NA, NAG_ACTION, NAS_CALLTIME); }

  std::unique_ptr<hotmap_test::CacheGuard> cache_;
};

// One second of a scene without the player: the clock moves on, every
// model whose step is due makes it, and every active model whose action
// time has come gets a decision from decide. The successor of each model
// is taken before it acts, and models marked for disposal are skipped.
// Returns the number of decisions made.
inline int RunSecond(GameBoardPtr GB, const std::function<void(VrennPtr)>& decide) {
  AdvanceGameClock(GB);
  int decisions = 0;
  for (VrennPtr m = GB->Meks; m != nullptr;) {
    VrennPtr next = m->Next;
    if (VrennIsLive(m) && OnTheMap(m) && VrennActive(m)) {
      if (NAttValue(m->NA, NAG_ACTION, NAS_MOVEETA) == GB->ComTime) {
        // What it sees, and who sees it, after every step.
        if (MovementStep(GB, m).Outcome == 1 && VrennIsLive(m)) {
          SightChanges seen;
          CheckVision(GB, m, seen);
        }
      }
      if (VrennIsLive(m) && NAttValue(m->NA, NAG_ACTION, NAS_CALLTIME) <= GB->ComTime) {
        decide(m);
        ++decisions;
      }
    }
    m = next;
  }
  Purge_VG_DisposeVrenn(GB->Meks);
  return decisions;
}

}  // namespace ai_test
