#pragma once
// The panel that shows what went wrong over the game's picture: the text of an error, a Lua
// traceback or a content error, in white monospace on dark red across the top of the screen,
// wrapped at its width and cut with an ellipsis below half of the screen's height. Sized from the
// screen's width, so that it reads the same on every screen a picture is scaled to.
#include <string_view>

#include "ScreenPixels.h"

namespace render {

// Drawn into the pixels where they are.
void DrawErrorPanel(ScreenPixels& pixels, std::string_view text);

}  // namespace render
