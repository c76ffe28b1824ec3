// The engine configuration every test starts from: the debug log is kept, for the test to read
// from the engine, but not echoed to the test output. A test sets its own seed, screen or save
// on top.
#pragma once

#include "platform/engine.h"

namespace test_engine {

inline platform::EngineConfig QuietConfig() {
  platform::EngineConfig config;
  config.echoLog = false;
  return config;
}

}  // namespace test_engine
