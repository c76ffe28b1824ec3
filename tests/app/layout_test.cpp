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
#include "scenes/showcase_theme.h"
#include "screens/canvas_picks.h"
#include "screens/pick.h"
#include "tests/app/sdl_test_util.h"
#include "tests/platform/quiet_config.h"
#include "tests/platform/rect_checks.h"
#include "tests/platform/screen_sizes.h"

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

using Screen = screen_sizes::ScreenSize;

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

  // Every widget shown, in play and on the menu with its settings open, stays on the screen.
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

  // The open settings panel: a veil over the whole screen, and on it a card clear of the title
  // and of the settings button, holding the shown switches in a row, each with its label under it.
  const std::string open = "Canvas/MainMenu/Settings/SettingsOpen/";
  ASSERT_TRUE(shown.count(open + "Veil"));
  const Box veil = shown[open + "Veil"];
  EXPECT_NEAR(veil.w, W, 0.05);
  EXPECT_NEAR(veil.h, H, 0.05);
  const Box card = shown[open + "Card"];
  EXPECT_FALSE(Overlap(card, shown["Canvas/MainMenu/Title"]));
  EXPECT_FALSE(Overlap(card, shown["Canvas/MainMenu/Settings/ButtonSettings"]));
  int switches = 0;
  for (const char* name : {"Music", "Audio", "NoAds"}) {
    if (!shown.count(open + name)) continue;
    ++switches;
    SCOPED_TRACE(name);
    const Box button = shown[open + name];
    ASSERT_TRUE(shown.count(open + name + "/Label"));
    const Box label = shown[open + name + "/Label"];
    EXPECT_LE(label.y + label.h, button.y + 0.05) << "under its switch";
    EXPECT_GT(label.y + label.h, button.y - button.h / 2) << "close under it";
    EXPECT_NEAR(label.x + label.w / 2, button.x + button.w / 2, 0.05) << "centred under it";
    EXPECT_TRUE(Inside({button.x - card.x, button.y - card.y, button.w, button.h}, card.w, card.h));
    EXPECT_TRUE(Inside({label.x - card.x, label.y - card.y, label.w, label.h}, card.w, card.h));
  }
  EXPECT_EQ(switches, 2) << "Music and Audio; the game offers no No-ads";
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenLayout, ::testing::ValuesIn(screen_sizes::kEveryShape),
                         screen_sizes::Name);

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

// The store and the chest room, as the Showcase opens them (the game builds both the same way), at
// every screen shape: every widget shown stays on the screen, the top panel's too; the store's
// title, preview, item cells and action button, and the room's title, best prize, chests and
// counter or Continue, stand apart; the preview is the store's largest part and the chests are
// large squares; and the parts fill the height, with no empty band between them or at either end
// (the room's ends may keep a little more, as it centres a column shorter than tall screens).
class StoreAndChestRoomLayout : public ::testing::TestWithParam<Screen> {};

struct Shown {
  std::map<std::string, Box> rects;
  bool Has(const std::string& path) const { return rects.count(path) > 0; }
  const Box& operator[](const std::string& path) const { return rects.at(path); }
};

Shown ShownIn(const Value& dump, double W, double H) {
  Shown shown;
  for (const Value& o : dump["objects"].array)
    if (o["activeInHierarchy"].boolean && o.has("rect") && !o.has("screen")) {
      const Box b = BoxOf(o["rect"]);
      EXPECT_TRUE(Inside(b, W, H)) << o["path"].string;
      shown.rects[o["path"].string] = b;
    }
  return shown;
}

// Checks that `parts` stand apart and cover the height from `top` down to `bottom` (screen
// pixels, origin bottom-left) with no gap over `inner` between them nor over `end` at the ends
// (gaps in reference pixels of `k` screen pixels each).
void ExpectApartAndFilling(const Shown& shown, const std::vector<std::string>& parts, double top,
                           double bottom, double k, double inner, double end) {
  std::vector<std::pair<double, double>> spans;  // top-down: (upper edge, lower edge)
  for (auto a = parts.begin(); a != parts.end(); ++a) {
    ASSERT_TRUE(shown.Has(*a)) << *a << " shown";
    const Box& b = shown[*a];
    spans.push_back({b.y + b.h, b.y});
    for (auto c = std::next(a); c != parts.end(); ++c)
      if (shown.Has(*c)) {
        EXPECT_FALSE(Overlap(b, shown[*c])) << *a << " and " << *c;
      }
  }
  std::sort(spans.begin(), spans.end(), [](auto x, auto y) { return x.first > y.first; });
  EXPECT_LE((top - spans.front().first) / k, end) << "an empty band at the top";
  double reached = spans.front().second;
  for (const auto& [upper, lower] : spans) {
    EXPECT_LE((reached - upper) / k, inner) << "an empty band above the part at " << upper;
    reached = std::min(reached, lower);
  }
  EXPECT_LE((reached - bottom) / k, end) << "an empty band at the bottom";
}

TEST_P(StoreAndChestRoomLayout, PartsStayOnScreenApartAndFillTheHeight) {
  const Screen screen = GetParam();
  ScratchDir dir;
  std::string script =
      "frames 5\nclick ShowcaseBar/Bar/Store\nframes 30\n"
      "click StoreCanvas/Store/Items/Item4/Button\nframes 10\ndump store.json\n"
      "click ShowcaseBar/Bar/ChestRoom\nframes 30\n"
      "click ChestRoomCanvas/ChestRoom/Panel/Picks/Chest4/Button\nframes 5\ndump room.json\n";
  // The rest of the chests, three picks at a time, asking for more each time they run out.
  const std::string panel = "ChestRoomCanvas/ChestRoom/Panel/";
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    if (i == 2 || i == 6) script += "click " + panel + "Buttons/Double\nframes 3\n";
    script += "click " + panel + "Picks/Chest" + std::to_string(i) + "/Button\nframes 3\n";
  }
  script += "dump cleared.json\n";
  testrun::WriteFile(dir / "s.txt", script);
  const auto r = RunGame(
      dir, {"--headless", "--scene", "Showcase", "--seed", "5", "--size",
            std::to_string(screen.w) + "x" + std::to_string(screen.h), "--script", "s.txt"});
  ASSERT_EQ(r.code, 0) << r.err;
  const double W = screen.w, H = screen.h;
  // Pixels per reference pixel, as the canvases scale.
  const double k = std::min(W / 1080, H / 1920);

  {
    SCOPED_TRACE("store");
    const Shown shown =
        ShownIn(testjson::Parse(testrun::ReadFile(dir.path() / "store.json")), W, H);
    ASSERT_TRUE(shown.Has("ShowcaseBar/Bar"));
    const Box& bar = shown["ShowcaseBar/Bar"];
    EXPECT_NEAR(bar.x, 0, 0.5);
    EXPECT_NEAR(bar.w, W, 0.5);
    const std::string store = "StoreCanvas/Store/";
    std::vector<std::string> parts = {store + "Title", store + "CloseButton", store + "3DItem",
                                      store + "Buttons/BuyButton"};
    for (int i = 0; i < 10; ++i) parts.push_back(store + "Items/Item" + std::to_string(i));
    const Box& all = shown[store.substr(0, store.size() - 1)];
    ExpectApartAndFilling(shown, parts, all.y + all.h, bar.y + bar.h, k, 100, 100);
    const Box& preview = shown[store + "3DItem"];
    EXPECT_GE(preview.h, 0.35 * all.h) << "the preview takes a good share of the height";
    EXPECT_GE(preview.w * preview.h, shown[store + "Items"].w * shown[store + "Items"].h);
  }
  for (const char* file : {"room.json", "cleared.json"}) {
    SCOPED_TRACE(file);
    const Shown shown = ShownIn(testjson::Parse(testrun::ReadFile(dir.path() / file)), W, H);
    const bool cleared = file == std::string("cleared.json");
    EXPECT_EQ(shown.Has(panel + "Buttons/Continue/Button"), cleared);
    EXPECT_EQ(shown.Has(panel + "Buttons/PicksLeft"), !cleared);
    std::vector<std::string> parts = {panel + "Title", panel + "BestPrize",
                                      panel + (cleared ? "Buttons/Continue" : "Buttons/PicksLeft")};
    for (int i = 0; i < 9; ++i) {
      const std::string chest = panel + "Picks/Chest" + std::to_string(i);
      parts.push_back(chest);
      ASSERT_TRUE(shown.Has(chest));
      EXPECT_NEAR(shown[chest].w, shown[chest].h, 0.05) << "square";
      EXPECT_GE(shown[chest].w / k, 240) << "large";
      EXPECT_EQ(shown.Has(chest + "/Open"), cleared || i == 4);
      EXPECT_EQ(shown.Has(chest + "/Closed"), true) << "under the open look";
    }
    const Box& room = shown["ChestRoomCanvas/ChestRoom"];
    const Box& bar = shown["ShowcaseBar/Bar"];
    ExpectApartAndFilling(shown, parts, room.y + room.h, bar.y + bar.h, k, 200, 260);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StoreAndChestRoomLayout,
                         ::testing::ValuesIn(screen_sizes::kEveryShape), screen_sizes::Name);

// A chest opened in the room is drawn unlike the closed ones: most of its pixels differ from a
// closed chest's at the same places, and it shows its prize, the gem in the gem's colour and the
// number in the label's ink, neither of which a closed chest shows there; on a tall and on a
// landscape screen.
TEST(StoreAndChestRoomLayout, AnOpenChestLooksOpenAndShowsItsPrize) {
  for (auto [w, h] : {std::pair{1080, 2400}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(w);
    platform::EngineConfig config;
    config.echoLog = false;
    config.seed = 3;
    config.screenWidth = w;
    config.screenHeight = h;
    platform::Engine engine(config);
    scenes::RegisterAll(engine.scenes());
    ASSERT_TRUE(engine.LoadSceneNow("Showcase"));
    auto step = [&](int n) {
      for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    };
    auto rectOf = [&](const std::string& path) {
      const platform::SceneObject* o = engine.scene().Find(path);
      EXPECT_NE(o, nullptr) << path;
      return o ? o->GetComponent<platform::UIRect>()->ScreenRect() : platform::Rect{};
    };
    auto tap = [&](const std::string& path) {
      const platform::Rect r = rectOf(path);
      const platform::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
      engine.input().PointerDown(at);
      step(1);
      engine.input().PointerUp(at);
      step(1);
    };
    const std::string chests = "ChestRoomCanvas/ChestRoom/Panel/Picks/";
    step(5);
    tap("ShowcaseBar/Bar/ChestRoom");
    step(30);
    tap(chests + "Chest4/Button");
    step(5);
    auto* room = engine.scene().FindComponent<Canvases::CanvasPicks>();
    ASSERT_NE(room, nullptr);
    const Canvases::Pick& open = *room->GetPicks()[4];
    ASSERT_TRUE(open.isOpened);
    ASSERT_FALSE(room->GetPicks()[0]->isOpened);
    ASSERT_TRUE(open.prizeText);
    EXPECT_EQ(open.prizeText->text, std::to_string(open.GetPrize()));
    auto shot = sdl_test::Shoot(engine, std::to_string(w));

    const platform::Rect a = rectOf(chests + "Chest4"), b = rectOf(chests + "Chest0");
    // Pixels of the same place in the open and in the closed chest, `r` given in the open one.
    auto compare = [&](const platform::Rect& r, auto&& count) {
      for (float y = r.y + 1; y < r.y + r.h - 1; y += 2)
        for (float x = r.x + 1; x < r.x + r.w - 1; x += 2)
          count(shot->At(x, y), shot->At(x - a.x + b.x, y - a.y + b.y));
    };
    int differ = 0, total = 0;
    compare(a, [&](sdl_test::Rgb p, sdl_test::Rgb q) {
      ++total;
      if (sdl_test::Distance(p, q) > 40) ++differ;
    });
    EXPECT_GT(differ, total / 2) << "the open chest looks like a closed one";

    const struct {
      const char* part;
      platform::Color color;
      int tolerance;
    } prize[] = {{"Gem", theme::kCyan, 30}, {"Text", showcase_theme::kPrizeText, 24}};
    for (const auto& [part, color, tolerance] : prize) {
      SCOPED_TRACE(part);
      const sdl_test::Rgb want = sdl_test::ToRgb(color);
      int inOpen = 0, inClosed = 0, seen = 0;
      compare(rectOf(chests + "Chest4/Open/" + part), [&](sdl_test::Rgb p, sdl_test::Rgb q) {
        ++seen;
        if (sdl_test::Distance(p, want) <= tolerance) ++inOpen;
        if (sdl_test::Distance(q, want) <= tolerance) ++inClosed;
      });
      EXPECT_GT(inOpen, seen / 20) << "the prize is not seen on the open chest";
      EXPECT_EQ(inClosed, 0);
    }
  }
}

}  // namespace
