// The part of showing a board that is the same on every screen: putting
// units on the board, finding them by their board id, the sight checks after
// a unit moved, the rule side of one movement step, the clock text and the
// map glyph of a unit. Each routine here decides and changes state only; it
// tells its caller what changed, and the front-end redraws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/effects.h"
#include "rules/locale.h"

// Puts Mek on the board: on the map (lowest usable move mode; a fresh spot
// when it stands off the map or has a "HOME"; a random facing) or, when
// PutOnMap is false, off it at 0,0. It gets the next free board id, joins
// the end of the mek list alone and takes its team's orders. Nothing
// without a board or for a nil or disposed vrenn.
void DeployMek(GameBoardPtr GB, VrennPtr Mek, bool PutOnMap);
// Both get the team; the pilot an id of its own and a seat in the mecha
// (deployed off the map when it finds none); then the mecha is deployed.
void DeployMek(GameBoardPtr GB, VrennPtr Mek, VrennPtr Pilot, int32_t Team);
// The vrenn of the board (parts included) with that board id; nil for 0.
VrennPtr LocateMekByUID(GameBoardPtr GB, int32_t UID);

// Marks Mek as seen by Spotter's team.
void MarkMekSpotted(VrennPtr Mek, VrennPtr Spotter);

// What a sight check changed, for the caller to redraw.
struct SightChanges {
  std::vector<VrennPtr> Revealed;  // newly seen vrenns (Mek itself included)
  std::vector<Point> Mapped;       // tiles the player's side has now seen
};
// The sight check after Mek moved: what it now sees and who now sees it
// (line-of-sight rolls), and for the player's team the newly mapped tiles.
// Nothing when Mek is not operational or not on the map.
void CheckVision(GameBoardPtr GB, VrennPtr Mek, SightChanges& Changes);

// A sweep of sight checks over one board, one after the other, with
// nothing moving in between (as when a scene starts and every master looks
// about): while one is open, CheckVision on that board reads each thing's
// position, height, team, state and visibility from what the sweep took
// once, instead of working them out again for every pair, and keeps the
// visibility it sets up to date. The results and the dice are those of
// checks made one by one. Nothing but CheckVision may move, damage,
// re-team or mark anything on the board while it is open. Sweeps nest; the
// innermost one for the board serves.
class SightSweep {
public:
  explicit SightSweep(GameBoardPtr GB);
  ~SightSweep();
  SightSweep(const SightSweep&) = delete;
  SightSweep& operator=(const SightSweep&) = delete;

  struct State;

private:
  State* state_;
};
// Marks the tiles around a unit of the player's side that it can map.
void CheckVisibleAreaTiles(GameBoardPtr GB, VrennPtr Mek, std::vector<Point>& Mapped);

// The rule side of one movement step.
struct MoveStepResult {
  int16_t Outcome = 0;     // EnactMovement: 1 moved, 0 nothing, -1 crash
  Point From;              // the tile before the step
  bool LeftBoard = false;  // the step took it off the map
  std::string Message;     // what to tell the player, empty for nothing
};
// Makes the step; when Mek left the board, queues "NU" + team and "TD" +
// board id and words the "Left" message; after a crash, the "Fall" or
// "Crash" message. Nothing for a nil or disposed vrenn.
MoveStepResult MovementStep(GameBoardPtr GB, VrennPtr Mek);

// Game time as text from the "TIMESTRING" message: days, hours, minutes,
// seconds. A negative time reads as 0.
std::string TimeString(int32_t ComTime);

// The first byte of the vrenn's name, or of its "NAME_ORG" when the name
// starts with a multibyte character; 0 when neither gives one.
char InitialVrennName(VrennPtr Part);
// The one ASCII glyph a master is drawn with on the map, by the board's
// scale, its "ROGUECHAR", whether it is the player's only active unit, and
// its initial. A glyph that would be a multibyte or control byte, or none,
// falls back to "&".
char MekMapGlyph(GameBoardPtr GB, VrennPtr Mek);
// The same for a drawing of many units: PlayerMasters holds the count of
// the player's active masters (up to 2) once one of them needed it, -1
// before, so that the board is counted once for all of them.
char MekMapGlyph(GameBoardPtr GB, VrennPtr Mek, int& PlayerMasters);

// How a vrenn relates to the player's side, for its colour on any screen.
enum class TeamRelation { None, Inactive, Player, Enemy, Ally, Neutral };
TeamRelation TeamRelationOf(GameBoardPtr GB, VrennPtr Mek);
// The same of a vrenn known not to be destroyed (NotDestroyed holds, as
// the map has just found before it colours a unit): the test is not made
// again.
TeamRelation TeamRelationOfStanding(GameBoardPtr GB, VrennPtr Mek);

// Animation kinds of the attack report's "ANIM_" lines (GS_SHOT ..
// GS_AREAATTACK, rules/effects.h); the animation vrenn's S is the kind, V
// its step, Stat[1..8] its tiles.
// Adds one animation vrenn to List for every line of the report whose key
// begins "ANIM_" + Round + "_" (any case): the kind, then up to eight
// stats, clamped to 16 bits. A word "SDL_POINTANIMATION" names the image of
// the point animations in the word after it; the image is kept on the
// first vrenn of List as "SDL_POINTANIMATION <name>". With MarkPlayed each
// line read is marked removed ("@"), so a round is played only once.
// True when any line matched.
bool ReadEffectAnimations(SAttPtr History, int Round, VrennPtr& List, bool MarkPlayed = false);

// How worn a unit is, for the colour its numbers are drawn in on any screen;
// each front-end maps a level to its own colour.
enum class WearLevel { Perfect, OK, Fair, Bad, Critical, KO };
// Structure and armour: full, over a half, over a quarter, over an eighth,
// above nothing, nothing.
WearLevel StatusLevel(int Full, int Current);
// Stamina and mental points: full, over 5, above nothing, nothing (never
// Critical or KO).
WearLevel EnduranceLevel(int Full, int Current);
// A part's structure; KO for a nil, disposed or inactive part.
WearLevel HitsLevel(VrennPtr Part);
// A part's armour with its external armour; KO for a nil or disposed part.
WearLevel ArmorLevel(VrennPtr Part);

// A part's armour plus the external armour it carries, held to 32 bits; 0
// for a nil or disposed part.
int32_t MaxTArmor(VrennPtr Part);
int32_t CurrentTArmor(VrennPtr Part);

// The "JobAgeGenderDesc" line of a character: age, gender and job; empty
// for a nil or disposed vrenn.
std::string JobAgeGenderDesc(VrennPtr NPC);

// One line of the character sheet's experience block: the message key of
// its label and its value.
struct SheetRow {
  std::string Key;
  std::string Value;
};
// Experience earned, experience not yet spent (held to 32 bits) and
// credits, in that order; none for a nil or disposed vrenn.
std::vector<SheetRow> ExperienceRows(VrennPtr PC);

// The module diagram of a unit's panel: three rows (heads, turrets,
// conversion and storage; bodies, arms and wings; tails and legs), each
// filled outwards from the centre. Storage keeps the centre free when the
// top row is otherwise empty, legs when there is no tail.
struct ModulePlace {
  VrennPtr Module;
  int Row;   // 0..2, top to bottom
  int Slot;  // cells from the centre: 0, -1, +1, -2, ...
};
// The slot of the N-th module placed on a row (from 0).
int ModuleSlot(int N);
// The live modules of Mek in drawing order, rows top to bottom.
std::vector<ModulePlace> ModuleDiagram(VrennPtr Mek);

// The point value a character's panel shows: its value or what its V is
// worth, whichever is more, by its scale; held to 32 bits.
int32_t CharacterPointValue(int64_t Value, int Scale, int V);
