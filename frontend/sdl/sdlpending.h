// Stand-ins for the encoding conversions that the foundation units will
// provide, kept in one place so the graphical front-end builds and tests
// meanwhile. They live in their own namespace, so they cannot collide with
// the real ones; when those arrive this header becomes includes of theirs.
// (sdlpending.cpp also carries replaceable stand-ins for the two message
// lookups whose header is in.)
#pragma once

#include <cstdint>
#include <string>

#include "core/base/iconv.h"
#include "core/base/texutil.h"

namespace sdlpending {

// System-encoding text to UTF-16 code units (no terminator): UTF-8 decoded,
// single-byte text as Latin-1; other encodings wait for the converter.
std::u16string Conv_ToUni16(const std::string& s);
std::string Conv_BidiRTL(const std::string& s);
extern bool Terminal_BidiRTL;

}  // namespace sdlpending

using namespace sdlpending;
