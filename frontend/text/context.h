// Messages, keys and prompts of the text front-end, and the text-only forms
// of the front-end routines (boxes given as cells, palette colours).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/iconv.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/vrenns_base.h"
#include "frontend/frontend.h"

extern SmartPointer<SAtt> Text_Messages;
constexpr std::size_t WCLEN = 288;

// Writes a text of the system encoding at the cursor in the terminal
// encoding. `width` is the field a right-to-left console aligns it in.
void WriteMBCharStr(const std::string& text, int width);
// Bytes of the longest prefix of the text that fits n cells, never half a
// character.
std::size_t MBCharTrimedLength(const std::string& text, int n);

// The lines GameMsg puts in a box W cells wide (W = x2 - x1).
std::vector<std::string> WrapMessage(const std::string& msg, int width);
void GameMsg(const std::string& msg, int x1, int y1, int x2, int y2, std::uint8_t color);

// A menu with its box given as cells.
RPGMenu* CreateRPGMenu(FrontColor item_color, FrontColor select_color, int x1, int y1, int x2,
                       int y2);

// Asks for a direction: 0..7 (east, south-east, ... north-east), 8 for
// here, -1 for cancel.
std::int16_t DirKey();

// The console program's line editor. Returns 0 when the key was used, 255
// while a multibyte character is still arriving, or the key itself when it
// is one the editor leaves to the caller (Enter, Escape, ...).
unsigned char EditMBCharStr(std::string& base, int max_len, int max_width, unsigned char key,
                            const char* add_str, std::int8_t& state, std::string& mbchar_work);
// Trail bytes of a multibyte character in an encoding.
bool IsMBCharTrailByte(unsigned char b, ENC_TYPE encoding);

void InitContext();
void DoneContext();
// The programs' start-up step after InitContext: without the message list
// every menu and prompt would be blank, so the program stops with the
// message and exit code 1, as the graphical program does.
void RequireTextMessages();
void InitConmenus();
void DoneConmenus();
