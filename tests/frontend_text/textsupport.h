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
