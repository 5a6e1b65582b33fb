#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Platform {

/// What a track moves. Values are offsets from the object's pose when the animator woke: added
/// to the local position, turned on top of the local rotation (Euler degrees), or multiplying
/// the local scale (1 leaves it).
enum class AnimatedProperty : std::uint8_t { Position, Rotation, Scale };

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    glm::vec3 value{0.0f};
};

/// One property of one object over time, linear between keys, held before the first and after
/// the last.
struct AnimationTrack {
    /// Path of the object below the animator's object ("Lid", "Model/Lid"); empty is the
    /// animator's own object.
    std::string path{};
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys{};  // by increasing time

    [[nodiscard]] glm::vec3 Evaluate(float time) const;
};

/// A named point of a clip that calls the receivers on the animator's object when reached.
struct AnimationEventDef {
    float time = 0.0f;
    std::string functionName{};
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter{};
};

/// A short animation: tracks and events over `length` seconds, once or looping.
struct AnimationClip {
    std::string name{};
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks{};
    std::vector<AnimationEventDef> events{};

    /// A still clip (a resting state).
    [[nodiscard]] static AnimationClip Still(std::string name);
    /// Up and down by `height` world units, once every `period` seconds, looping.
    [[nodiscard]] static AnimationClip Bob(std::string name, float height = 0.08f,
                                           float period = 0.5f);
    /// A squash that springs back over `duration`: a landing or a stop.
    [[nodiscard]] static AnimationClip Settle(std::string name, float squash = 0.15f,
                                              float duration = 0.4f);
    /// The child at `lidPath` turns `degrees` about its X axis over `duration` and stays shut.
    [[nodiscard]] static AnimationClip LidClose(std::string name, std::string lidPath = "Lid",
                                                float degrees = -180.0f, float duration = 0.35f);
};

}  // namespace Platform
