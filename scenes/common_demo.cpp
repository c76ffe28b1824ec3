/*
 * Builds three roots by hand: a camera, a row of blocks, and a canvas with a label and a button. A
 * counter component on the canvas joins the parts: presses of the button and a routine that
 * resumes about once a second both raise its numbers, and both end in the one function that
 * rewrites the label.
 */
#include "scenes/common_demo.h"

#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/theme.h"

namespace scenes {

namespace {

using namespace platform;

// Counts button presses on its label and blinks it once a second through a routine.
class DemoCounter : public Component {
 public:
  Text* label = nullptr;
  int clicks = 0;
  int ticks = 0;
  void Click() {
    ++clicks;
    Refresh();
  }
  std::string_view Kind() const override { return "DemoCounter"; }
  void Describe(JsonWriter& out) const override {
    out.Field("clicks", clicks);
    out.Field("ticks", ticks);
  }

 protected:
  void Start() override { StartRoutine(Tick()); }

 private:
  void Refresh() {
    // Without a label the numbers still count and nothing is shown.
    if (label)
      label->text = "Clicks " + std::to_string(clicks) + "  Ticks " + std::to_string(ticks);
  }
  Routine Tick() {
    // The loop has no end of its own and gives control back at the wait. Since the wait comes
    // first, the first tick counts after a second, not at the start.
    for (;;) {
      co_await WaitForSeconds(1.0f);
      ++ticks;
      Refresh();
    }
  }
};

}  // namespace

void BuildDemo(Scene& scene) {
  SceneObject& cam = scene.CreateRoot("Main Camera");
  cam.SetLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 8;
  camera.backgroundColor = theme::kBackground;

  auto material = MakeMaterial("Demo", theme::kBlue);
  SceneObject& blocks = scene.CreateRoot("Blocks");
  for (int i = 0; i < 3; ++i) {
    SceneObject& b = blocks.AddChild("Block" + std::to_string(i));
    // The blocks stand at x = -2, 0 and 2.
    b.SetLocalPosition({-2.0f + 2.0f * static_cast<float>(i), 0, 0});
    b.AddComponent<BoxCollider>();
    auto& mesh = b.AddComponent<MeshRenderer>();
    mesh.material = material;
    mesh.mesh = MeshKind::RoundedBox;
  }

  SceneObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<UICanvas>();
  SceneObject& label = canvas.AddChild("Label");
  PlaceUI(label, {0.5f, 1}, {0, -200}, {900, 120});
  auto& text = label.AddComponent<Text>();
  // The same wording as Refresh() writes, so the label reads right before the first press or tick.
  text.text = "Clicks 0  Ticks 0";
  text.fontSize = theme::kTextMedium;
  SceneObject& button = canvas.AddChild("Button");
  PlaceUI(button, {0.5f, 0}, {0, 300}, {600, 180});
  auto& image = button.AddComponent<Image>();
  image.color = theme::kGreen;
  auto& click = button.AddComponent<Button>();
  SceneObject& caption = button.AddChild("Text");
  StretchUI(caption);
  auto& captionText = caption.AddComponent<Text>();
  captionText.text = "Press";
  captionText.fontSize = theme::kTextLarge;

  auto& counter = canvas.AddComponent<DemoCounter>();
  counter.label = &text;
  // The listener holds a reference to the counter and is therefore bound to the counter's life,
  // not to the button's.
  click.onClick.AddListener(LifeOf(counter), [&counter] { counter.Click(); });
}

}  // namespace scenes
