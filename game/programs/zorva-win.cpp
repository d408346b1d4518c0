// The start-up list of zorva-win: the units in the order they start;
// they are finalised in reverse.
#include "game/coreunits.h"
#include "frontend/text/textprograms.h"
#include "frontend/text/win/winscreen.h"
#include "game/mainmenu.h"
#include "game/mainprogram.h"

namespace {
// The window, before the text screen's own units.
const UnitEntry kWindowUnits[] = {
    {"w32crt", InitW32Crt, DoneW32Crt},
    {"conoutput", InitConoutput, DoneConoutput},
};
}  // namespace

int main() {
  return RunProgram(ProgramKind::TextWindow,
                    {kCoreUnits, kWindowUnits, kTextScreenUnits, kRulesUnits, kTextDisplayUnits}, MainMenu);
}
