/*
 * Builders for screens: they add a child or a component, fill in its fields and hand it back for
 * further settings. Box() and Stretched() do the placing, by anchor and size or by filling the
 * parent, and the text, icon and button builders stand on them. AddImage() turns pointer hits off,
 * so whatever must take hits either turns them on again or makes its own Image.
 */
#include "scenes/common_widgets.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/life.h"

namespace scenes {

using namespace platform;

SceneObject& Box(SceneObject& parent, const char* name, Vec2 anchor, Vec2 centre, Vec2 size) {
  SceneObject& o = parent.AddChild(name);
  PlaceUI(o, anchor, centre, size);
  return o;
}

SceneObject& Centred(SceneObject& parent, const char* name, Vec2 centre, Vec2 size) {
  return Box(parent, name, kCentre, centre, size);
}

SceneObject& Stretched(SceneObject& parent, const char* name, float inset) {
  SceneObject& o = parent.AddChild(name);
  StretchUI(o, inset);
  return o;
}

// For repeated calls with the same `last`: a size comes back only when it has changed, in canvas
// units, so 540 × 960 pixels at a factor of 0.5 give 1080 × 1920. An empty result means no change
// or no usable canvas yet, and `last` then stays as it was.
std::optional<Vec2> ChangedReferenceSize(const SceneObject& o, Vec2& last) {
  const auto* rect = o.GetComponent<UIRect>();
  const auto* canvas = o.GetComponentInParent<UICanvas>();
  if (!rect || !canvas) return std::nullopt;
  const float k = canvas->ScaleFactor();
  if (k <= 0) return std::nullopt;
  const Rect screen = rect->ScreenRect();
  const Vec2 size{screen.w / k, screen.h / k};
  // An exact comparison will do, since an unchanged screen gives the same quotients again.
  if (size.x == last.x && size.y == last.y) return std::nullopt;
  last = size;
  return size;
}

Text& AddText(SceneObject& o, const std::string& text, float size, Color color, bool bold) {
  auto& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.bold = bold;
  return label;
}

Text& AddLabel(SceneObject& parent, const char* name, float size, Color color, TextAlign align) {
  Text& text = AddText(Stretched(parent, name), "", size, color);
  text.align = align;
  return text;
}

Image& AddImage(SceneObject& o, Color color, ImageShape shape, float radius) {
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.shape = shape;
  image.cornerRadius = radius;
  image.raycastTarget = false;
  return image;
}

Image& AddIcon(SceneObject& parent, const char* name, const char* icon, Vec2 anchor, Vec2 centre,
               float size, Color color) {
  SceneObject& o = Box(parent, name, anchor, centre, {size, size});
  Image& image = AddImage(o, color, ImageShape::Icon);
  image.icon = icon;
  return image;
}

void AddBackdrop(SceneObject& screen, Color color) {
  Image& image = AddImage(screen, color, ImageShape::Rect);
  // Takes the hits on free areas, so that they do not go through to what lies behind the screen.
  image.raycastTarget = true;
}

// Adds a listener without replacing any. The button makers below already call it, so a second call
// on their buttons would play the sound twice.
void PlayClick(Button& button) {
  Engine* engine = &button.engine();
  button.onClick.AddListener(LifeOf(button), [engine] { engine->audio().PlaySound("click"); });
}

Button& MakeButton(SceneObject& o, Color color, const std::string& caption, float fontSize,
                   const char* icon, float iconSize) {
  // Not made with AddImage(), which would turn off pointer hits on the button's face.
  Image& image = o.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = theme::kButtonRadius;
  Button& button = o.AddComponent<Button>();
  PlayClick(button);
  // Placement goes by the icon's centre, hence half its size: the left edge then lies exactly one
  // margin inside the button.
  if (icon) AddIcon(o, "Icon", icon, {0, 0.5f}, {theme::kButtonMargin + iconSize / 2, 0}, iconSize);
  if (!caption.empty()) {
    SceneObject& label = Stretched(o, "Label");
    // A margin on both sides inside the button, and a gap after the icon, so that a long
    // caption (set smaller to keep within) never touches either.
    UIRect& rect = *label.GetComponent<UIRect>();
    rect.offsetMin.x =
        icon ? theme::kButtonMargin + iconSize + theme::kIconCaptionGap : theme::kButtonMargin;
    // Negative because it is measured from the right edge, and inwards is to the left.
    rect.offsetMax.x = -theme::kButtonMargin;
    AddText(label, caption, fontSize);
  }
  return button;
}

Button& MakeRoundButton(SceneObject& o, const char* icon, float size, Color color) {
  Image& image = o.AddComponent<Image>();
  image.color = color;
  image.shape = ImageShape::Circle;
  Button& button = o.AddComponent<Button>();
  PlayClick(button);
  // `size` sets only the icon, 60 for a button of 100; the button's own rectangle must be placed
  // by the caller.
  AddIcon(o, "Icon", icon, kCentre, {0, 0}, size * 0.6f);
  return button;
}

}  // namespace scenes
