// The encodings of the run: which multibyte encoding the game text is in
// (SEnc) and which one the terminal, console or window expects (TEnc).
// Both are chosen once during start-up and stay fixed for the run; every
// byte classification without an explicit encoding uses SEnc.
//
// Include this file as "core/base/iconv.h"; the system <iconv.h> is a
// different header.
#pragma once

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
