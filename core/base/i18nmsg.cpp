#include "core/base/i18nmsg.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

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

// Every name on the map and every message looks up a list of hundreds of
// entries, and most names are not in it at all, so each such lookup walked
// the whole list. The lists as loaded are indexed once: an entry's key is
// what LabelsMatch compares (EntryLabelKey); the first entry of a key holds its value,
// as the walk finds the first. The index is trusted only while its list's
// variable holds the list it was made from and no change was made to that
// list since (WatchSAttHead); otherwise the walk answers.
struct ListIndex {
  SAttPtr* head = nullptr;
  SAttPtr list = nullptr;
  uint64_t epoch = 0;
  bool ready = false;
  std::unordered_map<std::string, std::string> values;
  // The bytes the keys begin with: a vrenn's name is looked up with a "_"
  // in front, and a name list holds few such entries or none, so most of
  // those lookups end at this table.
  std::array<bool, 256> firsts{};
};

ListIndex g_settings_index;
ListIndex g_name_index;
ListIndex g_messages_index;

void BuildIndex(ListIndex& ix, SAttPtr* head) {
  ix.values.clear();
  ix.head = head;
  ix.list = *head;
  WatchSAttHead(head);
  for (SAttPtr n = *head; n != nullptr; n = n->Next) {
    std::string key;
    if (!EntryLabelKey(n->Info, key)) continue;
    if (!key.empty()) ix.firsts[static_cast<unsigned char>(key[0])] = true;
    ix.values.emplace(std::move(key), RetrieveAString(n->Info));
  }
  ix.epoch = WatchedSAttEpoch();
  ix.ready = true;
}

void DropIndex(ListIndex& ix) {
  if (ix.head != nullptr) UnwatchSAttHead(ix.head);
  ix = ListIndex();
}

const ListIndex* IndexFor(SAttPtr list) {
  for (const ListIndex* ix : {&g_name_index, &g_messages_index, &g_settings_index}) {
    if (ix->ready && ix->list == list && *ix->head == list && ix->epoch == WatchedSAttEpoch()) return ix;
  }
  return nullptr;
}

// Labels are short strings: a longer one is cut before the lookup. Labels
// are formed from keys the code and the data spell in ASCII, so a plain
// byte cut is enough here.
std::string_view Cut(std::string_view label) { return label.size() > kMaxLabel ? label.substr(0, kMaxLabel) : label; }

// Whether no key of the index begins as a label that begins with `first`
// (its first byte): a key's first byte is that byte as a key, unless the
// byte is a blank, which keys leave out. Such a label finds nothing.
bool NoKeyBeginsAs(const ListIndex& ix, std::string_view first) {
  thread_local std::string key;
  return LabelKey(first, key) && !key.empty() && !ix.firsts[static_cast<unsigned char>(key[0])];
}

std::string Lookup(SAttPtr list, std::string_view whole) {
  const std::string_view label = Cut(whole);
  if (const ListIndex* ix = list != nullptr ? IndexFor(list) : nullptr) {
    thread_local std::string key;
    // When no key begins as the label does, its whole key is not made.
    const bool none = NoKeyBeginsAs(*ix, label.substr(0, 1));
    if (none || LabelKey(label, key)) {
      std::string value;
      if (!none) {
        auto it = ix->values.find(key);
        if (it != ix->values.end()) value = it->second;
      }
#ifdef ZORVA_DEBUG
      if (value != SAttValueInLongList(list, label)) {
        FatalMessage("FATAL: the index of a message list answers \"" + value + "\" for \"" + std::string(label) +
                     "\", the list itself \"" + SAttValueInLongList(list, label) + "\".");
      }
#endif
      return value;
    }
  }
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

namespace {

// ConcatenateLabel into a text kept for the purpose: every name on the map
// and every message is looked up by such a label, and a new text for each
// was most of the cost of a lookup that misses. The label lasts until the
// next one is made.
const std::string& LabelOf(const std::string& CategoryLabel, const std::string& MsgLabel) {
  thread_local std::string label;
  label.assign(CategoryLabel);
  label += '_';
  label += MsgLabel;
  std::replace(label.begin(), label.end(), ' ', '_');
  return label;
}

}  // namespace

std::string ConcatenateLabel(const std::string& CategoryLabel, const std::string& MsgLabel) {
  return LabelOf(CategoryLabel, MsgLabel);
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
  std::string value = Lookup(I18N_Messages_SAtt, LabelOf(CategoryLabel, MsgLabel));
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
  std::string value = Lookup(I18N_Name_SAtt, LabelOf(CategoryLabel, MsgLabel));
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
    const std::string& label = LabelOf(std::string(), MsgLabel);
    std::string value = Lookup(I18N_Name_SAtt, label);
    if (!value.empty()) return value;
    ErrorMessage_Fork("I18N_Name: " + Quoted(label) + " not found.");
  }
  return DeconcatenateLabel(MsgLabel);
}

std::string I18N_Name_WithDefault(const std::string& MsgLabel, const std::string& DefaultMsg) {
  if (I18N_UseOriginalName) return DefaultMsg;
  // The label is "_" and the name: when no key of the list's index begins
  // so, the name is not in the list and its label is not even made.
  const ListIndex* ix = I18N_Name_SAtt != nullptr ? IndexFor(I18N_Name_SAtt) : nullptr;
  if (ix != nullptr && NoKeyBeginsAs(*ix, "_")) {
#ifdef ZORVA_DEBUG
    const std::string label = ConcatenateLabel("", MsgLabel);
    if (!SAttValueInLongList(I18N_Name_SAtt, Cut(label)).empty()) {
      FatalMessage("FATAL: the name list's index finds no \"" + label + "\", the list itself does.");
    }
#endif
    return DefaultMsg;
  }
  std::string value = Lookup(I18N_Name_SAtt, LabelOf(std::string(), MsgLabel));
  return value.empty() ? DefaultMsg : value;
}

void InitI18nMsg() {
  UnitStartLine("i18nmsg.pp");
  I18N_Settings_SAtt = LoadList(I18N_SETTINGS_FILE);
  I18N_Name_SAtt = LoadList(I18N_NAME_FILE);
  I18N_Messages_SAtt = LoadList(I18N_MESSAGES_FILE);
  BuildIndex(g_settings_index, &I18N_Settings_SAtt);
  BuildIndex(g_name_index, &I18N_Name_SAtt);
  BuildIndex(g_messages_index, &I18N_Messages_SAtt);
}

void DoneI18nMsg() {
  UnitDoneLine("i18nmsg.pp");
  DropIndex(g_messages_index);
  DropIndex(g_name_index);
  DropIndex(g_settings_index);
  DisposeSAtt(I18N_Messages_SAtt);
  DisposeSAtt(I18N_Name_SAtt);
  DisposeSAtt(I18N_Settings_SAtt);
}
