// The attack front end: the rules resolve attacks and effects silently and
// leave what happened in the attack history; these wrap the rule calls for
// play on a visible board. A shot gives the shooter away to the enemies that
// could not see it, and afterwards the history is played back step by step:
// the announcements of a step in the dialog console, then its animations.
// Player attacks, computer-player attacks, scripted bombs, status effects,
// clouds and fires all come through here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// An attack with Weapon on Target (at option AtOp). Nothing without a board
// or when Attacker, Weapon or Target is nil or marked for disposal.
void AttackerFrontend(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Weapon, VrennPtr Target, int AtOp);
// An attack aimed at a map spot. Nothing without a board or when Attacker
// or Weapon is nil or marked for disposal.
void AttackerFrontend(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Weapon, int X, int Y, int Z, int AtOp);
// An effect string (with its report text) from Attacker on Target. Nothing
// when Target is nil or marked for disposal.
void EffectFrontend(GameBoardPtr GB, VrennPtr Attacker, VrennPtr Target, const std::string& FX_String,
                    const std::string& FX_Desc);
// A blast of class 8 and radius 5 at a random tile (nothing without a
// board).
void RandomExplosion(GameBoardPtr GB);

// Reveals the attacker to every enemy on the board that cannot see it yet;
// the ones it was revealed to, in board order.
std::vector<VrennPtr> RevealAttacker(GameBoardPtr GB, VrennPtr Attacker);

// Plays the whole history back, step 0, 1, 2, ..., and stops after the
// first step that showed nothing; the number of steps that showed
// something.
int Display_Effect_History(GameBoardPtr GB);
// Shows the announcements of step N in the dialog console; true when there
// was one.
bool DisplayAnnouncements(int N);
