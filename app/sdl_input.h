// From SDL's window events to the engine's input: the letterboxed play area inside the window,
// window coordinates to play-area pixels (origin bottom-left), and the mouse and touch fingers as
// the one pointer. Pure logic on SDL_Event values, separate from the event loop, so it is tested
// without a display; only ViewOfWindow asks SDL for a window's sizes, for the desktop window and
// the web page alike.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/math.h"

namespace platform {
class Input;
}

namespace app {

// A rectangle of the renderer's output in real pixels, origin top-left (SDL's convention).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(PixelRect a, PixelRect b) = default;
};

// The largest rectangle of aspect aspectW : aspectH that fits an output of outW x outH pixels,
// centred (bars left and right, or above and below). Never smaller than 1 x 1.
PixelRect FitPlayArea(int outW, int outH, int aspectW, int aspectH);

// Where the play area is and how window coordinates relate to output pixels (HiDPI: a window of
// 540 x 960 points may have 1080 x 1920 pixels).
struct View {
  PixelRect area;             // the play area in output pixels
  float pixelsPerPointX = 1;  // output pixels per window coordinate unit
  float pixelsPerPointY = 1;
  int outW = 1, outH = 1;  // the output size in pixels
};

// The view of `window` as `renderer` draws it: the output size and the pixels per window point as
// SDL reports them (each at least 1), and the play area of aspect aspectW : aspectH fitted in the
// output (FitPlayArea; the whole output when an aspect side is 0).
View ViewOfWindow(SDL_Window* window, SDL_Renderer* renderer, int aspectW = 0, int aspectH = 0);

// A window position (SDL mouse coordinates) as play-area pixels with the origin at the bottom-left,
// clamped to the play area when it lies on a letterbox bar or outside.
platform::Vec2 WindowToPlay(const View& view, float windowX, float windowY);
// A touch position (SDL's normalised 0..1 window coordinates) as play-area pixels.
platform::Vec2 TouchToPlay(const View& view, float normX, float normY);

// Feeds SDL events into the engine's input for the coming frame. The left mouse button is pointer
// button 0. One touch finger at a time is followed, as the first touch and as the pointer; the
// mouse events SDL synthesises from touches are dropped, so a tap counts once.
class InputMapper {
 public:
  void SetView(const View& view) { view_ = view; }
  const View& view() const { return view_; }
  // True when the event was pointer or touch input (consumed here).
  bool Handle(const SDL_Event& event, platform::Input& input);
  // The window lost focus or the mouse left for good: a held press ends where it is, so no drag
  // stays stuck.
  void Release(platform::Input& input);
  bool fingerDown() const { return finger_.has_value(); }

 private:
  View view_;
  std::optional<SDL_FingerID> finger_;
  SDL_TouchID touch_ = 0;
  bool mouseHeld_ = false;
  platform::Vec2 last_;
};

}  // namespace app
