/*
 * Turns an object path into a button and a screen point, or into a message saying what stands in
 * the way. The path lookup hands over to the overload taking a button, which stops at the first
 * failed check and ends with a hit test at the centre. ClickButton passes the same checks, then
 * fires the click event directly.
 */
#include "platform/press.h"

#include "platform/engine.h"
#include "platform/quote.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace platform {

namespace {

// Paths come from scripts and recordings: shown escaped and cut, as every echoed value.
std::string Named(std::string_view path) {
  return Quote(path);
}

}  // namespace

PressPoint FindPressPoint(Engine& engine, Button* button, std::string_view what) {
  PressPoint p;
  p.button = button;
  const std::string name = Named(what);
  // The path overload passes null when its object has no Button, so this must come before the
  // first dereference.
  if (!button) {
    p.problem = name + " has no Button";
    return p;
  }
  SceneObject& o = button->object();
  auto* rect = o.GetComponent<UIRect>();
  if (!rect) {
    p.problem = name + " has no UIRect";
    return p;
  }
  if (!o.activeInHierarchy()) {
    p.problem = "the button " + name + " is inactive";
    return p;
  }
  if (!button->enabled()) {
    p.problem = "the button " + name + " is switched off";
    return p;
  }
  if (!button->interactable) {
    p.problem = "the button " + name + " is not interactable";
    return p;
  }
  if (!button->TakesPresses()) {
    p.problem = "the button " + name + " takes no presses yet (its group holds them back)";
    return p;
  }
  // Set only once the state checks pass: earlier failures leave `at` untouched, while a covered
  // button still reports its centre.
  p.at = rect->ScreenRect().Center();
  // A press there goes to whatever is on top.
  if (Button* hit = engine.ui().ButtonAt(p.at); hit != button) {
    p.problem = "the button " + name + " does not receive a press at its centre";
    if (hit)
      p.problem += " (" + Named(hit->object().Path()) + " is on top)";
    else
      p.problem += " (another widget is on top, or it has no raycast-target Image)";
  }
  return p;
}

PressPoint FindPressPoint(Engine& engine, std::string_view path) {
  SceneObject* o = engine.scene().Find(path);
  if (!o) {
    PressPoint p;
    p.problem = "no object at " + Named(path);
    return p;
  }
  return FindPressPoint(engine, o->GetComponent<Button>(), path);
}

bool ClickButton(Engine& engine, std::string_view path, std::string* problem) {
  PressPoint p = FindPressPoint(engine, path);
  if (!p.ok()) {
    // A caller passing null for `problem` still gets false, just without the reason.
    if (problem) *problem = std::move(p.problem);
    return false;
  }
  p.button->onClick.Invoke();
  return true;
}

}  // namespace platform
