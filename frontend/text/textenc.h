// The text front-end's view of the encodings: the byte classes of the
// system encoding (the game's texts) and of the terminal encoding (what the
// screen shows and the keyboard sends), conversion between them, and the
// few text measures the messages and menus need.
#pragma once

#include <string>

namespace textenc {

// Byte class in the system encoding: 0 single, 1 trail, n >= 2 lead of n.
int SysByteClass(unsigned char b);
// Display width: a multibyte character two cells, any other byte one.
int Width(const std::string& s);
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
std::string FromTerminal(const std::string& s);
// The screen takes its byte classes from the terminal encoding (TEnc).
void UseTerminalEncoding();

}  // namespace textenc
