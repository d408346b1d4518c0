// Shared pieces of the monster and force tests: the whole game started on a
// copy of the shipped data, a monster list of the
// test's own, and checks that a model is legal and stands where it may.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/vrenns.h"
#include "rules/locale.h"
#include "tests/support/gamefixture.h"

namespace forces_test {

class ForcesTest : public gamefixture::GameTest {
protected:
  // Log lines written since the test began (or since the last call) that
  // begin with prefix.
  int TakeLogLines(const std::string& prefix);

private:
  std::size_t taken_ = 0;
};

// Puts a monster list of the test's own in place of the loaded one while
// it lives: one monster per entry, of that threat, TYPE and scale.
struct MonsterSpec {
  std::string name;
  int threat;
  std::string type;
  int scale = 0;
};
class MonsterList {
public:
  explicit MonsterList(const std::vector<MonsterSpec>& specs);
  ~MonsterList();
  MonsterList(const MonsterList&) = delete;
  MonsterList& operator=(const MonsterList&) = delete;

private:
  VrennPtr saved_;
};

// Every part of the tree is allowed where it sits, and a mecha is a
// complete machine with a pilot in its cockpit. Empty when legal, else
// what is wrong.
std::string WhyIllegal(VrennPtr model);

// The model stands on the map, on terrain it can enter, and no other
// working master of at least the board's scale shares its square. Empty
// when so.
std::string WhyNotFree(GameBoardPtr GB, VrennPtr model);

// The live vrenns of a sibling list, in order.
std::vector<VrennPtr> Members(VrennPtr list);

inline int32_t TeamOf(VrennPtr m) { return NAttValue(m->NA, NAG_LOCATION, NAS_TEAM); }

}  // namespace forces_test
