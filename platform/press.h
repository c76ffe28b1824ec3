// Pressing a button as a person would: the one place that finds the screen point where a press
// reaches a button, or says why no press can. Scripts, the autoplay, key bindings, replays and
// tests all press buttons through it.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

class Engine;
class Button;

struct PressPoint {
  Vec2 at;  // the centre of the button's rectangle, in screen pixels
  Button* button = nullptr;
  std::string problem;  // empty when a press at `at` reaches the button
  bool ok() const { return problem.empty(); }
};

// Where a press reaches the Button on the object at `path` (slash-separated names from a root).
// The problem names the path: no object, no Button or UIRect, inactive, switched off, not
// interactable, or covered by another widget at its centre.
PressPoint FindPressPoint(Engine& engine, std::string_view path);
// The same for a button already at hand; `what` names it in the problem.
PressPoint FindPressPoint(Engine& engine, Button* button, std::string_view what);

// Clicks the button at `path` through its click event, as a press and release at its press
// point would, without moving the pointer (for keys and replayed key clicks). False with the
// reason in `problem` when no press could reach it.
bool ClickButton(Engine& engine, std::string_view path, std::string* problem = nullptr);

}  // namespace platform
