#pragma once

#include <functional>

namespace Platform {

class Engine;

/// Drives an engine in real time: measures each frame on the wall clock, steps the engine with
/// it and sleeps to meet Application::TargetFrameRate(). This is the one place that reads a
/// clock; the game's components only see Time.
class RealTimeDriver {
public:
    struct Def {
        /// Called before each frame (pump window events here); return false to stop.
        std::function<bool()> beforeFrame;
        /// Called after each frame (present the picture here).
        std::function<void()> afterFrame;
        /// Stop after this many frames; 0 runs until beforeFrame says stop or Application::Quit.
        long maxFrames = 0;
    };

    explicit RealTimeDriver(Engine& engine) : _engine(engine) {}

    /// Runs frames until told to stop; returns the number of frames run.
    long Run(const Def& def);

private:
    Engine& _engine;
};

}  // namespace Platform
