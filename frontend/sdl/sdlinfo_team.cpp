// The panels that take their colours from the owner's team: the
// information panel of a unit on the board and the conversation header.
#include <algorithm>

#include "core/model/vrennutil.h"
#include "frontend/common/panelrows.h"
#include "frontend/sdl/sdlinfo.h"
#include "frontend/sdl/sdlinfo_internal.h"
#include "frontend/sdl/sdlmap.h"

using namespace sdlinfo;

void DisplayVrennInfo(Vrenn* Part, GameBoard* GB, const TSDL_Rect& Z) {
  VrennInfo(Part, Z, TeamColor(GB, Part), GB);
}

void DisplayVrennInfo(Vrenn* Part, GameBoard* GB, ZoneId Zone) { DisplayVrennInfo(Part, GB, ZoneRect(Zone)); }

void DisplayVrennInfo(Vrenn* Part, GameBoard* GB) { DisplayVrennInfo(Part, GB, Zone_Info); }

namespace {

// One gauge: its four-piece cap, then the segments, each 4 pixels on. The
// segments stop at the zone's edge, however large the value.
void Gauge(int x, int y, int first_cap, int segments, int frame, const TSDL_Rect& zone) {
  for (int i = 0; i < 4; ++i, x += 4) DrawSpriteIn(Interact_Sprite, x, y, first_cap + i, zone);
  for (int i = 0; i < segments && x < zone.x + zone.w; ++i, x += 4) DrawSpriteIn(Interact_Sprite, x, y, frame, zone);
}

}  // namespace

void DisplayInteractStatus(GameBoard* GB, Vrenn* NPC, int React, int Endurance) {
  if (!Live(NPC)) return;
  SetInfoZone(Zone_InteractStatus, NeutralBrown);
  SetChatReact(React);
  SetChatEndurance(Endurance);
  const InteractStatusView v = InteractStatusOf(NPC, React, Endurance);
  AI_Title(v.Name, InfoHiLight);
  AI_Title(v.Desc, InfoGreen);

  const TSDL_Rect& Z = Zone_InteractInfo;
  ClrZone(Z);
  const int W = Z.w, H = Z.h;
  const int L = W - H + 16;
  const int inset = (H - 32) / 4;
  // Room for segments: what lies between the cap and the zone's edge.
  const int room = std::max(0, (W - 2 * inset - 16) / 4 + 1);
  int x = Z.x + inset;
  switch (v.Mood) {
    case MoodClass::Pleased: Gauge(x, Z.y + inset, 0, GaugeSegments(L, React, 400, room) + 1, 8, Z); break;
    case MoodClass::Displeased: Gauge(x, Z.y + inset, 0, GaugeSegments(L, React, 400, room) + 1, 9, Z); break;
    case MoodClass::Indifferent: Gauge(x, Z.y + inset, 0, 1, 10, Z); break;
  }
  int frame = v.Patience == PatienceClass::Fresh ? 11 : v.Patience == PatienceClass::Tiring ? 12 : 13;
  int n = v.PatienceMarks > 0 ? GaugeSegments(L, v.PatienceMarks, 40, room) : 0;
  Gauge(x, Z.y + H / 2 + inset, 4, n, frame, Z);

  const TSDL_Rect& P = Zone_InteractPhoto;
  int px = P.w > 100 ? P.x + P.w / 2 - 50 : P.x;
  int py = P.h > 150 ? P.y + P.h / 2 - 75 : P.y;
  DrawSpriteIn(Backdrop_Sprite, px, py, 0, P);
  std::string name = PortraitName(NPC);
  if (!name.empty()) DrawSpriteIn(ConfirmSprite(name, TeamColorString(GB, NPC), 100, 150), px, py, 0, P);
}
