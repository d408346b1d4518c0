/*
 * Writes the running campaign to disk under names built from the pilot and the clock.
 * PCSaveCampaign fills a campaign file and an address book side by side and commits them as a
 * pair; PCSaveCampaign_For_Trace fills one compressed file and falls back to a plain one. Both
 * first pass CanSave and then StampAndName, which changes the board's character before it is
 * written. InitPCSave hooks both into the player commands, and the global links to the address
 * book and the pending character file are filled by other units.
 */
#include "game/campaign/pcsave.h"

#include <zlib.h>

#include <string>

#include "core/base/errmsg.h"
#include "core/base/texutil.h"
#include "core/base/ui4qm.h"
#include "core/base/version.h"
#include "frontend/frontend.h"
#include "game/campaign/campaignfile.h"
#include "game/campaign/gzlines.h"
#include "game/player/pccommands.h"
#include "platform/files.h"
#include "rules/ability.h"
#include "rules/boardplay.h"
#include "script/engine/grabvrenn.h"

CampaignAddressBookLink Campaign_AddressBook;
std::string Campaign_PendingCharacterFile;
void (*PCSave_BeforeCommit)() = nullptr;

namespace {

constexpr const char* kCampaignPrefix = "RPG";
constexpr const char* kBookPrefix = "PHONE";
// The pilot's part of a file name: with "PHONE", a time stamp and ".txt"
// around it the whole name stays well below the 255 bytes file systems take.
constexpr std::size_t kPilotPartMax = 160;
// Trace saves are packed as tightly as zlib can.
constexpr int kTraceLevel = Z_BEST_COMPRESSION;

// Cut at most to max bytes, never inside a "%XX" escape.
std::string CutEncoded(std::string s, std::size_t max) {
  if (s.size() <= max) return s;
  // The loop steps back while the cut would fall right after a "%" or after its first digit. With
  // "ab%20c" and max 4 the cut moves from 4 to 2 and leaves "ab"; with max 5 the escape is whole
  // and "ab%20" stays.
  std::size_t cut = max;
  while (cut > 0 && (s[cut - 1] == '%' || (cut >= 2 && s[cut - 2] == '%'))) --cut;
  s.resize(cut);
  return s;
}

// A name with ".." in it is refused as a file name everywhere in the game;
// the second dot of each pair becomes its escape, which reads back the same.
std::string NoDoubleDots(const std::string& s) {
  std::string out;
  for (char c : s) {
    // The test looks at what was written, not at what was read, so after an escape the next dot is
    // plain again: "a...b" becomes "a.%2E.b".
    if (c == '.' && !out.empty() && out.back() == '.') {
      out += "%2E";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Encoding comes before cutting, so the limit counts the bytes that really end up in the file
// name.
std::string PilotPart(const std::string& Pilot) { return CutEncoded(TextEncode(Pilot), kPilotPartMax); }

std::string InSaveGame(const std::string& prefix, const std::string& rest) {
  // Dots are checked on the joined name because a pair can form at a seam: a pilot part ending in
  // "." followed by ".txt" would otherwise give "..".
  return PlayerFileName(SAVE_GAME_DIRECTORY, NoDoubleDots(prefix + rest));
}

std::string TimePart(int32_t ComTime) { return TextEncode_(TimeString(ComTime)); }

// Who the save is named after, stamped with the running version.
std::string StampAndName(GameBoardPtr GB, VrennPtr PC) {
  VrennPtr located = VG_LocatePC(GB);
  // The stamp is set before the campaign is written, so it becomes part of the save. It goes on
  // the character found on the board, even when the save is named after a different live PC.
  if (located != nullptr) SetSAtt(located->SA, "VERSION_RUNNING <" + Version_All + ">");
  VrennPtr who = VrennIsLive(PC) ? PC : located;
  return PilotName(who);
}

// The save functions read Camp->GB->ComTime and the board without further checks, so this test has
// to come first in each of them.
bool CanSave(CampaignPtr Camp) {
  if (Camp != nullptr && Camp->GB != nullptr && Camp->GB->Scene != nullptr) return true;
  DialogMsg(MsgString("SAVEGAME_NoGood"));
  return false;
}

void SaveFailed(const std::string& Name, const std::string& Why) {
  ErrorMessage_Fork("ERROR: SaveCampaign: \"" + Name + "\" was not written: " + Why + "; the earlier files are kept.");
  DialogMsg(ReplaceHash(MsgString("SAVEGAME_Failed"), Why));
}

// The campaign is safely on disk: a character file that started it has
// done its work.
void DropPendingCharacterFile() {
  if (Campaign_PendingCharacterFile.empty()) return;
  if (!plat::RemoveFile(Campaign_PendingCharacterFile))
    ErrorMessage_Fork("WARNING: SaveCampaign: the character file \"" + Campaign_PendingCharacterFile +
                      "\" could not be removed.");
  // Forgotten even when the removal failed, so later saves do not try again.
  Campaign_PendingCharacterFile.clear();
}

}  // namespace

std::string CampaignFileName(const std::string& Pilot) {
  return InSaveGame(kCampaignPrefix, PilotPart(Pilot) + DEFAULT_FILE_ENDING);
}

std::string CampaignAutoSaveName(const std::string& Pilot, int32_t ComTime) {
  return InSaveGame(kCampaignPrefix, PilotPart(Pilot) + "_" + TimePart(ComTime) + DEFAULT_FILE_ENDING);
}

std::string CampaignTraceName(const std::string& Pilot, int32_t ComTime) {
  return InSaveGame(kCampaignPrefix, PilotPart(Pilot) + "." + TimePart(ComTime) + DEFAULT_FILE_ENDING);
}

std::string AddressBookFileName(const std::string& CampaignFile) {
  const std::string head = std::string(SAVE_GAME_DIRECTORY) + kCampaignPrefix;
  // The whole "SaveGame\RPG" head must match. "SaveGame\RPGAda.txt" gives "SaveGame\PHONEAda.txt";
  // an empty name fails the comparison and gives an empty result, which the caller reports.
  if (CampaignFile.compare(0, head.size(), head) != 0) return "";
  return std::string(SAVE_GAME_DIRECTORY) + kBookPrefix + CampaignFile.substr(head.size());
}

void ReplaceCampaignAddressBook(SAttPtr Book) {
  if (Campaign_AddressBook.Replace != nullptr) {
    Campaign_AddressBook.Replace(Book);
  } else {
    // The caller gives the book away in either case; with nobody to take it over it is disposed
    // here.
    DisposeSAtt(Book);
  }
}

bool PCSaveCampaign(CampaignPtr Camp, VrennPtr PC, bool Manual) {
  if (!CanSave(Camp)) return false;
  const std::string pilot = StampAndName(Camp->GB, PC);
  // A manual save keeps the plain name even with time stamps switched on, so it replaces the
  // pilot's previous one.
  const std::string name = (Cheat_AutoSave_With_Timestamp && !Manual) ? CampaignAutoSaveName(pilot, Camp->GB->ComTime)
                                                                      : CampaignFileName(pilot);
  const std::string book = AddressBookFileName(name);
  if (name.empty() || book.empty()) {
    SaveFailed(pilot, "the pilot's name makes no file name");
    return false;
  }
  plat::SafeFile cf;
  plat::SafeFile bf;
  std::string why;
  // Both files are opened before anything is written, so a book that cannot be created stops the
  // save early.
  if (!cf.Open(name) || !bf.Open(book)) {
    SaveFailed(name, "the files could not be created in SaveGame");
    return false;
  }
  SafeFileTextOut out(cf);
  if (!WriteCampaign(Camp, out, &why)) {
    SaveFailed(name, why);
    return false;
  }
  std::string bad_entry;
  SAttPtr list = Campaign_AddressBook.Current != nullptr ? Campaign_AddressBook.Current() : nullptr;
  if (!WriteStringList(bf, list, &bad_entry)) {
    // An entry named in bad_entry means the text itself cannot be stored on one line; an empty one
    // means the disk write failed.
    SaveFailed(book, bad_entry.empty() ? std::string("a write failed") : "address book " + bad_entry + " holds a line break");
    return false;
  }
  if (PCSave_BeforeCommit != nullptr) PCSave_BeforeCommit();
  if (!plat::CommitTogether(cf, bf)) {
    SaveFailed(name, "the files could not be written to the end (is the disk full or SaveGame read-only?)");
    return false;
  }
  // Only after the commit, since until then the character file may be the one copy of the
  // character on disk.
  DropPendingCharacterFile();
  if (Manual) DialogMsg(MsgString("SAVEGAME_OK"));
  ErrorMessage_Fork("SaveCampaign: \"" + book + "\".");
  return true;
}

// Unlike PCSaveCampaign, a trace save leaves Campaign_PendingCharacterFile alone, so it does not
// cause the character file to be removed.
bool PCSaveCampaign_For_Trace(CampaignPtr Camp, VrennPtr PC) {
  if (!CanSave(Camp)) return false;
  const std::string pilot = StampAndName(Camp->GB, PC);
  const std::string name = CampaignTraceName(pilot, Camp->GB->ComTime);
  if (name.empty()) {
    SaveFailed(pilot, "the pilot's name makes no file name");
    return false;
  }
  const std::string packed = name + GZ_ARCHIVE_SUFFIX;
  std::string why;
  {
    plat::SafeFile gf;
    if (gf.Open(packed)) {
      GzTextOut out(gf, kTraceLevel);
      // The order matters: Finish() adds the end of the compressed data, and a file committed
      // without it would read back as truncated.
      if (WriteCampaign(Camp, out, &why) && out.Finish()) {
        if (PCSave_BeforeCommit != nullptr) PCSave_BeforeCommit();
        if (gf.Commit()) {
                  ErrorMessage_Fork("SaveCampaign: \"" + packed + "\".");
          return true;
        }
        why = "the compressed file could not be written to the end";
      } else if (!out.Error().empty()) {
        // A compression error is the more exact reason, so it replaces whatever the campaign
        // writer reported.
        why = out.Error();
      }
    } else {
      why = "the compressed file could not be created";
    }
  }
  ErrorMessage("SaveCampaign Failed : " + why);
  // The trace is kept uncompressed rather than lost.
  plat::SafeFile pf;
  SafeFileTextOut out(pf);
  // The writer is already tied to pf, but the chain opens the file before the first line goes out
  // and stops at the first step that fails.
  if (!pf.Open(name) || !WriteCampaign(Camp, out, &why) || !pf.Commit()) {
    SaveFailed(name, why.empty() ? std::string("the file could not be written") : why);
    return false;
  }
  ErrorMessage_Fork("SaveCampaign: \"" + name + "\".");
  return true;
}

void InitPCSave() {
  // The command's Ask flag arrives as Manual, so it decides between the plain and the time-stamped
  // name and whether success is announced. The result is dropped here; failures have already been
  // shown to the player.
  PlayerCommands().SaveCampaign = [](CampaignPtr Camp, VrennPtr Mek, bool Ask) { PCSaveCampaign(Camp, Mek, Ask); };
  PlayerCommands().TraceSave = [](CampaignPtr Camp, VrennPtr Mek) { PCSaveCampaign_For_Trace(Camp, Mek); };
  Campaign_PendingCharacterFile.clear();
}

void DonePCSave() {
  PlayerCommands().SaveCampaign = nullptr;
  PlayerCommands().TraceSave = nullptr;
  Campaign_PendingCharacterFile.clear();
}
