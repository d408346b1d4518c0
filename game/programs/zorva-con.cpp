// The start-up list of zorva-con: the units in the order they start;
// they are finalised in reverse.
#include "game/coreunits.h"
#include "frontend/text/textprograms.h"
#include "game/mainmenu.h"
#include "game/mainprogram.h"

namespace {
// The terminal, before the text screen's own units.
const UnitEntry kTerminalUnits[] = {
    {"conscreen", InitConScreen, DoneConScreen},
};
}  // namespace

int main() {
  return RunProgram(ProgramKind::Console,
                    {kCoreUnits, kTerminalUnits, kTextScreenUnits, kRulesUnits, kTextDisplayUnits}, MainMenu);
}
