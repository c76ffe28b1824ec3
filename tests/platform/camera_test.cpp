#include "platform/camera.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

namespace platform {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    SceneObject& o = engine.scene().CreateRoot("Main Camera");
    o.SetPosition({1, 2, -10});
    // Rotation plays no part: the camera always looks along +z.
    o.SetRotation(Quat::Euler(0, 30, 0));
    camera = &o.AddComponent<Camera>();
  }

  Engine engine;
  Camera* camera = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneOfTheOrthographicView) {
  // 1080x1920 with size 5: the view is 10 units tall and 5.625 wide.
  EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
  struct Case {
    const char* what;
    Vec3 screen;
    Vec3 origin;
  } cases[] = {
      {"bottom left", {0, 0, 0}, {1 - 2.8125f, 2 - 5, -9.7f}},
      {"top right", {1080, 1920, 0}, {1 + 2.8125f, 2 + 5, -9.7f}},
      {"top left", {0, 1920, 0}, {1 - 2.8125f, 2 + 5, -9.7f}},
      {"centre", {540, 960, 0}, {1, 2, -9.7f}},
      {"quarter", {270, 480, 0}, {1 - 1.40625f, 2 - 2.5f, -9.7f}},
  };
  for (const Case& c : cases) {
    Ray ray = camera->ScreenPointToRay(c.screen);
    ExpectNear(ray.origin, c.origin, c.what);
    EXPECT_EQ(ray.direction, (Vec3{0, 0, 1})) << c.what;
    // World to screen is the inverse, with the depth in front of the camera.
    ExpectNear(camera->WorldToScreenPoint(ray.origin), {c.screen.x, c.screen.y, 0.3f}, c.what);
    ExpectNear(camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 8.5f}),
               {c.origin.x, c.origin.y, -1.5f}, c.what);
  }

  camera->orthographicSize = 2;
  ExpectNear(camera->ScreenPointToRay({1080, 1920, 0}).origin, {1 + 1.125f, 2 + 2, -9.7f},
             "smaller view");
}

TEST_F(CameraTest, ScreenRayMeetsADepthPlane) {
  Ray ray = camera->ScreenPointToRay({810, 1440, 0});
  float enter = 0;
  ASSERT_TRUE(Plane({0, 0, 1}, {0, 0, -1.5f}).Raycast(ray, enter));
  EXPECT_NEAR(enter, 8.2f, 1e-4f);
  ExpectNear(ray.GetPoint(enter), {1 + 1.40625f, 2 + 2.5f, -1.5f}, "on the plane");

  // A plane behind the near plane, and one parallel to the ray, are not met.
  EXPECT_FALSE(Plane({0, 0, 1}, {0, 0, -20}).Raycast(ray, enter));
  EXPECT_FALSE(Plane({1, 0, 0}, {0, 0, 0}).Raycast(ray, enter));
}

TEST_F(CameraTest, DescribeWritesSizeAndBackground) {
  camera->orthographicSize = 7.5f;
  camera->backgroundColor = Color::Hex(0xFF0000);
  JsonWriter out;
  out.BeginObject();
  camera->Describe(out);
  out.EndObject();
  EXPECT_NE(out.str().find("\"orthographicSize\":7.5"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"backgroundColor\":[1"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace platform
