#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace Testing {

/// Gives `engine`'s render system the real OpenGL renderer, drawing into a window of `width` x
/// `height` with the offscreen video driver (no display server) unless the environment names
/// another driver. Use as ASSERT_TRUE(UseOffscreenRenderer(engine)).
inline ::testing::AssertionResult UseOffscreenRenderer(Platform::Engine& engine, int width = 414,
                                                       int height = 896) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto backend =
        Platform::GlRenderBackend::Open({.width = width, .height = height, .vsync = false}, error);
    if (!backend) {
        return ::testing::AssertionFailure() << error;
    }
    engine.GetSystem<Platform::RenderSystem>().SetBackend(std::move(backend));
    return ::testing::AssertionSuccess();
}

}  // namespace Testing
