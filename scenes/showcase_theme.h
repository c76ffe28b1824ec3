// Colours and layout numbers of the showcase's own screens (store, chest room, button bar), built
// from the game's palette. Sizes are reference pixels of the 1080 x 1920 portrait screen.
#pragma once

#include "platform/math.h"
#include "scenes/theme.h"

namespace showcase_theme {

using platform::Color;
using platform::Vec2;

// Screens of the showcase keep clear of the top panel, which stays up above them.
inline constexpr float kTopBand = 230;
// The height left to the store and the chest room under it on the reference screen.
inline constexpr float kScreenHeight = 1920 - kTopBand;
// The width the store's widgets keep to, the reference screen's, also on wider screens.
inline constexpr float kColumnWidth = 1080;

// Store.
inline constexpr Color kStoreBackground = theme::kBackgroundDeep;
inline constexpr Color kCellBackground = theme::kPanel;
inline constexpr Color kCellLocked = theme::kPanelLight;
inline constexpr Color kCellSelected = theme::kGold;
inline constexpr Color kCellFocused = theme::kCyan;
inline constexpr Color kBuyButton = theme::kGreen;
inline constexpr Color kAdButton = theme::kBlue;
inline constexpr Color kChallengeButton = theme::kPurple;
inline constexpr Color kChallengePlate = theme::kPanel;
inline constexpr Color kCloseButton = theme::kRed;
inline constexpr Vec2 kPreviewSize{620, 480};  // the smallest preview; it grows with the screen
inline constexpr float kPreviewMax = 1000;     // its largest width and height
inline constexpr float kPreviewTop = 140;      // from the store's top edge
inline constexpr Vec2 kCellSize{184, 220};
inline constexpr float kCellGap = 16;
inline constexpr int kCellColumns = 5;
inline constexpr Vec2 kActionButtonSize{560, 150};
inline constexpr float kButtonsHeight = 170;
inline constexpr float kStoreGap = 40;           // the least room between the store's parts
inline constexpr float kStoreBottom = 20;        // above the showcase's bar
inline constexpr float kSideBySideWidth = 2100;  // from this width the preview stands left
inline constexpr float kPreviewNameBand = 100;   // the chosen item's name, atop the preview
inline constexpr Color kInUsePlate = theme::kPanel;

// Chest room.
inline constexpr Color kChestRoomBackground = theme::kBackgroundDeep;
inline constexpr Color kChestWood = Color::Hex(0xB86B34);
inline constexpr Color kChestTile = theme::kPanel;
inline constexpr Color kChestTileOpen = theme::kGold;
inline constexpr Color kChestGlow = Color::Hex(0xFFE7A0);
inline constexpr Color kPrizeText = theme::kBackgroundDeep;
inline constexpr Color kBestPrizePlate = theme::kPanel;
inline constexpr Color kContinueButton = theme::kGreen;
inline constexpr Color kDoubleButton = theme::kPurple;
inline constexpr Color kNoThanksButton = theme::kPanelLight;
inline constexpr Vec2 kChestSize{270, 270};  // on creation; fitted to the screen when shown
inline constexpr float kChestMin = 240, kChestMax = 300;
inline constexpr float kChestGap = 36;
inline constexpr float kRoomTitleHeight = 110;
inline constexpr Vec2 kBestPrizeSize{640, 100};
inline constexpr float kCounterSlot = 150;  // the counter, Double or Continue, one at a time
inline constexpr Vec2 kCounterSize{620, 110};
inline constexpr Vec2 kNoThanksSize{400, 90};

// The bar of showcase buttons along the bottom edge.
inline constexpr Color kBarBackground = Color::Hex(0x000000, 0.55f);
inline constexpr Color kBarButton = theme::kPanelLight;
inline constexpr float kBarHeight = 120;
inline constexpr float kBarButtonGap = 14;

}  // namespace showcase_theme
