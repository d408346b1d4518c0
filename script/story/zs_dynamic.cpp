// Dynamic scenes and faction commands: a temporary encounter scene built
// or loaded into SCRIPT_DynamicEncounter and stocked with enemies,
// monsters, mecha forces and the PC's arch enemy and arch ally; scenes
// handed to factions (displaced characters moved to safe homes) and
// factions dissolved.
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/rpgdice.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/interact.h"
#include "rules/qmparser.h"
#include "rules/social.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zscommands.h"
#include "script/engine/zsmessage.h"
#include "script/engine/zsvalue.h"
#include "script/story/factions.h"
#include "script/story/playwright.h"
#include "script/story/plotsearch.h"
#include "script/story/teams.h"
#include "script/story/zs_dynamic.h"
#include "script/story/zs_story.h"
#include "world/clock/clock.h"
#include "world/forces/wmonster.h"

namespace {

// The hostility is stored on the new team alone, under Foe's number, so mutual enmity takes a
// second call with the two numbers swapped. Once inserted, the vrenn belongs to the scene.
VrennPtr NewTeamVrenn(VrennPtr Scene, int16_t Team, int16_t Foe, int32_t X, int32_t Y) {
  VrennPtr t = NewVrenn(nullptr);
  t->G = VG_TEAM;
  t->S = Team;
  SetNAtt(t->NA, NAG_SIDEREACTION, Foe, NAV_AREENEMIES);
  SetNAtt(t->NA, NAG_PARALOCATION, 0, X);
  SetNAtt(t->NA, NAG_PARALOCATION, 1, Y);
  InsertSubCom(Scene, t);
  return t;
}

// The return scene and faction of an encounter are those of the board's
// scene; the current scene ends and the journey takes its time.
void LeaveForEncounter(GameBoardPtr GB, VrennPtr Enc) {
  // Without a board the encounter keeps the S and faction it was made or loaded with, and no time
  // passes.
  if (GB == nullptr) return;
  if (GB->Scene != nullptr) {
    Enc->S = GB->Scene->S;
    SetNAtt(Enc->NA, NAG_PERSONAL, NAS_FACTIONID, NAttValue(GB->Scene->NA, NAG_PERSONAL, NAS_FACTIONID));
  }
  ZS_SetExit(GB, 0);
  int16_t step = RollStep(35);
  QuickTime(GB, 1800 + 5 * static_cast<int32_t>(step));
}


int16_t Clamp16(int32_t v) { return kinds::Sat16(v); }

void ProcessNewD(ScriptRun& R) {
  int32_t scale = ScriptValue(R.Event, R.GB, R.Source);
  BuildGenericEncounter(R.GB, scale);
}

// The old encounter is freed before the new name is even checked, so a refused or unreadable file
// leaves no old one to fall back on. The current scene is left only after a good load; on failure
// play goes on where it was.
void ProcessLoadD(ScriptRun& R) {
  std::string label = ExtractWord(R.Event);
  Dispose_Script_DynamicEncounter();
  std::string pattern = ZS_GetString(R.Source, label);
  if (pattern.empty() || !ZS_CheckFileName(pattern, R.Cmd)) return;
  VrennPtr loaded = LoadVrennPattern(pattern, SERIES_DIRECTORY);
  if (loaded == nullptr || loaded->G != VG_SCENE) {
    DisposeVrenn(loaded);
    return;
  }
  SCRIPT_DynamicEncounter = loaded;
  LeaveForEncounter(R.GB, loaded);
}

// Both numbers are read before the encounter is looked for, so the event moves past them even when
// there is nothing to stock. The script gives team then budget; the stocking call takes budget
// then team.
void ProcessTStockD(ScriptRun& R) {
  int32_t team = ScriptValue(R.Event, R.GB, R.Source);
  int32_t budget = ScriptValue(R.Event, R.GB, R.Source);
  if (SCRIPT_DynamicEncounter != nullptr) StockSceneWithEnemies(SCRIPT_DynamicEncounter, budget, team);
}

// Buys mecha for the board being played, not for SCRIPT_DynamicEncounter. With a budget of 100000,
// GenerateMechaList is given 50000 and PurchaseForces the full 100000.
void ProcessWMecha(ScriptRun& R) {
  int32_t team = ScriptValue(R.Event, R.GB, R.Source);
  int32_t budget = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB == nullptr) return;
  SAttPtr list = GenerateMechaList(budget / 2);
  VrennPtr forces = PurchaseForces(list, budget);
  DisposeSAtt(list);
  while (forces != nullptr) {
    VrennPtr m = forces;
    // Taking the head off the chain is what moves this loop on, and it makes each mek a single
    // vrenn before it is deployed.
    DelinkVrenn(forces, m);
    SetNAtt(m->NA, NAG_LOCATION, NAS_TEAM, team);
    DeployMek(R.GB, m, true);
  }
  Require_GFCombatDisplay = true;
}

void ProcessTMStockD(ScriptRun& R) {
  int32_t team = ScriptValue(R.Event, R.GB, R.Source);
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  std::string type = ZS_LabelText(R.Source, ExtractWord(R.Event));
  if (SCRIPT_DynamicEncounter == nullptr) return;
  StockSceneWithMonsters(SCRIPT_DynamicEncounter, MonsterPoints(v), team, type);
}

void ProcessEncounter(ScriptRun& R) {
  VrennPtr enc = SCRIPT_DynamicEncounter;
  VrennPtr adventure = ZS_BoardAdventure(R.GB);
  if (enc == nullptr || adventure == nullptr || R.Source == nullptr) return;
  VrennPtr pc = VG_LocatePC(R.GB);
  int32_t enemy = ScriptValue(R.Event, R.GB, R.Source);
  int32_t ally = ScriptValue(R.Event, R.GB, R.Source);
  std::string text = ZS_GetString(R.Source, ExtractWord(R.Event));
  FormatMessageString(text, R.GB, R.Source);
  // The rolls are separate, so ally, enemy, both or neither may come. Random(100) gives 0 to 99: a
  // chance of 30 is met by 0 to 29, a chance of 0 by no roll and 100 by every roll.
  int32_t a = Random(100);
  if (a < ally) AddArchAllyToScene(adventure, enc, pc);
  int32_t e = Random(100);
  if (e < enemy) AddArchEnemyToScene(adventure, enc, pc, text);
  Require_GFCombatDisplay = true;
}

// ---------------------------------------------------------------------------
// Scenes changing hands.

struct FactionChange {
  GameBoardPtr gb;
  VrennPtr adventure;
  VrennPtr scene;  // the scene handed over
  int32_t faction;
};

// The character leaves for a town of its own faction, else an unclaimed
// town. Without one it leaves the game: it is marked where it stands and
// purged with the other dead vrenns at the next safe point, since the
// board or a script may still hold it.
void RemoveToSafeHome(const FactionChange& C, VrennPtr Part, VrennPtr& LList) {
  VrennPtr home = SearchForScene(C.adventure, nullptr, C.gb, NEW_HOME_TYPE1 + BStr(GetFactionID(Part)));
  if (home == nullptr) home = SearchForScene(C.adventure, nullptr, C.gb, NEW_HOME_TYPE2);
  if (home == nullptr) {
    CheckAndNil_Pointer("", Part, false);
    Mark_VG_DisposeVrenn(Part);
    return;
  }
  // The words of the old team have to be fetched now: its number sits in the NAG_LOCATION group,
  // which is stripped below, and has a meaning only in the old scene. ChooseTeam then uses
  // TEAMDATA to find or make a like team in the new home.
  VrennPtr team = LocateTeam(C.scene, NAttValue(Part->NA, NAG_LOCATION, NAS_TEAM));
  std::string desc = TeamDescription(C.scene, team);
  DeleteWhiteSpace(desc);
  SetSAtt(Part->SA, CutAttributeLine("TEAMDATA <" + desc + ">"));
  DelinkVrenn(LList, Part);
  StripNAtt(Part, NAG_LOCATION);
  InsertInvCom(home, Part);
  ChooseTeam(Part, home);
}

// Goes down through everything but the insides of characters, so a pilot sitting in a mecha is
// found too. LList is a reference, so the owner's list head stays right when its first entry is
// taken out.
void ScanForDisposessed(const FactionChange& C, VrennPtr& LList, int depth) {
  if (depth > 200) return;  // trees from files are far shallower
  VrennPtr p = LList;
  while (p != nullptr) {
    // Read first, because a character that is moved away has its Next in the list of its new home.
    VrennPtr next = p->Next;
    if (VrennIsLive(p)) {
      int32_t team = NAttValue(p->NA, NAG_LOCATION, NAS_TEAM);
      int32_t f = NAttValue(p->NA, NAG_PERSONAL, NAS_FACTIONID);
      if (p->G == VG_CHARACTER) {
        // When the scene goes to faction 3, an enemy-team character of faction 5 leaves, while one
        // of faction 3 or of none stays. The player's team and the lancemates stay whatever their
        // faction.
        if (team != NAV_DEFPLAYERTEAM && team != NAV_LANCEMATETEAM && f != 0 && f != C.faction)
          RemoveToSafeHome(C, p, LList);
      } else {
        ScanForDisposessed(C, p->SubCom, depth + 1);
        ScanForDisposessed(C, p->InvCom, depth + 1);
      }
    }
    p = next;
  }
}

// The pilots are put into the adventure, not into the scene; the LOCATIONS attribute ties them to
// it by number. An archetype that fails to load just makes the garrison smaller.
void AddNewGarrison(GameBoardPtr GB, VrennPtr Adventure, int32_t SceneID, int32_t Faction) {
  for (int i = 0; i < 3; ++i) {
    VrennPtr npc = LoadNewNPC(GARRISON_ARCHETYPE);
    if (npc == nullptr) continue;
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_CID, NewCID(GB, Adventure));
    SetSAtt(npc->SA, "LOCATIONS <" + BStr(SceneID) + ">");
    SetSAtt(npc->SA, GARRISON_TEAM_TYPE);
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_FACTIONID, Faction);
    InsertInvCom(Adventure, npc);
  }
}

void ProcessSetSceneFaction(ScriptRun& R) {
  int32_t id = ScriptValue(R.Event, R.GB, R.Source);
  int32_t faction = ScriptValue(R.Event, R.GB, R.Source);
  if (R.GB == nullptr || R.GB->Scene == nullptr) return;
  VrennPtr scene = FindActualScene(R.GB, id);
  VrennPtr adventure = FindRoot(R.GB->Scene);
  if (!VrennIsLive(scene) || !VrennIsLive(adventure)) return;
  SetNAtt(scene->NA, NAG_PERSONAL, NAS_FACTIONID, faction);
  FactionChange c{R.GB, adventure, scene, faction};
  ScanForDisposessed(c, scene->InvCom, 0);
  // The characters of a scene in play stand in the board's own list, which a scan of the scene's
  // InvCom would miss.
  if (scene == R.GB->Scene) ScanForDisposessed(c, R.GB->Meks, 0);
  AddNewGarrison(R.GB, adventure, id, faction);
  Require_GFCombatDisplay = true;
}

void DFWorkHorse(VrennPtr List, int32_t Faction, int depth) {
  if (depth > 200) return;
  for (VrennPtr p = List; p != nullptr; p = p->Next) {
    // Members become factionless instead of being removed, and the characters among them also get
    // -30 on reputation 6.
    if (p->G != VG_FACTION && NAttValue(p->NA, NAG_PERSONAL, NAS_FACTIONID) == Faction) {
      SetNAtt(p->NA, NAG_PERSONAL, NAS_FACTIONID, 0);
      if (p->G == VG_CHARACTER) AddReputation(p, 6, -30);
    }
    if (p->G == VG_FACTION && p->S == Faction) {
      std::string type = SAttValue(p->SA, "TYPE");
      // The faction vrenn stays in the tree and is just labelled. The test keeps a second
      // DELETEFACTION from adding the word again.
      if (!kinds::ContainsNoCase(type, "INACTIVE")) SetSAtt(p->SA, CutAttributeLine("TYPE <" + type + " INACTIVE>"));
    }
    DFWorkHorse(p->SubCom, Faction, depth + 1);
    DFWorkHorse(p->InvCom, Faction, depth + 1);
  }
}

void ProcessDeleteFaction(ScriptRun& R) {
  int32_t faction = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr root = R.GB != nullptr && R.GB->Scene != nullptr ? FindRoot(R.GB->Scene) : FindRoot(R.Source);
  // Faction 0 is "no faction": dissolving it would touch every vrenn.
  if (!VrennIsLive(root) || root->G != VG_ADVENTURE || faction == 0) return;
  DFWorkHorse(root, faction, 0);
}

}  // namespace

// Each division drops its own remainder: V = 49 gives 2401 / 250 = 9 plus 49 / 5 = 9, so 18; V =
// 100 gives 40 + 20 = 60; anything below 5 gives 0 + 1 = 1. The square needs 64 bits, since it
// leaves the 32-bit range from V = 46341 on.
int32_t MonsterPoints(int32_t V) {
  kinds::i64 v = V < 5 ? 5 : V;
  return kinds::Sat32(v * v / 250 + v / 5);
}

void BuildGenericEncounter(GameBoardPtr GB, int32_t Scale) {
  Dispose_Script_DynamicEncounter();
  VrennPtr enc = NewVrenn(nullptr);
  enc->G = VG_SCENE;
  enc->Stat[STAT_MAPGENERATOR] = 1;
  SCRIPT_DynamicEncounter = enc;
  enc->V = Clamp16(Scale);
  // One call for each direction makes the enmity mutual. The sides share the same Y and lie 30
  // apart in X.
  NewTeamVrenn(enc, NAV_DEFPLAYERTEAM, NAV_DEFENEMYTEAM, 10, 25);
  NewTeamVrenn(enc, NAV_DEFENEMYTEAM, NAV_DEFPLAYERTEAM, 40, 25);
  LeaveForEncounter(GB, enc);
}

void RegisterDynamicCommands() {
  RegisterScriptCommand("NEWD", &ProcessNewD);
  RegisterScriptCommand("LOADD", &ProcessLoadD);
  RegisterScriptCommand("TSTOCKD", &ProcessTStockD);
  RegisterScriptCommand("WMECHA", &ProcessWMecha);
  RegisterScriptCommand("TMSTOCKD", &ProcessTMStockD);
  RegisterScriptCommand("ENCOUNTER", &ProcessEncounter);
  RegisterScriptCommand("SETSCENEFACTION", &ProcessSetSceneFaction);
  RegisterScriptCommand("DELETEFACTION", &ProcessDeleteFaction);
}
