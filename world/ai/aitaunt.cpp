// Combat taunts: a short line shouted by a computer-controlled character,
// from its own lines or the shared list of standard ones picked by the
// situation and its personality.
#include <cstdint>
#include <string>

#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "world/ai/ai_internal.h"
#include "world/ai/aiplayer.h"
#include "world/upcalls.h"

using namespace ai_detail;

namespace {

constexpr const char* TAUNTS_FILE = "GameData\\taunts.txt";
constexpr const char* CHAT_EJECT = "CHAT_EJECT";
constexpr int NUM_TAUNT_TRAITS = 7;

SAttPtr g_standard = nullptr;

bool BeginsWith(const std::string& Line, const std::string& UpKey) {
  return Line.size() >= UpKey.size() && UpCase(Line.substr(0, UpKey.size())) == UpKey;
}

// The texts of every line of List whose key begins with Key.
void CollectLines(SAttPtr List, const std::string& Key, SAttPtr& Into) {
  const std::string up = UpCase(Key);
  for (SAttPtr a = List; a != nullptr; a = a->Next) {
    if (SAttIsLive(a) && BeginsWith(a->Info, up)) StoreSAtt(Into, RetrieveAString(a->Info));
  }
}

void SetRecharge(GameBoardPtr GB, VrennPtr Part, int64_t Delay) {
  VrennPtr root = FindRoot(Part);
  if (root == nullptr) return;
  const int64_t now = GB != nullptr ? GB->ComTime : 0;
  SetEpisode(root, NAS_CHATTERRECHARGE, sat::Sat32(now + Delay));
}

}  // namespace

SAttPtr NPC_Chatter_Standard() { return g_standard; }

void InitAIPlayer() { g_standard = LoadStringList(TAUNTS_FILE); }

void DoneAIPlayer() { DisposeSAtt(g_standard); }

void NPC_CombatTaunt(GameBoardPtr GB, VrennPtr NPC, const std::string& Msg_Label) {
  if (!VrennIsLive(NPC)) return;
  if (No_Combat_Taunts) {
    // Silenced for good: the callers test the recharge before calling.
    SetRecharge(GB, NPC, 100000);
    return;
  }
  VrennPtr speaker = LocatePilot(NPC);
  if (!VrennIsLive(speaker)) return;
  SAttPtr lines = nullptr;
  CollectLines(speaker->SA, Msg_Label, lines);
  const bool ejecting = UpCase(Msg_Label) == CHAT_EJECT;
  bool standard = false;
  if (UpCase(SAttValue(speaker->SA, "JOB")) != "ANIMAL") {
    if (ejecting) {
      standard = true;
    } else if (NAttValue(speaker->NA, NAG_PERSONAL, NAS_CID) != 0) {
      if (lines == nullptr) {
        standard = true;
      } else {
        const int32_t r = Random(2);
        standard = r == 1;
      }
    }
  }
  if (standard) {
    CollectLines(g_standard, Msg_Label + "_ALL", lines);
    for (int n = 1; n <= NUM_TAUNT_TRAITS; ++n) {
      const int32_t trait = NAttValue(speaker->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-n));
      if (trait > 0) CollectLines(g_standard, Msg_Label + "_T" + BStr(n) + "+", lines);
      if (trait < 0) CollectLines(g_standard, Msg_Label + "_T" + BStr(n) + "-", lines);
    }
  }
  if (lines != nullptr && (ejecting || MekVisible(GB, FindRoot(speaker)))) {
    SAttPtr pick = SelectRandomSAtt(lines);
    if (pick != nullptr) {
      std::string text = "[" + VrennName(speaker) + "]: " + pick->Info;
      if (WorldUp().FormatChatStringByGender.IsSet()) text = WorldUp().FormatChatStringByGender(text, speaker);
      DialogMsg(text);
    }
  }
  // A charming speaker talks more often; a Charm of 0 or less counts as 1.
  int64_t charm = CStat(speaker, STAT_CHARM);
  if (charm < 1) charm = 1;
  SetRecharge(GB, speaker, 2500 / charm);
  DisposeSAtt(lines);
}
