// Hook orders, lookups, template copies and deferred destruction: the engine behaviour that every
// game component relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/platform/quiet_config.h"

namespace {

using namespace platform;

// Records its hooks into a shared log as "<name>.<hook>".
class Probe : public Component {
 public:
  // The log is held by reference and belongs to the fixture; the name is moved into the probe.
  Probe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  std::string_view Kind() const override { return "Probe"; }
  // Each callback runs after its hook is logged, so whatever it logs follows that entry. On an
  // active object Awake runs inside AddComponent, so an `onAwake` set through the returned
  // reference comes too late for it.
  std::function<void()> onAwake, onStart, onUpdate;

 protected:
  void Awake() override {
    log_.push_back(name_ + ".Awake");
    if (onAwake) onAwake();
  }
  void Start() override {
    log_.push_back(name_ + ".Start");
    if (onStart) onStart();
  }
  void Update() override {
    log_.push_back(name_ + ".Update");
    if (onUpdate) onUpdate();
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// Has no hooks of its own; `id` tells one marker from another in lookup results.
class Marker : public Component {
 public:
  int id = 0;
  std::string_view Kind() const override { return "Marker"; }
};

struct SceneFixture : ::testing::Test {
  Engine engine{test_engine::QuietConfig()};
  // Declared after `engine`, so it is destroyed first: a probe must not write to it while the
  // engine is being torn down.
  std::vector<std::string> log;
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
  }
};

TEST_F(SceneFixture, LoadedSceneRunsEveryAwakeBeforeAnyStartAndStartsNextFrame) {
  engine.scenes().Register("S", [this](Scene& s) {
    auto& a = s.CreateRoot("A");
    a.AddComponent<Probe>(log, "a");
    a.AddChild("B").AddComponent<Probe>(log, "b");
    s.CreateRoot("C").AddComponent<Probe>(log, "c");
  });
  ASSERT_TRUE(engine.LoadSceneNow("S"));
  // No Step has run yet, so every Awake happened inside LoadSceneNow. B's probe comes before C's
  // because children are visited before the next root.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "c.Awake"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update",
                                           "c.Update"}));
  EXPECT_EQ(engine.scenes().activeSceneName(), "S");
}

TEST_F(SceneFixture, CopyRunsItsAwakeDuringTheCopyAndStartsOnALaterFrame) {
  auto& root = engine.scene().CreateRoot("Root");
  bool copied = false;
  root.AddComponent<Probe>(log, "root").onUpdate = [&] {
    // Without this flag every later update of root would make another copy and change the second
    // frame's log.
    if (copied) return;
    copied = true;
    // The builder finishes the whole copy before any Awake in it runs, which is why "built" comes
    // before "copy.Awake". An Awake can therefore rely on the position and on the Inner child
    // being in place.
    root.Instantiate([&](SceneObject& o) {
      o.SetLocalPosition({1, 2, 3});
      o.AddComponent<Probe>(log, "copy");
      o.AddChild("Inner").AddComponent<Probe>(log, "inner");
      log.push_back("built");
    });
    log.push_back("after-copy");
  };
  // Drops "root.Awake", which was logged as soon as the probe was added.
  log.clear();
  Step();  // root starts and updates; the copy is made during its update
  EXPECT_EQ(log, (std::vector<std::string>{"root.Start", "root.Update", "built", "copy.Awake",
                                           "inner.Awake", "after-copy"}));
  EXPECT_EQ(root.child(0).localPosition(), (Vec3{1, 2, 3}));
  log.clear();
  Step();
  // The copy missed the start phase of the frame it was made in. On the next frame its starts run
  // ahead of all updates, even root's, and its updates follow root's in tree order.
  EXPECT_EQ(log, (std::vector<std::string>{"copy.Start", "inner.Start", "root.Update",
                                           "copy.Update", "inner.Update"}));
}

TEST_F(SceneFixture, InactiveObjectAwakesAtFirstActivationOnly) {
  auto& root = engine.scene().CreateRoot("Root");
  auto& hidden = root.AddChild("Hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Probe>(log, "h");
  Step();
  EXPECT_TRUE(log.empty());
  hidden.SetActive(true);
  // Awake runs within SetActive(true) itself, without waiting for a Step.
  EXPECT_EQ(log, (std::vector<std::string>{"h.Awake"}));
  hidden.SetActive(false);
  // Switching off and on again before the first Start neither repeats Awake nor loses the Start,
  // which comes with the next Step.
  hidden.SetActive(true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"h.Awake", "h.Start", "h.Update"}));
}

TEST_F(SceneFixture, DisabledComponentGetsNoUpdate) {
  auto& p = engine.scene().CreateRoot("R").AddComponent<Probe>(log, "p");
  Step();
  p.SetEnabled(false);
  // The first Step logged a start and an update; clearing them leaves only what happens while the
  // probe is disabled.
  log.clear();
  Step(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(SceneFixture, LookupsFollowNamesAndSceneOrder) {
  auto& root = engine.scene().CreateRoot("Root");
  auto& a = root.AddChild("A");
  auto& b = a.AddChild("B");
  // Only B is switched off. C stays active itself but lies under an inactive parent, which is
  // enough for the default search to skip it.
  b.SetActive(false);
  auto& c = b.AddChild("C");
  c.AddComponent<Marker>().id = 3;
  a.AddChild("D").AddComponent<Marker>().id = 4;
  // Added last yet expected first below: results follow the tree, parent before children, not the
  // order of adding.
  root.AddComponent<Marker>().id = 1;

  EXPECT_EQ(root.FindChild("A"), &a);
  EXPECT_EQ(a.FindChild("B"), &b) << "inactive children are found by name";
  EXPECT_EQ(root.FindChild("B"), nullptr) << "only direct children";
  EXPECT_EQ(root.FindPath("A/B/C"), &c);
  EXPECT_EQ(root.FindPath("A/X/C"), nullptr);
  EXPECT_EQ(engine.scene().Find("Root/A/B"), &b);
  EXPECT_EQ(c.Path(), "Root/A/B/C");

  auto markers = root.GetComponentsInChildren<Marker>();
  ASSERT_EQ(markers.size(), 2u) << "inactive subtrees are skipped";
  EXPECT_EQ(markers[0]->id, 1);
  EXPECT_EQ(markers[1]->id, 4);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 3u);
  // The search begins at the object itself, so C finds its own marker. B and A have none, so from
  // B it climbs to root's.
  EXPECT_EQ(c.GetComponentInParent<Marker>()->id, 3);
  EXPECT_EQ(b.GetComponentInParent<Marker>()->id, 1) << "nearest ancestor that has one";
}

TEST_F(SceneFixture, WorldTransformComposesParents) {
  auto& parent = engine.scene().CreateRoot("P");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 2});
  auto& child = parent.AddChild("C");
  child.SetLocalPosition({1, 1, 0});
  // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_EQ(child.position(), (Vec3{12, 2, 0}));
  EXPECT_EQ(child.lossyScale(), (Vec3{2, 2, 2}));
  child.SetPosition({0, 0, -1.5f});
  // Setting a world position works backwards through the parent: (0 - 10) / 2 = -5 and -1.5 / 2 =
  // -0.75.
  EXPECT_EQ(child.localPosition(), (Vec3{-5, 0, -0.75f}));
  EXPECT_EQ(child.position(), (Vec3{0, 0, -1.5f}));
}

TEST_F(SceneFixture, DestroyIsDeferredAndWeakReferencesReadEmptyAtOnce) {
  auto& root = engine.scene().CreateRoot("Root");
  auto& victim = root.AddChild("Victim");
  auto& marker = victim.AddChild("Inner").AddComponent<Marker>();
  victim.AddComponent<Probe>(log, "v");
  Ref<Marker> ref(&marker);
  Ref<SceneObject> objRef(&victim);
  Step();
  log.clear();

  Destroy(victim);
  // The marker sits on a child of the destroyed object, so destruction reaches references into the
  // whole subtree at once.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(root.FindChild("Victim"), nullptr) << "invisible to lookups at once";
  EXPECT_TRUE(root.GetComponentsInChildren<Marker>().empty());
  // Until the frame ends childCount still includes the destroyed child, though FindChild no longer
  // returns it, so the two can disagree.
  EXPECT_EQ(root.childCount(), 1u) << "still allocated until the end of the frame";
  Step();
  EXPECT_TRUE(log.empty()) << "no hooks after destruction";
  EXPECT_EQ(root.childCount(), 0u);
}

TEST_F(SceneFixture, DestroyDuringUpdateOfALaterSiblingIsSafe) {
  auto& root = engine.scene().CreateRoot("Root");
  auto& first = root.AddChild("First");
  auto& second = root.AddChild("Second");
  // Second's probe is added before First's, but the hooks still run in sibling order.
  second.AddComponent<Probe>(log, "second");
  first.AddComponent<Probe>(log, "first").onUpdate = [&] { Destroy(second); };
  log.clear();
  Step();  // both start; first's update destroys second before its turn
  // All starts precede the first update, so second gets its Start, but its Update is skipped once
  // first has destroyed it.
  EXPECT_EQ(log, (std::vector<std::string>{"first.Start", "second.Start", "first.Update"}));
}

TEST_F(SceneFixture, RequestedSceneLoadHappensAtTheEndOfTheFrame) {
  int builds = 0;
  engine.scenes().Register("S", [&](Scene& s) {
    ++builds;
    s.CreateRoot("Thing").AddComponent<Marker>();
  });
  engine.LoadSceneNow("S");
  auto* old = engine.scene().Find("Thing");
  ASSERT_NE(old, nullptr);
  // The raw pointer must not be used after the reload frees the object; the weak reference can
  // still be asked.
  Ref<SceneObject> oldRef(old);
  EXPECT_TRUE(engine.scenes().LoadScene("S"));
  // An unregistered name is refused, and the refusal leaves the earlier request for "S" standing,
  // as the second build shows.
  EXPECT_FALSE(engine.scenes().LoadScene("Nope"));
  EXPECT_TRUE(oldRef) << "nothing happens before the end of the frame";
  Step();
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(oldRef);
  // One live object means that the old Thing was really freed, not just hidden from lookups.
  EXPECT_EQ(engine.liveObjectCount(), 1u);
}

}  // namespace
