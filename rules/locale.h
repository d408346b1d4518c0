// The game board: the scene being played, its 50 x 50 terrain map, the
// clock, the trigger queue and the list of everything standing on it; the
// campaign that holds the board and the frozen maps of scenes visited
// earlier. The unit also answers where things stand, who is whose enemy,
// what can be seen from where, how the map is written as text, and where a
// newcomer is put down on the map.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/base/checkedindex.h"
#include "core/base/textlines.h"
#include "core/model/vrenns.h"

// ---------------------------------------------------------------------------
// Board constants.

inline constexpr int XMAX = 50;
inline constexpr int YMAX = 50;
inline constexpr int16_t DEFAULTSCALE = 2;
inline constexpr int NUMTERR = 42;

struct Point {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Z = 0;
};

inline bool operator==(const Point& a, const Point& b) {
  return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

struct Tile {
  int16_t Terr = 1;      // terrain code 1..NUMTERR
  bool Visible = false;  // the player's side has seen it
};

// The terrain map, indexed Map(X, Y) with X and Y from 1. A square off the
// map reads as a fresh "Open Ground" tile and writes nowhere, so a stray
// index can never reach outside the array; it is a fault and is reported,
// so callers that mean to look past the edge test OnTheMap first.
struct Location {
  Tile Cells[XMAX][YMAX];

  static constexpr bool InRange(int x, int y) {
    return x >= 1 && x <= XMAX && y >= 1 && y <= YMAX;
  }
  Tile& operator()(int x, int y) {
    if (InRange(x, y)) return Cells[x - 1][y - 1];
    return Stray(x, y);
  }
  const Tile& operator()(int x, int y) const {
    if (InRange(x, y)) return Cells[x - 1][y - 1];
    return Stray(x, y);
  }

private:
  // The square off the map: reported (core/base/checkedindex.h) and read
  // as a fresh tile.
  static Tile& Stray(int x, int y) {
    const bool bad_x = x < 1 || x > XMAX;
    checked::ReportOutOfRange(bad_x ? "the map's columns" : "the map's rows", bad_x ? x : y, 1, bad_x ? XMAX : YMAX);
    sink_ = Tile{};
    return sink_;
  }
  static inline Tile sink_{};
};

struct GameBoard {
  int32_t ComTime = 0;     // game clock in seconds
  int16_t Scale = DEFAULTSCALE;
  bool QuitTheGame = false;
  int16_t ReturnCode = 0;
  Location Map;
  VrennPtr Scene = nullptr;  // the scene vrenn; may be nil
  SAttPtr Trig = nullptr;    // queued trigger names, oldest first
  VrennPtr Meks = nullptr;   // everything standing on the scene
};
using GameBoardPtr = GameBoard*;

struct FrozenLocation {
  std::string Name;
  // The scene's id when known (0: a map stored by name only), so that two
  // scenes of the same name keep maps of their own.
  int16_t SceneID = 0;
  Location Map;
  FrozenLocation* Next = nullptr;
};
using FrozenLocationPtr = FrozenLocation*;

struct Campaign {
  int32_t ComTime = 0;
  GameBoardPtr GB = nullptr;
  FrozenLocationPtr Maps = nullptr;
  VrennPtr Source = nullptr;  // the adventure tree, or the unit in team mode
};
using CampaignPtr = Campaign*;

// Clock steps and the standard trigger names.
inline constexpr int32_t AP_MINUTE = 60;
inline constexpr int32_t AP_3MINUTES = 180;
inline constexpr int32_t AP_5MINUTES = 300;
inline constexpr int32_t AP_10MINUTES = 600;
inline constexpr int32_t AP_HALFHOUR = 1800;
inline constexpr int32_t AP_HOUR = 3600;
inline constexpr int32_t AP_QUARTER = 21600;
inline constexpr int32_t AP_DAY = 86400;
inline constexpr const char* TRIGGER_FIVEMINUTES = "5MIN";
inline constexpr const char* TRIGGER_HALFHOUR = "HALFHOUR";
inline constexpr const char* TRIGGER_HOUR = "HOUR";
inline constexpr const char* TRIGGER_QUARTER = "QUARTER";
inline constexpr const char* TRIGGER_INITSTARTGAME = "Init_Start";
inline constexpr const char* TRIGGER_STARTGAME = "Start";
inline constexpr const char* TRIGGER_ENTERMAPSTARTGAME = "EnterMap_Start";
inline constexpr const char* TRIGGER_RESTORESTARTGAME = "Restore_Start";
inline constexpr const char* TRIGGER_ENDGAME = "END";
// Queued with the narrative id of a plot item the player picks up.
inline constexpr const char* TRIGGER_GETITEM = "GET";

// Stat slots of map features, scenes and teams.
inline constexpr int STAT_XPOS = 1;
inline constexpr int STAT_YPOS = 2;
inline constexpr int STAT_MFWIDTH = 3;
inline constexpr int STAT_MFHEIGHT = 4;
inline constexpr int STAT_MFFLOOR = 5;
inline constexpr int STAT_MFMARBLE = 6;
inline constexpr int STAT_MFBORDER = 7;
inline constexpr int STAT_MFSPECIAL = 8;
inline constexpr int MAPFEATUREMAXWIDTH = 25;
inline constexpr int MAPFEATUREMAXHEIGHT = 15;
inline constexpr int MAPFEATUREMINDIMENSION = 5;
inline constexpr int STAT_MAPGENERATOR = 1;
inline constexpr int STAT_TEAMORDERS = 1;
inline constexpr int STAT_WANDERMON = 2;
inline constexpr int16_t NAS_TACTICSTURNSTART = 1;  // in NAG_SCENEDATA

// ---------------------------------------------------------------------------
// Boards, campaigns and frozen maps.

// A board of "Open Ground" with nothing seen, clock 0, scale 2, no scene,
// triggers or meks; nil when memory is exhausted.
GameBoardPtr NewMap();
// Disposes the meks, the scene and the trigger queue with the board; the
// variable becomes nil first. Nothing for nil.
void DisposeMap(GameBoardPtr& GB);

CampaignPtr NewCampaign();
// Disposes the adventure tree, the board and the frozen maps (a board
// standing on a scene of the adventure leaves that scene to it).
void DisposeCampaign(CampaignPtr& Camp);

// A new node pushed in front of the list; the caller fills Name and Map.
FrozenLocationPtr CreateFrozenLocation(FrozenLocationPtr& List);
void DisposeFrozenLocation(FrozenLocationPtr& List);
// Unlinks and frees the node; a node not in the list changes nothing and
// is logged.
void RemoveFrozenLocation(FrozenLocationPtr& List, FrozenLocationPtr LL);
// The first node of that name, compared ASCII case-insensitively.
FrozenLocationPtr FindFrozenLocation(const std::string& Name, FrozenLocationPtr List);
// Replaces any map of that name by a copy of the board's map, in front.
void FreezeLocation(const std::string& Name, GameBoardPtr GB, FrozenLocationPtr& List);
// A new board holding the stored map (the node is removed); nil when no
// map of that name is stored.
GameBoardPtr UnfreezeLocation(const std::string& Name, FrozenLocationPtr& List);
// The same for the scene of that id: a stored map matches when its name
// matches and its id is the scene's (or it was stored without an id).
FrozenLocationPtr FindFrozenLocation(const std::string& Name, int16_t SceneID, FrozenLocationPtr List);
void FreezeLocation(const std::string& Name, int16_t SceneID, GameBoardPtr GB, FrozenLocationPtr& List);
GameBoardPtr UnfreezeLocation(const std::string& Name, int16_t SceneID, FrozenLocationPtr& List);

// The number (S) of the scene a vrenn belongs to: its nearest scene
// ancestor, else the board's scene when its tree stands on the board; 0
// otherwise.
int16_t FindVrennScene(VrennPtr Part, GameBoardPtr GB);
// The last scene with that number among the adventure's direct parts.
VrennPtr FindActualScene(GameBoardPtr GB, int32_t SID);

// ---------------------------------------------------------------------------
// Terrain.

struct TerrDesc {
  const char* Name;
  int16_t Pass;        // percent added to a step; -100 or less is a wall
  bool MMPass[4];      // may be entered walking, rolling, skimming, flying
  uint8_t Obscurement;
  int16_t Altitude;    // -3..6; below 0 is water
  uint8_t DMG;         // 0 = cannot be destroyed
  int16_t Destroyed;   // terrain it becomes when destroyed; 0 = none
  bool Flammable;
};

// The table itself, indexed 1..NUMTERR through TerrMan(); TerrTable[0] is
// code 1.
extern const TerrDesc TerrTable[NUMTERR];

inline constexpr bool ValidTerrain(int t) { return t >= 1 && t <= NUMTERR; }
// The entry of a terrain code; a code outside the table reads as "Open
// Ground" so that a stray value never indexes outside it
// (core/base/checkedindex.h).
inline const TerrDesc& TerrMan(int t) {
  if (ValidTerrain(t)) return TerrTable[t - 1];
  return checked::At(TerrTable, t, 1, "the terrain table", TerrTable[0]);
}
// The move-mode column (mode 1..4) of a terrain; false for other modes.
inline bool TerrMMPass(int t, int mm) { return mm >= 1 && mm <= 4 && TerrMan(t).MMPass[mm - 1]; }

inline constexpr int16_t TERRAIN_THRESHOLD = 19;

// Height bounds of the shadow map.
inline constexpr int LOWSHADOW = -3;
inline constexpr int HISHADOW = 5;
inline constexpr int16_t STEALTH_PER_SCALE = 4;
inline constexpr int16_t MINMOVETIME = 3;
inline constexpr const char* SA_MAPEDGEOBSTACLE = "NOEXIT";

// ---------------------------------------------------------------------------
// Positions, facing, teams and visibility attributes.

// NAG_LOCATION slots (on the root of a tree standing on the board).
inline constexpr int16_t NAS_X = 0;
inline constexpr int16_t NAS_Y = 1;
inline constexpr int16_t NAS_D = 2;
inline constexpr int16_t NAS_TEAM = 4;
inline constexpr int16_t NAS_LASTMENUITEM = 5;
inline constexpr int16_t NAS_GX = 6;
inline constexpr int16_t NAS_GY = 7;
inline constexpr int16_t NAS_SMARTACTION = 8;
inline constexpr int16_t NAS_SMARTWEAPON = 9;
inline constexpr int16_t NAS_SMARTCOUNT = 10;
inline constexpr int16_t NAS_SMARTX = 11;
inline constexpr int16_t NAS_SMARTY = 12;
inline constexpr int16_t NAS_SMARTTARGET = 13;
inline constexpr int32_t NAV_SMARTATTACK = 10;
inline constexpr int32_t NAV_USEITEM = 11;
inline constexpr int32_t NAV_SMARTGO = 12;
inline constexpr int32_t NAV_SMARTTALK = 13;

// Reactions of a team vrenn (group NAG_SIDEREACTION, slot = other team).
inline constexpr int32_t NAV_AREENEMIES = -1;
inline constexpr int32_t NAV_ARENEUTRAL = 0;
inline constexpr int32_t NAV_AREALLIES = 1;

// NAG_VISIBILITY values (slot = the spotting team).
inline constexpr int32_t NAV_SPOTTED = 1;
inline constexpr int32_t NAV_HIDDEN = 0;
inline constexpr int16_t NAS_ORIGINALHOME = 255;  // in NAG_PARALOCATION

// NAG_EPISODEDATA slots.
inline constexpr int16_t NAS_UID = 0;
inline constexpr int16_t NAS_TARGET = 1;
inline constexpr int16_t NAS_ORDERS = 2;
inline constexpr int16_t NAS_ATARGET = 3;
inline constexpr int16_t NAS_PREVDAMAGE = 4;
inline constexpr int16_t NAS_INITRECHARGE = 6;
inline constexpr int16_t NAS_CONTINUOUSORDERS = 7;
inline constexpr int16_t NAS_CHATTERRECHARGE = 8;
inline constexpr int16_t NAS_GUTTED = 9;
inline constexpr int16_t NAS_FLAYED = 10;
inline constexpr int16_t NAS_RANSACKED = 11;
inline constexpr int NUMAITYPES = 5;
inline constexpr int32_t NAV_SEEKANDDESTROY = 0;
inline constexpr int32_t NAV_GOTOSPOT = 1;
inline constexpr int32_t NAV_SEEKEDGE = 2;
inline constexpr int32_t NAV_PASSIVE = 3;
inline constexpr int32_t NAV_RUNAWAY = 4;
inline constexpr int32_t NAV_FOLLOW = 5;
extern const char* const AI_Type_Label[NUMAITYPES + 1];

// Facing steps, clockwise on a map whose Y grows downward; DirKeyAngDir
// adds the standing step (0, 0) as entry 8.
struct DirStep {
  int16_t dX;
  int16_t dY;
};
extern const DirStep AngDir[8];
extern const DirStep DirKeyAngDir[9];
// The step of a facing value from data: taken mod 8, so any value is safe.
inline const DirStep& AngDirOf(int32_t d) { return AngDir[((d % 8) + 8) % 8]; }

// Team numbers.
inline constexpr int32_t NAV_DEFNEUTRALTEAM = 0;
inline constexpr int32_t NAV_DEFPLAYERTEAM = 1;
inline constexpr int32_t NAV_DEFENEMYTEAM = 2;
inline constexpr int32_t NAV_LANCEMATETEAM = -3;

// The spot-query pattern.
inline constexpr int16_t LP_MUSTBEMASTER = 1;
inline constexpr int16_t LP_MUSTBEBLOCKER = 2;
inline constexpr int16_t LP_MUSTNOTBEMASTER = -1;
inline constexpr int16_t LP_MUSTBEUSABLE = -2;

struct LPattern {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Z = -10;  // outside -5..5: any height
  std::string Trigger;
  bool Only_Visibles = false;
  int16_t Only_Masters = 0;
};

extern bool Locale_CollectTriggers;

// Positions.
Point VrennCurrentLocation(VrennPtr Mek);
inline bool OnTheMap(int32_t X, int32_t Y) { return X >= 1 && X <= XMAX && Y >= 1 && Y <= YMAX; }
bool OnTheMap(VrennPtr Mek);
int16_t MekAltitude(GameBoardPtr GB, VrennPtr Mek);
// The same, reading the speeds from Rates when they are of Mek's root.
class MoveRates;
int16_t MekAltitude(GameBoardPtr GB, VrennPtr Mek, MoveRates& Rates);

// A master's move and call times (NAG_ACTION's NAS_MOVEETA and
// NAS_CALLTIME) and a character's damage taken (NAG_DAMAGE,
// NAS_STRUCDAMAGE), material (NAG_VRENNOPS, NAS_MATERIAL) and Vitality rank
// (NAG_SKILL, NAS_VITALITYSKILL), each as NAttValue reads it; 0 for nil. The
// loop asks for the times of every master every second and the damage
// check of a pilot is made many times a move, so they are read from the
// nodes remembered beside the list with the position, not by a walk.
void ActionTimesOf(const Vrenn* v, int32_t& MoveEta, int32_t& CallTime);
void DamageAttributesOf(const Vrenn* v, int32_t& Damage, int32_t& Material, int32_t& Vitality);

// Teams and relations.
VrennPtr LocateTeam(VrennPtr Scene, int32_t Team);
VrennPtr LocateTeam(GameBoardPtr GB, int32_t Team);
// How team T1 stands towards team T2, read from T1's side: -1 enemies
// (AreEnemies), 1 allies (AreAllies), 0 neither.
int TeamAttitude(GameBoardPtr GB, int32_t T1, int32_t T2);
bool AreEnemies(VrennPtr Scene, int32_t T1, int32_t T2);
bool AreAllies(VrennPtr Scene, int32_t T1, int32_t T2);
bool AreEnemies(GameBoardPtr GB, int32_t T1, int32_t T2);
bool AreAllies(GameBoardPtr GB, int32_t T1, int32_t T2);
bool AreEnemies(GameBoardPtr GB, VrennPtr M1, VrennPtr M2);
bool AreAllies(GameBoardPtr GB, VrennPtr M1, VrennPtr M2);
// A thing's team as its list holds it (0 for nil), read through the
// memo beside the list.
int32_t VrennTeam(VrennPtr V);
void ForgetTeam(VrennPtr Scene, int32_t Team);
void DeleteObsoleteTeams(GameBoardPtr GB);
bool IsSafeArea(GameBoardPtr GB);
int32_t NewTeamID(VrennPtr Scene);
void SetTeamReputation(GameBoardPtr GB, int32_t T, int R, int V);
void DeclarationOfHostilities(GameBoardPtr GB, int32_t ATeam, int32_t DTeam);
// Counting stops at Limit: enough to tell "none", "one" or "more".
int32_t NumActiveMasters(GameBoardPtr GB, int32_t Team, int32_t Limit = INT32_MAX);
// NumActiveMasters(GB, Team) > 0, stopping at the first.
bool HasActiveMaster(GameBoardPtr GB, int32_t Team);
int32_t NumOperationalMasters(GameBoardPtr GB, int32_t Team);
int16_t TeamSkill(VrennPtr LList, int Skill);
int16_t TeamSkill(GameBoardPtr GB, int32_t Team, int Skill);
bool TeamHasSkill(VrennPtr LList, int Skill);
bool TeamHasSkill(GameBoardPtr GB, int32_t Team, int Skill);

// Visibility.
bool TeamCanSeeTarget(GameBoardPtr GB, int32_t Team, VrennPtr Target);
bool MekCanSeeTarget(GameBoardPtr GB, VrennPtr Mek, VrennPtr Target);
bool MekVisible(GameBoardPtr GB, VrennPtr Mek);

// Spot queries.
bool VrennMatchesLPattern(GameBoardPtr GB, VrennPtr Mek, const LPattern& Match);
int16_t NumMatchesPresent(GameBoardPtr GB, const LPattern& Match);
VrennPtr FindMatchNumber(GameBoardPtr GB, const LPattern& Match, int N);
VrennPtr FindBestMatch(GameBoardPtr GB, const LPattern& Match);
int16_t NumVrennsXY(GameBoardPtr GB, int X, int Y);
VrennPtr FindVrennXY(GameBoardPtr GB, int X, int Y, int N);
int16_t NumVisibleVrenns(GameBoardPtr GB, int X, int Y);
VrennPtr FindVisibleVrenn(GameBoardPtr GB, int X, int Y, int N);
VrennPtr FindBlockerXYZ(GameBoardPtr GB, int X, int Y, int Z);
int16_t NumVisibleItemsAtSpot(GameBoardPtr GB, int X, int Y);
VrennPtr GetVisibleItemAtSpot(GameBoardPtr GB, int X, int Y, int N);
VrennPtr FindVisibleItemAtSpot(GameBoardPtr GB, int X, int Y);
int16_t NumVisibleUsableVrennsXY(GameBoardPtr GB, int X, int Y, const std::string& Trigger);
VrennPtr FindVisibleUsableVrennXY(GameBoardPtr GB, int X, int Y, int N, const std::string& Trigger);
VrennPtr FindVisibleBlockerAtSpot(GameBoardPtr GB, int X, int Y);
// FindBestMatch, FindVisibleBlockerAtSpot and FindVisibleItemAtSpot among
// the things First .. Last of the board's list, in list order: for a
// caller that knows they are all that may stand on the square (every
// other thing of the list stands elsewhere), which gives the same answer.
VrennPtr FindBestMatchAmong(GameBoardPtr GB, const LPattern& Match, const VrennPtr* First, const VrennPtr* Last);
VrennPtr FindVisibleBlockerAmong(GameBoardPtr GB, int X, int Y, const VrennPtr* First, const VrennPtr* Last);
VrennPtr FindVisibleItemAmong(GameBoardPtr GB, int X, int Y, const VrennPtr* First, const VrennPtr* Last);
bool IsBlocker(VrennPtr Mek);

// Triggers, targets and pilots.
void SetTrigger(GameBoardPtr GB, const std::string& Msg);
VrennPtr SeekTarget(GameBoardPtr GB, VrennPtr Mek);
bool BoardMecha(VrennPtr Mek, VrennPtr Pilot);
VrennPtr ExtractPilot(VrennPtr Mek);
VrennPtr FindPilotsMecha(VrennPtr LList, VrennPtr PC);
void AssociatePilotMek(VrennPtr LList, VrennPtr Pilot, VrennPtr Mek);

// ---------------------------------------------------------------------------
// Sight, cover, ranges and terrain costs.

Point SolveLine(int X1, int Y1, int X2, int Y2, int N);
Point SolveLine(int X1, int Y1, int Z1, int X2, int Y2, int Z2, int N);

// The shadow map of meta-terrain, one for the whole program. It is rebuilt
// before a read whenever it describes another board than the one asked
// about, or the board's clock stands at another second than when it was
// built (forward or back); so a change made within one game second is seen
// from the next second on, or at once after InvalidateShadowMap.
void UpdateShadowMap(GameBoardPtr GB);
void InvalidateShadowMap();
// The cell (X 1..50, Y 1..50, Z -3..5); 0 outside those bounds.
int16_t ShadowMapCell(int X, int Y, int Z);

bool TileBlocksLOS(GameBoardPtr GB, int X, int Y, int Z);
int16_t CalcObscurement(int X1, int Y1, int Z1, int X2, int Y2, int Z2, GameBoardPtr GB);
int16_t CalcObscurement(VrennPtr M1, int X2, int Y2, GameBoardPtr GB);
int16_t CalcObscurement(VrennPtr M1, VrennPtr M2, GameBoardPtr GB);
bool CheckArc(int OX, int OY, int TX, int TY, int A);
bool CheckArc(VrennPtr M1, int X2, int Y2, int A);
bool CheckArc(VrennPtr M1, VrennPtr M2, int A);
int16_t Range(int X1, int Y1, int X2, int Y2);
int16_t Range(VrennPtr M1, int X2, int Y2);
int16_t Range(GameBoardPtr GB, VrennPtr M1, VrennPtr M2);
// The distance between two points of the board in three dimensions, as
// the previous one measures it between two things.
int16_t Range(int X1, int Y1, int Z1, int X2, int Y2, int Z2);
int16_t WeaponRange(GameBoardPtr GB, VrennPtr Weapon);
int16_t ThrowingRange(GameBoardPtr GB, VrennPtr User, VrennPtr Weapon);
Point VrennDestination(VrennPtr Mek);
bool IsObstacle(GameBoardPtr GB, VrennPtr Mek, int Terrain);
bool IsBlocked(VrennPtr Mek, GameBoardPtr GB, int X, int Y);
bool MoveBlocked(VrennPtr Mek, GameBoardPtr GB);
int16_t CalcTerrainMod(VrennPtr Mek, GameBoardPtr GB);
int16_t CalcMoveTime(VrennPtr Mek, GameBoardPtr GB);
// The same, for a master whose speeds are read through Rates (of Mek): a
// movement step asks these one after another of one master, and a speed,
// a flyer's height with it, is a walk of its whole tree.
bool IsBlocked(VrennPtr Mek, GameBoardPtr GB, int X, int Y, MoveRates& Rates);
bool MoveBlocked(VrennPtr Mek, GameBoardPtr GB, MoveRates& Rates);
int16_t CalcTerrainMod(VrennPtr Mek, GameBoardPtr GB, MoveRates& Rates);
int16_t CalcMoveTime(VrennPtr Mek, GameBoardPtr GB, MoveRates& Rates);
int16_t CalcRelativeSpeed(VrennPtr Mek, GameBoardPtr GB);
bool IsInCover(GameBoardPtr GB, VrennPtr Master);
bool CheckLOS(GameBoardPtr GB, VrennPtr Observer, VrennPtr Target);

// ---------------------------------------------------------------------------
// Map records: the text form of a Location.

inline constexpr const char* MAP_RECORD_HEADER = "*** Quellmark Location Record ***";

void NextPoint(Point& P);

// Appends one record to the open file. False when a write failed.
bool WriteMap(const Location& Map, std::FILE* F);
bool WriteMap(const Location& Map, TextOut& F);

// Reads one record from the file's current position. A run with a count of
// 0 or less sets nothing (a visibility run still switches between unseen
// and seen). A record that ends early, holds a line that is not a number,
// runs past the last square or names a terrain outside the table is
// refused: the result is false, Error says why (and is logged), and Map
// holds what was read so far over a fresh map. Reading stops at the first
// fault, so it always ends. With Log false nothing is logged and Error gets
// the reason alone, for a caller that reports it in its own words.
bool ReadMap(std::FILE* F, Location& Map, std::string* Error = nullptr, bool Log = true);
// The same from any line source (a campaign save, compressed or not).
bool ReadMap(TextIn& F, Location& Map, std::string* Error = nullptr, bool Log = true);

// ---------------------------------------------------------------------------
// Deployment.

extern int16_t PC_Team_X;
extern int16_t PC_Team_Y;
extern int16_t Script_Gate_To_Seek;
extern int16_t Script_Terrain_To_Seek;

Point FindDeploymentSpot(GameBoardPtr GB, VrennPtr Mek);
Point FindSpotNearSpot(GameBoardPtr GB, VrennPtr Mek, int X, int Y);
Point FindSpotNearGate(GameBoardPtr GB, VrennPtr Mek, int GNum);
Point FindThisTerrain(GameBoardPtr GB, int Terr);

void InitLocale();
void DoneLocale();
