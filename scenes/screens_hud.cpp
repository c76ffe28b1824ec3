#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "scenes/screens_theme.h"
#include "screens/game.h"
#include "screens/option_parse.h"

namespace scenes {

using namespace platform;
namespace th = screens_theme;

namespace {

// The discs at the two ends of the display's bar name the level in play and the one it leads to.
// In play the game leaves both end labels empty, so a disc whose label is empty shows the level
// that the display's level label names (and the next one); a label with text of its own is shown
// as it is. A disc with nothing to show is not drawn, and the far one lights up once the bar is
// full. The game's labels stay the truth and are not drawn themselves.
class BarEnds : public Component {
 public:
  struct End {
    Ref<Text> label;  // the game's
    Ref<Image> disc;
    Ref<Text> shown;
  };
  Ref<Canvases::Game> hud;
  End current, next;

  std::string_view Kind() const override { return "BarEnds"; }
  void Describe(JsonWriter& out) const override { out.Field("full", full_); }

 protected:
  void Update() override {
    const Canvases::Game* game = hud.get();
    if (!game) return;
    // "Level 7" gives 7 and 8; a level that is not a number names the near end only.
    std::string level, after;
    const Text* levelLabel = game->level.get();
    constexpr std::string_view kPrefix = "Level ";
    if (levelLabel && levelLabel->object().activeSelf() && levelLabel->text.starts_with(kPrefix)) {
      level = levelLabel->text.substr(kPrefix.size());
      const std::optional<int> n = ParseInteger(level);
      if (n && *n < std::numeric_limits<int>::max()) after = std::to_string(*n + 1);
    }
    const Image* fill = game->progressFill.get();
    full_ = fill && fill->fillAmount() >= 1;
    Show(current, level, th::kBarEnd, th::kBarEndText);
    Show(next, after, full_ ? th::kBarEnd : th::kBarEndAhead,
         full_ ? th::kBarEndText : th::kBarEndAheadText);
  }

 private:
  static void Show(End& end, const std::string& fallback, Color disc, Color ink) {
    Text* label = end.label.get();
    Text* shown = end.shown.get();
    Image* image = end.disc.get();
    if (!label || !shown || !image) return;
    shown->text = label->text.empty() ? fallback : label->text;
    shown->color = ink;
    image->color = disc;
    if (image->enabled() == shown->text.empty()) image->SetEnabled(!shown->text.empty());
  }

  bool full_ = false;
};

void BindBarEnds(SceneObject& screen, SceneObject& bar) {
  auto& ends = bar.AddComponent<BarEnds>();
  ends.hud = screen.GetComponent<Canvases::Game>();
  for (auto [name, end] :
       {std::pair{"BarBg/lvlCurrent", &ends.current}, {"BarBg/lvlNext", &ends.next}}) {
    SceneObject* disc = bar.FindPath(name);
    if (!disc) continue;
    Text* label = disc->GetComponent<Text>();
    if (!label) continue;
    end->label = label;
    end->disc = disc->GetComponent<Image>();
    end->shown =
        &AddText(Stretched(*disc, "Shown"), "", label->fontSize, label->color, label->bold);
    label->color.a = 0;
  }
}

}  // namespace

void BuildHud(SceneObject& screen) {
  StretchUI(screen);
  // A canvas of its own that stands in the world, so a dragged piece passes over it; under the
  // rest of the set for clicks.
  auto& canvas = screen.AddComponent<UICanvas>();
  canvas.sortOrder = th::kHudSortOrder;
  canvas.inWorld = true;
  canvas.planeDepth = th::kHudDepth;
  screen.AddComponent<Canvases::Game>();
  SceneObject& top =
      Box(screen, "Top", {0.5f, 1}, {0, -th::kTopBand - th::kHudSize.y / 2}, th::kHudSize);
  AddImage(top, Color::Hex(0x000000, 0.25f), ImageShape::RoundedRect, 40);

  SceneObject& score = Box(top, "Score", {0.5f, 1}, {0, -70}, th::kHudScoreSize);
  AddText(Stretched(score, "Text"), "0", 104, theme::kGold);
  SceneObject& level = Box(top, "Level", {0, 1}, th::kHudLevelCentre, th::kHudLevelSize);
  AddText(level, "Level 1", theme::kTextSmall, theme::kTextDim).align = TextAlign::Left;

  // The best score under the level, for a scene that keeps one to show it (hidden until then).
  SceneObject& best = Box(top, "Best", {0, 1}, th::kHudBestCentre, th::kHudBestSize);
  AddIcon(best, "Icon", "trophy", {0, 0.5f}, {th::kHudBestIcon / 2, 0}, th::kHudBestIcon,
          theme::kGold);
  SceneObject& bestText = Stretched(best, "Text");
  bestText.GetComponent<UIRect>()->offsetMin.x = th::kHudBestIcon + 14;
  AddText(bestText, "0", theme::kTextSmall, th::kHudBestText).align = TextAlign::Left;
  best.SetActive(false);

  SceneObject& bar =
      Box(top, "ProgressBar", {0.5f, 0}, {0, th::kHudBarBottom}, {840, th::kBarHeight});
  BuildProgressBar(bar, 0);
  if (SceneObject* track = bar.FindChild("BarBg"))
    track->GetComponent<Image>()->color = th::kHudBarBackground;
  BindBarEnds(screen, bar);
}

}  // namespace scenes
