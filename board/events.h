// The game's event aliases: one integer (a number of lines) or one shape.
#pragma once

#include "platform/event.h"

class Shape;

using IntEvent = platform::Event<int>;
// Carries the shape by reference: a shape event is always about one live shape.
using ShapeEvent = platform::Event<Shape&>;
