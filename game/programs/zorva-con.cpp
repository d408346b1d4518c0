// The start-up list of zorva-con: the units in the order they start;
// they are finalised in reverse.
#include "game/coreunits.h"
#include "frontend/text/congfx.h"
#include "frontend/text/coninfo.h"
#include "frontend/text/conmap.h"
#include "frontend/text/context.h"
#include "frontend/text/textprograms.h"
#include "game/demomenu.h"
#include "game/mainprogram.h"

namespace {
const UnitEntry kScreenUnits[] = {
    // The text screen: after the configuration (screen size, key map) and the
    // choice of encodings, which it reads when it opens.
    {"conscreen", InitConScreen, DoneConScreen},
    {"congfx", InitCongfx, DoneCongfx},
    {"conmenus", InitConmenus, DoneConmenus},
    {"context", InitContext, DoneContext},
};

const UnitEntry kLastUnits[] = {
    {"conmap", InitConmap, DoneConmap},
    {"coninfo", InitConinfo, DoneConinfo},
};
}  // namespace

int main() {
  return RunProgram(ProgramKind::Console, {kCoreUnits, kScreenUnits, kRulesUnits, kLastUnits}, RunDemoMenu);
}
