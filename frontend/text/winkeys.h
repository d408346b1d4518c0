// The text window's keyboard: what a key pressed in the window queues.
// The cursor block and the keypad without Num Lock arrive as the digits of
// the numeric keypad, Insert as ",", Delete as Escape, F1 to F12 as a 0 byte
// and 123 to 134; every other key as its character in the terminal
// encoding (a whole character or nothing).
#pragma once

#include <string>

namespace winkeys {

enum Key {
  OTHER,  // a key that only has a character (or none)
  PAGEUP, PAGEDOWN, END, HOME, LEFT, UP, RIGHT, DOWN, INSERT, DELETE, CLEAR,
  KP0, KP1, KP2, KP3, KP4, KP5, KP6, KP7, KP8, KP9, KP_PERIOD,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// The bytes to queue for a key with its character (a Unicode code point,
// 0 for none). Empty: nothing is queued.
std::string Translate(Key key, bool numlock, unsigned int code_point, bool utf8);

}  // namespace winkeys
