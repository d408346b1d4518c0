// The value evaluator: every number in a script is a word or a short
// prefix expression that ScriptValue cuts off the front of the script.
// Values are worked out in 64 bits and held to 32 when they are returned,
// so no product of a script can wrap.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Cuts one value off the front of Event and returns it. GB may be nil
// (values that need a board are 0), Source may be nil. A grab made inside
// the value is undone when the value is complete.
int32_t ScriptValue(std::string& Event, GameBoardPtr GB, VrennPtr Source);

std::string SceneName(GameBoardPtr GB, int32_t ID);
int32_t FindRandomMekID(GameBoardPtr GB, int32_t Team);
int32_t FindRandomPilotID(GameBoardPtr GB, int32_t Team);
int32_t FindRootUID(GameBoardPtr GB, int32_t ID);
int16_t FindFacMem(int32_t ID, GameBoardPtr GB, VrennPtr Scene);
int16_t FindFacScene(int32_t ID, VrennPtr Scene);
int16_t NumPCMeks(GameBoardPtr GB);
int16_t FindPCScale(GameBoardPtr GB);
int16_t FindHostileFactions(GameBoardPtr GB, VrennPtr Source);
int32_t Calculate_Threat_Points(int32_t Level, int32_t Percent);
int32_t Calculate_Reward_Value(GameBoardPtr GB, int32_t ThreatLevel, int32_t Percent);
int16_t SV_Range(GameBoardPtr GB, int32_t UID1, int32_t UID2);
int16_t SV_PCSkillVal(GameBoardPtr GB, int32_t Skill);
