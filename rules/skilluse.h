// Skills used outside an attack: the repair skills mend structure and
// armour damage and treat status effects, Performance plays an instrument
// to the characters nearby for money and applause, Robotics assembles a
// robot (now and then a thinking one) from a list of parts. The healing
// effect of an attack spends its points through the same repair
// accounting (TotalRepairableDamage, ApplyRepairPoints).
//
// A nil vrenn and one marked for disposal count alike as missing; missing
// arguments give the neutral results below and report nothing.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

inline constexpr int REPAIR_MENTAL_STRAIN = 1;  // mental points each repair try costs
inline constexpr int REPAIR_MAX_TRIES = 5;      // tries in one use of a repair skill
inline constexpr const char* TRIGGER_APPLAUSE = "APPLAUSE";

// NAG_SKILL slots of the skills treated here (Performance is
// NAS_PERFORMANCE of the character tables).
inline constexpr int NAS_MEDICINE = 16;
inline constexpr int NAS_FIRSTAID = 20;
inline constexpr int NAS_ROBOTICS = 38;

// NAG_PERSONAL: how tired a listener is of performances; it is added to
// what the next performance must roll to win that listener over.
inline constexpr int16_t NAS_PERFORMANCEPENALTY = 8;

// The skills a built robot may learn, entries 1..NUM_ROBOT_SKILL; any other
// index gives 0.
inline constexpr int NUM_ROBOT_SKILL = 11;
int RobotSkill(int i);

// The letters of robot names, entries 1..NUMLETTER (C, P, D and R stand
// twice, so they come up twice as often); any other index gives 0.
inline constexpr int NUMLETTER = 30;
char RobotLetter(int i);

// Repair points Skill needs to fix everything it can fix in the tree of
// Part (the part, its sub-components and its inventory): structure and
// armour damage of the parts that need Skill, and the status effects Skill
// treats wherever they sit. A part that is more complex inside than it is
// itself costs more per point. Saturates at the 32-bit range.
std::int32_t TotalRepairableDamage(VrennPtr Part, int Skill);

// Spends RP on the tree of Part in the order damage, statuses, then
// sub-components and inventory. A slot of damage is always paid for in
// full, so RP may end negative by the shortfall (the damage still drops by
// what RP covered, at least 1 point); a negative RP stops the walk.
void ApplyRepairPoints(VrennPtr Part, int Skill, std::int32_t& RP);

// One use of a repair skill by PC (a character, or a mecha with a pilot)
// on Target: up to REPAIR_MAX_TRIES rolls while there is something to mend
// and the repairer has mental points left; each try costs one mental point
// and gives skill experience. Time passes for the repairer on the board.
// GB may be nil (a repair away from any scene, which counts as a safe
// area). Returns the damage points actually removed.
std::int32_t UseRepairSkill(GameBoardPtr GB, VrennPtr PC, VrennPtr Target, int Skill);

// The working instrument in PC's inventory with the highest use bonus (the
// first of equals); nil when there is none.
VrennPtr SeekBestInstrument(VrennPtr PC);

// PC plays Instrument to the characters in its range. Returns the money
// earned, 0 for no pay, -1 for a flop or a missing argument (the board
// counts as an argument: without one there is no audience to play to).
std::int32_t UsePerformance(GameBoardPtr GB, VrennPtr PC, VrennPtr Instrument);

// A name like a serial number: pieces of letters and digits joined by "-",
// at least two pieces, growing no further once longer than 10 characters.
std::string RandomRobotName();

// PC builds a robot from the sibling list Ingredients, which this takes
// over: on return the list has been freed (apart from the weapons built
// into the robot) and Ingredients is nil, so the caller keeps no pointer
// into freed parts. Only when PC, its pilot or the board is missing is
// nothing done and the list left to the caller. Returns the new robot,
// linked nowhere and owned by the caller, or nil when nothing was built.
VrennPtr UseRobotics(GameBoardPtr GB, VrennPtr PC, VrennPtr& Ingredients);

void InitSkillUse();
void DoneSkillUse();
