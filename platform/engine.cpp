#include "platform/engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/camera.h"
#include "platform/file_io.h"
#include "platform/physics.h"

namespace platform {

namespace {
// Game time is summed frame by frame, so a wait that should end on a frame boundary may miss it by
// rounding; this tolerance lets a 0.1 s wait at 1/60 s frames end on the sixth frame.
constexpr double kWakeTolerance = 1e-6;
}  // namespace

Engine::Engine(EngineConfig config)
    : random_(config.seed),
      screenWidth_(config.screenWidth > 0 ? config.screenWidth : 1),
      screenHeight_(config.screenHeight > 0 ? config.screenHeight : 1) {
  debug_.echo = config.echoLog;
  prefs_ = std::make_unique<Preferences>(config.prefsPath,
                                         [this](const std::string& line) { debug_.Log(line); });
  if (!config.prefsPath.empty())
    files_ = DataFiles(ParentFolder(config.prefsPath), prefs_->inUseElsewhere());
  scene_ = std::make_unique<Scene>(*this);
  physics_ = std::make_unique<Physics>(*this);
  ui_ = std::make_unique<UISystem>(*this);
}

Engine::~Engine() {
  // Routine frames first (they only point into the scene), then the scene while physics still
  // exists for the colliders' destructors.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  scene_->Clear();
}

void Engine::SetScreenSize(int w, int h) {
  screenWidth_ = w > 0 ? w : 1;
  screenHeight_ = h > 0 ? h : 1;
  TouchTransforms();
}

Camera* Engine::mainCamera() {
  if (cameraVersion_ == structureVersion_) return camera_;
  camera_ = nullptr;
  for (std::size_t i = 0; i < scene_->rootCount() && !camera_; ++i) {
    SceneObject& r = scene_->root(i);
    if (r.destroyed() || !r.activeSelf()) continue;
    for (Camera* c : r.GetComponentsInChildren<Camera>())
      if (c->enabled()) {
        camera_ = c;
        break;
      }
  }
  cameraVersion_ = structureVersion_;
  return camera_;
}

bool Engine::LoadSceneNow(const std::string& name) {
  auto it = scenes_.builders_.find(name);
  if (it == scenes_.builders_.end()) return false;
  for (auto& r : routines_) r->cancelled = true;
  scene_->Clear();
  // Drop the records of routines that were cancelled above.
  for (std::size_t i = routines_.size(); i-- > 0;)
    if (!routines_[i]->running) DestroyRecord(i);
  scenes_.active_ = name;
  BeginBuild();
  it->second(*scene_);
  --building_;
  for (std::size_t i = 0; i < scene_->rootCount(); ++i) AwakeTree(scene_->root(i));
  return true;
}

void Engine::EndBuild(SceneObject& root) {
  if (--building_ == 0) AwakeTree(root);
}

void Engine::AwakeTree(SceneObject& root) {
  if (!root.activeInHierarchy()) return;
  // Walked by index: hooks may add children (they are awoken by their own copy) or deactivate
  // objects further down, which are then skipped until their activation.
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (c.awoken_) continue;
    c.awoken_ = true;
    c.awokenFrame_ = time_.frameCount();
    c.Awake();
    if (!root.activeInHierarchy()) return;
  }
  for (std::size_t i = 0; i < root.children_.size(); ++i) {
    SceneObject& child = *root.children_[i];
    if (child.destroyed() || !child.activeSelf()) continue;
    AwakeTree(child);
    if (!root.activeInHierarchy()) return;
  }
}

const std::vector<Component*>& Engine::RefreshHooked() {
  if (hookedVersion_ == structureVersion_) return hooked_;
  hooked_.clear();
  for (std::size_t i = 0; i < scene_->rootCount(); ++i) {
    SceneObject& r = scene_->root(i);
    if (r.destroyed() || !r.activeSelf()) continue;
    r.Walk(true, [&](const SceneObject& o) {
      for (auto& c : o.components_)
        if (!c->started_ || c->updateHook_) hooked_.push_back(c.get());
      return true;
    });
  }
  hookedVersion_ = structureVersion_;
  return hooked_;
}

void Engine::Step(float unscaledDt) {
  if (!(unscaledDt >= 0)) unscaledDt = 0;
  time_.Advance(unscaledDt);
  clock_.frame = time_.frameCount();
  clock_.gameTime = time_.time();

  ui_->Dispatch();

  // Start hooks, for components awoken on an earlier frame. Components created during this pass
  // are not in the list and start next frame. The list is not rebuilt during a pass (only between
  // passes), and nothing is freed before the end of the frame, so its entries stay valid.
  {
    const std::vector<Component*>& pass = RefreshHooked();
    for (std::size_t i = 0, n = pass.size(); i < n; ++i) {
      Component* c = pass[i];
      if (c->started_ || !c->awoken_ || c->awokenFrame_ >= time_.frameCount()) continue;
      if (!c->enabled_ || !c->object_->activeInHierarchy()) continue;
      c->started_ = true;
      c->Start();
    }
  }

  {
    const std::vector<Component*>& pass = RefreshHooked();
    const std::uint64_t version = structureVersion_;
    bool dropped = false;
    for (std::size_t i = 0, n = pass.size(); i < n; ++i) {
      Component* c = pass[i];
      if (!c->started_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
      c->Update();
      dropped = dropped || !c->updateHook_;
    }
    // Components that turned out to have no per-frame hook leave the list; when the structure
    // changed during the pass the next pass rebuilds it anyway.
    if (dropped && version == structureVersion_)
      std::erase_if(hooked_, [](const Component* c) { return c->started_ && !c->updateHook_; });
  }

  RunRoutines();

  physics_->Step(time_.deltaTime(), time_.fixedDeltaTime());

  // Only a frame that destroyed something walks the scene to free it.
  if (freePending_) {
    freePending_ = false;
    scene_->FreeDestroyed();
  }
  if (!scenes_.pending_.empty()) {
    std::string name = std::move(scenes_.pending_);
    scenes_.pending_.clear();
    LoadSceneNow(name);
  }
  input_.EndFrame();
}

void Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return;
  if (!owner.object_ || !owner.object_->activeInHierarchy()) return;  // refused: frame destroyed
  auto record = std::make_unique<RoutineRecord>();
  record->handle = routine.release();
  record->handle.promise().clock = &clock_;
  record->owner = &owner;
  record->life = LifeOf(owner);
  // A routine started outside a frame (during a scene load) measures from the current clock.
  clock_.frame = time_.frameCount();
  clock_.gameTime = time_.time();
  routines_.push_back(std::move(record));
  RoutineRecord* r = routines_.back().get();
  Resume(*r);
  // Find it again: the resume may have started other routines (the vector grew) or stopped this.
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].get() == r) {
      if (r->cancelled || r->handle.done()) DestroyRecord(i);
      break;
    }
}

void Engine::Resume(RoutineRecord& record) {
  record.running = true;
  record.handle.resume();
  record.running = false;
  if (auto error = record.handle.promise().error) {
    record.handle.promise().error = nullptr;
    record.cancelled = true;
    std::rethrow_exception(error);
  }
}

void Engine::DestroyRecord(std::size_t index) {
  auto& r = routines_[index];
  if (r->handle) r->handle.destroy();
  routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Engine::RunRoutines() {
  // Only routines that existed when the pass began; those started during it wait for the next.
  std::vector<RoutineRecord*> pass;
  pass.reserve(routines_.size());
  for (auto& r : routines_) pass.push_back(r.get());
  std::exception_ptr error;
  for (RoutineRecord* r : pass) {
    // Skip records destroyed earlier in this pass (looked up by address, never dereferenced).
    bool present = std::any_of(routines_.begin(), routines_.end(),
                               [r](const auto& p) { return p.get() == r; });
    if (!present || r->cancelled || !r->life.alive()) continue;
    auto& p = r->handle.promise();
    if (clock_.frame < p.wakeFrame || clock_.gameTime + kWakeTolerance < p.wakeTime) continue;
    try {
      Resume(*r);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  for (std::size_t i = routines_.size(); i-- > 0;) {
    auto& r = routines_[i];
    if (r->running) continue;
    if (r->cancelled || !r->life.alive() || r->handle.done()) DestroyRecord(i);
  }
  if (error) std::rethrow_exception(error);
}

void Engine::StopRoutines(const Component& owner) {
  for (std::size_t i = routines_.size(); i-- > 0;) {
    auto& r = routines_[i];
    if (r->owner != &owner) continue;
    r->cancelled = true;
    if (!r->running) DestroyRecord(i);
  }
}

void Engine::StopRoutinesIn(const SceneObject& subtree) {
  for (std::size_t i = routines_.size(); i-- > 0;) {
    auto& r = routines_[i];
    // A record whose owner is already dead is only waiting to be dropped; never follow it.
    if (r->life.alive() && !r->owner->object_->IsDescendantOf(subtree)) continue;
    r->cancelled = true;
    // A routine that stopped its own object is destroyed after its resume returns.
    if (!r->running) DestroyRecord(i);
  }
}

std::size_t Engine::liveObjectCount() const {
  return scene_->AllObjects().size();
}

void Destroy(SceneObject& object) {
  object.MarkDestroyed();
}
void Destroy(SceneObject* object) {
  if (object) Destroy(*object);
}

}  // namespace platform
