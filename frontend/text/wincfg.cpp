/*
 * Builds the window's settings in two layers: defaults from the main configuration and palette,
 * then the lines of the settings file applied over them in order, so a later line wins. Each line
 * is consumed from the left, keyword first and then its values. Unknown keywords change nothing.
 */
#include "frontend/text/wincfg.h"

#include <algorithm>

#include "core/base/texutil.h"
#include "core/base/textlines.h"
#include "core/base/ui4qm.h"
#include "frontend/text/congfx.h"
#include "platform/files.h"

const char* const WIN_CONFIG_FILE = "win.cfg";

namespace {

// A number of the file: a 16-bit value; anything else is taken as 0 (which
// leaves the settings that need a positive value unchanged).
int Value16(std::string& s) {
  std::int32_t v = ExtractValue(s);
  return v < INT16_MIN || v > INT16_MAX ? 0 : v;
}

}  // namespace

WinConfig DefaultWinConfig() {
  WinConfig c;
  // The width is half the height rounded down, so 15 gives 7.
  c.FontH = MSWinGUI_FontSize > 0 ? MSWinGUI_FontSize : 15;
  c.FontW = c.FontH / 2;
  c.FontName = CutShortString(MSWinGUI_FontName, 31);
  c.FontWeight = MSWinGUI_FontWeight;
  for (int i = 0; i < 16; ++i) {
    FrontColor p = PaletteColor(i);
    // Red goes into the lowest byte: R 255, G 128, B 0 is stored as 0x000080FF.
    c.ColorTable[i] = static_cast<std::uint32_t>(p.B) << 16 | static_cast<std::uint32_t>(p.G) << 8 | p.R;
  }
  return c;
}

void ApplyWinCfgLine(WinConfig& cfg, const std::string& raw) {
  std::string line = raw;
  // Lines ending in CR LF would otherwise carry the CR into their last word, such as a font name.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line[0] == '%') return;
  std::string key = UpCase(ExtractWord(line));
  if (key == "FONTHEIGHT") {
    int n = Value16(line);
    if (n > 0) {
      cfg.FontH = n;
      cfg.FontW = n / 2;
    }
  } else if (key == "FONTNAME") {
    std::string name;
    // The words are joined again with single blanks, whatever stood between them in the file.
    for (std::string w = ExtractWord(line); !w.empty(); w = ExtractWord(line))
      name += (name.empty() ? "" : " ") + w;
    cfg.FontName = CutShortString(name);
  } else if (key == "WINPOS_X") {
    int n = Value16(line);
    if (n > 0) cfg.Win_X = n;
  } else if (key == "WINPOS_Y") {
    int n = Value16(line);
    if (n > 0) cfg.Win_Y = n;
  } else if (key == "FONTWEIGHT") {
    int n = Value16(line);
    if (n >= 1 && n <= 900) cfg.FontWeight = n;
  } else if (key == "COLOR") {
    int i = Value16(line);
    // Components outside 0..255 are held to that range.
    int a = std::clamp(Value16(line), 0, 255);
    int b = std::clamp(Value16(line), 0, 255);
    int c = std::clamp(Value16(line), 0, 255);
    // The first component lands in the high byte, which PaletteRGB reads as blue: "COLOR 4 0 0
    // 255" makes entry 4 pure red. An index outside 0 to 15 is ignored.
    if (i >= 0 && i <= 15)
      cfg.ColorTable[i] = static_cast<std::uint32_t>(a) * 65536u + static_cast<std::uint32_t>(b) * 256u +
                          static_cast<std::uint32_t>(c);
  }
}

WinConfig LoadWinCfg() {
  WinConfig cfg = DefaultWinConfig();
  ReadSettingsFile(WIN_CONFIG_FILE, "the default window settings are used",
                   [](const std::string& line, void* data) { ApplyWinCfgLine(*static_cast<WinConfig*>(data), line); },
                   &cfg);
  return cfg;
}

void PaletteRGB(const WinConfig& cfg, int index, int* r, int* g, int* b) {
  // The mask keeps the index inside the table: 17 reads entry 1.
  std::uint32_t v = cfg.ColorTable[index & 15];
  *r = static_cast<int>(v & 0xFF);
  *g = static_cast<int>((v >> 8) & 0xFF);
  *b = static_cast<int>((v >> 16) & 0xFF);
}
