// Props (large objects on the map, which act on their own) and
// meta-terrain (doors, stairs, buildings, clouds, rubble, signs, fire).
#pragma once

#include <cstdint>

#include "core/model/vrenns.h"

constexpr int STAT_ALTITUDE = 1;
constexpr int STAT_OBSCUREMENT = 2;
constexpr int STAT_PASS = 3;
constexpr int STAT_DESTINATION = 4;
constexpr int STAT_METAVISIBILITY = 5;
constexpr int STAT_LOCK = 6;
constexpr int STAT_CLOUDDURATION = 7;

constexpr int NUMBASICMETATERRAIN = 14;
constexpr int GS_METADOOR = 1;
constexpr int GS_METACLOUD = 2;
constexpr int GS_METACITY = 3;
constexpr int GS_METATOWN = 4;
constexpr int GS_METAVILLAGE = 5;
constexpr int GS_METASTAIRSUP = 6;
constexpr int GS_METASTAIRSDOWN = 7;
constexpr int GS_METACAVE = 8;
constexpr int GS_METATEMPLE = 9;
constexpr int GS_METAELEVATOR = 10;
constexpr int GS_METATRAPDOOR = 11;
constexpr int GS_METARUBBLE = 12;
constexpr int GS_METASIGN = 13;
constexpr int GS_METAFIRE = 14;

// Display frame of meta-terrain type 1..14; 0 for any other type.
std::int16_t META_TERRAIN_SPRITE(int type);

// The attribute lines of meta-terrain type 1..14 read from its file; nil
// for any other type and for a type whose file was missing.
SAttPtr META_TERRAIN_SCRIPTS(int type);

void CheckPropRange(Vrenn* prop);
void InitMetaTerrain(Vrenn* part);
void LoadMetaScripts();
void ClearMetaScripts();

void InitQMProp();
void DoneQMProp();
