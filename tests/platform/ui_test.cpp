// Button clicks from pointer input, and UI rectangles.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/press.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

namespace {

using namespace platform;

// GoogleTest builds a new fixture for each test, so clicks starts at 0 and no button state carries
// over. The member order matters: canvas is created in engine's scene and buttonObj under canvas
// during construction, so engine must stay first.
struct UiFixture : ::testing::Test {
  Engine engine{test_engine::QuietConfig()};
  SceneObject& canvas = engine.scene().CreateRoot("Canvas");
  SceneObject& buttonObj = canvas.AddChild("Button");
  Button* button = nullptr;
  int clicks = 0;
  void SetUp() override {
    canvas.AddComponent<UICanvas>();
    // On a 1080 by 1920 screen this spans x 440 to 640 and y 910 to 1010, so the tests' (540, 960)
    // is inside and (10, 10) outside.
    PlaceUI(buttonObj, {0.5f, 0.5f}, {0, 0}, {200, 100});
    buttonObj.AddComponent<Image>();
    button = &buttonObj.AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  void Press(Vec2 p) { pointer_driver::Press(engine, p); }
  void Release(Vec2 p) { pointer_driver::Release(engine, p); }
};

TEST_F(UiFixture, RectIsPlacedInReferencePixelsScaledToTheScreen) {
  engine.SetScreenSize(540, 960);
  // Half the reference size each way: 200 by 100 becomes 100 by 50 around the centre (270, 480),
  // so the corner is 270 - 50 = 220 and 480 - 25 = 455.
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

  // Restored first, so that the inactive object is the one reason left to refuse the click.
  button->interactable = true;
  buttonObj.SetActive(false);
  Press(centre);
  Release(centre);
  EXPECT_EQ(clicks, 1) << "hidden";
}

TEST_F(UiFixture, ATopmostPanelBlocksTheButtonBehindIt) {
  // A later sibling lies over the button. The cover has an Image but no Button, so it takes the
  // press and nothing is clicked.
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

namespace {

// The one press point that scripts, the autoplay, keys and replays use: found only where a press
// would reach the button, else the reason; a click through it lands only then.
TEST_F(UiFixture, APressPointIsFoundOnlyWhereAPressWouldReachTheButton) {
  // The label sits on the button's centre as a later sibling but has no Image; the "pressable"
  // case shows that it does not block the press.
  SceneObject& label = canvas.AddChild("Label");
  PlaceUI(label, {0.5f, 0.5f}, {0, 0}, {20, 20});
  SceneObject& cover = canvas.AddChild("Cover");
  // Each spoil breaks one condition and its mend restores it, because all the cases share one
  // button.
  const struct {
    const char* name;
    std::string path;
    std::function<void()> spoil, mend;
    const char* problem;  // the start of the reason; empty when it can be pressed
  } cases[] = {
      {"pressable", "Canvas/Button", [] {}, [] {}, ""},
      {"no object", "Canvas/Nothing", [] {}, [] {}, "no object at \"Canvas/Nothing\""},
      {"no Button", "Canvas/Label", [] {}, [] {}, "\"Canvas/Label\" has no Button"},
      {"inactive", "Canvas/Button", [&] { buttonObj.SetActive(false); },
       [&] { buttonObj.SetActive(true); }, "the button \"Canvas/Button\" is inactive"},
      {"switched off", "Canvas/Button", [&] { button->SetEnabled(false); },
       [&] { button->SetEnabled(true); }, "the button \"Canvas/Button\" is switched off"},
      {"not interactable", "Canvas/Button", [&] { button->interactable = false; },
       [&] { button->interactable = true; }, "the button \"Canvas/Button\" is not interactable"},
      {"covered", "Canvas/Button",
       [&] {
         // The cover gets its Image only here. Its mend hides it but leaves the Image on, so a
         // second run of this case would add another.
         PlaceUI(cover, {0.5f, 0.5f}, {0, 0}, {400, 400});
         cover.AddComponent<Image>();
         cover.SetActive(true);
       },
       [&] { cover.SetActive(false); },
       "the button \"Canvas/Button\" does not receive a press at its centre"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    const PressPoint p = FindPressPoint(engine, c.path);
    // rfind from position 0 tests for a prefix. An empty prefix matches any reason, so the next
    // check is what proves that the pressable case has none.
    EXPECT_EQ(p.problem.rfind(c.problem, 0), 0u) << p.problem;
    EXPECT_EQ(p.ok(), std::string(c.problem).empty());
    const int before = clicks;
    std::string why;
    EXPECT_EQ(ClickButton(engine, c.path, &why), p.ok());
    EXPECT_EQ(why, p.problem);
    EXPECT_EQ(clicks, before + (p.ok() ? 1 : 0));
    if (p.ok()) {
      EXPECT_EQ(p.at, buttonObj.GetComponent<UIRect>()->ScreenRect().Center());
      pointer_driver::Tap(engine, p.at);  // and a real press there lands too
      EXPECT_EQ(clicks, before + 2);
    }
    c.mend();
  }
}

}  // namespace
