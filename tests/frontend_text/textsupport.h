// Helpers of the text front-end tests: a headless screen and the byte
// classes of the two encodings the tests type in.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend/text/headless.h"
#include "frontend/text/screen.h"

namespace texttest {

// UTF-8: lead bytes give their character's length, continuation bytes 1.
inline int Utf8Class(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  if (b >= 0x80 && b <= 0xBF) return 1;
  return 0;
}

// A double-byte encoding of the EUC family: 0xA1..0xFE lead and trail.
inline int EucClass(unsigned char b) { return b >= 0xA1 && b <= 0xFE ? 2 : 0; }
inline bool EucTrail(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// A fresh headless screen for each test.
class ScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    crt::SetPresenter(&presenter);
    crt::SetByteClass(Utf8Class);
    crt::SetRemapKeys(false);
    crt::OpenScreen(80, 25);
    crt::KeyBufClear();
  }
  void TearDown() override {
    crt::CloseScreen();
    crt::SetPresenter(nullptr);
    crt::SetByteClass(nullptr, nullptr);
    crt::SetCharSpan(nullptr);
  }
  // Row text (1-based row), trailing blanks removed.
  static std::string Row(int row) {
    std::string s = crt::RowText(row - 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  crt::HeadlessPresenter presenter;
};

}  // namespace texttest

#include "core/base/program.h"
#include "core/base/ui4qm.h"
#include "frontend/text/congfx.h"
#include "frontend/text/context.h"
#include "frontend/text/textenc.h"
#include "core/base/iconv.h"

namespace texttest {

// The whole text front-end on a headless 80 x 25 screen.
class FrontEndTest : public ::testing::Test {
protected:
  void SetUp() override {
    Program_Kind = ProgramKind::TextWindow;
    ResetUI4QMDefaults();
    debug_ = Build_Debug;
    Build_Debug = false;  // no unit and trace lines in the test output
    crt::SetPresenter(&presenter);
    SEnc = TEnc = UTF8;
    textenc::UseTerminalEncoding();
    crt::SetRemapKeys(false);
    InitCongfx();
    InitContext();
    crt::KeyBufClear();
  }
  void TearDown() override {
    DoneContext();
    DoneCongfx();
    crt::SetPresenter(nullptr);
    crt::SetByteClass(nullptr, nullptr);
    crt::SetCharSpan(nullptr);
    SEnc = TEnc = SINGLEBYTE;
    Program_Kind = ProgramKind::Console;
    ResetUI4QMDefaults();
    Build_Debug = debug_;
  }
  bool debug_ = false;
  static std::string Row(int row) {
    std::string s = crt::RowText(row - 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The row's text within columns x1..x2 (1-based), trailing blanks removed.
  static std::string Cut(int row, int x1, int x2) {
    std::string s = crt::RowText(row - 1);
    s = s.substr(static_cast<std::size_t>(x1 - 1), static_cast<std::size_t>(x2 - x1 + 1));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  crt::HeadlessPresenter presenter;
};

}  // namespace texttest
