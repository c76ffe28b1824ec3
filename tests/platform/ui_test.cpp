// Button clicks from pointer input, and UI rectangles.
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

using namespace platform;

struct UiFixture : ::testing::Test {
  Engine engine{[] {
    EngineConfig c;
    c.echoLog = false;
    return c;
  }()};
  SceneObject& canvas = engine.scene().CreateRoot("Canvas");
  SceneObject& buttonObj = canvas.AddChild("Button");
  Button* button = nullptr;
  int clicks = 0;
  void SetUp() override {
    canvas.AddComponent<UICanvas>();
    PlaceUI(buttonObj, {0.5f, 0.5f}, {0, 0}, {200, 100});
    buttonObj.AddComponent<Image>();
    button = &buttonObj.AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  void Press(Vec2 p) {
    engine.input().PointerDown(p);
    engine.Step(1.0f / 60);
  }
  void Release(Vec2 p) {
    engine.input().PointerUp(p);
    engine.Step(1.0f / 60);
  }
};

TEST_F(UiFixture, RectIsPlacedInReferencePixelsScaledToTheScreen) {
  engine.SetScreenSize(540, 960);
  EXPECT_EQ(buttonObj.GetComponent<UIRect>()->ScreenRect(), (Rect{220, 455, 100, 50}));
}

TEST_F(UiFixture, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  const Vec2 centre{540, 960};
  Press(centre);
  EXPECT_EQ(clicks, 0);
  Release(centre);
  EXPECT_EQ(clicks, 1);

  Press(centre);
  Release({10, 10});
  EXPECT_EQ(clicks, 1) << "released elsewhere";

  Press({10, 10});
  Release(centre);
  EXPECT_EQ(clicks, 1) << "pressed elsewhere";

  button->interactable = false;
  Press(centre);
  Release(centre);
  EXPECT_EQ(clicks, 1) << "not interactable";

  button->interactable = true;
  buttonObj.SetActive(false);
  Press(centre);
  Release(centre);
  EXPECT_EQ(clicks, 1) << "hidden";
}

TEST_F(UiFixture, ATopmostPanelBlocksTheButtonBehindIt) {
  auto& cover = canvas.AddChild("Cover");
  StretchUI(cover);
  cover.AddComponent<Image>();
  Press({540, 960});
  Release({540, 960});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, ImageFillIsHeldWithinZeroAndOne) {
  auto& img = *buttonObj.GetComponent<Image>();
  for (auto [in, out] : {std::pair{-1.0f, 0.0f}, {0.25f, 0.25f}, {7.0f, 1.0f}}) {
    img.SetFillAmount(in);
    EXPECT_EQ(img.fillAmount(), out);
  }
}

}  // namespace
