// Script messages: texts stored beside a script under a label, with
// variants guarded by condition scripts, and the formatter that replaces
// the backslash tokens of a message (names, pronouns, ranks, dates,
// numbers).
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// An empty condition is accepted; otherwise it is run and accepted when it
// leaves its trigger at exactly "ACCEPT".
bool ConditionAccepted(const std::string& Cond, GameBoardPtr GB, VrennPtr Source);

// The text under Msg_Label or one of its accepted variants (Label + "_" +
// suffix), picked with equal chances and formatted; empty when the main
// condition rejects or nothing is left.
std::string ScriptMessage(const std::string& Msg_Label, GameBoardPtr GB, VrennPtr Source);
std::string GetTheMessage(const std::string& Head, int32_t IDNum, GameBoardPtr GB, VrennPtr Source);

void FormatMessageString(std::string& Msg, GameBoardPtr GB, VrennPtr Source);

std::string FactionRankName(GameBoardPtr GB, VrennPtr Source, int32_t FID, int32_t FRank);
std::string PCRankName(GameBoardPtr GB, VrennPtr Source);
