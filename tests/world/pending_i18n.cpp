// TEMPORARY: the message and name lookups the map generator and the kind
// rules it calls use, for as long as the message unit has not landed. They
// are weak, so the real ones win as soon as they are linked; delete this
// file then.
#include <string>

#include "core/base/i18nmsg.h"

__attribute__((weak)) std::string I18N_MsgString(const std::string& MsgLabel) { return MsgLabel; }
__attribute__((weak)) std::string I18N_Name(const std::string&, const std::string& MsgLabel) { return MsgLabel; }
__attribute__((weak)) std::string I18N_Name(const std::string& MsgLabel) { return MsgLabel; }
__attribute__((weak)) std::string I18N_Name_WithDefault(const std::string&, const std::string& DefaultMsg) {
  return DefaultMsg;
}
