// Blows the physics bodies around the grenade's own position apart when the player touches any
// physics object on screen, or presses the mouse on one. It arms itself `delay` seconds of game
// time after its start; from then on every frame in which a touch or the held mouse button rests
// on a physics object sets off a new explosion.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/life.h"
#include "platform/scene_object.h"

class Grenade : public platform::Component {
 public:
  float delay = 3.0f;    // seconds of game time before touches set it off
  float radius = 3.0f;   // world units: which bodies are found, and the fall-off of the force
  float force = 500.0f;  // strength of the explosion force at the centre
  float countdown = 0;   // copied from delay at start and run down with game time

  // The object the last touch or press rested on, if it still exists.
  platform::Ref<platform::SceneObject> touched;

  // Every collider overlapping the sphere of `radius` around the grenade that belongs to a rigid
  // body is made non-kinematic and pushed away from the grenade's position.
  void Explode();

  std::string_view Kind() const override { return "Grenade"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Start() override;
  void Update() override;
};
