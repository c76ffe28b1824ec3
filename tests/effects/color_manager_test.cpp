// Colour themes: stepping, wrap-around, and tables that lack a theme.
#include "effects/color_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine.h"
#include "scenes/effects_themes.h"
#include "tests/platform/quiet_config.h"

namespace {

using platform::Color;

// A grey that no table built by Manager here contains: the longest has four themes and its greys
// end at 0.3, so an untouched target cannot pass for a themed one.
constexpr Color kUnset{0.5f, 0.5f, 0.5f, 1};

Color Grey(float v) {
  return {v, v, v, 1};
}

// Members are built in the order they are declared, so the engine has to come first: the scene
// objects are created in its scene, and the components on those objects.
struct ColorManagerTest : ::testing::Test {
  platform::Engine engine{test_engine::QuietConfig()};
  platform::SceneObject& camObject = engine.scene().CreateRoot("Main Camera");
  platform::Camera& camera = camObject.AddComponent<platform::Camera>();
  platform::SceneObject& backdrop = engine.scene().CreateRoot("Backdrop");
  platform::SpriteRenderer& sprite = backdrop.AddComponent<platform::SpriteRenderer>();
  platform::MaterialPtr section = platform::MakeMaterial("Section", kUnset);
  platform::MaterialPtr obstacle = platform::MakeMaterial("Obstacle", kUnset);
  platform::SceneObject& host = engine.scene().CreateRoot("Themes");

  // Gives the camera, sprite and fog the same known colour that the materials are made with, so a
  // negative theme in ExpectTheme can be checked on all five targets.
  void SetUp() override {
    camera.backgroundColor = kUnset;
    sprite.color = kUnset;
    engine.renderSettings().fogColor = kUnset;
  }

  // Theme i has backgrounds 0.i0, spheres 0.i1 and obstacles 0.i2 (in grey), so any mix-up of
  // tables or positions shows.
  ColorManager& Manager(int backgrounds, int spheres, int obstacles, std::int32_t start = 0) {
    // No frame is run in here, so the tables, targets and index are all set before the component
    // starts. A test then either steps the engine or calls the manager directly.
    auto& m = host.AddComponent<ColorManager>();
    for (int i = 0; i < backgrounds; ++i) m.BackgroundColors.push_back(Grey(0.1f * i));
    for (int i = 0; i < spheres; ++i) m.SphereColor.push_back(Grey(0.1f * i + 0.01f));
    for (int i = 0; i < obstacles; ++i) m.ObstacleColor.push_back(Grey(0.1f * i + 0.02f));
    m.MainCamera = &camera;
    m.SectionMaterial = section;
    m.ObstacleMaterial = obstacle;
    m.GradientMaterial = &sprite;
    m.colorIndex = start;
    return m;
  }

  // Checks every target against the given theme of its table; a negative theme means unchanged.
  void ExpectTheme(int bgTheme, int sphereTheme, int obstacleTheme) {
    // The same sums as in Manager, so both sides round alike; sphere theme 2, for example, is 0.2
    // + 0.01 = 0.21.
    Color bg = bgTheme < 0 ? kUnset : Grey(0.1f * bgTheme);
    Color sp = sphereTheme < 0 ? kUnset : Grey(0.1f * sphereTheme + 0.01f);
    Color ob = obstacleTheme < 0 ? kUnset : Grey(0.1f * obstacleTheme + 0.02f);
    // The background table drives the fog and the camera, the sphere table the section material
    // and the sprite, and the obstacle table its one material.
    EXPECT_EQ(engine.renderSettings().fogColor, bg);
    EXPECT_EQ(camera.backgroundColor, bg);
    EXPECT_EQ(section->color, sp);
    EXPECT_EQ(sprite.color, sp);
    EXPECT_EQ(obstacle->color, ob);
  }
};

TEST_F(ColorManagerTest, StartAppliesTheStartingThemeAndNextColorWrapsAround) {
  ColorManager& m = Manager(3, 3, 3);
  ExpectTheme(-1, -1, -1);  // nothing before start
  engine.Step(1.0f / 60);
  ExpectTheme(0, 0, 0);
  // The counter runs through 1, 2 and 3, and with three themes 3 gives theme 0 again.
  for (int expected : {1, 2, 0}) {
    m.NextColor();
    ExpectTheme(expected, expected, expected);
  }
  EXPECT_EQ(m.colorIndex, 3) << "the counter itself is not wrapped";
}

TEST_F(ColorManagerTest, StartingIndexIsAppliedAsItIs) {
  // Starting at 2 must show theme 2, not the one after it: start applies the index without
  // advancing it first.
  Manager(3, 3, 3, 2);
  engine.Step(1.0f / 60);
  ExpectTheme(2, 2, 2);
}

TEST_F(ColorManagerTest, OneThemeIsReappliedEveryTime) {
  ColorManager& m = Manager(1, 1, 1);
  engine.Step(1.0f / 60);
  for (int i = 0; i < 3; ++i) {
    // Two targets are reset on each turn, so the check proves that NextColor writes them again
    // even though the theme stays the same.
    section->color = kUnset;
    camera.backgroundColor = kUnset;
    m.NextColor();
    ExpectTheme(0, 0, 0);
  }
}

TEST_F(ColorManagerTest, ThemeATableLacksLeavesThatTableTargetsUnchanged) {
  // The tables differ in length on purpose, so each call shows which targets keep the colour of an
  // earlier theme.
  ColorManager& m = Manager(4, 2, 3);
  m.SetColor(1);
  ExpectTheme(1, 1, 1);
  m.SetColor(2);  // no sphere colour for theme 2
  ExpectTheme(2, 1, 2);
  m.SetColor(3);  // neither sphere nor obstacle
  ExpectTheme(3, 1, 2);
  for (std::int32_t outside : {4, -1, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min()}) {
    // SetColor does not wrap: 4 is not taken as theme 0, nor -1 as the last theme, and the extreme
    // values change nothing either.
    m.SetColor(outside);
    ExpectTheme(3, 1, 2);
  }
}

TEST_F(ColorManagerTest, OutOfRangeStartingIndexChangesNothing) {
  // Start does not wrap the index, unlike NextColor: 7 with three themes is not taken as theme 1.
  Manager(3, 3, 3, 7);
  engine.Step(1.0f / 60);
  ExpectTheme(-1, -1, -1);
}

TEST_F(ColorManagerTest, EmptyTablesDoNothingButTheCounterStillAdvances) {
  // With no backgrounds, the fog and the camera must stay unset throughout, while the counter goes
  // from 0 to 2.
  ColorManager& m = Manager(0, 2, 2);
  engine.Step(1.0f / 60);
  ExpectTheme(-1, 0, 0);  // start applies theme 0 of the tables that have it
  m.NextColor();
  m.NextColor();
  ExpectTheme(-1, 0, 0);
  EXPECT_EQ(m.colorIndex, 2);
}

TEST_F(ColorManagerTest, NegativeAndExtremeCountersStillPickARealTheme) {
  ColorManager& m = Manager(3, 3, 3, -5);
  // The remainder must be brought into range: -4 % 3 is -1 in C++, and adding 3 gives theme 2.
  m.NextColor();  // -4 is theme 2 counted back from the end
  ExpectTheme(2, 2, 2);
  EXPECT_EQ(m.colorIndex, -4);

  m.colorIndex = std::numeric_limits<std::int32_t>::max();
  // Adding one to the largest signed value is undefined in C++, so the step has to reach the
  // smallest value in some other way.
  m.NextColor();  // wraps instead of overflowing
  EXPECT_EQ(m.colorIndex, std::numeric_limits<std::int32_t>::min());
  ExpectTheme(1, 1, 1);  // -2147483648 = 3 * -715827883 + 1
}

TEST_F(ColorManagerTest, MissingTargetsAreSkipped) {
  ColorManager& m = Manager(2, 2, 2);
  m.MainCamera = nullptr;
  m.SectionMaterial = nullptr;
  // The sprite goes with its object, so the fixture's own reference to it must not be read from
  // here on. That rules out ExpectTheme, and the remaining targets are checked one by one.
  platform::Destroy(backdrop);  // the sprite's reference now reads empty
  m.SetColor(1);
  EXPECT_EQ(engine.renderSettings().fogColor, Grey(0.1f));
  // The camera still exists; just the manager's pointer to it was cleared, so its colour stays as
  // SetUp left it.
  EXPECT_EQ(camera.backgroundColor, kUnset);
  EXPECT_EQ(obstacle->color, Grey(0.1f * 1 + 0.02f));
}

TEST_F(ColorManagerTest, GameThemesAreCompleteAndDistinct) {
  ColorManager& m = effects_scene::AddColorThemes(host, camera, section, obstacle, sprite);
  ASSERT_GE(effects_scene::kThemeCount, 4);
  ASSERT_EQ(m.BackgroundColors.size(), static_cast<std::size_t>(effects_scene::kThemeCount));
  EXPECT_EQ(m.SphereColor.size(), m.BackgroundColors.size());
  EXPECT_EQ(m.ObstacleColor.size(), m.BackgroundColors.size());
  engine.Step(1.0f / 60);
  std::vector<Color> seen;
  for (int i = 0; i < effects_scene::kThemeCount; ++i) {
    EXPECT_EQ(engine.renderSettings().fogColor, m.BackgroundColors[i]);
    EXPECT_EQ(camera.backgroundColor, m.BackgroundColors[i]);
    EXPECT_EQ(section->color, m.SphereColor[i]);
    EXPECT_EQ(sprite.color, m.SphereColor[i]);
    EXPECT_EQ(obstacle->color, m.ObstacleColor[i]);
    // Each section colour is compared with those of all earlier themes, so no two themes may share
    // one.
    for (const Color& c : seen) EXPECT_NE(c, section->color) << "theme " << i;
    seen.push_back(section->color);
    m.NextColor();
  }
  // The loop has called NextColor once per theme, so the counter now equals the number of themes,
  // which wraps to 0.
  EXPECT_EQ(section->color, m.SphereColor[0]) << "wraps back to the first theme";
}

}  // namespace
