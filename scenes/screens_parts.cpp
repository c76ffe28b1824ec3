#include "scenes/screens_parts.h"

#include <string>

#include "scenes/common_widgets.h"
#include "scenes/screens_theme.h"

namespace scenes {

using namespace platform;
namespace th = screens_theme;

void BuildProgressBar(SceneObject& bar, float fill) {
  SceneObject& bg = Stretched(bar, "BarBg");
  AddImage(bg, th::kBarBackground, ImageShape::RoundedRect, th::kBarHeight / 2);
  SceneObject& fillObject = Stretched(bg, "Fill", th::kBarFillInset);
  // Between the two level labels at the ends, its rounded ends just under them.
  fillObject.GetComponent<UIRect>()->offsetMin.x = th::kBarEndSize / 2 - th::kBarFillTuck;
  fillObject.GetComponent<UIRect>()->offsetMax.x = th::kBarFillTuck - th::kBarEndSize / 2;
  Image& fillImage = AddImage(fillObject, th::kBarFill, ImageShape::RoundedRect,
                              th::kBarHeight / 2 - th::kBarFillInset);
  fillImage.fillMethod = FillMethod::Horizontal;
  fillImage.SetFillAmount(fill);
  const Vec2 end{th::kBarEndSize, th::kBarEndSize};
  SceneObject& current = Box(bg, "lvlCurrent", {0, 0.5f}, {0, 0}, end);
  AddImage(current, th::kBarEnd, ImageShape::Circle);
  AddText(current, "1", theme::kTextSmall, th::kBarEndText);
  SceneObject& next = Box(bg, "lvlNext", {1, 0.5f}, {0, 0}, end);
  AddImage(next, th::kBarEnd, ImageShape::Circle);
  AddText(next, "2", theme::kTextSmall, th::kBarEndText);
}

void LeaveRoomRight(SceneObject& button, float px) {
  button.FindChild("Label")->GetComponent<UIRect>()->offsetMax.x = -px;
}

Image& BuildTimer(SceneObject& timer, const char* fillName) {
  AddImage(timer, th::kTimerBackground, ImageShape::Circle);
  SceneObject& fill = Stretched(timer, fillName, 10);
  Image& image = AddImage(fill, th::kTimerFill, ImageShape::Circle);
  image.fillMethod = FillMethod::Radial;
  image.SetFillAmount(1);
  return image;
}

void BuildCard(SceneObject& screen, const std::string& heading, Color headingColour) {
  AddBackdrop(screen, th::kResultBackdrop);
  SceneObject& card = Centred(screen, "Card", {0, -20}, th::kCardSize);
  AddImage(card, th::kCard, ImageShape::RoundedRect, 60);
  SceneObject& head = Centred(screen, "Heading", {0, 590}, {900, 150});
  AddText(head, heading, theme::kTextLarge * 1.2f, headingColour);
}

void BuildGemsBlock(SceneObject& scores, float y) {
  SceneObject& gems = Centred(scores, "Gems", {0, y}, {420, 110});
  AddIcon(gems, "Icon", "gem", {0, 0.5f}, {70, 0}, 90, theme::kCyan);
  SceneObject& text = Stretched(gems, "Text");
  text.GetComponent<UIRect>()->offsetMin.x = 130;
  AddText(text, "0", theme::kTextLarge, theme::kCyan);
}

void BuildNewBest(SceneObject& scores) {
  SceneObject& badge = Box(scores, "NewBest", {0.5f, 1}, {270, -40}, {300, 90});
  AddImage(badge, theme::kGold, ImageShape::RoundedRect, 45);
  AddIcon(badge, "Icon", "star", {0, 0.5f}, {48, 0}, 64, theme::kBackgroundDeep);
  SceneObject& label = Stretched(badge, "Label");
  label.GetComponent<UIRect>()->offsetMin.x = 70;
  AddText(label, "NEW BEST", theme::kTextSmall * 0.85f, theme::kBackgroundDeep);
}

void BuildScoreBlock(SceneObject& scores, float y) {
  SceneObject& score = Centred(scores, "Score", {0, y}, {800, 170});
  AddText(score, "0", 150);
  SceneObject& caption = Box(score, "Caption", {0.5f, 1}, {0, 20}, {400, 60});
  AddText(caption, "SCORE", theme::kTextSmall, theme::kTextDim);
}

void BuildCta(SceneObject& screen, float y) {
  SceneObject& cta = Centred(screen, "CtaButton", {0, y}, th::kTimedButtonSize);
  MakeButton(cta, th::kCtaButton, "Double it", theme::kTextMedium, "video", 100);
  LeaveRoomRight(cta, 160);
  SceneObject& timer = Box(cta, "Timer", {1, 0.5f}, {-85, 0}, {130, 130});
  BuildTimer(timer, "Fill");
}

Button& BuildGroupButton(SceneObject& screen, const char* name, const char* button, float y,
                         Vec2 size, Color colour, const std::string& caption, float fontSize,
                         const char* icon) {
  SceneObject& group = Centred(screen, name, {0, y}, size);
  return MakeButton(Stretched(group, button), colour, caption, fontSize, icon, 100);
}

}  // namespace scenes
