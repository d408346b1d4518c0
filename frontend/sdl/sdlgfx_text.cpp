// Text on the graphical screen: rendering, word wrap, message boxes, the
// dialog console with its history, the paged viewer and the key waits.
#include <algorithm>
#include <cstring>
#include <list>
#include <unordered_map>
#include <vector>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/i18nmsg.h"
#include "frontend/sdl/sdlgfx.h"
#include "frontend/sdl/sdlmenus.h"
#include "frontend/sdl/w32eb.h"

namespace {

// SDL_ttf reads its 16-bit text up to a zero, so one is appended. The calls get a pointer into the
// vector, which must outlive them.
std::vector<Uint16> ToUnicodeZ(const std::string& text) {
  std::u16string u = Conv_ToUni16(text);
  std::vector<Uint16> out(u.begin(), u.end());
  out.push_back(0);
  return out;
}

// Pads the left and the top only: with a padding of 5, x 10 and width 100 become x 15 and width
// 95, so the right edge stays at 110. A zone smaller than the padding gives size 0, since a
// negative size would wrap to a huge one in the unsigned fields.
TSDL_Rect Inner(const TSDL_Rect& zone) {
  int w = std::max(0, int{zone.w} - Pad_Left);
  int h = std::max(0, int{zone.h} - Pad_Top);
  return TSDL_Rect{static_cast<Sint16>(zone.x + Pad_Left), static_cast<Sint16>(zone.y + Pad_Top),
                   static_cast<Uint16>(w), static_cast<Uint16>(h)};
}

// Takes a copy because DeleteWhiteSpace changes its argument.
bool HasText(std::string text) {
  DeleteWhiteSpace(text);
  return !text.empty();
}

// Declared early for DrawBlock; the body has to come after GetNextLine, on which it is built.
std::vector<std::string> WrapLines(const std::string& text_in, int width);

// Draws a wrapped block in the box, which the caller has cleared to black:
// centred vertically or at its top, clipped to the box. The picture of the
// block PrettyPrint makes (the lines on black, cut to the block) copied
// into the box, drawn here straight onto the screen from the text cache.
void DrawBlock(const std::string& text, const TSDL_Rect& box, FrontColor c, bool center,
               bool vcenter) {
  if (!Game_Screen || box.w < 1) return;
  const std::vector<std::string> lines = WrapLines(text, box.w);
  if (lines.empty()) return;
  const int skip = LineSkip(Game_Font);
  const int height = skip * static_cast<int>(lines.size());
  // A block taller than the box overflows equally at both ends. With box y 100, height 50 and
  // three lines of 20, y0 is 95 and the block ends at 155; top and bottom then cut it to 100 and
  // 150.
  const int y0 = vcenter ? box.y + (int{box.h} - height) / 2 : box.y;
  // The block's own rectangle inside the box: the lines are cut to it.
  const int top = std::max<int>(y0, box.y), bottom = std::min<int>(y0 + height, box.y + box.h);
  if (top >= bottom) return;
  SDL_Rect clip{box.x, static_cast<Sint16>(top), box.w, static_cast<Uint16>(bottom - top)};
  // Blits onto the screen obey this clip. It is lifted again at the end, and a clip set by the
  // caller is lost with it.
  SDL_SetClipRect(Game_Screen, &clip);
  int y = y0;
  for (const std::string& l : lines) {
    // The surface belongs to the cache and must not be freed here. A line that cannot be rendered
    // still takes up its height.
    if (SDL_Surface* r = CachedText(Game_Font, l, c)) {
      int x = 0;
      if (center)
        x = (box.w - TextLength(Game_Font, l)) / 2;
      else if (Terminal_BidiRTL)
        x = box.w - r->w;
      SDL_Rect at{static_cast<Sint16>(box.x + x), static_cast<Sint16>(y), 0, 0};
      SDL_BlitSurface(r, nullptr, Game_Screen, &at);
    }
    y += skip;
  }
  SDL_SetClipRect(Game_Screen, nullptr);
}

bool EndsWithCR(const std::string& s) { return !s.empty() && s.back() == '\r'; }

}  // namespace

// The result is at least 1, even without a font, because callers divide zone heights by it.
int LineSkip(TTF_Font* font) {
  if (!font) return 1;
  int s = TTF_FontLineSkip(font);
  return s > 0 ? s : 1;
}

// SDL_FillRect may write the clipped area back into its rectangle, so it is given a copy. The fill
// also obeys the screen's current clip.
void ClrZone(const TSDL_Rect& zone) {
  if (!Game_Screen) return;
  SDL_Rect r = zone;
  SDL_FillRect(Game_Screen, &r, SDL_MapRGB(Game_Screen->format, 0, 0, 0));
}

// The ZoneId forms look up the rectangle at each call and leave the work to the rectangle forms.
void ClrZone(ZoneId zone) { ClrZone(ZoneRect(zone)); }
void CMessage(const std::string& text, ZoneId zone, FrontColor c) { CMessage(text, ZoneRect(zone), c); }
void GameMsg(const std::string& text, ZoneId zone, FrontColor c) { GameMsg(text, ZoneRect(zone), c); }
void NFCMessage(const std::string& text, ZoneId zone, FrontColor c) { NFCMessage(text, ZoneRect(zone), c); }
void NFVCMessage(const std::string& text, ZoneId zone, FrontColor c) { NFVCMessage(text, ZoneRect(zone), c); }
void NFGameMsg(const std::string& text, ZoneId zone, FrontColor c) { NFGameMsg(text, ZoneRect(zone), c); }

void ClrScreen() {
  if (Game_Screen) SDL_FillRect(Game_Screen, nullptr, SDL_MapRGB(Game_Screen->format, 0, 0, 0));
}

namespace {

// The game draws the same words frame after frame (the console, the
// menus, the panels, the clock), and wraps the same messages over and
// over: rendered lines and measured widths are kept, looked up by
// everything they are made from. Bounded; emptied when the fonts close,
// since a font opened later may get a closed one's address.
template <typename Value>
class TextMemo {
public:
  using Release = void (*)(Value&);
  TextMemo(std::size_t max_entries, std::size_t max_bytes, Release release)
      : max_entries_(max_entries), max_bytes_(max_bytes), release_(release) {}
  ~TextMemo() { Clear(); }
  // A copy would release the same values twice, and its index would point into the other object's
  // list.
  TextMemo(const TextMemo&) = delete;
  TextMemo& operator=(const TextMemo&) = delete;

  // The pointer is good until the entry is dropped. Splicing relinks the list node without moving
  // it, so the iterators kept in the index stay valid.
  Value* Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);  // now the most recent
    return &it->second->value;
  }
  // The key must not be present yet, so callers try Find first: emplace would keep the old index
  // entry while the list gained a second one. Old entries go until the new one fits: with a limit
  // of 100 bytes and a new entry of 20, until at most 80 are held. The loop also stops at an empty
  // list, so an entry above the limit is still stored, alone.
  Value& Add(std::string key, Value value, std::size_t bytes) {
    bytes += key.size();
    while (!order_.empty() && (order_.size() >= max_entries_ || bytes_ + bytes > max_bytes_)) Drop();
    order_.push_front(Entry{std::move(key), std::move(value), bytes});
    // The key has been moved into the list entry by now, so it is read from there.
    index_.emplace(order_.front().key, order_.begin());
    bytes_ += bytes;
    return order_.front().value;
  }
  void Clear() {
    while (!order_.empty()) Drop();
  }
  std::size_t Size() const { return order_.size(); }
  // Trims at once, from the least recently used end. The byte limit stays as it was.
  void SetMaxEntries(std::size_t n) {
    max_entries_ = n;
    while (order_.size() > n) Drop();
  }

private:
  struct Entry {
    std::string key;
    Value value;
    std::size_t bytes;
  };
  // Needs a list that is not empty. The index entry goes first, since the key used to find it
  // lives in the node that pop_back destroys.
  void Drop() {
    Entry& e = order_.back();
    index_.erase(e.key);
    bytes_ -= e.bytes;
    if (release_) release_(e.value);
    order_.pop_back();
  }
  std::list<Entry> order_;  // the most recently used first
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
  // The sum of the bytes of the entries now in the list; Add and Drop keep it in step.
  std::size_t bytes_ = 0;
  std::size_t max_entries_, max_bytes_;
  Release release_;
};

void FreeSurface(SDL_Surface*& s) { SDL_FreeSurface(s); }

// A few screens' worth of lines; a line of the big font is some 10 to 50 KB.
TextMemo<SDL_Surface*> g_rendered(kTextCacheLines, 16u << 20, &FreeSurface);
// Plain numbers own nothing, so there is no release function. Wrapping measures the growing line
// once per word, which gives far more widths than rendered lines.
TextMemo<int> g_widths(8 * kTextCacheLines, 2u << 20, nullptr);

// The font's address as raw bytes, then a tag. The prefix has a fixed length, so the text appended
// to it cannot be confused with it; zero bytes inside are harmless in a std::string.
std::string FontKey(TTF_Font* font, char what) {
  std::string key(sizeof font + 1, '\0');
  std::memcpy(key.data(), &font, sizeof font);
  key[sizeof font] = what;
  return key;
}

// The rendered form of the final text (after the right-to-left
// conversion) in the font settings of the moment.
SDL_Surface* RenderShaped(TTF_Font* font, const std::string& shaped, FrontColor c) {
  std::vector<Uint16> u = ToUnicodeZ(shaped);
  SDL_Color col = ToSDLColor(c);
  if (!SDL_AAFont && !SDL_AAFont_Shaded) return TTF_RenderUNICODE_Solid(font, u.data(), col);
  if (SDL_AAFont_Shaded)
    return TTF_RenderUNICODE_Shaded(font, u.data(), col, SDL_Color{0, 0, 0, 0});
  return TTF_RenderUNICODE_Blended(font, u.data(), col);
}

}  // namespace

// Measures the text as given, without the right-to-left conversion. A failed measurement counts as
// 0 and is not remembered, so the next call tries again.
int TextLength(TTF_Font* font, const std::string& text) {
  if (!font || text.empty()) return 0;
  std::string key = FontKey(font, 'w') + text;
  if (const int* w = g_widths.Find(key)) return *w;
  std::vector<Uint16> u = ToUnicodeZ(text);
  int w = 0, h = 0;
  if (TTF_SizeUNICODE(font, u.data(), &w, &h) != 0) return 0;
  g_widths.Add(std::move(key), w, sizeof(int));
  return w;
}

// Makes a new surface on each call, which the caller must free, unlike that of CachedText.
SDL_Surface* I18N_TTF_RenderText(TTF_Font* font, const std::string& text, FrontColor c) {
  if (!font || text.empty()) return nullptr;
  return RenderShaped(font, Terminal_BidiRTL ? Conv_BidiRTL(text) : text, c);
}

// The cache keeps ownership: blit the surface at once and do not free it, since a later call for
// another line may drop it. TextLength may be called in between, as it fills only the widths
// cache.
SDL_Surface* CachedText(TTF_Font* font, const std::string& text, FrontColor c) {
  if (!font || text.empty()) return nullptr;
  // The mode is part of the key, so changing the font settings needs no clearing: lines rendered
  // the old way are just not found.
  const char mode = SDL_AAFont_Shaded ? 's' : (SDL_AAFont ? 'b' : 'p');
  std::string shaped = Terminal_BidiRTL ? Conv_BidiRTL(text) : text;
  std::string key = FontKey(font, mode);
  key += static_cast<char>(c.R);
  key += static_cast<char>(c.G);
  key += static_cast<char>(c.B);
  key += shaped;
  if (SDL_Surface** s = g_rendered.Find(key)) return *s;
  SDL_Surface* s = RenderShaped(font, shaped, c);
  if (!s) return nullptr;
  // The cost is the pixel memory plus the header: a pitch of 1600 bytes and 20 rows count as 32000
  // bytes and the structure.
  return g_rendered.Add(std::move(key), s, sizeof(SDL_Surface) + std::size_t{s->pitch} * s->h);
}

// Frees the rendered surfaces, so pointers got from CachedText are dead afterwards.
void ClearTextCache() {
  g_rendered.Clear();
  g_widths.Clear();
}

std::size_t CachedTextCount() { return g_rendered.Size(); }

void SetTextCacheSize(std::size_t max_lines) {
  constexpr std::size_t kWidthsPerLine = 8;
  g_rendered.SetMaxEntries(max_lines);
  g_widths.SetMaxEntries(max_lines * kWidthsPerLine);
}

// Takes one line off the front of text. On entry line holds what the last call left in next_word,
// or a single space at the start; on return next_word begins the following line, and callers stop
// when it is empty. Text is consumed on the way, so callers pass a copy.
void GetNextLine(std::string& line, std::string& text, std::string& next_word, int width) {
  if (line == " ") line.clear();
  next_word.clear();
  bool closed = false;
  for (;;) {
    bool space_deleted = false, is_i18n = false;
    std::string word = ExtractWord(text, space_deleted, is_i18n);
    if (word.empty()) break;
    if (!is_i18n) {
      // A carriage return inside a word ends the line there; what follows
      // it goes back to the text.
      std::size_t cr = word.find('\r');
      // The return stays at the end of the word, where EndsWithCR finds it: "one\rtwo" gives
      // "one\r" and puts "two" back. A return already in last place needs no split.
      if (cr != std::string::npos && cr + 1 < word.size()) {
        text.insert(0, word.substr(cr + 1));
        word.erase(cr + 1);
      }
      // The width must stay strictly below the limit, and the space is counted even when none is
      // added. A first word that is too wide leaves the line empty; it comes back as the start of
      // the next line, where it is accepted unmeasured, so wrapping still advances.
      if (TextLength(Game_Font, line + " " + word) < width) {
        line += (line.empty() || !space_deleted) ? word : " " + word;
      } else {
        closed = true;
        next_word = word;
      }
    } else {
      // Room for one more character is kept free, so that a character barred from starting a line
      // can still be hung on the end of this one.
      if (TextLength(Game_Font, line + word + I18N_Width_Of_One_Character) < width) {
        line += (line.empty() || !space_deleted) ? word : " " + word;
      } else {
        closed = true;
        // Such a word joins this line although the test failed. The return added after it makes
        // the code below fetch the next word; without it next_word would stay empty and the
        // callers would stop with text left over.
        if (ProhibitationHead.find(word) != std::string::npos) {
          line += word;
          line += '\r';
        } else {
          // A character barred from ending a line moves down with the word: a line ending in T
          // before the word W loses T, and the next line starts with TW.
          std::string tail = TailMBChar(line);
          if (!tail.empty() && ProhibitationTrail.find(tail) != std::string::npos) {
            line.erase(line.size() - tail.size());
            word = tail + word;
          }
          next_word = word;
        }
      }
    }
    if (closed || EndsWithCR(line)) break;
  }
  if (EndsWithCR(line)) {
    // The return becomes a space and is not drawn. A line holding nothing else thus comes back as
    // one space, not empty, and callers keep it as a blank line. A word already waiting in
    // next_word is not overwritten, or it would be lost.
    line.back() = ' ';
    if (next_word.empty()) next_word = ExtractWord(text);
  }
}

namespace {

std::vector<std::string> WrapLines(const std::string& text_in, int width) {
  std::string text = text_in;
  DeleteWhiteSpace(text);
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  // The space only gets the loop started; GetNextLine clears it.
  std::string line = " ", next;
  while (!line.empty()) {
    GetNextLine(line, text, next, width);
    // An empty line here means that the first word was too wide, not that the text is finished:
    // that word is in next and makes the next line.
    if (!line.empty()) lines.push_back(line);
    line = next;
  }
  return lines;
}

}  // namespace

// The caller owns the surface and frees it. The result is null for blank text, a width below 1 or
// a failed allocation.
SDL_Surface* PrettyPrint(const std::string& text_in, int width, FrontColor c, bool center) {
  const std::vector<std::string> lines = WrapLines(text_in, width);
  if (lines.empty()) return nullptr;
  const int skip = LineSkip(Game_Font);
  if (width < 1 || lines.empty()) return nullptr;
  // In the screen's own format, so that the text keeps its exact colour.
  SDL_PixelFormat* f = Game_Screen ? Game_Screen->format : nullptr;
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, skip * static_cast<int>(lines.size()),
                                        f ? f->BitsPerPixel : 32, f ? f->Rmask : 0xFF0000,
                                        f ? f->Gmask : 0xFF00, f ? f->Bmask : 0xFF, 0);
  if (!s) {
    ErrorMessage_Fork("ERROR: cannot make a text surface " + std::to_string(width) + " pixels wide.");
    return nullptr;
  }
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  int y = 0;
  for (const std::string& l : lines) {
    SDL_Surface* r = I18N_TTF_RenderText(Game_Font, l, c);
    if (r) {
      int x = 0;
      if (center)
        x = (width - TextLength(Game_Font, l)) / 2;
      else if (Terminal_BidiRTL)
        x = width - r->w;
      SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
      SDL_BlitSurface(r, nullptr, s, &at);
      SDL_FreeSurface(r);
    }
    y += skip;
  }
  return s;
}

// Only the position of the rectangle counts. There is no wrapping, clearing or flip.
void QuickText(const std::string& text, const TSDL_Rect& at_rect, FrontColor c) {
  if (!Game_Screen) return;
  SDL_Surface* r = CachedText(Game_Font, text, c);
  if (!r) return;
  SDL_Rect at{at_rect.x, at_rect.y, 0, 0};
  SDL_BlitSurface(r, nullptr, Game_Screen, &at);
}

// Here x is the middle of the text: at x 200, a text 50 pixels long starts at 175.
void QuickTinyText(const std::string& text, const TSDL_Rect& at_rect, FrontColor c) {
  if (!Game_Screen) return;
  SDL_Surface* r = CachedText(Info_Font, text, c);
  if (!r) return;
  SDL_Rect at{static_cast<Sint16>(at_rect.x - TextLength(Info_Font, text) / 2), at_rect.y, 0, 0};
  SDL_BlitSurface(r, nullptr, Game_Screen, &at);
}

// Clears and draws without showing the result; the caller has to flip.
void NFCMessage(const std::string& text, const TSDL_Rect& zone, FrontColor c) {
  ClrZone(zone);
  DrawBlock(text, zone, c, true, true);
}

// Blank text clears the zone but does not flip, so the cleared zone is shown with a later flip.
void CMessage(const std::string& text, const TSDL_Rect& zone, FrontColor c) {
  NFCMessage(text, zone, c);
  if (HasText(text)) QMFlip();
}

// The whole zone is cleared, but the text is wrapped and placed within the padded part.
void NFVCMessage(const std::string& text, const TSDL_Rect& zone, FrontColor c) {
  ClrZone(zone);
  DrawBlock(text, Inner(zone), c, false, true);
}

void NFGameMsg(const std::string& text, const TSDL_Rect& zone, FrontColor c) {
  ClrZone(zone);
  DrawBlock(text, Inner(zone), c, false, false);
}

void GameMsg(const std::string& text, const TSDL_Rect& zone, FrontColor c) {
  NFGameMsg(text, zone, c);
  if (HasText(text)) QMFlip();
}

namespace {

// The console's pixels moved up by `by` rows, as that many new lines
// would push them: what leaves the zone is lost, the rows opened at the
// bottom are black. Drawn under the zone's clip.
void ScrollDialog(const TSDL_Rect& z, int by) {
  if (by >= z.h) {
    ClrZone(z);
    return;
  }
  // Source and target overlap on the same surface, which SDL blits do not support, so the pixels
  // go through a copy. If it cannot be made, the zone ends up black.
  SDL_Surface* tmp = SDL_CreateRGBSurface(SDL_SWSURFACE, z.w, z.h, Game_Screen->format->BitsPerPixel,
                                          Game_Screen->format->Rmask, Game_Screen->format->Gmask,
                                          Game_Screen->format->Bmask, 0);
  if (tmp) {
    SDL_Rect src = z;
    SDL_BlitSurface(Game_Screen, &src, tmp, nullptr);
  } else {
    ErrorMessage_Fork("ERROR: cannot make the surface to scroll the dialog console.");
  }
  ClrZone(z);
  if (tmp) {
    // With a zone at y 300, 100 high, and by 20, the copy lands at 280: rows 280 to 299 are
    // clipped away and rows 380 to 399 stay black.
    SDL_Rect at{z.x, static_cast<Sint16>(z.y - by), 0, 0};
    SDL_BlitSurface(tmp, nullptr, Game_Screen, &at);
    SDL_FreeSurface(tmp);
  }
}

// One console line with its top at y, cut to its own line of the zone (a
// line is drawn at the bottom, cut there, and only then scrolled up).
void DrawDialogLine(const std::string& line, const TSDL_Rect& z, int y, int skip) {
  SDL_Surface* r = CachedText(Game_Font, line, InfoGreen);
  if (!r) return;
  const int top = std::max<int>(y, z.y), bottom = std::min<int>(y + skip, z.y + z.h);
  if (top < bottom) {
    SDL_Rect clip{z.x, static_cast<Sint16>(top), z.w, static_cast<Uint16>(bottom - top)};
    SDL_SetClipRect(Game_Screen, &clip);
    int x = Terminal_BidiRTL ? z.x + z.w - r->w : z.x + Pad_Left;
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(r, nullptr, Game_Screen, &at);
  }
}

}  // namespace

// Changes the pixels only: storing the line in the history and flipping are left to DialogMsg.
void InsertDialogLine(const std::string& line) {
  if (!Game_Screen) return;
  const TSDL_Rect z = Zone_Dialog;
  const int skip = LineSkip(Game_Font);
  SDL_Rect clip = z;
  SDL_SetClipRect(Game_Screen, &clip);
  ScrollDialog(z, skip);
  DrawDialogLine(line, z, z.y + z.h - skip, skip);
  SDL_SetClipRect(Game_Screen, nullptr);
}

// The same picture as inserting the lines one after another, with one
// scroll for all of them and each line drawn once where it ends up.
void RedrawConsole() {
  if (!Game_Screen) return;
  const TSDL_Rect z = Zone_Dialog;
  const int skip = LineSkip(Game_Font);
  const int visible = z.h / skip;
  // Starts one entry earlier than fits, to fill a partial row at the top. With a height of 170 and
  // lines of 20, visible is 8; of 50 entries, 42 to 50 are taken, and the oldest shows only its
  // lower 10 rows.
  int start = NumSAtts(Console_History) - visible;
  if (start < 1) start = 1;
  // Points into the history itself, which must not change until the lines are drawn.
  std::vector<const std::string*> lines;
  for (SAttPtr s = RetrieveSAtt(Console_History, start); s; s = s->Next)
    if (s->Info != "@") lines.push_back(&s->Info);
  if (lines.empty()) return;
  const int n = static_cast<int>(lines.size());
  SDL_Rect clip = z;
  SDL_SetClipRect(Game_Screen, &clip);
  ScrollDialog(z, n * skip);
  // Counts up from the bottom: the last line has n - j equal to 1 and sits one line height above
  // the zone's lower edge.
  for (int j = 0; j < n; ++j) DrawDialogLine(*lines[j], z, z.y + z.h - skip * (n - j), skip);
  SDL_SetClipRect(Game_Screen, nullptr);
}

void DialogMsg(const std::string& text_in) {
  if (Build_Debug && Debug_TraceMacro)
    ErrorMessage_Fork("TRACE: DialogMSG() \"" + text_in + "\"");
  std::string text = text_in;
  DeleteWhiteSpace(text);
  if (text.empty()) return;
  // Added before wrapping, so only the first line of a message carries the mark and its width is
  // counted.
  text = "> " + text;
  std::string line = " ", next;
  while (!line.empty()) {
    GetNextLine(line, text, next, Zone_Dialog.w);
    if (!line.empty()) {
      InsertDialogLine(line);
      // Makes room before storing, so the history does not grow past its limit; the head of the
      // list is the oldest line.
      if (NumSAtts(Console_History) >= CONSOLE_HISTORY_LENGTH) {
        RemoveSAtt(Console_History, Console_History);
        PurgeSAtt(Console_History);
      }
      StoreSAtt(Console_History, CutShortString(line));
    }
    line = next;
  }
  // One flip for the whole message, after its last line.
  QMFlip();
}

unsigned char EndOfGameMoreKey() {
  DialogMsg(I18N_MsgString("EndOfGameMoreKey", "Hit space bar"));
  for (;;) {
    unsigned char k = RPGKey();
    // The right button counts as code 8, so callers see only space, 27 or 8.
    if (k == RPK_RIGHTBUTTON) k = 8;
    if (k == ' ' || k == 27 || k == 8) return k;
  }
}

std::string GetStringFromUser(const std::string& prompt, RedrawProcedureType,
                              const std::string& initial) {
  return EditBox(prompt, initial);
}

std::string MsgString(const std::string& key) { return SAttValue(Text_Messages, key); }

// Lines count from 1, and 0 means an empty list. With 30 entries and 10 rows the result is 21,
// which puts entry 30 on the last row; a list that fits gives 1.
int MoreHighFirstLine(SAtt* list) {
  int n = NumSAtts(list);
  if (n == 0) return 0;
  int visible = Zone_MoreText.h / LineSkip(Game_Font);
  return std::max(1, n - visible + 1);
}

namespace {

void DrawMorePage(SAttPtr list, int& first) {
  ClrZone(Zone_MoreText);
  SDL_Rect clip = Zone_MoreText;
  if (Game_Screen) SDL_SetClipRect(Game_Screen, &clip);
  const int skip = LineSkip(Game_Font);
  const int left = Zone_MoreText.x + Pad_Left;
  const int right = Zone_MoreText.x + Zone_MoreText.w;
  // The corrected value goes back to the caller, so MoreText can step past either end freely: with
  // 30 entries and 10 rows, 28 becomes 21. The inner max covers the empty list, whose 0 would put
  // the upper bound below the lower.
  first = std::clamp(first, 1, std::max(1, MoreHighFirstLine(list)));
  const int rows = Zone_MoreText.h / skip;
  int y = Zone_MoreText.y;
  SAttPtr s = RetrieveSAtt(list, first);
  for (int i = 0; i < rows && s; ++i, s = s->Next) {
    if (s->Info == "@") {
      // Cancels the loop's increment, so a skipped entry uses up no row.
      --i;
      continue;
    }
    SDL_Surface* r = CachedText(Game_Font, s->Info, NeutralGrey);
    if (r && Game_Screen) {
      int x = Terminal_BidiRTL ? right - r->w : left;
      SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
      SDL_BlitSurface(r, nullptr, Game_Screen, &at);
    }
    y += skip;
  }
  if (Game_Screen) SDL_SetClipRect(Game_Screen, nullptr);
  QMFlip();
}

}  // namespace

void MoreText(SAtt* list, int first_line) {
  if (SDL_Show_MenuScrollBar) {
    CMessage(I18N_MsgString("MoreText", "Prompt"), Zone_MorePrompt, InfoGreen);
    RPGMenuPtr menu = CreateRPGMenu(NeutralGrey, MenuSelect, Zone_MoreText);
    for (SAttPtr s = list; s; s = s->Next)
      if (s->Info != "@") AddRPGMenuItem(menu, s->Info, -1);
    menu->TopItem = static_cast<int16_t>(std::max(1, first_line));
    SetItemByPosition(menu, std::max(1, first_line));
    // The menu serves only as a scrolling view: its items share the value -1, and the choice is
    // ignored.
    SelectMenu(menu, nullptr);
    DisposeRPGMenu(menu);
    return;
  }
  CMessage(MsgString("MORETEXT_Prompt"), Zone_MorePrompt, InfoGreen);
  int first = first_line;
  DrawMorePage(list, first);
  // At least one line, so the paging keys still move in a zone lower than a line.
  const int page = std::max(1, Zone_MoreText.h / LineSkip(Game_Font));
  for (;;) {
    unsigned char k = RPGKey();
    const struct {
      int kmc;
      unsigned char to;
    } map[] = {{KMC_MENUUP, RPK_UP},         {KMC_MENUDOWN, RPK_DOWN},
               {KMC_PAGEUP, RPK_UPRIGHT},    {KMC_PAGEDOWN, RPK_DOWNRIGHT},
               {KMC_SCROLLUP, RPK_UPRIGHT},  {KMC_SCROLLDOWN, RPK_DOWNRIGHT}};
    // Turns the configured keys into fixed codes. It stops at the first match, so a translated
    // code is not taken for another configured key and translated again.
    for (const auto& m : map)
      if (k == KeyMap[m.kmc].KCode) {
        k = m.to;
        break;
      }
    if (k == RPK_RIGHTBUTTON) k = 8;
    if (k == 27 || k == 'Q' || k == 8) return;
    if (k == RPK_DOWN) {
      ++first;
    } else if (k == RPK_UP) {
      --first;
    } else if (k == RPK_UPRIGHT || k == RPK_LEFT) {
      first -= page;
    } else if (k == RPK_DOWNRIGHT || k == RPK_RIGHT) {
      first += page;
    } else {
      // Other keys change nothing, so the page is not drawn again.
      continue;
    }
    DrawMorePage(list, first);
  }
}
