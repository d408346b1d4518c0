// The sprite cache and the recolouring modes, checked pixel by pixel on
// small sheets (tests/fixtures/sdl).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/frontend_sdl/sdlsupport.h"

namespace {

using sdltest::ColourAt;
using sdltest::RGBA;
using sdltest::SdlTest;

class SpriteTest : public SdlTest {
protected:
  void SetUp() override {
    SdlTest::SetUp();
    std::filesystem::create_directory("Image");
    for (const char* f : {"hsva.png", "ramps.psc.png", "kept.nsc.png", "bands.png"})
      std::filesystem::copy_file(testsupport::FixturePath(std::string("sdl/") + f),
                                 std::string("Image/") + f);
  }
  static std::vector<RGBA> Row(SensibleSpritePtr s) {
    std::vector<RGBA> out;
    for (int x = 0; x < s->Img->w; ++x) out.push_back(ColourAt(s->Img, x, 0));
    return out;
  }
};

TEST_F(SpriteTest, CacheIdentity) {
  SensibleSpritePtr a = ConfirmSprite("bands.png", "", 64, 64);
  SensibleSpritePtr b = ConfirmSprite("bands.png", "", 64, 64);
  EXPECT_EQ(a, b);
  ASSERT_NE(a->Img, nullptr);
  SensibleSpritePtr c = ConfirmSprite("bands.png", "1 2 3 4 5 6 7 8 9", 64, 64);
  EXPECT_NE(a, c);
  EXPECT_EQ(LocateSpriteByNameColor("bands.png", "1 2 3 4 5 6 7 8 9"), c);
  EXPECT_EQ(LocateSpriteByNameColor("BANDS.png", ""), nullptr);  // names are exact
  // The last caller's frame size wins.
  EXPECT_EQ(ConfirmSprite("bands.png", "", 2, 1)->W, 2);
  // A missing file stays cached without an image and is not searched again.
  SensibleSpritePtr m = ConfirmSprite("missing.png", "", 8, 8);
  EXPECT_EQ(m->Img, nullptr);
  EXPECT_EQ(ConfirmSprite("missing.png", "", 8, 8), m);
}

TEST_F(SpriteTest, NamesFromDataStayInsideTheGameDirectory) {
  std::filesystem::create_directory("sub");
  // A relative name inside the game directory still loads...
  EXPECT_NE(ConfirmSprite("Image/bands.png", "", 4, 1)->Img, nullptr);
  EXPECT_NE(ConfirmSprite("Image\\bands.png", "", 4, 1)->Img, nullptr);
  // ...but names that climb out or start from the root are never opened,
  // even where the file is there.
  const std::string absolute = std::filesystem::absolute("Image/bands.png").string();
  for (const std::string& name : {std::string("sub/../Image/bands.png"),
                                 std::string("..\\") + std::filesystem::current_path().filename().string() +
                                     "\\Image\\bands.png",
                                 absolute, std::string("C:bands.png")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ConfirmSprite(name, "", 4, 1)->Img, nullptr);
  }
}

TEST_F(SpriteTest, CleanSpriteListDropsRecolouredOnly) {
  ConfirmSprite("bands.png", "", 4, 1);
  ConfirmSprite("bands.png", "1 2 3 4 5 6 7 8 9", 4, 1);
  ConfirmSprite("hsva.png", "9 9 9 9 9 9 9 9 9", 4, 1);
  CleanSpriteList();
  EXPECT_NE(LocateSpriteByNameColor("cursor.png", ""), nullptr);
  EXPECT_NE(LocateSpriteByNameColor("bands.png", ""), nullptr);
  EXPECT_EQ(LocateSpriteByNameColor("bands.png", "1 2 3 4 5 6 7 8 9"), nullptr);
  EXPECT_EQ(LocateSpriteByNameColor("hsva.png", "9 9 9 9 9 9 9 9 9"), nullptr);
}

TEST_F(SpriteTest, RemoveSpriteOfForeignEntryChangesNothing) {
  SensibleSpritePtr a = ConfirmSprite("bands.png", "", 4, 1);
  SensibleSprite stranger;
  SensibleSpritePtr p = &stranger;
  RemoveSprite(p);
  EXPECT_EQ(p, &stranger);
  EXPECT_EQ(LocateSpriteByNameColor("bands.png", ""), a);
  RemoveSprite(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(LocateSpriteByNameColor("bands.png", ""), nullptr);
}

TEST_F(SpriteTest, ColourStrings) {
  std::string s = "300 20 1000 4 5";
  TSDL_Color c;
  GenerateColor(s, c);
  EXPECT_EQ(c.R, 255);
  EXPECT_EQ(c.G, 20);
  EXPECT_EQ(c.B, 255);
  GenerateColor(s, c);  // numbers run out: 0
  EXPECT_EQ(c.R, 4);
  EXPECT_EQ(c.G, 5);
  EXPECT_EQ(c.B, 0);
  EXPECT_EQ(ScaleColorValue(100, 200), 100);
  EXPECT_EQ(ScaleColorValue(100, 256), 128);
  EXPECT_EQ(ScaleColorValue(100, 255), 127);
  EXPECT_EQ(ScaleColorValue(250, 256), 255);
}

TEST_F(SpriteTest, HueRecolouringOfAlphaSheets) {
  SensibleSpritePtr s = ConfirmSprite("hsva.png", "100 100 100 0 0 0 0 0 0", 4, 1);
  ASSERT_NE(s->Img, nullptr);
  EXPECT_TRUE(s->Alpha_Blending);
  std::vector<RGBA> want = {{0, 0, 0, 0}, {255, 255, 255, 200}, {127, 127, 127, 255}, {0, 0, 0, 255}};
  EXPECT_EQ(Row(s), want);
}

TEST_F(SpriteTest, RampRecolouringOfPscSheets) {
  SensibleSpritePtr s = ConfirmSprite("ramps.psc.png", "300 0 0 50 60 70 100 100 100", 4, 1);
  ASSERT_NE(s->Img, nullptr);
  std::vector<RGBA> want = {
      {100, 100, 100, 128},  // green ramp: C3 at level 200
      {0, 0, 0, 255},        // black is the bottom of the red ramp
      {255, 0, 0, 255},      // red ramp: C1 (300 counts as 255)
      {25, 30, 35, 255},     // yellow ramp: C2 at level 100
  };
  EXPECT_EQ(Row(s), want);
}

TEST_F(SpriteTest, AlphaSheetWithoutColoursLosesBlackAndBlue) {
  SensibleSpritePtr s = ConfirmSprite("hsva.png", "", 4, 1);
  ASSERT_NE(s->Img, nullptr);
  std::vector<RGBA> want = {{0, 0, 0, 0}, {255, 255, 255, 200}, {255, 0, 0, 255}, {0, 0, 0, 0}};
  EXPECT_EQ(Row(s), want);
}

TEST_F(SpriteTest, NscSheetsAreKept) {
  SensibleSpritePtr s = ConfirmSprite("kept.nsc.png", "1 2 3 4 5 6 7 8 9", 2, 1);
  ASSERT_NE(s->Img, nullptr);
  EXPECT_EQ(ColourAt(s->Img, 0, 0), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(ColourAt(s->Img, 1, 0), (RGBA{10, 20, 30, 40}));
}

// Opaque sheets are reduced to the four palette bands, which then take the
// three colours; pure blue stays the transparent colour.
TEST_F(SpriteTest, BandRecolouringOfOpaqueSheets) {
  SensibleSpritePtr s = ConfirmSprite("bands.png", "100 100 100 50 60 70 10 20 30", 4, 1);
  ASSERT_NE(s->Img, nullptr);
  EXPECT_FALSE(s->Alpha_Blending);
  EXPECT_EQ(s->Img->format->BitsPerPixel, Game_Screen->format->BitsPerPixel);
  EXPECT_TRUE(s->Img->flags & SDL_SRCCOLORKEY);
  auto rgb = [&](int x) {
    RGBA c = ColourAt(s->Img, x, 0);
    c.a = 255;
    return c;
  };
  EXPECT_EQ(rgb(0), (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(rgb(1), (RGBA{128, 128, 128, 255}));  // top of the red band: C1 at level 256
  EXPECT_EQ(rgb(2), (RGBA{127, 127, 127, 255}));  // grey stays grey
  EXPECT_EQ(rgb(3), (RGBA{12, 25, 38, 255}));     // top of the green band: C3 at level 256
}

// Frames are numbered row by row over the sheet.
TEST_F(SpriteTest, FramesOfASheet) {
  SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 128, 20, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(sheet, nullptr);
  const Uint32 colours[4] = {0x110000, 0x002200, 0x000033, 0x444444};
  for (int f = 0; f < 4; ++f) {
    SDL_Rect r{static_cast<Sint16>((f % 2) * 64), static_cast<Sint16>((f / 2) * 10), 64, 10};
    SDL_FillRect(sheet, &r, colours[f]);
  }
  SDL_FillRect(Game_Screen, nullptr, 0);
  DrawAnimImage(sheet, 64, 10, TSDL_Rect{5, 7, 0, 0}, 3);
  EXPECT_EQ(ColourAt(Game_Screen, 5, 7), (RGBA{0x44, 0x44, 0x44, 255}));
  EXPECT_EQ(ColourAt(Game_Screen, 68, 16), (RGBA{0x44, 0x44, 0x44, 255}));
  EXPECT_EQ(ColourAt(Game_Screen, 69, 7), (RGBA{0, 0, 0, 255}));
  DrawAnimImage(sheet, 64, 10, TSDL_Rect{200, 200, 0, 0}, 1);
  EXPECT_EQ(ColourAt(Game_Screen, 200, 200), (RGBA{0, 0x22, 0, 255}));
  SDL_FreeSurface(sheet);
  // A sprite without an image draws nothing.
  DrawSprite(ConfirmSprite("missing.png", "", 8, 8), TSDL_Rect{300, 300, 0, 0}, 0);
  DrawSprite(nullptr, TSDL_Rect{300, 300, 0, 0}, 0);
  EXPECT_EQ(ColourAt(Game_Screen, 300, 300), (RGBA{0, 0, 0, 255}));
}

}  // namespace
