// The start-up list of zorva-sdl: the units in the order they start;
// they are finalised in reverse.
#include <iterator>

#include "core/base/errmsg.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/version.h"
#include "core/base/vrenns_base.h"
#include "game/mainprogram.h"

namespace {
const UnitEntry kUnits[] = {
    {"errmsg", InitErrmsg, DoneErrmsg},
    {"version", InitVersion, DoneVersion},
    {"pseudosmartpointer", InitPseudoSmartPointer, DonePseudoSmartPointer},
    {"vrenns_base", InitVrennsBase, DoneVrennsBase},
};
}  // namespace

int main() { return RunProgram(ProgramKind::Graphical, kUnits, std::size(kUnits)); }
