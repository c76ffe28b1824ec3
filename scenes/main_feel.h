// The main scene's feedback on play, all presentation on the game's own events: a pop-up with the
// points of every blast over the lines it cleared, a veil and a "No more space" line over a lost
// board, and result screens that come in once the deciding move has been seen.
#pragma once

#include <optional>

#include "platform/scene.h"
#include "platform/scene_object.h"

namespace platform {
class Button;
class Camera;
}  // namespace platform

namespace scenes {

// The canvas of the feedback: over the board and the head-up display, under the screen set.
platform::SceneObject& BuildFeedbackCanvas(platform::Scene& scene);
// `board` with its feedback bound: the pop-ups go to `feedback` (a canvas from above).
platform::Template WithBlastFeedback(platform::Template board, platform::SceneObject& feedback);
// The result screens of the screen set `screens` come in after the deciding blast; a loss first
// shows its notice on `feedback`.
void BindResultEntrances(platform::SceneObject& screens, platform::SceneObject& feedback);

// The head-up display's score of the screen set `screens` rolls up to each new value: a label
// over the game's own, which stays the truth and is no longer drawn.
void BindScoreRollUp(platform::SceneObject& screens);

// The main menu's backdrop of the screen set `screens` takes on the colour theme of the moment
// (the camera's background, which the themes set) whenever `themeButton` steps it.
void BindMenuTheme(platform::SceneObject& screens, platform::Button& themeButton,
                   const platform::Camera& camera);

// A special piece `piece` whose blast has a burst of its own, larger than a square's, and plays
// `sound` ("bomb", "firework"). The burst takes `flame`, or else the piece's colour of the moment.
platform::Template WithSpecialBlast(platform::Template piece, const char* sound,
                                    std::optional<platform::Color> flame = std::nullopt);

// The praise a blast of `lines` full lines at once earns ("" under two lines).
const char* BlastPraise(int lines);

}  // namespace scenes
