// Ordered listener lists. Listeners run in the order they were added; a listener added while the
// event is being invoked runs from the next invocation on, and a listener owned by a destroyed
// scene object is skipped.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/life.h"

namespace platform {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  void AddListener(Fn fn) {
    listeners_.push_back(std::make_shared<Entry>(Entry{std::move(fn), {}}));
  }
  // The listener is skipped once `owner` (the object whose state the listener touches) is gone.
  void AddListener(const LifeHandle& owner, Fn fn) {
    listeners_.push_back(std::make_shared<Entry>(Entry{std::move(fn), owner}));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    // Walk a copy: listeners may add listeners, clear the list or destroy their owners.
    auto snapshot = listeners_;
    for (auto& entry : snapshot) {
      if (entry->owner.bound() && !entry->owner.alive()) continue;
      entry->fn(args...);
    }
  }

 private:
  struct Entry {
    Fn fn;
    LifeHandle owner;
  };
  std::vector<std::shared_ptr<Entry>> listeners_;
};

}  // namespace platform
