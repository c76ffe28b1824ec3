// Timing, sizes and colours of the main scene's feedback: the pop-ups over cleared lines, the
// notice over a lost board, and how result screens come in. UI sizes are reference pixels of the
// 1080 x 1920 portrait screen; times are seconds.
#pragma once

#include "platform/math.h"
#include "scenes/theme.h"

namespace main_feel_theme {

using platform::Color;
using platform::Vec2;

// Result screens wait for the deciding blast to play out (its particles last about half a
// second), then come in quickly from a little below.
inline constexpr float kEntranceDelay = 0.6f;
inline constexpr float kEntranceTime = 0.3f;
inline constexpr float kEntranceRise = 90;

// The veil over a lost board and its line.
inline constexpr Color kVeil = Color::Hex(0x1A1F2E, 0.6f);
inline constexpr Vec2 kNoticeSize{760, 150};
inline constexpr Color kNoticeBack = Color::Hex(0x000000, 0.45f);
inline constexpr float kNoticeRadius = 75;

// The points of a blast and the praise above them.
inline constexpr Vec2 kPointsSize{520, 130};
inline constexpr Vec2 kPraiseSize{700, 110};
inline constexpr float kPraiseAbove = 110;
inline constexpr float kPopupRise = 170;
inline constexpr float kPopupTime = 1.0f;
inline constexpr Color kPoints = theme::kWhite;
inline constexpr Color kPraise = Color::Hex(0xFFD54A);
inline constexpr Color kShadow = Color::Hex(0x000000, 0.45f);
inline constexpr Vec2 kShadowOffset{5, -6};
// Half the widest pop-up: its centre stays this far inside the screen's sides.
inline constexpr float kPopupHalfWidth = 350;

// The burst of a firework or a bomb: more, faster and longer-lived than a square's, still within
// the result screens' wait.
inline constexpr int kSpecialParticles = 40;
inline constexpr float kSpecialSpeed = 6.5f;
inline constexpr float kSpecialTime = 0.55f;
// How far the main menu's backdrop moves towards a colour theme's background.
inline constexpr float kMenuThemeShare = 0.85f;

// A bomb's piece is dark; its burst is fire.
inline constexpr Color kBombFlame = theme::kOrange;

// A held piece's preview on the cells it would take, and fainter over the lines it would complete;
// drawn in front of the placed pieces (world depth) and behind the held one.
inline constexpr float kPreviewAlpha = 0.5f;
inline constexpr float kLineAlpha = 0.3f;
inline constexpr float kPreviewDepth = -0.4f;
inline constexpr float kPreviewLook = 0.92f;
// A piece let go where it does not fit glides home in this time.
inline constexpr float kGlideTime = 0.15f;
// A waiting piece that fits nowhere: darker, greyer and half clear.
inline constexpr Color kNoFitTint{0.45f, 0.45f, 0.5f, 0.55f};

}  // namespace main_feel_theme
