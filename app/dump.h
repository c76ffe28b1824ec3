// The scene dump: the whole scene as JSON, so any behaviour can be checked from outside.
//
// {"scene", "frame", "time" (game seconds), "seed",
//  "camera": {"position", "orthographicSize", "screen": [w, h]} or null,
//  "objects": [{"path", "activeSelf", "activeInHierarchy", "layer", "position" (world),
//               "rect": {x, y, w, h} (UI objects) or "screen": [x, y] (world objects; a
//               world mesh such as a grid box or a piece's square adds the "rect" it is
//               drawn in, screen pixels),
//               "components": [{"kind", "enabled", ...the component's Describe fields}]}]}
//
// Objects are every live object, depth first, inactive ones included.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace app {

std::string DumpScene(platform::Engine& engine);

// Writes the dump of the current frame to `path`; false with a message in `error`.
bool WriteDump(platform::Engine& engine, const std::string& path, std::string* error);

}  // namespace app
