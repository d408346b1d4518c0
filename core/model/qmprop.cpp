/*
 * Keeps one attribute list per basic terrain type and stamps sprites, names and stats onto terrain
 * records. InitQMProp loads the lists into g_scripts and InitMetaTerrain reads them, so the unit
 * must be initialised first. DoneQMProp disposes of the lists again.
 */
#include "core/model/qmprop.h"

#include <array>
#include <string>

#include "core/base/startup.h"
#include "core/model/kindmath.h"

using namespace kinds;

namespace {

// Type 1 shows frame 0, types 2 to 14 the frame of their own number.
const std::int16_t kSprites[NUMBASICMETATERRAIN] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Slot n - 1 holds the list of type n; slots are null until loaded.
std::array<SAttPtr, NUMBASICMETATERRAIN> g_scripts{};

bool IsBasicType(int type) { return type >= 1 && type <= NUMBASICMETATERRAIN; }

}  // namespace

std::int16_t META_TERRAIN_SPRITE(int type) { return IsBasicType(type) ? kSprites[type - 1] : 0; }

SAttPtr META_TERRAIN_SCRIPTS(int type) {
  return IsBasicType(type) ? g_scripts[static_cast<std::size_t>(type - 1)] : nullptr;
}

void CheckPropRange(Vrenn* prop) {
  if (!Live(prop)) return;
  prop->V = Sat16(Clamp(prop->V, 1, 100));
}

void InitMetaTerrain(Vrenn* part) {
  if (!Live(part)) return;
  if (IsBasicType(part->S)) {
    SAttPtr list = META_TERRAIN_SCRIPTS(part->S);
    SetNAtt(part->NA, NAG_DISPLAY, NAS_PRIMARYFRAME, META_TERRAIN_SPRITE(part->S));
    SetSAtt(part->SA, "ROGUECHAR <" + SAttValue(list, "roguechar") + ">");
    std::string name = SAttValue(list, "NAME");
    std::string orig = SAttValue(list, "NAME_ORG");
    // A script without NAME_ORG gets its NAME in both attributes.
    if (orig.empty()) orig = name;
    SetSAtt(part->SA, "NAME_ORG <" + orig + ">");
    SetSAtt(part->SA, "NAME <" + name + ">");
    SetSAtt(part->SA, "SDL_SPRITE <" + SAttValue(list, "SDL_SPRITE") + ">");
  }
  // Outside the block above, so these stats do not depend on S being a basic type.
  if (part->S == GS_METADOOR) {
    SetStat(part, STAT_PASS, -100);
    SetStat(part, STAT_ALTITUDE, 6);
    SetNAtt(part->NA, NAG_DISPLAY, 1, 1);
  } else if (part->S == GS_METARUBBLE || part->S == GS_METASIGN) {
    SetStat(part, STAT_PASS, -100);
    SetStat(part, STAT_ALTITUDE, 1);
    SetStat(part, STAT_OBSCUREMENT, 1);
  }
}

void LoadMetaScripts() {
  // Disposes of lists from an earlier load before their slots are overwritten.
  ClearMetaScripts();
  for (int n = 1; n <= NUMBASICMETATERRAIN; ++n) {
    g_scripts[static_cast<std::size_t>(n - 1)] =
        LoadStringList(std::string(METATERRAIN_FILE_BASE) + std::to_string(n) + DEFAULT_FILE_ENDING);
  }
}

void ClearMetaScripts() {
  for (SAttPtr& list : g_scripts) DisposeSAtt(list);
}

void InitQMProp() {
  UnitStartLine("qmprop.pp");
  LoadMetaScripts();
}

void DoneQMProp() {
  UnitDoneLine("qmprop.pp");
  ClearMetaScripts();
}
