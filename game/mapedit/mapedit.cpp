#include "game/mapedit/mapedit.h"

#include <cstdio>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"
#include "game/askuser.h"
#include "platform/files.h"

namespace {

constexpr const char* MAP_NAME_HEAD = "MAP_";
constexpr const char* MAP_NAME_TAIL = ".txt";

// The literal prompt of the save command.
constexpr const char* SAVE_PROMPT = "Enter filename - format \"MAP_*.txt\"";

void ShowAll(GameBoardPtr GB, bool visible) {
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) GB->Map(x, y).Visible = visible;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && UpCase(s.substr(s.size() - tail.size())) == UpCase(tail);
}

// Why a typed name cannot be a map file name; empty when it can.
std::string NameFault(const std::string& s) {
  if (s.find("..") != std::string::npos) return I18N_MsgString("MapFileName", "Parent");
  for (unsigned char c : s) {
    if (c < 32 || c == 127) return I18N_MsgString("MapFileName", "Control");
    if (c == '/' || c == '\\' || c == ':') return I18N_MsgString("MapFileName", "Separator");
    if (c == '<' || c == '>') return I18N_MsgString("MapFileName", "Angle");
    // The file menu shows names decoded ("%20" as a blank), so a name with
    // "%" could be saved but not found again from the menu.
    if (c == '%') return I18N_MsgString("MapFileName", "Percent");
  }
  return std::string();
}

// The yes/no question before a file is replaced; true for yes.
bool AskToReplace(const std::string& file) {
  return AskYesNo(ReplaceHash(I18N_MsgString("SaveMap", "Exists"), file), I18N_MsgString("SaveMap", "Replace"),
                  I18N_MsgString("SaveMap", "Keep"));
}


// Steps the cursor one square in facing D; a step off the map is ignored.
void RepositionCursor(MapEditor& E, int D) {
  RedrawTile(E.GB, E.X, E.Y);
  const DirStep& s = AngDirOf(D);
  if (OnTheMap(E.X + s.dX, E.Y + s.dY)) {
    E.X += s.dX;
    E.Y += s.dY;
  }
}

}  // namespace

std::string MapFileName(const std::string& Typed, std::string* Why) {
  if (Why) Why->clear();
  std::string s = TrimmedName(Typed);
  if (s.empty()) return s;
  if (std::string why = NameFault(s); !why.empty()) {
    if (Why) *Why = why;
    return std::string();
  }
  if (UpCase(s).find(MAP_NAME_HEAD) == std::string::npos) s = MAP_NAME_HEAD + s;
  // A tail the player typed keeps its letter case.
  std::string tail = MAP_NAME_TAIL;
  if (EndsWithNoCase(s, tail)) {
    tail = s.substr(s.size() - tail.size());
    s.erase(s.size() - tail.size());
  }
  // The whole name is a short string; the cut falls before the tail, never
  // inside a character.
  s = CutShortString(s, SHORT_STRING_MAX - tail.size()) + tail;
  // A name ending in a dot meets the tail's dot: "x." would give "x..txt",
  // which a scene could not name.
  if (!plat::IsPlainFileName(s)) {
    if (Why) *Why = I18N_MsgString("MapFileName", "Parent");
    return std::string();
  }
  return s;
}

bool WriteMapFile(const Location& Map, const std::string& Name, std::string* Why) {
  auto fail = [&](const std::string& why) {
    ErrorMessage_Fork("ERROR: SaveMap: " + Name + ": " + why);
    if (Why) *Why = why;
    return false;
  };
  // The record keeps no visibility: what a player has seen of a scene is
  // not part of its map.
  Location bare = Map;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) bare(x, y).Visible = false;
  plat::SafeFile out;
  if (!out.Open(Name)) return fail("cannot create the file");
  if (!WriteMap(bare, out.Stream())) {
    out.Abort();
    return fail("a write failed");
  }
  if (!out.Commit()) return fail("the file could not be completed");
  return true;
}

bool ReadMapFile(const std::string& Name, Location& Map, std::string* Why) {
  std::FILE* f = plat::OpenFile(Name, "rb");
  if (f == nullptr) {
    ErrorMessage_Fork("ERROR: LoadMap: cannot open " + Name);
    if (Why) *Why = "cannot open the file";
    return false;
  }
  Location read;
  const bool ok = ReadMap(f, read, Why);
  std::fclose(f);
  if (ok) Map = read;
  return ok;
}

void ClearMap(GameBoardPtr GB, int Terrain) {
  if (GB == nullptr || !ValidTerrain(Terrain)) return;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y) GB->Map(x, y).Terr = static_cast<int16_t>(Terrain);
}

void SaveMap(GameBoardPtr GB) {
  if (GB == nullptr) return;
  const std::string typed = GetStringFromUser(SAVE_PROMPT);
  std::string why;
  const std::string file = MapFileName(typed, &why);
  if (file.empty()) {
    if (!why.empty()) DialogMsg(ReplaceHash(I18N_MsgString("SaveMap", "Refused"), why));
  } else {
    const std::string name = PlayerFileName(SERIES_DIRECTORY, file);
    if (plat::FileExists(name) && !AskToReplace(file)) {
      DialogMsg(ReplaceHash(I18N_MsgString("SaveMap", "Kept"), file));
    } else if (WriteMapFile(GB->Map, name)) {
      DialogMsg(ReplaceHash(I18N_MsgString("SaveMap", "Saved"), file));
    } else {
      DialogMsg(ReplaceHash(I18N_MsgString("SaveMap", "Failed"), file));
    }
  }
  ShowAll(GB, true);
  DisplayMap(GB);
}

void LoadMap(GameBoardPtr GB) {
  if (GB == nullptr) return;
  RPGMenu* menu = CreateRPGMenu(MenuItem, MenuSelect, ZONE_MENU);
  BuildFileMenu(menu, MAPEDIT_FILE_PATTERN);
  std::string file;
  if (menu->NumItem < 1)
    DialogMsg(I18N_MsgString("LoadMap", "None"));
  else
    file = SelectFile(menu);
  DisposeRPGMenu(menu);
  ClrZone(ZONE_MENU);
  if (!file.empty()) {
    if (plat::IsPlainFileName(file) &&
        ReadMapFile(std::string(SERIES_DIRECTORY) + file, GB->Map)) {
      DialogMsg(ReplaceHash(I18N_MsgString("LoadMap", "Loaded"), file));
    } else {
      DialogMsg(ReplaceHash(I18N_MsgString("LoadMap", "Failed"), file));
    }
  }
  ShowAll(GB, true);
  DisplayMap(GB);
}

bool MapEditKey(MapEditor& E, unsigned char K) {
  static constexpr int kCompass[8] = {KMC_EAST, KMC_SOUTHEAST, KMC_SOUTH, KMC_SOUTHWEST,
                                      KMC_WEST, KMC_NORTHWEST, KMC_NORTH, KMC_NORTHEAST};
  for (int d = 0; d < 8; ++d) {
    if (K == KeyMap[kCompass[d]].KCode) {
      RepositionCursor(E, d);
      return true;
    }
  }
  switch (K) {
    case ']': E.Pen = E.Pen >= NUMTERR ? 1 : E.Pen + 1; break;
    case '[': E.Pen = E.Pen <= 1 ? NUMTERR : E.Pen - 1; break;
    case ' ': E.GB->Map(E.X, E.Y).Terr = static_cast<int16_t>(E.Pen); break;
    case 'S': SaveMap(E.GB); break;
    case 'L': LoadMap(E.GB); break;
    case 'C':
      ClearMap(E.GB, E.Pen);
      // The text screens redraw only the cursor's tile as the loop goes
      // round; a filled map must be shown whole.
      DisplayMap(E.GB);
      break;
    case 'Q': return false;
    case RPK_MOUSEBUTTON:
      // A click on a square moves the cursor there and paints it.
      if (Mouse_Active && IsMouseOnMap()) {
        const Point p = MouseMapPos();
        if (OnTheMap(p.X, p.Y)) {
          RedrawTile(E.GB, E.X, E.Y);
          E.X = p.X;
          E.Y = p.Y;
          E.GB->Map(E.X, E.Y).Terr = static_cast<int16_t>(E.Pen);
        }
      }
      break;
    default: break;
  }
  return true;
}

void RunMapEditor(MapEditor& E) {
  if (E.GB == nullptr) return;
  for (;;) {
    IndicateTile(E.GB, E.X, E.Y, TerrMan(E.GB->Map(E.X, E.Y).Terr).Altitude, true);
    MapEditInfo(E.Pen, E.Palette, E.X, E.Y);
    if (!MapEditKey(E, RPGKey())) break;
  }
}

void EditMap() {
  MapEditor E;
  E.GB = NewMap();
  if (E.GB == nullptr) return;
  ShowAll(E.GB, true);
  ClrScreen();
  RedrawConsole();
  DialogMsg(I18N_MsgString("EditMap", "Keys"));
  DisplayMap(E.GB);
  RunMapEditor(E);
  DisposeMap(E.GB);
  ClrScreen();
  RedrawConsole();
}
