#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/app/GameApp.h"
#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/base/Application.h"
#include "platform/base/StaticReset.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace Bench {

/// The shipped game over a fresh engine, statics and save folder, headless or drawn into an
/// offscreen window (SDL's offscreen driver, the game's own GL path).
class GameBoot {
public:
    explicit GameBoot(bool drawn)
        : _data(std::filesystem::temp_directory_path() /
                ("brewline-bench-" + std::to_string(::getpid()))) {
        Platform::StaticReset::ResetAll();
        std::filesystem::remove_all(_data);
        std::filesystem::create_directories(_data);
        Platform::Application::SetPersistentDataPath(_data);
        Platform::RegisterPlatformComponents(_library.Registry());
        Brewline::RegisterGameComponents(_library.Registry());
        if (drawn) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            auto backend =
                Platform::GlRenderBackend::Open({.vsync = false, .hidden = true}, _error);
            if (backend) {
                _engine.GetSystem<Platform::RenderSystem>().SetBackend(std::move(backend));
            }
        }
    }
    ~GameBoot() {
        Brewline::SettleDataFolder();
        std::filesystem::remove_all(_data);
    }
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    /// Empty unless a window was asked for and could not be opened.
    [[nodiscard]] const std::string& Error() const { return _error; }
    [[nodiscard]] Platform::Engine& Engine() { return _engine; }
    [[nodiscard]] Platform::ContentLibrary& Library() { return _library; }

    /// One frame of 1/60 s with `before` run first inside it (what a tap or a screen does then),
    /// timed on the wall clock in milliseconds.
    template <typename Before>
    double TimedFrame(Before&& before) {
        const auto start = std::chrono::steady_clock::now();
        before();
        _engine.Step(1.0f / 60.0f);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }
    double TimedFrame() {
        return TimedFrame([] {});
    }

private:
    std::filesystem::path _data;
    std::string _error;
    Platform::Engine _engine;
    Platform::ContentLibrary _library{std::filesystem::path(BREWLINE_SOURCE_DIR) / "content"};
};

}  // namespace Bench
