// Attribute, placement and creation commands: they change the grabbed
// vrenn's attributes and stats, delete it, move it to another scene, put it
// on the board or into the pending encounter, hand it to the PC, make new
// vrenns, and compose or transform the script's own source.
//
// Nothing a script does here may lose a vrenn: every destination is found
// before the vrenn is taken out of the list it hangs in, and a vrenn that
// hangs in none of the lists a move knows is left alone.
#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/kindmath.h"
#include "core/model/qmmodule.h"
#include "core/model/treenumber.h"
#include "core/model/vrennutil.h"
#include "core/base/pseudosmartpointer.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/items.h"
#include "rules/qmparser.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zscommands.h"
#include "script/engine/zshooks.h"
#include "script/engine/zsvalue.h"

namespace {

int32_t Home(VrennPtr v) { return NAttValue(v->NA, NAG_PARALOCATION, NAS_ORIGINALHOME); }
void SetHome(VrennPtr v, int32_t h) { SetNAtt(v->NA, NAG_PARALOCATION, NAS_ORIGINALHOME, h); }

// A master that scripts move needs some team description for the team
// placement to read.
void GivePassTeamData(VrennPtr v) {
  if (IsMasterVrenn(v) && SAttValue(v->SA, "TEAMDATA").empty()) SetSAtt(v->SA, "TEAMDATA <PASS>");
}

// What a vrenn loses when it leaves its place: position, damage and the
// passing conditions, from it and everything it holds.
void StripMoveAttributes(VrennPtr v) {
  for (int16_t g : {NAG_LOCATION, NAG_DAMAGE, NAG_WEAPONMODIFIER, NAG_CONDITION, NAG_STATUSEFFECT})
    StripNAtt(v, g);
}

// Where a vrenn hangs, for the move commands.
enum class Place { SubCom, InvCom, Board, Nowhere };
Place PlaceOf(GameBoardPtr GB, VrennPtr v) {
  if (IsSubCom(v)) return Place::SubCom;
  if (IsInvCom(v)) return Place::InvCom;
  if (GB != nullptr && IsFoundAlongTrack(GB->Meks, v)) return Place::Board;
  return Place::Nowhere;
}

// Takes the vrenn out of the list it hangs in; the board square it stood
// on is redrawn (OnlyOnMap: only when that square is on the map). False
// when it hung in none of them.
bool Unlink(GameBoardPtr GB, VrennPtr v, bool OnlyOnMap) {
  switch (PlaceOf(GB, v)) {
    case Place::SubCom: DelinkVrenn(v->Parent->SubCom, v); return true;
    case Place::InvCom: DelinkVrenn(v->Parent->InvCom, v); return true;
    case Place::Board: {
      Point p = VrennCurrentLocation(v);
      DelinkVrenn(GB->Meks, v);
      if (IntMenu == nullptr && (!OnlyOnMap || OnTheMap(p.X, p.Y))) RedrawTile(GB, p.X, p.Y);
      return true;
    }
    case Place::Nowhere: break;
  }
  return false;
}

void Refuse(const std::string& Cmd, const std::string& Why, VrennPtr G) {
  ZS_Say("ERROR: " + Cmd + ": " + Why + " (\"" + VrennName(G) + "\" stays where it is).");
}

// ---------------------------------------------------------------------------
// Attributes and stats.

struct Three {
  int32_t a, b, c;
};
Three ThreeValues(ScriptRun& R) {
  int32_t a = ScriptValue(R.Event, R.GB, R.Source);
  int32_t b = ScriptValue(R.Event, R.GB, R.Source);
  int32_t c = ScriptValue(R.Event, R.GB, R.Source);
  return {a, b, c};
}

// Group and slot are 16-bit fields: a value beyond them names no
// attribute, and is refused rather than cut to another one.
bool AttributeIdOK(ScriptRun& R, int32_t g, int32_t s) {
  if (ZS_Fits16(g) && ZS_Fits16(s)) return true;
  ErrorMessage_Fork("WARNING: " + R.Cmd + ": no attribute " + BStr(g) + "/" + BStr(s) + ". " +
                    Make_ErrorMessage_ZSL(R.Source, R.Cmd));
  return false;
}

void ProcessGAddNAtt(ScriptRun& R) {
  Three t = ThreeValues(R);
  VrennPtr g = ZS_LiveGrab();
  if (g != nullptr && AttributeIdOK(R, t.a, t.b))
    AddNAtt(g->NA, static_cast<int16_t>(t.a), static_cast<int16_t>(t.b), t.c);
}

void ProcessGSetNAtt(ScriptRun& R) {
  Three t = ThreeValues(R);
  VrennPtr g = ZS_LiveGrab();
  if (g != nullptr && AttributeIdOK(R, t.a, t.b))
    SetNAtt(g->NA, static_cast<int16_t>(t.a), static_cast<int16_t>(t.b), t.c);
}

void ProcessGAddStat(ScriptRun& R) {
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr || !VrennStats::InRange(n)) return;
  g->Stat[n] = kinds::Sat16(static_cast<int64_t>(g->Stat[n]) + v);
}

void ProcessGSetStat(ScriptRun& R) {
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr || !VrennStats::InRange(n)) return;
  g->Stat[n] = kinds::Sat16(v);
}

void ProcessGSetSAtt(ScriptRun& R) {
  std::string key = ExtractWord(R.Event);
  std::string label = ExtractWord(R.Event);
  std::string text = ZS_LabelText(R.Source, label);
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr) return;
  if (!ZS_AttributePartsOK(key, text)) {
    ZS_Say("ERROR: GSETSATT: no attribute can be made of \"" + key + "\" and \"" + text + "\".");
    return;
  }
  SetSAtt(g->SA, CutAttributeLine(key + " <" + text + ">"));
}

// The new script goes behind any of the same label, which keeps being
// found first.
void ProcessCompose(ScriptRun& R) {
  std::string trigger = ExtractWord(R.Event);
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  std::string label = ExtractWord(R.Event);
  if (!VrennIsLive(R.Source)) return;
  std::string text = ZS_GetString(R.Source, label);
  std::string key = trigger + BStr(v);
  if (!ZS_AttributePartsOK(key, text)) {
    ZS_Say("ERROR: COMPOSE: no attribute can be made of \"" + key + "\" and \"" + text + "\".");
    return;
  }
  StoreSAtt(R.Source->SA, CutAttributeLine(key + " <" + text + ">"));
}

// ---------------------------------------------------------------------------
// Deleting and moving.

void ProcessDeleteVG(ScriptRun& R) {
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr || ZS_IsAbstract(g)) return;
  // The player's character is the PC's master and its pilot; a scene
  // without either has no player.
  VrennPtr pc = VG_LocatePC(R.GB);
  VrennPtr pilot = LocatePilot(pc);
  if ((VrennIsLive(pc) && FindVrennIndex(g, pc) >= 0) || (VrennIsLive(pilot) && FindVrennIndex(g, pilot) >= 0)) {
    Refuse("DELETEVG", "the player's character cannot be deleted", g);
    return;
  }
  Grabbed_Vrenn = nullptr;
  if (IntMenu != nullptr && g == I_NPC.get()) {
    ClearMenu(IntMenu);  // the conversation ends after this script
    I_NPC = nullptr;
  }
  if (g == R.Source) R.Source = nullptr;
  CheckAndNil_Pointer("", g, false);
  Mark_VG_DisposeVrenn(g);
  Require_GFCombatDisplay = true;
}

void ProcessMoveVG(ScriptRun& R) {
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr || ZS_IsAbstract(g)) return;
  int32_t id = ScriptValue(R.Event, R.GB, R.Source);
  VrennPtr dest = id > 0 ? FindActualScene(R.GB, id) : VG_LocateAdventure(R.GB, R.Source);
  if (!VrennIsLive(dest)) {
    Refuse("MOVEVG", id > 0 ? "there is no scene " + BStr(id) : std::string("there is no adventure"), g);
    return;
  }
  if (FindVrennIndex(g, dest) >= 0) {
    Refuse("MOVEVG", "a vrenn cannot go into itself", g);
    return;
  }
  if (PlaceOf(R.GB, g) == Place::Nowhere) {
    Refuse("MOVEVG", "it hangs in no list a move can take it from", g);
    return;
  }
  GivePassTeamData(g);
  Unlink(R.GB, g, false);
  StripMoveAttributes(g);
  InsertInvCom(dest, g);
  SetHome(g, 0);
  if (dest->G == VG_SCENE && IsMasterVrenn(g)) {
    if (const auto choose = GetScriptHooks().ChooseTeam) {
      choose(g, dest);
    } else {
      ErrorMessage_Fork("NOTICE: MOVEVG: no team placement yet; \"" + VrennName(g) + "\" waits without a team.");
    }
  }
  Require_GFCombatDisplay = true;
}

void ProcessDeployVG(ScriptRun& R) {
  VrennPtr g = ZS_LiveGrab();
  if (R.GB == nullptr || g == nullptr || ZS_IsAbstract(g)) return;
  if (PlaceOf(R.GB, g) == Place::Nowhere) {
    ScriptValue(R.Event, R.GB, R.Source);
    Refuse("DEPLOYVG", "it hangs in no list a move can take it from", g);
    return;
  }
  GivePassTeamData(g);
  // In a temporary scene the vrenn remembers where it came from, so that
  // it can be sent back when the scene ends.
  VrennPtr scene = R.GB->Scene;
  if ((!VrennIsLive(scene) || IsInvCom(scene)) && Home(g) == 0) SetHome(g, FindVrennScene(g, R.GB));
  Unlink(R.GB, g, true);
  StripMoveAttributes(g);
  int32_t team = ScriptValue(R.Event, R.GB, R.Source);
  SetNAtt(g->NA, NAG_LOCATION, NAS_TEAM, team);
  DeployMek(R.GB, g, true);
  if (OnTheMap(g)) {
    Point p = VrennCurrentLocation(g);
    ZS_RedrawSquare(R.GB, p.X, p.Y);
  }
  Require_GFCombatDisplay = true;
}

void ProcessDeployVGOnMap(ScriptRun& R) {
  VrennPtr g = ZS_LiveGrab();
  if (R.GB == nullptr || g == nullptr) return;
  Point p = FindDeploymentSpot(R.GB, g);
  SetNAtt(g->NA, NAG_LOCATION, NAS_X, p.X);
  SetNAtt(g->NA, NAG_LOCATION, NAS_Y, p.Y);
  int32_t d = Random(8);
  SetNAtt(g->NA, NAG_LOCATION, NAS_D, d);
  Require_GFCombatDisplay = true;
}

void ProcessDynaVG(ScriptRun& R) {
  VrennPtr g = Grabbed_Vrenn;
  VrennPtr enc = SCRIPT_DynamicEncounter;
  bool bad_grab = !VrennIsLive(g) || ZS_IsAbstract(g);
  if (bad_grab || enc == nullptr) {
    std::string msg = "ERROR: ";
    if (g == nullptr) {
      msg += "Grabbed_Vrenn is NIL, ";
    } else if (bad_grab) {
      msg += "Grabbed_Vrenn is disposed (" + BStr(g->G) + "), ";
    }
    if (enc == nullptr) msg += "SCRIPT_DynamicEncounter is NIL, ";
    msg += "at DynaVG. " + Make_ErrorMessage_ZSL(R.Source, R.Event);
    ZS_Say(msg);
    ZS_ReportContext("");
    int32_t team = ScriptValue(R.Event, R.GB, R.Source);
    ZS_Say("TID is " + BStr(team) + ".");
    return;
  }
  const auto insert = GetScriptHooks().InsertNPCIntoDynamicScene;
  if (insert == nullptr || PlaceOf(R.GB, g) == Place::Nowhere) {
    ScriptValue(R.Event, R.GB, R.Source);
    Refuse("DYNAVG", insert == nullptr ? "encounters cannot take characters yet" : "it hangs in no list a move can take it from", g);
    return;
  }
  if (IsMasterVrenn(g) && Home(g) == 0) {
    VrennPtr home = FindActualScene(R.GB, FindVrennScene(g, R.GB));
    if (VrennIsLive(home)) {
      const auto describe = GetScriptHooks().TeamDescription;
      if (describe != nullptr) {
        VrennPtr team = LocateTeam(home, NAttValue(g->NA, NAG_LOCATION, NAS_TEAM));
        std::string desc = describe(home, team);
        if (ZS_AttributePartsOK("TEAMDATA", desc)) SetSAtt(g->SA, CutAttributeLine("TEAMDATA <" + desc + ">"));
      }
      SetHome(g, home->S);
    } else {
      SetHome(g, -1);
    }
  } else if (Home(g) == 0) {
    SetHome(g, -1);
  }
  Unlink(R.GB, g, true);
  StripMoveAttributes(g);
  int32_t team = ScriptValue(R.Event, R.GB, R.Source);
  insert(g, enc, team);
  Require_GFCombatDisplay = true;
}

void ProcessGiveVG(ScriptRun& R) {
  VrennPtr g = ZS_LiveGrab();
  if (g == nullptr || ZS_IsAbstract(g)) return;
  VrennPtr pc = VG_LocatePC(R.GB);
  if (!VrennIsLive(pc)) {
    Refuse("GIVEVG", "there is no player's character to take it", g);
    return;
  }
  if (FindVrennIndex(g, pc) >= 0) return;  // the PC itself, or what it sits in
  if (!Unlink(R.GB, g, false)) return;
  if (IsLegalSlot(pc, g)) {
    StripNAtt(g, NAG_LOCATION);
    if (Home(g) < 0) StripNAtt(g, NAG_PARALOCATION);
    if (!SAttValue(g->SA, "HOME").empty()) SetSAtt(g->SA, "HOME <>");
    int32_t nid = NAttValue(g->NA, NAG_NARRATIVE, NAS_NID);
    if (nid != 0) SetTrigger(R.GB, "GET" + BStr(nid));
  }
  GivePartToPC(R.GB, g, pc);
  Require_GFCombatDisplay = true;
}

// ---------------------------------------------------------------------------
// New vrenns.

void ProcessGNewPart(ScriptRun& R) {
  std::string name = ZS_LabelText(R.Source, ExtractWord(R.Event));
  if (R.GB == nullptr) return;
  VrennPtr it = nullptr;
  if (!name.empty()) {
    it = LoadNewSTC_WithoutErrorCheck(name);
    if (it == nullptr) it = LoadNewMonster_WithoutErrorCheck(name);
    if (it == nullptr) it = LoadNewNPC_WithoutErrorCheck(name);
  }
  Grabbed_Vrenn = it;
  if (it == nullptr) {
    ZS_Say(" ERROR: ProcessGNewPart failed : " + name);
    return;
  }
  SetSAtt(it->SA, "DESIG <>");
  DeployMek(R.GB, it, false);
}

void ProcessMechaPrize(ScriptRun& R) {
  std::string word = ExtractWord(R.Event);
  if (R.GB == nullptr) return;
  std::string pattern = R.Source == nullptr ? std::string() : ZS_GetString(R.Source, word);
  if (pattern.empty() || !ZS_CheckFileName(pattern, "MECHAPRIZE")) return;
  VrennPtr list = LoadVrennPattern(pattern, DESIGN_DIRECTORY);
  if (list == nullptr) {
    ZS_Say("ERROR: MECHAPRIZE: no design file matches \"" + pattern + "\".");
    return;
  }
  VrennPtr pick = SelectRandomVrenn(list);
  VrennPtr prize = pick == nullptr ? nullptr : CloneVrenn(pick);
  DisposeVrenn(list);
  if (prize == nullptr) return;
  SetNAtt(prize->NA, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
  DeployMek(R.GB, prize, false);
  VrennPtr pc = VG_LocatePC(R.GB);
  if (VrennIsLive(pc) && FindPilotsMecha(R.GB->Meks, pc) == nullptr) AssociatePilotMek(R.GB->Meks, pc, prize);
  Require_GFCombatDisplay = true;
}

void ProcessTransform(ScriptRun& R) {
  VrennPtr src = R.Source;
  if (!VrennIsLive(src)) return;
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  for (const char* k : {"ROGUECHAR", "NAME_ORG", "CALIBER_ORG", "CALIBER", "NAME", "SDL_SPRITE", "SDL_COLORS"}) {
    std::string key = k;
    std::string it = SAttValue(src->SA, key + BStr(v));
    if (!it.empty()) SetSAtt(src->SA, CutAttributeLine(key + " <" + it + ">"));
  }
  int32_t frame = ZS_Fits16(v) ? NAttValue(src->NA, NAG_DISPLAY, static_cast<int16_t>(v)) : 0;
  SetNAtt(src->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, frame);
  if (R.GB != nullptr) {
    if (IntMenu == nullptr) RedrawTile(R.GB, src);
    UpdateShadowMap(R.GB);
  }
}

}  // namespace

void RegisterAttributeCommands() {
  RegisterScriptCommand("GADDNATT", &ProcessGAddNAtt);
  RegisterScriptCommand("GSETNATT", &ProcessGSetNAtt);
  RegisterScriptCommand("GADDSTAT", &ProcessGAddStat);
  RegisterScriptCommand("GSETSTAT", &ProcessGSetStat);
  RegisterScriptCommand("GSETSATT", &ProcessGSetSAtt);
  RegisterScriptCommand("DELETEVG", &ProcessDeleteVG);
  RegisterScriptCommand("MOVEVG", &ProcessMoveVG);
  RegisterScriptCommand("DEPLOYVG", &ProcessDeployVG);
  RegisterScriptCommand("DEPLOYVGONMAP", &ProcessDeployVGOnMap);
  RegisterScriptCommand("DYNAVG", &ProcessDynaVG);
  RegisterScriptCommand("GIVEVG", &ProcessGiveVG);
  RegisterScriptCommand("GNEWPART", &ProcessGNewPart);
  RegisterScriptCommand("COMPOSE", &ProcessCompose);
  RegisterScriptCommand("MECHAPRIZE", &ProcessMechaPrize);
  RegisterScriptCommand("TRANSFORM", &ProcessTransform);
}
