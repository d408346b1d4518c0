// links: zorva_frontend_sdl
// What the graphical front-end reads from outside: image files loaded into
// the sprite cache (corrupt and truncated pictures through SDL_image,
// recoloured or not) and key presses turned into the game's key codes.
// The first byte chooses; nothing may crash, leak a sprite or draw outside
// the screen.
#include <SDL/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/ui4qm.h"
#include "frontend/sdl/sdlgfx.h"
#include "frontend/sdl/sdlgfx_internal.h"
#include "fuzz/fuzzsupport.h"

namespace {
void Quiet(const std::string&) {}
void Check(bool ok) {
  if (!ok) std::abort();
}

// The picture under one of the names that choose how it is coloured.
void Picture(const uint8_t* data, size_t size) {
  const char* names[] = {"fuzz.png", "fuzz.psc.png", "fuzz.nsc.png"};
  const char* colours[] = {"", "200 0 0 0 200 0 0 0 200", "1 2"};
  const std::string name = names[data[0] % 3];
  const std::string colour = colours[(data[0] >> 2) % 3];
  std::FILE* f = std::fopen(("Image/" + name).c_str(), "wb");
  if (!f) return;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  SensibleSpritePtr s = ConfirmSprite(name, colour, 1 + data[0] % 64, 1 + data[0] % 48);
  Check(s != nullptr);
  const TSDL_Rect at{static_cast<int16_t>(-20 + data[0] % 64), 590, 64, 64};
  DrawSprite(s, at, data[0]);
  DrawAlphaSprite(s, at, data[0] >> 1);
  RemoveSprite(s);
  Check(Game_Sprites == nullptr);
  std::remove(("Image/" + name).c_str());
}

// Key presses: symbol, modifiers and typed character spelled by the bytes.
void Keys(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 5 <= size; i += 5) {
    SDL_keysym ks{};
    ks.sym = static_cast<SDLKey>((data[i] | (data[i + 1] << 8)) % SDLK_LAST);
    ks.mod = static_cast<SDLMod>(data[i + 2] << 4);
    ks.unicode = static_cast<Uint16>(data[i + 3] | (data[i + 4] << 8));
    if (ks.sym == SDLK_F1) continue;  // the screenshot writes a file; a test covers it
    uint16_t wch = 0;
    TranslateKey(ks, wch, (data[i + 2] & 1) != 0);
    if ((data[i + 2] & 1) == 0) Check(wch == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::EnterScratchDir("sdl");
  if (::mkdir("Image", 0777) != 0) std::abort();
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  SetLogLineProc(&Quiet);
  Program_Kind = ProgramKind::Graphical;
  ResetUI4QMDefaults();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) std::abort();
  Game_Screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
  if (!Game_Screen) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  SetLogLineProc(&Quiet);
  if (data[0] & 0x80)
    Keys(data + 1, size - 1);
  else
    Picture(data + 1, size - 1);
  return 0;
}
