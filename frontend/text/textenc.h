// The text front-end's view of the encodings: the byte classes of the
// system encoding (the game's texts) and of the terminal encoding (what the
// screen shows and the keyboard sends), conversion between them, and the
// few text measures the messages and menus need.
#pragma once

#include <string>

namespace textenc {

// Byte class in the system encoding: 0 single, 1 trail, n >= 2 lead of n.
int SysByteClass(unsigned char b);
// Display width in cells: a multibyte character two, any other byte one;
// but where the game's texts and the screen are both UTF-8, a character
// shown one column wide (an accented letter) takes one.
int Width(const std::string& s);
// Width of s, and whether its last character ends where s ends (it does
// but in broken text): the width of such a text followed by another is
// the sum of their widths, below the cap of 32767.
struct TextWidth {
  int width = 0;
  bool whole = true;
};
TextWidth MeasureWidth(const std::string& s);
// Cells of the character of k bytes (k >= 1) at s[i] of a system-encoded
// text, by the same rule.
int SysCharCells(const std::string& s, std::size_t i, int k);
// Decodes one UTF-8 character of exactly len bytes; false when broken.
bool DecodeUtf8(const char* p, int len, unsigned int* cp);
// Columns a code point takes on a character-cell screen: 2 for the wide
// (East Asian wide and full-width, most emoji), 0 for combining marks and
// other zero-width code points, 1 for the rest. A table of our own, so the
// cells are laid out alike whatever the locale.
int CodePointColumns(unsigned int cp);
// Cells a UTF-8 character of len bytes takes on the screen: 1 for a
// character one column wide, else 2 (wide characters, and anything that is
// shown as "? ": broken sequences, controls, zero-width marks).
int Utf8Cells(const char* p, int len);
// Blanks and tabs removed from the front.
void DeleteWhiteSpace(std::string& s);
// Cuts the next word: leading blanks and tabs removed (`blank` tells
// whether there were any), then up to a blank, a tab or a multibyte
// character, or a leading run of multibyte characters (`multibyte`).
std::string ExtractWord(std::string& s, bool* blank, bool* multibyte);
// The bytes of the last whole character (system encoding).
std::size_t TailCharLen(const std::string& s);
// Conversion; the result of ToTerminal is cut to `limit` bytes without
// splitting a character.
std::string ToTerminal(const std::string& s, std::size_t limit = 288);
// Whether ToTerminal(s, limit) is s itself: a text of plain bytes where
// the game and the terminal share their encoding, no longer than the
// limit, and no right-to-left turning. Such a text is written as it is.
bool ShownAsItIs(const std::string& s, std::size_t limit);
std::string FromTerminal(const std::string& s);
// The screen takes its byte classes from the terminal encoding (TEnc).
void UseTerminalEncoding();

}  // namespace textenc
