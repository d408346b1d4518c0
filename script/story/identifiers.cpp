/*
 * Hands out narrative ids and looks over the board's vrenns for lancemates and for characters that
 * fit a keyword. NewNID keeps its counter on the adventure, so a new id depends on that stored
 * value and not on a fresh search each time. The other two functions only read the board's list
 * and skip vrenns that are marked for disposal.
 */
#include "script/story/identifiers.h"

#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "script/story/factions.h"

namespace {

// The debug configuration's check that no id in use reaches the new one.
void ReportIdsAtOrAbove(const Vrenn* list, int32_t id, const std::string& where) {
  for (const Vrenn* p = list; p != nullptr; p = p->Next) {
    int32_t v = NAttValue(p->NA, NAG_NARRATIVE, NAS_NID);
    if (v >= id) ErrorMessage_Fork("ERROR: MaxNID: " + where + " holds id " + BStr(v) + " >= " + BStr(id) + ".");
    ReportIdsAtOrAbove(p->SubCom, id, where);
    ReportIdsAtOrAbove(p->InvCom, id, where);
  }
}

bool MatchesKeyword(GameBoardPtr GB, VrennPtr m, const std::string& KW) {
  if (!VrennIsLive(m) || m->G != VG_CHARACTER) return false;
  std::string text = SAttValue(m->SA, "JOB");
  VrennPtr persona = SeekPersona(GB, NAttValue(m->NA, NAG_PERSONAL, NAS_CID));
  // The persona is the one SeekPersona picks now, so a character's keywords can change when it
  // enters or leaves a plot.
  if (persona != nullptr) text += SAttValue(persona->SA, "KEYWORDS");
  return AStringHasBString(text, KW);
}

}  // namespace

int32_t NewNID(GameBoardPtr GB, VrennPtr Adventure) {
  if (Adventure == nullptr) {
    ErrorMessage("ERROR: NewNID(): Adventure is NIL.");
    return 0;
  }
  // A marked adventure is reported but still gets its id; only nil ends the call.
  if (!VrennIsLive(Adventure)) ErrorMessage("ERROR: NewNID(): Adventure is VG_DisposeVrenn.");
  kinds::i64 n = NAttValue(Adventure->NA, NAG_NARRATIVE, NAS_MAXNID);
  if (n == 0) {
    int32_t adv = MaxIDTag(Adventure, NAG_NARRATIVE, NAS_NID);
    int32_t board = GB != nullptr ? MaxIDTag(GB->Meks, NAG_NARRATIVE, NAS_NID) : 0;
    // Items on the board lie outside the adventure tree, so both maxima are needed to avoid giving
    // an id twice. With 14 in the adventure and 17 on the board, the new id is 18, and the next
    // call counts on from the stored 18 to 19.
    n = std::max(adv, board);
    if (Build_Debug) {
      ErrorMessage_Fork("NewNID: rebuilt from adventure " + BStr(adv) + ", board " + BStr(board));
    }
  } else if (Build_Debug) {
    ErrorMessage_Fork("NewNID: counter " + BStr(static_cast<int32_t>(n)));
  }
  int32_t next = kinds::Sat32(n + 1);
  SetNAtt(Adventure->NA, NAG_NARRATIVE, NAS_MAXNID, next);
  if (Build_Debug && Debug_MaxNID) {
    ReportIdsAtOrAbove(Adventure->SubCom, next, "the adventure");
    ReportIdsAtOrAbove(Adventure->InvCom, next, "the adventure");
    if (GB != nullptr) ReportIdsAtOrAbove(GB->Meks, next, "the board");
  }
  return next;
}

int16_t LancematesPresent(GameBoardPtr GB) {
  if (GB == nullptr) return 0;
  kinds::i64 n = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m) || NAttValue(m->NA, NAG_LOCATION, NAS_TEAM) != NAV_LANCEMATETEAM || !VrennActive(m)) continue;
    bool counts_two = m->G == VG_MECHA || NAttValue(m->NA, NAG_PERSONAL, NAS_CID) != 0;
    // The result is a weight and not a head count: two mecha and a pet without an id give 2 + 2 +
    // 1 = 5.
    n += counts_two ? 2 : 1;
  }
  return kinds::Sat16(n);
}

VrennPtr FindNPCByKeyword(GameBoardPtr GB, const std::string& KW) {
  if (GB == nullptr) return nullptr;
  int32_t k = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next)
    if (MatchesKeyword(GB, m, KW)) ++k;
  // Leaves before the draw, as there is no range to draw from.
  if (k == 0) return nullptr;
  // The first pass counts the matches and the second walks to the drawn one. With three matches
  // and r = 1, the first is passed over and the second returned. Both passes must use the same
  // test, or the count would not fit the walk.
  int32_t r = Random(k);
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!MatchesKeyword(GB, m, KW)) continue;
    if (r == 0) return m;
    --r;
  }
  return nullptr;
}
