// The scene-building helpers every group of UI scene data shares: placed, centred and stretched
// boxes, labels, pictures and icons, full-screen backdrops, and the game's two kinds of button
// (a rounded one with an optional icon and a caption, and a round one holding only an icon). Every
// button made here plays the "click" sound.
#pragma once

#include <optional>
#include <string>

#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "scenes/theme.h"

namespace scenes {

inline constexpr platform::Vec2 kCentre{0.5f, 0.5f};

// A child `name` of `size` reference pixels centred at `centre` from the `anchor` point.
platform::SceneObject& Box(platform::SceneObject& parent, const char* name, platform::Vec2 anchor,
                           platform::Vec2 centre, platform::Vec2 size);
// The same from the middle of the parent.
platform::SceneObject& Centred(platform::SceneObject& parent, const char* name,
                               platform::Vec2 centre, platform::Vec2 size);
// A child `name` over the whole parent, inset by `inset` reference pixels.
platform::SceneObject& Stretched(platform::SceneObject& parent, const char* name, float inset = 0);
// The size of `o`'s rectangle in its canvas's reference pixels when it differs from `last`, which
// then takes it; nothing while it is unchanged or `o` stands on no scaled canvas. A layout that
// depends only on its box's size runs again only when that size changes.
std::optional<platform::Vec2> ChangedReferenceSize(const platform::SceneObject& o,
                                                   platform::Vec2& last);

// A label on `o`.
platform::Text& AddText(platform::SceneObject& o, const std::string& text, float size,
                        platform::Color color = theme::kWhite, bool bold = true);
// A bold label on a new child `name` stretched over `parent`.
platform::Text& AddLabel(platform::SceneObject& parent, const char* name, float size,
                         platform::Color color,
                         platform::TextAlign align = platform::TextAlign::Center);

// A picture that lets presses through to whatever lies under it.
platform::Image& AddImage(platform::SceneObject& o, platform::Color color,
                          platform::ImageShape shape = platform::ImageShape::RoundedRect,
                          float radius = 24);
// An icon picture on a new child `name`, `size` pixels square.
platform::Image& AddIcon(platform::SceneObject& parent, const char* name, const char* icon,
                         platform::Vec2 anchor, platform::Vec2 centre, float size,
                         platform::Color color = theme::kWhite);
// A full-screen backdrop on `screen` that also keeps presses from reaching what lies below.
void AddBackdrop(platform::SceneObject& screen, platform::Color color);

// Makes a button's presses play the "click" sound.
void PlayClick(platform::Button& button);
// Makes `o` a rounded button of `color` with an optional icon at its left end and a caption in the
// child "Label".
platform::Button& MakeButton(platform::SceneObject& o, platform::Color color,
                             const std::string& caption, float fontSize, const char* icon = nullptr,
                             float iconSize = 0);
// Makes `o` a round button holding only an icon in the child "Icon".
platform::Button& MakeRoundButton(platform::SceneObject& o, const char* icon, float size,
                                  platform::Color color = theme::kRoundButton);

}  // namespace scenes
