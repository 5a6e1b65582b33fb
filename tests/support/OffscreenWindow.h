#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/render/GlRenderBackend.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"

namespace Testing {

/// Mesa unloads its GL driver when the last window of the process closes; LeakSanitizer then no
/// longer scans the driver's globals and reports what they point to as leaks. Holding SDL's video
/// subsystem and GL library for the whole test process keeps the driver loaded.
inline void KeepGlDriverLoaded() {
    static const bool loaded =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    EXPECT_TRUE(loaded) << SDL_GetError();
}

/// Opens the real OpenGL window with SDL's offscreen driver (no display server needed) and
/// makes it the render system's backend. Returns the backend (owned by the render system), or
/// null after a failed assertion.
inline Platform::GlRenderBackend* OpenOffscreenWindow(Platform::RenderSystem& render,
                                                      const Platform::WindowDef& def = {
                                                          .vsync = false}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepGlDriverLoaded();
    std::string error;
    auto backend = Platform::GlRenderBackend::Open(def, error);
    EXPECT_TRUE(backend) << error;
    Platform::GlRenderBackend* window = backend.get();
    render.SetBackend(std::move(backend));
    return window;
}

/// Saves the frame drawn last as "test-output/e2e/<name>" in the build folder (the picture to
/// look at) and reads it back; an empty image after a failed expectation.
inline Platform::Image SaveShot(Platform::RenderSystem& render, const std::string& name) {
    const auto folder = std::filesystem::path(BREWLINE_BINARY_DIR) / "test-output" / "e2e";
    std::filesystem::create_directories(folder);
    std::string error;
    if (!render.SaveScreenshot(folder / name, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    Platform::Image image = Platform::LoadImageFile(folder / name, error);
    EXPECT_GT(image.width, 0) << error;
    return image;
}

}  // namespace Testing
