// Saving a running campaign: the player's save key (a manual save), the
// autosave at the start of each scene, and the trace saves written at the
// start of every turn under CHEAT_AUTOSAVE_TRACE. All save files live in
// "SaveGame\"; P is the pilot's name (TextEncode), T the board clock's time
// text (TextEncode_):
//   RPG<P>.txt           the manual save, and the autosave without time stamp
//   RPG<P>_<T>.txt       the autosave with CHEAT_AUTOSAVE_WITH_TIMESTAMP
//   PHONE<same suffix>   the address book written beside either of them
//   RPG<P>.<T>.txt.gz    a trace save, compressed (no address book)
// Every file is written to a temporary file that replaces the old one only
// once it is complete; a campaign and its address book replace their old
// files together or not at all. A save that fails says so and leaves every
// earlier file as it was.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

// The file names for a pilot (in the game's form, "SaveGame\..."). The
// pilot's part is cut, never inside an escape, so that a long name still
// makes a file name the file system takes, and a ".." that would make the
// name unusable has its second "." escaped.
std::string CampaignFileName(const std::string& Pilot);
std::string CampaignAutoSaveName(const std::string& Pilot, int32_t ComTime);
std::string CampaignTraceName(const std::string& Pilot, int32_t ComTime);  // without ".gz"
// The address book of a campaign file: "RPG" becomes "PHONE"; empty for a
// name that is not a campaign file's.
std::string AddressBookFileName(const std::string& CampaignFile);

// The save key and the autosave (Manual false): campaign and address book.
// True when both were written.
bool PCSaveCampaign(CampaignPtr Camp, VrennPtr PC, bool Manual);
// The trace save: the campaign written gzip-compressed; when compressing
// fails the plain file is written instead, so the trace is not lost.
bool PCSaveCampaign_For_Trace(CampaignPtr Camp, VrennPtr PC);

// The address book that travels with a campaign. The telephone unit that
// owns the book fills these at start-up; until it does, an empty book is
// saved (its file holds only the list's header line) and a loaded one is
// dropped.
struct CampaignAddressBookLink {
  // The book to save (owned by the telephone unit).
  SAttPtr (*Current)() = nullptr;
  // Takes over a book read from a save (nil: an empty book).
  void (*Replace)(SAttPtr Book) = nullptr;
};
extern CampaignAddressBookLink Campaign_AddressBook;
void ReplaceCampaignAddressBook(SAttPtr Book);

// A character file to remove once the campaign it started is safely saved
// for the first time (the campaign start sets it); empty when none.
extern std::string Campaign_PendingCharacterFile;

// For tests: called after every file of a save is complete, before any
// takes the old one's place (a test ends the process there to show what an
// interrupted save leaves).
extern void (*PCSave_BeforeCommit)();

// Fills the player commands' save entries.
void InitPCSave();
void DonePCSave();
