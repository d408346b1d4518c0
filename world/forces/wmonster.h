// Opposition for a scene: wandering monsters drawn from the monster list by
// how well their TYPE words match what a team or scene asks for, within a
// threat and scale limit; restocking of the teams that carry wandering-
// monster points while a scene is played; mecha forces bought for a budget
// from the designs of "Design\", each with a pilot whose quality follows
// the money left over; and foot soldiers rolled and equipped from
// "Design\PC_Equipment.txt".
//
// Every loop here ends: a budget always shrinks by at least one point per
// model bought, a monster of threat 0 or below or a design worth nothing is
// never bought over and over, and a missing file or empty list adds nothing
// and says why in the log.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

// A weight doubles with every matching word; it stops here, so a monster
// with many matching words cannot wrap (30 words already reach it).
inline constexpr int32_t MAX_MATCH_WEIGHT = int32_t{1} << 30;

// The pilot of a bought mecha before the budget adjusts it.
inline constexpr int PILOT_STAT_POINTS = 90;
inline constexpr int PILOT_SKILL_RANK = 3;

// How well a monster's TYPE words M fit the wanted description S: 0 when no
// word of M occurs in S (compared without regard to case), 1 for one
// word, doubling with each further one, at most MAX_MATCH_WEIGHT.
int32_t MatchWeight(const std::string& S, const std::string& M);

// A copy of a monster of the list (the caller owns it), chosen by weight
// among those of threat at most MTV and scale at most Scale; when none of
// those matches a word, any monster of the list. Nil when the list is
// empty.
VrennPtr GenerateMonster(int32_t MTV, int Scale, const std::string& MDesc);

// Up to four monsters of the team's TYPE, of threat up to half its
// wandering-monster points (at least 1), put on the board for the team
// until Threat points are spent; one call in five adds none.
void AddRandomMonsters(GameBoardPtr GB, VrennPtr Team, int32_t Threat);
// Tops up every team of the board's scene that carries wandering-monster
// points to what it should field.
void RestockRandomMonsters(GameBoardPtr GB);

// The mecha list: a line "value index <file>" for every mecha of the
// designs in "Design\" worth at most MPV (index counts the top-level
// vrenns of its file from 1). When none is cheap enough, the cheapest
// dearer one alone; empty when no design holds a mecha. The caller
// disposes the list.
SAttPtr GenerateMechaList(int32_t MPV);
// A line drawn from the list, up to three more draws replacing it by a
// dearer line while it is worth less than a fifth of UPV. Empty for an
// empty list.
std::string SelectNextMecha(SAttPtr ShoppingList, int32_t UPV);
// A copy of the mecha a list line names; nil (and a log line) when the file
// is missing, the name would leave "Design\" or the index names nothing.
VrennPtr ObtainMekFromFile(const std::string& Line);
// Mecha with pilots bought from the list until UPV is spent: a sibling
// list the caller owns.
VrennPtr PurchaseForces(SAttPtr ShoppingList, int32_t UPV);
// Buys forces from MekList and puts them on the board for the default
// enemy team.
void SelectEnemyForces(GameBoardPtr GB, SAttPtr MekList, int32_t UPV);

// Stock for a scene to be played later: the models go into the scene's
// inventory on team TeamID.
void StockSceneWithMeks(VrennPtr Scene, int32_t UPV, int32_t TeamID);
void StockSceneWithSoldiers(VrennPtr Scene, int32_t UPV, int32_t TeamID);
// Mecha for a scene whose scale (its V) is not 0, else soldiers.
void StockSceneWithEnemies(VrennPtr Scene, int32_t UPV, int32_t TeamID);
// Monsters of the description at the scene's scale until MPV threat
// points are spent.
void StockSceneWithMonsters(VrennPtr Scene, int32_t MPV, int32_t TeamID, const std::string& MDesc);
