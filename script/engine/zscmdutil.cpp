/*
 * Mostly guards that command handlers call before acting on a grab, a text, a number or a map
 * square; a refused input gives nil, false or a skipped redraw, and only the file-name check
 * prints a line.
 */
#include "script/engine/zscmdutil.h"

#include "frontend/frontend.h"
#include "platform/files.h"
#include "script/engine/zorvascript.h"

VrennPtr ZS_LiveGrab() {
  VrennPtr g = Grabbed_Vrenn;
  return VrennIsLive(g) ? g : nullptr;
}

bool ZS_AttributePartsOK(const std::string& Key, const std::string& Value) {
  if (Key.empty()) return false;
  // Unsigned on purpose: in a signed char, bytes from 128 up are negative and would fail the c <
  // 32 test.
  for (unsigned char c : Key)
    if (c == '<' || c == '>' || c == ' ' || c == '\t' || c < 32) return false;
  return Value.find_first_of("<>") == std::string::npos;
}

bool ZS_CheckFileName(const std::string& Name, const std::string& Cmd) {
  if (plat::IsPlainFileName(Name)) return true;
  ZS_Say("ERROR: " + Cmd + ": \"" + Name + "\" is not a plain file name.");
  return false;
}

bool ZS_Fits16(int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

std::string ZS_LabelText(VrennPtr Source, const std::string& Word) {
  return Source == nullptr ? Word : ZS_GetString(Source, Word);
}

void ZS_RedrawSquare(GameBoardPtr GB, int X, int Y) {
  if (GB == nullptr || IntMenu != nullptr || !OnTheMap(X, Y)) return;
  RedrawTile(GB, X, Y);
}
