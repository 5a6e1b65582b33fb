#pragma once

#include "platform/scene/Engine.h"

namespace Testing {

/// Steps `engine` by `dt` until `done()` holds, for at most `limitSeconds`; whether it came to
/// hold.
template <typename Done>
bool StepUntil(Platform::Engine& engine, float dt, Done done, float limitSeconds) {
    for (float t = 0.0f; t < limitSeconds; t += dt) {
        if (done()) {
            return true;
        }
        engine.Step(dt);
    }
    return done();
}

}  // namespace Testing
