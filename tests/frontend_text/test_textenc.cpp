#include <gtest/gtest.h>

#include "core/base/iconv.h"
#include "frontend/text/textenc.h"

namespace {
// Runs a test with the game's texts in UTF-8 and an EUC-JP terminal.
struct EucJpTerminal {
  ENC_TYPE s = SEnc, t = TEnc;
  std::string sc = System_Charset, tc = Terminal_Charset;
  EucJpTerminal() {
    SEnc = UTF8;
    System_Charset = "UTF-8";
    TEnc = EUCJP;
    Terminal_Charset = "EUC-JP";
    Init_TEnc();
  }
  ~EucJpTerminal() {
    Done_Handles();
    SEnc = s;
    TEnc = t;
    System_Charset = sc;
    Terminal_Charset = tc;
  }
};
}  // namespace

TEST(TextEncoding, ScreenTextGoesOutAndComesBackInTheTerminalEncoding) {
  EucJpTerminal term;
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC";  // two characters
  const std::string eucjp = "\xC6\xFC\xCB\xDC";
  EXPECT_EQ(textenc::ToTerminal("Hi " + utf8), "Hi " + eucjp);
  EXPECT_EQ(textenc::FromTerminal(eucjp), utf8);
  // Cut to the buffer in whole terminal characters.
  EXPECT_EQ(textenc::ToTerminal(utf8, 3), "\xC6\xFC");
}
