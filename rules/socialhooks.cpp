/*
 * Forwards two social-rule calls through a stored table of function pointers, answering 0 while
 * the matching pointer is null.
 */
#include "rules/socialhooks.h"

namespace {
SocialRules g_rules;
}

void SetSocialRules(const SocialRules& rules) { g_rules = rules; }

std::int16_t SocialPersonalityCompatability(VrennPtr PC, VrennPtr NPC) {
  return g_rules.PersonalityCompatability != nullptr ? g_rules.PersonalityCompatability(PC, NPC) : 0;
}

std::int32_t SocialNewCID(GameBoard* GB, VrennPtr Adventure) {
  return g_rules.NewCID != nullptr ? g_rules.NewCID(GB, Adventure) : 0;
}
