/*
 * Forks one warning per call; the once-only check is the caller's.
 */
#include "core/base/upcall.h"

#include "core/base/errmsg.h"

void ReportUnsetUpcall(const char* name) {
  ErrorMessage_Fork(std::string("WARNING: the upward call ") + name +
                    " is not wired up; it does nothing.");
}
