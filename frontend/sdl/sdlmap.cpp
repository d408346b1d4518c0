// The overlay map, its rebuild from a board and its rendering; the
// projection between tiles and pixels; the looks (sprite and colours) of
// the vrenns on the map; the map sprites loaded at start-up.
#include "frontend/sdl/sdlmap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/rnd.h"
#include "core/base/saturate.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "core/model/chartables.h"
#include "core/model/qmprop.h"
#include "core/model/vrennutil.h"
#include "rules/ability.h"
#include "rules/damage.h"

namespace {

// Keeps a picture of the board as sprite entries, one per tile, altitude and layer, and paints it
// in an isometric projection into Zone_Map. NFDisplayMap empties the constant layers, fills them
// from the terrain and then from the board's vrenns, and ends in RenderMap, which repaints from
// what is stored. Writers reach an entry through Entry or OverlayAt, which mark it; RenderMap and
// ClearOverlayLayer go by those marks, so a sprite stored without one would be neither drawn nor
// cleared. Tiles count from 1 in the functions and from 0 in the arrays. InitSdlmap must load the
// sheets before a rebuild.
constexpr int NUMALTS = HIALT - LOWALT + 1;
constexpr int NUMLAYERS = NUMOVERLAYLAYERS + 1;

// The picture of the whole board: held for the program's run, so that a
// rebuild allocates nothing.
Overlay_Description g_overlay[XMAX][YMAX][NUMALTS][NUMLAYERS];
// One Mini_Map_Sprite frame per tile: 0 for a tile not seen, 1, 3 or 5 for a master by its side,
// 10 and up for terrain. The gap matters, as RenderMap blinks values below 10.
uint8_t g_mini_map[XMAX][YMAX];
// Icons for masters outside the view, by edge (bottom, right, left, top) and slot along it; 0 is
// an empty slot. Rebuilt in RenderMap.
int16_t g_off_map[4][NUMOMM + 1];

bool InLayers(int Z, int L) { return Z >= LOWALT && Z <= HIALT && L >= 0 && L <= NUMOVERLAYLAYERS; }

// Which entries may hold something: a bit per altitude and layer of each
// tile (in drawing order: altitude, then layer), and for each layer the
// tiles marked in it, so that clearing a layer and drawing the map touch
// only what was set. A mark may outlive what it marks (an entry emptied
// through its pointer); it is only ever a place to look.
static_assert((HIALT - LOWALT + 1) * (NUMOVERLAYLAYERS + 1) <= 128, "two words of marks a tile");
uint64_t g_marks[XMAX][YMAX][2];
std::vector<uint16_t> g_marked[NUMLAYERS];

// Packs a tile and altitude into 16 bits, so XMAX * YMAX * NUMALTS must not exceed 65536.
// ClearOverlayLayer takes the number apart again and has to follow any change made here.
uint16_t TileIndex(int X, int Y, int Z) {
  return static_cast<uint16_t>(((X - 1) * YMAX + (Y - 1)) * NUMALTS + (Z - LOWALT));
}

// The entry, marked as one that may hold something.
Overlay_Description& Entry(int X, int Y, int Z, int L) {
  // Altitude first, layer second, so rising bits are the drawing order. Bit 70 lies in word 1 (70
  // >> 6) at position 6 (70 & 63).
  const int bit = (Z - LOWALT) * NUMLAYERS + L;
  uint64_t& word = g_marks[X - 1][Y - 1][bit >> 6];
  const uint64_t mask = uint64_t{1} << (bit & 63);
  // Listed when the bit is first set, so a tile and altitude appear once in g_marked[L]. Bit and
  // list must change together: a bit set without a list entry would keep ClearOverlayLayer from
  // ever reaching the entry.
  if ((word & mask) == 0) {
    word |= mask;
    g_marked[L].push_back(TileIndex(X, Y, Z));
  }
  return g_overlay[X - 1][Y - 1][Z - LOWALT][L];
}

// The entry, looked at only.
const Overlay_Description& Peek(int X, int Y, int Z, int L) { return g_overlay[X - 1][Y - 1][Z - LOWALT][L]; }

struct TerrDraw {
  // Below zero it names a thin wall: -5 selects kind 5 of Thin_Wall_Sprite. For the rest
  // BuildTerrain looks at the sign and takes the frame from the terrain code itself.
  int16_t image;
  // 0 for none, otherwise one more than the frame in the toupee sheet.
  uint8_t toupee;
  bool not_wall;
};

// Indexed by terrain code - 1.
constexpr TerrDraw kTerrDraw[NUMTERR] = {
    {1, 0, true},   {2, 1, true},   {3, 2, true},   {4, 3, true},   {5, 0, true},
    {6, 0, true},   {7, 0, true},   {8, 0, true},   {9, 0, true},   {10, 0, true},
    {11, 0, true},  {12, 0, false}, {-5, 0, false}, {14, 0, true},  {-3, 0, false},
    {16, 0, true},  {17, 0, true},  {18, 0, false}, {19, 4, true},  {20, 0, true},
    {21, 3, true},  {22, 3, true},  {23, 0, false}, {24, 0, false}, {25, 0, true},
    {26, 0, true},  {27, 0, false}, {28, 0, true},  {-2, 0, false}, {30, 0, true},
    {-1, 0, false}, {32, 0, false}, {33, 0, false}, {34, 0, false}, {-4, 0, false},
    {36, 0, false}, {37, 0, false}, {38, 0, false}, {39, 0, true},  {40, 5, true},
    {41, 0, true},  {42, 0, false},
};

const TerrDraw& TerrDrawOf(int T) { return kTerrDraw[ValidTerrain(T) ? T - 1 : 0]; }

// A terrain code read from a board; anything outside the table is drawn
// as Open Ground rather than indexing past the tables and sheets.
int16_t SafeTerr(GameBoardPtr GB, int X, int Y) {
  int16_t t = GB->Map(X, Y).Terr;
  return ValidTerrain(t) ? t : 1;
}

const char* const kFormDefault[9] = {
    "btr_default.png", "zoa_default.png", "ghu_default.png", "ara_default.png", "aer_default.png",
    "orn_default.png", "ger_default.png", "hvf_default.png", "gca_default.png",
};

const char* const kThinWallFiles[NUMTHINWALLS] = {
    "wall_earth.png", "wall_mumetal.png", "wall_stone.png", "wall_industrial.png",
    "wall_extra_b.png",
};

SensibleSpritePtr g_thin_walls[NUMTHINWALLS] = {};

// The board being rebuilt; the frame helpers read it.
bool Live(VrennPtr v) { return VrennIsLive(v); }
int32_t TeamOf(VrennPtr v) { return NAttValue(v->NA, NAG_LOCATION, NAS_TEAM); }

using sat::Sat16;

// A frame number from a vrenn's attributes.
int16_t DisplayFrame(VrennPtr m) { return Sat16(NAttValue(m->NA, NAG_DISPLAY, NAS_PRIMARYFRAME)); }

bool SameNoCase(unsigned char a, unsigned char b) {
  if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 32);
  if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
  return a == b;
}

bool StartsWithNoCase(const std::string& s, const std::string& head) {
  if (s.size() < head.size()) return false;
  for (std::size_t i = 0; i < head.size(); ++i)
    if (!SameNoCase(static_cast<unsigned char>(s[i]), static_cast<unsigned char>(head[i]))) return false;
  return true;
}

int Blink() { return (Animation_Phase / 5) % 2; }

}  // namespace

// Pixel offset of tile (1, 1) from the zone's corner, since both relative coordinates are 0 for
// that tile. Changing it scrolls the map at the next RenderMap.
int32_t OriginX = DEFAULT_ORIGINX;
int32_t OriginY = DEFAULT_ORIGINY;
// The zone's centre in x and y; w and h are not an extent from that point but two factors of the
// see-through radius in DrawEntry.
TSDL_Rect Map_Mid = {0, 0, 0, 0};

SensibleSpritePtr Terrain_Sprite = nullptr, Meta_Terrain_Sprite = nullptr,
                  Terrain_Toupee_Sprite = nullptr, Targeting_Sprite = nullptr,
                  Items_Sprite = nullptr, Default_PointAnimation_Sprite = nullptr,
                  Strong_Hit_Sprite = nullptr, Weak_Hit_Sprite = nullptr, Parry_Sprite = nullptr,
                  Miss_Sprite = nullptr, Thin_Wall_Cap = nullptr, Hill_1 = nullptr,
                  Hill_2 = nullptr, Hill_3 = nullptr, Off_Map_Model_Sprite = nullptr,
                  Mini_Map_Sprite = nullptr;

SensibleSpritePtr Thin_Wall_Sprite(int Kind) {
  return Kind >= 1 && Kind <= NUMTHINWALLS ? g_thin_walls[Kind - 1] : nullptr;
}

// --- The overlay map -------------------------------------------------------------

Overlay_Description* OverlayAt(int X, int Y, int Z, int L) {
  // Gives null for a place outside the board or the layers, which callers have to test. A valid
  // entry is marked even if the caller merely reads it.
  if (!OnTheMap(X, Y) || !InLayers(Z, L)) return nullptr;
  return &Entry(X, Y, Z, L);
}

uint8_t MiniMapAt(int X, int Y) { return OnTheMap(X, Y) ? g_mini_map[X - 1][Y - 1] : 0; }

int16_t OffMapModelAt(int Quad, int N) {
  if (Quad < 1 || Quad > 4 || N < 0 || N > NUMOMM) return 0;
  return g_off_map[Quad - 1][N];
}

void ClearOverlayLayer(int L) {
  if (L < 0 || L > NUMOVERLAYLAYERS) return;
  for (uint16_t t : g_marked[L]) {
    const int z = t % NUMALTS, y = (t / NUMALTS) % YMAX, x = t / (NUMALTS * YMAX);
    Overlay_Description& e = g_overlay[x][y][z][L];
    e.Sprite = nullptr;
    e.SubIcon = 0;
    // AddInstantOverlay leaves UseAlpha and Name as they are, so a leftover here would show on
    // whatever the next rebuild puts in this place. F needs no reset, as each setter writes it
    // together with the sprite.
    e.UseAlpha = false;
    e.Name.clear();  // keeps its buffer: a rebuild allocates nothing
    const int bit = z * NUMLAYERS + L;
    g_marks[x][y][bit >> 6] &= ~(uint64_t{1} << (bit & 63));
  }
  g_marked[L].clear();  // keeps its buffer too
}

void AddInstantOverlay(int X, int Y, int Z, int L, int F, SensibleSpritePtr SS) {
  Overlay_Description* e = OverlayAt(X, Y, Z, L);
  if (!e) return;
  e->Sprite = SS;
  e->F = Sat16(F);
}

void AddOverlayIfClear(int X, int Y, int Z, int L, int F, SensibleSpritePtr SS) {
  Overlay_Description* e = OverlayAt(X, Y, Z, L);
  if (!e || e->Sprite) return;
  e->Sprite = SS;
  e->F = Sat16(F);
}

void AddOverlay(int X, int Y, int Z, int L, const std::string& Name, const std::string& Color,
                const std::string& GName, int W, int H, int F) {
  Overlay_Description* e = OverlayAt(X, Y, Z, L);
  if (!e) return;
  e->Sprite = ConfirmSprite(Name, Color, W, H);
  e->F = Sat16(F);
  e->Name = GName;
}

// --- Projection -------------------------------------------------------------------

int32_t RelativeX(int X, int Y) { return (X - 1) * HALFTILEWIDTH - (Y - 1) * HALFTILEWIDTH; }
// Both map axes run down the screen, while in RelativeX they pull apart: tile (3, 2) lies 2 - 1 =
// 1 half width to the right and 2 + 1 = 3 half heights below tile (1, 1).
int32_t RelativeY(int X, int Y) { return (X - 1) * HALFTILEHEIGHT + (Y - 1) * HALFTILEHEIGHT; }
int32_t ScreenX(int X, int Y) { return RelativeX(X, Y) + Zone_Map.x + OriginX; }
int32_t ScreenY(int X, int Y) { return RelativeY(X, Y) + Zone_Map.y + OriginY; }

bool OnTheScreen(int X, int Y) {
  int32_t sx = ScreenX(X, Y), sy = ScreenY(X, Y);
  return sx >= Zone_Map.x - 64 && sx <= Zone_Map.x + Zone_Map.w + 64 && sy >= Zone_Map.y - 64 &&
         sy <= Zone_Map.y + Zone_Map.h + 64;
}

bool OnTheScreen(VrennPtr Mek) {
  if (!Live(Mek)) return false;
  return OnTheScreen(NAttValue(Mek->NA, NAG_LOCATION, NAS_X), NAttValue(Mek->NA, NAG_LOCATION, NAS_Y));
}

void RecenterDisplay(int X, int Y) {
  // Solves ScreenX for the origin that puts the tile's upper left corner in the middle of the
  // zone. Nothing is redrawn here.
  OriginX = Zone_Map.w / 2 - RelativeX(X, Y);
  OriginY = Zone_Map.h / 2 - RelativeY(X, Y);
}

// Inverts the projection for tiles 64 wide in rows 16 high. The point 64 right of and 56 below the
// origin gives row 56 / 16 - 1 = 2, ax 64 + 32 = 96, dx 1 and tx 32, hence tile (1 + 1, 2 - 1) =
// (2, 1). The result can lie off the board, so it needs an OnTheMap test before it is used as an
// index.
Point ScreenToMap(int X, int Y) {
  X = std::clamp<int>(X, Zone_Map.x, Zone_Map.x + Zone_Map.w);
  Y = std::clamp<int>(Y, Zone_Map.y, Zone_Map.y + Zone_Map.h);
  int32_t ax = X - Zone_Map.x - OriginX;
  int32_t ay = Y - Zone_Map.y - OriginY;
  int32_t row = ay / 16 - 1;
  int32_t column = 1;
  ax += (row - 1) * 32;
  int32_t dx = ax / 64, tx = ax % 64, ty = ay % 16;
  // The cell holds corners of neighbouring tiles: at tx 5, ty 2 the test 5 < 27 steps one tile
  // back in X; at tx 50, ty 10 the test 19 > 10 steps one back in Y.
  if (tx < 32 && tx < 31 - 2 * ty) {
    column -= 1;
  } else if (tx > 32 && tx - 31 > ty) {
    row -= 1;
  }
  return Point{Sat16(column + dx), Sat16(row - dx), 0};
}

// --- Drawing data ------------------------------------------------------------------------

int16_t Terrain_Image(int T) { return TerrDrawOf(T).image; }
uint8_t Terrain_Toupee(int T) { return TerrDrawOf(T).toupee; }
bool Terrain_IsNotWall(int T) { return TerrDrawOf(T).not_wall; }

std::string Form_Default(int FormS) { return FormS >= 0 && FormS <= 8 ? kFormDefault[FormS] : ""; }

// --- Colours and looks -------------------------------------------------------------------

TSDL_Color TeamColor(GameBoardPtr GB, VrennPtr M) {
  if (GB == nullptr || !Live(M)) return NeutralGrey;
  if (!VrennOperational(M)) return DarkGrey;
  int32_t t = TeamOf(M);
  if (t == NAV_DEFPLAYERTEAM) return PlayerBlue;
  if (AreEnemies(GB, NAV_DEFPLAYERTEAM, t)) return EnemyRed;
  if (AreAllies(GB, NAV_DEFPLAYERTEAM, t)) return AllyPurple;
  return NeutralBrown;
}

namespace {

// The character sheets made for a job: files of the Image directory named
// prefix + job + "." and an extension. The job is compared as plain text,
// so a job holding wildcard or directory characters matches nothing.
SAttPtr JobSprites(const std::string& prefix, const std::string& job) {
  SAttPtr all = CreateFileList("Image\\" + prefix + "*");
  SAttPtr fit = nullptr;
  // The closing dot keeps a job from matching a longer one that starts with the same letters.
  const std::string head = prefix + job + ".";
  for (SAttPtr s = all; s != nullptr; s = s->Next)
    if (s->Info.size() > head.size() && StartsWithNoCase(s->Info, head)) StoreSAtt(fit, s->Info);
  DisposeSAtt(all);
  return fit;
}

}  // namespace

std::string VrennSpriteName(GameBoardPtr GB, VrennPtr M) {
  if (!Live(M)) return "";
  int16_t board_scale = GB != nullptr ? GB->Scale : DEFAULTSCALE;
  // Returned before the stored name is read and without being stored, so the character's own
  // sprite survives a stay on a board of larger scale.
  if (M->G == VG_CHARACTER && M->Scale < board_scale) return "cha_pilot.png";
  std::string name = SAttValue(M->SA, "SDL_SPRITE");
  if (!name.empty()) return name;
  if (M->G == VG_CHARACTER) {
    const bool male = NAttValue(M->NA, NAG_CHARDESCRIPTION, NAS_GENDER) == 0;
    const std::string prefix = male ? "cha_m_" : "cha_f_";
    SAttPtr list = JobSprites(prefix, SAttValue(M->SA, "JOB"));
    if (list != nullptr) {
      name = SelectRandomSAtt(list)->Info;
      DisposeSAtt(list);
    } else {
      name = male ? "cha_m_citizen.png" : "cha_f_citizen.png";
    }
  } else if (M->G == VG_MECHA && M->S >= 0 && M->S <= 8) {
    name = kFormDefault[M->S];
  } else {
    name = "default_items.png";
  }
  // Kept on the vrenn, so a random choice is made once and the figure looks the same at the next
  // rebuild.
  SetSAtt(M->SA, "SDL_SPRITE <" + name + ">");
  return name;
}

std::string TeamColorString(GameBoardPtr GB, VrennPtr M) {
  if (!Live(M)) return "";
  std::string c = SAttValue(M->SA, "SDL_COLORS");
  // Own colours win, then those of the team's vrenn, then the built-in set for the relation to the
  // player's team. The winner is stored below, so later calls end here even if the team changes.
  if (!c.empty()) return c;
  int32_t t = TeamOf(M);
  VrennPtr team = GB != nullptr ? LocateTeam(GB, t) : nullptr;
  if (team != nullptr) c = SAttValue(team->SA, "SDL_COLORS");
  if (c.empty()) {
    const bool person = M->G == VG_CHARACTER;
    if (t == NAV_DEFPLAYERTEAM) {
      c = person ? SDL_Colors_TeamColor_Character_DefPlayerTeam : SDL_Colors_TeamColor_Mecha_DefPlayerTeam;
    } else if (GB != nullptr && AreEnemies(GB, NAV_DEFPLAYERTEAM, t)) {
      c = person ? SDL_Colors_TeamColor_Character_Enemies : SDL_Colors_TeamColor_Mecha_Enemies;
    } else if (GB != nullptr && AreAllies(GB, NAV_DEFPLAYERTEAM, t)) {
      c = person ? SDL_Colors_TeamColor_Character_Allies : SDL_Colors_TeamColor_Mecha_Allies;
    } else {
      c = person ? SDL_Colors_TeamColor_Character_Others : SDL_Colors_TeamColor_Mecha_Others;
    }
    if (c.size() > static_cast<std::size_t>(MAXSDLCOLORS_STR)) c.resize(MAXSDLCOLORS_STR);
  }
  if (!c.empty()) SetSAtt(M->SA, "SDL_COLORS <" + c + ">");
  return c;
}

// --- Frame helpers -----------------------------------------------------------------------

bool EffectiveWall(GameBoardPtr GB, int X, int Y) {
  if (!OnTheMap(X, Y)) return true;
  int16_t t = SafeTerr(GB, X, Y);
  if (t == TERRAIN_THRESHOLD) return true;
  return TerrMan(t).Pass < -99;
}

bool EffectiveFloor(GameBoardPtr GB, int X, int Y) {
  // Must be false off the board: WallFloorFrame reads the terrain of a tile that passes.
  if (!OnTheMap(X, Y)) return false;
  int16_t t = SafeTerr(GB, X, Y);
  if (t == TERRAIN_THRESHOLD) return false;
  return TerrMan(t).Obscurement == 0;
}

bool EffectiveHill(GameBoardPtr GB, int X, int Y, int MinZ) {
  if (!OnTheMap(X, Y)) return true;
  return TerrMan(SafeTerr(GB, X, Y)).Altitude >= MinZ;
}

namespace {
// Builds a frame from 0 to 15, one bit for each neighbour that passes. Neighbours at X - 1 and X +
// 1 alone give 1 + 4 = 5. The hill and wall sheets have to be laid out in this order.
template <typename Test>
int16_t FourBits(int X, int Y, Test test) {
  int16_t f = 0;
  if (test(X - 1, Y)) f += 1;
  if (test(X, Y - 1)) f += 2;
  if (test(X + 1, Y)) f += 4;
  if (test(X, Y + 1)) f += 8;
  return f;
}
}  // namespace

int16_t HillFrame(GameBoardPtr GB, int X, int Y) {
  const int z = TerrMan(SafeTerr(GB, X, Y)).Altitude;
  return FourBits(X, Y, [&](int x, int y) { return EffectiveHill(GB, x, y, z); });
}

int16_t WallFrame(GameBoardPtr GB, int X, int Y) {
  return FourBits(X, Y, [&](int x, int y) { return EffectiveWall(GB, x, y); });
}

int16_t WallCapFrame(GameBoardPtr GB, int X, int Y) {
  auto w = [&](int x, int y) { return EffectiveWall(GB, x, y); };
  // A corner counts when the diagonal tile and both tiles beside it are walls, so a straight wall
  // gets 0, and a tile with walls at X + 1, at Y + 1 and on the diagonal between them gets 4.
  int16_t f = 0;
  if (w(X - 1, Y - 1) && w(X - 1, Y) && w(X, Y - 1)) f += 1;
  if (w(X + 1, Y - 1) && w(X + 1, Y) && w(X, Y - 1)) f += 2;
  if (w(X + 1, Y + 1) && w(X + 1, Y) && w(X, Y + 1)) f += 4;
  if (w(X - 1, Y + 1) && w(X - 1, Y) && w(X, Y + 1)) f += 8;
  return f;
}

int16_t WallFloorFrame(GameBoardPtr GB, int X, int Y) {
  // The tile under a thin wall borrows its ground from a neighbour; the diagonal one is asked
  // first. Terrain code t is frame t - 1.
  const int cand[3][2] = {{X + 1, Y + 1}, {X, Y + 1}, {X + 1, Y}};
  for (const auto& c : cand)
    if (EffectiveFloor(GB, c[0], c[1])) return static_cast<int16_t>(SafeTerr(GB, c[0], c[1]) - 1);
  return 5;  // Pavement
}

// --- Rebuild -------------------------------------------------------------------------------

namespace {

void BuildTerrain(GameBoardPtr GB) {
  for (int x = 1; x <= XMAX; ++x) {
    for (int y = 1; y <= YMAX; ++y) {
      if (!GB->Map(x, y).Visible && !Debug_CanSeeAll) {
        g_mini_map[x - 1][y - 1] = 0;
        AddInstantOverlay(x, y, 0, OVERLAY_TERRAIN, DEFAULT_UNKNOWN, Items_Sprite);
        continue;
      }
      const int16_t t = SafeTerr(GB, x, y);
      g_mini_map[x - 1][y - 1] = static_cast<uint8_t>(t + 9);
      if (DrawWallMode >= 2 && !Terrain_IsNotWall(t)) {
        // Mode 2 with blending keeps the wall, see-through; mode 3 and up, or no blending, leaves
        // the tile's terrain out altogether, though the mini map already has it.
        if (!Use_Alpha_Blending || DrawWallMode >= 3) continue;
        Entry(x, y, 0, OVERLAY_TERRAIN).UseAlpha = true;
      }
      if (t >= 8 && t <= 10) {
        SensibleSpritePtr hill = t == 8 ? Hill_1 : t == 9 ? Hill_2 : Hill_3;
        AddInstantOverlay(x, y, 0, OVERLAY_TERRAIN, HillFrame(GB, x, y), hill);
        Entry(x, y, 0, OVERLAY_TERRAIN).UseAlpha = true;
      } else if (Terrain_Image(t) < 0) {
        AddInstantOverlay(x, y, 0, OVERLAY_TERRAIN, WallFloorFrame(GB, x, y), Terrain_Sprite);
        AddInstantOverlay(x, y, 0, OVERLAY_THINWALL, WallFrame(GB, x, y),
                          Thin_Wall_Sprite(-Terrain_Image(t)));
        AddInstantOverlay(x, y, 0, OVERLAY_TOUPEE, WallCapFrame(GB, x, y), Thin_Wall_Cap);
        Entry(x, y, 0, OVERLAY_THINWALL).UseAlpha = true;
        Entry(x, y, 0, OVERLAY_TOUPEE).UseAlpha = true;
      } else {
        AddInstantOverlay(x, y, 0, OVERLAY_TERRAIN, t - 1, Terrain_Sprite);
        if (Terrain_Toupee(t) != 0)
          AddInstantOverlay(x, y, 0, OVERLAY_TOUPEE, Terrain_Toupee(t) - 1, Terrain_Toupee_Sprite);
      }
    }
  }
}

bool TileSeen(GameBoardPtr GB, int x, int y) { return Debug_CanSeeAll || GB->Map(x, y).Visible; }

void BuildMaster(GameBoardPtr GB, VrennPtr M, int x, int y, int z) {
  if (!OnTheMap(x, y) || !(MekVisible(GB, M) || Debug_CanSeeAll)) return;
  if (M->G == VG_PROP) {
    AddOverlay(x, y, z, OVERLAY_MASTER, VrennSpriteName(GB, M), "", VrennName(M), 64, 64, DisplayFrame(M));
  } else {
    // A facing from data may be anything; the sheets hold eight.
    int32_t d = NAttValue(M->NA, NAG_LOCATION, NAS_D);
    // The second % brings negative remainders into range: facing -4 gives -3, then 5. The 64-bit
    // sum keeps the largest facing from overflowing.
    int frame = static_cast<int>(((static_cast<int64_t>(d) + 1) % 8 + 8) % 8);
    AddOverlay(x, y, z, OVERLAY_MASTER, VrennSpriteName(GB, M), TeamColorString(GB, M), PilotName(M), 64,
               64, frame);
  }
  const int32_t team = TeamOf(M);
  int16_t icon;
  uint8_t mini;
  if (AreAllies(GB, NAV_DEFPLAYERTEAM, team)) {
    icon = SI_ALLY;
    mini = 5;
  } else if (AreEnemies(GB, NAV_DEFPLAYERTEAM, team)) {
    icon = SI_ENEMY;
    mini = 1;
  } else {
    icon = SI_NEUTRAL;
    mini = 3;
  }
  // At altitude 0 whatever z is, because RenderMap looks there for the icon of a tile outside the
  // view.
  Entry(x, y, 0, OVERLAY_MASTER).SubIcon = icon;
  // Replaces the terrain value, which is why BuildTerrain has to run first.
  g_mini_map[x - 1][y - 1] = mini;
  // The shadow lies at the height of the ground, not of the vrenn, so it stays below a flier.
  AddInstantOverlay(x, y, TerrMan(SafeTerr(GB, x, y)).Altitude, OVERLAY_SHADOW, DEFAULT_SHADOW, Items_Sprite);
}

void BuildOther(GameBoardPtr GB, VrennPtr M, int x, int y, int z) {
  if (!OnTheMap(x, y) || !TileSeen(GB, x, y)) return;
  if (M->G == VG_MECHA || M->G == VG_PROP) {
    AddInstantOverlay(x, y, z, OVERLAY_ITEM, DEFAULT_WRECKAGE, Items_Sprite);
  } else if (M->G == VG_CHARACTER) {
    AddInstantOverlay(x, y, z, OVERLAY_ITEM, DEFAULT_DEAD_THING, Items_Sprite);
  } else if (M->G == VG_METATERRAIN) {
    if (!NotDestroyed(M) || !(MekVisible(GB, M) || Debug_CanSeeAll)) return;
    const int16_t f = DisplayFrame(M);
    if (M->S == GS_METACLOUD) {
      // A cloud fills every altitude from its own to the top, but not where metaterrain already
      // stands.
      for (int a = std::max(z, LOWALT); a <= HIALT; ++a)
        AddOverlayIfClear(x, y, a, OVERLAY_METATERRAIN, f, Meta_Terrain_Sprite);
    } else if (M->S == GS_METAFIRE && z < 1) {
      for (int a = std::max(z, LOWALT); a <= 1; ++a)
        AddInstantOverlay(x, y, a, OVERLAY_METATERRAIN, f, Meta_Terrain_Sprite);
    } else {
      AddInstantOverlay(x, y, z, OVERLAY_METATERRAIN, f, Meta_Terrain_Sprite);
    }
  } else {
    AddOverlay(x, y, z, OVERLAY_ITEM, VrennSpriteName(GB, M), "", "", 64, 64, DisplayFrame(M));
  }
}

}  // namespace

void NFDisplayMap(GameBoardPtr GB) {
  // Layers above NUMCONSTANTLAYERS keep their contents; whoever filled them has to clear them.
  for (int l = 0; l <= NUMCONSTANTLAYERS; ++l) ClearOverlayLayer(l);
  if (GB != nullptr) {
    BuildTerrain(GB);
    for (VrennPtr m = GB->Meks; m != nullptr; m = m->Next) {
      if (!Live(m)) continue;
      const int32_t x = NAttValue(m->NA, NAG_LOCATION, NAS_X);
      const int32_t y = NAttValue(m->NA, NAG_LOCATION, NAS_Y);
      const int z = MekAltitude(GB, m);
      if (IsMasterVrenn(m) && NotDestroyed(m)) {
        BuildMaster(GB, m, x, y, z);
      } else {
        BuildOther(GB, m, x, y, z);
      }
    }
  }
  RenderMap();
}

// --- Rendering -----------------------------------------------------------------------------

namespace {

void RecordOffMap(int x, int y, int16_t icon) {
  const int32_t dx = ScreenX(x, y) - (Zone_Map.x + Zone_Map.w / 2);
  const int32_t dy = ScreenY(x, y) - (Zone_Map.y + Zone_Map.h / 2);
  // The two diagonals through the zone's centre split the plane into the four edges. A tile at dx
  // 100, dy 50 passes the first test and fails the second: quad 2, the right edge. Its offset is
  // 50 + 100 = 150 of a span of 200, so it lands three quarters of the way down.
  int quad = 1;
  if (dy <= dx) quad += 1;
  if (dy <= -dx) quad += 2;
  int32_t span, offset;
  if (quad == 1 || quad == 4) {
    span = 2 * std::abs(dy);
    offset = dx + std::abs(dy);
  } else {
    span = 2 * std::abs(dx);
    offset = dy + std::abs(dx);
  }
  if (span <= 0) return;  // the centre of the zone is never off screen
  const int n = std::clamp<int32_t>(offset * NUMOMM / span, 0, NUMOMM);
  g_off_map[quad - 1][n] = icon;
}

void DrawEntry(const Overlay_Description& e, int x, int y, int z) {
  const int32_t left = ScreenX(x, y);
  int32_t top = ScreenY(x, y) - z * ALTITUDE_HEIGHT;
  // Taller sheets start 32 higher so that their feet line up with the 64-pixel ones: a sprite of
  // 96 then also ends 64 below the tile's corner.
  if (e.Sprite->H > 64) top -= 32;
  const int32_t dx = left - Map_Mid.x, dy = top - Map_Mid.y;
  // Mode 1 thins entries near the centre of the view, inside a circle with the squared radius w *
  // h + 128; with 100 by 80 that is 8128, about 90 pixels. From mode 2 on the distance no longer
  // matters, and from mode 4 on such entries are left out.
  const bool see_through =
      Use_Alpha_Blending && DrawWallMode >= 1 && e.UseAlpha &&
      (DrawWallMode >= 2 ||
       int64_t{dx} * dx + int64_t{dy} * dy < int64_t{Map_Mid.w} * Map_Mid.h + 128);
  TSDL_Rect at{Sat16(left), Sat16(top), 0, 0};
  if (see_through) {
    if (DrawWallMode < 4) DrawAlphaSprite(e.Sprite, at, e.F);
  } else {
    DrawSprite(e.Sprite, at, e.F);
  }
  if (!e.Name.empty() && Names_Above_Heads) {
    TSDL_Rect label{Sat16(int64_t{left} + 32), Sat16(int64_t{ScreenY(x, y)} - z * ALTITUDE_HEIGHT - 10), 0, 0};
    QuickTinyText(e.Name, label, StdWhite);
  }
}

}  // namespace

void DrawOffMap(int Quad, int N) {
  const int16_t icon = OffMapModelAt(Quad, N);
  const int32_t along_y = Zone_Map.y + (Zone_Map.h * (N + 1)) / 18;
  const int32_t along_x = Zone_Map.x + (Zone_Map.w * (N + 1)) / 18;
  int32_t x, y;
  switch (Quad) {
    case 2: x = Zone_Map.x + Zone_Map.w - 16; y = along_y; break;
    case 3: x = Zone_Map.x + 8; y = along_y; break;
    case 4: x = along_x; y = Zone_Map.y + 8; break;
    default: x = along_x; y = Zone_Map.y + Zone_Map.h - 16; break;
  }
  TSDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  // Two sets of three frames, switched by the blink: icon 2 uses frames 1 and 4. An empty slot
  // could give -1, so RenderMap calls this for filled ones only.
  DrawSprite(Off_Map_Model_Sprite, at, icon - 1 + 3 * Blink());
}

void RenderMap() {
  if (!Game_Screen) return;
  ClrZone(Zone_Map);
  SDL_Rect clip = Zone_Map;
  SDL_SetClipRect(Game_Screen, &clip);
  for (auto& edge : g_off_map)
    for (int16_t& slot : edge) slot = 0;

  // Rising X and Y both lead down the screen, so tiles in front are painted later and cover those
  // behind.
  for (int x = 1; x <= XMAX; ++x) {
    for (int y = 1; y <= YMAX; ++y) {
      if (OnTheScreen(x, y)) {
        // The marked entries in drawing order: altitude, then layer.
        for (int w = 0; w < 2; ++w)
          for (uint64_t m = g_marks[x - 1][y - 1][w]; m != 0; m &= m - 1) {
            // The loop's m &= m - 1 drops the lowest set bit, so the bits come out in rising
            // order: 1010 in binary gives 1, then 3.
            const int bit = 64 * w + std::countr_zero(m);
            const int z = bit / NUMLAYERS + LOWALT, l = bit % NUMLAYERS;
            const Overlay_Description& e = Peek(x, y, z, l);
            if (e.Sprite) DrawEntry(e, x, y, z);
          }
      } else {
        const int16_t icon = Peek(x, y, 0, OVERLAY_MASTER).SubIcon;
        if (icon > 0) RecordOffMap(x, y, icon);
      }
    }
  }

  for (int n = 0; n <= NUMOMM; ++n)
    for (int quad : {1, 4, 3, 2})
      if (OffMapModelAt(quad, n) > 0) DrawOffMap(quad, n);

  if (Display_Mini_Map) {
    for (int x = 1; x <= XMAX; ++x)
      for (int y = 1; y <= YMAX; ++y) {
        int v = g_mini_map[x - 1][y - 1];
        // The side marks 1, 3 and 5 alternate with the frame after them; terrain, from 10 up,
        // stays steady.
        if (v > 0 && v < 10) v += Blink();
        TSDL_Rect at{static_cast<Sint16>(Zone_Map.x + 8 + 3 * x), static_cast<Sint16>(Zone_Map.y + 8 + 3 * y),
                     0, 0};
        DrawSprite(Mini_Map_Sprite, at, v);
      }
  }
  // Opens the clip to the whole screen; a clip the caller had set is not put back.
  SDL_SetClipRect(Game_Screen, nullptr);
  NoteMapDrawn();
}

// --- Start-up --------------------------------------------------------------------------------

void InitSdlmap() {
  UnitStartLine("sdlmap.pp");
  OriginX = DEFAULT_ORIGINX;
  OriginY = DEFAULT_ORIGINY;
  // Read from Zone_Map once, so the zones must be set before this, and a later change of Zone_Map
  // has to be followed here.
  Map_Mid = TSDL_Rect{static_cast<Sint16>(Zone_Map.x + Zone_Map.w / 2),
                      static_cast<Sint16>(Zone_Map.y + Zone_Map.h / 2),
                      static_cast<Uint16>(Zone_Map.w / 6), static_cast<Uint16>(Zone_Map.h / 6)};
  Terrain_Sprite = ConfirmSprite("big_terrain.png", "", 64, 96);
  Meta_Terrain_Sprite = ConfirmSprite("meta_terrain.png", "", 64, 96);
  Terrain_Toupee_Sprite = ConfirmSprite("iso_64b.png", "", 64, 64);
  Targeting_Sprite = ConfirmSprite("target64.png", "", 64, 64);
  Items_Sprite = ConfirmSprite("default_items.png", "", 64, 64);
  Default_PointAnimation_Sprite =
      Enable_PointAnimation ? ConfirmSprite("pointanimation.png", "", 64, 64) : nullptr;
  Strong_Hit_Sprite = ConfirmSprite("blast64.png", "", 64, 64);
  Weak_Hit_Sprite = ConfirmSprite("nodamage64.png", "", 64, 64);
  Parry_Sprite = ConfirmSprite("misc_parry.png", "", 64, 64);
  Miss_Sprite = ConfirmSprite("misc_miss.png", "", 64, 64);
  for (int k = 0; k < NUMTHINWALLS; ++k) g_thin_walls[k] = ConfirmSprite(kThinWallFiles[k], "", 64, 96);
  Thin_Wall_Cap = ConfirmSprite("wall_cap.png", "", 64, 96);
  Hill_1 = ConfirmSprite("hill_1.png", "", 64, 96);
  Hill_2 = ConfirmSprite("hill_2.png", "", 64, 96);
  Hill_3 = ConfirmSprite("hill_3.png", "", 64, 96);
  Off_Map_Model_Sprite = ConfirmSprite("off_map.png", "", 16, 16);
  Mini_Map_Sprite = ConfirmSprite("minimap.png", "", 3, 3);
  if (Use_Alpha_Blending) {
    if (Mini_Map_Sprite && Mini_Map_Sprite->Img) {
      SDL_SetAlpha(Mini_Map_Sprite->Img, SDL_SRCALPHA, Alpha_Level);
    } else {
      ErrorMessage_Fork("Sprite of minimap is not found.");
    }
  }
}

void DoneSdlmap() {
  UnitDoneLine("sdlmap.pp");
  // The sprites belong to the cache, which the screen unit disposes after
  // this unit has finished; only the references go.
  Terrain_Sprite = Meta_Terrain_Sprite = Terrain_Toupee_Sprite = Targeting_Sprite = Items_Sprite =
      Default_PointAnimation_Sprite = Strong_Hit_Sprite = Weak_Hit_Sprite = Parry_Sprite =
          Miss_Sprite = Thin_Wall_Cap = Hill_1 = Hill_2 = Hill_3 = Off_Map_Model_Sprite =
              Mini_Map_Sprite = nullptr;
  for (SensibleSpritePtr& s : g_thin_walls) s = nullptr;
  // The entries point into the cache too.
  for (int l = 0; l <= NUMOVERLAYLAYERS; ++l) ClearOverlayLayer(l);
}
