// Lookups along the adventure tree: factions, the vrenn of a character id,
// the plots and stories that hold a character, the vrenn bound to a plot
// element, the conversation persona of a character, faction scores and the
// arch-enemy and arch-ally tests. The adventure is a root vrenn whose
// sub-components are the scenes and whose inventory holds the factions,
// plots and stories. Every lookup skips vrenns marked for disposal.
//
// Ids are compared in 32 bits: a persona's S or a plot's bound element is
// a 16-bit field, and an id beyond that range never matches it (it is not
// cut to some other id).
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "rules/interact.h"  // SeekFaction, NAS_FACTIONID
#include "rules/locale.h"

// Relationship of an NPC (NAG_RELATIONSHIP, slot 0).
inline constexpr int32_t NAV_ARCHENEMY = -1;
inline constexpr int32_t NAV_ARCHALLY = 1;
inline constexpr int32_t NAV_FAMILY = 2;
inline constexpr int32_t NAV_LOVER = 3;
inline constexpr int32_t SAME_FACTION_BONUS = 10;

// A faction's own S, else the vrenn's faction NAtt; 0 for nil or marked.
int32_t GetFactionID(VrennPtr Part);
bool FactionIsInactive(VrennPtr Fac);

// The vrenn anywhere in the forest with that character id. Id 0 names no
// one (every vrenn without an id would match it) and gives nil.
VrennPtr SeekVrennByCID(VrennPtr LList, int32_t CID);

// The last element 1..8 of the plot bound to ID whose description starts
// with Code; 0 when none.
int16_t PlotElementID(VrennPtr Plot, char Code, int32_t ID);
// The last persona sub-component of Source with S = N.
VrennPtr FindMetaPersona(VrennPtr Source, int32_t N);

VrennPtr SeekPlotAlongPath(VrennPtr Part, char Code, int32_t ID, int16_t SeekType, bool NeedsPersona);
VrennPtr FindPersonaPlot(VrennPtr Adventure, int32_t CID);
VrennPtr FindPersonaStory(VrennPtr Adventure, int32_t CID);

// The vrenn bound to element N of the plot (by its description's first
// letter: C character, S scene, F faction, I item); nil when there is none.
VrennPtr SeekPlotElement(VrennPtr Adventure, VrennPtr Plot, int32_t N, GameBoardPtr GB);
// Some element of the plot is present on the board.
bool PlotUsedHere(VrennPtr Plot, GameBoardPtr GB);

// The persona whose conversation script the character uses.
VrennPtr SeekPersona(GameBoardPtr GB, int32_t CID);

int32_t FactionScore(VrennPtr Scene, int32_t F0, int32_t F1);
bool IsArchEnemy(VrennPtr Adv, VrennPtr NPC);
bool IsArchAlly(VrennPtr Adv, VrennPtr NPC);
std::string XNPCDesc(VrennPtr Adv, VrennPtr NPC);
