// Binding one element of a plot: the element description names a kind (C
// character, S scene, F faction, P a prefab the plot carries) and criteria;
// a match is drawn at random among everything in the adventure that fits,
// and its id is written into the plot. The same character search fetches
// arch enemies and arch allies for encounters.
//
// Criteria are plain words, each of which must occur (as a case-insensitive
// substring) in the candidate's descriptor text, and relative words
// beginning with "!" that compare the candidate with elements bound earlier
// in the same binding (Fast_Seek_Element):
//   !N n  same scene as element n       !F n  another scene than element n
//   !M id faction id equals id          !C n  same faction as element n
//   !X n  not an ally of element n      !E n  an enemy of element n
//   !G    characters kept in the adventure's inventory count too
//   !LANCEMATE  only lancemates (without it, lancemates never match)
// An element number outside 1..8 names no element: a test against it fails.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

// The vrenns bound to elements 1..8 during the binding under way (entry 0
// is unused). Registered with the pointer registry by the playwright's
// start-up, so a disposed element reads nil.
extern SmartPointer<Vrenn> Fast_Seek_Element[NumVrennStats + 1];
// The entry, or nil for a number outside 1..8.
VrennPtr FastSeekElement(int32_t N);
void ClearFastSeekElements();

// Binds element N of the plot; true when it is bound (an element without a
// description counts as bound). False for N outside 1..8.
bool FindElement(VrennPtr Adventure, VrennPtr Plot, int32_t N, GameBoardPtr GB, bool Debug);

// Returns the relative criteria (each word with its argument); IDesc keeps
// the plain words. Every word kept is preceded by one blank.
std::string FilterElementDescription(std::string& IDesc);

bool PartMatchesRelativeCriteria(VrennPtr Adv, VrennPtr Plot, VrennPtr Part, GameBoardPtr GB,
                                 const std::string& Desc);
bool NPCMatchesDesc(VrennPtr Adv, VrennPtr Plot, VrennPtr NPC, const std::string& IDesc,
                    const std::string& RDesc, GameBoardPtr GB);

// Part's faction against the faction of element N.
bool PWAreEnemies(VrennPtr Adv, VrennPtr Part, int32_t N);
bool PWAreAllies(VrennPtr Adv, VrennPtr Part, int32_t N);

// Characters matching Desc: counted, the Num-th (from 1) taken, and one
// drawn at random among all of them (nil when none).
int32_t NumFreeNPC(VrennPtr Adv, VrennPtr Plot, const std::string& Desc, GameBoardPtr GB);
VrennPtr FindFreeNPC(VrennPtr Adventure, VrennPtr Plot, const std::string& Desc, int32_t Num, GameBoardPtr GB);
VrennPtr CharacterSearch(VrennPtr Adv, VrennPtr Plot, const std::string& Desc, GameBoardPtr GB);

// Scenes among the adventure's direct parts.
int32_t NumFreeScene(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc);
VrennPtr FindFreeScene(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc, int32_t Num);
VrennPtr SearchForScene(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc);

// Factions in the adventure's inventory; a faction is matched by its TYPE.
std::string FactionDesc(VrennPtr Fac);
int32_t NumFreeFaction(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc);
VrennPtr FindFreeFaction(VrennPtr Adventure, VrennPtr Plot, GameBoardPtr GB, const std::string& Desc, int32_t Num);

// Binds element N to the first unused prefab of the plot's inventory and
// places it by its PLACE attribute; nil when none is left or it cannot be
// placed.
VrennPtr DeploySceneElement(GameBoardPtr GB, VrennPtr Adventure, VrennPtr Plot, int32_t N);
