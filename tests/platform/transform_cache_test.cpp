// The kept world transforms, activity and per-frame list must follow every change at once: each
// case below changes the hierarchy after the kept values were read, then asks a ray and the world
// position where the collider stands now.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scene_object.h"
#include "tests/platform/quiet_config.h"

namespace platform {
namespace {

// The world position composed afresh from the local transforms, root first.
Vec3 WalkedPosition(const SceneObject& o) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* p = &o; p; p = p->parent()) chain.insert(chain.begin(), p);
  Vec3 position = chain.front()->localPosition();
  Quat rotation = chain.front()->localRotation();
  Vec3 scale = chain.front()->localScale();
  for (std::size_t i = 1; i < chain.size(); ++i) {
    position = position + rotation.Rotate(Vec3::Scale(scale, chain[i]->localPosition()));
    rotation = rotation * chain[i]->localRotation();
    scale = Vec3::Scale(scale, chain[i]->localScale());
  }
  return position;
}

// Grand (10, 0, 0) / Parent (0, 5, 0) / Child (1, 1, 0) with a unit box, beside a root "Other" at
// (-10, 0, 0): the child stands at (11, 6, 0).
struct Hierarchy {
  Hierarchy() {
    engine = std::make_unique<Engine>(test_engine::QuietConfig());
    grand = &engine->scene().CreateRoot("Grand");
    grand->SetLocalPosition({10, 0, 0});
    parent = &grand->AddChild("Parent");
    parent->SetLocalPosition({0, 5, 0});
    child = &parent->AddChild("Child");
    child->SetLocalPosition({1, 1, 0});
    child->AddComponent<BoxCollider>();
    other = &engine->scene().CreateRoot("Other");
    other->SetLocalPosition({-10, 0, 0});
  }
  // The name of the object a ray along +z through (x, y) hits first, or "".
  std::string HitAt(float x, float y) {
    auto hit = engine->physics().Raycast({{x, y, -10}, {0, 0, 1}}, 100);
    return hit ? hit->object->name() : "";
  }
  std::unique_ptr<Engine> engine;
  SceneObject* grand = nullptr;
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
  SceneObject* other = nullptr;
};

TEST(TransformCacheTest, EveryChangeMovesTheKeptWorldTransformAndTheColliderAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Hierarchy&)> change;
    Vec3 expected;                 // the child's world position afterwards
    std::optional<float> halfBox;  // half the box's world size; none while it takes no part
  };
  const std::vector<Case> cases = {
      {"move the object",
       [](Hierarchy& h) {
         h.child->SetLocalPosition({2, 1, 0});
       },
       {12, 6, 0},
       0.5f},
      {"move its parent",
       [](Hierarchy& h) {
         h.parent->SetLocalPosition({0, 7, 0});
       },
       {11, 8, 0},
       0.5f},
      {"move its grandparent",
       [](Hierarchy& h) {
         h.grand->SetPosition({20, 0, 0});
       },
       {21, 6, 0},
       0.5f},
      {"set its world position",
       [](Hierarchy& h) {
         h.child->SetPosition({4, -3, 0});
       },
       {4, -3, 0},
       0.5f},
      {"scale its parent",
       [](Hierarchy& h) {
         h.parent->SetLocalScale({2, 2, 2});
       },
       {12, 7, 0},
       1.0f},
      {"turn its grandparent half a turn",
       [](Hierarchy& h) {
         h.grand->SetLocalRotation({0, 0, 1, 0});
       },
       {9, -6, 0},
       0.5f},
      {"deactivate its parent",
       [](Hierarchy& h) { h.parent->SetActive(false); },
       {11, 6, 0},
       std::nullopt},
      {"deactivate, move and reactivate its parent",
       [](Hierarchy& h) {
         h.parent->SetActive(false);
         h.parent->SetLocalPosition({0, -5, 0});
         h.parent->SetActive(true);
       },
       {11, -4, 0},
       0.5f},
      {"reparent it",
       [](Hierarchy& h) { ASSERT_TRUE(h.child->SetParent(*h.other)); },
       {-9, 1, 0},
       0.5f},
      {"reparent it under an inactive object",
       [](Hierarchy& h) {
         h.other->SetActive(false);
         ASSERT_TRUE(h.child->SetParent(*h.other));
       },
       {-9, 1, 0},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hierarchy h;
    // Warm every kept value first: a stale one would show only after it was read once.
    ASSERT_EQ(h.child->position(), (Vec3{11, 6, 0}));
    ASSERT_EQ(h.HitAt(11, 6), "Child");
    c.change(h);

    EXPECT_EQ(h.child->position(), c.expected);
    EXPECT_EQ(h.child->position(), WalkedPosition(*h.child));
    if (c.halfBox) {
      const float inside = *c.halfBox - 0.05f, outside = *c.halfBox + 0.05f;
      EXPECT_EQ(h.HitAt(c.expected.x, c.expected.y), "Child");
      EXPECT_EQ(h.HitAt(c.expected.x + inside, c.expected.y - inside), "Child");
      EXPECT_EQ(h.HitAt(c.expected.x + outside, c.expected.y), "");
      // The old place is left, unless the box still covers it.
      if (std::fabs(c.expected.x - 11) > outside || std::fabs(c.expected.y - 6) > outside) {
        EXPECT_EQ(h.HitAt(11, 6), "");
      }
    } else {
      EXPECT_EQ(h.HitAt(c.expected.x, c.expected.y), "");
      EXPECT_FALSE(h.child->activeInHierarchy());
    }
  }
}

TEST(TransformCacheTest, ReparentingRefusesCyclesAndRoots) {
  Hierarchy h;
  EXPECT_FALSE(h.parent->SetParent(*h.child)) << "into its own subtree";
  EXPECT_FALSE(h.parent->SetParent(*h.parent));
  EXPECT_FALSE(h.grand->SetParent(*h.other)) << "a root stays a root";
  EXPECT_EQ(h.child->parent(), h.parent);
  EXPECT_EQ(h.child->position(), (Vec3{11, 6, 0}));
  EXPECT_EQ(h.engine->scene().Find("Grand/Parent/Child"), h.child);
}

TEST(TransformCacheTest, OnlyTheCollidersThatChangedAreBroughtUpToDate) {
  Hierarchy h;
  for (int i = 0; i < 50; ++i) {
    SceneObject& cell = h.engine->scene().CreateRoot("Cell" + std::to_string(i));
    cell.SetLocalPosition({static_cast<float>(i % 10) * 2, 20 + static_cast<float>(i / 10) * 2, 0});
    cell.AddComponent<BoxCollider>();
  }
  ASSERT_EQ(h.HitAt(11, 6), "Child");
  h.engine->Step(1.0f / 60);
  const std::uint64_t before = h.engine->physics().reposes();
  for (int k = 1; k <= 5; ++k) {
    h.grand->SetLocalPosition({10, static_cast<float>(k), 0});
    EXPECT_EQ(h.HitAt(11, 6 + static_cast<float>(k)), "Child");
    EXPECT_EQ(h.HitAt(2, 22), "Cell11");
    h.engine->Step(1.0f / 60);
  }
  EXPECT_EQ(h.engine->physics().reposes() - before, 5u) << "the still cells were re-posed";
}

// Counts its per-frame calls.
class Counter : public Component {
 public:
  int updates = 0;
  std::string_view Kind() const override { return "Counter"; }

 protected:
  void Update() override { ++updates; }
};
class Silent : public Component {
 public:
  std::string_view Kind() const override { return "Silent"; }
};

TEST(TransformCacheTest, ThePerFrameListFollowsNewComponentsActivityAndParents) {
  Hierarchy h;
  auto step = [&](int frames = 1) {
    for (int i = 0; i < frames; ++i) h.engine->Step(1.0f / 60);
  };
  Counter& early = h.child->AddComponent<Counter>();
  h.child->AddComponent<Silent>();
  step(3);
  EXPECT_EQ(early.updates, 3);
  EXPECT_EQ(h.engine->hookedCount(), 1u) << "components without a per-frame hook stay listed";

  Counter& late = h.parent->AddComponent<Counter>();  // added between frames
  step(2);
  EXPECT_EQ(late.updates, 2);
  EXPECT_EQ(early.updates, 5);
  h.parent->SetActive(false);
  step();
  EXPECT_EQ(early.updates, 5);
  EXPECT_EQ(late.updates, 2);
  ASSERT_TRUE(h.child->SetParent(*h.other));  // out from under the inactive parent
  step();
  EXPECT_EQ(early.updates, 6);
  EXPECT_EQ(late.updates, 2);
  early.SetEnabled(false);
  step();
  EXPECT_EQ(early.updates, 6);
  Destroy(*h.other);
  step();
  EXPECT_EQ(h.engine->hookedCount(), 0u);
}

}  // namespace
}  // namespace platform
