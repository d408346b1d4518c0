/*
 * Checks which encodings the program picks for its system and terminal sides, and how text is
 * converted and reordered between them. A test clears the locale variables with CleanEnvironment,
 * sets those it needs, builds Encodings to write and load the settings, and only then calls Start,
 * which chooses the encodings and opens the handles. The outcome is read from globals such as
 * SEnc, TEnc and Terminal_Charset, so both helpers undo their changes on leaving scope.
 * CleanEnvironment is declared first, so it is destroyed last and the variables return only after
 * the handles are closed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/base/conv.h"
#include "core/base/i18nmsg.h"
#include "core/base/iconv.h"
#include "core/base/program.h"
#include "tests/base/log_capture.h"
#include "tests/support/testsupport.h"

using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// The position in this list ties each name to its entry in saved_, so both loops must walk it in
// the same order.
const char* const kLocaleVariables[] = {"QUELLMARK_LANG", "LOCALE", "LC_ALL", "LC_MESSAGES",
                                        "LANGUAGE",       "LANG",   "SystemRoot", "windir"};

// Clears the locale variables for the test and puts them back afterwards.
class CleanEnvironment {
public:
  CleanEnvironment() {
    for (const char* name : kLocaleVariables) {
      const char* v = std::getenv(name);
      // An unset variable is kept apart from one set to empty text, as the destructor removes the
      // first and sets the second again.
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~CleanEnvironment() {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        ::setenv(kLocaleVariables[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kLocaleVariables[i]);
      }
    }
  }
  // Only names in kLocaleVariables are put back afterwards; any other name set here would outlive
  // the test.
  void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

private:
  std::vector<std::optional<std::string>> saved_;
};

// Settings file (empty text: none), message files loaded, encodings chosen
// and the handles opened the way the program starts them.
class Encodings {
public:
  // Stops before any encoding is chosen, so a test can still change globals or start a log capture
  // before Start. The "h" line fills the header line, which is never read as an entry; without it
  // the first setting would be lost.
  explicit Encodings(const std::string& settings, ProgramKind kind = ProgramKind::Console) {
    saved_kind_ = Program_Kind;
    Program_Kind = kind;
    std::filesystem::create_directory(tmp_.File("GameData"));
    if (!settings.empty()) WriteFile(tmp_.File("GameData/I18N_settings.txt"), "h\n" + settings);
    tmp_.ChangeInto();
    InitI18nMsg();
  }
  // Choose and open; false when a handle pair would not open.
  bool Start() {
    // The choice comes first because the handles are opened for the charsets it settles on. When
    // the first pair fails, the Unicode pair is not tried.
    Get_Enc();
    return Try_Init_TEnc() && Try_Init_Unicode();
  }
  // Runs while the temporary directory still exists, since tmp_ is destroyed after this body.
  // Terminal_BidiRTL has to be cleared by hand: a setting that starts with neither 'T' nor 'F'
  // leaves it as it was, so a true value would reach the next test.
  ~Encodings() {
    Done_Handles();
    DoneI18nMsg();
    Program_Kind = saved_kind_;
    Terminal_BidiRTL = false;
    SEnc = SINGLEBYTE;
    TEnc = SINGLEBYTE;
  }

private:
  TempDir tmp_;
  ProgramKind saved_kind_;
};

}  // namespace

TEST(ParseEncType, NamesAndPrefixes) {
  struct Case {
    const char* name;
    ENC_TYPE type;
    const char* charset;
  };
  // The charset is the upper-cased text after the first dot, so "a.b.c" gives "B.C"; without a dot
  // it is the whole name. The prefixes "SINGLEBYTE-", "MULTIBYTE-" and "2BYTE-" are dropped first.
  // Where nothing is left, as for "en_US.", ISO8859-1 stands in.
  const Case cases[] = {
      {"", SINGLEBYTE, "ISO8859-1"},
      {"SINGLEBYTE", SINGLEBYTE, "ISO8859-1"},
      {"C", SINGLEBYTE, "C"},
      {"MULTIBYTE-UTF-8", UTF8, "UTF-8"},
      {"en_US.UTF-8", UTF8, "UTF-8"},
      {"ja_JP.eucJP", EUCJP, "EUCJP"},
      {"EUC-JP", EUCJP, "EUC-JP"},
      {"2BYTE-EUC-KR", EUCKR, "EUC-KR"},
      {"zh_CN.euccn", EUCCN, "EUCCN"},
      {"euc-tw", EUCTW, "EUC-TW"},
      {"Shift_JIS", SJIS, "SHIFT_JIS"},
      {"ja_JP.SJIS", SJIS, "SJIS"},
      {"shift-jis", SJIS, "SHIFT-JIS"},
      {"MS932", CP932, "MS932"},
      {"cp932", CP932, "CP932"},
      {"ja_JP.ISO8859-15", SINGLEBYTE, "ISO8859-15"},
      {"SINGLEBYTE-ISO8859-7", SINGLEBYTE, "ISO8859-7"},
      {"a.b.c", SINGLEBYTE, "B.C"},
      {"en_US.", SINGLEBYTE, "ISO8859-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A stale value shows that the charset is overwritten for each name, the empty one included.
    std::string charset = "old";
    EXPECT_EQ(Parse_EncType(c.name, charset), c.type);
    EXPECT_EQ(charset, c.charset);
  }
}

TEST(LocaleEncodingValue, LinuxLocaleValues) {
  struct Case {
    const char* value;
    const char* want;  // empty: names no encoding
  };
  // What follows ':' or '@' is cut off, and "utf8" is respelled "UTF-8". A bare language such as
  // "en_US" names no encoding, while a bare charset such as "EUC-JP" does. An unknown charset
  // after a dot is still returned, so it fails only when the handles are opened.
  const Case cases[] = {
      {"", ""},
      {"C", ""},
      {"POSIX", ""},
      {"en_US", ""},
      {"en_US:en", ""},
      {"en_US.", ""},
      {"C.UTF-8", "C.UTF-8"},
      {"en_US.utf8", "en_US.UTF-8"},
      {"utf8", "UTF-8"},
      {"ja_JP.eucJP:en", "ja_JP.eucJP"},
      {"de_DE.UTF-8@euro", "de_DE.UTF-8"},
      {"EUC-JP", "EUC-JP"},
      {"ISO8859-15", "ISO8859-15"},
      {"SINGLEBYTE", "SINGLEBYTE"},
      {"xx_XX.NO-SUCH-CHARSET", "xx_XX.NO-SUCH-CHARSET"},
  };
  for (const Case& c : cases) EXPECT_EQ(Locale_EncodingValue(c.value), c.want) << c.value;
}

TEST(EncodingChoice, NoSettingsAndNoEnvironmentPassTextThrough) {
  CleanEnvironment env;
  Encodings enc("");
  LogCapture log;
  ASSERT_TRUE(enc.Start());
  EXPECT_EQ(SEnc, SINGLEBYTE);
  EXPECT_EQ(TEnc, SINGLEBYTE);
  EXPECT_EQ(System_Charset, "ISO8859-1");
  EXPECT_EQ(Terminal_Charset, "ISO8859-1");
  EXPECT_TRUE(log.Has("I18N_Settings: \"SYSTEM_ENCODING\" not found."));
  EXPECT_TRUE(log.Has("I18N_Settings: \"TERMINAL_ENCODING_DEFAULT\" not found."));
  // Bytes 1 to 255, with NUL left out. As both sides have the same charset, even bytes without a
  // printable form must come back unchanged.
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Conv_ToTEnc(all), all);
  EXPECT_EQ(Conv_FromTEnc(all), all);
  // A blank is always a punctuation unit, '<' and '>' always partners.
  EXPECT_EQ(Terminal_BidiRTL_Punctuation, " ");
  EXPECT_EQ(Terminal_BidiRTL_ConvPair1, "< ");
  EXPECT_EQ(Terminal_BidiRTL_ConvPair2, "> ");
}

TEST(EncodingChoice, FirstVariableThatNamesAnEncodingWins) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> vars;
    const char* settings;
    ENC_TYPE want;
    const char* charset;
  };
  // LC_ALL beats LANG whatever order they were set in. A variable that is empty, or holds
  // "en_US:en" or "C", is passed over and the next one asked. When none names an encoding, the
  // MSWIN default goes before the plain default, and with neither the terminal takes the system
  // encoding, as in the LOCALE row.
  const Case cases[] = {
      {{{"LANG", "ja_JP.eucJP"}, {"LC_ALL", "C.UTF-8"}}, "", UTF8, "UTF-8"},
      {{{"QUELLMARK_LANG", ""}, {"LC_MESSAGES", "ja_JP.SJIS"}}, "", SJIS, "SJIS"},
      {{{"LANGUAGE", "en_US:en"}, {"LANG", "en_US.UTF-8"}}, "", UTF8, "UTF-8"},
      {{{"LANG", "C"}}, "", SINGLEBYTE, "ISO8859-1"},
      {{{"LANG", "POSIX"}}, "TERMINAL_ENCODING_DEFAULT <EUC-KR>\n", EUCKR, "EUC-KR"},
      {{{"LOCALE", "C"}}, "SYSTEM_ENCODING <UTF-8>\n", UTF8, "UTF-8"},
      {{}, "TERMINAL_ENCODING_DEFAULT_MSWIN <CP932>\nTERMINAL_ENCODING_DEFAULT <EUC-KR>\n", CP932,
       "CP932"},
      {{{"QUELLMARK_LANG", "EUC-JP"}, {"LANG", "en_US.UTF-8"}}, "", EUCJP, "EUC-JP"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so variables set for one row cannot decide the next.
    CleanEnvironment env;
    for (const auto& [name, value] : c.vars) env.Set(name, value);
    Encodings enc(c.settings);
    LogCapture log;
    ASSERT_TRUE(enc.Start());
    EXPECT_EQ(TEnc, c.want) << c.charset;
    EXPECT_EQ(Terminal_Charset, c.charset);
  }
}

TEST(EncodingChoice, EucJpTerminalWithShiftJisSystemConvertsBothWays) {
  CleanEnvironment env;
  env.Set("LANG", "ja_JP.eucJP");
  Encodings enc("SYSTEM_ENCODING <Shift_JIS>\n");
  ASSERT_TRUE(enc.Start());
  EXPECT_EQ(TEnc, EUCJP);
  EXPECT_EQ(SEnc, SJIS);
  // 93 FA pairs with C6 FC, and 96 7B with CB DC. The trail byte 7B is also ASCII '{', so a
  // conversion that copied ASCII bytes one by one would spoil the second kanji.
  const std::string sjis = "Zorva \x93\xFA\x96\x7B";  // "Zorva" and two kanji
  const std::string eucjp = "Zorva \xC6\xFC\xCB\xDC";
  EXPECT_EQ(Conv_ToTEnc(sjis), eucjp);
  EXPECT_EQ(Conv_FromTEnc(eucjp), sjis);
}

TEST(EncodingChoice, Cp932AgainstEucJpOpensTheMicrosoftVariant) {
  // The circled digit one exists in CP932 and in the Microsoft variant of
  // EUC-JP, not in plain EUC-JP: it converts only when the substitution is made.
  CleanEnvironment env;
  env.Set("LANG", "ja_JP.eucJP");
  Encodings enc("SYSTEM_ENCODING <CP932>\n");
  ASSERT_TRUE(enc.Start());
  EXPECT_EQ(Terminal_Charset, "EUCJP");  // the globals keep their names
  // The character sits in row 13, cell 1 of the JIS grid. EUC adds 0xA0 to each: 13 gives 0xAD and
  // 1 gives 0xA1.
  EXPECT_EQ(Conv_ToTEnc(std::string("\x87\x40")), "\xAD\xA1");
}

TEST(EncodingChoice, UnknownEncodingGivesTheStartUpMessage) {
  CleanEnvironment env;
  env.Set("LANG", "xx_XX.NO-SUCH-CHARSET");
  Encodings enc("SYSTEM_ENCODING <UTF-8>\n");
  LogCapture log;
  EXPECT_FALSE(enc.Start());
  // The message names the bare charset, without the "xx_XX." of the locale value.
  EXPECT_TRUE(log.Has("iconv initialization failed. (system encoding \"UTF-8\", terminal encoding "
                      "\"NO-SUCH-CHARSET\")"));
}

TEST(EncodingChoice, UnicodeHandlesOnlyInTheGraphicalProgram) {
  CleanEnvironment env;
  {
    Encodings enc("SYSTEM_ENCODING <UTF-8>\n", ProgramKind::Console);
    ASSERT_TRUE(enc.Start());
    // The value iconv_open returns on failure also marks a handle that was not opened. The block
    // ends here so that the first Encodings closes its handles and restores Program_Kind before
    // the second is built.
    EXPECT_EQ(ICONV_Enc2UTF16, reinterpret_cast<iconv_t>(-1));
  }
  Encodings enc("SYSTEM_ENCODING <UTF-8>\n", ProgramKind::Graphical);
  ASSERT_TRUE(enc.Start());
  EXPECT_EQ(Conv_ToUni16(std::string("A\xC3\xA9")), u"A\u00E9");
  char out[16];
  EXPECT_EQ(Conv_ToUni16("A\xC3\xA9", 3, out, sizeof out), 2);  // units, not bytes
  // The low half of the unit comes first and no byte order mark stands before it.
  EXPECT_EQ(out[0], 'A');
}

// An escape is "#$" and two hex digits, so the two bytes of the kanji take eight characters. The
// literal is split before "b" because b is a hex digit and would be read as part of \xFC.
TEST(Conversion, UnconvertibleBytesBecomeTheEscapeForm) {
  CleanEnvironment env;
  env.Set("QUELLMARK_LANG", "ISO8859-1");
  Encodings enc("SYSTEM_ENCODING <EUC-JP>\n");
  ASSERT_TRUE(enc.Start());
  // A kanji has no Latin-1 form: each of its bytes is escaped on its own.
  EXPECT_EQ(Conv_ToTEnc(std::string("a\xC6\xFC" "b")), "a#$C6#$FCb");
}

TEST(Conversion, FromTheTerminalTwoBytesAreEscapedTogether) {
  CleanEnvironment env;
  env.Set("LC_ALL", "C.UTF-8");
  Encodings enc("SYSTEM_ENCODING <ISO8859-1>\n");
  ASSERT_TRUE(enc.Start());
  // Unlike the way to the terminal, two bad bytes share one "#$" with four digits.
  EXPECT_EQ(Conv_FromTEnc(std::string("x\xFF\xFEy")), "x#$FFFEy");
  EXPECT_EQ(Conv_FromTEnc(std::string("\xC3\xA9")), "\xE9");
  // A character cut off at the end: the single byte is escaped alone.
  EXPECT_EQ(Conv_FromTEnc(std::string("ab\xC3")), "ab#$C3");
  // The buffer form counts the bytes written and ends them with one NUL.
  char out[32];
  // The array has no NUL, so only the length passed bounds the reading. The result is 7: one byte
  // for 'x' and six for "#$FFFE".
  const char src[] = {'x', '\xFF', '\xFE'};
  EXPECT_EQ(Conv_FromTEnc(src, 3, out, sizeof out), 7);
  EXPECT_EQ(std::string(out), "x#$FFFE");
}

TEST(Conversion, OutputStopsWhileRoomIsLeftAndIsTerminated) {
  CleanEnvironment env;
  Encodings enc("");
  ASSERT_TRUE(enc.Start());
  const std::string src(100, 'a');
  // The filler shows which bytes a call has left alone.
  std::vector<char> out(60, '\x55');
  // 40 bytes: 38 usable, filled at once; then the two terminating NULs.
  EXPECT_EQ(Conv_ToTEnc(src.data(), 100, out.data(), 40), 38);
  EXPECT_EQ(out[38], 0);
  EXPECT_EQ(out[39], 0);
  EXPECT_EQ(out[40], '\x55');
  // This direction holds back one byte for its NUL, not two, so 10 bytes take 9 characters.
  EXPECT_EQ(Conv_FromTEnc(src.data(), 100, out.data(), 10), 9);
  EXPECT_EQ(out[9], 0);
  // Sizes below the reserve write nothing beyond the buffer.
  out.assign(60, '\x55');
  EXPECT_EQ(Conv_ToTEnc(src.data(), 100, out.data(), 1), 0);
  EXPECT_EQ(out[1], '\x55');
  // Negative lengths and sizes give 0 instead of being used as counts.
  EXPECT_EQ(Conv_ToTEnc(src.data(), -5, out.data(), -5), 0);
  EXPECT_EQ(out[0], 0);
}

TEST(Conversion, NeverReadsOrWritesOutsideItsBuffers) {
  // Every pair of a few encodings, random bytes, every small buffer size:
  // the guard bytes behind the destination stay untouched and the result
  // fits. Sources live in buffers of exactly their length, so a read past
  // the end shows under the address sanitizer.
  struct Pair {
    const char* terminal;
    const char* system;
  };
  const Pair pairs[] = {{"C.UTF-8", "ISO8859-1"}, {"ja_JP.eucJP", "Shift_JIS"},
                        {"ja_JP.eucJP", "CP932"},  {"en_US.ISO8859-1", "UTF-8"},
                        {"C.UTF-8", "EUC-KR"}};
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(8049);
  for (const Pair& p : pairs) {
    CleanEnvironment env;
    env.Set("LANG", p.terminal);
    Encodings enc(std::string("SYSTEM_ENCODING <") + p.system + ">\n", ProgramKind::Graphical);
    ASSERT_TRUE(enc.Start()) << p.system;
    for (int round = 0; round < 40; ++round) {
      // Lengths run from 0 to 39; with 0 the source pointer may be null.
      const std::size_t len = rng() % 40;
      std::vector<char> src(len);
      for (char& c : src) c = static_cast<char>(rng() % 256);
      for (int16_t dst_len = 0; dst_len < 48; ++dst_len) {
        using Fn = int16_t (*)(const char*, int16_t, char*, int16_t);
        // The element type picks the buffer form of each name, which also has a std::string form.
        const Fn fns[] = {Conv_ToTEnc, Conv_FromTEnc, Conv_ToUni16};
        // Bytes per counted unit and bytes held back for the terminator, by function. For
        // Conv_ToUni16 with 10 bytes, 10 - 2 leaves 8, so at most 4 units may be reported.
        const int unit[] = {1, 1, 2};
        const int reserve[] = {2, 1, 2};
        for (int f = 0; f < 3; ++f) {
          std::vector<char> dst(static_cast<std::size_t>(dst_len) + 8, '\x5A');
          const int16_t n = fns[f](src.data(), static_cast<int16_t>(len), dst.data(), dst_len);
          for (std::size_t g = static_cast<std::size_t>(dst_len); g < dst.size(); ++g) {
            ASSERT_EQ(dst[g], '\x5A') << p.system << " f" << f << " size " << dst_len;
          }
          ASSERT_GE(n, 0);
          // Below the reserve the difference would be negative, and even a correct 0 would fail
          // the bound.
          if (dst_len >= reserve[f]) {
            ASSERT_LE(n * unit[f], dst_len - reserve[f]);
          }
        }
      }
    }
  }
}

TEST(BidiRTL, ReordersRunsAndMirrorsBrackets) {
  CleanEnvironment env;
  env.Set("LC_ALL", "C.UTF-8");
  Encodings enc(
      "SYSTEM_ENCODING <UTF-8>\n"
      "bidiRTL_CONVERT_CHAR_PAIR1 <(>\n"
      "bidiRTL_CONVERT_CHAR_PAIR2 <)>\n");
  ASSERT_TRUE(enc.Start());
  struct Case {
    const char* in;
    const char* out;
  };
  // Runs between punctuation swap places but keep their inner order, and a bracket that moves is
  // replaced by its partner. "x(y" splits into x, ( and y, is put together backwards, and '('
  // turns into ')', giving "y)x". In "(ab)" both brackets move and turn, so the text looks
  // unchanged.
  const Case cases[] = {
      {"", ""},
      {"(ab)", "(ab)"},
      {"x(y", "y)x"},
      {"abc def", "def abc"},
      {"<a>", "<a>"},
      {"a\xC3\xA9" "b", "b\xC3\xA9" "a"},  // a multibyte character is a unit
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(Conv_BidiRTL(c.in), c.out) << c.in;
  // A character cut off at the end never reads past the text.
  EXPECT_EQ(Conv_BidiRTL(std::string("ab\xE3")), std::string("\xE3" "ab"));
}

TEST(BidiRTL, SettingSwitchesRightToLeftByItsFirstLetter) {
  struct Case {
    const char* value;
    bool before;
    bool after;
  };
  // 'T' switches on and 'F' switches off, both in upper case only. "true" matches neither, so the
  // earlier value stays, which the last two rows show from both sides.
  const Case cases[] = {{"TRUE", false, true}, {"False", true, false}, {"true", false, false},
                        {"true", true, true}};
  for (const Case& c : cases) {
    CleanEnvironment env;
    Encodings enc(std::string("TERMINAL_ENCODING_CONV_bidiRTL <") + c.value + ">\n");
    // Set between construction and Start, because Start is what applies the setting to the value
    // it finds.
    Terminal_BidiRTL = c.before;
    ASSERT_TRUE(enc.Start());
    EXPECT_EQ(Terminal_BidiRTL, c.after) << c.value;
  }
}
