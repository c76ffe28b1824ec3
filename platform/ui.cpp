/*
 * Works out where widgets lie on the screen and turns pointer presses into button clicks.
 * Rectangles are not stored: each request computes one from the nearest enclosing rectangle, up to
 * the canvas, which fills the screen. Hit testing uses these rectangles to find the topmost image
 * under the pointer, then looks upwards from it for a button. The per-frame dispatch remembers the
 * pressed button between press and release and fires the click only if both land on it.
 */
#include "platform/ui.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

namespace platform {

// The smaller ratio wins, so the whole reference area fits. A 1080 x 2400 screen against 1080 x
// 1920 gives min(1, 1.25) = 1.
float UICanvas::ScaleFactor() const {
  const float sx = engine().screenWidth() / referenceResolution.x;
  const float sy = engine().screenHeight() / referenceResolution.y;
  return std::min(sx, sy);
}

namespace {
const UICanvas* CanvasOf(const SceneObject& o) {
  return o.GetComponentInParent<UICanvas>();
}
}  // namespace

Rect UIRect::ScreenRect() const {
  const SceneObject& o = object();
  if (o.GetComponent<UICanvas>())
    return {0, 0, static_cast<float>(engine().screenWidth()),
            static_cast<float>(engine().screenHeight())};
  Rect parent{0, 0, static_cast<float>(engine().screenWidth()),
              static_cast<float>(engine().screenHeight())};
  // Ancestors without a rectangle are passed over, so plain grouping objects do not affect the
  // layout.
  for (const SceneObject* p = o.parent(); p; p = p->parent()) {
    if (auto* r = p->GetComponent<UIRect>()) {
      parent = r->ScreenRect();
      break;
    }
    if (p->GetComponent<UICanvas>()) break;
  }
  const UICanvas* canvas = CanvasOf(o);
  const float k = canvas ? canvas->ScaleFactor() : 1.0f;
  // Anchors scale with the parent, offsets with the canvas. In a parent at x = 0, 540 wide, with k
  // = 0.5, anchors of 0.5 and offsets of -100 and 100 give x from 270 - 50 = 220 to 270 + 50 =
  // 320.
  const float x0 = parent.x + anchorMin.x * parent.w + offsetMin.x * k;
  const float y0 = parent.y + anchorMin.y * parent.h + offsetMin.y * k;
  const float x1 = parent.x + anchorMax.x * parent.w + offsetMax.x * k;
  const float y1 = parent.y + anchorMax.y * parent.h + offsetMax.y * k;
  return {x0, y0, x1 - x0, y1 - y0};
}

void UIRect::Describe(JsonWriter& out) const {
  out.Key("rect").RectValue(ScreenRect());
}

UIRect& PlaceUI(SceneObject& object, Vec2 anchor, Vec2 center, Vec2 size) {
  UIRect* r = object.GetComponent<UIRect>();
  if (!r) r = &object.AddComponent<UIRect>();
  // With both anchors on one point, the parent's size moves the box but does not resize it.
  r->anchorMin = r->anchorMax = anchor;
  r->offsetMin = {center.x - size.x / 2, center.y - size.y / 2};
  r->offsetMax = {center.x + size.x / 2, center.y + size.y / 2};
  return *r;
}

UIRect& StretchUI(SceneObject& object, float inset) {
  UIRect* r = object.GetComponent<UIRect>();
  if (!r) r = &object.AddComponent<UIRect>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->offsetMin = {inset, inset};
  // Negative because offsets are added to the far corner: an inset of 20 in a parent 1080 wide at
  // factor 1 spans 20 to 1060.
  r->offsetMax = {-inset, -inset};
  return *r;
}

void Text::Describe(JsonWriter& out) const {
  out.Field("text", text);
}

void Image::SetFillAmount(float f) {
  if (!(f >= 0)) f = 0;  // NaN too
  if (f > 1) f = 1;
  fillAmount_ = f;
}

void Image::Describe(JsonWriter& out) const {
  out.Field("fill", fillAmount_);
  out.Key("color").ColorValue(color);
}

// One enabled group that is not interactable is enough to refuse, at any height; an interactable
// group nearer the button does not override it. Whether the button itself is enabled is tested in
// ButtonAt.
bool Button::TakesPresses() const {
  if (!interactable) return false;
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* group = o->GetComponent<CanvasGroup>();
        group && group->enabled() && !group->interactable)
      return false;
  return true;
}

void Button::Describe(JsonWriter& out) const {
  out.Field("interactable", interactable);
}

void CanvasGroup::Describe(JsonWriter& out) const {
  out.Field("alpha", alpha);
  out.Field("interactable", interactable);
}

// A button that is not interactable is still returned, so callers must ask TakesPresses
// themselves.
Button* UISystem::ButtonAt(Vec2 screen) const {
  // Canvases by sort order (stable, so ties keep scene order), widgets in hierarchy order; the
  // last raycast target containing the point is the topmost.
  std::vector<UICanvas*> canvases;
  Scene& scene = engine_.scene();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    SceneObject& r = scene.root(i);
    // The search below does not test the object it starts from for activity, so an inactive root
    // has to be skipped here.
    if (r.destroyed() || !r.activeSelf()) continue;
    for (UICanvas* c : r.GetComponentsInChildren<UICanvas>()) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](UICanvas* a, UICanvas* b) { return a->sortOrder < b->sortOrder; });
  const SceneObject* top = nullptr;
  for (UICanvas* canvas : canvases) {
    for (Image* img : canvas->object().GetComponentsInChildren<Image>()) {
      if (!img->raycastTarget || !img->enabled()) continue;
      // Only widgets of this canvas, not of a nested one drawn separately.
      if (img->object().GetComponentInParent<UICanvas>() != canvas) continue;
      auto* rect = img->object().GetComponent<UIRect>();
      // No early exit: later images are drawn on top, so each hit replaces the one before.
      if (rect && rect->ScreenRect().Contains(screen)) top = &img->object();
    }
  }
  if (!top) return nullptr;
  // The hit image may be a child of the button, such as its icon. If no button encloses the
  // topmost image, the result is none, and buttons behind it stay covered.
  Button* b = top->GetComponentInParent<Button>();
  if (!b || !b->enabled() || !b->object().activeInHierarchy()) return nullptr;
  return b;
}

void UISystem::Dispatch() {
  Input& in = engine_.input();
  const Vec2 p{in.mousePosition().x, in.mousePosition().y};
  if (in.GetMouseButtonDown(0)) {
    // Clears a press whose release was not handled, so two buttons do not both stay marked as
    // pressed.
    if (Button* old = pressed_.get()) old->pressed = false;
    Button* b = ButtonAt(p);
    pressed_ = (b && b->TakesPresses()) ? b : nullptr;
    if (Button* now = pressed_.get()) now->pressed = true;
    // A quick tap can bring the press and the release in the same frame: that is a click too.
    if (!in.GetMouseButtonUp(0)) return;
  }
  if (in.GetMouseButtonUp(0)) {
    Button* was = pressed_.get();
    // The press state is cleared before the click handler runs, so the handler may destroy the
    // button or change the UI without leaving a press behind.
    pressed_ = nullptr;
    if (!was) return;
    was->pressed = false;
    // Only the two end points count: dragging off the button and back before the release still
    // clicks. Interactability is asked again, as it may have changed during the hold.
    if (ButtonAt(p) == was && was->TakesPresses()) was->onClick.Invoke();
  }
}

}  // namespace platform
