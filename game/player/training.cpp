/*
 * Runs the character training screen as nested menu loops: the outer loop rebuilds its menu each
 * pass and hands the choice to one of the handlers for skills, stats, talents or implants. The
 * handlers that sell something compare a price with the free experience, change the character's
 * attributes, then add the price to the spent total; free experience itself is not stored but is
 * the difference of two attributes. The redraw callbacks take no arguments, so the character and
 * board must be put in the shared PCACTIONRD globals before a menu opens. Text programs print the
 * same information ahead of each menu instead.
 */
#include "game/player/training.h"

#include <algorithm>

#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/chargen/randchar.h"
#include "game/player/pcaction.h"
#include "rules/ability.h"
#include "rules/damage_desc.h"
#include "rules/qmchars.h"
#include "script/engine/zsmenus.h"

namespace {

bool Graphical() { return Program_Kind == ProgramKind::Graphical; }

// The character the screen works on: a character itself, or the pilot of
// a mecha; nil when there is none or it is marked for disposal.
VrennPtr Trainee(VrennPtr PC) {
  if (PC == nullptr || !VrennIsLive(PC)) return nullptr;
  VrennPtr pilot = LocatePilot(PC);
  return pilot != nullptr && VrennIsLive(pilot) ? pilot : nullptr;
}

// Adds to the spent total without looking at what is free; callers compare the price first. The
// sum is made in 64 bits and saturated, so a huge total sticks at the 32-bit limit instead of
// wrapping.
void Spend(VrennPtr PC, std::int64_t Cost) {
  const std::int64_t spent = NAttValue(PC->NA, NAG_EXPERIENCE, NAS_SPENTXP);
  SetNAtt(PC->NA, NAG_EXPERIENCE, NAS_SPENTXP, sat::Sat32(spent + Cost));
}

std::string SkillName(int S) { return I18N_Name("SkillMan", SkillMan(S).Name); }
std::string StatLabel(int S) { return I18N_Name("StatName", StatName(S)); }
std::int32_t Rank(VrennPtr PC, int S) { return NAttValue(PC->NA, NAG_SKILL, static_cast<std::int16_t>(S)); }

void FreeXPLine(VrennPtr PC) {
  CMessage("FREE XP: " + BStr(sat::Sat32(FreeExperience(PC))), ZONE_MENU1, InfoHiLight);
}

void SkillSlotLine(VrennPtr PC) {
  CMessage(BStr(NumberOfSkills(PC)) + "/" + BStr(NumberOfSkillSlots(PC)), ZONE_MENU1, InfoHiLight);
}

// The text programs have no redraws: what the redraw would paint is shown
// once before each menu.
void ShowTrainee(VrennPtr PC, bool SkillSlots) {
  // The graphical program gets this from the redraw callback given to SelectMenu, so painting here
  // would be double work.
  if (Graphical()) return;
  CharacterDisplay(PC, PCACTIONRD_GB);
  if (SkillSlots)
    SkillSlotLine(PC);
  else
    FreeXPLine(PC);
}

RPGMenu* TrainingMenu() {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  menu->DTexColor = InfoGreen;
  AttachMenuDesc(menu, ZONE_INFO);
  return menu;
}

// Ends the menu with "Done", opens it where the last pass left it, runs it
// and frees it; the place is kept for the next pass.
std::int32_t SelectInPlace(RPGMenu* menu, VrennPtr PC, std::int16_t& select, std::int16_t& top) {
  // Added after the caller has sorted or ordered its entries, so that "Done" stays last. Its -1
  // falls outside the skill and stat ranges, which is how the callers know to stop.
  AddRPGMenuItem(menu, MsgString("RANDCHAR_ASPDone"), -1);
  // The list may have shrunk since the last pass, for instance when a raised stat no longer
  // qualifies. With a remembered place of 5 and only 4 entries left, the menu opens on 4.
  menu->SelectItem = std::min<std::int16_t>(select, menu->NumItem);
  menu->TopItem = std::min<std::int16_t>(top, menu->NumItem);
  ShowTrainee(PC, false);
  const std::int32_t r = SelectMenu(menu, TrainingRedraw);
  // The place has to be read back before the menu is freed two lines below.
  select = menu->SelectItem;
  top = menu->TopItem;
  DisposeRPGMenu(menu);
  return r;
}

// TrainingRedraw and NewSkillRedraw read these globals, so they must be set before a menu using
// either callback is run.
void SetTrainee(GameBoardPtr GB, VrennPtr PC) {
  PCACTIONRD_PC = PC;
  PCACTIONRD_GB = GB;
}

}  // namespace

std::int64_t FreeExperience(VrennPtr PC) {
  if (PC == nullptr) return 0;
  // Widened before subtracting, because the difference of two 32-bit totals may not fit in 32
  // bits.
  return std::int64_t{NAttValue(PC->NA, NAG_EXPERIENCE, NAS_TOTALXP)} -
         NAttValue(PC->NA, NAG_EXPERIENCE, NAS_SPENTXP);
}

// The price rises by 500 with each earlier raise: 500 for N = 0, 1000 for N = 1, 2000 for N = 3.
// The product is taken in 64 bits and then saturated.
std::int32_t StatImprovementCost(int N) { return sat::Sat32(std::int64_t{500} * N + 500); }

// Each governed skill earns one point for every full t ranks, and e points are needed. A stat
// never raised has t = 6 and e = 1, so one skill at rank 6 is enough. After three raises t = 7 and
// e = 3: three skills at 7 will do, or one at 14 with another at 7, or a single one at 21.
bool StatCanBeAdvanced(VrennPtr PC, int Stat) {
  if (PC == nullptr || Stat < 1 || Stat > NumVrennStats) return false;
  const std::int32_t n = std::max<std::int32_t>(
      0, NAttValue(PC->NA, NAG_STATIMPROVEMENTLEVEL, static_cast<std::int16_t>(Stat)));
  const std::int64_t t = n / 2 + 6;
  std::int64_t e = (std::int64_t{n} + 3) / 2;
  for (int s = 1; s <= NUMSKILL; ++s) {
    if (SkillMan(s).Stat != Stat) continue;
    const std::int32_t r = Rank(PC, s);
    // The division drops the remainder, so rank 13 with t = 6 earns 2. The test also keeps a
    // negative rank from adding to what is needed.
    if (r >= t) e -= r / t;
  }
  return e <= 0;
}

bool OneStatCanBeAdvanced(VrennPtr PC) {
  for (int s = 1; s <= NumVrennStats; ++s)
    if (StatCanBeAdvanced(PC, s)) return true;
  return false;
}

void TrainingRedraw() {
  SetupCombatDisplay();
  VrennPtr pc = PCACTIONRD_PC;
  CharacterDisplay(pc, PCACTIONRD_GB);
  RedrawConsole();
  if (pc != nullptr) NFCMessage("FREE XP: " + BStr(sat::Sat32(FreeExperience(pc))), ZONE_MENU1, InfoHiLight);
}

void NewSkillRedraw() {
  SetupCombatDisplay();
  VrennPtr pc = PCACTIONRD_PC;
  CharacterDisplay(pc, PCACTIONRD_GB);
  RedrawConsole();
  if (pc != nullptr)
    NFCMessage(BStr(NumberOfSkills(pc)) + "/" + BStr(NumberOfSkillSlots(pc)), ZONE_MENU1, InfoHiLight);
}

// Sells one rank per pass and rebuilds the menu each time, since both the ranks and the prices in
// its labels change with a purchase. The entries carry skill numbers, so sorting by name does not
// affect which skill is picked.
void ImproveSkills(VrennPtr PC) {
  if (PC == nullptr) return;
  std::int16_t select = 1, top = 1;
  for (;;) {
    RPGMenu* menu = TrainingMenu();
    for (NAttPtr n = PC->NA; n != nullptr; n = n->Next) {
      // The attribute list mixes many groups; only skill numbers within the table may go on to
      // SkillMan and SkillDesc.
      if (n->G != NAG_SKILL || n->S < 1 || n->S > NUMSKILL) continue;
      AddRPGMenuItem(menu,
                     SkillName(n->S) + " +" + BStr(n->V) + "(" + BStr(SkillAdvCost(PC, n->V)) + " XP)",
                     n->S, SkillDesc(n->S));
    }
    RPMSortAlpha(menu);
    const std::int32_t s = SelectInPlace(menu, PC, select, top);
    if (s < 1 || s > NUMSKILL) break;
    const std::int32_t rank = Rank(PC, s);
    // Worked out before the rank is raised, so the amount charged is the one compared with the
    // free experience and shown in the menu.
    const std::int32_t cost = SkillAdvCost(PC, rank);
    if (FreeExperience(PC) < cost) {
      DialogMsg(ReplaceHash(I18N_MsgString("DOTRAINING_IMPROVESKILLS_DOESNOTDO"), VrennName(PC), SkillName(s)));
      continue;
    }
    DialogMsg(ReplaceHash(I18N_MsgString("DOTRAINING_IMPROVESKILLS_DONE"), VrennName(PC), SkillName(s)));
    SetNAtt(PC->NA, NAG_SKILL, static_cast<std::int16_t>(s), sat::Sat32(std::int64_t{rank} + 1));
    Spend(PC, cost);
  }
}

// Picks the held skill of lowest rank and sets it to 0. The spent experience is left as it is, so
// nothing is refunded.
void ForgetLowSkill(VrennPtr PC) {
  if (PC == nullptr) return;
  int lowest = 0;
  std::int32_t low_rank = 0;
  for (int s = 1; s <= NUMSKILL; ++s) {
    const std::int32_t r = Rank(PC, s);
    if (r <= 0) continue;
    // Zero in lowest means no held skill was found yet, so the first one is taken whatever its
    // rank.
    if (lowest == 0 || r < low_rank) {
      lowest = s;
      low_rank = r;
    } else if (r == low_rank && Random(2) == 1) {
      lowest = s;
    }
  }
  // A character without skills has nothing to forget, and no talent is touched.
  if (lowest == 0) return;
  SetNAtt(PC->NA, NAG_SKILL, static_cast<std::int16_t>(lowest), 0);
  // Talents built on the skill go with it.
  for (int t = 1; t <= NUMTALENT; ++t)
    if (Talent_Prereq(t).Code == lowest) SetNAtt(PC->NA, NAG_TALENT, static_cast<std::int16_t>(t), 0);
}

void GetNewSkill(VrennPtr PC) {
  if (PC == nullptr) return;
  RPGMenu* menu = TrainingMenu();
  // The price of going from rank 0 to rank 1, which is the same for every skill on the list.
  const std::int32_t cost0 = SkillAdvCost(PC, 0);
  for (int s = 1; s <= NUMSKILL; ++s)
    if (FindNAtt(PC->NA, NAG_SKILL, static_cast<std::int16_t>(s)) == nullptr)
      AddRPGMenuItem(menu, SkillName(s) + " (" + BStr(cost0) + " XP)", s, SkillDesc(s));
  RPMSortAlpha(menu);
  AddRPGMenuItem(menu, I18N_MsgString("DoTraining_GetNewSkill", "Cancel"), -1);
  ShowTrainee(PC, true);
  const std::int32_t s = SelectMenu(menu, NewSkillRedraw);
  DisposeRPGMenu(menu);
  if (s < 1 || s > NUMSKILL) return;
  if (FreeExperience(PC) < cost0) {
    DialogMsg(ReplaceHash(I18N_MsgString("DOTRAINING_GETNEWSKILL_DOESNOTDO"), VrennName(PC), SkillName(s)));
    return;
  }
  // With all slots taken the player chooses: 1 learns the skill over the limit, 2 first gives up
  // the lowest skill, and -1 leaves everything unchanged.
  if (NumberOfSkills(PC) >= NumberOfSkillSlots(PC)) {
    RPGMenu* warn = TrainingMenu();
    const std::string why = I18N_MsgString("LearnSkill_Warning");
    AddRPGMenuItem(warn, I18N_MsgString("LearnSkill_AcceptPenalty"), 1, why);
    AddRPGMenuItem(warn, I18N_MsgString("LearnSkill_ForgetPrevious"), 2, why);
    AddRPGMenuItem(warn, I18N_MsgString("DoTraining_GetNewSkill", "Cancel"), -1, why);
    const std::int32_t r = SelectMenu(warn, NewSkillRedraw);
    DisposeRPGMenu(warn);
    if (r == -1) return;
    // Must run before the new skill is stored; at rank 1 the new skill could itself be the lowest
    // and be forgotten at once.
    if (r == 2) ForgetLowSkill(PC);
  }
  DialogMsg(ReplaceHash(I18N_MsgString("DOTRAINING_GETNEWSKILL_DONE"), VrennName(PC), SkillName(s)));
  SetNAtt(PC->NA, NAG_SKILL, static_cast<std::int16_t>(s), 1);
  // Charged at the price with the new skill counted: over the slot limit
  // this can be more than the price checked above, and the free experience
  // may go below zero.
  Spend(PC, SkillAdvCost(PC, 0));
}

// Lists the talents the character qualifies for and sells at most one. The menu is built once and
// reused, because a refused pick changes nothing and merely asks again; a purchase or a cancel
// ends the loop.
void GetNewTalent(VrennPtr PC) {
  if (PC == nullptr) return;
  RPGMenu* menu = TrainingMenu();
  for (int t = 1; t <= NUMTALENT; ++t)
    if (CanLearnTalent(PC, t))
      AddRPGMenuItem(menu, MsgString("TALENT" + BStr(t)) + "   (" + BStr(TALENT_COST) + " XP)", t,
                     MsgString("TALENTDESC" + BStr(t)));
  RPMSortAlpha(menu);
  AddRPGMenuItem(menu, I18N_MsgString("DoTraining_GetNewTalent", "CANCEL"), -1);
  for (;;) {
    ShowTrainee(PC, false);
    FreeXPLine(PC);
    const std::int32_t t = SelectMenu(menu, TrainingRedraw);
    if (t < 1 || t > NUMTALENT) break;
    if (FreeExperience(PC) < TALENT_COST) {
      DialogMsg(MsgString("CANTAFFORDTALENT"));
    } else if (NumFreeTalents(PC) <= 0) {
      DialogMsg(MsgString("NOFREETALENTS"));
    } else {
      DialogMsg(ReplaceHash(I18N_MsgString("DoTraining_GetNewTalent", "learned"), VrennName(PC),
                            MsgString("TALENT" + BStr(t))));
      ApplyTalent(PC, t);
      Spend(PC, TALENT_COST);
      break;
    }
  }
  DisposeRPGMenu(menu);
  FreeXPLine(PC);
}

void ReviewTalents(VrennPtr PC) {
  if (PC == nullptr) return;
  RPGMenu* menu = TrainingMenu();
  for (int t = 1; t <= NUMTALENT; ++t)
    if (NAttValue(PC->NA, NAG_TALENT, static_cast<std::int16_t>(t)) != 0)
      AddRPGMenuItem(menu, MsgString("TALENT" + BStr(t)), t, MsgString("TALENTDESC" + BStr(t)));
  RPMSortAlpha(menu);
  AddRPGMenuItem(menu, I18N_MsgString("DoTraining_ReviewTalents", "Exit"), -1);
  ShowTrainee(PC, false);
  FreeXPLine(PC);
  // The choice is ignored: the menu serves only to show each talent with its description.
  SelectMenu(menu, TrainingRedraw);
  DisposeRPGMenu(menu);
}

// Lists the implants in the body, meaning the live direct subcomponents whose TYPE contains CYBER.
// Carried ones lie in InvCom and do not appear.
void ReviewCyberware(VrennPtr PC) {
  if (PC == nullptr) return;
  RPGMenu* menu = TrainingMenu();
  for (VrennPtr part = PC->SubCom; part != nullptr; part = part->Next) {
    if (!VrennIsLive(part) || !AStringHasBString(SAttValue(part->SA, "TYPE"), "CYBER")) continue;
    // All entries share the value 0, as picking one has no effect.
    AddRPGMenuItem(menu, VrennName(part), 0,
                   ExtendedDescription(part) + " (" + SAttValue(part->SA, "CYBERSLOT") + ")");
  }
  RPMSortAlpha(menu);
  AddRPGMenuItem(menu, I18N_MsgString("DoTraining_ReviewCyberware", "Exit"), -1);
  ShowTrainee(PC, false);
  FreeXPLine(PC);
  SelectMenu(menu, TrainingRedraw);
  DisposeRPGMenu(menu);
}

// Offers only the stats that qualify, in stat order and unsorted. Since a raise lifts both the
// price and the skill requirement, the menu is rebuilt after each pass, and a stat just raised may
// be gone from it.
void ImproveStats(VrennPtr PC) {
  if (PC == nullptr) return;
  std::int16_t select = 1, top = 1;
  for (;;) {
    RPGMenu* menu = TrainingMenu();
    for (int s = 1; s <= NumVrennStats; ++s) {
      if (!StatCanBeAdvanced(PC, s)) continue;
      const std::int32_t n = NAttValue(PC->NA, NAG_STATIMPROVEMENTLEVEL, static_cast<std::int16_t>(s));
      AddRPGMenuItem(menu, StatLabel(s) + "   (" + BStr(StatImprovementCost(n)) + " XP)", s);
    }
    const std::int32_t s = SelectInPlace(menu, PC, select, top);
    if (s < 1 || s > NumVrennStats) break;
    const std::int32_t n = NAttValue(PC->NA, NAG_STATIMPROVEMENTLEVEL, static_cast<std::int16_t>(s));
    const std::int32_t cost = StatImprovementCost(n);
    if (cost > FreeExperience(PC)) {
      DialogMsg(ReplaceHash(I18N_MsgString("IMPROVESTATS_NOTIMPROVED"), VrennName(PC)));
      continue;
    }
    DialogMsg(ReplaceHash(I18N_MsgString("IMPROVESTATS_IMPROVED"), VrennName(PC), StatLabel(s)));
    PC->Stat[s] = sat::Sat16(std::int64_t{PC->Stat[s]} + 1);
    Spend(PC, cost);
    // Raises the level that StatImprovementCost and StatCanBeAdvanced read. From level 0 to 1 the
    // next price goes from 500 to 1000, and the points needed go from 1 to 2.
    AddNAtt(PC->NA, NAG_STATIMPROVEMENTLEVEL, static_cast<std::int16_t>(s), 1);
  }
}

// The values are the case numbers in DoTraining and do not follow the display order, so a new
// entry needs both a free number and a case there. The caller frees the menu.
RPGMenu* BuildTrainingMenu(VrennPtr PC) {
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU2);
  AddRPGMenuItem(menu, MsgString("TRAINING_ImproveSkill"), 1);
  AddRPGMenuItem(menu, MsgString("TRAINING_NewSkill"), 2);
  AddRPGMenuItem(menu, MsgString("TRAINING_ReviewCyberware"), 6);
  AddRPGMenuItem(menu, MsgString("TRAINING_ReviewTalents"), 5);
  // Lancemates grow by their own lights: no new talents for them here.
  if (NumFreeTalents(PC) > 0 && NAttValue(PC->NA, NAG_LOCATION, NAS_TEAM) != NAV_LANCEMATETEAM)
    AddRPGMenuItem(menu, MsgString("TRAINING_NewTalent"), 4);
  if (OneStatCanBeAdvanced(PC)) AddRPGMenuItem(menu, MsgString("TRAINING_ImproveStat"), 3);
  AddRPGMenuItem(menu, MsgString("Exit"), -1);
  return menu;
}

void DoTraining(GameBoardPtr GB, VrennPtr PC) {
  VrennPtr pc = Trainee(PC);
  if (pc == nullptr) return;
  std::int32_t last = 0;
  std::int16_t top = 1;
  for (;;) {
    SetTrainee(GB, pc);
    // Rebuilt every pass because a purchase can open or close the talent and stat entries.
    RPGMenu* menu = BuildTrainingMenu(pc);
    if (Cheat_PCView_Training_AddMenuKey) AlphaKeyMenu(menu);
    // On the first pass last is 0 and there is no place to restore.
    if (Cheat_PCView_Training_KeepPosition && last != 0) {
      menu->TopItem = std::min<std::int16_t>(top, menu->NumItem);
      SetItemByValue(menu, last);
    }
    ShowTrainee(pc, false);
    const std::int32_t r = SelectMenu(menu, TrainingRedraw);
    top = menu->TopItem;
    DisposeRPGMenu(menu);
    // Only -1 leaves the screen; a value without a case just shows the menu again.
    if (r == -1) break;
    last = r;
    switch (r) {
      case 1: ImproveSkills(pc); break;
      case 2: GetNewSkill(pc); break;
      case 3: ImproveStats(pc); break;
      case 4: GetNewTalent(pc); break;
      case 5: ReviewTalents(pc); break;
      case 6: ReviewCyberware(pc); break;
      default: break;
    }
  }
}

void DoSelectPCMek(GameBoardPtr GB, VrennPtr PC) {
  if (PC == nullptr || !VrennIsLive(PC) || GB == nullptr) return;
  CMessage(MsgString("SELECTMECHA_PROMPT"), ZONE_MENU1, InfoHiLight);
  MechaSelectionMenu(GB, GB->Meks, PC, ZONE_MENU2);
  // Without redraws in the text programs, the finished menu would stay on the screen.
  if (!Graphical()) ClrZone(ZONE_MENU2);
}
