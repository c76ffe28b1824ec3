/*
 * Hangs presentation on objects and events the game already has, by adding children, components
 * and listeners; no score or rule of play is changed here. A blast runs from the grid's
 * OnLinesRemoved through FullLinesCentre, which finds where the lines are seen, to PopUp, which
 * raises a label there. Listeners end with the life they are given, and objects that may go sooner
 * are held as Refs and checked at each use. The feedback canvas has to be built first, since both
 * the board's wrapper and the result screens' binding need it.
 */
#include "scenes/main_feel.h"

#include <algorithm>
#include <string>

#include "board/board.h"
#include "board/cell_grid.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape_box.h"
#include "effects/rising_label.h"
#include "effects/rolling_number.h"
#include "effects/screen_entrance.h"
#include "modes/mode_common.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/life.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/common_widgets.h"
#include "scenes/main_best_badge.h"
#include "scenes/main_drag_feel.h"
#include "scenes/main_feel_theme.h"
#include "screens/canvas.h"

namespace scenes {

namespace {

using namespace platform;
namespace ft = main_feel_theme;

// A bold label with a soft dark shadow under it, so it reads over any piece's colour.
void ShadowedLabel(SceneObject& parent, const char* name, Vec2 centre, Vec2 size,
                   const std::string& text, float fontSize, Color color) {
  SceneObject& o = Centred(parent, name, centre, size);
  // Added before the label because later siblings are drawn over earlier ones; the other way round
  // the shadow would dim the text.
  AddText(Centred(o, "Shadow", ft::kShadowOffset, size), text, fontSize, ft::kShadow);
  AddText(Centred(o, "Label", {0, 0}, size), text, fontSize, color);
}

// The middle of the full lines, in screen pixels; called while they are still occupied.
std::optional<Vec2> FullLinesCentre(const Grid& grid) {
  // The loops below index boxes up to kCells - 1, so a grid that is not fully built is turned away
  // first.
  if (static_cast<int>(grid.boxes.size()) != board::kCells) return std::nullopt;
  board::Mask occupied;
  for (int i = 0; i < board::kCells; ++i)
    occupied.Set(i, grid.boxes[static_cast<std::size_t>(i)]->isOccupied);
  const board::FullLines full = board::FindFullLines(occupied);
  Vec3 sum{0, 0, 0};
  int n = 0;
  // A box where a full row and a full column cross is added twice and counted twice, which pulls
  // the centre slightly towards the crossing. On a side of 8, one row and one column give n = 16
  // for 15 different boxes.
  auto add = [&](int x, int y) {
    const Vec3 p = grid.boxes[static_cast<std::size_t>(x + board::kSize * y)]->object().position();
    sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    ++n;
  };
  for (int row : full.rows)
    for (int x = 0; x < board::kSize; ++x) add(x, row);
  for (int column : full.columns)
    for (int y = 0; y < board::kSize; ++y) add(column, y);
  Camera* camera = grid.engine().mainCamera();
  // Also keeps the division below from meeting a zero when no line is full.
  if (n == 0 || !camera) return std::nullopt;
  const float k = 1.0f / static_cast<float>(n);
  const Vec3 s = camera->WorldToScreenPoint({sum.x * k, sum.y * k, sum.z * k});
  return Vec2{s.x, s.y};
}

// A pop-up of the points of a blast of `lines` lines, rising from `at` (screen pixels).
void PopUp(SceneObject& feedback, Vec2 at, int lines) {
  const auto* canvas = feedback.GetComponent<UICanvas>();
  // Screen pixels for each reference pixel, so dividing by it gives canvas units: at 0.5, a screen
  // 540 pixels wide is 1080 reference pixels.
  const float k = canvas ? canvas->ScaleFactor() : 1.0f;
  if (k <= 0) return;
  const Engine& engine = feedback.engine();
  // Reference pixels from the bottom-left corner, kept clear of the screen's sides.
  const float width = static_cast<float>(engine.screenWidth()) / k;
  Vec2 centre{at.x / k, at.y / k};
  // At a width of 1080 the centre is held between 350 and 730, so a column blasted at x = 60 shows
  // its points at 350. Up to a width of 700 there is no room to move, and std::clamp must not get
  // a low bound above its high one, so the pop-up is centred.
  centre.x = width > 2 * ft::kPopupHalfWidth
                 ? std::clamp(centre.x, ft::kPopupHalfWidth, width - ft::kPopupHalfWidth)
                 : width / 2;
  // Under "Popups" the label stays below the loss notice, a later sibling; directly on the canvas
  // it would be drawn over it.
  SceneObject* popups = feedback.FindChild("Popups");
  SceneObject& popup = (popups ? *popups : feedback).AddChild("ScorePopup");
  PlaceUI(popup, {0, 0}, centre, ft::kPointsSize);
  ShadowedLabel(
      popup, "Points", {0, 0}, ft::kPointsSize,
      std::string("+").append(std::to_string(modes::LinePoints(lines))),  // no false -O3 warning
      theme::kTextHuge, ft::kPoints);
  // A single line earns an empty string, and testing its first character leaves the second label
  // out.
  if (const char* praise = BlastPraise(lines); *praise)
    ShadowedLabel(popup, "Praise", {0, ft::kPraiseAbove}, ft::kPraiseSize, praise,
                  theme::kTextLarge, ft::kPraise);
  auto& rising = popup.AddComponent<RisingLabel>();
  rising.rise = ft::kPopupRise;
  rising.duration = ft::kPopupTime;
}

// The veil over a lost board with its line, hidden until a loss.
SceneObject& BuildLossNotice(SceneObject& feedback) {
  SceneObject& notice = feedback.AddChild("LossNotice");
  StretchUI(notice);
  notice.AddComponent<CanvasGroup>();
  AddImage(notice, ft::kVeil, ImageShape::Rect, 0);
  SceneObject& line = Centred(notice, "Line", {0, 0}, ft::kNoticeSize);
  AddImage(line, ft::kNoticeBack, ImageShape::RoundedRect, ft::kNoticeRadius);
  AddText(line, "No more space", theme::kTextLarge);
  // Stays off until shown; BindResultEntrances hands it to the "GameOver" entrance as its prelude.
  notice.SetActive(false);
  return notice;
}

}  // namespace

// Four lines and more share the top praise. The result is never null, which PopUp relies on when
// it reads the first character.
const char* BlastPraise(int lines) {
  if (lines >= 4) return "Amazing!";
  if (lines == 3) return "Excellent!";
  if (lines == 2) return "Great!";
  return "";
}

SceneObject& BuildFeedbackCanvas(Scene& scene) {
  SceneObject& root = scene.CreateRoot("FeedbackCanvas");
  // Under the screen set (0), over the world and the play canvases that stand in it.
  root.AddComponent<UICanvas>().sortOrder = -1;
  // First, so that the loss notice covers pop-ups still rising.
  StretchUI(root.AddChild("Popups"));
  return root;
}

Template WithBlastFeedback(Template board, SceneObject& feedback) {
  Ref<SceneObject> target = &feedback;
  return [board = std::move(board), target](SceneObject& root) {
    // Runs first because it makes the Board and the grid looked up below. Without a grid the board
    // still gets DragFeel, but no pop-ups.
    board(root);
    root.AddComponent<DragFeel>();
    auto* b = root.GetComponent<Board>();
    Grid* grid = b ? b->grid : nullptr;
    if (!grid) return;
    // The grid reports full lines before it blasts them: they are still occupied here.
    grid->OnLinesRemoved.AddListener(LifeOf(*grid), [grid, target](int lines) {
      // The listener lives as long as the grid, so the plain grid pointer holds; the canvas has a
      // life of its own and is checked at each blast.
      SceneObject* feedback = target.get();
      if (!feedback) return;
      // When no centre is found only the pop-up is dropped; the sound for two or more lines still
      // plays.
      if (std::optional<Vec2> at = FullLinesCentre(*grid)) PopUp(*feedback, *at, lines);
      if (lines >= 2) grid->engine().audio().PlaySound("praise");
    });
  };
}

void BindMenuTheme(SceneObject& screens, Button& themeButton, const Camera& camera) {
  SceneObject* menu = screens.FindChild("MainMenu");
  auto* backdrop = menu ? menu->GetComponent<Image>() : nullptr;
  if (!backdrop) return;
  const Ref<Image> target = backdrop;
  const Ref<const Camera> source = &camera;
  // Kept from before any theme step, so each step mixes from the same start. Mixing from the
  // current colour would carry traces of earlier themes along. With a share of 0.85, a base red of
  // 0.2 and a camera red of 0.6 give 0.2 + 0.4 * 0.85 = 0.54; the alpha stays the base's.
  const Color base = backdrop->color;
  // Listened after the themes' own listener, so the camera already has the new colour.
  themeButton.onClick.AddListener(LifeOf(*backdrop), [target, source, base] {
    Image* image = target.get();
    const Camera* cam = source.get();
    if (!image || !cam) return;
    const Color c = cam->backgroundColor;
    const float k = ft::kMenuThemeShare;
    image->color = {base.r + (c.r - base.r) * k, base.g + (c.g - base.g) * k,
                    base.b + (c.b - base.b) * k, base.a};
  });
}

void BindScoreRollUp(SceneObject& screens) {
  SceneObject* score = screens.FindPath("Game/Top/Score/Text");
  auto* truth = score ? score->GetComponent<Text>() : nullptr;
  // A missing score leaves truth null as well, so the first test keeps score->parent() from being
  // reached.
  if (!truth || !score->parent()) return;
  SceneObject& shown = Stretched(*score->parent(), "Shown");
  Text& label = AddText(shown, truth->text, truth->fontSize, truth->color, truth->bold);
  label.align = truth->align;
  shown.AddComponent<RollingNumber>().source = truth;
  // Must come after the label above has copied the colour, or the copy would be clear too. Only
  // the alpha goes: the object stays active and its text remains the source the rolling number
  // reads.
  truth->color.a = 0;
}

Template WithSpecialBlast(Template piece, const char* sound, std::optional<Color> flame) {
  return [piece = std::move(piece), sound, flame](SceneObject& root) {
    piece(root);
    for (ShapeBox* box : root.GetComponentsInChildren<ShapeBox>(true)) {
      // Added after the listeners of the wrapped piece, so it runs after them. SpecialPiece
      // recolours the bursts it finds at that point, and this burst, not yet made, keeps its
      // flame.
      box->OnBoxBlasted.AddListener(LifeOf(*box), [box, sound, flame] {
        SceneObject& o = box->object();
        const auto* mesh = o.GetComponent<MeshRenderer>();
        auto& burst = o.AddChild("Burst").AddComponent<ParticleBurst>();
        // Chosen at the blast rather than when the piece is made, so a material recoloured by a
        // theme in between counts. White stands in where there is no mesh or no material.
        burst.color = flame                    ? *flame
                      : mesh && mesh->material ? mesh->material->color
                                               : theme::kWhite;
        burst.count = ft::kSpecialParticles;
        burst.speed = ft::kSpecialSpeed;
        burst.duration = ft::kSpecialTime;
        o.engine().audio().PlaySound(sound);
      });
    }
  };
}

void BindResultEntrances(SceneObject& screens, SceneObject& feedback) {
  SceneObject& notice = BuildLossNotice(feedback);
  for (const char* name : {"GameOver", "LevelComplete"}) {
    SceneObject* screen = screens.FindChild(name);
    if (!screen) continue;
    auto& entrance = screen->AddComponent<ScreenEntrance>();
    entrance.delay = ft::kEntranceDelay;
    entrance.duration = ft::kEntranceTime;
    entrance.rise = ft::kEntranceRise;
    entrance.sound = "entrance";
    // The view compares the text; comparing the bare pointers would compare addresses. Only a loss
    // gets the notice, a completed level just waits out the delay.
    if (std::string_view(name) == "GameOver") entrance.prelude = &notice;
  }
  screens.AddComponent<BestBadge>().screens = screens.GetComponent<Canvases::Canvas>();
}

}  // namespace scenes
