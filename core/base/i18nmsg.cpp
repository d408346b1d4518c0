#include "core/base/i18nmsg.h"

#include <algorithm>

#include "core/base/errmsg.h"
#include "core/base/startup.h"
#include "core/base/vrenns_base.h"
#include "platform/files.h"

SAttPtr I18N_Settings_SAtt = nullptr;
SAttPtr I18N_Name_SAtt = nullptr;
SAttPtr I18N_Messages_SAtt = nullptr;
bool I18N_UseOriginalName = false;

namespace {

constexpr std::size_t kMaxLabel = 255;

// Labels are short strings: a longer one is cut before the lookup. Labels
// are formed from keys the code and the data spell in ASCII, so a plain
// byte cut is enough here.
std::string Lookup(SAttPtr list, const std::string& label) {
  if (label.size() > kMaxLabel) return SAttValueInLongList(list, std::string_view(label).substr(0, kMaxLabel));
  return SAttValueInLongList(list, label);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A missing file leaves its list empty, so every lookup in it misses; one
// line says why.
SAttPtr LoadList(const char* name) {
  if (!plat::FileExists(name)) {
    ErrorMessage_Fork(std::string("WARNING: ") + Quoted(name) + " is not found.");
    return nullptr;
  }
  return LoadStringList(name);
}

}  // namespace

std::string ConcatenateLabel(const std::string& CategoryLabel, const std::string& MsgLabel) {
  std::string label = CategoryLabel + "_" + MsgLabel;
  std::replace(label.begin(), label.end(), ' ', '_');
  return label;
}

std::string DeconcatenateLabel(const std::string& MsgLabel) {
  std::string text = MsgLabel;
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

std::string I18N_Settings(const std::string& MsgLabel, const std::string& DefaultMsg) {
  std::string value = Lookup(I18N_Settings_SAtt, MsgLabel);
  if (!value.empty()) return value;
  ErrorMessage_Fork("I18N_Settings: " + Quoted(MsgLabel) + " not found.");
  return DefaultMsg;
}

std::string I18N_MsgString(const std::string& CategoryLabel, const std::string& MsgLabel) {
  std::string value = Lookup(I18N_Messages_SAtt, ConcatenateLabel(CategoryLabel, MsgLabel));
  if (!value.empty()) return value;
  ErrorMessage_Fork("I18N_MsgString: " + Quoted(CategoryLabel + ":" + MsgLabel) + " not found.");
  return MsgLabel;
}

std::string I18N_MsgString(const std::string& CategoryLabel, const std::string& MsgLabel,
                           bool I18N) {
  if (!I18N) return MsgLabel;
  return I18N_MsgString(CategoryLabel, MsgLabel);
}

std::string I18N_MsgString(const std::string& MsgLabel) {
  std::string value = Lookup(I18N_Messages_SAtt, MsgLabel);
  if (!value.empty()) return value;
  ErrorMessage_Fork("I18N_MsgString: " + Quoted(MsgLabel) + " not found.");
  return MsgLabel;
}

std::string I18N_Name(const std::string& CategoryLabel, const std::string& MsgLabel) {
  if (I18N_UseOriginalName) return MsgLabel;
  std::string value = Lookup(I18N_Name_SAtt, ConcatenateLabel(CategoryLabel, MsgLabel));
  if (!value.empty()) return value;
  ErrorMessage_Fork("I18N_Name: " + Quoted(CategoryLabel + ":" + MsgLabel) + " not found.");
  return MsgLabel;
}

std::string I18N_Name(const std::string& CategoryLabel, const std::string& MsgLabel, bool I18N) {
  if (!I18N) return MsgLabel;
  return I18N_Name(CategoryLabel, MsgLabel);
}

std::string I18N_Name(const std::string& MsgLabel) {
  if (!I18N_UseOriginalName) {
    const std::string label = ConcatenateLabel("", MsgLabel);
    std::string value = Lookup(I18N_Name_SAtt, label);
    if (!value.empty()) return value;
    ErrorMessage_Fork("I18N_Name: " + Quoted(label) + " not found.");
  }
  return DeconcatenateLabel(MsgLabel);
}

std::string I18N_Name_WithDefault(const std::string& MsgLabel, const std::string& DefaultMsg) {
  if (I18N_UseOriginalName) return DefaultMsg;
  std::string value = Lookup(I18N_Name_SAtt, ConcatenateLabel("", MsgLabel));
  return value.empty() ? DefaultMsg : value;
}

void InitI18nMsg() {
  UnitStartLine("i18nmsg.pp");
  I18N_Settings_SAtt = LoadList(I18N_SETTINGS_FILE);
  I18N_Name_SAtt = LoadList(I18N_NAME_FILE);
  I18N_Messages_SAtt = LoadList(I18N_MESSAGES_FILE);
}

void DoneI18nMsg() {
  UnitDoneLine("i18nmsg.pp");
  DisposeSAtt(I18N_Messages_SAtt);
  DisposeSAtt(I18N_Name_SAtt);
  DisposeSAtt(I18N_Settings_SAtt);
}
