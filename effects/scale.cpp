/*
 * Both hooks have empty bodies, so running them changes nothing.
 */
#include "effects/scale.h"

void Scale::Start() {}

void Scale::Update() {}
