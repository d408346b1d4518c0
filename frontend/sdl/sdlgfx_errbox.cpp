// The error box of the graphical program: drawn over the current screen
// while the window is open, answered with any key or a click.
#include <algorithm>
#include <cstdio>

#include "frontend/sdl/sdlgfx.h"

namespace {

// Shows an error message and holds the program until it is answered. SdlErrorBox paints a framed
// box onto Game_Screen, presents it with QMFlip, polls events until a key or mouse button goes
// down, then puts back the copy of the screen it took at the start and presents that. When a
// surface, the font or a visible video driver is lacking, the text alone goes to stderr and
// nothing waits.
void ToStderr(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

// SDL gives no driver name while video is not initialised, so that state counts as headless too.
bool SdlHeadless() {
  char name[32] = "";
  return !SDL_VideoDriverName(name, sizeof name) || std::string(name) == "dummy";
}

void SdlErrorBox(const std::string& title, const std::string& text) {
  if (!Game_Screen || !Actual_Screen || !Game_Font || SdlHeadless()) {
    ToStderr(text);
    return;
  }
  // Copied before any painting; if the copy fails, the box is still shown and only the restoring
  // is left out.
  SDL_Surface* behind = SDL_ConvertSurface(Game_Screen, Game_Screen->format, SDL_SWSURFACE);
  const int skip = LineSkip(Game_Font);
  const int w = std::min(500, ScreenWidth - 40);
  SDL_Surface* body = PrettyPrint(text, w - 20, StdWhite, true);
  const int body_h = body ? body->h : skip;
  // The box waits for a key or a click; the last line says so.
  const std::string hint = "Press a key to go on.";
  // With a line height of 20 and a body of 40 this gives 116; the hint then runs from 82 to 102,
  // inside the frame.
  const int h = skip + 20 + body_h + 10 + skip + 6;
  SDL_Rect frame{static_cast<Sint16>((ScreenWidth - w) / 2),
                 static_cast<Sint16>(std::max(0, (ScreenHeight - h) / 2)), static_cast<Uint16>(w),
                 static_cast<Uint16>(h)};
  SDL_Rect outer{static_cast<Sint16>(frame.x - 2), static_cast<Sint16>(frame.y - 2),
                 static_cast<Uint16>(w + 4), static_cast<Uint16>(h + 4)};
  SDL_FillRect(Game_Screen, &outer, MapColor(Game_Screen, NeutralGrey));
  SDL_FillRect(Game_Screen, &frame, MapColor(Game_Screen, StdBlack));
  SDL_Rect bar{frame.x, frame.y, frame.w, static_cast<Uint16>(skip + 6)};
  SDL_FillRect(Game_Screen, &bar, MapColor(Game_Screen, BorderBlue));
  TSDL_Rect title_at{static_cast<Sint16>(frame.x + 8), static_cast<Sint16>(frame.y + 3), 0, 0};
  QuickText(title, title_at, StdWhite);
  if (body) {
    SDL_Rect at{static_cast<Sint16>(frame.x + 10), static_cast<Sint16>(frame.y + skip + 16), 0, 0};
    SDL_BlitSurface(body, nullptr, Game_Screen, &at);
    SDL_FreeSurface(body);
  }
  TSDL_Rect hint_at{static_cast<Sint16>(frame.x + 10),
                    static_cast<Sint16>(frame.y + skip + 16 + body_h + 6), 0, 0};
  QuickText(hint, hint_at, NeutralGrey);
  QMFlip();
  for (;;) {
    SDL_Event ev;
    if (!SDL_PollEvent(&ev)) {
      SDL_Delay(10);
      continue;
    }
    if (ev.type == SDL_KEYDOWN || ev.type == SDL_MOUSEBUTTONDOWN) break;
  }
  if (behind) {
    SDL_BlitSurface(behind, nullptr, Game_Screen, nullptr);
    SDL_FreeSurface(behind);
  }
  QMFlip();
}
