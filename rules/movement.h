// Movement rates and move modes: how fast a master walks, rolls, skims or
// flies from its mass and working movement parts, how fast it turns, its
// seconds per square, how long a jumper stays up, which actions each mode
// allows, and the action attributes that carry a master's movement.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"

inline constexpr int NUMMOVEMODE = 4;
inline constexpr int16_t MM_WALK = 1;
inline constexpr int16_t MM_ROLL = 2;
inline constexpr int16_t MM_SKIM = 3;
inline constexpr int16_t MM_FLY = 4;
extern const char* const MoveModeName[NUMMOVEMODE + 1];  // [0] is ""

inline constexpr int NUMMOVEACTION = 5;
inline constexpr int32_t NAV_STOP = 0;
inline constexpr int32_t NAV_NORMSPEED = 1;
inline constexpr int32_t NAV_FULLSPEED = 2;
inline constexpr int32_t NAV_TURNLEFT = 3;
inline constexpr int32_t NAV_TURNRIGHT = 4;
inline constexpr int32_t NAV_REVERSE = 5;
inline constexpr int32_t NAV_HOVER = 6;

// NAG_ACTION slots on the root of a master.
inline constexpr int16_t NAS_MOVEMODE = 0;
inline constexpr int16_t NAS_MOVEACTION = 1;
inline constexpr int16_t NAS_MOVEETA = 2;
inline constexpr int16_t NAS_MOVESTART = 3;
inline constexpr int16_t NAS_CALLTIME = 4;
inline constexpr int16_t NAS_TIMELIMIT = 5;
inline constexpr int16_t NAS_JUMPRECHARGE = 6;
inline constexpr int16_t NAS_SPEEDOMETER = 7;

inline constexpr int16_t TMWALKSPEED = 240;
inline constexpr int16_t TMROLLSPEED = 360;
inline constexpr int16_t ZOAWALKBONUS = 20;
inline constexpr int16_t MINWALKSPEED = 20;
inline constexpr int16_t CHARWALKMULTIPLIER = 4;
inline constexpr int16_t CHARROLLMULTIPLIER = 5;
inline constexpr int16_t THRUST_PER_WING = 80;
inline constexpr int16_t CHARATHRUSTPERWING = 90;
inline constexpr int16_t OVERCHARGE_THRUST = 125;
inline constexpr int16_t MINJUMPSPEED = 30;
inline constexpr int16_t MINFLIGHTSPEED = 150;
inline constexpr int16_t SPEEDLIMIT = 50;
inline constexpr int16_t OCSPEEDLIMIT = 20;
inline constexpr int16_t MINCPH = 2;
inline constexpr int32_t JUMP_RECHARGE_TIME = 100;

// Mecha forms 0..8 and modes 1..4; any other index reads false / 0.
bool FormXMode(int Form, int MoveMode);
int16_t FormSpeedLimit(int Form, int MoveMode);
// Thrust per size point of a movement system subtype 1..6 for mode 3 or 4;
// 0 for anything else.
int16_t MSysXMode(int Kind, int MoveMode);

// A master's speeds as read for one chain of calls during which nothing
// changes its tree, stats or condition (one movement step, one action's
// set-up): each is worked out when first asked and then kept, and the
// master is weighed once for all of them. A step asks a flyer's speed in
// the air for its height, its blocking test, its move time before and
// after the move and its crash test, each a walk of its whole tree.
// Whoever changes the master meanwhile calls Forget(). The debug build
// works out every kept answer again when it is read and aborts on a
// difference.
class MoveRates {
public:
  explicit MoveRates(VrennPtr Master) : master_(Master) {}
  VrennPtr Master() const { return master_; }
  int64_t Mass();                             // VrennMass
  int16_t Base(int MoveMode);                 // BaseMoveRate
  int16_t Adjusted(int MoveMode, int MoveOrder);  // AdjustedMoveRate
  int16_t Fly(bool TrueSpeed);                // CalcFly
  int16_t Jump();                             // JumpTime
  int16_t Turn();                             // CalcMaxTurnRate
  int16_t Overcharge();                       // OverchargeBonus
  // CPHMoveRate, for the mode and action the master has when asked.
  int16_t CPH(int MapScale);
  // VrennOperational: a flyer's height asks it with the speed.
  bool Operational();
  void Forget() { known_ = 0; }

private:
  enum : uint16_t { kMass = 1, kFly = 2, kTurn = 4, kOvercharge = 8, kOperational = 16, kBase = 32 };
  bool Known(uint16_t bit) const { return (known_ & bit) != 0; }
  // The answer kept in Slot, worked out by WorkOut(rates) when first asked.
  template <class T, class Work>
  T Keep(uint16_t Bit, T& Slot, const char* What, Work WorkOut);
  VrennPtr master_;
  uint16_t known_ = 0;
  int64_t mass_ = 0;
  int16_t fly_ = 0;  // CalcFly(false): the true speed follows from it
  int16_t turn_ = 0;
  int16_t overcharge_ = 0;
  bool operational_ = false;
  int16_t base_[5] = {};  // by move mode 1..4
};

int32_t CountThrustPoints(VrennPtr Master, int MM, int Scale);
// Whether SeekActiveIntrinsic(Master, G, S) would find a part; cheaper, as
// the first working part of the kind answers (the speeds ask for a gyro).
bool HasActiveIntrinsic(VrennPtr Master, int G, int S);
int16_t CalcWalk(VrennPtr Mek);
int16_t CalcRoll(VrennPtr Mek);
int16_t CalcSkim(VrennPtr Mek);
int16_t CalcFly(VrennPtr Mek, bool TrueSpeed);
int16_t OverchargeBonus(VrennPtr Master);
int16_t BaseMoveRate(VrennPtr Master, int MoveMode);
int16_t BaseMoveRate(VrennPtr Master);
int16_t CalcMaxTurnRate(VrennPtr Mek);
int16_t AdjustedMoveRate(VrennPtr Master, int MoveMode, int MoveOrder);
int16_t Speedometer(VrennPtr Master);
void VrennUp(VrennPtr Mek);
int16_t CPHMoveRate(VrennPtr Master, int MapScale);
int16_t JumpTime(VrennPtr Master);
bool MoveLegal(VrennPtr Mek, int MoveMode, int MoveAction, int32_t ComTime);
bool MoveLegal(VrennPtr Mek, int MoveAction, int32_t ComTime);
// The same, reading the speeds from Rates (which must be of Mek).
bool MoveLegal(VrennPtr Mek, int MoveMode, int MoveAction, int32_t ComTime, MoveRates& Rates);
bool MoveLegal(VrennPtr Mek, int MoveAction, int32_t ComTime, MoveRates& Rates);
bool HasAtLeastOneValidMoveMode(VrennPtr Mek);

void InitMovement();
void DoneMovement();
