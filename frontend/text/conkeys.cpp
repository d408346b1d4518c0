#include "frontend/text/conkeys.h"

namespace conkeys {

namespace {

std::string Special(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// The key of "ESC [ params final", empty when the sequence means nothing here.
std::string CsiKey(const std::string& params, char final) {
  int first = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      first = first * 10 + (c - '0');
      any = true;
      if (first > 1000) return "";
    } else if (c == ';') {
      break;  // modifiers are not told apart
    } else {
      return "";
    }
  }
  switch (final) {
    case 'A': return Special(SC_UP);
    case 'B': return Special(SC_DOWN);
    case 'C': return Special(SC_RIGHT);
    case 'D': return Special(SC_LEFT);
    case 'E':
    case 'G': return Special(SC_CENTER);
    case 'H': return Special(SC_HOME);
    case 'F': return Special(SC_END);
    case 'P': return Special(SC_F1);
    case 'Q': return Special(SC_F1 + 1);
    case 'R': return Special(SC_F1 + 2);
    case 'S': return Special(SC_F1 + 3);
    case '~': break;
    default: return "";
  }
  if (!any) return "";
  switch (first) {
    case 1:
    case 7: return Special(SC_HOME);
    case 2: return Special(SC_INS);
    case 3: return Special(SC_DEL);
    case 4:
    case 8: return Special(SC_END);
    case 5: return Special(SC_PGUP);
    case 6: return Special(SC_PGDN);
    case 11: case 12: case 13: case 14: case 15:
      return Special(static_cast<unsigned char>(SC_F1 + first - 11));
    case 17: case 18: case 19: case 20: case 21:
      return Special(static_cast<unsigned char>(SC_F1 + 5 + first - 17));
    case 23: return Special(SC_F11);
    case 24: return Special(SC_F12);
    default: return "";
  }
}

std::string Ss3Key(char final) {
  switch (final) {
    case 'A': return Special(SC_UP);
    case 'B': return Special(SC_DOWN);
    case 'C': return Special(SC_RIGHT);
    case 'D': return Special(SC_LEFT);
    case 'E': return Special(SC_CENTER);
    case 'H': return Special(SC_HOME);
    case 'F': return Special(SC_END);
    case 'P': return Special(SC_F1);
    case 'Q': return Special(SC_F1 + 1);
    case 'R': return Special(SC_F1 + 2);
    case 'S': return Special(SC_F1 + 3);
    case 'M': return std::string(1, '\r');  // keypad Enter
    default: return "";
  }
}

int Utf8Length(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::size_t Decode(const std::string& in, bool more_may_come, bool utf8,
                   std::vector<std::string>* keys) {
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(in[i]);
    if (b == 27) {
      if (i + 1 >= n) {
        if (more_may_come) return i;
        keys->push_back(std::string(1, '\x1b'));  // a lone Escape
        ++i;
        continue;
      }
      char intro = in[i + 1];
      if (intro == '[') {
        // Parameters and intermediates, then one final byte.
        std::size_t j = i + 2;
        while (j < n && static_cast<unsigned char>(in[j]) >= 0x20 &&
               static_cast<unsigned char>(in[j]) <= 0x3F)
          ++j;
        if (j >= n) {
          if (more_may_come) return i;
          i = n;  // unfinished: dropped
          continue;
        }
        auto fb = static_cast<unsigned char>(in[j]);
        if (fb == 'M' && j == i + 2) {
          // An X10 mouse report: ESC [ M and three bytes (button, column,
          // row) that are no keys; the game takes no mouse here.
          if (j + 4 > n) {
            if (more_may_come) return i;
            i = n;  // cut short: dropped
            continue;
          }
          i = j + 4;
          continue;
        }
        if (fb >= 0x40 && fb <= 0x7E) {
          std::string k = CsiKey(in.substr(i + 2, j - i - 2), static_cast<char>(fb));
          if (!k.empty()) keys->push_back(k);
          i = j + 1;
        } else {
          i = j;  // not a sequence after all: drop the introducer
        }
        continue;
      }
      if (intro == 'O') {
        if (i + 2 >= n) {
          if (more_may_come) return i;
          i = n;
          continue;
        }
        std::string k = Ss3Key(in[i + 2]);
        if (!k.empty()) keys->push_back(k);
        i += 3;
        continue;
      }
      // Escape followed by an ordinary key (Alt held, or typed quickly).
      keys->push_back(std::string(1, '\x1b'));
      ++i;
      continue;
    }
    if (b == 0) {
      // Ctrl-Space sends a NUL byte, which would pass for the start of a
      // special key and swallow the key after it.
      ++i;
      continue;
    }
    if (b == 127) {
      keys->push_back(std::string(1, '\b'));
      ++i;
      continue;
    }
    if (utf8 && b >= 0x80) {
      int len = Utf8Length(b);
      if (len == 0) {  // a stray trail byte or an invalid lead
        ++i;
        continue;
      }
      std::size_t have = 1;
      while (have < static_cast<std::size_t>(len) && i + have < n &&
             (static_cast<unsigned char>(in[i + have]) & 0xC0) == 0x80)
        ++have;
      if (have == static_cast<std::size_t>(len)) {
        keys->push_back(in.substr(i, have));
        i += have;
        continue;
      }
      if (i + have >= n && more_may_come) return i;
      i += have;  // broken: the partial character is dropped
      continue;
    }
    keys->push_back(std::string(1, static_cast<char>(b)));
    ++i;
  }
  return i;
}

}  // namespace conkeys
