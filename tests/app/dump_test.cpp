/*
 * Checks the JSON dump of a running scene by building a small scene, dumping it and reading the
 * text back with the test parser. The fixture owns the engine, and its scene holds one example of
 * each thing the dump must tell apart: world and UI objects, active and inactive ones, enabled and
 * disabled components. Each test has to call Load before it dumps. The last test covers writing to
 * disk, both replacing a file and failing to.
 */
#include "app/dump.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/ui.h"
#include "tests/app/json_read.h"
#include "tests/app/run_game.h"

namespace {

using namespace platform;

// Describes itself with one fixed field, so a test can tell that a component's own fields land in
// its entry beside the kind and the enabled flag.
class Probe : public Component {
 public:
  int answer = 42;
  std::string_view Kind() const override { return "Probe"; }
  void Describe(JsonWriter& out) const override { out.Field("answer", answer); }
};

// A 540 x 960 screen (half the UI reference size) with an orthographic size of 5, so both
// projections have round numbers.
struct DumpFixture : ::testing::Test {
  Engine engine{EngineConfig{540, 960, 77, {}, false}};

  // Registers the scene and loads it at once. The ASSERT leaves only this helper when loading
  // fails, not the test that called it.
  void Load(bool withCamera) {
    engine.scenes().Register("DumpTest", [withCamera](Scene& scene) {
      if (withCamera) {
        SceneObject& cam = scene.CreateRoot("Main Camera");
        cam.SetLocalPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = 5;
      }
      SceneObject& world = scene.CreateRoot("World");
      world.SetLocalPosition({1, 0, 0});
      SceneObject& piece = world.AddChild("Piece");
      piece.SetLocalPosition({0.40625f, 2.5f, 0});  // world (1.40625, 2.5): 3/4 across and up
      piece.SetLayer(8);
      piece.AddComponent<Probe>();
      // A second component of the same kind, switched off, shows that both are listed and that
      // their flags are kept apart.
      piece.AddComponent<Probe>().SetEnabled(false);
      // Deep is never switched off itself but sits under an inactive parent, which is the case
      // where the two active flags differ.
      SceneObject& hidden = piece.AddChild("Hidden");
      hidden.AddChild("Deep");
      hidden.SetActive(false);
      world.AddChild("Doomed");
      SceneObject& canvas = scene.CreateRoot("Canvas");
      canvas.AddComponent<UICanvas>();
      PlaceUI(canvas.AddChild("Panel"), {0.5f, 0.5f}, {0, 0}, {540, 960});
    });
    ASSERT_TRUE(engine.LoadSceneNow("DumpTest"));
  }

  // Goes through the text form, so every test that calls it also checks that the dump parses.
  testjson::Value Dump() { return testjson::Parse(app::DumpScene(engine)); }
};

TEST_F(DumpFixture, ListsEveryLiveObjectDepthFirstWithActiveFlagsAndLayer) {
  Load(true);
  // Quarter seconds are exact in binary, so two steps give exactly 0.5 and the time can be
  // compared without a tolerance.
  engine.Step(0.25f);
  engine.Step(0.25f);
  // No step follows, so the object must already be missing from the dump in the same frame in
  // which it was destroyed.
  Destroy(engine.scene().Find("World/Doomed"));
  const testjson::Value d = Dump();
  EXPECT_EQ(d["scene"].string, "DumpTest");
  EXPECT_EQ(d["frame"].number, 2);
  EXPECT_EQ(d["time"].number, 0.5);
  EXPECT_EQ(d["seed"].number, 77);

  std::vector<std::string> paths;
  for (const auto& o : d["objects"].array) paths.push_back(o["path"].string);
  // Fixes the order: a parent comes before its children, siblings follow the order they were
  // created in, and inactive objects are kept.
  EXPECT_EQ(paths,
            (std::vector<std::string>{"Main Camera", "World", "World/Piece", "World/Piece/Hidden",
                                      "World/Piece/Hidden/Deep", "Canvas", "Canvas/Panel"}));
  const auto& hidden = testjson::Object(d, "World/Piece/Hidden");
  EXPECT_FALSE(hidden["activeSelf"].boolean);
  EXPECT_FALSE(hidden["activeInHierarchy"].boolean);
  const auto& deep = testjson::Object(d, "World/Piece/Hidden/Deep");
  EXPECT_TRUE(deep["activeSelf"].boolean);
  EXPECT_FALSE(deep["activeInHierarchy"].boolean);
  const auto& piece = testjson::Object(d, "World/Piece");
  EXPECT_TRUE(piece["activeInHierarchy"].boolean);
  EXPECT_EQ(piece["layer"].number, 8);
}

TEST_F(DumpFixture, PlacesWorldObjectsThroughTheCameraAndUIObjectsByTheirRect) {
  Load(true);
  const testjson::Value d = Dump();
  const auto& cam = d["camera"];
  EXPECT_EQ(cam["position"][2].number, -10);
  EXPECT_EQ(cam["orthographicSize"].number, 5);
  EXPECT_EQ(cam["screen"][0].number, 540);
  EXPECT_EQ(cam["screen"][1].number, 960);

  const auto& piece = testjson::Object(d, "World/Piece");
  EXPECT_EQ(piece["position"][0].number, 1.40625);
  EXPECT_EQ(piece["position"][1].number, 2.5);
  // An orthographic size of 5 makes the view 10 units high, so 960 pixels give 96 per unit. From
  // the centre at (270, 480) that is 270 + 1.40625 * 96 = 405 across and 480 + 2.5 * 96 = 720 up.
  EXPECT_NEAR(piece["screen"][0].number, 405, 1e-3);
  EXPECT_NEAR(piece["screen"][1].number, 720, 1e-3);
  EXPECT_FALSE(piece.has("rect"));

  const auto& panel = testjson::Object(d, "Canvas/Panel");
  EXPECT_FALSE(panel.has("screen"));
  // The screen is half the reference size, so the 540 x 960 panel shrinks to 270 x 480. Centred,
  // it begins at (540 - 270) / 2 = 135 and (960 - 480) / 2 = 240.
  EXPECT_EQ(panel["rect"]["x"].number, 135);
  EXPECT_EQ(panel["rect"]["y"].number, 240);
  EXPECT_EQ(panel["rect"]["w"].number, 270);
  EXPECT_EQ(panel["rect"]["h"].number, 480);
  EXPECT_EQ(testjson::Object(d, "Canvas")["rect"]["w"].number, 540);
}

TEST_F(DumpFixture, EachComponentDescribesItself) {
  Load(true);
  const testjson::Value d = Dump();
  const auto& comps = testjson::Object(d, "World/Piece")["components"];
  ASSERT_EQ(comps.size(), 2u);
  EXPECT_EQ(comps[0]["kind"].string, "Probe");
  EXPECT_TRUE(comps[0]["enabled"].boolean);
  EXPECT_EQ(comps[0]["answer"].number, 42);
  EXPECT_FALSE(comps[1]["enabled"].boolean);
  EXPECT_EQ(testjson::Object(d, "World")["components"].size(), 0u);
}

// World positions need a camera to reach the screen, so without one they are written as null. The
// rect of a UI object does not depend on it and keeps its value.
TEST_F(DumpFixture, WithoutACameraTheCameraAndWorldScreenPositionsAreNull) {
  Load(false);
  const testjson::Value d = Dump();
  EXPECT_TRUE(d["camera"].isNull());
  EXPECT_TRUE(testjson::Object(d, "World/Piece")["screen"].isNull());
  EXPECT_EQ(testjson::Object(d, "Canvas/Panel")["rect"]["w"].number, 270);
}

TEST_F(DumpFixture, WritesReplaceTheFileWholeAndReportAnUnwritablePath) {
  Load(true);
  testrun::ScratchDir dir;
  const std::string path = dir / "scene.json";
  testrun::WriteFile(path, "old");
  std::string error;
  ASSERT_TRUE(app::WriteDump(engine, path, &error)) << error;
  EXPECT_EQ(testjson::Parse(testrun::ReadFile(path))["scene"].string, "DumpTest");
  // Counts the folder's entries; scene.json must be the only one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary file is left behind";

  const std::string bad = dir / "missing/scene.json";
  EXPECT_FALSE(app::WriteDump(engine, bad, &error));
  EXPECT_EQ(error, "cannot write dump " + bad + ": No such file or directory");
  // A folder as the target must fail too. Only the start of the message is compared, which leaves
  // the system's reason open.
  EXPECT_FALSE(app::WriteDump(engine, dir.path().string(), &error));
  EXPECT_EQ(error.rfind("cannot write dump " + dir.path().string() + ": ", 0), 0u) << error;
}

}  // namespace
