// The families of script commands, registered in this order at the
// interpreter's start-up. A new family is a file of its own
// (script/engine/zs_<family>.cpp, or zs_<family>.cpp in the room of the
// unit it belongs to) whose registration routine calls
// RegisterScriptCommand for each of its words; it is declared here and
// added to the list with one line each.
#include "script/engine/zscommands.h"

std::vector<ScriptCommandFamily> ScriptCommandFamilies() {
  return {
      {"control", &RegisterControlCommands},
      {"output", &RegisterOutputCommands},
      {"conditions", &RegisterConditionCommands},
      {"attributes", &RegisterAttributeCommands},
      {"experience", &RegisterExperienceCommands},
      {"board", &RegisterBoardCommands},
      {"story", &RegisterStoryCommands},
      {"dynamic", &RegisterDynamicCommands},
      {"conversation", &RegisterConversationCommands},
  };
}
