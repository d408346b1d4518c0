/*
 * Lets the player act on props, neighbours and the scene through keys and a skill menu.
 * InitPCProps puts the entry points into the shared PlayerCommands table, and DonePCProps empties
 * them again. Prop commands settle on a tile, then pass through ActivatePropAtSpot to
 * UsePropFrontEnd, which runs the prop's script and spends the time. PCActivateSkill lists what
 * UsableSkills returns and branches on the usage of the chosen skill. Taming and pickpocketing
 * share one opening that finds the target and one closing that costs mental points and time.
 */
#include "game/player/pcprops.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "game/chargen/randchar.h"
#include "game/inventory/useitem.h"
#include "game/player/pcaction.h"
#include "game/player/pccommands.h"
#include "game/services/services.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/boardplay.h"
#include "rules/qmparser.h"
#include "rules/skilluse.h"
#include "script/engine/zstriggers.h"
#include "script/engine/zsvalue.h"
#include "script/social/conversation.h"
#include "script/story/factions.h"
#include "script/story/identifiers.h"
#include "script/story/playwright.h"

using sat::i64;

namespace {

constexpr int SKILL_DOMINATE = 40;

int32_t NAOf(VrennPtr v, int16_t g, int16_t s) { return NAttValue(v->NA, g, s); }
int32_t TeamOf(VrennPtr v) { return NAOf(v, NAG_LOCATION, NAS_TEAM); }
int32_t CIDOf(VrennPtr v) { return NAOf(v, NAG_PERSONAL, NAS_CID); }

void Cancelled() { DialogMsg(I18N_MsgString("pcaction", "Cancelled")); }

// The tile of the PC plus the step of direction D (8: the PC's own).
Point Aim(VrennPtr PC, int D) {
  Point p = VrennCurrentLocation(PC);
  // A D outside 0 to 8 never reaches the step table and yields the PC's own tile.
  if (D >= 0 && D <= 8) {
    p.X = static_cast<int16_t>(p.X + DirKeyAngDir[D].dX);
    p.Y = static_cast<int16_t>(p.Y + DirKeyAngDir[D].dY);
  }
  return p;
}

// The callers treat a negative result as a cancelled prompt, so it must be tested before it is
// handed to Aim, which would take it for the PC's own tile.
int16_t AskDirection(VrennPtr PC, const char* prompt_key) {
  DialogMsg(MsgString(prompt_key));
  return DirKey(VrennCurrentLocation(PC), &PCActionRedraw);
}

void WaitTwice(GameBoardPtr GB, VrennPtr PC) {
  AddMentalDown(PC, 5);
  WaitAMinute(GB, PC, 2 * static_cast<int32_t>(ReactionTime(PC)));
}

// The neighbour chosen for domination or theft: the last good target
// found within one tile, or, with several, the one on the tile the player
// points at. Cancelled is set when the player cancelled the prompt.
template <class Good>
VrennPtr PickNeighbour(GameBoardPtr GB, VrennPtr PC, Good good, const char* prompt, bool& cancelled) {
  // The flag tells two nil results apart: left false, nobody suitable was there; set to true, the
  // player backed out of the prompt.
  cancelled = false;
  const Point me = VrennCurrentLocation(PC);
  VrennPtr found = nullptr;
  int n = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    // The predicate runs before the location is read. Both callers' predicates begin with
    // VrennIsLive, so vrenns marked for disposal drop out here.
    if (m == PC || !good(m)) continue;
    const Point p = VrennCurrentLocation(m);
    // This covers the PC's own tile and the eight around it. From (5,5), a target at (6,4) counts
    // and one at (7,5) does not.
    if (std::abs(p.X - me.X) <= 1 && std::abs(p.Y - me.Y) <= 1) {
      found = m;
      ++n;
    }
  }
  // With a single candidate no direction is asked. Two candidates on one tile still lead to the
  // prompt, and the one earlier in the board's list is then taken.
  if (n <= 1) return found;
  const int16_t d = AskDirection(PC, prompt);
  if (d < 0) {
    cancelled = true;
    return nullptr;
  }
  const Point at = Aim(PC, d);
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (m == PC || !good(m)) continue;
    const Point p = VrennCurrentLocation(m);
    if (p.X == at.X && p.Y == at.Y) return m;
  }
  return nullptr;
}

// The opening of the two commands on a neighbour (taming, pickpocketing):
// too tired, the announcement, the target, a cancel or nobody there. Keys
// are the command's prefix followed by "_TOO_TIRED", "_Announce",
// "_Prompt" and "_NotFound". Nil when the command ends here.
template <class Good>
VrennPtr NeighbourCommandTarget(GameBoardPtr GB, VrennPtr PC, const std::string& prefix, Good good) {
  // Each way out of this opening returns nil before the caller reaches WaitTwice, so a tired,
  // cancelled or targetless try costs neither time nor mental points.
  if (CurrentMental(PC) < 1) {
    DialogMsg(MsgString(prefix + "_TOO_TIRED"));
    return nullptr;
  }
  DialogMsg(ReplaceHash(MsgString(prefix + "_Announce"), PilotName(PC)));
  bool cancelled = false;
  const std::string prompt = prefix + "_Prompt";
  VrennPtr target = PickNeighbour(GB, PC, good, prompt.c_str(), cancelled);
  if (cancelled) {
    Cancelled();
    return nullptr;
  }
  if (target == nullptr) DialogMsg(MsgString(prefix + "_NotFound"));
  return target;
}

}  // namespace

// ---- props ---------------------------------------------------------------------

void UsePropFrontEnd(GameBoardPtr GB, VrennPtr PC, VrennPtr Prop, const std::string& Trigger) {
  if (!VrennIsLive(PC) || !VrennIsLive(Prop)) return;
  // The trigger is passed on as a local copy, so the caller's string keeps its text whatever
  // TriggerVrennScript does with its argument.
  std::string t = Trigger;
  TriggerVrennScript(GB, Prop, t);
  // The look around comes after the script, so it works on the board as the script left it.
  VisionCheck(GB, PC);
  WaitAMinute(GB, PC, ReactionTime(PC));
}

VrennPtr SelectOneVisibleUsableVrenn(GameBoardPtr GB, int X, int Y, const std::string& Trigger) {
  const int16_t n = NumVisibleUsableVrennsXY(GB, X, Y, Trigger);
  if (n < 1) return nullptr;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  // The menu value is the vrenn's 1-based index on the tile. The pick is looked up again with the
  // same tile and trigger, as the index means nothing without them.
  for (int i = n; i >= 1; --i)
    AddRPGMenuItem(menu, VrennName(FindVisibleUsableVrennXY(GB, X, Y, i, Trigger)), i);
  const int32_t pick = SelectMenu(menu, &PCActionRedraw);
  DisposeRPGMenu(menu);
  if (pick < 1) return nullptr;
  return FindVisibleUsableVrennXY(GB, X, Y, pick, Trigger);
}

bool ActivatePropAtSpot(GameBoardPtr GB, VrennPtr PC, int X, int Y, const std::string& Trigger) {
  const int16_t n = NumVisibleUsableVrennsXY(GB, X, Y, Trigger);
  if (n < 1) return false;
  // The menu appears only for two or more props; a single one is used at once.
  VrennPtr prop = n == 1 ? FindVisibleUsableVrennXY(GB, X, Y, 1, Trigger)
                         : SelectOneVisibleUsableVrenn(GB, X, Y, Trigger);
  if (prop == nullptr) return false;
  UsePropFrontEnd(GB, PC, prop, Trigger);
  return true;
}

void PCUseProp(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  int16_t d = -1;
  int dirs = 0;
  // Only the eight surrounding tiles are searched, not the PC's own, which PCEnter serves. What is
  // counted is directions, not props: two props on one tile still make one direction, and
  // ActivatePropAtSpot asks between them.
  for (int i = 0; i < 8; ++i) {
    const Point p = Aim(PC, i);
    if (NumVisibleUsableVrennsXY(GB, p.X, p.Y, "USE") > 0) {
      ++dirs;
      d = static_cast<int16_t>(i);
    }
  }
  // With props in direction 3 alone, d is already 3 and no prompt appears. With none, or with
  // props in directions 3 and 5, the player is asked and the answer replaces d.
  if (dirs != 1) {
    d = AskDirection(PC, "PCUS_Prompt");
    if (d < 0) {
      Cancelled();
      return;
    }
  }
  const Point p = Aim(PC, d);
  if (!ActivatePropAtSpot(GB, PC, p.X, p.Y, "USE")) DialogMsg(MsgString("PCUS_NotFound"));
}

void PCEnter(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  const Point p = VrennCurrentLocation(PC);
  if (!ActivatePropAtSpot(GB, PC, p.X, p.Y, "USE")) DialogMsg(MsgString("PCUS_NotFound"));
}

void PCUseSkillOnProp(GameBoardPtr GB, VrennPtr PC, int Skill) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  const int16_t d = AskDirection(PC, "PCUSOP_Prompt");
  if (d < 0) {
    Cancelled();
    return;
  }
  // Skill 12 makes the trigger "CLUE12"; props and the scene's script are addressed by the same
  // name.
  const std::string trigger = "CLUE" + std::to_string(Skill);
  const Point p = Aim(PC, d);
  if (NumVisibleUsableVrennsXY(GB, p.X, p.Y, trigger) > 0) {
    if (!ActivatePropAtSpot(GB, PC, p.X, p.Y, trigger)) DialogMsg(MsgString("PCUS_NotFound"));
    // The scene is tried only when no prop on the tile answers to the trigger, so a prop takes
    // precedence over the scene's script.
    return;
  }
  if (GB->Scene == nullptr) {
    DialogMsg(MsgString("PCUS_NotFound"));
    return;
  }
  if (!VrennIsLive(GB->Scene)) {
    char addr[32];
    std::snprintf(
        addr, sizeof addr, "%016llx",
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(static_cast<Vrenn*>(GB->Scene))));
    DialogMsg(std::string("ERROR: GB^.Scene is VG_DisposeVrenn in PCUseSkillOnProp") + addr +
              ", Skill:" + std::to_string(Skill) + ".");
  }
  std::string t = trigger;
  // A false result is taken to mean that the scene has no answer for this skill, and the player
  // gets the same message as for an empty tile.
  if (!TriggerVrennScript(GB, GB->Scene, t)) DialogMsg(MsgString("PCUS_NotFound"));
}

// ---- skills ------------------------------------------------------------------------

void DoPCRepair(GameBoardPtr GB, VrennPtr PC, int Skill) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  const int16_t d = AskDirection(PC, "PCREPAIR_Prompt");
  if (d < 0) {
    Cancelled();
    return;
  }
  const Point p = Aim(PC, d);
  VrennPtr best = nullptr;
  // Starting at 0 with a strict comparison keeps undamaged vrenns out and lets the first of equals
  // win: damages of 0, 12 and 12 select the second vrenn in the list.
  int32_t most = 0;
  for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
    if (!VrennIsLive(m) || AreEnemies(GB, PC, m)) continue;
    const Point q = VrennCurrentLocation(m);
    if (q.X != p.X || q.Y != p.Y) continue;
    const int32_t dmg = TotalRepairableDamage(m, Skill);
    if (dmg > most) {
      most = dmg;
      best = m;
    }
  }
  if (best != nullptr) {
    // The damage was measured on the board entry, but the repair is given the root of its tree.
    DoFieldRepair(GB, PC, FindRoot(best), Skill);
    DisplayVrennInfo(PC, GB);
    return;
  }
  // With nobody to repair on the tile, the skill is offered to the props there under the trigger
  // PCUseSkillOnProp uses, though the scene's script is not tried.
  if (!ActivatePropAtSpot(GB, PC, p.X, p.Y, "CLUE" + std::to_string(Skill))) {
    DialogMsg(MsgString("PCREPAIR_NoDamageDone"));
  }
}

// The same repair with the skill fixed at number 20, so this key skips the skill menu and its
// check of who has the skill.
void DoFirstAid(GameBoardPtr GB, VrennPtr PC) { DoPCRepair(GB, PC, 20); }

void StartPerforming(GameBoardPtr GB, VrennPtr PC) {
  if (!VrennIsLive(PC)) return;
  VrennPtr instrument = SeekBestInstrument(PC);
  if (instrument == nullptr) {
    DialogMsg(MsgString("PERFORMANCE_NoInstrument"));
    return;
  }
  StartContinuousUseItem(GB, PC, instrument);
}

void BuildRobot(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  VrennPtr pilot = LocatePilot(PC);
  // PC may be a mecha; the mental points and the lancemate limit are then its pilot's. If no pilot
  // is found, PC stands in for itself.
  if (pilot == nullptr) pilot = PC;
  if (CurrentMental(pilot) < 1) {
    DialogMsg(MsgString("BUILD_ROBOT_TOO_TIRED"));
    return;
  }
  if (!IsSafeArea(GB)) {
    DialogMsg(MsgString("BUILD_ROBOT_NOT_SAFE"));
    return;
  }
  DialogMsg(MsgString("BUILD_ROBOT_START"));
  VrennPtr parts = SelectRobotParts(GB, pilot);
  // Redrawn before the result is looked at, so the map is restored after a cancelled selection
  // too.
  GFCombatDisplay(GB);
  if (parts == nullptr) {
    DialogMsg(MsgString("BUILD_ROBOT_NO_PARTS"));
    return;
  }
  VrennPtr robot = UseRobotics(GB, pilot, parts);
  // The parts are disposed of whether or not a robot came out, so a failed build uses them up as
  // well. The pointer must not be used after this.
  DisposeVrenn(parts);
  if (robot == nullptr) {
    DialogMsg(MsgString("BUILD_ROBOT_FAILED"));
    return;
  }
  // Team, relationship and character type are set before DeployMek, so the robot enters the board
  // as a lancemate already.
  SetNAtt(robot->NA, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
  SetNAtt(robot->NA, NAG_RELATIONSHIP, 0, NAV_ARCHALLY);
  SetNAtt(robot->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
  DeployMek(GB, robot, true);
  const std::string name = VrennName(robot);
  // Checked after the robot is on the board, hence the strict comparison: with a limit of 3, a
  // count of 3 keeps the robot and 4 removes it. The name was saved beforehand for the messages
  // that follow.
  if (LancematePoints(pilot) < LancematesPresent(GB)) {
    RemoveLancemate(GB, robot);
  }
  DialogMsg(ReplaceHash(MsgString(CIDOf(robot) != 0 ? "BUILD_ROBOT_SENTIENT" : "BUILD_ROBOT_SUCCESS"), name));
  for (int i = 1; i <= NUM_ROBOT_SKILL; ++i) {
    const int s = RobotSkill(i);
    // The robot may just have been removed from the party, so it is tested again before its skills
    // are read.
    if (VrennIsLive(robot) && HasSkill(robot, s)) {
      DialogMsg(
          ReplaceHash(I18N_MsgString("BUILD_ROBOT_SKILL"), name, I18N_Name("SkillMan", SkillMan(s).Name)));
    }
  }
}

void DominateAnimal(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  auto good = [&](VrennPtr m) {
    if (!VrennIsLive(m) || !VrennActive(m) || CIDOf(m) != 0) return false;
    // A former companion is one that still has the lancemate type but is no longer in the
    // lancemate team. It qualifies even if it is not an enemy; anything else must be one.
    const bool former =
        NAOf(m, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE && TeamOf(m) != NAV_LANCEMATETEAM;
    return AreEnemies(GB, PC, m) || former;
  };
  VrennPtr target = NeighbourCommandTarget(GB, PC, "DOMINATE", good);
  if (target == nullptr) return;
  const std::string name = VrennName(target);
  const bool room = LancematesPresent(GB) < LancematePoints(PC);
  // A former companion that is not hostile rejoins without a roll, provided there is room, and its
  // domination target stays untouched.
  if (NAOf(target, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE && !AreEnemies(GB, PC, target)) {
    if (room) {
      AddLancemate(GB, target);
      DialogMsg(ReplaceHash(MsgString("DOMINATE_OK"), name));
    } else {
      DialogMsg(ReplaceHash(MsgString("DOMINATE_DontWant"), name));
    }
  } else {
    // Read before it is cleared. A second attempt finds 0 and fails without a roll, even if the
    // first failed only for want of room.
    const int32_t t = NAOf(target, NAG_VRENNOPS, NAS_DOMINATIONTARGET);
    // Each creature can be tried once.
    SetNAtt(target->NA, NAG_VRENNOPS, NAS_DOMINATIONTARGET, 0);
    if (t < 1) {
      DialogMsg(ReplaceHash(MsgString("DOMINATE_Fail"), name));
    } else {
      const int16_t r = RollStep(SkillValue(PC, SKILL_DOMINATE));
      // With t = 15, a roll of 16 or more tames if there is room, a roll below 5 enrages, and the
      // rest simply fails. A high roll without room ends as a simple failure too.
      if (r > t && room) {
        DialogMsg(ReplaceHash(MsgString("DOMINATE_OK"), name));
        AddLancemate(GB, target);
        // This type stays with the creature, and by it the command recognises a former companion
        // later.
        SetNAtt(target->NA, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
        VrennPtr pilot = LocatePilot(PC);
        if (pilot == nullptr) pilot = PC;
        if (HasTalent(pilot, NAS_ANIMALTRAINER)) DoleExperience(target, 50 * CStat(pilot, STAT_KNOWLEDGE));
        DoleSkillExperience(PC, SKILL_DOMINATE, 2 * t);
        DoleExperience(PC, target, t);
      } else if (r < t / 3) {
        DialogMsg(ReplaceHash(MsgString("DOMINATE_Enraged"), name));
        // Skills 6 to 10 each get a draw of their own, and the gain is added to the creature for
        // good.
        for (int s = 6; s <= 10; ++s) {
          const int32_t up = Random(5);
          AddNAtt(target->NA, NAG_SKILL, static_cast<int16_t>(s), up);
        }
      } else {
        DialogMsg(ReplaceHash(MsgString("DOMINATE_Fail"), name));
        const int32_t xp = 1 + Random(5);
        DoleSkillExperience(PC, SKILL_DOMINATE, xp);
      }
    }
  }
  // Every outcome with a target ends here, including a refusal for lack of room.
  WaitTwice(GB, PC);
}

void PickPockets(GameBoardPtr GB, VrennPtr PC) {
  if (GB == nullptr || !VrennIsLive(PC)) return;
  auto good = [&](VrennPtr m) {
    // A CID other than 0 is required here, where taming requires 0, so no target suits both
    // commands.
    if (!VrennIsLive(m) || m->G != VG_CHARACTER || !VrennActive(m) || CIDOf(m) == 0) return false;
    const int32_t t = TeamOf(m);
    return t != NAV_DEFPLAYERTEAM && t != NAV_LANCEMATETEAM;
  };
  VrennPtr target = NeighbourCommandTarget(GB, PC, "PICKPOCKET", good);
  if (target == nullptr) return;
  VrennPtr thief = LocatePilot(PC);
  if (thief == nullptr) thief = PC;
  const std::string name = VrennName(target);
  // Refused only when both hold: the restock time lies ahead and nothing is left to carry off. A
  // victim who still has items can be robbed again at once. This way out costs no time, mental
  // points or reputation.
  if (NAOf(target, NAG_PERSONAL, NAS_PICKPOCKETRESTOCK) > GB->ComTime && target->InvCom == nullptr) {
    DialogMsg(ReplaceHash(MsgString("PICKPOCKET_EMPTY"), name));
    return;
  }
  // The number to beat: a perception of 12 gives 17, so a roll of 18 succeeds and 17 does not.
  const int32_t t = static_cast<int32_t>(target->Stat[STAT_PERCEPTION]) + 5;
  const int16_t r = RollStep(SkillValue(thief, NAS_PICKPOCKETS));
  const int32_t cid = CIDOf(target);
  auto relation = [&](int32_t delta) {
    // Reaction scores are keyed by the CID as a 16-bit number. One that does not fit is skipped,
    // since the cast would turn it into another character's key.
    if (cid >= sat::kI16Min && cid <= sat::kI16Max)
      AddNAtt(thief->NA, NAG_REACTIONSCORE, static_cast<int16_t>(cid), delta);
  };
  if (r > t) {
    const int32_t renown = NAOf(target, NAG_CHARDESCRIPTION, NAS_RENOWNED);
    const int32_t pct = Random(5);
    // The renown is doubled in 64 bits and then clamped, so a huge value cannot overflow on its
    // way into the calculation.
    i64 cash = Calculate_Threat_Points(sat::Sat32(2 * static_cast<i64>(renown)), 1 + pct) / 20;
    const int32_t extra = Random(10);
    cash += extra;
    // Poor victims still yield something: a sum below 10 is replaced by a small random one of at
    // least 2, not added to it.
    if (cash < 10) {
      const int32_t a = Random(8);
      const int32_t b = Random(8);
      cash = 2 + a + b;
    }
    AddNAtt(thief->NA, NAG_EXPERIENCE, NAS_CREDITS, sat::Sat32(cash));
    VrennPtr item = SelectRandomVrenn(target->InvCom);
    if (item != nullptr) {
      // The item leaves the victim's list before it enters the thief's, because its links can
      // belong to only one list at a time.
      DelinkVrenn(target->InvCom, item);
      MarkStolen(item);
      InsertInvCom(thief, item);
      const int32_t nid = NAOf(item, NAG_NARRATIVE, NAS_NID);
      // Items with a narrative number announce that they were taken: number 7 sets "GET7".
      if (nid != 0) SetTrigger(GB, "GET" + std::to_string(nid));
      DialogMsg(
          ReplaceHash(I18N_MsgString("PICKPOCKET", "CASH+ITEM"), std::to_string(cash), VrennName(item)));
    } else {
      DialogMsg(ReplaceHash(MsgString("PICKPOCKET_CASH"), std::to_string(cash)));
    }
    DoleSkillExperience(thief, NAS_PICKPOCKETS, t / 2);
    DoleExperience(thief, target, t);
  } else {
    DialogMsg(MsgString("PICKPOCKET_FAIL"));
    DoleSkillExperience(thief, NAS_PICKPOCKETS, 1);
    // With t = 17, only a roll below 7 raises the alarm; a roll of 7 to 17 fails without it.
    if (r < t - 10) {
      SetTrigger(GB, "THIEF!");
      AddReputation(thief, 6, -1);
      relation(-20);
    }
  }
  // This applies to successes as well. With t = 17, rolls of 18 to 26 steal but still cost some
  // goodwill, and only 27 or more goes unnoticed. A roll below 7 pays this on top of the 20 above.
  if (r < t + 10) {
    const int32_t notice = Random(10);
    relation(-(5 + notice));
  }
  // Success or failure, the attempt itself costs reputation and starts the restock time anew.
  AddReputation(thief, 2, -2);
  const int32_t refill = Random(86400);
  // The sum is made in 64 bits and clamped, so a late clock value cannot wrap into the past. The
  // check near the top compares this time with ComTime.
  SetNAtt(target->NA, NAG_PERSONAL, NAS_PICKPOCKETRESTOCK,
          sat::Sat32(static_cast<i64>(GB->ComTime) + 43200 + refill));
  WaitTwice(GB, PC);
}

// ---- the skill menu -------------------------------------------------------------------

std::vector<int> UsableSkills(GameBoardPtr GB, VrennPtr PC) {
  std::vector<int> out;
  if (!VrennIsLive(PC)) return out;
  VrennPtr pilot = LocatePilot(PC);
  if (pilot == nullptr) pilot = PC;
  const bool jack = HasTalent(pilot, NAS_JACKOFALL);
  for (int s = 1; s <= NUMSKILL; ++s) {
    const int usage = SkillMan(s).Usage;
    if (usage == 0) continue;
    bool offer = HasSkill(pilot, s);
    // Clue skills may also come from the jack-of-all talent or a team member; the others must be
    // the pilot's own. Without a board the team is not asked.
    if (usage == USAGE_CLUE && !offer) {
      offer = jack || (GB != nullptr && TeamHasSkill(GB, NAV_DEFPLAYERTEAM, s));
    }
    if (offer) out.push_back(s);
  }
  return out;
}

void PCActivateSkill(GameBoardPtr GB, VrennPtr PC) {
  if (!VrennIsLive(PC)) return;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  AttachMenuDesc(menu, ZONE_INFO);
  menu->DTexColor = InfoGreen;
  for (int s : UsableSkills(GB, PC))
    AddRPGMenuItem(menu, I18N_Name("SkillMan", SkillMan(s).Name), s, SkillDesc(s));
  // Sorting and letter keys come before Cancel is added, so it stays at the bottom and takes no
  // letter from a skill.
  RPMSortAlpha(menu);
  AlphaKeyMenu(menu);
  AddRPGMenuItem(menu, MsgString("PCAS_Cancel"), -1);
  DialogMsg(MsgString("PCAS_Prompt"));
  const int32_t s = SelectMenu(menu, &PCActionRedraw);
  DisposeRPGMenu(menu);
  // Catches the -1 of Cancel and keeps any number outside the skill table away from SkillMan.
  if (s < 1 || s > NUMSKILL) {
    DialogMsg(MsgString("Cancelled"));
    return;
  }
  switch (SkillMan(s).Usage) {
    case USAGE_REPAIR:
      DoPCRepair(GB, PC, s);
      break;
    case USAGE_CLUE:
      PCUseSkillOnProp(GB, PC, s);
      break;
    case USAGE_PERFORMANCE:
      StartPerforming(GB, PC);
      break;
    case USAGE_ROBOTICS:
      BuildRobot(GB, PC);
      break;
    case USAGE_DOMINATEANIMAL:
      DominateAnimal(GB, PC);
      break;
    case USAGE_PICKPOCKETS:
      PickPockets(GB, PC);
      break;
    default:
      break;
  }
}

// ---- plots ------------------------------------------------------------------------------

void ForcePlot(GameBoardPtr GB, VrennPtr Scene) {
  // A scene without a parent is not part of an adventure, so there would be no tree to insert a
  // plot into.
  if (!VrennIsLive(Scene) || Scene->Parent == nullptr) return;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  BuildFileMenu(menu, "Series\\PLOT*.txt");
  RPMSortAlpha(menu);
  // If no plot file matches, the command ends silently; the menu is still disposed of below.
  if (menu->NumItem > 0) {
    DialogMsg(I18N_MsgString("ForcePlot", "Select"));
    const std::string name = SelectFile(menu, &PCActionRedraw);
    if (!name.empty()) {
      VrennPtr plot = FirstOfLoaded(ReadVrennFile("Series\\" + name), "Series\\" + name);
      // A file that reads as nothing (gone, or defining nothing) is a plot
      // the adventure rejects.
      bool ok = false;
      // The plot goes into the root of the scene's tree, not into the scene. A nil plot skips the
      // call and is reported as rejected.
      if (plot != nullptr) ok = InsertPlot(FindRoot(Scene), plot, true, GB);
      DialogMsg(I18N_MsgString("ForcePlot", ok ? "successfully" : "rejected"));
    }
  }
  DisposeRPGMenu(menu);
}

// ---- start-up ----------------------------------------------------------------------------

void InitPCProps() {
  PlayerCommandTable& t = PlayerCommands();
  t.UseProp = PCUseProp;
  t.Enter = PCEnter;
  t.ActivateSkill = PCActivateSkill;
  t.FirstAid = DoFirstAid;
  t.ForcePlot = ForcePlot;
  // The table passes the trigger as a C string. Nil is turned into an empty one first, because a
  // std::string must not be built from a null pointer.
  t.UsePropWith = [](GameBoardPtr GB, VrennPtr PC, VrennPtr Prop, const char* Trigger) {
    UsePropFrontEnd(GB, PC, Prop, Trigger != nullptr ? Trigger : "");
  };
}

// Mirrors InitPCProps entry by entry; a command added there has to be cleared here too, or the
// table keeps pointing at it after shutdown.
void DonePCProps() {
  PlayerCommandTable& t = PlayerCommands();
  t.UseProp = nullptr;
  t.Enter = nullptr;
  t.ActivateSkill = nullptr;
  t.FirstAid = nullptr;
  t.ForcePlot = nullptr;
  t.UsePropWith = nullptr;
}
