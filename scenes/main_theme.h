// Layout and look of the pieces the "Main" scene adds around the board and the screen set: the
// challenge panel, the Home and theme buttons, the glow behind the board, and the colours of the
// firework and bomb pieces. Sizes and positions of UI pieces are reference pixels of the
// 1080 x 1920 portrait screen.
//
// Top of the screen during play. The grid's top edge lies about 370 pixels below the top of the
// screen (board_theme.h). The top panel is not shown during play, so the head-up display moves
// up into its band (0 to 230 pixels) and the challenge panel sits under it (240 to 340), clear of
// the grid.
#pragma once

#include "platform/math.h"
#include "scenes/theme.h"

namespace main_theme {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

// How far the head-up display moves up: the height of the top panel's band.
inline constexpr float kHudLift = 230;

// The challenge panel, centred this far below the top edge. Its canvas stands in the world at the
// head-up display's depth, so a dragged piece passes over both.
inline constexpr float kPanelDepth = -1;
inline constexpr float kPanelTop = 290;
inline constexpr Vec2 kPanelSize{780, 100};
inline constexpr Color kPanel = Color::Hex(0x000000, 0.25f);
inline constexpr float kPanelRadius = 50;
inline constexpr float kCountWidth = 200;  // the counter's part of the panel, at its right end
inline constexpr Color kChallengeText = theme::kWhite;
inline constexpr Color kCountText = theme::kGold;

// The Home button at the right end of the head-up display, and below the result screens' card.
inline constexpr float kHomeSize = 110;
inline constexpr Vec2 kHudHomeCentre{-90, -70};  // from the display's top-right corner
inline constexpr float kResultHomeSize = 130;
inline constexpr float kResultHomeBottom = 110;  // centre above the bottom edge
// The theme button on the main menu: top left, mirroring the settings button at top right.
inline constexpr float kThemeButtonSize = 150;
inline constexpr Vec2 kThemeButtonCentre{120, -330};  // from the top-left corner
inline constexpr Color kRoundButton = theme::kPanelLight;

// A soft glow behind the board in the theme's accent colour: centred on the grid (here where the
// reference layout puts it) and this large at the reference layout's cell size, growing with it.
inline constexpr Vec3 kGlowPosition{0, 1.5f, 2};
inline constexpr Vec2 kGlowSize{24, 24};
inline constexpr float kGlowCell = 1.5f;

// The special pieces before the first frame; from then on the colour themes set both.
inline constexpr Color kFirework = theme::kOrange;
inline constexpr Color kBomb = theme::kRed;

}  // namespace main_theme
