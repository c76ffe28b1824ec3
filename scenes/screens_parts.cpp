/*
 * Builds the card the two result screens share, and the progress bar that the head-up display uses
 * too. BuildResultCard creates the pieces without settling their heights on the screen, hands the
 * ResultCard component a list of rows from top to bottom, and runs the first layout. Each Update
 * then lays the rows out again, so other code only needs to switch a row's object on or off and
 * the card closes up or makes room. The sun and the new-best badge are placed by the row they
 * belong to.
 */
#include "scenes/screens_parts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/json.h"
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
  // This offset counts from the parent's right edge, so the left end's distance returns with its
  // sign turned.
  fillObject.GetComponent<UIRect>()->offsetMax.x = th::kBarFillTuck - th::kBarEndSize / 2;
  // The track's radius less the inset is half the fill's own height, so the fill's ends stay fully
  // round inside the track's.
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

namespace {

// Keeps a button's caption clear of a countdown at its right end.
void LeaveRoomRight(SceneObject& button, float px) {
  // Needs the button's "Label" child, so it must run after MakeButton. The offset counts from the
  // right edge, hence the minus sign.
  button.FindChild("Label")->GetComponent<UIRect>()->offsetMax.x = -px;
}

// A radial countdown: a dark disc with the full `fillName` pie over it, inside `timer`.
void BuildTimer(SceneObject& timer, const char* fillName) {
  AddImage(timer, th::kTimerBackground, ImageShape::Circle);
  SceneObject& fill = Stretched(timer, fillName, 10);
  Image& image = AddImage(fill, th::kTimerFill, ImageShape::Circle);
  image.fillMethod = FillMethod::Radial;
  image.SetFillAmount(1);
}

// A timed button `name` of the card with its countdown at `timer`/`fill` over its right end,
// letting presses through to the button; the button on `button`, or on the group itself.
SceneObject& BuildTimedButton(SceneObject& screen, const char* name, const char* button,
                              Color colour, const std::string& caption, const char* icon,
                              const char* timer, const char* fill) {
  SceneObject& group = Centred(screen, name, {0, 0}, th::kTimedButtonSize);
  SceneObject& target = button ? Stretched(group, button) : group;
  MakeButton(target, colour, caption, theme::kTextMedium, icon, 100);
  // The countdown is 130 wide and centred 85 in from the right edge, so it covers 20 to 150 pixels
  // from there; 160 leaves 10 clear.
  LeaveRoomRight(target, 160);
  BuildTimer(Box(group, timer, {1, 0.5f}, {-85, 0}, {130, 130}), fill);
  return group;
}

// A group `name` holding a button `button`.
SceneObject& BuildGroupButton(SceneObject& screen, const char* name, const char* button, Vec2 size,
                              Color colour, const std::string& caption, float fontSize,
                              const char* icon = nullptr) {
  SceneObject& group = Centred(screen, name, {0, 0}, size);
  MakeButton(Stretched(group, button), colour, caption, fontSize, icon, 100);
  return group;
}

float HeightOf(const SceneObject& o) {
  // The difference of the offsets is the height only while both anchors share one y, as on the
  // centred boxes measured here; on a stretched rect it would not be.
  const UIRect* r = o.GetComponent<UIRect>();
  return r ? r->offsetMax.y - r->offsetMin.y : 0;
}

// Moves a box centred on its parent's middle up or down to `y`, keeping its size.
void PlaceAt(SceneObject* o, float y) {
  UIRect* r = o ? o->GetComponent<UIRect>() : nullptr;
  if (!r) return;
  // Taken before either offset changes. A box 100 high moved to y 30 gets offsets -20 and 80.
  const float half = (r->offsetMax.y - r->offsetMin.y) / 2;
  r->offsetMin.y = y - half;
  r->offsetMax.y = y + half;
}

// A null reference counts as not shown, so a card built without a sun needs no check of its own.
// Only the object's own switch is asked.
bool Shown(const Ref<SceneObject>& o) {
  return o && o->activeSelf();
}

}  // namespace

// Creation order decides what draws over what, so the sun comes before the score and gems it
// stands behind. The order down the card comes from the row list instead, and the zero heights and
// y positions given here are overwritten by Layout.
ResultCard& BuildResultCard(SceneObject& screen, const ResultCardLook& look) {
  AddBackdrop(screen, th::kResultBackdrop);
  SceneObject& card = Centred(screen, "Card", {0, th::kCardCentreY}, {th::kCardWidth, 0});
  AddImage(card, th::kCard, ImageShape::RoundedRect, 60);
  SceneObject& heading = Centred(screen, "Heading", {0, 0}, {900, th::kHeadingHeight});
  AddText(heading, look.heading, theme::kTextLarge * 1.2f, look.headingColour);
  SceneObject& title = Centred(screen, "Title", {0, 0}, {900, th::kTitleHeight});
  AddText(title, look.title, theme::kTextMedium);

  SceneObject* stars = nullptr;
  if (look.stars) {
    stars = &Centred(screen, "Stars", {0, 0}, {420, th::kStarsHeight});
    // The stars stand at x -140, 0 and 140, the middle one larger and 10 higher.
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Star" + std::to_string(i);
      AddIcon(*stars, name.c_str(), "star", kCentre,
              {static_cast<float>(i - 1) * 140, i == 1 ? 10.f : 0}, i == 1 ? 130 : 104,
              theme::kGold);
    }
  }

  // Over the whole screen, so the layout places its blocks as it places the card's other rows.
  SceneObject& scores = Stretched(screen, "FinalScores");
  SceneObject* sun = nullptr;
  if (look.sun) {
    sun = &Centred(scores, "bgSun", {0, 0}, {th::kSunSize, th::kSunSize});
    AddImage(*sun, th::kSunHalo, ImageShape::Circle);
    AddImage(Stretched(*sun, "Core", th::kSunCoreInset), th::kSun, ImageShape::Circle);
  }
  SceneObject& score = Centred(scores, "Score", {0, 0}, {800, th::kScoreNumberHeight});
  AddText(score, "0", 150);
  SceneObject& caption = Box(score, "Caption", {0.5f, 1}, {0, 20}, {300, 60});
  AddText(caption, "SCORE", theme::kTextSmall, theme::kTextDim);

  SceneObject& gems = Centred(scores, "Gems", {0, 0}, th::kGemsSize);
  AddIcon(gems, "Icon", "gem", {0, 0.5f}, {50, 0}, 90, theme::kCyan);
  SceneObject& gemsText = Stretched(gems, "Text");
  // The icon, 90 wide and centred at 50, ends at 95, so the number starts 5 pixels after it.
  gemsText.GetComponent<UIRect>()->offsetMin.x = 100;
  AddText(gemsText, "0", theme::kTextLarge, theme::kCyan);

  SceneObject& badge = Centred(scores, "NewBest", {0, 0}, th::kNewBestSize);
  AddImage(badge, theme::kGold, ImageShape::RoundedRect, th::kNewBestSize.y / 2);
  // The star at the badge's round left end, the words after it with a gap and a margin.
  AddIcon(badge, "Icon", "star", {0, 0.5f}, {th::kNewBestStarInset + th::kNewBestStar / 2, 0},
          th::kNewBestStar, theme::kBackgroundDeep);
  SceneObject& label = Stretched(badge, "Label");
  UIRect& labelRect = *label.GetComponent<UIRect>();
  labelRect.offsetMin.x = th::kNewBestStarInset + th::kNewBestStar + theme::kIconCaptionGap;
  labelRect.offsetMax.x = -th::kNewBestSize.y / 3;
  AddText(label, "New best!", theme::kTextSmall * 0.85f, theme::kBackgroundDeep);

  SceneObject& bar = Centred(screen, "ProgressBar", {0, 0}, {820, th::kBarHeight});
  BuildProgressBar(bar, 0);

  SceneObject* revive = nullptr;
  if (look.revive)
    revive = &BuildTimedButton(screen, "Revive", "ButtonRevive", th::kReviveButton, "Revive",
                               "heart", "Panel", "fill");
  // With no button name the button sits on "CtaButton" itself. The screens look children up by
  // name, so the spelling matters, down to "Fill" here and "fill" under Revive.
  SceneObject& cta = BuildTimedButton(screen, "CtaButton", nullptr, th::kCtaButton, "Double it",
                                      "video", "Timer", "Fill");
  SceneObject& cont = BuildGroupButton(screen, "Continue", look.continueButton, th::kContinueSize,
                                       th::kContinueButton, look.continueCaption, theme::kTextLarge,
                                       look.continueIcon);
  // Below Continue: after some renders the two stand together.
  SceneObject& noThanks = BuildGroupButton(screen, "NoThanks", "Button", th::kNoThanksSize,
                                           th::kNoThanksButton, "No thanks", theme::kTextSmall);

  auto& layout = screen.AddComponent<ResultCard>();
  layout.card = &card;
  layout.score = &score;
  layout.gems = &gems;
  layout.sun = sun;
  layout.newBest = &badge;
  // The bar's end discs stand out of it above and below.
  const float barRow = std::max(th::kBarHeight, th::kBarEndSize);
  // Each row is an object, its height and the gap above it. Stars or Revive that were not built
  // are dropped here for good, while a row that is merely hidden stays listed and can return. The
  // sun is no row: it follows its host.
  for (ResultCard::Row row : std::vector<ResultCard::Row>{
           {&heading, th::kHeadingHeight, 0},
           {&title, th::kTitleHeight, th::kTitleGap},
           {stars, th::kStarsHeight, th::kStarsGap},
           {&badge, th::kNewBestSize.y, th::kNewBestGap},
           {&score, th::kScoreNumberHeight + th::kScoreCaptionRise, th::kScoreGap},
           {&gems, th::kGemsSize.y, th::kGemsGap},
           {&bar, barRow, th::kBarGap},
           {revive, th::kTimedButtonSize.y, th::kTimedButtonGap},
           {&cta, th::kTimedButtonSize.y, th::kTimedButtonGap},
           {&cont, th::kContinueSize.y, th::kContinueGap},
           {&noThanks, th::kNoThanksSize.y, th::kNoThanksGap},
       })
    if (row.object) layout.rows.push_back(row);
  layout.Layout();
  return layout;
}

void ResultCard::Update() {
  // Runs before the layout, so a change of the gems row counts in the same update. Without a
  // gemsGiven function the row is left as other code set it.
  if (SceneObject* g = gems.get(); g && gemsGiven) {
    const bool given = gemsGiven();
    if (g->activeSelf() != given) g->SetActive(given);
  }
  Layout();
}

void ResultCard::Layout() {
  // The sun stands behind the score, or behind the gems when the score is not shown.
  const bool sunShown = Shown(sun) && (Shown(score) || Shown(gems));
  // Stays null when the sun is not shown, so the comparisons with it below match no row.
  SceneObject* sunHost = !sunShown ? nullptr : Shown(score) ? score.get() : gems.get();
  const bool badgeOnSun = sunShown && sunHost == score.get();

  struct Placed {
    SceneObject* object;
    float height;
    float gap;
  };
  // The first pass collects the visible rows and the card's full height; positions have to wait
  // for it, because the card grows both ways from its fixed centre.
  std::vector<Placed> placed;
  float total = th::kCardPadTop + th::kCardPadBottom;
  for (const Row& row : rows) {
    SceneObject* o = row.object.get();
    if (!o || !o->activeSelf()) continue;
    // On the sun the badge overlaps its top and takes no row; otherwise it is laid out as a row
    // like the rest.
    if (o == newBest.get() && badgeOnSun) continue;
    float height = row.height;
    if (o == sunHost) height = std::max(height, th::kSunSize);
    // The first visible row gets no gap, so hiding the heading leaves no extra space under the top
    // padding.
    const float gap = placed.empty() ? 0 : row.gap;
    placed.push_back({o, height, gap});
    total += gap + height;
  }
  height_ = total;

  const float top = th::kCardCentreY + total / 2;
  if (UIRect* r = card ? card->GetComponent<UIRect>() : nullptr) {
    r->offsetMin.y = th::kCardCentreY - total / 2;
    r->offsetMax.y = top;
  }
  // The second pass walks down from the top. With paddings of 40 and 60 and rows of 100 and 80
  // with a gap of 20, the total is 300: the row centres lie 60 above and 50 below the card's
  // centre, and the bottom padding is left over.
  float y = top - th::kCardPadTop;
  for (const Placed& p : placed) {
    y -= p.gap;
    const float centre = y - p.height / 2;
    y -= p.height;
    if (p.object == score.get()) {
      // The number's box lies under the caption; the two together are centred in the row.
      const float group = HeightOf(*p.object) + th::kScoreCaptionRise;
      // This comes to half the caption's rise below the row's centre: a number box 150 high with a
      // rise of 50 makes a group of 200, and 100 - 50 - 75 is -25.
      PlaceAt(p.object, centre + group / 2 - th::kScoreCaptionRise - HeightOf(*p.object) / 2);
    } else {
      PlaceAt(p.object, centre);
    }
    if (p.object == sunHost) {
      PlaceAt(sun.get(), centre);
      // Sets the badge's top edge level with the sun's: for a sun of 400 and a badge of 80 the
      // centre goes up 160, and 160 + 40 is the sun's radius.
      if (badgeOnSun) PlaceAt(newBest.get(), centre + (th::kSunSize - th::kNewBestSize.y) / 2);
    }
  }
}

void ResultCard::Describe(JsonWriter& out) const {
  out.Field("height", height_);
}

}  // namespace scenes
