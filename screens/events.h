// Event types with an argument that the screens raise. IntEvent carries a count (the gems a result
// screen hands out); the board declares the same alias for its line count, and the two
// declarations are identical, so both headers can be included together.
#pragma once

#include "platform/event.h"

using IntEvent = platform::Event<int>;
