/*
 * Turns locale variables and settings into an encoding type and a charset name for each side, then
 * opens converters between them. InitIconv runs the steps in order: Get_Enc fills System_Charset
 * and Terminal_Charset, and the two Init_ steps pass those names to iconv_open. The handles are
 * globals that hold kClosed whenever nothing is open, which lets the opening and closing routines
 * run repeatedly. A pair that cannot be opened ends the program through HaltProgram.
 */
#include "core/base/iconv.h"

#include "core/base/errmsg.h"
#include "core/base/i18nmsg.h"
#include "core/base/program.h"
#include "core/base/startup.h"
#include "core/base/texutil.h"
#include "platform/files.h"

// Single-byte until start-up has chosen otherwise.
ENC_TYPE SEnc = SINGLEBYTE;
ENC_TYPE TEnc = SINGLEBYTE;

// ---------------------------------------------------------------------------
// Choice of the encodings and the conversion handles.

const char* const UNICODE_CHARSET = "UTF-16LE";

std::string System_Charset;
std::string Terminal_Charset;
bool Terminal_BidiRTL = false;
std::string Terminal_BidiRTL_Punctuation;
std::string Terminal_BidiRTL_ConvPair1;
std::string Terminal_BidiRTL_ConvPair2;

namespace {
// The value iconv_open returns on failure, so a failed open leaves its handle marked closed with
// no further step.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
}  // namespace

iconv_t ICONV_Enc2TEnc = kClosed;
iconv_t ICONV_TEnc2Enc = kClosed;
iconv_t ICONV_Enc2UTF16 = kClosed;
iconv_t ICONV_UTF16ToEnc = kClosed;

namespace {

// Asks by opening a conversion from the charset to itself; the handle is only a probe and is
// closed at once.
bool ConverterKnows(const std::string& charset) {
  iconv_t h = iconv_open(charset.c_str(), charset.c_str());
  if (h == kClosed) return false;
  iconv_close(h);
  return true;
}

void CloseHandle(iconv_t& h) {
  if (h != kClosed) iconv_close(h);
  h = kClosed;
}

}  // namespace

ENC_TYPE Parse_EncType(const std::string& Encoding, std::string& Charset) {
  const std::size_t dot = Encoding.find('.');
  // "ja_JP.eucJP" gives "EUCJP"; without a dot the whole name is taken, so "en_US" gives "EN_US".
  Charset = UpCase(dot == std::string::npos ? Encoding : Encoding.substr(dot + 1));
  const std::size_t dash = Charset.find('-');
  if (dash != std::string::npos) {
    const std::string prefix = Charset.substr(0, dash);
    // Only these prefixes are cut: "2BYTE-EUC-JP" becomes "EUC-JP", while the dash in "EUC-JP"
    // itself must stay.
    if (prefix == "SINGLEBYTE" || prefix == "MULTIBYTE" || prefix == "2BYTE") {
      Charset.erase(0, dash + 1);
    }
  }
  if (Charset.empty() || Charset == "SINGLEBYTE") {
    Charset = "ISO8859-1";
    return SINGLEBYTE;
  }
  const std::string& c = Charset;
  if (c == "EUCJP" || c == "EUC-JP") return EUCJP;
  if (c == "EUCKR" || c == "EUC-KR") return EUCKR;
  if (c == "EUCCN" || c == "EUC-CN") return EUCCN;
  if (c == "EUCTW" || c == "EUC-TW") return EUCTW;
  if (c == "UTF-8") return UTF8;
  if (c == "SJIS" || c == "SHIFT-JIS" || c == "SHIFT_JIS") return SJIS;
  if (c == "CP932" || c == "MS932") return CP932;
  return SINGLEBYTE;
}

std::string Locale_EncodingValue(const std::string& Value) {
  // When find gives npos, substr keeps the whole string, so values without ':' or '@' pass through
  // unchanged.
  std::string v = Value.substr(0, Value.find(':'));
  v = v.substr(0, v.find('@'));
  const std::size_t dot = v.find('.');
  if (dot != std::string::npos) {
    std::string codeset = v.substr(dot + 1);
    if (codeset.empty()) return "";
    if (UpCase(codeset) == "UTF8") v = v.substr(0, dot + 1) + "UTF-8";
    return v;
  }
  if (v.empty()) return "";
  if (UpCase(v) == "UTF8") return "UTF-8";
  std::string charset;
  // Parse_EncType calls unknown names single-byte too, so for that result the converter has to
  // confirm that the charset exists.
  if (Parse_EncType(v, charset) != SINGLEBYTE || ConverterKnows(charset)) return v;
  return "";
}

void Get_SEnc() { SEnc = Parse_EncType(I18N_Settings("SYSTEM_ENCODING", ""), System_Charset); }

void Get_TEnc() {
  static const char* const kVariables[] = {"QUELLMARK_LANG", "LC_ALL",   "LC_MESSAGES",
                                           "LOCALE",         "LANGUAGE", "LANG"};
  std::string value;
  for (const char* name : kVariables) {
    value = Locale_EncodingValue(plat::GetEnv(name));
    if (!value.empty()) break;
  }
  static const char* const kSettings[] = {"TERMINAL_ENCODING_DEFAULT_MSWIN",
                                          "TERMINAL_ENCODING_DEFAULT", "SYSTEM_ENCODING"};
  // An environment value ends this loop before the first lookup; if the settings are empty too,
  // Parse_EncType falls back to ISO8859-1.
  for (const char* name : kSettings) {
    if (!value.empty()) break;
    value = I18N_Settings(name, "");
  }
  TEnc = Parse_EncType(value, Terminal_Charset);

  const std::string rtl = I18N_Settings("TERMINAL_ENCODING_CONV_bidiRTL", "");
  // Only a leading capital F or T counts; anything else leaves the flag as it was.
  if (!rtl.empty() && rtl[0] == 'F') Terminal_BidiRTL = false;
  if (!rtl.empty() && rtl[0] == 'T') Terminal_BidiRTL = true;
  Terminal_BidiRTL_Punctuation = " " + I18N_Settings("bidiRTL_CONVERT_PUNCTUATION", "");
  // Both pair strings start with two fixed characters, '<' against '>' and blank against blank, so
  // the characters from the settings line up from index 2.
  Terminal_BidiRTL_ConvPair1 = "< " + I18N_Settings("bidiRTL_CONVERT_CHAR_PAIR1", "");
  Terminal_BidiRTL_ConvPair2 = "> " + I18N_Settings("bidiRTL_CONVERT_CHAR_PAIR2", "");
}

void Get_Enc() {
  Get_SEnc();
  Get_TEnc();
}

bool Try_Init_TEnc() {
  std::string terminal_name = Terminal_Charset;
  std::string system_name = System_Charset;
  // EUCJP-MS also covers the vendor characters of CP932, which plain EUC-JP lacks. Only the local
  // name changes; the error message still shows the chosen charset.
  if (TEnc == CP932 && SEnc == EUCJP) system_name = "EUCJP-MS";
  if (SEnc == CP932 && TEnc == EUCJP) terminal_name = "EUCJP-MS";
  CloseHandle(ICONV_Enc2TEnc);
  CloseHandle(ICONV_TEnc2Enc);
  ICONV_Enc2TEnc = iconv_open(terminal_name.c_str(), system_name.c_str());
  ICONV_TEnc2Enc = iconv_open(system_name.c_str(), terminal_name.c_str());
  // If just one of the two opened, it stays open until the next try or Done_Handles closes it.
  if (ICONV_Enc2TEnc != kClosed && ICONV_TEnc2Enc != kClosed) return true;
  ErrorMessage("iconv initialization failed. (system encoding \"" + System_Charset +
               "\", terminal encoding \"" + Terminal_Charset + "\")");
  return false;
}

bool Try_Init_Unicode() {
  if (Program_Kind != ProgramKind::Graphical) return true;
  CloseHandle(ICONV_Enc2UTF16);
  CloseHandle(ICONV_UTF16ToEnc);
  ICONV_Enc2UTF16 = iconv_open(UNICODE_CHARSET, System_Charset.c_str());
  ICONV_UTF16ToEnc = iconv_open(System_Charset.c_str(), UNICODE_CHARSET);
  if (ICONV_Enc2UTF16 != kClosed && ICONV_UTF16ToEnc != kClosed) return true;
  ErrorMessage("iconv initialization failed. (system encoding \"" + System_Charset +
               "\", unicode encoding \"" + UNICODE_CHARSET + "\")");
  return false;
}

void Init_TEnc() {
  if (!Try_Init_TEnc()) HaltProgram(255);
}

void Init_Unicode() {
  if (!Try_Init_Unicode()) HaltProgram(255);
}

void Done_Handles() {
  CloseHandle(ICONV_UTF16ToEnc);
  CloseHandle(ICONV_Enc2UTF16);
  CloseHandle(ICONV_TEnc2Enc);
  CloseHandle(ICONV_Enc2TEnc);
}

void InitIconv() {
  UnitStartLine("iconv.pp");
  // Must come first, since the handles are opened from the charset names chosen here.
  Get_Enc();
  Init_TEnc();
  Init_Unicode();
}

void DoneIconv() {
  UnitDoneLine("iconv.pp");
  Done_Handles();
}
