// Conversion of text between the system encoding (all game data and typed
// names), the terminal encoding (window, console, input) and UTF-16 (font
// rendering), and the reordering of text for right-to-left display.
//
// The buffer routines take a source and its length in bytes and a
// destination and its size in bytes. They never read past the source nor
// write past the destination: conversion stops while a little room is left
// (16 bytes, 8 from the terminal) and the output is always terminated. A
// byte that does not convert shows as "#$" and its two hexadecimal digits
// ("#$A4"); from the terminal two bytes are taken at once ("#$A4A2").
#pragma once

#include <cstdint>
#include <string>

// System -> UTF-16LE (graphical program). Result: 16-bit units written,
// not counting the 16-bit NUL that ends them.
int16_t Conv_ToUni16(const char* pSrc, int16_t SrcLen, char* pDst, int16_t DstLen);
// System -> terminal. Result: bytes written, not counting the two NULs.
int16_t Conv_ToTEnc(const char* pSrc, int16_t SrcLen, char* pDst, int16_t DstLen);
// Terminal -> system. Result: bytes written, not counting the NUL.
int16_t Conv_FromTEnc(const char* pSrc, int16_t SrcLen, char* pDst, int16_t DstLen);

// The same for whole strings of any length; the result holds everything
// the conversion produced (no terminator).
std::u16string Conv_ToUni16(const std::string& Msg);
std::string Conv_ToTEnc(const std::string& Msg);
std::string Conv_FromTEnc(const std::string& Msg);

// Visual order for a right-to-left display: runs of plain ASCII keep their
// inner order; every multibyte character, high byte, punctuation byte and
// bracket is a unit of its own; units and runs come out in reverse order,
// brackets swapped for their partners. Classified in the terminal encoding.
std::string Conv_BidiRTL(const std::string& Msg);
