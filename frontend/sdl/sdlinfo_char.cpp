// What the graphical screen shows about people: the character panel of the
// information zone, portraits, the character sheet, the injury viewer, the
// weapon line of the targeting screen and the map editor's panel.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/model/chartables.h"
#include "core/model/vrennutil.h"
#include "frontend/sdl/sdlinfo.h"
#include "frontend/sdl/sdlinfo_internal.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/interact.h"
#include "rules/damage_desc.h"

std::string Chat_Message;
int16_t Chat_React = 0;
int16_t Chat_Endurance = 0;

// The line waits for the next repaint of the conversation screen, which
// draws it from here.
void SetChatMessage(const std::string& Line) { Chat_Message = CutShortString(Line); }
const std::string& ChatMessage() { return Chat_Message; }
void SetChatReact(int React) { Chat_React = sat::Sat16(React); }
int ChatReact() { return Chat_React; }
void SetChatEndurance(int Endurance) { Chat_Endurance = sat::Sat16(Endurance); }
int ChatEndurance() { return Chat_Endurance; }

using namespace sdlinfo;

namespace {

constexpr const char* PORTRAIT_MALE = "Image\\por_m_*.*";
constexpr const char* PORTRAIT_FEMALE = "Image\\por_f_*.*";

// The character sheet marks a raised stat brighter than the panel does.
FrontColor SheetStatColor(RowColor c) { return c == RowColor::Raised ? InfoHiLight : RowFrontColor(c, InfoGreen); }

// A portrait over its backdrop, 100 x 150, its top-left corner at (x, y).
void DrawPortrait(VrennPtr pc, const std::string& colors, int x, int y, const TSDL_Rect& clip) {
  DrawSpriteIn(Backdrop_Sprite, x, y, 0, clip);
  std::string name = PortraitName(pc);
  if (name.empty()) return;
  DrawSpriteIn(ConfirmSprite(name, colors, 100, 150), x, y, 0, clip);
}

}  // namespace

// ---- the character panel ---------------------------------------------------

void CharacterInfo(VrennPtr Part, GameBoardPtr GB) {
  if (!Live(Part)) return;
  AI_Title(VrennName(Part), NeutralGrey);
  DesignationLine(Part, true);
  DisplayModules(Part);
  LocationInfo(Part, GB);

  const int C = 13 * CZone.w / 16;
  for (const PoolRow& r : CharacterPoolRows(Part)) {
    AI_PrintFromLeft(r.Label + ":", C - 2, NeutralGrey);
    AI_PrintFromRight(r.Value.Text, C, RowFrontColor(r.Value.Color, NeutralGrey));
    AI_NextLine();
  }

  PanelRow pv;
  if (PointValueRow(Part, pv)) {
    const FrontColor c = RowFrontColor(pv.Color, MenuItem);
    // Too wide for its column: the plain value, against the right edge.
    if (3 * CZone.w / 16 < TextLength(Info_Font, pv.Text)) {
      AI_PrintFromLeft("PV:" + BStr(VrennValue(Part)), CZone.w, c);
    } else {
      AI_PrintFromLeft("PV:", C - 2, c);
      AI_PrintFromRight(pv.Text, C, c);
    }
  }
  // The stat rows keep their place below the module diagram either way.
  AI_NextLine();

  const int CW = CZone.w / 4;
  const std::vector<StatCell> cells = CharacterStatCells(Part);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int k = static_cast<int>(i % 4) + 1;
    AI_PrintFromRight(cells[i].Label, (k - 1) * CW + 1, NeutralGrey);
    AI_PrintFromLeft(cells[i].Value.Text, k * CW - 5, RowFrontColor(cells[i].Value.Color, StatusOK));
    if (k == 4) AI_NextLine();
  }
  DisplayStatusFX(Part);
}

// ---- portraits -----------------------------------------------------------------

std::string PortraitName(VrennPtr NPC) {
  if (!Live(NPC)) return std::string();
  std::string stored = SAttValue(NPC->SA, "SDL_PORTRAIT");
  // A stored name is used only when it is a plain file of the image
  // directory; anything else (a path, "..") is replaced by a fresh choice.
  if (!stored.empty() && PlainImageName(stored)) return stored;
  bool male = NA(NPC, NAG_CHARDESCRIPTION, NAS_GENDER) == 0;
  SAttPtr list = CreateFileList(male ? PORTRAIT_MALE : PORTRAIT_FEMALE);
  std::vector<std::string> names;
  for (SAttPtr s = list; s != nullptr; s = s->Next) {
    if (SAttIsLive(s) && PlainImageName(s->Info)) names.push_back(s->Info);
  }
  DisposeSAtt(list);
  if (names.empty()) return std::string();
  int32_t pick = Random(static_cast<int32_t>(names.size()));
  const std::string& name = names[static_cast<std::size_t>(std::clamp<int32_t>(pick, 0, int32_t(names.size()) - 1))];
  SetSAtt(NPC->SA, "SDL_PORTRAIT <" + name + ">");
  return name;
}

int GaugeSegments(int L, int32_t Value, int Per, int Room) {
  if (Per <= 0 || L <= 0 || Room <= 0) return 0;
  int64_t v = Value < 0 ? -int64_t{Value} : int64_t{Value};
  int64_t n = int64_t{L} * v / Per;
  return static_cast<int>(std::clamp<int64_t>(n, 0, Room));
}

// ---- the character sheet ---------------------------------------------------------

void CharacterDisplay(Vrenn* PC, GameBoard* GB) {
  PC = PanelPerson(PC);
  if (PC == nullptr) return;
  SetInfoZone(Zone_Map, PlayerBlue);
  AI_Title(VrennName(PC), NeutralGrey);
  AI_Title(JobAgeGenderDesc(PC), InfoGreen);
  AI_NextLine();
  const int Y0 = CDest.y;
  const int skip = LineSkip(Game_Font);
  const TSDL_Rect& M = Zone_Map;
  auto text_at = [&](const std::string& t, int x, int y, FrontColor c) { BlitText(Game_Font, t, c, x, y, M); };
  auto text_to = [&](const std::string& t, int right, int y, FrontColor c) {
    BlitText(Game_Font, t, c, right - TextLength(Game_Font, t), y, M);
  };

  const int X1 = M.x + M.w / 3;
  for (int s = 1; s <= NumVrennStats; ++s) {
    int y = Y0 + (s - 1) * skip;
    text_at(I18N_Name("StatName", StatName(s)), M.x + 10, y, NeutralGrey);
    text_to(BStr(CStat(PC, s)), X1 - 30, y, SheetStatColor(StatRowColor(PC, s)));
  }

  const int X2 = M.x + 2 * M.w / 3 - 10;
  int y = Y0;
  auto row = [&](const std::string& label, const std::string& value) {
    text_at(label, X1, y, NeutralGrey);
    text_to(value, X2, y, InfoGreen);
    y += skip;
  };
  for (const SheetRow& r : ExperienceRows(PC)) row(MsgString(r.Key), r.Value);

  for (const SheetRow& r : SheetAffiliationRows(PC, GB)) {
    y += skip;
    text_at(MsgString(r.Key), X1, y, NeutralGrey);
    y += skip;
    text_to(r.Value, X2, y, InfoGreen);
  }

  DrawPortrait(PC, SAttValue(PC->SA, "SDL_COLORS"), M.x + 5 * M.w / 6 - 50, Y0, M);

  TSDL_Rect bio = Rect(long{M.x} + 49, long{Y0} + 10L * skip, long{M.w} - 98, 150);
  if (Game_Screen && bio.w > 2) {
    SDL_Rect fill = bio;
    SDL_FillRect(Game_Screen, &fill, MapColor(Game_Screen, BorderBlue));
    NFGameMsg(SAttValue(PC->SA, "BIO1"), Rect(long{bio.x} + 1, long{bio.y} + 1, long{bio.w} - 2, long{bio.h} - 2),
              InfoGreen);
  }
}

// ---- injuries ----------------------------------------------------------------------

void InjuryDisplay(VrennPtr PC) {
  PC = PanelPerson(PC);
  if (PC == nullptr) return;
  SetInfoZone(Zone_Map, PlayerBlue);
  AI_Title(MsgString("INFO_InjuriesTitle"), StdWhite);
  for (const PanelRow& r : InjuryRows(PC, MsgString)) {
    AI_PrintFromRight(r.Text, 2, RowFrontColor(r.Color, NeutralGrey));
    AI_NextLine();
  }
}

void InjuryViewer(Vrenn* PC) {
  for (;;) {
    SetupCombatDisplay();
    RedrawConsole();
    DisplayVrennInfo(PC);
    InjuryDisplay(PC);
    QMFlip();
    unsigned char k = RPGKey();
    if (k == ' ' || k == 27 || k == 8) break;
  }
}

// ---- small panels --------------------------------------------------------------------

void QuickWeaponInfo(Vrenn* Weapon) {
  if (!Live(Weapon)) return;
  NFVCMessage(WeaponInfoLine(Weapon), Zone_Menu1, InfoGreen);
}

void MapEditInfo(int Pen, int, int X, int Y) {
  SetInfoZone(Zone_Info, StdWhite);
  // A pen outside the terrain table names nothing.
  AI_Title(PenTerrainName(Pen), StdWhite);
  CMessage(BStr(X) + "," + BStr(Y), Zone_Clock, StdWhite);
}
