// The UI's icons, drawn procedurally (no image files) in one colour with a few shades of it.
#pragma once

#include <string_view>

#include "app/sdl_painter.h"

namespace app {

// Draws the icon `name` filling the square frame; false (and a plain disc drawn) for a name the
// front end does not know.
bool DrawIcon(Painter& painter, const Frame& square, std::string_view name, Color color);

// Whether DrawIcon knows the name.
bool KnownIcon(std::string_view name);

}  // namespace app
