/*
 * Paints small named icons out of filled shapes, rings and lines, placed in a local square that
 * runs from about -1 to 1 with y pointing up. A name is looked up in one table, and the function
 * found there paints back to front, so later shapes cover earlier ones and reordering calls can
 * change the picture. Shades are derived from the colour passed in, and the few fixed colours
 * borrow its alpha. Nothing is remembered between calls. A new icon needs a drawing function and a
 * row in the table.
 */
#include "app/sdl_icons.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;

using IconFn = void (*)(Painter&, const Frame&, Color);

void Music(Painter& p, const Frame& f, Color c) {
  p.Circle(f, {-0.46f, -0.58f}, 0.27f, c);
  p.Circle(f, {0.48f, -0.38f}, 0.27f, c);
  p.Line(f, {-0.25f, -0.58f}, {-0.25f, 0.62f}, 0.13f, c);
  p.Line(f, {0.69f, -0.38f}, {0.69f, 0.82f}, 0.13f, c);
  // The beam ends on the outer edges of the stems: -0.25 - 0.13 / 2 = -0.315 and 0.69 + 0.13 / 2 =
  // 0.755. It climbs by 0.2, as the right note sits 0.2 higher than the left, so moving a stem
  // means moving the beam too.
  const Vec2 beam[4] = {{-0.315f, 0.46f}, {0.755f, 0.66f}, {0.755f, 0.92f}, {-0.315f, 0.72f}};
  p.Fill(f, beam, c);
}

void Sound(Painter& p, const Frame& f, Color c) {
  p.Rect(f.Sub(-0.88f, -0.28f, -0.48f, 0.28f), c);
  const Vec2 cone[4] = {{-0.5f, -0.28f}, {-0.08f, -0.7f}, {-0.08f, 0.7f}, {-0.5f, 0.28f}};
  p.Fill(f, cone, c);
  // Arc takes an inner and an outer radius, then a start angle and a turn in radians: from -45
  // degrees through 90, so both waves open to the right. They are centred on the cone's wide edge.
  p.Arc(f, {-0.08f, 0}, 0.32f, 0.46f, -kPi / 4, kPi / 2, c);
  p.Arc(f, {-0.08f, 0}, 0.64f, 0.78f, -kPi / 4, kPi / 2, c);
}

void Settings(Painter& p, const Frame& f, Color c) {
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * kPi / 4;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Each tooth starts at 0.55, inside the ring's outer radius of 0.74, so no gap shows between
    // tooth and ring.
    p.Line(f, d * 0.55f, d * 0.96f, 0.32f, c);
  }
  p.Arc(f, {0, 0}, 0.28f, 0.74f, 0, 2 * kPi, c);
}

void Star(Painter& p, const Frame& f, Color c) {
  std::array<Vec2, 10> rim;
  for (int i = 0; i < 10; ++i) {
    // Even points are tips and odd ones the notches between them, 36 degrees apart from the top.
    // The shift by 0.06 evens out the margins, since a star reaches less far down than up: the top
    // tip lands at 0.94 and the lower two at about -0.87. The point given to Fill is the star's
    // centre and must carry the same shift.
    const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float r = (i % 2 == 0) ? 1.0f : 0.44f;
    rim[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a) - 0.06f};
  }
  p.Fill(f, rim, c, {0, -0.06f});
}

void Gem(Painter& p, const Frame& f, Color c) {
  const Vec2 body[5] = {{-0.92f, 0.25f}, {-0.5f, 0.75f}, {0.5f, 0.75f}, {0.92f, 0.25f}, {0, -0.9f}};
  p.Fill(f, body, c);
  const Vec2 table[4] = {{-0.5f, 0.75f}, {0.5f, 0.75f}, {0.26f, 0.25f}, {-0.26f, 0.25f}};
  // White is given c's own alpha, so the mix lightens the colour without changing its opacity.
  p.Fill(f, table, Mix(c, {1, 1, 1, c.a}, 0.35f));
  const Vec2 facet[3] = {{0, -0.9f}, {0.92f, 0.25f}, {0.26f, 0.25f}};
  p.Fill(f, facet, Scaled(c, 0.72f));
}

void Lock(Painter& p, const Frame& f, Color c) {
  p.Arc(f, {0, 0.18f}, 0.3f, 0.5f, 0, kPi, c);
  // The legs continue the half ring: centred at 0.4 and 0.2 wide, they span 0.3 to 0.5, the ring's
  // two radii. Their lower ends reach below 0.18, where the body drawn next covers them.
  p.Line(f, {-0.4f, 0.2f}, {-0.4f, -0.05f}, 0.2f, c);
  p.Line(f, {0.4f, 0.2f}, {0.4f, -0.05f}, 0.2f, c);
  p.RoundedRect(f.Sub(-0.74f, -0.92f, 0.74f, 0.18f), 0.2f, 0.26f, c);
  const Color dark = Scaled(c, 0.45f);
  p.Circle(f, {0, -0.3f}, 0.13f, dark);
  p.Line(f, {0, -0.32f}, {0, -0.62f}, 0.11f, dark);
}

void Store(Painter& p, const Frame& f, Color c) {
  p.Arc(f, {0, 0.32f}, 0.24f, 0.38f, 0, kPi, c);
  const Vec2 bag[4] = {{-0.76f, -0.9f}, {0.76f, -0.9f}, {0.64f, 0.34f}, {-0.64f, 0.34f}};
  p.Fill(f, bag, c);
  p.Circle(f, {-0.3f, 0.08f}, 0.07f, Scaled(c, 0.5f));
  p.Circle(f, {0.3f, 0.08f}, 0.07f, Scaled(c, 0.5f));
}

void Close(Painter& p, const Frame& f, Color c) {
  p.Line(f, {-0.66f, -0.66f}, {0.66f, 0.66f}, 0.3f, c);
  p.Line(f, {-0.66f, 0.66f}, {0.66f, -0.66f}, 0.3f, c);
}

void Home(Painter& p, const Frame& f, Color c) {
  const Vec2 roof[3] = {{-0.98f, 0.04f}, {0, 0.92f}, {0.98f, 0.04f}};
  p.Fill(f, roof, c);
  // The walls around a door left open, so the button's own colour shows through it.
  p.Rect(f.Sub(-0.66f, -0.9f, -0.18f, 0.1f), c);
  p.Rect(f.Sub(0.18f, -0.9f, 0.66f, 0.1f), c);
  p.Rect(f.Sub(-0.18f, -0.34f, 0.18f, 0.1f), c);
}

void Play(Painter& p, const Frame& f, Color c) {
  const Vec2 tri[3] = {{-0.55f, -0.82f}, {0.85f, 0}, {-0.55f, 0.82f}};
  p.Fill(f, tri, c);
}

void Trophy(Painter& p, const Frame& f, Color c) {
  std::vector<Vec2> bowl{{-0.6f, 0.88f}};
  // Thirteen points for twelve steps, so both ends of the half circle are included: (-0.6, 0.45)
  // at i = 0, the bottom (0, -0.17) at i = 6 and (0.6, 0.45) at i = 12. Stopping at 11 would slant
  // the bowl's right side.
  for (int i = 0; i <= 12; ++i) {
    const float a = kPi + kPi * static_cast<float>(i) / 12;  // the lower half circle
    bowl.push_back({0.6f * std::cos(a), 0.45f + 0.62f * std::sin(a)});
  }
  bowl.push_back({0.6f, 0.88f});
  p.Fill(f, bowl, c, {0, 0.4f});
  p.Arc(f, {-0.6f, 0.52f}, 0.16f, 0.28f, kPi / 2, kPi, c);
  p.Arc(f, {0.6f, 0.52f}, 0.16f, 0.28f, -kPi / 2, kPi, c);
  // The stem's top at -0.1 runs into the bowl, whose lowest point is -0.17, and its foot into the
  // base at -0.5.
  p.Rect(f.Sub(-0.1f, -0.52f, 0.1f, -0.1f), c);
  p.RoundedRect(f.Sub(-0.46f, -0.92f, 0.46f, -0.5f), 0.12f, 0.3f, c);
  p.Circle(f, {-0.22f, 0.55f}, 0.1f, Mix(c, {1, 1, 1, c.a}, 0.4f));
}

void Theme(Painter& p, const Frame& f, Color c) {
  p.Circle(f, {0, 0}, 0.92f, c);
  const Color dots[4] = {Color::Hex(0xF2545B, c.a), Color::Hex(0xFFC83D, c.a),
                         Color::Hex(0x4CD07D, c.a), Color::Hex(0x4A9DFF, c.a)};
  const Vec2 at[4] = {{-0.45f, 0.2f}, {-0.12f, 0.55f}, {0.33f, 0.5f}, {0.55f, 0.1f}};
  for (int i = 0; i < 4; ++i) p.Circle(f, at[i], 0.17f, dots[i]);
  p.Circle(f, {0.22f, -0.45f}, 0.17f, Scaled(c, 0.4f));
}

void NoAds(Painter& p, const Frame& f, Color c) {
  p.Arc(f, {0, 0}, 0.78f, 0.95f, 0, 2 * kPi, c);
  const float w = 0.12f;
  p.Line(f, {-0.56f, -0.34f}, {-0.32f, 0.34f}, w, c);
  p.Line(f, {-0.32f, 0.34f}, {-0.08f, -0.34f}, w, c);
  p.Line(f, {-0.47f, -0.08f}, {-0.17f, -0.08f}, w * 0.9f, c);
  p.Line(f, {0.1f, -0.34f}, {0.1f, 0.34f}, w, c);
  p.Arc(f, {0.18f, 0}, 0.28f, 0.28f + w, -kPi / 2, kPi, c);
  p.Line(f, {0.04f, 0.34f - w / 2}, {0.18f, 0.34f - w / 2}, w, c);
  p.Line(f, {0.04f, -0.34f + w / 2}, {0.18f, -0.34f + w / 2}, w, c);
  // Drawn last so that the stroke crosses the letters. Its ends lie about 0.93 from the centre,
  // within the ring's 0.78 to 0.95.
  p.Line(f, {-0.66f, 0.66f}, {0.66f, -0.66f}, 0.16f, c);
}

void Check(Painter& p, const Frame& f, Color c) {
  p.Line(f, {-0.75f, 0.02f}, {-0.25f, -0.52f}, 0.26f, c);
  // Starts a little left of where the short stroke ends, so the two thick lines overlap at the
  // corner.
  p.Line(f, {-0.34f, -0.52f}, {0.78f, 0.62f}, 0.26f, c);
}

void Pause(Painter& p, const Frame& f, Color c) {
  // Corner radii are in the bar's own local units, not the icon's: half the width is 0.2 and half
  // the height 0.8, so 0.3 and 0.08 give about 0.06 both ways and a nearly round corner. Changing
  // a bar's proportions means changing these too.
  p.RoundedRect(f.Sub(-0.6f, -0.8f, -0.2f, 0.8f), 0.3f, 0.08f, c);
  p.RoundedRect(f.Sub(0.2f, -0.8f, 0.6f, 0.8f), 0.3f, 0.08f, c);
}

void Restart(Painter& p, const Frame& f, Color c) {
  // Starts at 108 degrees and turns 297, ending at 45, which leaves a gap at the upper right. The
  // arrow head overlaps the starting end.
  p.Arc(f, {0, 0}, 0.52f, 0.74f, kPi * 0.6f, kPi * 1.65f, c);
  const Vec2 head[3] = {{0.12f, 0.42f}, {0.12f, 0.98f}, {-0.42f, 0.7f}};
  p.Fill(f, head, c);
}

void Video(Painter& p, const Frame& f, Color c) {
  p.RoundedRect(f.Sub(-0.95f, -0.66f, 0.95f, 0.66f), 0.2f, 0.28f, c);
  const Vec2 tri[3] = {{-0.25f, -0.36f}, {0.42f, 0}, {-0.25f, 0.36f}};
  p.Fill(f, tri, Scaled(c, 0.4f));
}

void Heart(Painter& p, const Frame& f, Color c) {
  p.Circle(f, {-0.42f, 0.3f}, 0.46f, c);
  p.Circle(f, {0.42f, 0.3f}, 0.46f, c);
  // The side corners lie almost exactly on the circles' edges, about 0.46 from their centres, so
  // the straight sides leave the curves without a step.
  const Vec2 tip[4] = {{-0.86f, 0.16f}, {0, -0.9f}, {0.86f, 0.16f}, {0, 0.3f}};
  p.Fill(f, tip, c, {0, 0});
}

void Gift(Painter& p, const Frame& f, Color c) {
  p.Rect(f.Sub(-0.78f, -0.9f, 0.78f, 0.2f), c);
  p.Rect(f.Sub(-0.9f, 0.2f, 0.9f, 0.5f), Mix(c, {1, 1, 1, c.a}, 0.2f));
  const Color band = Scaled(c, 0.55f);
  p.Rect(f.Sub(-0.12f, -0.9f, 0.12f, 0.5f), band);
  p.Arc(f, {-0.28f, 0.64f}, 0.1f, 0.22f, 0, 2 * kPi, band);
  p.Arc(f, {0.28f, 0.64f}, 0.1f, 0.22f, 0, 2 * kPi, band);
}

void Coin(Painter& p, const Frame& f, Color c) {
  p.Circle(f, {0, 0}, 0.92f, c);
  p.Arc(f, {0, 0}, 0.6f, 0.72f, 0, 2 * kPi, Scaled(c, 0.72f));
  p.Rect(f.Sub(-0.1f, -0.36f, 0.1f, 0.36f), Scaled(c, 0.72f));
}

void Chest(Painter& p, const Frame& f, Color c) {
  p.RoundedRect(f.Sub(-0.9f, 0.0f, 0.9f, 0.7f), 0.3f, 0.4f, Mix(c, {1, 1, 1, c.a}, 0.15f));
  p.Rect(f.Sub(-0.9f, -0.8f, 0.9f, 0.02f), c);
  p.Rect(f.Sub(-0.9f, -0.06f, 0.9f, 0.06f), Scaled(c, 0.5f));
  p.RoundedRect(f.Sub(-0.16f, -0.3f, 0.16f, 0.2f), 0.3f, 0.2f, Color::Hex(0xFFC83D, c.a));
}

// The front of a treasure chest in the wood colour `c`: a plank line and iron bands in darker
// shades. The closed and the open chest share it.
void ChestFront(Painter& p, const Frame& f, Color c) {
  const Color dark = Scaled(c, 0.72f), iron = Scaled(c, 0.45f);
  p.RoundedRect(f.Sub(-0.92f, -0.86f, 0.92f, 0.12f), 0.1f, 0.12f, c);
  p.Rect(f.Sub(-0.92f, -0.86f, 0.92f, -0.72f), dark);
  p.Rect(f.Sub(-0.84f, -0.4f, 0.84f, -0.35f), dark);
  for (float x : {-0.62f, 0.62f}) p.Rect(f.Sub(x - 0.09f, -0.86f, x + 0.09f, 0.12f), iron);
}

// The gold lock plate with its keyhole, its top at `top`.
void ChestLock(Painter& p, const Frame& f, Color c, float top) {
  const Color iron = Scaled(c, 0.45f);
  p.RoundedRect(f.Sub(-0.2f, top - 0.62f, 0.2f, top), 0.3f, 0.22f, Color::Hex(0xFFC83D, c.a));
  p.Circle(f, {0, top - 0.28f}, 0.07f, iron);
  p.Line(f, {0, top - 0.3f}, {0, top - 0.48f}, 0.07f, iron);
}

void ChestClosed(Painter& p, const Frame& f, Color c) {
  const Color lid = Mix(c, {1, 1, 1, c.a}, 0.16f), iron = Scaled(c, 0.45f);
  // The lid's rounded top, with its lower corners squared off by the rim.
  p.RoundedRect(f.Sub(-0.92f, 0.02f, 0.92f, 0.74f), 0.3f, 0.5f, lid);
  p.Rect(f.Sub(-0.92f, 0.02f, 0.92f, 0.3f), lid);
  for (float x : {-0.62f, 0.62f}) {
    p.Rect(f.Sub(x - 0.09f, 0.02f, x + 0.09f, 0.62f), iron);
    // A disc as wide as the band rounds off its upper end, at 0.71 still below the lid's top of
    // 0.74.
    p.Circle(f, {x, 0.62f}, 0.09f, iron);
  }
  ChestFront(p, f, c);
  // Covers the seam where the front, ending at 0.12, overlaps the lid. The lock comes after it and
  // spans the seam, from -0.38 to 0.24.
  p.Rect(f.Sub(-0.96f, 0.04f, 0.96f, 0.16f), iron);
  ChestLock(p, f, c, 0.24f);
}

// The chest opened: the lid thrown back shows its dark inside, the mouth glows.
void ChestOpen(Painter& p, const Frame& f, Color c) {
  const Color inside = Scaled(c, 0.55f), iron = Scaled(c, 0.45f);
  const Color lid = Mix(c, {1, 1, 1, c.a}, 0.16f);
  const Vec2 back[4] = {{-0.92f, 0.1f}, {0.92f, 0.1f}, {0.8f, 0.86f}, {-0.8f, 0.86f}};
  p.Fill(f, back, inside);
  // The factor 0.87 is about 0.8 / 0.92, the narrowing of the lid's back, so the bands lean with
  // its sides. The rim drawn next hides their upper ends.
  for (float x : {-0.62f, 0.62f}) p.Line(f, {x, 0.1f}, {x * 0.87f, 0.8f}, 0.16f, Scaled(c, 0.36f));
  const Vec2 rim[4] = {{-0.8f, 0.76f}, {0.8f, 0.76f}, {0.78f, 0.92f}, {-0.78f, 0.92f}};
  p.Fill(f, rim, lid);
  p.Rect(f.Sub(-0.92f, 0.06f, 0.92f, 0.22f), Scaled(c, 0.3f));
  // Only the upper part of the dark mouth glows. The front and its iron edge, drawn later, cover
  // everything up to 0.14, where the glow begins.
  p.Rect(f.Sub(-0.86f, 0.14f, 0.86f, 0.22f), Color::Hex(0xFFE9A8, c.a));
  ChestFront(p, f, c);
  p.Rect(f.Sub(-0.96f, 0.04f, 0.96f, 0.14f), iron);
  ChestLock(p, f, c, 0.02f);
}

void Back(Painter& p, const Frame& f, Color c) {
  // The shaft begins inside the head, which is already taller there than the shaft is thick, so
  // its end does not show.
  p.Line(f, {-0.7f, 0}, {0.8f, 0}, 0.26f, c);
  const Vec2 head[3] = {{-0.95f, 0}, {-0.2f, 0.62f}, {-0.2f, -0.62f}};
  p.Fill(f, head, c);
}

void Plus(Painter& p, const Frame& f, Color c) {
  p.Line(f, {-0.75f, 0}, {0.75f, 0}, 0.3f, c);
  p.Line(f, {0, -0.75f}, {0, 0.75f}, 0.3f, c);
}

struct Entry {
  std::string_view name;
  IconFn draw;
};
// Names match exactly, including case, and the first match wins. Two names may share a drawing, as
// "video" and "ad" do.
constexpr Entry kIcons[] = {
    {"music", Music},
    {"sound", Sound},
    {"settings", Settings},
    {"star", Star},
    {"gem", Gem},
    {"lock", Lock},
    {"store", Store},
    {"close", Close},
    {"home", Home},
    {"play", Play},
    {"trophy", Trophy},
    {"theme", Theme},
    {"noads", NoAds},
    {"check", Check},
    {"pause", Pause},
    {"restart", Restart},
    {"video", Video},
    {"ad", Video},
    {"heart", Heart},
    {"gift", Gift},
    {"coin", Coin},
    {"chest", Chest},
    {"back", Back},
    {"plus", Plus},
    {"chest_closed", ChestClosed},
    {"chest_open", ChestOpen},
};

// Null when no row has the name; both functions below rely on that to recognise an unknown icon.
IconFn Find(std::string_view name) {
  for (const Entry& e : kIcons)
    if (e.name == name) return e.draw;
  return nullptr;
}

}  // namespace

bool KnownIcon(std::string_view name) {
  return Find(name) != nullptr;
}

// An unknown name still leaves a mark, a plain disc of radius 0.5 in the given colour, and returns
// false. So false does not mean that nothing was drawn; ask KnownIcon first to avoid the disc.
bool DrawIcon(Painter& painter, const Frame& square, std::string_view name, Color color) {
  if (IconFn draw = Find(name)) {
    draw(painter, square, color);
    return true;
  }
  painter.Circle(square, {0, 0}, 0.5f, color);
  return false;
}

}  // namespace app
