/*
 * Walks a canvas's object tree and turns its widgets into a flat list of draw items, painting
 * nothing itself. CanvasItems starts UIItems at the canvas object with a default style; UIItems
 * adjusts the style for group alpha and button state, lists the object's components in order and
 * then recurses into its children. The style is passed by value, so a change reaches the object
 * and its subtree but not its siblings. The context is shared by the whole walk and collects the
 * items and the models already listed.
 */
#include "app/sdl_ui_draw.h"

#include <algorithm>
#include <cmath>

#include "app/sdl_model_draw.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace app {

namespace {

using platform::Component;
using platform::SceneObject;

constexpr float kPi = 3.14159265358979f;

bool Visible(const SceneObject& o) {
  return !o.destroyed() && o.activeSelf();
}

template <class T>
T* As(Component& c) {
  return dynamic_cast<T*>(&c);
}

}  // namespace

platform::Rect UIStyle::Apply(platform::Rect r) const {
  return {r.x * k + t.x, r.y * k + t.y, r.w * k, r.h * k};
}

Color UIStyle::Tint(Color c) const {
  c = Scaled(c, shade);
  // The disabled look: most of the hue is pulled towards the colour's own brightness, then it is
  // darkened and made more transparent. The weights add up to 1, so white has brightness 1.
  if (grey) {
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    c = Mix(c, {lum, lum, lum, c.a}, 0.8f);
    c = Scaled(c, 0.8f);
    c.a *= 0.65f;
  }
  c.a *= alpha;
  return c;
}

void UIItems(SceneObject& object, const platform::UICanvas& canvas, UIStyle style, UIContext& ctx) {
  if (auto* group = object.GetComponent<platform::CanvasGroup>(); group && group->enabled())
    style.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  // Group alpha is clamped to at most 1 and only multiplies on the way down, so nothing below
  // could become visible again and the subtree is skipped.
  if (style.alpha <= 0.001f) return;
  auto* rect = object.GetComponent<platform::UIRect>();
  if (auto* button = object.GetComponent<platform::Button>(); button && button->enabled()) {
    if (!button->interactable) {
      style.grey = true;
    } else if (button->pressed && button->pressedLook && rect) {
      // Pressed: a little darker and smaller, about the button's centre on the screen.
      style.shade *= 0.86f;
      const Vec2 pc = style.Apply(rect->ScreenRect()).Center();
      constexpr float s = 0.95f;
      // A point drawn at p * k + t moves to pc + (p * k + t - pc) * s, which gives the new t here
      // and the new k below. With the centre at 100, an edge at 80 moves to 81. The children
      // inherit both, so a label shrinks with its button.
      style.t = pc + (style.t - pc) * s;
      style.k *= s;
    }
  }
  // Taken after the button has changed k, so corner radii and font sizes shrink with the pressed
  // look.
  const float scale = canvas.ScaleFactor() * style.k;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    if (!c.enabled()) continue;
    if (auto* image = As<platform::Image>(c); image && rect) {
      platform::Rect r = style.Apply(rect->ScreenRect());
      const Color col = style.Tint(image->color);
      if (r.w <= 0 || r.h <= 0 || col.a <= 0) continue;
      Frame f = Frame::Of(r);
      const float fill = image->fillAmount();
      Look look;
      look.paint = col;
      if (image->fillMethod == platform::FillMethod::Radial) {
        // A timer: a pie of the inscribed ellipse from twelve o'clock, clockwise.
        if (fill <= 0) continue;
        look.kind = LookKind::Pie;
        look.a = kPi / 2;
        // The negative sweep runs clockwise: a fill of 0.25 covers the quarter from twelve to
        // three o'clock.
        look.b = -2 * kPi * fill;
        ctx.out.push_back(LookItem(f, std::move(look)));
        continue;
      }
      DrawItem item;
      if (image->fillMethod == platform::FillMethod::Horizontal && fill < 1) {
        if (fill <= 0) continue;
        // A 200 x 20 bar at fill 0.05 would be 10 wide, too narrow for its round ends, so it is
        // held at 20.
        if (image->shape == platform::ImageShape::RoundedRect) {
          // A rounded bar grows with its ends rounded, from a disc as wide as it is high.
          r.w = std::max(r.w * fill, std::min(r.w, r.h));
          f = Frame::Of(r);
        } else {
          // Other shapes keep their full frame and are cut instead, since narrowing the frame
          // would squash them.
          item.clipped = true;
          item.clip = {r.x, r.y, r.w * fill, r.h};
        }
      }
      switch (image->shape) {
        case platform::ImageShape::Rect:
          look.kind = LookKind::Rect;
          break;
        case platform::ImageShape::RoundedRect: {
          const float px = std::clamp(image->cornerRadius * scale, 0.0f, std::min(r.w, r.h) / 2);
          look.kind = LookKind::RoundedRect;
          // The look's radii are fractions of the half sizes: 10 px on a 200 x 40 box gives 0.1
          // and 0.5, which stays circular on the screen. The sizes are above zero here because
          // empty rectangles were skipped earlier.
          look.a = px / (r.w / 2);
          look.b = px / (r.h / 2);
          break;
        }
        case platform::ImageShape::Circle:
          look.kind = LookKind::Ellipse;
          break;
        case platform::ImageShape::Icon:
          look.kind = LookKind::Icon;
          look.name = image->icon;
          // Icons keep their proportions in a square, while a clip set above still measures the
          // fill across the whole rectangle.
          f = Frame::SquareIn(r);
          break;
      }
      item.kind = DrawItem::Kind::Look;
      item.frame = f;
      item.look = std::move(look);
      ctx.out.push_back(std::move(item));
    } else if (auto* text = As<platform::Text>(c); text && rect) {
      const platform::Rect r = style.Apply(rect->ScreenRect());
      const Color col = style.Tint(text->color);
      if (text->text.empty() || col.a <= 0) continue;
      const int align = text->align == platform::TextAlign::Left    ? 0
                        : text->align == platform::TextAlign::Right ? 2
                                                                    : 1;
      int px = static_cast<int>(std::lround(text->fontSize * scale));
      // Opaque text is rendered in its colour; translucent text is tinted when drawn.
      const bool tinted = col.a < 1;
      // Translucent text is rendered in white, so a fade reuses one texture instead of rendering
      // another for each alpha.
      const Color ink = tinted ? Color{1, 1, 1, 1} : col;
      TextCache::Line line = ctx.text.Get(text->text, px, text->bold, align, ink);
      // Text wider than its rectangle is set again at the size that fits.
      if (line.texture && r.w > 0 && static_cast<float>(line.w) > r.w) {
        // Truncation rounds towards the smaller size: 30 px text that is 300 wide in a 200 wide
        // rectangle is set at 20 px.
        px = static_cast<int>(static_cast<float>(px) * r.w / static_cast<float>(line.w));
        line = ctx.text.Get(text->text, px, text->bold, align, ink);
      }
      if (!line.texture) continue;
      const float w = static_cast<float>(line.w), h = static_cast<float>(line.h);
      const float x = align == 0 ? r.x : align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
      DrawItem item;
      item.kind = DrawItem::Kind::Texture;
      item.texture = line.texture;
      // Whole pixel positions let the texture be copied without resampling blur.
      item.dst = {std::round(x), std::round(r.y + (r.h - h) / 2), w, h};
      item.modulate = tinted ? col : Color{1, 1, 1, 1};
      Hasher hash;
      // Uses the final colour rather than the ink, so a fade changes the hash although the texture
      // stays the same.
      hash.Add(text->text).Add(px).Add(text->bold).Add(align).Add(col);
      hash.Add(item.dst.x).Add(item.dst.y).Add(item.dst.w).Add(item.dst.h);
      item.hash = hash.value();
      ctx.out.push_back(std::move(item));
    } else if (As<platform::MeshRenderer>(c)) {
      // A model: drawn once for the UI object that holds it, all of its meshes together.
      SceneObject* anchor = &object;
      while (anchor && !anchor->GetComponent<platform::UIRect>()) anchor = anchor->parent();
      // The insert succeeds once per anchor, so a model of several meshes gives one item, with the
      // style of the first mesh object reached.
      if (anchor && ctx.models.insert(anchor).second) {
        DrawItem item;
        item.kind = DrawItem::Kind::Model;
        item.anchor = anchor;
        item.style = style;
        item.hash = ModelHash(*anchor, style);
        ctx.out.push_back(std::move(item));
      }
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    SceneObject& child = object.child(i);
    // A nested canvas is left to its own CanvasItems call; walking it here would list its widgets
    // twice.
    if (!Visible(child) || child.GetComponent<platform::UICanvas>()) continue;
    UIItems(child, canvas, style, ctx);
  }
}

void CanvasItems(platform::UICanvas& canvas, UIContext& ctx) {
  // The set must start empty, or a model listed by an earlier call with this context would be left
  // out.
  ctx.models.clear();
  UIItems(canvas.object(), canvas, UIStyle{}, ctx);
}

}  // namespace app
