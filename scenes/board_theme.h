// Layout and look of the board, the pieces and the "Board" scene. The board's layout rule
// (board/board_layout.h) places grid and tray from the numbers here; they are world units, and
// the reference screen is 1080 x 1920 pixels.
//
// Camera. An orthographic size of 44/3 shows 2 × 44/3 ≈ 29.33 world units from bottom to top and
// 29.33 × 1080/1920 = 16.5 from side to side. A narrower screen sees the same 16.5 units across
// and more height (the camera's minAspect of 9/16); a wider one the same height and more width.
// The screens' canvases scale by the same rule (the smaller of width ÷ 1080 and height ÷ 1920),
// so a reference pixel is always 29.33 / 1920 world units and the screens' bands keep their place
// over the world at every size.
//
// Cell size. The grid takes the largest cell that fits. Stacked (tray under the grid): the width
// holds 11 cells (ten and half a cell of margin at either side), and the height under the
// reserved top band holds ten cells, the tray gap, the tray band and the bottom margin. Beside
// (tray in a column to the right): the width holds the margins, ten cells, a gap and the tray
// column; the height holds ten cells and, under them, room for the finger that drags a piece onto
// the bottom row (a dragged piece floats 3.5 units above the pointer). Whichever gives the larger
// cell wins: on a landscape screen that is beside, where the height is what runs short and the
// width is spare, so the grid gets about 40 % larger cells than stacked, and a piece travels
// sideways to the grid over a short way. At 9:16 stacked gives exactly the width's 16.5 / 11 =
// 1.5, and the reference numbers below come out as before.
//
// Reference screen. Grid centred at (0, 1.5): cell centres run from y = 8.25 (top row) down to
// -5.25 (bottom row), the cells' edges from 9 down to -6. The 17/3 units above (about 370 pixels)
// are the top band: the head-up display and the challenge panel end 340 pixels below the top
// edge (main_theme.h), and a margin follows. Under the grid: a gap of 2, the tray band of 5 (a
// piece five squares tall, centred at y = -10.5) and 5/3 to the bottom edge at -14.67. The tray
// sits low because a dragged piece floats 3.5 units above the pointer: the finger can stay in the
// tray area while the piece reaches the bottom row. Spare height on taller screens goes half above
// the grid and half below the tray, so the play column stays centred.
//
// Tray. The fit test reads a tray piece's layout in world units, one unit per cell step. A box's
// world step is (place scale) × (shape scale) × (box spacing 1). The layout scales the places by
// 1/s and the waiting pieces (template root and the shape's start alike) by s, the cell size it
// found, so 1/s × s × 1 = 1 at every size; on a size change it rescales both together. The places
// stand 5.5 apart, across when stacked (one third of the 16.5 units each: a piece five squares
// long keeps 0.25 from the edge and 0.5 from its neighbour) and downwards when beside.
//
// Dragging. On selection a piece is enlarged at once to the grid's cell step: its local scale
// becomes (grid scale) ÷ (place scale) = s × s (2.25 on the reference screen), and the drop
// restores it.
#pragma once

#include "platform/math.h"
#include "scenes/theme.h"

namespace board_theme {

using platform::Color;
using platform::Vec3;

inline constexpr float kOrthographicSize = 44.0f / 3.0f;
inline constexpr float kMinAspect = 9.0f / 16.0f;
inline constexpr Vec3 kCameraPosition{0, 0, -10};

// The cell size on the reference screen; what the templates start with before the layout runs,
// and the scale of a piece outside any board.
inline constexpr float kCellScale = 1.5f;

// The layout rule's numbers (see above).
inline constexpr float kTopReserve = 17.0f / 3.0f;
inline constexpr float kWidthCells = 11;
inline constexpr float kTrayGap = 2;
inline constexpr float kTrayBand = 5;
inline constexpr float kBottomMargin = 5.0f / 3.0f;
inline constexpr float kSideMargin = 0.75f;
inline constexpr float kBesideGap = 0.75f;
inline constexpr float kReachMargin = 0.5f;

// Where the template puts the grid and the tray before the layout moves them: the reference
// screen's places.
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
inline constexpr Color kBomb = theme::kRed;

}  // namespace board_theme
