// Talking to people: face to face with the talk command (or a step into a
// friendly character), by telephone by name or by job, and from the
// personal address book, which is saved beside every campaign save. Once a
// character answers, the conversation itself is the script engine's
// (HandleInteract).
#pragma once

#include <string>

#include "core/base/pseudosmartpointer.h"
#include "core/base/vrenns_base.h"
#include "core/model/vrenns.h"
#include "rules/locale.h"

// The address book: one entry a name, "NAME <DESCRIPTION>", in the order
// they were added.
extern SmartPointer<SAtt> PHONE_Name_List;

// Tries to start a conversation of PC with NPC (a character, or a mecha
// whose pilot is meant); says in the console why not.
void DoTalkingWithNPC(GameBoardPtr GB, VrennPtr PC, VrennPtr NPC, bool ByTelephone);

void PCTalk(GameBoardPtr GB, VrennPtr PC);
void PCTelephone(GameBoardPtr GB, VrennPtr PC);
void PCAddressBook(GameBoardPtr GB, VrennPtr PC);
void PCAddressBookCall(GameBoardPtr GB, VrennPtr PC);
void PCAddressBookAdd(GameBoardPtr GB, VrennPtr PC);
void PCAddressBookDelete(GameBoardPtr GB, VrennPtr PC);
void PCAddressBookRedial(GameBoardPtr GB, VrennPtr PC);
// The number of the entry the player picks (from 1), -1 on cancel.
int16_t PCSelectNameFromAddressBook(const std::string& Prompt);

// A name the player typed may become part of an attribute line and of the
// book's file: no "<", ">" or control bytes, and not empty.
bool PhoneNameIsSound(const std::string& Name);
// Whether a line of a saved book is an entry: a name, " <", a
// description and ">" at the end, with no other angle brackets and no
// control bytes.
bool AddressBookLineIsSound(const std::string& Line);

// Writes the book (an empty one as the header line alone) to a temporary
// file beside FileName and renames it over it; false, with the old file
// left as it was, when that fails. The campaign save calls it right after
// the campaign file.
bool SaveAddressBook(const std::string& FileName);
// Replaces the book by the one in the file (the old list is freed first;
// a missing file leaves the book empty). A line that is not an entry is
// reported and skipped, the rest kept. Gives the number of lines skipped.
int LoadAddressBook(const std::string& FileName);
// The list as the campaign save writes it, and the book a restore read
// (its unsound lines reported and dropped); the campaign save's link to
// the book is filled with these at start-up.
SAttPtr CurrentAddressBook();
void ReplaceAddressBook(SAttPtr Book);

// Start-up: the book starts empty and the talk, telephone and address
// book keys are handed to the command table.
void InitPCTalk();
void DonePCTalk();
