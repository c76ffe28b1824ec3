// An animator's named parameters and the bindings scene data hangs on them: a binding sees the
// value it starts with and every change after, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "tests/platform/quiet_config.h"

namespace {

using namespace platform;

struct AnimatorTest : ::testing::Test {
  Engine engine{test_engine::QuietConfig()};
  Animator& animator = engine.scene().CreateRoot("Obj").AddComponent<Animator>();
  std::vector<std::string> calls;  // "name=value" per call, in order
  void Watch(const std::string& name, const std::string& tag = "") {
    animator.Bind(
        name, [this, name, tag](bool v) { calls.push_back(tag + name + "=" + (v ? "1" : "0")); });
  }
};

TEST_F(AnimatorTest, BindingStartsWithTheCurrentValue) {
  Watch("Lit");  // never set: false
  animator.SetBool("Open", true);
  Watch("Open");
  EXPECT_EQ(calls, (std::vector<std::string>{"Lit=0", "Open=1"}));
}

TEST_F(AnimatorTest, BindingsHearChangesOnlyToTheirOwnParameter) {
  Watch("Lit", "a:");
  Watch("Lit", "b:");
  Watch("Open");
  calls.clear();
  animator.SetBool("Lit", false);  // unset reads false: no change
  animator.SetBool("Lit", true);
  animator.SetBool("Lit", true);  // the same again: no change
  animator.SetBool("Other", true);
  animator.SetBool("Lit", false);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Lit=1", "b:Lit=1", "a:Lit=0", "b:Lit=0"}));
  EXPECT_FALSE(animator.GetBool("Lit"));
  EXPECT_TRUE(animator.GetBool("Other"));
  EXPECT_FALSE(animator.GetBool("Open"));
}

}  // namespace
