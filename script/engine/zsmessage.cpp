/*
 * Turns the texts stored on a vrenn into finished messages. ScriptMessage gathers the main text
 * and its variants, running each one's condition script through ConditionAccepted, draws one and
 * passes it to FormatMessageString. That cuts the text word by word and lets Replacement swap
 * backslash tokens, whose arguments come off the same remaining text. Conditions and values are
 * scripts themselves, so they can change or dispose the source and they draw on the run's budget.
 */
#include "script/engine/zsmessage.h"

#include <algorithm>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/interact.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zsvalue.h"
#include "script/story/plotelements.h"

bool ConditionAccepted(const std::string& Cond, GameBoardPtr GB, VrennPtr Source) {
  if (Cond.empty()) return true;
  // The script answers by changing t; "null" only has to differ from "ACCEPT", so a script that
  // leaves its trigger alone rejects.
  std::string t = "null";
  InvokeEvent(Cond, GB, Source, t);
  return t == "ACCEPT";
}

std::string ScriptMessage(const std::string& Msg_Label, GameBoardPtr GB, VrennPtr Source) {
  if (!VrennIsLive(Source)) return "";
  std::vector<std::string> candidates;
  // A text's condition sits under the same label with "C" in front: "MSG1" is guarded by "CMSG1",
  // its variant "MSG1_2" by "CMSG1_2". When the main condition rejects, the variants are not even
  // looked at; when it accepts, they count even if the main text is empty.
  if (ConditionAccepted(ZS_GetString(Source, "C" + Msg_Label), GB, Source)) {
    std::string main = ZS_GetString(Source, Msg_Label);
    if (!main.empty()) candidates.push_back(main);
    const std::string head = Msg_Label + "_";
    // Looked up afresh each time: a condition script may change the list.
    int16_t n = NumHeadMatches(head, Source->SA);
    // n is counted once, so a condition that shortens the list is caught by the nil test below,
    // and one that disposes the source by the test here.
    for (int16_t i = 1; i <= n && VrennIsLive(Source); ++i) {
      SAttPtr sa = FindHeadMatch(head, Source->SA, i);
      if (sa == nullptr) break;
      // Key and text are copied out before the condition runs, because that script may free the
      // attribute sa points to.
      std::string key = RetrieveAPreamble(sa->Info);
      std::string text = RetrieveAString(sa->Info);
      if (ConditionAccepted(SAttValue(Source->SA, "C" + key), GB, Source)) candidates.push_back(text);
    }
  }
  if (candidates.empty()) return "";
  int32_t k = Random(static_cast<int32_t>(candidates.size()));
  std::string msg = candidates[static_cast<std::size_t>(k)];
  FormatMessageString(msg, GB, Source);
  return msg;
}

std::string GetTheMessage(const std::string& Head, int32_t IDNum, GameBoardPtr GB, VrennPtr Source) {
  return ScriptMessage(Head + BStr(IDNum), GB, Source);
}

std::string FactionRankName(GameBoardPtr GB, VrennPtr Source, int32_t FID, int32_t FRank) {
  // Clamping keeps the key within FacRank_0 to FacRank_8: rank 12 reads FacRank_8, rank -3 reads
  // FacRank_0.
  int32_t rank = std::clamp<int32_t>(FRank, 0, 8);
  std::string key = "FacRank_" + BStr(rank);
  VrennPtr fac = VG_LocateFaction(FID, GB, Source);
  // A rank name stored on the faction itself wins over the common message table, which also serves
  // when the faction is not found.
  if (fac != nullptr) {
    std::string own = SAttValue(fac->SA, key);
    if (!own.empty()) return own;
  }
  return MsgString(key);
}

std::string PCRankName(GameBoardPtr GB, VrennPtr Source) {
  VrennPtr adv = VG_LocateAdventure(GB, Source);
  if (adv != nullptr) {
    // The adventure holds the faction id, but the rank level is read from the faction found by it.
    // Without an adventure or a faction the lowest rank name is used.
    int32_t fid = NAttValue(adv->NA, NAG_PERSONAL, NAS_FACTIONID);
    VrennPtr fac = VG_LocateFaction(fid, GB, Source);
    if (fac != nullptr) return FactionRankName(GB, Source, fid, NAttValue(fac->NA, NAG_EXPERIENCE, NAS_FACLEVEL));
  }
  return MsgString("FACRANK_0");
}

namespace {

// A pronoun of the character by gender, or the fallback without one.
std::string Pronoun(const std::string& head, int32_t cid, GameBoardPtr GB, VrennPtr Source, const char* none) {
  VrennPtr npc = VG_LocateNPC(cid, GB, Source);
  if (npc == nullptr) return none;
  // The gender number completes the key: head "SPR_" with gender 1 looks up "SPR_1".
  return MsgString(head + BStr(NAttValue(npc->NA, NAG_CHARDESCRIPTION, NAS_GENDER)));
}

// Rest is shared with the caller, so what a token reads as arguments disappears from the message.
// Plain words and unknown tokens come back unchanged.
std::string Replacement(const std::string& Word, std::string& Rest, GameBoardPtr GB, VrennPtr Source) {
  const std::string W = UpCase(Word);
  if (W.empty() || W[0] != '\\') return Word;
  auto value = [&]() { return ScriptValue(Rest, GB, Source); };
  if (W == "\\MEK") {
    VrennPtr m = LocateMekByUID(GB, value());
    return m ? VrennName(m) : "ERROR!!!";
  }
  if (W == "\\PILOT") {
    VrennPtr m = LocateMekByUID(GB, value());
    return m ? PilotName(m) : "ERROR!!!";
  }
  if (W == "\\ELEMENT" || W == "\\NARRATIVE") {
    // Read before the master is looked up, so the number leaves the message even when the token
    // itself stays in it.
    int32_t n = value();
    VrennPtr master = W == "\\ELEMENT" ? PlotMaster(Source) : StoryMaster(Source);
    if (master == nullptr) return Word;
    return ElementName(FindRoot(Source), master, n, GB);
  }
  if (W == "\\PERSONA") return VrennName(VG_LocateNPC(value(), GB, Source));
  if (W == "\\SCENE") return SceneName(GB, value());
  if (W == "\\VAL") return BStr(value());
  if (W == "\\PC") return VrennName(LocatePilot(VG_LocatePC(GB)));
  if (W == "\\OPR") return Pronoun("OPR_", value(), GB, Source, "it");
  if (W == "\\SPR") return Pronoun("SPR_", value(), GB, Source, "it");
  if (W == "\\PPR") return Pronoun("PPR_", value(), GB, Source, "its");
  if (W == "\\RANK") return PCRankName(GB, Source);
  if (W == "\\FACRANK") {
    // Two statements fix the reading order, faction id and then rank; as arguments of one call
    // their order would be unspecified.
    int32_t id = value();
    int32_t level = value();
    return FactionRankName(GB, Source, id, level);
  }
  if (W == "\\DATE") return TimeString(value());
  if (W == "\\NAME2") {
    std::string section = ExtractWord(Rest);
    std::string name = ExtractWord(Rest);
    return I18N_Name(section, name);
  }
  if (W == "\\NAME") return I18N_Name(ExtractWord(Rest));
  return Word;
}

}  // namespace

void FormatMessageString(std::string& Msg, GameBoardPtr GB, VrennPtr Source) {
  // The values of one message share one budget, so a value macro that
  // keeps feeding tokens back into the message cannot run for ever.
  ZSBudgetScope scope;
  std::string rest = Msg;
  std::string out;
  while (!rest.empty() && !ZS_RunStopped()) {
    std::size_t before = rest.size();
    bool space_deleted = false;
    bool is_i18n = false;
    std::string w = ExtractWord(rest, space_deleted, is_i18n);
    if (!ZS_Spend(ZSLimit::Words, Source, w)) break;
    std::string r = Replacement(w, rest, GB, Source);
    // A word joins the text without a blank when it starts with punctuation, when the text so far
    // ends in "$" or "@", or when no blank stood before it in the message. The replaced text is
    // tested, not the token, so a token that yields "." also closes up.
    bool glue = (!r.empty() && IsPunctuation(static_cast<unsigned char>(r[0]))) ||
                (!out.empty() && (out.back() == '$' || out.back() == '@')) || !space_deleted;
    out += glue ? r : " " + r;
    if (out.size() > 4 * SHORT_STRING_MAX) break;  // cut below in any case
    if (w.empty() && rest.size() >= before) break;  // nothing consumed
  }
  Msg = CutShortString(out);
}
