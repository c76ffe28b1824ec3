// The block skins the game's store sells, their prices and looks, and the chest room's prizes.
// A skin's colours follow the kinds of piece in the order of PieceMaterials() (board_templates.h):
// the single square, the lines of 2, 3, 4 and 5, the 2 × 2 and 3 × 3 squares, the small and the
// large corner. Finishes: RoundedBox (rounded, glossy), Box (plain, flat), Sphere (balls).
//
// Prices climb in four steps, 50, 100, 200 and 400 gems, against about 10 to 30 gems a level and
// a chest room every fourth level (LevelRewards): a first new skin after about four levels, all
// of them after about forty-five.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "scenes/board_theme.h"

namespace main_economy_theme {

using platform::Color;
using platform::MeshKind;

struct SkinLook {
  const char* name;
  std::int32_t price;
  std::int32_t unlockLevel;  // above 0: earned by reaching the level, not sold
  const char* challengeText;
  MeshKind finish;
  Color colors[9];
};

inline const std::vector<SkinLook>& Skins() {
  namespace bt = board_theme;
  static const std::vector<SkinLook> skins = {
      {"Classic",
       0,
       0,
       "",
       MeshKind::RoundedBox,
       {bt::kSingle, bt::kLine2, bt::kLine3, bt::kLine4, bt::kLine5, bt::kSquare2, bt::kSquare3,
        bt::kSmallCorner, bt::kLargeCorner}},
      {"Pastel",
       50,
       0,
       "",
       MeshKind::RoundedBox,
       {Color::Hex(0xFFB3D1), Color::Hex(0xD9F2A6), Color::Hex(0xFFD1A8), Color::Hex(0xA8EEFF),
        Color::Hex(0xFFA8AC), Color::Hex(0xFFE9A3), Color::Hex(0xAFCFFF), Color::Hex(0xA8EDC2),
        Color::Hex(0xD6BDFF)}},
      {"Ocean",
       50,
       0,
       "",
       MeshKind::RoundedBox,
       {Color::Hex(0x7FE3FF), Color::Hex(0x3DDCFF), Color::Hex(0x00B4D8), Color::Hex(0x0096C7),
        Color::Hex(0x48CAE4), Color::Hex(0x90E0EF), Color::Hex(0x4A9DFF), Color::Hex(0x2EC4B6),
        Color::Hex(0x5E7CE2)}},
      {"Sunset",
       100,
       0,
       "",
       MeshKind::RoundedBox,
       {Color::Hex(0xFFD166), Color::Hex(0xFFB347), Color::Hex(0xFF8A3D), Color::Hex(0xF76C5E),
        Color::Hex(0xF2545B), Color::Hex(0xFFC83D), Color::Hex(0xE63973), Color::Hex(0xFF9F80),
        Color::Hex(0xC9406A)}},
      {"Paper",
       100,
       0,
       "",
       MeshKind::Box,
       {Color::Hex(0x9BE564), Color::Hex(0x6BCB77), Color::Hex(0x4CD07D), Color::Hex(0x2E9E5B),
        Color::Hex(0xB5E34A), Color::Hex(0x8FBF3F), Color::Hex(0x3C8D5A), Color::Hex(0xA7D676),
        Color::Hex(0x5DAA68)}},
      {"Candy",
       200,
       0,
       "",
       MeshKind::Sphere,
       {Color::Hex(0xFF6FB5), Color::Hex(0xFF9ECF), Color::Hex(0xC77DFF), Color::Hex(0xA66BFF),
        Color::Hex(0xFF7AA2), Color::Hex(0xFFB3E6), Color::Hex(0x9D7BFF), Color::Hex(0xF48FB1),
        Color::Hex(0xE0A3FF)}},
      {"Neon",
       200,
       0,
       "",
       MeshKind::Box,
       {Color::Hex(0x39FF14), Color::Hex(0x00F0FF), Color::Hex(0xFF00E5), Color::Hex(0xFFEE00),
        Color::Hex(0xFF3131), Color::Hex(0x00FF9F), Color::Hex(0x7B61FF), Color::Hex(0xFF8C00),
        Color::Hex(0x1FE0FF)}},
      {"Pearl",
       400,
       0,
       "",
       MeshKind::Sphere,
       {Color::Hex(0xF5F7FA), Color::Hex(0xE3E9F2), Color::Hex(0xD6DEEB), Color::Hex(0xC9D3E6),
        Color::Hex(0xFFFFFF), Color::Hex(0xEDE7F6), Color::Hex(0xDCE6F0), Color::Hex(0xF0F4F8),
        Color::Hex(0xCFD8E3)}},
      {"Royal",
       400,
       0,
       "",
       MeshKind::RoundedBox,
       {Color::Hex(0xA66BFF), Color::Hex(0x7B4DFF), Color::Hex(0xFFC83D), Color::Hex(0x5C3DBF),
        Color::Hex(0xE0B0FF), Color::Hex(0xFFD770), Color::Hex(0x8E44AD), Color::Hex(0xD4AF37),
        Color::Hex(0x6A5ACD)}},
      {"Champion",
       0,
       10,
       "Reach level 10",
       MeshKind::RoundedBox,
       {Color::Hex(0xFFC83D), Color::Hex(0xFFD770), Color::Hex(0xF5B700), Color::Hex(0xFFE08A),
        Color::Hex(0xE6A700), Color::Hex(0xFFCF4D), Color::Hex(0xD4AF37), Color::Hex(0xFFEAA7),
        Color::Hex(0xF2C14E)}},
  };
  return skins;
}

// The nine chests of the chest room, dealt afresh at every visit; three picks.
inline const std::vector<std::int32_t> kChestPrizes{5, 5, 10, 10, 10, 15, 15, 25, 50};
inline constexpr std::int32_t kChestPicks = 3;

}  // namespace main_economy_theme
