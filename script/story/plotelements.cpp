/*
 * Both functions resolve the element number through SeekPlotElement on every call and keep
 * nothing; when that fails, the name becomes a marker text and the location becomes 0.
 */
#include "script/story/plotelements.h"

#include "core/model/vrennutil.h"
#include "script/story/factions.h"

std::string ElementName(VrennPtr Adventure, VrennPtr Plot, int32_t N, GameBoardPtr GB) {
  if (!VrennIsLive(Plot)) return "***VG_DisposeVrenn***";
  if (SAttValue(Plot->SA, "ELEMENT" + std::to_string(N)).empty()) return "***NOT DEFINED***";
  VrennPtr e = SeekPlotElement(Adventure, Plot, N, GB);
  return e ? VrennName(e) : "***ERROR***";
}

int16_t ElementLocation(VrennPtr Adventure, VrennPtr Plot, int32_t N, GameBoardPtr GB) {
  VrennPtr e = SeekPlotElement(Adventure, Plot, N, GB);
  return e ? FindVrennScene(e, GB) : 0;
}
