/*
 * Runs a modal one-line text field over the game screen and hands back the filtered text. EditBox
 * saves the screen, fills a Field with the filtered default, then loops: it redraws after a key
 * press, polls SDL and turns the key into an edit of the Field. Typed characters pass from UTF-16
 * through the terminal's encoding into the system encoding before the Field inserts them. The
 * caret is a byte offset that moves by whole characters, so drawing can measure the text in front
 * of it. On leaving, the saved picture is put back.
 */
#include "frontend/sdl/w32eb.h"

#include <SDL/SDL.h>

#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/startup.h"
#include "frontend/sdl/sdlgfx.h"

namespace {

constexpr int DW = 550;  // box width
constexpr int BW = 10;   // margin
const FrontColor kEditText = RGBColor(0, 141, 0);
const FrontColor kBoxBlue = RGBColor(0, 101, 151);

// A typed character (SDL gives its UTF-16 value) in the terminal's
// encoding, the way a text field hands its text over.
std::string InTerminalEncoding(uint16_t u) {
  std::string s;
  if (u < 0x80) {
    s.push_back(static_cast<char>(u));
  } else if (TEnc == UTF8) {
    // Sixteen bits need at most three bytes: 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC.
    // Surrogate halves must be kept out by the caller, as EditBox does.
    if (u < 0x800) {
      s.push_back(static_cast<char>(0xC0 | (u >> 6)));
      s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xE0 | (u >> 12)));
      s.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  } else if (TEnc == SINGLEBYTE && u < 0x100) {
    s.push_back(static_cast<char>(u));
  }
  return s;
}

// The same character in the system encoding; empty when it has no form
// there (the converter marks such bytes with "#$").
std::string Encoded(uint16_t u) {
  std::string t = InTerminalEncoding(u);
  if (t.empty() || u < 0x80) return t;
  std::string s = Conv_FromTEnc(t);
  if (s.find("#$") != std::string::npos) return "";
  return s;
}

// Length of the character that starts at i (at least 1, never past the end).
std::size_t CharLen(const std::string& s, std::size_t i) {
  int n = LengthMBChar(static_cast<unsigned char>(s[i]));
  std::size_t len = n >= 2 ? static_cast<std::size_t>(n) : 1;
  return std::min(len, s.size() - i);
}

// Walks from the start, since a byte met going backwards does not tell in every multibyte encoding
// whether it begins a character. With pos 0 it returns 0.
std::size_t PrevChar(const std::string& s, std::size_t pos) {
  std::size_t i = 0, prev = 0;
  while (i < pos) {
    prev = i;
    i += CharLen(s, i);
  }
  return prev;
}

struct Field {
  std::string text;
  // Byte offset into text, kept on a character boundary from 0 to text.size().
  std::size_t caret = 0;
  bool selected = false;  // the whole text, as the box opens with it

  void Insert(const std::string& ch) {
    if (ch.empty()) return;
    if (selected) {
      text.clear();
      caret = 0;
      selected = false;
    }
    // With 254 bytes held, a two-byte character is refused while a one-byte one still fits.
    if (text.size() + ch.size() > MaxTextBuf) return;  // whole characters only
    text.insert(caret, ch);
    caret += ch.size();
  }
  void Backspace() {
    if (selected) {
      text.clear();
      caret = 0;
      selected = false;
      return;
    }
    if (caret == 0) return;
    std::size_t p = PrevChar(text, caret);
    text.erase(p, caret - p);
    caret = p;
  }
  void Delete() {
    if (selected) {
      Backspace();
      return;
    }
    if (caret < text.size()) text.erase(caret, CharLen(text, caret));
  }
};

void Fill(const SDL_Rect& r, FrontColor c) {
  // SDL_FillRect writes the clipped area back into the rectangle it is given, so a copy protects
  // the caller's.
  SDL_Rect x = r;
  SDL_FillRect(Game_Screen, &x, MapColor(Game_Screen, c));
}

// The prompt, wrapped and centred, standing on the box colour.
void DrawPrompt(const std::string& prompt, const SDL_Rect& zone) {
  SDL_Surface* s = PrettyPrint(prompt, zone.w, StdWhite, true);
  if (!s) return;
  // Black becomes transparent, so the box colour shows between the letters.
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 0, 0, 0));
  SDL_Rect clip = zone;
  SDL_SetClipRect(Game_Screen, &clip);
  // Text taller than the zone gives a negative offset, so it starts above the zone and the clip
  // trims both ends.
  SDL_Rect at{zone.x, static_cast<Sint16>(zone.y + (int{zone.h} - s->h) / 2), 0, 0};
  SDL_BlitSurface(s, nullptr, Game_Screen, &at);
  SDL_SetClipRect(Game_Screen, nullptr);
  SDL_FreeSurface(s);
}

void DrawBox(const std::string& prompt, const Field& f, int th, const SDL_Rect& box) {
  SDL_Rect frame{static_cast<Sint16>(box.x - 1), static_cast<Sint16>(box.y - 1),
                 static_cast<Uint16>(box.w + 2), static_cast<Uint16>(box.h + 2)};
  Fill(frame, NeutralGrey);
  Fill(box, kBoxBlue);
  SDL_Rect prompt_zone{static_cast<Sint16>(box.x + BW), static_cast<Sint16>(box.y + BW),
                       static_cast<Uint16>(DW - 2 * BW), static_cast<Uint16>(2 * th)};
  DrawPrompt(prompt, prompt_zone);
  SDL_Rect edit{static_cast<Sint16>(box.x + BW), static_cast<Sint16>(box.y + 2 * BW + 2 * th),
                static_cast<Uint16>(DW - 2 * BW), static_cast<Uint16>(th)};
  Fill(edit, StdBlack);
  SDL_SetClipRect(Game_Screen, &edit);
  int full = TextLength(Game_Font, f.text);
  int caret_x = TextLength(Game_Font, f.text.substr(0, f.caret));
  int x = edit.x + (edit.w - full) / 2;  // centred, as the field's text is
  // Text too wide to centre is left-aligned and slides left to keep the two-pixel caret in view:
  // with a 530-pixel field and the caret at 600, x is edit.x - 74 and the caret lands at edit.x +
  // 526.
  if (full > edit.w - 4) x = edit.x + 2 - std::max(0, caret_x - (edit.w - 6));
  if (f.selected && !f.text.empty()) {
    SDL_Rect sel{static_cast<Sint16>(x), edit.y, static_cast<Uint16>(full), edit.h};
    Fill(sel, kBoxBlue);
  }
  if (SDL_Surface* r = CachedText(Game_Font, f.text, f.selected ? StdWhite : kEditText)) {
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(edit.y + 1), 0, 0};
    SDL_BlitSurface(r, nullptr, Game_Screen, &at);
  }
  SDL_Rect caret{static_cast<Sint16>(x + caret_x), static_cast<Sint16>(edit.y + 2), 2,
                 static_cast<Uint16>(std::max(1, th - 4))};
  Fill(caret, kEditText);
  SDL_SetClipRect(Game_Screen, nullptr);
}

}  // namespace

void InitW32eb() { UnitStartLine("w32eb.pp"); }
void DoneW32eb() { UnitDoneLine("w32eb.pp"); }

std::string FilterEditText(const std::string& in) {
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (TextISO646_AllowableCheck(c)) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (IsMBCharLeadByte(c)) {
      std::size_t n = static_cast<std::size_t>(LengthMBChar(c));
      bool whole = i + n <= in.size();
      for (std::size_t k = 1; whole && k < n; ++k)
        whole = LengthMBChar(static_cast<unsigned char>(in[i + k])) == 1;
      if (whole) out.append(in, i, n);
      // After a broken sequence just the lead byte is skipped, so a valid character right behind
      // it is still found.
      i += whole ? n : 1;
    } else {
      ++i;
    }
  }
  return CutShortString(out);
}

std::string EditBox(const std::string& prompt, const std::string& default_text) {
  if (!Game_Screen || !Game_Font) return "";
  const int th = TTF_FontHeight(Game_Font) + 3;
  // Two prompt lines and one field line of th each, with a margin above, between and below: a th
  // of 20 gives 90.
  const int height = 3 * BW + 3 * th;
  SDL_Rect box{40, 300, DW, static_cast<Uint16>(height)};
  // Keep the box on a small screen.
  if (box.x + DW > Game_Screen->w) box.x = static_cast<Sint16>(std::max(0, Game_Screen->w - DW));
  // With height 90 on a 320-row screen, 390 would overrun, so y becomes 230; a screen lower than
  // the box gives 0.
  if (box.y + height > Game_Screen->h)
    box.y = static_cast<Sint16>(std::max(0, Game_Screen->h - height));

  // A copy taken before the first draw, owned here and freed after it is blitted back.
  SDL_Surface* behind = SDL_ConvertSurface(Game_Screen, Game_Screen->format, SDL_SWSURFACE);
  Field f;
  f.text = FilterEditText(default_text);
  f.caret = f.text.size();
  f.selected = !f.text.empty();

  std::string result;
  bool done = false;
  bool dirty = true;
  while (!done) {
    if (dirty) {
      DrawBox(prompt, f, th, box);
      QMFlip();
      dirty = false;
      WriteWaitState();
    }
    SDL_Event ev;
    if (!SDL_PollEvent(&ev)) {
      SDL_Delay(10);
      continue;
    }
    if (ev.type != SDL_KEYDOWN) continue;  // the box reads keys only
    const SDL_keysym& ks = ev.key.keysym;
    if (ks.sym < SDLK_NUMLOCK || ks.sym > SDLK_COMPOSE) CountKeyTaken();  // not a modifier
    dirty = true;
    // The key cases use continue, which goes on to the while test, so editing keys do not reach
    // the character handling below.
    switch (ks.sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        result = FilterEditText(f.text);
        done = true;
        continue;
      case SDLK_ESCAPE:
        result.clear();
        done = true;
        continue;
      case SDLK_BACKSPACE: f.Backspace(); continue;
      case SDLK_DELETE: f.Delete(); continue;
      case SDLK_LEFT:
        f.selected = false;
        if (f.caret > 0) f.caret = PrevChar(f.text, f.caret);
        continue;
      case SDLK_RIGHT:
        f.selected = false;
        if (f.caret < f.text.size()) f.caret += CharLen(f.text, f.caret);
        continue;
      case SDLK_HOME:
        f.selected = false;
        f.caret = 0;
        continue;
      case SDLK_END:
        f.selected = false;
        f.caret = f.text.size();
        continue;
      default: break;
    }
    // SDL fills unicode only while its Unicode translation is enabled. Control codes other than
    // 21, and the range 127 to 159, insert nothing; surrogate halves are skipped because one half
    // has no encoding of its own.
    uint16_t u = ks.unicode;
    if (u == 21) {  // Ctrl-U empties the field
      f.text.clear();
      f.caret = 0;
      f.selected = false;
    } else if (u >= 32 && u < 127) {
      if (TextISO646_AllowableCheck(static_cast<unsigned char>(u))) f.Insert(Encoded(u));
    } else if (u >= 160 && (u < 0xD800 || u > 0xDFFF)) {
      f.Insert(Encoded(u));
    }
  }
  if (behind) {
    SDL_BlitSurface(behind, nullptr, Game_Screen, nullptr);
    SDL_FreeSurface(behind);
  }
  QMFlip();
  return result;
}
