/*
 * Turns one key press into bytes by trying the cursor block, the keypad without Num Lock, the
 * function keys and last the character itself.
 */
#include "frontend/text/winkeys.h"

namespace winkeys {

std::string Translate(Key key, bool numlock, unsigned int cp, bool utf8) {
  switch (key) {
    case PAGEUP: return "9";
    case PAGEDOWN: return "3";
    case END: return "1";
    case HOME: return "7";
    case LEFT: return "4";
    case UP: return "8";
    case RIGHT: return "6";
    case DOWN: return "2";
    case INSERT: return ",";
    case DELETE: return "\x1b";
    case CLEAR: return "5";
    default: break;
  }
  if (key >= KP0 && key <= KP_PERIOD && !numlock) {
    // Without Num Lock the keypad is the cursor block; its 5 is "Clear".
    static const char kPad[] = {',', '1', '2', '3', '4', '5', '6', '7', '8', '9', 27};
    // The table must follow the order of the enum from KP0 to KP_PERIOD, whose index 10 gives
    // Escape.
    return std::string(1, kPad[key - KP0]);
  }
  if (key >= F1 && key <= F12) {
    // Built by count, since a literal "\0" would make an empty string. F3 gives 0 and 125.
    std::string two(1, '\0');
    two += static_cast<char>(123 + (key - F1));
    return two;
  }
  if (cp == 0) return "";
  if (cp < 0x80) return std::string(1, static_cast<char>(cp));
  if (!utf8) return cp < 0x100 ? std::string(1, static_cast<char>(cp)) : "";
  std::string b;
  if (cp < 0x800) {
    b += static_cast<char>(0xC0 | (cp >> 6));
  } else if (cp < 0x10000) {
    // Surrogates have no UTF-8 form.
    if (cp >= 0xD800 && cp <= 0xDFFF) return "";
    b += static_cast<char>(0xE0 | (cp >> 12));
    b += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else if (cp <= 0x10FFFF) {
    b += static_cast<char>(0xF0 | (cp >> 18));
    b += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    b += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    return "";
  }
  // The last byte is common to all lengths: 0x20AC becomes E2 82 AC.
  b += static_cast<char>(0x80 | (cp & 0x3F));
  return b;
}

}  // namespace winkeys
