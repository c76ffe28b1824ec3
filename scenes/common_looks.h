// The game's looks for the engine's generic renderers: the vector pictures of the special pieces.
#pragma once

#include "platform/render.h"

namespace scenes {

// A rocket with fins, a flame and two sparkles, in the renderer's colour.
platform::PicturePtr FireworkPicture();
// A dark round bomb with a cap, a fuse and a spark; the renderer's colour tints its body a little.
platform::PicturePtr BombPicture();

}  // namespace scenes
