/*
 * Turns tables and numbers into templates: closures that fill a root object with components and
 * children each time they are run. Pieces come from drawings in text, the board from loops over
 * its cells and places, and the special pieces from one picture each. A piece template holds its
 * material by shared pointer, so all its copies draw with the same one. The parts then work
 * together through events, whose listeners are bound to the life of an object; the board listens
 * to its tray and gives each new piece the step that enlarges it on selection.
 */
#include "scenes/board_templates.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "board/board.h"
#include "board/board_layout.h"
#include "board/drag_and_drop.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/board_theme.h"
#include "scenes/common_looks.h"

namespace scenes {

namespace {

using namespace platform;
namespace bt = board_theme;

// A piece drawn as rows of text, top row first; '#' is a square.
struct PieceLayout {
  const char* name;
  int kind;  // index into kKindColors
  std::vector<const char*> rows;
};

// Indexed by PieceLayout::kind, as is kKindNames. Both lists must keep the same order and hold
// kKinds entries, because KindMaterial() reads them with one unchecked index.
const Color kKindColors[] = {bt::kSingle,  bt::kLine2,       bt::kLine3,
                             bt::kLine4,   bt::kLine5,       bt::kSquare2,
                             bt::kSquare3, bt::kSmallCorner, bt::kLargeCorner};
const char* const kKindNames[] = {"Single",  "Line2",   "Line3",       "Line4",      "Line5",
                                  "Square2", "Square3", "SmallCorner", "LargeCorner"};
constexpr int kKinds = 9;

// Built on the first call and kept unchanged until the program ends. The closures of
// PieceTemplate() hold references to its elements, so it must stay a static that nothing adds to
// or removes from later.
const std::vector<PieceLayout>& Layouts() {
  static const std::vector<PieceLayout> layouts = {
      {"Single", 0, {"#"}},
      {"Line2Lying", 1, {"##"}},
      {"Line2Standing", 1, {"#", "#"}},
      {"Line3Lying", 2, {"###"}},
      {"Line3Standing", 2, {"#", "#", "#"}},
      {"Line4Lying", 3, {"####"}},
      {"Line4Standing", 3, {"#", "#", "#", "#"}},
      {"Line5Lying", 4, {"#####"}},
      {"Line5Standing", 4, {"#", "#", "#", "#", "#"}},
      {"Square2", 5, {"##", "##"}},
      {"Square3", 6, {"###", "###", "###"}},
      // Corners are named after the corner square. The bottom turns' first square is not their
      // leftmost one, so the fit test meets negative column offsets.
      {"SmallCornerTopLeft", 7, {"##", "#."}},
      {"SmallCornerTopRight", 7, {"##", ".#"}},
      {"SmallCornerBottomRight", 7, {".#", "##"}},
      {"SmallCornerBottomLeft", 7, {"#.", "##"}},
      {"LargeCornerTopLeft", 8, {"###", "#..", "#.."}},
      {"LargeCornerTopRight", 8, {"###", "..#", "..#"}},
      {"LargeCornerBottomRight", 8, {"..#", "..#", "###"}},
      {"LargeCornerBottomLeft", 8, {"#..", "#..", "###"}},
  };
  return layouts;
}

// Scene data's blast look: the square's burst of particles in its material's colour of the
// moment (a skin may have recoloured it), then its removal.
void BindBlastLook(ShapeBox& box, MaterialPtr material) {
  box.OnBoxBlasted.AddListener(LifeOf(box), [&box, material] {
    SceneObject& o = box.object();
    // Only the drawing is switched off. The object has to stay as the parent of the burst, and its
    // removal is delayed by the same kBlastTime that the burst lasts.
    if (auto* mesh = o.GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    auto& burst = o.AddChild("Blast").AddComponent<ParticleBurst>();
    burst.color = material->color;
    burst.count = bt::kBlastParticles;
    burst.duration = bt::kBlastTime;
    box.DelayedDestroy(bt::kBlastTime);
  });
}

// Each call makes a new material; whoever wants several pieces to share one must call once and
// pass the result on. Kind 5 gives "BlockSquare2" in the colour kSquare2.
MaterialPtr KindMaterial(int kind) {
  return MakeMaterial(std::string("Block") + kKindNames[kind], kKindColors[kind]);
}

// The layout is captured by reference, so it must be an element of Layouts() and not a temporary;
// the material is captured by value and kept alive by the template.
Template PieceTemplate(const PieceLayout& layout, MaterialPtr material) {
  return [&layout, material](SceneObject& root) {
    root.SetName(layout.name);
    // The tray's place scales by 1/s, so a root scale of s gives one world unit per square
    // both now and after the shape's own start scaling (board_theme.h).
    float s = BoardScale(root);
    root.SetLocalScale({s, s, s});
    auto& shape = root.AddComponent<Shape>();

    const int h = static_cast<int>(layout.rows.size());
    // The longest row decides the width. A shorter row would still be placed against the same left
    // edge.
    int w = 0;
    for (const char* row : layout.rows) w = std::max(w, static_cast<int>(std::string(row).size()));
    auto& collider = root.AddComponent<BoxCollider>();
    // One unit per square plus the margin, held between the limits: a single square gives 1.5 and
    // is raised to 3, four squares give 4.5, and five give 5.5, just the upper limit.
    collider.SetSize(
        {std::clamp(static_cast<float>(w) + bt::kGrabMargin, bt::kGrabMin, bt::kGrabMax),
         std::clamp(static_cast<float>(h) + bt::kGrabMargin, bt::kGrabMin, bt::kGrabMax), 1.0f});

    // Squares row by row from the top, each row from the left, centred on the root.
    std::vector<ShapeBox*> boxes;
    for (int y = 0; y < h; ++y) {
      const std::string row = layout.rows[static_cast<std::size_t>(y)];
      for (int x = 0; x < static_cast<int>(row.size()); ++x) {
        // Empty positions take no number, so the names run Box0, Box1 and on over the squares
        // alone.
        if (row[static_cast<std::size_t>(x)] != '#') continue;
        SceneObject& b = root.AddChild("Box" + std::to_string(boxes.size()));
        // The whole w × h rectangle is centred, not the squares' centre of mass. In
        // SmallCornerBottomRight (w = h = 2) the first square, at x = 1 and y = 0, lands at (0.5,
        // 0.5), and the two below it at (-0.5, -0.5) and (0.5, -0.5).
        b.SetLocalPosition({static_cast<float>(x) - static_cast<float>(w - 1) / 2,
                            static_cast<float>(h - 1) / 2 - static_cast<float>(y), 0});
        auto& mesh = b.AddComponent<MeshRenderer>();
        mesh.mesh = MeshKind::RoundedBox;
        mesh.material = material;
        mesh.size = {bt::kBlockLook, bt::kBlockLook, bt::kBlockLook};
        auto& box = b.AddComponent<ShapeBox>();
        BindBlastLook(box, material);
        boxes.push_back(&box);
      }
    }

    shape.OnShapeSelected.AddListener(LifeOf(root),
                                      [&root] { root.engine().audio().PlaySound("pick"); });
    shape.OnShapeDropped.AddListener(LifeOf(root),
                                     [&root] { root.engine().audio().PlaySound("drop"); });
    // Once per piece: every square is placed in the same moment.
    if (!boxes.empty())
      boxes.front()->OnBoxPlaced.AddListener(LifeOf(root),
                                             [&root] { root.engine().audio().PlaySound("place"); });
  };
}

// The dragged piece takes the grid's cell size at once; its drop restores the tray size.
void EnlargeToGrid(Shape& shape, const Grid& grid) {
  // World scales are compared, so whatever scales the parents of grid and tray is counted too.
  // Reading x alone is enough because the scales set here are the same on all axes. A shape
  // without a parent counts as standing in a place of scale 1.
  SceneObject* place = shape.object().parent();
  float placeScale = place ? place->lossyScale().x : 1.0f;
  // A place scaled to nothing leaves the piece as it is instead of dividing by zero.
  if (placeScale == 0) return;
  float s = grid.object().lossyScale().x / placeScale;
  shape.object().SetLocalScale({s, s, s});
}

// The material is made once, outside the closure, and shared by all copies. The name is kept as a
// bare pointer, so it must be a literal or outlive the template.
Template SpecialPiece(const char* name, PicturePtr picture, Color color) {
  auto material = MakeMaterial(name, color);
  return [name, picture, material](SceneObject& root) {
    root.SetName(name);
    // No tray place with its 1/s stands in between here, so under a parent of unit scale the piece
    // takes the full cell size: at 1.5 it is drawn 1.5 × 0.92 = 1.38 units wide.
    float s = BoardScale(root);
    root.SetLocalScale({s, s, s});
    auto& mesh = root.AddComponent<MeshRenderer>();
    mesh.mesh = MeshKind::Picture;
    mesh.picture = picture;
    mesh.material = material;
    mesh.size = {bt::kBlockLook, bt::kBlockLook, bt::kBlockLook};
    BindBlastLook(root.AddComponent<ShapeBox>(), material);
  };
}

}  // namespace

// The layout is looked for through the parents, so an object must already hang under its board
// when this is called; before that it gets the reference size whatever the screen is.
float BoardScale(const SceneObject& at) {
  const BoardLayout* layout = at.GetComponentInParent<BoardLayout>();
  return layout ? layout->ScreenScale() : bt::kCellScale;
}

void ConfigureLayout(BoardLayout& layout) {
  layout.topReserve = bt::kTopReserve;
  layout.widthCells = bt::kWidthCells;
  layout.trayGap = bt::kTrayGap;
  layout.trayBand = bt::kTrayBand;
  layout.bottomMargin = bt::kBottomMargin;
  layout.placeSpacing = bt::kPlaceSpacing;
  layout.sideMargin = bt::kSideMargin;
  layout.besideGap = bt::kBesideGap;
  // Beside the grid the tray is one column, as wide as the places are apart. That is also the
  // limit of a pick collider, kGrabMax.
  layout.trayColumn = bt::kPlaceSpacing;
  // The lift is Shape's own constant, so the room kept for the finger changes together with it.
  layout.pointerLift = Shape::kPointerLift;
  layout.reachMargin = bt::kReachMargin;
}

// The closure can be run again for further boards: it changes nothing it has captured, and each
// run makes its own objects, cell material and listeners.
Template BoardTemplate(std::vector<Template> shapes) {
  return [shapes = std::move(shapes)](SceneObject& root) {
    // A name the root already has is kept.
    if (root.name().empty()) root.SetName("Board");
    // First on the root, so that after a resize the board is laid out again before the pointer
    // input and the pieces look at it in the same frame.
    auto& layout = root.AddComponent<BoardLayout>();
    ConfigureLayout(layout);
    const float s = bt::kCellScale;
    auto& board = root.AddComponent<Board>();
    root.AddComponent<DragAndDrop>();

    SceneObject& gridObject = root.AddChild("Grid");
    gridObject.SetLocalPosition(bt::kGridPosition);
    // Scaled now as well as at start, so pieces that a mode seeds right after the copy land
    // where the cells will stay.
    gridObject.SetLocalScale({s, s, s});
    auto& grid = gridObject.AddComponent<Grid>();
    SceneObject& backdrop = gridObject.AddChild("Backdrop");
    backdrop.SetLocalPosition({0, 0, bt::kBackdropDepth});
    auto& panel = backdrop.AddComponent<SpriteRenderer>();
    panel.color = bt::kBackdrop;
    panel.sprite = SpriteKind::RoundedRect;
    panel.size = {bt::kBackdropSize, bt::kBackdropSize};

    // Made inside the closure: the cells of one board share it, while another board gets its own.
    auto cellMaterial = MakeMaterial("Cell", bt::kCell);
    // Distance from the grid's centre to the outermost cell centres: (10 - 1) / 2 × 1 = 4.5, so
    // the cells run from (-4.5, 4.5) at the top left to (4.5, -4.5) at the bottom right.
    const float half = static_cast<float>(Grid::kSize - 1) / 2 * bt::kCellStep;
    for (int y = 0; y < Grid::kSize; ++y) {
      for (int x = 0; x < Grid::kSize; ++x) {
        char name[16];
        // Numbered row by row from the top left: x = 2 in row y = 1 is GridBox12. The longest
        // name, GridBox99, fits the buffer with its end mark.
        std::snprintf(name, sizeof name, "GridBox%02d", x + Grid::kSize * y);
        SceneObject& cell = gridObject.AddChild(name);
        cell.SetLocalPosition({static_cast<float>(x) * bt::kCellStep - half,
                               half - static_cast<float>(y) * bt::kCellStep, 0});
        cell.SetLayer(Shape::kGridLayer);
        auto& collider = cell.AddComponent<BoxCollider>();
        // A full step wide although the cell is drawn at 0.92, so neighbouring colliders meet and
        // a point over the thin gap still belongs to a cell.
        collider.SetSize({bt::kCellStep, bt::kCellStep, bt::kCellDepth});
        auto& mesh = cell.AddComponent<MeshRenderer>();
        mesh.mesh = MeshKind::RoundedBox;
        mesh.relief = Relief::Inset;
        mesh.material = cellMaterial;
        mesh.size = {bt::kCellLook, bt::kCellLook, bt::kCellLook};
        auto& animator = cell.AddComponent<Animator>();
        animator.SetBool("Over", false);
        // Carries the animator's flag over to the mesh. The reference is to a component of the
        // same cell, so the two must be removed together.
        animator.Bind("Over", [&mesh](bool over) { mesh.lit = over; });
        cell.AddComponent<GridBox>();
      }
    }

    SceneObject& trayObject = root.AddChild("Tray");
    trayObject.SetLocalPosition(bt::kTrayPosition);
    auto& tray = trayObject.AddComponent<Tray>();
    // A copy, since the closure needs its own list for the next board.
    tray.Shapes = shapes;
    const char* placeNames[3] = {"PlaceHolderLeft", "PlaceHolderCenter", "PlaceHolderRight"};
    for (int i = 0; i < 3; ++i) {
      SceneObject& place = trayObject.AddChild(placeNames[i]);
      // The index less one puts the three places at x = -5.5, 0 and 5.5.
      place.SetLocalPosition({static_cast<float>(i - 1) * bt::kPlaceSpacing, 0, 0});
      place.SetLocalScale({1 / s, 1 / s, 1 / s});
    }

    // Board and BoardLayout were added before grid and tray existed, so their pointers can be
    // filled in only now. Nothing may use them before the template has run to its end.
    board.tray = &tray;
    board.grid = &grid;
    layout.grid = &gridObject;
    layout.tray = &trayObject;

    // Two lives are involved: the outer listener lasts as long as the board, the inner one as long
    // as the piece it was made for. The inner one comes on top of the sound that PieceTemplate()
    // has already bound to the same event.
    tray.OnShapeCreated.AddListener(LifeOf(root), [&grid](Shape& shape) {
      shape.OnShapeSelected.AddListener(LifeOf(shape),
                                        [&shape, &grid] { EnlargeToGrid(shape, grid); });
    });
    board.OnLinesRemoved.AddListener(LifeOf(root),
                                     [&root](int) { root.engine().audio().PlaySound("blast"); });
  };
}

Template BoardTemplate() {
  return BoardTemplate(ShapeTemplates());
}

std::vector<MaterialPtr> PieceMaterials() {
  std::vector<MaterialPtr> out;
  for (int k = 0; k < kKinds; ++k) out.push_back(KindMaterial(k));
  return out;
}

// A list that is too short, or a null entry in it, is no error: the piece gets a default material.
// That one is made per layout, so with only seven materials the four small corners would each have
// their own and could not be recoloured together.
std::vector<Template> ShapeTemplates(const std::vector<MaterialPtr>& materials) {
  std::vector<Template> out;
  for (const PieceLayout& layout : Layouts()) {
    const auto kind = static_cast<std::size_t>(layout.kind);
    out.push_back(PieceTemplate(layout, kind < materials.size() && materials[kind]
                                            ? materials[kind]
                                            : KindMaterial(layout.kind)));
  }
  return out;
}

// Each call makes a new set of materials, so recolouring the pieces of one call leaves those of
// another alone.
std::vector<Template> ShapeTemplates() {
  return ShapeTemplates(PieceMaterials());
}

// The views point at string literals and so stay valid after the call.
std::vector<std::string_view> ShapeTemplateNames() {
  std::vector<std::string_view> out;
  for (const PieceLayout& layout : Layouts()) out.push_back(layout.name);
  return out;
}

// The name must match exactly, case included. Each call makes its own material, so a piece made
// this way does not follow the recolouring of a shared set. Callers must test for the empty
// template before they run it.
Template ShapeTemplate(std::string_view name) {
  for (const PieceLayout& layout : Layouts())
    if (name == layout.name) return PieceTemplate(layout, KindMaterial(layout.kind));
  return {};
}

// Picture and material are made anew on each call; keep the template and copy it to share them.
Template FireworkTemplate() {
  return SpecialPiece("Firework", FireworkPicture(), bt::kFirework);
}

Template BombTemplate() {
  return SpecialPiece("Bomb", BombPicture(), bt::kBomb);
}

}  // namespace scenes
