// The training screen, where a character spends free experience on skills,
// talents and stats, and the player's choice of the mecha to pilot.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// The talent price and the stat price for a stat raised N times so far.
constexpr std::int32_t TALENT_COST = 1000;
std::int32_t StatImprovementCost(int N);
// The stat (1..8) may be raised: enough of the skills it governs stand
// high enough for the times it was raised already.
bool StatCanBeAdvanced(VrennPtr PC, int Stat);
bool OneStatCanBeAdvanced(VrennPtr PC);
// Free experience: total earned less what was spent (it may be negative).
std::int64_t FreeExperience(VrennPtr PC);

// The screen. PC may be a mecha, whose pilot is trained; nothing without
// one. GB may be nil (the team headquarters have no board).
void DoTraining(GameBoardPtr GB, VrennPtr PC);

// The screen's menu for a character, as DoTraining offers it this pass.
RPGMenu* BuildTrainingMenu(VrennPtr PC);

// Its parts, each on the character itself.
void ImproveSkills(VrennPtr PC);
void GetNewSkill(VrennPtr PC);
void ForgetLowSkill(VrennPtr PC);
void GetNewTalent(VrennPtr PC);
void ReviewTalents(VrennPtr PC);
void ReviewCyberware(VrennPtr PC);
void ImproveStats(VrennPtr PC);

// The redraws of the graphical program: the tactical frame, the character
// sheet of PCACTIONRD_PC and the console; then the free experience, or the
// skills against the skill slots.
void TrainingRedraw();
void NewSkillRedraw();

// The player picks one of the team's mecha on the board for PC to pilot.
void DoSelectPCMek(GameBoardPtr GB, VrennPtr PC);
