// Timed routines as C++20 coroutines. A routine is started on a component, runs at once up to its
// first wait, and is resumed by the engine once per frame (after the per-frame hooks) when its wait
// has run out. Deactivating or destroying the owner's scene object ends its routines for good.
//
//   platform::Routine Shape::invokeOnShapePlaced() {
//     co_await platform::WaitForSeconds(0.1f);
//     OnShapePlaced.Invoke();
//   }
//
// Keep every co_await a statement of its own and never write a routine as a capturing lambda.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class RoutineScheduler;

// The clock a routine's waits are measured against: frame number and game time of this frame.
struct RoutineClock {
  std::uint64_t frame = 0;
  double gameTime = 0;
};

class Routine {
 public:
  struct promise_type {
    const RoutineClock* clock = nullptr;
    std::uint64_t wakeFrame = 0;
    double wakeTime = 0;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Waits `seconds` of scaled game time. Always resumes on a later frame, never the current one, so
// a wait of 0 resumes on the next frame.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeFrame = p.clock->frame + 1;
    p.wakeTime = p.clock->gameTime + static_cast<double>(seconds);
  }
  void await_resume() const noexcept {}
};

}  // namespace platform
