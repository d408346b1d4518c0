/*
 * Lists the player's companions, mecha and loose equipment on the board and carries out the
 * commands offered for them. FieldHQ rebuilds its list on every round, turns the chosen number
 * back into a vrenn of the board's list and passes characters to the companion menu, other vrenns
 * to the menu for mecha and items. Vrenns travel as plain pointers, so a command that frees one
 * has to end the loop around it or hand back a replacement, as AutoTraining does. The panel beside
 * a menu is steered through the PCACTIONRD globals, which are set before SelectMenu runs.
 * InitLancemates has to run before the key command can reach any of this.
 */
#include "game/player/lancemates.h"

#include <algorithm>

#include "core/base/i18nmsg.h"
#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "game/chargen/randchar.h"
#include "game/inventory/backpack.h"
#include "game/inventory/fieldhq.h"
#include "game/inventory/menuvrenn.h"
#include "game/inventory/parteditor.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "game/player/training.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/items.h"
#include "rules/movement.h"
#include "rules/qmchars.h"
#include "rules/qmparser.h"
#include "script/social/conversation.h"
#include "script/story/identifiers.h"

namespace {

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

RedrawProcedureType Redraw() { return Graphical() ? &PCActionRedraw : nullptr; }

bool Live(VrennPtr V) { return VrennIsLive(V); }

std::int32_t Team(VrennPtr V) { return NAttValue(V->NA, NAG_LOCATION, NAS_TEAM); }
std::int32_t CID(VrennPtr V) { return NAttValue(V->NA, NAG_PERSONAL, NAS_CID); }
bool IsRobot(VrennPtr V) { return UpCase(SAttValue(V->SA, "JOB")) == "ROBOT"; }

// The -1 for no highlighted item equals the value of the EXIT line, so callers treat both as "no
// vrenn".
std::int32_t HighlightedValue(RPGMenu* Menu) {
  RPGMenuItem* it = RPMFindByPosition(Menu, Menu->SelectItem);
  return it != nullptr ? it->Value : -1;
}

// Three ways onto the list: the lancemate team; a companion without character id that has left
// that team, so that Rejoin can be offered; and anything but a character on the player's own team.
// A character on the player's team is therefore not listed by the last test, which keeps the
// player character out.
bool ListedInFieldHQ(VrennPtr V) {
  if (Team(V) == NAV_LANCEMATETEAM) return true;
  if (NAttValue(V->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE && CID(V) == 0) return true;
  return V->G != VG_CHARACTER && Team(V) == NAV_DEFPLAYERTEAM;
}

// A skill LM may raise now with Free experience: known, and its next rank
// no dearer than that.
bool Qualifies(VrennPtr LM, int Skill, std::int64_t Free) {
  const std::int32_t level = NAttValue(LM->NA, NAG_SKILL, static_cast<std::int16_t>(Skill));
  return level > 0 && SkillAdvCost(LM, level) <= Free;
}

// The learning passes; true when anything was learned.
bool AutoLearn(VrennPtr LM) {
  bool learned = false;
  // Each pass buys at least one rank and raises its price; the bound only
  // guards against a cost table that stops growing.
  for (int pass = 0; pass < 10000; ++pass) {
    // Widened to 64 bits before the subtraction, so extreme experience values cannot overflow it.
    const std::int64_t Free = static_cast<std::int64_t>(NAttValue(LM->NA, NAG_EXPERIENCE, NAS_TOTALXP)) -
                              NAttValue(LM->NA, NAG_EXPERIENCE, NAS_SPENTXP);
    int count = 0;
    for (int s = 1; s <= NUMSKILL; ++s)
      if (Qualifies(LM, s, Free)) ++count;
    if (count == 0) break;
    // The draw is over qualifying skills, not skill numbers: K counts down on those only, so the
    // second loop reaches the drawn one and buys it.
    int K = Random(count);
    for (int s = 1; s <= NUMSKILL; ++s) {
      if (!Qualifies(LM, s, Free)) continue;
      if (K == 0) {
        const auto slot = static_cast<std::int16_t>(s);
        const std::int32_t level = NAttValue(LM->NA, NAG_SKILL, slot);
        // The price is that of the present rank, so it is booked from the level read above before
        // the rank goes up.
        AddNAtt(LM->NA, NAG_EXPERIENCE, NAS_SPENTXP, SkillAdvCost(LM, level));
        SetNAtt(LM->NA, NAG_SKILL, slot, level + 1);
        DialogMsg(ReplaceHash(I18N_MsgString("AUTOTRAIN_LEARN"), VrennName(LM),
                              I18N_Name("SkillMan", SkillMan(s).Name)));
        learned = true;
        // With the decrement below this leaves 4, so each further purchase in the pass falls on
        // the fifth qualifying skill after the last. With 7 qualifying and K = 1, the second and
        // the seventh are raised.
        K = 5;
      }
      --K;
    }
  }
  return learned;
}

// The evolved form of LM put on the board in its place; true when it
// evolved (LM is then the new vrenn).
bool Evolve(GameBoardPtr GB, VrennPtr& LM) {
  const std::int32_t E = NAttValue(LM->NA, NAG_VRENNOPS, NAS_EVOLVEAT);
  // The total must exceed the threshold: with E = 500, a creature at 500 stays as it is and one at
  // 501 may evolve.
  if (E <= 0 || NAttValue(LM->NA, NAG_EXPERIENCE, NAS_TOTALXP) <= E) return false;
  const std::string pool = UpCase(SAttValue(LM->SA, "GENEPOOL"));
  // A creature of no gene pool has no kin to grow into.
  if (pool.empty()) return false;
  // A strictly larger V is demanded, so a creature cannot turn into its equal or into something
  // smaller of the same gene pool.
  auto candidate = [&](VrennPtr M) {
    return Live(M) && UpCase(SAttValue(M->SA, "GENEPOOL")) == pool && M->V > LM->V;
  };
  int count = 0;
  for (VrennPtr M = WMonList; M != nullptr; M = M->Next)
    if (candidate(M)) ++count;
  if (count == 0) return false;
  // Same scheme as in AutoLearn: count the candidates, draw one, then walk the list again until K
  // has run down to it.
  int K = Random(count);
  VrennPtr chosen = nullptr;
  for (VrennPtr M = WMonList; M != nullptr && chosen == nullptr; M = M->Next) {
    if (!candidate(M)) continue;
    if (K == 0) chosen = M;
    --K;
  }
  // The last test before anything changes. LM must be a root on a board, since it is later removed
  // from GB->Meks, which holds roots only.
  if (chosen == nullptr || LM->Parent != nullptr || GB == nullptr) return false;
  const std::int32_t X = NAttValue(LM->NA, NAG_LOCATION, NAS_X);
  const std::int32_t Y = NAttValue(LM->NA, NAG_LOCATION, NAS_Y);
  Shakedown(GB, LM, X, Y);
  // The board gets a clone, and the entry in WMonList stays behind as the pattern for later ones.
  VrennPtr New = CloneVrenn(chosen);
  DeployMek(GB, New, true);
  // Both names are read before the new vrenn takes over the old name; after the next step the
  // message would show the same name twice.
  DialogMsg(ReplaceHash(I18N_MsgString("AUTOTRAIN", "EVOLVE"), VrennName(LM), VrennName(New)));
  SetSAtt(New->SA, "name <" + VrennName(LM) + ">");
  // Copied after DeployMek so that these values override what the clone brought along or
  // deployment set: the creature keeps its experience, team, square and identity.
  const std::pair<std::int16_t, std::int16_t> kept[] = {
      {NAG_EXPERIENCE, NAS_SPENTXP}, {NAG_EXPERIENCE, NAS_TOTALXP}, {NAG_LOCATION, NAS_TEAM},
      {NAG_LOCATION, NAS_X},         {NAG_LOCATION, NAS_Y},         {NAG_PERSONAL, NAS_CID},
      {NAG_CHARDESCRIPTION, NAS_CHARTYPE},
  };
  for (const auto& [g, s] : kept) SetNAtt(New->NA, g, s, NAttValue(LM->NA, g, s));
  VrennUp(New);
  for (int s = 1; s <= NUMSKILL; ++s) {
    const auto slot = static_cast<std::int16_t>(s);
    const std::int32_t old = NAttValue(LM->NA, NAG_SKILL, slot);
    // The better rank of the two forms survives: old 4 against new 6 stays 6, old 7 against new 6
    // becomes 7.
    if (NAttValue(New->NA, NAG_SKILL, slot) < old) SetNAtt(New->NA, NAG_SKILL, slot, old);
  }
  // Everything that pointed at the old creature (registered pointers) lets
  // go of it here.
  RemoveVrenn(GB->Meks, LM);
  // LM is a reference, so the caller goes on with the new vrenn and not with the one just removed.
  LM = New;
  return true;
}

}  // namespace

std::string LancemateMenuName(VrennPtr M) {
  std::string name = FullVrennName(M);
  if (M->G == VG_MECHA) {
    const std::string pilot = SAttValue(M->SA, "PILOT");
    if (!pilot.empty()) name += " (" + pilot + ")";
  }
  return name;
}

RPGMenu* CreateFieldHQMenu(GameBoardPtr GB) {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  std::int32_t N = 0;
  for (VrennPtr V = GB != nullptr ? GB->Meks : nullptr; V != nullptr; V = V->Next) {
    if (!Live(V)) continue;
    // Counts live vrenns whether listed or not, because the value has to work as a position in the
    // board's list. If an enemy stands first and a lancemate second, the lancemate's line carries
    // 2 although it is the first line.
    ++N;
    if (ListedInFieldHQ(V)) AddRPGMenuItem(RPM, LancemateMenuName(V), N);
  }
  // Sorting moves lines but leaves their values alone. EXIT is added afterwards and so stays last.
  if (!Cheat_FieldHQ_Mecha_NoSort) RPMSortAlpha(RPM);
  AddRPGMenuItem(RPM, MsgString("EXIT"), -1);
  return RPM;
}

void FieldHQ(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !Live(PC)) return;
  std::int16_t top = 0;
  std::int32_t remembered = 0;
  std::int32_t R = 0;
  // R above 0 is a position in the board's list, -128 asks to edit the order and -1 leaves. The
  // menu is built anew each time because the commands can rename, remove or reorder vrenns.
  do {
    RPGMenu* RPM = CreateFieldHQMenu(GB);
    if (Cheat_FieldHQ_Mecha_AddMenuKey) AlphaKeyMenu(RPM);
    if (Cheat_FieldHQ_Mecha_KeepPosition && remembered > 0) {
      RPM->TopItem = top;
      SetItemByValue(RPM, remembered);
    }
    if (Cheat_MenuOrder_Edit) AddRPGMenuKey(RPM, KeyMap[KMC_EDITMENUORDER].KCode, -128);
    if (Graphical() && Cheat_DisplayVrennInfo) {
      PCACTIONRD_MENU = RPM;
      PCACTIONRD_MENUMEK = GB->Meks;
    }
    R = SelectMenu(RPM, Redraw());
    // PCACTIONRD_MENU is a plain pointer that PCActionRedraw follows. It has to be cleared before
    // the menu is disposed, or the redraw of the next menu would read freed memory.
    PCACTIONRD_MENU = nullptr;
    PCACTIONRD_MENUMEK = nullptr;
    top = RPM->TopItem;
    // Taken while the menu still exists. With the order key R is negative, so the highlighted line
    // is remembered instead; -1 from EXIT is not restored.
    remembered = R > 0 ? R : HighlightedValue(RPM);
    if (R == -128) {
      VrennPtr V = RetrieveVrennSib(GB->Meks, HighlightedValue(RPM));
      if (V != nullptr) SwapMenu_NoParent(GB->Meks, ZONE_MENU, V);
      // Zero opens no vrenn and keeps the loop going, so the list comes back in its new order.
      R = 0;
    }
    DisposeRPGMenu(RPM);
    if (R > 0) {
      VrennPtr V = RetrieveVrennSib(GB->Meks, R);
      if (V != nullptr && V->G == VG_CHARACTER)
        FHQ_ThisLancemateWasSelected(GB, PC, V);
      else if (V != nullptr)
        FHQ_ThisWarVrennWasSelected(GB, GB->Meks, PC, V);
    }
  } while (R != -1);
}

void PCFieldHQ(GameBoardPtr GB, VrennPtr PC) {
  if (!Live(PC)) return;
  FieldHQ(GB, PC);
  GFCombatDisplay(GB);
  DisplayVrennInfo(PC, GB);
}

RPGMenu* CreateLancemateMenu(GameBoardPtr GB, VrennPtr LM) {
  RPGMenu* RPM = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  const bool talks = CID(LM) != 0;
  const bool onMap = OnTheMap(LM);
  // In a safe area equipment can be changed even for a companion that is off the map; elsewhere it
  // must stand on it.
  if (IsSafeArea(GB) || onMap) AddRPGMenuItem(RPM, MsgString("FHQ_LMV_Equip"), FHQ_EQUIP);
  AddRPGMenuItem(RPM, MsgString("FHQ_LMV_Train"), FHQ_TRAIN);
  if (talks) AddRPGMenuItem(RPM, MsgString("FHQ_SelectMecha"), FHQ_SELECTMECHA);
  if (!talks || IsRobot(LM)) AddRPGMenuItem(RPM, MsgString("FHQ_Rename"), FHQ_RENAME);
  if (!talks && Team(LM) != NAV_LANCEMATETEAM) AddRPGMenuItem(RPM, MsgString("FHQ_Rejoin"), FHQ_REJOIN);
  if (GB != nullptr && VrennIsLive(GB->Scene) && IsSubCom(GB->Scene) && IsSafeArea(GB) && onMap &&
      Team(LM) == NAV_LANCEMATETEAM)
    AddRPGMenuItem(RPM, MsgString("FHQ_LMV_Dismiss"), FHQ_DISMISS);
  if (!talks && IsRobot(LM)) AddRPGMenuItem(RPM, MsgString("FHQ_Disassemble"), FHQ_DISASSEMBLE);
  AddRPGMenuItem(RPM, MsgString("FHQ_PartEditor"), FHQ_PARTEDITOR);
  AddRPGMenuItem(RPM, MsgString("EXIT"), -1);
  if (Cheat_FieldHQ_AddMenuKey) AlphaKeyMenu(RPM);
  return RPM;
}

void FHQ_ThisLancemateWasSelected(GameBoardPtr GB, VrennPtr PC, VrennPtr LM) {
  if (!Live(PC) || !Live(LM)) return;
  RPGMenu* RPM = CreateLancemateMenu(GB, LM);
  std::int32_t R = 0;
  do {
    // Set again on each round, because AutoTraining may have put another vrenn into LM.
    if (Graphical())
      PCACTIONRD_PC = LM;
    else
      DisplayVrennInfo(LM, GB);
    R = SelectMenu(RPM, Redraw());
    switch (R) {
      case FHQ_EQUIP: LancemateBackpack(GB, PC, LM); break;
      case FHQ_TRAIN:
        if (CID(LM) != 0)
          DoTraining(GB, LM);
        else
          AutoTraining(GB, LM);
        break;
      case FHQ_DISMISS: {
        // Copied first, so the message does not depend on the companion after its removal.
        const std::string name = VrennName(LM);
        RemoveLancemate(GB, LM);
        DialogMsg(ReplaceHash(MsgString("FHQ_LMV_Removed"), name));
        R = -1;
        break;
      }
      case FHQ_SELECTMECHA: FHQ_SelectMechaForPilot(GB, LM); break;
      case FHQ_RENAME: FHQ_Rename(GB, LM); break;
      case FHQ_REJOIN: FHQ_Rejoin(GB, PC, LM); break;
      case FHQ_DISASSEMBLE:
        FHQ_Disassemble(GB, PC, LM);
        // LM may have been freed by now. With R at -1 the loop condition stops before it evaluates
        // Live(LM).
        R = -1;
        break;
      case FHQ_PARTEDITOR: MechaPartBrowser(LM, Redraw()); break;
      default: break;
    }
  } while (R != -1 && Live(LM));
  DisposeRPGMenu(RPM);
}

void FHQ_Rename(GameBoardPtr, VrennPtr LM) {
  if (!Live(LM)) return;
  const std::string prompt = ReplaceHash(MsgString("FHQ_Rename_Prompt"), VrennName(LM));
  const std::string typed = GetStringFromUser(prompt, Redraw(), VrennName(LM));
  // A typed name is checked like every typed name: nothing that could
  // break the attribute or leave a directory when it names a file.
  std::string why;
  const std::string name = CleanCharacterName(typed, &why);
  // An empty result keeps the old name. A reason is shown only if the check gave one; otherwise
  // the prompt ends silently.
  if (name.empty()) {
    if (!why.empty()) DialogMsg(ReplaceHash(I18N_MsgString("CharacterName", "Refused"), why));
    return;
  }
  SetSAtt(LM->SA, "name <" + name + ">");
}

void FHQ_Rejoin(GameBoardPtr GB, VrennPtr PC, VrennPtr LM) {
  if (!Live(PC) || !Live(LM)) return;
  // Reaching the limit already refuses: with 3 points, a companion may join 2 others but not 3.
  if (LancematesPresent(GB) >= LancematePoints(PC)) {
    DialogMsg(ReplaceHash(MsgString("REJOIN_DontWant"), VrennName(LM)));
    return;
  }
  DialogMsg(ReplaceHash(MsgString("REJOIN_OK"), VrennName(LM)));
  AddLancemate(GB, LM);
}

std::int32_t SparePartsValue(std::int64_t Mass) {
  // A negative mass counts as 0, and the multiplication saturates before the clamp. Mass 100 gives
  // 500, 6553 gives 32765 and 6554 is cut from 32770 to 32767.
  return sat::Sat32(std::clamp<std::int64_t>(sat::SatMul(std::max<std::int64_t>(Mass, 0), 5), 0,
                                             MAX_SPAREPARTS_VALUE));
}

void FHQ_Disassemble(GameBoardPtr GB, VrennPtr PC, VrennPtr LM) {
  // LM must be in the board's own list, because it is removed from that list below.
  if (GB == nullptr || !Live(PC) || !Live(LM) || !IsFoundAlongTrack(GB->Meks, LM)) return;
  Shakedown(GB, LM, NAttValue(LM->NA, NAG_LOCATION, NAS_X), NAttValue(LM->NA, NAG_LOCATION, NAS_Y));
  DialogMsg(ReplaceHash(MsgString("FHQ_DIS_Doing"), VrennName(LM)));
  // Read after Shakedown, so it is the mass LM has by then, and before RemoveVrenn, after which LM
  // may no longer be touched.
  const std::int32_t M = VrennMass(LM);
  RemoveVrenn(GB->Meks, LM);
  VrennPtr P = LoadNewSTC("SPAREPARTS-1");
  if (P == nullptr) {
    ErrorMessage_Fork("ERROR: FHQ_Disassemble: no standard item SPAREPARTS-1");
    return;
  }
  // The cast cannot lose anything, since MAX_SPAREPARTS_VALUE is the largest 16-bit value.
  P->V = static_cast<std::int16_t>(SparePartsValue(M));
  InsertInvCom(PC, P);
}

void AutoTraining(GameBoardPtr GB, VrennPtr& LM) {
  if (!Live(LM)) return;
  // Learning comes first, so new ranks are carried over into the evolved form. Both steps run
  // regardless of each other, and the failure message needs both to come to nothing.
  const bool learned = AutoLearn(LM);
  const bool evolved = Evolve(GB, LM);
  if (!learned && !evolved) DialogMsg(ReplaceHash(MsgString("AUTOTRAIN_FAIL"), VrennName(LM)));
}

void InitLancemates() { PlayerCommands().FieldHQ = &PCFieldHQ; }

void DoneLancemates() { PlayerCommands().FieldHQ = nullptr; }
