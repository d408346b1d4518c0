// Output commands: script messages in the console, alerts that wait, memos,
// news, e-mail and history entries filed for later, front-end messages with
// a number, long texts page by page, and the report of a won campaign.
#include <algorithm>
#include <cstdlib>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "rules/damage_desc.h"
#include "rules/interact.h"
#include "rules/qmchars.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zscommands.h"
#include "script/engine/zshooks.h"
#include "script/engine/zsmenus.h"
#include "script/engine/zsmessage.h"
#include "script/engine/zsvalue.h"

namespace {

// Message n of the source, with the conversation NPC's phrases.
std::string ScriptText(ScriptRun& R, int32_t n) {
  return ZS_ChatFormat(GetTheMessage("msg", n, R.GB, R.Source), I_NPC);
}

// Takes the message number out of the script. The commands below call it before they test
// anything, so the script moves on even when the text is then not used.
std::string NextMessage(ScriptRun& R) {
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  return ScriptText(R, n);
}

// A stored text goes in as one attribute line; a ">" in it would end the
// value early, so it is left out.
std::string Storable(const std::string& Msg) {
  std::string out;
  for (char c : Msg)
    if (c != '>') out += c;
  return out;
}
void StoreText(VrennPtr V, const std::string& Key, const std::string& Msg) {
  // Builds the line as the key followed by the text in angle brackets, as in MEMO <Meet me at the
  // gate>. The whole line is cut to length, key and brackets included.
  SetSAtt(V->SA, CutAttributeLine(Key + " <" + Storable(Msg) + ">"));
}

void ProcessPrint(ScriptRun& R) {
  std::string msg = NextMessage(R);
  if (!msg.empty()) ZS_Say(msg);
}

void ProcessAlert(ScriptRun& R) {
  std::string msg = NextMessage(R);
  if (msg.empty()) return;
  // The menu serves only to hold the text until a key is pressed; its two answers are empty and
  // the result is dropped.
  YesNoMenu(R.GB, msg, "", "");
  if (R.GB != nullptr) GFCombatDisplay(R.GB);
}

// Unlike news and e-mail, an empty message is stored too. CollectMemos passes over empty values,
// so it adds no page to the memo browser.
void ProcessMemo(ScriptRun& R) {
  std::string msg = NextMessage(R);
  if (VrennIsLive(R.Source)) StoreText(R.Source, "MEMO", msg);
}

void ProcessNews(ScriptRun& R) {
  std::string msg = NextMessage(R);
  if (!msg.empty() && VrennIsLive(R.Source)) StoreText(R.Source, "NEWS", msg);
}

void ProcessEmail(ScriptRun& R) {
  std::string msg = NextMessage(R);
  if (!msg.empty() && VrennIsLive(R.Source)) StoreText(R.Source, "EMAIL", msg);
  VrennPtr pc = VG_LocatePC(R.GB);
  // Only the notice depends on the character's communication ability. The mail itself is filed
  // above in either case.
  if (VrennIsLive(pc) && HasPCommCapability(pc, 2)) ZS_Say(MsgString("ZS_EMail"));
  // Puts back the NPC set aside in I_NPC_Org. This has to wait until the message has been built,
  // because its phrases are made with I_NPC. The pointer is copied first and cleared afterwards.
  if (I_NPC_Org != nullptr) {
    I_NPC = I_NPC_Org.get();
    I_NPC_Org = nullptr;
  }
}

// Filed with the adventure and not with the source, because that is where ProcessVictory gathers
// the entries for its report.
void ProcessHistory(ScriptRun& R) {
  std::string msg = NextMessage(R);
  VrennPtr adv = VG_LocateAdventure(R.GB, R.Source);
  if (!msg.empty() && VrennIsLive(adv)) AddSAtt(adv->SA, "HISTORY", Storable(msg));
}

// The word names a front-end message and the value takes the place of its hash mark: "# credits
// received" with 50 becomes "50 credits received".
void ProcessValueMessage(ScriptRun& R) {
  std::string key = ExtractWord(R.Event);
  int32_t v = ScriptValue(R.Event, R.GB, R.Source);
  std::string msg = ReplaceHash(MsgString(key), BStr(v));
  if (!msg.empty()) ZS_Say(msg);
}

// Brings back what a full-screen text has covered: the conversation with both speakers if one is
// open, otherwise the map.
void RestoreDisplay(GameBoardPtr GB) {
  if (IntMenu != nullptr && VrennIsLive(I_NPC)) {
    SetupInteractDisplay(TeamColor(GB, I_NPC));
    DisplayVrennInfo(I_NPC, GB);
    if (VrennIsLive(I_PC)) DisplayVrennInfo(I_PC, GB, ZONE_INTERACTMENU);
  } else if (GB != nullptr) {
    GFCombatDisplay(GB);
  }
}

void ProcessMoreText(ScriptRun& R) {
  std::string word = ExtractWord(R.Event);
  // The word is not the file name but is looked up through the source to get it, so without a
  // source nothing is shown.
  std::string name = R.Source == nullptr ? std::string() : ZS_GetString(R.Source, word);
  // The name is checked before it is joined to the directory; a refused name ends the command
  // without opening a file.
  if (name.empty() || !ZS_CheckFileName(name, "MORETEXT")) return;
  SAttPtr list = LoadStringList(std::string(SERIES_DIRECTORY) + name);
  if (list == nullptr) {
    ZS_Say("ERROR: MORETEXT: \"" + name + "\" is not found.");
    return;
  }
  // Each line is rewritten in place, so the list shown below already holds the finished text.
  for (SAttPtr s = list; s != nullptr; s = s->Next) FormatMessageString(s->Info, R.GB, R.Source);
  MoreText(list, 1);
  DisposeSAtt(list);
  RestoreDisplay(R.GB);
}

void ProcessMoreMemo(ScriptRun& R) {
  std::string tag = ExtractWord(R.Event);
  BrowseMemoType(R.GB, tag);
  if (R.GB != nullptr) GFCombatDisplay(R.GB);
}

// ---------------------------------------------------------------------------
// The report of a won campaign.

void Line(SAttPtr& L, const std::string& S) { StoreSAtt(L, S.empty() ? std::string(" ") : S); }

// Lists a sibling list and all it holds, two spaces deeper per level. The mark tells how an item
// is held: "+" for inventory, ">" for a built-in part. A carried item appears as "  +Name" and a
// part of it as "    >Name".
void EquipmentListing(SAttPtr& L, VrennPtr List, const std::string& Prefix, const std::string& Mark, int Depth) {
  if (Depth > 64) return;  // trees are bounded by the reader; this keeps a damaged one from running on
  for (VrennPtr v = List; v != nullptr; v = v->Next) {
    if (!VrennIsLive(v)) continue;
    // A vrenn of this kind gets no line of its own, but what it holds is still listed one level
    // deeper.
    if (v->G != VG_ABSOLUTELYNOTHING) {
      Line(L, Prefix + Mark + VrennName(v));
      std::string desc = ExtendedDescription(v);
      if (!desc.empty()) Line(L, Prefix + " " + desc);
    }
    if (v->G == VG_COCKPIT) continue;  // the pilot is not equipment
    EquipmentListing(L, v->InvCom, Prefix + "  ", "+", Depth + 1);
    EquipmentListing(L, v->SubCom, Prefix + "  ", ">", Depth + 1);
  }
}

void PadTo(std::string& S, int Width) {
  // Measures columns and not bytes, so names with multi-byte characters line up as well. The count
  // ends the loop even if the measured width does not grow.
  for (int guard = 0; WidthMBCharStr(S) < Width && guard < 64; ++guard) S += ' ';
}

// Writes the character's part of the victory report, from name and stats to the equipment. Only
// appends to the list, so the caller can add more after it. The board may be null: the time is
// then given as 0 and the faction is left out.
void CharacterReport(SAttPtr& L, GameBoardPtr GB, VrennPtr PC) {
  Line(L, VrennName(PC));
  Line(L, JobAgeGenderDesc(PC));
  Line(L, TimeString(GB == nullptr ? 0 : GB->ComTime));
  Line(L, " ");
  for (int i = 1; i <= NumVrennStats; ++i) {
    std::string s = I18N_Name("StatName", StatName(i));
    PadTo(s, 20);
    int32_t v = PC->Stat[i];
    // Three points of a stat make one rank, rounded up: 10 gives (10 + 2) / 3 = 4. Ranks stop at
    // 7, so 19 and 30 share a description.
    int32_t rank = std::clamp<int32_t>((v + 2) / 3, 0, 7);
    Line(L, s + BStr(v) + "  (" + MsgString("STATRANK" + BStr(rank)) + ")");
  }
  Line(L, "");
  int32_t total = NAttValue(PC->NA, NAG_EXPERIENCE, NAS_TOTALXP);
  // Subtracted in 64 bits, since the difference of two 32-bit numbers may not fit in 32; it is cut
  // to that range when printed.
  int64_t left = static_cast<int64_t>(total) - NAttValue(PC->NA, NAG_EXPERIENCE, NAS_SPENTXP);
  Line(L, MsgString("INFO_XP") + " " + BStr(total));
  Line(L, MsgString("INFO_XPLeft") + " " + BStr(static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX))));
  Line(L, MsgString("INFO_Credits") + " " + BStr(NAttValue(PC->NA, NAG_EXPERIENCE, NAS_CREDITS)));
  int32_t fid = NAttValue(PC->NA, NAG_PERSONAL, NAS_FACTIONID);
  VrennPtr fac = fid == 0 || GB == nullptr ? nullptr : SeekFaction(GB->Scene, fid);
  if (VrennIsLive(fac)) {
    Line(L, ReplaceHash(I18N_MsgString("ProcessVictory", "History_Faction"), VrennName(fac), PCRankName(GB, nullptr)));
    Line(L, "");
  }
  for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
    // Traits are stored under negative indices, so trait 3 is found at -3. The sign of the value
    // goes into the description, and the number is printed without it.
    int32_t v = NAttValue(PC->NA, NAG_CHARDESCRIPTION, static_cast<int16_t>(-t));
    if (v == 0) continue;
    Line(L, ReplaceHash(I18N_MsgString("ProcessVictory", "History_Traits"), PersonalityTraitDesc(t, v, true),
                        BStr(std::abs(v))));
  }
  Line(L, "");
  // Remembers whether a talent was listed, so that no stray blank line is added when there is
  // none.
  bool any = false;
  for (int t = 1; t <= NUMTALENT; ++t) {
    if (!HasTalent(PC, t)) continue;
    any = true;
    Line(L, MsgString("TALENT" + BStr(t)));
    Line(L, "  " + MsgString("TALENTDESC" + BStr(t)));
  }
  if (any) Line(L, "");
  for (int s = 1; s <= NUMSKILL; ++s) {
    int32_t r = NAttValue(PC->NA, NAG_SKILL, static_cast<int16_t>(s));
    if (r <= 0) continue;
    // Shows both the bare rank and the value that SkillValue works out for this character.
    Line(L, ReplaceHash(I18N_MsgString("ProcessVictory", "History_Skills"), I18N_Name("SkillMan", SkillMan(s).Name),
                        BStr(r), BStr(SkillValue(PC, s))));
  }
  Line(L, "");
  EquipmentListing(L, PC->InvCom, "  ", "+", 0);
  EquipmentListing(L, PC->SubCom, "  ", ">", 0);
  Line(L, "");
}

// Announces the victory, waits for a key, then gathers the character, the history and the player's
// mecha into one list, which is saved and also shown. Any of the three parts may be absent, and
// the report is made from the rest.
void ProcessVictory(ScriptRun& R) {
  ZS_Say(MsgString("HISTORY_AnnounceVictory"));
  EndOfGameMoreKey();
  SAttPtr lines = nullptr;
  // The player may be sitting in a mecha; LocatePilot makes the report about the character inside
  // it.
  VrennPtr pc = LocatePilot(VG_LocatePC(R.GB));
  std::string name = "out";
  if (VrennIsLive(pc)) {
    name = VrennName(pc);
    CharacterReport(lines, R.GB, pc);
  }
  VrennPtr adv = R.GB == nullptr || R.GB->Scene == nullptr ? nullptr : FindRoot(R.GB->Scene);
  if (VrennIsLive(adv)) {
    adv->S = 1;  // the campaign is won
    // Only the first seven letters are compared, in any case, so each entry whose key begins with
    // HISTORY is taken, in list order.
    for (SAttPtr s = adv->SA; s != nullptr; s = s->Next)
      if (SAttIsLive(s) && UpCase(s->Info.substr(0, 7)) == "HISTORY") Line(lines, RetrieveAString(s->Info));
  }
  if (R.GB != nullptr) {
    for (VrennPtr m = R.GB->Meks; m != nullptr; m = m->Next) {
      if (!VrennIsLive(m) || m->G != VG_MECHA || ZS_TeamOf(m) != NAV_DEFPLAYERTEAM) continue;
      Line(lines, FullVrennName(m));
      EquipmentListing(lines, m->InvCom, "  ", "+", 0);
      EquipmentListing(lines, m->SubCom, "  ", ">", 0);
      Line(lines, "");
    }
  }
  std::string file = ZS_VictoryFileName(name);
  // A failed save is only reported. The list is still shown and then freed.
  if (!SaveStringList(file, lines)) ZS_Say("ERROR: The report could not be written to \"" + file + "\".");
  MoreText(lines, 1);
  DisposeSAtt(lines);
  if (R.GB != nullptr) GFCombatDisplay(R.GB);
}

// Supplies the two things the hook's callers do not pass, the list to choose from and the zone for
// the menu.
void SelectMechaForPC(GameBoardPtr GB, VrennPtr PC) {
  if (GB != nullptr) MechaSelectionMenu(GB, GB->Meks, PC, ZONE_USAGEMENU);
}

}  // namespace

// Example: the name "J.R" has its dot written as "%2E", so the only dot left in the file name is
// the one before "txt". ProcessVictory passes "out" when there is no live character.
std::string ZS_VictoryFileName(const std::string& PCName) {
  // The encoded name keeps its dots; a run of them would read as a step
  // out of the directory, so every dot is escaped the same way.
  std::string name;
  for (char c : TextEncode(PCName)) name += c == '.' ? std::string("%2E") : std::string(1, c);
  return std::string(SAVE_GAME_DIRECTORY) + "Victory_" + name + ".txt";
}

void RegisterOutputCommands() {
  InitScriptMenus();
  // Starts from a fresh set in which only this hook is filled in. Hooks installed before this call
  // are not copied into it, so others have to be added afterwards.
  ScriptHooks hooks;
  hooks.SelectMechaForPC = &SelectMechaForPC;
  SetScriptHooks(hooks);
  RegisterScriptCommand("PRINT", &ProcessPrint);
  RegisterScriptCommand("ALERT", &ProcessAlert);
  RegisterScriptCommand("MEMO", &ProcessMemo);
  RegisterScriptCommand("NEWS", &ProcessNews);
  RegisterScriptCommand("EMAIL", &ProcessEmail);
  RegisterScriptCommand("HISTORY", &ProcessHistory);
  RegisterScriptCommand("VICTORY", &ProcessVictory);
  RegisterScriptCommand("VMSG", &ProcessValueMessage);
  RegisterScriptCommand("MORETEXT", &ProcessMoreText);
  RegisterScriptCommand("MOREMEMO", &ProcessMoreMemo);
}
