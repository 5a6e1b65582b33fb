#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRecord.h"
#include "platform/tween/TweenTargets.h"

namespace Platform {

class Transform;

/// One component of a position for single-axis moves.
enum class TweenAxis : std::uint8_t { X, Y, Z };

/// Runs every tween of the engine, in the frame's Tweens phase (after Update and the scheduler,
/// so a tween started this frame writes its start value this frame).
///
/// Get it with `Platform::Tweens()` (or `engine.GetSystem<TweenSystem>()`). Every start call
/// takes the end value, a duration in seconds (a speed with `options.speedBased`) and options
/// (ease, delay, loops, time, callback), and returns a handle. Time counts from the call: a tween
/// started at scaled time T with delay d starts at T + d and ends at T + d + duration × loops,
/// in the first frame that reaches it; a delay and duration of 0 end in the frame of the call,
/// exactly at the end value.
///
/// Targets: transform tweens are keyed by the transform's SceneObject, the others by the
/// component that implements the interface (IColored, IFadable, IFillable, IAnchored), float
/// tweens by the owner given. A destroyed target ends its tweens quietly (no callback). Several
/// tweens may drive one target; single-axis tweens write only their axis. Frame loop cost: no
/// heap allocation in steady state (records are pooled; a callback is stored once at the start).
class TweenSystem final : public EngineSystem {
public:
    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    void RunPhase(FramePhase phase) override;

    // Transforms ------------------------------------------------------------------------------
    /// Local scale to `to` (per axis) or to (to, to, to).
    Tween ScaleTo(Transform& target, const glm::vec3& to, float duration,
                  TweenOptions options = {});
    Tween ScaleTo(Transform& target, float to, float duration, TweenOptions options = {});
    /// World position.
    Tween MoveTo(Transform& target, const glm::vec3& to, float duration, TweenOptions options = {});
    Tween MoveLocalTo(Transform& target, const glm::vec3& to, float duration,
                      TweenOptions options = {});
    /// One axis of the world / local position; the other axes stay free for other tweens.
    Tween MoveAxisTo(Transform& target, TweenAxis axis, float to, float duration,
                     TweenOptions options = {});
    Tween MoveLocalAxisTo(Transform& target, TweenAxis axis, float to, float duration,
                          TweenOptions options = {});
    /// Turns by `degrees` about the object's own `localAxis`, added to its current rotation.
    /// Each step adds the turn made since the last one, so overlapping turns (and other writers
    /// of the rotation) add up: two 90° turns started 0.1 s apart end 180° from the start.
    Tween RotateBy(Transform& target, const glm::vec3& localAxis, float degrees, float duration,
                   TweenOptions options = {});
    /// Jumps to the world position `to` in `jumpCount` arcs (at least 1), each rising `jumpPower`
    /// units above the straight line; lands exactly on `to`.
    Tween JumpTo(Transform& target, const glm::vec3& to, float jumpPower, int jumpCount,
                 float duration, TweenOptions options = {});
    /// Swings the local scale by up to `amount` around its start value and returns to it exactly.
    /// `vibrato`: swings over the duration (at least 1). `elasticity` 0..1: how far each swing
    /// goes back past the start (0 never, 1 as far as forward).
    Tween PunchScale(Transform& target, const glm::vec3& amount, float duration, int vibrato,
                     float elasticity, TweenOptions options = {});

    // Components with a colour, a fill or an anchored place ----------------------------------
    Tween ColorTo(IColored& target, const glm::vec4& to, float duration, TweenOptions options = {});
    Tween FadeTo(IFadable& target, float alpha, float duration, TweenOptions options = {});
    Tween FillTo(IFillable& target, float amount, float duration, TweenOptions options = {});
    /// One axis (X or Y) of a UI rectangle's anchored position.
    Tween MoveAnchoredAxisTo(IAnchored& target, TweenAxis axis, float to, float duration,
                             TweenOptions options = {});

    /// A plain number read through `getter` (once, when the tween starts) and written through
    /// `setter` every frame. The tween lives no longer than `owner` (a SceneObject or Component
    /// whose state the setter writes).
    Tween FloatTo(Tracked& owner, std::function<float()> getter, std::function<void(float)> setter,
                  float to, float duration, TweenOptions options = {});

    // Ending ----------------------------------------------------------------------------------
    /// Ends every tween of `target` where it stands; no callbacks. Tweens started by this call's
    /// side effects are untouched.
    void KillTweensOf(const Tracked& target);
    /// Ends every tween of `target` at its end value and runs their callbacks, in start order.
    /// Tweens that those callbacks start keep running.
    void CompleteTweensOf(const Tracked& target);

    /// Tweens waiting or running (diagnostics, tests and benchmarks).
    [[nodiscard]] std::size_t ActiveCount() const;

private:
    friend class Tween;
    struct Entry {
        std::uint32_t slot;
        std::uint32_t serial;
    };
    enum class Ending : std::uint8_t { Kill, Complete };

    TweenRecord& Acquire(Tracked& target, TweenChannel channel, TweenMotion motion, float duration,
                         TweenOptions&& options);
    TweenRecord& TransformRecord(Transform& target, TweenChannel channel, TweenMotion motion,
                                 float duration, TweenOptions&& options);
    Tween LerpTransform(Transform& target, TweenChannel channel, std::uint8_t axisMask,
                        const glm::vec4& to, float duration, TweenOptions&& options);
    template <typename Interface>
    Tween LerpComponent(Interface& target, TweenChannel channel, std::uint8_t axisMask,
                        const glm::vec4& to, float duration, TweenOptions&& options);
    static Tween HandleOf(const TweenRecord& record);
    [[nodiscard]] TweenRecord* Find(Tween tween);
    [[nodiscard]] bool IsActive(Tween tween) const;
    void End(Tween tween, Ending ending);
    void EndTweensOf(const Tracked& target, Ending ending);
    void Finish(std::uint32_t slot);
    void Release(std::uint32_t slot);

    std::deque<TweenRecord> _records;  // a deque: records stay put while callbacks add more
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Entry> _running;  // in start order; stale entries are dropped after each pass
};

/// The live engine's tween system (created on first use).
[[nodiscard]] TweenSystem& Tweens();

}  // namespace Platform
