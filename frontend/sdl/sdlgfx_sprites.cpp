// The sprite cache: sheets loaded on demand, recoloured once per colour
// string, and drawn frame by frame onto Game_Screen.
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/base/errmsg.h"
#include "core/base/program.h"
#include "core/base/pseudosmartpointer.h"
#include "core/base/saturate.h"
#include "frontend/sdl/sdlgfx.h"
#include "platform/files.h"

namespace {

// Keeps sprite sheets in the linked list Game_Sprites, looked up by name and colour string
// together, and copies single frames from them to Game_Screen. ConfirmSprite searches the list and
// on a miss has AddSprite link an entry, load its file and recolour it, so later requests reuse
// the finished surface. Images with an alpha channel are recoloured pixel by pixel, the others
// through a 256-entry palette with blue as the transparent colour. The list owns its entries and
// their surfaces, so pointers handed out are good only until RemoveSprite, DisposeSpriteList or
// CleanSpriteList frees the entry.
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

struct RGB {
  int r, g, b;
};

RGB Scaled(const TSDL_Color& c, int level) {
  return RGB{ScaleColorValue(c.R, level), ScaleColorValue(c.G, level), ScaleColorValue(c.B, level)};
}

// Does not unlink the entry: the caller must take it out of the list and read Next beforehand,
// since Next is cleared here.
void FreeSprite(SensibleSprite* s) {
  if (s->Img) {
    if (Build_Debug) Trace_MemoryLeak("DisposeSpriteList() Dispose Img", s->Img);
    CheckAndNil_Pointer("DisposeSpriteList() Dispose", s->Img, true);
    SDL_FreeSurface(s->Img);
    s->Img = nullptr;
  }
  if (Build_Debug) Trace_MemoryLeak("DisposeSpriteList() Dispose", s);
  CheckAndNil_Pointer("DisposeSpriteList() Dispose", s, true);
  s->Name.assign(1, '\xff');
  s->Color.assign(1, '\xff');
  s->W = s->H = -32768;
  s->Next = nullptr;
  delete s;
}

// The recolouring frame shared by the three alpha variants: a 32-bit RGBA
// copy of the image, or nil when the copy cannot be made.
SDL_Surface* RGBACopy(SDL_Surface* img) {
  SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, img->w, img->h, 32,
                                          0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  if (!out) {
    ErrorMessage_Fork("ERROR: cannot make a surface of " + std::to_string(img->w) + " x " +
                      std::to_string(img->h) + " pixels for recolouring.");
    return nullptr;
  }
  // The source's alpha settings are saved and put back after the blit, so the caller's image is
  // left as it was. With blending on, the blit would mix into the empty copy and leave its alpha
  // at 0.
  Uint32 old_flags = img->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
  Uint8 old_alpha = img->format->alpha;
  SDL_SetAlpha(img, 0, 255);  // copy the alpha values, do not blend with them
  SDL_BlitSurface(img, nullptr, out, nullptr);
  SDL_SetAlpha(img, old_flags, old_alpha);
  SDL_SetAlpha(out, SDL_SRCALPHA | SDL_RLEACCEL, 255);
  return out;
}

// Runs change on each pixel of a new copy; img stays the caller's to free. Null comes back only
// for a null image or a failed copy; if the copy cannot be locked, it is returned without
// recolouring.
template <typename F>
SDL_Surface* RecolourRGBA(SDL_Surface* img, F change) {
  if (!img) return nullptr;
  SDL_Surface* out = RGBACopy(img);
  if (!out) return nullptr;
  if (SDL_LockSurface(out) < 0) {
    ErrorMessage("Surface can not locked.");
    return out;
  }
  if (out->format->BytesPerPixel != 4) {
    SDL_UnlockSurface(out);
    ErrorMessage("Surface is not 32bit RGB+alpha image.");
    return out;
  }
  for (int y = 0; y < out->h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < out->w; ++x) {
      Uint32 p = row[x];
      int r = (p >> 24) & 0xFF, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF, a = p & 0xFF;
      // The callback must leave all four values in 0 to 255, because they are packed below without
      // masking and a larger one would spill into its neighbour.
      change(r, g, b, a);
      row[x] = (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | Uint32(a);
    }
  }
  SDL_UnlockSurface(out);
  return out;
}

void SetRGB(int& r, int& g, int& b, const RGB& c) {
  r = c.r;
  g = c.g;
  b = c.b;
}

// The four bands of 64 levels: grey, red, yellow, green.
void BandPalette(SDL_Color* pal) {
  for (int t = 1; t <= 64; ++t) {
    // Levels run from 3 to 255 in steps of 4. Entries 0-63 are grey, 64-127 red, 128-191 yellow
    // and 192-255 green.
    Uint8 v = static_cast<Uint8>(4 * t - 1);
    pal[t - 1] = SDL_Color{v, v, v, 0};
    pal[63 + t] = SDL_Color{v, 0, 0, 0};
    pal[127 + t] = SDL_Color{v, v, 0, 0};
    pal[191 + t] = SDL_Color{0, v, 0, 0};
  }
}

void RecolouredBands(SDL_Color* pal, const TSDL_Color& c1, const TSDL_Color& c2,
                     const TSDL_Color& c3) {
  // Replaces the three coloured bands and leaves entries 0-63 alone, so greys keep their look.
  // Each entry keeps its rank in the ramp, which is what lets a palette change recolour pixels
  // already mapped.
  for (int t = 1; t <= 64; ++t) {
    RGB a = Scaled(c1, 4 * t), b = Scaled(c2, 4 * t), c = Scaled(c3, 4 * t);
    pal[63 + t] = SDL_Color{Uint8(a.r), Uint8(a.g), Uint8(a.b), 0};
    pal[127 + t] = SDL_Color{Uint8(b.r), Uint8(b.g), Uint8(b.b), 0};
    pal[191 + t] = SDL_Color{Uint8(c.r), Uint8(c.g), Uint8(c.b), 0};
  }
}

// Every pixel becomes the nearest palette entry; the colour key stays
// entry 0. (A blit to 8 bits would go through a coarse 3-3-2 table and lose
// the levels of the ramps.) Sheets hold few colours, so each is searched once.
void MapToNearest(SDL_Surface* img, SDL_Surface* out, const SDL_Color* pal) {
  const bool keyed = img->flags & SDL_SRCCOLORKEY;
  const Uint32 key = img->format->colorkey;
  std::unordered_map<Uint32, Uint8> found;
  SDL_LockSurface(img);
  SDL_LockSurface(out);
  const int bpp = img->format->BytesPerPixel;
  for (int y = 0; y < img->h; ++y) {
    const Uint8* src = static_cast<const Uint8*>(img->pixels) + y * img->pitch;
    Uint8* dst = static_cast<Uint8*>(out->pixels) + y * out->pitch;
    for (int x = 0; x < img->w; ++x) {
      Uint32 p = 0;
      const Uint8* q = src + x * bpp;
      switch (bpp) {
        case 1: p = *q; break;
        case 2: p = *reinterpret_cast<const Uint16*>(q); break;
        case 3: p = Uint32(q[0]) | (Uint32(q[1]) << 8) | (Uint32(q[2]) << 16); break;
        default: p = *reinterpret_cast<const Uint32*>(q); break;
      }
      if (keyed && p == key) {
        dst[x] = 0;
        continue;
      }
      // The cache is keyed by the raw pixel value, so the 256-entry search runs once per distinct
      // value.
      auto it = found.find(p);
      if (it == found.end()) {
        Uint8 r, g, b;
        SDL_GetRGB(p, img->format, &r, &g, &b);
        int best = 0;
        long best_d = -1;
        for (int i = 0; i < 256; ++i) {
          long dr = long{r} - pal[i].r, dg = long{g} - pal[i].g, db = long{b} - pal[i].b;
          long d = dr * dr + dg * dg + db * db;
          // The strict comparison gives ties to the lower index. A pixel of (200, 0, 0) lands on
          // entry 113, whose red is 199, at a squared distance of 1.
          if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
          }
        }
        it = found.emplace(p, static_cast<Uint8>(best)).first;
      }
      dst[x] = it->second;
    }
  }
  SDL_UnlockSurface(out);
  SDL_UnlockSurface(img);
}

}  // namespace

// Level 200 returns the value unchanged and lower levels darken it: 180 at level 100 gives 90.
// Above 200 it brightens, so 240 at level 255 comes to 306 and is held at 255.
uint8_t ScaleColorValue(int value, int level) {
  long v = static_cast<long>(value) * level / 200;
  if (v > 255) v = 255;
  if (v < 0) v = 0;
  return static_cast<uint8_t>(v);
}

// Reads three numbers from text and relies on ExtractValue to take them off it, so that AddSprite
// can call this three times on one string to get three colours.
void GenerateColor(std::string& text, TSDL_Color& colour) {
  int32_t v[3];
  for (int32_t& x : v) {
    x = ExtractValue(text);
    if (x > 255) x = 255;
    if (x < 0) x = 0;  // outside the format; kept in range rather than wrapped
  }
  colour.R = static_cast<uint8_t>(v[0]);
  colour.G = static_cast<uint8_t>(v[1]);
  colour.B = static_cast<uint8_t>(v[2]);
}

SensibleSpritePtr LocateSpriteByNameColor(const std::string& name, const std::string& color) {
  for (SensibleSpritePtr s = Game_Sprites; s; s = s->Next)
    if (s->Name == name && s->Color == color) return s;
  return nullptr;
}

// The entry is linked at the head of Game_Sprites before it is filled in, so the list owns it from
// here on, even if loading its image fails later.
SensibleSpritePtr NewSprite() {
  SensibleSpritePtr s = new (std::nothrow) SensibleSprite;
  if (!s) return nullptr;
  if (Build_Debug) Trace_MemoryLeak("NewSprite() New", s);
  s->Next = Game_Sprites;
  Game_Sprites = s;
  return s;
}

SDL_Surface* MakeSwapBitmap(SDL_Surface* img, const TSDL_Color& c1, const TSDL_Color& c2,
                            const TSDL_Color& c3) {
  if (!img) return nullptr;
  SDL_Color pal[256];
  BandPalette(pal);
  // Entry 0 stays blue in both palettes below, since AddSprite makes blue transparent again after
  // converting the result to the screen's format.
  pal[0] = SDL_Color{0, 0, 255, 0};
  SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, img->w, img->h, 8, 0, 0, 0, 0);
  if (!out) {
    ErrorMessage_Fork("ERROR: cannot make a surface of " + std::to_string(img->w) + " x " +
                      std::to_string(img->h) + " pixels for recolouring.");
    return nullptr;
  }
  SDL_SetPalette(out, SDL_LOGPAL | SDL_PHYSPAL, pal, 0, 256);
  SDL_FillRect(out, nullptr, 0);
  SDL_SetColorKey(out, SDL_SRCCOLORKEY, 0);
  // The order matters: pixels are matched against the plain bands first, then the palette is
  // swapped under them. Matching after the swap would compare the source with the new colours.
  // Entry 113, matched by a red of 200, ends up as exactly c1, because its level is 4 * 50 = 200.
  MapToNearest(img, out, pal);
  RecolouredBands(pal, c1, c2, c3);
  SDL_SetPalette(out, SDL_LOGPAL | SDL_PHYSPAL, pal, 0, 256);
  return out;
}

// Recolours in place without touching the pixel indices, so the sheet's own palette must already
// be laid out in the four bands. An image without a 256-entry palette is left unchanged.
void RedefinePalette(SDL_Surface* img, const TSDL_Color& c1, const TSDL_Color& c2,
                     const TSDL_Color& c3) {
  if (!img || !img->format->palette || img->format->palette->ncolors < 256) return;
  SDL_Color pal[256];
  BandPalette(pal);
  RecolouredBands(pal, c1, c2, c3);
  SDL_SetPalette(img, SDL_LOGPAL | SDL_PHYSPAL, pal, 0, 256);
}

SDL_Surface* MakeSwapBitmapRYGA(SDL_Surface* img, const TSDL_Color& c1, const TSDL_Color& c2,
                                const TSDL_Color& c3) {
  // Only exact hues are replaced: pure red by c1, equal red and green by c2, pure green by c3,
  // each at the pixel's own brightness. Other mixtures and the alpha stay as they are. Black falls
  // into the first case and remains black at level 0.
  return RecolourRGBA(img, [&](int& r, int& g, int& b, int&) {
    if (g == 0 && b == 0)
      SetRGB(r, g, b, Scaled(c1, r));
    else if (b == 0 && r == g)
      SetRGB(r, g, b, Scaled(c2, r));
    else if (r == 0 && b == 0)
      SetRGB(r, g, b, Scaled(c3, g));
  });
}

SDL_Surface* MakeSwapBitmapHSVA(SDL_Surface* img, const TSDL_Color& c1, const TSDL_Color& c2,
                                const TSDL_Color& c3) {
  return RecolourRGBA(img, [&](int& r, int& g, int& b, int& a) {
    double rf = r / 255.0, gf = g / 255.0, bf = b / 255.0;
    double mx = std::max({rf, gf, bf}), mn = std::min({rf, gf, bf});
    double delta = mx - mn;
    // Hue is measured in sixths of the circle: 0 red, 1 yellow, 2 green, 4 blue. Reds leaning to
    // blue come out negative and wrap, so (255, 0, 100) gives about 5.6.
    double h = 0;
    if (delta != 0) {
      if (rf == mx) {
        h = (gf - bf) / delta;
        if (h < 0) h += 6;
      } else if (gf == mx) {
        h = (bf - rf) / delta + 2;
      } else {
        h = (rf - gf) / delta + 4;
      }
    }
    double s = mx == 0 ? 0 : delta / mx;
    int v = static_cast<int>(std::trunc(mx * 255));
    // Weakly coloured pixels become grey at their brightest channel. Black has saturation 0 and is
    // caught here, so the next test makes only blue without red or green transparent.
    if (s < 0.5) {
      r = g = b = v;
    } else if (r == 0 && g == 0) {
      b = 0;
      // The hue picks the colour: above 4 or below 0.5 takes c1, up to 1.5 takes c2, the rest c3.
      // For example, (255, 180, 0) has a hue of about 0.71 and becomes c2 at level 255.
      a = 0;
    } else if (h > 4 || h < 0.5) {
      SetRGB(r, g, b, Scaled(c1, v));
    } else if (h < 1.5) {
      SetRGB(r, g, b, Scaled(c2, v));
    } else {
      SetRGB(r, g, b, Scaled(c3, v));
    }
  });
}

// For sheets without a colour string: a pixel with neither red nor green, black included, becomes
// fully transparent and the others are untouched.
SDL_Surface* MakeSwapBitmapBA(SDL_Surface* img) {
  return RecolourRGBA(img, [](int& r, int& g, int& b, int& a) {
    if (r == 0 && g == 0) {
      b = 0;
      a = 0;
    }
  });
}

// True when a relative sprite name cannot climb out of the directory it is
// looked up in: no leading separator or drive letter, no ".." step.
static bool SpriteNameStaysInside(const std::string& name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  // Splits at either kind of slash and compares whole steps, so "a/../b" is refused while "a..b"
  // passes.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

// An entry is returned even when the name is refused or no image loads; its Img is then null and
// the draw routines skip it. As it stays in the list, ConfirmSprite finds it again and does not
// retry the file.
SensibleSpritePtr AddSprite(const std::string& name, const std::string& color, int w, int h) {
  SensibleSpritePtr spr = NewSprite();
  if (!spr) return nullptr;
  spr->Name = name;
  spr->Color = color;
  // A frame size of at least 1 keeps the column division in DrawAnimImage valid.
  spr->W = static_cast<int16_t>(sat::Clamp(w, 1, sat::kI16Max));
  spr->H = static_cast<int16_t>(sat::Clamp(h, 1, sat::kI16Max));

  // Sprite names come from data and saved games ("SDL_SPRITE",
  // "SDL_PORTRAIT", point animations), so a name may only reach files inside
  // the game directory: absolute names and ".." steps are never opened.
  std::string path;
  if (!SpriteNameStaysInside(name)) {
    ErrorMessage_Fork("Sprite name refused: " + name);
  } else if (plat::FileExists(name)) {
    path = name;
  } else if (plat::FileExists("Image\\" + name)) {
    path = "Image\\" + name;
  }
  SDL_Surface* img = path.empty() ? nullptr : IMG_Load(plat::NativePath(path).c_str());
  if (img) {
    TSDL_Color c1, c2, c3;
    if (!color.empty()) {
      std::string work = color;
      GenerateColor(work, c1);
      GenerateColor(work, c2);
      GenerateColor(work, c3);
    }
    if (img->flags & SDL_SRCALPHA) {
      spr->Alpha_Blending = true;
      SDL_Surface* repl = img;
      // The file name steers the recolouring: ".nsc." keeps the image as loaded, ".psc." selects
      // the exact-hue variant, and other names go by hue range.
      bool keep = Contains(path, ".nsc.");
      if (!keep) {
        if (!color.empty())
          repl = Contains(path, ".psc.") ? MakeSwapBitmapRYGA(img, c1, c2, c3)
                                         : MakeSwapBitmapHSVA(img, c1, c2, c3);
        else
          repl = MakeSwapBitmapBA(img);
        // The variants return a new surface, so the loaded one is freed here. If recolouring
        // failed, repl is null and the sprite is left without an image.
        SDL_FreeSurface(img);
      }
      img = repl;
    } else {
      // The key must be set before recolouring, because MapToNearest reads it from the image to
      // find the transparent pixels.
      SDL_SetColorKey(img, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(img->format, 0, 0, 255));
      if (!color.empty() && !Contains(path, ".nsc.")) {
        if (UseAdvancedColoring && img->format->palette) {
          RedefinePalette(img, c1, c2, c3);
        } else {
          SDL_Surface* repl = MakeSwapBitmap(img, c1, c2, c3);
          SDL_FreeSurface(img);
          img = repl;
        }
      }
      if (img && Game_Screen && !Contains(path, ".nsc.")) {
        // Matching the screen's pixel format spares a conversion at each blit. If it fails, the
        // unconverted image is kept and still draws.
        SDL_Surface* conv = SDL_ConvertSurface(img, Game_Screen->format, SDL_SRCCOLORKEY);
        if (conv) {
          SDL_SetColorKey(conv, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                          SDL_MapRGB(conv->format, 0, 0, 255));
          SDL_FreeSurface(img);
          img = conv;
        }
      }
    }
  }
  spr->Img = img;
  if (!spr->Img && Build_Debug) ErrorMessage_Fork("Sprite data \"" + name + "\" is not found.");
  return spr;
}

bool PlainImageName(const std::string& name) { return plat::IsPlainFileName(name); }

SensibleSpritePtr ConfirmSprite(const std::string& name, const std::string& color, int w, int h) {
  SensibleSpritePtr s = LocateSpriteByNameColor(name, color);
  if (!s) s = AddSprite(name, color, w, h);
  if (s) {
    // The size is not part of the lookup, so the latest caller's frame size applies to everyone
    // who shares the entry.
    s->W = static_cast<int16_t>(sat::Clamp(w, 1, sat::kI16Max));
    s->H = static_cast<int16_t>(sat::Clamp(h, 1, sat::kI16Max));
  }
  return s;
}

// spr must be a variable of the caller's own, not Game_Sprites or a Next field: unlinking writes
// to that link before spr is used again. A null or unlisted pointer is reported and nothing is
// freed.
void RemoveSprite(SensibleSpritePtr& spr) {
  SensibleSpritePtr* p = &Game_Sprites;
  while (*p && *p != spr) p = &(*p)->Next;
  if (!*p || !spr) {
    ErrorMessage_Fork("ERROR- RemoveLink asked to remove a link that doesnt exist.");
    return;
  }
  *p = spr->Next;
  FreeSprite(spr);
  spr = nullptr;
}

void DisposeSpriteList(SensibleSpritePtr& list) {
  SensibleSpritePtr s = list;
  list = nullptr;
  while (s) {
    SensibleSpritePtr next = s->Next;
    FreeSprite(s);
    s = next;
  }
}

// Drops the recoloured entries and keeps those with an empty colour string. Pointers held to
// coloured sprites dangle afterwards and must be fetched again through ConfirmSprite.
void CleanSpriteList() {
  SensibleSpritePtr* p = &Game_Sprites;
  while (*p) {
    SensibleSpritePtr s = *p;
    if (!s->Color.empty()) {
      *p = s->Next;  // successor taken before the entry goes
      FreeSprite(s);
    } else {
      p = &s->Next;
    }
  }
}

// Frames are numbered from 0, left to right and then down. In a sheet 256 wide with w = 64 there
// are 4 columns, so frame 6 starts at x = 128, y = h. A frame beyond the sheet draws nothing, as
// SDL clips the source.
void DrawAnimImage(SDL_Surface* image, int w, int h, const TSDL_Rect& dest, int frame) {
  if (!image || !Game_Screen || w < 1 || h < 1) return;
  if (w > image->w) w = image->w;
  int cols = image->w / w;
  if (cols < 1) cols = 1;
  if (frame < 0) frame = 0;
  SDL_Rect src{static_cast<Sint16>((frame % cols) * w), static_cast<Sint16>((frame / cols) * h),
               static_cast<Uint16>(w), static_cast<Uint16>(h)};
  // A separate rectangle, because SDL writes the clipped result back into it; only the position of
  // dest is used.
  SDL_Rect at{dest.x, dest.y, 0, 0};
  SDL_BlitSurface(image, &src, Game_Screen, &at);
}

void DrawAnimImageRGBA(SDL_Surface* image, int w, int h, const TSDL_Rect& dest, int frame) {
  if (!image || !Game_Screen || w < 1 || h < 1) return;
  if (w > image->w) w = image->w;
  int cols = image->w / w;
  if (cols < 1) cols = 1;
  if (frame < 0) frame = 0;
  // Frames are counted from the middle of the sheet: with a height of 200, h = 50 and 4 columns,
  // frame 5 is read at y = 50 + 100 = 150.
  SDL_Rect src{static_cast<Sint16>((frame % cols) * w),
               static_cast<Sint16>((frame / cols) * h + image->h / 2), static_cast<Uint16>(w),
               static_cast<Uint16>(h)};
  SDL_Rect at{dest.x, dest.y, 0, 0};
  SDL_BlitSurface(image, &src, Game_Screen, &at);
}

void DrawSprite(SensibleSpritePtr spr, const TSDL_Rect& dest, int frame) {
  if (spr && spr->Img) DrawAnimImage(spr->Img, spr->W, spr->H, dest, frame);
}

void DrawAlphaSprite(SensibleSpritePtr spr, const TSDL_Rect& dest, int frame) {
  if (!spr || !spr->Img) return;
  if (spr->Alpha_Blending) {
    DrawAnimImageRGBA(spr->Img, spr->W, spr->H, dest, frame);
  } else {
    // The surface is shared through the cache, so its alpha is set back to opaque after drawing;
    // otherwise later DrawSprite calls would come out translucent too.
    SDL_SetAlpha(spr->Img, SDL_SRCALPHA, Alpha_Level);
    DrawAnimImage(spr->Img, spr->W, spr->H, dest, frame);
    SDL_SetAlpha(spr->Img, SDL_SRCALPHA, 255);
  }
}
