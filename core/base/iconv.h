// The encodings of the run: which multibyte encoding the game text is in
// (SEnc) and which one the terminal, console or window expects (TEnc).
// Both are chosen once during start-up and stay fixed for the run; every
// byte classification without an explicit encoding uses SEnc.
//
// Include this file as "core/base/iconv.h"; the system <iconv.h> is a
// different header.
#pragma once

#include <iconv.h>

#include <string>

enum ENC_TYPE : int {
  ENC_UNKNOWN = 0,
  SINGLEBYTE = 1,
  EUCJP = 2,
  EUCKR = 3,
  EUCCN = 4,
  EUCTW = 5,
  UTF8 = 6,
  SJIS = 7,
  CP932 = 8,
};

// System encoding: the encoding of the game's own text (data files, saves).
extern ENC_TYPE SEnc;
// Terminal encoding: what the window, console and input method use.
extern ENC_TYPE TEnc;

// ---------------------------------------------------------------------------
// Choice of the encodings and the conversion handles. At start-up the
// system encoding comes from the setting "SYSTEM_ENCODING"; the terminal
// encoding from the first of the environment variables QUELLMARK_LANG,
// LC_ALL, LC_MESSAGES, LOCALE, LANGUAGE and LANG that names an encoding,
// else from the settings. Both stay fixed for the run.
//
// Locale values on Linux: a colon list counts by its first entry
// ("en_US:en" -> "en_US"), a modifier is dropped ("de_DE.UTF-8@euro"), and
// "utf8" is read as "UTF-8". A value names an encoding when it has one
// after a '.' ("C.UTF-8", "ja_JP.eucJP") or is itself a charset the
// converter knows ("EUC-JP", "ISO8859-15"). Values that name none -- "C",
// "POSIX", "en_US" -- are passed over like unset ones, so the next variable
// or the settings decide. Only a named encoding that the converter cannot
// open stops the program.

extern const char* const UNICODE_CHARSET;  // "UTF-16LE"

extern std::string System_Charset;    // system encoding as handed to the converter
extern std::string Terminal_Charset;  // terminal encoding as handed to the converter
extern bool Terminal_BidiRTL;         // text is shown right to left
extern std::string Terminal_BidiRTL_Punctuation;  // bytes that are units of their own
extern std::string Terminal_BidiRTL_ConvPair1;    // mirror partners, same positions
extern std::string Terminal_BidiRTL_ConvPair2;

// Conversion handles; (iconv_t)-1 while closed.
extern iconv_t ICONV_Enc2TEnc;    // system -> terminal
extern iconv_t ICONV_TEnc2Enc;    // terminal -> system
extern iconv_t ICONV_Enc2UTF16;   // system -> UTF-16LE (graphical program)
extern iconv_t ICONV_UTF16ToEnc;  // UTF-16LE -> system (graphical program)

// Encoding type of a locale or charset name, and the charset name to open:
// the text after the first '.', upper-cased, without a SINGLEBYTE-,
// MULTIBYTE- or 2BYTE- prefix; empty or SINGLEBYTE gives "ISO8859-1". Any
// name it does not know is single-byte under its own name.
ENC_TYPE Parse_EncType(const std::string& Encoding, std::string& Charset);

// The environment value as the encoding choice reads it: first entry of a
// colon list, without a modifier, "utf8" spelled "UTF-8"; empty when the
// value names no encoding.
std::string Locale_EncodingValue(const std::string& Value);

void Get_SEnc();
void Get_TEnc();
void Get_Enc();  // Get_SEnc, then Get_TEnc

// Open the handle pairs. On failure the Try_ forms show the error message
// and return false; Init_TEnc and Init_Unicode then stop the program with
// exit code 255. Init_Unicode does nothing outside the graphical program.
bool Try_Init_TEnc();
bool Try_Init_Unicode();
void Init_TEnc();
void Init_Unicode();

// Closes every open handle.
void Done_Handles();

void InitIconv();
void DoneIconv();
