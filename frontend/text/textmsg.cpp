#include "core/base/errmsg.h"
#include "frontend/frontend.h"

// Until the dialog area is drawn, messages go to the log.
void DialogMsg(const std::string& msg) { ErrorMessage_Fork(msg); }
