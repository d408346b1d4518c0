// The text-entry box: a small box drawn over the game screen with a prompt
// above a one-line field, read with its own event loop until Enter or
// Escape. The typed text is plain printable text: "%", "<" and ">" are
// refused, and it never exceeds 255 bytes nor splits a character.
#pragma once

#include <string>

constexpr int MaxTextBuf = 255;

void InitW32eb();
void DoneW32eb();

// The entered text, empty when the player pressed Escape. The default text
// starts fully selected, so typing replaces it.
std::string EditBox(const std::string& prompt, const std::string& default_text);

// Keeps what the field may hold: printable ASCII except "%", "<" and ">",
// and whole multibyte characters; any other byte is dropped.
std::string FilterEditText(const std::string& text);
