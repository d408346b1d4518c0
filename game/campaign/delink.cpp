// Clearing the board after a scene: rescue and repair of the player's
// side, pillaging of beaten enemies in safe temporary scenes, and every
// vrenn of the board put where it belongs.
#include <cstdint>
#include <limits>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/campaign/arenaplay.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/items.h"
#include "rules/skilluse.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"

namespace {

// The team lives in the location group, so stripping NAG_LOCATION loses it too. Code that still
// needs the team has to read it first.
int32_t TeamOf(VrennPtr M) { return NAttValue(M->NA, NAG_LOCATION, NAS_TEAM); }
bool PlayerSide(VrennPtr M) {
  int32_t t = TeamOf(M);
  return t == NAV_DEFPLAYERTEAM || t == NAV_LANCEMATETEAM;
}
bool SceneTypeHas(GameBoardPtr GB, const char* Word) {
  return GB != nullptr && VrennIsLive(GB->Scene) && AStringHasBString(SAttValue(GB->Scene->SA, "TYPE"), Word);
}
bool TemporaryScene(GameBoardPtr GB) { return GB != nullptr && VrennIsLive(GB->Scene) && IsInvCom(GB->Scene); }

void Say(const std::string& Msg) { DialogMsg(Msg); }

// Runs once for each repair skill, as each skill mends only its own share of the damage. A skill
// the player's team lacks gives 0 points, except that the player's character is always mended in
// full.
void RescueOne(GameBoardPtr GB, VrennPtr M) {
  const bool is_pc = M->G == VG_CHARACTER && TeamOf(M) == NAV_DEFPLAYERTEAM;
  for (int T = 1; T <= NUMSKILL; ++T) {
    if (SkillMan(T).Usage != USAGE_REPAIR) continue;
    int32_t damage = TotalRepairableDamage(M, T);
    if (damage <= 0) continue;
    int32_t RP = 0;
    // With a roll of 8 a mecha regains 40 points and a lancemate none (8 - 10, raised to 0); with
    // a roll of 23 it is 115 and 13.
    if (M->G == VG_MECHA) {
      if (TeamHasSkill(GB, NAV_DEFPLAYERTEAM, T)) {
        int16_t roll = RollStep(TeamSkill(GB, NAV_DEFPLAYERTEAM, T));
        RP = int32_t{roll} * 5;
      }
    } else if (is_pc) {
      RP = damage;
    } else if (TeamHasSkill(GB, NAV_DEFPLAYERTEAM, T)) {
      int16_t roll = RollStep(TeamSkill(GB, NAV_DEFPLAYERTEAM, T));
      RP = roll - 10;
      if (RP < 0) RP = 0;
    }
    ApplyRepairPoints(M, T, RP);
    if (M->G == VG_CHARACTER) SetNAtt(M->NA, NAG_DAMAGE, NAS_OUTOFACTION, 1);
  }
  if (is_pc) {
    AddNAtt(M->NA, NAG_DAMAGE, NAS_RESURRECTIONS, 1);
    int32_t rescues = NAttValue(M->NA, NAG_DAMAGE, NAS_RESURRECTIONS);
    int32_t heroic = NAttValue(M->NA, NAG_CHARDESCRIPTION, NAS_HEROIC);
    int16_t roll = RollStep(TeamSkill(GB, NAV_DEFPLAYERTEAM, 16));
    // The count already includes this rescue, and the division drops the rest. With heroic 0 and a
    // roll of 15 the left side is 1, so the first rescue does no lasting harm and the second does;
    // a roll of 20 makes it 2 and spares the second as well.
    if (heroic + roll / 20 + 1 < rescues) ApplyPerminantInjury(M);
    AddReputation(M, 6, -10);
    AddMoraleDmg(M, 100);
  }
  // A unit the points did not bring back gets no message and keeps its status effects.
  if (!VrennActive(M)) return;
  StripNAtt(M, NAG_STATUSEFFECT);
  if (M->G == VG_MECHA) {
    Say(ReplaceHash(MsgString("DJ_MECHARECOVERED"), VrennName(M)));
  } else if (!is_pc) {
    Say(ReplaceHash(MsgString("DJ_OUTOFACTION"), PilotName(M)));
  } else if (Cheat_Roguelike_Death) {
    Say(ReplaceHash(I18N_MsgString("PreparePCForDelink", "Died"), PilotName(M)));
    // Marked, not freed: PreparePCForDelink is still walking the list and reads this vrenn's Next
    // after the return.
    Mark_VG_DisposeVrenn(M);
  } else {
    Say(ReplaceHash(MsgString("DJ_PCRESCUED"), PilotName(M)));
  }
}

}  // namespace

// The three passes depend on their order. Pilots come out first, because the rescue looks only at
// vrenns standing on the board's own list, and pilot names are checked last, when it is known who
// survived.
void PreparePCForDelink(GameBoardPtr GB) {
  if (GB == nullptr || SceneTypeHas(GB, "NORESCUE")) return;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m) || m->G != VG_MECHA || !PlayerSide(m)) continue;
    for (VrennPtr p = ExtractPilot(m); p != nullptr; p = ExtractPilot(m)) {
      // The pilot takes over its mecha's team; the rescue pass and PutAwayVrenn both go by the
      // team to tell the player's side.
      SetNAtt(p->NA, NAG_LOCATION, NAS_TEAM, TeamOf(m));
      AppendVrenn(GB->Meks, p);
    }
  }
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (VrennIsLive(m) && PlayerSide(m) && Destroyed(m)) RescueOne(GB, m);
  }
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m) || m->G != VG_MECHA || !PlayerSide(m)) continue;
    std::string pilot = SAttValue(m->SA, "PILOT");
    if (pilot.empty()) continue;
    VrennPtr p = SeekVrennByName(GB->Meks, pilot);
    // A mecha must not go on naming a pilot who is gone or still destroyed. ShouldBeMoved reads
    // this entry, so in a temporary scene such a mecha stays behind.
    if (p == nullptr || Destroyed(p)) SetSAtt(m->SA, "PILOT <>");
  }
}

void DoPillaging(GameBoardPtr GB) {
  if (GB == nullptr) return;
  if (SceneTypeHas(GB, "NOPILLAGE")) {
    if (Cheat_Print_DoPillage) Say(I18N_MsgString("DoPillaging", "PillagingIsProhibited"));
    return;
  }
  VrennPtr PC = VG_LocatePC(GB);
  if (PC == nullptr || !OnTheMap(PC)) {
    if (Cheat_Print_DoPillage) Say(I18N_MsgString("DoPillaging", "NotTragetedForPillage"));
    return;
  }
  // Summed in 64 bits, so many large takings cannot overflow; the total is clamped to the 32-bit
  // range before it is paid out.
  int64_t total = 0;
  for (VrennPtr m = GB->Meks; m != nullptr;) {
    VrennPtr next = m->Next;  // the shakedown puts items in front of the list
    if (VrennIsLive(m) && IsMasterVrenn(m) && OnTheMap(m) && !VrennOperational(m)) {
      int32_t cash = Shakedown(GB, m, 1, 1);
      total += cash;
      if (Cheat_Print_DoPillage) Say(ReplaceHash(I18N_MsgString("DoPillaging", "YouGotMoney"), std::to_string(cash)));
    }
    m = next;
  }
  if (total > std::numeric_limits<int32_t>::max()) total = std::numeric_limits<int32_t>::max();
  if (total < std::numeric_limits<int32_t>::min()) total = std::numeric_limits<int32_t>::min();
  // Starts again from the head of the list, so the items the shakedown has just put in front are
  // picked up too.
  for (VrennPtr m = GB->Meks; m != nullptr;) {
    VrennPtr next = m->Next;  // a picked-up item leaves the list
    if (VrennIsLive(m) && m != PC && OnTheMap(m) && NotDestroyed(m) && m->G > 0 && !IsMasterVrenn(m) &&
        IsLegalSlot(PC, m)) {
      if (Cheat_Print_DoPillage) Say(ReplaceHash(I18N_MsgString("DoPillaging", "YouGotItem"), VrennName(m)));
      DelinkVrenn(GB->Meks, m);
      // The item now lies inside PC, so its place on the board must not go with it.
      StripNAtt(m, NAG_LOCATION);
      InsertInvCom(PC, m);
      int32_t nid = NAttValue(m->NA, NAG_NARRATIVE, NAS_NID);
      // Tells the scene's scripts about the find: an item with the number 12 sets the trigger
      // "GET12".
      if (nid != 0) SetTrigger(GB, "GET" + std::to_string(nid));
    }
    m = next;
  }
  if (total > 0) {
    // The money goes to the pilot when PC is a mecha, while the items above stay with PC itself.
    VrennPtr pilot = LocatePilot(PC);
    if (pilot == nullptr) pilot = PC;
    AddNAtt(pilot->NA, NAG_EXPERIENCE, NAS_CREDITS, static_cast<int32_t>(total));
  }
}

bool IsGlobalVrenn(VrennPtr M) {
  return VrennIsLive(M) && NAttValue(M->NA, NAG_PARALOCATION, NAS_ORIGINALHOME) != 0;
}

bool ShouldDeleteDestroyed(GameBoardPtr, VrennPtr M) {
  return !AStringHasBString(SAttValue(M->SA, "TYPE"), "ARTIFACT");
}

// M must already be off the board's list. The home number is read before it is cleared, after
// which M no longer counts as global. If the home is negative or cannot be found, M goes to the
// root of the current scene's tree; without a live scene it is freed.
void PutAwayGlobal(GameBoardPtr GB, VrennPtr M) {
  int32_t home = NAttValue(M->NA, NAG_PARALOCATION, NAS_ORIGINALHOME);
  SetNAtt(M->NA, NAG_PARALOCATION, NAS_ORIGINALHOME, 0);
  VrennPtr scene = home > 0 ? FindActualScene(GB, home) : nullptr;
  if (scene != nullptr) {
    // The team it takes at home is chosen by that scene's encounter rules
    // when it is next deployed there.
    InsertInvCom(scene, M);
  } else if (GB != nullptr && VrennIsLive(GB->Scene) && FindRoot(GB->Scene) != nullptr) {
    InsertInvCom(FindRoot(GB->Scene), M);
  } else {
    DisposeVrenn(M);
  }
}

namespace {

// Characters leave with the player from any scene. Other things are left behind in a temporary
// scene unless they name a pilot.
bool ShouldBeMoved(GameBoardPtr GB, VrennPtr M) {
  if (!TemporaryScene(GB)) return true;
  return M->G == VG_CHARACTER || !SAttValue(M->SA, "PILOT").empty();
}

void StripBoardGroups(VrennPtr M) {
  StripNAtt(M, NAG_LOCATION);
  StripNAtt(M, NAG_VISIBILITY);
  StripNAtt(M, NAG_ACTION);
  StripNAtt(M, NAG_EPISODEDATA);
}

}  // namespace

// Takes a vrenn already off the list and ends in one of four ways: freed, put in front of
// PCForces, sent to its original home, or stored in the scene. The caller must not use M
// afterwards, as it may be gone.
void PutAwayVrenn(GameBoardPtr GB, VrennPtr M, VrennPtr& PCForces) {
  if (M == nullptr) return;
  const bool marker = !SAttValue(M->SA, "DESTROYED").empty();
  auto drop_marker = [&] {
    if (!marker) return;
    for (SAttPtr a = M->SA; a != nullptr; a = a->Next)
      if (SAttIsLive(a) && UpCase(RetrieveAPreamble(a->Info)) == "DESTROYED") RemoveSAtt(M->SA, a);
  };
  if (M->G == VG_METATERRAIN && M->S == GS_METAFIRE) {
    DisposeVrenn(M);
    return;
  }
  bool keep_in_scene = false;
  // A destroyed vrenn is normally freed. One without the DESTROYED marker is kept if the cheat is
  // on or it has a custom engine, but it then skips both player branches and stays in the scene,
  // whatever its team.
  if (Destroyed(M) && ShouldDeleteDestroyed(GB, M)) {
    if (!marker && (Cheat_MechaCustomize_FreeSupport || !SAttValue(M->SA, "CUSTOM_ENGINE").empty())) {
      keep_in_scene = true;
    } else {
      DisposeVrenn(M);
      return;
    }
  }
  // Read before StripBoardGroups, which removes the team along with the position.
  const int32_t team = TeamOf(M);
  if (!keep_in_scene && team == NAV_DEFPLAYERTEAM && ShouldBeMoved(GB, M)) {
    StripBoardGroups(M);
    M->Next = PCForces;
    PCForces = M;
    drop_marker();
    return;
  }
  if (!keep_in_scene && team == NAV_LANCEMATETEAM && ShouldBeMoved(GB, M)) {
    StripBoardGroups(M);
    if (M->G == VG_CHARACTER) SetNAtt(M->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    M->Next = PCForces;
    PCForces = M;
    drop_marker();
    return;
  }
  // The location group is not stripped here, so what is stored in the scene keeps its team and
  // place.
  StripNAtt(M, NAG_VISIBILITY);
  StripNAtt(M, NAG_ACTION);
  StripNAtt(M, NAG_EPISODEDATA);
  StripNAtt(M, NAG_CONDITION);
  // A skirmish has no scene to store things in, so whatever is not on the player's side is freed.
  if (GB == nullptr || !VrennIsLive(GB->Scene)) {
    DisposeVrenn(M);
    return;
  }
  drop_marker();
  if (IsGlobalVrenn(M)) {
    StripNAtt(M, NAG_LOCATION);
    StripNAtt(M, NAG_DAMAGE);
    PutAwayGlobal(GB, M);
    return;
  }
  InsertInvCom(GB->Scene, M);
}

// Pillaging runs while the player's pilots still sit in their mecha, and the rescue then takes
// them out. Only after that is the list emptied.
VrennPtr DelinkJJang(GameBoardPtr GB) {
  if (GB == nullptr) return nullptr;
  DeleteObsoleteTeams(GB);
  if (Pillage_On && TemporaryScene(GB) && IsSafeArea(GB)) {
    DoPillaging(GB);
  } else if (Cheat_Print_DoPillage) {
    Say(I18N_MsgString("DelinkJJang", "DontPillaging"));
  }
  PreparePCForDelink(GB);
  // What the rescue marked (a character who died under the roguelike
  // rule) goes before the board is emptied.
  Purge_VG_DisposeVrenn(GB->Meks);
  VrennPtr forces = nullptr;
  while (GB->Meks != nullptr) {
    VrennPtr m = GB->Meks;
    // Unlinked first, because PutAwayVrenn frees the vrenn or links it into another list.
    DelinkVrenn(GB->Meks, m);
    if (m->G == VG_MECHA || m->G == VG_MODULE) {
      // Pilots are taken out before their mecha is put away; if it is freed, they must not go with
      // it.
      for (VrennPtr p = ExtractPilot(m); p != nullptr; p = ExtractPilot(m)) PutAwayVrenn(GB, p, forces);
    }
    PutAwayVrenn(GB, m, forces);
  }
  // The grabbed vrenn may have been freed or moved by now, so the pointer is dropped.
  Grabbed_Vrenn = nullptr;
  return forces;
}
