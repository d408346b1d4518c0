// The families of script commands, registered in this order at the
// interpreter's start-up. A new family adds its file and one line here.
#include "script/engine/zscommands.h"

std::vector<ScriptCommandFamily> ScriptCommandFamilies() {
  return {
      {"control", &RegisterControlCommands},
      {"output", &RegisterOutputCommands},
      {"conditions", &RegisterConditionCommands},
  };
}
