// Stand-ins for the text helpers and encoding conversions that the
// foundation units will provide, kept in one place so the graphical
// front-end builds and tests meanwhile. They live in their own namespace, so
// they cannot collide with the real ones; when those arrive this header
// becomes includes of theirs. (sdlpending.cpp also carries replaceable
// stand-ins for the string-list and message routines whose headers are in.)
#pragma once

#include <cstdint>
#include <string>

namespace sdlpending {

// Multibyte classes of the system encoding (UTF-8 here): 0 single byte,
// 1 trail byte, n the lead byte of an n-byte character.
int LengthMBChar(unsigned char c);
bool IsMBCharLeadByte(unsigned char c);
bool DeleteWhiteSpace(std::string& s);
std::string ExtractWord(std::string& s);
std::string ExtractWord(std::string& s, bool& space_deleted, bool& word_is_i18n);
int32_t ExtractValue(std::string& s);
std::string TailMBChar(const std::string& s);
std::string TextDecode(const std::string& s);
bool TextISO646_AllowableCheck(unsigned char c);
std::string CutShortString(const std::string& s);  // at most 255 bytes, whole characters

// System-encoding text to UTF-16 code units (no terminator).
std::u16string Conv_ToUni16(const std::string& s);
std::string Conv_BidiRTL(const std::string& s);
extern bool Terminal_BidiRTL;

}  // namespace sdlpending

using namespace sdlpending;
