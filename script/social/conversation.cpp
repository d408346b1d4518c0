/*
 * Runs a conversation between the player's character and an NPC, from greeting to clean-up, and
 * supplies the script commands that steer it. HandleInteract puts the speakers, menu, rumours and
 * endurance into shared globals, then loops: a menu choice runs a RESULT script or a built-in
 * action, and the commands change the same globals while they run. Because a script can start
 * another conversation, the globals are saved on entry and restored on exit. InitSocial loads the
 * chat lists and installs the hooks; the commands are registered by a separate call.
 */
#include "script/social/conversation.h"

#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/chartables.h"
#include "core/model/kindmath.h"
#include "core/model/vrennutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "script/engine/grabvrenn.h"
#include "script/engine/zorvascript.h"
#include "script/engine/zscmdutil.h"
#include "script/engine/zscommands.h"
#include "script/engine/zshooks.h"
#include "script/engine/zsmenus.h"
#include "script/engine/zsmessage.h"
#include "script/engine/zsvalue.h"
#include "script/social/chat.h"
#include "script/social/reaction.h"
#include "script/story/factions.h"
#include "script/story/identifiers.h"
#include "script/upcalls.h"
#include "world/clock/clock.h"

using namespace kinds;

namespace {

VrennPtr LiveOrNil(VrennPtr v) { return Live(v) ? v : nullptr; }
VrennPtr SceneOf(GameBoardPtr GB) { return GB != nullptr ? GB->Scene : nullptr; }
int32_t CIDOf(const Vrenn* v) { return NAttValue(v->NA, NAG_PERSONAL, NAS_CID); }
bool OnLancemateTeam(const Vrenn* v) { return ZS_TeamOf(v) == NAV_LANCEMATETEAM; }

// There is one listener at a time; NPCLine calls it for every line, including those that are not
// drawn at once.
ChatLineListener g_line_listener = nullptr;

// The NPC's line: kept for the conversation screen's repaint (the text
// screen writes it at once) and, when asked, drawn now as well.
void NPCLine(const std::string& Line, bool Now) {
  // Stored first, because both the drawing and the listener read the line back through
  // ChatMessage().
  SetChatMessage(Line);
  if (Now) NFGameMsg(ChatMessage(), ZONE_INTERACTMSG, InfoHiLight);
  if (g_line_listener != nullptr) g_line_listener(ChatMessage());
}

// What an inner conversation (a script that starts one while another is
// open) must give back to the outer one.
struct ConversationState {
  // Take fills these members by position, so their order must match its brace list.
  RPGMenu* menu;
  VrennPtr pc, npc, org;
  SAttPtr rumors;
  int16_t endurance;
  GameBoardPtr board;
  std::string line;
  int react, chat_endurance;

  static ConversationState Take() {
    ConversationState s{IntMenu.get(), I_PC.get(), I_NPC.get(), I_NPC_Org.get(), I_Rumors.get(),
                        I_Endurance, ZSRD_GameBoard.get(), ChatMessage(), ChatReact(), ChatEndurance()};
    return s;
  }
  void Restore() const {
    IntMenu = menu;
    I_PC = pc;
    I_NPC = npc;
    I_NPC_Org = org;
    I_Rumors = rumors;
    I_Endurance = endurance;
    ZSRD_GameBoard = board;
    // The header and line of an outer conversation come back; after the
    // outermost one they stay as they were last shown.
    if (menu != nullptr) {
      SetChatReact(react);
      SetChatEndurance(chat_endurance);
      SetChatMessage(line);
    }
  }
};

// The cheat keys of the conversation menu: -5 repeats the NPC's line in the
// console, -6 and -7 edit the NPC's portrait and name.
bool CheatChoice(GameBoardPtr GB, int32_t Choice) {
  switch (Choice) {
    case -5:
      if (FrontendRedrawsMap()) DialogMsg(ChatMessage());
      return true;
    case -6:
      if (Live(I_NPC)) ScriptUp().SelectPortrait(I_NPC.get());
      return true;
    case -7:
      if (Live(I_NPC)) ScriptUp().RenameMecha(GB, I_NPC.get());
      return true;
    default:
      return false;
  }
}

// The whole tree a persona lives in loses its empty vrenns (plot elements
// a script turned into nothing).
void PruneTree(VrennPtr Part) {
  VrennPtr root = FindRoot(Part);
  if (root == nullptr) return;
  // A root that is itself empty is disposed as a whole, so its children are not looked at.
  if (root->G == VG_ABSOLUTELYNOTHING) {
    Mark_VG_DisposeVrenn(root);
    return;
  }
  PruneNothings(root->SubCom);
  PruneNothings(root->InvCom);
}

}  // namespace

// Hands back the previous listener so that the caller can put it back later.
ChatLineListener SetChatLineListener(ChatLineListener Listener) {
  ChatLineListener old = g_line_listener;
  g_line_listener = Listener;
  return old;
}

// Above a reaction of 20 the count rises by one for every 7 points: 21 gives 1 and 41 gives 4. A
// charm above 12 adds a random extra, so 15 adds 0 to 3.
int16_t FreeRumorsAtStart(int32_t React, int32_t Charm) {
  i64 n = React > 20 ? (i64{React} - 13) / 7 : 0;
  if (Charm > 12) n += Random(Charm - 11);
  return Sat16(n);
}

// Liking shortens the wait, and so does endurance left unused, but the result is at least 60 past
// ComTime. At ComTime 10000, a reaction of 40 with endurance 6 gives 10600; a reaction of 100 with
// endurance 10 works out at 9500 and is raised to 10060.
int32_t RetalkTime(int32_t ComTime, int32_t React, int32_t Endurance) {
  i64 t = i64{ComTime} - 15 * i64{React} + 1500 - 50 * i64{Endurance};
  return Sat32(std::max(t, i64{ComTime} + 60));
}

// Interact is the vrenn whose scripts drive the talk and may be nil, in which case only plain chat
// is offered. PC, NPC and GB are required, and without them nothing is touched.
void HandleInteract(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, VrennPtr Interact) {
  PC = LiveOrNil(PC);
  NPC = LiveOrNil(NPC);
  Interact = LiveOrNil(Interact);
  if (GB == nullptr || PC == nullptr || NPC == nullptr) return;
  // Must come before the first assignment to the globals, since Restore can only give back what
  // was there at this point.
  const ConversationState outer = ConversationState::Take();
  VrennPtr scene = SceneOf(GB);

  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_INTERACTMENU);
  if (Cheat_NPC_Edit) {
    AddRPGMenuKey(menu, '.', -5);
    AddRPGMenuKey(menu, KeyMap[KMC_SELECTPORTRAIT].KCode, -6);
    AddRPGMenuKey(menu, KeyMap[KMC_RENAMEMECHA].KCode, -7);
  }
  IntMenu = menu;
  SetupInteractDisplay(TeamColor(GB, NPC));
  DisplayVrennInfo(NPC, GB);
  DisplayVrennInfo(PC, GB, ZONE_MENU);

  I_PC = PC;
  I_NPC = NPC;
  I_NPC_Org = nullptr;
  I_Rumors = CreateRumorList(GB, PC, NPC);
  ZSRD_GameBoard = GB;
  SetChatMessage("");

  // An NPC approached before its retalk time has endurance for one point only, so the talk ends as
  // soon as it drops.
  I_Endurance = GB->ComTime < NAttValue(NPC->NA, NAG_PERSONAL, NAS_RETALK) ? 1 : 10;
  int16_t free_rumors = FreeRumorsAtStart(ReactionScore(scene, PC, NPC), CStat(PC, 8));

  std::string greeting;
  // A lancemate whose Interact hangs directly under a scene gets plain chat instead of its
  // GREETING script.
  if (OnLancemateTeam(NPC) && Interact != nullptr && Interact->Parent != nullptr && Interact->Parent->G == VG_SCENE)
    greeting = "SAYANYTHING NEWCHAT";
  else if (Interact != nullptr)
    greeting = ZS_GetString(Interact, "GREETING");
  else
    greeting = "SAYANYTHING NEWCHAT";
  std::string trigger = "Greeting";
  InvokeEvent(greeting, GB, Interact, trigger);

  // The menu stays ours for the whole conversation; when a script of the
  // conversation has run the trigger handler (which lets go of IntMenu),
  // the conversation is over.
  auto open = [&] { return IntMenu.get() == menu && menu->NumItem > 0; };
  int32_t choice = -1;
  // The body runs at least once. If the greeting left no menu or an empty one, choice becomes -1
  // and the loop ends without asking the player.
  do {
    if (open()) {
      int16_t react = ReactionScore(scene, I_PC, I_NPC);
      // A script or a nested conversation may have changed these, and InteractRedraw takes the
      // board and reaction from them while the menu waits.
      ZSRD_GameBoard = GB;
      SetChatReact(react);
      SetChatEndurance(I_Endurance);
      DisplayInteractStatus(GB, I_NPC, react, I_Endurance);
      do {
        choice = SelectMenu(menu, &InteractRedraw);
      } while (Cheat_NPC_Edit && CheatChoice(GB, choice));
    } else {
      choice = -1;
    }
    if (choice >= 0) {
      // Checked again on each round because the script of an earlier answer may have removed
      // Interact. Choice 3 runs the RESULT3 script.
      VrennPtr source = LiveOrNil(Interact);
      InvokeEvent(ZS_GetString(source, "RESULT" + BStr(choice)), GB, source, trigger);
    } else if (choice == CMD_CHAT) {
      HandleChat(GB, free_rumors);
    } else if (choice == CMD_JOIN) {
      AttemptJoin(GB);
    } else if (choice == CMD_QUIT) {
      HandleQuit(GB);
    }
  } while (choice != -1 && open() && I_Endurance >= 1 && I_NPC != nullptr);

  // A script ended the talk: the player reads the last line first.
  if (IntMenu.get() != menu || menu->NumItem == 0) {
    if (FrontendRedrawsMap()) {
      InteractRedraw();
      QMFlip();
    }
    if (Cheat_NPC_Edit) {
      // The count limits the wait in case no ending key arrives. Space, Escape, Backspace, Return
      // and line feed all end it.
      for (int guard = 0; guard < 10000; ++guard) {
        unsigned char k = RPGKey();
        if (k == ' ' || k == 27 || k == 8 || k == 13 || k == 10) break;
        if (k == '.' && FrontendRedrawsMap()) DialogMsg(ChatMessage());
      }
    } else {
      EndOfGameMoreKey();
    }
  }

  // SETNPC may have changed the speaker or left none, so the NPC is read again instead of trusting
  // the one passed in.
  VrennPtr npc_now = LiveOrNil(I_NPC);
  // Talking until endurance is gone costs 5 points of relation with the current NPC, or with the
  // first one if there is none now.
  if (I_Endurance < 1) {
    VrennPtr who = npc_now != nullptr ? npc_now : LiveOrNil(NPC);
    if (who != nullptr && Live(PC)) {
      AddNAtt(PC->NA, NAG_REACTIONSCORE, Sat16(CIDOf(who)), -5);
      AddReputation(PC, 3, 1);
    }
  }
  // Pruning waits until the loop is over, because the loop reads its RESULT scripts from Interact.
  if (Live(Interact)) {
    PruneTree(Interact);
    Require_GFCombatDisplay = true;
  }
  if (npc_now != nullptr && SCRIPT_DynamicEncounter == nullptr) {
    SetNAtt(npc_now->NA, NAG_PERSONAL, NAS_RETALK,
            RetalkTime(GB->ComTime, ReactionScore(scene, PC, npc_now), I_Endurance));
  }

  // Order matters here: IntMenu is cleared before its menu is freed, and this conversation's
  // rumours are disposed before Restore puts the outer list into I_Rumors. Restoring first would
  // free the outer list instead.
  IntMenu = nullptr;
  DisposeRPGMenu(menu);
  DisposeSAtt(I_Rumors.Var());
  I_NPC_Org = nullptr;
  ClrZone(ZONE_INTERACTTOTAL);
  outer.Restore();
}

// Starts a talk by CID. The NPC is looked for on the board first and then in the whole tree the
// scene belongs to, and its persona supplies the scripts.
void ForceInteract(GameBoardPtr GB, int32_t CID) {
  if (GB == nullptr) return;
  VrennPtr pc = LocatePilot(VG_LocatePC(GB));
  VrennPtr npc = LiveOrNil(SeekVrennByCID(GB->Meks, CID));
  if (npc == nullptr && GB->Scene != nullptr) npc = LiveOrNil(SeekVrennByCID(FindRoot(GB->Scene), CID));
  VrennPtr persona = SeekPersona(GB, CID);
  if (Live(pc) && npc != nullptr && NotDestroyed(pc)) {
    // Clearing the retalk time keeps HandleInteract from opening with the reduced endurance of 1.
    SetNAtt(npc->NA, NAG_PERSONAL, NAS_RETALK, 0);
    HandleInteract(GB, pc, npc, persona);
  }
  DisplayMap(GB);
}

void HandleChat(GameBoardPtr GB, int16_t& FreeRumors) {
  std::string line = DoChatting(GB, I_Rumors.Var(), I_PC, I_NPC, I_Endurance, FreeRumors);
  NPCLine(line, false);
  // One exchange takes 16 to 30 units of game time.
  int32_t r = Random(15);
  QuickTime(GB, r + 16);
}

// The tests run in order and the first that fails picks the answer: reaction, then a plot the NPC
// is tied up in, then free lancemate points. With Stat[8] at 15 the reaction must reach 20, and
// with two lancemates present 4 points are needed.
void AttemptJoin(GameBoardPtr GB) {
  if (!Live(I_NPC) || !Live(I_PC)) return;
  int32_t needed = i64{LancematesPresent(GB)} + 2;
  std::string key;
  VrennPtr scene = SceneOf(GB);
  VrennPtr adv = scene != nullptr ? FindRoot(scene) : nullptr;
  if (ReactionScore(scene, I_PC, I_NPC) < 50 - 2 * i64{I_PC->Stat[8]}) {
    key = "JOIN_REFUSE";
  } else if (adv != nullptr && FindPersonaPlot(adv, CIDOf(I_NPC)) != nullptr) {
    key = "JOIN_BUSY";
  } else if (LancematePoints(I_PC) >= needed) {
    key = "JOIN_JOIN";
    AddLancemate(GB, I_NPC);
  } else {
    key = "JOIN_NOPOINT";
  }
  NPCLine(MsgString(key), false);
}

void HandleQuit(GameBoardPtr GB) {
  if (!Live(I_NPC)) return;
  NPCLine(MsgString("QUIT_LANCE"), false);
  RemoveLancemate(GB, I_NPC);
}

void AddLancemate(GameBoardPtr GB, VrennPtr NPC) {
  if (!Live(NPC)) return;
  // The trigger names the team the NPC is leaving, so it has to be set before the team is
  // overwritten; leaving team 3 gives NU3.
  SetTrigger(GB, "NU" + BStr(ZS_TeamOf(NPC)));
  SetNAtt(NPC->NA, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
}

void RemoveLancemate(GameBoardPtr GB, VrennPtr NPC) {
  if (!Live(NPC)) return;
  VrennPtr scene = SceneOf(GB);
  // In a temporary scene (an encounter hanging in the adventure's
  // inventory) there is no team to go back to.
  if (scene != nullptr && IsInvCom(scene)) return;
  // Written before the hook is called, so that the team choice can already find it on the NPC.
  SetSAtt(NPC->SA, "TEAMDATA <Ally>");
  if (const auto choose = GetScriptHooks().ChooseTeam) choose(NPC, scene);
}

// Marks empty vrenns and searches the children of the others. p->Next is read after p was marked,
// so marking must leave p linked in its list.
void PruneNothings(VrennPtr LList) {
  for (VrennPtr p = LList; p != nullptr; p = p->Next) {
    if (p->G == VG_ABSOLUTELYNOTHING) {
      Mark_VG_DisposeVrenn(p);
    } else {
      PruneNothings(p->SubCom);
      PruneNothings(p->InvCom);
    }
  }
}

// Passed to SelectMenu as a bare function, so everything it draws comes from globals. The board,
// reaction and line must therefore be set before the menu opens.
void InteractRedraw() {
  GameBoardPtr gb = ZSRD_GameBoard;
  QuickCombatDisplay(gb);
  SetupInteractDisplay(TeamColor(gb, I_NPC));
  if (Live(I_NPC)) {
    DisplayInteractStatus(gb, I_NPC, ChatReact(), I_Endurance);
    DisplayVrennInfo(I_NPC, gb);
  }
  NFGameMsg(ChatMessage(), ZONE_INTERACTMSG, InfoHiLight);
}

// ---------------------------------------------------------------------------
// The conversation commands.

namespace {

bool ConversationOpen() { return IntMenu != nullptr; }

void ProcessSetNPC(ScriptRun& R) {
  int32_t id = ScriptValue(R.Event, R.GB, R.Source);
  if (id <= 0) {
    ZS_Say("ERROR: NPC not found. " + Make_ErrorMessage_ZSL(R.Source, R.Event));
    ZS_ReportContext(R.Event);
    return;
  }
  // Kept only on the first change, so several SETNPC commands in one talk still remember the NPC
  // it began with.
  if (I_NPC_Org == nullptr) I_NPC_Org = I_NPC.get();
  VrennPtr scene = SceneOf(R.GB);
  // An id that is not found leaves I_NPC nil, and HandleInteract's loop then ends. An id of 0 or
  // less was reported above and keeps the current speaker.
  I_NPC = scene != nullptr ? LiveOrNil(SeekVrennByCID(FindRoot(scene), id)) : nullptr;
}

// The value is cut off before any test, so the rest of the event stays in step. Outside a
// conversation the line goes out through ZS_Say instead of the NPC's line.
void ProcessSay(ScriptRun& R) {
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  std::string line = ZS_ChatFormat(GetTheMessage("msg", n, R.GB, R.Source), I_NPC);
  if (!ConversationOpen()) {
    if (!line.empty()) ZS_Say(line);
    return;
  }
  if (!line.empty()) NPCLine(line, true);
}

void ProcessSayAnything(ScriptRun& R) {
  // The words are fitted to the script's source and not to I_NPC. They are drawn at once only when
  // the frontend does not redraw the map.
  NPCLine(IdleChatter(R.Source), !FrontendRedrawsMap());
}

// Replaces whatever the menu held. Join appears when the NPC's relationship value is above 0 and
// it is not yet a lancemate, Quit Lance only for a lancemate. Goodbye returns -1, which ends the
// loop.
void ProcessNewChat(ScriptRun&) {
  if (!ConversationOpen()) return;
  RPGMenu* m = IntMenu;
  ClearMenu(m);
  AddRPGMenuItem(m, I18N_MsgString("ProcessNewChat", "Chat"), CMD_CHAT);
  VrennPtr npc = LiveOrNil(I_NPC);
  if (npc != nullptr && NAttValue(npc->NA, NAG_RELATIONSHIP, 0) > 0 && !OnLancemateTeam(npc))
    AddRPGMenuItem(m, I18N_MsgString("ProcessNewChat", "Join"), CMD_JOIN);
  if (npc != nullptr && OnLancemateTeam(npc))
    AddRPGMenuItem(m, I18N_MsgString("ProcessNewChat", "Quit Lance"), CMD_QUIT);
  AddRPGMenuItem(m, I18N_MsgString("ProcessNewChat", "Goodbye"), -1);
}

void ProcessEndChat(ScriptRun&) {
  // An empty menu is the sign that the talk is over: HandleInteract leaves its loop and lets the
  // player read the last line.
  if (ConversationOpen()) ClearMenu(IntMenu);
}

// The number n links three things: PROMPTn is the text, n is the menu value, and HandleInteract
// runs RESULTn when it is picked. The text is filled with the PC as speaker, and an empty one adds
// no item.
void ProcessAddChat(ScriptRun& R) {
  int32_t n = ScriptValue(R.Event, R.GB, R.Source);
  // Tested after n is read, so the argument is used up even when nothing is added.
  if (!ConversationOpen() || !Live(R.Source)) return;
  std::string text = GetTheMessage("PROMPT", n, R.GB, R.Source);
  std::size_t b = text.find_first_not_of(' ');
  text.erase(0, b == std::string::npos ? text.size() : b);
  text = ZS_ChatFormat(text, I_PC);
  if (text.empty()) return;
  if (Cheat_Chat_ReverseSort) PushRPGMenuItemFront(IntMenu, text, n);
  else AddRPGMenuItem(IntMenu, text, n);
}

// A label argument's text; an empty word passes the empty text.
std::string LabelArgument(ScriptRun& R) {
  std::string word = ExtractWord(R.Event);
  return word.empty() ? std::string() : ZS_LabelText(R.Source, word);
}

void ProcessShop(ScriptRun& R) {
  std::string wares = LabelArgument(R);
  ScriptUp().OpenShop(R.GB, I_PC.get(), I_NPC.get(), wares);
}

void ProcessSchool(ScriptRun& R) {
  std::string skills = LabelArgument(R);
  ScriptUp().OpenSchool(R.GB, I_PC.get(), I_NPC.get(), skills);
}

void ProcessExpressDelivery(ScriptRun& R) { ScriptUp().ExpressDelivery(R.GB, I_PC.get(), I_NPC.get()); }

int32_t ReactionHook(VrennPtr Scene, VrennPtr PC, VrennPtr NPC) { return ReactionScore(Scene, PC, NPC); }

}  // namespace

// The fallback greeting in HandleInteract uses the names SAYANYTHING and NEWCHAT, so renaming
// either means changing it there too.
void RegisterConversationCommands() {
  RegisterScriptCommand("SETNPC", &ProcessSetNPC);
  RegisterScriptCommand("SAY", &ProcessSay);
  RegisterScriptCommand("SAYANYTHING", &ProcessSayAnything);
  RegisterScriptCommand("NEWCHAT", &ProcessNewChat);
  RegisterScriptCommand("ENDCHAT", &ProcessEndChat);
  RegisterScriptCommand("ADDCHAT", &ProcessAddChat);
  RegisterScriptCommand("SHOP", &ProcessShop);
  RegisterScriptCommand("SCHOOL", &ProcessSchool);
  RegisterScriptCommand("EXPRESSDELIVERY", &ProcessExpressDelivery);
}

void InitSocial() {
  UnitStartLine("zsocial.pp");
  InitChat();
  // The hooks let script code reach these functions without including this unit.
  ScriptHooks hooks;
  hooks.ForceInteract = &ForceInteract;
  hooks.ReactionScore = &ReactionHook;
  hooks.FormatChatStringByGender = &FormatChatStringByGender;
  hooks.IsSexy = &IsSexy;
  hooks.RemoveLancemate = &RemoveLancemate;
  SetScriptHooks(hooks);
}

void DoneSocial() {
  UnitDoneLine("zsocial.pp");
  DoneChat();
}
