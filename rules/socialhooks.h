// Two routines of the script engine's social rules that the skill rules
// call: how well an audience member likes a performer, and a new character
// id for a robot that turns out to be a person. The script engine sits
// above this layer, so its social-rules unit hands them over at start-up
// (it starts before the skill-use unit); until then a performer's audience
// is indifferent (0) and no id is issued (0).
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"

struct GameBoard;

struct SocialRules {
  std::int16_t (*PersonalityCompatability)(VrennPtr PC, VrennPtr NPC) = nullptr;
  std::int32_t (*NewCID)(GameBoard* GB, VrennPtr Adventure) = nullptr;
};
void SetSocialRules(const SocialRules& rules);

std::int16_t SocialPersonalityCompatability(VrennPtr PC, VrennPtr NPC);
std::int32_t SocialNewCID(GameBoard* GB, VrennPtr Adventure);
