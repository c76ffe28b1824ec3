// Colours and layout numbers of the game's screens (main menu, head-up display, top panel and the
// two result screens), built from the game's palette. Sizes and positions are reference pixels of
// the 1080 x 1920 portrait screen, positions relative to the centre of the parent unless said.
#pragma once

#include "platform/math.h"
#include "scenes/theme.h"

namespace screens_theme {

using platform::Color;
using platform::Vec2;

// The top panel's band along the top edge; the other screens keep their own widgets below it.
inline constexpr float kTopBand = 230;

// Buttons.
inline constexpr Color kStartButton = theme::kGreen;
inline constexpr Color kStoreButton = theme::kBlue;
inline constexpr Color kContinueButton = theme::kGreen;
inline constexpr Color kReviveButton = theme::kOrange;
inline constexpr Color kCtaButton = theme::kPurple;
inline constexpr Color kNoThanksButton = theme::kPanelLight;
inline constexpr Color kNotification = theme::kRed;
inline constexpr Color kSwitchOff = Color::Hex(0xFFFFFF, 0.35f);

// Main menu. Its canvas takes presses under the head-up display's.
inline constexpr int kMenuSortOrder = -2;
inline constexpr Color kMenuBackground = theme::kBackground;
inline constexpr Vec2 kStartSize{680, 210};
inline constexpr Vec2 kStoreSize{520, 160};
inline constexpr Vec2 kSettingsSize{150, 150};

// The open settings panel: a card in the middle of the screen over a veil that dims the menu. Its
// switches stand in one row, each with a short label under it; the card grows with the row.
inline constexpr Color kSettingsVeil = Color::Hex(0x0B1022, 0.72f);
inline constexpr Color kSettingsCard = theme::kPanel;
inline constexpr float kSettingsCardRadius = 56;
inline constexpr float kSwitchSize = 160;
inline constexpr float kSwitchSpacing = 250;   // centre to centre
inline constexpr float kSettingsPadding = 50;  // beside the row, inside the card
inline constexpr float kSettingsTitleHeight = 130;
inline constexpr float kSwitchLabelHeight = 70;
inline constexpr float kSwitchLabelGap = 14;  // between a switch and its label
// The card a little below the middle, clear of the title's blocks above and the Store button
// below; the row's centre under the card's, leaving the title above it.
inline constexpr float kSettingsCardY = -50;
inline constexpr float kSettingsCardHeight = 460;
inline constexpr float kSettingsCardMinWidth = 760;
inline constexpr float kSwitchRowDrop = 25;
inline constexpr Color kSwitchLabel = theme::kTextDim;

// Head-up display and progress bars. The display stands in the world between the placed pieces
// (depth -0.15) and a dragged one (-1.5), so the dragged piece is drawn over it.
inline constexpr float kHudDepth = -1;
inline constexpr int kHudSortOrder = -1;
inline constexpr Vec2 kHudSize{1040, 230};
// Inside the display, from its top edge: the level over the best score at the left, the score in
// the middle, the bar along the bottom.
inline constexpr Vec2 kHudLevelCentre{160, -42};  // from the top-left corner
inline constexpr Vec2 kHudLevelSize{250, 56};
inline constexpr Vec2 kHudBestCentre{160, -100};  // from the top-left corner
inline constexpr Vec2 kHudBestSize{250, 52};
inline constexpr float kHudBestIcon = 46;
inline constexpr Color kHudBestText = theme::kWhite;
inline constexpr Color kHudNewBestText = theme::kGold;  // once this game has raised the best
inline constexpr Vec2 kHudScoreSize{440, 120};
inline constexpr float kHudBarBottom = 50;  // the bar's centre above the display's bottom edge
inline constexpr Color kBarBackground = theme::kBackgroundDeep;
inline constexpr Color kHudBarBackground = theme::kPanel;  // lighter: the display is dark
inline constexpr Color kBarFill = theme::kGreen;
inline constexpr Color kBarEnd = theme::kGold;
inline constexpr Color kBarEndText = theme::kBackgroundDeep;
// The far end of the head-up display's bar until the bar is full.
inline constexpr Color kBarEndAhead = theme::kPanelLight;
inline constexpr Color kBarEndAheadText = theme::kWhite;
inline constexpr float kBarHeight = 70;
inline constexpr float kBarEndSize = 90;
inline constexpr float kBarFillInset = 10;
// How far the fill's rounded ends run in under the end discs.
inline constexpr float kBarFillTuck = 25;

// Top panel.
inline constexpr Color kTopPanelBackground = theme::kPanel;
inline constexpr Color kPill = theme::kBackgroundDeep;
inline constexpr Vec2 kPillSize{440, 150};
inline constexpr float kGemsBoostSpeed = 0.08f;

// Result screens.
inline constexpr Color kResultBackdrop = Color::Hex(0x0B1022, 0.82f);
inline constexpr Color kCard = theme::kPanel;
// The card: its width, its centre below the middle of the screen (between the top panel's band
// and the result screens' home button), the room above its first row and below its last.
inline constexpr float kCardWidth = 960;
inline constexpr float kCardCentreY = -15;
inline constexpr float kCardPadTop = 40;
inline constexpr float kCardPadBottom = 56;
// Its rows' heights and the gaps above them.
inline constexpr float kHeadingHeight = 140;
inline constexpr float kTitleHeight = 80, kTitleGap = 0;
inline constexpr float kStarsHeight = 130, kStarsGap = 20;
inline constexpr Vec2 kNewBestSize{350, 90};
inline constexpr float kNewBestStar = 60;
inline constexpr float kNewBestStarInset = 20;
inline constexpr float kNewBestGap = 24;
// The score: the number's box, the caption rising above it, and the sun around both.
inline constexpr float kScoreNumberHeight = 170, kScoreCaptionRise = 50, kScoreGap = 28;
inline constexpr float kSunSize = 440, kSunCoreInset = 70;
inline constexpr Vec2 kGemsSize{280, 110};
inline constexpr float kGemsGap = 16;
inline constexpr float kBarGap = 44;
inline constexpr float kTimedButtonGap = 36;
inline constexpr float kContinueGap = 44, kNoThanksGap = 28;
inline constexpr Color kSunHalo = Color::Hex(0xFF8A3D, 0.14f);
inline constexpr Color kSun = Color::Hex(0xFFC83D, 0.22f);
inline constexpr Color kTimerBackground = Color::Hex(0x000000, 0.35f);
inline constexpr Color kTimerFill = theme::kGold;
inline constexpr Vec2 kTimedButtonSize{700, 170};
inline constexpr Vec2 kContinueSize{640, 170};
inline constexpr Vec2 kNoThanksSize{420, 110};

}  // namespace screens_theme
