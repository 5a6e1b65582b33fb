#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/GlRenderBackend.h"

namespace Bench {

/// The game's own GL renderer in SDL's offscreen video driver (no display server), without
/// vsync; null, with the benchmark skipped and the reason given, when it cannot open.
inline std::unique_ptr<Platform::GlRenderBackend> OpenOffscreenBackend(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto backend = Platform::GlRenderBackend::Open({.vsync = false, .hidden = true}, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
    }
    return backend;
}

}  // namespace Bench
