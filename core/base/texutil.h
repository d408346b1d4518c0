// Text and token helpers, and the byte classification of multibyte text.
//
// Every reader of the game's text files (definition files, save text, the
// configuration file, message files, scripts) cuts its lines with these
// routines. They work on short strings in the system encoding (SEnc) and
// step over multibyte characters whole. A std::string here may hold NUL
// bytes; nothing in this unit looks for a terminating NUL, and no routine
// reads past the end of its string.
//
// Blank means the byte 0x20 and tab 0x09; no other byte is white space.
// Upper-casing is ASCII only ('a'..'z'), whatever the encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/iconv.h"

// ---------------------------------------------------------------------------
// Short strings.
//
// The game keeps names, attribute lines, list lines and menu items as short
// strings of at most 255 bytes. Use these two helpers wherever a text is
// stored in such a place; never cut with substr, which may split a
// multibyte character.

inline constexpr std::size_t SHORT_STRING_MAX = 255;

// S cut to at most `limit` bytes without splitting a multibyte character of
// the system encoding: a character that does not fit whole is dropped.
std::string CutShortString(const std::string& S, std::size_t limit = SHORT_STRING_MAX);

// The same for a string-attribute line "KEY <value>": when the line is too
// long, the value is cut and the closing '>' kept, so the line still reads
// back as the same key with a shortened value.
std::string CutAttributeLine(const std::string& S);

// ASCII-only upper-casing: 'a'..'z' become 'A'..'Z', every other byte
// (including the bytes of multibyte characters) is left alone.
unsigned char UpCase(unsigned char C);
std::string UpCase(const std::string& S);

// ---------------------------------------------------------------------------
// Multibyte characters.
//
// Length class of a byte: n >= 2 for the lead byte of an n-byte character,
// 1 for a byte that is only a trail byte, 0 for anything else. Note that in
// Shift-JIS and CP932 the ASCII bytes 0x40..0x7E are of trail class 1.
// Lead bytes of class 0 exist (0x8E and 0x8F in EUC-KR and EUC-CN, 0x8F in
// EUC-TW); every walker here steps at least one byte over them.

bool IsMBCharLeadByte(unsigned char C, ENC_TYPE Enc);
bool IsMBCharLeadByte(unsigned char C);  // in SEnc
int LengthMBChar(unsigned char C, ENC_TYPE Enc);
int LengthMBChar(unsigned char C);  // in SEnc
// As LengthMBChar, but a class-0 byte of 0x80 or above counts as a unit of
// its own (1), so every high byte of a single-byte text is one character.
int LengthMBChar_BidiRTL(unsigned char C, ENC_TYPE Enc);

// Display width in columns: 2 for every multibyte step (a lone trail byte
// included), 1 for every other byte.
int16_t WidthMBCharStr(const std::string& Msg);
// The first character of Msg (empty for an empty Msg).
std::string HeadMBChar(const std::string& Msg);
// The last character of Msg, found by walking from the front; a truncated
// character at the end gives the bytes that are there.
std::string TailMBChar(const std::string& Msg);
std::string TailMBChar(const std::string& Msg, ENC_TYPE Enc);

// ---------------------------------------------------------------------------
// Tokens.

// The bytes TextEncode keeps as they are.
inline constexpr const char* ALLOWABLECHARACTERS =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890()-=_.";

// Strips leading blanks and tabs; true when anything was removed.
bool DeleteWhiteSpace(std::string& S);

// Cuts the next word off the front of S. A word is a run of bytes up to a
// blank, a tab or a multibyte character, or a run of multibyte characters.
// S keeps the rest, starting with whatever ended the word.
std::string ExtractWord(std::string& S);

// The same, but a multibyte word is one character. SpaceDeleted tells
// whether white space stood before the word, WordIsI18N whether the word is
// a multibyte character; the line breakers use them to decide where blanks
// go when they join words again.
std::string ExtractWord(std::string& S, bool& SpaceDeleted, bool& WordIsI18N);

// The next word as a signed 32-bit number: optional sign, then decimal
// digits, or "$", "x", "X", "0x", "0X" and hexadecimal digits, "%" and binary
// digits, "&" and octal digits. Anything that does not convert as a whole
// (empty, letters, out of range) gives 0.
int32_t ExtractValue(std::string& S);

// The next word as a truth value: nothing, "TRUE", "YES", "-1", "1" and
// words beginning with T or Y are true (case-insensitive).
bool ExtractTF(std::string& S);

// The key of a "KEY <value>" line: the text before the byte in front of
// the first '<'; empty when there is no '<' or it stands at position 1 or 2.
std::string RetrieveAPreamble(const std::string& S);

// Removes the first character (a whole multibyte character).
void DeleteFirstChar(std::string& S);

// Number text.
std::string BStr(int32_t N);                // "-12", "7"
std::string SgnStr(int32_t N);              // "+0", "+7", "-3"
std::string WideStr(int32_t N, int Width);  // WideStr(-5, 2) == "-05"
int16_t Sgn(int32_t N);                     // 1, -1 or 0

// Case-insensitive matching.
// Every word of Desc_In occurs somewhere in Part_In. An empty description
// matches; one that ends in white space does not (its last word is empty).
bool PartMatchesCriteria(const std::string& Part_In, const std::string& Desc_In);
// B occurs in A; an empty B is never found.
bool AStringHasBString(const std::string& A, const std::string& B);
// The number written after B in A ("BLAST 4 HYPER", "blast" -> 4); 0 when B
// is missing or no 16-bit number follows it.
int16_t AStringHasBStringNum(const std::string& A, const std::string& B);
// S begins with H; an empty H matches everything.
bool HeadMatchesString(const std::string& H, const std::string& S);
// A and B are the same text with ASCII letters compared upper-cased (other
// bytes as they stand), as comparing UpCase(A) with UpCase(B) would, but
// without making either copy.
bool EqualsNoCase(std::string_view A, std::string_view B);

// One of ! ' , . / : ; ? @ (a word starting with one joins without a blank).
bool IsPunctuation(unsigned char C);
// May be typed into the text-entry box: 0x20..0x7E except '%', '<', '>'.
bool TextISO646_AllowableCheck(unsigned char C);

// Message templates. The multi-text forms fill #1..#4 with S1..S4; an empty
// text leaves its placeholder as written, and a multibyte character is never
// taken for a placeholder. The one-text form replaces the first '#'.
std::string ReplaceHash(const std::string& Msg, const std::string& S1, const std::string& S2,
                        const std::string& S3, const std::string& S4);
std::string ReplaceHash(const std::string& Msg, const std::string& S1, const std::string& S2,
                        const std::string& S3);
std::string ReplaceHash(const std::string& Msg, const std::string& S1, const std::string& S2);
std::string ReplaceHash(const std::string& Msg, const std::string& S);

// File-name-safe names. TextEncode escapes every byte outside
// ALLOWABLECHARACTERS as "%" and two upper-case hex digits ("Red Fox" ->
// "Red%20Fox") and TextDecode undoes it; TextEncode_ writes '_' instead and
// cannot be undone. A result too long for a short string is cut before the
// escape that does not fit, never inside it.
std::string TextEncode(const std::string& Src);
std::string TextEncode_(const std::string& Src);
std::string TextDecode(const std::string& Src);

// A NUL-terminated copy of Msg for a C interface; it frees itself.
std::unique_ptr<char[]> QuickPCopy(const std::string& Msg);

// Start-up of the unit (its debug lines only; the unit keeps no state).
void InitTexutil();
void DoneTexutil();
