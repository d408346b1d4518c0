// TEMPORARY STAND-INS; see standins.h for how they are retired.
#include "rules/standins.h"

namespace standin {

std::string ExtendedDescription(VrennPtr) { return std::string(); }
std::string WeaponDescription(VrennPtr) { return std::string(); }

}  // namespace standin
