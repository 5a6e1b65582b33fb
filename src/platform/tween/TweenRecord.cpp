#include "platform/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenTargets.h"

namespace Platform {
namespace {

// Durations and frame times are floats; their sums fall a hair short of the times they name
// (35 frames of 0.01f end before 0.35f). Times this close to a boundary count as reaching it.
constexpr double kTimeSlack = 1e-6;

// Exact at both ends (e = 0 gives a, e = 1 gives b), which a + (b - a) * e is not.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float e) {
    return a * (1.0f - e) + b * e;
}

glm::vec4 FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToQuat(const glm::vec4& v) {
    return {v.w, v.x, v.y, v.z};
}

// Height of the current arc, 0 at each take-off and landing, 1 at the top.
float ArcHeight(float e, float jumpCount) {
    const float s = glm::fract(e * jumpCount);
    return 4.0f * s * (1.0f - s);
}

// A sine of `vibrato` periods whose amplitude falls to 0 at e = 1, so the punch ends exactly on
// the start value; the swings back past the start are scaled by the elasticity.
float PunchWave(float e, float vibrato, float elasticity) {
    const float wave = std::sin(glm::two_pi<float>() * vibrato * e) * (1.0f - e);
    return wave < 0.0f ? wave * elasticity : wave;
}

}  // namespace

glm::vec4 TweenRecord::Read() const {
    switch (channel) {
        case TweenChannel::LocalScale:
            return {As<Transform>().LocalScale(), 0.0f};
        case TweenChannel::Position:
            return {As<Transform>().Position(), 0.0f};
        case TweenChannel::LocalPosition:
            return {As<Transform>().LocalPosition(), 0.0f};
        case TweenChannel::LocalRotation:
            return FromQuat(As<Transform>().LocalRotation());
        case TweenChannel::Tint:
            return As<IColored>().Color();
        case TweenChannel::Alpha:
            return {As<IFadable>().Alpha(), 0.0f, 0.0f, 0.0f};
        case TweenChannel::Fill:
            return {As<IFillable>().FillAmount(), 0.0f, 0.0f, 0.0f};
        case TweenChannel::AnchoredPosition:
            return {As<IAnchored>().AnchoredPosition(), 0.0f, 0.0f};
        case TweenChannel::Float:
            return {getter(), 0.0f, 0.0f, 0.0f};
    }
    return {};
}

void TweenRecord::Write(const glm::vec4& value) {
    glm::vec4 merged = value;
    if (axisMask != kAllComponents) {
        // Single-axis tweens leave the other axes to whoever else moves them this frame.
        merged = Read();
        for (int i = 0; i < 4; ++i) {
            if (axisMask & (1u << i)) {
                merged[i] = value[i];
            }
        }
    }
    switch (channel) {
        case TweenChannel::LocalScale:
            As<Transform>().SetLocalScale(merged);
            break;
        case TweenChannel::Position:
            As<Transform>().SetPosition(merged);
            break;
        case TweenChannel::LocalPosition:
            As<Transform>().SetLocalPosition(merged);
            break;
        case TweenChannel::LocalRotation:
            As<Transform>().SetLocalRotation(ToQuat(merged));
            break;
        case TweenChannel::Tint:
            As<IColored>().SetColor(merged);
            break;
        case TweenChannel::Alpha:
            As<IFadable>().SetAlpha(merged.x);
            break;
        case TweenChannel::Fill:
            As<IFillable>().SetFillAmount(merged.x);
            break;
        case TweenChannel::AnchoredPosition:
            As<IAnchored>().SetAnchoredPosition(merged);
            break;
        case TweenChannel::Float:
            setter(merged.x);
            break;
    }
}

void TweenRecord::Apply(float eased) {
    switch (motion) {
        case TweenMotion::Lerp:
            Write(Mix(from, to, eased));
            break;
        case TweenMotion::Rotate: {
            // Only the turn since the last step is added, so turns that overlap (a gear tapped
            // again mid-turn) add up instead of fighting over one absolute rotation.
            const glm::vec3 axis = glm::normalize(glm::vec3(shape));
            const glm::quat step = glm::angleAxis(glm::radians(shape.w * (eased - applied)), axis);
            applied = eased;
            Write(FromQuat(glm::normalize(ToQuat(Read()) * step)));
            break;
        }
        case TweenMotion::Jump: {
            glm::vec4 position = Mix(from, to, eased);
            position.y += shape.x * ArcHeight(eased, shape.y);
            Write(position);
            break;
        }
        case TweenMotion::Punch:
            Write(from + to * PunchWave(eased, shape.x, shape.y));
            break;
    }
}

float TweenRecord::Distance() const {
    switch (motion) {
        case TweenMotion::Lerp: {
            glm::vec4 change = to - from;
            for (int i = 0; i < 4; ++i) {
                if (!(axisMask & (1u << i))) {
                    change[i] = 0.0f;
                }
            }
            return glm::length(change);
        }
        case TweenMotion::Rotate:
            return std::abs(shape.w);
        case TweenMotion::Jump:
            return glm::length(glm::vec3(to - from));
        case TweenMotion::Punch:
            return glm::length(glm::vec3(to));
    }
    return 0.0f;
}

void TweenRecord::Begin() {
    started = true;
    from = Read();
    if (options.speedBased) {
        duration = duration > 0.0f ? Distance() / duration : 0.0f;
    }
}

TweenRecord::Progress TweenRecord::AdvanceTo(double now) {
    const double elapsed = now - createdAt - options.delay;
    if (elapsed + kTimeSlack < 0.0) {
        return Progress::Running;
    }
    if (!started) {
        Begin();
    }
    if (duration <= 0.0f) {
        return Progress::Done;
    }
    const double loop = std::floor((elapsed + kTimeSlack) / duration);
    if (options.loops != kInfiniteLoops && loop >= options.loops) {
        return Progress::Done;
    }
    const auto local = static_cast<float>(std::max(0.0, elapsed - loop * duration) / duration);
    const bool backwards = options.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) != 0.0;
    Apply(EaseValue(options.ease, backwards ? 1.0f - local : local));
    return Progress::Running;
}

float TweenRecord::EndProgress() const {
    const bool endsBackwards = options.loopType == LoopType::Yoyo &&
                               options.loops != kInfiniteLoops && options.loops % 2 == 0;
    return endsBackwards ? 0.0f : 1.0f;
}

void TweenRecord::ApplyEnd() {
    if (!started) {
        Begin();
    }
    Apply(EndProgress());
}

}  // namespace Platform
