#include "script/story/teams.h"

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/qmparser.h"
#include "script/engine/zorvascript.h"

namespace {

// The order label of a team, or empty for an order outside the table (the
// stat comes from data).
std::string OrderLabel(const Vrenn* team) {
  int16_t o = team->Stat[1];
  if (o < 0 || o > NUMAITYPES) return "";
  return AI_Type_Label[o];
}

void SetTeam(VrennPtr v, int32_t team) { SetNAtt(v->NA, NAG_LOCATION, NAS_TEAM, team); }

}  // namespace

std::string TeamDescription(VrennPtr Scene, VrennPtr Team) {
  if (!VrennIsLive(Team)) return "";
  std::string d;
  if (AreEnemies(Scene, Team->S, NAV_DEFPLAYERTEAM)) {
    d = " enemy";
  } else if (AreAllies(Scene, Team->S, NAV_DEFPLAYERTEAM)) {
    d = " ally";
  }
  d += " " + OrderLabel(Team);
  if (Team->Stat[2] > 0) d += " wmon";
  return d;
}

VrennPtr CreateTeam(VrennPtr Scene, const std::string& TDesc) {
  if (!VrennIsLive(Scene)) return nullptr;
  VrennPtr team = NewVrenn(nullptr);
  team->G = VG_TEAM;
  team->S = kinds::Sat16(NewTeamID(Scene));
  InsertSubCom(Scene, team);
  std::string rest = UpCase(TDesc);
  while (true) {
    std::string w = ExtractWord(rest);
    if (w.empty()) break;
    if (w == "ENEMY") {
      SetNAtt(team->NA, NAG_SIDEREACTION, NAV_DEFPLAYERTEAM, NAV_AREENEMIES);
    } else if (w == "ALLY") {
      SetNAtt(team->NA, NAG_SIDEREACTION, NAV_DEFPLAYERTEAM, NAV_AREALLIES);
    } else {
      for (int o = 0; o <= NUMAITYPES; ++o)
        if (w == AI_Type_Label[o]) team->Stat[1] = static_cast<int16_t>(o);
    }
  }
  return team;
}

VrennPtr FindMatchingTeam(VrennPtr Scene, const std::string& TDesc) {
  if (!VrennIsLive(Scene)) return nullptr;
  for (VrennPtr t = Scene->SubCom; t != nullptr; t = t->Next) {
    if (!VrennIsLive(t) || t->G != VG_TEAM || t->S == NAV_DEFPLAYERTEAM) continue;
    if (PartMatchesCriteria(TeamDescription(Scene, t), TDesc)) return t;
  }
  return nullptr;
}

void ChooseTeam(VrennPtr NPC, VrennPtr Scene) {
  if (!VrennIsLive(NPC) || !VrennIsLive(Scene)) return;
  std::string desc = SAttValue(NPC->SA, "TEAMDATA");
  VrennPtr team = FindMatchingTeam(Scene, desc);
  if (team == nullptr) team = CreateTeam(Scene, desc);
  if (team != nullptr) SetTeam(NPC, team->S);
}

void DelinkNPCForEncounter(VrennPtr NPC) {
  if (!VrennIsLive(NPC)) return;
  VrennPtr home = NPC->Parent;
  while (home != nullptr && home->G != VG_SCENE) home = home->Parent;
  if (VrennIsLive(home)) {
    SetNAtt(NPC->NA, NAG_PARALOCATION, NAS_ORIGINALHOME, home->S);
    VrennPtr team = LocateTeam(home, NAttValue(NPC->NA, NAG_LOCATION, NAS_TEAM));
    std::string desc = TeamDescription(home, team);
    DeleteWhiteSpace(desc);
    if (!desc.empty()) SetSAtt(NPC->SA, CutAttributeLine("TEAMDATA <" + desc + ">"));
  } else {
    SetNAtt(NPC->NA, NAG_PARALOCATION, NAS_ORIGINALHOME, -1);
  }
  StripNAtt(NPC, NAG_LOCATION);
  VrennPtr parent = NPC->Parent;
  if (parent == nullptr) return;
  if (IsFoundAlongTrack(parent->SubCom, NPC)) {
    DelinkVrenn(parent->SubCom, NPC);
  } else if (IsFoundAlongTrack(parent->InvCom, NPC)) {
    DelinkVrenn(parent->InvCom, NPC);
  }
}

void InsertNPCIntoDynamicScene(VrennPtr NPC, VrennPtr Scene, int32_t Team) {
  if (!VrennIsLive(NPC) || !VrennIsLive(Scene)) return;
  SetTeam(NPC, Team);
  // The design's name comes from a character's attribute, which plots and
  // saves write: it must name a file of the Design directory and nothing
  // else.
  std::string design = SAttValue(NPC->SA, "MECHA");
  VrennPtr m = nullptr;
  if (!design.empty()) {
    if (ZS_IsPlainFileName(design)) {
      m = LoadSingleMecha(design, DESIGN_DIRECTORY);
    } else {
      ErrorMessage_Fork("WARNING: InsertNPCIntoDynamicScene(): MECHA <" + design + "> of \"" + VrennName(NPC) +
                        "\" is not a plain file name; it goes on foot.");
    }
  }
  if (m != nullptr && Scene->V < m->Scale) {
    DisposeVrenn(m);
    m = nullptr;
  }
  if (m == nullptr) {
    InsertInvCom(Scene, NPC);
    return;
  }
  SetTeam(m, Team);
  InsertInvCom(Scene, m);
  if (!BoardMecha(m, NPC)) InsertInvCom(Scene, NPC);
}

void SkillCheater(VrennPtr PC, VrennPtr NPC) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return;
  for (int s = 1; s <= 10; ++s) {
    if (SkillValue(PC, s) <= SkillValue(NPC, s)) continue;
    int32_t lift = Random(3);
    AddNAtt(NPC->NA, NAG_SKILL, static_cast<int16_t>(s), lift + 1);
  }
  static constexpr int kSkillsToCheat[] = {11, 12, 13, 18, 26, 30};
  for (int s : kSkillsToCheat) {
    int16_t roll = RollStep(2);
    if (SkillValue(NPC, s) < roll) AddNAtt(NPC->NA, NAG_SKILL, static_cast<int16_t>(s), 1);
  }
}
