// The window's input mapping as pure functions of SDL events: letterboxing, HiDPI, y flipped,
// mouse and touch as one pointer, and clicks through the engine's UI system.
#include "app/sdl_input.h"

#include <gtest/gtest.h>

#include "app/sdl_keys.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "scenes/common_demo.h"
#include "tests/app/sdl_test_util.h"

namespace {

using app::FitPlayArea;
using app::PixelRect;
using app::View;
using platform::Vec2;

TEST(SdlInput, PlayAreaKeepsTheAspectInsideTheOutput) {
  struct Case {
    int outW, outH, aspectW, aspectH;
    PixelRect want;
  };
  const Case cases[] = {
      {540, 960, 540, 960, {0, 0, 540, 960}},      // exact fit
      {1000, 960, 540, 960, {230, 0, 540, 960}},   // wide: bars left and right
      {540, 1200, 540, 960, {0, 120, 540, 960}},   // tall: bars above and below
      {1080, 1920, 540, 960, {0, 0, 1080, 1920}},  // HiDPI output of the same window
      {1920, 1080, 9, 16, {656, 0, 608, 1080}},    // landscape full screen
      {541, 961, 540, 960, {0, 0, 541, 961}},      // rounding stays inside
      {0, 0, 540, 960, {0, 0, 1, 1}},              // a minimised window's zero size
      {800, 600, 0, 960, {0, 0, 800, 600}},        // a degenerate aspect: the whole output
  };
  for (const Case& c : cases) {
    const PixelRect r = FitPlayArea(c.outW, c.outH, c.aspectW, c.aspectH);
    EXPECT_EQ(r, c.want) << c.outW << "x" << c.outH;
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, std::max(c.outW, 1));
    EXPECT_LE(r.y + r.h, std::max(c.outH, 1));
  }
}

TEST(SdlInput, WindowPointsBecomePlayAreaPixelsFromTheBottomLeft) {
  View view;
  view.outW = 2000;  // a 1000 x 960 window at two pixels per point
  view.outH = 1920;
  view.pixelsPerPointX = view.pixelsPerPointY = 2;
  view.area = FitPlayArea(view.outW, view.outH, 540, 960);  // {460, 0, 1080, 1920}
  struct Case {
    float x, y;
    Vec2 want;
  };
  const Case cases[] = {
      {230, 0, {0, 1920}},       // top-left of the play area
      {770, 960, {1080, 0}},     // bottom-right
      {500, 480, {540, 960}},    // the middle
      {10, 480, {0, 960}},       // on the left bar: clamped to the edge
      {990, -50, {1080, 1920}},  // beyond the top-right
  };
  for (const Case& c : cases) {
    const Vec2 p = app::WindowToPlay(view, c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.want.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(p.y, c.want.y) << c.x << "," << c.y;
  }
  const Vec2 t = app::TouchToPlay(view, 0.5f, 0.25f);
  EXPECT_FLOAT_EQ(t.x, 540);
  EXPECT_FLOAT_EQ(t.y, 1440);
}

// --- events ------------------------------------------------------------------------------------

using sdl_test::Mouse;

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The Demo scene at the window's default size, seen through an exactly fitting window.
class SdlInputDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = sdl_test::MakeEngine("Demo", scenes::BuildDemo, 540, 960);
    mapper_.SetView(sdl_test::WholeView(540, 960));
    engine_->Step(1.0f / 60);
    button_ = engine_->scene().Find("Canvas/Button")->GetComponent<platform::Button>();
    // The button's centre in window coordinates (origin top-left).
    const platform::Rect r =
        engine_->scene().Find("Canvas/Button")->GetComponent<platform::UIRect>()->ScreenRect();
    bx_ = static_cast<int>(r.Center().x);
    by_ = 960 - static_cast<int>(r.Center().y);
  }
  void Feed(const SDL_Event& e) { mapper_.Handle(e, engine_->input()); }
  platform::Input& input() { return engine_->input(); }
  std::string Label() {
    return engine_->scene().Find("Canvas/Label")->GetComponent<platform::Text>()->text;
  }
  int Clicks() {
    const std::string s = Label();
    return std::stoi(s.substr(s.find(' ') + 1));
  }

  std::unique_ptr<platform::Engine> engine_;
  app::InputMapper mapper_;
  platform::Button* button_ = nullptr;
  int bx_ = 0, by_ = 0;
};

TEST_F(SdlInputDemo, PressAndReleaseShowInTheFramesTheyHappen) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  EXPECT_TRUE(input().GetMouseButton(0));
  EXPECT_FALSE(input().GetMouseButtonUp(0));
  EXPECT_FLOAT_EQ(input().mousePosition().x, 100);
  EXPECT_FLOAT_EQ(input().mousePosition().y, 60);
  engine_->Step(1.0f / 60);
  EXPECT_FALSE(input().GetMouseButtonDown(0));
  EXPECT_TRUE(input().GetMouseButton(0));

  Feed(Mouse(SDL_MOUSEMOTION, 120, 880));
  EXPECT_FLOAT_EQ(input().mousePosition().y, 80);
  Feed(Mouse(SDL_MOUSEBUTTONUP, 120, 880));
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  EXPECT_FALSE(input().GetMouseButton(0));
  engine_->Step(1.0f / 60);
  EXPECT_FALSE(input().GetMouseButtonUp(0));

  // Both in one frame: the frame sees the press and the release.
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  EXPECT_TRUE(input().GetMouseButtonUp(0));

  // Other buttons are not the pointer.
  engine_->Step(1.0f / 60);
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, 0, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(input().GetMouseButtonDown(0));
}

TEST_F(SdlInputDemo, AQuickClickInOneFrameClicksTheButton) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, bx_, by_));
  Feed(Mouse(SDL_MOUSEBUTTONUP, bx_, by_));
  engine_->Step(1.0f / 60);
  EXPECT_EQ(Clicks(), 1) << Label();
}

TEST_F(SdlInputDemo, SynthesizedTouchMouseEventsAreDropped) {
  EXPECT_TRUE(mapper_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, bx_, by_, SDL_TOUCH_MOUSEID), input()));
  EXPECT_TRUE(mapper_.Handle(Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID), input()));
  EXPECT_FALSE(input().GetMouseButtonDown(0));
  EXPECT_FALSE(input().GetMouseButton(0));
  EXPECT_FLOAT_EQ(input().mousePosition().x, 0);
  Feed(Mouse(SDL_MOUSEBUTTONUP, bx_, by_, SDL_TOUCH_MOUSEID));
  engine_->Step(1.0f / 60);
  EXPECT_EQ(Clicks(), 0);
}

// A tap arrives as finger events and as SDL's mouse copies of them: one click, not two.
TEST_F(SdlInputDemo, AFingerTapCountsOnce) {
  const float fx = static_cast<float>(bx_) / 540, fy = static_cast<float>(by_) / 960;
  Feed(Finger(SDL_FINGERDOWN, 7, fx, fy));
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, bx_, by_, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, platform::TouchPhase::Began);
  EXPECT_NEAR(input().GetTouch(0).position.x, bx_, 1);
  engine_->Step(1.0f / 60);
  EXPECT_TRUE(button_->pressed);

  // A second finger neither moves the pointer nor ends the press.
  Feed(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
  Feed(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  EXPECT_NEAR(input().mousePosition().x, bx_, 1);
  EXPECT_TRUE(input().GetMouseButton(0));
  // A real mouse meanwhile does not take the pointer from the finger either.
  Feed(Mouse(SDL_MOUSEMOTION, 5, 5));
  EXPECT_NEAR(input().mousePosition().x, bx_, 1);

  Feed(Finger(SDL_FINGERMOTION, 7, fx + 0.01f, fy));
  EXPECT_EQ(input().GetTouch(0).phase, platform::TouchPhase::Moved);
  Feed(Finger(SDL_FINGERUP, 7, fx + 0.01f, fy));
  Feed(Mouse(SDL_MOUSEBUTTONUP, bx_, by_, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  EXPECT_EQ(input().touchCount(), 0);
  engine_->Step(1.0f / 60);
  EXPECT_EQ(Clicks(), 1) << Label();
  EXPECT_FALSE(mapper_.fingerDown());
}

TEST_F(SdlInputDemo, ADisabledButtonIgnoresClicks) {
  button_->interactable = false;
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, bx_, by_));
  engine_->Step(1.0f / 60);
  EXPECT_FALSE(button_->pressed);
  Feed(Mouse(SDL_MOUSEBUTTONUP, bx_, by_));
  engine_->Step(1.0f / 60);
  EXPECT_EQ(Clicks(), 0);
  // Nor does a key bound to it press it.
  EXPECT_FALSE(app::ClickButtonAt(*engine_, "Canvas/Button"));
  EXPECT_EQ(Clicks(), 0);
  button_->interactable = true;
  EXPECT_TRUE(app::ClickButtonAt(*engine_, "Canvas/Button"));
  EXPECT_EQ(Clicks(), 1);
  EXPECT_FALSE(app::ClickButtonAt(*engine_, "Canvas/Nothing"));
  // Nor one covered by another widget: a key presses only what a press there could reach.
  platform::SceneObject& cover = engine_->scene().Find("Canvas")->AddChild("Cover");
  platform::PlaceUI(cover, {0.5f, 0.5f}, {0, 0}, {4000, 4000});
  cover.AddComponent<platform::Image>();
  EXPECT_FALSE(app::ClickButtonAt(*engine_, "Canvas/Button"));
  EXPECT_EQ(Clicks(), 1);
}

// Losing the window's focus mid-drag ends the press, so nothing stays held.
TEST_F(SdlInputDemo, ReleaseEndsAHeldPress) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
  engine_->Step(1.0f / 60);
  mapper_.Release(input());
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  EXPECT_FALSE(input().GetMouseButton(0));
  // A stray release afterwards is not a second one.
  engine_->Step(1.0f / 60);
  Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 100));
  EXPECT_FALSE(input().GetMouseButtonUp(0));
}

}  // namespace
