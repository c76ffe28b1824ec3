// The engine context: time, input, physics, random, preferences, scenes, UI, audio, haptics,
// debug and render settings. One per game (tests make a fresh one each); no hidden globals.
//
// Frame order (Step): time advances; button clicks are dispatched from this frame's input; start
// hooks of components that have not started; per-frame hooks in scene order; timed routines whose
// wait has run out; physics at the fixed step; destroyed objects are freed and a requested scene
// load happens; the input's per-frame edges are cleared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/data_files.h"
#include "platform/debug.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace platform {

class Camera;
class Physics;

struct EngineConfig {
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::uint32_t seed = 1;
  std::string prefsPath;  // empty: preferences in memory only
  bool echoLog = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Time& time() { return time_; }
  Input& input() { return input_; }
  Physics& physics() { return *physics_; }
  Random& random() { return random_; }
  Preferences& prefs() { return *prefs_; }
  // The game's other kept files, in the preferences' folder (in memory when they are).
  DataFiles& files() { return files_; }
  SceneManager& scenes() { return scenes_; }
  Scene& scene() { return *scene_; }
  UISystem& ui() { return *ui_; }
  Audio& audio() { return audio_; }
  Haptics& haptics() { return haptics_; }
  Debug& debug() { return debug_; }
  RenderSettings& renderSettings() { return renderSettings_; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h);

  // The first enabled camera on an active object, in scene order.
  Camera* mainCamera();

  // Builds a registered scene now (outside a frame); false for an unknown name.
  bool LoadSceneNow(const std::string& name);
  // Runs one frame of `unscaledDt` seconds.
  void Step(float unscaledDt);
  std::uint64_t frame() const { return time_.frameCount(); }

  // --- used by the scene objects and components ---------------------------------------------
  // Nested builds (scene load, template copies) defer creation hooks to the outermost build.
  void BeginBuild() { ++building_; }
  void EndBuild(SceneObject& root);
  bool building() const { return building_ > 0; }
  void AwakeTree(SceneObject& root);
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  void StopRoutinesIn(const SceneObject& subtree);
  std::size_t routineCount() const { return routines_.size(); }
  std::size_t liveObjectCount() const;
  // Bumped whenever a transform or an active flag changes.
  std::uint64_t transformVersion() const { return transformVersion_; }
  void TouchTransforms() { ++transformVersion_; }
  // Bumped whenever objects or components come or go, or an active flag or a parent changes: what
  // the kept per-frame list and the main camera depend on.
  std::uint64_t structureVersion() const { return structureVersion_; }
  void TouchStructure() { ++structureVersion_; }
  // A camera was switched on or off.
  void TouchCameras() { ++structureVersion_; }
  // Something was destroyed this frame and waits to be freed at its end.
  void NoteDestroyed() { freePending_ = true; }
  // Components the per-frame passes visit now (not started yet, or with a per-frame hook).
  std::size_t hookedCount() { return RefreshHooked().size(); }

 private:
  struct RoutineRecord {
    Routine::Handle handle;
    Component* owner;
    LifeHandle life;
    bool running = false;
    bool cancelled = false;
  };
  void RunRoutines();
  void Resume(RoutineRecord& record);
  void DestroyRecord(std::size_t index);
  // The kept list of components, in scene order, on active objects, that have not started or have
  // a per-frame hook; rebuilt by a walk of the scene only after the structure changed.
  const std::vector<Component*>& RefreshHooked();

  Time time_;
  Input input_;
  Random random_;
  std::unique_ptr<Preferences> prefs_;
  DataFiles files_;
  SceneManager scenes_;
  Audio audio_;
  Haptics haptics_;
  Debug debug_;
  RenderSettings renderSettings_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<UISystem> ui_;
  int screenWidth_;
  int screenHeight_;
  int building_ = 0;
  std::uint64_t transformVersion_ = 0;
  std::uint64_t structureVersion_ = 1;
  bool freePending_ = false;
  std::uint64_t hookedVersion_ = 0;
  std::vector<Component*> hooked_;
  std::uint64_t cameraVersion_ = 0;
  Camera* camera_ = nullptr;
  RoutineClock clock_;
  std::vector<std::unique_ptr<RoutineRecord>> routines_;
};

// Frees the scene object at the end of the frame; from now on it is invisible and inert.
void Destroy(SceneObject& object);
void Destroy(SceneObject* object);

}  // namespace platform
