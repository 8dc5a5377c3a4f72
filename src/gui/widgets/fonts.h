#pragma once

#include "render/fonts.h"

namespace velbrook::gui {

// The windows take their fonts where the printed pages do.
using render::mapFontFamily;
using render::windowFont;

}  // namespace velbrook::gui
