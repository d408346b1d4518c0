// Condition commands: each evaluates its arguments, then goes on (skipping
// an ELSE and its label) or takes the failure branch.
#include "script/engine/zorvascript.h"
#include "script/engine/zscommands.h"
#include "script/engine/zsvalue.h"

namespace {

void Branch(ScriptRun& R, bool ok) {
  if (ok) {
    IfSuccess(R.Event);
  } else {
    IfFailure(R.Event, R.Source);
  }
}

// The two values in the order they stand in the script.
struct Pair {
  int32_t a, b;
};
Pair TwoValues(ScriptRun& R) {
  int32_t a = ScriptValue(R.Event, R.GB, R.Source);
  int32_t b = ScriptValue(R.Event, R.GB, R.Source);
  return {a, b};
}

void ProcessIfEqual(ScriptRun& R) {
  Pair p = TwoValues(R);
  Branch(R, p.a == p.b);
}
void ProcessIfNotEqual(ScriptRun& R) {
  Pair p = TwoValues(R);
  Branch(R, p.a != p.b);
}
void ProcessIfGreater(ScriptRun& R) {
  Pair p = TwoValues(R);
  Branch(R, p.a > p.b);
}

}  // namespace

void RegisterConditionCommands() {
  RegisterScriptCommand("IF=", &ProcessIfEqual);
  RegisterScriptCommand("IF#", &ProcessIfNotEqual);
  RegisterScriptCommand("IFG", &ProcessIfGreater);
}
