// The encoding conversions and the right-to-left switch the graphical
// front-end draws text with.
#pragma once

#include "core/base/conv.h"
#include "core/base/iconv.h"
#include "core/base/texutil.h"
