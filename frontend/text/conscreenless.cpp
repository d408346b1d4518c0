// The routines of the front-end interface that only the graphical screen
// gives a picture to, answered the way the text screen can: no mouse, no
// frame to present, no sprites or title backdrop, no portraits, and the
// conversation's line written at once instead of at the next repaint.
#include <cstdint>

#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "frontend/frontend.h"
#include "frontend/text/context.h"
#include "platform/files.h"
#include "rules/locale.h"

// ---- keys and the mouse -------------------------------------------------------

// The origin only matters to a mouse pick; keys give the same answer here.
std::int16_t DirKey(const Point&, RedrawProcedureType) { return DirKey(); }

bool FrontendHasMouse() { return false; }
bool IsMouseOnMap() { return false; }
Point MouseMapPos() { return Point{0, 0, 0}; }
void MouseAtTile(GameBoard*, int, int) {}

// ---- messages and the screen -----------------------------------------------------

// Everything written to the text screen shows at once.
void NFCMessage(const std::string& msg, ZoneId zone, FrontColor color) { CMessage(msg, zone, color); }
void NFVCMessage(const std::string& msg, ZoneId zone, FrontColor color) { CMessage(msg, zone, color); }
void NFGameMsg(const std::string& msg, ZoneId zone, FrontColor color) { GameMsg(msg, zone, color); }
void QMFlip() {}

void SetupCombatDisplay() {}
void CleanSpriteList() {}
void PrepOpening() {}
void RedrawOpening() {}

// ---- the conversation ---------------------------------------------------------------

namespace {

struct ChatLines {
  std::string Message;
  std::int16_t React = 0;
  std::int16_t Endurance = 0;
};

ChatLines& Chat() {
  static ChatLines chat;
  return chat;
}

}  // namespace

// There is no repaint of the conversation screen here that could show it
// later, so the line goes into its zone now.
void SetChatMessage(const std::string& Line) {
  Chat().Message = CutShortString(Line);
  GameMsg(Chat().Message, ZONE_INTERACTMSG, InfoHiLight);
}
const std::string& ChatMessage() { return Chat().Message; }
void SetChatReact(int React) { Chat().React = sat::Sat16(React); }
int ChatReact() { return Chat().React; }
void SetChatEndurance(int Endurance) { Chat().Endurance = sat::Sat16(Endurance); }
int ChatEndurance() { return Chat().Endurance; }

// ---- people ------------------------------------------------------------------------

// The stored choice is kept for the graphical program; none is made here,
// since nothing would show it.
std::string PortraitName(Vrenn* NPC) {
  if (!VrennIsLive(NPC)) return std::string();
  std::string stored = SAttValue(NPC->SA, "SDL_PORTRAIT");
  return plat::IsPlainFileName(stored) ? stored : std::string();
}
