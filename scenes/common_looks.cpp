/*
 * Composes two pictures as lists of simple shapes, each with its points, tone and fill. List order
 * is painting order: the disc goes in first as the ground, and highlights come last so that
 * nothing covers them. Points are centred on the disc with y upwards. Fixed tones keep their own
 * colour, while the others follow the colour of the renderer.
 */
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

// What the points mean depends on the kind: a centre for circles, balls and stars, two opposite
// corners for rectangles, two ends for a line, the outline for a polygon.
PictureShape Shape(Kind kind, std::vector<Vec2> points, Tone tone, float size = 1) {
  PictureShape s;
  s.kind = kind;
  s.points = std::move(points);
  s.tone = tone;
  s.size = size;
  return s;
}

// Works on its own copy of the shape and returns it, so it can wrap a Shape() call. The tone
// already set remains the inner one.
PictureShape Radial(PictureShape s, Tone outer, Vec2 centre, float reach) {
  s.fill = Fill::Radial;
  s.toneB = outer;
  s.centre = centre;
  s.reach = reach;
  return s;
}

// The special pieces stand on a disc of their own colour, lighter at the middle: bright against
// the dark cell in every colour theme, and round beside the square blocks.
PictureShape Disc() {
  return Radial(Shape(Kind::Circle, {{0, 0}}, Tone::Light(0.45f), 0.92f), Tone{}, {-0.2f, 0.25f},
                1.05f);
}

}  // namespace

platform::PicturePtr FireworkPicture() {
  const Tone dark = Tone::Shade(0.45f);
  auto p = std::make_shared<Picture>();
  p->name = "Firework";
  auto& s = p->shapes;
  s.push_back(Disc());
  // A white rocket banded in its colour, with dark fins and nose and a golden flame.
  s.push_back(Shape(Kind::Polygon, {{-0.15f, -0.46f}, {0.15f, -0.46f}, {0, -0.84f}},
                    Tone::Fixed(Color::Hex(0xFFC83D))));
  s.push_back(Shape(Kind::Polygon, {{-0.27f, -0.48f}, {-0.56f, -0.68f}, {-0.27f, -0.04f}}, dark));
  // Mirrors the left fin; the last two points change places, so both outlines run clockwise.
  s.push_back(Shape(Kind::Polygon, {{0.27f, -0.48f}, {0.27f, -0.04f}, {0.56f, -0.68f}}, dark));
  PictureShape body = Shape(Kind::RoundedRect, {{-0.29f, -0.51f}, {0.29f, 0.39f}},
                            Tone::Fixed(Color::Hex(0xE6EAF5)));
  // Radius and fill must be set before push_back, which stores a copy.
  body.radius = {0.4f, 0.16f};
  body.fill = Fill::Vertical;
  body.toneB = Tone::Fixed(kWhite);
  s.push_back(body);
  // As wide as the body and added after it; the other way round the body would hide the band.
  s.push_back(Shape(Kind::Rect, {{-0.29f, -0.09f}, {0.29f, 0.05f}}, Tone::Shade(0.8f)));
  s.push_back(Shape(Kind::Polygon, {{-0.31f, 0.37f}, {0.31f, 0.37f}, {0, 0.84f}}, dark));
  s.push_back(Shape(Kind::Star, {{0.6f, 0.6f}}, Tone::Fixed(kWhite, 0.95f), 0.26f));
  s.push_back(Shape(Kind::Star, {{-0.6f, 0.36f}}, Tone::Fixed(kWhite, 0.8f), 0.16f));
  return p;
}

platform::PicturePtr BombPicture() {
  auto p = std::make_shared<Picture>();
  p->name = "Bomb";
  auto& s = p->shapes;
  s.push_back(Disc());
  // A black bomb with its fuse lit.
  s.push_back(Shape(Kind::Ball, {{0, -0.12f}}, Tone{Color::Hex(0x262837), 0.88f, 1, 0, 1}, 0.46f));
  PictureShape cap =
      Shape(Kind::RoundedRect, {{-0.15f, 0.32f}, {0.15f, 0.5f}}, Tone::Fixed(Color::Hex(0x4A4E63)));
  cap.radius = {0.2f, 0.3f};
  s.push_back(cap);
  const Tone fuse = Tone::Fixed(Color::Hex(0x3A2A1A));
  s.push_back(Shape(Kind::Line, {{0, 0.47f}, {0.1f, 0.63f}}, fuse, 0.08f));
  // Starts slightly before the first stretch ends, so the bend shows no gap.
  s.push_back(Shape(Kind::Line, {{0.08f, 0.61f}, {0.28f, 0.69f}}, fuse, 0.08f));
  // The glow fades to nothing at 0.22, the circle's own size, and so has no hard edge.
  s.push_back(
      Radial(Shape(Kind::Circle, {{0.32f, 0.7f}}, Tone::Fixed(Color::Hex(0xFFD75A), 0.95f), 0.22f),
             Tone::Fixed(Color::Hex(0xFF8A3D), 0), {0.32f, 0.7f}, 0.22f));
  s.push_back(Shape(Kind::Star, {{0.32f, 0.7f}}, Tone::Fixed(Color::Hex(0xFFFFFF)), 0.2f));
  return p;
}

}  // namespace scenes
