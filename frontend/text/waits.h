// What the text front-end is waiting for the player to answer: a menu, a
// line of text, a "more" key or a plain key. The modal routines open a
// scope for the time they wait; a presenter that answers by itself (the
// scripted player of the tests) reads the innermost one to know which
// question is on the screen, and names it when it has no answer left.
#pragma once

#include <string>

struct RPGMenu;

namespace crt {

enum class WaitKind { Key, Menu, Text, More };

struct WaitInfo {
  WaitKind Kind = WaitKind::Key;
  RPGMenu* Menu = nullptr;  // the menu being selected (Kind Menu)
  std::string Prompt;       // the prompt of a text entry or what the key is for
};

// The innermost wait in progress; a plain key wait with no prompt when no
// modal routine is running.
WaitInfo CurrentWait();

// Opens a wait for its lifetime. Scopes nest (a menu inside the text viewer).
class WaitScope {
public:
  WaitScope(WaitKind kind, RPGMenu* menu, const std::string& prompt);
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

}  // namespace crt
