// Guards for the global state of a unit, so that a test leaves the program
// as it found it.
//
// How a unit keeps its global state (the script engine, the looker, the hot
// maps, the address book and every unit after them): all of it in one
// record, with one routine that puts it back to its start-up value.
//
//     // world/forces/hotmaps.h
//     struct HotMapsState {
//       VrennPtr Wanderers = nullptr;  // owned; freed by the reset
//       int32_t LastUpdate = -1;
//     };
//     extern HotMapsState Hot_Maps;    // the one record of the unit
//     void ResetHotMaps();            // frees what it owns, then Hot_Maps = {}
//
// The unit's Init.../Done... routines call the reset too, so start-up,
// shut-down and the tests agree on what "fresh" means. Where the rules name
// a unit's variables one by one and use those names everywhere, they may
// stay separate variables; the one reset still covers every one of them.
// A test then takes one of the two guards below:
//
//     testsupport::ResetState fresh(&ResetHotMaps);   // reset now and at the end
//     testsupport::SavedState keep(Hot_Maps);         // a copy, put back at the end
//
// ResetState suits records that own vrenns or other allocations (a copy of
// such a record would share them). SavedState suits records of plain
// values, and single switches such as Build_Debug; it is also what a test
// uses to change one option for a while. Guards nest and undo in reverse
// order, like any scoped object.
#pragma once

#include <utility>

namespace testsupport {

// Keeps a copy of a variable or record and assigns it back on scope exit.
template <typename Record>
class SavedState {
public:
  explicit SavedState(Record& record) : record_(record), saved_(record) {}
  ~SavedState() { record_ = std::move(saved_); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

  const Record& saved() const { return saved_; }

private:
  Record& record_;
  Record saved_;
};

// Calls a unit's reset when made and again on scope exit, so the test
// starts from the start-up state and leaves nothing of its own behind.
class ResetState {
public:
  using ResetProc = void (*)();
  explicit ResetState(ResetProc reset) : reset_(reset) {
    if (reset_) reset_();
  }
  ~ResetState() {
    if (reset_) reset_();
  }
  ResetState(const ResetState&) = delete;
  ResetState& operator=(const ResetState&) = delete;

private:
  ResetProc reset_;
};

}  // namespace testsupport
