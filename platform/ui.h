// User-interface widgets. A UICanvas marks the root of a screen-space UI; below it every UI object
// carries a UIRect that places it inside its parent's rectangle (anchors as fractions of the
// parent, offsets in reference pixels of a 1080 x 1920 portrait screen). Widgets are drawn in
// hierarchy order, later ones on top; the topmost raycast target under a press receives it.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

namespace platform {

class UICanvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortOrder = 0;  // canvases draw and receive clicks by ascending order, ties in scene order
  // Whether the canvas stands in the world at `planeDepth` (world z): it is drawn among the world's
  // objects, covering those behind it and covered by nearer ones, before every canvas that does
  // not. Clicks still go by sortOrder.
  bool inWorld = false;
  float planeDepth = 0;
  // Pixels per reference pixel for the current screen.
  float ScaleFactor() const;
  std::string_view Kind() const override { return "UICanvas"; }
};

class UIRect : public Component {
 public:
  Vec2 anchorMin{0, 0}, anchorMax{1, 1};  // fractions of the parent rectangle
  Vec2 offsetMin{0, 0}, offsetMax{0, 0};  // reference pixels added to the anchored corners
  // The rectangle in screen pixels (origin bottom-left); the whole screen for a UICanvas.
  Rect ScreenRect() const;
  std::string_view Kind() const override { return "UIRect"; }
  void Describe(JsonWriter& out) const override;
};

// Places a UI object: a box of `size` reference pixels centred at `center` relative to the anchor
// point `anchor` (fractions of the parent rectangle). Adds a UIRect when the object has none.
UIRect& PlaceUI(class SceneObject& object, Vec2 anchor, Vec2 center, Vec2 size);
// Stretches a UI object over its parent, inset by `inset` reference pixels on every side.
UIRect& StretchUI(class SceneObject& object, float inset = 0);

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 48;  // reference pixels
  bool bold = false;
  TextAlign align = TextAlign::Center;
  std::string_view Kind() const override { return "Text"; }
  void Describe(JsonWriter& out) const override;
};

enum class ImageShape { Rect, RoundedRect, Circle, Icon };
enum class FillMethod { None, Horizontal, Radial };

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  ImageShape shape = ImageShape::RoundedRect;
  float cornerRadius = 24;  // reference pixels, for RoundedRect
  std::string icon;         // for ImageShape::Icon: a name the front end knows ("music", "star"…)
  FillMethod fillMethod = FillMethod::None;
  bool raycastTarget = true;  // receives presses (and so blocks buttons behind it)

  float fillAmount() const { return fillAmount_; }
  // Held within 0 to 1.
  void SetFillAmount(float f);
  std::string_view Kind() const override { return "Image"; }
  void Describe(JsonWriter& out) const override;

 private:
  float fillAmount_ = 1;
};

class Button : public Component {
 public:
  Event<> onClick;
  bool interactable = true;
  // True while a press that started on this button is held (the front end draws it pressed).
  bool pressed = false;
  // Whether a held press draws the button pressed; off for a button as large as the screen, such
  // as a veil that closes a panel, which would otherwise shrink away from the screen's edges.
  bool pressedLook = true;
  // Interactable, and under no CanvasGroup that holds its buttons back: a press may click it.
  bool TakesPresses() const;
  std::string_view Kind() const override { return "Button"; }
  void Describe(JsonWriter& out) const override;
};

// Fades a UI subtree; the front end multiplies every widget's alpha below it. While not
// interactable, the buttons below take no presses (their images still cover what lies behind),
// e.g. while the group is still fading in; they are drawn as usual.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  std::string_view Kind() const override { return "CanvasGroup"; }
  void Describe(JsonWriter& out) const override;
};

// Turns pointer presses into button clicks: a click is a press and a release on the same
// interactable, visible button that is the topmost raycast target under the pointer both times.
class UISystem {
 public:
  explicit UISystem(class Engine& engine) : engine_(engine) {}
  // Runs once per frame after input is filled, before any hook.
  void Dispatch();
  // The topmost raycast target's button under a screen point, or none.
  Button* ButtonAt(Vec2 screen) const;

 private:
  class Engine& engine_;
  Ref<Button> pressed_;
};

}  // namespace platform
