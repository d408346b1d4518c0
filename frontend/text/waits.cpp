/*
 * Keeps the open waits as a stack that WaitScope pushes and pops, so its last entry is the
 * question now on the screen.
 */
#include "frontend/text/waits.h"

#include <vector>

namespace crt {
namespace {
std::vector<WaitInfo>& Stack() {
  static std::vector<WaitInfo> stack;
  return stack;
}
}  // namespace

WaitInfo CurrentWait() { return Stack().empty() ? WaitInfo{} : Stack().back(); }

WaitScope::WaitScope(WaitKind kind, RPGMenu* menu, const std::string& prompt) {
  Stack().push_back(WaitInfo{kind, menu, prompt});
}

WaitScope::~WaitScope() {
  if (!Stack().empty()) Stack().pop_back();
}

}  // namespace crt
