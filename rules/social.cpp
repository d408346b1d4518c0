/*
 * Scores how far one character's traits suit another's and hands out character ids within an
 * adventure. The score is summed trait by trait and is not symmetric: gains are measured on the
 * first character, so swapping the arguments can change the result. The id counter is kept on the
 * adventure itself, so a call both reads and advances it.
 */
#include "rules/social.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"

using namespace kinds;

namespace {

// The largest S of any live persona in the forest.
std::int32_t MaxPersonaS(const Vrenn* list, std::int32_t best) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    if (Live(p) && p->G == VG_PERSONA && p->S > best) best = p->S;
    best = MaxPersonaS(p->SubCom, best);
    best = MaxPersonaS(p->InvCom, best);
  }
  return best;
}

}  // namespace

std::int16_t PersonalityCompatability(VrennPtr PC, VrennPtr NPC) {
  if (!Live(PC) || !Live(NPC)) return 0;
  i64 n = 0;
  for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
    i64 a = NAttOf(PC, NAG_CHARDESCRIPTION, -t);
    i64 b = NAttOf(NPC, NAG_CHARDESCRIPTION, -t);
    i64 abs_a = a < 0 ? -a : a;
    i64 abs_b = b < 0 ? -b : b;
    // The first trait of PC, when below -10, costs points whatever the NPC is like: -40 takes off
    // 20.
    if (t == 1 && a < -10) {
      n -= abs_a / 2;
    } else if (t == 6) {
      n += a / 10;
    } else if (a != 0 && b != 0) {
      // Agreement pays by PC's strength alone (35 against 5 adds 3), while opposite signs cost 5
      // only when both lie beyond 10.
      if ((a > 0) == (b > 0)) n += abs_a / 10;
      else if (abs_a > 10 && abs_b > 10) n -= 5;
    }
  }
  return Sat16(n);
}

std::int32_t NewCID(GameBoardPtr GB, VrennPtr Adventure) {
  if (Adventure == nullptr) {
    ErrorMessage("ERROR: NewCID(): Adventure is NIL.");
    return 0;
  }
  if (!Live(Adventure)) ErrorMessage("ERROR: NewCID(): Adventure is VG_DisposeVrenn.");
  i64 c = NAttValue(Adventure->NA, NAG_NARRATIVE, NAS_MAXCID);
  // A zero counter is rebuilt from the highest id in use, so ids 4, 9 and 7 give 10 next.
  if (c == 0) {
    std::int32_t adv = MaxIDTag(Adventure, NAG_PERSONAL, NAS_CID);
    std::int32_t board = GB != nullptr ? MaxIDTag(GB->Meks, NAG_PERSONAL, NAS_CID) : 0;
    std::int32_t persona = MaxPersonaS(Adventure, 0);
    c = std::max({adv, board, persona});
    if (Build_Debug) {
      ErrorMessage_Fork("NewCID: rebuilt from adventure " + std::to_string(adv) + ", board " +
                        std::to_string(board) + ", personas " + std::to_string(persona));
    }
  } else if (Build_Debug) {
    ErrorMessage_Fork("NewCID: counter " + std::to_string(c));
  }
  // The counter stops at the top of its range rather than wrapping to a
  // negative id.
  std::int32_t next = Sat32(c + 1);
  SetNAtt(Adventure->NA, NAG_NARRATIVE, NAS_MAXCID, next);
  return next;
}
