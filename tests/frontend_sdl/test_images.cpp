// The shipped sprite sheets: each one loads, holds whole frames of the size
// the drawing code asks for, and has enough of them for the frame numbers it
// uses. Sheets recoloured per owner carry the four-band palette so that team
// colours land on their painted parts.

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"

namespace {

using testsupport::DataPath;

struct SheetSpec {
  const char* name;
  int w, h;     // frame size
  int frames;   // frames the game draws from this sheet
  bool banded;  // recoloured per owner
  int blank = -1;  // a frame meant to draw nothing
};

const SheetSpec kSheets[] = {
    {"big_terrain.png", 64, 96, 42, false},
    {"meta_terrain.png", 64, 96, 15, false},
    {"iso_64b.png", 64, 64, 5, false},
    {"target64.png", 64, 64, 3, false},
    {"default_items.png", 64, 64, 6, false},
    {"pointanimation.png", 64, 64, 70, false},
    {"blast64.png", 64, 64, 10, false},
    {"nodamage64.png", 64, 64, 10, false},
    {"misc_parry.png", 64, 64, 5, false},
    {"misc_miss.png", 64, 64, 5, false},
    {"wall_earth.png", 64, 96, 16, false},
    {"wall_mumetal.png", 64, 96, 16, false},
    {"wall_stone.png", 64, 96, 16, false},
    {"wall_industrial.png", 64, 96, 16, false},
    {"wall_extra_b.png", 64, 96, 16, false},
    {"wall_cap.png", 64, 96, 16, false, 0},  // no corner to fill
    {"hill_1.png", 64, 96, 16, false},
    {"hill_2.png", 64, 96, 16, false},
    {"hill_3.png", 64, 96, 16, false},
    {"off_map.png", 16, 16, 6, false},
    {"minimap.png", 3, 3, 52, false},
    {"interact.png", 4, 16, 14, false},
    {"modules.png", 16, 16, 188, false},
    {"backdrops.png", 100, 150, 1, false},
    {"altimeter.png", 26, 65, 9, false},
    {"speedometer.png", 26, 65, 10, false},
    {"statusfx.png", 10, 12, 50, false},
    {"otherfx.png", 10, 12, 14, false},
    {"cursor.png", 8, 16, 1, false},
    {"btr_default.png", 64, 64, 8, true},
    {"zoa_default.png", 64, 64, 8, true},
    {"ghu_default.png", 64, 64, 8, true},
    {"ara_default.png", 64, 64, 8, true},
    {"aer_default.png", 64, 64, 8, true},
    {"orn_default.png", 64, 64, 8, true},
    {"ger_default.png", 64, 64, 8, true},
    {"hvf_default.png", 64, 64, 8, true},
    {"gca_default.png", 64, 64, 8, true},
    {"cha_m_citizen.png", 64, 64, 8, true},
    {"cha_f_citizen.png", 64, 64, 8, true},
    {"cha_pilot.png", 64, 64, 8, true},
    {"monster_drone.png", 64, 64, 8, true},
    {"por_m_1.png", 100, 150, 1, true},
    {"por_f_1.png", 100, 150, 1, true},
};

struct Surface {
  SDL_Surface* s = nullptr;
  explicit Surface(const std::string& path) : s(IMG_Load(path.c_str())) {}
  ~Surface() {
    if (s) SDL_FreeSurface(s);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

Uint32 Pixel(SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: { Uint16 v; std::memcpy(&v, p, 2); return v; }
    case 3: return static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16;
    default: { Uint32 v; std::memcpy(&v, p, 4); return v; }
  }
}

bool IsKey(SDL_Surface* s, Uint32 pixel) {
  Uint8 r, g, b;
  SDL_GetRGB(pixel, s->format, &r, &g, &b);
  return r == 0 && g == 0 && b == 255;
}

// The pixels of one frame, for comparing frames.
std::vector<Uint32> Frame(SDL_Surface* s, const SheetSpec& spec, int n) {
  const int cols = s->w / spec.w;
  const int x0 = (n % cols) * spec.w, y0 = (n / cols) * spec.h;
  std::vector<Uint32> out;
  for (int y = 0; y < spec.h; ++y)
    for (int x = 0; x < spec.w; ++x) out.push_back(Pixel(s, x0 + x, y0 + y));
  return out;
}

}  // namespace

TEST(ShippedImages, EverySheetHoldsWholeFramesAndDrawsEachOne) {
  for (const SheetSpec& spec : kSheets) {
    SCOPED_TRACE(spec.name);
    Surface img(DataPath(std::string("Image/") + spec.name));
    ASSERT_NE(img.s, nullptr) << IMG_GetError();
    EXPECT_EQ(img.s->w % spec.w, 0);
    EXPECT_EQ(img.s->h % spec.h, 0);
    EXPECT_GE((img.s->w / spec.w) * (img.s->h / spec.h), spec.frames);
    // Opaque sheets: transparency comes from the blue colour key, so the
    // drawing code treats them as keyed images.
    EXPECT_EQ(img.s->format->Amask, 0u);
    ASSERT_EQ(SDL_LockSurface(img.s), 0);
    for (int n = 0; n < spec.frames; ++n) {
      bool drawn = false;
      for (Uint32 p : Frame(img.s, spec, n)) drawn = drawn || !IsKey(img.s, p);
      EXPECT_EQ(drawn, n != spec.blank) << "frame " << n;
    }
    SDL_UnlockSurface(img.s);
  }
}

// Recoloured sheets use the band palette exactly: grey, then red, yellow and
// green ramps of 64 levels, entry 0 the transparent blue. Band recolouring
// then maps every pixel to itself before the bands take the owner's colours.
TEST(ShippedImages, RecolouredSheetsUseTheBandPalette) {
  for (const SheetSpec& spec : kSheets) {
    if (!spec.banded) continue;
    SCOPED_TRACE(spec.name);
    Surface img(DataPath(std::string("Image/") + spec.name));
    ASSERT_NE(img.s, nullptr) << IMG_GetError();
    ASSERT_EQ(img.s->format->BitsPerPixel, 8);
    ASSERT_NE(img.s->format->palette, nullptr);
    const SDL_Palette* pal = img.s->format->palette;
    ASSERT_GE(pal->ncolors, 256);
    EXPECT_EQ(pal->colors[0].r, 0);
    EXPECT_EQ(pal->colors[0].g, 0);
    EXPECT_EQ(pal->colors[0].b, 255);
    for (int i = 1; i < 256; ++i) {
      const int v = 4 * (i % 64) + 3;
      const int band = i / 64;
      const SDL_Color c = pal->colors[i];
      const int er = v, eg = (band == 0 || band == 2 || band == 3) ? v : 0;
      const int want_r = (band == 3) ? 0 : er;
      const int want_g = (band == 1) ? 0 : eg;
      const int want_b = (band == 0) ? v : 0;
      EXPECT_EQ(c.r, want_r) << "entry " << i;
      EXPECT_EQ(c.g, want_g) << "entry " << i;
      EXPECT_EQ(c.b, want_b) << "entry " << i;
    }
    // Some of each sheet is painted in the first colour, so an owner's
    // colours always show.
    ASSERT_EQ(SDL_LockSurface(img.s), 0);
    bool painted = false;
    for (int y = 0; y < img.s->h && !painted; ++y)
      for (int x = 0; x < img.s->w && !painted; ++x) painted = Pixel(img.s, x, y) / 64 == 1;
    SDL_UnlockSurface(img.s);
    EXPECT_TRUE(painted);
  }
}

// A mecha or a person looks a different way in each of its eight facings.
TEST(ShippedImages, FacingFramesDiffer) {
  for (const SheetSpec& spec : kSheets) {
    if (!spec.banded || spec.frames != 8) continue;
    SCOPED_TRACE(spec.name);
    Surface img(DataPath(std::string("Image/") + spec.name));
    ASSERT_NE(img.s, nullptr);
    ASSERT_EQ(SDL_LockSurface(img.s), 0);
    std::vector<std::vector<Uint32>> frames;
    for (int n = 0; n < 8; ++n) frames.push_back(Frame(img.s, spec, n));
    SDL_UnlockSurface(img.s);
    for (int a = 0; a < 8; ++a)
      for (int b = a + 1; b < 8; ++b) EXPECT_NE(frames[a], frames[b]) << a << " and " << b;
  }
}
