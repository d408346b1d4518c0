#include "core/base/errmsg.h"
#include "frontend/frontend.h"

// Until the dialog console is drawn, messages go to the log.
void DialogMsg(const std::string& msg) { ErrorMessage_Fork(msg); }
