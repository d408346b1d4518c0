// Drawing helpers the two halves of the information unit share. Each one
// keeps what it draws inside the given rectangle.
#pragma once

#include <string>

#include "frontend/sdl/sdlgfx.h"

namespace sdlinfo {

// Builds a rectangle from wide values, held to what SDL's fields can take.
TSDL_Rect Rect(long x, long y, long w, long h);

// One frame of a sprite at (x, y), cut at the edges of clip.
void DrawSpriteIn(SensibleSpritePtr spr, int x, int y, int frame, const TSDL_Rect& clip);

// A rendered text blitted with its top-left corner at (x, y), cut at the
// edges of clip; the surface is freed. Returns the rendered width (0 when
// the text renders to nothing).
int BlitText(TTF_Font* font, const std::string& text, FrontColor c, int x, int y,
             const TSDL_Rect& clip);

// The designation line of a panel; half advances by half a line.
void DesignationLine(VrennPtr Part, bool half);


bool Live(VrennPtr v);
int32_t NA(VrennPtr v, int g, int s);

}  // namespace sdlinfo
