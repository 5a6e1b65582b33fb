#pragma once

#include <functional>

namespace Platform {

class Engine;

/// Drives an engine in real time: measures each frame on the wall clock, steps the engine with
/// it and sleeps to meet Application::TargetFrameRate(). This is the one place that reads a
/// clock; the game's components only see Time. While Application::IsInBackground() it steps
/// nothing: it reads the window's events a few times a second, and the first frame after counts
/// only its own time, not the time spent in the background.
class RealTimeDriver {
public:
    struct Def {
        /// Called before each frame, and before each look at the events in the background;
        /// return false to stop.
        std::function<bool()> beforeFrame;
        /// Called after each frame (present the picture here).
        std::function<void()> afterFrame;
        /// Stop after this many frames (the background counts none); 0 runs until beforeFrame says
        /// stop or Application::Quit.
        long maxFrames = 0;
    };

    explicit RealTimeDriver(Engine& engine) : _engine(engine) {}

    /// Runs frames until told to stop; returns the number of frames run.
    long Run(const Def& def);

private:
    void WaitInBackground();

    Engine& _engine;
};

}  // namespace Platform
