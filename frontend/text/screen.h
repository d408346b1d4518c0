// The screen of character cells the text front-end draws on, with the small
// set of primitives of a classic text-mode screen unit: clip window, cursor,
// two current colours, write, clear, scroll, key queue and line input.
// Everything the text front-end shows goes through here. What the cells look
// like on the outside is a presenter's business: a window of cells
// (zorva-win), the terminal (zorva-con) or nothing at all (tests).
#pragma once

#include <cstdint>
#include <string>

namespace crt {

constexpr int MAXMULTIBYTELEN = 8;
constexpr int KEYBUFSIZE = 63;     // the key ring holds 64, so 63 can wait
constexpr int MAXCOLORTABLE = 15;
constexpr char CARETCHR = 95;      // "_"

enum : std::uint8_t {
  BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
  DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

// One cell: a blank or 0 first byte is empty. A multibyte character fills
// one cell or two (as CharSpan says: in UTF-8 a character the terminal
// shows one column wide takes one), the second with first byte 0 carrying
// only colours.
struct Cell {
  char b[MAXMULTIBYTELEN] = {};
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
};

// The outside of the screen. The core calls Present for the cells changed
// since the last call before it waits for input or sleeps; Poll fetches
// input into the key queue.
class Presenter {
public:
  virtual ~Presenter() = default;
  // Shows a screen of cols x rows cells; false when it cannot (the program
  // then stops). Close gives the outside back.
  virtual bool Open(int, int) { return true; }
  virtual void Close() {}
  // Cells x1..x2, y1..y2 (0-based, inclusive) changed.
  virtual void Present(int x1, int y1, int x2, int y2) = 0;
  // Waits at most timeout_ms (negative: until something arrives) and queues
  // what arrived. False when no more input can ever come.
  virtual bool Poll(int timeout_ms) = 0;
  virtual void Sleep(int ms) = 0;
  virtual void CursorVisible(bool) {}
  // No more input: the presenter decides (the programs stop, tests fail).
  [[noreturn]] virtual void InputEnded() = 0;
};

// The byte class of the terminal encoding: 0 single byte, 1 trail byte,
// n >= 2 lead byte of an n-byte character.
// The trail test tells the bytes that may follow a lead byte (in the EUC
// encodings they look like lead bytes); without one, class 1 is a trail.
// Which bytes below 0x80 the procedure makes lead bytes is read when it is
// set: none, in every encoding the game knows, whichever is in use.
using ByteClassProc = int (*)(unsigned char);
using TrailByteProc = bool (*)(unsigned char);

// Allocates a cleared screen of cols x rows (clamped to 1..255, at most
// 32767 cells) and resets colours, clip window and cursor.
void OpenScreen(int cols, int rows);
void CloseScreen();
bool ScreenOpen();
void SetPresenter(Presenter* p);
Presenter* GetPresenter();
void SetByteClass(ByteClassProc proc, TrailByteProc trail = nullptr);
bool IsTrailByte(unsigned char b);
int ByteClass(unsigned char b);
// Cells a character of k bytes (k >= 2, a multibyte character) takes: 1 or
// 2. Without a procedure every multibyte character takes two.
using CharSpanProc = int (*)(const char* bytes, int k);
void SetCharSpan(CharSpanProc proc);
int CharSpan(const char* bytes, int k);
// Cells the character that starts in this cell takes (1 for a single byte
// or an empty cell).
int CellSpan(const Cell& c);

int MaxCol();
int MaxRow();
const Cell& CellAt(int col, int row);  // 0-based
// The text of one screen row (0-based): cell bytes of each character, empty
// cells as blanks, continuation cells skipped.
std::string RowText(int row);
// Sends every cell changed since the last present to the presenter.
void Flush();
// Asks the presenter to show the whole screen again.
void RepaintAll();

// ---- the primitives (1-based, relative to the clip window) ----
void Window(int x1, int y1, int x2, int y2);
void GotoXY(int x, int y);
int WhereX();
int WhereY();
int CursorX();  // 0-based absolute
int CursorY();
void TextColor(std::uint8_t c);
void TextBackground(std::uint8_t c);
std::uint8_t CurrFgC();
std::uint8_t CurrBgC();
void ClrScr();
void ClrEol();
void ConWrite(const std::string& s);
void ConWriteln();
void W32Write(const std::string& s);
// W32Write of a text of one byte, without building the text: what the map
// writes, a cell at a time.
void W32WriteByte(unsigned char b);
// The cell (x, y) of the clip window (1-based) as GotoXY(x, y), TextColor(fg),
// TextBackground(bg) and W32WriteByte(b) leave it, and the same cells
// marked changed, but with the cursor and the current colours left as
// they are: what a whole map is drawn with. b must not start a multibyte
// character (ByteClass(b) < 2). False, with nothing written, for a cell
// outside the window or a closed screen.
bool PutCell(int x, int y, unsigned char b, std::uint8_t fg, std::uint8_t bg);
// PutCell of n cells down a column from (x, y): cell i gets b[i] in fg[i].
// False, with nothing written, when any of them lies outside the window.
bool PutColumn(int x, int y, const unsigned char* b, const std::uint8_t* fg, int n, std::uint8_t bg);
// PutCell of n cells along a row from (x, y), all in fg: cell i gets b[i].
// False, with nothing written, when any of them lies outside the window.
bool PutRow(int x, int y, const unsigned char* b, int n, std::uint8_t fg, std::uint8_t bg);
void W32Writeln(const std::string& s);
void ScrollOneLine();
void CursorOn();
void CursorOff();
void Delay(int ms);
void NormVideo();

// ---- keys ----
bool KeyBufPut(unsigned char c);
// Queues all the bytes or, when they do not all fit, none.
bool KeyBufPutSeq(const std::string& bytes);
int KeyBufGet();  // -1 when empty
bool KeyBufEmpty();
void KeyBufClear();
bool KeyPressed();  // polls the presenter without waiting
// The next raw key, waiting for it.
unsigned char ReadKeyOrig();
// The text window's remapping of control keys (Ctrl-C to Escape, Backspace
// to "[", ...); the console program reads keys unremapped.
unsigned char RemapWindowKey(unsigned char c);
void SetRemapKeys(bool on);
unsigned char ReadKey();

// Line input at the cursor: Backspace removes a whole character, Ctrl-U
// clears, Escape gives an empty text, Enter ends; "%", "<", ">" and control
// bytes are refused and a character that does not fit is dropped whole.
std::string W32GetLine(const std::string& initial);

}  // namespace crt
