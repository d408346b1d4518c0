// The start-up list of zorva-sdl: the units in the order they start;
// they are finalised in reverse.
#include "game/coreunits.h"
#include "frontend/sdl/sdlgfx.h"
#include "frontend/sdl/sdlinfo.h"
#include "frontend/sdl/sdlmap.h"
#include "frontend/sdl/sdlmap_anim.h"
#include "frontend/sdl/sdlmenus.h"
#include "frontend/sdl/w32eb.h"
#include "game/mainmenu.h"
#include "game/mainprogram.h"

namespace {
const UnitEntry kScreenUnits[] = {
    {"sdlgfx", InitSdlgfx, DoneSdlgfx},
    {"w32eb", InitW32eb, DoneW32eb},
    {"sdlmenus", InitSdlmenus, DoneSdlmenus},
    {"sdlmap", InitSdlmap, DoneSdlmap},
    {"sdlinfo", InitSdlinfo, DoneSdlinfo},
};

// The main menu over the title screen; nobody could answer it on the
// headless video driver.
void Play() {
  if (SdlHeadless()) return;
  MainMenu();
}
}  // namespace

int main() {
  return RunProgram(ProgramKind::Graphical, {kCoreUnits, kScreenUnits, kRulesUnits}, Play);
}
