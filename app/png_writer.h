// The screenshot's PNG writer: an ARGB8888 picture as 8-bit RGB (the screen is opaque).
#pragma once

#include <SDL.h>

#include <string>

namespace app {

// Encodes `surface` (ARGB8888) into `out`. Each row is filtered by its difference to the row
// above and deflated at zlib's fastest level with run-length matches only, a few rows at a time,
// so no full-size copy of the picture is made, and a large picture in bands on up to four
// threads: a screenshot ends a run and should not hold it up. False with the reason when zlib
// fails.
bool EncodePng(const SDL_Surface& surface, std::string& out, std::string* why);

}  // namespace app
