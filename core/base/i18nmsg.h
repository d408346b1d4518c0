// Localised messages, names and settings. Every text the player sees, the
// localised names of skills, stats, parts and traits, and the
// language-dependent defaults come from three string-list files, so a
// translation replaces files and not code:
//   "GameData\I18N_settings.txt"  settings (encodings, fonts, line breaking)
//   "GameData\I18N_name.txt"      names
//   "GameData\I18N_messages.txt"  messages and message templates
// Each entry is a label, a blank and the text in '<' '>'; labels match
// without regard to case, and an empty text counts as missing. A lookup
// that finds nothing gives back readable text (the key), so an untranslated
// game still shows English, and writes one log line so the gap is noticed.
//
// Literal lookups are checked against the shipped files by the test suite
// (tests/base/test_i18n_literals.cpp): when you write
//   I18N_MsgString("MySection", "MyKey")
// add "MySection_MyKey <text>" to data/GameData/I18N_messages.txt.
#pragma once

#include <string>

struct SAtt;
using SAttPtr = SAtt*;

extern SAttPtr I18N_Settings_SAtt;
extern SAttPtr I18N_Name_SAtt;
extern SAttPtr I18N_Messages_SAtt;


// When true the name lookups skip the name list and give the untranslated
// text (zorva.cfg keyword I18N_USEORIGINALNAME).
extern bool I18N_UseOriginalName;

// Category + "_" + label, every blank of the result turned into '_':
// ("Skill", "Mecha Gunnery") -> "Skill_Mecha_Gunnery".
std::string ConcatenateLabel(const std::string& CategoryLabel, const std::string& MsgLabel);
// Every '_' turned into a blank.
std::string DeconcatenateLabel(const std::string& MsgLabel);

// A setting, or DefaultMsg (and a log line) when it is missing.
std::string I18N_Settings(const std::string& MsgLabel, const std::string& DefaultMsg);

// A message by section and key ("ui4qm", "BVTypeName1" -> label
// "ui4qm_BVTypeName1"); the key itself when it is missing. With I18N false
// no lookup is made and the key is returned.
std::string I18N_MsgString(const std::string& CategoryLabel, const std::string& MsgLabel);
std::string I18N_MsgString(const std::string& CategoryLabel, const std::string& MsgLabel,
                           bool I18N);
// A message by its full label, taken as given.
std::string I18N_MsgString(const std::string& MsgLabel);

// A name by section and key; the key itself when it is missing.
std::string I18N_Name(const std::string& CategoryLabel, const std::string& MsgLabel);
std::string I18N_Name(const std::string& CategoryLabel, const std::string& MsgLabel, bool I18N);
// A name by key alone (label "_" + key); when missing, the key with every
// '_' turned into a blank ("Mecha_Gunnery" -> "Mecha Gunnery").
std::string I18N_Name(const std::string& MsgLabel);
// A name by key alone, or DefaultMsg; never logs.
std::string I18N_Name_WithDefault(const std::string& MsgLabel, const std::string& DefaultMsg);

// Start-up: loads settings, names and messages (in that order); shut-down
// disposes them in reverse. A missing file gives an empty list.
void InitI18nMsg();
void DoneI18nMsg();
