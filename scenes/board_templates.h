// Templates of the board mechanics: the board (grid, tray, pointer input), the pieces the tray
// draws from, and the free-standing firework and bomb pieces that the modes seed onto the grid.
#pragma once

#include <string_view>
#include <vector>

#include "platform/render.h"
#include "platform/scene_object.h"

namespace scenes {

// The cell size of the board that `at` stands in (its BoardLayout's); the reference value of
// board_theme.h for an object outside any board.
float BoardScale(const platform::SceneObject& at);

// A board: "Grid" with 100 grid boxes, "Tray" with its three places, BoardLayout, Board and
// DragAndDrop on the root. The layout places grid and tray on creation and after every change of
// the screen. The tray draws from `shapes`.
platform::Template BoardTemplate(std::vector<platform::Template> shapes);
// A board whose tray draws from every piece of ShapeTemplates().
platform::Template BoardTemplate();

// Every piece: the single square; lines of 2 to 5 lying and standing; the 2 × 2 and 3 × 3
// squares; the small and the large corner in their four turns.
std::vector<platform::Template> ShapeTemplates();
// The same pieces drawn with `materials`, one shared material per kind of piece in the order of
// PieceMaterials(), so that recolouring one recolours every piece of that kind at once.
std::vector<platform::Template> ShapeTemplates(const std::vector<platform::MaterialPtr>& materials);
// A fresh material for each kind of piece, in their default colours: the single square, the lines
// of 2, 3, 4 and 5, the 2 × 2 and 3 × 3 squares, the small and the large corner.
std::vector<platform::MaterialPtr> PieceMaterials();
// The names of ShapeTemplates(), in the same order ("Single", "Line3Lying", "SmallCornerTopLeft",
// ...); each copy carries its name.
std::vector<std::string_view> ShapeTemplateNames();
// One piece by name; an empty template for an unknown name.
platform::Template ShapeTemplate(std::string_view name);

// Single ShapeBox pieces without a shape, sized for a parent of unit scale such as the board.
platform::Template FireworkTemplate();
platform::Template BombTemplate();

}  // namespace scenes
