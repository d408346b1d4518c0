// The key and mouse reader and the frame clock that drives animation.
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/texutil.h"
#include "frontend/sdl/sdlgfx.h"
#include "frontend/sdl/sdlgfx_internal.h"
#include "frontend/sdl/sdlmap.h"
#include "frontend/sdl/sdlmenus.h"
#include "platform/files.h"

namespace {

uint32_t SdlTicks() { return SDL_GetTicks(); }
void SdlDelay(uint32_t ms) { SDL_Delay(ms); }
const RPGKeyClock kSdlClock = {SdlTicks, SdlDelay};
const RPGKeyClock* g_clock = &kSdlClock;

}  // namespace

const char* const SCREENSHOT_FILE = "Demo.bmp";

bool SaveScreenshot() {
  if (!Game_Screen) return false;
  // Written like a save: a full disk leaves the last screenshot whole
  // instead of a truncated picture, and the player is told.
  plat::SafeFile out;
  bool ok = out.Open(SCREENSHOT_FILE);
  if (ok) {
    SDL_RWops* rw = SDL_RWFromFP(out.Stream(), 0);
    ok = rw != nullptr && SDL_SaveBMP_RW(Game_Screen, rw, 0) == 0;
    if (rw) SDL_FreeRW(rw);
  }
  ok = ok ? out.Commit() : (out.Abort(), false);
  if (!ok) {
    ErrorMessage_Fork(std::string("ERROR: the screenshot could not be written to ") + SCREENSHOT_FILE + ".");
    DialogMsg(ReplaceHash(I18N_MsgString("Screenshot", "Failed"), SCREENSHOT_FILE));
  }
  return ok;
}

namespace {

void CycleDrawWallMode() {
  int m = DrawWallMode + 1;
  if (m > 4 || m < 0) m = (m > 4) ? 0 : 4;
  DrawWallMode = static_cast<int16_t>(m);
}

}  // namespace

unsigned char TranslateKey(const SDL_keysym& ks, uint16_t& wch, bool allow_wide) {
  switch (ks.sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_KP1: return RPK_DOWNLEFT;
    case SDLK_KP2:
    case SDLK_DOWN: return RPK_DOWN;
    case SDLK_KP3:
    case SDLK_PAGEDOWN: return RPK_DOWNRIGHT;
    case SDLK_KP4:
    case SDLK_LEFT: return RPK_LEFT;
    case SDLK_KP5: return '5';
    case SDLK_KP6:
    case SDLK_RIGHT: return RPK_RIGHT;
    case SDLK_KP7: return RPK_UPLEFT;
    case SDLK_KP8:
    case SDLK_UP: return RPK_UP;
    case SDLK_KP9:
    case SDLK_PAGEUP: return RPK_UPRIGHT;
    case SDLK_KP_ENTER: return 10;
    case SDLK_F1: SaveScreenshot(); return 0;
    case SDLK_F9: SkipAnim = !SkipAnim; return 0;
    case SDLK_F12:
      if (Cheat_Display) Cheat_Display_SW = !Cheat_Display_SW;
      return 0;
    default: break;
  }
  uint16_t u = ks.unicode;
  if (u >= 1 && u <= 127) return static_cast<unsigned char>(u);
  if (u >= 128 && allow_wide) {
    wch = u;
    return 128;
  }
  return 0;
}

namespace {

unsigned char BoundKey(int kmc) { return KeyMap[kmc].KCode; }

}  // namespace

namespace {

// For the program tests, which must know what the window shows before they
// press the next key. With ZORVA_SCREENTEXT set, every entry into the key
// reader writes that file: "keys N" (the keys and mouse buttons taken so
// far, so a test knows when all it pressed is handled), then "menu" and
// "menu>" (the selected one) lines with the items of the open menu, then
// "unit" lines with the masters on the map (below), then "console" lines
// with the message console. With ZORVA_SCREENSHOT set, the
// screen as it stands is saved there at the first entry after each key.
// Each file is written beside its name and renamed over it, so a reader
// never finds half a file.
long g_keys_taken = 0;
long g_shot_keys = -1;
long g_map_keys = -1;  // the keys taken when the map zone was last painted

// "unit X Y PX PY SIDE MARK NAME" for every master drawn on the map: its
// square, the pixel at the centre of that square's ground diamond (where a
// click picks the square) when it lies in the map zone, its side as the map
// marks it, "marked" when the square carries the marker of the mek whose
// turn it is or of a cursor ("-" otherwise) and the label it carries.
// Written only while the picture is the one the last key left, so that a
// test can click on what it sees.
std::string MapUnitLines() {
  std::string out;
  for (int x = 1; x <= XMAX; ++x)
    for (int y = 1; y <= YMAX; ++y)
      for (int z = LOWALT; z <= HIALT; ++z) {
        const Overlay_Description* e = OverlayAt(x, y, z, OVERLAY_MASTER);
        if (e == nullptr || e->Sprite == nullptr) continue;
        const int32_t px = ScreenX(x, y) + HALFTILEWIDTH, py = ScreenY(x, y) + 3 * HALFTILEHEIGHT;
        if (px < Zone_Map.x || px > Zone_Map.x + Zone_Map.w || py < Zone_Map.y || py > Zone_Map.y + Zone_Map.h)
          continue;
        const int16_t icon = OverlayAt(x, y, 0, OVERLAY_MASTER)->SubIcon;
        const char* side = icon == SI_ENEMY ? "enemy" : icon == SI_ALLY ? "ally" : "neutral";
        bool marked = false;
        for (int mz = LOWALT; mz <= HIALT; ++mz) {
          const Overlay_Description* m = OverlayAt(x, y, mz, OVERLAY_IMAGE);
          marked = marked || (m->Sprite != nullptr && m->Sprite == Targeting_Sprite && m->F == 0);
        }
        out += "unit " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(px) + " " +
               std::to_string(py) + " " + side + (marked ? " marked " : " - ") + e->Name + "\n";
      }
  return out;
}

}  // namespace

void NoteMapDrawn() { g_map_keys = g_keys_taken; }

void WriteWaitState() {
  static const std::string text_file = plat::GetEnv("ZORVA_SCREENTEXT");
  static const std::string shot_file = plat::GetEnv("ZORVA_SCREENSHOT");
  if (!shot_file.empty() && Game_Screen != nullptr && g_shot_keys != g_keys_taken) {
    g_shot_keys = g_keys_taken;
    if (SDL_SaveBMP(Game_Screen, (shot_file + ".part").c_str()) == 0)
      std::rename((shot_file + ".part").c_str(), shot_file.c_str());
  }
  if (text_file.empty()) return;
  std::string out = "keys " + std::to_string(g_keys_taken) + "\n";
  if (Open_Menu != nullptr) {
    int i = 1;
    for (RPGMenuItem* it = Open_Menu->FirstItem; it != nullptr; it = it->Next, ++i)
      out += (i == Open_Menu->SelectItem ? "menu> " : "menu ") + it->Msg + "\n";
  }
  if (g_map_keys == g_keys_taken) out += MapUnitLines();
  for (SAttPtr s = Console_History; s != nullptr; s = s->Next) out += "console " + s->Info + "\n";
  std::FILE* f = std::fopen((text_file + ".part").c_str(), "wb");
  if (f == nullptr) return;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) std::rename((text_file + ".part").c_str(), text_file.c_str());
}

void CountKeyTaken() { ++g_keys_taken; }

namespace {

// A key or button the caller gets (not a frame step or pointer motion).
void CountKey(unsigned char result) {
  if (result != RPK_TIMEEVENT && result != RPK_MOUSEMOTION) CountKeyTaken();
}

}  // namespace

void SetRPGKeyClock(const RPGKeyClock* clock) { g_clock = clock ? clock : &kSdlClock; }

unsigned char RPGKey() {
  uint16_t wch = 0;
  return RPGKey(wch, false);
}

unsigned char RPGKey(uint16_t& wch, bool allow_wide) {
  wch = 0;
  bool mouse_moved = false;
  // A frame interval of 0 would make every pass a frame step; one
  // millisecond is the shortest interval the clock can keep.
  const uint32_t interval = FrameInterval > 0 ? static_cast<uint32_t>(FrameInterval) : 1;
  const uint32_t granularity = SleepGranularity > 0 ? static_cast<uint32_t>(SleepGranularity) : 0;
  const uint32_t sampling = KeySamplingInterval > 0 ? static_cast<uint32_t>(KeySamplingInterval) : 1;
  WriteWaitState();
  for (;;) {
    unsigned char result = 0;
    bool have = false;
    SDL_Event ev;
    if (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_KEYDOWN: {
          result = TranslateKey(ev.key.keysym, wch, allow_wide);
          have = result != 0;
          if (have && result == BoundKey(KMC_TOGGLEDRAWWALL)) CycleDrawWallMode();
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
          // A click acts where it was made, not where the pointer stood
          // at the last frame.
          Mouse_X = ev.button.x;
          Mouse_Y = ev.button.y;
          switch (ev.button.button) {
            case 1: result = RPK_MOUSEBUTTON; break;
            case 2: result = BoundKey(KMC_BUTTONMIDDLE); break;
            case 3: result = RPK_RIGHTBUTTON; break;
            case 4: result = BoundKey(KMC_BUTTONWUP); break;
            case 5: result = BoundKey(KMC_BUTTONWDOWN); break;
            case 6: result = BoundKey(KMC_BUTTONWLEFT); break;
            case 7: result = BoundKey(KMC_BUTTONWRIGHT); break;
            default: break;
          }
          have = result != 0;
          break;
        case SDL_MOUSEBUTTONUP:
          Mouse_X = ev.button.x;
          Mouse_Y = ev.button.y;
          if (ev.button.button == 1) {
            result = RPK_MOUSEBUTTONRELEASE;
            have = true;
          }
          break;
        case SDL_MOUSEMOTION:
          Mouse_X = ev.motion.x;
          Mouse_Y = ev.motion.y;
          mouse_moved = true;
          break;
        default: break;  // releases, activation, close requests
      }
    } else {
      int64_t now = g_clock->ticks();
      // The first frame step comes at once; so early after start-up that the
      // clock has not yet run one interval, it comes when it has (the value
      // must not wrap below 0, nor be 0, which means "not started").
      if (Last_Clock_Update == 0)
        Last_Clock_Update = now > interval ? static_cast<uint32_t>(now - interval) : 1;
      if (now < int64_t{Last_Clock_Update} + interval - granularity) {
        now = g_clock->ticks();
        int64_t remaining = int64_t{Last_Clock_Update} + interval - now;
        if (remaining > 0)
          g_clock->delay(sampling < remaining ? sampling : static_cast<uint32_t>(remaining));
      }
      now = g_clock->ticks();
      int64_t due = int64_t{Last_Clock_Update} + interval - 1;
      if (now >= due && (FrameSkip || FrameDrawDone)) {
        // A late caller catches up every missed interval at once (with frame
        // skipping) and gets one timer code; counted, not looped, so that a
        // long stall costs nothing.
        int64_t steps = FrameSkip ? (now - due) / interval + 1 : 1;
        Last_Clock_Update = static_cast<uint32_t>(Last_Clock_Update + steps * interval);
        Animation_Phase = static_cast<int16_t>((Animation_Phase + steps % 6000) % 6000);
        FrameDrawDone = false;
        result = RPK_TIMEEVENT;
        have = true;
      }
    }
    if (have) {
      std::string r(1, static_cast<char>(result));
      if (r != RPGKey_LastEvent) {
        RPGKey_LastEvent = r;
      } else if (result == RPK_TIMEEVENT) {
        if (mouse_moved) {
          result = RPK_MOUSEMOTION;
          mouse_moved = false;
        } else if (SDL_NoTimeEvent) {
          have = false;
        }
      }
    }
    if (have) {
      CountKey(result);
      return result;
    }
  }
}
