// The terminal presenter of the console program: the cells are repainted
// on the terminal with VT sequences (only the cells that changed), keys are
// read raw and decoded (frontend/text/conkeys.h).
#pragma once

#include <string>
#include <vector>

#include "frontend/text/screen.h"

namespace conscreen {

// The bytes that show one cell on the terminal and the columns they take.
// Control bytes, stray trail bytes and broken characters are shown as "?".
// In UTF-8 a character the terminal shows in one column is followed by a
// blank, so that it fills its two cells like every multibyte character.
// `term_utf8`: the terminal shows UTF-8; `cells_utf8`: the cells hold it.
// When the two differ, every character beyond ASCII is shown as "?".
std::string CellGlyph(const crt::Cell& cell, bool term_utf8, bool cells_utf8);

// The SGR sequence for a palette pair (0..15 each).
std::string ColorSequence(int fg, int bg);

class TerminalPresenter : public crt::Presenter {
public:
  // Whether the terminal shows UTF-8 and whether the game's terminal
  // encoding is UTF-8.
  TerminalPresenter(bool term_utf8, bool cells_utf8);
  void Present(int x1, int y1, int x2, int y2) override;
  bool Poll(int timeout_ms) override;
  void Sleep(int ms) override;
  void CursorVisible(bool on) override;
  [[noreturn]] void InputEnded() override;

  // What Present would write for the changes (tests read it; the terminal
  // presenter writes it).
  std::string Render(int x1, int y1, int x2, int y2);
  // Decodes raw terminal bytes into the key queue, as Poll does.
  void Feed(const std::string& bytes, bool more_may_come);
  void SetTerminalSize(int cols, int rows) { term_cols_ = cols, term_rows_ = rows; }
  // The terminal is smaller than the screen, and what it then shows.
  bool TooSmall() const;
  std::string SizeNotice() const;

private:
  bool utf8_;
  bool cells_utf8_;
  bool cursor_ = false;
  int term_cols_ = 0, term_rows_ = 0;
  std::vector<crt::Cell> shown_;
  std::vector<bool> known_;
  int shown_cols_ = 0, shown_rows_ = 0;
  std::string pending_;  // bytes of an unfinished key
};

}  // namespace conscreen
