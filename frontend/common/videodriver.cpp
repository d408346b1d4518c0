/*
 * Checks the request first, so any named driver passes unexamined; otherwise only aalib and caca
 * yield a message.
 */
#include "frontend/common/videodriver.h"

std::string UnusableVideoDriver(const std::string& program, const std::string& driver,
                                const std::string& requested) {
  if (!requested.empty()) return "";
  if (driver != "aalib" && driver != "caca") return "";
  return program + ": no display to open a window on (DISPLAY is not set); zorva-con plays in a terminal.";
}
