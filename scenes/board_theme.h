// Layout and look of the board, the pieces and the "Board" scene, at the reference screen of
// 1080 x 1920 pixels.
//
// Camera. An orthographic size of 44/3 shows 2 × 44/3 ≈ 29.33 world units from bottom to top and
// 29.33 × 1080/1920 = 16.5 from side to side. The grid and the shapes scale themselves to
// ((2 × size) × width ÷ height) ÷ 11 = 16.5 / 11 = 1.5, so one grid cell step (one unit of the
// grid's own space) is 1.5 world units and the ten cells span 15 of the 16.5.
//
// Grid. Centred at (0, 1.5): cell centres run from y = 8.25 (top row) down to -5.25 (bottom row),
// the cells' edges from 9 down to -6. The 5.67 units above (about 370 pixels) are left to the
// head-up display.
//
// Tray. The fit test reads a tray piece's layout in world units, one unit per cell step. A box's
// world step is (place scale) × (shape scale) × (box spacing 1). Right after the copy the shape
// scale is the template's own root scale; after the shape's start it is the screen scale s = 1.5.
// Both give one world unit only if the template's root scale is s as well and the places are
// scaled by 1/s = 2/3: 2/3 × 1.5 × 1 = 1. The templates compute s from the camera when they are
// copied (falling back to the numbers here), so this holds at any screen size.
// The places stand at x = -5.5, 0 and 5.5, one third of the 16.5-unit width each: a piece five
// squares long is 5 units wide and keeps 0.25 units from the screen edge and 0.5 from its
// neighbour. At y = -10.5 a piece five squares tall spans -13 to -8: on screen (the bottom edge is
// -14.67) and 2 units below the grid. The tray sits low because a dragged piece floats 3.5 units
// above the pointer: the finger can stay in the tray area while the piece reaches the bottom row.
//
// Dragging. On selection a piece is enlarged at once to the grid's cell step: its local scale
// becomes (grid scale) ÷ (place scale) = 1.5 ÷ 2/3 = 2.25, and the drop restores it.
#pragma once

#include "platform/math.h"
#include "scenes/theme.h"

namespace board_theme {

using platform::Color;
using platform::Vec3;

inline constexpr float kOrthographicSize = 44.0f / 3.0f;
inline constexpr Vec3 kCameraPosition{0, 0, -10};

// The screen scale at 1080 x 1920 with the size above; used only when no camera can tell.
inline constexpr float kCellScale = 1.5f;

inline constexpr Vec3 kGridPosition{0, 1.5f, 0};
// Cell spacing in the grid's own units; the grid's scale makes it 1.5 world units.
inline constexpr float kCellStep = 1.0f;
inline constexpr float kCellLook = 0.92f;      // drawn size of a cell, leaving a thin gap
inline constexpr float kCellDepth = 0.2f;      // collider thickness
inline constexpr float kBackdropSize = 10.4f;  // the panel behind the cells
inline constexpr float kBackdropDepth = 0.2f;  // behind the cells

inline constexpr Vec3 kTrayPosition{0, -10.5f, 0};
inline constexpr float kPlaceSpacing = 5.5f;

// A piece's squares are one unit of the piece's own space apart, drawn slightly smaller.
inline constexpr float kBlockLook = 0.92f;
// The pick collider covers the piece with a margin, at least kGrabMin wide and tall so that a
// single square is easy to hit, and at most the place spacing so neighbours never overlap.
inline constexpr float kGrabMargin = 0.5f;
inline constexpr float kGrabMin = 3.0f;
inline constexpr float kGrabMax = kPlaceSpacing;

// How long a blasted square shows its burst before it is removed.
inline constexpr float kBlastTime = 0.35f;
inline constexpr int kBlastParticles = 14;

inline constexpr Color kBackground = theme::kBackground;
inline constexpr Color kBackdrop = theme::kPanel;
inline constexpr Color kCell = theme::kCellEmpty;

// One colour per kind of piece.
inline constexpr Color kSingle = theme::kPink;
inline constexpr Color kLine2 = theme::kLime;
inline constexpr Color kLine3 = theme::kOrange;
inline constexpr Color kLine4 = theme::kCyan;
inline constexpr Color kLine5 = theme::kRed;
inline constexpr Color kSquare2 = theme::kGold;
inline constexpr Color kSquare3 = theme::kBlue;
inline constexpr Color kSmallCorner = theme::kGreen;
inline constexpr Color kLargeCorner = theme::kPurple;
inline constexpr Color kFirework = theme::kOrange;
inline constexpr Color kBomb = theme::kPanelLight;

}  // namespace board_theme
