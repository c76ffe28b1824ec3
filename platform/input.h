// The input state of one frame, filled by a backend (SDL window, headless script, replay) before
// the frame runs. Positions are screen pixels with the origin at the bottom-left.
#pragma once

#include "platform/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- read by the game ------------------------------------------------------------------------
  // Only button 0 (the primary pointer) exists.
  bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  Vec3 mousePosition() const { return {pointer_.x, pointer_.y, 0}; }
  int touchCount() const { return touchActive_ ? 1 : 0; }
  // The first touch; valid only while touchCount() > 0.
  Touch GetTouch(int) const { return touch_; }

  // --- written by backends ---------------------------------------------------------------------
  void PointerMove(Vec2 p) { pointer_ = p; }
  void PointerDown(Vec2 p) {
    pointer_ = p;
    down_ = true;
    held_ = true;
  }
  void PointerUp(Vec2 p) {
    pointer_ = p;
    up_ = true;
    held_ = false;
  }
  void TouchDown(Vec2 p) {
    touch_ = {0, p, TouchPhase::Began};
    touchActive_ = true;
  }
  void TouchMove(Vec2 p) {
    if (!touchActive_) return;
    touch_.position = p;
    touch_.phase = TouchPhase::Moved;
  }
  void TouchUp() { touchActive_ = false; }

  // Called by the engine at the end of each frame: edges are per frame, held state carries on.
  void EndFrame() {
    down_ = up_ = false;
    if (touchActive_ && touch_.phase != TouchPhase::Ended) touch_.phase = TouchPhase::Stationary;
  }

 private:
  Vec2 pointer_;
  bool down_ = false, up_ = false, held_ = false;
  Touch touch_;
  bool touchActive_ = false;
};

}  // namespace platform
