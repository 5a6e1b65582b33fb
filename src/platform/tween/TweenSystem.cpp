/*
 * Runs tweens from a pool of records. The starting methods fill a slot through Acquire and append
 * its slot and serial to _running; RunPhase advances those entries, and Finish or Release ends
 * them. Slots are reused through _freeSlots, so a matching serial is what proves that an entry or
 * handle still names the same tween. Entries of ended tweens stay in _running until the sweep that
 * closes RunPhase, so ending a tween from a callback does not shift the list being walked.
 */
#include "platform/tween/TweenSystem.h"

#include <array>
#include <cassert>

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

constexpr std::array kPhases{FramePhase::Tweens};

// One counter for the whole process, never reset: a handle kept from an earlier engine (or an
// earlier test) can then never name a tween of a later one.
std::uint32_t g_lastSerial = 0;

std::uint32_t NextSerial() {
    // After 4294967295 the counter wraps to 0, which the second increment skips, so the next
    // serial is 1.
    if (++g_lastSerial == 0) {
        ++g_lastSerial;  // 0 means "no tween"
    }
    return g_lastSerial;
}

int AxisIndex(TweenAxis axis) {
    return static_cast<int>(axis);
}

// Shares its index with OnAxis, so the component the mask lets through is the one that holds the
// target value.
std::uint8_t AxisBit(TweenAxis axis) {
    return static_cast<std::uint8_t>(1u << AxisIndex(axis));
}

glm::vec4 OnAxis(TweenAxis axis, float value) {
    glm::vec4 v{0.0f};
    v[AxisIndex(axis)] = value;
    return v;
}

}  // namespace

std::span<const FramePhase> TweenSystem::Phases() const {
    return kPhases;
}

void TweenSystem::RunPhase(FramePhase /*phase*/) {
    // An index loop: callbacks may start tweens, which are appended and run in this same pass
    // (so a zero-length tween started by a callback ends in this frame).
    for (std::size_t i = 0; i < _running.size(); ++i) {
        // A copy, so the entry stays usable whatever a callback appends to the list.
        const Entry entry = _running[i];
        TweenRecord& record = _records[entry.slot];
        if (record.serial != entry.serial) {
            continue;  // ended earlier
        }
        // Checked before advancing, because access and holder are raw pointers and may be followed
        // only while the target lives. A tween dropped here writes no end value and runs no
        // callback.
        if (!record.target.IsAlive() || (record.holder && record.holder->IsRetired())) {
            Release(entry.slot);
            continue;
        }
        // Must be the clock that Acquire stamped createdAt with, or the elapsed time would mix
        // scaled and unscaled seconds.
        const double now = record.options.unscaledTime ? Time::UnscaledNow() : Time::Now();
        // Done means the end value is still unwritten; Finish writes it.
        if (record.AdvanceTo(now) == TweenRecord::Progress::Done) {
            Finish(entry.slot);
        }
    }
    // Swept once after the loop, since erasing inside it would shift the indices. If slot 3 ended
    // with serial 7 and was reused with serial 9, the entry (3, 7) goes and (3, 9) stays.
    std::erase_if(_running, [this](const Entry& entry) {
        return _records[entry.slot].serial != entry.serial;
    });
}

// Starting --------------------------------------------------------------------------------------

TweenRecord& TweenSystem::Acquire(Tracked& target, TweenChannel channel, TweenMotion motion,
                                  float duration, TweenOptions&& options) {
    // The most recently freed slot is reused first; the pool grows only when no slot is free.
    std::uint32_t slot = 0;
    if (_freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(_records.size());
        _records.emplace_back();
        // Every record may come to wait on the free list: its room is made as the records
        // grow (the pop-in of a level's pieces), not when a tween ends in play.
        if (_freeSlots.capacity() < _records.size()) {
            // Doubling keeps this rare: with 5 records and room for 4 it makes room for 10, so the
            // next reserve comes at the 11th record at the earliest.
            _freeSlots.reserve(2 * _records.size());
        }
    } else {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    // With loops at 0, AdvanceTo would report Done on the first step after the delay without
    // playing anything.
    if (options.loops < 1 && options.loops != kInfiniteLoops) {
        options.loops = 1;
    }
    TweenRecord& record = _records[slot];
    // Clears what the slot's former tween left behind, such as started, applied and shape, so it
    // has to come before the assignments below.
    record = TweenRecord{};
    record.serial = NextSerial();
    record.slot = slot;
    record.channel = channel;
    record.motion = motion;
    record.target = Ref<Tracked>(&target);
    record.duration = std::max(0.0f, duration);
    // Reads options before they are moved into the record.
    record.createdAt = options.unscaledTime ? Time::UnscaledNow() : Time::Now();
    record.options = std::move(options);
    _running.push_back({slot, record.serial});
    return record;
}

TweenRecord& TweenSystem::TransformRecord(Transform& target, TweenChannel channel,
                                          TweenMotion motion, float duration,
                                          TweenOptions&& options) {
    // The tween is tied to the scene object, not to the Transform. KillTweensOf and
    // CompleteTweensOf therefore find transform tweens by the object, but those from LerpComponent
    // by the component.
    TweenRecord& record = Acquire(target.Object(), channel, motion, duration, std::move(options));
    record.access = &target;
    record.holder = &target.Object();
    return record;
}

Tween TweenSystem::LerpTransform(Transform& target, TweenChannel channel, std::uint8_t axisMask,
                                 const glm::vec4& to, float duration, TweenOptions&& options) {
    TweenRecord& record =
        TransformRecord(target, channel, TweenMotion::Lerp, duration, std::move(options));
    record.axisMask = axisMask;
    record.to = to;
    return HandleOf(record);
}

template <typename Interface>
Tween TweenSystem::LerpComponent(Interface& target, TweenChannel channel, std::uint8_t axisMask,
                                 const glm::vec4& to, float duration, TweenOptions&& options) {
    // A cross-cast from the interface to the Component that implements it, which supplies the
    // lifetime to watch. Where asserts are compiled out, a target that is no Component starts
    // nothing and yields an inactive handle.
    auto* owner = dynamic_cast<Component*>(&target);
    assert(owner &&
           "tween targets (IColored, IFadable, IFillable, IAnchored) must be Components: "
           "derive the implementing class from Platform::Component or Behaviour");
    if (!owner) {
        return {};
    }
    TweenRecord& record = Acquire(*owner, channel, TweenMotion::Lerp, duration, std::move(options));
    // Stores the interface pointer, not owner: As casts the void pointer straight back to the
    // interface type, and that part of the object may lie at a different address from its
    // Component base.
    record.access = &target;
    record.holder = &owner->Object();
    record.axisMask = axisMask;
    record.to = to;
    return HandleOf(record);
}

Tween TweenSystem::HandleOf(const TweenRecord& record) {
    return {record.slot, record.serial};
}

Tween TweenSystem::ScaleTo(Transform& target, const glm::vec3& to, float duration,
                           TweenOptions options) {
    return LerpTransform(target, TweenChannel::LocalScale, kAllComponents, glm::vec4(to, 0.0f),
                         duration, std::move(options));
}

Tween TweenSystem::ScaleTo(Transform& target, float to, float duration, TweenOptions options) {
    return ScaleTo(target, glm::vec3(to), duration, std::move(options));
}

Tween TweenSystem::MoveTo(Transform& target, const glm::vec3& to, float duration,
                          TweenOptions options) {
    return LerpTransform(target, TweenChannel::Position, kAllComponents, glm::vec4(to, 0.0f),
                         duration, std::move(options));
}

Tween TweenSystem::MoveLocalTo(Transform& target, const glm::vec3& to, float duration,
                               TweenOptions options) {
    return LerpTransform(target, TweenChannel::LocalPosition, kAllComponents, glm::vec4(to, 0.0f),
                         duration, std::move(options));
}

Tween TweenSystem::MoveAxisTo(Transform& target, TweenAxis axis, float to, float duration,
                              TweenOptions options) {
    // The zeros OnAxis leaves in the other components are never written, because the mask holds
    // them back.
    return LerpTransform(target, TweenChannel::Position, AxisBit(axis), OnAxis(axis, to), duration,
                         std::move(options));
}

Tween TweenSystem::MoveLocalAxisTo(Transform& target, TweenAxis axis, float to, float duration,
                                   TweenOptions options) {
    return LerpTransform(target, TweenChannel::LocalPosition, AxisBit(axis), OnAxis(axis, to),
                         duration, std::move(options));
}

Tween TweenSystem::RotateBy(Transform& target, const glm::vec3& localAxis, float degrees,
                            float duration, TweenOptions options) {
    // Apply normalises the axis, so its length does not matter but it must have a direction.
    assert(glm::length(localAxis) > 0.0f && "RotateBy needs a non-zero axis");
    TweenRecord& record = TransformRecord(target, TweenChannel::LocalRotation, TweenMotion::Rotate,
                                          duration, std::move(options));
    // The start rotation plays no part in the turn; Apply adds steps to the current one. When
    // speed-based, the distance is the absolute angle: 90 degrees at speed 180 takes 0.5 s.
    record.shape = glm::vec4(localAxis, degrees);
    return HandleOf(record);
}

Tween TweenSystem::JumpTo(Transform& target, const glm::vec3& to, float jumpPower, int jumpCount,
                          float duration, TweenOptions options) {
    TweenRecord& record = TransformRecord(target, TweenChannel::Position, TweenMotion::Jump,
                                          duration, std::move(options));
    record.to = glm::vec4(to, 0.0f);
    // At least one arc, since a count of 0 would flatten the jump to a straight line. With power 3
    // and 2 jumps, eased progress 0.25 is 3 units above the line and 0.5 is a landing.
    record.shape = {jumpPower, static_cast<float>(std::max(1, jumpCount)), 0.0f, 0.0f};
    return HandleOf(record);
}

Tween TweenSystem::PunchScale(Transform& target, const glm::vec3& amount, float duration,
                              int vibrato, float elasticity, TweenOptions options) {
    TweenRecord& record = TransformRecord(target, TweenChannel::LocalScale, TweenMotion::Punch,
                                          duration, std::move(options));
    // Here `to` is the size of the swing, not a destination; the scale ends back on its start
    // value.
    record.to = glm::vec4(amount, 0.0f);
    // With vibrato 1, elasticity 0.5 and amount 0.2, eased progress 0.25 adds 0.15 (0.2 × 0.75)
    // and 0.75 subtracts 0.025 (0.2 × 0.25 × 0.5).
    record.shape = {static_cast<float>(std::max(1, vibrato)), std::clamp(elasticity, 0.0f, 1.0f),
                    0.0f, 0.0f};
    return HandleOf(record);
}

Tween TweenSystem::ColorTo(IColored& target, const glm::vec4& to, float duration,
                           TweenOptions options) {
    return LerpComponent(target, TweenChannel::Tint, kAllComponents, to, duration,
                         std::move(options));
}

Tween TweenSystem::FadeTo(IFadable& target, float alpha, float duration, TweenOptions options) {
    return LerpComponent(target, TweenChannel::Alpha, kAllComponents,
                         glm::vec4(alpha, 0.0f, 0.0f, 0.0f), duration, std::move(options));
}

Tween TweenSystem::FillTo(IFillable& target, float amount, float duration, TweenOptions options) {
    return LerpComponent(target, TweenChannel::Fill, kAllComponents,
                         glm::vec4(amount, 0.0f, 0.0f, 0.0f), duration, std::move(options));
}

Tween TweenSystem::MoveAnchoredAxisTo(IAnchored& target, TweenAxis axis, float to, float duration,
                                      TweenOptions options) {
    assert(axis != TweenAxis::Z && "an anchored position has X and Y only");
    return LerpComponent(target, TweenChannel::AnchoredPosition, AxisBit(axis), OnAxis(axis, to),
                         duration, std::move(options));
}

Tween TweenSystem::FloatTo(Tracked& owner, std::function<float()> getter,
                           std::function<void(float)> setter, float to, float duration,
                           TweenOptions options) {
    assert(getter && setter && "FloatTo needs both a getter and a setter");
    TweenRecord& record =
        Acquire(owner, TweenChannel::Float, TweenMotion::Lerp, duration, std::move(options));
    // The getter is called once, when the tween begins. The owner only sets the lifetime: holder
    // stays null, so the owner's destruction ends this tween but the retirement check does not
    // apply.
    record.getter = std::move(getter);
    record.setter = std::move(setter);
    record.to.x = to;
    return HandleOf(record);
}

// Ending ----------------------------------------------------------------------------------------

TweenRecord* TweenSystem::Find(Tween tween) {
    // The range check matters because a handle can come from an earlier engine whose pool had
    // grown larger.
    if (tween._serial == 0 || tween._slot >= _records.size()) {
        return nullptr;
    }
    TweenRecord& record = _records[tween._slot];
    return record.serial == tween._serial ? &record : nullptr;
}

bool TweenSystem::IsActive(Tween tween) const {
    if (tween._serial == 0 || tween._slot >= _records.size()) {
        return false;
    }
    const TweenRecord& record = _records[tween._slot];
    // Turns false as soon as the target dies, although the record is released only later, for
    // instance by the next RunPhase.
    return record.serial == tween._serial && record.target.IsAlive();
}

void TweenSystem::End(Tween tween, Ending ending) {
    if (TweenRecord* record = Find(tween)) {
        if (ending == Ending::Complete) {
            Finish(record->slot);
        } else {
            Release(record->slot);
        }
    }
}

void TweenSystem::KillTweensOf(const Tracked& target) {
    EndTweensOf(target, Ending::Kill);
}

void TweenSystem::CompleteTweensOf(const Tracked& target) {
    EndTweensOf(target, Ending::Complete);
}

void TweenSystem::EndTweensOf(const Tracked& target, Ending ending) {
    // Only the tweens that exist now: callbacks run here may start new ones on the same target.
    const std::size_t count = _running.size();
    // Ending a tween leaves its entry in place, so indices below count stay valid. The serial is
    // tested afresh for each entry, as an earlier callback may have ended a later tween.
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = _running[i];
        const TweenRecord& record = _records[entry.slot];
        if (record.serial == entry.serial && record.target.Is(&target)) {
            End(Tween(entry.slot, entry.serial), ending);
        }
    }
}

void TweenSystem::Finish(std::uint32_t slot) {
    TweenRecord& record = _records[slot];
    if (!record.target.IsAlive()) {
        Release(slot);  // the target went while the tween ran: quietly, no callback
        return;
    }
    // Written before the callback, so onComplete finds the property at its end value.
    record.ApplyEnd();
    // Taken out before the slot is freed: the callback may start a tween that reuses it.
    SmallFunction<void()> onComplete = std::move(record.options.onComplete);
    // Released before the callback runs, so the tween's own handle is already inactive there and
    // killing or completing it again does nothing.
    Release(slot);
    if (onComplete) {
        onComplete();
    }
}

void TweenSystem::Release(std::uint32_t slot) {
    TweenRecord& record = _records[slot];
    // This alone invalidates every handle to the tween and its entry in _running.
    record.serial = 0;
    record.target = {};
    // Captures are dropped now instead of at the next reuse, so an idle slot keeps nothing they
    // own alive.
    record.getter = nullptr;
    record.setter = nullptr;
    record.options.onComplete = nullptr;
    _freeSlots.push_back(slot);
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t count = 0;
    for (const Entry& entry : _running) {
        const TweenRecord& record = _records[entry.slot];
        // Entries of ended tweens linger until the sweep, so the size of _running could be too
        // high.
        count += record.serial == entry.serial && record.target.IsAlive() ? 1 : 0;
    }
    return count;
}

TweenSystem& Tweens() {
    // Looked up on each call, not cached, so the result follows the current engine.
    return Engine::Get().GetSystem<TweenSystem>();
}

}  // namespace Platform
