// Lancemates between fights: repairing and healing their friends, flirting
// and chatting when the area is safe, otherwise keeping near the player's
// team. A task once chosen lasts until it is done or becomes impossible.
#include <cstdint>
#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/skilluse.h"
#include "world/ai/ai_internal.h"
#include "world/ai/aiplayer.h"
#include "world/ai/hotmaps.h"
#include "world/upcalls.h"

using namespace ai_detail;

namespace {

// Order is priority: LancemateUsefulAction walks this list from the front and stops at the first
// skill that yields a job, so 16 is tried before 20 and 22 comes last.
constexpr int kRepairList[NUM_AI_REPAIR] = {16, 20, 23, 15, 22};
constexpr int SKILL_FLIRTATION = 27;
constexpr int SKILL_CONVERSATION = 19;

int32_t CharacterId(VrennPtr PC) { return VrennIsLive(PC) ? NAttValue(PC->NA, NAG_PERSONAL, NAS_CID) : 0; }

// Takes the used-up tool out of whatever holds it and frees it.
void DiscardTool(VrennPtr Tool) {
  // RemoveVrenn needs the head of the very list that holds the tool, hence the search of SubCom
  // and then InvCom. A tool without a parent is in neither and is left alone.
  VrennPtr parent = Tool->Parent;
  if (parent == nullptr) return;
  if (IsFoundAlongTrack(parent->SubCom, Tool)) {
    RemoveVrenn(parent->SubCom, Tool);
  } else if (IsFoundAlongTrack(parent->InvCom, Tool)) {
    RemoveVrenn(parent->InvCom, Tool);
  }
}

// Only the order is cleared. The old NAS_ATARGET stays behind, which does no harm because the
// target is acted on only while the order is nonzero.
void EndTask(VrennPtr Mek) { SetEpisode(Mek, NAS_CONTINUOUSORDERS, 0); }

}  // namespace

// Counts from 1, not 0: index 1 gives 16, and an index outside 1..NUM_AI_REPAIR gives 0.
int AI_Repair_List(int i) { return (i >= 1 && i <= NUM_AI_REPAIR) ? kRepairList[i - 1] : 0; }

void AIRepair(GameBoardPtr GB, VrennPtr NPC, VrennPtr Target, VrennPtr RepairFuel, int Skill) {
  if (!VrennIsLive(NPC) || !VrennIsLive(Target) || !VrennIsLive(RepairFuel)) return;
  const int32_t n = UseRepairSkill(GB, NPC, Target, Skill);
  std::string msg = ReplaceHash(I18N_MsgString("NPCREPAIR", "UseSkill"), VrennName(NPC), VrennName(Target));
  if (n > 0) {
    msg += " " + ReplaceHash(MsgString("NPCREPAIR_Success"), BStr(n));
  } else {
    msg += " " + MsgString("NPCREPAIR_Failure");
  }
  DialogMsg(msg);
  // Fuel is spent point for point with the damage repaired: 30 less 12 leaves 18, while 30 less 30
  // uses the tool up. The sum is done in 32 bits and clamped so that it fits the 16-bit V.
  const int32_t left = static_cast<int32_t>(RepairFuel->V) - n;
  RepairFuel->V = static_cast<int16_t>(left < 0 ? 0 : (left > 32767 ? 32767 : left));
  // Must stay the last step, since RepairFuel may be gone afterwards.
  if (left <= 0) DiscardTool(RepairFuel);
}

VrennPtr SelectRepairTarget(GameBoardPtr GB, VrennPtr Mek, int Skill) {
  if (GB == nullptr || !VrennIsLive(Mek)) return nullptr;
  VrennPtr best = nullptr;
  // Starting at 0 with a strict comparison means an undamaged model is never picked and the first
  // of equals wins: damages 0, 9, 9 give the second model. Mek itself may be the answer.
  int32_t most = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m) || (m != Mek && !AreAllies(GB, Mek, m))) continue;
    const int32_t d = TotalRepairableDamage(m, Skill);
    if (d > most) {
      best = m;
      most = d;
    }
  }
  return best;
}

VrennPtr SelectSocialTarget(GameBoardPtr GB, VrennPtr NPC, bool MustBeSexy) {
  if (GB == nullptr || !VrennIsLive(NPC) || CharacterId(NPC) == 0) return nullptr;
  // The NPC may be a pilot inside a mecha, so the team is read from the root. Excluding that team
  // also keeps the NPC from choosing itself.
  const int32_t own = TeamOf(FindRoot(NPC));
  auto fits = [&](VrennPtr m) {
    if (!VrennIsLive(m)) return false;
    const int32_t team = TeamOf(m);
    if (team == own || team == NAV_DEFPLAYERTEAM || !VrennActive(m) || AreEnemies(GB, NPC, m)) return false;
    return !MustBeSexy || WorldUp().IsSexy(NPC, m);
  };
  int32_t count = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (fits(m)) ++count;
  }
  if (count == 0) return nullptr;
  // The first pass counts the matches and the second walks to match number k, counted from 0: with
  // three matches and k = 1 the second is returned. Both passes must use the same test, or k could
  // run past the end.
  int32_t k = Random(count);
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!fits(m)) continue;
    if (k == 0) return m;
    --k;
  }
  return nullptr;
}

void NPC_Flirtation(GameBoardPtr GB, VrennPtr NPC, VrennPtr Target) {
  if (GB == nullptr || !VrennIsLive(NPC) || !VrennIsLive(Target)) return;
  // The roll falls into three bands: 16 and up goes well, 6 to 15 is neutral, and 5 or less costs
  // the NPC morale.
  const int16_t roll = RollStep(SkillValue(NPC, SKILL_FLIRTATION));
  if (roll > 15) {
    DialogMsg(ReplaceHash(I18N_MsgString("NPCFLIRT", "Good"), PilotName(NPC), PilotName(Target)));
    // The player's side warms to someone who gets on so well with one of theirs.
    const int32_t cid = CharacterId(LocatePilot(Target));
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
      if (!VrennIsLive(m) || TeamOf(m) != NAV_DEFPLAYERTEAM || !VrennActive(m)) continue;
      VrennPtr pilot = LocatePilot(m);
      if (pilot == nullptr) continue;
      // Drawn afresh for each pilot, so their scores towards the target rise by differing amounts,
      // 1 to 3.
      const int32_t r = Random(3);
      AddNAtt(pilot->NA, NAG_REACTIONSCORE, static_cast<int16_t>(cid), r + 1);
    }
  } else if (roll > 5) {
    DialogMsg(ReplaceHash(I18N_MsgString("NPCFLIRT", "Okay"), PilotName(NPC), PilotName(Target)));
  } else {
    AddMoraleDmg(NPC, 15);
    DialogMsg(ReplaceHash(I18N_MsgString("NPCFLIRT", "Bad"), PilotName(NPC), PilotName(Target)));
  }
}

void NPC_Chatting(GameBoardPtr GB, VrennPtr NPC, VrennPtr Target) {
  if (GB == nullptr || !VrennIsLive(NPC) || !VrennIsLive(Target)) return;
  const int16_t roll = RollStep(SkillValue(NPC, SKILL_CONVERSATION));
  std::string msg;
  if (roll > 10) {
    SAttPtr rumours = WorldUp().CreateRumorList(GB, nullptr, Target);
    SAttPtr pick = SelectRandomSAtt(rumours);
    // The pick points into the rumour list, so its text is copied into msg before the list is
    // disposed of.
    if (pick != nullptr) msg = ReplaceHash(MsgString("NPCCHAT_Good"), PilotName(NPC)) + " " + pick->Info;
    DisposeSAtt(rumours);
  }
  // Serves both a roll of 10 or less and a good roll that found no rumour.
  if (msg.empty()) msg = ReplaceHash(I18N_MsgString("NPCCHAT", "Okay"), PilotName(NPC), PilotName(Target));
  DialogMsg(msg);
}

void LancemateUsefulAction(VrennPtr Mek, GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(Mek)) return;
  // One number holds the whole order: negative is a repair with the skill negated (-20 means skill
  // 20), CORD_FLIRT and CORD_CHAT are social, and 0 is none. Each call carries the order one step
  // further.
  const int32_t task = Episode(Mek, NAS_CONTINUOUSORDERS);
  const int32_t uid = Episode(Mek, NAS_ATARGET);
  // The target is kept as a UID and looked up at each decision, as it may have left the board
  // since; the branches below test the result before using it.
  VrennPtr target = LocateMekByUID(GB, uid);
  const int hm = HotMoveMode(Mek);

  if (task < 0) {
    const int skill = -task;
    VrennPtr tool = SeekVrenn(Mek, VG_REPAIRFUEL, skill);
    // Checked again at every decision, because a successful repair does not end the order: work
    // goes on until the damage, the tool or the mental points run out.
    if (VrennIsLive(target) && TotalRepairableDamage(target, skill) >= 1 && tool != nullptr &&
        CharCurrentMental(Mek) >= 1) {
      // A target that is off the map has no distance to close, so it is repaired at once.
      if (OnTheMap(target) && Range(GB, Mek, target) > 3) {
        MoveTowardsGoal(GB, Mek, GetHotMap(GB, uid, hm, ORD_SEEKSINGLEMODEL));
      } else {
        AIRepair(GB, Mek, target, tool, skill);
      }
    } else {
      EndTask(Mek);
    }
    return;
  }

  if (task == CORD_FLIRT || task == CORD_CHAT) {
    if (!VrennIsLive(target) || AreEnemies(GB, Mek, target) || Destroyed(target) || !OnTheMap(target)) {
      EndTask(Mek);
      return;
    }
    if (Range(GB, Mek, target) > 3) {
      // Being unable to get closer ends a social order, whereas the repair order above ignores the
      // outcome of its move.
      if (!XMoveTowardsGoal(GB, Mek, GetHotMap(GB, uid, hm, ORD_SEEKSINGLEMODEL), 0, 0)) EndTask(Mek);
      return;
    }
    if (task == CORD_FLIRT) {
      NPC_Flirtation(GB, Mek, target);
    } else {
      NPC_Chatting(GB, Mek, target);
    }
    WaitAMinute(GB, Mek, 5 * static_cast<int32_t>(ReactionTime(Mek)));
    EndTask(Mek);
    return;
  }

  // No task yet: look for one, to be taken up from the next decision.
  VrennPtr npc = LocatePilot(Mek);
  int32_t newTask = 0;
  VrennPtr newTarget = nullptr;
  if (CharCurrentMental(Mek) > 0 && npc != nullptr) {
    for (int i = 1; i <= NUM_AI_REPAIR && newTask == 0; ++i) {
      const int skill = AI_Repair_List(i);
      // Looks at the pilot's own skill entry, so a skill the pilot lacks is skipped before the
      // searches for a tool and a patient.
      if (NAttValue(npc->NA, NAG_SKILL, static_cast<int16_t>(skill)) <= 0) continue;
      if (SeekVrenn(Mek, VG_REPAIRFUEL, skill) == nullptr) continue;
      VrennPtr t = SelectRepairTarget(GB, Mek, skill);
      if (t == nullptr) continue;
      newTask = -skill;
      newTarget = t;
    }
  }
  auto social = [&](int skill, bool sexy, int32_t code) {
    if (newTask != 0 || npc == nullptr) return;
    const int32_t r10 = Random(10);
    // A skill of 4 passes on draws 0 to 3, four times in ten; the one-in-three draw below cuts
    // that to about 13 in 100. From 10 up this first test always passes.
    if (r10 >= NAttValue(npc->NA, NAG_SKILL, static_cast<int16_t>(skill))) return;
    const int32_t r3 = Random(3);
    if (r3 != 1 || !IsSafeArea(GB)) return;
    VrennPtr t = SelectSocialTarget(GB, npc, sexy);
    if (t == nullptr) return;
    newTask = code;
    newTarget = t;
  };
  // Flirting gets the first chance; chatting is considered only if neither it nor a repair has set
  // newTask.
  social(SKILL_FLIRTATION, true, CORD_FLIRT);
  social(SKILL_CONVERSATION, false, CORD_CHAT);
  if (newTask != 0) {
    SetEpisode(Mek, NAS_CONTINUOUSORDERS, newTask);
    SetEpisode(Mek, NAS_ATARGET, Episode(newTarget, NAS_UID));
    return;
  }
  // Nothing to do: keep near the player's team, never too close.
  if (!XMoveTowardsGoal(GB, Mek, GetHotMap(GB, NAV_DEFPLAYERTEAM, hm, ORD_SEEKTEAM), 5, 10)) Wander(Mek, GB);
}
