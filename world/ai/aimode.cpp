// Move mode, form and part separation: how a computer-controlled model
// chooses to move.
#include <cstdint>

#include "rules/movement.h"
#include "world/ai/aiplayer.h"

void SelectMoveMode(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  int best = 0;
  int16_t speed = 0;
  for (int mm = 1; mm <= NUMMOVEMODE; ++mm) {
    const int16_t rate = BaseMoveRate(Mek, mm);
    if (rate <= speed || !MoveLegal(Mek, mm, NAV_NORMSPEED, GB->ComTime)) continue;
    // A person who only jumps does not count that as flying on a map of
    // larger things.
    if (GB->Scale > Mek->Scale && mm == MM_FLY && JumpTime(Mek) > 0) continue;
    best = mm;
    speed = rate;
  }
  if (best > 0) SetNAtt(Mek->NA, NAG_ACTION, NAS_MOVEMODE, best);
}
