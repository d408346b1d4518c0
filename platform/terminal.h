// The terminal as the console program's screen: raw keyboard input without
// signals (Ctrl-C reaches the game as a key), output of escape sequences,
// and the promise that the terminal is given back as it was found on every
// way out: a normal exit, exit() from anywhere, a fatal signal, hang-up.
#pragma once

#include <string>

namespace plat {

// Standard input and output are both terminals.
bool TerminalIsTty();

// Puts the terminal into raw mode on the alternate screen. False (and the
// terminal untouched) when standard input is not a terminal.
bool TerminalOpen();
// Gives the terminal back: settings, main screen, cursor, colours. Safe to
// call twice and from a signal handler.
void TerminalClose();
bool TerminalIsOpen();

// Reads what has arrived, waiting at most timeout_ms (negative: until
// something arrives). The number of bytes read, 0 when the time ran out,
// -1 when no more input can come (end of input, hang-up, an error).
int TerminalRead(unsigned char* buf, int size, int timeout_ms);

// Writes all of the text; false when the terminal went away.
bool TerminalWrite(const std::string& text);

// True once after the terminal changed its size (a read waiting for keys
// returns early then, with 0 bytes).
bool TerminalResized();

// The terminal's size in cells; false when it cannot be told.
bool TerminalSize(int* cols, int* rows);

// Columns a character (a Unicode code point) takes on the terminal: 0, 1 or
// 2; -1 for one it cannot show.
int TerminalCharWidth(unsigned int code_point);

// The terminal's own character set (from the locale) is UTF-8.
bool TerminalIsUtf8();

void SleepMs(int ms);

}  // namespace plat
