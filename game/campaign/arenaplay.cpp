#include "game/campaign/arenaplay.h"
#include "game/campaign/arenaplay_internal.h"

#include <string>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/qmweapon.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/campaign/pcsave.h"
#include "game/player/pcaction.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "rules/locale.h"
#include "rules/movement.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zstriggers.h"
#include "world/ai/aiplayer.h"
#include "world/ai/hotmaps.h"
#include "world/clock/clock.h"
#include "world/clock/clouds.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

ScenePlayerHooks Scene_Hooks;

void ResetScenePlayerHooks() { Scene_Hooks = ScenePlayerHooks{}; }

namespace {

int32_t TeamOf(VrennPtr M) { return NAttValue(M->NA, NAG_LOCATION, NAS_TEAM); }

bool SceneTypeHas(VrennPtr Scene, const char* Word) {
  return VrennIsLive(Scene) && AStringHasBString(SAttValue(Scene->SA, "TYPE"), Word);
}

void PlayerDecides(VrennPtr Mek, CampaignPtr Camp) {
  if (Scene_Hooks.PlayerInput != nullptr) {
    Scene_Hooks.PlayerInput(Mek, Camp);
    return;
  }
  GetPlayerInput(Mek, Camp);
}

void ComputerDecides(VrennPtr Mek, GameBoardPtr GB) {
  if (Scene_Hooks.ComputerInput != nullptr) {
    Scene_Hooks.ComputerInput(Mek, GB);
    return;
  }
  GetAIInput(Mek, GB);
}

}  // namespace

// ---- deployment ------------------------------------------------------------

bool NonRecoveryScene(GameBoardPtr GB) {
  if (GB == nullptr || !VrennIsLive(GB->Scene)) return true;
  return !SceneTypeHas(GB->Scene, "TOWN");
}

bool ShouldDeployLancemate(GameBoardPtr GB, VrennPtr L, VrennPtr Scene) {
  if (!VrennIsLive(L)) return false;
  if (SceneTypeHas(Scene, "WORLD") || SceneTypeHas(Scene, "SOLO")) return false;
  if (VrennIsLive(Scene) && L->Scale < Scene->V - 1) return false;
  if (L->G == VG_CHARACTER && NAttValue(L->NA, NAG_DAMAGE, NAS_OUTOFACTION) != 0 && NonRecoveryScene(GB)) return false;
  return true;
}

void PreparePCForces(int16_t Scale, VrennPtr& PCForces) {
  for (VrennPtr m = PCForces; m != nullptr; m = m->Next) {
    bool lancemate = NAttValue(m->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE;
    SetNAtt(m->NA, NAG_LOCATION, NAS_TEAM, lancemate ? NAV_LANCEMATETEAM : NAV_DEFPLAYERTEAM);
  }
  for (VrennPtr c = PCForces; c != nullptr;) {
    VrennPtr next = c->Next;  // a boarded character leaves the list
    if (VrennIsLive(c) && c->G == VG_CHARACTER && c->Scale < Scale) {
      VrennPtr mek = FindPilotsMecha(PCForces, c);
      if (mek != nullptr && mek->Scale <= Scale && HasAtLeastOneValidMoveMode(mek)) {
        bool lancemate = NAttValue(c->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE;
        DelinkVrenn(PCForces, c);
        if (lancemate) SetNAtt(mek->NA, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
        if (!BoardMecha(mek, c)) {
          c->Next = PCForces;
          PCForces = c;
        }
      }
    }
    c = next;
  }
}

void DeployJJang(CampaignPtr Camp, VrennPtr Scene, VrennPtr& PCForces) {
  if (Camp == nullptr || Camp->GB != nullptr) return;
  if (VrennIsLive(Scene)) SetNAtt(Scene->NA, NAG_SCENEDATA, NAS_TACTICSTURNSTART, Camp->ComTime);
  GameBoardPtr gb = nullptr;
  if (VrennIsLive(Scene)) gb = UnfreezeLocation(VrennName(Scene), Scene->S, Camp->Maps);
  if (gb == nullptr) gb = RandomMap(Scene);
  if (gb == nullptr) return;
  gb->ComTime = Camp->ComTime;
  gb->Scene = VrennIsLive(Scene) ? Scene : nullptr;
  if (gb->Scene != nullptr) gb->Scale = Scene->V;
  Camp->GB = gb;

  PreparePCForces(gb->Scale, PCForces);
  PC_Team_X = 0;
  while (PCForces != nullptr) {
    VrennPtr m = PCForces;
    DelinkVrenn(PCForces, m);
    if (TeamOf(m) == NAV_DEFPLAYERTEAM) {
      DeployMek(gb, m, VrennActive(m) && m->Scale <= gb->Scale);
    } else if (VrennActive(m) && m->Scale <= gb->Scale && ShouldDeployLancemate(gb, m, Scene)) {
      DeployMek(gb, m, true);
      SetNAtt(m->NA, NAG_DAMAGE, NAS_OUTOFACTION, 0);
    } else {
      DeployMek(gb, m, false);
    }
  }
  if (gb->Scene == nullptr) return;
  for (VrennPtr m = Scene->InvCom; m != nullptr;) {
    VrennPtr next = m->Next;  // the vrenn leaves the scene
    if (VrennIsLive(m) && m->G >= 0) {
      DelinkVrenn(Scene->InvCom, m);
      bool on_map = TeamOf(m) == NAV_DEFPLAYERTEAM ? m->G == VG_CHARACTER
                                                    : (m->Scale <= Scene->V || m->G == VG_CHARACTER);
      DeployMek(gb, m, on_map);
    }
    m = next;
  }
}

// ---- the loop's helpers ----------------------------------------------------

bool KeepPlayingSC(GameBoardPtr GB) {
  if (GB == nullptr || GB->QuitTheGame) return false;
  if (VrennIsLive(GB->Scene)) {
    // Nobody the player steers is left: no command could end the scene
    // any more, so it ends here rather than run on forever.
    return HasActiveMaster(GB, NAV_DEFPLAYERTEAM);
  }
  return HasActiveMaster(GB, NAV_DEFPLAYERTEAM) && HasActiveMaster(GB, NAV_DEFENEMYTEAM);
}

bool Confused(VrennPtr Mek) {
  if (!VrennIsLive(Mek)) return false;
  auto dazed = [](VrennPtr v) { return v != nullptr && (HasStatus(v, 5) || HasStatus(v, 4)); };
  if (dazed(Mek)) return true;
  if (Mek->G == VG_MECHA) return dazed(LocatePilot(Mek));
  return false;
}

void GetMekInput(VrennPtr Mek, CampaignPtr Camp, bool ControlByPlayer) {
  if (!VrennIsLive(Mek) || Camp == nullptr || Camp->GB == nullptr) return;
  if (Confused(Mek)) {
    int16_t r = Random(2);
    if (r == 1) {
      ConfusedInput(Mek, Camp->GB);
      return;
    }
  }
  if (TeamOf(Mek) == NAV_DEFPLAYERTEAM || ControlByPlayer) {
    PlayerDecides(Mek, Camp);
  } else {
    ComputerDecides(Mek, Camp->GB);
  }
}

void CheckMeks(CampaignPtr Camp) {
  GameBoardPtr GB = Camp->GB;
  // Whether play goes on changes only when a vrenn moved or decided, and it
  // matters only before the next one acts (the tests before that only
  // read): so it is asked then, once per action (it counts the board's
  // working masters), and not at all in a second when nobody acts.
  bool known = false;
  bool keep = false;
  auto goes_on = [&] {
    if (!known) keep = KeepPlayingSC(GB);
    known = true;
    return keep;
  };
  for (VrennPtr m = GB->Meks; m != nullptr;) {
    VrennPtr next = m->Next;  // a decision may mark or move the vrenn
    if (VrennIsLive(m) && IsMasterVrenn(m)) {
      // The clock is compared first: the other tests read the whole tree.
      // Both times are read from the nodes remembered beside the list (a
      // walk of every master's list every second was most of this loop's
      // own time); a movement may change the call time, so after one it is
      // read again.
      bool acted = false;
      int32_t move_eta = 0;
      int32_t call_time = 0;
      ActionTimesOf(m, move_eta, call_time);
      // A wreck's move time stays in the past: it is found destroyed every
      // second, and then it cannot be active either (VrennActive asks
      // NotDestroyed first and nothing has changed since), so its check is
      // not made twice.
      bool wrecked = false;
      if (GB->ComTime >= move_eta) {
        wrecked = !NotDestroyed(m);
        if (!wrecked && OnTheMap(m)) {
          if (!goes_on()) return;
          ProcessMovement(GB, m);
          acted = true;
          if (VrennIsLive(m)) ActionTimesOf(m, move_eta, call_time);
        }
      }
      if (!wrecked && VrennIsLive(m) && GB->ComTime >= call_time && VrennActive(m) && OnTheMap(m)) {
        if (!acted && !goes_on()) return;
        GetMekInput(m, Camp, false);
        acted = true;
      }
      if (acted) known = false;
    }
    m = next;
  }
}

void UniversalVisionCheck(GameBoardPtr GB) {
  if (GB == nullptr) return;
  UpdateShadowMap(GB);
  // Nothing moves while everyone looks about: each thing is read once,
  // and the map, which follows each unit of the player's side that looks
  // from beyond the view, is drawn once where the sweep leaves the view.
  MapDrawingHeld held(GB);
  SightSweep sweep(GB);
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (VrennIsLive(m) && IsMasterVrenn(m) && OnTheMap(m)) VisionCheck(GB, m);
  }
}

int16_t DecideCombatOutcome(GameBoardPtr GB) {
  if (GB == nullptr) return 0;
  if (VrennIsLive(GB->Scene)) return GB->ReturnCode;
  int32_t player = NumActiveMasters(GB, NAV_DEFPLAYERTEAM);
  int32_t computer = NumActiveMasters(GB, NAV_DEFENEMYTEAM);
  if (player > 0 && computer == 0) {
    DialogMsg(I18N_MsgString("DecideCombatOutcome", "Player won"));
    return 1;
  }
  if (computer > 0 && player == 0) {
    DialogMsg(I18N_MsgString("DecideCombatOutcome", "Computer won"));
    return -1;
  }
  DialogMsg(I18N_MsgString("DecideCombatOutcome", "Draw"));
  return 0;
}

void PurgeBoardDisposals(GameBoardPtr GB) {
  if (GB == nullptr) return;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (VrennIsMarked(m)) {
      Purge_VG_DisposeVrenn(GB->Meks);
      return;
    }
  }
}

// The start shared by both loops.
void StartScenePlay(CampaignPtr Camp, bool Restoring) {
  GameBoardPtr GB = Camp->GB;
  UniversalVisionCheck(GB);
  GFCombatDisplay(GB);
  Require_GFCombatDisplay = false;
  ClearHotMaps();
  if (!Restoring) {
    SetTrigger(GB, TRIGGER_STARTGAME);
    std::string update = "UPDATE";
    CheckTriggerAlongPath(update, GB, GB->Meks, true);
    RestockRandomMonsters(GB);
    UniversalVisionCheck(GB);
    GFCombatDisplay(GB);
    Require_GFCombatDisplay = false;
  } else {
    SetTrigger(GB, TRIGGER_RESTORESTARTGAME);
  }
}

// The periodic purge of removed attributes (and of the disposed parts of
// the board's vrenns). First is true on the loop's first pass, which purges
// whatever the clock says.
void ScenePeriodicPurge(CampaignPtr Camp, int32_t& PurgeTimer, bool& First) {
  GameBoardPtr GB = Camp->GB;
  if (!First && GB->ComTime <= PurgeTimer) return;
  First = false;
  Purge_VG_DisposeVrenn(GB->Meks);
  Purge_Att(GB->Meks);
  Purge_Att(Camp->Source);
  PurgeTimer = GB->ComTime + AP_10MINUTES;
}

void SceneRedraw(GameBoardPtr GB) {
  if (Require_GFCombatDisplay) {
    GFCombatDisplay(GB);
    Require_GFCombatDisplay = false;
  } else {
    UpdateCombatDisplay(GB);
  }
}

// The end shared by both loops.
int16_t FinishScenePlay(CampaignPtr Camp) {
  GameBoardPtr GB = Camp->GB;
  Purge_VG_DisposeVrenn(GB->Meks);
  Purge_Att(GB->Meks);
  Purge_VG_DisposeVrenn(Camp->Source);
  Purge_VG_AbsolutelyNothing(Camp->Source);
  SetTrigger(GB, TRIGGER_ENDGAME);
  HandleTriggers(GB);
  return DecideCombatOutcome(GB);
}

int16_t CombatMain(CampaignPtr Camp, bool Restoring) {
  if (Camp == nullptr || Camp->GB == nullptr) return 0;
  GameBoardPtr GB = Camp->GB;
  int32_t purge_timer = 0;
  bool first = true;
  StartScenePlay(Camp, Restoring);
  while (KeepPlayingSC(GB)) {
    ScenePeriodicPurge(Camp, purge_timer, first);
    AdvanceGameClock(GB);
    if (GB->ComTime % AP_10MINUTES == 233) RestockRandomMonsters(GB);
    if (GB->ComTime % AP_HOUR == 0) SetTrigger(GB, "NU1");
    if (GB->ComTime % 30 == 0) BrownianMotion(GB);
    HandleTriggers(GB);
    CheckMeks(Camp);
    PurgeBoardDisposals(GB);
    SceneRedraw(GB);
  }
  return FinishScenePlay(Camp);
}

// ---- the scene player -------------------------------------------------------

int16_t ScenePlayer(CampaignPtr Camp, VrennPtr Scene, VrennPtr& PCForces, bool Restoring) {
  if (Camp == nullptr) return 0;
  DeployJJang(Camp, Scene, PCForces);
  GameBoardPtr GB = Camp->GB;
  if (GB == nullptr) {
    ErrorMessage_Fork("ERROR: ScenePlayer found no board for the scene.");
    return 0;
  }
  VrennPtr PC = VG_LocatePC(GB);
  if (PC != nullptr) {
    if (Restoring) {
      std::string flag = SAttValue(PC->SA, SATT_AUTOSAVE_LABEL);
      if (ExtractTF(flag)) Restoring = false;
    } else if (DoAutoSave) {
      SetSAtt(PC->SA, std::string(SATT_AUTOSAVE_LABEL) + " <true>");
      if (Scene_Hooks.SaveCampaign != nullptr) {
        Scene_Hooks.SaveCampaign(Camp, PC, false);
      } else {
        PCSaveCampaign(Camp, PC, false);
      }
    }
    SetSAtt(PC->SA, std::string(SATT_AUTOSAVE_LABEL) + " <false>");
  }
  int16_t result = 0;
  if (UseTacticsMode && GB->Scale == 2 && VrennIsLive(GB->Scene)) {
    result = TacticsMain(Camp, Restoring);
  } else {
    result = CombatMain(Camp, Restoring);
  }
  PCForces = DelinkJJang(GB);
  Camp->ComTime = GB->ComTime;
  VrennPtr scene = GB->Scene;
  if (VrennIsLive(scene) && Camp->Source != nullptr && FindVrennIndex(Camp->Source, scene) != -1) {
    std::string name = SAttValue(scene->SA, "NAME");
    if (!name.empty()) FreezeLocation(VrennName(scene), scene->S, GB, Camp->Maps);
    GB->Scene = nullptr;
  }
  DisposeMap(Camp->GB);
  return result;
}
