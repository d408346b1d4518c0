/*
 * Runs one skirmish for a unit from the menus to the payout. EnterCombat moves the chosen mecha
 * and their pilots out of the unit onto a new board, buys opponents by the value sent, and lets
 * the combat loop decide the outcome. ReturnFromSkirmish then empties the board, handing survivors
 * and salvage back to the unit. Vrenns taken from the unit belong to a temporary list or the board
 * until then, so each exit after the choice must put them back.
 */
#include "game/hq/hqcombat.h"

#include <string>

#include "core/base/i18nmsg.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/campaign/arenaplay.h"
#include "game/hq/hqtrade.h"
#include "game/hq/zorvahq.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/damage.h"
#include "world/forces/wmonster.h"
#include "world/mapgen/randmaps.h"

namespace {

std::string Msg(const char* Key) { return I18N_MsgString("EnterCombat", Key); }

// What the battle left on a vrenn that the unit has no use for.
void StripBattleState(VrennPtr V) {
  for (std::int16_t g : {NAG_LOCATION, NAG_ACTION, NAG_WEAPONMODIFIER, NAG_VISIBILITY, NAG_EPISODEDATA})
    StripNAtt(V, g);
  if (Cheat_ZorvaMode_AllRecoveryInHQ) {
    StripNAtt(V, NAG_STATUSEFFECT);
    StripNAtt(V, NAG_CONDITION);
  }
}

std::int32_t TeamOf(VrennPtr V) { return NAttValue(V->NA, NAG_LOCATION, NAS_TEAM); }

// Battle attributes go before the pilot rejoins the unit, so no board position or team is left on
// a member of the roster.
void ReturnPilot(VrennPtr Unit, VrennPtr Pilot, std::int32_t XP) {
  StripBattleState(Pilot);
  InsertSubCom(Unit, Pilot);
  DoleExperience(Pilot, XP);
}

int AskDifficulty() {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AddRPGMenuItem(RPM, Msg("Easy"), SKIRMISH_EASY);
  AddRPGMenuItem(RPM, Msg("Regular"), SKIRMISH_REGULAR);
  AddRPGMenuItem(RPM, Msg("Hard"), SKIRMISH_HARD);
  AddRPGMenuItem(RPM, Msg("Suicidal"), SKIRMISH_SUICIDAL);
  ClrZone(ZONE_MENU1);
  CMessage(Msg("SELECT DIFFICULCY LEVEL"), ZONE_MENU1, InfoHiLight);
  const std::int32_t D = SelectMenu(RPM);
  DisposeRPGMenu(RPM);
  return D;
}

// The piloted mecha the player sends, first chosen last in the list.
VrennPtr ChooseLance(VrennPtr Unit) {
  VrennPtr lance = nullptr;
  for (;;) {
    RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
    // Counts each live sibling, offered or not, because the number is later used as a position in
    // InvCom. With a piece of junk first and a piloted mecha second, the mecha's row carries 2.
    std::int32_t n = 0;
    for (VrennPtr m = Unit->InvCom; m != nullptr; m = m->Next) {
      if (!VrennIsLive(m)) continue;
      ++n;
      if (m->G != VG_MECHA) continue;
      VrennPtr pilot = FindMechasPilot(Unit, m);
      if (pilot != nullptr) AddRPGMenuItem(RPM, VrennName(m) + " (" + VrennName(pilot) + ")", n);
    }
    std::int32_t N = -1;
    if (RPM->NumItem > 0) {
      ClrZone(ZONE_MENU1);
      CMessage(Msg("SELECT MECHA"), ZONE_MENU1, InfoHiLight);
      N = SelectMenu(RPM);
    }
    DisposeRPGMenu(RPM);
    VrennPtr mek = N > 0 ? RetrieveVrennSib(Unit->InvCom, N) : nullptr;
    if (mek == nullptr) break;
    // Taking the mecha out of InvCom at once keeps it from being offered again. Its pilot stays in
    // SubCom, where EnterCombat looks for it.
    DelinkVrenn(Unit->InvCom, mek);
    mek->Next = lance;
    lance = mek;
  }
  return lance;
}

}  // namespace

// For D = 3 and V = 100000 the budget is 150000.
std::int32_t SkirmishBudget(int D, std::int64_t V) { return sat::Sat32(sat::SatMul(D, V) / 2); }

// At D = 6 a win gives 50 points and a loss 25.
std::int32_t SkirmishExperience(int R, int D) {
  if (R > 0) return sat::Sat32(5 * static_cast<std::int64_t>(D) + 20);
  if (R < 0) return sat::Sat32(3 * static_cast<std::int64_t>(D) + 7);
  return 0;
}

// A budget of 150000 pays 3000 after a win and 1000 after a loss.
std::int32_t SkirmishPay(int R, std::int32_t B) {
  if (R > 0) return B / 50;
  if (R < 0) return B / 150;
  return 0;
}

void ReturnFromSkirmish(VrennPtr Unit, GameBoardPtr GB, int R, std::int32_t X) {
  if (GB == nullptr) return;
  while (GB->Meks != nullptr) {
    VrennPtr V = GB->Meks;
    // The head is unlinked before anything else is done, so every path through the loop shortens
    // the list, whether V is freed or handed to the unit.
    DelinkVrenn(GB->Meks, V);
    if (!VrennIsLive(V)) {
      DisposeVrenn(V);
      continue;
    }
    const bool player = TeamOf(V) == NAV_DEFPLAYERTEAM;
    if (V->G == VG_CHARACTER) {
      // A pilot who fought on foot.
      if (player && NotDestroyed(V) && VrennIsLive(Unit))
        ReturnPilot(Unit, V, X / 2);
      else
        DisposeVrenn(V);
    } else if (player && V->G == VG_MECHA) {
      const bool intact = NotDestroyed(V);
      // A mecha can yield more than one pilot, so extraction repeats until none is left. Those
      // whose mecha was destroyed get half the experience.
      for (VrennPtr P = ExtractPilot(V); P != nullptr; P = ExtractPilot(V)) {
        if (NotDestroyed(P) && VrennIsLive(Unit))
          ReturnPilot(Unit, P, intact ? X : X / 2);
        else
          DisposeVrenn(P);
      }
      // A wreck of the player's comes back only after a win and with more than 50 percent left; an
      // intact mecha comes back whatever the outcome.
      if (!intact && (R <= 0 || PercentDamaged(V) <= 50)) {
        DisposeVrenn(V);
      } else {
        StripBattleState(V);
        InsertInvCom(Unit, V);
      }
    } else if (R == 1 && V->G == VG_MECHA && OnTheMap(V) && (PercentDamaged(V) > 75 || NotDestroyed(V))) {
      // Other teams' pilots are freed first, so that the salvaged mecha enters the inventory
      // without them.
      for (VrennPtr P = ExtractPilot(V); P != nullptr; P = ExtractPilot(V)) DisposeVrenn(P);
      StripBattleState(V);
      InsertInvCom(Unit, V);
    } else {
      DisposeVrenn(V);
    }
  }
}

void EnterCombat(CampaignPtr Camp) {
  if (Camp == nullptr || !VrennIsLive(Camp->Source)) return;
  VrennPtr Unit = Camp->Source;
  const int D = AskDifficulty();
  if (D < 0) {
    ClrZone(ZONE_MENU1);
    return;
  }
  VrennPtr lance = ChooseLance(Unit);
  if (lance == nullptr) return;
  Camp->GB = RandomMap(nullptr);
  if (Camp->GB == nullptr) {
    // The chosen mecha have already left the inventory, so a failed map must hand them back.
    DetachMekChar(Unit, lance);
    return;
  }
  GameBoardPtr GB = Camp->GB;
  std::int64_t V = 0;
  while (lance != nullptr) {
    VrennPtr mek = lance;
    DelinkVrenn(lance, mek);
    V = sat::SatAdd(V, VrennValue(mek));
    // The pilot is found by name in SubCom, so this lookup has to come before the pilot is
    // unlinked.
    VrennPtr pilot = FindMechasPilot(Unit, mek);
    if (pilot != nullptr) DelinkVrenn(Unit->SubCom, pilot);
    DeployMek(GB, mek, pilot, NAV_DEFPLAYERTEAM);
  }
  V = sat::Sat32(V);
  const std::int32_t B = SkirmishBudget(D, V);
  SAttPtr designs = GenerateMechaList(sat::Sat32(V / 2));
  SelectEnemyForces(GB, designs, B);
  DisposeSAtt(designs);

  const int R = CombatMain(Camp);
  // The outcome stays on screen until a key.
  EndOfGameMoreKey();
  // Must run before the board is disposed, since the unit's mecha and pilots are still in its
  // list.
  ReturnFromSkirmish(Unit, GB, R, SkirmishExperience(R, D));
  DisposeMap(Camp->GB);

  const std::int32_t P = SkirmishPay(R, B);
  SetNAtt(Unit->NA, NAG_EXPERIENCE, NAS_CREDITS,
          sat::Sat32(static_cast<std::int64_t>(NAttValue(Unit->NA, NAG_EXPERIENCE, NAS_CREDITS)) + P));
  // Saved before the repairs below, so this file holds the unit as it came back and was paid,
  // without the repair costs.
  SaveUnit(Unit);
  RedrawHQDisplay(Unit);
  DialogMsg(ReplaceHash(I18N_MsgString("ExamineUnitPilots", "Earned"), BStr(P)));
  FixEntireUnit(Unit);
}
