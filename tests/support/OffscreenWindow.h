#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"

namespace Testing {

/// Opens the real OpenGL window with SDL's offscreen driver (no display server needed) and
/// makes it the render system's backend. Returns the backend (owned by the render system), or
/// null after a failed assertion.
inline Platform::GlRenderBackend* OpenOffscreenWindow(Platform::RenderSystem& render,
                                                      Platform::WindowDef def = {.vsync = false}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto backend = Platform::GlRenderBackend::Open(def, error);
    EXPECT_TRUE(backend) << error;
    Platform::GlRenderBackend* window = backend.get();
    render.SetBackend(std::move(backend));
    return window;
}

}  // namespace Testing
