// The presenter the tests use: no outside screen at all. Keys are scripted
// in, the cells are read back through the screen's accessors.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>

#include "frontend/text/screen.h"

namespace crt {

struct InputExhausted : std::runtime_error {
  InputExhausted() : std::runtime_error("the scripted keys ran out") {}
};

class HeadlessPresenter : public Presenter {
public:
  // Keys waiting to be "typed"; they enter the key queue as the game reads.
  void Type(const std::string& keys) {
    for (char c : keys) pending_.push_back(static_cast<unsigned char>(c));
  }
  void Present(int, int, int, int) override { ++presents_; }
  // Scripted keys are typed while the game waits for one, one at a time;
  // a look without waiting finds none (so "discard what was typed ahead"
  // does not eat the script).
  bool Poll(int timeout_ms) override {
    if (timeout_ms >= 0) return true;
    if (pending_.empty()) return false;
    if (KeyBufPut(pending_.front())) pending_.pop_front();
    return true;
  }
  void Sleep(int ms) override { slept_ += ms; }
  void CursorVisible(bool on) override { cursor_ = on; }
  [[noreturn]] void InputEnded() override { throw InputExhausted(); }

  int presents() const { return presents_; }
  int slept() const { return slept_; }
  bool cursor() const { return cursor_; }
  std::size_t pending() const { return pending_.size(); }

private:
  std::deque<unsigned char> pending_;
  int presents_ = 0;
  int slept_ = 0;
  bool cursor_ = true;
};

}  // namespace crt
