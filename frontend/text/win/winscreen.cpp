/*
 * Draws the text cells in an SDL window and turns its key events into queued bytes. InitW32Crt
 * only hands a WindowPresenter to crt; Open later picks the font and makes the window, Present
 * repaints rectangles of cells, and Poll pumps the events. While the window is open, g_window also
 * routes the platform's error boxes into it. Rendered glyphs stay cached until Close, which is
 * also the way out for an Open that fails late.
 */
#include "frontend/text/win/winscreen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "core/base/iconv.h"
#include "core/base/startup.h"
#include "core/base/ui4qm.h"
#include "frontend/common/videodriver.h"
#include "frontend/text/screen.h"
#include "frontend/text/textenc.h"
#include "frontend/text/wincfg.h"
#include "frontend/text/winkeys.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

const char kTitle[] = "Quellmark";

// Makes names comparable whatever their spacing and case: "DejaVu Sans Mono" and "DejaVuSansMono"
// both become "dejavusansmono". Dots stay, so an extension ".TTF" becomes ".ttf".
std::string Squash(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == ' ' || c == '-' || c == '_') continue;
    r += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return r;
}

std::vector<std::string> FontDirs() {
  std::vector<std::string> dirs;
  std::string sys = SystemFontDirectory();
  if (!sys.empty()) dirs.push_back(sys);
  for (const char* d : {"/usr/share/fonts", "/usr/local/share/fonts"}) dirs.push_back(d);
  if (const char* home = std::getenv("HOME")) dirs.push_back(std::string(home) + "/.fonts");
  return dirs;
}

// The stem must already be squashed, and it has to match whole: "DejaVuSansMono-Bold" is not taken
// for "dejavusansmono". Directories are tried in the order given. One that is missing sets ec at
// once and is passed over.
std::string FindFile(const std::vector<std::string>& dirs, const std::string& squashed_stem) {
  namespace fs = std::filesystem;
  for (const std::string& d : dirs) {
    std::error_code ec;
    fs::recursive_directory_iterator it(d, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      // An error on a single entry does not end the walk, because increment overwrites ec before
      // the loop tests it again.
      if (!it->is_regular_file(ec)) continue;
      std::string ext = Squash(it->path().extension().string());
      if (ext != ".ttf" && ext != ".otf") continue;
      if (Squash(it->path().stem().string()) == squashed_stem) return it->path().string();
    }
  }
  return "";
}

struct Rgb {
  Uint8 r, g, b;
};

class WindowPresenter : public crt::Presenter {
public:
  bool Open(int cols, int rows) override;
  void Close() override;
  void Present(int x1, int y1, int x2, int y2) override;
  bool Poll(int timeout_ms) override;
  void Sleep(int ms) override { SDL_Delay(static_cast<Uint32>(std::max(ms, 0))); }
  [[noreturn]] void InputEnded() override { HaltProgram(2); }
  void MessageBox(const std::string& caption, const std::string& text);

private:
  void DrawCell(int x, int y);
  SDL_Surface* Glyph(const std::string& bytes, int fg);
  void HandleKey(const SDL_KeyboardEvent& k);
  void Flip(int x1, int y1, int x2, int y2);

  WinConfig cfg_;
  SDL_Surface* screen_ = nullptr;
  TTF_Font* font_ = nullptr;
  // Set for SDL's "dummy" driver, where nobody can press a key: Poll and MessageBox must not wait
  // for one.
  bool dummy_ = false;
  // While a message box is up, Present does nothing, so the cells cannot be painted over it.
  bool in_box_ = false;
  int cols_ = 0, rows_ = 0;
  Rgb pal_[16] = {};
  // Keyed by the text's bytes and the palette index of its colour. The cache owns the surfaces.
  std::map<std::pair<std::string, int>, SDL_Surface*> glyphs_;
};

WindowPresenter* g_window = nullptr;

void WriteScreenText(const std::string& path) {
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return;
  bool ok = true;
  for (int y = 0; y < crt::MaxRow(); ++y) {
    std::string row = crt::RowText(y);
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased and an empty line is written.
    row.erase(row.find_last_not_of(' ') + 1);
    row += '\n';
    ok = ok && std::fwrite(row.data(), 1, row.size(), f) == row.size();
  }
  // fclose stands first so that the file is closed even after a short write. On failure the file
  // under the final name is left as it was.
  ok = std::fclose(f) == 0 && ok;
  if (ok) std::rename(part.c_str(), path.c_str());
}

void WindowErrorBox(const std::string& title, const std::string& text) {
  if (g_window) g_window->MessageBox(title, text);
}

bool WindowPresenter::Open(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  cfg_ = LoadWinCfg();
  for (int i = 0; i < 16; ++i) {
    int r, g, b;
    PaletteRGB(cfg_, i, &r, &g, &b);
    pal_[i] = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b)};
  }
  std::string file = FindMonospacedFont(cfg_.FontName);
  if (file.empty()) {
    // The one fallback: the default face at 16 by 8.
    cfg_.FontH = 16;
    cfg_.FontW = 8;
    cfg_.FontName = "Terminal";
    cfg_.FontWeight = 0;
    file = FindMonospacedFont(cfg_.FontName);
  }
  if (file.empty() || TTF_Init() != 0) {
    plat::ShowErrorBox("Sorry", "failed to create font. program will be aborted.");
    return false;
  }
  // Without this floor a height of 3 would give the size loop below no pass at all, and no font.
  if (cfg_.FontH < 4) cfg_.FontH = 4;
  if (cfg_.FontW < 2) cfg_.FontW = 2;
  // The cell is FontH high and FontH div 2 wide whatever the face; the
  // largest size whose glyphs fit it is used.
  for (int pt = cfg_.FontH; pt >= 4 && !font_; --pt) {
    TTF_Font* f = TTF_OpenFont(file.c_str(), pt);
    if (!f) break;
    int adv = 0;
    TTF_GlyphMetrics(f, 'M', nullptr, nullptr, nullptr, nullptr, &adv);
    if ((TTF_FontHeight(f) <= cfg_.FontH && adv <= cfg_.FontW + 1) || pt == 4)
      font_ = f;
    else
      TTF_CloseFont(f);
  }
  if (!font_) {
    plat::ShowErrorBox("Sorry", "failed to create font. program will be aborted.");
    TTF_Quit();
    return false;
  }
  // Set after the size search, so the bold style has no part in choosing the size.
  if (cfg_.FontWeight >= 600) TTF_SetFontStyle(font_, TTF_STYLE_BOLD);
  // Static because putenv keeps the pointer itself in the environment; a local buffer would be
  // gone after the return.
  static char pos[64];
  // One positive coordinate is enough to place the window, and the other then counts as 0: X 100
  // with Y -1 gives "100,0". This must be set before SDL makes the window.
  if (cfg_.Win_X > 0 || cfg_.Win_Y > 0) {
    std::snprintf(pos, sizeof pos, "SDL_VIDEO_WINDOW_POS=%d,%d", std::max(cfg_.Win_X, 0),
                  std::max(cfg_.Win_Y, 0));
    SDL_putenv(pos);
  } else {
    static char centred[] = "SDL_VIDEO_CENTERED=1";
    SDL_putenv(centred);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "zorva-win: no window can be opened: %s\n", SDL_GetError());
    TTF_CloseFont(font_);
    font_ = nullptr;
    TTF_Quit();
    return false;
  }
  char driver[32] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  dummy_ = std::string(driver) == "dummy";
  std::string refused = UnusableVideoDriver("zorva-win", driver, plat::GetEnv("SDL_VIDEODRIVER"));
  if (!refused.empty()) {
    // Such a driver has taken the terminal over already; the line is said
    // once it has given it back.
    Close();
    std::fprintf(stderr, "%s\n", refused.c_str());
    return false;
  }
  SDL_WM_SetCaption(kTitle, kTitle);
  screen_ = SDL_SetVideoMode(cfg_.FontW * cols, cfg_.FontH * rows, 32, SDL_SWSURFACE);
  if (!screen_) {
    // Printed before Close, whose SDL calls could replace the error text.
    std::fprintf(stderr, "zorva-win: no window can be opened: %s\n", SDL_GetError());
    Close();
    return false;
  }
  // SDL turns an interrupt or a termination signal into a close request,
  // which the window refuses (a game is left from its menus); Ctrl-C in the
  // launching terminal, kill or logging out must still end the program.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // Without this SDL leaves keysym.unicode at 0, and Translate would queue nothing for ordinary
  // letters.
  SDL_EnableUNICODE(1);
  SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
  // Set only when nothing can fail any more, so a failed Open leaves no hook pointing at this
  // object.
  g_window = this;
  plat::SetErrorBoxProc(WindowErrorBox);
  return true;
}

// Also called from a half-finished Open, hence the test before each step. The font must be closed
// before TTF_Quit. The screen surface belongs to SDL and goes with the video subsystem, so it is
// only forgotten here.
void WindowPresenter::Close() {
  if (g_window == this) {
    plat::SetErrorBoxProc(nullptr);
    g_window = nullptr;
  }
  for (auto& [k, s] : glyphs_) SDL_FreeSurface(s);
  glyphs_.clear();
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  if (TTF_WasInit()) TTF_Quit();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  screen_ = nullptr;
}

// Renders a text once per colour and returns the cached surface, which the caller must not free. A
// failed rendering is cached as null too and is not tried again. fg must be 0 to 15, as it indexes
// pal_ unmasked.
SDL_Surface* WindowPresenter::Glyph(const std::string& bytes, int fg) {
  auto key = std::make_pair(bytes, fg);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  SDL_Color c{pal_[fg].r, pal_[fg].g, pal_[fg].b, 0};
  SDL_Surface* s = TEnc == UTF8 ? TTF_RenderUTF8_Blended(font_, bytes.c_str(), c)
                                : TTF_RenderText_Blended(font_, bytes.c_str(), c);
  glyphs_[key] = s;
  return s;
}

void WindowPresenter::DrawCell(int x, int y) {
  const crt::Cell& c = crt::CellAt(x, y);
  auto b0 = static_cast<unsigned char>(c.b[0]);
  int k = crt::ByteClass(b0);
  // A wide character in the last column gets a single cell: on an 80 column screen, span is 1 at x
  // = 79.
  int span = (k >= 2 && crt::CellSpan(c) == 2 && x + 1 < cols_) ? 2 : 1;
  SDL_Rect r{static_cast<Sint16>(x * cfg_.FontW), static_cast<Sint16>(y * cfg_.FontH),
             static_cast<Uint16>(cfg_.FontW * span), static_cast<Uint16>(cfg_.FontH)};
  const Rgb& bg = pal_[c.bg & 15];
  SDL_FillRect(screen_, &r, SDL_MapRGB(screen_->format, bg.r, bg.g, bg.b));
  // The background is already filled at this point, so a blank or empty cell wipes what stood
  // there before.
  if (b0 == 0 || b0 == ' ') return;
  std::string text;
  if (k >= 2) {
    text.assign(c.b, static_cast<std::size_t>(std::min(k, crt::MAXMULTIBYTELEN)));
  } else if (b0 < 32 || b0 == 127 || (TEnc == UTF8 && b0 >= 0x80)) {
    text = "?";  // control bytes and stray bytes are never drawn as they are
  } else {
    text.assign(1, static_cast<char>(b0));
  }
  SDL_Surface* g = Glyph(text, c.fg & 15);
  if (!g) return;
  // Cut to the cell's rectangle, so that a glyph slightly too wide or too high does not spill into
  // its neighbours.
  SDL_Rect src{0, 0, static_cast<Uint16>(std::min<int>(g->w, r.w)),
               static_cast<Uint16>(std::min<int>(g->h, r.h))};
  SDL_Rect dst = r;
  SDL_BlitSurface(g, &src, screen_, &dst);
}

// The cell bounds are inclusive: columns 0 to 79 at 8 pixels each update 640 pixels.
void WindowPresenter::Flip(int x1, int y1, int x2, int y2) {
  SDL_UpdateRect(screen_, x1 * cfg_.FontW, y1 * cfg_.FontH, (x2 - x1 + 1) * cfg_.FontW,
                 (y2 - y1 + 1) * cfg_.FontH);
}

void WindowPresenter::Present(int x1, int y1, int x2, int y2) {
  if (!screen_ || in_box_) return;
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, cols_ - 1), y2 = std::min(y2, rows_ - 1);
  // Start on the left half of a wide character so it is drawn whole.
  for (int y = y1; y <= y2; ++y) {
    int x = x1;
    if (x > 0 && crt::CellAt(x, y).b[0] == 0 && crt::CellSpan(crt::CellAt(x - 1, y)) == 2) --x;
    while (x <= x2) {
      DrawCell(x, y);
      // The right half of a wide character is skipped, since drawing it would fill its background
      // over the glyph just painted.
      x += (crt::CellSpan(crt::CellAt(x, y)) == 2 && x + 1 < cols_) ? 2 : 1;
    }
  }
  // Whole rows are flipped, because a wide character at either edge may have been drawn one column
  // outside x1 to x2.
  Flip(0, y1, cols_ - 1, y2);
}

void WindowPresenter::HandleKey(const SDL_KeyboardEvent& k) {
  winkeys::Key key = winkeys::OTHER;
  const SDLKey sym = k.keysym.sym;
  switch (sym) {
    case SDLK_PAGEUP: key = winkeys::PAGEUP; break;
    case SDLK_PAGEDOWN: key = winkeys::PAGEDOWN; break;
    case SDLK_END: key = winkeys::END; break;
    case SDLK_HOME: key = winkeys::HOME; break;
    case SDLK_LEFT: key = winkeys::LEFT; break;
    case SDLK_UP: key = winkeys::UP; break;
    case SDLK_RIGHT: key = winkeys::RIGHT; break;
    case SDLK_DOWN: key = winkeys::DOWN; break;
    case SDLK_INSERT: key = winkeys::INSERT; break;
    case SDLK_DELETE: key = winkeys::DELETE; break;
    case SDLK_CLEAR: key = winkeys::CLEAR; break;
    default:
      // The arithmetic needs the keypad and function keys in the same unbroken order in SDLKey and
      // in winkeys::Key: SDLK_KP7 is 7 past SDLK_KP0 and becomes KP7. Keys not matched stay OTHER
      // and count by their character alone.
      if (sym >= SDLK_KP0 && sym <= SDLK_KP_PERIOD)
        key = static_cast<winkeys::Key>(winkeys::KP0 + (sym - SDLK_KP0));
      else if (sym >= SDLK_F1 && sym <= SDLK_F12)
        key = static_cast<winkeys::Key>(winkeys::F1 + (sym - SDLK_F1));
      break;
  }
  std::string bytes =
      winkeys::Translate(key, (k.keysym.mod & KMOD_NUM) != 0, k.keysym.unicode, TEnc == UTF8);
  if (!bytes.empty()) crt::KeyBufPutSeq(bytes);  // a key whole or not at all
}

// A negative timeout waits until a key is queued, 0 handles the pending events once, and a
// positive one sets a limit in milliseconds. Running out of time also returns true, so the caller
// must look in the key buffer; false means that no input can come.
bool WindowPresenter::Poll(int timeout_ms) {
  // For the program tests: the window as it waits for a key, as a picture
  // and as the text of its rows, so a test can wait for what it expects to
  // see before it types. Each is written beside its name and renamed over
  // it, so a reader never finds half a file.
  if (timeout_ms < 0 && screen_) {
    std::string shot = plat::GetEnv("ZORVA_SCREENSHOT");
    if (!shot.empty() && SDL_SaveBMP(screen_, (shot + ".part").c_str()) == 0)
      std::rename((shot + ".part").c_str(), shot.c_str());
    std::string text = plat::GetEnv("ZORVA_SCREENTEXT");
    if (!text.empty()) WriteScreenText(text);
  }
  if (!screen_ || dummy_) return false;  // nobody can type: no more input
  Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_KEYDOWN) {
        HandleKey(e.key);
      } else if (e.type == SDL_QUIT) {
        MessageBox("Sorry", "Please Quit from a game menu.");
      } else if (e.type == SDL_VIDEOEXPOSE || e.type == SDL_ACTIVEEVENT) {
        crt::RepaintAll();
      }
    }
    if (!crt::KeyBufEmpty() || timeout_ms == 0) return true;
    // The unsigned difference stays right when the tick counter wraps round.
    if (timeout_ms > 0 && SDL_GetTicks() - start >= static_cast<Uint32>(timeout_ms)) return true;
    SDL_Delay(10);
  }
}

// Draws a modal box straight onto the surface, over the cells, and waits for Enter, Space, Escape
// or a mouse button. Other events, a close request included, are dropped meanwhile, and the
// closing key is not queued for the game.
void WindowPresenter::MessageBox(const std::string& caption, const std::string& text) {
  if (!screen_) return;
  in_box_ = true;
  const int fw = cfg_.FontW, fh = cfg_.FontH;
  // Lengths count bytes. The 4 extra cells leave two on each side of the text: the 29 bytes of the
  // quit message give 33 cells, or 264 pixels at 8 per cell.
  const int inner = std::max<int>(static_cast<int>(std::max(text.size(), caption.size())) + 4, 12);
  const int w = inner * fw, h = 6 * fh;
  const int x = (screen_->w - w) / 2, y = (screen_->h - h) / 2;
  auto fill = [&](int ax, int ay, int aw, int ah, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rc{static_cast<Sint16>(ax), static_cast<Sint16>(ay), static_cast<Uint16>(aw),
                static_cast<Uint16>(ah)};
    SDL_FillRect(screen_, &rc, SDL_MapRGB(screen_->format, r, g, b));
  };
  auto write = [&](int ax, int ay, const std::string& s, int fg) {
    SDL_Surface* g = Glyph(s, fg);
    if (!g) return;
    SDL_Rect d{static_cast<Sint16>(ax), static_cast<Sint16>(ay), 0, 0};
    SDL_BlitSurface(g, nullptr, screen_, &d);
  };
  fill(x - 2, y - 2, w + 4, h + 4, 255, 255, 255);
  fill(x, y, w, h, 192, 192, 192);
  fill(x, y, w, fh, 0, 0, 192);
  write(x + fw, y, caption, 15);
  write(x + 2 * fw, y + 2 * fh, text, 0);
  const std::string ok = "[ OK ]";
  write(x + (w - static_cast<int>(ok.size()) * fw) / 2, y + 4 * fh, ok, 0);
  // Four zeros make SDL update the whole window.
  SDL_UpdateRect(screen_, 0, 0, 0, 0);
  if (!dummy_) {
    for (bool done = false; !done;) {
      SDL_Event e;
      if (!SDL_WaitEvent(&e)) break;
      if (e.type == SDL_KEYDOWN) {
        SDLKey s = e.key.keysym.sym;
        done = s == SDLK_RETURN || s == SDLK_KP_ENTER || s == SDLK_SPACE || s == SDLK_ESCAPE;
      } else if (e.type == SDL_MOUSEBUTTONDOWN) {
        done = true;
      }
    }
  }
  // Must be cleared before the repaint, or Present would return at once and leave the box on the
  // screen.
  in_box_ = false;
  crt::RepaintAll();
}

std::unique_ptr<WindowPresenter> g_presenter;

}  // namespace

std::string FindMonospacedFont(const std::string& face) {
  std::vector<std::string> dirs = FontDirs();
  if (!face.empty()) {
    std::string f = FindFile(dirs, Squash(face));
    if (!f.empty()) return f;
  }
  for (const char* stem : {"DejaVuSansMono", "VeraMono"}) {
    std::string f = FindFile(dirs, Squash(stem));
    if (!f.empty()) return f;
  }
  return "";
}

void InitW32Crt() {
  UnitStartLine("w32crt.pp");
  textenc::UseTerminalEncoding();
  crt::SetRemapKeys(true);
  g_presenter = std::make_unique<WindowPresenter>();
  crt::SetPresenter(g_presenter.get());
}

void DoneW32Crt() {
  UnitDoneLine("w32crt.pp");
  // crt must drop its raw pointer before the presenter is destroyed.
  crt::SetPresenter(nullptr);
  g_presenter.reset();
}

void InitConoutput() { UnitStartLine("conoutput.pp"); }
void DoneConoutput() { UnitDoneLine("conoutput.pp"); }
