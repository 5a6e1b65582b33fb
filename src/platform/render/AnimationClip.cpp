/*
 * Samples keyframe tracks and builds stock clips from code. Evaluate turns a time into an
 * interpolated key value; the factories fill tracks with keys in time order, as its search needs.
 * Still has no tracks, so it moves nothing, while the other clips start on a neutral key and so
 * begin at the rest pose.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

glm::vec3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) {
        // A track without keys gives the value that changes nothing: 1 for a scale, 0 otherwise.
        return property == AnimatedProperty::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    // The early return above means the first key lies before time, so next is never begin() and
    // next - 1 exists.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys.end()) {
        return keys.back().value;
    }
    const Keyframe& a = *(next - 1);
    const float span = next->time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (next->value - a.value) * f;
}

AnimationClip AnimationClip::Still(std::string name) {
    return {.name = std::move(name), .length = 1.0f, .loop = true};
}

AnimationClip AnimationClip::Bob(std::string name, float height, float period) {
    AnimationTrack track{.path = "", .property = AnimatedProperty::Position};
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        const float f = static_cast<float>(i) / kSteps;
        // A raised cosine: 0 at f = 0, height at f = 0.5 and 0 again at f = 1, so the loop closes
        // without a jump.
        const float y = height * 0.5f * (1.0f - std::cos(f * 2.0f * std::numbers::pi_v<float>));
        track.keys.push_back({f * period, {0.0f, y, 0.0f}});
    }
    return {.name = std::move(name), .length = period, .loop = true, .tracks = {std::move(track)}};
}

AnimationClip AnimationClip::Settle(std::string name, float squash, float duration) {
    AnimationTrack track{.path = "", .property = AnimatedProperty::Scale};
    // With squash 0.15, y drops to 0.85 while x and z widen to 1.075, then y rebounds to 1.045
    // before resting at 1.
    track.keys = {
        {0.0f, {1.0f, 1.0f, 1.0f}},
        {duration * 0.3f, {1.0f + squash * 0.5f, 1.0f - squash, 1.0f + squash * 0.5f}},
        {duration * 0.65f, {1.0f - squash * 0.2f, 1.0f + squash * 0.3f, 1.0f - squash * 0.2f}},
        {duration, {1.0f, 1.0f, 1.0f}}};
    return {
        .name = std::move(name), .length = duration, .loop = false, .tracks = {std::move(track)}};
}

AnimationClip AnimationClip::LidClose(std::string name, std::string lidPath, float degrees,
                                      float duration) {
    AnimationTrack track{.path = std::move(lidPath), .property = AnimatedProperty::Rotation};
    // Overshoots by 5 percent before settling: -180 degrees passes through -189.
    track.keys = {{0.0f, {0.0f, 0.0f, 0.0f}},
                  {duration * 0.8f, {degrees * 1.05f, 0.0f, 0.0f}},
                  {duration, {degrees, 0.0f, 0.0f}}};
    return {
        .name = std::move(name), .length = duration, .loop = false, .tracks = {std::move(track)}};
}

}  // namespace Platform
