/*
 * Sets up the sides of a scene and brings known characters into an encounter. A team can be turned
 * into words and words into a team, so TEAMDATA can carry a character's side from one scene to
 * another. Both AddArch functions search for a character, take it out of its old place, insert it
 * on its new team, attach a persona with generated texts, put the conversation before the Start
 * script and raise its skills. The removal must precede the insertion, which refuses a character
 * still in a list.
 */
#include "script/story/teams.h"

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/qmparser.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zshooks.h"
#include "script/social/chat.h"
#include "script/story/factions.h"
#include "script/story/plotsearch.h"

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

// Produces the words that FindMatchingTeam tests and DelinkNPCForEncounter saves, as seen from the
// player's team. Enmity is asked first, and a team that is neither enemy nor ally gets no side
// word.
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
  // Words may come in any order. Of several side words or several orders the last one wins, and a
  // word that is neither changes nothing.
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

// Characters with the same TEAMDATA can share a team, because a new one is created only when no
// existing team of the scene fits.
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
    // The team is described before StripNAtt removes the location attributes it is found by. The
    // words go into TEAMDATA, where ChooseTeam reads them if the character is given a team again;
    // an empty description leaves the old TEAMDATA as it was.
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
  if (NPC->Parent != nullptr || NPC->Next != nullptr) {
    // Still linked into a list: putting it into the scene as well would
    // bring that list's rest along.
    ErrorMessage_Fork("ERROR: InsertNPCIntoDynamicScene(): \"" + VrennName(NPC) + "\" is still in a list.");
    return;
  }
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
  // A mecha whose scale exceeds the scene's V is dropped and the character enters on foot: with V
  // 2, scale 3 is refused and scale 2 accepted.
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

// Raises NPC alone. Each of the skills 1 to 10 in which PC is strictly better gains 1 to 3 points,
// whatever the size of the gap; the skills listed further down are measured against a dice roll
// instead and gain a single point.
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

// ---------------------------------------------------------------------------
// Arch enemies and arch allies.

namespace {

// Callers pass the trait number with its sign turned, and it is turned back here: Trait(NPC, 3)
// reads attribute -3, and Trait(NPC, -NAS_LAWFUL) reads NAS_LAWFUL. A nil vrenn gives 0.
int32_t Trait(const Vrenn* v, int t) { return v ? NAttValue(v->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t)) : 0; }

std::string Chat(const std::string& Key) { return ChatMsg(Key); }
std::string ChatFor(const std::string& Key, VrennPtr Who) { return ZS_ChatFormat(Chat(Key), Who); }
// The key with a random 1..N appended.
std::string Numbered(const std::string& Key, int32_t N) {
  int32_t r = Random(N);
  return Key + BStr(r + 1);
}

void Line(VrennPtr P, const std::string& Name, const std::string& Text) {
  std::string t = Text;
  for (char& c : t)
    if (c == '<' || c == '>') c = ' ';  // a stray bracket would end the line early
  SetSAtt(P->SA, CutAttributeLine(Name + " <" + t + ">"));
}

VrennPtr NewPersona(VrennPtr NPC) {
  VrennPtr p = NewVrenn(nullptr);
  p->G = VG_PERSONA;
  // S carries the character's CID, the same number that PrefixForceChat writes after ForceChat.
  p->S = kinds::Sat16(NAttValue(NPC->NA, NAG_PERSONAL, NAS_CID));
  InitVrenn(p);
  return p;
}

// Starts from 5 plus stat 6 of NPC and never ends below 10. With a stat of 12, lawful 35,
// easygoing 60 and a renown 20 above PC's, it runs 17, 20, 18, 22. The 64-bit sum keeps extreme
// traits from overflowing before Sat32 clamps it.
int32_t IntimidationTarget(VrennPtr PC, VrennPtr NPC) {
  kinds::i64 it = 5 + static_cast<kinds::i64>(CStat(NPC, 6));
  int32_t lawful = Trait(NPC, -NAS_LAWFUL);
  if (lawful > 10) it += lawful / 10;
  int32_t easy = Trait(NPC, -NAS_EASYGOING);
  if (easy > 25) it -= easy / 25;
  if (easy < -15) it += -static_cast<kinds::i64>(easy) / 15;
  kinds::i64 d = static_cast<kinds::i64>(Trait(NPC, -NAS_RENOWNED)) - Trait(PC, -NAS_RENOWNED);
  if (d > 10) it += d / 5;
  if (d < -15) it -= -d / 15;
  if (it < 10) it = 10;
  return kinds::Sat32(it);
}

// Levels from -10 to 10 count as unremarkable and give an empty text. A level of 40 in trait 3
// with a draw of 1 asks for "EHOOK_Trait_3_1_2".
std::string TraitMessage(VrennPtr NPC, int32_t T) {
  int32_t level = Trait(NPC, T);
  if (level <= 10 && level >= -10) return "";
  std::string pole = level > 10 ? "_1_" : "_2_";
  return " " + Chat(Numbered("EHOOK_Trait_" + BStr(T) + pole, 3));
}

std::string RelativeMessage(VrennPtr Scene, VrennPtr PC, VrennPtr NPC) {
  std::string key;
  int32_t third = Random(3);
  if (third == 0) {
    const auto score = GetScriptHooks().ReactionScore;
    int32_t r = score ? score(Scene, PC, NPC) : 0;
    int32_t like = Random(50);
    // The limit moves between 35 and 84, so a score of 60 counts as liking for draws 0 to 24.
    // Without a score hook r is 0, which is never enough.
    if (r > like + 35) {
      key = "EHOOK_Like_";
    } else {
      int32_t meh = Random(30);
      key = r > meh - 10 ? "EHOOK_Ehhh_" : "EHOOK_Hate_";
    }
  } else if (IsArchAlly(Scene, NPC)) {
    key = "EHOOK_AreAllies_";
  } else if (IsArchEnemy(Scene, NPC)) {
    key = "EHOOK_AreEnemies_";
  } else {
    key = "EHOOK_AreNeutral_";
  }
  return Chat(Numbered(key, 3));
}

}  // namespace

VrennPtr GenerateEnemyHook(VrennPtr Scene, VrennPtr PC, VrennPtr NPC, const std::string& Desc) {
  if (!VrennIsLive(PC) || !VrennIsLive(NPC)) return nullptr;
  VrennPtr p = NewPersona(NPC);
  std::string greeting = Chat("EHook_Greeting");
  int32_t it = IntimidationTarget(PC, NPC);
  // The second variable is 50 times the first, so a target of 22 stores 1100; it is saturated
  // rather than allowed to wrap.
  SetNAtt(p->NA, NAG_SCRIPTVAR, 999, it);
  SetNAtt(p->NA, NAG_SCRIPTVAR, 1000, kinds::Sat32(static_cast<kinds::i64>(it) * 50));
  int32_t t1 = Random(7) + 1;
  std::string msg = TraitMessage(NPC, t1);
  if (msg.empty()) msg = RelativeMessage(Scene, PC, NPC);
  int32_t t2 = Random(6) + 1;
  // t2 starts out as 1 to 6, so the step up stays within 7 and the two traits always differ: 3 and
  // 3 become 3 and 4.
  if (t2 == t1) ++t2;
  msg += TraitMessage(NPC, t2);
  std::string rest = UpCase(Desc);
  while (true) {
    std::string w = ExtractWord(rest);
    if (w.empty()) break;
    if (w == "+PCRA") {
      msg += " " + ChatFor(Numbered("EHOOK_PCRA_", 5), NPC);
      greeting += " AddChat 2";
      Line(p, "prompt2", ChatFor(Numbered("EHOOK_P_2_", 5), PC));
      Line(p, "result2", Chat("EHOOK_R_2"));
      Line(p, "msg3", ChatFor(Numbered("EHOOK_Msg3_", 5), NPC));
    } else if (w == "+ECRA") {
      greeting += " AddChat 3";
      Line(p, "prompt3", ChatFor(Numbered("EHOOK_P_3_", 5), PC));
      Line(p, "result3", ChatFor("EHOOK_R_3", PC));
      Line(p, "msg4", ChatFor(Numbered("EHOOK_Msg4_", 5), PC));
      Line(p, "msg5", ChatFor("EHOOK_Msg5", NPC));
    }
  }
  // Written after the loop because the hook words may have appended AddChat commands to the
  // greeting.
  Line(p, "greeting", greeting);
  Line(p, "msg1", ZS_ChatFormat(msg, NPC));
  Line(p, "msg2", ChatFor(Numbered("EHOOK_Msg2_", 5), PC));
  Line(p, "prompt1", ChatFor(Numbered("EHOOK_P_1_", 5), PC));
  Line(p, "result1", Chat("EHook_R_1"));
  return p;
}

VrennPtr GenerateAllyHook(VrennPtr Scene, VrennPtr PC, VrennPtr NPC) {
  (void)Scene;
  (void)PC;
  if (!VrennIsLive(NPC)) return nullptr;
  VrennPtr p = NewPersona(NPC);
  Line(p, "greeting", Chat("AHOOK_Greeting"));
  Line(p, "result1", Chat("AHOOK_R_1"));
  Line(p, "Msg1", ChatFor(Numbered("AHOOK_MSG1_", 3), NPC));
  Line(p, "Msg2", ChatFor(Numbered("AHOOK_MSG2_", 3), NPC));
  Line(p, "Prompt1", ChatFor(Numbered("AHOOK_P_1_", 5), NPC));
  return p;
}

void PrefixForceChat(VrennPtr Scene, int32_t CID) {
  if (!VrennIsLive(Scene)) return;
  std::string old = SAttValue(Scene->SA, "Start");
  std::string line = "Start <ForceChat " + BStr(CID) + " " + old + ">";
  std::string cut = CutAttributeLine(line);
  // The shortened line is still stored. As the conversation stands first, the loss falls on the
  // end of the old script.
  if (cut != line) {
    ErrorMessage_Fork("WARNING: the Start script of \"" + VrennName(Scene) + "\" is cut to " +
                      BStr(static_cast<int32_t>(SHORT_STRING_MAX)) + " bytes by the conversation put before it.");
  }
  SetSAtt(Scene->SA, cut);
}

void AddArchEnemyToScene(VrennPtr Adventure, VrennPtr Scene, VrennPtr PC, const std::string& MDesc) {
  if (!VrennIsLive(Scene)) return;
  std::string criteria = "!G HASMECHA NOPLOT";
  std::string hooks;
  std::string rest = MDesc;
  while (true) {
    std::string w = ExtractWord(rest);
    if (w.empty()) break;
    (w[0] == '+' ? hooks : criteria) += " " + w;
  }
  // With neither a plot nor a board, tests against elements are skipped and the board's list is
  // not walked.
  VrennPtr npc = CharacterSearch(Adventure, nullptr, criteria, nullptr);
  if (npc == nullptr) return;
  DelinkNPCForEncounter(npc);
  InsertNPCIntoDynamicScene(npc, Scene, NAV_DEFENEMYTEAM);
  VrennPtr persona = GenerateEnemyHook(Scene, PC, npc, hooks);
  if (persona != nullptr) InsertSubCom(Scene, persona);
  // Recorded after the hook is built, so its text speaks of the relationship as it stood before
  // this meeting.
  if (!IsArchEnemy(Adventure, npc)) SetNAtt(npc->NA, NAG_RELATIONSHIP, 0, NAV_ARCHENEMY);
  PrefixForceChat(Scene, NAttValue(npc->NA, NAG_PERSONAL, NAS_CID));
  SkillCheater(PC, npc);
}

void AddArchAllyToScene(VrennPtr Adventure, VrennPtr Scene, VrennPtr PC) {
  if (!VrennIsLive(Scene)) return;
  VrennPtr npc = CharacterSearch(Adventure, nullptr, ARCH_ALLY_SEARCH, nullptr);
  if (npc == nullptr) return;
  DelinkNPCForEncounter(npc);
  // Created only once an ally is found, so a failed search leaves the scene unchanged. Scene is
  // live here, so CreateTeam does not return nil.
  VrennPtr team = CreateTeam(Scene, ARCH_ALLY_TEAMDATA);
  // Replaces the fresh id by -1, the number used below for both the alliance and the character's
  // team; the three must agree.
  team->S = -1;
  VrennPtr ours = LocateTeam(Scene, NAV_DEFPLAYERTEAM);
  if (ours == nullptr) {
    // A scene from a file may come without the player's team vrenn; the
    // ally's side needs one to be friends with.
    ours = NewVrenn(nullptr);
    ours->G = VG_TEAM;
    ours->S = NAV_DEFPLAYERTEAM;
    InsertSubCom(Scene, ours);
  }
  SetNAtt(ours->NA, NAG_SIDEREACTION, -1, NAV_AREALLIES);
  InsertNPCIntoDynamicScene(npc, Scene, -1);
  VrennPtr persona = GenerateAllyHook(Scene, PC, npc);
  if (persona != nullptr) InsertSubCom(Scene, persona);
  PrefixForceChat(Scene, NAttValue(npc->NA, NAG_PERSONAL, NAS_CID));
  SkillCheater(PC, npc);
}
