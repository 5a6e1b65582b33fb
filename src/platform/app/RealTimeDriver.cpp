/*
 * Runs the frame loop on the steady clock. A pass first checks the quit flag and the frame limit,
 * then beforeFrame, and then either idles in the background or steps the engine by the time since
 * the last frame began.
 */
#include "platform/app/RealTimeDriver.h"

#include <chrono>
#include <thread>

#include "platform/base/Application.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"

namespace Platform {
namespace {

// Often enough that a window shown again answers at once, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kBackgroundEventInterval{50};

}  // namespace

long RealTimeDriver::Run(const Def& def) {
    using Clock = std::chrono::steady_clock;
    long frames = 0;
    Clock::time_point last = Clock::now();
    while (!Application::IsQuitRequested() && (def.maxFrames == 0 || frames < def.maxFrames)) {
        if (def.beforeFrame && !def.beforeFrame()) {
            break;
        }
        if (Application::IsInBackground()) {
            WaitInBackground();
            // Without this restart the first frame after the wait would get the hidden time as its
            // dt.
            last = Clock::now();
            continue;
        }
        const Clock::time_point now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        _engine.Step(dt);
        if (def.afterFrame) {
            def.afterFrame();
        }
        ++frames;
        if (const int fps = Application::TargetFrameRate(); fps > 0) {
            // The deadline counts from the frame's start, so work uses up the budget: at 50 fps,
            // 12 ms of work leaves about 8 ms of sleep.
            const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    return frames;
}

void RealTimeDriver::WaitInBackground() {
    std::this_thread::sleep_for(kBackgroundEventInterval);
    if (InputSystem* input = _engine.FindSystem<InputSystem>()) {
        input->PumpEvents();
    }
}

}  // namespace Platform
