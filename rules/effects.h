// The attack history: every attack, explosion and scripted effect is
// resolved at once, and its outcome is left here as numbered events of
// text lines and animation records, which the front-ends play back later.
// Also the shared state of the attack being resolved (the ATTACK_ values
// the defence and damage steps fill and the report reads), the records
// that describe an attack request, and the effect messages.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

// Animation codes: the first number of an animation record.
inline constexpr int16_t GS_SHOT = 1;
inline constexpr int16_t GS_DAMAGINGHIT = 2;
inline constexpr int16_t GS_ARMORDEFHIT = 3;
inline constexpr int16_t GS_PARRY = 4;
inline constexpr int16_t GS_DODGE = 5;
inline constexpr int16_t GS_BACKLASH = 6;
inline constexpr int16_t GS_AREAATTACK = 7;

// Effect kinds of a request; a negative kind does nothing.
inline constexpr int16_t FX_DODAMAGE = 0;
inline constexpr int16_t FX_CAUSESTATUSFX = 1;
inline constexpr int16_t FX_DOHEALING = 2;
inline constexpr int16_t FX_OVERLOAD = 3;

// A report line longer than this is recorded and a new one started.
inline constexpr std::size_t DAMAGE_LIST_TEXT_LENGTH = 150;

inline constexpr const char* SATT_POINTANIMATION = "SDL_POINTANIMATION";

struct AttackFlags {
  bool CantCallShot = false;
  bool CanDodge = false;
  bool CanBlock = false;
  bool CanParry = false;
  bool CanResist = false;
  bool CanIntercept = false;
  bool CanECM = false;
  std::string ATAt;  // attack attribute words
};

struct EffectRequest {
  std::string FXName;
  int16_t FXType = FX_DODAMAGE;
  VrennPtr Originator = nullptr;
  VrennPtr Attacker = nullptr;
  VrennPtr Weapon = nullptr;
  VrennPtr Target = nullptr;
  int16_t TX = 0;
  int16_t TY = 0;
  int16_t FXDice = 0;
  int16_t FXOption = 0;
  int16_t FXSkill = 0;
  int16_t FXMod = 0;
  AttackFlags AF;
  std::string FXDesc;  // report text with "#" placeholders; empty: the standard report
};

// The history of the latest attack and the number of the event being
// recorded.
extern SmartPointer<SAtt> ATTACK_History;
extern int16_t EFFECTS_Event_Order;

// The attack in progress.
extern int16_t ATTACK_AttackRoll;
extern int16_t ATTACK_HiDefRoll;
extern bool ATTACK_Error;
extern bool ATTACK_ItHit;
extern bool ATTACK_Dodge;
extern bool ATTACK_Parry;
extern bool ATTACK_Resist;
extern int32_t ATTACK_DamageDone;
extern int16_t ATTACK_MOS;
extern int16_t ATTACK_NumberOfHits;
extern int16_t ATTACK_AttSkillRank;
extern int16_t ATTACK_DefSkillRank;
extern int32_t ATTACK_AttackerDamage;
extern SmartPointer<Vrenn> ATTACK_AMaster;
extern SmartPointer<Vrenn> ATTACK_TMaster;
extern SmartPointer<Vrenn> ATTACK_TPilot;
extern bool ATTACK_TMasterOK;
extern bool ATTACK_TPilotOK;
extern bool ATTACK_TMasterMove;

// The messages of "GameData\effects.txt".
extern SAttPtr FX_Messages;

// Puts every ATTACK_ value of the attack in progress back to its neutral
// state (no roll, no hit, no damage, no masters). The resolution routines
// call it before they fill the values for a new attack.
void ResetAttackState();

void ClearAttackHistory();
// Whoever changes an entry of the history in place (marks it played) says
// so here, so that the next numbered entry reads the history again.
void AttackHistoryChanged();
void RecordAnnouncement(const std::string& Msg);
void Add_Shot_Precisely(GameBoardPtr GB, int X0, int Y0, int Z0, int X1, int Y1, int Z1,
                        const std::string& SDL_Image);
void Add_Shot_Animation(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target);
void Add_Point_Animation(int X, int Y, int Z, int Cmd, const std::string& SDL_Image);
void Add_Mek_Animation(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, int Cmd);
void Indicate_Latest_Attack(GameBoardPtr GB, VrennPtr Attacker);
void Indicate_Attack_Effect(GameBoardPtr GB, VrennPtr Attacker, const std::string& EffectDesc);

void InitEffects();
void DoneEffects();
