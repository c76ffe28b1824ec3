#include "scenes/common_looks.h"

#include <memory>
#include <utility>

namespace scenes {

namespace {

using platform::Color;
using platform::Picture;
using platform::PictureShape;
using platform::Tone;
using platform::Vec2;
using Kind = PictureShape::Kind;
using Fill = PictureShape::Fill;

constexpr Color kWhite{1, 1, 1, 1};

PictureShape Shape(Kind kind, std::vector<Vec2> points, Tone tone, float size = 1) {
  PictureShape s;
  s.kind = kind;
  s.points = std::move(points);
  s.tone = tone;
  s.size = size;
  return s;
}

PictureShape Radial(PictureShape s, Tone outer, Vec2 centre, float reach) {
  s.fill = Fill::Radial;
  s.toneB = outer;
  s.centre = centre;
  s.reach = reach;
  return s;
}

}  // namespace

platform::PicturePtr FireworkPicture() {
  const Tone dark = Tone::Shade(0.62f);
  const Tone light = Tone::Light(0.35f);
  auto p = std::make_shared<Picture>();
  p->name = "Firework";
  auto& s = p->shapes;
  // A soft glow of its colour first, so the rocket reads as a special piece at a glance.
  s.push_back(Radial(Shape(Kind::Circle, {{0, 0}}, Tone::Light(0.35f, 0.5f)), Tone::Light(0.35f, 0),
                     {0, 0}, 1));
  s.push_back(Shape(Kind::Polygon, {{-0.18f, -0.54f}, {0.18f, -0.54f}, {0, -0.98f}},
                    Tone::Fixed(Color::Hex(0xFFC83D))));
  s.push_back(Shape(Kind::Polygon, {{-0.32f, -0.56f}, {-0.66f, -0.8f}, {-0.32f, -0.04f}}, dark));
  s.push_back(Shape(Kind::Polygon, {{0.32f, -0.56f}, {0.32f, -0.04f}, {0.66f, -0.8f}}, dark));
  PictureShape body =
      Shape(Kind::RoundedRect, {{-0.34f, -0.6f}, {0.34f, 0.46f}}, Tone::Shade(0.8f));
  body.radius = {0.4f, 0.16f};
  body.fill = Fill::Vertical;
  body.toneB = light;
  s.push_back(body);
  s.push_back(Shape(Kind::Rect, {{-0.34f, -0.1f}, {0.34f, 0.06f}}, Tone::Fixed(kWhite, 0.9f)));
  s.push_back(Shape(Kind::Polygon, {{-0.36f, 0.44f}, {0.36f, 0.44f}, {0, 0.98f}}, dark));
  s.push_back(Shape(Kind::Star, {{0.66f, 0.66f}}, Tone::Fixed(kWhite, 0.95f), 0.28f));
  s.push_back(Shape(Kind::Star, {{-0.68f, 0.4f}}, light, 0.18f));
  return p;
}

platform::PicturePtr BombPicture() {
  auto p = std::make_shared<Picture>();
  p->name = "Bomb";
  auto& s = p->shapes;
  s.push_back(Shape(Kind::Ball, {{0, -0.14f}}, Tone{Color::Hex(0x262837), 0.88f, 1, 0, 1}, 0.66f));
  PictureShape cap = Shape(Kind::RoundedRect, {{-0.18f, 0.42f}, {0.18f, 0.62f}},
                           Tone::Fixed(Color::Hex(0x4A4E63)));
  cap.radius = {0.2f, 0.3f};
  s.push_back(cap);
  const Tone fuse = Tone::Fixed(Color::Hex(0xC9A46B));
  s.push_back(Shape(Kind::Line, {{0, 0.58f}, {0.12f, 0.76f}}, fuse, 0.09f));
  s.push_back(Shape(Kind::Line, {{0.1f, 0.74f}, {0.32f, 0.82f}}, fuse, 0.09f));
  s.push_back(
      Radial(Shape(Kind::Circle, {{0.36f, 0.84f}}, Tone::Fixed(Color::Hex(0xFFD75A), 0.9f), 0.22f),
             Tone::Fixed(Color::Hex(0xFF8A3D), 0), {0.36f, 0.84f}, 0.22f));
  s.push_back(Shape(Kind::Star, {{0.36f, 0.84f}}, Tone::Fixed(Color::Hex(0xFFF3B0)), 0.2f));
  return p;
}

}  // namespace scenes
