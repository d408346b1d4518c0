#include "core/base/saturate.h"
#include "frontend/text/screen.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace crt {

namespace {

struct State {
  int max_col = 0, max_row = 0;
  std::vector<Cell> cells;
  bool closing = true;  // no buffers: drawing does nothing
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int cx = 0, cy = 0;
  std::uint8_t fg = 15, bg = 0;
  // Cells changed since the last present.
  bool dirty = false;
  int dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
  unsigned char keybuf[KEYBUFSIZE + 1] = {};
  int rp = 0, wp = 0;
  bool remap = false;
};

State S;
Presenter* g_presenter = nullptr;
ByteClassProc g_byte_class = nullptr;
// Whether no byte below 0x80 starts a multibyte character for the byte
// class procedure set: then the writer takes those bytes as they are
// without asking it.
bool g_ascii_plain = true;
CharSpanProc g_char_span = nullptr;
TrailByteProc g_trail = nullptr;

Cell& At(int x, int y) { return S.cells[static_cast<std::size_t>(y) * S.max_col + x]; }

void Touch(int ax1, int ay1, int ax2, int ay2) {
  if (ax1 > ax2) std::swap(ax1, ax2);
  if (ay1 > ay2) std::swap(ay1, ay2);
  if (!S.dirty) {
    S.dirty = true;
    S.dx1 = ax1, S.dy1 = ay1, S.dx2 = ax2, S.dy2 = ay2;
    return;
  }
  S.dx1 = std::min(S.dx1, ax1);
  S.dy1 = std::min(S.dy1, ay1);
  S.dx2 = std::max(S.dx2, ax2);
  S.dy2 = std::max(S.dy2, ay2);
}

void Blank(Cell& c) {
  std::fill(std::begin(c.b), std::end(c.b), 0);
  c.b[0] = ' ';
  c.fg = S.fg;
  c.bg = S.bg;
}

void ClearCells(int ax1, int ay1, int ax2, int ay2) {
  // One blank cell made, then copied along each row.
  Cell blank;
  Blank(blank);
  for (int y = ay1; y <= ay2; ++y) {
    if (ax1 <= ax2) std::fill_n(&At(ax1, y), ax2 - ax1 + 1, blank);
  }
  Touch(ax1, ay1, ax2, ay2);
}

bool Printable(unsigned char c) { return c >= 32 && c <= 126 && c != '%' && c != '<' && c != '>'; }

// Byte length of the last whole character of s in the terminal encoding.
std::size_t LastCharLen(const std::string& s) {
  std::size_t i = 0, last = 0;
  while (i < s.size()) {
    int k = ByteClass(static_cast<unsigned char>(s[i]));
    std::size_t n = k >= 2 ? static_cast<std::size_t>(k) : 1;
    if (i + n > s.size()) n = s.size() - i;
    last = n;
    i += n;
  }
  return last;
}

// After a run of cells written along the row: a cursor past the window's
// edge goes to the start of the next row, and the changed rectangle grows
// to take in the run.
void EndOfRun(int& left, int& top, int& right, int& bottom) {
  right = std::max(right, std::min(S.cx, S.x2));
  if (S.cx > S.x2) {
    S.cx = S.x1;
    right = S.x2;
    ++S.cy;
    if (S.cy > S.y2) {
      // The bottom row is written over from its start; no scrolling.
      S.cy = S.y2;
      top = S.y1;
    }
  }
  left = std::min(left, S.cx);
  bottom = std::max(bottom, S.cy);
}

}  // namespace

void OpenScreen(int cols, int rows) {
  cols = std::clamp(cols, 1, 255);
  rows = std::clamp(rows, 1, 255);
  while (cols * rows > sat::kI16Max) --rows;
  S.max_col = cols;
  S.max_row = rows;
  S.cells.assign(static_cast<std::size_t>(cols) * rows, Cell{});
  S.closing = false;
  S.rp = S.wp = 0;
  S.cx = S.cy = 0;
  S.fg = 15;
  S.bg = 0;
  S.x1 = 0, S.y1 = 0, S.x2 = cols - 1, S.y2 = rows - 1;
  Touch(0, 0, cols - 1, rows - 1);
}

void CloseScreen() {
  S.closing = true;
  S.cells.clear();
  S.dirty = false;
  S.max_col = S.max_row = 0;
}

bool ScreenOpen() { return !S.closing; }
void SetPresenter(Presenter* p) { g_presenter = p; }
Presenter* GetPresenter() { return g_presenter; }
void SetByteClass(ByteClassProc proc, TrailByteProc trail) {
  g_byte_class = proc;
  g_trail = trail;
  g_ascii_plain = true;
  for (int b = 0; b < 0x80 && proc != nullptr; ++b) {
    if (proc(static_cast<unsigned char>(b)) >= 2) g_ascii_plain = false;
  }
}
bool IsTrailByte(unsigned char b) { return g_trail ? g_trail(b) : ByteClass(b) == 1; }
void SetCharSpan(CharSpanProc proc) { g_char_span = proc; }
int CharSpan(const char* bytes, int k) {
  if (k < 2) return 1;
  int span = g_char_span ? g_char_span(bytes, k) : 2;
  return span == 1 ? 1 : 2;
}
int CellSpan(const Cell& c) {
  int k = ByteClass(static_cast<unsigned char>(c.b[0]));
  return k >= 2 ? CharSpan(c.b, std::min(k, MAXMULTIBYTELEN)) : 1;
}
int ByteClass(unsigned char b) { return g_byte_class ? g_byte_class(b) : 0; }

namespace {
// The class the writer goes by: ByteClass, but a plain byte taken as it is.
int WriterClass(unsigned char b) { return b < 0x80 && g_ascii_plain ? 0 : ByteClass(b); }
}  // namespace

int MaxCol() { return S.max_col; }
int MaxRow() { return S.max_row; }

const Cell& CellAt(int col, int row) {
  static const Cell kNone{};
  if (S.closing || col < 0 || row < 0 || col >= S.max_col || row >= S.max_row) return kNone;
  return At(col, row);
}

std::string RowText(int row) {
  std::string out;
  if (S.closing || row < 0 || row >= S.max_row) return out;
  for (int x = 0; x < S.max_col;) {
    const Cell& c = At(x, row);
    auto b0 = static_cast<unsigned char>(c.b[0]);
    if (b0 == 0 || b0 == ' ') {
      out += ' ';
      ++x;
      continue;
    }
    int k = ByteClass(b0);
    if (k >= 2) {
      out.append(c.b, static_cast<std::size_t>(std::min(k, MAXMULTIBYTELEN)));
      x += CellSpan(c);
    } else {
      out += c.b[0];
      ++x;
    }
  }
  return out;
}

void Flush() {
  if (S.closing || !S.dirty) return;
  S.dirty = false;
  if (g_presenter) g_presenter->Present(S.dx1, S.dy1, S.dx2, S.dy2);
}

void RepaintAll() {
  if (S.closing) return;
  Touch(0, 0, S.max_col - 1, S.max_row - 1);
  Flush();
}

void Window(int ax1, int ay1, int ax2, int ay2) {
  int nx1 = ax1 - 1, ny1 = ay1 - 1, nx2 = ax2 - 1, ny2 = ay2 - 1;
  if (nx1 > nx2) std::swap(nx1, nx2);
  if (ny1 > ny2) std::swap(ny1, ny2);
  int mc = std::max(S.max_col, 1), mr = std::max(S.max_row, 1);
  // Every corner stays on the screen, so no later write can leave it.
  nx1 = std::clamp(nx1, 0, mc - 1);
  ny1 = std::clamp(ny1, 0, mr - 1);
  nx2 = std::clamp(nx2, nx1, mc - 1);
  ny2 = std::clamp(ny2, ny1, mr - 1);
  S.x1 = nx1, S.y1 = ny1, S.x2 = nx2, S.y2 = ny2;
  S.cx = S.x1;
  S.cy = S.y1;
}

void GotoXY(int x, int y) {
  S.cx = std::clamp(x - 1 + S.x1, S.x1, S.x2);
  S.cy = std::clamp(y - 1 + S.y1, S.y1, S.y2);
}

int WhereX() { return S.cx - S.x1 + 1; }
int WhereY() { return S.cy - S.y1 + 1; }
int CursorX() { return S.cx; }
int CursorY() { return S.cy; }
void TextColor(std::uint8_t c) { S.fg = c & 15; }
void TextBackground(std::uint8_t c) { S.bg = c & 15; }
std::uint8_t CurrFgC() { return S.fg; }
std::uint8_t CurrBgC() { return S.bg; }

void ClrScr() {
  if (S.closing) return;
  ClearCells(S.x1, S.y1, S.x2, S.y2);
}

void ClrEol() {
  if (S.closing) return;
  ClearCells(S.cx, S.cy, S.x2, S.cy);
}

void W32Write(const std::string& s) {
  if (S.closing || s.empty()) return;
  int left = S.cx, right = S.cx, top = S.cy, bottom = S.cy;
  std::size_t i = 0;
  const std::size_t n = s.size();
  bool stop = false;
  while (i < n && !stop) {
    // One pass along the row from the cursor to the clip window's edge.
    while (i < n && S.cx <= S.x2) {
      auto b = static_cast<unsigned char>(s[i]);
      int k = WriterClass(b);
      if (k >= 2) {
        if (i + static_cast<std::size_t>(k) > n) {  // incomplete at the end: dropped
          stop = true;
          break;
        }
        const int len = std::min(k, MAXMULTIBYTELEN);
        const int span = CharSpan(s.data() + i, len);
        if (span == 2 && S.cx == S.x2) {  // no room for both halves: blank, next row
          Blank(At(S.cx, S.cy));
          ++S.cx;
          // A window one cell wide never has room: the character is left
          // out rather than tried on every row forever.
          if (S.x1 == S.x2) i += static_cast<std::size_t>(k);
          break;
        }
        Cell& c = At(S.cx, S.cy);
        std::fill(std::begin(c.b), std::end(c.b), 0);
        std::copy_n(s.data() + i, len, c.b);
        c.fg = S.fg;
        c.bg = S.bg;
        ++S.cx;
        if (span == 2) {  // the second half carries only the colours
          Cell& c2 = At(S.cx, S.cy);
          c2.b[0] = 0;
          c2.fg = S.fg;
          c2.bg = S.bg;
          ++S.cx;
        }
        i += static_cast<std::size_t>(k);
      } else {
        // This byte and the plain ones after it along the row, with the
        // row, the cursor and the colours held here: a write to a cell
        // would otherwise make each of them be read again.
        Cell* row = &At(0, S.cy);
        const char* text = s.data();
        const int x2 = S.x2;
        const bool plain = g_ascii_plain;
        const std::uint8_t fg = S.fg, bg = S.bg;
        int x = S.cx;
        do {
          Cell& c = row[x++];
          c.b[0] = text[i++];
          c.fg = fg;
          c.bg = bg;
        } while (i < n && x <= x2 && plain && static_cast<unsigned char>(text[i]) < 0x80);
        S.cx = x;
      }
    }
    EndOfRun(left, top, right, bottom);
  }
  Touch(left, top, right, bottom);
}

void W32WriteByte(unsigned char b) {
  if (S.closing) return;
  // A lead byte alone is an incomplete character, and a cursor past the
  // window's edge wraps first: both as the whole writer has it.
  if (WriterClass(b) >= 2 || S.cx > S.x2) {
    W32Write(std::string(1, static_cast<char>(b)));
    return;
  }
  int left = S.cx, right = S.cx, top = S.cy, bottom = S.cy;
  Cell& c = At(S.cx, S.cy);
  c.b[0] = static_cast<char>(b);
  c.fg = S.fg;
  c.bg = S.bg;
  ++S.cx;
  EndOfRun(left, top, right, bottom);
  Touch(left, top, right, bottom);
}

namespace {

// Cells (x, y), (x + dx, y + dy), ... (dx, dy 0 or 1) as PutCell puts them:
// cell i gets b[i] in fg[i * fgStep].
bool PutLine(int x, int y, int dx, int dy, const unsigned char* b, const std::uint8_t* fg, int fgStep, int n,
             std::uint8_t bg) {
  if (S.closing || x < 1 || y < 1 || n < 1) return false;
  const int cx = x - 1 + S.x1, cy = y - 1 + S.y1;
  if (cx + dx * (n - 1) > S.x2 || cy + dy * (n - 1) > S.y2) return false;
  const std::uint8_t back = bg & 15;
  // The cells a step apart in the screen's array, reached from the first.
  Cell* first = &At(cx, cy);
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dy) * S.max_col + dx;
  for (int i = 0; i < n; ++i) {
    Cell& c = first[i * step];
    c.b[0] = static_cast<char>(b[i]);
    c.fg = fg[i * fgStep] & 15;
    c.bg = back;
  }
  // The rectangles W32WriteByte's runs mark: each takes in the cell the
  // cursor moves on to, on the window's right edge the start of the row
  // the cursor wraps to (one past the window's bottom wraps to its top).
  // Only the last cell can lie on the right edge, unless all do.
  const int ex = cx + dx * (n - 1), ey = cy + dy * (n - 1);
  const bool edge = ex == S.x2;
  const int left = edge ? S.x1 : cx;
  const int top = edge && ey == S.y2 ? S.y1 : cy;
  const int right = edge ? ex : ex + 1;
  const int bottom = edge && ey < S.y2 ? ey + 1 : ey;
  Touch(left, top, right, bottom);
  return true;
}

}  // namespace

bool PutColumn(int x, int y, const unsigned char* b, const std::uint8_t* fg, int n, std::uint8_t bg) {
  return PutLine(x, y, 0, 1, b, fg, 1, n, bg);
}

bool PutRow(int x, int y, const unsigned char* b, int n, std::uint8_t fg, std::uint8_t bg) {
  return PutLine(x, y, 1, 0, b, &fg, 0, n, bg);
}

bool PutCell(int x, int y, unsigned char b, std::uint8_t fg, std::uint8_t bg) {
  return PutLine(x, y, 0, 0, &b, &fg, 0, 1, bg);
}

void W32Writeln(const std::string& s) {
  if (S.closing) return;
  if (!s.empty()) W32Write(s);
  S.cx = S.x1;
  ++S.cy;
  if (S.cy > S.y2) {
    S.cy = S.y2;
    ScrollOneLine();
    ClrEol();
  }
}

void ConWrite(const std::string& s) { W32Write(s); }
void ConWriteln() { W32Writeln(""); }

void ScrollOneLine() {
  if (S.closing) return;
  if (S.y1 < S.y2) {
    for (int y = S.y1; y < S.y2; ++y)
      for (int x = S.x1; x <= S.x2; ++x) At(x, y) = At(x, y + 1);
    Touch(S.x1, S.y1, S.x2, S.y2 - 1);
  }
  ClrEol();
}

void CursorOn() {
  if (g_presenter) g_presenter->CursorVisible(true);
}
void CursorOff() {
  if (g_presenter) g_presenter->CursorVisible(false);
}

void Delay(int ms) {
  Flush();
  if (g_presenter && ms > 0) g_presenter->Sleep(ms);
}

void NormVideo() {
  S.fg = 7;
  S.bg = 0;
  Window(1, 1, S.max_col, S.max_row);
  ClrScr();
}

bool KeyBufPut(unsigned char c) {
  int next = (S.wp + 1) & KEYBUFSIZE;
  if (next == S.rp) return false;  // full: dropped
  S.keybuf[S.wp] = c;
  S.wp = next;
  return true;
}

bool KeyBufPutSeq(const std::string& bytes) {
  int used = (S.wp - S.rp) & KEYBUFSIZE;
  if (used + static_cast<int>(bytes.size()) > KEYBUFSIZE) return false;
  for (char c : bytes) KeyBufPut(static_cast<unsigned char>(c));
  return true;
}

int KeyBufGet() {
  if (S.rp == S.wp) return -1;
  unsigned char c = S.keybuf[S.rp];
  S.rp = (S.rp + 1) & KEYBUFSIZE;
  return c;
}

bool KeyBufEmpty() { return S.rp == S.wp; }
void KeyBufClear() { S.rp = S.wp = 0; }

bool KeyPressed() {
  if (KeyBufEmpty() && g_presenter) {
    Flush();
    if (!g_presenter->Poll(0) && KeyBufEmpty()) g_presenter->InputEnded();
  }
  return !KeyBufEmpty();
}

unsigned char ReadKeyOrig() {
  Flush();
  while (KeyBufEmpty()) {
    if (!g_presenter) return 0;
    if (!g_presenter->Poll(-1) && KeyBufEmpty()) g_presenter->InputEnded();
  }
  return static_cast<unsigned char>(KeyBufGet());
}

unsigned char RemapWindowKey(unsigned char c) {
  switch (c) {
    case 3: return 27;
    case 5: return '8';
    case 8: return '[';
    case 10: return '-';
    case 11: return '=';
    case 12: return ']';
    case 24: return '2';
    default: return c;
  }
}

void SetRemapKeys(bool on) { S.remap = on; }

unsigned char ReadKey() {
  unsigned char c = ReadKeyOrig();
  return S.remap ? RemapWindowKey(c) : c;
}

std::string W32GetLine(const std::string& initial) {
  std::string line = initial;
  const int ox = WhereX(), oy = WhereY();
  const int room = S.x2 - S.cx;
  auto show = [&]() {
    GotoXY(ox, oy);
    W32Write(line + CARETCHR);
    ClrEol();
  };
  show();
  for (;;) {
    unsigned char k = ReadKeyOrig();
    if (k == 13 || k == 10) break;
    if (k == 8) {
      line.resize(line.size() - LastCharLen(line));
    } else if (k == 21) {
      line.clear();
    } else if (k == 27) {
      line.clear();
      break;
    } else if (ByteClass(k) >= 2) {
      int n = ByteClass(k);
      std::string ch(1, static_cast<char>(k));
      bool whole = true;
      for (int j = 1; j < n; ++j) {
        unsigned char t = ReadKeyOrig();
        if (!IsTrailByte(t)) {  // a broken sequence: the character is dropped
          whole = false;
          break;
        }
        ch += static_cast<char>(t);
      }
      // Never more than a short string, never half a character.
      if (whole && static_cast<int>(line.size()) + n < room && line.size() + n <= 255) line += ch;
    } else if (Printable(k)) {
      if (static_cast<int>(line.size()) < room && line.size() < 255) line += static_cast<char>(k);
    }
    show();
  }
  show();
  return line;
}

}  // namespace crt
