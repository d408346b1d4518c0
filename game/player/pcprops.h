// The player's commands that act on the surroundings instead of fighting:
// using a prop (a door, a terminal, a staircase), the skill menu with the
// six kinds of usable skill it leads to, and, for testing content, putting
// a plot from the plot files into the running adventure. Prompts and
// results go to the message console. Every command does nothing for a nil
// PC or one marked for disposal.
#pragma once

#include <string>
#include <vector>

#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "rules/locale.h"

// The common end of every prop use: the prop's script for the trigger runs,
// the PC looks around and waits its reaction time.
void UsePropFrontEnd(GameBoardPtr GB, VrennPtr PC, VrennPtr Prop, const std::string& Trigger);
// The usable vrenns of a tile as a menu, highest index first; the chosen
// one or nil.
VrennPtr SelectOneVisibleUsableVrenn(GameBoardPtr GB, int X, int Y, const std::string& Trigger);
// Uses a prop of the tile (asking which when there are several); false
// when there is none or the player cancelled.
bool ActivatePropAtSpot(GameBoardPtr GB, VrennPtr PC, int X, int Y, const std::string& Trigger);

void PCUseProp(GameBoardPtr GB, VrennPtr PC);
void PCEnter(GameBoardPtr GB, VrennPtr PC);
// A clue skill on a neighbouring tile: its props for "CLUE" + skill, or
// the scene's own script for it.
void PCUseSkillOnProp(GameBoardPtr GB, VrennPtr PC, int Skill);
// A repair skill on a neighbour (the most damaged friendly vrenn of the
// tile), or on the tile's props.
void DoPCRepair(GameBoardPtr GB, VrennPtr PC, int Skill);
void DoFirstAid(GameBoardPtr GB, VrennPtr PC);
void StartPerforming(GameBoardPtr GB, VrennPtr PC);
void BuildRobot(GameBoardPtr GB, VrennPtr PC);
void DominateAnimal(GameBoardPtr GB, VrennPtr PC);
void PickPockets(GameBoardPtr GB, VrennPtr PC);
// The skill menu of the usable skills.
void PCActivateSkill(GameBoardPtr GB, VrennPtr PC);
// A plot file of "Series\PLOT*.txt" chosen from a menu and inserted into
// the adventure of the scene (a debug key).
void ForcePlot(GameBoardPtr GB, VrennPtr Scene);

// The skills the menu offers the PC, in skill order (before sorting).
std::vector<int> UsableSkills(GameBoardPtr GB, VrennPtr PC);

void InitPCProps();
void DonePCProps();
