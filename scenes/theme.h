// The game's palette and shared sizes. Scene groups keep their own layout numbers in their own
// headers (board_theme.h, screens_theme.h, ...), built from these colours, so the look changes
// here.
#pragma once

#include "platform/math.h"

namespace theme {

using platform::Color;

// Backdrop and neutral tones.
inline constexpr Color kBackground = Color::Hex(0x1B2440);
inline constexpr Color kBackgroundDeep = Color::Hex(0x111830);
inline constexpr Color kPanel = Color::Hex(0x26335C);
inline constexpr Color kPanelLight = Color::Hex(0x34457A);
inline constexpr Color kCellEmpty = Color::Hex(0x2E3B66);
inline constexpr Color kWhite = Color::Hex(0xFFFFFF);
inline constexpr Color kTextDim = Color::Hex(0xA9B4D8);
inline constexpr Color kShadow = Color::Hex(0x000000, 0.35f);

// Accents.
inline constexpr Color kGold = Color::Hex(0xFFC83D);
inline constexpr Color kGreen = Color::Hex(0x4CD07D);
inline constexpr Color kRed = Color::Hex(0xF2545B);
inline constexpr Color kBlue = Color::Hex(0x4A9DFF);
inline constexpr Color kPurple = Color::Hex(0xA66BFF);
inline constexpr Color kOrange = Color::Hex(0xFF8A3D);
inline constexpr Color kCyan = Color::Hex(0x3DDCFF);
inline constexpr Color kPink = Color::Hex(0xFF6FB5);
inline constexpr Color kLime = Color::Hex(0xB5E34A);

// Buttons: the rounded ones' corner and the round icon buttons' colour.
inline constexpr float kButtonRadius = 40;
inline constexpr float kButtonMargin = 36;    // between a button's edge and its caption
inline constexpr float kIconCaptionGap = 24;  // between an icon and the caption beside it
inline constexpr Color kRoundButton = kPanelLight;

// UI text sizes in reference pixels of the 1080 x 1920 portrait screen.
inline constexpr float kTextHuge = 120;
inline constexpr float kTextLarge = 84;
inline constexpr float kTextMedium = 60;
inline constexpr float kTextSmall = 44;

}  // namespace theme
