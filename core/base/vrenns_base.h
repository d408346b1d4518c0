// The base unit of the vrenn model: the string-attribute record and its
// list operations, the string-list files and file lists, the paths of the
// data and save directories, and the start-up check that the directories
// are present.
//
// A SAtt list plays two roles with one record: the string attributes of a
// vrenn ("KEY <value>" lines) and plain lists of lines (message files, file
// lists, histories), where a node holds one line verbatim.
#pragma once

namespace plat {
class SafeFile;
}

#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Paths and file names. The game names its files the way its data was
// written, with "\" between directories; platform/files.h resolves them.

inline constexpr const char* OS_DIR_SEPARATOR = "\\";
inline constexpr const char* OS_SEARCH_SEPARATOR = ";";
inline constexpr const char* OS_CURRENT_DIRECTORY = ".";
inline constexpr int GZ_ARCHIVE_BUFLEN = 16384;
inline constexpr const char* GZ_ARCHIVE_SUFFIX = ".gz";
inline constexpr const char* DEFAULT_FILE_ENDING = ".txt";
inline constexpr const char* DEFAULT_SEARCH_PATTERN = "*.txt";
inline constexpr const char* ARCHIVE_SEARCH_PATTERN = "*.txt.gz";
inline constexpr const char* SAVE_GAME_DIRNAME = "SaveGame";
inline constexpr const char* SAVE_GAME_DIRECTORY = "SaveGame\\";
inline constexpr const char* SAVE_CHARACTER_BASE = "SaveGame\\CHA";
inline constexpr const char* SAVE_UNIT_BASE = "SaveGame\\QMU";
inline constexpr const char* SAVE_CAMPAIGN_BASE = "SaveGame\\RPG";
inline constexpr const char* SAVE_CAMPAIGN_ADDRESSBOOK_BASE = "SaveGame\\PHONE";
inline constexpr const char* DESIGN_DIRNAME = "Design";
inline constexpr const char* DESIGN_DIRECTORY = "Design\\";
inline constexpr const char* PC_EQUIPMENT_FILE = "Design\\PC_Equipment.txt";
inline constexpr const char* MEK_EQUIPMENT_FILE = "Design\\Mek_Equipment.txt";
inline constexpr const char* SERIES_DIRNAME = "Series";
inline constexpr const char* SERIES_DIRECTORY = "Series\\";
inline constexpr const char* ARCHETYPES_FILE = "Series\\ANPCdefault.txt";
inline constexpr const char* ADVENTURE_FILE_BASE = "Series\\ADV_";
inline constexpr const char* STC_ITEM_FILE = "Series\\STCdefault.txt";
inline constexpr const char* PLOT_SEACRH_PATTERN = "Series\\PLOT*.txt";
inline constexpr const char* JOBS_FILE = "Series\\RCJobs.txt";
inline constexpr const char* MONSTERS_FILE = "Series\\WMONdefault.txt";
inline constexpr const char* DATA_DIRNAME = "GameData";
inline constexpr const char* DATA_DIRECTORY = "GameData\\";
inline constexpr const char* METATERRAIN_FILE_BASE = "GameData\\meta";
inline constexpr const char* TRAIT_CHATTER_BASE = "GameData\\TC_";
inline constexpr const char* STANDARD_MESSAGE_FILE = "GameData\\messages.txt";
inline constexpr const char* DAMAGE_STRINGS_FILE = "GameData\\damage.txt";
inline constexpr const char* ABILITY_MESSAGE_FILE = "GameData\\ability.txt";
inline constexpr const char* STANDARD_NOUNS_FILE = "GameData\\nouns.txt";
inline constexpr const char* STANDARD_PHRASES_FILE = "GameData\\phrases.txt";
inline constexpr const char* STANDARD_ADJECTIVES_FILE = "GameData\\adjectives.txt";
inline constexpr const char* STANDARD_RUMORS_FILE = "GameData\\rumors.txt";
inline constexpr const char* STANDARD_CHATTER_FILE = "GameData\\chat_msg.txt";
inline constexpr const char* STANDARD_THREATS_FILE = "GameData\\threats.txt";
inline constexpr const char* PARSER_MACRO_FILE = "GameData\\qmpmacro.txt";
inline constexpr const char* SCRIPT_MACRO_FILE = "GameData\\zslmacro.txt";
inline constexpr const char* VALUE_MACRO_FILE = "GameData\\zsvmacro.txt";
inline constexpr const char* EFFECTS_MESSAGE_FILE = "GameData\\effects.txt";
inline constexpr const char* RANDMAPS_PARAM_FILE = "GameData\\randmaps.txt";
inline constexpr const char* NPC_CHATTER_FILE = "GameData\\taunts.txt";
inline constexpr const char* I18N_SETTINGS_FILE = "GameData\\I18N_settings.txt";
inline constexpr const char* I18N_NAME_FILE = "GameData\\I18N_name.txt";
inline constexpr const char* I18N_MESSAGES_FILE = "GameData\\I18N_messages.txt";
inline constexpr const char* I18N_HELP_KEYMAP_NAME_FILE = "GameData\\i18n_keymap_name.txt";
inline constexpr const char* I18N_HELP_KEYMAP_DESC_FILE = "GameData\\i18n_keymap_desc.txt";
inline constexpr const char* I18N_NPC_GENDERTRAITS_FILE1 = "GameData\\i18n_pgt_t_m1.txt";
inline constexpr const char* I18N_NPC_GENDERTRAITS_FILE2 = "GameData\\i18n_pgt_t_f1.txt";
inline constexpr const char* I18N_NPC_FIRSTPERSON_FILE1 = "GameData\\i18n_pgt_fp_m.txt";
inline constexpr const char* I18N_NPC_FIRSTPERSON_FILE2 = "GameData\\i18n_pgt_fp_f.txt";
inline constexpr const char* I18N_NPC_SECONDPERSON_FILE1 = "GameData\\i18n_pgt_sp_m.txt";
inline constexpr const char* I18N_NPC_SECONDPERSON_FILE2 = "GameData\\i18n_pgt_sp_f.txt";
inline constexpr const char* I18N_STANDARD_MODIFIER_FILE = "GameData\\i18n_modifier.txt";
inline constexpr const char* DOC_DIRNAME = "doc";
inline constexpr const char* DOC_DIRECTORY = "doc\\";
inline constexpr const char* MECHA_HELP_FILE = "doc\\i18n_man_umek.txt";
inline constexpr const char* FIELDHQ_HELP_FILE = "doc\\i18n_man_mecha.txt";
inline constexpr const char* CHARA_HELP_FILE = "doc\\i18n_man_chara.txt";
inline constexpr const char* CONFIG_FILE = "zorva.cfg";
inline constexpr const char* GRAPHICS_DIRNAME = "Image";
inline constexpr const char* GRAPHICS_DIRECTORY = "Image\\";

// The name of a player file (character, unit, campaign, map, address book,
// report): the directory, in the game's form with or without its final "\",
// joined to a name that must be one plain component (plat::IsPlainFileName:
// no separators, no "..", no control bytes, no "<" or ">"). Empty when the
// name is refused, so a typed or stored name can never leave its directory.
// Every writer of player files builds its file name here.
std::string PlayerFileName(std::string_view dir, std::string_view name);

// ---------------------------------------------------------------------------
// String attributes.

// The longest text a SAtt holds; longer lines are cut without splitting a
// multibyte character.
inline constexpr std::size_t SATT_MAX_LEN = 255;

struct SAtt {
  std::string Info;  // "KEY <value>", or one plain line of a string list
  SAtt* Next;
};
using SAttPtr = SAtt*;

// A list is named by the pointer to its first node; nil is the empty list.
// "var list" arguments are list heads the operation may change.

// The value of an attribute line: the text between the first "<" and the
// first ">" of the line; to the end of the line when there is no ">"; empty
// when there is no "<" or the ">" stands before it.
std::string RetrieveAString(std::string_view line);

SAttPtr LastSAtt(SAttPtr list);

// Allocates an empty node and appends it at the end of the list.
SAttPtr CreateSAtt(SAttPtr& list);

// CreateSAtt when the last node is known: the new empty node goes after
// last, which must be the list's last node (nil for an empty list).
SAttPtr AppendSAttAfter(SAttPtr& list, SAttPtr last);

// CreateSAtt, then stores the line verbatim (no label check; duplicates
// allowed). Lines longer than SATT_MAX_LEN are cut.
SAttPtr StoreSAtt(SAttPtr& list, std::string_view line);

// True when the entry text carries the label: blanks and tabs before the
// "<" are ignored on both sides, letters compared upper-cased, and the
// label must be followed by the "<" in the entry. NAME<x>, name <x> and
// N A M E <x> all carry the label NAME; NAMES <x> does not.
bool LabelsMatch(std::string_view info, std::string_view label);

// What LabelsMatch compares, as a key for an index: the text of an entry
// before its first '<', or a label, with the blanks left out and the
// letters made capitals. A label matches an entry exactly when their keys
// are equal, so neither gives a key when that would not hold: an entry
// without '<' (no label finds it), an empty label, a label holding a '<'
// (it may match across the entry's own '<').
bool EntryLabelKey(std::string_view info, std::string& key);
bool LabelKey(std::string_view label, std::string& key);

// A list may keep an index beside it (the message and name lists do). It
// names the variable that holds its head, and every change made through the
// routines here (adding, setting, removing, purging, disposing) to the list
// held there (or made through a copy of its head) moves WatchedSAttEpoch(),
// so the index knows it is stale.
void WatchSAttHead(SAttPtr* head);
void UnwatchSAttHead(SAttPtr* head);
uint64_t WatchedSAttEpoch();
// For routines outside this unit that change a list's entries in place.
void NoteSAttChange(const SAttPtr& list);

// The first node, in list order, that carries the label; nil when none.
SAttPtr FindSAtt(SAttPtr list, std::string_view label);

// The value of the entry FindSAtt finds; empty when none.
std::string SAttValue(SAttPtr list, std::string_view label);

// FindSAtt and SAttValue for the long lists of names and messages, which
// are walked whole for every name shown that has no entry: an entry is
// passed over on its first byte alone when that byte cannot begin the
// label. The same answers; slower than FindSAtt on the short attribute
// lists of vrenns, where the first entries usually match.
SAttPtr FindSAttInLongList(SAttPtr list, std::string_view label);
std::string SAttValueInLongList(SAttPtr list, std::string_view label);

// The value read as a decimal number; 0 when missing or empty. A value
// that is not a number reads 0; one outside -32768..32767 is clamped.
int16_t SAttValueToInt(SAttPtr list, std::string_view label);

// Stores or replaces the attribute named by the first word of line. A
// non-empty value replaces the first entry with that label in place (or is
// appended when there is none); an empty value marks that entry removed.
// Returns the node touched; nil when the value was empty and nothing found.
SAttPtr SetSAtt(SAttPtr& list, std::string_view line);

// Adds a numbered attribute LABELn <value>, n one more than the largest
// number in use after the upper-cased label (1 on an empty list).
SAttPtr AddSAtt(SAttPtr& list, std::string_view label, std::string_view value);

// Marks the node removed (its text becomes "@"); PurgeSAtt frees it.
void RemoveSAtt(SAttPtr& list, SAttPtr node);

// Unlinks and frees every node whose text is exactly "@".
void PurgeSAtt(SAttPtr& list);

// Frees the whole list; the head is nil before the first node is freed.
void DisposeSAtt(SAttPtr& list);

// A live entry has a non-empty text that does not begin with "@".
bool SAttIsLive(const SAtt* node);

int16_t NumSAtts(SAttPtr list);  // live entries
// The n-th live entry counted from 1; nil when n <= 0 or beyond the count.
SAttPtr RetrieveSAtt(SAttPtr list, int32_t n);
// A live entry drawn uniformly (Random / RndX). With no live entry the list
// head itself is returned (nil for an empty list).
SAttPtr SelectRandomSAtt(SAttPtr list);
SAttPtr SelectRndXSAtt(SAttPtr list);

// SAtt nodes allocated and not yet freed (leak checks and tests).
int64_t NumLiveSAttAllocations();
// SAtt nodes freed since the start (only ever grows).
int64_t NumFreedSAtts();

// Nodes (live or not) whose text begins with head, compared ASCII
// case-insensitively.
int16_t NumHeadMatches(std::string_view head, SAttPtr list);
SAttPtr FindHeadMatch(std::string_view head, SAttPtr list, int32_t n);

// ---------------------------------------------------------------------------
// String-list files: a header line that readers skip, then one entry per
// line, verbatim.

inline constexpr const char* STRING_LIST_HEADER = "%%% File saved by SaveStringList %%%";

// Writes the header and every node of the list (empty and removed ones
// too) to a temporary file and renames it over the target. On failure an
// "ERROR: " line is logged, the old file is left as it was and the result
// is false. A name that could reach outside the working directory
// (plat::IsConfinedPath) and a list with an entry holding a line break are
// refused that way before anything is written.
bool SaveStringList(const std::string& name, SAttPtr list);
// The same writing into a file the caller opened and commits (a list saved
// beside another file, both replaced together). False when a write failed;
// nothing is written, the result is false and Why names the entry when an
// entry holds a line break (Why stays empty otherwise).
bool WriteStringList(plat::SafeFile& f, SAttPtr list, std::string* Why = nullptr);

// Reads a string-list file found in the current directory: nil when it is
// missing; otherwise every line but the first, verbatim, without a trailing
// "\r", cut to SATT_MAX_LEN; empty lines dropped.
SAttPtr LoadStringList(const std::string& name);

// Appends the names (without directory) of the files matching the pattern,
// matched case-insensitively and in sorted order, each passed through
// TextDecode.
void ExpandFileList(SAttPtr& list, const std::string& pattern);
SAttPtr CreateFileList(const std::string& pattern);

// ---------------------------------------------------------------------------
// Start-up.

extern bool Startup_OK;

// Tests Design, Series, GameData (and Image in the graphical program),
// creates SaveGame when missing, and stops the program when a required
// directory is absent.
void CheckDirectoryPresent();

void InitVrennsBase();
void DoneVrennsBase();
