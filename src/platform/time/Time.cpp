/*
 * Keeps the game clock in one process-wide struct that Advance moves a frame at a time and the
 * accessors only read. The registered reset puts every field back to its initial value.
 */
#include "platform/time/Time.h"

#include <algorithm>

#include "platform/base/StaticReset.h"

namespace Platform {
namespace {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double now = 0.0;
    double unscaledNow = 0.0;
    std::int64_t frameCount = 0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 0.25f;
};

// A function-local static is built on first use, so the clock also works during static
// initialisation of other files.
Clock& TheClock() {
    static Clock clock;
    return clock;
}

const StaticReset resetTime{"Platform::Time", [] { Time::Reset(); }};

}  // namespace

float Time::DeltaTime() {
    return TheClock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return TheClock().unscaledDeltaTime;
}
double Time::Now() {
    return TheClock().now;
}
double Time::UnscaledNow() {
    return TheClock().unscaledNow;
}
std::int64_t Time::FrameCount() {
    return TheClock().frameCount;
}
float Time::TimeScale() {
    return TheClock().timeScale;
}
void Time::SetTimeScale(float scale) {
    TheClock().timeScale = std::max(0.0f, scale);
}
float Time::MaximumDeltaTime() {
    return TheClock().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    // The floor of 0 keeps the bounds of std::clamp in Advance in order.
    TheClock().maximumDeltaTime = std::max(0.0f, seconds);
}

void Time::Advance(float unscaledSeconds) {
    Clock& c = TheClock();
    // Clamped before scaling: by default a 1 s frame counts as 0.25 s, or 0.125 s scaled at
    // timeScale 0.5.
    c.unscaledDeltaTime = std::clamp(unscaledSeconds, 0.0f, c.maximumDeltaTime);
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.unscaledNow += c.unscaledDeltaTime;
    c.now += c.deltaTime;
    ++c.frameCount;
}

void Time::Reset() {
    TheClock() = Clock{};
}

}  // namespace Platform
