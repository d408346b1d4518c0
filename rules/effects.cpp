// The attack history and the report of an attack.
#include "rules/effects.h"

#include <initializer_list>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/sattnumbers.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/qmmodule.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/action.h"
#include "rules/damage.h"
#include "rules/effects_internal.h"

// Turns the outcome of an attack into numbered text and animation entries on one list. The
// resolution fills the ATTACK_ values, then Indicate_Latest_Attack or Indicate_Attack_Effect reads
// them, builds a report line from message pieces and adds the matching animation. Text and
// animation entries alike go through AddHistory under a label that holds EFFECTS_Event_Order, so
// callers raise that number before recording what belongs to a later event. InitEffects has to run
// first: it loads the messages and registers the shared pointers.
SmartPointer<SAtt> ATTACK_History;
int16_t EFFECTS_Event_Order = 0;

int16_t ATTACK_AttackRoll = 0;
int16_t ATTACK_HiDefRoll = 0;
bool ATTACK_Error = false;
bool ATTACK_ItHit = false;
bool ATTACK_Dodge = false;
bool ATTACK_Parry = false;
bool ATTACK_Resist = false;
int32_t ATTACK_DamageDone = 0;
int16_t ATTACK_MOS = 0;
int16_t ATTACK_NumberOfHits = 0;
int16_t ATTACK_AttSkillRank = 0;
int16_t ATTACK_DefSkillRank = 0;
int32_t ATTACK_AttackerDamage = 0;
SmartPointer<Vrenn> ATTACK_AMaster;
SmartPointer<Vrenn> ATTACK_TMaster;
SmartPointer<Vrenn> ATTACK_TPilot;
// These flags gate parts of the report: while one is false, the destruction of that master or the
// fate of that pilot is not told, whatever its state.
bool ATTACK_TMasterOK = false;
bool ATTACK_TPilotOK = false;
bool ATTACK_TMasterMove = false;

SAttPtr FX_Messages = nullptr;

namespace {

using effects_internal::FX;
using effects_internal::Image;

// An explosion adds hundreds of numbered entries to the history; their
// numbers are kept here rather than found by reading the history each time.
SAttNumbering g_history_numbers;

// The remembered numbers are only right while the list changes through this call. Other code that
// disposes or edits the list must have them forgotten.
void AddHistory(const std::string& label, const std::string& text) {
  AddNumberedSAtt(ATTACK_History.Var(), g_history_numbers, label, text);
}

// For event 1 and "ANIM_" this gives "ANIM_1_". The closing underscore keeps event 1 from being a
// prefix of event 12.
std::string EventLabel(const char* head) { return std::string(head) + BStr(EFFECTS_Event_Order) + "_"; }

// Without an image the record is the numbers alone; the SATT_POINTANIMATION key is not written
// with nothing after it.
void AddRecord(const std::string& record, const std::string& image) {
  std::string r = record;
  if (!image.empty()) r += std::string(" ") + SATT_POINTANIMATION + " " + image;
  AddHistory(EventLabel("ANIM_"), r);
}

// Joins with single spaces and none in front: {2, 10, 7, 0} gives "2 10 7 0".
std::string Numbers(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) {
    if (!out.empty()) out += ' ';
    out += BStr(v);
  }
  return out;
}

int MapX(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_X); }
int MapY(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_Y); }

// A report text with its "#" filled in.
std::string Fill(const std::string& text, const std::string& value) { return ReplaceHash(text, value); }

// Fills the first "#" of a template with `first` and the next "#" of the
// template with `second`. Both are found in the template itself, so a "#"
// inside the first text (a pilot named "Ace #1") stays as it is.
std::string FillTwo(const std::string& templ, const std::string& first, const std::string& second) {
  // The mark holds the first place while the second is filled. With "# takes #", "Ace #1" and "7",
  // the text becomes mark + " takes #", then mark + " takes 7", then "Ace #1 takes 7".
  const std::string mark = "\x01";
  if (templ.find(mark) != std::string::npos) return ReplaceHash(ReplaceHash(templ, second), first);
  std::string t = ReplaceHash(templ, mark);
  t = ReplaceHash(t, second);
  const std::size_t at = t.find(mark);
  if (at != std::string::npos) t.replace(at, mark.size(), first);
  return t;
}

// Appends a piece of a list to the report line; a line grown past the
// limit is recorded and a new one begun.
void AddPiece(std::string& line, const std::string& piece) {
  // The length is tested after the piece is added, so a piece is never split between lines: 140
  // characters plus a piece of 20 are recorded together as 160, and the next piece starts an empty
  // line.
  line += piece;
  if (line.size() > DAMAGE_LIST_TEXT_LENGTH) {
    RecordAnnouncement(line);
    line.clear();
  }
}

void AddDestroyedPieces(std::string& line) {
  for (SAttPtr s = Destroyed_Parts_List; s != nullptr; s = s->Next) {
    if (SAttIsLive(s)) AddPiece(line, " " + s->Info + FX("CFE_Destroyed"));
  }
}

// Told only when the configuration asks for it.
void AddExplodingPieces(std::string& line) {
  if (!Cheat_Print_AmmoExplosion) return;
  for (SAttPtr s = Exploding_Parts_List; s != nullptr; s = s->Next) {
    if (SAttIsLive(s)) AddPiece(line, " " + Fill(I18N_MsgString("INDICATE_Latest_Attack", "AmmoExplosion"), s->Info));
  }
}

// Pointer and flag are cleared together, so later code can test the flag alone before it looks at
// the target or pilot. Reports call this before they read any master.
void DropDeadMasters() {
  if (!VrennIsLive(ATTACK_TMaster)) {
    ATTACK_TMaster = nullptr;
    ATTACK_TMasterOK = false;
  }
  if (!VrennIsLive(ATTACK_TPilot)) {
    ATTACK_TPilot = nullptr;
    ATTACK_TPilotOK = false;
  }
  if (!VrennIsLive(ATTACK_AMaster)) ATTACK_AMaster = nullptr;
}

void MarkAnnounced(VrennPtr v) { SetSAtt(v->SA, std::string(SATT_DESTROYED) + " <TRUE>"); }

// The pieces about the pilot of the target; `mark` also records on the
// pilot that its death was announced.
void AddPilotPieces(std::string& line, bool mark) {
  VrennPtr pilot = ATTACK_TPilot;
  if (pilot == nullptr) return;
  const std::string name = VrennName(pilot);
  // Once an ejection was rolled, its result alone decides the text, and with neither outcome set
  // nothing is said. The plain death text is only for a pilot who had no such roll.
  if (Damage_EjectRoll) {
    if (Damage_PilotDied) {
      line += " " + Fill(I18N_MsgString("INDICATE_Latest_Attack", "didnot eject"), name);
      if (mark) MarkAnnounced(pilot);
    } else if (Damage_EjectOK) {
      line += " " + Fill(I18N_MsgString("INDICATE_Latest_Attack", "ejected"), name);
    }
  } else if (Destroyed(pilot)) {
    line += " " + Fill(I18N_MsgString("INDICATE_Latest_Attack", "died"), name);
    if (mark) MarkAnnounced(pilot);
  }
}

void AddBacklash(GameBoardPtr GB, VrennPtr Attacker) {
  // Drawn on the attacker's own master, not on the target, but with the image of the attacking
  // part.
  if (ATTACK_AttackerDamage > 0) Add_Mek_Animation(GB, Attacker, ATTACK_AMaster, GS_BACKLASH);
}

}  // namespace

// Touches neither the history nor the event number; those are restarted by ClearAttackHistory.
void ResetAttackState() {
  ATTACK_AttackRoll = 0;
  ATTACK_HiDefRoll = 0;
  ATTACK_Error = false;
  ATTACK_ItHit = false;
  ATTACK_Dodge = false;
  ATTACK_Parry = false;
  ATTACK_Resist = false;
  ATTACK_DamageDone = 0;
  ATTACK_MOS = 0;
  ATTACK_NumberOfHits = 0;
  ATTACK_AttSkillRank = 0;
  ATTACK_DefSkillRank = 0;
  ATTACK_AttackerDamage = 0;
  ATTACK_AMaster = nullptr;
  ATTACK_TMaster = nullptr;
  ATTACK_TPilot = nullptr;
  ATTACK_TMasterOK = false;
  ATTACK_TPilotOK = false;
  ATTACK_TMasterMove = false;
}

void ClearAttackHistory() {
  DisposeSAtt(ATTACK_History.Var());
  // The remembered numbers describe the list just disposed of, so they must go with it.
  ForgetSAttNumbering(g_history_numbers);
  EFFECTS_Event_Order = 0;
}

void AttackHistoryChanged() { ForgetSAttNumbering(g_history_numbers); }

void RecordAnnouncement(const std::string& Msg) {
  // The history entry is a "KEY <text>" line of at most 255 bytes; the text
  // is cut whole characters at a time.
  AddHistory(EventLabel("ANNOUNCE_"), CutShortString(Msg));
}

void Add_Shot_Precisely(GameBoardPtr /*GB*/, int X0, int Y0, int Z0, int X1, int Y1, int Z1,
                        const std::string& SDL_Image) {
  AddRecord(Numbers({GS_SHOT, X0, Y0, Z0, X1, Y1, Z1}), SDL_Image);
}

void Add_Shot_Animation(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target) {
  // The shot runs between the roots, because the position is read from them, while the image comes
  // from the attacking part itself.
  VrennPtr a = FindRoot(Attacker);
  VrennPtr t = FindRoot(Target);
  if (a == nullptr || t == nullptr) return;
  Add_Shot_Precisely(GB, MapX(a), MapY(a), MekAltitude(GB, a), MapX(t), MapY(t), MekAltitude(GB, t), Image(Attacker));
}

void Add_Point_Animation(int X, int Y, int Z, int Cmd, const std::string& SDL_Image) {
  // The code comes first, then the square and the height; a shot record carries two positions and
  // so has seven numbers.
  AddRecord(Numbers({Cmd, X, Y, Z}), SDL_Image);
}

void Add_Mek_Animation(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int Cmd) {
  VrennPtr t = FindRoot(Target);
  if (t == nullptr) return;
  Add_Point_Animation(MapX(t), MapY(t), MekAltitude(GB, t), Cmd, Image(Attacker));
}

void Indicate_Latest_Attack(GameBoardPtr GB, VrennPtr Attacker) {
  DropDeadMasters();
  VrennPtr target = ATTACK_TMaster;
  // A target without any damage capacity gets no report at all: no text, no animation and no
  // backlash.
  if (VrennMaxDamage(target) == 0) return;
  std::string line = PilotName(target);

  if (ATTACK_Error) {
    line += "Error!";
  } else if (ATTACK_ItHit) {
    // A margin of 4 or more reads as a critical hit.
    line += FX(ATTACK_MOS > 3 ? "CFE_CritHit" : "CFE_NormHit");
    if (ATTACK_NumberOfHits > 1) line += BStr(ATTACK_NumberOfHits) + FX("CFE_MultiHit");
    if (ATTACK_DamageDone > 0) {
      line += Fill(I18N_MsgString("INDICATE_Latest_Attack", "damaged"), BStr(ATTACK_DamageDone));
      AddDestroyedPieces(line);
    } else {
      line += FX("CFE_NoDamage");
    }
    AddExplodingPieces(line);
  } else {
    const char* family = ATTACK_Parry ? "Parry" : (ATTACK_Resist ? "Resist" : "Evade");
    const char* grade = "";
    // Random(8) gives 0 to 7, so a defender 2 ranks ahead sometimes gets the easy text and one 9
    // ahead always does. With ranks 5 and 10 and a roll of 3, 5 + 1 + 3 = 9 is below 10, so it is
    // easy. The hard text mirrors this for the attacker's lead, with a roll of its own.
    const int32_t easy = Random(8);
    if (static_cast<int32_t>(ATTACK_AttSkillRank) + 1 + easy < ATTACK_DefSkillRank) {
      grade = "Easy";
    } else {
      const int32_t hard = Random(8);
      if (static_cast<int32_t>(ATTACK_AttSkillRank) - 1 - hard > ATTACK_DefSkillRank) grade = "Hard";
    }
    // Grade and family make the key, such as "CFE_HardParry"; an even match leaves the grade empty
    // and gives "CFE_Parry".
    line += SAttValue(FX_Messages, std::string("CFE_") + grade + family);
  }

  if (ATTACK_TMasterOK && Destroyed(target)) {
    line += " " + Fill(I18N_MsgString("INDICATE_Latest_Attack", "destroyed"), VrennName(target));
    MarkAnnounced(target);
  }
  if (ATTACK_TPilotOK && ATTACK_ItHit) AddPilotPieces(line, true);
  RecordAnnouncement(line);

  // Stays as it is for a hit that did no damage. Parry and resist are tested before the hit flag,
  // so they decide the animation even when that flag is set.
  int code = GS_ARMORDEFHIT;
  if (ATTACK_Parry || ATTACK_Resist) {
    code = GS_PARRY;
  } else if (!ATTACK_ItHit) {
    code = GS_DODGE;
  } else if (ATTACK_DamageDone > 0) {
    code = GS_DAMAGINGHIT;
  }
  Add_Mek_Animation(GB, Attacker, target, code);
  AddBacklash(GB, Attacker);
}

void Indicate_Attack_Effect(GameBoardPtr GB, VrennPtr Attacker, const std::string& EffectDesc) {
  DropDeadMasters();
  VrennPtr target = ATTACK_TMaster;
  if (VrennMaxDamage(target) == 0) return;
  // A scripted effect reports only a hit that did damage; otherwise at most the backlash is
  // recorded.
  if (ATTACK_ItHit && ATTACK_DamageDone > 0) {
    std::string line = FillTwo(EffectDesc, PilotName(target), BStr(ATTACK_DamageDone));
    AddDestroyedPieces(line);
    AddExplodingPieces(line);
    if (ATTACK_TMasterOK && Destroyed(target)) line += " " + Fill(I18N_MsgString("INDICATE_Latest_Attack", "destroyed"), VrennName(target));
    // With false, the death is told but not marked on the pilot.
    if (ATTACK_TPilotOK) AddPilotPieces(line, false);
    RecordAnnouncement(line);
    Add_Mek_Animation(GB, Attacker, target, GS_DAMAGINGHIT);
  }
  AddBacklash(GB, Attacker);
}

void InitEffects() {
  UnitStartLine("effects.pp");
  ATTACK_History = nullptr;
  ForgetSAttNumbering(g_history_numbers);
  EFFECTS_Event_Order = 0;
  ResetAttackState();
  Attach_SmartPointer("ATTACK_History: SAttPtr", &ATTACK_History);
  Attach_SmartPointer("ATTACK_AMaster: VrennPtr", &ATTACK_AMaster);
  Attach_SmartPointer("ATTACK_TMaster: VrennPtr", &ATTACK_TMaster);
  Attach_SmartPointer("ATTACK_TPilot: VrennPtr", &ATTACK_TPilot);
  // The report pieces are looked up in this list, so it must be loaded before the first report.
  FX_Messages = LoadStringList(EFFECTS_MESSAGE_FILE);
}

void DoneEffects() {
  UnitDoneLine("effects.pp");
  DisposeSAtt(FX_Messages);
  DisposeSAtt(ATTACK_History.Var());
  ForgetSAttNumbering(g_history_numbers);
}
