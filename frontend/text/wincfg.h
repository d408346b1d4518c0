// The text window's settings file "win.cfg": font, window position and the
// palette. Read once when the window is made; a missing file keeps the
// defaults.
#pragma once

#include <cstdint>
#include <string>

extern const char* const WIN_CONFIG_FILE;  // "win.cfg"

struct WinConfig {
  int FontH = 15, FontW = 7;
  std::string FontName = "Terminal";
  int FontWeight = 0;
  int Win_X = -1, Win_Y = -1;  // -1: centred
  // Palette as Windows colour values 0x00BBGGRR.
  std::uint32_t ColorTable[16] = {};
};

// The defaults: the configuration's text-window font and the default
// palette.
WinConfig DefaultWinConfig();
// Applies one line of the file.
void ApplyWinCfgLine(WinConfig& cfg, const std::string& line);
// Reads "win.cfg" (in the working directory) over the defaults.
WinConfig LoadWinCfg();
// The red, green and blue of a palette entry.
void PaletteRGB(const WinConfig& cfg, int index, int* r, int* g, int* b);
