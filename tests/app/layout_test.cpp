// The play screen's layout checked from outside, through the dump of the real game: on phones,
// tablets and landscape screens every grid box and every waiting piece's square stands inside the
// screen, no grid box lies under the head-up display, the challenge panel or a piece, the pieces
// stand apart, the cells are square and of one size, and the display's parts (the best score among
// them) stand apart inside it; and whole games are played by pointer drags on a tall and on a
// landscape screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "json_read.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "run_game.h"
#include "scenes/registry.h"
#include "tests/app/sdl_test_util.h"
#include "tests/platform/quiet_config.h"
#include "tests/platform/rect_checks.h"

namespace {

using testjson::Value;
using testrun::RunGame;
using testrun::ScratchDir;

struct Box {
  double x, y, w, h;
};

Box BoxOf(const Value& rect) {
  return {rect["x"].number, rect["y"].number, rect["w"].number, rect["h"].number};
}

bool Inside(const Box& b, double w, double h) {
  return rect_checks::Inside(b, w, h, 0.05);
}
using rect_checks::Around;
using rect_checks::Overlap;

struct Screen {
  int w, h;
};

class PlayScreenLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(PlayScreenLayout, GridAndPiecesStayOnScreenApartFromEachOtherAndFromThePanels) {
  const Screen screen = GetParam();
  ScratchDir dir;
  testrun::WriteFile(dir / "s.txt",
                     "frames 5\nclick Canvas/MainMenu/Settings/ButtonSettings\nframes 2\n"
                     "dump menu.json\nclick Canvas/MainMenu/Settings/ButtonSettings\nframes 2\n"
                     "click Canvas/MainMenu/Start/ButtonStart\nframes 20\ndump d.json\n");
  const auto r = RunGame(
      dir, {"--headless", "--seed", "5", "--size",
            std::to_string(screen.w) + "x" + std::to_string(screen.h), "--script", "s.txt"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Value dump = testjson::Parse(testrun::ReadFile(dir.path() / "d.json"));
  const double W = dump["camera"]["screen"][0].number, H = dump["camera"]["screen"][1].number;
  ASSERT_EQ(W, screen.w);
  ASSERT_EQ(H, screen.h);

  std::vector<Box> cells, panels;
  std::map<std::string, Box> pieces;  // by the piece's path
  std::size_t squares = 0;
  for (const Value& o : dump["objects"].array) {
    const std::string& path = o["path"].string;
    if (!o["activeInHierarchy"].boolean || !o.has("rect")) continue;
    const Box b = BoxOf(o["rect"]);
    if (path == "Canvas/Game/Top" || path == "ChallengeCanvas/ChallengePanel") panels.push_back(b);
    if (path.find("/Board/Grid/GridBox") != std::string::npos) cells.push_back(b);
    const auto tray = path.find("/Board/Tray/PlaceHolder");
    if (tray == std::string::npos || !o.has("screen")) continue;
    // ".../Tray/PlaceHolderLeft/Piece/Box2": the piece is the path without its last segment.
    const std::string piece = path.substr(0, path.rfind('/'));
    auto [it, fresh] = pieces.emplace(piece, b);
    if (!fresh) it->second = Around(it->second, b);
    EXPECT_TRUE(Inside(b, W, H)) << path;
    ++squares;
  }
  ASSERT_EQ(cells.size(), 100u);
  ASSERT_EQ(panels.size(), 2u) << "the head-up display and the challenge panel are up";
  EXPECT_EQ(pieces.size(), 3u);
  EXPECT_GE(squares, 3u);

  for (const Box& c : cells) {
    EXPECT_TRUE(Inside(c, W, H));
    EXPECT_NEAR(c.w, c.h, 0.05) << "square";
    EXPECT_NEAR(c.w, cells.front().w, 0.05) << "one size";
    for (const Box& p : panels) EXPECT_FALSE(Overlap(c, p)) << "a grid box under a panel";
    for (const auto& [path, p] : pieces) EXPECT_FALSE(Overlap(c, p)) << path << " over the grid";
  }
  for (auto a = pieces.begin(); a != pieces.end(); ++a)
    for (auto b = std::next(a); b != pieces.end(); ++b)
      EXPECT_FALSE(Overlap(a->second, b->second)) << a->first << " and " << b->first;

  // Every widget shown, in play and on the menu with its settings open, stays on the screen, and
  // the open settings panel keeps clear of the title.
  const Value menu = testjson::Parse(testrun::ReadFile(dir.path() / "menu.json"));
  std::map<std::string, Box> shown;
  for (const Value* d : {&dump, &menu})
    for (const Value& o : (*d)["objects"].array)
      if (o["activeInHierarchy"].boolean && o.has("rect") && !o.has("screen")) {
        const Box b = BoxOf(o["rect"]);
        EXPECT_TRUE(Inside(b, W, H)) << o["path"].string;
        if (d == &menu) shown[o["path"].string] = b;
      }
  // The head-up display's parts, the best score among them, keep inside it and clear of each
  // other; the bar counts with its end discs.
  std::map<std::string, Box> hud;
  for (const Value& o : dump["objects"].array)
    if (o["activeInHierarchy"].boolean && o.has("rect")) hud[o["path"].string] = BoxOf(o["rect"]);
  const std::string top = "Canvas/Game/Top";
  const std::string bar = top + "/ProgressBar";
  for (const char* part : {"/Level", "/Best", "/Score", "/Home", "/ProgressBar",
                           "/ProgressBar/BarBg/lvlCurrent", "/ProgressBar/BarBg/lvlNext"})
    ASSERT_TRUE(hud.count(top + part)) << part << " shown in play";
  hud[bar] = Around(hud[bar], Around(hud[bar + "/BarBg/lvlCurrent"], hud[bar + "/BarBg/lvlNext"]));
  const Box& panel = hud[top];
  std::vector<std::string> parts = {"/Level", "/Best", "/Score", "/Home", "/ProgressBar"};
  for (auto a = parts.begin(); a != parts.end(); ++a) {
    const Box& b = hud[top + *a];
    EXPECT_TRUE(b.x >= panel.x - 0.05 && b.x + b.w <= panel.x + panel.w + 0.05 &&
                b.y >= panel.y - 0.05 && b.y + b.h <= panel.y + panel.h + 0.05)
        << *a << " outside the display";
    for (auto c = std::next(a); c != parts.end(); ++c)
      EXPECT_FALSE(Overlap(b, hud[top + *c])) << *a << " and " << *c;
  }

  ASSERT_TRUE(shown.count("Canvas/MainMenu/Settings/SettingsOpen"));
  EXPECT_FALSE(
      Overlap(shown["Canvas/MainMenu/Settings/SettingsOpen"], shown["Canvas/MainMenu/Title"]));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenLayout,
                         ::testing::Values(Screen{720, 1280}, Screen{1080, 1920},
                                           Screen{1080, 2340}, Screen{1080, 2400},
                                           Screen{1440, 3200}, Screen{1536, 2048},
                                           Screen{2048, 1536}, Screen{1920, 1080}, Screen{540, 960},
                                           Screen{1200, 700}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The autoplay plays as a person does, by pressing a waiting piece, carrying it to its cell and
// letting go; levels completed on a tall and on a landscape screen are games won by drags there.
TEST(PlayScreenLayout, GamesArePlayedByPointerDragsOnATallAndALandscapeScreen) {
  for (const char* size : {"1080x2400", "1920x1080"}) {
    SCOPED_TRACE(size);
    ScratchDir dir;
    const auto r =
        RunGame(dir, {"--headless", "--seed", "11", "--size", size, "--autoplay", "--levels", "3"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("3 levels completed"), std::string::npos) << r.out;
  }
}

// A piece carried over the head-up display is drawn over it, on a tall and a landscape screen.
TEST(PlayScreenLayout, ADraggedPieceIsDrawnOverTheHeadUpDisplay) {
  for (auto [w, h] : {std::pair{1080, 2400}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(w);
    platform::EngineConfig config = test_engine::QuietConfig();
    config.seed = 3;
    config.screenWidth = w;
    config.screenHeight = h;
    platform::Engine engine(config);
    scenes::RegisterAll(engine.scenes());
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    auto step = [&](int n) {
      for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    };
    auto centre = [&](const char* path) {
      const platform::Rect r =
          engine.scene().Find(path)->GetComponent<platform::UIRect>()->ScreenRect();
      return platform::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    step(5);
    const platform::Vec2 start = centre("Canvas/MainMenu/Start/ButtonStart");
    engine.input().PointerDown(start);
    step(1);
    engine.input().PointerUp(start);
    step(10);

    Tray* tray = engine.scene().FindComponent<Tray>();
    ASSERT_NE(tray, nullptr);
    Shape* shape = tray->GetShapesInTray().front();
    const platform::Camera& camera = *engine.mainCamera();
    const platform::Vec3 at = camera.WorldToScreenPoint(shape->object().position());
    engine.input().PointerDown({at.x, at.y});
    step(1);
    ASSERT_TRUE(shape->dragging);
    // The piece's first square onto the middle of the level label.
    const platform::Vec2 label = centre("Canvas/Game/Top/Level");
    const platform::Vec3 square =
        camera.WorldToScreenPoint(shape->GetBoxes().front()->object().position());
    engine.input().PointerMove({at.x + label.x - square.x, at.y + label.y - square.y});
    step(2);

    const platform::Vec3 over =
        camera.WorldToScreenPoint(shape->GetBoxes().front()->object().position());
    ASSERT_NEAR(over.x, label.x, 2);
    ASSERT_NEAR(over.y, label.y, 2);
    auto shot = sdl_test::Shoot(engine, std::to_string(w));
    const auto* mesh = shape->GetBoxes().front()->object().GetComponent<platform::MeshRenderer>();
    // The square's face, not the display's dark panel or its label.
    EXPECT_LE(sdl_test::Distance(shot->At(over), sdl_test::ToRgb(mesh->material->color)), 8);
  }
}

}  // namespace

namespace {

// The store and the chest room, as the Showcase opens them (the game builds both the same way):
// every widget shown stays on the screen, the top panel's too; their parts stand one under the
// other in reading order, apart yet no farther than a small gap at every size, so a tall screen
// does not open an empty band in the middle of either; the Showcase's bar spans the width.
class StoreAndChestRoomLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(StoreAndChestRoomLayout, WidgetsStayOnScreenAndTheirPartsKeepTogether) {
  const Screen screen = GetParam();
  ScratchDir dir;
  testrun::WriteFile(dir / "s.txt",
                     "frames 5\nclick ShowcaseBar/Bar/Store\nframes 30\n"
                     "click StoreCanvas/Store/Items/Item4/Button\nframes 10\ndump store.json\n"
                     "click ShowcaseBar/Bar/ChestRoom\nframes 30\ndump room.json\n");
  const auto r = RunGame(
      dir, {"--headless", "--scene", "Showcase", "--seed", "5", "--size",
            std::to_string(screen.w) + "x" + std::to_string(screen.h), "--script", "s.txt"});
  ASSERT_EQ(r.code, 0) << r.err;
  const double W = screen.w, H = screen.h;
  // Pixels per reference pixel, as the canvases scale.
  const double k = std::min(W / 1080, H / 1920);

  for (const char* file : {"store.json", "room.json"}) {
    SCOPED_TRACE(file);
    const Value dump = testjson::Parse(testrun::ReadFile(dir.path() / file));
    std::map<std::string, Box> shown;
    for (const Value& o : dump["objects"].array)
      if (o["activeInHierarchy"].boolean && o.has("rect") && !o.has("screen")) {
        const Box b = BoxOf(o["rect"]);
        EXPECT_TRUE(Inside(b, W, H)) << o["path"].string;
        shown[o["path"].string] = b;
      }
    ASSERT_TRUE(shown.count("ShowcaseBar/Bar"));
    EXPECT_NEAR(shown["ShowcaseBar/Bar"].x, 0, 0.5);
    EXPECT_NEAR(shown["ShowcaseBar/Bar"].w, W, 0.5);

    // Each pair: a part and the one that follows under it.
    const std::string store = "StoreCanvas/Store/", room = "ChestRoomCanvas/ChestRoom/Panel/";
    const std::vector<std::pair<std::string, std::string>> column =
        file == std::string("store.json")
            ? std::vector<std::pair<std::string, std::string>>{{store + "Title", store + "3DItem"},
                                                               {store + "3DItem", store + "Items"},
                                                               {store + "Items",
                                                                store + "Buttons/BuyButton"}}
            : std::vector<std::pair<std::string, std::string>>{
                  {room + "BestPrize", room + "Picks/Chest0"},
                  {room + "Picks/Chest6", room + "Buttons/PicksLeft"}};
    for (const auto& [top, next] : column) {
      ASSERT_TRUE(shown.count(top) && shown.count(next)) << top << " " << next;
      const Box& above = shown[top];
      const Box& below = shown[next];
      const double gap = (above.y - (below.y + below.h)) / k;  // reference pixels
      EXPECT_GE(gap, -0.05) << next << " runs into " << top;
      EXPECT_LE(gap, 60) << "an empty band between " << top << " and " << next;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StoreAndChestRoomLayout,
                         ::testing::Values(Screen{720, 1280}, Screen{1080, 1920},
                                           Screen{1080, 2400}, Screen{1440, 3200},
                                           Screen{1536, 2048}, Screen{2048, 1536},
                                           Screen{1920, 1080}, Screen{1200, 700}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
