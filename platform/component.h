// Base of every unit of behaviour attached to a scene object. Override the hooks you need:
// Awake (creation on an active object, or the object's first activation), Start (once, before the
// first Update, on a later frame than the creation), Update (once per frame while enabled and
// active). Describe adds the fields worth seeing to the scene dump.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/life.h"
#include "platform/routine.h"

namespace platform {

class Engine;
class SceneObject;
class JsonWriter;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  Engine& engine() const;

  // Switching a component off stops its per-frame hook (and its start, until switched on).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy and not destroyed.
  bool isActiveAndEnabled() const;

  // Starts a timed routine owned by this component. On an inactive object the start does nothing
  // (the routine's frame is destroyed unrun). The routine runs at once up to its first wait.
  void StartRoutine(Routine routine);
  // Ends every routine owned by this component.
  void StopAllRoutines();

  // The kind shown in the scene dump, e.g. "GridBox".
  virtual std::string_view Kind() const = 0;
  // Writes this component's interesting fields as members of the current JSON object.
  virtual void Describe(JsonWriter&) const {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  virtual void Awake() {}
  virtual void Start() {}
  // A component without a per-frame hook of its own leaves the engine's per-frame list after its
  // first call here.
  virtual void Update() { updateHook_ = false; }
  // For a component that keeps something derived from its object's world placement or activity
  // (a collider): call in the constructor, and the hooks below are called on every change.
  void WatchObject() { watches_ = true; }

 private:
  friend class SceneObject;
  friend class Engine;
  // The world transform of the object (through it or an ancestor) changed.
  virtual void OnObjectMoved() {}
  // activeInHierarchy of the object changed, its destruction included.
  virtual void OnActivityChanged() {}
  // Switched on or off while attached.
  virtual void OnEnabledChanged() {}
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool watches_ = false;
  bool updateHook_ = true;
  bool awoken_ = false;
  bool started_ = false;
  std::uint64_t awokenFrame_ = 0;
};

}  // namespace platform
