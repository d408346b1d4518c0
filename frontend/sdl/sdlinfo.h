// The information panels of the graphical screen: one vrenn described in a
// screen rectangle (a mecha with its module diagram and gauges, a character
// with its pools and stats, repair fuel, anything else with its armour and
// description), the full character sheet, the injury viewer, the
// conversation header with the portrait and the reaction and patience
// gauges, the weapon line of the targeting screen and the map editor's
// panel. Everything is drawn on Game_Screen without presenting the frame,
// except where a routine says so.
//
// Every panel keeps its drawing inside its rectangle: a long status row, a
// reaction far beyond its scale or a text wider than the panel is cut at
// the panel's edge instead of painting over its neighbours.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/vrenns.h"
#include "frontend/common/panelrows.h"
#include "frontend/sdl/sdlgfx.h"
#include "rules/boardplay.h"
#include "rules/locale.h"

// The panel being drawn and the write position: CDest.y is the top of the
// next line, CDest.x is set per item.
extern TSDL_Rect CZone;
extern TSDL_Rect CDest;

extern SensibleSpritePtr Interact_Sprite;     // "interact.png", 4 x 16
extern SensibleSpritePtr Module_Sprite;       // "modules.png", 16 x 16
extern SensibleSpritePtr Backdrop_Sprite;     // "backdrops.png", 100 x 150
extern SensibleSpritePtr Altimeter_Sprite;    // "altimeter.png", 26 x 65
extern SensibleSpritePtr Speedometer_Sprite;  // "speedometer.png", 26 x 65
extern SensibleSpritePtr StatusFX_Sprite;     // "statusfx.png", 10 x 12
extern SensibleSpritePtr OtherFX_Sprite;      // "otherfx.png", 10 x 12

constexpr int MAXDAMAGEGAUGE = 10;
constexpr int MAXMODULE = 9;
// One status icon per status effect (NUM_STATUS_EFFECTS, frontend/common).
constexpr int NUM_STATUS_ICONS = NUM_STATUS_EFFECTS;

// The conversation screen's state: the line on show and the last reaction
// and patience drawn. The logic reaches them through the accessors of
// frontend/frontend.h (SetChatMessage, ChatReact, ...), which the text
// programs define too.
extern std::string Chat_Message;
extern int16_t Chat_React;
extern int16_t Chat_Endurance;

// ---- layout helpers ------------------------------------------------------
void SetInfoZone(const TSDL_Rect& Z, FrontColor BorColor);
void AI_NextLine();
void AI_Title(const std::string& Msg, FrontColor C);
void AI_SmallTitle(const std::string& Msg, FrontColor C);
void AI_PrintFromRight(const std::string& Msg, int Tab, FrontColor C);
void AI_PrintFromLeft(const std::string& Msg, int Tab, FrontColor C);

// ---- colour scales and armour totals ---------------------------------------
// The colour of a row class of the shared panel rows; Plain gives the
// colour of the place the row is drawn in.
FrontColor RowFrontColor(RowColor C, FrontColor Plain);
FrontColor StatusColor(int Full, int Current);
FrontColor EnduranceColor(int Full, int Current);
FrontColor HitsColor(VrennPtr Part);
FrontColor ArmorColor(VrennPtr Part);
// (MaxTArmor, CurrentTArmor and JobAgeGenderDesc: rules/boardplay.h.)

// ---- module diagram, status icons, location gauges -------------------------
// Frames of "modules.png" for module type S (1..9): the structure row and
// the armour row, offset 0 intact .. 9 destroyed. A current value above its
// maximum reads as intact; -1 for a type outside 1..9.
int PartStructImage(int S, int32_t Current, int32_t Max);
int PartArmorImage(int S, int32_t Current, int32_t Max);
// The facing arrow's frame for a facing as stored (any value; read mod 8).
int FacingArrowFrame(int32_t Facing);
// The altimeter's frame for an altitude, and the speedometer's for a move
// action at the given clock phase.
int AltimeterFrame(int32_t Altitude);
int SpeedometerFrame(int32_t MoveAction, int16_t BaseRate, int Phase);

// Where DisplayModules puts the N-th module of a row around centre X0.
int ModuleDiagramX(int X0, int N);

void DisplayModules(VrennPtr Mek);
void DisplayStatusFX(VrennPtr Part);
void LocationInfo(VrennPtr Part, GameBoardPtr GB);

// ---- panels ------------------------------------------------------------------
void MekStatDisplay(VrennPtr Mek, GameBoardPtr GB);
void CharacterInfo(VrennPtr Part, GameBoardPtr GB);
void RepairFuelInfo(VrennPtr Part);
void MiscInfo(VrennPtr Part, bool DebugMode);
void VrennInfo(VrennPtr Part, const TSDL_Rect& Z, FrontColor BorColor, GameBoardPtr GB,
               bool DebugMode = false);
// The panel in a rectangle of the caller's choosing, coloured by team.
void DisplayVrennInfo(Vrenn* Part, GameBoard* GB, const TSDL_Rect& Z);

// (CharacterPointValue: rules/boardplay.h.)

// ---- people --------------------------------------------------------------------
// PortraitName (the portrait from "Image\", chosen at random and stored
// when there is none yet): frontend/frontend.h.

// The injury report over the map zone (the viewer's page, without its loop).
void InjuryDisplay(VrennPtr PC);

// A reaction or patience gauge's segment count: L x Value div Per, held to
// what fits the gauge (never negative).
int GaugeSegments(int L, int32_t Value, int Per, int Room);

void InitSdlinfo();
void DoneSdlinfo();
