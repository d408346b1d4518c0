// Small questions the game's screens put to the player, shared so that each
// asks them the same way.
#pragma once

#include <string>

// The yes/no box: the question in its prompt zone, a menu of the two
// answers; true for the first. Escape is the second answer.
bool AskYesNo(const std::string& Question, const std::string& Yes, const std::string& No);

// A typed name without the blanks and tabs around it.
std::string TrimmedName(std::string S);
