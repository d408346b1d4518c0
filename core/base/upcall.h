// An entry of a table of upward procedures. A layer may call a routine of
// a layer above it only through its boundary's table (frontend/upcalls.h
// and the like); the program's start-up list fills the tables once, and
// test fixtures fill the entries they need.
//
// An entry that nobody filled does the neutral thing: it gives the value
// of an empty result (0, nil, an empty text) or does nothing, and writes
// one log line the first time it is used, so a missing wiring shows in the
// log without flooding it.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

// Writes the log line for an entry used while unset.
void ReportUnsetUpcall(const char* name);

template <typename Signature>
class Upcall;

template <typename R, typename... A>
class Upcall<R(A...)> {
public:
  using Proc = R (*)(A...);

  explicit constexpr Upcall(const char* name) : name_(name) {}

  Upcall& operator=(Proc proc) {
    proc_ = proc;
    return *this;
  }
  bool IsSet() const { return proc_ != nullptr; }
  Proc Get() const { return proc_; }

  template <typename... Args>
  R operator()(Args&&... args) {
    if (proc_ != nullptr) return proc_(std::forward<Args>(args)...);
    if (!reported_) {
      reported_ = true;
      ReportUnsetUpcall(name_);
    }
    if constexpr (!std::is_void_v<R>) return R{};
  }

private:
  const char* name_;
  Proc proc_ = nullptr;
  bool reported_ = false;
};

// Keeps a table as it was and puts it back at the end of the scope, for
// tests that fill entries.
template <typename Table>
class UpcallGuard {
public:
  explicit UpcallGuard(Table& table) : table_(table), saved_(table) {}
  ~UpcallGuard() { table_ = saved_; }
  UpcallGuard(const UpcallGuard&) = delete;
  UpcallGuard& operator=(const UpcallGuard&) = delete;

private:
  Table& table_;
  Table saved_;
};
