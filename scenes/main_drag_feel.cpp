/*
 * Each frame reads the tray and the grid, marks the cells under the held piece and works out which
 * lines they would complete. The preview meshes are touched only when that result or the piece's
 * material changes, while dimming and gliding run every frame. The members carry the last frame's
 * state, so each is compared before it is replaced. Without a grid of full cell count and a tray,
 * the frame is skipped.
 */
#include "scenes/main_drag_feel.h"

#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "scenes/main_feel_theme.h"

namespace scenes {

namespace {

using namespace platform;
namespace ft = main_feel_theme;

const MeshRenderer* FirstMesh(const Shape& shape) {
  for (ShapeBox* box : shape.GetBoxes())
    if (auto* mesh = box->object().GetComponent<MeshRenderer>()) return mesh;
  return nullptr;
}

}  // namespace

void DragFeel::Update() {
  auto* board = object().GetComponent<Board>();
  Grid* grid = board ? board->grid : nullptr;
  Tray* tray = board ? board->tray : nullptr;
  if (!grid || !tray || static_cast<int>(grid->boxes.size()) != board::kCells) return;
  if (previews.size() != grid->boxes.size()) previews.resize(grid->boxes.size());

  const std::vector<Shape*> shapes = tray->GetShapesInTray();
  board::Mask occupied, target;
  for (int i = 0; i < board::kCells; ++i)
    occupied.Set(i, grid->boxes[static_cast<std::size_t>(i)]->isOccupied);
  MaterialPtr material;
  for (Shape* s : shapes) {
    if (!s->dragging || !s->HasPlace()) continue;
    for (const Ref<GridBox>& under : s->correspondingGridBoxes) {
      const GridBox* cell = under.get();
      if (!cell) continue;
      for (int i = 0; i < board::kCells; ++i)
        if (grid->boxes[static_cast<std::size_t>(i)] == cell) {
          target.Set(i);
          break;
        }
    }
    if (const MeshRenderer* mesh = FirstMesh(*s)) material = mesh->material;
    break;
  }
  // target_ still holds the last frame's cells here and in the test for same, so it is replaced
  // only after the previews are done; assigning it earlier would hide a change of hovered cells.
  if (!linesKnown_ || !(occupied == occupied_) || !(target == target_)) {
    // Hovered cells count as filled: a row lacking two cells is full when the piece covers both.
    // With nothing hovered the result is an empty mask.
    lines_ = target.Any() ? board::FindFullLines(occupied | target).Cells() : board::Mask{};
    occupied_ = occupied;
    linesKnown_ = true;
  }
  const board::Mask lines = lines_;
  // The previews change only with the hovered cells, the lines they complete or the held piece.
  const bool same =
      previewsShown_ && target == target_ && lines == shownLines_ && material == shownMaterial_;
  // Hovered cells are tested first, since one inside a completed line is in both masks and takes
  // kPreviewAlpha. Without a material every preview is hidden.
  for (int i = 0; i < board::kCells && !same; ++i) {
    if (material && target.Has(i))
      ShowPreview(i, material, ft::kPreviewAlpha);
    else if (material && lines.Has(i))
      ShowPreview(i, material, ft::kLineAlpha);
    else
      HidePreview(i);
  }
  previewsShown_ = true;
  shownLines_ = lines;
  shownMaterial_ = material;
  target_ = target;
  DimWaiting(shapes, grid->Taken());
  Glide(shapes);
}

void DragFeel::Glide(const std::vector<Shape*>& shapes) {
  // A piece that was held and is now back home without being placed was let go where it does
  // not fit: it is drawn from where it was let go, gliding home.
  if (Shape* was = held_.get(); was && !was->dragging && !was->placing && !was->placed &&
                                was->object().position() == was->originPos) {
    gliding_ = was;
    glideFrom_ = heldAt_;
    glided_ = 0;
    engine().audio().PlaySound("glide");
  }
  // Replaced only after the release test above, which needs the piece and position of the frame
  // before.
  held_ = nullptr;
  for (Shape* s : shapes)
    if (s->dragging) {
      held_ = s;
      heldAt_ = s->object().position();
    }
  Shape* g = gliding_.get();
  if (!g) return;
  if (g->dragging || g->placing || g->placed) {
    gliding_ = nullptr;
    return;
  }
  glided_ += engine().time().unscaledDeltaTime();
  // A glide time of zero or less gives 1, which ends the glide at once and avoids the division.
  const float t = ft::kGlideTime > 0 ? glided_ / ft::kGlideTime : 1;
  if (t >= 1) {
    g->object().SetPosition(g->originPos);
    gliding_ = nullptr;
    return;
  }
  // Eases out: halfway through, t = 0.5 gives u = 1 - 0.25 = 0.75, so the piece starts fast and
  // slows near home.
  const float u = 1 - (1 - t) * (1 - t);
  const Vec3 home = g->originPos;
  g->object().SetPosition({glideFrom_.x + (home.x - glideFrom_.x) * u,
                           glideFrom_.y + (home.y - glideFrom_.y) * u,
                           glideFrom_.z + (home.z - glideFrom_.z) * u});
}

void DragFeel::ShowPreview(int cell, const MaterialPtr& material, float alpha) {
  Ref<MeshRenderer>& preview = previews[static_cast<std::size_t>(cell)];
  if (!preview) {
    auto* grid = object().GetComponent<Board>()->grid;
    SceneObject& box = grid->boxes[static_cast<std::size_t>(cell)]->object();
    SceneObject& o = box.AddChild("Preview");
    // In front of the placed pieces, behind the held one.
    const float scale = box.lossyScale().z;
    // The box's scale multiplies a child's local offset, so dividing by it keeps the world depth
    // constant: at scale 2, half of kPreviewDepth is set. A scale of zero or below gives no
    // offset.
    o.SetLocalPosition({0, 0, scale > 0 ? ft::kPreviewDepth / scale : 0});
    auto& mesh = o.AddComponent<MeshRenderer>();
    mesh.mesh = MeshKind::RoundedBox;
    mesh.size = {ft::kPreviewLook, ft::kPreviewLook, ft::kPreviewLook};
    preview = &mesh;
  }
  MeshRenderer& mesh = *preview;
  mesh.material = material;
  mesh.tint = {1, 1, 1, alpha};
  if (!mesh.enabled()) mesh.SetEnabled(true);
}

void DragFeel::HidePreview(int cell) {
  if (MeshRenderer* mesh = previews[static_cast<std::size_t>(cell)].get(); mesh && mesh->enabled())
    mesh->SetEnabled(false);
}

void DragFeel::DimWaiting(const std::vector<Shape*>& shapes, board::Mask taken) {
  auto* board = object().GetComponent<Board>();
  if (!(taken == fitsTaken_)) {
    fits_.clear();
    fitsTaken_ = taken;
  }
  // Entries whose piece is gone are dropped, so the list does not grow as pieces come and go.
  std::erase_if(fits_, [](const Fit& f) { return !f.shape; });
  auto fits = [&](Shape& s) {
    for (const Fit& f : fits_)
      if (f.shape == &s) return f.fits;
    const bool answer = board->grid->FitsSomewhere(s, taken);
    fits_.push_back({&s, answer});
    return answer;
  };
  for (Shape* s : shapes) {
    // A held piece, or one on its way onto the grid, is drawn as it is.
    const bool waiting = s->started() && !s->dragging && !s->placing && !s->placed;
    const bool dim = waiting && !fits(*s);
    // The tint is written every frame, white included, so a dimmed piece regains its colours once
    // it is picked up or the grid has room for it.
    const Color tint = dim ? ft::kNoFitTint : Color{1, 1, 1, 1};
    for (ShapeBox* box : s->GetBoxes())
      if (auto* mesh = box->object().GetComponent<MeshRenderer>()) mesh->tint = tint;
  }
}

void DragFeel::Describe(JsonWriter& out) const {
  out.Field("previewCells", target_.Count());
  out.Field("lineCells", lines_.Count());
}

}  // namespace scenes
