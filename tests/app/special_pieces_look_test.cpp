// The firework and the bomb stand out of the grid in every colour theme: drawn with the software
// renderer on the main scene's board, each piece's square is compared pixel by pixel with an empty
// cell's square (the cells' colour does not change with the theme). The table of contrasts is
// printed; the pictures stay in build/test-shots for a look by eye.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "effects/color_manager.h"
#include "scenes/effects_themes.h"
#include "tests/app/sdl_test_util.h"
#include "tests/modes/main_fixture.h"

namespace {

using modes_test::Cell;
using sdl_test::Rgb;

// Relative luminance of an sRGB colour.
double Luminance(Rgb c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The contrast ratio of two colours, from 1 (the same lightness) to 21 (black on white).
double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Case {
  int level;
  const char* piece;
};

class SpecialPieceLook : public modes_test::MainFixture,
                         public ::testing::WithParamInterface<Case> {};

TEST_P(SpecialPieceLook, StandsOutOfTheGridInEveryColourTheme) {
  const Case c = GetParam();
  engine.prefs().SetInt("_level", c.level);
  Load();
  StartGame({"Single"});
  const std::vector<Cell> pieces = CellsHolding(c.piece);
  ASSERT_FALSE(pieces.empty());
  const Cell piece = pieces.front();
  // An empty cell, and the step between two cells on the screen.
  Cell empty{-1, -1};
  for (Cell f : FreeCells())
    if (empty.first < 0) empty = f;
  ASSERT_GE(empty.first, 0);
  const platform::Vec2 a = Screen(CellBox(0, 0).object().position());
  const platform::Vec2 b = Screen(CellBox(1, 0).object().position());
  const float half = std::fabs(b.x - a.x) * 0.92f / 2;
  const platform::Vec2 at = Screen(CellBox(piece).object().position());
  const platform::Vec2 bare = Screen(CellBox(empty).object().position());

  auto* colours = engine.scene().Find("ColorThemes")->GetComponent<ColorManager>();
  for (int theme = 0; theme < effects_scene::kThemeCount; ++theme) {
    if (theme > 0) colours->NextColor();
    Step();
    auto shot = sdl_test::Shoot(engine, "_theme" + std::to_string(theme));
    // Over the piece's square: the share of pixels that stand apart from the empty cell's pixel
    // at the same place by a contrast of at least 3 (what a control needs to be seen), and the
    // contrast of the square's mean lightness.
    int apart = 0, all = 0;
    double lit = 0, litBare = 0;
    for (float dy = -half; dy < half; dy += 2)
      for (float dx = -half; dx < half; dx += 2) {
        const Rgb p = shot->At(at.x + dx, at.y + dy);
        const Rgb q = shot->At(bare.x + dx, bare.y + dy);
        if (Contrast(p, q) >= 3) ++apart;
        lit += Luminance(p);
        litBare += Luminance(q);
        ++all;
      }
    ASSERT_GT(all, 0);
    const double share = static_cast<double>(apart) / all;
    const double mean =
        (std::max(lit, litBare) / all + 0.05) / (std::min(lit, litBare) / all + 0.05);
    std::printf("theme %d  %-8s  stands apart: %3.0f %% of its square  mean contrast %.1f\n", theme,
                c.piece, 100 * share, mean);
    EXPECT_GE(share, 0.4) << "theme " << theme;
    EXPECT_GE(mean, 2.2) << "theme " << theme;
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, SpecialPieceLook,
                         ::testing::Values(Case{3, "Firework"}, Case{4, "Bomb"}),
                         [](const auto& info) { return std::string(info.param.piece); });

}  // namespace
