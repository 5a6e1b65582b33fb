#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/SmallFunction.h"
#include "platform/tween/Ease.h"

namespace Platform {

/// How a tween with more than one loop plays its later loops.
enum class LoopType : std::uint8_t {
    /// Every loop runs from the start value to the end value again.
    Restart,
    /// Loops alternate direction: even loops (the 2nd, 4th, ...) run back to the start value.
    Yoyo,
};

/// `TweenOptions::loops` value for a tween that loops until it is killed.
inline constexpr int kInfiniteLoops = -1;

/// How a tween plays. Everything has a default, so call sites name only what differs:
///
///     tweens.ScaleTo(model, 1.0f, 0.35f, {.ease = Ease::OutBack, .delay = 0.25f});
struct TweenOptions {
    Ease ease = kDefaultEase;
    /// Seconds to wait before the tween starts. Its start value is read when the delay ends,
    /// so a tween queued behind another on the same property starts where that one left it.
    float delay = 0.0f;
    /// How many times to play: 1 plays once; kInfiniteLoops plays until killed (and never
    /// completes on its own). Other values below 1 are taken as 1.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    /// Runs on real time: keeps going while Time::TimeScale() is 0 (pause screens).
    bool unscaledTime = false;
    /// The duration argument is a speed in units per second (degrees for rotations); the
    /// duration becomes distance / speed, measured when the tween starts. A speed of 0 or less
    /// completes at once.
    bool speedBased = false;
    /// Called once when the tween completes: after its last loop, or when it is completed by
    /// Tween::Complete or TweenSystem::CompleteTweensOf. Not called when the tween is killed or
    /// its target is destroyed. It may start new tweens, on the same target too.
    /// Kept in place: a completion that holds a Ref and a pointer or two allocates nothing.
    SmallFunction<void()> onComplete = nullptr;
};

/// A handle to a started tween. Copying is free; a handle outlives its tween safely: once the
/// tween has ended (completed, killed, or its target destroyed) the handle is inactive for good
/// and its calls do nothing. A default-constructed handle names no tween.
class Tween {
public:
    Tween() = default;

    /// True while the tween waits out its delay or runs.
    [[nodiscard]] bool IsActive() const;
    /// Ends the tween where it stands; no callback.
    void Kill() const;
    /// Ends the tween now at its end value (the value its last loop would end on; for an endless
    /// tween, the end value of a forward loop) and runs its completion callback.
    void Complete() const;

    friend bool operator==(Tween, Tween) = default;

private:
    friend class TweenSystem;
    Tween(std::uint32_t slot, std::uint32_t serial) : _slot(slot), _serial(serial) {}

    std::uint32_t _slot = 0;
    std::uint32_t _serial = 0;  // 0: no tween
};

}  // namespace Platform
