// The console program's keyboard: terminal bytes turned into the keys the
// front-end expects of a console. A special key arrives as a 0 byte and the
// keyboard scan code of the key (cursor block, keypad, function keys); every
// other key is its byte or, in UTF-8, the bytes of one whole character.
#pragma once

#include <string>
#include <vector>

namespace conkeys {

// Scan codes of the special keys.
enum : unsigned char {
  SC_F1 = 59,  // F1..F10 are 59..68
  SC_HOME = 71, SC_UP = 72, SC_PGUP = 73, SC_LEFT = 75, SC_CENTER = 76, SC_RIGHT = 77,
  SC_END = 79, SC_DOWN = 80, SC_PGDN = 81, SC_INS = 82, SC_DEL = 83,
  SC_F11 = 133, SC_F12 = 134,
};

// Decodes the bytes from the start of `in`. Each finished key is appended
// to `keys` as the bytes to queue together. Returns the number of bytes
// used. When `more_may_come`, an unfinished sequence at the end is left for
// the next call; otherwise it is settled: a lone ESC is the Escape key, an
// unfinished escape sequence or character is dropped. Unknown escape
// sequences are consumed whole and give nothing; a NUL byte gives nothing;
// DEL gives Backspace (8);
// with `utf8`, a broken character is dropped.
std::size_t Decode(const std::string& in, bool more_may_come, bool utf8,
                   std::vector<std::string>* keys);

}  // namespace conkeys
