#include "frontend/text/conscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/startup.h"
#include "frontend/text/conkeys.h"
#include "frontend/text/textenc.h"
#include "platform/terminal.h"

namespace conscreen {

namespace {

// Palette index (the screen's colour order) to the terminal's colour number.
const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How long the rest of an escape sequence or character may take to arrive
// before what came is taken as it stands (a lone ESC is then the Escape key).
constexpr int kSequenceWaitMs = 40;

bool SameCell(const crt::Cell& a, const crt::Cell& b) {
  return a.fg == b.fg && a.bg == b.bg && std::memcmp(a.b, b.b, sizeof a.b) == 0;
}

}  // namespace

std::string CellGlyph(const crt::Cell& cell, bool utf8, bool cells_utf8) {
  auto b0 = static_cast<unsigned char>(cell.b[0]);
  if (b0 == 0 || b0 == ' ') return " ";
  int k = crt::ByteClass(b0);
  const int len = std::min(k, crt::MAXMULTIBYTELEN);
  // What stands in for a character that cannot be shown fills its cells.
  const char* unshown = k >= 2 && (!cells_utf8 || textenc::Utf8Cells(cell.b, len) == 2) ? "? " : "?";
  if (utf8 != cells_utf8 && (k >= 1 || b0 >= 0x80)) return unshown;
  if (k >= 2) {
    if (utf8) {
      unsigned int cp = 0;
      if (!textenc::DecodeUtf8(cell.b, len, &cp) || cp < 0xA0) return "? ";
      // The cells were laid out by our own width table; a terminal that
      // measures the character otherwise gets question marks, so nothing
      // after it moves.
      int cells = textenc::Utf8Cells(cell.b, len);
      if (plat::TerminalCharWidth(cp) == cells) return std::string(cell.b, static_cast<std::size_t>(len));
      return unshown;
    }
    // Other multibyte encodings: every byte of the character is a high byte.
    for (int i = 0; i < len; ++i)
      if (static_cast<unsigned char>(cell.b[i]) < 0x80) return "? ";
    return std::string(cell.b, static_cast<std::size_t>(len));
  }
  if (b0 < 32 || b0 == 127) return "?";
  if (b0 >= 0x80 && (utf8 || b0 < 0xA0)) return "?";
  return std::string(1, static_cast<char>(b0));
}

std::string ColorSequence(int fg, int bg) {
  fg &= 15;
  bg &= 15;
  int f = (fg < 8 ? 30 : 90) + kAnsi[fg & 7];
  int b = (bg < 8 ? 40 : 100) + kAnsi[bg & 7];
  return "\x1b[0;" + std::to_string(f) + ";" + std::to_string(b) + "m";
}

TerminalPresenter::TerminalPresenter(bool term_utf8, bool cells_utf8)
    : utf8_(term_utf8), cells_utf8_(cells_utf8) {}

bool TerminalPresenter::TooSmall() const {
  return term_cols_ > 0 && term_rows_ > 0 && (term_cols_ < crt::MaxCol() || term_rows_ < crt::MaxRow());
}

std::string TerminalPresenter::SizeNotice() const {
  return "\x1b[0m\x1b[2J\x1b[1;1HQuellmark Zorva needs a terminal of " + std::to_string(crt::MaxCol()) +
         " x " + std::to_string(crt::MaxRow()) + "; this one is " + std::to_string(term_cols_) + " x " +
         std::to_string(term_rows_) + ".\r\nMake it larger to go on.";
}

std::string TerminalPresenter::Render(int x1, int y1, int x2, int y2) {
  const int cols = crt::MaxCol(), rows = crt::MaxRow();
  // A terminal too small for the screen shows the notice, not a clipped
  // screen; the cells are drawn once it is large enough.
  if (TooSmall()) return "";
  if (cols != shown_cols_ || rows != shown_rows_) {
    shown_.assign(static_cast<std::size_t>(cols) * rows, crt::Cell{});
    known_.assign(static_cast<std::size_t>(cols) * rows, false);
    shown_cols_ = cols, shown_rows_ = rows;
  }
  int lim_c = term_cols_ > 0 ? std::min(cols, term_cols_) : cols;
  int lim_r = term_rows_ > 0 ? std::min(rows, term_rows_) : rows;
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, lim_c - 1), y2 = std::min(y2, lim_r - 1);
  std::string out;
  int cur_fg = -1, cur_bg = -1;
  for (int y = y1; y <= y2; ++y) {
    int first = -1, last = -1;
    for (int x = x1; x <= x2; ++x) {
      std::size_t idx = static_cast<std::size_t>(y) * cols + x;
      if (!known_[idx] || !SameCell(shown_[idx], crt::CellAt(x, y))) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    // Start on the left half of a wide character, so it is drawn whole.
    if (first > 0 && crt::CellAt(first, y).b[0] == 0 && crt::CellSpan(crt::CellAt(first - 1, y)) == 2)
      --first;
    out += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(first + 1) + "H";
    for (int x = first; x <= last;) {
      const crt::Cell& c = crt::CellAt(x, y);
      if (c.fg != cur_fg || c.bg != cur_bg) {
        out += ColorSequence(c.fg, c.bg);
        cur_fg = c.fg, cur_bg = c.bg;
      }
      int k = crt::ByteClass(static_cast<unsigned char>(c.b[0]));
      int span = (k >= 2 && crt::CellSpan(c) == 2 && x + 1 < cols) ? 2 : 1;
      if (span == 2 && x + 1 >= lim_c) {
        out += " ";  // half a character at the terminal's edge
        span = 1;
      } else {
        std::string g = CellGlyph(c, utf8_, cells_utf8_);
        if (span == 1 && k >= 2 && crt::CellSpan(c) == 2) g = "?";
        out += g;
      }
      for (int j = 0; j < span; ++j) {
        std::size_t idx = static_cast<std::size_t>(y) * cols + x + j;
        shown_[idx] = crt::CellAt(x + j, y);
        known_[idx] = true;
      }
      x += span;
    }
  }
  if (!out.empty()) out += "\x1b[0m";
  int cx = std::min(crt::CursorX(), lim_c - 1), cy = std::min(crt::CursorY(), lim_r - 1);
  out += "\x1b[" + std::to_string(cy + 1) + ";" + std::to_string(cx + 1) + "H";
  out += cursor_ ? "\x1b[?25h" : "\x1b[?25l";
  return out;
}

void TerminalPresenter::Present(int x1, int y1, int x2, int y2) {
  if (!plat::TerminalIsOpen()) return;
  if (!plat::TerminalWrite(Render(x1, y1, x2, y2))) InputEnded();
}

void TerminalPresenter::Feed(const std::string& bytes, bool more_may_come) {
  pending_ += bytes;
  std::vector<std::string> keys;
  std::size_t used = conkeys::Decode(pending_, more_may_come, utf8_, &keys);
  pending_.erase(0, used);
  for (const std::string& k : keys) {
    // A character the game's encoding cannot hold is not typed at all.
    if (utf8_ != cells_utf8_ && static_cast<unsigned char>(k[0]) >= 0x80) continue;
    crt::KeyBufPutSeq(k);  // whole or not at all
  }
}

bool TerminalPresenter::Poll(int timeout_ms) {
  unsigned char buf[256];
  int n;
  for (;;) {
    if (TooSmall()) {
      // Until the terminal is large enough only the notice shows, and keys
      // typed meanwhile are dropped: the player could not see what they do.
      plat::TerminalWrite(SizeNotice());
      do {
        n = plat::TerminalRead(buf, sizeof buf, -1);
        if (n < 0) return false;
        if (n == 0 && plat::TerminalResized()) {
          int cols = 0, rows = 0;
          if (plat::TerminalSize(&cols, &rows)) SetTerminalSize(cols, rows);
          if (TooSmall()) plat::TerminalWrite(SizeNotice());
        }
      } while (TooSmall());
      known_.assign(known_.size(), false);
      plat::TerminalWrite("\x1b[0m\x1b[2J");
      crt::RepaintAll();
    }
    n = plat::TerminalRead(buf, sizeof buf, timeout_ms);
    if (n != 0 || !plat::TerminalResized()) break;
    // A new size: what the terminal shows is unknown now; draw it all again.
    int cols = 0, rows = 0;
    if (plat::TerminalSize(&cols, &rows)) SetTerminalSize(cols, rows);
    known_.assign(known_.size(), false);
    plat::TerminalWrite("\x1b[0m\x1b[2J");
    crt::RepaintAll();
  }
  if (n < 0) return false;
  Feed(std::string(reinterpret_cast<char*>(buf), static_cast<std::size_t>(n)), true);
  // The rest of a sequence follows at once or not at all.
  while (!pending_.empty()) {
    n = plat::TerminalRead(buf, sizeof buf, kSequenceWaitMs);
    if (n < 0) return false;
    if (n == 0) {
      Feed("", false);
      break;
    }
    Feed(std::string(reinterpret_cast<char*>(buf), static_cast<std::size_t>(n)), true);
  }
  return true;
}

void TerminalPresenter::Sleep(int ms) { plat::SleepMs(ms); }

void TerminalPresenter::CursorVisible(bool on) {
  cursor_ = on;
  if (plat::TerminalIsOpen()) plat::TerminalWrite(on ? "\x1b[?25h" : "\x1b[?25l");
}

void TerminalPresenter::InputEnded() {
  // Hang-up or the end of the input: give the terminal back and stop with
  // an error code rather than wait for keys that cannot come.
  plat::TerminalClose();
  std::fputs("zorva-con: the terminal's input ended.\n", stderr);
  HaltProgram(2);
}

}  // namespace conscreen
