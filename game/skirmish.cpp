/*
 * Sets up and plays one stand-alone battle. SkirmishBudget derives a sum from the design list, and
 * PlainSkirmish spends it once for the player's lance and once for the enemies. A throwaway scene
 * serves only to generate the map; a new campaign then carries the board through ScenePlayer,
 * whose outcome is returned.
 */
#include "game/skirmish.h"

#include <limits>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"
#include "game/campaign/arenaplay.h"
#include "rules/boardplay.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

int32_t SkirmishBudget() {
  SAttPtr list = GenerateMechaList(std::numeric_limits<int32_t>::max());
  int64_t cheapest = 0;
  for (SAttPtr a = list; a != nullptr; a = a->Next) {
    if (!SAttIsLive(a)) continue;
    std::string line = a->Info;
    int64_t v = ExtractValue(line);
    // Zero means none found yet, so worthless entries are passed over: values 0, 500 and 300 give
    // 300, and a budget of 900.
    if (v > 0 && (cheapest == 0 || v < cheapest)) cheapest = v;
  }
  DisposeSAtt(list);
  int64_t budget = cheapest * 3;
  if (budget > std::numeric_limits<int32_t>::max()) budget = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(budget);
}

int16_t PlainSkirmish() {
  int32_t budget = SkirmishBudget();
  if (budget <= 0) {
    DialogMsg(I18N_MsgString("PlainSkirmish", "No mecha designs"));
    return 0;
  }
  // The map of a generated scene of mecha scale; the skirmish itself has
  // no scene, so it ends as soon as either side is beaten.
  VrennPtr scene = NewVrenn(nullptr);
  scene->G = VG_SCENE;
  scene->V = DEFAULTSCALE;
  int32_t style = Random(3);
  scene->Stat[STAT_MAPGENERATOR] = static_cast<int16_t>(style);
  GameBoardPtr gb = RandomMap(scene);
  if (gb == nullptr) {
    DisposeVrenn(scene);
    return 0;
  }
  // Cleared first, so the board does not keep a pointer to the disposed scene.
  gb->Scene = nullptr;
  DisposeVrenn(scene);
  gb->Scale = DEFAULTSCALE;

  SAttPtr list = GenerateMechaList(budget);
  VrennPtr lance = PurchaseForces(list, budget);
  while (lance != nullptr) {
    VrennPtr mek = lance;
    // Taking out the head moves lance on to the next mecha, which is what ends the loop.
    DelinkVrenn(lance, mek);
    SetNAtt(mek->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
    DeployMek(gb, mek, true);
  }
  SelectEnemyForces(gb, list, budget);
  // Both sides buy from this list, so it goes only now.
  DisposeSAtt(list);

  CampaignPtr camp = NewCampaign();
  camp->GB = gb;
  DialogMsg(I18N_MsgString("PlainSkirmish", "Begin"));
  VrennPtr forces = nullptr;
  int16_t outcome = ScenePlayer(camp, nullptr, forces, false);
  DisposeVrenn(forces);
  DisposeCampaign(camp);
  EndOfGameMoreKey();
  return outcome;
}
