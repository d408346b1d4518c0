// Helpers of the graphical front-end tests: the window opened on SDL's
// headless video driver (or the real one when a test run asks for it) in a
// fresh working directory, and events pushed as a player would cause them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/iconv.h"
#include "core/base/program.h"
#include "core/base/ui4qm.h"
#include "frontend/sdl/sdlgfx.h"
#include "frontend/sdl/sdlmenus.h"
#include "tests/support/testsupport.h"

namespace sdltest {

inline void PushKey(SDLKey sym, Uint16 unicode = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.unicode = unicode;
  SDL_PushEvent(&e);
}

// A typed character: its key and its text.
inline void PushChar(char c) {
  PushKey(static_cast<SDLKey>(static_cast<unsigned char>(c)), static_cast<unsigned char>(c));
}

inline void PushText(const std::string& s) {
  for (char c : s) PushChar(c);
}

// A button pressed (or released) at a position of the screen.
inline void PushButtonAt(Uint8 button, int x, int y, bool down = true) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.type = e.type;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}

// A button pressed (or released) where the pointer is.
inline void PushButton(Uint8 button, bool down = true) {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  PushButtonAt(button, x, y, down);
}

// Moves the pointer (the headless driver also queues a motion event).
inline void MoveMouse(int x, int y) { SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y)); }

inline void DrainEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

inline Uint32 PixelAt(SDL_Surface* s, int x, int y) {
  SDL_LockSurface(s);
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 v = 0;
  switch (s->format->BytesPerPixel) {
    case 1: v = *p; break;
    case 2: v = *reinterpret_cast<const Uint16*>(p); break;
    case 4: v = *reinterpret_cast<const Uint32*>(p); break;
    default: std::memcpy(&v, p, 3); break;
  }
  SDL_UnlockSurface(s);
  return v;
}

struct RGBA {
  int r, g, b, a;
  bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const RGBA& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline RGBA ColourAt(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b, a;
  SDL_GetRGBA(PixelAt(s, x, y), s->format, &r, &g, &b, &a);
  return RGBA{r, g, b, a};
}

// The window, opened in a fresh working directory that holds a message
// file, with every option at its default.
class SdlTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ResetUI4QMDefaults();
    Debug_TraceMacro = false;
    saved_debug_ = Build_Debug;
    Build_Debug = false;  // the debug lines would only bury the test output
    Program_Kind = ProgramKind::Graphical;
    SEnc = TEnc = UTF8;  // the shipped data's encoding
    ResetZonesToDefault();
    dir_.ChangeInto();
    std::filesystem::create_directory("GameData");
    testsupport::WriteFile("GameData/messages.txt",
                           "%%% messages %%%\nMORETEXT_Prompt <Up and down to scroll.>\n");
    InitSdlgfx();
    InitSdlmenus();
    SetRPGKeyClock(nullptr);
    DrainEvents();
  }
  void TearDown() override {
    SetRPGKeyClock(nullptr);
    DoneSdlmenus();
    DoneSdlgfx();
    Build_Debug = saved_debug_;
    SEnc = TEnc = SINGLEBYTE;
  }
  testsupport::TempDir dir_;
  bool saved_debug_ = false;
};

}  // namespace sdltest
