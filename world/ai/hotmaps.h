// Hot maps: the distance fields the computer players walk on. Each field
// holds, for every square of the board, the cost of moving from it to the
// nearest goal square for one way of moving; a model walks downhill to
// reach its goal and uphill to flee from it. Beside each field a cold map
// counts the obstacles (working models, impassable meta-terrain) that stood
// on each square when the field was made, so that movers can keep out of
// one another's way.
//
// Making a field takes several full sweeps of the board, so ten of them are
// kept in a cache keyed by goal, cost row and kind of goal, and handed out
// again while they are valid. The cache is the computer players' own state,
// held in one record (AIHotMaps) and reset with ClearHotMaps; nothing of it
// is stored in the board or in vrenns. The scene loops clear it when a
// scene starts, so no field of an earlier board is ever reused.
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"
#include "rules/locale.h"

// Slots 1..NumFFMap; slot 0 means "no field".
inline constexpr int NumFFMap = 10;

// Seconds of game time a new field stays valid; fields towards a fixed
// spot or the map edge do not depend on where models stand and last ten
// times as long.
inline constexpr int32_t HOT_MAP_VALIDITY = 10;
inline constexpr int32_t HOT_MAP_FIXED_VALIDITY = 100;

// Kinds of goal and what the key of a request means for each.
inline constexpr int16_t ORD_SEEKENEMY = 0;        // key: the seeker's team
inline constexpr int16_t ORD_SEEKSINGLEMODEL = 1;  // key: a model's unique id
inline constexpr int16_t ORD_SEEKSPOT = 2;         // key: X + 51 * Y
inline constexpr int16_t ORD_SEEKEDGE = 3;         // key: a facing 0..7
inline constexpr int16_t ORD_SEEKTEAM = 4;         // key: a team number

// The value of a square no path reaches; goals hold 0.
inline constexpr int16_t HOTMAP_NOPATH = 9999;

// Cost rows: 0 for a character on foot, 1..4 for the move modes walk,
// roll, skim and fly.
inline constexpr int NUMHOTROWS = 5;
inline constexpr int16_t HOTROW_FOOT = 0;

// The cost of leaving a square of each terrain (1..NUMTERR, entry 0 is
// terrain 1) in each row; -1 is impassable for that row.
extern const int16_t Hot_Terr[NUMHOTROWS][NUMTERR];
// The table read safely: a row outside 0..4 is impassable everywhere; a
// terrain code outside the table reads as Open Ground, as the terrain
// table itself does.
int16_t HotTerrCost(int MM, int Terr);

// One cached field and the request it answers.
struct HotMapSlot {
  int16_t Hot[XMAX][YMAX];   // distance to the nearest goal, HOTMAP_NOPATH when none
  int16_t Cold[XMAX][YMAX];  // obstacles counted on the square
  int32_t Update = -1;       // valid while the board clock is at most this; -1 never
  int32_t Team = 0;          // the key of the request
  int32_t MoveMode = 0;      // its cost row
  int32_t Order = 0;         // its kind of goal
};

// The whole cache. Slots are numbered from 1; Slots[0] is slot 1.
struct HotMapState {
  HotMapSlot Slots[NumFFMap];
};
extern HotMapState AIHotMaps;

// A slot holding a valid field for (key, cost row, kind of goal) on the
// board, computed now when none is cached. 0 (no field) without a board or
// for a cost row outside 0..4.
int16_t GetHotMap(GameBoardPtr GB, int32_t Team, int MM, int O);

// Marks every slot invalid.
void ClearHotMaps();

// The cost row of a model: its move mode, with a walking character on
// foot (row 0); -1 for a nil or disposed model or a move mode outside the
// table.
int16_t HotMoveMode(VrennPtr Mek);

// The readers' view of a slot. A slot outside 1..NumFFMap (0 included) or a
// square off the map reads as "no path" and "no obstacle".
int16_t HotMap(int Slot, int X, int Y);
int16_t ColdMap(int Slot, int X, int Y);
// The slot record itself; nil outside 1..NumFFMap.
const HotMapSlot* HotMapSlotOf(int Slot);

// The steps of a computation, for GetHotMap and for the tests and
// benchmarks that look at one of them alone. N must be a slot 1..NumFFMap
// and MM a row 0..4; anything else does nothing.
void CalculateHotMap(GameBoardPtr GB, int N, int32_t Team, int MM, int O);
void HotMapFloodFill(GameBoardPtr GB, int N, int MM);
// The square cannot be walked in that row: a full-height wall or an
// impassable meta-terrain stands there, or its terrain is impassable.
bool HotTileBlocksLOS(GameBoardPtr GB, int X, int Y, int MM);

void InitHotMaps();
void DoneHotMaps();
