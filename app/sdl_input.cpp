/*
 * Fits a play area of a given aspect into the window and turns mouse and finger positions into its
 * pixels, with y pointing up. ViewOfWindow builds a View from SDL's sizes; both position
 * conversions scale to output pixels first, then share one helper that removes the bars and flips
 * y. InputMapper::Handle converts through the View it was last given and drives one pointer, held
 * by either the left mouse button or a single finger. Release ends whichever press is open.
 */
#include "app/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace app {

PixelRect FitPlayArea(int outW, int outH, int aspectW, int aspectH) {
  outW = std::max(outW, 1);
  outH = std::max(outH, 1);
  if (aspectW <= 0 || aspectH <= 0) return {0, 0, outW, outH};
  // Compare outW / outH with aspectW / aspectH without dividing.
  const long long lhs = static_cast<long long>(outW) * aspectH;
  // The products are 64-bit because two large sides could overflow an int.
  const long long rhs = static_cast<long long>(outH) * aspectW;
  PixelRect r;
  if (lhs > rhs) {  // wider than the play area: bars left and right
    r.h = outH;
    // For example, 1920 x 1080 at aspect 9 : 16 compares 30720 with 9720, so the height stays
    // 1080, the width 607.5 rounds to 608 and x becomes 656.
    r.w = static_cast<int>(std::lround(static_cast<double>(outH) * aspectW / aspectH));
  } else {  // taller: bars above and below
    r.w = outW;
    r.h = static_cast<int>(std::lround(static_cast<double>(outW) * aspectH / aspectW));
  }
  // An extreme aspect can round a side to 0: 1000 : 1 in a width of 100 gives a height of 0.1,
  // raised here to 1.
  r.w = std::clamp(r.w, 1, outW);
  r.h = std::clamp(r.h, 1, outH);
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

View ViewOfWindow(SDL_Window* window, SDL_Renderer* renderer, int aspectW, int aspectH) {
  View v;
  int ow = 1, oh = 1, ww = 1, wh = 1;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  SDL_GetWindowSize(window, &ww, &wh);
  v.outW = std::max(ow, 1);
  v.outH = std::max(oh, 1);
  // The floor of 1 keeps a window size of 0 from dividing by zero.
  v.pixelsPerPointX = static_cast<float>(v.outW) / static_cast<float>(std::max(ww, 1));
  v.pixelsPerPointY = static_cast<float>(v.outH) / static_cast<float>(std::max(wh, 1));
  v.area = FitPlayArea(v.outW, v.outH, aspectW, aspectH);
  return v;
}

namespace {
platform::Vec2 OutputToPlay(const View& view, float px, float py) {
  const float w = static_cast<float>(view.area.w), h = static_cast<float>(view.area.h);
  const float x = std::clamp(px - static_cast<float>(view.area.x), 0.0f, w);
  const float y = std::clamp(py - static_cast<float>(view.area.y), 0.0f, h);
  // With an area of 608 x 1080 at x 656, output pixel (960, 270) becomes (304, 810).
  return {x, h - y};
}
}  // namespace

platform::Vec2 WindowToPlay(const View& view, float windowX, float windowY) {
  return OutputToPlay(view, windowX * view.pixelsPerPointX, windowY * view.pixelsPerPointY);
}

platform::Vec2 TouchToPlay(const View& view, float normX, float normY) {
  return OutputToPlay(view, normX * static_cast<float>(view.outW),
                      normY * static_cast<float>(view.outH));
}

bool InputMapper::Handle(const SDL_Event& event, platform::Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL repeats every touch as a mouse event; the finger events already carried it.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      if (finger_) return true;  // a finger owns the pointer until it lifts
      last_ = WindowToPlay(view_, static_cast<float>(event.button.x),
                           static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.PointerDown(last_);
        mouseHeld_ = true;
      } else if (mouseHeld_) {
        // Only a press that was passed on is released: one ignored while a finger was down leaves
        // mouseHeld_ false, so its release sends no PointerUp.
        input.PointerUp(last_);
        mouseHeld_ = false;
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      if (finger_) return true;
      last_ = WindowToPlay(view_, static_cast<float>(event.motion.x),
                           static_cast<float>(event.motion.y));
      input.PointerMove(last_);
      return true;
    case SDL_FINGERDOWN:
      if (finger_) return true;  // one finger per drag; the others are ignored
      // The finger takes over from a held mouse, whose press ends at its last position first, so
      // the pointer is up before the finger presses it.
      if (mouseHeld_) {
        input.PointerUp(last_);
        mouseHeld_ = false;
      }
      finger_ = event.tfinger.fingerId;
      touch_ = event.tfinger.touchId;
      last_ = TouchToPlay(view_, event.tfinger.x, event.tfinger.y);
      input.TouchDown(last_);
      input.PointerDown(last_);
      return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Finger and device must both match, as ids may repeat across touch devices; events of other
      // fingers are still consumed.
      if (!finger_ || *finger_ != event.tfinger.fingerId || touch_ != event.tfinger.touchId)
        return true;
      last_ = TouchToPlay(view_, event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERMOTION) {
        input.TouchMove(last_);
        input.PointerMove(last_);
      } else {
        input.TouchUp();
        input.PointerUp(last_);
        finger_.reset();
      }
      return true;
    default:
      return false;
  }
}

// Clearing the held state also makes a late finger lift or button release do nothing in Handle, so
// a press is not ended twice. With nothing held, no event is sent.
void InputMapper::Release(platform::Input& input) {
  if (finger_) {
    input.TouchUp();
    input.PointerUp(last_);
    finger_.reset();
  } else if (mouseHeld_) {
    input.PointerUp(last_);
  }
  mouseHeld_ = false;
}

}  // namespace app
