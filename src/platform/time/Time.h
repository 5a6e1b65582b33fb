#pragma once

#include <cstdint>

namespace Platform {

/// The game clock, advanced once per frame by Engine::Step. Nothing else moves it: components
/// read these values, never a wall clock.
///
/// Scaled values follow TimeScale (0 holds every scaled wait, delayed call and tween); unscaled
/// values run on regardless. Times are seconds since the engine started.
class Time {
public:
    /// Scaled seconds of the current frame (unscaled × TimeScale).
    [[nodiscard]] static float DeltaTime();
    /// Real seconds of the current frame, clamped to MaximumDeltaTime.
    [[nodiscard]] static float UnscaledDeltaTime();
    /// Scaled seconds since start.
    [[nodiscard]] static double Now();
    /// Unscaled seconds since start.
    [[nodiscard]] static double UnscaledNow();
    /// Frames stepped so far; the first Step is frame 1.
    [[nodiscard]] static std::int64_t FrameCount();

    [[nodiscard]] static float TimeScale();
    /// Negative values are taken as 0.
    static void SetTimeScale(float scale);

    /// The longest real frame the clock accepts (seconds); a longer pause (a breakpoint, a
    /// minimised window) advances the game by this much only. Default 0.25.
    [[nodiscard]] static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    /// Advances the clock by one frame of `unscaledSeconds` real time. Called by Engine::Step.
    static void Advance(float unscaledSeconds);
    /// Back to zero (frame 0, scale 1).
    static void Reset();
};

}  // namespace Platform
